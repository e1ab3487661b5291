#pragma once
// The line detail editor: edits one document line before its caller stores it — the
// quantity, unit price, discounts 1 to 6, the VAT rate and whether the price includes
// VAT, the reservation and delivery date of order lines, two special codes, the note, a
// promotion request and the movement type of a gas-cylinder line. It computes no totals
// and writes nothing to the database.
//
// The check in the title bar (`onayla`) closes it with the line's column map once the
// line discount is within the user's limit; the promotion button marks the line as a
// promotion (`SITEID` 1) and closes with the map at once. Left any other way it yields
// nothing and the caller keeps what it had.
//
// What is shown and editable follows the document kind (1 order, 2 invoice, 3 dispatch
// note, 4 quote, -1 and -99 working lists), the line marker ("TUP" a gas-cylinder line),
// the kind's price and discount rights and the permissions of the stored tree.
//
// Other code opens it through the page table (QwSayfaTablosu) as "FaturaFisKalemDetayPage"
// with the arguments of `argumanlardan`.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <qcorotask.h>

class QCheckBox;
class QLabel;
class QToolButton;
class QevDialogService;
class QwDateTime;
class QwInputField;
class QwSelectBox;
class QwTextController;

class FaturaFisKalemDetayPage : public QWidget
{
    Q_OBJECT
public:
    FaturaFisKalemDetayPage(const M_ORDER_LINE &satir, int belgeTuru, bool iade, const QString &satirIsareti,
                            const Json &hareketTurleri, int hareketTuru, std::optional<M_CLCARD> cari,
                            QWidget *parent = nullptr);
    ~FaturaFisKalemDetayPage() override;

    // The page from a map: {"satir": the line's column map, "belgeTuru", "iade" (false),
    // "satirIsareti" (""), "hareketTurleri" ([] of {ID, ADI}), "hareketTuru" (-1),
    // "cari" (a customer map or null)}. Null when the line map cannot be read.
    static FaturaFisKalemDetayPage *argumanlardan(const Json &argumanlar);

    const M_ORDER_LINE &satir() const { return m_satir; }
    bool rezerve() const { return m_rezerve; }
    const QevDateTime &rezerveTarihi() const { return m_rezerveTarihi; }
    bool tamKlavye() const { return m_tamKlavye; }

    // The operations behind the controls.
    void onayla();
    void promosyonEkle();
    QCoro::Task<void> miktarArttirAzalt(int adim);
    void fiyatIndirimiIskontoKontrol(double x);
    QCoro::Task<void> birimFiyatIslem();
    QCoro::Task<void> digerFiyatlar();
    void rezerveDurumDegistir();
    QCoro::Task<void> rezerveTarihiSec();
    void klavyeDegistir();

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    void kur();
    void ciz();
    void hareketTuruKur();
    QwInputField *alan(const QString &ad, const QString &etiket, QwTextController *tutucu, bool etkin,
                       std::function<void(const QString &)> degisti, std::function<void(const QString &)> gonder = {});
    void sayiAlaniDegisti(const char *sutun, const QString &metin);
    // The typed text of a column read as a number or a plain arithmetic text ("2*3,5");
    // nullopt (the reason kept for the confirmation) when it is neither.
    std::optional<double> girilenDeger(const char *sutun, const QString &metin);

    M_ORDER_LINE m_satir;
    int m_belgeTuru;
    bool m_iade;
    QString m_satirIsareti;
    Json m_hareketTurleri;
    Json m_hareketTuru;
    std::optional<M_CLCARD> m_cari;
    Json m_haklar;
    bool m_rezerve = false;
    QevDateTime m_rezerveTarihi;
    bool m_tamKlavye = false;
    bool m_ciziliyor = false;

    std::unique_ptr<QevDialogService> m_dialogs;
    // Why a typed number is no number, by column: the line is not confirmed while one stands.
    std::map<std::string, QString> m_sayiHatalari;
    QLabel *m_baslik = nullptr;
    QwSelectBox *m_hareketTuruSecimi = nullptr;
    QwTextController *m_miktarMetni = nullptr;
    QwTextController *m_fiyatMetni = nullptr;
    QwTextController *m_iskontoMetni[6] = {};
    QwTextController *m_kdvMetni = nullptr;
    QwTextController *m_ozelKodMetni = nullptr;
    QwTextController *m_ozelKod2Metni = nullptr;
    QwTextController *m_aciklamaMetni = nullptr;
    QwInputField *m_miktar = nullptr;
    QwInputField *m_fiyat = nullptr;
    QToolButton *m_klavye = nullptr;
    QCheckBox *m_rezerveAnahtari = nullptr;
    QToolButton *m_rezerveTarihiButonu = nullptr;
    QwDateTime *m_teslimTarihi = nullptr;
    QCheckBox *m_kdvDahil = nullptr;
};
