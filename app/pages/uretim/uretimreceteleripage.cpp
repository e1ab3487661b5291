/*
 * Lists recipes by search text, upper category and sub-category, and starts the work on them:
 * open, run, calculate, copy, delete and create. The first show reads the categories and the
 * recipes; after that a search or a category choice stores its selection and calls
 * `receteleriGetir`, which replaces `m_receteler` and redraws the rows. Opening, running and
 * creating reload when their page closes, and deleting does so on success. These coroutines hold a
 * `QPointer` to the page and check it after a wait before they go on.
 */
#include "uretimreceteleripage.h"

#include "business/bllkategori.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"
#include "uretimreceteyonetimpage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A made-up category that heads the upper row. Both selections start with it, and its fixed ID
// lets `ayniKategori` mark its button as selected.
Json tumu() { return Json{{"ID", -1}, {"ADI", "Tümü"}}; }

// Compares by ID, so separate copies of a category count as the same. One without a readable ID
// matches nothing, not even itself; without the test of `x`, two such records would be equal.
bool ayniKategori(const Json &a, const Json &b)
{
    const auto x = QevAlan::tamSayiMetinDahil(a, "ID");
    return x && x == QevAlan::tamSayiMetinDahil(b, "ID");
}

// A missing amount is shown as 0.
QString tutar(const Json &r, const char *anahtar)
{
    return Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, anahtar).value_or(0.0));
}

// A sideways-scrolling line of buttons.
QScrollArea *yanKayan(QHBoxLayout *&satir, const QString &ad, const QString &arkaPlan)
{
    // The scroll area is returned for the page's layout, while `satir` hands back the inner layout
    // that `kategorileriCiz` fills with buttons.
    auto *alan = new QScrollArea;
    alan->setObjectName(ad);
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    alan->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *ic = new QWidget;
    ic->setObjectName(ad + QStringLiteral("Ic"));
    // The rule names the inner widget, so the background does not spread to the buttons in it.
    ic->setStyleSheet(QStringLiteral("#%1{background:%2;}").arg(ic->objectName(), arkaPlan));
    satir = new QHBoxLayout(ic);
    satir->setContentsMargins(8, 4, 8, 4);
    satir->setSpacing(8);
    // The layout is already set at this point; Qt needs that before `setWidget`, or the content
    // stays invisible.
    alan->setWidget(ic);
    return alan;
}

// `takeAt` only detaches an item, so the item and its widget are deleted separately. The stretch
// at the end is an item without a widget and goes too, which is why the callers add it again.
void bosalt(QHBoxLayout *l)
{
    while (QLayoutItem *it = l->takeAt(0)) {
        // Deleted later, not at once, because the button may be the very one whose click led to
        // this redraw and may still be sending its signal.
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
}

} // namespace

UretimReceteleriPage::UretimReceteleriPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<UretimBack>()), m_dialogs(QevDialogService::olustur()),
      m_seciliUst(tumu()), m_seciliAlt(tumu())
{
    setObjectName(QStringLiteral("UretimReceteleriPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("receteler")));
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    // The text is kept in `m_aranan`, so a later category choice or reload still filters by it.
    s.onSubmit = [this](const QString &t) {
        m_aranan = t;
        QevGorev::baslat(receteleriGetir());
    };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);
    QScrollArea *ust = yanKayan(m_ustBant, QStringLiteral("ustKategoriler"), QwTema::anaRenk().name());
    ust->setFixedHeight(48);
    dis->addWidget(ust);
    QScrollArea *alt = yanKayan(m_altBant, QStringLiteral("altKategoriler"), QStringLiteral("white"));
    alt->setFixedHeight(48);
    m_altSatir = alt;
    dis->addWidget(alt);
    auto *ayrac = new QFrame;
    ayrac->setFrameShape(QFrame::HLine);
    ayrac->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    dis->addWidget(ayrac);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);

    // Without the right the button is not created, so `m_ekle` has to be tested before use, as
    // `resizeEvent` does.
    if (Yetki::hakVar("URETIM_YETKI", "RECETE_OLUSTURABILSIN")) {
        // The button belongs to no layout: it floats over the list, placed by `resizeEvent` and
        // raised above the other widgets below.
        m_ekle = new QToolButton(this);
        m_ekle->setObjectName(QStringLiteral("ekleButonu"));
        m_ekle->setToolTip(QString::fromUtf8("Yeni reçete"));
        m_ekle->setAccessibleName(m_ekle->toolTip());
        m_ekle->setFixedSize(56, 56);
        m_ekle->setIconSize(QSize(28, 28));
        m_ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
        // A radius of 28 is half of the 56 pixel side, which makes the button round.
        m_ekle->setStyleSheet(
            QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(QwTema::anaRenk().name()));
        m_ekle->setCursor(Qt::PointingHandCursor);
        connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(yeniRecete()); });
        m_ekle->raise();
    }
    kategorileriCiz();
    ciz();
}

// Defined here, where the types held by `m_back` and `m_dialogs` are fully known, as deleting them
// requires.
UretimReceteleriPage::~UretimReceteleriPage() = default;

void UretimReceteleriPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A widget gets this event again whenever it is shown anew; the flag limits the loading to the
    // first time.
    if (m_gosterildi)
        return;
    m_gosterildi = true;
    kategoriListesiMetod();
    QevGorev::baslat(receteleriGetir());
}

void UretimReceteleriPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Keeps the button 24 pixels from the right and bottom edges: on a page of 400 by 700 it goes
    // to 400 - 56 - 24 = 320 and 700 - 56 - 24 = 620.
    if (m_ekle)
        m_ekle->move(width() - m_ekle->width() - 24, height() - m_ekle->height() - 24);
}

void UretimReceteleriPage::kategoriListesiMetod()
{
    const BllKategori bll;
    // A failed read counts as no categories, which leaves only the made-up one in the upper row.
    m_tumKategoriler = bll.getAll().valueOr(Rows{});
    m_ustler = {tumu()};
    // A null PARENT_ID marks an upper category. The others stay in `m_tumKategoriler`, where
    // `ustKategoriSec` looks for them.
    for (const Json &k : m_tumKategoriler)
        if (QevAlan::deger(k, "PARENT_ID").is_null())
            m_ustler.push_back(k);
    kategorileriCiz();
}

// Rebuilds both button rows from `m_ustler` and `m_altlar`. The selected look is decided here
// while building, so `m_seciliUst` and `m_seciliAlt` have to be set before the call.
void UretimReceteleriPage::kategorileriCiz()
{
    bosalt(m_ustBant);
    for (const Json &k : m_ustler) {
        auto *b = new QPushButton(QevAlan::duzMetin(k, "ADI"));
        b->setObjectName(QStringLiteral("ust_") + QevAlan::duzMetin(k, "ID"));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        const bool secili = ayniKategori(k, m_seciliUst);
        b->setProperty("secili", secili);
        b->setStyleSheet(QStringLiteral("QPushButton{color:white;border:none;padding:6px 10px;%1}")
                             .arg(secili ? QStringLiteral("border-bottom:3px solid #FFEB3B;") : QString()));
        // The category is captured by value, so the button does not depend on `m_ustler` staying
        // unchanged.
        connect(b, &QPushButton::clicked, this, [this, k] { QevGorev::baslat(ustKategoriSec(k)); });
        m_ustBant->addWidget(b);
    }
    m_ustBant->addStretch(1);
    bosalt(m_altBant);
    for (const Json &k : m_altlar) {
        auto *b = new QPushButton(QevAlan::duzMetin(k, "ADI"));
        b->setObjectName(QStringLiteral("alt_") + QevAlan::duzMetin(k, "ID"));
        b->setCursor(Qt::PointingHandCursor);
        const bool secili = ayniKategori(k, m_seciliAlt);
        b->setProperty("secili", secili);
        // The selected sub-category is filled with the main colour; the others are white with a
        // border.
        b->setStyleSheet(secili ? QStringLiteral("QPushButton{background:%1;color:white;border-radius:6px;padding:6px 10px;}")
                                      .arg(QwTema::anaRenk().name())
                                : QStringLiteral("QPushButton{background:white;color:black;border:1px solid #E0E0E0;"
                                                 "border-radius:6px;padding:6px 10px;}"));
        connect(b, &QPushButton::clicked, this, [this, k] { QevGorev::baslat(altKategoriSec(k)); });
        m_altBant->addWidget(b);
    }
    m_altBant->addStretch(1);
}

// Choosing an upper category also chooses its first sub-category: for ID 5, the categories with
// PARENT_ID 5 fill the lower row and the recipes are loaded for the first of them.
QCoro::Task<void> UretimReceteleriPage::ustKategoriSec(Json kategori)
{
    m_seciliUst = kategori;
    m_altlar.clear();
    const auto id = QevAlan::tamSayiMetinDahil(kategori, "ID");
    // The test of `id` matters: without it, a category with no readable ID would equal the missing
    // PARENT_ID of the upper categories and list them as its children.
    for (const Json &k : m_tumKategoriler)
        if (id && QevAlan::tamSayiMetinDahil(k, "PARENT_ID") == id)
            m_altlar.push_back(k);
    // With no children the selection becomes null, which `receteleriGetir` turns into a record
    // with an empty product list.
    m_seciliAlt = m_altlar.empty() ? Json() : m_altlar.front();
    // Drawn before the load, so the new selection is visible while the recipes are still on their
    // way.
    kategorileriCiz();
    co_await receteleriGetir();
}

// Changes only the lower selection; the upper one and the search text still apply to the load.
QCoro::Task<void> UretimReceteleriPage::altKategoriSec(Json kategori)
{
    m_seciliAlt = std::move(kategori);
    kategorileriCiz();
    co_await receteleriGetir();
}

QCoro::Task<void> UretimReceteleriPage::receteleriGetir()
{
    QPointer<UretimReceteleriPage> self(this);
    // No sub-category counts as one without products.
    const Json alt = m_seciliAlt.is_object() ? m_seciliAlt : Json{{"URUNLER", "[]"}};
    auto istek = m_back->getReceteler(-1, m_aranan, alt, m_seciliUst);
    UretimBack::Liste liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts failed loads as well.
    ++m_yuklemeSayisi;
    if (liste) {
        // Only a successful load replaces the recipes; after a failed one the old rows stay on the
        // screen.
        m_receteler = std::move(*liste);
        ciz();
        // Sent after `ciz`, so a listener already finds the new rows through `satir`.
        Q_EMIT yuklendi();
        co_return;
    }
    // A failed load is announced too, and before the message, so that listeners need not wait
    // until the user has closed it.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

void UretimReceteleriPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(qsizetype(m_receteler.size()),
                                     [this](qsizetype i) { return satirCiz(m_receteler[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// Builds the row in two layers: the visible box with the run button, the names and the costs, then
// the slidable view around it, which carries the actions and the tap.
QWidget *UretimReceteleriPage::satirCiz(const Json &recete, int i)
{
    const Json &baslik = QevAlan::deger(recete, "BOMASTER");
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(12, 8, 16, 8);
    h->setSpacing(12);
    auto *uret = new QPushButton(Static::getLangData("uret"));
    uret->setObjectName(QStringLiteral("uretButonu"));
    uret->setCursor(Qt::PointingHandCursor);
    uret->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;padding:8px 12px;}")
                            .arg(QwTema::anaRenk().name()));
    // The recipe is copied into the handler, because a reload replaces `m_receteler` while this
    // row may still exist.
    connect(uret, &QPushButton::clicked, this, [this, recete] { QevGorev::baslat(uretAc(recete)); });
    h->addWidget(uret);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(baslik, "NAME"), QStringLiteral("font-weight:700;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("kod"),
                                     QevAlan::duzMetin(baslik, "CODE") + QStringLiteral(" | ")
                                         + QevAlan::duzMetin(baslik, "ITEM_CODE"),
                                     QStringLiteral("color:#757575;")));
    h->addLayout(metinler, 1);
    // Without the cost right the two amounts are not built at all, not merely hidden.
    if (Yetki::hakVar("URETIM_YETKI", "MALIYET_GOREBILSIN")) {
        auto *maliyet = new QVBoxLayout;
        maliyet->setSpacing(2);
        maliyet->addWidget(QwUI::etiket(QStringLiteral("toplamMaliyet"), tutar(recete, "TOPLAM_MAALIYET") + QStringLiteral(" TM"),
                                        QStringLiteral("font-weight:700;")));
        maliyet->addWidget(QwUI::etiket(QStringLiteral("birimMaliyet"), tutar(recete, "BIRIM_MAALIYET") + QStringLiteral(" BM"),
                                        QStringLiteral("font-weight:700;")));
        h->addLayout(maliyet);
    }

    const QColor ana = QwTema::anaRenk();
    QwSlidableListView::Secenekler s;
    s.rows = {recete};
    s.child = kutu;
    s.startActions = {QwSlidableAction{QStringLiteral("btnHesapla"), Static::getLangData("hesapla"),
                                       QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), Qt::white), ana}};
    // Copying and deleting need the same right as creating. The ids given here have to match the
    // ones `uretimActionClick` compares with.
    if (Yetki::hakVar("URETIM_YETKI", "RECETE_OLUSTURABILSIN"))
        s.endActions = {QwSlidableAction{QStringLiteral("btnKopyala"), Static::getLangData("Kopyala"),
                                         QwEkranIkonu::ikon(QStringLiteral("pages"), Qt::white), QColor(0x1E, 0x88, 0xE5)},
                        QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                         QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(Qt::red)}};
    // `r` is only a reference, but the coroutine takes its recipe by value, so it keeps its own
    // copy through its waits.
    s.onButton = [this](const Json &r, const QString &id) { QevGorev::baslat(uretimActionClick(r, id)); };
    s.onTap = [this](const Json &r) { QevGorev::baslat(receteAc(r)); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

// Null when no rows are drawn or none has this index; the name is the one given at the end of
// `satirCiz`.
QwSlidableListView *UretimReceteleriPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

QCoro::Task<void> UretimReceteleriPage::receteAc(Json recete)
{
    // Without the right to view recipes, a tap does nothing and shows no message.
    if (!Yetki::hakVar("URETIM_YETKI", "RECETE_GOREBILSIN"))
        co_return;
    QPointer<UretimReceteleriPage> self(this);
    UretimReceteYonetimArgs a;
    a.recete = std::move(recete);
    auto git = Ortak::navPush(this, new UretimReceteYonetimPage(std::move(a)));
    co_await std::move(git);
    if (!self)
        co_return;
    // Reloads after the editor closes, whether or not anything was changed in it.
    co_await receteleriGetir();
}

QCoro::Task<void> UretimReceteleriPage::uretAc(Json recete)
{
    QPointer<UretimReceteleriPage> self(this);
    const Json a{{"recete", std::move(recete)}};
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("UretimParametrePage"), a);
    // The modal's result is not read; the list is reloaded whatever it was.
    co_await std::move(modal);
    if (!self)
        co_return;
    co_await receteleriGetir();
}

// Runs the slide action with the given id; an unknown id does nothing. Calculating only opens its
// page and leaves the list as it is.
QCoro::Task<void> UretimReceteleriPage::uretimActionClick(Json recete, QString buttonID)
{
    QPointer<UretimReceteleriPage> self(this);
    if (buttonID == QLatin1String("btnHesapla")) {
        const Json a{{"recete", std::move(recete)}};
        auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("UretimIhtiyacPage"), a);
        co_await std::move(modal);
    } else if (buttonID == QLatin1String("btnKopyala")) {
        Json satirlar = Json::array();
        const Json &liste = QevAlan::deger(recete, "LINES");
        if (liste.is_array())
            for (const Json &l : liste)
                if (QevAlan::tamSayiMetinDahil(l, "LINETYPE") != 4)
                    satirlar.push_back(l);
        // No reload is needed here, as `yeniRecete` does it after the editor closes.
        co_await yeniRecete(std::move(satirlar));
    } else if (buttonID == QLatin1String("btnSil")) {
        auto soru = m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                         Static::getLangData("recete_silinecektir_uyari"), true);
        const bool evet = co_await std::move(soru);
        // A refused question ends here, before anything is deleted.
        if (!self || !evet)
            co_return;
        // The record number is in the recipe's BOMASTER part; -1 is sent when it cannot be read.
        const qint64 id = QevAlan::tamSayiMetinDahil(QevAlan::deger(recete, "BOMASTER"), "LOGICALREF").value_or(-1);
        const bool silindi = co_await m_back->receteSil(id);
        if (!self)
            co_return;
        if (silindi) {
            co_await m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000);
            // The wait for the message is another moment at which the page may go away, so it is
            // checked once more before the reload.
            if (!self)
                co_return;
            co_await receteleriGetir();
        } else {
            co_await m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000);
        }
    }
}

// Works in two steps: the product is picked first, then the editor opens with it and with the
// lines to copy, which come from the copy action.
QCoro::Task<void> UretimReceteleriPage::yeniRecete(Json receteDetaylari)
{
    QPointer<UretimReceteleriPage> self(this);
    const Json a{{"cokluSecimModu", false}, {"onlineArama", true}, {"sayfaModu", 1},
                 {"hazirSonuclar", Json::array()}, {"belgeTuru", 2}, {"haricUrunler", Json::array()}};
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("StokListePage"), a);
    const Json urun = co_await std::move(modal);
    // A picker closed without a product gives no object, and no editor is opened then.
    if (!self || !urun.is_object())
        co_return;
    UretimReceteYonetimArgs args;
    args.urun = urun;
    args.kopyalanacakSatirlar = std::move(receteDetaylari);
    auto git = Ortak::navPush(this, new UretimReceteYonetimPage(std::move(args)));
    co_await std::move(git);
    if (!self)
        co_return;
    co_await receteleriGetir();
}
