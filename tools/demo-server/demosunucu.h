#pragma once
// A stand-in for the maker's REST server and its demo server, for trying the system out
// and for tests: it listens on loopback only, serves the demo company of its own SQLite
// file (DemoVeritabani) and keeps what clients upload, answering as the maker's server
// does: the calls of first set-up (no sign-in), the password-grant token, the master-data
// downloads with their incremental acknowledgements, the uploads of documents,
// collections, positions and the action log, the document check, pictures, the
// synchronisation reset, the system settings that the settings screen uploads and the
// personnel record it reads and sends back.
//
// Every address is the base address followed by "/api" and the path; the token is at
// "/token"; pictures are at "/assets/images/<stok|cari|kategori>/<ref>/<name>". Paths are
// matched without regard to case, as the maker's server does. Every call except the
// "/NoAuth/..." ones and pictures needs "Authorization: Bearer <token>" and answers 401
// without it, which makes the client fetch a token and repeat the call.
#include "classes/qevjson.h"
#include "demoveritabani.h"
#include "restdouble.h"

#include <QString>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DemoSunucu
{
public:
    struct Ayarlar
    {
        QString veritabani;   // the SQLite file of the demo company (made when missing)
        quint16 port = 0;     // loopback port; 0 for a free one
        int kayitSiniri = 0;  // requests kept for inspection (0: all)
    };

    DemoSunucu();
    ~DemoSunucu();
    DemoSunucu(const DemoSunucu &) = delete;
    DemoSunucu &operator=(const DemoSunucu &) = delete;

    // Opens the database and starts listening. False with the reason otherwise.
    bool baslat(const Ayarlar &ayarlar, QString *hata = nullptr);

    QString adres() const;   // "http://127.0.0.1:<port>", the base address clients use
    quint16 port() const;
    RestDouble &http() { return *m_http; }           // the recorded requests
    DemoVeritabani &veritabani() { return m_db; }
    // The ERP's serial/lot definitions (demoserilot.cpp).
    Json seriLotTanimlari() const;
    // The routes served under "/api": lower-case path and method, in path order.
    std::vector<std::pair<QByteArray, QByteArray>> rotalar() const;
    // The form fields the handler of a route (lower-case path) has read so far.
    std::set<QString> okunanAlanlar(const QByteArray &yol) const;

private:
    friend class DemoCrm; // the visit records' routes (democrm.cpp)
    friend class DemoTahsilat; // the collection list's and approval's routes (demotahsilat.cpp)
    friend class DemoPerakende; // the point of sale's costs and day-end figures (demoperakende.cpp)
    friend class DemoHareket; // the customer's recent items and detailed statement (demohareket.cpp)
    friend class DemoErp; // the ERP's own documents, their lines and decisions (demoerp.cpp)
    friend class DemoPersonel; // the users, their customers and page rights (demopersonel.cpp)
    friend class DemoUretim; // the recipes and production slips (demouretim.cpp)
    friend class DemoKategori; // the products of the item categories (demokategori.cpp)
    friend class DemoKampanya; // the campaign headers and lines (demokampanya.cpp)
    friend class DemoVantel;   // the web store's settings and page list (demovantel.cpp)
    friend class DemoAjanda;   // the agenda notes (demoajanda.cpp)
    friend class DemoBildirim; // notification templates, notifications, announcements (demobildirim.cpp)
    friend class DemoExtre; // the customer statement and its movements' details (demoextre.cpp)
    friend class DemoDagitim; // the vehicles, routes and neighbourhoods of distribution (demodagitim.cpp)
    friend class DemoRaporlar; // the trade and money-account reports (demoraporlar.cpp)
    friend class DemoTupKontrol; // the cylinder checks, gas usage, ADR data and rent (demotupkontrol.cpp)
    struct Istek
    {
        const RestRequest &http;
        int kullanici; // signed-in user of the token; -1 for calls without sign-in
        std::set<QString> *okunan = nullptr; // the form fields the handler read, when kept
        QString alan(const QString &ad) const;
        bool alanVar(const QString &ad) const;
    };
    using Isleyici = std::function<RestReply(const Istek &)>;
    struct Rota
    {
        QByteArray yontem;
        bool oturumGerekli = true;
        Isleyici isle;
    };

    void rotalariKur();
    // The material request slips (demotalep.cpp).
    void talepRotalariKur();
    // The warehouse-transfer requests to meet (demosevk.cpp).
    void sevkRotalariKur();
    // The quotes by stage, their lines, stage changes and deletion (demoteklif.cpp).
    void teklifRotalariKur();
    // The print designs and the central service's design templates (demotasarim.cpp).
    void tasarimRotalariKur();
    void ekle(const char *yol, const char *yontem, bool oturumGerekli, Isleyici isle);
    RestReply yanitla(const RestRequest &r);
    RestReply yonlendir(const RestRequest &r);
    RestReply token(const RestRequest &r);
    RestReply resimVer(const RestRequest &r, const QString &yol);

    // The dynamic pages: their management calls and the page the server renders.
    void dinamikRotalariKur();
    RestReply dinamikSayfaGorunumu(const RestRequest &r);

    RestReply sayfalar(const Istek &i);
    RestReply artimliCari(const Istek &i);
    RestReply artimliStok(const Istek &i);
    RestReply onay(const Istek &i, const std::vector<std::pair<const char *, const char *>> &alanlar);
    // The gas-cylinder cards and pairs: lists by their own names, ids acknowledged as "1,2".
    RestReply artimliTup(const Istek &i, const char *varlik, const char *guncellenen, const char *entegreOlmayan);
    RestReply virgulluOnay(const Istek &i, const std::vector<std::pair<const char *, const char *>> &alanlar);
    RestReply degisimTupleriKaydet(const Istek &i);
    RestReply firmaEslestirme(const Istek &i, bool ekle);
    RestReply sifirla(const Istek &i);
    RestReply siparisKaydet(const Istek &i);
    RestReply tahsilatKaydet(const Istek &i);
    RestReply konumKayit(const Istek &i);
    RestReply logKaydet(const Istek &i);
    RestReply logKayitGetir(const Istek &i);
    RestReply belgeKontrol(const Istek &i);
    RestReply resimListele(const Istek &i);
    RestReply resimKaydet(const Istek &i);
    RestReply resimSil(const Istek &i);
    RestReply personelKaydet(const Istek &i);
    RestReply stokDepoDurum(const Istek &i);
    RestReply varsayilanResim(const Istek &i);
    RestReply malzemeDurum(const Istek &i);
    RestReply sonAlisSatisFiyatlari(const Istek &i);
    // The variants of a configurable item: its properties, its variants (only those in
    // stock when asked) and the property values of each variant.
    RestReply varyantBilgisi(const Istek &i, const char *bolum);
    // The item search on the server: one row per item and unit (and per variant of a
    // configurable item) with its sales price.
    RestReply onlineStokAra(const Istek &i);
    RestReply seriLotAra(const Istek &i);
    RestReply varyantAra(const Istek &i);
    RestReply kampanyaDetaylari(const Istek &i);
    RestReply kampanyaFiyatla(const Json &belgeler);
    RestReply kategoriListesi(const Istek &i);
    RestReply rotaCariListesi(const Istek &i);
    RestReply cariRiskLimiti(const Istek &i);
    RestReply torbaCariler(const Istek &i);
    RestReply musteriRiskRaporu(const Istek &i);
    // The tables of the customer 360 view (1 unclosed invoices, 2 cheques and notes,
    // 4 pending orders, 5 dispatch notes not invoiced) for "cari_id"; -1 gives every
    // customer's. Dates count from today, so the maturities look alive.
    RestReply musteri360(const Istek &i, int tablo);
    RestReply fisNumarasi(const Istek &i);
    RestReply sayimFisleri(const Istek &i);
    RestReply depoTransferi(const Istek &i);
    // The stock slips of the asked codes; `onayli` the approved transfers.
    RestReply stokFisListesi(const Istek &i, const std::set<qint64> &onayli);
    RestReply depoStoklari(qint64 depo);
    RestReply pdfOlustur(const Istek &i);
public:
    // The PDF of an HTML page as "/Belge/PdfOlustur" renders it (QTextDocument into
    // QPdfWriter): `boyut` 1 A4, 2 A3, 3 Letter, else A4; `yon` 1 landscape, else portrait.
    static QByteArray pdfCiz(const QString &html, int boyut, int yon);

private:
    // Customer cards, group companies and shipping addresses; the e-invoice taxpayer check.
    RestReply grupSirketleri(const Istek &i);
    RestReply cariSonKod(const Istek &i);
    RestReply cariKaydet(const Istek &i);
    RestReply sevkAdresiKaydet(const Istek &i);
    RestReply mukellefSorgula(const RestRequest &r);
    // The stock card: the unit sets (named after their lines), one card with its units,
    // barcodes and prices, its save (kept whole and merged into the item, so the next
    // item download brings it), and the quick item entry of the point of sale.
    RestReply birimSetleri(const Istek &i);
    RestReply stokGetir(const Istek &i);
    RestReply stokKaydet(const Istek &i);
    RestReply hizliStokKaydet(const Istek &i);
    // Stock counts: one record per count sent, kept in the demo file; the current count
    // list (records not yet saved into a count of their warehouse), its save per
    // warehouse, the ungrouped list by period, user and state, an item's history and the
    // items of the warehouses that were not counted in a period.
    RestReply sayimKaydiEkle(const Istek &i);
    RestReply sayimListesiKaydet(const Istek &i);
    RestReply sayimListesiGrupsuz(const Istek &i);
    RestReply sayilmayanUrunler(const Istek &i);
    // Serial/lot counting (its counted records kept in the demo file) and the bulk price
    // update of the price check (demoserilot.cpp).
    void seriLotRotalariniKur();
    // The cylinder module's server side beyond the card download (demotup.cpp): the
    // integration-code matchings, the card save and delete and a card's life cycle.
    void tupRotalariniKur();
    // A received document's cylinder lines move their cards (demotup.cpp).
    void tupKartlariniTasi(const Json &baslik, const Json &satirlar);
    // The goods delivery slips of the cylinder documents (demodolum.cpp).
    void dolumRotalariniKur();
    // The sample batch of the filling reports, dated the day the demo started.
    void ornekDolumuHazirla();
    Json malTeslimFisleri();

    std::unique_ptr<RestDouble> m_http;
    DemoVeritabani m_db;
    std::map<QByteArray, Rota> m_rotalar;     // by lower-case path after "/api"
    std::map<QByteArray, std::set<QString>> m_okunanAlanlar; // by lower-case path
    std::map<QString, int> m_tokenlar;        // access token -> user id
    std::set<QString> m_eAdisyonTokenlari;    // tokens of the e-invoice taxpayer service
    std::map<std::pair<qint64, qint64>, qint64> m_fisNumaralari; // (module, trade code) -> last number given
};
