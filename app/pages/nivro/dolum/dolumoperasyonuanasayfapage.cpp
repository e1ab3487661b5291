/*
 * Builds a page of tiles from the fixed table kKutular and opens another page when one is tapped.
 * The constructor makes one card per table entry and binds the entry's id to its tap; click looks
 * that id up in the same table and pushes the page class found there. A new tile therefore needs
 * only a new entry with an id of its own.
 */
#include "dolumoperasyonuanasayfapage.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
struct Kutu
{
    // Ties a card to click and names the card object ("kutu_3" for id 3); the first entry with a
    // matching id wins.
    int id;
    const char *baslik;
    const char *ikon;
    const char *sayfa; // the class of the page table
};
constexpr Kutu kKutular[] = {
    {1, "Dolum Operasyonu", "fire_extinguisher", "DolumOperasyonuPage"},
    {2, "Rampa Tanımları", "construction", "DolumRampalariPage"},
    {3, "Dolum İzlenebilirlik", "troubleshoot", "DolumRaporlariPage"},
    {4, "Gaz Analiz Raporları", "bar_chart", "RaporGazLabAnalizPage"},
    {5, "Tank Tanımları", "yard", "GazTankListesiPage"},
};
} // namespace

DolumOperasyonuAnasayfaPage::DolumOperasyonuAnasayfaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DolumOperasyonuAnasayfaPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Dolum Operasyonu")));
    QGridLayout *g = nullptr;
    QScrollArea *alan = QwUI::kutuIzgarasi(g);
    for (const Kutu &k : kKutular) {
        const int id = k.id;
        auto *kart = new QwSmallCard(QString::fromUtf8(k.baslik),
                                     QwEkranIkonu::ikon(QString::fromLatin1(k.ikon), QwTema::anaRenk(), QwSmallCard::ikonBoyu),
                                     QwTema::anaRenk(), [this, id](const QString &) { QevGorev::baslat(click(id)); });
        kart->setObjectName(QStringLiteral("kutu_%1").arg(id));
        kart->setFixedHeight(130);
        QwUI::kutuEkle(g, kart);
        m_kartlar << kart;
    }
    v->addWidget(alan, 1);
}

QCoro::Task<void> DolumOperasyonuAnasayfaPage::click(int id)
{
    for (const Kutu &k : kKutular)
        if (k.id == id) {
            // Handed on by reference, so it has to live in this coroutine until the awaited page
            // push ends.
            const auto dialogs = QevDialogService::olustur();
            auto git = QwSayfaModali::it(*dialogs, this, QString::fromLatin1(k.sayfa), Json::object());
            co_await std::move(git);
            co_return;
        }
}
