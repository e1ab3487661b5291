#include "qwsekmesirasi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

bool sekmeAlir(QWidget *w, QWidget *form)
{
    return w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// A widget that uses Tab for itself.
bool sekmeyiKendisiKullanir(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->tabChangesFocus() && !t->isReadOnly();
    if (auto *v = qobject_cast<QAbstractItemView *>(w))
        return v->tabKeyNavigation();
    return false;
}

} // namespace

QwSekmeSirasi::QwSekmeSirasi(QWidget *form) : QObject(form), m_form(form) {}

void QwSekmeSirasi::uygula(QWidget *form)
{
    if (!form || form->findChild<QwSekmeSirasi *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new QwSekmeSirasi(form));
}

namespace {

// One thing read in its place: a widget, or a scrolled area whose widgets are read in
// the order of its content, wherever it is scrolled to.
struct Parca
{
    QRect yer;
    QWidget *w = nullptr;
    QList<QWidget *> icindekiler;
};

// The scroll area nearest to `w` below `kok`, or none.
QAbstractScrollArea *kaydirmaAlani(QWidget *w, QWidget *kok)
{
    for (QWidget *u = w->parentWidget(); u && u != kok; u = u->parentWidget())
        if (auto *a = qobject_cast<QAbstractScrollArea *>(u))
            if (a->viewport()->isAncestorOf(w))
                return a;
    return nullptr;
}

QList<QWidget *> okumaSirasi(QWidget *kok, QWidget *icerik, const QList<QWidget *> &adaylar)
{
    std::vector<Parca> parcalar;
    std::vector<std::pair<QAbstractScrollArea *, size_t>> alanlar;
    for (QWidget *w : adaylar) {
        QAbstractScrollArea *alan = kaydirmaAlani(w, kok);
        if (!alan) {
            parcalar.push_back({QRect(w->mapTo(icerik, QPoint(0, 0)), w->size()), w, {}});
            continue;
        }
        // The outermost scroll area below the root stands for all that is inside it.
        for (QAbstractScrollArea *dis = kaydirmaAlani(alan, kok); dis; dis = kaydirmaAlani(alan, kok))
            alan = dis;
        auto it = std::find_if(alanlar.begin(), alanlar.end(), [alan](const auto &p) { return p.first == alan; });
        if (it == alanlar.end()) {
            alanlar.emplace_back(alan, parcalar.size());
            QRect r(alan->mapTo(icerik, QPoint(0, 0)), QSize(alan->width(), 1));
            parcalar.push_back({r, nullptr, {}});
            it = alanlar.end() - 1;
        }
        parcalar[it->second].icindekiler << w;
    }
    // Lines by the middle of each widget; widgets whose middles lie within half the
    // lower one's height of the line's first stand on one line, read left to right. A
    // scrolled area is a line of its own, at its top.
    std::stable_sort(parcalar.begin(), parcalar.end(),
                     [](const Parca &a, const Parca &b) { return a.yer.center().y() < b.yer.center().y(); });
    QList<QWidget *> sonuc;
    for (size_t bas = 0; bas < parcalar.size();) {
        size_t son = bas + 1;
        const Parca &ilk = parcalar[bas];
        while (ilk.w && son < parcalar.size() && parcalar[son].w
               && parcalar[son].yer.center().y() - ilk.yer.center().y()
                      <= std::max(1, std::min(ilk.yer.height(), parcalar[son].yer.height()) / 2))
            ++son;
        std::stable_sort(parcalar.begin() + qsizetype(bas), parcalar.begin() + qsizetype(son),
                         [](const Parca &a, const Parca &b) { return a.yer.left() < b.yer.left(); });
        for (size_t i = bas; i < son; ++i) {
            const Parca &p = parcalar[i];
            if (p.w) {
                sonuc << p.w;
                continue;
            }
            auto *alan = qobject_cast<QAbstractScrollArea *>(kaydirmaAlani(p.icindekiler.front(), kok));
            for (QAbstractScrollArea *dis = alan ? kaydirmaAlani(alan, kok) : nullptr; dis; dis = kaydirmaAlani(alan, kok))
                alan = dis;
            auto *sa = qobject_cast<QScrollArea *>(alan);
            QWidget *govde = sa && sa->widget() ? sa->widget() : alan->viewport();
            sonuc << okumaSirasi(alan, govde, p.icindekiler);
        }
        bas = son;
    }
    return sonuc;
}

} // namespace

QList<QWidget *> QwSekmeSirasi::sira(QWidget *form)
{
    QList<QWidget *> adaylar;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (sekmeAlir(w, form))
            adaylar << w;
    // A box that holds other stops (a scroll area) is not a stop of its own.
    QList<QWidget *> duraklar;
    for (QWidget *w : adaylar)
        if (std::none_of(adaylar.begin(), adaylar.end(), [w](QWidget *u) { return u != w && w->isAncestorOf(u); }))
            duraklar << w;
    return okumaSirasi(form, form, duraklar);
}

bool QwSekmeSirasi::eventFilter(QObject *nesne, QEvent *olay)
{
    if (olay->type() != QEvent::KeyPress)
        return false;
    auto *tus = static_cast<QKeyEvent *>(olay);
    const bool geri = tus->key() == Qt::Key_Backtab || (tus->key() == Qt::Key_Tab && (tus->modifiers() & Qt::ShiftModifier));
    if (!geri && tus->key() != Qt::Key_Tab)
        return false;
    if (tus->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QWidget *odak = QApplication::focusWidget();
    if (!odak || odak != nesne || !m_form->isVisible() || !m_form->isAncestorOf(odak) || sekmeyiKendisiKullanir(odak))
        return false;
    const QList<QWidget *> liste = sira(m_form);
    const qsizetype yer = liste.indexOf(odak);
    if (liste.isEmpty() || yer < 0)
        return false;
    const qsizetype n = liste.size();
    QWidget *sonraki = liste[(yer + (geri ? n - 1 : 1)) % n];
    for (QWidget *u = sonraki->parentWidget(); u && u != m_form; u = u->parentWidget())
        if (auto *alan = qobject_cast<QScrollArea *>(u))
            alan->ensureWidgetVisible(sonraki);
    sonraki->setFocus(geri ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}
