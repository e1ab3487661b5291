#pragma once
// The item view `VW_ITEMS`: one row per item and unit, the stock converted into that
// unit, the default picture or the placeholder.
//
// Besides the view it carries the item searches of every search field: the local search
// over the view (Turkish-aware), the online search through the server, the grouping of
// unit rows under their item, the search-option menu, the weights of document lines,
// the item groups, and the serial/lot and variant lookup.
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "models/stokagirlik.h"

#include <QFuture>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QObject;

// A further condition of the local item search: SQL text with "?" marks and the values
// bound to them, in order. The text is empty or begins with " AND " (in any case);
// callers build it only from fixed column names and operators, never from what a user
// typed or scanned — such values go into `degerler`. The search adds its own order.
struct StokAraEkKosul
{
    std::string metin;
    DbParams degerler;

    // Why the condition cannot go into a statement (the empty text when it can): a quote,
    // ";" or "--" in its text, "?" marks that its values do not fill, or — with
    // `andIleBaslar` — a text that does not begin with " AND ".
    QString hata(bool andIleBaslar = true) const;
};

// The named arguments of the local item search.
struct StokAraSecenekleri
{
    // The screen's search options (ADI, KODU, BARKOD, ...); absent: the four-column form.
    std::optional<Json> aramaParametreleri;
    // A return document: never restricted to the items in stock.
    bool iade = false;
};

// The named arguments of the online item search.
struct OnlineStokAraSecenekleri
{
    bool plu = false;
    int stokID = -1;
};

class BllViewStokKarti : public BaseRepository
{
public:
    BllViewStokKarti();

    // Creates the view when it is missing; with `dropFirst` an existing one is dropped
    // and made anew. False (and the database's reason in the debug log) when it failed.
    QCoro::Task<bool> createStokKartiView(bool dropFirst);

    // The view's definition (CREATE VIEW IF NOT EXISTS ...).
    static std::string viewSql();
    // The picture shown for an item that has none.
    static const char *resimYok() { return "assets/img/stok-yok.png"; }

    // ---- Item search -----------------------------------------------------------------

    // The search options when the key-value store holds none.
    static Json varsayilanAramaParametreleri();

    // The local item search of every search field. The typed text is matched, as a part,
    // against the columns that the options name (ADI the name, BARKOD the unit barcode
    // as typed, KODU the code), or — without options, or with none of the three set —
    // against the name, the second name, the code and the barcode. Names and codes are
    // compared with the seven Turkish capitals folded on both sides, so "ı" finds "I" and
    // "i" finds "İ". `tur` is the calling screen's kind: the document editor passes the
    // module type (1 to 4) of a sales document and 1 for a purchase; above 1, and not
    // for a return, a user restricted to his own stock sees only items with an outgoing
    // quantity (or service cards). With `SADECE_ANA_BIRIM_GELSIN` only main units come.
    // At most the row limit, ordered by code, one row per item and unit. A further
    // condition whose "?" marks do not match its values, or that holds a quoted literal,
    // is refused.
    // The database answers at once (it runs on this thread), so this is no asynchronous step.
    DbResult<Rows> stokAra(const QString &aranan, const StokAraEkKosul &ekKosul, int tur,
                           const StokAraSecenekleri &secenekler = {}) const;
    // The SQL text (after "where") and the bound values of that search over the view,
    // each row folded as it is read: what the search runs when the folded copy of the
    // items (M_ITEMS_ARAMA) is not there, and the rows the copy's statements must give.
    DbResult<std::pair<std::string, DbParams>> stokAraSorgusu(const QString &aranan, const StokAraEkKosul &ekKosul,
                                                              int tur, const StokAraSecenekleri &secenekler) const;
    // The same search on the folded copy, as two whole statements with their values:
    // `sirali` walks the items in code order and stops at the row limit (quick when the
    // text is common); `adaydan` first takes the items that the text can match from the
    // copy and the unit barcodes, then checks their rows (quick when it is rare). Both
    // give the rows of stokAraSorgusu. `adaydan` is empty when the further condition has
    // an OR outside its parentheses (it could then hold without the text).
    // `adaydanBasla`: a scanned barcode (eight digits or more, with the barcode among
    // the searched columns) is rare in names and codes: the candidates come first.
    struct StokAraSorgulari
    {
        std::string sirali;
        DbParams siraliDegerler;
        std::string adaydan;
        DbParams adayDegerleri;
        bool adaydanBasla = false;
        // From the trigram indexes (all empty when the text has no run of three
        // characters between LIKE's wildcards, or an index is not there):
        // `dizinAdaylari` gives in one row the keys of the items the text can match, at
        // most the candidate limit + 1, as a JSON list, and their number; `dizindenListe` the rows of a part of such a list: bound
        // as a JSON list, a count and an offset before its values, it checks the
        // candidates at those places in code order (a search stops at the row limit
        // without making the rows of every candidate); `dizinden` the rows of all the
        // indexes' candidates in one statement. The parts in turn, and `dizinden`, give
        // the rows of stokAraSorgusu.
        std::string dizinAdaylari;
        DbParams dizinAdayDegerleri;
        std::string dizindenListe;
        DbParams dizindenListeDegerleri;
        std::string dizinden;
        DbParams dizindenDegerleri;
        // A text of one or two characters: the same two from the indexes' vocabularies
        // (the pieces that begin with the text, each item once), with `dizindenListe`.
        std::string kisaAdaylari;
        DbParams kisaAdayDegerleri;
        std::string kisadan;
        DbParams kisadanDegerleri;
        // A scanned or typed code (eight characters or more, no LIKE wildcard), searched
        // with the barcode among the columns: the statement of `dizinAdaylari` with the
        // barcode side's candidates read from the unit barcodes' suffixes (see
        // TrigramIndeksi::sonekAraligi) instead of their trigram index, which a company's
        // shared prefixes and zeros defeat; with `dizindenListe`.
        std::string sonekAdaylari;
        DbParams sonekAdayDegerleri;
        // Which indexes those read (the items', the unit barcodes'): they take the rows
        // written since the last search before they are read.
        bool urunDizini = false, barkodDizini = false;
    };
    // How many candidates of the indexes are checked one by one before the walk in code
    // order is taken instead (2,000; tests change it).
    static int dizinAdaySiniri();
    static void setDizinAdaySiniri(int aday);
    // How many steps of the database engine the walk in code order may take before the
    // candidates' statement is run instead (2,500,000; tests make it small).
    static int siraliAdimSiniri();
    static void setSiraliAdimSiniri(int adim);
    DbResult<StokAraSorgulari> stokAraKatliSorgulari(const QString &aranan, const StokAraEkKosul &ekKosul, int tur,
                                                     const StokAraSecenekleri &secenekler) const;
    // The folding of one column as SQL: the seven Turkish capitals lowered.
    static std::string katla(const std::string &kolon);

    // The item search of the server ("/Malzeme/OnlineStokAra"); the reply's `SonucJSON`
    // (a list of rows with STOK_KARTI, FIYAT_OBJ and STOK_FIYAT_JSON), null when the call
    // failed. The category "Tümü" means every category.
    QCoro::Task<Json> onlineStokAra(QString aranan, QString kategori, int kategoriId,
                                    OnlineStokAraSecenekleri secenekler = {});

    // Unit rows under their item, in the order of each item's first row:
    // {LOGICALREF (text), SECILI false, NAME, CODE, DETAYLAR (the rows)}.
    static Json groupItems(const Rows &rows);
    static Json groupItems(Rows &&rows);
    static Json groupItems(const Json &rows);
    // How groupItems groups the rows: for each row the number of its item's group, the
    // groups numbered in the order of their first rows. Items are told apart by the text
    // of their reference (referansMetni).
    struct Gruplama
    {
        std::vector<uint32_t> grup;
        uint32_t grupSayisi = 0;
    };
    static Gruplama grupla(const Rows &rows);
    // A row's reference as a group's LOGICALREF holds it: "12" for 12, 12.0 and "12";
    // "null" when it has none.
    static QString referansMetni(const Json &ref);
    // The head of an item's group from its first unit row: LOGICALREF as text, SECILI
    // false, NAME and CODE (the rows go under DETAYLAR).
    static Json grupBasligi(const Json &ilkSatir);
    // Online rows under their item: {LOGICALREF (text), NAME, CODE, DETAYLAR (the
    // STOK_KARTI maps without a variant, each once, with the row's FIYAT_OBJ and
    // STOK_FIYAT_JSON copied in), FIYAT_OBJ, STOK_FIYAT_JSON (of the first row)}.
    static Json onlineGroupItems(const Json &rows);

    // The search-option menu button beside a search field: ticking a box writes the new
    // value into `aramaParametreleri` under its key and calls `onChanged`. The map must
    // live as long as the button (the screen holds both). Null when the system setting
    // `ARAMA_PARAMETRELERINI_KISITLA` is on, or when no component kit is loaded. The
    // button has no parent: the screen places it.
    QObject *aramaParametre(Json &aramaParametreleri, std::function<void()> onChanged) const;
    // The component kit registers how the button is made.
    using AramaParametreKurucu = std::function<QObject *(Json &aramaParametreleri, std::function<void()> onChanged)>;
    static void setAramaParametreKurucu(AramaParametreKurucu kurucu);

    // The weights of document lines: {stokAgirliklari: [{urunAdi, birimAdi, agirlik}],
    // stokAgirliklariBirimGrup: [{birimAdi, agirlik}]}; a line whose item and unit are not
    // in the view adds nothing.
    Json stokAgirliklariGetir(const std::vector<StokAgirlik> &satirlar) const;

    // The rows of one item, and of one of its units when `birimSatirRef` is given (at
    // most the row limit).
    DbResult<Rows> stokGetirIDBazli(int stokRef, std::optional<int> birimSatirRef = std::nullopt) const;

    // The item groups: {ID "Tümü", NAME "Tümü"} and then one entry per group code of the
    // items, in plain character-code order.
    Json kategoriler() const;
    // The same read on a worker (the window goes on meanwhile); its caller waits for it
    // before the database may close.
    static QFuture<Json> kategorilerArkada();

    // ---- Serial/lot and variant search -----------------------------------------------

    // A scanned or typed code looked up as a serial/lot number and, when none has it, as
    // a variant code, in the signed-in user's warehouse; several hits are offered in the
    // pick pages over the root navigator. {stok, varyant, seriLot} of the last hit whose
    // item is local (all null when none is); nullopt when a request or read failed.
    QCoro::Task<std::optional<Json>> seriVaryantStokArama(QString aranan);
    // The same lookup in the given warehouse, with its dialogs on the given screen: the
    // grouped items (as groupItems makes them) of the picked hits. Nullopt when a request
    // or read failed (the reason is in the debug log), or the screen went away meanwhile.
    QCoro::Task<std::optional<Json>> serilotVaryantStokAra(QObject *context, QString aranan, int depoNr);
    // What that lookup found, and whether by serial/lot number (the item of the last
    // local hit, to stand in place of a list) or by variant code (the items of every
    // local hit, to follow a list).
    struct SeriLotVaryantBulgusu
    {
        bool seriLot = false;
        Json girdiler = Json::array();
    };
    // The lookup behind serilotVaryantStokAra. With `uyariBekle` false the notice of a
    // hit whose item is not local is shown and left open while the next hit is handled.
    QCoro::Task<std::optional<SeriLotVaryantBulgusu>> serilotVaryantBul(QObject *context, QString aranan, int depoNr,
                                                                        bool uyariBekle);

    // The dispatch screens register their pick pages: the serial/lot page is made with a
    // mode (1 choose for a document line, 2 look only, 3 choose among hits), the item row
    // (null in mode 3), the variant references to narrow to, the hits and the current
    // selection; the variant page with a mode and the hits.
    using SeriLotListePageKurucu = std::function<QObject *(int mod, const Json &stok, const Json &varyantIdleri,
                                                           const Json &liste, const Json &seciliListe)>;
    using VaryantListePageKurucu = std::function<QObject *(int mod, const Json &liste)>;
    static void setSeriLotListePageKurucu(SeriLotListePageKurucu kurucu);
    static void setBulunanSeriLotVaryantListesiPageKurucu(VaryantListePageKurucu kurucu);
    static SeriLotListePageKurucu seriLotListePageKurucu();
    static VaryantListePageKurucu bulunanSeriLotVaryantListesiPageKurucu();

    // The document screens register the variant chooser of a configurable item
    // (`CANCONFIGURE` 1), made with the item row and the single-selection flag; shown in
    // a modal it yields the chosen variant rows (each with its `GIRILEN_MIKTAR`), null
    // when closed without a choice. Empty until the screens are loaded.
    using UrunEklemeOnayPageKurucu = std::function<QObject *(const Json &urun, bool tekSecim)>;
    static void setUrunEklemeOnayPageKurucu(UrunEklemeOnayPageKurucu kurucu);
    static UrunEklemeOnayPageKurucu urunEklemeOnayPageKurucu();

    // The picked hits of one lookup: serial/lot hits (one hit taken at once with
    // KULLANILACAK_MIKTAR 1.0, several offered in the serial/lot page's mode 3), or, when
    // the code is no serial/lot number, variant hits (several offered in the variant
    // page). Nullopt when a request failed (its reply held no list) or, when `guarded`,
    // the screen of `context` went away meanwhile.
    struct SeriLotSecimi
    {
        Json seriLotlar = Json::array();
        Json varyantlar = Json::array();
    };
    QCoro::Task<std::optional<SeriLotSecimi>> seriLotVaryantSec(QObject *context, bool guarded, QString aranan,
                                                                 QString depoNr);
    // The variant of a serial/lot hit ("/malzeme/VaryantAra" by `varyantID`): the reply's
    // first entry, null when there is none or the request failed.
    QCoro::Task<Json> varyantGetir(QString depoNr, qint64 varyantRef);
    // The signed-in user's warehouse as the lookups send it ("0" when he has none).
    QString kullaniciDepoNr() const;

private:

    QevLocalStorage m_localStorage;
    QevHttp m_http;
    Ortak m_ortak;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
};
