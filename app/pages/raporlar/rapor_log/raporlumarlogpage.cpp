/*
 * Shows log records as a painted list with a search bar. The constructor sets up the paint handler
 * and starts the first request; each search starts another through logKayitlariMetod. A good reply
 * replaces m_satirlar, and the paint handler turns rows of that store into texts with
 * satirMetinleri as they are drawn.
 */
#include "raporlumarlogpage.h"

#include "classes/ortak.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "ui/advancedtable/qwadvancedtablecell.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using RaporSatirIslemleri::metin;


// A missing column, or a value formatMoney gives no text for, is shown as a formatted zero and not
// as a blank.
QString para(const QevSatirDeposu &d, size_t i, int s)
{
    const auto m = s >= 0 ? Ortak::formatMoney(d.deger(i, s)) : std::nullopt;
    return m ? *m : Ortak::formatMoney(0.0);
}

// Row height in pixels; the paint handler divides what is left after its margins among three
// lines.
constexpr int kLogSatiri = 72;

} // namespace

// The second line reads as quantity, unit, " X ", price. The quantity goes through para as well,
// so it has the same number format as the price.
RaporLumarLogPage::Metinler RaporLumarLogPage::satirMetinleri(const QevSatirDeposu &d, size_t i)
{
    Metinler m;
    m.baslik = metin(d, i, d.sutun("STOK_ADI"));
    m.birinci = para(d, i, d.sutun("MIKTAR")) + QLatin1Char(' ') + metin(d, i, d.sutun("BIRIM_ADI")) + QStringLiteral(" X ")
                + para(d, i, d.sutun("FIYAT"));
    m.ikinci = metin(d, i, d.sutun("PERSONEL")) + QStringLiteral(" - ") + metin(d, i, d.sutun("CARI_UNVAN"));
    m.tarih = QwAdvancedTableCell::tarihMetni(metin(d, i, d.sutun("TARIH")), QStringLiteral("dd.MM.yyyy HH:mm"));
    return m;
}

RaporLumarLogPage::RaporLumarLogPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Lumar Log Kayıtları");
              s.arama = true;
              // The text passed in is not used; the request reads the search bar itself.
              s.onArama = [this](const QString &) { QevGorev::baslat(logKayitlariMetod()); };
              return s;
          }(),
          parent),
      m_saat(std::move(saat)), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("RaporLumarLogPage"));
    // Rendered once and captured by value, so painting a row does not make the icon again.
    const QPixmap ikon = QwEkranIkonu::ikon(QStringLiteral("data_array"), QwTema::anaRenk(), 24).pixmap(24, 24);
    QwModelListesi::Secenekler s;
    s.yukseklik = [](int, int) { return kLogSatiri; };
    s.ciz = [this, ikon](QPainter &p, const QRect &alan, int satir) {
        // Painting can happen before the first reply, when there is no store yet.
        if (!m_satirlar || size_t(satir) >= m_satirlar->satirSayisi())
            return;
        const Metinler m = satirMetinleri(*m_satirlar, size_t(satir));
        p.drawPixmap(alan.left() + 16, alan.center().y() - 12, ikon);
        // The right inset of 150 leaves room for the date, which begins 146 pixels from the right
        // edge.
        const QRect yazi = alan.adjusted(56, 6, -150, -6);
        QFont f = p.font();
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(Qt::black);
        // For a 72 pixel row the margins leave 60, so each line gets 20. The division drops any
        // remainder.
        const int h = yazi.height() / 3;
        p.drawText(QRect(yazi.left(), yazi.top(), yazi.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m.baslik, Qt::ElideRight, yazi.width()));
        // Set before the next texts are shortened, since their width is measured in the painter's
        // current font. The date keeps this font and grey.
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(QColor(0x61, 0x61, 0x61));
        p.drawText(QRect(yazi.left(), yazi.top() + h, yazi.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m.birinci, Qt::ElideRight, yazi.width()));
        p.drawText(QRect(yazi.left(), yazi.top() + 2 * h, yazi.width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m.ikinci, Qt::ElideRight, yazi.width()));
        p.drawText(QRect(alan.right() - 146, alan.top(), 136, alan.height()), Qt::AlignRight | Qt::AlignVCenter, m.tarih);
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    };
    m_liste = new QwModelListesi(s);
    m_liste->setObjectName(QStringLiteral("logListesi"));
    govde()->addWidget(m_liste, 1);
    // Started once the list exists, because a good reply sets its row count.
    QevGorev::baslat(logKayitlariMetod());
}

RaporLumarLogPage::~RaporLumarLogPage() = default;

QCoro::Task<void> RaporLumarLogPage::logKayitlariMetod()
{
    QPointer<RaporLumarLogPage> ben(this);
    // Taken anew for each request, so a later search also covers records made since the page was
    // opened.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    RaporIstegi istek;
    istek.yol = QStringLiteral("/belge/LogKayitGetir");
    // The period has no filter on this page: it starts at midnight on the first day of 2000 and
    // ends now. Only the search text comes from the user.
    istek.form = Json{{"tarih1", RaporlarBack::tarihSaat(QDateTime(QDate(2000, 1, 1), QTime(0, 0)))},
                      {"tarih2", RaporlarBack::tarihSaat(simdi)},
                      {"personelID", "0"},
                      {"aranan", toStd(aramaMetni()->text())},
                      {"tur", "0"}};
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // Stops if the page was closed during the wait; a failed reply keeps the rows already shown.
    if (!ben || !c || !c->tamam)
        co_return;
    // The store goes in before the count, so the list does not ask for rows the old store lacks.
    m_satirlar = c->satirlar;
    m_liste->setSatirSayisi(int(m_satirlar->satirSayisi()));
}
