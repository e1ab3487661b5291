/*
 * Keeps the program's settings as texts by key in one process-wide store, loaded from a JSON file
 * at first use. Setters change the store in memory and then write the whole file again; getters
 * read memory alone. Secrets are clear in memory and enciphered on their way to the file. A
 * counter rises with each change so that derived values, such as the signed-in user, can be
 * cached. The cards of a conversion job live in an SQLite table, with the job's head as a text in
 * the store.
 */
#include "qevlocalstorage.h"

#include "platform/platform.h"
#include "qevalan.h"
#include "platform/standarddirectories.h"
#include "qevdeployment.h"
#include "qevdonusumisi.h"
#include "qevsqlite.h"
#include "qevyerelsifre.h"
#include "static.h"
#include "yetki.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <sqlite3.h>

namespace {

struct Store
{
    // Set before the file is read, so a missing or broken file is tried once and the store then
    // stays empty instead of being read at each access.
    bool loaded = false;
    QString path;
    // Each value is a JSON text, numbers and objects included; `dosyayaYaz` relies on it, as its
    // `get<std::string>()` throws on another kind.
    Json values = Json::object(); // key -> clear text
};

Store &store()
{
    static Store s;
    return s;
}

// Grows with every change of the values (and with every load), so a reader can keep what
// it derived from a value until the store changes.
quint64 &surumSayaci()
{
    // Starts at 1, so that a reader's own 0 can mean that nothing was read yet.
    static quint64 n = 1;
    return n;
}

// Builds the permission tree in place of `Yetki` in `storagePersonelEkle`; empty until
// `setYetkiAgaciKurucu` gives one.
std::function<Json(const Json &)> &yetkiKurucu()
{
    static std::function<Json(const Json &)> k;
    return k;
}

// Where a stored value keeps its secrets: the whole value ("token", "tokenEadisyon"), or
// text fields at these paths inside the JSON object it holds.
const std::vector<QevYerelSifre::Yol> *gizliAlanlar(const std::string &key)
{
    // The user's properties text carries the mail password of the notification account:
    // it is kept enciphered whole.
    static const std::vector<QevYerelSifre::Yol> personel = {{"SLSMAN_PASSWORD"}, {"OZELLIK_JSON"}};
    // One path of three steps, from the outer object to the inner field; the list above holds two
    // paths of one step each.
    static const std::vector<QevYerelSifre::Yol> yetki = {{"YETKI_ROOT", "KULLANICI_BILDIRIM_BILGILERI", "MAIL_SIFRE"}};
    if (key == "personel")
        return &personel;
    if (key == "yetki")
        return &yetki;
    return nullptr;
}

bool tamamenGizli(const std::string &key) { return key == "token" || key == "tokenEadisyon"; }

// The file form of one value. Without the at-rest key a secret is left out (kept for
// this session only).
std::string dosyaBicimi(const std::string &key, const std::string &value)
{
    if (tamamenGizli(key))
        return value.empty() ? value : QevYerelSifre::sifrele(value).value_or(std::string());
    const auto *yollar = gizliAlanlar(key);
    if (!yollar)
        return value;
    Json j = Json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return value;
    // The new text is taken only when a field was really changed. Otherwise the stored text keeps
    // its own spacing: `{"ID": 1}` would come out of `dump` as `{"ID":1}`.
    const std::string before = j.dump();
    QevYerelSifre::alanlariSifrele(j, *yollar);
    const std::string after = j.dump();
    return after == before ? value : after;
}

// The clear form of one value read from the file.
std::string acikBicim(const std::string &key, const std::string &value)
{
    if (tamamenGizli(key)) {
        auto clear = QevYerelSifre::coz(value);
        if (!clear)
            qWarning().noquote() << "Yerel depodaki" << toQString(key) << "değeri çözülemedi; boş sayıldı.";
        return clear.value_or(std::string());
    }
    const auto *yollar = gizliAlanlar(key);
    // The mark shows that something in the text is enciphered; without it the value is returned as
    // it is and the parse is saved.
    if (!yollar || value.find("qevenc1:") == std::string::npos)
        return value;
    Json j = Json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return value;
    // A field that cannot be deciphered does not cost the whole value: the rest of the object is
    // still returned.
    if (!QevYerelSifre::alanlariCoz(j, *yollar))
        qWarning().noquote() << "Yerel depodaki" << toQString(key) << "içindeki parola çözülemedi; boş sayıldı.";
    return j.dump();
}

// The one way to the loaded store; code that touches the values goes through here and not through
// `store()`.
Store &hazirStore()
{
    Store &s = store();
    if (s.loaded)
        return s;
    s.loaded = true;
    ++surumSayaci();
    s.path = QevLocalStorage::dosyaYolu();
    s.values = Json::object();
    QFile f(s.path);
    // No file yet is the normal first start: the store is empty, but its path is set, so the first
    // write can create the file.
    if (!f.exists())
        return s;
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Yerel depo okunamadı:" << s.path;
        return s;
    }
    const QByteArray data = f.readAll();
    Json parsed = Json::parse(data.constBegin(), data.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        qWarning().noquote() << "Yerel depo dosyası bir JSON nesnesi değil; boş depo ile başlandı:" << s.path;
        return s;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (it->is_null())
            continue;
        // Values of other kinds are turned into text on loading: 5 becomes "5", and an object
        // becomes its JSON text. A null counts as a missing key.
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        s.values[it.key()] = acikBicim(it.key(), text);
    }
    return s;
}

// Writes every key, not just the changed one. On failure the memory keeps the new values, so a
// later write that succeeds carries them too.
bool dosyayaYaz()
{
    Store &s = hazirStore();
    Json file = Json::object();
    for (auto it = s.values.begin(); it != s.values.end(); ++it)
        file[it.key()] = dosyaBicimi(it.key(), it->get<std::string>());
    const QByteArray data = QByteArray::fromStdString(file.dump());

    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    QDir().mkpath(QFileInfo(s.path).absolutePath());
    QLockFile lock(s.path + QStringLiteral(".lock"));
    // A lock older than 10 seconds counts as left behind; a live one is waited for up to 5
    // seconds, and the calling thread waits with it.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        qWarning().noquote() << "Yerel depo kilitlenemedi:" << s.path;
        return false;
    }
    // `QSaveFile` writes beside the target and replaces it at `commit`, so a write that breaks off
    // leaves the former file whole.
    QSaveFile out(s.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        qWarning().noquote() << "Yerel depo yazılamadı:" << s.path << out.errorString();
        return false;
    }
    return true;
}

// Changes memory alone; the caller must follow with `dosyayaYaz`. No value removes the key, while
// an empty text stays as a key with "".
void koy(const QString &key, const std::optional<QString> &value)
{
    Store &s = hazirStore();
    ++surumSayaci();
    if (value)
        s.values[toStd(key)] = toStd(*value);
    else
        s.values.erase(toStd(key));
}

// No value means that the text is not JSON. The text "null" does parse and gives a null `Json`, so
// callers that need an object check for it themselves.
std::optional<Json> jsonOku(const QString &text)
{
    Json j = Json::parse(toStd(text), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

// Three sources in order: the system's fields when the group restricts the search, then the user's
// stored choice, then the default. A stored text that is not JSON gives no value, not the default.
std::optional<Json> aramaSecimi(const QevLocalStorage &depo, const Json &grup, const char *key, Json varsayilan)
{
    if (grup.is_object()) {
        auto kisitla = grup.find("ARAMA_PARAMETRELERINI_KISITLA");
        auto alanlar = grup.find("ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR");
        if (kisitla != grup.end() && kisitla->is_boolean() && kisitla->get<bool>() && alanlar != grup.end() &&
            alanlar->is_object())
            return *alanlar;
    }
    const QString stored = depo.getLocalStorage(QString::fromLatin1(key));
    if (!stored.isEmpty())
        return jsonOku(stored);
    return varsayilan;
}

} // namespace

QevLocalStorage::QevLocalStorage() { hazirStore(); }

quint64 QevLocalStorage::surum()
{
    // Loading raises the counter, so it must happen first; otherwise a reader would note a number
    // that its own next read makes stale.
    hazirStore();
    return surumSayaci();
}

QString QevLocalStorage::dosyaYolu()
{
    return QDir(Platform::get<StandardDirectories>().documents()).filePath(dosyaAdi());
}

// A missing key and a stored empty text look alike to a caller that tests `isEmpty`; `culture`
// asks the store itself to tell them apart.
QString QevLocalStorage::getLocalStorage(const QString &key) const
{
    const Store &s = hazirStore();
    auto it = s.values.find(toStd(key));
    if (it == s.values.end() || !it->is_string())
        return QString();
    return toQString(it->get<std::string>());
}

QCoro::Task<bool> QevLocalStorage::setLocalStorageString(const QString &key, std::optional<QString> value)
{
    koy(key, value);
    co_return dosyayaYaz();
}

QCoro::Task<bool> QevLocalStorage::setLocalStorageStrings(Degerler degerler)
{
    // All changes are made in memory before the single write, so the file gets them together. For
    // a key given twice the later value wins.
    for (const auto &[key, value] : degerler)
        koy(key, value);
    co_return dosyayaYaz();
}

// A copy with the secrets in clear form, as they are in memory; the enciphered form is made in
// `dosyayaYaz`.
Json QevLocalStorage::anlikGoruntu() const { return hazirStore().values; }

QCoro::Task<bool> QevLocalStorage::anlikGoruntuyuYukle(Json degerler)
{
    // Entries that are not texts are dropped to keep the store's rule that each value is a text.
    // Something other than an object empties the store.
    Json temiz = Json::object();
    if (degerler.is_object())
        for (auto it = degerler.begin(); it != degerler.end(); ++it)
            if (it->is_string())
                temiz[it.key()] = *it;
    hazirStore().values = std::move(temiz);
    ++surumSayaci();
    co_return dosyayaYaz();
}

QCoro::Task<bool> QevLocalStorage::clearLocalStorage()
{
    hazirStore().values = Json::object();
    ++surumSayaci();
    co_return dosyayaYaz();
}

// Chooses once and stores the choice: the device's language if the list has it, otherwise "en".
// With a list of "tr" and "en", a device set to "de" gets "en", and later calls return that
// without looking at the device.
QCoro::Task<QString> QevLocalStorage::culture(const QString &deviceLanguage)
{
    Store &s = hazirStore();
    if (!s.values.contains("culture")) {
        QString chosen = QStringLiteral("en");
        for (const Json &e : Static::kulturListesi()) {
            if (e.value("ID", std::string()) == toStd(deviceLanguage)) {
                chosen = toQString(e["ID"].get<std::string>());
                break;
            }
        }
        setCulture(chosen);
    }
    co_return getCulture();
}

QString QevLocalStorage::getCulture() const
{
    const QString c = getLocalStorage(QStringLiteral("culture"));
    // Applies when nothing was chosen yet, so before the first `culture` call the answer is "tr",
    // whatever the device's language.
    return c.isEmpty() ? QStringLiteral("tr") : c;
}

void QevLocalStorage::setCulture(const QString &culture)
{
    koy(QStringLiteral("culture"), culture);
    dosyayaYaz();
}

// Gives -1 when no user is stored, from the record `personel` makes up for that case, and no value
// when the record is unreadable or its ID is not an integer.
std::optional<qint64> QevLocalStorage::girisYapanId() const
{
    const std::optional<Json> personel = storagePersonelGetirMapped();
    const Json *id = personel ? QevAlan::bul(*personel, "ID") : nullptr;
    return id && id->is_number_integer() ? QevAlan::tamSayi(*id) : std::nullopt;
}

std::optional<Json> QevLocalStorage::storagePersonelGetirMapped() const { return personel(); }

// Parses the stored user once per thread and change of the store. The reference points to the
// thread's own copy, which a later call on the same thread may overwrite after a change, so it
// should not be held for long.
const std::optional<Json> &QevLocalStorage::personel()
{
    thread_local quint64 okunan = 0;
    thread_local std::optional<Json> kullanici;
    // The number is taken before the text is read: a change that comes in between leaves an older
    // number behind, and the next call reads again.
    const quint64 n = surum();
    if (n == okunan)
        return kullanici;
    const QString text = QevLocalStorage().getLocalStorage(QStringLiteral("personel"));
    if (text.isEmpty()) {
        // No stored user is an answer of its own, an ID of -1; no value is left for a text that is
        // not a JSON object.
        kullanici = Json{{"ID", -1}};
    } else {
        kullanici = jsonOku(text);
        if (kullanici && !kullanici->is_object())
            kullanici.reset();
    }
    okunan = n;
    return kullanici;
}

void QevLocalStorage::setYetkiAgaciKurucu(std::function<Json(const Json &)> kurucu)
{
    yetkiKurucu() = std::move(kurucu);
}

// Stores the user, the permission tree made from the user's properties and the given extras in one
// write. With unreadable properties it returns false before anything is changed.
QCoro::Task<bool> QevLocalStorage::storagePersonelEkle(const Json &user, Degerler ekler)
{
    Json ozellik; // null: the defaults alone
    auto it = user.find("OZELLIK_JSON");
    if (it != user.end() && it->is_string() && !it->get_ref<const std::string &>().empty()) {
        ozellik = Json::parse(it->get<std::string>(), nullptr, false);
        if (ozellik.is_discarded()) {
            qWarning().noquote() << "Kullanıcının OZELLIK_JSON değeri okunamadı; kullanıcı saklanmadı.";
            co_return false;
        }
    }
    // The user's tree: the permission model's defaults with the user's properties laid
    // over them (the defaults alone without properties).
    const Json tree = yetkiKurucu() ? yetkiKurucu()(ozellik) : Json(Yetki().personelOzellikAyarla(ozellik));
    // The user and the tree never apart in the file: a crash between two writes would
    // leave one user's record beside another's rights.
    ekler.insert(ekler.begin(), {QStringLiteral("yetki"), toQString(tree.dump())});
    // Inserted at the front last, so the order is user, tree, extras. Since values are set in that
    // order, an extra with one of these two keys would replace it.
    ekler.insert(ekler.begin(), {QStringLiteral("personel"), toQString(user.dump())});
    co_return co_await setLocalStorageStrings(std::move(ekler));
}

std::optional<Json> QevLocalStorage::storageServisBilgisiGetirMapped() const
{
    auto j = jsonOku(getLocalStorage(QStringLiteral("servisBilgisi")));
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

// No value covers both a service that is not stored and one that does not fit the record; the
// second case is logged.
std::optional<M_SERVICE_INFO> QevLocalStorage::storageServisBilgisiGetir() const
{
    const auto map = storageServisBilgisiGetirMapped();
    if (!map)
        return std::nullopt;
    auto record = M_SERVICE_INFO::fromJson(*map);
    if (!record) {
        qWarning().noquote() << "Seçili servis kaydı okunamadı:" << record.error();
        return std::nullopt;
    }
    return std::move(*record);
}

QCoro::Task<bool> QevLocalStorage::storageServisBilgisiEkle(const Json &service)
{
    co_return co_await setLocalStorageString(QStringLiteral("servisBilgisi"), toQString(service.dump()));
}

std::optional<Json> QevLocalStorage::getAramaParametreleri() const
{
    return aramaSecimi(*this, Static::ayarlarJsonSistem(), "aramaParametreleri",
                       Json{{"ADI", true},
                            {"BARKOD", true},
                            {"KODU", true},
                            {"MIKTAR_KATSAYI", false},
                            {"SERI_VARYANT_ARAMA", false}});
}

QCoro::Task<bool> QevLocalStorage::setAramaParametreleri(const Json &fields)
{
    co_return co_await setLocalStorageString(QStringLiteral("aramaParametreleri"), toQString(fields.dump()));
}

std::optional<Json> QevLocalStorage::getNivroAramaParametreleri() const
{
    const Json &sistem = Static::ayarlarJsonSistem();
    auto nivro = sistem.find("NIVRO_AYARLARI");
    // Without the group a null goes in, which `aramaSecimi` takes as no restriction.
    return aramaSecimi(*this, nivro != sistem.end() ? *nivro : Json(), "nivroAramaParametreleri",
                       Json{{"TUP_STOK_ADI", true},
                            {"SERI_NO_SANBAK", false},
                            {"SERI_NO_ENT", false},
                            {"URETICI_SERI_NO", false},
                            {"EK_BARKOD", false}});
}

void QevLocalStorage::setNivroAramaParametreleri(const Json &fields)
{
    // A failed write is not reported to the caller; the value then holds in memory for this run.
    koy(QStringLiteral("nivroAramaParametreleri"), toQString(fields.dump()));
    dosyayaYaz();
}

QDateTime QevLocalStorage::getGunSonuTarihi() const
{
    const QDateTime stored = tarihOku(getLocalStorage(QStringLiteral("gunSonuTarihi")));
    if (stored.isValid())
        return stored;
    // Stands for a missing or unreadable date: 1999 days back, about five and a half years. It is
    // counted from now, so it moves on with each call.
    return QDateTime::currentDateTime().addDays(-1999);
}

void QevLocalStorage::setGunSonuTarihi(const QDateTime &when)
{
    koy(QStringLiteral("gunSonuTarihi"), tarihMetni(when));
    dosyayaYaz();
}

// Returns -1 when nothing is stored and no value when the text is not a whole number.
std::optional<int> QevLocalStorage::getSiralama(const QString &key) const
{
    const QString text = getLocalStorage(key);
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void QevLocalStorage::setSiralama(const QString &key, int value)
{
    koy(key, QString::number(value));
    dosyayaYaz();
}

namespace {
const char *const kDonusumAnahtari = "donusumDetayJson";
const char *const kDonusumTablosu = "TUP_DONUSUM_KARTI";

// The job's head as stored: nullopt when there is none or it is no JSON object.
std::optional<Json> donusumBasi(const QevLocalStorage &depo)
{
    const QString text = depo.getLocalStorage(QString::fromLatin1(kDonusumAnahtari));
    if (text.isEmpty())
        return std::nullopt;
    auto j = jsonOku(text);
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

// AUTOINCREMENT does not give a removed number out again, so a new card sorts after the older ones
// and SIRA keeps the order of insertion.
DbStatus donusumTablosuKur()
{
    return QevSqlite::exec(std::string("CREATE TABLE IF NOT EXISTS ") + kDonusumTablosu
                           + " (SIRA INTEGER PRIMARY KEY AUTOINCREMENT, KART TEXT NOT NULL)");
}
} // namespace

// Joins the job's head with its cards. No job gives an empty object. A head that already holds
// "detaylar" is returned as it is, since that key means the cards are in the text and not in the
// table.
std::optional<Json> QevLocalStorage::getLocalStorageJson() const
{
    const QString text = getLocalStorage(QString::fromLatin1(kDonusumAnahtari));
    if (text.isEmpty())
        return Json::object();
    std::optional<Json> is = jsonOku(text);
    if (!is || !is->is_object() || is->contains("detaylar") || !QevSqlite::isOpen()
        || !QevSqlite::tableExists(kDonusumTablosu).valueOr(false))
        return is;
    const DbResult<Rows> satirlar = QevSqlite::query(std::string("SELECT KART FROM ") + kDonusumTablosu + " ORDER BY SIRA");
    if (!satirlar) {
        qWarning().noquote() << "Dönüşüm işinin kartları okunamadı:" << satirlar.error();
        return is;
    }
    if (satirlar->empty())
        return is;
    Json kartlar = Json::array();
    for (const Json &s : *satirlar) {
        // A card that is not valid JSON is passed over, and the others are still returned.
        Json k = Json::parse(QevAlan::deger(s, "KART").get<std::string>(), nullptr, false);
        if (!k.is_discarded())
            kartlar.push_back(std::move(k));
    }
    (*is)["detaylar"] = std::move(kartlar);
    return is;
}

bool QevDonusumIsi::satirlarda()
{
    const std::optional<Json> bas = donusumBasi(QevLocalStorage());
    return bas && !bas->contains("detaylar");
}

// Replaces the whole job: the cards in one transaction, then the head. If any step on the table
// fails, the cards go into the head under "detaylar", and readers then leave the table alone.
QCoro::Task<bool> QevDonusumIsi::yaz(Json bas, const Json &kartlar)
{
    bool yazildi = QevSqlite::isOpen() && donusumTablosuKur().ok();
    if (yazildi) {
        QevSqlite::Transaction t;
        yazildi = t.ok() && QevSqlite::exec(std::string("DELETE FROM ") + kDonusumTablosu).ok();
        // Stops at the first card that fails; `yazildi` then keeps the commit below from running.
        for (auto it = kartlar.begin(); yazildi && it != kartlar.end(); ++it)
            yazildi = QevSqlite::exec(std::string("INSERT INTO ") + kDonusumTablosu + " (KART) VALUES (?)", {it->dump()}).ok();
        yazildi = yazildi && t.commit().ok();
    }
    if (!yazildi) {
        // Without the rows the job stays in one text, as before.
        qWarning().noquote() << "Dönüşüm işinin kartları tabloya yazılamadı:" << QevSqlite::lastError();
        bas["detaylar"] = kartlar;
        co_return co_await QevLocalStorage().setLocalStorageString(QString::fromLatin1(kDonusumAnahtari), toQString(bas.dump()));
    }
    // The key must go, because its presence would make `satirlarda` and `getLocalStorageJson` take
    // the cards from the text.
    if (bas.is_object())
        bas.erase("detaylar");
    co_return co_await QevLocalStorage().setLocalStorageString(QString::fromLatin1(kDonusumAnahtari), toQString(bas.dump()));
}

// The head goes first: without it the job counts as gone, even if rows are still in the table. The
// result speaks for the head alone.
QCoro::Task<bool> QevDonusumIsi::sil()
{
    const bool silindi = co_await QevLocalStorage().setLocalStorageString(QString::fromLatin1(kDonusumAnahtari), std::nullopt);
    if (silindi && QevSqlite::isOpen() && QevSqlite::tableExists(kDonusumTablosu).valueOr(false))
        QevSqlite::exec(std::string("DELETE FROM ") + kDonusumTablosu);
    co_return silindi;
}

// Adds one row without writing the job again. False also comes back when there is no job or its
// cards are kept in the head's text.
bool QevDonusumIsi::kartEkle(const Json &kart)
{
    if (!satirlarda() || !QevSqlite::isOpen())
        return false;
    return QevSqlite::exec(std::string("INSERT INTO ") + kDonusumTablosu + " (KART) VALUES (?)", {kart.dump()}).ok();
}

// `sira` is the card's place counted from 0, not its SIRA: with rows 3, 5 and 9, a `sira` of 1
// removes row 5.
bool QevDonusumIsi::kartCikar(int sira)
{
    if (sira < 0 || !satirlarda() || !QevSqlite::isOpen())
        return false;
    const std::string t = kDonusumTablosu;
    return QevSqlite::exec("DELETE FROM " + t + " WHERE SIRA = (SELECT SIRA FROM " + t + " ORDER BY SIRA LIMIT 1 OFFSET ?)",
                           {sira})
               .ok()
        && sqlite3_changes(QevSqlite::handle()) == 1;
}

QString QevLocalStorage::tarihMetni(const QDateTime &when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime QevLocalStorage::tarihOku(const QString &text)
{
    // "yyyy-MM-dd HH:mm:ss" with an optional fraction of any length (three or six digits
    // as written); the fraction is kept to the millisecond.
    const QString t = text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    const QString main = dot < 0 ? t : t.left(dot);
    QDateTime dt = QDateTime::fromString(main, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        return {};
    if (dot >= 0) {
        const QString frac = t.mid(dot + 1);
        bool ok = !frac.isEmpty();
        for (QChar c : frac)
            ok = ok && c.isDigit();
        if (!ok)
            return {};
        // Padding and cutting to three digits gives milliseconds: "5" becomes "5000" and then 500,
        // while "123456" becomes 123. A dot with nothing after it was refused above.
        dt = dt.addMSecs((frac + QStringLiteral("000")).left(3).toInt());
    }
    return dt;
}

// Drops the memory without writing it, so the next access loads the file again. The counter still
// goes up, which makes cached readers such as `personel` read anew.
void QevLocalStorage::unut()
{
    store() = Store{};
    ++surumSayaci();
}
