/*
 * Works out which customers a day's route holds and runs the steps that a tap on one of them
 * starts. For the day's route the visit log is awaited first; then the cards of that weekday are
 * read with a few columns, filtered by `rotaHesapla` and deciphered. A tap travels the other way,
 * from row index to row to whole card, then into check-in or completion, and ends with the
 * caller's refresh. Those two steps are coroutines started without being awaited, so they hold the
 * object through `shared_from_this`, and it must be owned by a `shared_ptr`. The customer table's
 * column list, kept once read, limits both what is selected and which sort setting is accepted.
 */
#include "rotaback.h"

#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevalanokuyucu.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/musteri/musterilisteback.h"
#include "platform/locationservice.h"
#include "rotacarilistesi.h"
#include "ui/qwmodalroute.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

// The context is held through a QPointer, so a page destroyed while a step is waiting reads as
// null afterwards instead of dangling.
RotaBack::RotaBack(QObject *context)
    : m_context(context), m_dialogs(QevDialogService::olustur()), m_musteriListe(std::make_shared<MusteriListeBack>())
{
}
// Defined here, not in the header, because the `unique_ptr` member needs the complete
// `QevDialogService`, which the header only declares.
RotaBack::~RotaBack() = default;

namespace {

// Whether the weekday mask holds the weekday (1 Monday to 7 Sunday). A mask that
// `Ortak::orderDays` would leave with no day selected (none, 0 or less, above 127)
// holds none.
bool gunuVar(std::optional<qint64> maske, int gun)
{
    // 127 is all seven day bits set, so a larger value carries a bit that belongs to no weekday.
    if (!maske || *maske <= 0 || *maske > 127)
        return false;
    // Monday is bit 0, hence the minus one. Mask 5 holds Monday and Wednesday: for day 3, 5 >> 2
    // is 1 and the low bit is set; for day 2, 5 >> 1 is 2 and it is not.
    return (*maske >> (gun - 1)) & 1;
}

} // namespace

// Works in two passes: the log is first reduced to one date per customer, then each candidate is
// tested against that date. Kept rows are moved out of `adaylar` in the order they came, so the
// route needs no sort to stay in table order.
Rows RotaBack::rotaHesapla(Rows adaylar, const Json &loglar, const QDateTime &tarih)
{
    const int gun = tarih.date().dayOfWeek();
    // Per customer, the day of its latest visit on the weekday of `tarih`.
    std::unordered_map<qint64, QDate> sonZiyaret;
    // Anything but an array counts as no visits, which leaves every candidate of the weekday on
    // the route.
    if (loglar.is_array()) {
        sonZiyaret.reserve(loglar.size());
        for (const Json &kayit : loglar) {
            const std::optional<qint64> cari = QevAlan::tamSayiMetinDahil(kayit, "CARI_ID");
            const std::optional<std::string> zaman = QevAlan::metin(kayit, "TARIH");
            if (!cari || !zaman)
                continue;
            // The log's time is turned into a local date before the weekday is taken: a visit
            // logged late on Tuesday in UTC can already belong to Wednesday here.
            const std::optional<QevDateTime> an = QevDateTime::fromIso(*zaman);
            if (!an)
                continue;
            // A time without a zone is local already; only a UTC one needs converting.
            const QDate g = an->isUtc() ? an->toLocal().date() : an->date();
            // A visit on another weekday does not count. A customer called on Tuesday stays on
            // Wednesday's route.
            if (g.dayOfWeek() != gun)
                continue;
            // `operator[]` creates an invalid date for a customer seen for the first time, which
            // is why validity is tested first. Keeping the later date makes the order of the log
            // records irrelevant.
            QDate &son = sonZiyaret[*cari];
            if (!son.isValid() || g > son)
                son = g;
        }
    }

    // The instants compared, each worked out once: the visits fall on a few days and the
    // frequencies are a few, while every local time conversion looks at the time zone.
    const qint64 an = tarih.toMSecsSinceEpoch();
    // Two small caches, one from Julian day to the start of that day and one from frequency to its
    // limit, both in milliseconds since the epoch.
    std::unordered_map<qint64, qint64> gunBaslari, siklikSinirlari;
    const auto gunBasi = [&gunBaslari](const QDate &g) {
        // `try_emplace` adds a zero entry only when the key is new and reports that in `yeni`, so
        // the conversion runs once per day.
        auto [yer, yeni] = gunBaslari.try_emplace(g.toJulianDay());
        if (yeni)
            yer->second = g.startOfDay().toMSecsSinceEpoch();
        return yer->second;
    };
    const auto siklikSiniri = [&siklikSinirlari, &tarih](qint64 siklik) {
        auto [yer, yeni] = siklikSinirlari.try_emplace(siklik);
        if (yeni)
            yer->second = tarih.addDays(-siklik).toMSecsSinceEpoch();
        return yer->second;
    };

    Rows rota;
    rota.reserve(adaylar.size());
    // The rows of one statement share their key order: each key is looked for where it
    // was in the row before.
    QevAlanOkuyucu gunler(std::string("ORDDAY")), cariRef(std::string("LOGICALREF")),
        siklikAlani(std::string("CLORDFREQ"));
    for (Json &aday : adaylar) {
        // `adaylar` already selects by the same bit; testing it again keeps the rule true for rows
        // that come from elsewhere.
        if (!gunuVar(QevAlan::tamSayiMetinDahil(gunler.oku(aday)), gun))
            continue;
        // A card without a readable key cannot be matched to a visit and is therefore listed as
        // unvisited.
        const auto ref = QevAlan::tamSayiMetinDahil(cariRef.oku(aday));
        const auto bulunan = ref ? sonZiyaret.find(*ref) : sonZiyaret.end();
        if (bulunan == sonZiyaret.end()) {
            rota.push_back(std::move(aday));
            continue;
        }
        // The start of the visit's day is compared, not its hour, so the time at which the
        // customer was visited makes no difference.
        const qint64 son = gunBasi(bulunan->second);
        const qint64 siklik = QevAlan::tamSayiMetinDahil(siklikAlani.oku(aday)).value_or(1);
        bool ziyaretEdildi;
        // Take a route for Wednesday the 15th at 10:00. With frequency 14 the limit is the 1st at
        // 10:00: a visit on the 8th leaves the customer out, while one on the 1st counts from
        // midnight, falls before the limit and lists the customer again. With frequency 7, a visit
        // on the 8th is over seven days old, more than the 86400000 ms of one day, so the customer
        // is listed; a visit on the 15th is ten hours old and leaves the customer out.
        if (siklik > 7)
            ziyaretEdildi = son >= siklikSiniri(siklik);
        else
            ziyaretEdildi = son >= an || an - son <= 86400000;
        if (!ziyaretEdildi)
            rota.push_back(std::move(aday));
    }
    return rota;
}

namespace {

// The customer table's columns, in order (read again until the table has some).
const std::vector<std::string> &kartSutunlari()
{
    // Once filled, the list is kept until the program ends, so a column added to the table later
    // in the run is not seen. A failed read leaves it empty and the next call tries again.
    static std::vector<std::string> sutunlar;
    if (sutunlar.empty())
        if (auto s = QevSqlite::tableColumns("M_CLCARD"))
            sutunlar = std::move(*s);
    return sutunlar;
}

} // namespace

std::vector<std::string> RotaBack::satirSutunlari(const QString &siralama)
{
    // The key, the day, the frequency, the list's title and amounts, and what the
    // customer sort codes order by.
    static const std::vector<std::string> gerekli{"LOGICALREF", "CODE",  "DEFINITION_", "ORDDAY",
                                                  "CLORDFREQ",  "DEBIT", "CREDIT",      "PAYTOTAL"};
    // The sort column is matched against the table's own names like the others, so an unknown name
    // is dropped here and never reaches the statement.
    const std::string sira = toStd(siralama);
    std::vector<std::string> sutunlar;
    for (const std::string &s : kartSutunlari())
        if (s == sira || std::find(gerekli.begin(), gerekli.end(), s) != gerekli.end())
            sutunlar.push_back(s);
    // A table that cannot be read fails the statement as it stands.
    if (sutunlar.empty())
        sutunlar = gerekli;
    // Each name appears once, even when the sort column is also a required one, because the loop
    // walks the table's columns and not the wanted names.
    return sutunlar;
}

std::string RotaBack::adaySorgusu(const QString &siralama)
{
    // The text is still empty on the first pass, so the separator is written only from the second
    // column on.
    std::string sutunlar;
    for (const std::string &s : satirSutunlari(siralama))
        sutunlar += (sutunlar.empty() ? "" : ", ") + QevSqlite::quoteName(s);
    // The condition carries one `?`; whoever runs this statement must bind the weekday's bit to
    // it.
    return "select " + sutunlar + " from M_CLCARD where " + adayKosulu();
}

DbResult<Rows> RotaBack::adaylar(int gun) const
{
    // Only the cards of the day are read: a salesman's cards spread over the week.
    return QevSqlite::query(adaySorgusu(siralamaSutunu()), {qint64(1) << (gun - 1)});
}

std::optional<Json> RotaBack::tamKart(const Json &satir) const
{
    RepositoryGetAllArgs args;
    // The entity holds the key alone, so the card is looked up by LOGICALREF and by none of the
    // row's other values, which may have changed since the list was read.
    args.entity = Json{{"LOGICALREF", QevAlan::deger(satir, "LOGICALREF")}};
    args.take = 1;
    auto rows = m_cariKart.getAll(args);
    if (!rows) {
        qWarning().noquote() << "Rota carisinin kartı okunamadı:" << rows.error();
        return std::nullopt;
    }
    // A missing card and a failed read give the caller the same answer; only the failure is
    // logged.
    if (rows->empty())
        return std::nullopt;
    return std::move(rows->front());
}

QCoro::Task<Rows> RotaBack::logoRotaListesi(QDateTime tarih)
{
    const QDate gun = tarih.date();
    // Awaited before the cards are read, so the rows reflect the table as it is after the server
    // has answered.
    const std::optional<Json> loglar = co_await m_log.getLogs(gun);
    auto bulunan = adaylar(gun.dayOfWeek());
    if (!bulunan) {
        qWarning().noquote() << "Rota carileri okunamadı:" << bulunan.error();
        co_return Rows();
    }
    const Json kayitlar = loglar.value_or(Json::array());
    // Read with a statement of its own columns: the cards of the route are deciphered
    // as the repository's are.
    Rows rota = rotaHesapla(std::move(*bulunan), kayitlar, tarih);
    // Deciphering comes after the filter, so cards left off the route cost nothing.
    OrtakNative::kartSifreCoz(rota);
    co_return rota;
}

// ---- the ERP route's order ------------------------------------------------------------

QString RotaBack::siralamaSutunu()
{
    // An empty setting and "CODE" are settled first, without looking at the table.
    const QString ayar = QevAlan::duzMetin(QevAlan::sistemAyari("ROTA_SIRALAMA_TURU")).trimmed();
    const QString kod = QStringLiteral("CODE");
    if (ayar.isEmpty() || ayar == kod)
        return kod;
    // The setting names a column; only one of the customer table's own is taken.
    const std::vector<std::string> &sutunlar = kartSutunlari();
    // The comparison is exact, including case: a setting of "code" does not match a column CODE
    // and falls back with a warning. The check matters because the name becomes part of an SQL
    // statement.
    const std::string aranan = toStd(ayar);
    if (std::find(sutunlar.begin(), sutunlar.end(), aranan) == sutunlar.end()) {
        qWarning().noquote() << "ROTA_SIRALAMA_TURU müşteri tablosunun bir sütunu değil:" << ayar;
        return kod;
    }
    return ayar;
}

// Builds one text key per row with the row's index, sorts the small pairs and then moves the rows
// into place, so no row is moved or read during the comparisons.
void RotaBack::sutunaGoreSirala(Rows &rows, const QString &sutun)
{
    const std::string alan = toStd(sutun);
    QevAlanOkuyucu yer(alan);
    std::vector<std::pair<QString, size_t>> anahtarlar;
    anahtarlar.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        anahtarlar.emplace_back(QevAlan::duzMetin(yer.oku(rows[i])), i);
    // Values compare as text by character code, so "10" comes before "9". Rows with equal keys
    // keep their earlier order.
    std::stable_sort(anahtarlar.begin(), anahtarlar.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    Rows sirali;
    sirali.reserve(rows.size());
    // Every index occurs once among the keys, so no row is moved from twice.
    for (const auto &a : anahtarlar)
        sirali.push_back(std::move(rows[a.second]));
    rows = std::move(sirali);
}

// ---- the route customers' rows --------------------------------------------------------

RotaCariListesi *RotaBack::getCariContent(const Rows &rows, Yenile yenile)
{
    const bool bakiyeGoster = Yetki::hakVar("CARI_YETKI", "CARI_BAKIYELERINI_GOREBILSIN");
    const bool vadeGoster = QevAlan::sistemAyariAcik("MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER");
    // The list's callback holds only a weak pointer: a list that outlives this object does not
    // keep it alive, and a tap after that does nothing.
    const std::weak_ptr<RotaBack> zayif = weak_from_this();
    const auto sonra = std::make_shared<Yenile>(std::move(yenile));
    // The widget and the callback share one copy of the rows, so the index a tap reports always
    // refers to the row that was drawn, whatever the caller does with `rows` afterwards.
    const auto kopya = std::make_shared<const Rows>(rows);
    // The widget is created without a parent, so the caller has to put it in a layout or otherwise
    // take ownership.
    return new RotaCariListesi(kopya, bakiyeGoster, vadeGoster, [zayif, kopya, sonra](int i, bool tamamla) {
        auto b = zayif.lock();
        if (!b || i < 0 || size_t(i) >= kopya->size())
            return;
        // A row holds only what the list needs; the steps work on the whole card.
        std::optional<Json> kart = b->tamKart((*kopya)[size_t(i)]);
        // No step starts without a card; the refresh runs instead, so that the screen can drop the
        // outdated row.
        if (!kart) {
            qWarning().noquote() << "Rota carisi artık kayıtlı değil; rota yenileniyor.";
            if (*sonra)
                (*sonra)();
            return;
        }
        // Dropping the task object does not stop a QCoro coroutine. The callback returns at the
        // first real wait and the step runs on, kept alive by its own `ben` once `b` is gone.
        if (tamamla)
            [[maybe_unused]] auto t = adimSonraYenile(b->cariRotaTamamla(std::move(*kart)), sonra);
        else
            [[maybe_unused]] auto t = adimSonraYenile(b->cariCrmKontrol(std::move(*kart)), sonra);
    });
}

QCoro::Task<void> RotaBack::adimSonraYenile(QCoro::Task<void> adim, std::shared_ptr<Yenile> yenile)
{
    // Both arguments are taken by value because they must live in this coroutine's frame until the
    // step ends.
    co_await std::move(adim);
    // The function inside is tested as well as the pointer, since calling an empty `std::function`
    // throws.
    if (yenile && *yenile)
        (*yenile)();
}

// ---- check-in and completion ----------------------------------------------------------

QString RotaBack::rotaBasligi(const QDateTime &an)
{
    return QStringLiteral("Rota (") + an.toString(QStringLiteral("dd-MM-yy HH:mm")) + QLatin1Char(')');
}

namespace {

qint64 kullaniciAlani(const char *alan)
{
    // With no stored user, or without the field, the result is -1, and the record is still built
    // and sent with it.
    const Json k = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    return QevAlan::tamSayiMetinDahil(k, alan).value_or(-1);
}

} // namespace

namespace {
// A missing position becomes JSON null and not 0, because 0 is a real coordinate.
Json enlem(const std::optional<GeoPosition> &konum) { return konum ? Json(konum->latitude) : Json(); }
Json boylam(const std::optional<GeoPosition> &konum) { return konum ? Json(konum->longitude) : Json(); }
} // namespace

Json RotaBack::ziyaretKaydi(const Json &cari, const QString &sebep, const std::optional<GeoPosition> &konum,
                            const QDateTime &an)
{
    // The title and TARIH come from the same `an`, so they cannot disagree. A card without a
    // readable key is recorded under customer -1.
    return Json{{"ID", -1},
                {"CARI_ID", QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1)},
                {"TUR_ID", 1},
                {"BASLIK", toStd(rotaBasligi(an))},
                {"ICERIK", toStd(sebep)},
                {"GORUSULEN_YETKILI", "- - - - - -"},
                {"GORUSULEN_YETKILI_GSM", ""},
                {"JVR_CLIENT_ID", kullaniciAlani("CLIENT_SLSMAN_REF")},
                {"TARIH", toStd(CrmBack::tarihMetni(QevDateTime::fromQDateTime(an)))},
                {"LAT", enlem(konum)},
                {"LNG", boylam(konum)}};
}

Json RotaBack::kapanisAktivitesi(qint64 ziyaretId, const std::optional<GeoPosition> &konum, const QDateTime &an)
{
    // Tied to the visit by ZIYARET_ID alone: it names no customer, and its time appears only in
    // the title.
    return Json{{"ID", -1},
                {"ZIYARET_ID", ziyaretId},
                {"BASLIK", toStd(rotaBasligi(an))},
                {"ICERIK", "Rota işlemi sonlandırıldı."},
                {"SABLON_ID", 0},
                {"DURUM_ID", 3},
                {"JVR_CLIENT_ID", kullaniciAlani("CLIENT_SLSMAN_REF")},
                {"LAT", enlem(konum)},
                {"LNG", boylam(konum)}};
}

Json RotaBack::rotaTamamlamaKaydi(const Json &cari, const QDateTime &an)
{
    // Formatted once, so the action, creation and modification times are identical.
    const std::string simdi = QevDateTime::fromQDateTime(an).toIso();
    // The record uses the general action-log layout. The order, product, unit, quantity and price
    // do not apply to a completion and are filled with -1; the user and the customer carry the
    // meaning.
    return Json{{"PK_ID", -1},
                {"KULLANICI_ID", kullaniciAlani("ID")},
                {"SIPARIS_ID", -1},
                {"CARI_ID", QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1)},
                {"URUN_ID", -1},
                {"BIRIM_DETAY_ID", -1},
                {"MIKTAR", -1.0},
                {"FIYAT", -1.0},
                {"ISLEM_TARIHI", simdi},
                {"IS_SYNC", 0},
                {"LOG_TURU", 2},
                {"CREATED_DATE", simdi},
                {"LAST_MODIFIED_DATE", simdi},
                {"CREATED_USER", nullptr},
                {"MODIFIED_USER", nullptr},
                {"SPEC_FIELD1", nullptr},
                {"SPEC_FIELD2", nullptr},
                {"SPEC_FIELD3", nullptr}};
}

QCoro::Task<std::optional<std::vector<Json>>> RotaBack::acikZiyaretler(qint64 cariId)
{
    // Holds the object until the query has answered, even if the screen that started it has let
    // go.
    auto ben = shared_from_this();
    const QevDateTime simdi = QevDateTime::now();
    // Counts elapsed seconds and not calendar days: at 10:00 it reaches back to 10:00 yesterday,
    // and over a clock change it is still exactly 24 hours.
    const QevDateTime dun = QevDateTime::fromQDateTime(simdi.toQDateTime().addSecs(-86400));
    std::vector<qint64> durumlar{1};
    co_return co_await m_crm.crmKayitlariOku(dun, simdi, std::move(durumlar), cariId);
}

QCoro::Task<QString> RotaBack::sebepSor()
{
    auto *sayfa = new QFrame;
    sayfa->setObjectName(QStringLiteral("ziyaretSebebiPenceresi"));
    sayfa->setStyleSheet(QStringLiteral("#ziyaretSebebiPenceresi{background:white;border-radius:8px;}"));
    sayfa->setMinimumWidth(300);
    auto *v = new QVBoxLayout(sayfa);
    v->setContentsMargins(20, 16, 20, 12);
    auto *baslik = new QLabel(Static::getLangData("bilgi"));
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setStyleSheet(QStringLiteral("font-weight:bold;font-size:16px;"));
    v->addWidget(baslik);
    auto *etiket = new QLabel(QStringLiteral("Ziyaret sebebi"));
    v->addWidget(etiket);
    auto *alan = new QLineEdit;
    alan->setObjectName(QStringLiteral("ziyaretSebebi"));
    alan->setMaxLength(kSebepUzunlugu);
    etiket->setBuddy(alan);
    v->addWidget(alan);
    auto *onay = new QPushButton(Static::getLangData("tamam"));
    onay->setObjectName(QStringLiteral("onay"));
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(onay);
    v->addLayout(h);
    // The button and the Enter key share this. It closes the modal route that holds the page and
    // passes the text as its result; a page that is in no route is left alone.
    const auto kapat = [sayfa, alan] {
        if (QwModalRoute *r = QwModalRoute::of(sayfa))
            r->kapat(Json(toStd(alan->text())));
    };
    // `sayfa` is the context object of both connections, so they end together with the page whose
    // widgets the lambda uses.
    QObject::connect(onay, &QPushButton::clicked, sayfa, kapat);
    QObject::connect(alan, &QLineEdit::returnPressed, sayfa, kapat);
    const Json sonuc = co_await m_dialogs->showPageInModal(m_context.data(), sayfa, false);
    // A dialog that closes without a text result gives "", the same as an empty field, so the
    // caller cannot tell the two apart and records the visit either way.
    co_return toQString(QevAlan::metin(sonuc).value_or(""));
}

QCoro::Task<std::optional<GeoPosition>> RotaBack::konumBekle()
{
    auto ben = shared_from_this();
    // The overlay shows only while a source is really being waited for: an answer that
    // comes at once closes it before it opens.
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(m_context.data());
    const std::optional<GeoPosition> konum = co_await m_ortakNative.onPlanKonumBilgisiGetir();
    // Closed as soon as the answer is in, with or without a position, so the overlay does not stay
    // over the next step.
    if (yukleniyor)
        yukleniyor->kapat();
    co_return konum;
}

QCoro::Task<void> RotaBack::cariCrmKontrol(Json cari)
{
    auto ben = shared_from_this();
    const qint64 ref = QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1);
    // A failed query asks nothing: the menu opens as after an open visit.
    const std::optional<std::vector<Json>> acik = co_await acikZiyaretler(ref);
    // Three outcomes are told apart: a failed query and an existing open visit both skip the
    // question, and only a successful, empty answer leads to it.
    if (acik && acik->empty()) {
        const QString baslik = Static::getLangData("bilgi");
        const QString soru = Static::getLangData("ziyaret_kaydi_olusturmak_istiyor_musunuz");
        const bool evet = co_await m_dialogs->showAlert(m_context.data(), baslik, soru, true);
        if (evet) {
            const QString sebep = co_await sebepSor();
            // A device without a position still records the visit: with its position empty,
            // and the user is told so.
            const std::optional<GeoPosition> konum = co_await konumBekle();
            // The time is taken after the dialogs and the position wait, so the record shows when
            // it was made and not when the row was tapped.
            Json kayit = ziyaretKaydi(cari, sebep, konum, QDateTime::currentDateTime());
            // Not awaited, so a slow server does not hold back the action menu; the outcome of the
            // request is not looked at here.
            [[maybe_unused]] auto t = m_crm.ziyaretEkleGuncelle(std::move(kayit));
            if (!konum) {
                qWarning().noquote() << konumsuzKayitMetni();
                [[maybe_unused]] auto bildirim = m_dialogs->snackBar(Static::getLangData("bilgi"), konumsuzKayitMetni(), 3000);
            }
        }
    }
    // Reached on every path, including a "no" to the question.
    cariClick(cari);
}

// The menu's task is dropped as well, which is why a check-in counts as done once the menu has
// been started.
void RotaBack::cariClick(const Json &cari)
{
    [[maybe_unused]] auto t = m_musteriListe->cariClick(m_context.data(), cari, 0);
}

QCoro::Task<void> RotaBack::cariRotaTamamla(Json cari)
{
    auto ben = shared_from_this();
    const QString metin =
        QevAlan::duzMetin(cari, "DEFINITION_") + QStringLiteral(" ' carisinin rotası tamamlanacaktır. Onaylıyor musunuz?");
    const bool evet = co_await m_dialogs->showAlert(m_context.data(), QStringLiteral("Uyarı"), metin, true);
    if (!evet)
        co_return;
    // A refused record, or a failed visit query, ends the completion here.
    if (!co_await rotaTamamla(cari))
        co_return;
    const qint64 ref = QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1);
    // Asked only after the completion record has been accepted, so a visit is never closed for a
    // completion the server did not take. With no open visit the completion ends here, already
    // recorded.
    const std::optional<std::vector<Json>> acik = co_await acikZiyaretler(ref);
    if (!acik || acik->empty())
        co_return;
    // Only the first visit of the answer is closed; others that are open stay open.
    const std::optional<qint64> ziyaret = QevAlan::tamSayiMetinDahil(acik->front(), "ID");
    if (!ziyaret)
        co_return;
    // Without a position the visit is still closed, its activity with the position empty.
    const std::optional<GeoPosition> konum = co_await konumBekle();
    Json aktivite = kapanisAktivitesi(*ziyaret, konum, QDateTime::currentDateTime());
    [[maybe_unused]] auto t = m_crm.ziyaretDetayEkleGuncelle(std::move(aktivite));
    if (!konum)
        qWarning().noquote() << "Konum alınamadı; ziyaret kapanışı konum bilgisi olmadan gönderildi.";
}

QCoro::Task<bool> RotaBack::rotaTamamla(Json cari)
{
    auto ben = shared_from_this();
    // The log request takes a list, so the single record is wrapped in an array.
    const Json liste = Json::array({rotaTamamlamaKaydi(cari, QDateTime::currentDateTime())});
    const bool gitti = co_await m_log.logGonder(liste);
    if (!gitti)
        qWarning().noquote() << "Rota tamamlama kaydı gönderilemedi.";
    // The result decides whether `cariRotaTamamla` goes on to close the visit.
    co_return gitti;
}

// ---- the server route -----------------------------------------------------------------

Json RotaBack::rotaListesiOlustur() const
{
    // Returned as it is when the table cannot be read, so the caller gets an empty array and not
    // an error.
    Json liste = Json::array();
    RepositoryGetAllArgs args;
    args.takeDahil = false;
    auto satirlar = m_cariRota.getAll(args);
    if (!satirlar) {
        qWarning().noquote() << "Rota randevuları okunamadı:" << satirlar.error();
        return liste;
    }
    for (const Json &s : *satirlar) {
        const std::optional<std::string> veri = QevAlan::metin(s, "JsonData");
        if (!veri)
            continue;
        // With exceptions switched off, broken text parses to a discarded value, which is not an
        // object; one bad row is skipped and the rest still reach the map.
        Json nesne = Json::parse(*veri, nullptr, false);
        if (!nesne.is_object())
            continue;
        // Set after parsing so that the table's columns win: if JsonData has its own "ID" of 5 and
        // the row's ID is 12, the map gets 12. Other keys of the object stay untouched.
        nesne["ID"] = QevAlan::deger(s, "ID");
        nesne["RotaID"] = QevAlan::deger(s, "APPOINTMENT_ID");
        nesne["CariID"] = QevAlan::deger(s, "CLCARD_ID");
        nesne["CariUnvan"] = QevAlan::deger(s, "DEFINITION_");
        liste.push_back(std::move(nesne));
    }
    return liste;
}

// Clears the visited-route table only; the appointments behind `rotaListesiOlustur` stay.
DbStatus RotaBack::gecmisRotalariTemizle() const { return m_tamamlanan.deleteAll(); }
