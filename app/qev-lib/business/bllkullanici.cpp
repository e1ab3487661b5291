/*
 * Keeps the local user table filled from the server, signs users in against it and sends edits and
 * deletions back. `SIFRELEME_KULLAN` selects how sign-in reads the users: when it is on, `giris`
 * searches the deciphered list held in `Static`, which must have been filled first; otherwise it
 * queries the table and deciphers the password of the rows found. Saved edits go to the server,
 * and the table follows through a fresh download started in the background.
 */
#include "bllkullanici.h"

#include "classes/qevalan.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevyerelsifre.h"
#include "classes/static.h"
#include "tabloindirme.h"

#include <QDebug>

BllKullanici::BllKullanici() : BaseRepository("M_USER"), m_http(std::make_unique<QevHttp>()) {}

BllKullanici::~BllKullanici() = default;

// Fills the list `giris` searches when `SIFRELEME_KULLAN` is on. The list is a snapshot: later
// changes to the table show in it only after another call.
QCoro::Task<bool> BllKullanici::kullanicilarinSifresiniCoz()
{
    // Every user: one beyond the row limit must be able to sign in off line too.
    auto rows = getAll({.takeDahil = false});
    if (!rows) {
        qWarning().noquote() << "Kullanıcılar okunamadı:" << rows.error();
        co_return false;
    }
    const QevAlanSifreleyici cihaz = QevAlanSifreleyici::cihazSifreleyici();
    Json liste = Json::array();
    for (Json row : *rows) {
        for (const char *alan : {"DEFINITION_", "CLIENT_NAME", "SLSMAN_USERNAME", "SLSMAN_PASSWORD"}) {
            auto it = row.find(alan);
            // A missing or non-text field counts as empty, so all four fields exist as text in the
            // finished row.
            const QString sifreli =
                it != row.end() && it->is_string() ? toQString(it->get<std::string>()) : QString();
            // The empty text reads as one blank, so an empty password never matches an
            // empty typed one.
            row[alan] = sifreli.isEmpty() ? std::string(" ") : toStd(cihaz.sifrecoz(sifreli));
        }
        liste.push_back(std::move(row));
    }
    // Replaced only once complete; after a failed read the previous list stays in place.
    Static::sifresiCozulmusKullaniciListesi() = std::move(liste);
    co_return true;
}

// ---- passwords at rest ------------------------------------------------------------------

Json BllKullanici::kayitIcinHazirla(Json row)
{
    // With the setting on the row passes through as it is: the download enciphers its fields
    // through `alanlariSifrele` instead.
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN") || !row.is_object())
        return row;
    // A password already in cipher form is left alone, so preparing the same row twice does not
    // encipher it twice.
    auto it = row.find("SLSMAN_PASSWORD");
    if (it == row.end() || !it->is_string() || it->get_ref<const std::string &>().empty()
        || QevYerelSifre::sifreli(it->get_ref<const std::string &>()))
        return row;
    // When no cipher text can be made, an empty password is stored rather than the readable one.
    // `giris` refuses an empty stored password, so that user cannot sign in from the table.
    const std::optional<std::string> sifreli = QevYerelSifre::sifrele(it->get<std::string>());
    if (!sifreli)
        qWarning().noquote() << QevDeployment::eksikMesaji(QevDeployment::YEREL_DEPO_ANAHTARI)
                             << "- kullanıcı şifreleri saklanmadı.";
    *it = sifreli.value_or(std::string());
    return row;
}

// The counterpart of `kayitIcinHazirla` on reading. A password that cannot be deciphered becomes
// empty text; the other fields are untouched.
Json BllKullanici::okunanSatir(Json row)
{
    if (!row.is_object())
        return row;
    auto it = row.find("SLSMAN_PASSWORD");
    if (it == row.end() || !it->is_string())
        return row;
    *it = QevYerelSifre::coz(it->get<std::string>()).value_or(std::string());
    return row;
}

Rows BllKullanici::tumKullanicilar() const
{
    // Read past the row limit, so the selection lists built from this hold every stored user.
    auto rows = getAll({.takeDahil = false});
    if (!rows) {
        qWarning().noquote() << "Kullanıcılar okunamadı:" << rows.error();
        return {};
    }
    Rows out;
    out.reserve(rows->size());
    for (Json &row : *rows)
        out.push_back(okunanSatir(std::move(row)));
    return out;
}

// ---- sign-in ------------------------------------------------------------------------------

Rows BllKullanici::giris(const QString &kullaniciAdi, const QString &sifre) const
{
    const std::string ad = toStd(kullaniciAdi);
    const std::string parola = toStd(sifre);
    Rows bulunan;
    // Both branches collect all matching rows, not just the first; an empty result means no match.
    // A row lacking either field equals no typed text, not even an empty one.
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        const Json &liste = Static::sifresiCozulmusKullaniciListesi();
        if (liste.is_array())
            for (const Json &row : liste)
                if (QevAlan::metin(row, "SLSMAN_USERNAME") == ad && QevAlan::metin(row, "SLSMAN_PASSWORD") == parola)
                    bulunan.push_back(row);
        return bulunan;
    }
    // The name is bound; the password is compared once read back from its cipher.
    auto rows = getAllWithSpecificQuery("SLSMAN_USERNAME = ?", {ad}, false);
    if (!rows) {
        qWarning().noquote() << "Kullanıcılar okunamadı:" << rows.error();
        return bulunan;
    }
    for (Json &row : *rows) {
        Json okunan = okunanSatir(std::move(row));
        const std::string kayitli = QevAlan::metin(okunan, "SLSMAN_PASSWORD").value_or("");
        // The empty check keeps an undecipherable password from matching an empty typed one. The
        // name is compared again here so that the match is exact, however the database compares
        // text.
        if (!kayitli.empty() && kayitli == parola && QevAlan::metin(okunan, "SLSMAN_USERNAME") == ad)
            bulunan.push_back(std::move(okunan));
    }
    return bulunan;
}

// Checks the credentials against the server's list instead of the local table. The first match is
// stored through `storagePersonelEkle` and returned; a failed call or no match gives nothing and
// stores nothing.
QCoro::Task<std::optional<Json>> BllKullanici::ilkKulumPersonelKontrol(QString kullaniciAdi, QString sifre)
{
    IslemSonucu cevap = co_await m_http->httpGet(QStringLiteral("/NoAuth/Personeller"));
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return std::nullopt;
    std::optional<Json> bulunan;
    const std::string ad = toStd(kullaniciAdi);
    const std::string parola = toStd(sifre);
    if (cevap.SonucJSON.is_array())
        for (const Json &row : cevap.SonucJSON)
            if (QevAlan::metin(row, "SLSMAN_USERNAME") == ad && QevAlan::metin(row, "SLSMAN_PASSWORD") == parola) {
                // A copy, because the reply holding the row is cleared below.
                bulunan = row;
                break;
            }
    // The whole company's credentials are not kept a moment longer than needed.
    cevap = IslemSonucu();
    if (!bulunan)
        co_return std::nullopt;
    co_await m_localStorage.storagePersonelEkle(*bulunan);
    co_return bulunan;
}

// ---- device id ----------------------------------------------------------------------------

QCoro::Task<void> BllKullanici::deviceIDKaydet()
{
    const std::optional<qint64> id = m_localStorage.girisYapanId();
    // No signed-in id counts as -1, so it ends here like any id that is not above 0.
    if (id.value_or(-1) <= 0)
        co_return;
    // The whole record is fetched first because the save sends a whole record; only `DEVICE_ID`
    // changes, and the other fields return as the server gave them.
    Json kayit = co_await personelGetirByID(*id);
    if (!kayit.is_object())
        co_return; // no record to write into
    const QString cihaz = co_await Ortak::deviceIDGetir();
    kayit["DEVICE_ID"] = toStd(cihaz);
    co_await personelEkleGuncelle(std::move(kayit));
}

// ---- the server record ----------------------------------------------------------------

namespace {

// The refresh runs on a user table object of its own, so it may outlive the screen (or
// the sign-in step) that started it.
QCoro::Task<void> personelleriYenile()
{
    BllKullanici kullanici;
    // The `false` is `atla`: the download is not skipped.
    co_await kullanici.personelSunucudanGetir(false);
}

} // namespace

QCoro::Task<Json> BllKullanici::personelGetirByID(qint64 kullaniciId)
{
    Json form = Json::object();
    form["kullanici_id"] = std::to_string(kullaniciId);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelGetirByID"), std::move(form));
    // A failed call carries the client's error object as its data: that is no record.
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return Json();
    co_return cevap.SonucJSON;
}

// The record travels as JSON text in a single form field. The refresh starts whatever the reply's
// code, so the caller must read the returned result to know whether the save succeeded.
QCoro::Task<IslemSonucu> BllKullanici::personelEkleGuncelle(Json kayit)
{
    Json form = Json::object();
    form["kullanici"] = kayit.dump();
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelEkleGuncelle"), std::move(form), secenekler);
    // Started, not awaited: the caller has its answer at once.
    auto yenileme = personelleriYenile();
    // Dropping the task object does not stop the download: a QCoro coroutine starts at once and
    // runs on without its task.
    Q_UNUSED(yenileme);
    co_return cevap;
}

// ---- delete -------------------------------------------------------------------------------

QCoro::Task<void> BllKullanici::personelSil(qint64 id)
{
    // With nobody signed in the comparison is false, and the deletion goes ahead.
    if (m_localStorage.girisYapanId() == id) {
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        co_await dialogs->showAlert(nullptr, QStringLiteral("Uyarı"),
                                    QStringLiteral("Giriş yaptığınız kullanıcıyı silemezsiniz!"), false);
        co_return;
    }
    Json form = Json::object();
    form["clientID"] = std::to_string(id);
    // The reply is not examined and the local table is not touched here.
    co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelSil"), std::move(form));
}

// ---- user lists ---------------------------------------------------------------------------

M_USER BllKullanici::tumuKullanicisi()
{
    // The entry standing for all users; its id of -1 keeps it apart from records with positive
    // ids.
    const Json tumu{{"ID", -1},
                    {"USER_TYPE", -1},
                    {"SLSMAN_REF", -1},
                    {"CLIENT_SLSMAN_REF", -1},
                    {"CLIENT_NAME", "Tümü"},
                    {"CLIENT_APP_CODE", ""},
                    {"SPECODE", ""},
                    {"COMPANY_CODE", ""},
                    {"SLSMAN_USERNAME", ""},
                    {"CYPHCODE", ""},
                    {"DEFINITION_", ""},
                    {"SLSMAN_PASSWORD", ""},
                    {"TELNUMBER", ""},
                    {"OZELLIK_JSON", ""},
                    {"DEVICE_ID", ""}};
    auto kayit = M_USER::fromJson(tumu);
    // Falls back to a default record if the model refuses these fields, so the lists always have a
    // first entry.
    return kayit ? std::move(*kayit) : M_USER();
}

std::vector<M_USER> BllKullanici::personellerDDList() const
{
    // A row the model refuses is logged and left out, so one bad record does not cost the whole
    // list.
    std::vector<M_USER> liste{tumuKullanicisi()};
    for (const Json &row : tumKullanicilar()) {
        auto kayit = M_USER::fromJson(row);
        if (kayit)
            liste.push_back(std::move(*kayit));
        else
            qWarning().noquote() << "Kullanıcı kaydı okunamadı:" << kayit.error();
    }
    return liste;
}

Rows BllKullanici::personellerDDDynamicList() const
{
    // Rows stay raw JSON here, so a record that `personellerDDList` drops still appears and the
    // two lists can differ in length.
    Rows liste{tumuKullanicisi().toJson()};
    for (Json &row : tumKullanicilar())
        liste.push_back(std::move(row));
    return liste;
}

// ---- master-data download -----------------------------------------------------------------

QCoro::Task<DbStatus> BllKullanici::personelSunucudanGetir(bool atla, bool showLoading)
{
    // Skipping counts as success: no request is sent and the table stays as it is.
    if (atla)
        co_return DbStatus();
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/NoAuth/Personeller"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    // Handed to `listeyiSakla` to bring the rows into their stored form: either the listed fields
    // are enciphered together, where an error becomes the status, or each object row has only its
    // password prepared.
    const auto hazirla = [](std::vector<Json> &satirlar) {
        if (TabloIndirme::sifrelemeKullan()) {
            if (DbStatus s = TabloIndirme::alanlariSifrele(satirlar, TabloIndirme::kullaniciSifreliAlanlari()); !s)
                return s;
        } else {
            for (Json &satir : satirlar)
                if (satir.is_object())
                    satir = kayitIcinHazirla(std::move(satir));
        }
        return DbStatus();
    };
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("personeller"),
                                         hazirla);
}
