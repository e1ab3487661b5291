/*
 * Drives a report screen made of a map, a painted row list and a filter panel. The constructor
 * builds all three around m_filtre, which the filter widgets write and konumRaporlariGetir reads
 * together with m_cari and the search text. A good reply is sorted, stored in m_satirlar and
 * announced to the list by its row count; the paint and tap handlers read that same store.
 * Positions reach the map through callBackMapHazir, both when the map page reports ready and when
 * a row's pin is pressed.
 */
#include "konumraporlaripage.h"

#include "business/bllcarikart.h"
#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "classes/static.h"
#include "models/m_user.h"
#include "models/mapobject.h"
#include "ui/advancedtable/qwadvancedtablecell.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using RaporSatirIslemleri::metin;
using RaporSatirIslemleri::sayi;

// In seconds, since it goes to QDateTime::addSecs.
constexpr qint64 kBirGun = 86'400;
// Row height in pixels. The list's height callback and the tap handler's hit rectangle both use
// it, so the two cannot drift apart.
constexpr int kKonumSatiri = 64;



} // namespace

// The list is built once, on the first call, and handed out by reference. The constructor's
// starting selection names the IDs 2 to 9 by hand, so a kind added here is not selected at first
// unless it is added there too.
const Json &KonumRaporlariPage::hareketTurleri()
{
    static const Json l = Json::array({Json{{"ID", 1}, {"NAME", "Normal Hareket"}}, Json{{"ID", 2}, {"NAME", "Tahsilat"}},
                                       Json{{"ID", 3}, {"NAME", "Ödeme"}}, Json{{"ID", 4}, {"NAME", "Satış Siparişi"}},
                                       Json{{"ID", 5}, {"NAME", "Satış Faturası"}}, Json{{"ID", 6}, {"NAME", "Satış İrsaliyesi"}},
                                       Json{{"ID", 7}, {"NAME", "Satınalma Siparişi"}},
                                       Json{{"ID", 8}, {"NAME", "Satınalma Faturası"}},
                                       Json{{"ID", 9}, {"NAME", "Satınalma İrsaliyesi"}}});
    return l;
}

// Pairs each row's time with its row number, sorts the pairs, then picks the rows in that order.
// With times 10:00, none and 12:00 the row numbers come out as 2, 0, 1. It uses no page state, so
// it can run apart from the widgets.
std::shared_ptr<const QevSatirDeposu> KonumRaporlariPage::yenidenEskiye(const QevSatirDeposu &d)
{
    const int t = d.sutun("ISLEM_TARIHI");
    std::vector<std::pair<qint64, uint32_t>> anlar;
    anlar.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        // The lowest possible value stands for "no date", which puts such rows at the end of a
        // descending sort.
        qint64 an = std::numeric_limits<qint64>::min();
        // Without the column every row keeps the same lowest value, and the stable sort then
        // leaves the order as it was.
        if (t >= 0) {
            const QevSatirDeposu::Hucre h = d.hucre(i, t);
            // Only text cells are parsed; a cell of another type, or a text that is not a readable
            // date, keeps the "no date" value.
            if (h.tur == QevSatirDeposu::Tur::Metin)
                if (const auto z = QevDateTime::fromIso(std::string(h.metin)))
                    an = z->toQDateTime().toMSecsSinceEpoch();
        }
        anlar.emplace_back(an, uint32_t(i));
    }
    // Stable, so rows with equal times keep their order from the reply. The comparison must stay
    // strict: with >= equal items would each come before the other, which the sort does not allow.
    std::stable_sort(anlar.begin(), anlar.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<uint32_t> yerler;
    yerler.reserve(anlar.size());
    for (const auto &[an, yer] : anlar)
        yerler.push_back(yer);
    return QevSatirDeposu::secilenSatirlar(d, yerler);
}

// Builds the texts afresh from the store; the list's paint handler calls it for each row it draws.
KonumRaporlariPage::Metinler KonumRaporlariPage::satirMetinleri(const QevSatirDeposu &d, size_t i)
{
    Metinler m;
    const QString cari = metin(d, i, d.sutun("CARI_UNVAN"));
    const int cariSutunu = d.sutun("CARI_UNVAN");
    // The column number is tested first because hucre may only be asked for a column that exists.
    // A missing column, a missing cell and a null cell all lead to the "Normal Kayıt" title.
    const bool cariVar = cariSutunu >= 0 && d.hucre(i, cariSutunu).var() && d.hucre(i, cariSutunu).tur != QevSatirDeposu::Tur::Null;
    m.baslik = (cariVar ? cari : QStringLiteral("Normal Kayıt")) + QStringLiteral("  |  ") + metin(d, i, d.sutun("ISLEM_KONUM_TURU"));
    m.alt = QLatin1Char('(') + metin(d, i, d.sutun("ISLEM_BELGE_NO")) + QStringLiteral(") ") + metin(d, i, d.sutun("CLIENT_NAME"));
    m.tarih = QwAdvancedTableCell::tarihMetni(metin(d, i, d.sutun("ISLEM_TARIHI")), QStringLiteral("dd/MM/yy HH:mm"));
    // The distance is turned from kilometres into metres, and exactly 500 is not yet red: 0.5
    // gives 500 and stays blue, 0.6 gives 600 and turns red.
    m.kirmizi = sayi(d, i, d.sutun("MESAFE_KM")) * 1000 > 500;
    return m;
}

// A 40 pixel square centred in the row's height: (64 - 40) / 2 = 12. Painting and hit testing
// share it, so a moved pin stays pressable where it is drawn. A changed row height needs a new top
// offset.
QRect KonumRaporlariPage::pinAlani(const QRect &satir) { return QRect(satir.left() + 8, satir.top() + 12, 40, 40); }

// The options are made before the base class and the members exist, so that lambda may only
// capture the page for later calls and must not use it. The body then follows a fixed order:
// filter values first, since the filter widgets read them, then the map, the list and the filters,
// and the first request last.
KonumRaporlariPage::KonumRaporlariPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Konum Raporları");
              s.arama = true;
              // The search bar's funnel opens the filters too.
              s.aramaSonu = QwUI::ikonDugmesi(QStringLiteral("aramaFiltresi"),
                                              QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::darkGray, 24),
                                              Static::getLangData("filtre"));
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnayBekle = [this] { return filtreOnay(); };
              return s;
          }(),
          parent),
      m_saat(std::move(saat)), m_back(std::make_unique<RaporlarBack>()),
      m_turSecimi(std::make_shared<Json>(Json::array({2, 3, 4, 5, 6, 7, 8, 9}))),
      m_cari(Json{{"LOGICALREF", -1}, {"DEFINITION_", "Seçilmemiş"}})
{
    setObjectName(QStringLiteral("KonumRaporlariPage"));
    // The clock is optional; an empty one falls back to the system time.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    // The -1 for the personnel matches the fallback konumRaporlariGetir uses when clientID cannot
    // be read as a whole number.
    m_filtre = Json{{"clientID", -1},
                    {"konumTurleri", *m_turSecimi},
                    {"tarih1", RaporlarBack::tarihSaat(simdi.addSecs(-kBirGun))},
                    {"tarih2", RaporlarBack::tarihSaat(simdi)}};
    // The funnel is looked up by the object name it was given in the options, and its click is
    // passed on to the frame's own filter button, so both open the panel the same way.
    if (auto *huni = aramaCubugu()->findChild<QToolButton *>(QStringLiteral("aramaFiltresi")))
        connect(huni, &QToolButton::clicked, filtreButonu(), &QToolButton::click);

    m_harita = new QwWebGorunum;
    m_harita->setObjectName(QStringLiteral("harita"));
    m_harita->setFixedHeight(362);
    govde()->addWidget(m_harita);
    m_baglanti = m_harita->denetleyici();
    // There may be no controller; the rest of the screen is built regardless, and callBackMapHazir
    // then does nothing.
    if (m_baglanti) {
        QPointer<KonumRaporlariPage> ben(this);
        // The channel is registered before the page is loaded below, so a page that reports ready
        // at once finds it. The message may also arrive after this screen is gone, hence the
        // guarded pointer. The first marker sits at 0, 0 until a pin is pressed.
        m_baglanti->addJavascriptChannel(QStringLiteral("mapHazir"), [ben](const QString &) {
            if (ben)
                ben->callBackMapHazir(0, 0);
        });
        if (!m_harita->haritaSayfasiniYukle())
            qWarning().noquote() << "Harita sayfası yüklenemedi.";
    }
    auto *baslik = new QLabel(QStringLiteral("Hareketler"));
    baslik->setObjectName(QStringLiteral("hareketlerBasligi"));
    baslik->setStyleSheet(QStringLiteral("color:#2196F3;font-weight:600;padding:8px 16px;"));
    govde()->addWidget(baslik);

    QwModelListesi::Secenekler ls;
    ls.yukseklik = [](int, int) { return kKonumSatiri; };
    // Both pins are rendered once and captured by value, which spares making an icon for each
    // painted row.
    const QPixmap kirmizi = QwEkranIkonu::ikon(QStringLiteral("location_on"), QColor(0xF4, 0x43, 0x36), 28).pixmap(28, 28);
    const QPixmap mavi = QwEkranIkonu::ikon(QStringLiteral("location_on"), QColor(0x21, 0x96, 0xF3), 28).pixmap(28, 28);
    ls.ciz = [this, kirmizi, mavi](QPainter &p, const QRect &alan, int satir) {
        // The store is empty until the first good reply, and a row number beyond its end must not
        // reach satirMetinleri.
        if (!m_satirlar || size_t(satir) >= m_satirlar->satirSayisi())
            return;
        const Metinler m = satirMetinleri(*m_satirlar, size_t(satir));
        const QRect pin = pinAlani(alan);
        // 14 is half of the 28 pixel icon. For a row at 0, 0 the pin area's centre is 27, 31, so
        // the icon is drawn from 13, 17.
        p.drawPixmap(pin.center().x() - 14, pin.center().y() - 14, m.kirmizi ? kirmizi : mavi);
        // The left inset clears the pin, which ends 48 pixels in; the right inset keeps the title
        // and subtitle out of the date column.
        const QRect yazi = alan.adjusted(56, 8, -120, -8);
        QFont f = p.font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(yazi.left(), yazi.top(), yazi.width(), yazi.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m.baslik, Qt::ElideRight, yazi.width()));
        // The font is set on the painter before the text is shortened, because fontMetrics
        // measures with the painter's current font. The date below is drawn with this size and
        // grey too.
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor(0x61, 0x61, 0x61));
        p.drawText(QRect(yazi.left(), yazi.center().y(), yazi.width(), yazi.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m.alt, Qt::ElideRight, yazi.width()));
        p.drawText(QRect(alan.right() - 116, alan.top(), 108, alan.height()), Qt::AlignRight | Qt::AlignVCenter, m.tarih);
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    };
    // The hit rectangle is built at the origin, so the point is taken as relative to the row and
    // not to the list. A press outside the pin does nothing.
    ls.onTap = [this](int satir, const QPoint &nokta) {
        if (!m_satirlar || size_t(satir) >= m_satirlar->satirSayisi()
            || !pinAlani(QRect(0, 0, m_liste->viewport()->width(), kKonumSatiri)).contains(nokta))
            return;
        const Json r = m_satirlar->satir(size_t(satir));
        // A coordinate that cannot be read becomes 0; the marker is still sent.
        callBackMapHazir(QevAlan::ondalikMetinDahil(QevAlan::deger(r, "ISLEM_ENLEM")).value_or(0),
                         QevAlan::ondalikMetinDahil(QevAlan::deger(r, "ISLEM_BOYLAM")).value_or(0));
    };
    m_liste = new QwModelListesi(ls);
    m_liste->setObjectName(QStringLiteral("konumListesi"));
    govde()->addWidget(m_liste, 1);

    // The filters.
    QVBoxLayout *p = filtreIcerigi();
    // The box works on the shared m_turSecimi, while the request reads m_filtre. The callback
    // carries a changed selection from one to the other.
    m_turler = new QwMultipleSelectBox(QStringLiteral("Hareket Türleri"), QStringLiteral("ID"), QStringLiteral("NAME"), nullptr,
                                       hareketTurleri(), m_turSecimi, [this](const Json &l) { m_filtre["konumTurleri"] = l; });
    m_turler->setObjectName(QStringLiteral("hareketTurleri"));
    p->addWidget(m_turler);
    p->addWidget(QwUI::ayrac());
    // Makes one date field bound to one key of m_filtre. The key is copied into the callback,
    // which lives as long as the field. A stored text that does not parse shows today's date.
    auto tarih = [this](const char *baslik, const char *anahtar, const char *ad) {
        const std::string a = anahtar;
        const auto t = QevDateTime::fromIso(QevAlan::metin(m_filtre, anahtar).value_or(std::string()));
        auto *w = QwDateTime::gunAlani(QString::fromUtf8(baslik), t ? t->toQDateTime().date() : QDate::currentDate(),
                                       [this, a](const QDateTime &gun) { m_filtre[a] = RaporlarBack::tarihSaat(gun); });
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    p->addWidget(tarih("Başlangıç Tarihi", "tarih1", "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih("Bitiş Tarihi", "tarih2", "bitisTarihi"));
    p->addWidget(QwUI::ayrac());
    // The picker is a coroutine, so the tap only starts it and returns.
    auto *cariSatiri = new QwDokunmaAlani([this] { QevGorev::baslat(cariSec()); });
    cariSatiri->setObjectName(QStringLiteral("cariSatiri"));
    auto *ch = new QHBoxLayout(cariSatiri);
    ch->setContentsMargins(16, 8, 16, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), Qt::darkGray, 24).pixmap(24, 24));
    ch->addWidget(ikon);
    auto *cv = new QVBoxLayout;
    m_cariAdi = new QLabel(QevAlan::duzMetin(QevAlan::deger(m_cari, "DEFINITION_")));
    m_cariAdi->setObjectName(QStringLiteral("cariAdi"));
    cv->addWidget(m_cariAdi);
    auto *alt = new QLabel(QStringLiteral("Seçilen Cari"));
    alt->setStyleSheet(QStringLiteral("color:#757575;"));
    cv->addWidget(alt);
    ch->addLayout(cv, 1);
    m_cariSatiri = cariSatiri;
    p->addWidget(cariSatiri);
    p->addWidget(QwUI::ayrac());
    // Must come before the next line, because its first call is what creates m_personelAlani.
    personelleriGetir();
    p->addWidget(m_personelAlani);
    p->addStretch(1);
    // Comes last, since the request reads the filters and its reply goes to the list.
    QevGorev::baslat(konumRaporlariGetir());
}

KonumRaporlariPage::~KonumRaporlariPage() = default;

// Prefers the list already held by Static and asks BllKullanici only when that is empty or not an
// array. If neither gives anything, the box is built with an empty list. It runs at construction
// and again after each good reply.
void KonumRaporlariPage::personelleriGetir()
{
    // The names as they read deciphered.
    Json l = Json::array();
    const Json &cozulmus = Static::sifresiCozulmusKullaniciListesi();
    if (cozulmus.is_array() && !cozulmus.empty()) {
        l = cozulmus;
    } else if (auto r = BllKullanici().getAll()) {
        for (const Json &u : *r)
            l.push_back(u);
    }
    m_personeller = std::move(l);
    personelAlaniniKur();
}

// The first call creates the box; later calls refill the same widget, so its place in the layout
// and pointers to it stay valid. The selection is taken from m_filtre and so survives the refill.
void KonumRaporlariPage::personelAlaniniKur()
{
    auto degisti = [this](const Json &v) {
        // A value that does not read as a whole number leaves the earlier clientID in place.
        if (const auto n = QevAlan::tamSayiMetinDahil(v))
            m_filtre["clientID"] = *n;
    };
    const QString baslik = QStringLiteral("Personel");
    const Json secili = QevAlan::deger(m_filtre, "clientID");
    if (m_personelAlani) {
        m_personelAlani->yenidenKur(baslik, m_personeller, secili, QStringLiteral("ID"), QStringLiteral("CLIENT_NAME"), degisti);
        return;
    }
    m_personelAlani = new QwSelectBox(baslik, m_personeller, secili, QStringLiteral("ID"), QStringLiteral("CLIENT_NAME"), degisti);
    m_personelAlani->setObjectName(QStringLiteral("personel"));
}

// Waits until the request has ended, and answers the same whether or not it brought rows.
QCoro::Task<bool> KonumRaporlariPage::filtreOnay()
{
    co_await konumRaporlariGetir();
    co_return false; // the filters stay open
}

// Changes only m_cari and the label; the new customer counts from the next request on.
QCoro::Task<void> KonumRaporlariPage::cariSec()
{
    QPointer<KonumRaporlariPage> ben(this);
    BllCariKart cariler;
    const std::optional<Json> c = co_await cariler.cariSecModal(this);
    // The page may be destroyed while the picker is open, so the pointer is tested before a member
    // is touched. A picker closed without a choice keeps the previous customer.
    if (!ben || !c || !c->is_object())
        co_return;
    m_cari = *c;
    m_cariAdi->setText(QevAlan::duzMetin(QevAlan::deger(m_cari, "DEFINITION_")));
}

QCoro::Task<void> KonumRaporlariPage::konumRaporlariGetir()
{
    QPointer<KonumRaporlariPage> ben(this);
    // The filters are read here, before the wait begins, so a change made while the request runs
    // takes effect only with the next one.
    auto gonderim = m_back->getKonumRaporlari(aramaMetni()->text(), QevAlan::tamSayiMetinDahil(m_filtre, "clientID").value_or(-1),
                                              QevAlan::tamSayiMetinDahil(m_cari, "LOGICALREF").value_or(-1),
                                              QevAlan::deger(m_filtre, "konumTurleri"),
                                              QevAlan::duzMetin(QevAlan::deger(m_filtre, "tarih1")),
                                              QevAlan::duzMetin(QevAlan::deger(m_filtre, "tarih2")));
    // Captures nothing from the page, and puts a newly ordered store in place of the old one
    // instead of reordering it.
    const Hazirlik sirala = [](RaporCevabi &c) { c.satirlar = yenidenEskiye(*c.satirlar); };
    auto yukle = raporIste(std::move(gonderim), sirala);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // A failed or missing reply leaves the rows on show untouched.
    if (!ben || !c || !c->tamam)
        co_return;
    personelleriGetir();
    // The store is replaced before the list learns the new count, so a repaint caused by the count
    // already finds the matching rows.
    m_satirlar = c->satirlar;
    m_liste->setSatirSayisi(int(m_satirlar->satirSayisi()));
}

void KonumRaporlariPage::callBackMapHazir(double enlem, double boylam)
{
    if (!m_baglanti)
        return;
    // Sent ahead of the marker on each call. The arguments are passed as texts, including the
    // "true".
    m_baglanti->callFunction(QStringLiteral("addMarkerClickEvent"), {QStringLiteral("true"), QStringLiteral("1")});
    MapObject m;
    // enlem goes first and boylam second; swapping them would put the marker elsewhere.
    m.set("coords", Json::array({enlem, boylam}));
    m.set("setCenter", true);
    m.set("grup", "1");
    m.set("draggable", true);
    // The whole marker travels as a single JSON text argument.
    m_baglanti->callFunction(QStringLiteral("addMarkerWithJsonStr"), {QString::fromStdString(m.toJson().dump())});
}
