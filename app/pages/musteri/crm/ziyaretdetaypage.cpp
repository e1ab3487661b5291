/*
 * Shows one visit record with its activities and opens the forms that edit either. The page draws
 * itself from the record it was given, then fetches the activities and draws again; ciz() rebuilds
 * the whole content from m_ziyaret and m_aktiviteler each time, so a change shows only after
 * another ciz(). Both forms run as modals, and once one closes the activities are fetched anew.
 * The methods that wait hold the page through a QPointer and stop when it was destroyed meanwhile.
 */
#include "ziyaretdetaypage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "crmback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "ziyaretdetayyonetimpage.h"
#include "ziyaretyonetimpage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

} // namespace

// Anything but a JSON object is replaced by an empty one, so the field lookups in ciz() have an
// object to work on. The record sits behind a shared pointer because duzenle() hands that pointer
// to the edit form.
ZiyaretDetayPage::ZiyaretDetayPage(Json ziyaret, QWidget *parent)
    : QWidget(parent), m_ziyaret(std::make_shared<Json>(ziyaret.is_object() ? std::move(ziyaret) : Json::object())),
      m_back(std::make_unique<CrmBack>())
{
    setObjectName(QStringLiteral("ZiyaretDetayPage"));
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bar = QwUI::sayfaBasligi(this, QString(), &m_baslik);
    if (auto *yatay = qobject_cast<QHBoxLayout *>(bar->layout())) {
        // The title and, smaller under it, who recorded the visit.
        auto *kolon = new QVBoxLayout;
        kolon->setSpacing(0);
        // The title is taken out of the bar's own layout before it joins the column, since a
        // widget should be managed by one layout at a time.
        yatay->removeWidget(m_baslik);
        kolon->addWidget(m_baslik);
        m_kullanici =
            QwUI::etiket(QStringLiteral("kullanici"), QString(), QStringLiteral("color:white;font-size:12px;"));
        kolon->addWidget(m_kullanici);
        yatay->addLayout(kolon, 1);
        m_duzenle = QwUI::ikonDugmesi(QStringLiteral("duzenleButonu"), QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white, 24),
                                      Static::getLangData("duzenle"));
        connect(m_duzenle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = duzenle(); });
        yatay->addWidget(m_duzenle);
    }
    dis->addWidget(bar);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // The first drawing needs no server: the visit card appears at once, and the activities follow
    // when the request ends. m_liste and the title labels must be set up before this call.
    ciz();
    [[maybe_unused]] auto g = aktiviteleriGetir();
}

ZiyaretDetayPage::~ZiyaretDetayPage() = default;

QCoro::Task<void> ZiyaretDetayPage::aktiviteleriGetir()
{
    QPointer<ZiyaretDetayPage> self(this);
    // A record without a readable ID asks for visit -1.
    const qint64 id = QevAlan::tamSayiMetinDahil(*m_ziyaret, "ID").value_or(-1);
    const std::optional<Json> liste = co_await m_back->ziyaretDetayGetir(id);
    if (!self)
        co_return;
    // A failed fetch leaves the earlier activities in place, whereas an empty list clears them.
    if (liste)
        m_aktiviteler = *liste;
    ciz();
}

QCoro::Task<void> ZiyaretDetayPage::duzenle()
{
    QPointer<ZiyaretDetayPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // The form gets the pointer and not a copy of the record, so what it changes through the
    // pointer is what ciz() reads afterwards.
    auto *form = new ZiyaretYonetimPage(m_ziyaret, std::nullopt);
    co_await dialogs->showPageInModal(this, form);
    if (!self)
        co_return;
    // Redraws the edited record straight away; the fetch after it draws once more when the
    // activities have arrived.
    ciz();
    co_await aktiviteleriGetir();
}

// Serves both adding and editing: without an activity the form starts a new one for this visit.
// The list is fetched again however the form was closed, so the cards show the server's state and
// not what was typed.
QCoro::Task<void> ZiyaretDetayPage::aktiviteFormu(std::optional<Json> aktivite)
{
    QPointer<ZiyaretDetayPage> self(this);
    const qint64 id = QevAlan::tamSayiMetinDahil(*m_ziyaret, "ID").value_or(-1);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto *form = new ZiyaretDetayYonetimPage(id, std::move(aktivite));
    co_await dialogs->showPageInModal(this, form);
    if (self)
        co_await aktiviteleriGetir();
}

void ZiyaretDetayPage::ciz()
{
    const Json &z = *m_ziyaret;
    m_baslik->setText(QevAlan::duzMetin(z, "CARI_UNVAN"));
    m_kullanici->setText(QevAlan::duzMetin(z, "CLIENT_NAME"));

    // Built completely apart from the page and put into the list in one step at the end, with
    // m_icerik tracking the content in place.
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("ziyaretDetayi"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(12, 12, 12, 12);
    kolon->setSpacing(8);

    auto *kart = new QFrame;
    kart->setObjectName(QStringLiteral("ziyaretKarti"));
    kart->setFrameShape(QFrame::StyledPanel);
    auto *k = new QVBoxLayout(kart);
    const QString baslikStili = QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name());
    k->addWidget(QwUI::etiket(QStringLiteral("ilgiliBasligi"), Static::getLangData("ilgili"), baslikStili));
    k->addWidget(
        QwUI::etiket(QStringLiteral("ilgili"), QevAlan::duzMetin(z, "GORUSULEN_YETKILI") + QStringLiteral("  (") +
                                                   QevAlan::duzMetin(z, "GORUSULEN_YETKILI_GSM") + QLatin1Char(')')));
    k->addWidget(QwUI::ayrac());
    auto *satir = new QHBoxLayout;
    satir->addWidget(
        QwUI::etiket(QStringLiteral("ziyaretBilgisiBasligi"), Static::getLangData("ziyaret_bilgisi"), baslikStili), 1);
    satir->addWidget(
        QwUI::etiket(QStringLiteral("tarih"), CrmBack::tarihGoster(z, QStringLiteral("dd/MM/yyyy HH:mm"))));
    k->addLayout(satir);
    k->addWidget(
        QwUI::etiket(QStringLiteral("konu"), QevAlan::duzMetin(z, "BASLIK"), QStringLiteral("font-weight:bold;")));
    k->addWidget(QwUI::etiket(QStringLiteral("icerik"), QevAlan::duzMetin(z, "ICERIK")));
    kolon->addWidget(kart);

    auto *ekleSatiri = new QHBoxLayout;
    ekleSatiri->addStretch(1);
    auto *ekle = new QPushButton(Static::getLangData("aktivite_ekle"));
    ekle->setObjectName(QStringLiteral("aktiviteEkleButonu"));
    ekle->setFlat(true);
    ekle->setCursor(Qt::PointingHandCursor);
    ekle->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name()));
    connect(ekle, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = aktiviteFormu(std::nullopt); });
    ekleSatiri->addWidget(ekle);
    kolon->addLayout(ekleSatiri);

    // Counts drawn cards, not list positions. With an object, a null and another object in the
    // list, the cards are named aktivite0 and aktivite1, without a gap.
    int sira = 0;
    if (m_aktiviteler.is_array())
        for (const Json &a : m_aktiviteler)
            if (a.is_object())
                kolon->addWidget(aktiviteKarti(a, sira++));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *ZiyaretDetayPage::aktiviteKarti(const Json &aktivite, int sira)
{
    auto *satir = new QWidget;
    satir->setObjectName(QStringLiteral("aktivite%1").arg(sira));
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(0, 0, 0, 0);
    // The timeline mark in the status colour.
    auto *nokta = new QLabel;
    nokta->setObjectName(QStringLiteral("durumRengi"));
    nokta->setFixedSize(14, 14);
    // An activity holds its status in DURUM_ID, while a visit row uses SON_DURUM; both are looked
    // up in the same status table, so equal numbers get equal colours.
    const QColor renk = QColor::fromRgba(CrmBack::durumRengi(QevAlan::deger(aktivite, "DURUM_ID")));
    nokta->setProperty("renk", renk.name());
    // Half of the 14 pixels set above, which makes the mark round.
    nokta->setStyleSheet(QStringLiteral("background:%1;border-radius:7px;").arg(renk.name()));
    h->addWidget(nokta, 0, Qt::AlignTop);
    auto *kart = new QFrame;
    kart->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(kart);
    auto *ust = new QHBoxLayout;
    ust->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(aktivite, "BASLIK"),
                                QStringLiteral("font-weight:bold;")),
                   1);
    auto *menuButonu = QwUI::ikonDugmesi(QStringLiteral("islemlerButonu"),
                                        QwEkranIkonu::ikon(QStringLiteral("pending_actions"), QColor(0x61, 0x61, 0x61), 24),
                                        Static::getLangData("islemler"));
    // The button is the menu's parent because setMenu() does not take ownership; the menu goes
    // with the card at the next redraw.
    auto *menu = new QMenu(menuButonu);
    QAction *duzenle = menu->addAction(QwEkranIkonu::ikon(QStringLiteral("edit"), QColor(0x61, 0x61, 0x61), 20),
                                       Static::getLangData("duzenle"));
    duzenle->setObjectName(QStringLiteral("duzenle"));
    // The activity is captured by value. The parameter refers to an element of m_aktiviteler,
    // which the next fetch replaces.
    connect(duzenle, &QAction::triggered, this, [this, aktivite] { [[maybe_unused]] auto g = aktiviteFormu(aktivite); });
    menuButonu->setMenu(menu);
    // A press opens the menu directly; the button has no action of its own.
    menuButonu->setPopupMode(QToolButton::InstantPopup);
    ust->addWidget(menuButonu);
    v->addLayout(ust);
    v->addWidget(QwUI::etiket(QStringLiteral("icerik"), QevAlan::duzMetin(aktivite, "ICERIK")));
    // The date is filled in on a copy, so the activity handed to the edit form keeps its null
    // TARIH. Such an activity shows the first day of 1970 on its card.
    Json tarihli = aktivite;
    if (QevAlan::deger(aktivite, "TARIH").is_null())
        tarihli["TARIH"] = "1970-01-01";
    v->addWidget(QwUI::etiket(QStringLiteral("alt"),
                              QevAlan::duzMetin(aktivite, "CLIENT_NAME") + QLatin1Char(' ') +
                                  CrmBack::tarihGoster(tarihli, QStringLiteral("dd/MM/yy HH:mm")),
                              QStringLiteral("color:#9E9E9E;font-size:11px;")));
    h->addWidget(kart, 1);
    return satir;
}
