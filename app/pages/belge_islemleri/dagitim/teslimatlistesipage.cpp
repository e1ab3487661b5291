/*
 * Lists the dispatch notes awaiting delivery and works in two modes fixed at construction. The
 * mode flag decides both whether the table starts grouped and whether a tap opens a menu or goes
 * straight to the dispatch note. The order reference goes into every set of request fields built
 * here. The menu's actions end in the same methods that the plain mode or the base class offers,
 * and since menu and page can each disappear first, callbacks hold guarded pointers to both.
 */
#include "teslimatlistesipage.h"

#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "dagitimemridetayyonetimpage.h"
#include "dagitimform.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/musteri/musteri_detay/musteridetayback.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/qwdialogs.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The dispatch note's module in the document screens.
constexpr int kIrsaliyeModulu = 3;

DagitimListeSayfasi::Secenekler teslimatSecenekleri(bool islemMenuVar)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("TeslimatListesiPage");
    s.yol = QStringLiteral("/Belge/DagitimEmriDetayListesi");
    QwCell emir = QwCell::sutun(QString::fromUtf8("Fiş Açıklama"), "BASLIK_ACIKLAMA");
    emir.groupedAtStart = !islemMenuVar;
    // The rows of a group belong to one order, so the first one is enough to build the title. A
    // group without rows is given an empty object, which makes its date fall back to 01.01.1970.
    emir.groupTitleBuilder = QwGroupTitleBuilder{[](const GroupItemModel &g) -> QWidget * {
        auto *l = new QLabel(TeslimatListesiPage::grupBasligi(g.rows.empty() ? Json::object() : g.rows.front()));
        l->setObjectName(QStringLiteral("teslimatGrupBasligi"));
        QFont f = l->font();
        f.setBold(true);
        f.setPixelSize(13);
        l->setFont(f);
        return l;
    }, true};
    s.sutunlar = {QwCell::sutun(QStringLiteral("Cari"), "CARI_ADI"),
                  QwCell::sutun(QString::fromUtf8("İrsaliye Tarihi"), "IRSALIYE_TARIHI", EnmCellType::dateTime),
                  QwCell::sutun(QString::fromUtf8("İrsaliye Numarası"), "IRSALIYE_NO"),
                  QwCell::sutun(QString::fromUtf8("Satıcı"), "SATIS_ELEMANI"),
                  QwCell::sutun(QStringLiteral("Ambar"), "DEPO_ADI"),
                  QwCell::sutun(QStringLiteral("Adres"), "CARI_ADRES1"),
                  QwCell::sutun(QStringLiteral("Telefon"), "CARI_TELEFON"),
                  emir};
    return s;
}

QToolButton *girdi(QVBoxLayout *v, const char *ad, const char *ikon, const char *metin)
{
    QToolButton *b = DagitimForm::menuGirdisi(ad, QString::fromUtf8(metin));
    b->setIcon(QwEkranIkonu::ikon(QString::fromLatin1(ikon), QColor(0x21, 0x96, 0xf3), 20));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    v->addWidget(b);
    return b;
}
} // namespace

// The base is built before the members, so the options take the parameter and not the member,
// which has no value yet. The load waits for the body because its request fields read the order
// reference.
TeslimatListesiPage::TeslimatListesiPage(bool islemMenuVar, qint64 dagitimEmri, QWidget *parent)
    : DagitimListeSayfasi(teslimatSecenekleri(islemMenuVar), parent), m_islemMenuVar(islemMenuVar),
      m_dagitimEmri(dagitimEmri)
{
    setObjectName(QStringLiteral("TeslimatListesiPage"));
    QevGorev::baslat(teslimatListesiGetir());
}

// Missing arguments mean the plain list over all orders: no menu and order -1.
TeslimatListesiPage *TeslimatListesiPage::argumanlardan(const Json &a)
{
    return new TeslimatListesiPage(QevAlan::bayrak(a, "bayrak").value_or(false),
                                   QevAlan::tamSayiMetinDahil(a, "dagitimEmri").value_or(-1));
}

QString TeslimatListesiPage::grupBasligi(const Json &satir)
{
    // A missing date becomes an empty text, which fails to parse and takes the fallback day. A row
    // with description "A", date 2024-03-05 and slip number 17 gives "A - 05.03.2024 - 17".
    const std::optional<QevDateTime> t = QevDateTime::fromIso(QevAlan::metin(satir, "BASLIK_TARIH").value_or(""));
    const QDate gun = t && t->isValid() ? t->date() : QDate(1970, 1, 1);
    return QevAlan::duzMetin(satir, "BASLIK_ACIKLAMA") + QStringLiteral(" - ")
           + gun.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + QevAlan::duzMetin(satir, "BASLIK_FIS_NO");
}

Json TeslimatListesiPage::formAlanlari() const
{
    Json j = Json::object();
    // Sent as text, so order 42 goes out as "42" and the list over all orders as "-1".
    j["dagitimEmriID"] = std::to_string(m_dagitimEmri);
    j["durum"] = "1";
    return j;
}

void TeslimatListesiPage::satiraDokun(const Json &satir)
{
    if (m_islemMenuVar)
        QevGorev::baslat(islemMenu(satir));
    else
        QevGorev::baslat(belgeDetayMetod(satir));
}

// Takes the row by value, because the caller's reference may be gone once the coroutine has waited
// for the server.
QCoro::Task<bool> TeslimatListesiPage::belgeDetayMetod(Json satir)
{
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(satir, "IRSALIYE_ID");
    if (!ref)
        co_return false;
    QPointer<TeslimatListesiPage> self(this);
    const auto back = std::make_shared<BelgeDetayOnlineBack>();
    auto istek = back->logoStokFisGetirID(*ref);
    const std::optional<Json> baslik = co_await std::move(istek);
    // Covers both a page closed during the request and a note that did not arrive. The page is
    // tested first because the lines below use it.
    if (!self || !baslik)
        co_return false;
    // Sent before the navigation is awaited, so listeners learn of the opening without waiting for
    // that task to finish.
    Q_EMIT belgeAcildi();
    auto ac = Ortak::navPush(this, new BelgeDetayOnlinePage(kIrsaliyeModulu, *baslik, false));
    co_await std::move(ac);
    co_return true;
}

void TeslimatListesiPage::konumaGit(const Json &satir)
{
    const std::optional<qint64> cari = QevAlan::tamSayiMetinDahil(satir, "CARI_ID");
    if (!cari)
        return;
    // The stored row, not the card record: only the row carries the position. A
    // customer not stored here gives the empty card: no position, no address, no map.
    RepositoryGetAllArgs a;
    // The filter is the card's own reference taken from the row's CARI_ID, and one record is
    // enough.
    a.entity = Json{{"LOGICALREF", *cari}};
    a.take = 1;
    const auto satirlar = BllCariKart().getAll(a);
    Json kart = satirlar && !satirlar->empty() ? satirlar->front() : Json::object();
    MusteriDetayBack::konumaGit(MusteriDetayBack::cariKoordinatGetir(kart), kart);
}

QCoro::Task<void> TeslimatListesiPage::teslimEtMetod(Json satir)
{
    // Not a coroutine itself: the row moves into the editor at once and the base class's task is
    // passed on to the caller.
    return editorAc(new DagitimEmriDetayYonetimPage(std::move(satir)));
}

// Builds the menu's content first and then waits on the dialog that shows it. The entries are
// wired to the content widget, so their connections end with it.
QCoro::Task<void> TeslimatListesiPage::islemMenu(Json satir)
{
    QPointer<TeslimatListesiPage> self(this);
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("teslimatMenusu"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QPointer<QWidget> menu(icerik);
    // Shared by several entries; it does nothing when the menu has already been destroyed.
    const auto kapat = [menu] {
        if (menu)
            qwSayfayiKapat(menu);
    };
    connect(girdi(v, "yazdir", "print", "Yazdır"), &QToolButton::clicked, icerik, kapat);
    // Needs no page pointer, since the map method is static and works on the copied row alone.
    connect(girdi(v, "konumaGit", "location_on", "Konuma Git"), &QToolButton::clicked, icerik, [kapat, satir] {
        kapat();
        konumaGit(satir);
    });
    connect(girdi(v, "teslimEt", "local_shipping", "Teslim Et"), &QToolButton::clicked, icerik, [self, menu, satir] {
        if (!self)
            return;
        // The coroutine gets everything as parameters, which are copied into its frame. Captures
        // would live in the closure, which is destroyed with the menu while the editor may still
        // be open.
        QevGorev::baslat([](QPointer<TeslimatListesiPage> p, QPointer<QWidget> m, Json s) -> QCoro::Task<void> {
            auto teslim = p->teslimEtMetod(std::move(s));
            co_await std::move(teslim);
            // Unlike the other entries, this one closes the menu only after the editor and the
            // task behind it have finished, and only if the menu still exists.
            if (m)
                qwSayfayiKapat(m);
        }(self, menu, satir));
    });
    // The dispatch note is a full page, which cannot stand over the menu: the menu closes
    // first.
    auto incele = [self, kapat, satir](enmIslemMenu e) {
        // Other menu actions are ignored here; only the title's info action opens the note.
        if (e != enmIslemMenu::bilgi || !self)
            return;
        kapat();
        QevGorev::baslat(self->belgeDetayMetod(satir));
    };
    QwDialogs dialogs;
    auto ac = dialogs.islemMenu(QevAlan::duzMetin(satir, "CARI_ADI"), icerik, true, incele, false);
    // Waiting here keeps the local dialog object alive for as long as the menu's task runs.
    co_await std::move(ac);
}
