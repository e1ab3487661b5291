/*
 * Searches the cylinder cards in the local database, works out a cylinder's next movement stage,
 * and makes cards for exchange cylinders from scanned labels. A search is turned into one or two
 * SQL statements with bound values, which run either directly or on a worker thread. A new
 * exchange card is stored locally as unsent, uploaded, and read back, so it survives a failed
 * upload and goes out with a later one. The card download carries the same upload as a hook, and a
 * process-wide queue keeps two uploads from overlapping. The search-option button and the item
 * list page come from creator functions that have to be registered before use.
 */
#include "blltupkimlikkarti.h"

#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsirakilidi.h"
#include "classes/qevsqliteisci.h"
#include "classes/static.h"

#include <QDebug>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>

namespace {

// The movement-state groups of the cards.
constexpr const char *kMusteride = "(8,9)";
// These lists are pasted into the SQL as they stand, so they must stay constants. The three groups
// share no state: a card in 8 or 9 counts as neither full nor empty.
constexpr const char *kDolu = "(5,7,11,12,15,201)";
constexpr const char *kBos = "(4,6,10,14)";

// Where the search text of a scanned label ends.
const QString kAyirici = QStringLiteral("!%!%!%");

// The creator lives in a function-local static, so it is built on first use and does not depend on
// the start-up order of other source files. Until one is registered it is empty, and callers test
// it before calling.
BllTupKimlikKarti::AramaParametreKurucu &tupAramaParametreKurucu()
{
    static BllTupKimlikKarti::AramaParametreKurucu k;
    return k;
}

BllTupKimlikKarti::StokListeSayfasiKurucu &stokListeKurucu()
{
    static BllTupKimlikKarti::StokListeSayfasiKurucu k;
    return k;
}

// The exchange-card uploads take turns: the download and an exchange add may start one
// together, and a card sent twice would be made twice on the server.
QevSiraKilidi &yuklemeSirasi()
{
    // One queue for the whole process, not one per object, because the upload is a static method
    // that different instances reach.
    static QevSiraKilidi s;
    return s;
}

const Json &nivroAyarlari()
{
    return QevAlan::deger(Static::ayarlarJsonSistem(), "NIVRO_AYARLARI");
}

// An option counts as ticked only when the map is there and holds a readable flag; a missing map,
// a missing key and an unreadable value all mean off.
bool secenek(const std::optional<Json> &parametreler, const char *anahtar)
{
    return parametreler && QevAlan::bayrak(*parametreler, anahtar).value_or(false);
}

std::string katlanmis(const char *kolon) { return BllViewStokKarti::katla(kolon); }

} // namespace

BllTupKimlikKarti::BllTupKimlikKarti() : BaseRepository("M_TUP_KIMLIK_KARTI") {}

// ---- Search ------------------------------------------------------------------------------

DbResult<std::pair<std::string, DbParams>> BllTupKimlikKarti::tupKimlikKartiAraSorgusu(
    const QString &arananMetin, const TupKimlikKartiAraSecenekleri &s) const
{
    using R = DbResult<std::pair<std::string, DbParams>>;
    // A scanned label can carry more after the separator; "ABC123!%!%!%XYZ" is searched as
    // "ABC123".
    QString aranan = arananMetin;
    if (const qsizetype i = aranan.indexOf(kAyirici); i >= 0)
        aranan.truncate(i);
    const Json metin = toStd(aranan);

    std::vector<std::string> filtreler;
    DbParams degerler;
    // The placeholders are positional, so each value has to be pushed in the order its "?" appears
    // in the final text. The further condition comes first in both lists, and its parentheses keep
    // an OR inside it from escaping the AND chain.
    if (!s.ekSorgu.metin.empty()) {
        if (const QString hata = s.ekSorgu.hata(false); !hata.isEmpty())
            return R::failure(hata);
        filtreler.push_back("(" + s.ekSorgu.metin + ")");
        degerler.insert(degerler.end(), s.ekSorgu.degerler.begin(), s.ekSorgu.degerler.end());
    } else if (!s.ekSorgu.degerler.empty()) {
        // Values without a text would shift each later "?" onto the wrong value, so this is
        // refused instead of ignored.
        return R::failure(QStringLiteral("the further condition of the search has values but no text"));
    }
    // For the four id filters zero and below mean "not filtered". The warehouse further down uses
    // >= 0 instead, because 0 is a real value there: a new exchange card gets warehouse 0 when the
    // personnel record names none.
    if (s.tkkID > 0) {
        filtreler.push_back("ID = ?");
        degerler.push_back(s.tkkID);
    }
    if (s.tupSahibiID > 0) {
        filtreler.push_back("TUP_SAHIBI_ID = ?");
        degerler.push_back(s.tupSahibiID);
    }
    if (s.musteriID > 0) {
        filtreler.push_back(std::string("SON_DURUM_MUSTERI_ID = ? AND HAREKET_DURUM_ID IN ") + kMusteride);
        degerler.push_back(s.musteriID);
    }
    if (s.stokID > 0) {
        filtreler.push_back("TUP_STOK_ID = ?");
        degerler.push_back(s.stokID);
    }
    if (s.depoNr >= 0) {
        filtreler.push_back("SON_DURUM_DEPO_ID = ?");
        degerler.push_back(s.depoNr);
    }
    // Negative leaves the fill state open, 0 asks for the empty group and any other value for the
    // full one. When it is set, the explicit state list is not looked at.
    if (s.dolulukDurumu >= 0) {
        filtreler.push_back(std::string("HAREKET_DURUM_ID IN ") + (s.dolulukDurumu != 0 ? kDolu : kBos));
    } else if (!s.hareketDurumIDList.empty()) {
        // One placeholder per state: {4, 6} gives "HAREKET_DURUM_ID IN (?,?)". The list is known
        // not to be empty here, so the first entry needs no comma.
        std::string in = "HAREKET_DURUM_ID IN (";
        for (size_t i = 0; i < s.hareketDurumIDList.size(); ++i) {
            in += i ? ",?" : "?";
            degerler.push_back(s.hareketDurumIDList[i]);
        }
        filtreler.push_back(in + ")");
    }
    // A blank search is blocked only when both settings are on. The block is a condition that is
    // never true, so the caller gets an ordinary empty result and not an error, even if other
    // filters are set.
    if (aranan.isEmpty()) {
        const Json &nivro = nivroAyarlari();
        const bool kisitli = QevAlan::bayrak(nivro, "ARAMA_PARAMETRELERINI_KISITLA").value_or(false);
        const bool bosYasak =
            QevAlan::bayrak(QevAlan::deger(nivro, "ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"), "BOS_ARAMA_YAPAMASIN")
                .value_or(false);
        if (kisitli && bosYasak)
            filtreler.push_back("1 = 0");
    }

    std::vector<std::string> testler;
    // The serial is tested in every search with a text; the ticked options only add alternatives,
    // joined with OR. These values follow those of the filters because the tests follow them in
    // the statement.
    if (!aranan.isEmpty()) {
        testler.push_back("SERI_NO = ?");
        degerler.push_back(metin);
        if (secenek(s.parametreler, "EK_BARKOD")) {
            testler.push_back("EK_BARKOD = ?");
            degerler.push_back(metin);
        }
        if (secenek(s.parametreler, "TUP_STOK_ADI")) {
            // The column is folded, the text is taken as it was typed.
            testler.push_back(katlanmis("TUP_STOK_ADI") + " LIKE ?");
            degerler.push_back("%" + toStd(aranan) + "%");
        }
        if (secenek(s.parametreler, "SERI_NO_SANBAK")) {
            testler.push_back("(SERI_NO_SANBAK = ? AND SERI_NO_SANBAK IS NOT NULL AND SERI_NO_SANBAK <> '')");
            degerler.push_back(metin);
        }
        // The comparison runs the other way round: the typed text must end with the stored number,
        // so "0012345" finds a card that stores "12345". Without the check for an empty column the
        // pattern would be a bare "%" and such cards would match any text.
        if (secenek(s.parametreler, "SERI_NO_ENT")) {
            testler.push_back("(? LIKE '%' || SERI_NO_ENT AND SERI_NO_ENT IS NOT NULL AND SERI_NO_ENT <> '')");
            degerler.push_back(metin);
        }
        if (secenek(s.parametreler, "URETICI_SERI_NO")) {
            testler.push_back("(SERI_NO_URETICI LIKE ? AND SERI_NO_URETICI IS NOT NULL AND SERI_NO_URETICI <> '')");
            degerler.push_back(metin);
        }
    }

    // Wraps the joined parts in parentheses, which keeps the OR of the tests from mixing with the
    // AND of the filters: filters a, b and tests x, y become "(a AND b) AND (x OR y)".
    auto birlestir = [](const std::vector<std::string> &parcalar, const char *bag) {
        std::string t = "(";
        for (size_t i = 0; i < parcalar.size(); ++i)
            t += (i ? bag : "") + parcalar[i];
        return t + ")";
    };
    std::string kosul;
    if (!filtreler.empty())
        kosul = birlestir(filtreler, " AND ");
    if (!testler.empty())
        kosul += (kosul.empty() ? "" : " AND ") + birlestir(testler, " OR ");
    // No filter and no text still has to give a valid condition, and this one lets every card
    // through.
    if (kosul.empty())
        kosul = "1 = 1";
    return std::make_pair(std::move(kosul), std::move(degerler));
}

namespace {
// The statements of a search, in the order they are tried: a later one only when the one
// before found nothing.
using AramaSorgusu = std::pair<std::string, DbParams>;

// Builds the statements without running them, so that the direct search and the worker's search
// share the same order and rules. The last one is the full search and is always present; the exact
// lookup comes before it only when the item name is ticked.
DbResult<std::vector<AramaSorgusu>> aramaSorgulari(const BllTupKimlikKarti &bll, const QString &aranan,
                                                         const TupKimlikKartiAraSecenekleri &secenekler)
{
    using R = DbResult<std::vector<AramaSorgusu>>;
    std::vector<AramaSorgusu> sorgular;
    // A scanned serial or extra barcode is looked up on its index first: with the item name
    // ticked the whole search reads every card's name. Only when no card has it exactly are
    // the other options searched.
    if (!aranan.isEmpty() && secenek(secenekler.parametreler, "TUP_STOK_ADI")) {
        // The copy keeps all the filters, such as customer or warehouse, and replaces only the
        // options. The exact lookup therefore cannot return a card that the full search would have
        // filtered out.
        TupKimlikKartiAraSecenekleri tam = secenekler;
        tam.parametreler = Json{{"EK_BARKOD", secenek(secenekler.parametreler, "EK_BARKOD")}};
        auto tamSorgu = bll.tupKimlikKartiAraSorgusu(aranan, tam);
        if (!tamSorgu)
            return R::failure(tamSorgu.error());
        sorgular.emplace_back(bll.specificQuerySql(tamSorgu->first, tam.takeDahil), std::move(tamSorgu->second));
    }
    auto sorgu = bll.tupKimlikKartiAraSorgusu(aranan, secenekler);
    if (!sorgu)
        return R::failure(sorgu.error());
    sorgular.emplace_back(bll.specificQuerySql(sorgu->first, secenekler.takeDahil), std::move(sorgu->second));
    return sorgular;
}
} // namespace

DbResult<Rows> BllTupKimlikKarti::tupKimlikKartiAra(const QString &aranan,
                                                   const TupKimlikKartiAraSecenekleri &secenekler) const
{
    auto sorgular = aramaSorgulari(*this, aranan, secenekler);
    if (!sorgular)
        return DbResult<Rows>::failure(sorgular.error());
    // Stops at the first statement that finds rows or fails. A failure is returned as it is and
    // not covered up by the next statement; if none finds anything, the last empty result is the
    // answer.
    DbResult<Rows> bulunan = Rows{};
    for (const auto &[sql, degerler] : *sorgular) {
        bulunan = QevSqlite::query(sql, degerler);
        if (!bulunan || !bulunan->empty())
            break;
    }
    return bulunan;
}

QCoro::Task<DbResult<std::shared_ptr<const QevSatirDeposu>>>
BllTupKimlikKarti::tupKimlikKartiAraDeposu(QString aranan, TupKimlikKartiAraSecenekleri secenekler) const
{
    using R = DbResult<std::shared_ptr<const QevSatirDeposu>>;
    // The statements are made here (they read the settings); only their run is the worker's.
    auto sorgular = aramaSorgulari(*this, aranan, secenekler);
    if (!sorgular)
        co_return R::failure(sorgular.error());
    // The worker gets the finished statements by move and captures nothing of this object, so it
    // touches neither the settings nor the members from its own thread.
    QFuture<R> is = QtConcurrent::run([sorgular = std::move(*sorgular)]() -> R {
        std::shared_ptr<const QevSatirDeposu> son;
        for (const auto &[sql, degerler] : sorgular) {
            auto bulunan = QevSqliteIsci::isciSorgusuDeposu(sql, degerler);
            if (!bulunan)
                return R::failure(bulunan.error());
            // An empty store is kept as well, so that a search without hits answers an empty store
            // and not a null pointer. This relies on the list holding at least one statement.
            son = std::move(*bulunan);
            if (son->satirSayisi() > 0)
                break;
        }
        return R(std::move(son));
    });
    co_return co_await is;
}

DbResult<Rows> BllTupKimlikKarti::getSabitTupHareketler(const Json &filtre) const
{
    RepositoryGetAllArgs args;
    args.entity = filtre;
    return m_sbtTupHareket.getAll(args);
}

// ---- Next stage --------------------------------------------------------------------------

std::optional<Json> BllTupKimlikKarti::sonrakiAsamaGetir(qint64 mevcutHareketID, const QString &modulKodu,
                                                         std::optional<Json> sonrakiAsama) const
{
    // A stage the caller already has is returned untouched, without reading the movement or
    // looking at the module code.
    if (sonrakiAsama)
        return sonrakiAsama;
    // Used twice, for the current movement and for the target. A failed read and an unknown id are
    // logged differently, but both end the calculation without a stage.
    auto hareket = [this](qint64 id) -> std::optional<Json> {
        auto rows = getSabitTupHareketler(Json{{"ID", id}});
        if (!rows) {
            qWarning().noquote() << "Tüp hareket türü okunamadı:" << rows.error();
            return std::nullopt;
        }
        if (rows->empty()) {
            qWarning().noquote() << "Tüp hareket türü" << id << "kayıtlı değil.";
            return std::nullopt;
        }
        return rows->front();
    };
    const std::optional<Json> mevcut = hareket(mevcutHareketID);
    if (!mevcut)
        return std::nullopt;

    Json giris;
    if (modulKodu == QLatin1String("DLM")) {
        static const std::vector<qint64> doluGelen = {5, 7, 9, 11, 12, 15};
        // This list is not the full group of the search: it has 9 and lacks 201. Coming from 5
        // gives `doluluk_durumu` 1, coming from 10 gives 0; the target is movement 12 either way.
        const bool dolu = std::find(doluGelen.begin(), doluGelen.end(), mevcutHareketID) != doluGelen.end();
        giris = Json{{"oncelik", 1}, {"id", 12}, {"doluluk_durumu", dolu ? 1 : 0}, {"giris_cikis", 0}};
    } else if (modulKodu == QLatin1String("MU") || modulKodu == QLatin1String("DT")) {
        // A movement without a table of its own falls back to the default one. A text that is not
        // valid JSON does not throw, because exceptions are switched off in the parse call; it
        // ends in the warning below.
        const Json &metin = QevAlan::deger(*mevcut, "SONRAKI_ASAMA_JSON");
        Json tablo;
        if (metin.is_null())
            tablo = Static::varsayilanSonrakiAsamaJson();
        else if (metin.is_string())
            tablo = Json::parse(metin.get<std::string>(), nullptr, false);
        const Json &liste = QevAlan::deger(tablo, toStd(modulKodu));
        if (!liste.is_array() || liste.empty() || !liste.front().is_object()) {
            qWarning().noquote() << "Tüp hareket türü" << mevcutHareketID << "için" << modulKodu
                                 << "sonraki aşaması tanımlı değil.";
            return std::nullopt;
        }
        // Only the first entry of the module's list is used, so the order of the list decides the
        // stage.
        giris = liste.front();
    } else {
        qWarning().noquote() << "Sonraki aşama bu modül için hesaplanmaz:" << modulKodu;
        return std::nullopt;
    }
    const std::optional<qint64> hedefID = QevAlan::tamSayiMetinDahil(giris, "id");
    if (!hedefID) {
        qWarning().noquote() << "Sonraki aşamanın hareket türü yok:" << toQString(giris.dump());
        return std::nullopt;
    }
    std::optional<Json> model = hareket(*hedefID);
    if (!model)
        return std::nullopt;
    // `MODEL` is the stored row of the target movement and `JSON` the entry that led to it.
    // `degisimTupuEkle` fills the movement fields of a new card from `MODEL`.
    return Json{{"MODEL", std::move(*model)}, {"JSON", std::move(giris)}};
}

// ---- Search-option menu ------------------------------------------------------------------

TupAramaMenuSatiri BllTupKimlikKarti::getPopupMenuItem(const Json &parametreler, const char *anahtar,
                                                       const char *baslik)
{
    return {anahtar, Static::getLangData(baslik), QevAlan::bayrak(parametreler, anahtar).value_or(false)};
}

// Answers null when the settings restrict the search options or when no button creator is
// registered, so the caller has to cope without a button.
QObject *BllTupKimlikKarti::aramaParametre(Json &parametreler) const
{
    if (QevAlan::bayrak(nivroAyarlari(), "ARAMA_PARAMETRELERINI_KISITLA").value_or(false))
        return nullptr;
    if (!tupAramaParametreKurucu()) {
        qWarning().noquote() << "Tüp arama seçenekleri düğmesi yapılamadı: bileşen takımı yüklü değil.";
        return nullptr;
    }
    std::vector<TupAramaMenuSatiri> satirlar = {
        getPopupMenuItem(parametreler, "TUP_STOK_ADI", "Tüp Stok Adı"),
        getPopupMenuItem(parametreler, "SERI_NO_SANBAK", "Seri No Sanbak"),
        getPopupMenuItem(parametreler, "SERI_NO_ENT", "Seri No Ent."),
        getPopupMenuItem(parametreler, "URETICI_SERI_NO", "Seri No Urt."),
        getPopupMenuItem(parametreler, "EK_BARKOD", "Ek Barkod"),
    };
    // The callback keeps a pointer to the caller's map, not a copy, so it saves the options as
    // they stand when it runs. The map must therefore outlive the button.
    Json *harita = &parametreler;
    return tupAramaParametreKurucu()(parametreler, std::move(satirlar),
                                  [harita] { QevLocalStorage().setNivroAramaParametreleri(*harita); });
}

void BllTupKimlikKarti::setAramaParametreKurucu(AramaParametreKurucu kurucu)
{
    tupAramaParametreKurucu() = std::move(kurucu);
}

// ---- Exchange cylinders ------------------------------------------------------------------

void BllTupKimlikKarti::setStokListeSayfasiKurucu(StokListeSayfasiKurucu kurucu)
{
    stokListeKurucu() = std::move(kurucu);
}

Json BllTupKimlikKarti::degisimTupuStokFiltresi()
{
    return Json{{"MIKTAR", 0},      {"OPERATOR", 0},   {"KATEGORI", "Tümü"}, {"OZEL_KOD", "TUP"},
                {"OZEL_KOD2", ""},  {"OZEL_KOD3", ""}, {"OZEL_KOD4", ""},    {"OZEL_KOD5", ""}};
}

// Reads year and month and always answers the first of the month: "2023.05" and "2023/05/17" both
// give 2023-05-01. The order is fixed, so "05.2023" is refused, since 2023 is no month.
std::optional<QDate> BllTupKimlikKarti::etiketTarihi(const QString &metin)
{
    static const QRegularExpression ayirac(QStringLiteral("[./]"));
    const QStringList parcalar = metin.split(ayirac);
    if (parcalar.size() < 2)
        return std::nullopt;
    bool yilOk = false, ayOk = false;
    const int yil = parcalar[0].trimmed().toInt(&yilOk);
    const int ay = parcalar[1].trimmed().toInt(&ayOk);
    if (!yilOk || !ayOk)
        return std::nullopt;
    const QDate gun(yil, ay, 1);
    if (!gun.isValid())
        return std::nullopt;
    return gun;
}

// Answers the card for a scanned label, or nothing when a step fails or the user picks no item.
// The arguments are taken by value because the coroutine suspends for the server and the dialog,
// after which references could dangle. The network steps come before the insert, so a failed
// matching leaves no card behind; after the insert, an empty answer does not mean that the card is
// absent from the table.
QCoro::Task<std::optional<M_TUP_KIMLIK_KARTI>> BllTupKimlikKarti::degisimTupuEkle(std::vector<QString> parcalar,
                                                                                  M_CLCARD cari, QObject *context)
{
    using Sonuc = std::optional<M_TUP_KIMLIK_KARTI>;
    // 1. The label: seven parts at least, its two dates whole numbers.
    if (parcalar.size() < 7) {
        qWarning().noquote() << "Değişim tüpü etiketi eksik:" << parcalar.size() << "parça";
        co_return Sonuc();
    }
    const std::optional<QDate> sonTest = etiketTarihi(parcalar[5]);
    // Only the first seven characters are read, enough for a four-digit year, a separator and a
    // two-digit month; "2021.03-77" is read as March 2021.
    const std::optional<QDate> uretim = etiketTarihi(parcalar[6].left(7));
    if (!sonTest || !uretim) {
        qWarning().noquote() << "Değişim tüpü etiketinin tarihleri okunamadı:" << parcalar[5] << parcalar[6];
        co_return Sonuc();
    }
    const std::string seriNo = toStd(parcalar[0]);
    // Trimming is only for this test. The serial is searched and stored exactly as scanned, spaces
    // included.
    if (parcalar[0].trimmed().isEmpty()) {
        qWarning().noquote() << "Değişim tüpü etiketinde seri numarası yok.";
        co_return Sonuc();
    }
    const std::string ekBarkod = toStd(parcalar[1]);
    const std::string urunKodu = toStd(parcalar[3]);

    // 2. A card with this serial is the card.
    {
        // Scanning a label again thus returns the stored card unchanged, with no second row, no
        // matching request and no upload.
        RepositoryGetAllArgs args;
        args.entity = Json{{"SERI_NO", seriNo}};
        const auto kayitli = getAll(args);
        if (!kayitli) {
            qWarning().noquote() << "Tüp kartları okunamadı:" << kayitli.error();
            co_return Sonuc();
        }
        if (!kayitli->empty()) {
            auto kart = M_TUP_KIMLIK_KARTI::fromJson(kayitli->front());
            if (!kart) {
                qWarning().noquote() << kart.error();
                co_return Sonuc();
            }
            co_return std::move(*kart);
        }
    }

    // 3. The stage: from 10 for a filling customer, else from 11.
    const std::optional<qint64> cariRef = cari.getInt("LOGICALREF");
    // The test for `cariRef` matters because two empty optionals compare equal: without it, a
    // customer without a reference would match a settings entry that has none either.
    bool dolumCarisi = false;
    if (const Json &dolumCarileri = QevAlan::deger(nivroAyarlari(), "DOLUM_CARILERI"); dolumCarileri.is_array())
        for (const Json &c : dolumCarileri)
            dolumCarisi = dolumCarisi || (cariRef && QevAlan::tamSayiMetinDahil(c, "LOGICALREF") == cariRef);
    const std::optional<Json> asama = sonrakiAsamaGetir(dolumCarisi ? 10 : 11, QStringLiteral("MU"));
    if (!asama) {
        qWarning().noquote() << "Değişim tüpü yapılamadı: sonraki aşama bulunamadı.";
        co_return Sonuc();
    }

    // 4. The item matched to the firm's product code.
    Json eslestirme{{"ENTEGRASYON_KOD", urunKodu}, {"ENTEGRASYON_TUR", 1}, {"ENTEGRASYON_FIRMA_ID", -1},
                    {"KAYNAK_REF", -1}};
    // Stays null until an item is found. A failed request, a refusal, and an item missing from the
    // local stock view all leave it null and lead to the manual choice below.
    Json urun;
    {
        Json form = Json::object();
        form["firmaEslestirmeJson"] = eslestirme.dump();
        auto istek = m_http.httpPost(QStringLiteral("/NivroFirmaEntegrasyon/EslestirmeKontrol"), std::move(form));
        const IslemSonucu yanit = co_await std::move(istek);
        if (yanit.Sonuc && *yanit.Sonuc == 1) {
            // A reply without a reference becomes -1, the same "no item" value that the request
            // was sent with.
            const qint64 kaynak = QevAlan::tamSayiMetinDahil(yanit.SonucJSON, "KAYNAK_REF").value_or(-1);
            RepositoryGetAllArgs args;
            args.entity = Json{{"LOGICALREF", kaynak}};
            args.take = 1;
            const auto satirlar = m_viewStokKarti.getAll(args);
            if (satirlar && !satirlar->empty())
                urun = satirlar->front();
        }
    }

    // 5. None: the user picks one, and the server keeps the matching.
    if (!urun.is_object()) {
        QObject *sayfa = stokListeKurucu() ? stokListeKurucu()(degisimTupuStokFiltresi()) : nullptr;
        if (!sayfa) {
            qWarning().noquote() << "Ürün listesi sayfası açılamadı: bu programda yok.";
            co_return Sonuc();
        }
        Json secilen = co_await m_dialogs->showPageInModal(context, sayfa);
        // A closed dialog or a row without a reference ends the operation quietly, before anything
        // is sent or stored.
        const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(secilen, "LOGICALREF");
        if (!secilen.is_object() || !ref)
            co_return Sonuc();
        // The same matching object is sent again, now with the picked item in place of -1. If the
        // server does not accept it, no card is made, and the next scan of this product asks
        // again.
        eslestirme["KAYNAK_REF"] = *ref;
        Json form = Json::object();
        form["firmaEslestirmeJson"] = eslestirme.dump();
        auto istek = m_http.httpPost(QStringLiteral("/NivroFirmaEntegrasyon/EslestirmeEkle"), std::move(form));
        const IslemSonucu yanit = co_await std::move(istek);
        if (!yanit.Sonuc || *yanit.Sonuc != 1)
            co_return Sonuc();
        urun = std::move(secilen);
    }

    // 6. The card, stored, uploaded and read back.
    const Json &model = (*asama)["MODEL"];
    const qint64 depo = QevAlan::tamSayiMetinDahil(m_localStorage.storagePersonelGetirMapped().value_or(Json::object()),
                                                   "WAREHOUSE_REF")
                            .value_or(0);
    M_TUP_KIMLIK_KARTI kart;
    // The label gives only the last test; the next one is set ten years later, so 2023-05-01 leads
    // to 2033-05-01.
    const QevDateTime sonTestGunu(*sonTest, 0);
    kart.set("SERI_NO", seriNo);
    // The serial and the extra barcode are each written to two columns, so the search options for
    // `SERI_NO_ENT` and `SERI_NO_URETICI` find the card too.
    kart.set("SERI_NO_ENT", seriNo);
    kart.set("EK_BARKOD", ekBarkod);
    kart.set("SERI_NO_URETICI", ekBarkod);
    kart.setDateTime("SON_TEST_TARIHI", sonTestGunu);
    kart.setDateTime("GELECEK_TEST_TARIHI", QevDateTime(sonTest->addYears(10), 0));
    kart.setDateTime("URETIM_TARIHI", QevDateTime(*uretim, 0));
    // -1 stands in until the server gives the card its id, and `IS_SYNC` 0 is what makes the
    // upload pick the row up. Both are replaced once the server's reply lists the serial.
    kart.set("ID", -1);
    kart.set("IS_SYNC", 0);
    for (const char *bos : {"ACIKLAMA", "SERI_NO_SANBAK", "SON_DURUM_DEPO", "ISLETME_BASINCI", "URETICI_FIRMA_UNVAN"})
        kart.set(bos, "");
    kart.set("DEPOZITO_DURUMU", 0);
    kart.set("HAREKET_MODUL_KODU", "MU");
    kart.set("HAREKET_DURUM_ID", QevAlan::deger(model, "ID"));
    kart.set("HAREKET_DURUM_ADI", QevAlan::deger(model, "ADI"));
    kart.set("HAREKET_SONRAKI_ASAMA_JSON", QevAlan::deger(model, "SONRAKI_ASAMA_JSON"));
    kart.set("HAREKET_GIRIS_CIKIS", QevAlan::deger(model, "GIRIS_CIKIS"));
    kart.set("SON_DURUM_DEPO_ID", depo);
    // The customer is entered both as the present holder and as the owner of the cylinder.
    kart.set("SON_DURUM_MUSTERI", cari.get("DEFINITION_"));
    kart.set("TUP_SAHIBI", cari.get("DEFINITION_"));
    kart.set("SON_DURUM_MUSTERI_ID", cari.get("LOGICALREF"));
    kart.set("TUP_SAHIBI_ID", cari.get("LOGICALREF"));
    kart.set("TUP_STOK_ID", QevAlan::deger(urun, "LOGICALREF"));
    kart.set("TUP_STOK_ADI", QevAlan::deger(urun, "NAME"));
    kart.set("TUP_STOK_ADI2", QevAlan::deger(urun, "NAME2"));
    kart.set("TUP_STOK_ADI3", QevAlan::deger(urun, "NAME3"));
    kart.set("TUP_STOK_SPECODE", QevAlan::deger(urun, "SPECODE"));
    for (int i = 2; i <= 5; ++i)
        kart.set("TUP_STOK_SPECODE" + std::to_string(i), QevAlan::deger(urun, "SPECODE" + std::to_string(i)));
    kart.set("TUP_STOK_BIRIM_SET_ID", QevAlan::deger(urun, "UNITSETREF"));
    kart.set("TUP_STOK_AKTIF", 1);
    kart.set("SON_VERILIS_FIYATI", 0.0);

    RepositoryUpsertArgs ekle;
    ekle.insert = true;
    const auto pk = insertOrUpdate(kart.toJson(), ekle);
    // Two different failures: the write itself failed, or it gave back no key. `pkId` may be read
    // only after both are ruled out.
    if (!pk || !pk->has_value()) {
        qWarning().noquote() << "Değişim tüpü kaydedilemedi:" << (pk ? QStringLiteral("tablo yok") : pk.error());
        co_return Sonuc();
    }
    const qint64 pkId = **pk;
    {
        // The result is deliberately not looked at: when the upload fails, the row stays at
        // `IS_SYNC` 0, is sent again later, and the user still gets the card.
        auto yukle = syncDegisimTupKimlikKartlari();
        co_await std::move(yukle);
    }
    // Read again by the local key because the upload may have just written the server's id and the
    // send state; the `kart` built above still holds -1 and 0.
    RepositoryGetAllArgs args;
    args.entity = Json{{"PK_ID", pkId}};
    const auto okunan = getAll(args);
    if (!okunan || okunan->empty()) {
        qWarning().noquote() << "Değişim tüpü okunamadı:" << (okunan ? QStringLiteral("satır yok") : okunan.error());
        co_return Sonuc();
    }
    auto sonuc = M_TUP_KIMLIK_KARTI::fromJson(okunan->front());
    if (!sonuc) {
        qWarning().noquote() << sonuc.error();
        co_return Sonuc();
    }
    co_return std::move(*sonuc);
}

// Sends the unsent cards in one request and marks those the server confirms. It is static and
// makes its own repository and HTTP client, so the download hook can run it without an object.
QCoro::Task<DbStatus> BllTupKimlikKarti::syncDegisimTupKimlikKartlari()
{
    // The turn has to be taken before the rows are read. An upload that waited then sees the cards
    // the previous one marked and does not send them twice.
    QevSiraKilidi::Bilet bilet = co_await yuklemeSirasi().sirayaGir();
    const BaseRepository depo("M_TUP_KIMLIK_KARTI");
    const auto kartlar = depo.getAllWithSpecificQuery("IS_SYNC = ?", DbParams{Json(0)});
    if (!kartlar)
        co_return DbStatus::failure(kartlar.error());
    if (kartlar->empty())
        co_return DbStatus();

    Json liste = Json::array();
    for (const Json &k : *kartlar)
        liste.push_back(k);
    Json form = Json::object();
    form["eklenecek_tkk_list"] = liste.dump();
    QevHttp http;
    auto istek = http.httpPost(QStringLiteral("/TupKimlikKarti/DegisimTupKimlikKartiEkle"), std::move(form));
    const IslemSonucu yanit = co_await std::move(istek);
    // A refused or failed request is answered as success, because nothing was changed and the rows
    // still wait. Only local database errors reach the caller as a failure.
    if (!yanit.Sonuc || *yanit.Sonuc != 1)
        co_return DbStatus(); // sent again with the next upload

    // Only a card that the reply lists is known to the server now; the others stay unsent.
    std::vector<Json> yazilacak;
    const Json &kaydedilen = yanit.SonucJSON;
    // Matches by serial, as the new cards have no server id yet. If A and B were sent and the
    // reply lists only A with id 812, A gets `ID` 812 and `IS_SYNC` 1, and B stays at 0. A reply
    // that is no list confirms nothing.
    for (const Json &k : *kartlar) {
        const Json &seri = QevAlan::deger(k, "SERI_NO");
        if (!seri.is_string() || !kaydedilen.is_array())
            continue;
        for (const Json &s : kaydedilen) {
            if (QevAlan::deger(s, "SERI_NO") != seri)
                continue;
            yazilacak.push_back(Json{{"SERI_NO", seri}, {"ID", QevAlan::deger(s, "ID")}, {"IS_SYNC", 1}});
            break;
        }
    }
    if (yazilacak.empty())
        co_return DbStatus();
    // The rows carry just the serial as key and the two changed fields, so the update does not
    // need the rest of the card.
    co_return depo.bulkUpdate(yazilacak, "SERI_NO");
}

// ---- Download ----------------------------------------------------------------------------

ArtimliIndirmeIstegi BllTupKimlikKarti::tupKimlikKartiIstegi()
{
    ArtimliIndirmeIstegi istek;
    istek.yol = QStringLiteral("/TupKimlikKarti/TupKimlikKartlari");
    istek.onayYolu = QStringLiteral("/TupKimlikKarti/TkkJvrOperations");
    // Keyed by the serial (a text), the server's id acknowledged; stored cards replaced; a
    // missing list is empty.
    istek.varliklar.push_back({"M_TUP_KIMLIK_KARTI", "SP_TKK_LIST_UPDATED", "SP_TKK_LIST_NON_INTEGRATION", "jvr_add_tkk",
                               "jvr_update_tkk", "SERI_NO", "ID", true, true, true});
    istek.onayBicimi = OnayBicimi::Virgullu;
    istek.sadeceKod1 = true;
    // A failed upload is only logged here, and the hook has no result to pass it on. The lambda
    // captures nothing, so its coroutine does not depend on how long the request object lives.
    istek.once = []() -> QCoro::Task<void> {
        auto t = BllTupKimlikKarti::syncDegisimTupKimlikKartlari();
        const DbStatus s = co_await std::move(t);
        if (!s)
            qWarning().noquote() << "Değişim tüpleri gönderilemedi:" << s.error();
    };
    return istek;
}

QCoro::Task<DbStatus> BllTupKimlikKarti::syncTupKimlikKarti(ArtimliIndirmeSecenekleri secenekler)
{
    // The task is passed on without being awaited here, and it borrows the dialog service; this
    // object has to stay alive until it finishes.
    return ArtimliIndirme::indir(tupKimlikKartiIstegi(), secenekler, m_dialogs.get());
}
