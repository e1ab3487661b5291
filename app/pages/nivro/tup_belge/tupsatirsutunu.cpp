#include "tupsatirsutunu.h"

#include <QVBoxLayout>
#include <unordered_set>

namespace {
// Rows of a block when the column is laid out anew; a block in front takes rows up to
// twice as many before a new block is begun.
constexpr int kBlok = 48;
} // namespace

TupSatirSutunu::TupSatirSutunu(QWidget *parent) : QWidget(parent)
{
    m_bloklar = new QVBoxLayout(this);
    m_bloklar->setContentsMargins(0, 0, 0, 0);
    m_bloklar->setSpacing(0);
    m_bloklar->addStretch(1);
}

QVBoxLayout *TupSatirSutunu::blokDuzeni(QWidget *blok) const { return static_cast<QVBoxLayout *>(blok->layout()); }

QWidget *TupSatirSutunu::yeniBlok(int yer)
{
    auto *blok = new QWidget;
    auto *v = new QVBoxLayout(blok);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_bloklar->insertWidget(yer, blok);
    return blok;
}

std::vector<QWidget *> TupSatirSutunu::satirlar() const
{
    std::vector<QWidget *> r;
    for (int b = 0; b < m_bloklar->count(); ++b)
        if (QWidget *blok = m_bloklar->itemAt(b)->widget())
            for (int i = 0; i < blokDuzeni(blok)->count(); ++i)
                if (QWidget *w = blokDuzeni(blok)->itemAt(i)->widget())
                    r.push_back(w);
    return r;
}

void TupSatirSutunu::araya(QWidget *satir, QWidget *sonraki)
{
    const int blokSayisi = m_bloklar->count() - 1; // the stretch is last
    if (!sonraki) {
        QWidget *son = blokSayisi > 0 ? m_bloklar->itemAt(blokSayisi - 1)->widget() : yeniBlok(blokSayisi);
        blokDuzeni(son)->addWidget(satir);
        return;
    }
    QWidget *blok = sonraki->parentWidget();
    QVBoxLayout *v = blokDuzeni(blok);
    const int yer = v->indexOf(sonraki);
    // In front of the column's first row: a full first block is left as it is.
    if (yer == 0 && m_bloklar->indexOf(blok) == 0 && v->count() >= 2 * kBlok) {
        blokDuzeni(yeniBlok(0))->addWidget(satir);
        return;
    }
    v->insertWidget(yer, satir);
}

void TupSatirSutunu::bastanKur(const std::vector<QWidget *> &satirlar)
{
    for (int b = m_bloklar->count() - 1; b >= 0; --b)
        if (QWidget *blok = m_bloklar->itemAt(b)->widget())
            while (QLayoutItem *it = blokDuzeni(blok)->takeAt(0))
                delete it;
    // Blocks counted from the bottom, so the rows put in front later fill the first one;
    // blocks left over at the top go once their rows are in the others.
    const int n = int(satirlar.size());
    const int gereken = (n + kBlok - 1) / kBlok;
    while (m_bloklar->count() - 1 < gereken)
        yeniBlok(0);
    const int fazla = m_bloklar->count() - 1 - gereken;
    for (int i = 0; i < n; ++i) {
        const int altan = (n - 1 - i) / kBlok;
        QWidget *blok = m_bloklar->itemAt(fazla + gereken - 1 - altan)->widget();
        blokDuzeni(blok)->addWidget(satirlar[size_t(i)]);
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
    std::vector<QWidget *> mevcut;
    for (int b = m_bloklar->count() - 2; b >= 0; --b) {
        QWidget *blok = m_bloklar->itemAt(b)->widget();
        QVBoxLayout *v = blokDuzeni(blok);
        for (int i = v->count() - 1; i >= 0; --i)
            if (QWidget *w = v->itemAt(i)->widget(); !w || !kalan.count(w)) {
                delete v->takeAt(i);
                if (w) {
                    w->hide();
                    w->deleteLater();
                }
            }
        if (v->count() == 0) {
            delete m_bloklar->takeAt(b);
            delete blok;
        }
    }
    const std::unordered_set<QWidget *> icinde = [this] {
        const std::vector<QWidget *> s = satirlar();
        return std::unordered_set<QWidget *>(s.begin(), s.end());
    }();
    std::vector<QWidget *> eskiSira;
    for (QWidget *w : istenen)
        if (icinde.count(w))
            eskiSira.push_back(w);
    // Rows out of order, or so many new ones that the column is better laid out anew.
    if (eskiSira != satirlar() || istenen.size() - eskiSira.size() > size_t(kBlok)) {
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
    QWidget *sonraki = nullptr;
    if (m_bloklar->count() > 1)
        if (QLayoutItem *ilk = blokDuzeni(m_bloklar->itemAt(0)->widget())->itemAt(0))
            sonraki = ilk->widget();
    for (auto it = yeniler.rbegin(); it != yeniler.rend(); ++it) {
        araya(*it, sonraki);
        sonraki = *it;
    }
}
