/*
 * Lists template names, builds one preview card for each and hands the chosen template to the
 * enclosing modal. The constructor starts `listeGetir`, which fills `m_girdiler` and calls `ciz`
 * to build the cards. The cards load themselves through a callback into `m_back` and report back
 * by signals, which lead to `sec` or `tamEkran`. Cell height follows the width of the grid's
 * container, watched by the event filter.
 */
#include "tasarimsablonsecpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "tasarimonizlemekarti.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"
#include "yazicitasarimlariback.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Used for placing the cards, for the column stretch and for the cell size, so the three stay in
// step.
constexpr int kSutun = 2;
constexpr int kBosluk = 8;
} // namespace

TasarimSablonSecPage::TasarimSablonSecPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<YaziciTasarimlariBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TasarimSablonSecPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Tasarım Şablonları")));
    m_alan = new QScrollArea;
    m_alan->setObjectName(QStringLiteral("sablonlar"));
    m_alan->setWidgetResizable(true);
    m_alan->setFrameShape(QFrame::NoFrame);
    m_alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_izgaraKutusu = new QWidget;
    m_izgara = new QGridLayout(m_izgaraKutusu);
    m_izgara->setContentsMargins(kBosluk, kBosluk, kBosluk, kBosluk);
    m_izgara->setSpacing(kBosluk);
    m_izgara->setAlignment(Qt::AlignTop);
    m_alan->setWidget(m_izgaraKutusu);
    // The container is watched and not the page, because its width also changes when the vertical
    // scroll bar appears or goes.
    m_izgaraKutusu->installEventFilter(this);
    dis->addWidget(m_alan, 1);
    [[maybe_unused]] auto g = listeGetir();
}

TasarimSablonSecPage::~TasarimSablonSecPage() = default;

// Gives the cards in the order they were added to the grid, which is the order of `m_girdiler`.
QList<TasarimOnizlemeKarti *> TasarimSablonSecPage::kartlar() const
{
    QList<TasarimOnizlemeKarti *> l;
    for (int i = 0; i < m_izgara->count(); ++i)
        if (auto *k = qobject_cast<TasarimOnizlemeKarti *>(m_izgara->itemAt(i)->widget()))
            l << k;
    return l;
}

QCoro::Task<void> TasarimSablonSecPage::listeGetir()
{
    QPointer<TasarimSablonSecPage> self(this);
    const std::vector<QString> adlar = co_await m_back->tasarimDosyalari();
    if (!self)
        co_return;
    m_girdiler.clear();
    for (const QString &ad : adlar)
        m_girdiler.push_back(Json{{"DOSYA_ADI", toStd(ad)}});
    // Set even when the list is empty, so it tells "arrived with nothing" from "not here yet".
    m_listeGeldi = true;
    ciz();
    Q_EMIT listeYuklendi();
}

void TasarimSablonSecPage::ciz()
{
    // `takeAt` hands over the layout item but not its widget, so both are released here. The card
    // is hidden at once and deleted later, in case one of its own events is still being handled.
    while (QLayoutItem *o = m_izgara->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete o;
    }
    YaziciTasarimlariBack *back = m_back.get();
    int i = 0;
    for (const Json &g : m_girdiler) {
        const QString ad = QevAlan::duzMetin(g, "DOSYA_ADI");
        auto *kart = new TasarimOnizlemeKarti(
            ad, [back](QString dosya) { return back->tasarimDosyasiGetir(std::move(dosya)); }, m_izgaraKutusu);
        connect(kart, &TasarimOnizlemeKarti::secildi, this, [this](const QString &dosya) {
            [[maybe_unused]] auto s = sec(dosya);
        });
        connect(kart, &TasarimOnizlemeKarti::tamEkranIstendi, this, [this, kart] {
            [[maybe_unused]] auto t = tamEkran(QPointer<TasarimOnizlemeKarti>(kart));
        });
        // Fills row by row: the fourth card, i = 3, goes to row 1, column 1.
        m_izgara->addWidget(kart, i / kSutun, i % kSutun);
        ++i;
    }
    for (int c = 0; c < kSutun; ++c)
        m_izgara->setColumnStretch(c, 1);
    // New cards need their height now, as the container may not be resized after this.
    hucreleriOlc();
}

void TasarimSablonSecPage::hucreleriOlc()
{
    // Square cells: as high as a column is wide.
    const int genislik = m_izgaraKutusu->width() - 2 * kBosluk - (kSutun - 1) * kBosluk;
    // A container 520 wide leaves 520 - 16 - 8 = 496, so the cells are 248 high. The floor of 80
    // also covers a container that is still too narrow to give a positive width.
    const int kenar = std::max(80, genislik / kSutun);
    for (TasarimOnizlemeKarti *k : kartlar())
        if (k->height() != kenar || k->minimumHeight() != kenar)
            k->setFixedHeight(kenar);
}

bool TasarimSablonSecPage::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_izgaraKutusu && e->type() == QEvent::Resize)
        hucreleriOlc();
    return QWidget::eventFilter(o, e);
}

// Takes the name by value because the signal's reference need not outlive the first wait.
QCoro::Task<void> TasarimSablonSecPage::sec(QString dosyaAdi)
{
    // Ignores further taps while a fetch is running. The flag is cleared before the result is
    // examined, so another card can be chosen after a failure.
    if (m_seciliyor)
        co_return;
    m_seciliyor = true;
    QPointer<TasarimSablonSecPage> self(this);
    const std::optional<QString> html = co_await m_back->tasarimDosyasiGetir(dosyaAdi);
    if (!self)
        co_return;
    m_seciliyor = false;
    if (!html) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    Json secilen{{"DOSYA_ADI", toStd(dosyaAdi)}, {"HTML_DESIGN", toStd(*html)}};
    // The result is delivered only if the page sits in a modal route; otherwise the choice has no
    // effect.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(secilen);
}

QCoro::Task<void> TasarimSablonSecPage::tamEkran(QPointer<TasarimOnizlemeKarti> kart)
{
    if (!kart)
        co_return;
    // The full-screen card copies what it needs, so it stays valid even if the grid is rebuilt and
    // the source card is deleted while it is open.
    auto *sayfa = TasarimOnizlemeKarti::tamEkran(*kart);
    co_await m_dialogs->showPageInModal(this, sayfa, true, true);
}
