/*
 * Serves the retail sale screen with product search, the modals asked for during a sale, the
 * seller's password check, unit costs and the day-end figures. The ONLINE_STOK_ISLEM setting sends
 * a search either to the server or to the local quick-sale table; for the latter aramaKosulu
 * builds the condition and its values, and stokAra runs it and groups the rows. Modals and server
 * calls turn an answer of the wrong shape into an empty optional or an empty list, so callers test
 * for that. Day-end stock movements go through a collector that adds up rows one at a time,
 * whether they come from a reply being decoded or from a finished list.
 */
#include "perakendeback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttpyuku.h"
#include "classes/static.h"
#include "classes/trigramindeksi.h"
#include "detayliodemepage.h"
#include "perakendesifrepage.h"
#include "ui/qwsayfamodali.h"

#include <QDebug>
#include <QObject>
#include <map>

PerakendeBack::PerakendeBack() = default;
PerakendeBack::~PerakendeBack() = default;

// URUNLER may be an array or a string holding one as JSON text, so [12,15] and "[12,15]" both give
// 12 and 15. Entries that yield no whole number are skipped, duplicates are kept, and anything
// that is not a list gives an empty result.
std::vector<qint64> PerakendeBack::kategoriUrunleri(const Json &kategori)
{
    std::vector<qint64> refler;
    const Json &urunler = QevAlan::deger(kategori, "URUNLER");
    Json liste = urunler;
    // Parsing runs with exceptions off: broken text becomes a discarded value, which is no array
    // and ends at the check below.
    if (urunler.is_string())
        liste = Json::parse(urunler.get<std::string>(), nullptr, false);
    if (!liste.is_array())
        return refler;
    for (const Json &r : liste)
        if (const auto ref = QevAlan::tamSayiMetinDahil(r))
            refler.push_back(*ref);
    return refler;
}

namespace {

// Whether folding the name (the seven Turkish capitals lowered) can change what a text
// matches in it: only when the text holds one of those letters or what they become (LIKE
// pairs "i" with "I" too). Otherwise a character the folding changes matches no character
// of the text either way, and "_" still one character: the name folded or not gives the
// same rows, and the folding of every candidate's name (most of a barcode's look-up) is
// left out.
bool katlamaEtkiler(const QString &metin)
{
    static const QString harfler = QStringLiteral("iIıİöÖçÇğĞüÜşŞ");
    // One such letter is enough: "çay" gives true at its first character, "kola" holds none and
    // gives false.
    for (const QChar c : metin)
        if (harfler.contains(c))
            return true;
    return false;
}

} // namespace

// Builds up to three parts joined with AND: the index look-up, the text matches (one of them is
// enough) and the filters (all must hold). The question marks are bound by position, so values
// must be appended in the order in which their parts are written. For "kola" with only ADI on, no
// index, no user code and no category, the result is "(NAME LIKE ?)" with the value "%kola%".
PerakendeBack::AramaKosulu PerakendeBack::aramaKosulu(const QString &aranan, bool hizliSatis,
                                                      const Json &aramaParametreleri, const Json &altKategori,
                                                      const Json &anaKategori, const QString &yetkiKodu, bool dizinVar)
{
    AramaKosulu k;
    std::vector<std::string> eslesme;
    DbParams eslesmeDegerleri;
    // A flag that is missing or unreadable counts as off. With all three off, no text part is
    // written at all.
    auto acik = [&](const char *anahtar) { return QevAlan::bayrakMetinDahil(aramaParametreleri, anahtar).value_or(false); };
    if (acik("ADI")) {
        // The text is tested both as typed and lowered, since the lowered form is the one bound
        // below. The column must be folded whenever either holds a special letter, or the two
        // sides would not meet.
        const bool katla = katlamaEtkiler(aranan) || katlamaEtkiler(Ortak::trLowerCase(aranan));
        eslesme.push_back((katla ? BllViewStokKarti::katla("NAME") : std::string("NAME")) + " LIKE ?");
        eslesmeDegerleri.push_back(toStd(QStringLiteral("%") + Ortak::trLowerCase(aranan) + QStringLiteral("%")));
    }
    // Barcode and code are compared with the text as typed, without folding on either side.
    if (acik("BARKOD")) {
        eslesme.push_back("UNIT_BARCODE LIKE ?");
        eslesmeDegerleri.push_back(toStd(QStringLiteral("%") + aranan + QStringLiteral("%")));
    }
    if (acik("KODU")) {
        eslesme.push_back("CODE LIKE ?");
        eslesmeDegerleri.push_back(toStd(QStringLiteral("%") + aranan + QStringLiteral("%")));
    }

    std::vector<std::string> suzgec;
    DbParams suzgecDegerleri;
    // A user with a code sees prices with that code and prices without any, whether stored as null
    // or as empty text. A user without a code gets no such filter.
    if (!yetkiKodu.isEmpty()) {
        suzgec.push_back("(PRICE_CYPHCODE = ? OR PRICE_CYPHCODE IS NULL OR PRICE_CYPHCODE = ?)");
        suzgecDegerleri.push_back(toStd(yetkiKodu));
        suzgecDegerleri.push_back(std::string());
    }
    // Only a main category with a positive ID filters; a missing ID reads as -1 and leaves the
    // search open. The products of the subcategory and the main category are put together, and a
    // reference found in both does no harm inside IN.
    if (QevAlan::tamSayiMetinDahil(anaKategori, "ID").value_or(-1) > 0) {
        std::vector<qint64> refler = kategoriUrunleri(altKategori);
        const std::vector<qint64> ana = kategoriUrunleri(anaKategori);
        refler.insert(refler.end(), ana.begin(), ana.end());
        if (refler.empty()) {
            // A chosen category without products must find nothing. Leaving the filter out here
            // would show the products of all categories instead.
            suzgec.push_back("0 = 1");
        } else {
            std::string yer;
            for (size_t i = 0; i < refler.size(); ++i) {
                // Three references give "?,?,?", one mark for each value appended beside it.
                yer += i ? ",?" : "?";
                suzgecDegerleri.push_back(refler[i]);
            }
            suzgec.push_back("LOGICALREF IN (" + yer + ")");
        }
    }
    // An empty text makes the pattern "%%", which fits every name that is not null, so this filter
    // is what keeps an empty search from listing the whole table.
    if (hizliSatis || aranan.isEmpty()) {
        suzgec.push_back("B2CCODE IN (?, ?)");
        suzgecDegerleri.push_back(std::string("1"));
        suzgecDegerleri.push_back(std::string("2"));
    }

    auto birlestir = [](const std::vector<std::string> &parcalar, const char *ara) {
        std::string s;
        for (size_t i = 0; i < parcalar.size(); ++i) {
            if (i)
                s += ara;
            s += parcalar[i];
        }
        return s;
    };
    std::vector<std::string> kisimlar;
    // The index names the rows that can hold the text (never fewer); the LIKEs decide. A
    // scanned barcode shares its first pieces with nearly every other one: the index is
    // asked by its rare pieces only.
    if (dizinVar && !eslesme.empty()) {
        const std::string adaylar =
            TrigramIndeksi::seyrekEslesmeIkili(TrigramIndeksi::hizliSatis(), Ortak::trLowerCase(aranan), aranan);
        // An empty expression means the index has nothing to offer for this text, and the LIKEs
        // then work alone.
        if (!adaylar.empty()) {
            const std::string dizin = TrigramIndeksi::hizliSatis().ad;
            kisimlar.push_back(std::string(TrigramIndeksi::hizliSatis().anahtar) + " IN (SELECT rowid FROM " + dizin +
                               " WHERE " + dizin + " MATCH ?)");
            // Goes in ahead of the LIKE values because its question mark comes first in the text.
            k.degerler.push_back(adaylar);
        }
    }
    if (!eslesme.empty()) {
        // The brackets are needed because AND binds tighter than OR: without them a row matching
        // the name alone would slip past the filters.
        kisimlar.push_back("(" + birlestir(eslesme, " OR ") + ")");
        k.degerler.insert(k.degerler.end(), eslesmeDegerleri.begin(), eslesmeDegerleri.end());
    }
    if (!suzgec.empty()) {
        kisimlar.push_back("(" + birlestir(suzgec, " AND ") + ")");
        k.degerler.insert(k.degerler.end(), suzgecDegerleri.begin(), suzgecDegerleri.end());
    }
    // With no part at all the condition still has to be a valid expression, and this one lets
    // every row through.
    k.metin = kisimlar.empty() ? std::string("1=1") : birlestir(kisimlar, " AND ");
    return k;
}

// The arguments are taken by value because the coroutine can outlive the caller's variables while
// it waits for the server. The result is an array of groups on both paths, and a failed local read
// gives an empty one.
QCoro::Task<Json> PerakendeBack::stokAra(QString aranan, bool hizliSatis, Json aramaParametreleri, Json altKategori,
                                         Json anaKategori)
{
    if (QevAlan::bayrakMetinDahil(Static::ayarlarJson(), "ONLINE_STOK_ISLEM").value_or(false)) {
        OnlineStokAraSecenekleri secenekler;
        secenekler.plu = hizliSatis;
        const int kategoriId = int(QevAlan::tamSayiMetinDahil(anaKategori, "ID").value_or(-1));
        const QString kategori;
        auto arama = m_viewStokKarti.onlineStokAra(aranan, kategori, kategoriId, secenekler);
        const Json satirlar = co_await std::move(arama);
        Json gruplar = Json::array();
        if (!satirlar.is_array())
            co_return gruplar;
        for (const Json &g : BllViewStokKarti::onlineGroupItems(satirlar)) {
            const Json &detay = QevAlan::deger(g, "DETAYLAR");
            // Groups without a single detail line are dropped.
            if (detay.is_array() && !detay.empty())
                gruplar.push_back(g);
        }
        co_return gruplar;
    }

    // Stays empty when no user is stored, and aramaKosulu then writes no price code filter.
    QString yetkiKodu;
    if (const std::optional<Json> kullanici = m_localStorage.storagePersonelGetirMapped())
        yetkiKodu = QevAlan::duzMetin(*kullanici, "CYPHCODE");
    // The index takes in the rows written since the last search first.
    bool dizinVar = false;
    if (const TrigramIndeksi::Tanim &t = TrigramIndeksi::hizliSatis(); TrigramIndeksi::hazir(t)) {
        const DbResult<bool> guncel = TrigramIndeksi::guncelle(t);
        // An index that could not be updated may lack new rows and would hide them, so the search
        // then goes by the LIKEs alone.
        dizinVar = bool(guncel);
        if (!guncel)
            qWarning().noquote() << "Hızlı satış dizini güncellenemedi:" << guncel.error();
    }
    const AramaKosulu kosul =
        aramaKosulu(aranan, hizliSatis, aramaParametreleri, altKategori, anaKategori, yetkiKodu, dizinVar);
    DbResult<Rows> satirlar = m_stokKartiHs.getAllWithSpecificQuery(kosul.metin, kosul.degerler);
    if (!satirlar) {
        qWarning().noquote() << "Hızlı satış ürünleri okunamadı:" << satirlar.error();
        co_return Json::array();
    }
    // Keeps the rows whose PAYPLANREF is below 1; a missing one reads as 0 and stays. The rows are
    // moved out, so satirlar must not be used for its contents afterwards.
    Rows kalan;
    kalan.reserve(satirlar->size());
    for (Json &s : *satirlar)
        if (QevAlan::tamKismiMetinDahil(s, "PAYPLANREF").value_or(0) < 1)
            kalan.push_back(std::move(s));
    co_return BllViewStokKarti::groupItems(std::move(kalan));
}

// Without a unit the condition names the product only, so rows of several units may come back.
DbResult<Rows> PerakendeBack::tempStokGetirUrunID(qint64 urunRef, std::optional<qint64> birimRef) const
{
    Json kosul{{"LOGICALREF", urunRef}};
    if (birimRef)
        kosul["UNITLINEREF"] = *birimRef;
    RepositoryGetAllArgs args;
    args.entity = kosul;
    return m_stokKartiHs.getAll(args);
}

// Offers to build the local list when it is empty. It does nothing with online stock, where
// searches do not read that list.
QCoro::Task<void> PerakendeBack::tempListKontrol(QObject *context)
{
    if (QevAlan::bayrakMetinDahil(Static::ayarlarJson(), "ONLINE_STOK_ISLEM").value_or(false))
        co_return;
    RepositoryGetAllArgs args;
    // One row is enough to tell whether the list is empty. A failed read is not taken for an empty
    // list, so it brings no question.
    args.take = 1;
    const DbResult<Rows> bir = m_stokKartiHs.getAll(args);
    if (!bir || !bir->empty())
        co_return;
    // The screen can be closed while the question is open; the guard keeps the list from being
    // built for a context that is gone.
    QPointer<QObject> ekran(context);
    const QString baslik = QStringLiteral("Bilgi");
    const QString metin = QStringLiteral("Temp listesi oluşturulmamış. Oluşturmak ister misiniz?");
    const bool evet = co_await m_dialogs->showAlert(context, baslik, metin, true);
    if (!evet || !ekran)
        co_return;
    co_await m_stokKartiHs.tempStokListesiOlustur(context);
}

QCoro::Task<std::optional<Json>> PerakendeBack::satisElemaniModal(QObject *context)
{
    const QString sinif = QStringLiteral("SatisElemanListesiPage");
    auto modal = QwSayfaModali::ac(*m_dialogs, context, sinif, Json::object());
    const Json secilen = co_await std::move(modal);
    // Closing the page without choosing a seller gives no object, which becomes an empty optional.
    if (!secilen.is_object())
        co_return std::nullopt;
    co_return secilen;
}

QCoro::Task<std::optional<std::vector<OdemeListesi>>>
PerakendeBack::detayliOdemeModal(QObject *context, std::vector<M_BANK_ACC> hesaplar, LINE_DETAILS toplamlar, M_CLCARD cari,
                                 Json araSatis)
{
    auto *sayfa = new DetayliOdemePage(std::move(hesaplar), std::move(toplamlar), std::move(cari), std::move(araSatis));
    auto modal = m_dialogs->showPageInModal(context, sayfa);
    const Json sonuc = co_await std::move(modal);
    // An empty list and no value are different answers: the first means the page finished without
    // payments, the second that it was left in another way. Callers must keep the two apart.
    co_return DetayliOdemePage::odemeListesiOku(sonuc);
}

QCoro::Task<std::optional<QString>> PerakendeBack::sifreSor(QObject *context)
{
    auto *sayfa = new PerakendeSifrePage;
    auto modal = m_dialogs->showPageInModal(context, sayfa, false);
    const Json sonuc = co_await std::move(modal);
    // Any string counts as an answer, even an empty one; satisElemaniSifreKontrol is what turns
    // the empty one down.
    if (!sonuc.is_string())
        co_return std::nullopt;
    co_return toQString(sonuc.get<std::string>());
}

bool PerakendeBack::satisElemaniSifreKontrol(qint64 slsmanRef, const QString &sifre) const
{
    // Must come first: the deciphered list below is compared without a test for an empty stored
    // password, so an empty entry would otherwise match a seller who has none.
    if (sifre.isEmpty())
        return false;
    // With the field cipher on, the rows hold the server's cipher text: the list read at
    // sign-in holds them deciphered.
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        const Json &liste = Static::sifresiCozulmusKullaniciListesi();
        // Several users may carry the same seller reference, so the search goes on until one of
        // them has this password. Without a list the answer is no.
        if (liste.is_array())
            for (const Json &s : liste)
                if (QevAlan::tamSayiMetinDahil(s, "SLSMAN_REF") == slsmanRef &&
                    QevAlan::duzMetin(s, "SLSMAN_PASSWORD") == sifre)
                    return true;
        return false;
    }
    RepositoryGetAllArgs args;
    args.entity = Json{{"SLSMAN_REF", slsmanRef}};
    args.takeDahil = false;
    const DbResult<Rows> satirlar = m_kullanici.getAll(args);
    // A failed read counts as a wrong password.
    if (!satirlar)
        return false;
    for (const Json &s : *satirlar) {
        const Json okunan = BllKullanici::okunanSatir(s);
        const QString kayitli = QevAlan::duzMetin(okunan, "SLSMAN_PASSWORD");
        if (!kayitli.isEmpty() && kayitli == sifre)
            return true;
    }
    return false;
}

// ---- Costs and the day's end ---------------------------------------------------------------

QString PerakendeBack::tarihMetni(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// The references travel as JSON text inside one field: units 12 and 15 are sent as "[12,15]". A
// reply that is no list gives an empty array, so a failure looks the same as no costs.
QCoro::Task<Json> PerakendeBack::maliyetGetir(std::vector<qint64> urunBirimleri)
{
    Json liste = Json::array();
    for (qint64 r : urunBirimleri)
        liste.push_back(r);
    const Json alanlar{{"urunBirimIdListesi", liste.dump()}};
    auto istek = m_http.httpPost(QStringLiteral("/Malzeme/MalzemeMaaliyetUrunBirimBazli"), alanlar);
    const IslemSonucu s = co_await std::move(istek);
    co_return s.SonucJSON.is_array() ? s.SonucJSON : Json::array();
}

QCoro::Task<std::optional<Json>> PerakendeBack::gunSonuRaporuGetir(qint64 satisElemani, QDateTime gunSonu)
{
    const Json alanlar{{"tarih1", toStd(tarihMetni(gunSonu))},
                       {"satis_elemani_id", std::to_string(satisElemani)}};
    auto istek = m_http.httpPost(QStringLiteral("/Raporlar/SatisElemaniGunSonu"), alanlar);
    const IslemSonucu s = co_await std::move(istek);
    // No value means the report could not be had; an empty array is a report without rows.
    if (!s.SonucJSON.is_array())
        co_return std::nullopt;
    co_return s.SonucJSON;
}

QCoro::Task<std::optional<Json>> PerakendeBack::gunSonuStokHareketToplamlariGetir(QObject *context, qint64 satisElemani,
                                                                                  QDateTime gunSonu)
{
    Json alanlar = Json::object();
    for (const char *k : {"aranan", "specode", "specode2", "specode3", "specode4", "specode5", "hareketOzelKodu",
                          "malzemeGrupKodu"})
        alanlar[k] = "";
    // The period runs from the given time up to the moment of the call, so asking twice may give
    // different sums.
    alanlar["tarih1"] = toStd(tarihMetni(gunSonu));
    alanlar["tarih2"] = toStd(tarihMetni(QDateTime::currentDateTime()));
    alanlar["tr_code"] = "-1";
    alanlar["iptal"] = "0";
    alanlar["aktiflik"] = "-1";
    alanlar["depoNr"] = "-1";
    alanlar["cariId"] = "-1";
    alanlar["satis_personel_id"] = std::to_string(satisElemani);
    alanlar["stok_id"] = "-1";
    // Hundreds of thousands of rows: summed by the reply's decoder on its worker as it
    // reads them (the five fields of a row made a small map, never the whole list), not
    // on the window's thread.
    auto toplayici = std::make_shared<StokHareketToplayici>();
    auto okuyucu = std::make_shared<QevHttpYuku::ListeOkuyucu>();
    okuyucu->alan = QevHttpYuku::Alan::SonucJSON;
    // Starts from empty sums each time it is called. The callbacks share ownership of the
    // collector, so it lives as long as the reader that holds them.
    okuyucu->basla = [toplayici] { toplayici->temizle(); };
    // Takes one row: empty text returned means it was added to the sums, any other text names what
    // went wrong. A row that fails is not added.
    okuyucu->oge = [toplayici](QevHttpYuku::Satir &satir) {
        Json s = Json::object();
        if (satir.tur() == QevHttpYuku::Deger::Tur::Harita) {
            const QString hata = satir.alanlar([&s](std::string_view ad, const QevHttpYuku::Deger &d) {
                if (ad == "ITEM_CODE" || ad == "ITEM_NAME" || ad == "BIRIM_ADI" || ad == "AMOUNT" || ad == "LINENET")
                    s[std::string(ad)] = d.json();
                return true;
            });
            if (!hata.isEmpty())
                return hata;
        } else if (!satir.deger()) {
            return QStringLiteral("stok hareketi okunamadı");
        }
        toplayici->ekle(s);
        return QString();
    };
    QevHttp::PostSecenekleri secenekler;
    secenekler.listeOkuyucu = okuyucu;
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(context);
    auto istek = m_http.httpPost(QStringLiteral("/Raporlar/DetayliStokHareketleri"), alanlar, secenekler);
    const IslemSonucu s = co_await std::move(istek);
    // Closed before the result is judged, so the loading display goes away on failure too.
    if (yukleniyor)
        yukleniyor->kapat();
    // Success is asked of the reader, since the rows went there and not into s. An unread list
    // gives no value instead of sums that are too low.
    if (!okuyucu->okundu)
        co_return std::nullopt;
    co_return toplayici->toplamlar();
}

// Adds one row to the group of its item code and unit. Rows of code A with 2 and 3 in one unit and
// 1 in another give two groups, with amounts 5 and 1. Groups keep the order in which they first
// appear, and the name is that of the group's first row.
void PerakendeBack::StokHareketToplayici::ekle(const Json &s)
{
    const QString kod = QevAlan::duzMetin(s, "ITEM_CODE"), birim = QevAlan::duzMetin(s, "BIRIM_ADI");
    // The current size is the position a new group will get. try_emplace leaves a known key
    // untouched and returns its old position, so the map and the list stay in step only if a new
    // group is appended right away.
    const auto [yer, yeni] = m_gruplar.try_emplace(std::make_pair(kod, birim), m_toplamlar.size());
    const size_t i = yer->second;
    if (yeni) {
        m_toplamlar.push_back(Json{{"ITEM_CODE", toStd(kod)},
                                   {"ITEM_NAME", toStd(QevAlan::duzMetin(s, "ITEM_NAME"))},
                                   {"BIRIM_ADI", toStd(birim)},
                                   {"TOPLAM_MIKTAR", 0.0},
                                   {"TOPLAM_TUTAR", 0.0}});
    }
    // The reference is taken after the append, which may move the elements of the list.
    Json &t = m_toplamlar[i];
    // A missing or unreadable amount adds 0, so the row still appears in its group.
    t["TOPLAM_MIKTAR"] = t["TOPLAM_MIKTAR"].get<double>() + QevAlan::ondalikMetinDahil(s, "AMOUNT").value_or(0);
    t["TOPLAM_TUTAR"] = t["TOPLAM_TUTAR"].get<double>() + QevAlan::ondalikMetinDahil(s, "LINENET").value_or(0);
}

// Both are emptied together because the map holds positions in the list. The list becomes an empty
// array and not null, so a day without movements still gives a list.
void PerakendeBack::StokHareketToplayici::temizle()
{
    m_toplamlar = Json::array();
    m_gruplar.clear();
}

// Sums a list already in memory with the same collector, so both ways group and round alike. Input
// that is no array adds nothing.
Json PerakendeBack::stokHareketToplamlari(const Json &satirlar)
{
    StokHareketToplayici t;
    if (satirlar.is_array())
        for (const Json &s : satirlar)
            t.ekle(s);
    return t.toplamlar();
}
