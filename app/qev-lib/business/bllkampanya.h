#pragma once
// The campaign engine: the ERP's sales campaigns applied to the working lines of a
// document being edited, locally (discounts, re-priced items and promotion lines written
// into `M_ORDER_LINE`) or by the ERP (a provisional order priced by the server, whose
// transaction lines come back). It has no table.
//
// Campaign rows come in the ERP's P-code notation; the rewrites below turn them into
// texts for two evaluators: conditions go to `QevIfade` (never to a script engine),
// promotion formulas to the sealed JavaScript evaluator `QevJs`, line discount formulas
// to our own arithmetic (`Ortak::calculateFormatMoney`). Numbers enter the texts as
// `QevSayiBicimi::ondalik` writes them ("5.0", "2.5").
#include "bllsiparisdetay.h"
#include "bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevifade.h"
#include "classes/qevjson.h"
#include "classes/qevsirakilidi.h"
#include "html/qevjs.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "view/bllviewstokkarti.h"

#include <QStringList>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllKampanya
{
public:
    BllKampanya();

    // Applies the campaigns to the lines of the totals (`DETAYLAR`; the first line names
    // the working list and the parked sale). The mode comes from the system settings:
    // LOGO_MODEL 1, or 2 with KAMPANYA_UYGULAMA_TURU 2, local; 2 with 1 the server's; any
    // other setting does nothing. Local mode answers an empty list; server mode the
    // ERP's transaction lines (maps with TYPE 0 item, 1 promotion, 2 discount). Lines
    // without a STOCK_CODE, a reply without a list, or one off the expected path change
    // nothing and answer an empty list. A second call on one object waits for the one
    // running (the application counters belong to one call).
    QCoro::Task<Json> kampanyaUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode, qint64 modulTipi,
                                     bool modulBazli = false);
    // The rent campaigns for the cylinder rent screen (cari_specode5 "KIRA"); an empty
    // list when the reply holds none.
    QCoro::Task<Json> kampanyaListesiGetir();
    // The same, none when the reply holds no list (the call failed).
    QCoro::Task<std::optional<Json>> kiraKampanyalariGetir();

    // ---- Conditions and formulas -------------------------------------------------------

    // A line-campaign condition over the row's lines (and `siparisDetayX`, the line it is
    // evaluated for): the rewritten text, then its boolean; a text that does not evaluate
    // to a boolean is false.
    QString replaceConditionsMetni(const QString &kosul, const M_CLCARD &cari, const std::vector<Json> &satirlar,
                                   const std::optional<Json> &siparisDetayX = std::nullopt) const;
    bool replaceConditions(const QString &kosul, const M_CLCARD &cari, const std::vector<Json> &satirlar,
                           const std::optional<Json> &siparisDetayX = std::nullopt) const;
    // A line condition for a line whose quantity alone changes (`KG`, the line's AMOUNT;
    // the rent days of the cylinder rents), rewritten once and, where its text allows,
    // read once into a program: `tutar` gives what replaceConditions gives for `satir`
    // with that AMOUNT. Made on any thread, read from any.
    class SatirKosulu
    {
    public:
        // A quantity as the condition takes it: the text written for it, and the number
        // that text reads as (made once per quantity, for every condition).
        struct Miktar
        {
            explicit Miktar(double kg);
            QString metin;
            std::optional<double> sayi;
        };
        bool tutar(const Miktar &kg) const;

    private:
        friend class BllKampanya;
        QString m_kalip; // the rewritten condition, KG still in it
        std::optional<QevIfade::Program> m_program;
    };
    SatirKosulu satirKosulu(const QString &kosul, const M_CLCARD &cari, const std::vector<Json> &satirlar,
                            const Json &satir) const;
    // A general condition over the document's totals; false when it is no boolean.
    QString genelKampanyaReplaceConditionsMetni(const QString &kosul, const LINE_DETAILS &toplamlar) const;
    bool genelKampanyaReplaceConditions(const QString &kosul, const LINE_DETAILS &toplamlar) const;
    // A promotion formula ("quantity#percentage") over the lines: {FORMULA, YUZDELIK}.
    // The quantity is the script's finite number, else our own arithmetic of the text,
    // else 0.
    QString replaceFormulasMetni(const QString &formul, const std::vector<Json> &satirlar) const;
    Json replaceFormulas(const QString &formul, const std::vector<Json> &satirlar) const;
    // A line discount formula for one line: the amount it gives as a percentage of the
    // line's PRICE × AMOUNT (0 when that is not above 0; a negative amount counts 1).
    QString satirIndirimiMetni(const QString &formul, const Json &satir) const;
    double satirIndirimiHesapla(const QString &formul, const Json &satir) const;

    // Adds the promotion of a campaign row (`tur` 1 general campaign, 2 line campaign over
    // `satirSiparisDetaylari`): the promotion item in its unit at the formula's quantity
    // and percentage (as DISCOUNT1), replacing the line the row made before.
    QCoro::Task<void> satirGenelOrtakPromosyon(Json satir, int tur, M_CLCARD cari, LINE_DETAILS toplamlar,
                                               qint64 trCode, qint64 modulTipi,
                                               std::optional<std::vector<Json>> satirSiparisDetaylari = std::nullopt);

    // The application counters ({STOK_KODU, UYG_SAYISI}) and the exhausted item codes of
    // the last call; empty until a call fills them.
    const Json &calismaListesi() const { return m_calismaListesi; }
    const QStringList &stokKodlari() const { return m_stokKodlari; }

    // The quantity, gross and net sums of lines (each line priced without VAT, trade
    // code 8).
    struct Toplamlar
    {
        double miktar = 0, brut = 0, net = 0;
    };
    static Toplamlar satirToplamlari(const std::vector<Json> &satirlar);

private:
    QCoro::Task<Json> sunucudaUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode);
    QCoro::Task<void> yerelUygula(M_CLCARD cari, LINE_DETAILS toplamlar, qint64 trCode, qint64 modulTipi,
                                  bool modulBazli);
    QString kosulMetni(const QString &kosul, const M_CLCARD &cari, const Toplamlar &t,
                       const std::optional<Json> &siparisDetayX) const;
    // The same rewrite but for KG, which stays in the text.
    QString kosulKalibi(const QString &kosul, const M_CLCARD &cari, const Toplamlar &t, const Json &x) const;
    void say(const Json &satir, const QString &kod);

    QevJs m_js;
    QevHttp m_http;
    BllSiparisDetay m_siparisDetay;
    Ortak m_ortak;
    BllViewStokKarti m_viewStokKarti;
    BllStokFiyat m_stokFiyat;
    Json m_calismaListesi;
    QStringList m_stokKodlari;
    QevSiraKilidi m_sira;
};
