/*
 * Builds a page with a row of report buttons above one report page, and swaps that page on demand.
 * The constructor makes a button per entry of raporlar() and ends by calling sec(1), so a page is
 * there from the start. Every press runs sec() with the id its button captured, which repaints the
 * buttons and replaces the page in the layout.
 */
#include "tkkkontrolraporlarianasayfapage.h"

#include "kontrollistesipage.h"
#include "tupsondurumkontrolpage.h"
#include "ui/qwbutton.h"
#include "ui/qwpadrow.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

const QList<TkkKontrolRaporlariAnasayfaPage::Rapor> &TkkKontrolRaporlariAnasayfaPage::raporlar()
{
    static const QList<Rapor> r = {
        {1, "Gaz tanımı olmayan tüp cinsleri"},
        {2, "Fiyatı olmayan gaz cinsleri"},
        {3, "Kira fiyatı olmayan cari listesi"},
        {4, "Tüp son durum kontrol"},
    };
    return r;
}

TkkKontrolRaporlariAnasayfaPage::TkkKontrolRaporlariAnasayfaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TkkKontrolRaporlariAnasayfaPage"));
    m_duzen = QwUI::beyazSayfa(this);
    m_duzen->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Kontrol raporları")));
    QList<QWidget *> dugmeler;
    for (const Rapor &r : raporlar()) {
        const int id = r.ID;
        auto *b = new QwButton(id == m_secili, QString::fromUtf8(r.Adi), [this, id] { sec(id); });
        b->setObjectName(QStringLiteral("rapor_%1").arg(id));
        m_dugmeler << b;
        dugmeler << b;
    }
    auto *satir = new QwPadRow(dugmeler);
    satir->setObjectName(QStringLiteral("raporDugmeleri"));
    // Room for the buttons and the row's own scroll bar.
    satir->setFixedHeight(m_dugmeler.front()->sizeHint().height() + satir->horizontalScrollBar()->sizeHint().height() + 8);
    m_duzen->addWidget(satir);
    m_duzen->addWidget(QwUI::ayrac());
    sec(1);
}

void TkkKontrolRaporlariAnasayfaPage::sec(int id)
{
    m_secili = id;
    // Button i belongs to entry i of raporlar(), because the constructor appended them in that
    // order. Reordering one without the other would highlight the wrong button.
    for (int i = 0; i < m_dugmeler.size(); ++i)
        m_dugmeler[i]->setFilled(raporlar()[i].ID == id);
    // Null on the constructor's own call, when there is no page to take out yet. Later the old
    // page leaves the layout first and is destroyed by the event loop.
    if (m_sayfa) {
        m_duzen->removeWidget(m_sayfa);
        m_sayfa->deleteLater();
    }
    switch (id) {
    case 1: m_sayfa = new GazTanimiOlmayanTupCinsleriPage; break;
    case 2: m_sayfa = new FiyatiOlmayanGazCinsleriPage; break;
    case 3: m_sayfa = new KiraFiyatiOlmayanCariListesiPage; break;
    default: m_sayfa = new TupSonDurumKontrolPage; break;
    }
    m_duzen->addWidget(m_sayfa, 1);
}
