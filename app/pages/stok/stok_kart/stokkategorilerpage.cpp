/*
 * Shows the item groups as tappable lines and hands the tapped one's name to whoever opened the
 * picker. The static sec opens the page in a modal and waits; the constructor reads the groups and
 * draws their lines; a tap runs the other sec, which closes the modal with a text that the waiting
 * coroutine returns. Lines know their group only by its index in m_kategoriler, and they are drawn
 * once, so a later getKategoriler renews the list but not the lines.
 */
#include "stokkategorilerpage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

StokKategorilerPage::StokKategorilerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StokKategorilerPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(380, 480);
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(QwUI::baslikCubugu(QStringLiteral("Kategoriler")));
    QVBoxLayout *satirlar = nullptr;
    QScrollArea *kaydirma = qwKayanListe(satirlar, 0);
    m_icerik = kaydirma->widget();
    dis->addWidget(kaydirma, 1);
    // Has to run before the loop below, which draws what it leaves in m_kategoriler.
    getKategoriler();

    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("category"), QColor(0x61, 0x61, 0x61), 24);
    for (size_t i = 0; i < m_kategoriler.size(); ++i) {
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        // Copied into the tap handler by value, since the loop variable is gone when the tap
        // comes.
        const int sira = int(i);
        auto *satir = new QwDokunmaAlani([this, sira] { sec(sira); });
        satir->setObjectName(QStringLiteral("kategori%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(12, 10, 12, 10);
        auto *simge = new QLabel;
        simge->setPixmap(ikon.pixmap(24, 24));
        yatay->addWidget(simge);
        auto *ad = new QLabel(QevAlan::duzMetin(m_kategoriler[i], "NAME"));
        ad->setObjectName(QStringLiteral("ad"));
        yatay->addWidget(ad, 1);
        satirlar->addWidget(satir);
    }
    satirlar->addStretch(1);
}

StokKategorilerPage::~StokKategorilerPage() = default;

void StokKategorilerPage::getKategoriler()
{
    m_kategoriler = Json::array();
    const Json hepsi = BllViewStokKarti().kategoriler();
    // A result that is no list leaves the empty array set above, so the page opens without lines.
    if (!hepsi.is_array())
        return;
    for (const Json &k : hepsi)
        if (QevAlan::duzMetin(k, "NAME") != QStringLiteral("Tümü"))
            m_kategoriler.push_back(k);
}

QWidget *StokKategorilerPage::satir(int i) const
{
    // Found by the object name given in the constructor; an index without a line matches no name
    // and gives null.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("kategori%1").arg(i)) : nullptr;
}

void StokKategorilerPage::sec(int i)
{
    if (i < 0 || i >= int(m_kategoriler.size()))
        return;
    // The name travels as a JSON text because the waiting sec takes a text, and nothing else, for
    // a choice.
    SatirPenceresi::kapat(this, Json(toStd(QevAlan::duzMetin(m_kategoriler[size_t(i)], "NAME"))));
}

QCoro::Task<std::optional<QString>> StokKategorilerPage::sec(QObject *context)
{
    auto dialogs = QevDialogService::olustur();
    auto *sayfa = new StokKategorilerPage;
    auto acilis = dialogs->showPageInModal(context, sayfa);
    const Json secilen = co_await std::move(acilis);
    if (!secilen.is_string())
        co_return std::nullopt;
    co_return toQString(secilen.get<std::string>());
}
