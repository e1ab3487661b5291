/*
 * Sends the decision on an order to the server and tells the user how it went. Sending an order on
 * for approval has its own request, while the other decisions write the code into the order's
 * STATUS and save the whole order. Notifications start after the server has accepted. The
 * coroutines take shared copies of the HTTP and dialog objects before their first wait, and hold
 * the context in a guarded pointer, since both the object and the screen can vanish meanwhile. The
 * result is true when the server accepted the request.
 */
#include "siparisonaylamaback.h"

#include "business/bllbildirim.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Order approval, as the notification list knows it.
constexpr qint64 kSiparisOnayModulu = 6;
// The longest reason the ERP keeps.
constexpr int kRetSebebiUzunlugu = 123;

} // namespace

SiparisOnaylamaBack::SiparisOnaylamaBack()
    : m_http(std::make_shared<QevHttp>()), m_localStorage(std::make_unique<QevLocalStorage>()),
      m_dialogs(QevDialogService::olustur())
{
}

SiparisOnaylamaBack::~SiparisOnaylamaBack() = default;

QCoro::Task<bool> SiparisOnaylamaBack::belgeKaydetPratik(int kod, Json siparis, QObject *context, bool guncelleme)
{
    // For example, code 4 from the approve button becomes STATUS 4 in this call's own copy of the
    // order, and belgeKaydet saves it.
    if (kod != kOnayaGonder) {
        siparis["STATUS"] = kod;
        auto yaz = belgeKaydet(std::move(siparis), context, guncelleme);
        co_return co_await std::move(yaz);
    }

    // Held by the task, so the answer is told even when this object is gone by then.
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    QPointer<QObject> ctx(context);
    // Without a stored user, or one with no PARENT_ID, the superior is sent as -1.
    const Json kullanici = m_localStorage->storagePersonelGetirMapped().value_or(Json{{"ID", -1}});
    const qint64 yetkili = QevAlan::tamSayiMetinDahil(kullanici, "PARENT_ID").value_or(-1);
    Json form = Json::object();
    form["yetkiliID"] = std::to_string(yetkili);
    form["kaynakRef"] = std::to_string(QevAlan::tamSayiMetinDahil(siparis, "LOGICALREF").value_or(0));
    form["islemTuru"] = "1";
    auto istek = http->httpPost(QStringLiteral("/Kullanici/YetkiliOnayaGonder"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    // The answer 1 means accepted and 2 that the order was sent before. A reply without a number
    // leaves the optional empty, which equals neither, so it ends in the general error message.
    const std::optional<qint64> cevap = QevAlan::tamSayiMetinDahil(sonuc.SonucJSON);
    if (cevap == 1) {
        auto bilgi = dialogs->showAlert(ctx.data(), Static::getLangData("bilgi"), Static::getLangData("talep_gonderildi"),
                                        false);
        co_await std::move(bilgi);
        // No recipients: the templates, else the superior, else the managers hear of it.
        BllBildirim::baslat(kSiparisOnayModulu, {});
        co_return true;
    }
    const char *mesaj = cevap == 2 ? "daha_once_onaya_gonderilmis" : "islem_hata";
    auto uyari = dialogs->showAlert(ctx.data(), Static::getLangData("uyari"), Static::getLangData(mesaj), false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<bool> SiparisOnaylamaBack::belgeKaydet(Json siparis, QObject *context, bool guncelleme)
{
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    QPointer<QObject> ctx(context);

    // Stays empty unless an update is being rejected; it is then sent as an empty text.
    QString aciklama;
    if (guncelleme && QevAlan::tamSayiMetinDahil(siparis, "STATUS") == kReddet) {
        // The new version of the order is saved already: without the old one's rejection
        // both would stay live in the ERP, so the question stands until it is answered.
        while (true) {
            auto soru = retSebebiSor(ctx.data());
            const std::optional<QString> sebep = co_await std::move(soru);
            // An empty text gets the warning and the question again. No answer at all gets the
            // warning once and ends the call with false, before anything is sent.
            if (sebep && !sebep->isEmpty()) {
                aciklama = *sebep;
                break;
            }
            auto uyari = dialogs->showAlert(ctx.data(), QStringLiteral("Uyarı"),
                                            QStringLiteral("Ret sebebini belirtmeniz gerekmektedir."), false);
            co_await std::move(uyari);
            if (!sebep)
                co_return false;
        }
    }

    Json form = Json::object();
    // The order goes as one JSON text inside the form, with the STATUS that the caller has set.
    form["logo_siparis_json"] = siparis.dump();
    form["onay_ret_aciklama"] = toStd(aciklama);
    auto istek = http->httpPost(QStringLiteral("/Belge/LogoSiparisEkleGuncelle"), std::move(form));
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!sonuc.basarili()) {
        auto uyari = dialogs->showAlert(ctx.data(), Static::getLangData("uyari"), Static::getLangData("islem_hata"),
                                        false);
        co_await std::move(uyari);
        co_return false;
    }
    // The order's salesman hears of the decision; a row without one notifies nobody
    // (an empty list would let the templates choose other people).
    if (const auto satici = QevAlan::tamSayiMetinDahil(siparis, "SALESMANREF"))
        BllBildirim::baslat(kSiparisOnayModulu, {*satici});
    auto bilgi = dialogs->showAlert(ctx.data(), Static::getLangData("uyari"),
                                    Static::getLangData("islem_basariyla_tamamlandi"), false);
    co_await std::move(bilgi);
    co_return true;
}

// Returns no value when the modal closes with something other than a text, and an empty string
// when the user confirms an empty field. belgeKaydet treats the two differently, so they must stay
// apart.
QCoro::Task<std::optional<QString>> SiparisOnaylamaBack::retSebebiSor(QObject *context)
{
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto soru = dialogs->showPageInModal(context, retSebebiIcerigi(), false);
    const Json cevap = co_await std::move(soru);
    if (!cevap.is_string())
        co_return std::nullopt;
    co_return toQString(cevap.get<std::string>());
}

QWidget *SiparisOnaylamaBack::retSebebiIcerigi()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("retSebebiSorusu"));
    w->setMinimumWidth(320);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(24, 20, 24, 24);
    v->addWidget(QwUI::etiket(QStringLiteral("baslik"), QStringLiteral("Açıklama"),
                              QStringLiteral("font-size:18px;font-weight:600;")));
    v->addWidget(QwUI::etiket(QStringLiteral("mesaj"), QStringLiteral("Lütfen ret sebebini belirtiniz.")));
    QwInputField::Secenekler s;
    s.maxLines = 1;
    auto *alan = new QwInputField(s);
    alan->setObjectName(QStringLiteral("retSebebi"));
    // The limit applies while typing, so a longer reason is cut in the field and not at the
    // server.
    alan->lineEdit()->setMaxLength(kRetSebebiUzunlugu);
    v->addWidget(alan);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    auto *tamam = new QPushButton(Static::getLangData("tamam"));
    tamam->setObjectName(QStringLiteral("tamam"));
    tamam->setFlat(true);
    tamam->setCursor(Qt::PointingHandCursor);
    dugmeler->addWidget(tamam);
    v->addLayout(dugmeler);
    // The text becomes the modal's result, which retSebebiSor is waiting for. Outside a modal
    // there is no route and the click does nothing.
    QObject::connect(tamam, &QPushButton::clicked, w, [w, alan] {
        if (QwModalRoute *r = QwModalRoute::of(w))
            r->kapat(Json(toStd(alan->lineEdit()->text())));
    });
    // Enter goes through the button, so both ways of confirming share one path.
    QObject::connect(alan->lineEdit(), &QLineEdit::returnPressed, tamam, &QPushButton::click);
    return w;
}
