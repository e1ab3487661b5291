#include "tupsatirsutunu.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

namespace {
// Rows of a block when the column is laid out anew; a block in front takes rows up to
// twice as many before a new block is begun.
constexpr int kBlok = 48;
} // namespace

// A block of rows laid out by hand, one under the other at the block's width: its height
// for a width is kept until a row comes, goes or asks for a new layout, so the column's
// layout asks each block once, not each of its rows again.
class TupSatirBlogu : public QWidget
{
public:
    explicit TupSatirBlogu(QWidget *parent = nullptr) : QWidget(parent)
    {
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Fixed);
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }

    int count() const { return int(m_satirlar.size()); }
    QWidget *at(int i) const { return m_satirlar[size_t(i)]; }
    int indexOf(QWidget *w) const
    {
        const auto it = std::find(m_satirlar.begin(), m_satirlar.end(), w);
        return it == m_satirlar.end() ? -1 : int(it - m_satirlar.begin());
    }
    void ekle(int yer, QWidget *w)
    {
        if (w->parentWidget() != this)
            w->setParent(this);
        w->installEventFilter(this);
        m_satirlar.insert(m_satirlar.begin() + std::clamp(yer, 0, count()), w);
        w->show();
        degisti();
    }
    QWidget *cikar(int i)
    {
        QWidget *w = m_satirlar[size_t(i)];
        m_satirlar.erase(m_satirlar.begin() + i);
        w->removeEventFilter(this);
        degisti();
        return w;
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        if (w != m_genislik) {
            m_genislik = w;
            m_yukseklikler.clear();
            m_toplam = 0;
            for (QWidget *s : m_satirlar) {
                const int h = std::max(0, s->hasHeightForWidth() ? s->heightForWidth(w) : s->sizeHint().height());
                m_yukseklikler.push_back(h);
                m_toplam += h;
            }
        }
        return m_toplam;
    }
    QSize sizeHint() const override
    {
        const int w = m_genislik > 0 ? m_genislik : 400;
        return QSize(w, heightForWidth(w));
    }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *) override { yerlestir(); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest && o->isWidgetType())
            degisti();
        return QWidget::eventFilter(o, e);
    }

private:
    void degisti()
    {
        m_genislik = -1;
        updateGeometry();
        yerlestir();
    }
    void yerlestir()
    {
        const int w = width();
        heightForWidth(w);
        int y = 0;
        for (size_t i = 0; i < m_satirlar.size(); ++i) {
            const QRect r(0, y, w, m_yukseklikler[i]);
            if (m_satirlar[i]->geometry() != r)
                m_satirlar[i]->setGeometry(r);
            y += m_yukseklikler[i];
        }
    }

    std::vector<QWidget *> m_satirlar;
    mutable int m_genislik = -1;
    mutable std::vector<int> m_yukseklikler;
    mutable int m_toplam = 0;
};

TupSatirSutunu::TupSatirSutunu(QWidget *parent) : QWidget(parent)
{
    m_bloklar = new QVBoxLayout(this);
    m_bloklar->setContentsMargins(0, 0, 0, 0);
    m_bloklar->setSpacing(0);
    m_bloklar->addStretch(1);
}

TupSatirBlogu *TupSatirSutunu::blok(int i) const { return static_cast<TupSatirBlogu *>(m_bloklar->itemAt(i)->widget()); }

int TupSatirSutunu::blokSayisi() const { return m_bloklar->count() - 1; } // the stretch is last

TupSatirBlogu *TupSatirSutunu::yeniBlok(int yer)
{
    auto *b = new TupSatirBlogu;
    m_bloklar->insertWidget(yer, b);
    return b;
}

std::vector<QWidget *> TupSatirSutunu::satirlar() const
{
    std::vector<QWidget *> r;
    for (int b = 0; b < blokSayisi(); ++b)
        for (int i = 0; i < blok(b)->count(); ++i)
            r.push_back(blok(b)->at(i));
    return r;
}

void TupSatirSutunu::araya(QWidget *satir, QWidget *sonraki)
{
    if (!sonraki) {
        TupSatirBlogu *son = blokSayisi() > 0 ? blok(blokSayisi() - 1) : yeniBlok(0);
        son->ekle(son->count(), satir);
        return;
    }
    auto *b = static_cast<TupSatirBlogu *>(sonraki->parentWidget());
    const int yer = b->indexOf(sonraki);
    // In front of the column's first row: a full first block is left as it is.
    if (yer == 0 && m_bloklar->indexOf(b) == 0 && b->count() >= 2 * kBlok) {
        yeniBlok(0)->ekle(0, satir);
        return;
    }
    b->ekle(yer, satir);
}

void TupSatirSutunu::bastanKur(const std::vector<QWidget *> &satirlar)
{
    for (int b = 0; b < blokSayisi(); ++b)
        while (blok(b)->count() > 0)
            blok(b)->cikar(blok(b)->count() - 1);
    // Blocks counted from the bottom, so the rows put in front later fill the first one;
    // blocks left over at the top go once their rows are in the others.
    const int n = int(satirlar.size());
    const int gereken = (n + kBlok - 1) / kBlok;
    while (blokSayisi() < gereken)
        yeniBlok(0);
    const int fazla = blokSayisi() - gereken;
    for (int i = 0; i < n; ++i) {
        const int altan = (n - 1 - i) / kBlok;
        TupSatirBlogu *b = blok(fazla + gereken - 1 - altan);
        b->ekle(b->count(), satirlar[size_t(i)]);
    }
    for (int b = 0; b < fazla; ++b) {
        QLayoutItem *it = m_bloklar->takeAt(0);
        delete it->widget();
        delete it;
    }
}

void TupSatirSutunu::kur(const std::vector<QWidget *> &istenen)
{
    const std::unordered_set<QWidget *> kalan(istenen.begin(), istenen.end());
    for (int b = blokSayisi() - 1; b >= 0; --b) {
        TupSatirBlogu *bl = blok(b);
        for (int i = bl->count() - 1; i >= 0; --i)
            if (QWidget *w = bl->at(i); !kalan.count(w)) {
                bl->cikar(i);
                w->hide();
                w->deleteLater();
            }
        if (bl->count() == 0) {
            delete m_bloklar->takeAt(b);
            delete bl;
        }
    }
    const std::vector<QWidget *> mevcut = satirlar();
    const std::unordered_set<QWidget *> icinde(mevcut.begin(), mevcut.end());
    std::vector<QWidget *> eskiSira;
    for (QWidget *w : istenen)
        if (icinde.count(w))
            eskiSira.push_back(w);
    // Rows out of order, or so many new ones that the column is better laid out anew.
    if (eskiSira != mevcut || istenen.size() - eskiSira.size() > size_t(kBlok)) {
        bastanKur(istenen);
        return;
    }
    // The rows kept are in order: the new ones go in beside them, from the bottom up.
    QWidget *sonraki = nullptr;
    for (auto it = istenen.rbegin(); it != istenen.rend(); ++it) {
        if (!icinde.count(*it))
            araya(*it, sonraki);
        sonraki = *it;
    }
}

void TupSatirSutunu::basaEkle(const std::vector<QWidget *> &yeniler)
{
    QWidget *sonraki = blokSayisi() > 0 && blok(0)->count() > 0 ? blok(0)->at(0) : nullptr;
    for (auto it = yeniler.rbegin(); it != yeniler.rend(); ++it) {
        araya(*it, sonraki);
        sonraki = *it;
    }
}
