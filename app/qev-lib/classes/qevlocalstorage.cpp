#include "qevlocalstorage.h"

#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "qevdeployment.h"
#include "static.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Enciphered values in the file: this prefix, then base64 of nonce (12) | text | tag (16),
// AES-256-GCM with the deployment's at-rest key.
constexpr char kSifreOneki[] = "qevenc1:";
constexpr int kNonce = 12;
constexpr int kTag = 16;

struct Store
{
    bool loaded = false;
    QString path;
    Json values = Json::object(); // key -> clear text
};

Store &store()
{
    static Store s;
    return s;
}

std::function<Json(const Json &)> &yetkiKurucu()
{
    static std::function<Json(const Json &)> k;
    return k;
}

void anahtarEksikUyarisi()
{
    static bool uyarildi = false;
    if (!uyarildi) {
        uyarildi = true;
        qWarning().noquote() << "Gizli değerler yerel depoya yazılmadı:"
                             << QevDeployment::eksikMesaji(QevDeployment::YEREL_DEPO_ANAHTARI);
    }
}

std::optional<std::string> sifrele(const std::string &clear)
{
    const QByteArray key = QevDeployment::yerelDepoAnahtari();
    if (key.size() != 32) {
        anahtarEksikUyarisi();
        return std::nullopt;
    }
    unsigned char nonce[kNonce];
    if (RAND_bytes(nonce, kNonce) != 1)
        return std::nullopt;
    QByteArray out(kNonce + int(clear.size()) + kTag, Qt::Uninitialized);
    memcpy(out.data(), nonce, kNonce);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                 nonce) == 1;
    int len = 0, total = 0;
    auto *dst = reinterpret_cast<unsigned char *>(out.data()) + kNonce;
    ok = ok && EVP_EncryptUpdate(ctx, dst, &len, reinterpret_cast<const unsigned char *>(clear.data()),
                                 int(clear.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, dst + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTag, dst + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return std::string(kSifreOneki) + out.toBase64().toStdString();
}

bool sifreli(const std::string &v) { return v.rfind(kSifreOneki, 0) == 0; }

// The clear text of an enciphered value; a clear value comes back as it is.
std::optional<std::string> coz(const std::string &stored)
{
    if (!sifreli(stored))
        return stored;
    const QByteArray key = QevDeployment::yerelDepoAnahtari();
    if (key.size() != 32) {
        anahtarEksikUyarisi();
        return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(stored.substr(sizeof kSifreOneki - 1)),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonce + kTag)
        return std::nullopt;
    const QByteArray &raw = decoded.decoded;
    const int textLen = int(raw.size()) - kNonce - kTag;
    const auto *bytes = reinterpret_cast<const unsigned char *>(raw.constData());
    std::string out(size_t(textLen), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                 bytes) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len, bytes + kNonce,
                                 textLen) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag,
                                   const_cast<unsigned char *>(bytes + kNonce + textLen)) == 1;
    int fin = 0;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return out;
}

// Where a stored value keeps its secrets: the whole value, or text fields at these paths
// inside the JSON object it holds.
using Yol = std::vector<const char *>;

const std::vector<Yol> *gizliAlanlar(const std::string &key)
{
    static const std::vector<Yol> personel = {{"SLSMAN_PASSWORD"}};
    static const std::vector<Yol> yetki = {{"YETKI_ROOT", "KULLANICI_BILDIRIM_BILGILERI", "MAIL_SIFRE"}};
    if (key == "personel")
        return &personel;
    if (key == "yetki")
        return &yetki;
    return nullptr;
}

bool tamamenGizli(const std::string &key) { return key == "token" || key == "tokenEadisyon"; }

Json *alan(Json &root, const Yol &yol)
{
    Json *cur = &root;
    for (const char *k : yol) {
        if (!cur->is_object())
            return nullptr;
        auto it = cur->find(k);
        if (it == cur->end())
            return nullptr;
        cur = &*it;
    }
    return cur->is_string() ? cur : nullptr;
}

// The file form of one value.
std::string dosyaBicimi(const std::string &key, const std::string &value)
{
    if (tamamenGizli(key)) {
        if (value.empty())
            return value;
        return sifrele(value).value_or(std::string());
    }
    const auto *yollar = gizliAlanlar(key);
    if (!yollar)
        return value;
    Json j = Json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return value;
    bool degisti = false;
    for (const auto &yol : *yollar) {
        Json *f = alan(j, yol);
        if (!f || f->get_ref<const std::string &>().empty())
            continue;
        *f = sifrele(f->get<std::string>()).value_or(std::string());
        degisti = true;
    }
    return degisti ? j.dump() : value;
}

// The clear form of one value read from the file.
std::string acikBicim(const std::string &key, const std::string &value)
{
    if (tamamenGizli(key)) {
        auto clear = coz(value);
        if (!clear)
            qWarning().noquote() << "Yerel depodaki" << toQString(key) << "değeri çözülemedi; boş sayıldı.";
        return clear.value_or(std::string());
    }
    const auto *yollar = gizliAlanlar(key);
    if (!yollar || value.find(kSifreOneki) == std::string::npos)
        return value;
    Json j = Json::parse(value, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return value;
    bool degisti = false;
    for (const auto &yol : *yollar) {
        Json *f = alan(j, yol);
        if (!f || !sifreli(f->get_ref<const std::string &>()))
            continue;
        auto clear = coz(f->get<std::string>());
        if (!clear)
            qWarning().noquote() << "Yerel depodaki" << toQString(key) << "içindeki parola çözülemedi; boş sayıldı.";
        *f = clear.value_or(std::string());
        degisti = true;
    }
    return degisti ? j.dump() : value;
}

Store &hazirStore()
{
    Store &s = store();
    if (s.loaded)
        return s;
    s.loaded = true;
    s.path = QevLocalStorage::dosyaYolu();
    s.values = Json::object();
    QFile f(s.path);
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
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        s.values[it.key()] = acikBicim(it.key(), text);
    }
    return s;
}

bool dosyayaYaz()
{
    Store &s = hazirStore();
    Json file = Json::object();
    for (auto it = s.values.begin(); it != s.values.end(); ++it)
        file[it.key()] = dosyaBicimi(it.key(), it->get<std::string>());
    const QByteArray data = QByteArray::fromStdString(file.dump());

    QDir().mkpath(QFileInfo(s.path).absolutePath());
    QLockFile lock(s.path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        qWarning().noquote() << "Yerel depo kilitlenemedi:" << s.path;
        return false;
    }
    QSaveFile out(s.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        qWarning().noquote() << "Yerel depo yazılamadı:" << s.path << out.errorString();
        return false;
    }
    return true;
}

void koy(const QString &key, const std::optional<QString> &value)
{
    Store &s = hazirStore();
    if (value)
        s.values[toStd(key)] = toStd(*value);
    else
        s.values.erase(toStd(key));
}

std::optional<Json> jsonOku(const QString &text)
{
    Json j = Json::parse(toStd(text), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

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

QString QevLocalStorage::dosyaYolu()
{
    return QDir(Platform::get<StandardDirectories>().documents()).filePath(dosyaAdi());
}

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

QCoro::Task<bool> QevLocalStorage::clearLocalStorage()
{
    hazirStore().values = Json::object();
    co_return dosyayaYaz();
}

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
    return c.isEmpty() ? QStringLiteral("tr") : c;
}

void QevLocalStorage::setCulture(const QString &culture)
{
    koy(QStringLiteral("culture"), culture);
    dosyayaYaz();
}

std::optional<Json> QevLocalStorage::storagePersonelGetirMapped() const
{
    const QString text = getLocalStorage(QStringLiteral("personel"));
    if (text.isEmpty())
        return Json{{"ID", -1}};
    auto j = jsonOku(text);
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

void QevLocalStorage::setYetkiAgaciKurucu(std::function<Json(const Json &)> kurucu)
{
    yetkiKurucu() = std::move(kurucu);
}

QCoro::Task<bool> QevLocalStorage::storagePersonelEkle(const Json &user)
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
    if (!yetkiKurucu()) {
        qWarning().noquote() << "Yetki ağacı kurulamadı: yetki modeli kayıtlı değil; kullanıcı saklanmadı.";
        co_return false;
    }
    const Json tree = yetkiKurucu()(ozellik);
    const bool personel = co_await setLocalStorageString(QStringLiteral("personel"), toQString(user.dump()));
    const bool yetki = co_await setLocalStorageString(QStringLiteral("yetki"), toQString(tree.dump()));
    co_return personel && yetki;
}

std::optional<Json> QevLocalStorage::storageServisBilgisiGetirMapped() const
{
    auto j = jsonOku(getLocalStorage(QStringLiteral("servisBilgisi")));
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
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
    return aramaSecimi(*this, nivro != sistem.end() ? *nivro : Json(), "nivroAramaParametreleri",
                       Json{{"TUP_STOK_ADI", true},
                            {"SERI_NO_SANBAK", false},
                            {"SERI_NO_ENT", false},
                            {"URETICI_SERI_NO", false},
                            {"EK_BARKOD", false}});
}

void QevLocalStorage::setNivroAramaParametreleri(const Json &fields)
{
    koy(QStringLiteral("nivroAramaParametreleri"), toQString(fields.dump()));
    dosyayaYaz();
}

QDateTime QevLocalStorage::getGunSonuTarihi() const
{
    const QDateTime stored = tarihOku(getLocalStorage(QStringLiteral("gunSonuTarihi")));
    if (stored.isValid())
        return stored;
    return QDateTime::currentDateTime().addDays(-1999);
}

void QevLocalStorage::setGunSonuTarihi(const QDateTime &when)
{
    koy(QStringLiteral("gunSonuTarihi"), tarihMetni(when));
    dosyayaYaz();
}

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

std::optional<Json> QevLocalStorage::getLocalStorageJson() const
{
    const QString text = getLocalStorage(QStringLiteral("donusumDetayJson"));
    if (text.isEmpty())
        return Json::object();
    return jsonOku(text);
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
        dt = dt.addMSecs((frac + QStringLiteral("000")).left(3).toInt());
    }
    return dt;
}

void QevLocalStorage::unut()
{
    store() = Store{};
}
