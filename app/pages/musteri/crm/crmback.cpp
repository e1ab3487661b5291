/*
 * Sends the visit and activity calls to the server, filters their replies and builds the widgets
 * of a visit list. crmKayitlari is the widest path: it fetches through crmKayitlariGetir, which
 * turns a failed read of crmKayitlariOku into an empty list, narrows the records to the wanted
 * kinds and has ziyaretSatiri draw them. The rows are independent of the object that drew them:
 * their handlers make their own CrmBack when used and hold the page through a QPointer. Deleting
 * from a row goes through ziyaretSilSor, which calls degisti so that the owner can reload. Both
 * save calls end in kaydet, where result code 1 alone counts as saved.
 */
#include "crmback.h"

#include "business/bllbildirim.h"
#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwekranikonu.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"
#include "ziyaretdetaypage.h"

#include <QColor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A value that cannot be read as a whole number is in no list, so a record lacking the field is
// filtered out. An empty list matches nothing; it does not mean "no filter".
bool icinde(const std::vector<qint64> &liste, const Json &deger)
{
    const std::optional<qint64> d = QevAlan::tamSayiMetinDahil(deger);
    return d && std::find(liste.begin(), liste.end(), *d) != liste.end();
}

} // namespace

CrmBack::CrmBack() : m_http(std::make_unique<QevHttp>()) {}

// Defined here and not in the header, because the unique_ptr member needs the complete QevHttp
// type to delete it and the header only declares that class.
CrmBack::~CrmBack() = default;

QString CrmBack::tarihMetni(const QevDateTime &an) { return QString::fromStdString(an.toSqlText()); }

QString CrmBack::varsayilanKullanici()
{
    // With no stored user the lookup runs on an empty object. AUTH_ID then has no value, which
    // does not equal 1, so the all-users "-1" is not given.
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    if (QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID") == 1)
        return QStringLiteral("-1");
    return QevAlan::duzMetin(kullanici, "CLIENT_SLSMAN_REF");
}

QCoro::Task<std::vector<Json>> CrmBack::crmKayitlariGetir(QevDateTime tarih1, QevDateTime tarih2,
                                                          std::vector<qint64> durumlar, qint64 cariId,
                                                          CrmGetirArgs args)
{
    auto okuma = crmKayitlariOku(tarih1, tarih2, std::move(durumlar), cariId, std::move(args));
    std::optional<std::vector<Json>> kayitlar = co_await std::move(okuma);
    // A failed read and a read without matches look the same from here on; a caller that must keep
    // them apart uses crmKayitlariOku.
    co_return kayitlar ? std::move(*kayitlar) : std::vector<Json>{};
}

QCoro::Task<std::optional<std::vector<Json>>> CrmBack::crmKayitlariOku(QevDateTime tarih1, QevDateTime tarih2,
                                                                       std::vector<qint64> durumlar, qint64 cariId,
                                                                       CrmGetirArgs args)
{
    Json form = Json::object();
    form["tarih1"] = toStd(tarihMetni(tarih1));
    form["tarih2"] = toStd(tarihMetni(tarih2));
    // Numbers travel as text in the form: customer 42 is sent as "42", and -1 as "-1".
    form["cariID"] = std::to_string(cariId);
    form["kullaniciID"] = args.kullaniciID ? std::to_string(*args.kullaniciID) : toStd(varsayilanKullanici());
    form["aranan"] = toStd(args.aranan);
    // The server is not asked to filter by status. The request carries the same value whatever
    // `durumlar` holds, and the loop over the reply does the filtering.
    form["sonDurum"] = "-1";
    const QString yol = QStringLiteral("/Musteri/ZiyaretGetir");
    const IslemSonucu cevap = co_await m_http->httpPost(yol, std::move(form));
    // Nothing is returned for a reply without a list, while an empty list passes and gives an
    // empty vector. Callers rely on that difference to recognise a failure.
    if (!cevap.SonucJSON.is_array())
        co_return std::nullopt;
    std::vector<Json> kayitlar;
    for (const Json &k : cevap.SonucJSON)
        if (k.is_object() && icinde(durumlar, QevAlan::deger(k, "SON_DURUM")))
            kayitlar.push_back(k);
    co_return kayitlar;
}

// Keeps the records whose TUR_ID is listed. With turler {1, 3} and records of kinds 1, 2, 3, 1 the
// result is 1, 3, 1; with empty turler nothing is left.
std::vector<Json> CrmBack::turSuz(const std::vector<Json> &kayitlar, const std::vector<qint64> &turler)
{
    std::vector<Json> kalan;
    for (const Json &k : kayitlar)
        if (icinde(turler, QevAlan::deger(k, "TUR_ID")))
            kalan.push_back(k);
    return kalan;
}

QCoro::Task<QWidget *> CrmBack::crmKayitlari(QObject *context, CrmListeArgs args, std::vector<Json> *cizilen)
{
    // The page can be destroyed during the request. The QPointer turns null then, whereas the raw
    // `context` would dangle.
    QPointer<QObject> ctx(context);
    CrmGetirArgs g;
    g.aranan = args.aranan;
    g.kullaniciID = args.kullaniciID;
    auto istek = crmKayitlariGetir(args.tarih1, args.tarih2, args.durumlar, args.cariId, g);
    const std::vector<Json> kayitlar = turSuz(co_await std::move(istek), args.turler);
    // Nothing of this object is touched from here: its owner may be gone.
    if (!ctx)
        co_return nullptr;
    // Made without a parent, and only after the context check, so an abandoned request leaves no
    // widget behind.
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("ziyaretListesi"));
    auto *kolon = new QVBoxLayout(liste);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    for (size_t i = 0; i < kayitlar.size(); ++i) {
        QWidget *satir = ziyaretSatiri(context, kayitlar[i], args);
        satir->setObjectName(QStringLiteral("ziyaret%1").arg(i));
        kolon->addWidget(satir);
        kolon->addWidget(QwUI::ayrac());
    }
    kolon->addStretch(1);
    // Written just before the return, so `cizilen` must stay valid for the whole request. It is
    // left untouched when the context has gone.
    if (cizilen)
        *cizilen = kayitlar;
    co_return liste;
}

quint32 CrmBack::durumRengi(const Json &durumId)
{
    const Json &durumlar = QevAlan::deger(Static::staticListe(), "ZIYARET_DURUM_TURLERI");
    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(durumId);
    // The first entry with this ID and a readable COLOR wins; an entry without a colour is passed
    // over and the search goes on. The cast keeps the low 32 bits, so 4294198070 and -769226 both
    // give 0xFFF44336.
    if (durumlar.is_array() && id)
        for (const Json &d : durumlar)
            if (QevAlan::tamSayi(d, "ID") == id)
                if (const auto renk = QevAlan::tamSayi(d, "COLOR"))
                    return quint32(*renk);
    return 0xFF9E9E9Eu;
}

// Tries the full date-time first, then a plain date, and finally hands back the stored text as it
// is. "2024-03-05" read as a plain date with "dd/MM/yyyy HH:mm" gives "05/03/2024 00:00".
QString CrmBack::tarihGoster(const Json &kayit, const QString &desen)
{
    const QString metin = QevAlan::duzMetin(kayit, "TARIH");
    if (const auto an = QevDateTime::fromIso(toStd(metin)))
        return an->toQDateTime().toString(desen);
    // A day alone counts from its midnight.
    const QDate gun = QDate::fromString(metin, Qt::ISODate);
    return gun.isValid() ? gun.startOfDay().toString(desen) : metin;
}

QWidget *CrmBack::ziyaretSatiri(QObject *context, const Json &kayit, const CrmListeArgs &args)
{
    auto *yuz = new QWidget;
    yuz->setAutoFillBackground(true);
    auto *h = new QHBoxLayout(yuz);
    h->setContentsMargins(12, 8, 4, 8);
    auto *nokta = new QLabel;
    nokta->setObjectName(QStringLiteral("durumRengi"));
    nokta->setFixedSize(16, 16);
    const QColor renk = QColor::fromRgba(durumRengi(QevAlan::deger(kayit, "SON_DURUM")));
    nokta->setProperty("renk", renk.name());
    // The radius is half of the fixed 16 pixels, which makes the square label a circle; change
    // both together. name() yields "#rrggbb", so the alpha byte of the status colour is dropped.
    nokta->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;").arg(renk.name()));
    h->addWidget(nokta);
    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(
        QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(kayit, "BASLIK"), QStringLiteral("font-weight:600;")));
    const QString gri = QStringLiteral("color:#757575;");
    if (args.unvan)
        v->addWidget(QwUI::etiket(QStringLiteral("cari"),
                                  QevAlan::duzMetin(kayit, "CARI_KODU") + QStringLiteral(" - ") +
                                      QevAlan::duzMetin(kayit, "CARI_UNVAN"),
                                  gri));
    v->addWidget(QwUI::etiket(QStringLiteral("alt"),
                              tarihGoster(kayit, QStringLiteral("dd/MM/yy HH:mm")) + QStringLiteral("  |  ") +
                                  QevAlan::duzMetin(kayit, "CLIENT_NAME"),
                              gri));
    h->addLayout(v, 1);
    QToolButton *kisi = QwUI::ikonDugmesi(QStringLiteral("cariButonu"),
                                          QwEkranIkonu::ikon(QStringLiteral("person"), QColor::fromRgba(Static::renkGetir().value), 24), QString::fromUtf8("Müşteri seç"));
    h->addWidget(kisi);

    const qint64 cariId = QevAlan::tamSayiMetinDahil(kayit, "CARI_ID").value_or(-1);
    const qint64 id = QevAlan::tamSayiMetinDahil(kayit, "ID").value_or(-1);
    // Copied out because `args` is a reference and the handlers run long after this method has
    // returned.
    const std::function<void()> degisti = args.degisti;
    QPointer<QObject> ctx(context);
    QObject::connect(kisi, &QToolButton::clicked, yuz, [ctx, cariId] {
        if (!ctx)
            return;
        auto back = std::make_shared<CrmBack>();
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine's frame. Captures would live in the temporary lambda object and be gone
        // when the coroutine resumes. The shared pointer in the frame keeps the CrmBack alive
        // until the detail page is left.
        [[maybe_unused]] auto g = [](std::shared_ptr<CrmBack> b, qint64 ref, QObject *c) -> QCoro::Task<void> {
            co_await b->cariDetayMetod(ref, c);
        }(back, cariId, ctx.data());
    });

    QwSlidableListView::Secenekler s;
    s.rows = {kayit};
    s.child = yuz;
    QwSlidableAction sil;
    sil.buttonID = QStringLiteral("btnSil");
    sil.label = Static::getLangData("sil");
    sil.icon = QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::white, 24);
    sil.color = QColor(0xF4, 0x43, 0x36);
    s.endActions = {sil};
    s.onTap = [ctx, degisti](const Json &row) {
        if (!ctx)
            return;
        [[maybe_unused]] auto g = [](QPointer<QObject> c, Json r, std::function<void()> d) -> QCoro::Task<void> {
            auto *detay = new ZiyaretDetayPage(std::move(r));
            auto acilis = Ortak::navPush(c.data(), detay);
            co_await std::move(acilis);
            // Runs once the detail page has been left, whether or not anything was changed there,
            // provided the page under it still exists.
            if (c && d)
                d();
        }(ctx, row, degisti);
    };
    s.onButton = [ctx, id, degisti](const Json &, const QString &buttonID) {
        if (!ctx || buttonID != QLatin1String("btnSil"))
            return;
        [[maybe_unused]] auto g = [](QPointer<QObject> c, qint64 ziyaret, std::function<void()> d) -> QCoro::Task<void> {
            // Lives in the coroutine's frame, so it outlasts both the question and the delete
            // request.
            CrmBack back;
            co_await back.ziyaretSilSor(c.data(), ziyaret, std::move(d));
        }(ctx, id, degisti);
    };
    return new QwSlidableListView(std::move(s));
}

QCoro::Task<qint64> CrmBack::ziyaretSil(qint64 ziyaretId)
{
    Json form = Json::object();
    form["ziyaretID"] = std::to_string(ziyaretId);
    const QString yol = QStringLiteral("/Musteri/ZiyaretSil");
    const IslemSonucu cevap = co_await m_http->httpPost(yol, std::move(form));
    co_return cevap.Sonuc.value_or(99);
}

QCoro::Task<void> CrmBack::ziyaretSilSor(QObject *context, qint64 ziyaretId, std::function<void()> degisti)
{
    QPointer<QObject> ctx(context);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString baslik = Static::getLangData("uyari");
    const QString soru = Static::getLangData("silme_sor");
    const bool evet = co_await dialogs->showAlert(context, baslik, soru, true);
    // The page is checked again after each wait. If it goes while the question is open, nothing is
    // deleted; if it goes during the request, the deletion stands but neither the notice nor
    // `degisti` follows.
    if (!evet || !ctx)
        co_return;
    const qint64 sonuc = co_await ziyaretSil(ziyaretId);
    if (sonuc != 1 || !ctx)
        co_return;
    // The notice is not awaited, so the list reloads at once and does not wait for the notice to
    // end.
    [[maybe_unused]] auto bildirim =
        dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000);
    if (degisti)
        degisti();
}

QCoro::Task<void> CrmBack::cariDetayMetod(qint64 cariId, QObject *context)
{
    // The customer is read from the local table, with no wait before `context` is used; that is
    // why a plain pointer is enough here. A failed read, no match and an unknown page name all end
    // without opening anything.
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", cariId}};
    a.take = 1;
    const auto satirlar = BllCariKart().getAll(a);
    if (!satirlar || satirlar->empty())
        co_return;
    const Json argumanlar{{"cari", satirlar->front()}, {"tab", 0}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("MusteriDetayPage"), argumanlar);
    if (!sayfa)
        co_return;
    auto acilis = Ortak::navPush(context, sayfa);
    co_await std::move(acilis);
}

QCoro::Task<qint64> CrmBack::kaydet(QString yol, const char *alan, Json kayit)
{
    Json form = Json::object();
    // The record goes as JSON text inside one form field, not as nested form data. `alan` is used
    // before the first wait, and both callers pass a literal.
    form[alan] = kayit.dump();
    const IslemSonucu cevap = co_await m_http->httpPost(yol, std::move(form));
    const qint64 sonuc = cevap.Sonuc.value_or(99);
    // Only what was saved is announced.
    if (sonuc == 1)
        BllBildirim::baslat(8, {});
    co_return sonuc;
}

QCoro::Task<qint64> CrmBack::ziyaretEkleGuncelle(Json ziyaret)
{
    // Hands on the task of kaydet without being a coroutine itself. That works because kaydet
    // takes the path and the record by value, so the task refers to nothing local to this call.
    return kaydet(QStringLiteral("/Musteri/ZiyaretEkle"), "ziyaret", std::move(ziyaret));
}

QCoro::Task<qint64> CrmBack::ziyaretDetayEkleGuncelle(Json detay)
{
    return kaydet(QStringLiteral("/Musteri/ZiyaretDetayEkle"), "ziyaretDetay", std::move(detay));
}

QCoro::Task<std::optional<Json>> CrmBack::ziyaretDetayGetir(qint64 ziyaretId)
{
    Json form = Json::object();
    form["ziyaretID"] = std::to_string(ziyaretId);
    const QString yol = QStringLiteral("/Musteri/ZiyaretDetayGetir");
    const IslemSonucu cevap = co_await m_http->httpPost(yol, std::move(form));
    // An empty list is a valid answer, a visit without activities, and is returned as such; a
    // reply of another shape gives nothing, so the caller can keep what it already shows.
    if (!cevap.SonucJSON.is_array())
        co_return std::nullopt;
    co_return cevap.SonucJSON;
}

QCoro::Task<Json> CrmBack::ziyaretDetaySablonGetir()
{
    const QString yol = QStringLiteral("/Musteri/ZiyaretSablonGetir");
    const IslemSonucu cevap = co_await m_http->httpPost(yol);
    // Unlike ziyaretDetayGetir, a failure cannot be told from an empty list here; the caller can
    // loop over the result without checking its type.
    co_return cevap.SonucJSON.is_array() ? cevap.SonucJSON : Json::array();
}
