/*
 * Sends an event's notice by SMS, mail or push and posts a movement record for each pair of
 * recipient and template. `baslat` and `bildirimGonder` both end in `gonder`, which gathers the
 * templates, then the recipients, and walks through them one send after another. An error there
 * travels back as a text, which `bildirimGonder` logs and turns into false. Sender account data
 * comes from the system settings or the deployment at the time of each send. The last method
 * refills the local template table from the server, which `gonder` reads when the caller brings no
 * message of its own.
 */
#include "bllbildirim.h"

#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "tabloindirme.h"

#include <QDebug>
#include <set>

namespace {

// "?,?,?" for n values.
std::string yerTutucular(size_t n)
{
    // Zero gives an empty text, which would leave a bare `in ()`; `gonder` therefore asks only for
    // a list that has entries.
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s;
}

// The user ids of a template's JSON array text; a missing array is empty.
std::optional<std::vector<qint64>> kimlikDizisi(const Json &v)
{
    // An empty vector and nullopt differ: a NULL column names nobody and the sending goes on,
    // while a text that is no array makes `gonder` stop. "[3,7]" gives 3 and 7; a single element
    // without a readable id spoils the whole list.
    std::vector<qint64> ids;
    if (v.is_null())
        return ids;
    if (!v.is_string())
        return std::nullopt;
    // With exceptions switched off a malformed text comes back as a discarded value, so it has to
    // be tested before use.
    const Json dizi = Json::parse(v.get<std::string>(), nullptr, false);
    if (dizi.is_discarded() || !dizi.is_array())
        return std::nullopt;
    for (const Json &e : dizi) {
        const auto id = QevAlan::tamSayi(e);
        if (!id)
            return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

// The parameters are taken by value so that they move into the coroutine's frame. References would
// dangle, because `baslat` returns as soon as the sending first has to wait.
QCoro::Task<void> kapanisiBekle(std::shared_ptr<BllBildirim> bildirim, qint64 modul, std::vector<qint64> kullanicilar,
                                BildirimGonderArgs args)
{
    co_await bildirim->bildirimGonder(modul, std::move(kullanicilar), std::move(args));
}

// Holds its own share of the dialog service, so the message can finish even when the object that
// showed it is gone.
QCoro::Task<void> bildirimGoster(std::shared_ptr<QevDialogService> dialogs, QString baslik, QString mesaj, int sure)
{
    co_await dialogs->snackBar(std::move(baslik), std::move(mesaj), sure);
}

} // namespace

BllBildirim::BllBildirim()
    : BaseRepository("M_BILDIRIM"), m_dialogs(QevDialogService::olustur())
{
}

BllBildirim::~BllBildirim() = default;

QString BllBildirim::ozellikUyarisi()
{
    return QStringLiteral("Lütfen bildirim gönderilmesi için kullanıcı özelliklerini bir kez kaydedin.");
}

void BllBildirim::baslat(qint64 modul, std::vector<qint64> kullaniciIDList, GonderArgs args)
{
    baslat(std::make_shared<BllBildirim>(), modul, std::move(kullaniciIDList), std::move(args));
}

void BllBildirim::baslat(std::shared_ptr<BllBildirim> bildirim, qint64 modul, std::vector<qint64> kullaniciIDList,
                         GonderArgs args)
{
    // The task runs on by itself once dropped; its frame holds the object to the end.
    auto gorev = kapanisiBekle(std::move(bildirim), modul, std::move(kullaniciIDList), std::move(args));
    Q_UNUSED(gorev);
}

// True means that `gonder` reached its end without an error text, which is also the case when the
// recipient query gives no users.
QCoro::Task<bool> BllBildirim::bildirimGonder(qint64 modul, std::vector<qint64> kullaniciIDList, GonderArgs args)
{
    const auto hata = co_await gonder(modul, std::move(kullaniciIDList), std::move(args));
    if (hata)
        qDebug().noquote() << "bildirim gönderilemedi (modül" << modul << "):" << *hata;
    co_return !hata;
}

// When the session can not be read the query runs as for an ordinary user. One manager row without
// a readable ID fails the whole list, so no manager is left out silently.
DbResult<std::vector<qint64>> BllBildirim::getYoneticiIDList() const
{
    std::vector<qint64> ids;
    const auto personel = m_localStorage.storagePersonelGetirMapped();
    if (personel && QevAlan::tamSayi(*personel, "AUTH_ID") == 1)
        return ids;
    // Every manager, not only the first rows of the row limit.
    auto rows = m_kullanici.execRawQuerySelect("select ID from M_USER where AUTH_ID=?", {Json(1)});
    if (!rows)
        return DbResult<std::vector<qint64>>::failure(rows.error());
    for (const Json &r : *rows) {
        const auto id = QevAlan::tamSayi(r, "ID");
        if (!id)
            return DbResult<std::vector<qint64>>::failure(QStringLiteral("yöneticinin kimliği okunamadı"));
        ids.push_back(*id);
    }
    return ids;
}

// Nullopt means the end was reached, a text is the reason for stopping. Nothing is rolled back:
// messages sent and records posted before the error stand, and the recipients after it get
// nothing.
QCoro::Task<std::optional<QString>> BllBildirim::gonder(qint64 modul, std::vector<qint64> kullaniciIDList,
                                                         GonderArgs args)
{
    const auto personel = m_localStorage.storagePersonelGetirMapped();
    if (!personel)
        co_return QStringLiteral("oturumdaki kullanıcı okunamadı");
    const qint64 gonderenID = QevAlan::tamSayi(*personel, "ID").value_or(-1);

    // 1. The templates of the module that name the sender, or one made on the spot.
    Rows sablonlar;
    if (args.turID < 1) {
        // Brackets become commas and the id is searched with a comma on both sides, so that 1 does
        // not match 10 or 11: "[1,10]" turns into ",1,10," and holds ",1,", while "[10,11]" turns
        // into ",10,11," and does not. This counts on arrays stored without blanks between the
        // ids.
        const std::string modulAra = "," + std::to_string(modul) + ",";
        const std::string kullaniciAra = "," + std::to_string(gonderenID) + ",";
        auto rows = getAllWithSpecificQuery(
            "instr(replace(replace(MODUL_JSON_ARRAY,'[',','),']',','),?)>0 and "
            "instr(replace(replace(JVR_CLIENT_JSON_ARRAY,'[',','),']',','),?)>0",
            {Json(modulAra), Json(kullaniciAra)});
        if (!rows)
            co_return rows.error();
        sablonlar = std::move(*rows);
    } else {
        // This stand-alone template has no JVR_CLIENT_JSON_ARRAY, so step 3 finds no ids in it and
        // goes on to the sender's parent or the managers.
        sablonlar.push_back(Json{{"ID", -1}, {"ICERIK", toStd(args.icerik)}, {"BASLIK", toStd(args.baslik)},
                                 {"TUR", args.turID}});
    }

    // 2. The managers, read anew every time.
    auto yoneticiler = getYoneticiIDList();
    // The managers are needed only as the last choice of step 3, yet a failure to read them ends
    // the sending even when the caller named the recipients.
    if (!yoneticiler)
        co_return yoneticiler.error();

    // 3. The recipients when the caller names none.
    std::vector<qint64> alicilar = std::move(kullaniciIDList);
    if (alicilar.empty() && args.salesmanIDList.empty()) {
        // The lists of the templates are joined, and each recipient later gets every template.
        // "[3,7]" and "[7,9]" give 3, 7, 7, 9; the IN query still returns user 7 once.
        for (const Json &s : sablonlar) {
            const auto ids = kimlikDizisi(QevAlan::deger(s, "JVR_CLIENT_JSON_ARRAY"));
            if (!ids)
                co_return QStringLiteral("şablonun alıcı listesi okunamadı");
            alicilar.insert(alicilar.end(), ids->begin(), ids->end());
        }
        if (alicilar.empty()) {
            // The order matters: for a manager without a parent `getYoneticiIDList` answers with
            // an empty list, so the manager has to be chosen before the last branch or nobody
            // would be notified.
            const qint64 ust = QevAlan::tamSayi(*personel, "PARENT_ID").value_or(0);
            if (ust >= 1)
                alicilar.push_back(ust);
            else if (QevAlan::tamSayi(*personel, "AUTH_ID") == 1)
                alicilar.push_back(gonderenID);
            else
                alicilar = *yoneticiler;
        }
    }

    // 4. The recipient users, each once, all of them.
    Rows kullanicilar;
    {
        // Salesman references win when the caller gives both lists. If the chosen list is empty no
        // query runs and the loops below have nothing to do.
        const bool saticiyla = !args.salesmanIDList.empty();
        const std::vector<qint64> &liste = saticiyla ? args.salesmanIDList : alicilar;
        if (!liste.empty()) {
            DbParams params;
            for (qint64 id : liste)
                params.push_back(Json(id));
            std::string sql = "select * from M_USER where ";
            sql += saticiyla ? std::string("SLSMAN_REF") : std::string("ID");
            sql += " in (" + yerTutucular(liste.size()) + ")";
            auto rows = m_kullanici.execRawQuerySelect(sql, params);
            if (!rows)
                co_return rows.error();
            kullanicilar = std::move(*rows);
        }
    }

    // The customer's own SMS or mail goes once per template of this event, however many
    // users receive it.
    std::set<size_t> cariyeGidenler;
    std::unique_ptr<OrtakNative> ortakNative;

    // 5. Each recipient user.
    for (const Json &kullanici : kullanicilar) {
        const qint64 aliciID = QevAlan::tamSayi(kullanici, "ID").value_or(-1);
        Json agac = Yetki::varsayilanAgac();
        // A NULL column, a text that can not be parsed and JSON that is no object all end in the
        // same branch: the default tree stays, and the template loop still runs, so the customer's
        // message and the record are not lost.
        const Json &ozellikMetni = QevAlan::deger(kullanici, "OZELLIK_JSON");
        Json ozellik = ozellikMetni.is_string() ? Json::parse(ozellikMetni.get<std::string>(), nullptr, false)
                                                : Json(nullptr);
        if (ozellik.is_object()) {
            Ortak::propertyAta(agac, ozellik);
        } else {
            // Not awaited, so the notice on the screen does not hold up the sending.
            auto gorev = bildirimGoster(m_dialogs, QStringLiteral("Bilgi"), ozellikUyarisi(), 2000);
            Q_UNUSED(gorev);
        }
        const Json &ozellikler = QevAlan::deger(agac, "KULLANICI_OZELLIK");
        const QString telefon = toQString(QevAlan::metin(ozellikler, "TELEFON").value_or(""));
        const QString mail = toQString(QevAlan::metin(ozellikler, "MAIL").value_or(""));

        // 6. Each template.
        for (size_t i = 0; i < sablonlar.size(); ++i) {
            const Json &sablon = sablonlar[i];
            const Json &icerik = QevAlan::deger(sablon, "ICERIK");
            const Json &baslikDegeri = QevAlan::deger(sablon, "BASLIK");
            // A template lacking its title or content ends the whole sending, not just its own
            // turn.
            if (!icerik.is_string() || !baslikDegeri.is_string())
                co_return QStringLiteral("şablonun başlığı ya da içeriği yok");
            const QString baslik = toQString(baslikDegeri.get<std::string>());

            DinamikSablon::Args doldur;
            doldur.belgeID = args.belgeID;
            doldur.modul = modul;
            // Filling also yields the phone and mail that belong to the document's customer.
            // Either may be empty, and then that send is left out below.
            auto dolu = co_await m_dinamikSablon.sablonHazirla(toQString(icerik.get<std::string>()), doldur);
            if (!dolu)
                co_return QStringLiteral("şablon doldurulamadı");
            const QString mesaj = toQString(QevAlan::metin(*dolu, "mesaj").value_or(""));
            const QString cariTelefon = toQString(QevAlan::metin(*dolu, "telefon").value_or(""));
            const QString cariMail = toQString(QevAlan::metin(*dolu, "mail").value_or(""));
            // Keyed by the template's place in the list, which does not change during the loops.
            // With three users and two templates the users get up to six messages, the customer at
            // most two.
            const bool cariyeGitti = cariyeGidenler.count(i) > 0;

            std::optional<Json> pushIstegi;
            const auto tur = QevAlan::tamSayi(sablon, "TUR");
            if (tur == 1) {
                if (!telefon.isEmpty())
                    co_await smsGonder(mesaj, telefon);
                if (!cariTelefon.isEmpty() && !cariyeGitti) {
                    co_await smsGonder(mesaj, cariTelefon);
                    cariyeGidenler.insert(i);
                }
            } else if (tur == 2) {
                if (!mail.isEmpty())
                    co_await mailGonder(baslik, mesaj, mail);
                if (!cariMail.isEmpty() && !cariyeGitti) {
                    co_await mailGonder(baslik, mesaj, cariMail);
                    cariyeGidenler.insert(i);
                }
            } else if (tur == 3) {
                // Created at the first push and then reused for the remaining recipients; a
                // sending without push never builds it.
                if (!ortakNative)
                    ortakNative = std::make_unique<OrtakNative>();
                pushIstegi = co_await ortakNative->oneSignalBildirimGonder(baslik, mesaj, aliciID, modul);
            }

            // 7. The movement record of this template, whatever its channel.
            co_await setBildirimHareket(baslik, mesaj, aliciID, modul, pushIstegi);
        }
    }
    co_return std::nullopt;
}

QString BllBildirim::smsNumarasi(const QString &telefon)
{
    // Only "+90" with its plus sign is removed; digits 90 elsewhere in the number stay.
    QString n = Ortak::phoneFormat(telefon);
    n.remove(QStringLiteral("+90"));
    return n;
}

QCoro::Task<QString> BllBildirim::smsGonder(QString mesaj, QString telefon, bool orvantaBilgileriIle)
{
    QString kullanici;
    QString sifre;
    QString gonderici;
    if (orvantaBilgileriIle) {
        kullanici = QevDeployment::metinVeyaBos(QevDeployment::SMS_HESAP_KULLANICI_ADI);
        sifre = QevDeployment::metinVeyaBos(QevDeployment::SMS_HESAP_SIFRE);
        gonderici = QevDeployment::metinVeyaBos(QevDeployment::SMS_HESAP_GONDERICI);
    } else {
        // A setting that is missing becomes an empty text and the request still goes out, leaving
        // the refusal to the gateway.
        const Json &ayarlar = Static::ayarlarJsonSistem();
        kullanici = toQString(QevAlan::metin(ayarlar, "TELSAM_KULLANICI_ADI").value_or(""));
        sifre = toQString(QevAlan::metin(ayarlar, "TELSAM_SIFRE").value_or(""));
        gonderici = toQString(QevAlan::metin(ayarlar, "TELSAM_GONDERICI_BILGI").value_or(""));
    }
    Json sorgu = Json::object();
    sorgu["cmd"] = "sendsms";
    sorgu["kullanici"] = toStd(kullanici);
    sorgu["sifre"] = toStd(sifre);
    sorgu["mesaj"] = toStd(mesaj);
    sorgu["baslik"] = toStd(gonderici);
    sorgu["gsm"] = toStd(smsNumarasi(telefon));
    sorgu["nlss"] = "1";
    // Basic authorisation is the Base64 of user, colon and password: "a" and "b" give "a:b" and so
    // "YTpi". The receiver splits at the first colon, so the user name must not contain one.
    const QString yetki = QStringLiteral("Basic ") +
                          QString::fromLatin1((kullanici + QLatin1Char(':') + sifre).toUtf8().toBase64());
    auto gonder = m_http.rawHttpGet(std::move(sorgu), yetki);
    co_return co_await std::move(gonder);
}

Json BllBildirim::mailZarfi(const QString &baslik, const QString &mesaj, const QString &alici)
{
    const Json &ayarlar = Static::ayarlarJsonSistem();
    Json zarf = Json::object();
    zarf["BASLIK"] = toStd(baslik);
    zarf["ICERIK"] = toStd(mesaj);
    zarf["ALICI"] = toStd(alici);
    // The four sender settings are passed on as JSON values, so the port keeps the type it has in
    // the settings.
    zarf["GONDERICI"] = QevAlan::deger(ayarlar, "YANDEX_MAIL");
    zarf["GONDERICI_SIFRE"] = QevAlan::deger(ayarlar, "YANDEX_MAIL_SIFRE");
    zarf["SMTP_ADRES"] = QevAlan::deger(ayarlar, "SMTP_ADRES");
    zarf["SMTP_PORT"] = QevAlan::deger(ayarlar, "SMTP_PORT");
    return zarf;
}

QCoro::Task<void> BllBildirim::mailGonder(QString baslik, QString mesaj, QString alici)
{
    const QString yol = QStringLiteral("/Bildirim/BildirimMailiGonder");
    Json alanlar = Json::object();
    // The form field carries the envelope as JSON text, not as a nested object. The server's reply
    // is awaited but not read.
    alanlar["mail"] = mailZarfi(baslik, mesaj, alici).dump();
    co_await m_http.httpPost(yol, std::move(alanlar));
}

Json BllBildirim::bildirimHareketi(qint64 gonderenID, qint64 aliciID, qint64 modul, const QString &baslik,
                                   const QString &mesaj, const std::optional<Json> &pushIstegi)
{
    // The channel is not among the arguments: TUR_ID is 3 for SMS and mail too, and only JSON_DATA
    // tells a push from the others.
    Json h = Json::object();
    h["GONDEREN_JVR_CLIENT_ID"] = gonderenID;
    h["ALAN_JVR_CLIENT_ID"] = aliciID;
    h["TUR_ID"] = 3;
    h["MODUL_ID"] = modul;
    h["BASLIK"] = toStd(baslik);
    h["ICERIK"] = toStd(mesaj);
    h["DURUMU"] = 0;
    // For push the request itself; otherwise the JSON text of the two characters {}.
    h["JSON_DATA"] = pushIstegi ? pushIstegi->dump() : Json("{}").dump();
    return h;
}

QCoro::Task<void> BllBildirim::setBildirimHareket(QString baslik, QString mesaj, qint64 aliciID, qint64 modul,
                                                  std::optional<Json> pushIstegi)
{
    // The sender is read from the session again, since this method can also be called without
    // `gonder`; -1 stands for a session that can not be read.
    const auto personel = m_localStorage.storagePersonelGetirMapped();
    const qint64 gonderenID = personel ? QevAlan::tamSayi(*personel, "ID").value_or(-1) : -1;
    const QString yol = QStringLiteral("/Bildirim/BildirimHareketEkleNesnel");
    Json alanlar = Json::object();
    alanlar["bildirimHareketJson"] = bildirimHareketi(gonderenID, aliciID, modul, baslik, mesaj, pushIstegi).dump();
    co_await m_http.httpPost(yol, std::move(alanlar));
}

// ---- master-data download -----------------------------------------------------------------

QCoro::Task<DbStatus> BllBildirim::syncBildirimSablonlari(bool showLoading)
{
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http.httpGet(QStringLiteral("/Bildirim/BildirimleriGetirKullaniciBazli"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    // The table is replaced only after the reply has passed both the code check and the list
    // check, so a bad answer leaves the templates of the last download in place.
    if (!TabloIndirme::saklanir(yanit, TabloIndirme::Kosul::Kod1))
        co_return TabloIndirme::saklanmayanYanit(yanit, QStringLiteral("bildirim şablonları"));
    // A reply that is no list of templates is a failed step: the run stops and says so.
    QString hata;
    auto satirlar = TabloIndirme::liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        co_return DbStatus::failure(QStringLiteral("bildirim şablonları: %1").arg(hata));
    if (DbStatus s = TabloIndirme::tabloyuYenile(tablo, *satirlar); !s)
        co_return DbStatus::failure(QStringLiteral("bildirim şablonları kaydedilemedi: %1").arg(s.error()));
    co_return DbStatus();
}
