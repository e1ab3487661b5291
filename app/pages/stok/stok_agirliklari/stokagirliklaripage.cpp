/*
 * Shows two weight lists, one above the other, from a set of document lines. The constructor
 * passes the lines to init, which gets both lists from a single BllViewStokKarti call, and then
 * bolum builds one titled, scrolling section from each. The lists are read while the labels are
 * built, so a later change to them would not reach the screen.
 */
#include "stokagirliklaripage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevsayibicimi.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

StokAgirliklariPage::StokAgirliklariPage(std::vector<StokAgirlik> satirlar, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StokAgirliklariPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(360, 480);
    // Has to run before the bolum calls below, which read m_birimGrup and m_urunler straight away.
    init(satirlar);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Stok Ağırlıkları")));
    dis->addWidget(bolum(QStringLiteral("Birim Bazlı"), QColor(0x21, 0x96, 0xF3), m_birimGrup, false), 1);
    dis->addWidget(bolum(QStringLiteral("Ürün Bazlı"), QColor(0xFF, 0x98, 0x00), m_urunler, true), 1);
}

StokAgirliklariPage *StokAgirliklariPage::argumanlardan(const Json &a)
{
    std::vector<StokAgirlik> satirlar;
    const Json &liste = QevAlan::deger(a, "stokAgirliklari");
    // Anything but an array gives no lines, and the page is still created.
    if (liste.is_array())
        for (const Json &s : liste)
            satirlar.push_back(StokAgirlik::fromJson(s));
    return new StokAgirliklariPage(std::move(satirlar));
}

QString StokAgirliklariPage::agirlikMetni(const Json &agirlik)
{
    // A weight that cannot be read as a number is written as 0.
    return QevSayiBicimi::ondalik(QevAlan::ondalik(agirlik).value_or(0.0));
}

void StokAgirliklariPage::init(const std::vector<StokAgirlik> &satirlar)
{
    const Json sonuc = BllViewStokKarti().stokAgirliklariGetir(satirlar);
    m_urunler = QevAlan::deger(sonuc, "stokAgirliklari");
    m_birimGrup = QevAlan::deger(sonuc, "stokAgirliklariBirimGrup");
    // bolum walks the list by numeric index, which works on an array only; a JSON object also
    // reports a size but throws on such an index. An empty array just leaves the section without
    // rows.
    if (!m_urunler.is_array())
        m_urunler = Json::array();
    if (!m_birimGrup.is_array())
        m_birimGrup = Json::array();
}

// The urun flag chooses the object name and the key of the main text, and adds the unit as a
// second line, because a per-unit entry already has the unit name as its main text.
QWidget *StokAgirliklariPage::bolum(const QString &baslik, const QColor &renk, const Json &girdiler, bool urun)
{
    auto *kutu = new QWidget;
    kutu->setObjectName(urun ? QStringLiteral("urunBazli") : QStringLiteral("birimBazli"));
    auto *dikey = new QVBoxLayout(kutu);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);
    auto *b = new QLabel(baslik);
    b->setObjectName(QStringLiteral("baslik"));
    b->setContentsMargins(16, 8, 16, 8);
    b->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:600;").arg(renk.name()));
    dikey->addWidget(b);
    QVBoxLayout *satirlar = nullptr;
    dikey->addWidget(qwKayanListe(satirlar, 0), 1);
    // The stretch goes in first and stays last, which keeps a short list at the top of its area.
    satirlar->addStretch(1);
    for (size_t i = 0; i < girdiler.size(); ++i) {
        const Json &g = girdiler[i];
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("satir%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(16, 6, 16, 6);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *ad = new QLabel(QevAlan::duzMetin(g, urun ? "urunAdi" : "birimAdi"));
        ad->setObjectName(QStringLiteral("ad"));
        metin->addWidget(ad);
        if (urun) {
            auto *birim = new QLabel(QevAlan::duzMetin(g, "birimAdi"));
            birim->setObjectName(QStringLiteral("birim"));
            birim->setStyleSheet(QStringLiteral("color:#616161;"));
            metin->addWidget(birim);
        }
        yatay->addLayout(metin, 1);
        auto *agirlik = new QLabel(agirlikMetni(QevAlan::deger(g, "agirlik")));
        agirlik->setObjectName(QStringLiteral("agirlik"));
        QFont kalin = agirlik->font();
        kalin.setBold(true);
        agirlik->setFont(kalin);
        yatay->addWidget(agirlik);
        // Position count() - 1 is just before the stretch. With only the stretch present the count
        // is 1, so the first row goes to 0; the count is then 2 and its separator goes to 1, which
        // leaves row, separator, stretch.
        satirlar->insertWidget(satirlar->count() - 1, satir);
        satirlar->insertWidget(satirlar->count() - 1, QwUI::ayrac());
    }
    return kutu;
}
