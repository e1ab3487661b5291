/*
 * Shows a user's customers in two panels, kind 1 for those not assigned and kind 2 for those
 * assigned, and moves a tapped row between them through the server. carileriGetir fetches one row
 * store per kind; goster then looks up its columns and sets the row count, after which the list
 * paints and answers taps by row index straight from that store. A tap runs dokunuldu, which hands
 * the customer to cariAta or cariAtamaSil; these finish by loading both lists again rather than
 * moving rows locally. The coroutines keep a QPointer to the page, since it can be closed while
 * they wait.
 */
#include "personelcarileripage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "personelback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

namespace {
constexpr int kSatirYuksekligi = 44;
// The comparison in yerlestir is strict: a page 800 wide is still stacked, one 801 wide is side by
// side.
constexpr int kYanYanaSiniri = 800;
} // namespace

// The state of one kind, kept at m_paneller[kind - 1]. The widgets belong to their Qt parents, so
// freeing a Panel deletes none of them.
struct PersonelCarileriPage::Panel
{
    QWidget *kutu = nullptr;
    QwTextController *aranan = nullptr;
    QwSearchBar *arama = nullptr;
    QwModelListesi *liste = nullptr;
    // Replaced as a whole by each successful load and never edited in place, so a caller holding
    // the pointer from cariler() keeps a consistent set of old rows.
    std::shared_ptr<const QevSatirDeposu> cariler;
    // Column positions in the present store, set by goster. While negative, cariAdi gives an empty
    // name and dokunuldu ignores taps.
    int adSutunu = -1;
    int refSutunu = -1;
};

// m_specode is read from m_personel, not from the moved-out argument, so m_personel must stay
// declared first in the class. The panels must exist before yerlestir places them, and the load
// comes last because goster writes to their lists.
PersonelCarileriPage::PersonelCarileriPage(Json personel, QWidget *parent)
    : QWidget(parent), m_personel(std::move(personel)), m_specode(QevAlan::duzMetin(m_personel, "SPECODE")),
      m_back(std::make_unique<PersonelBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("PersonelCarileriPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("personel_carileri")));
    m_paneller[0] = std::make_unique<Panel>();
    m_paneller[1] = std::make_unique<Panel>();
    panelKur(1);
    panelKur(2);
    m_dikeyAyrac = new QFrame;
    m_dikeyAyrac->setObjectName(QStringLiteral("dikeyAyrac"));
    m_dikeyAyrac->setFrameShape(QFrame::VLine);
    m_dikeyAyrac->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    m_yerlesim = new QBoxLayout(QBoxLayout::TopToBottom);
    m_yerlesim->setContentsMargins(0, 0, 0, 0);
    m_yerlesim->setSpacing(0);
    dis->addLayout(m_yerlesim, 1);
    yerlestir();
    [[maybe_unused]] auto g = carileriGetir();
}

// Defined here because the header only declares Panel, PersonelBack and QevDialogService, and a
// unique_ptr needs the complete type to delete its object.
PersonelCarileriPage::~PersonelCarileriPage() = default;

// Expects the row under the key "personel", the shape PersonellerPage builds for its btnMusteriler
// action.
PersonelCarileriPage *PersonelCarileriPage::argumanlardan(const Json &a)
{
    return new PersonelCarileriPage(QevAlan::deger(a, "personel"));
}

// Builds the widgets of one kind without placing them; yerlestir puts the box into the layout. The
// kind is captured by the callbacks, so one function serves both panels.
QWidget *PersonelCarileriPage::panelKur(int tur)
{
    Panel &p = *m_paneller[tur - 1];
    p.kutu = new QWidget;
    p.kutu->setObjectName(tur == 1 ? QStringLiteral("atanmayan") : QStringLiteral("atanan"));
    auto *v = new QVBoxLayout(p.kutu);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *baslik = new QWidget;
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(16, 12, 16, 4);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(tur == 1 ? QStringLiteral("read_more") : QStringLiteral("person"),
                                       QwTema::anaRenk(), 24)
                        .pixmap(24, 24));
    bh->addWidget(ikon);
    bh->addWidget(QwUI::etiket(QStringLiteral("baslik"),
                               Static::getLangData(tur == 1 ? "atanmayan_cariler" : "personel_carileri"),
                               QStringLiteral("font-weight:600;color:%1;").arg(QwTema::anaRenk().name())),
                  1);
    v->addWidget(baslik);
    p.aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = p.aranan;
    s.card = true;
    // Reloads only the panel that was searched. The text goes in the argument of its own kind:
    // "ali" typed in panel 2 becomes carileriGetir(2, 2, "", "ali").
    s.onSubmit = [this, tur](const QString &t) {
        if (tur == 1)
            [[maybe_unused]] auto g = carileriGetir(1, 1, t, QString());
        else
            [[maybe_unused]] auto g = carileriGetir(2, 2, QString(), t);
    };
    p.arama = new QwSearchBar(s);
    p.arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(p.arama);

    QwModelListesi::Secenekler ls;
    ls.bosNot = QStringLiteral("Henüz kayıt yok");
    ls.ciz = [this, tur](QPainter &ressam, const QRect &alan, int satir) {
        ressam.save();
        QFont f = ressam.font();
        ressam.setFont(f);
        ressam.setPen(QColor(0x21, 0x21, 0x21));
        // The last pixel row is kept free for the separator: in a row from 0 to 43 the text area
        // ends at 42 and the line is drawn at 43.
        const QRect metin = alan.adjusted(16, 0, -16, -1);
        ressam.drawText(metin, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                        ressam.fontMetrics().elidedText(cariAdi(tur, satir), Qt::ElideRight, metin.width()));
        ressam.setPen(QColor(0xE0, 0xE0, 0xE0));
        ressam.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
        ressam.restore();
    };
    ls.yukseklik = [](int, int) { return kSatirYuksekligi; };
    ls.onTap = [this, tur](int satir, const QPoint &) { [[maybe_unused]] auto g = dokunuldu(tur, satir); };
    p.liste = new QwModelListesi(std::move(ls));
    p.liste->setObjectName(QStringLiteral("liste"));
    // Valid only because yukseklik gives the same height for each row; it spares the view from
    // measuring tens of thousands of rows. Rows of differing height would need this turned off.
    p.liste->setUniformItemSizes(true);
    QPalette lp = p.liste->palette();
    lp.setColor(QPalette::Base, Qt::white);
    p.liste->setPalette(lp);
    v->addWidget(p.liste, 1);
    return p.kutu;
}

void PersonelCarileriPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    yerlestir();
}

void PersonelCarileriPage::yerlestir()
{
    const bool yanYana = width() > kYanYanaSiniri;
    // Resizing calls this constantly, so the layout is rebuilt only when the 800 limit is crossed.
    // m_yerlesti lets the first call through even though m_yanYana already holds false.
    if (m_yerlesti && yanYana == m_yanYana)
        return;
    m_yerlesti = true;
    m_yanYana = yanYana;
    QWidget *atanmayan = m_paneller[0]->kutu;
    QWidget *atanan = m_paneller[1]->kutu;
    // The two arrangements differ in order as well as direction, so turning the layout alone would
    // not do; the widgets are taken out and added anew.
    m_yerlesim->removeWidget(atanmayan);
    m_yerlesim->removeWidget(atanan);
    m_yerlesim->removeWidget(m_dikeyAyrac);
    if (yanYana) {
        m_yerlesim->setDirection(QBoxLayout::LeftToRight);
        m_yerlesim->addWidget(atanmayan, 1);
        m_yerlesim->addWidget(m_dikeyAyrac);
        m_yerlesim->addWidget(atanan, 1);
        m_dikeyAyrac->show();
    } else {
        m_yerlesim->setDirection(QBoxLayout::TopToBottom);
        m_yerlesim->addWidget(atanan, 1);
        m_yerlesim->addWidget(atanmayan, 1);
        // Once it has been placed, the line remains a child of the page after removal from the
        // layout, and would stay visible at its old position if not hidden.
        m_dikeyAyrac->hide();
    }
}

std::shared_ptr<const QevSatirDeposu> PersonelCarileriPage::cariler(int tur) const
{
    // The only accessor that checks the kind; the others index the array directly and need 1 or 2.
    return tur == 1 || tur == 2 ? m_paneller[tur - 1]->cariler : nullptr;
}

QString PersonelCarileriPage::cariAdi(int tur, int satir) const
{
    const Panel &p = *m_paneller[tur - 1];
    if (!p.cariler || satir < 0 || size_t(satir) >= p.cariler->satirSayisi() || p.adSutunu < 0)
        return {};
    return QevAlan::duzMetin(p.cariler->deger(size_t(satir), p.adSutunu));
}

QwModelListesi *PersonelCarileriPage::liste(int tur) const { return m_paneller[tur - 1]->liste; }
QwSearchBar *PersonelCarileriPage::arama(int tur) const { return m_paneller[tur - 1]->arama; }
QWidget *PersonelCarileriPage::panel(int tur) const { return m_paneller[tur - 1]->kutu; }

// Must follow each replacement of a store, since column positions belong to one store. They are
// set before the row count so that painting never meets new rows with old columns.
void PersonelCarileriPage::goster(int tur)
{
    Panel &p = *m_paneller[tur - 1];
    p.adSutunu = p.cariler ? p.cariler->sutun("DEFINITION_") : -1;
    p.refSutunu = p.cariler ? p.cariler->sutun("LOGICALREF") : -1;
    p.liste->setSatirSayisi(p.cariler ? int(p.cariler->satirSayisi()) : 0);
}

// A kind whose reply is null keeps its former rows, and the loop goes on to the next. Failures are
// gathered into one alert at the end, so two failed lists do not raise two dialogs. The search
// texts are taken by value because they are still read after a suspension.
QCoro::Task<void> PersonelCarileriPage::carileriGetir(int ilk, int son, QString atanmayanAranan, QString personelAranan)
{
    QPointer<PersonelCarileriPage> self(this);
    bool hata = false;
    for (int tur = ilk; tur <= son; ++tur) {
        if (m_specode.isEmpty()) {
            // A user without a special code has no customers to assign through it.
            m_paneller[tur - 1]->cariler = QevSatirDeposu::haritalardan({});
            goster(tur);
            continue;
        }
        std::shared_ptr<const QevSatirDeposu> cariler =
            co_await m_back->personelCarileriGetir(atanmayanAranan, personelAranan, tur, m_specode);
        if (!self)
            co_return;
        if (!cariler) {
            hata = true;
            continue;
        }
        m_paneller[tur - 1]->cariler = std::move(cariler);
        goster(tur);
    }
    // Counted and signalled once per call, also after a failure, and before the alert that waits
    // for the user.
    ++m_yuklemeSayisi;
    Q_EMIT yuklendi();
    if (hata)
        co_await m_dialogs->islemdeHataOlustu();
}

QCoro::Task<void> PersonelCarileriPage::dokunuldu(int tur, int satir)
{
    const Panel &p = *m_paneller[tur - 1];
    // The store may have been replaced since the row was drawn, so the index is checked again here
    // before reading the reference.
    if (m_calisiyor || !p.cariler || p.refSutunu < 0 || satir < 0 || size_t(satir) >= p.cariler->satirSayisi())
        co_return;
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(p.cariler->deger(size_t(satir), p.refSutunu));
    if (!ref)
        co_return;
    QPointer<PersonelCarileriPage> self(this);
    // Stays set until the assignment and the reload behind it have finished, so a second tap
    // cannot act on rows that are about to change.
    m_calisiyor = true;
    if (tur == 1)
        co_await cariAta(*ref);
    else
        co_await cariAtamaSil(*ref);
    if (self)
        m_calisiyor = false;
}

// A missing reply is a failure; the answer 2 means the customer belongs to another salesman, and
// the call is repeated with true only after the user agrees. Refusal and failure also lead to the
// reload, so the panels show what the server holds.
QCoro::Task<void> PersonelCarileriPage::cariAta(qint64 cariId)
{
    QPointer<PersonelCarileriPage> self(this);
    if (m_specode.isEmpty())
        co_return;
    std::optional<Json> sonuc = co_await m_back->personelCariAta(cariId, m_specode);
    if (!self)
        co_return;
    if (!sonuc) {
        co_await m_dialogs->islemdeHataOlustu();
    } else if (QevAlan::tamSayiMetinDahil(*sonuc) == 2) {
        const bool evet = co_await m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                                        Static::getLangData("cari_baska_bir_plasiyere_atanmis"), true);
        if (!self)
            co_return;
        if (evet) {
            std::optional<Json> tekrar = co_await m_back->personelCariAta(cariId, m_specode, true);
            if (!self)
                co_return;
            if (!tekrar)
                co_await m_dialogs->islemdeHataOlustu();
        }
    }
    if (!self)
        co_return;
    co_await carileriGetir();
}

QCoro::Task<void> PersonelCarileriPage::cariAtamaSil(qint64 cariId)
{
    QPointer<PersonelCarileriPage> self(this);
    const bool tamam = co_await m_back->cariAtamaSil(cariId);
    if (!self)
        co_return;
    // A failed removal is reported first and the lists are loaded afterwards all the same; the
    // page is tested again because it may close during the alert.
    if (!tamam)
        co_await m_dialogs->islemdeHataOlustu();
    if (!self)
        co_return;
    co_await carileriGetir();
}
