/*
 * Edits one record in a form and posts it back whole. m_kayit holds the record: the code field
 * writes into it on each change, while a picked item waits in m_urun and gives its LOGICALREF to
 * the record only when saving. With a list row, bilgileriDoldur replaces the default record by the
 * one from the server; without a row the default record is edited and saved. A failed load sets
 * m_yuklenemedi, which blocks saving for the rest of the page's life.
 */
#include "tarloyonetimpage.h"

#include "business/bllstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString hataMetni() { return QString::fromUtf8("İşlem sırasında hata oluştu."); }
} // namespace

// The record the form starts from, and the one saved for a new matching once the code and the item
// are filled in. A loaded record replaces it whole, so these values are not merged into it.
Json TarloYonetimPage::varsayilanKayit()
{
    return Json{{"ID", -1}, {"ENTEGRASYON_KOD", ""}, {"KAYNAK_REF", -1}, {"ENTEGRASYON_TUR", 1},
                {"ENTEGRASYON_FIRMA_ID", -1}};
}

QWidget *TarloYonetimPage::argumanlardan(const Json &a) { return new TarloYonetimPage(QevAlan::deger(a, "satir")); }

// Anything but an object becomes a null m_satir, which stands for a new record. m_satir is set in
// the initializer list because baslik() reads it while the widgets are built.
TarloYonetimPage::TarloYonetimPage(Json satir, QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_satir(satir.is_object() ? std::move(satir) : Json()),
      m_kayit(varsayilanKayit())
{
    setObjectName(QStringLiteral("TarloYonetimPage"));
    setMinimumWidth(380);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(baslik()));
    auto *icerik = new QVBoxLayout;
    icerik->setContentsMargins(16, 16, 16, 16);
    icerik->setSpacing(12);
    m_kod = new QwTextController(QString(), this);
    QwInputField::Secenekler s;
    s.controller = m_kod;
    s.labeltext = QStringLiteral("Entegrasyon kodu");
    s.fieldIcon = QwUI::ikonDugmesi(QStringLiteral("kodIkonu"), QwEkranIkonu::ikon(QStringLiteral("sync"), QwTema::anaRenk()), QStringLiteral("Entegrasyon kodu"));
    s.onChange = [this](const QString &t) { m_kayit["ENTEGRASYON_KOD"] = toStd(t); };
    auto *kod = new QwInputField(s);
    kod->setObjectName(QStringLiteral("kodAlani"));
    icerik->addWidget(kod);

    auto *urun = new QwDokunmaAlani([this] { QevGorev::baslat(urunSecmeSayfasi()); });
    urun->setObjectName(QStringLiteral("urunSatiri"));
    auto *uh = new QHBoxLayout(urun);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("category"), QwTema::anaRenk()).pixmap(24, 24));
    uh->addWidget(ikon);
    auto *us = new QVBoxLayout;
    m_urunAdi = QwUI::etiket(QStringLiteral("urunAdi"), QString(), QStringLiteral("font-weight:600;"));
    m_urunKodu = QwUI::etiket(QStringLiteral("urunKodu"), QString(), QStringLiteral("color:grey;"));
    us->addWidget(m_urunAdi);
    us->addWidget(m_urunKodu);
    uh->addLayout(us, 1);
    icerik->addWidget(urun);
    v->addLayout(icerik);
    v->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 16, 16, 16);
    alt->addStretch(1);
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 28),
                                 QStringLiteral("Kaydet"));
    m_kaydet->setFixedSize(56, 56);
    // The radius of 28 is half of the fixed size of 56, which makes the button a circle.
    m_kaydet->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(tarloYonetimMetod()); });
    alt->addWidget(m_kaydet);
    v->addLayout(alt);
    // Drawn once at the start so that the prompt to pick an item shows for a new record and while
    // a row's record is still loading.
    urunCiz();

    if (m_satir.is_object())
        QevGorev::baslat(bilgileriDoldur());
}

TarloYonetimPage::~TarloYonetimPage() = default;

// Taken from the list row, not from m_kayit or m_urun, so picking another item does not change the
// title.
QString TarloYonetimPage::baslik() const
{
    if (m_satir.is_object())
        return toQString(QevAlan::metin(m_satir, "URUN_ADI").value_or(std::string()));
    return QStringLiteral("Yeni kayıt");
}

// Must be called after each change of m_urun; the labels do not follow it by themselves.
void TarloYonetimPage::urunCiz()
{
    if (m_urun.is_object()) {
        m_urunAdi->setText(QevAlan::duzMetin(QevAlan::deger(m_urun, "NAME")));
        m_urunKodu->setText(QevAlan::duzMetin(QevAlan::deger(m_urun, "CODE")));
    } else {
        m_urunAdi->setText(QString::fromUtf8("Ürün seçmek için dokunun"));
        m_urunKodu->clear();
    }
}

QCoro::Task<void> TarloYonetimPage::bilgileriDoldur()
{
    QPointer<TarloYonetimPage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["id"] = toStd(QevAlan::duzMetin(QevAlan::deger(m_satir, "ID")));
    auto istek = http->httpPost(QStringLiteral("/NivroFirmaEntegrasyon/FirmaEslestirmeGetirID"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_object()) {
        // Saving the default record now would add a second matching for this code.
        m_yuklenemedi = true;
        // Listeners hear of the end of the load before the alert opens, not after the user has
        // closed it.
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    m_kayit = sonuc.SonucJSON;
    // The record is replaced first, so if the field reports this change, it is written into the
    // loaded record and not into the default one.
    m_kod->setText(toQString(QevAlan::metin(m_kayit, "ENTEGRASYON_KOD").value_or(std::string())));
    // Cleared before the lookup: when the item's card is not found, the form shows the prompt,
    // while m_kayit keeps its KAYNAK_REF.
    m_urun = Json();
    if (const auto kaynak = QevAlan::tamSayiMetinDahil(m_kayit, "KAYNAK_REF")) {
        RepositoryGetAllArgs a;
        a.entity = Json{{"LOGICALREF", *kaynak}};
        if (auto r = BllStokKarti().getAll(a); r && !r->empty())
            m_urun = r->front();
    }
    urunCiz();
    Q_EMIT yuklendi();
}

QCoro::Task<void> TarloYonetimPage::urunSecmeSayfasi()
{
    QPointer<TarloYonetimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"cokluSecimModu", false}, {"sayfaModu", 1}, {"belgeTuru", 1}};
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("StokListePage"), a);
    const Json secilen = co_await std::move(modal);
    // Closing the picker without a choice gives no object, and the item shown before stays.
    if (!self || !secilen.is_object())
        co_return;
    m_urun = secilen;
    urunCiz();
}

QCoro::Task<void> TarloYonetimPage::tarloYonetimMetod()
{
    // A click while a save is running is dropped, otherwise the same record would be posted twice.
    if (m_kaydediliyor)
        co_return;
    QPointer<TarloYonetimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    if (m_yuklenemedi) {
        auto uyari = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), hataMetni(), false);
        co_await std::move(uyari);
        co_return;
    }
    m_kaydediliyor = true;
    // Without an item in m_urun the record's KAYNAK_REF goes back as it is: the loaded reference,
    // or -1 for a new record.
    if (m_urun.is_object())
        m_kayit["KAYNAK_REF"] = QevAlan::deger(m_urun, "LOGICALREF");
    Json form = Json::object();
    // The whole record travels as JSON text in a single form field, including the loaded fields
    // this form does not show.
    form["firmaEslestirmeJson"] = m_kayit.dump();
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/NivroFirmaEntegrasyon/EslestirmeEkle"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Released before the result is judged, so the user can try again after a failure.
    m_kaydediliyor = false;
    if (sonuc.basarili()) {
        Q_EMIT kapandi(Json(true));
        // The page closes itself only when it sits in a modal route; elsewhere the kapandi signal
        // alone reports the save.
        if (QwModalRoute *r = QwModalRoute::of(this))
            r->kapat(Json(true));
        co_return;
    }
    auto uyari = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), hataMetni(), false);
    co_await std::move(uyari);
}
