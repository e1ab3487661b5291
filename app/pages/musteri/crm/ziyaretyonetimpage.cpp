/*
 * Edits one visit record and supplies the header, field, check and closing helpers that the
 * activity form uses too. The record is held through a shared pointer, so what is typed lands in
 * the caller's own object at once, before any saving. The chosen customer is kept apart in m_cari,
 * and a choice made in the form enters the record only when kaydet runs. ciz rebuilds all the
 * fields from these two, so it can be called at any time. kaydet checks, sends a copy and closes
 * the form on the answer 1.
 */
#include "ziyaretyonetimpage.h"

#include "business/bllcarikart.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "crmback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmodalroute.h"
#include "ui/qwselectbox.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "classes/qevnavigatorstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

QLabel *etiket(const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setStyleSheet(QStringLiteral("color:#616161;"));
    return l;
}

std::string simdi() { return QevDateTime::now().toSqlText(); }

} // namespace

// ---- shared by the two forms -------------------------------------------------------------

QWidget *ZiyaretYonetimPage::formBasligi(const QString &metin, QLabel *&baslik, QToolButton *&kaydet)
{
    // The title and the save button go back through the two reference parameters. The caller has
    // to connect the button itself; both widgets belong to the returned bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("formBasligi"));
    bar->setAutoFillBackground(true);
    // The style is tied to the object name, so the colour does not spread to the label and the
    // button inside.
    bar->setStyleSheet(QStringLiteral("#formBasligi{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 8, 0);
    baslik = QwUI::baslikCubugu(metin);
    h->addWidget(baslik, 1);
    kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24),
                               Static::getLangData("kaydet"));
    h->addWidget(kaydet);
    return bar;
}

// The picker's value may hold something other than a date, or an invalid one. The current time is
// then used, so the record never gets an empty TARIH from here.
std::string ZiyaretYonetimPage::tarihDegeri(const QwTarihGirdisi &secilen)
{
    if (const QDateTime *gun = std::get_if<QDateTime>(&secilen); gun && gun->isValid())
        return QevDateTime::fromQDateTime(*gun).toSqlText();
    return simdi();
}

QWidget *ZiyaretYonetimPage::metinAlani(const QString &ad, const QString &deger, const QString &baslik, int satir,
                                        std::function<void(const QString &)> degisti)
{
    QwInputFieldV2::Secenekler s;
    s.initialValue = deger;
    s.formDesign = true;
    s.label = etiket(baslik);
    // Equal limits fix the height: 1 makes a single line, 5 a box that stays five lines high.
    s.maxLines = satir;
    s.minLines = satir;
    s.onChanged = std::move(degisti);
    auto *f = new QwInputFieldV2(s);
    f->setObjectName(ad);
    return f;
}

QWidget *ZiyaretYonetimPage::tarihAlani(const Json &kayit, std::function<void(const std::string &)> degisti)
{
    QwDateTime::Secenekler t;
    const auto an = QevDateTime::fromIso(toStd(QevAlan::duzMetin(kayit, "TARIH")));
    // A missing or unreadable TARIH shows today's date. The record itself is not changed until the
    // user picks a day.
    t.date = an ? an->date() : QDate::currentDate();
    auto *baslik = new QLabel(Static::getLangData("tarih"));
    baslik->setStyleSheet(QStringLiteral("font-weight:600;"));
    t.title = baslik;
    // The picker's raw value is turned into SQL text here, so both forms receive a string ready to
    // store.
    t.onChange = [degisti = std::move(degisti)](const QwTarihGirdisi &g) { degisti(tarihDegeri(g)); };
    auto *tarih = new QwDateTime(t);
    tarih->setObjectName(QStringLiteral("tarih"));
    return tarih;
}

void ZiyaretYonetimPage::formuKapat(QWidget *form)
{
    // The form can stand in a modal or on the navigator. The modal is tried first, and the return
    // keeps a page below it from being popped as well. With neither around it nothing happens.
    if (QwModalRoute *r = QwModalRoute::of(form)) {
        r->kapat(Json());
        return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(form))
        nav->pop();
}

std::optional<QString> ZiyaretYonetimPage::eksikAlan(const Json &kayit, bool ziyaretMi)
{
    // The order is part of the logic: the two entries both forms need come first, and the visit's
    // own fields follow.
    const std::pair<const char *, const char *> zorunlu[] = {
        {"BASLIK", "lutfen_konu_belirtiniz"},
        {"ICERIK", "lutfen_icerik_belirtiniz"},
        {"GORUSULEN_YETKILI", "lutfen_yetkili_belirtiniz"},
        {"GORUSULEN_YETKILI_GSM", "Lütfen telefon numarası belirtiniz."},
    };
    // For an activity the loop stops after BASLIK and ICERIK. With a filled subject and an empty
    // text it returns at i = 1 with the message for the text; later gaps are not reported until
    // this one is filled.
    const size_t kac = ziyaretMi ? 4 : 2;
    for (size_t i = 0; i < kac; ++i)
        if (QevAlan::duzMetin(kayit, zorunlu[i].first).isEmpty())
            return Static::getLangData(zorunlu[i].second);
    return std::nullopt;
}

// ---- the visit form -----------------------------------------------------------------------

Json ZiyaretYonetimPage::yeniZiyaret()
{
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // CARI_ID stays -1 until a customer is handed in or the record is saved with a chosen one.
    return Json{{"ID", -1},
                {"CARI_ID", -1},
                {"TUR_ID", 1},
                {"BASLIK", ""},
                {"ICERIK", ""},
                {"GORUSULEN_YETKILI", ""},
                {"GORUSULEN_YETKILI_GSM", ""},
                {"JVR_CLIENT_ID", QevAlan::deger(kullanici, "CLIENT_SLSMAN_REF")},
                {"LAT", 0},
                {"LNG", 0},
                {"TARIH", simdi()}};
}

ZiyaretYonetimPage::ZiyaretYonetimPage(std::shared_ptr<Json> ziyaret, std::optional<Json> cari, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<CrmBack>())
{
    setObjectName(QStringLiteral("ZiyaretYonetimPage"));
    // Worked out before the pointer is moved from, because ziyaret is empty afterwards. A null
    // pointer or a record that is not an object means a new visit.
    const bool duzenleme = ziyaret && ziyaret->is_object();
    // When editing, this is the caller's object and not a copy, so edits show there even if the
    // form is closed without saving. A new record is made here and stays with the form.
    m_ziyaret = duzenleme ? std::move(ziyaret) : std::make_shared<Json>(yeniZiyaret());
    // Until a customer is known, the request to choose one serves as the name, so the title and
    // the customer row need no special case.
    m_cari = Json{{"LOGICALREF", -1}, {"DEFINITION_", toStd(Static::getLangData("lutfen_cari_seciniz"))}};
    if (duzenleme) {
        m_cari["LOGICALREF"] = QevAlan::deger(*m_ziyaret, "CARI_ID");
        m_cari["DEFINITION_"] = QevAlan::deger(*m_ziyaret, "CARI_UNVAN");
    }
    if (cari && cari->is_object()) {
        // A customer handed in replaces the one in the record, for display and in CARI_ID alike.
        m_cari = *cari;
        (*m_ziyaret)["CARI_ID"] = QevAlan::deger(*cari, "LOGICALREF");
    }
    setMinimumSize(380, 520);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    // The title shows the customer's name, so m_cari has to be settled before this line.
    dis->addWidget(formBasligi(QevAlan::duzMetin(m_cari, "DEFINITION_"), m_baslik, m_kaydet));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kaydet(); });
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
}

ZiyaretYonetimPage::~ZiyaretYonetimPage() = default;

void ZiyaretYonetimPage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(12, 8, 12, 12);
    kolon->setSpacing(6);
    // The reference serves only while the fields are built. The callbacks run later and reach the
    // record through m_ziyaret instead.
    Json &z = *m_ziyaret;

    // The whole row reacts to a tap, both the heading and the name below it.
    auto *musteri = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = musteriSec(); });
    musteri->setObjectName(QStringLiteral("musteriSatiri"));
    musteri->setCursor(Qt::PointingHandCursor);
    auto *mv = new QVBoxLayout(musteri);
    mv->setContentsMargins(4, 4, 4, 4);
    auto *mb = new QLabel(Static::getLangData("musteri"));
    mb->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name()));
    mv->addWidget(mb);
    auto *ma = new QLabel(QevAlan::duzMetin(m_cari, "DEFINITION_"));
    ma->setObjectName(QStringLiteral("musteri"));
    mv->addWidget(ma);
    kolon->addWidget(musteri);
    kolon->addWidget(QwUI::ayrac());

    auto *tur = new QwSelectBox(Static::getLangData("ziyaret_turu"),
                                QevAlan::deger(Static::staticListe(), "ZIYARET_TURLERI"), QevAlan::deger(z, "TUR_ID"),
                                QStringLiteral("ID"), QStringLiteral("NAME"), [this](const Json &deger) {
                                    (*m_ziyaret)["TUR_ID"] = deger;
                                    // The box shows a new choice only once it is rebuilt; the
                                    // other fields come back with their text because it is already
                                    // in the record.
                                    ciz();
                                });
    tur->setObjectName(QStringLiteral("tur"));
    kolon->addWidget(tur);

    // Each text field writes under its own key, copied into the callback. There is no redraw,
    // which would take the field away while the user types.
    auto alan = [&](const char *ad, const char *anahtar, const QString &baslik, int satir) {
        const std::string k = anahtar;
        kolon->addWidget(metinAlani(QString::fromLatin1(ad), QevAlan::duzMetin(z, anahtar), baslik, satir,
                                    [this, k](const QString &metin) { (*m_ziyaret)[k] = toStd(metin); }));
    };
    alan("konu", "BASLIK", Static::getLangData("konu"), 1);
    alan("icerik", "ICERIK", Static::getLangData("icerik"), 5);
    alan("yetkili", "GORUSULEN_YETKILI", Static::getLangData("yetkili"), 1);
    alan("yetkiliGsm", "GORUSULEN_YETKILI_GSM", Static::getLangData("yetkili_gsm"), 1);
    kolon->addWidget(tarihAlani(z, [this](const std::string &t) { (*m_ziyaret)["TARIH"] = t; }));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QCoro::Task<void> ZiyaretYonetimPage::musteriSec()
{
    QPointer<ZiyaretYonetimPage> self(this);
    BllCariKart kart;
    const std::optional<Json> secilen = co_await kart.cariSecModal(this);
    // A cancelled choice or one that is not an object leaves the customer as it was.
    if (!self || !secilen || !secilen->is_object())
        co_return;
    m_cari = *secilen;
    // The header is built once in the constructor and ciz only replaces the fields, so the title
    // needs its own update.
    m_baslik->setText(QevAlan::duzMetin(m_cari, "DEFINITION_"));
    ciz();
}

QCoro::Task<void> ZiyaretYonetimPage::kaydet()
{
    if (m_kaydediliyor)
        co_return;
    // Blocks a second save while the alert is open or the request is running.
    m_kaydediliyor = true;
    QPointer<ZiyaretYonetimPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // With true all four required fields are checked, and the first empty one gives the message.
    if (const std::optional<QString> eksik = eksikAlan(*m_ziyaret, true)) {
        const QString baslik = Static::getLangData("uyari");
        co_await dialogs->showAlert(this, baslik, *eksik, false);
        // Without this the form could not be saved again after the user fills the gap.
        if (self)
            m_kaydediliyor = false;
        co_return;
    }
    (*m_ziyaret)["CARI_ID"] = QevAlan::tamSayiMetinDahil(m_cari, "LOGICALREF").value_or(-1);
    // The line above took the customer from m_cari, where musteriSec leaves its choice, with -1
    // for an unreadable number. The copy keeps typing during the wait out of the running request.
    Json kayit = *m_ziyaret;
    auto gonderim = m_back->ziyaretEkleGuncelle(std::move(kayit));
    const qint64 sonuc = co_await std::move(gonderim);
    // If the form was closed meanwhile, the request has still been sent but no result is shown.
    if (!self)
        co_return;
    if (sonuc == 1) {
        [[maybe_unused]] auto n = dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_basarili"), 1000);
        // Cleared before closing, since the form may not outlive formuKapat.
        m_kaydediliyor = false;
        formuKapat(this);
        co_return;
    }
    // Every other answer counts as refused: the form stays open with its contents and can be saved
    // again.
    [[maybe_unused]] auto n = dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
    m_kaydediliyor = false;
}
