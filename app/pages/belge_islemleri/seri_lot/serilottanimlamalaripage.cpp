/*
 * Searches the serial and lot definitions of one item on the server, lists their codes and, in
 * mode 2, hands the tapped row back while closing. The constructor builds the widgets and starts
 * the first search; submitting the search field runs the same coroutine again. Each answer
 * replaces m_satirlar and then the list's row count, and painting and taps go by index into that
 * vector, so the two have to change together. m_istek numbers the searches, so that an older
 * answer cannot overwrite a newer one.
 */
#include "serilottanimlamalaripage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTanimSatirYuksekligi = 48;
}

SeriLotTanimlamalariPage::SeriLotTanimlamalariPage(int mod, Json stok, QString aranan, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_stok(std::move(stok)), m_dialogs(QevDialogService::olustur()),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SeriLotTanimlamalariPage"));
    setMinimumSize(380, 480);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);

    m_ekle = new QToolButton;
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setToolTip(Static::getLangData("ekle"));
    m_ekle->setAutoRaise(true);
    m_ekle->setIconSize(QSize(24, 24));
    m_ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24));
    m_ekle->setCursor(Qt::PointingHandCursor);
    connect(m_ekle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = topluEkleAc(); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QevAlan::duzMetin(m_stok, "NAME"), m_ekle));

    // The controller has to exist before the search at the end of the constructor, which reads its
    // text.
    m_aranan = new QwTextController(aranan, this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { [[maybe_unused]] auto g = serilotListeMetod(); };
    s.bottomMargin = 0;
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [](int, int) { return kTanimSatirYuksekligi; };
    ls.onTap = [this](int i, const QPoint &) { dokunuldu(i); };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("tanimListesi"));
    QPalette lp = m_liste->palette();
    lp.setColor(QPalette::Base, Qt::white);
    m_liste->setPalette(lp);
    dis->addWidget(m_liste, 1);

    // A QCoro task starts running at once and goes on after its handle is dropped, so the unused
    // variable neither delays nor cancels the search.
    [[maybe_unused]] auto g = serilotListeMetod();
}

SeriLotTanimlamalariPage::~SeriLotTanimlamalariPage() = default;

SeriLotTanimlamalariPage *SeriLotTanimlamalariPage::argumanlardan(const Json &a)
{
    return new SeriLotTanimlamalariPage(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(1)), QevAlan::deger(a, "stok"),
                                        QevAlan::duzMetin(a, "aranan"));
}

QCoro::Task<void> SeriLotTanimlamalariPage::serilotListeMetod()
{
    QPointer<SeriLotTanimlamalariPage> self(this);
    // With searches 4 and 5 under way, the answer to 4 finds m_istek at 5 and is dropped,
    // whichever of them arrives first.
    const quint64 no = ++m_istek;
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    form["urunID"] = toStd(QevAlan::duzMetin(m_stok, "LOGICALREF"));
    form["slType"] = "-1";
    // The coroutine holds its own reference to the client, so the client outlives the page while
    // the request is awaited.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/malzeme/SeriLotAraHamKayitlar"), form);
    IslemSonucu sonuc = co_await std::move(istek);
    if (!self || no != m_istek)
        co_return;
    std::vector<Json> satirlar;
    if (sonuc.SonucJSON.is_array())
        for (Json &r : sonuc.SonucJSON)
            satirlar.push_back(std::move(r));
    m_satirlar = std::move(satirlar);
    m_liste->setSatirSayisi(int(m_satirlar.size()));
    Q_EMIT yuklendi();
}

void SeriLotTanimlamalariPage::dokunuldu(int i)
{
    if (m_mod != 2 || i < 0 || size_t(i) >= m_satirlar.size())
        return;
    // A copy keeps the row valid for both uses below, even if a receiver of the signal causes
    // m_satirlar to be replaced.
    const Json satir = m_satirlar[size_t(i)];
    Q_EMIT kapandi(satir);
    SatirPenceresi::kapat(this, satir);
}

QCoro::Task<void> SeriLotTanimlamalariPage::topluEkleAc()
{
    Json a = Json::object();
    a["stok"] = m_stok;
    // The rows are not searched again when it closes.
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("TopluSeriLotEklePage"), std::move(a));
    co_await std::move(modal);
}

void SeriLotTanimlamalariPage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || size_t(i) >= m_satirlar.size())
        return;
    p.setPen(Qt::black);
    // Sixteen pixels stay free on each side: a row 380 wide leaves 348 for the code, and a longer
    // one is cut with dots.
    const QRect metin = alan.adjusted(16, 0, -16, 0);
    p.drawText(metin, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(QevAlan::duzMetin(m_satirlar[size_t(i)], "CODE"), Qt::ElideRight, metin.width()));
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}
