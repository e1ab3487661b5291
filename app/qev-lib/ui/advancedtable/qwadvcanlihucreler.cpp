#include "qwadvcanlihucreler.h"

#include "qwadvancedtablecell.h"
#include "qwadvancedtablemodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace {

// Lines above and below the sight whose components are kept ready.
constexpr int kPay = 2;

// A label of rich text takes the presses on it for its links; one without links leaves
// them to its cell, so a tap on a formatted text still reaches the row.
void birakilanEtiketler(QWidget *hucre)
{
    for (QLabel *l : hucre->findChildren<QLabel *>())
        if (l->textInteractionFlags() == Qt::LinksAccessibleByMouse && !l->openExternalLinks()
            && !l->text().contains(QLatin1String("<a"), Qt::CaseInsensitive))
            l->setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace

QwAdvCanliHucreler::QwAdvCanliHucreler(QTableView *view) : QObject(view), m_view(view), m_vp(view->viewport())
{
    m_vp->installEventFilter(this);
    // Tab goes from component to component, not from cell to cell.
    m_view->setTabKeyNavigation(false);
    // After the view's own handling, which moves the components with the contents.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_kirli = true;
        esitle();
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ertele(); });
    connect(m_view->verticalHeader(), &QHeaderView::sectionResized, this, [this] { ertele(); });
}

QWidget *QwAdvCanliHucreler::hucre(int row, int column) const
{
    const auto it = m_hucreler.find(anahtar(row, column));
    return it == m_hucreler.end() ? nullptr : it->second.data();
}

void QwAdvCanliHucreler::modelBagla()
{
    QAbstractItemModel *m = m_view->model();
    if (m == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    hepsiniBirak();
    m_model = m;
    if (!m)
        return;
    const auto yeniden = [this] {
        hepsiniBirak();
        ertele();
    };
    connect(m, &QAbstractItemModel::modelReset, this, yeniden);
    connect(m, &QAbstractItemModel::layoutChanged, this, yeniden);
    connect(m, &QAbstractItemModel::rowsInserted, this, yeniden);
    connect(m, &QAbstractItemModel::rowsRemoved, this, yeniden);
    connect(m, &QAbstractItemModel::columnsInserted, this, yeniden);
    connect(m, &QAbstractItemModel::columnsRemoved, this, yeniden);
    // The rows' values changed in place: the components show them again.
    connect(m, &QAbstractItemModel::dataChanged, this, yeniden);
}

void QwAdvCanliHucreler::hepsiniBirak()
{
    // Let go later: a component may be in the middle of its own press (a tap that gave
    // new rows).
    for (auto &[k, w] : m_hucreler)
        if (w) {
            w->hide();
            w->deleteLater();
        }
    m_hucreler.clear();
    m_basilan = nullptr;
    m_kirli = true;
}

void QwAdvCanliHucreler::ertele()
{
    m_kirli = true;
    if (m_bekliyor)
        return;
    m_bekliyor = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bekliyor = false;
            if (m_kirli)
                esitle();
        },
        Qt::QueuedConnection);
}

void QwAdvCanliHucreler::esitle()
{
    modelBagla();
    m_kirli = false;
    const auto *model = qobject_cast<const QwAdvancedTableModel *>(m_view->model());
    std::vector<int> sutunlar;
    if (model)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->sutun(c)->cellBuilder)
                sutunlar.push_back(c);
    const int satirSayisi = model ? model->rowCount() : 0;
    if (sutunlar.empty() || satirSayisi == 0) {
        if (!m_hucreler.empty())
            hepsiniBirak();
        m_kirli = false;
        return;
    }
    // A hidden view makes nothing (it is made when shown).
    if (!m_view->isVisible()) {
        m_kirli = true;
        return;
    }
    QWidget *vp = m_view->viewport();
    int ilk = m_view->rowAt(0), son = m_view->rowAt(vp->height() - 1);
    if (ilk < 0)
        ilk = 0;
    // Below the last line (or before the lines are laid out): as many lines as the height holds.
    if (son < 0)
        son = ilk + vp->height() / std::max(1, m_view->verticalHeader()->defaultSectionSize()) + 1;
    ilk = std::max(0, ilk - kPay);
    son = std::min(satirSayisi - 1, son + kPay);

    // The lines out of sight let theirs go, unless it holds the focus.
    const QWidget *odak = QApplication::focusWidget();
    for (auto it = m_hucreler.begin(); it != m_hucreler.end();) {
        const int r = int(it->first >> 32);
        QWidget *w = it->second;
        if (w && r >= ilk && r <= son) {
            ++it;
            continue;
        }
        if (w && odak && w->isAncestorOf(odak)) {
            ++it;
            continue;
        }
        if (w) {
            w->hide();
            w->deleteLater();
        }
        it = m_hucreler.erase(it);
    }
    for (int r = ilk; r <= son; ++r)
        for (int c : sutunlar) {
            const QRect alan = m_view->visualRect(model->index(r, c));
            if (!alan.isValid())
                continue;
            QPointer<QWidget> &w = m_hucreler[anahtar(r, c)];
            if (!w) {
                w = new QwAdvancedTableCell(*model->sutun(c), model->satir(r), vp);
                w->setObjectName(QStringLiteral("canliHucre"));
                birakilanEtiketler(w);
            }
            if (w->geometry() != alan) {
                w->setFixedSize(alan.size());
                w->setGeometry(alan);
            }
            if (!w->isVisible())
                w->show();
        }
}

bool QwAdvCanliHucreler::ilet(QMouseEvent *e, QWidget *hedef)
{
    QWidget *vp = m_view->viewport();
    QMouseEvent ileti(e->type(), hedef->mapFrom(vp, e->position().toPoint()), e->scenePosition(), e->globalPosition(),
                      e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
    ileti.setTimestamp(e->timestamp());
    if (e->type() != QEvent::MouseButtonRelease) {
        // The focus as a click gives it: the first component up from the point that takes
        // it by clicking.
        for (QWidget *w = hedef; w && w != vp; w = w->parentWidget())
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
    }
    // Not spontaneous: what the component leaves comes back here and goes on to the view.
    QCoreApplication::sendEvent(hedef, &ileti);
    return true;
}

bool QwAdvCanliHucreler::eventFilter(QObject *o, QEvent *e)
{
    if (o != m_vp)
        return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Destroy:
        // The view is being deleted: nothing of it may be asked any more.
        m_vp->removeEventFilter(this);
        m_vp = nullptr;
        return false;
    case QEvent::Paint:
        if (m_kirli || m_view->model() != m_model)
            esitle();
        break;
    case QEvent::Resize:
    case QEvent::Show:
        ertele();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!e->spontaneous())
            break;
        auto *me = static_cast<QMouseEvent *>(e);
        QWidget *vp = m_vp;
        QWidget *hedef = vp->childAt(me->position().toPoint());
        QWidget *kok = hedef;
        while (kok && kok->parentWidget() != vp)
            kok = kok->parentWidget();
        if (!kok || kok->objectName() != QLatin1String("canliHucre"))
            break;
        m_basilan = hedef;
        return ilet(me, hedef);
    }
    case QEvent::MouseButtonRelease: {
        if (!e->spontaneous() || !m_basilan)
            break;
        QPointer<QWidget> hedef = m_basilan;
        m_basilan = nullptr;
        return ilet(static_cast<QMouseEvent *>(e), hedef);
    }
    default: break;
    }
    return QObject::eventFilter(o, e);
}
