#pragma once
// The requests of the report screens: one instance per report screen, dropped with it.
//
// A report is asked with a form of texts (whole numbers in decimal, -1 for all or not
// chosen, a list as its compact JSON text, a day as "yyyy-MM-dd" or a moment as the
// standard date-time text) and answered with a result envelope whose payload is the rows,
// or a map holding the rows beside a few totals. The reply is read from its own bytes on a
// worker into the tables' row store: no row becomes a map until one is tapped.
//
// A reply counts as failed when the call failed (code 99: no connection, a time-out, an
// unreadable body) or when the rows are not where the report reads them; the screen then
// keeps what it showed. Other result codes are not examined.
#include "classes/qevjson.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

class QWidget;
#include <qcorotask.h>
#include <string>
#include <vector>

class BllKullanici;
class IslemSonucu;
class QObject;
class QevHttp;
class QevSatirDeposu;
class QevSatirGorunumu;

// One report reply as the screen shows it.
struct RaporCevabi
{
    bool tamam = false;
    // The envelope's result code (99 for a failed call).
    qint64 sonuc = 99;
    // The rows (never null when `tamam`).
    std::shared_ptr<const QevSatirDeposu> satirlar;
    // The rows shown, by their place in `satirlar`, in order (none: every row in its
    // order): a report that keeps a part of the reply, or orders it, keeps the reply's rows
    // and gives their places (`QevSatirGorunumu`).
    std::optional<std::vector<int>> yerler;
    // The rows shown as one view.
    std::shared_ptr<const QevSatirGorunumu> gorunum() const;
    // The other fields of the payload map that the report reads (its totals), as they came.
    Json ekler = Json::object();
    // Why it failed, for the log.
    QString hata;
};

// What a report asks for.
struct RaporIstegi
{
    QString yol;
    Json form = Json::object();
    bool showLoading = false;
    bool get = false;
    // The key of the rows' list in the payload map; empty: the payload itself is the list.
    std::string listeAlani;
    // Keys of the payload map read beside the rows.
    std::vector<std::string> ekAlanlar;
};

class RaporlarBack
{
public:
    RaporlarBack();
    ~RaporlarBack();
    RaporlarBack(const RaporlarBack &) = delete;
    RaporlarBack &operator=(const RaporlarBack &) = delete;

    // ---- form values -----------------------------------------------------------------
    static std::string sayi(qint64 n);
    // A list as its compact JSON text: [7,8,9].
    static std::string liste(const Json &l);
    static std::string gun(const QDate &d);
    // The standard text of a local date-time: 2024-03-05 14:07:09.123 (microseconds only
    // when not zero).
    static std::string tarihSaat(const QDateTime &t);
    // A search text lower-cased by the language-independent rules.
    static std::string kucukHarf(const QString &metin);
    // A day kept in a filter map ("yyyy-MM-dd" or a date-time text); today when none.
    static QDate filtreGunu(const Json &filtre, const char *anahtar);

    // ---- requests ----------------------------------------------------------------------
    // Sends the request and reads the reply on a worker.
    QCoro::Task<RaporCevabi> raporGetir(RaporIstegi istek);
    // The same through a screen's own client.
    static QCoro::Task<RaporCevabi> istekGonder(std::shared_ptr<QevHttp> http, RaporIstegi istek);
    // Reads a reply (on any thread).
    static RaporCevabi cevapOku(const IslemSonucu &sonuc, const std::string &listeAlani,
                                const std::vector<std::string> &ekAlanlar);

    // The customer movements: POST /Raporlar/CariHareketRaporlari with the overlay; the rows
    // of `CariHareketleri` beside ToplamAlacak and ToplamBorc.
    static Json cariHareketFormu(const Json &filtre);
    QCoro::Task<RaporCevabi> cariHareketRaporlariGetir(Json filtre);

    // ---- cheques and notes ----------------------------------------------------------------
    // The cheque filter: tarih1 now - 30 days, tarih2 now + 365 days, turID and durumID -1.
    static Json cekSenetFiltresi(const QDateTime &simdi);
    // aranan as typed, tarih1, tarih2 as standard texts, tur_id, durum_id.
    static Json cekSenetFormu(const QString &aranan, const Json &filtre);
    // POST /Raporlar/CekSenetHareketleri without the overlay.
    QCoro::Task<RaporCevabi> cekSenetHareketleriGetir(QString aranan, Json filtre);
    // POST /Raporlar/CekSenetHareketleriWithCsPay: the same five fields, then cari_id.
    QCoro::Task<RaporCevabi> cekSenetHareketleriGetirParcali(QString aranan, Json filtre, qint64 cari);
    // The filter dialog "Filtre" (dates, state, kind) over the screen's filter, changed in
    // place; completes when it closes, either way.
    static QCoro::Task<void> cekSenetRaporfiltre(std::shared_ptr<Json> filtre, QObject *context);
    static QWidget *cekSenetFiltreIcerigi(std::shared_ptr<Json> filtre);

    // ---- banks and cash ---------------------------------------------------------------------
    // POST /Raporlar/BankaDurumRaporu (kind 1) or /Raporlar/BankaHareketRaporu, with the
    // overlay: aranan, tarih1, tarih2, bankaID (-1 with no bank).
    static Json bankaFormu(const QString &aranan, const Json &banka, const QDateTime &bas, const QDateTime &bit);
    QCoro::Task<RaporCevabi> bankaRaporuGetir(QString aranan, int tur, Json banka, QDateTime bas, QDateTime bit);
    // POST /Tanimlamalar/KasaListesi {kasa_id "-1"} without the overlay; the boxes become
    // the cash list.
    QCoro::Task<RaporCevabi> kasaListesiGetir();
    // The cash filter at its start (ARANAN "", TARIH1, TARIH2 today, -1 for the rest).
    static Json kasaFiltresi(const QDateTime &simdi);
    static Json kasaHareketFormu(const Json &filtre);
    // POST /Raporlar/KasaHareketleri without the overlay; the rows of RaporListe.
    QCoro::Task<RaporCevabi> kasaHareketleriGetir(Json filtre);
    // The cash choices: {-1 "Kasa Seçiniz"} and the boxes of the cash list.
    Json kasaSecenekleri() const;
    // The cash filter dialog for the action "iconFiltre" (any other id completes at once).
    QCoro::Task<void> kasaRaporfiltre(QString id, std::shared_ptr<Json> filtre, QObject *context);
    QWidget *kasaFiltreIcerigi(std::shared_ptr<Json> filtre);

    // ---- trade figures ------------------------------------------------------------------------
    // POST /Raporlar/KarlilikAnalizRaporu with the overlay: aranan, tarih1, tarih2.
    QCoro::Task<RaporCevabi> karlilikAnalizRaporuGetir(QString aranan, QDateTime bas, QDateTime bit);
    // POST /Raporlar/AlimSatimRaporu with the overlay: satisElemanID.
    QCoro::Task<RaporCevabi> getAlimSatimRaporlari(qint64 satisElemani);

    // ---- location stamps -----------------------------------------------------------------
    // POST /DigerIslemler/KonumRaporlariGetir without the overlay: tarih1, tarih2 (standard
    // date-time texts), clientID, cariID (-1 all), aranan as typed, konumTurleri as a list.
    QCoro::Task<RaporCevabi> getKonumRaporlari(QString aranan, qint64 clientID, qint64 cariID, Json konumTurleri,
                                               QString tarih1, QString tarih2);

    QevHttp &http() { return *m_http; }
    BllKullanici &kullanicilar() { return *m_kullanici; }
    // The cash boxes of the cash report, filled by its request.
    Json &kasaListesi() { return m_kasaListesi; }

private:
    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<BllKullanici> m_kullanici;
    Json m_kasaListesi = Json::array();
};
