/*
 * Runs the picker as a loop of search, redraw and tap: a search posts the text, an array in the
 * reply replaces m_satirlar, and listeyiCiz() rebuilds the lines from it. A tap passes the line's
 * index to sec(int), which closes the modal with that row, and the static sec() turns the modal's
 * result into an optional. Drawing and selection both read m_satirlar by index, so any change to
 * it must be followed by a redraw.
 */
#include "musterilistegrupsirketleripage.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

MusteriListeGrupSirketleriPage::MusteriListeGrupSirketleriPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("MusteriListeGrupSirketleriPage"));
    m_aranan = new QwTextController(QString(), this);
    // Asked for once the picker stands in its modal, and again at each Enter.
    m_arama = qwAramaliSecici(this, QStringLiteral("Grup şirketleri"), m_aranan, m_liste,
                              [this] { [[maybe_unused]] auto g = grupSirketleriMetod(); });
    // Has to follow the call above, since m_liste is null until then. There are no rows yet, so
    // this draws an empty list.
    listeyiCiz();
}

MusteriListeGrupSirketleriPage::~MusteriListeGrupSirketleriPage() = default;

QCoro::Task<void> MusteriListeGrupSirketleriPage::grupSirketleriMetod()
{
    QPointer<MusteriListeGrupSirketleriPage> ben(this);
    // Held by the coroutine too, so the client outlives a page that is closed while the request is
    // under way.
    auto http = m_http;
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    auto istek = http->httpPost(QStringLiteral("/Musteri/GrupSirketleri"), std::move(form));
    const IslemSonucu cevap = co_await std::move(istek);
    // The page is tested first, because m_satirlar may only be touched while it exists. An empty
    // array is still a list and clears the lines; null or an object does not.
    if (!ben || !cevap.SonucJSON.is_array())
        co_return;
    m_satirlar = cevap.SonucJSON;
    listeyiCiz();
}

void MusteriListeGrupSirketleriPage::listeyiCiz()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("grupListesi"));
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 0, 0, 0);
    satirlar->setSpacing(0);
    const QIcon kisi = QwEkranIkonu::ikon(QStringLiteral("person"), QColor(0x61, 0x61, 0x61), 24);
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        const Json &s = m_satirlar[i];
        const int sira = int(i);
        // The press carries the index and not a reference to the row, which would dangle once the
        // next reply replaces m_satirlar.
        auto *satir = new QwDokunmaAlani([this, sira] { sec(sira); });
        satir->setObjectName(QStringLiteral("grup%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(12, 8, 12, 8);
        auto *ikon = new QLabel;
        ikon->setPixmap(kisi.pixmap(24, 24));
        yatay->addWidget(ikon);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *unvan = new QLabel(QevAlan::duzMetin(s, "DEFINITION_"));
        unvan->setObjectName(QStringLiteral("unvan"));
        metin->addWidget(unvan);
        auto *kod = new QLabel(QevAlan::duzMetin(s, "CODE"));
        kod->setObjectName(QStringLiteral("kod"));
        kod->setStyleSheet(QStringLiteral("color:#616161;"));
        metin->addWidget(kod);
        yatay->addLayout(metin, 1);
        satirlar->addWidget(satir);
    }
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}

QWidget *MusteriListeGrupSirketleriPage::satir(int i) const
{
    // Searches only the current content, by the name given in listeyiCiz(): with three rows 0 to 2
    // are found, while -1 and 3 give null.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("grup%1").arg(i)) : nullptr;
}

void MusteriListeGrupSirketleriPage::sec(int i)
{
    if (i < 0 || i >= int(m_satirlar.size()))
        return;
    // A copy, because closing the modal may destroy this page and its rows with it.
    const Json satir = m_satirlar[size_t(i)];
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(satir);
}

QCoro::Task<std::optional<Json>> MusteriListeGrupSirketleriPage::sec(QObject *context)
{
    QwDialogs dialogs;
    auto *sayfa = new MusteriListeGrupSirketleriPage;
    const Json secilen = co_await dialogs.showPageInModal(context, sayfa);
    // A tapped row arrives as an object; any other result counts as no choice.
    if (!secilen.is_object())
        co_return std::nullopt;
    co_return secilen;
}
