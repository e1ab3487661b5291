/*
 * Reads the salesmen once, in the constructor, and shows them as hand-painted cards in a grid.
 * Painting and tapping both go by the card's index into m_saticilar, which is not changed after
 * the constructor, so an index keeps meaning the same salesman; a tap closes the page with that
 * row as its result.
 */
#include "satiselemanlistesipage.h"

#include "business/bllslsman.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SatisElemanListesiPage::SatisElemanListesiPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SatisElemanListesiPage"));
    setMinimumSize(420, 360);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(Static::getLangData("satis_elemanlari")));
    BllSlsman slsman;
    if (QevAlan::sistemAyariAcik("SIFRELEME_KULLAN")) {
        m_saticilar = slsman.satisElemanlarininSifresiniCoz();
    } else if (auto satirlar = slsman.getAll()) {
        // If getAll() yields nothing, the list stays empty and no card is drawn.
        m_saticilar = std::move(*satirlar);
    }
    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) {
        if (i < 0 || size_t(i) >= m_saticilar.size())
            return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRect kart = alan.adjusted(4, 4, -4, -4);
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.setBrush(Qt::white);
        p.drawRoundedRect(kart, 6, 6);
        QFont f = p.font();
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(QColor(0x21, 0x21, 0x21));
        const QRect metin = kart.adjusted(8, 4, -8, -4);
        // Two lines at most: a longer name is cut at the end of about two lines' width.
        const QFontMetrics fm(f);
        // Wrapping at words leaves part of a line unused, so four average characters are taken off
        // the two lines' width: with 200 pixels of text width and 7 per character, the name is cut
        // at 372.
        const QString ad = fm.elidedText(QevAlan::duzMetin(m_saticilar[size_t(i)], "DEFINITION_"), Qt::ElideRight,
                                         2 * metin.width() - 4 * fm.averageCharWidth());
        p.drawText(metin, Qt::AlignCenter | Qt::TextWordWrap, ad);
        p.restore();
    };
    ls.yukseklik = [](int, int) { return 80; };
    ls.onTap = [this](int i, const QPoint &) {
        if (i >= 0 && size_t(i) < m_saticilar.size())
            qwSayfayiKapat(this, m_saticilar[size_t(i)]);
    };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("saticilar"));
    m_liste->setIzgara(3, 80);
    dis->addWidget(m_liste, 1);
    m_liste->setSatirSayisi(int(m_saticilar.size()));
}

SatisElemanListesiPage::~SatisElemanListesiPage() = default;
