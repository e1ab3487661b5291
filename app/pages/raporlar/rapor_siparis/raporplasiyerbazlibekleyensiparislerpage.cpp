/*
 * Lists the open order lines of a salesman in a grid whose first and third cells are painted by
 * hand. The constructor builds the fields and the grid, then asks for the first rows; a new
 * salesman or the filter's check mark asks again. Every request takes its form from the members
 * the fields write to, so the choices need no reading back from the widgets. The reply is prepared
 * before the page sees it, and the page then swaps the row view and the grid's store together.
 */
#include "raporplasiyerbazlibekleyensiparislerpage.h"

#include "raporsiparisstokhareketleripage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablecell.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 365 days of 86,400 seconds. Across a 29 February the start falls one calendar day later: from
// 15.03.2024 it gives 16.03.2023.
constexpr qint64 kBirYil = 31'536'000;

QLabel *ikonEtiketi(const QString &ad, const QColor &renk)
{
    auto *l = new QLabel;
    l->setPixmap(QwEkranIkonu::ikon(ad, renk, 24).pixmap(24, 24));
    return l;
}

// The shipping state's dot: blue for a proposal, green when it can be shipped, else red.
// Drawn, not made of components: a grid of a hundred thousand lines paints it on every
// scroll and search.
void durumNoktasi(QPainter &p, const QRect &r, const Json &row)
{
    // A row without a readable STATUS counts as 0 and so gets the red dot.
    const qint64 durum = QevAlan::tamSayiMetinDahil(row, "STATUS").value_or(0);
    const QColor renk(durum == 1 ? 0x2196F3 : durum == 4 ? 0x4CAF50 : 0xF44336);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(renk);
    // The 20 px circle sits at the cell's left edge, centred in height: in a 48 px row it starts
    // 14 px below the top.
    p.drawEllipse(QRect(r.left(), r.top() + (r.height() - 20) / 2, 20, 20));
}

// The order number over its date (grey, 14 px).
void fisBilgisi(QPainter &p, const QRect &r, const Json &row)
{
    const QString no = QevAlan::duzMetin(QevAlan::deger(row, "SIPARIS_FIS_NO"));
    const QString tarih = QwAdvancedTableCell::tarihMetni(QevAlan::deger(row, "DATE_"), QStringLiteral("dd.MM.yyyy"));
    QFont kucuk = p.font();
    kucuk.setPixelSize(14);
    const QFontMetrics ust(p.font()), alt(kucuk);
    // The two lines are centred as one block. With a 60 px cell and line heights of 20 and 16, the
    // number starts 12 px down and the date 32 px down.
    const int y = r.top() + (r.height() - ust.height() - alt.height()) / 2;
    const int hiza = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(QRect(r.left(), y, r.width(), ust.height()), hiza, ust.elidedText(no, Qt::ElideRight, r.width()));
    // The font and pen change only after the number is drawn, so the number keeps the painter's
    // own look. Both texts are cut with an ellipsis at the cell's width.
    p.setFont(kucuk);
    p.setPen(QColor(Qt::gray));
    p.drawText(QRect(r.left(), y + ust.height(), r.width(), alt.height()), hiza, alt.elidedText(tarih, Qt::ElideRight, r.width()));
}

} // namespace

RaporPlasiyerBazliBekleyenSiparislerPage::RaporPlasiyerBazliBekleyenSiparislerPage(std::optional<qint64> satisElemani,
                                                                                   Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Bekleyen siparişler");
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              // The task's bool goes back to the frame, which needs it to know whether the rows
              // came.
              s.onFiltreOnayBekle = [this] { return bekleyenSiparislerMetod(); };
              return s;
          }(),
          parent),
      m_sabitSatisElemani(satisElemani.has_value()), m_saat(std::move(saat)), m_http(std::make_shared<QevHttp>()),
      m_satisElemani(satisElemani)
{
    setObjectName(QStringLiteral("RaporPlasiyerBazliBekleyenSiparislerPage"));
    filtreButonu()->setIcon(QwEkranIkonu::ikon(QStringLiteral("menu"), Qt::white, 24));
    m_bilgi = QwUI::ikonDugmesi(QStringLiteral("bilgiButonu"), QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white, 24),
                                QStringLiteral("Sipariş Hareketleri"));
    // indexOf gives the filter button's place, so the info button lands just before it.
    if (auto *h = qobject_cast<QHBoxLayout *>(filtreButonu()->parentWidget()->layout()))
        h->insertWidget(h->indexOf(filtreButonu()), m_bilgi);
    connect(m_bilgi, &QToolButton::clicked, this, [this] { QevGorev::baslat(siparisHareketleriniAc()); });

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell durum = QwCell::sutun(QString(), "SEVKEDILEBILIRLIK");
    durum.width = 50;
    durum.minWidth = 50;
    // The painter is given the whole row: the dot is coloured by STATUS, not by the field the
    // column is bound to.
    durum.cellPainter = durumNoktasi;
    sutunlar->push_back(std::move(durum));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Fiş Türü"), "FIS_TURU"));
    QwCell fis = QwCell::sutun(QStringLiteral("Fiş bilgisi"), "SIPARIS_FIS_NO");
    fis.cellPainter = fisBilgisi;
    sutunlar->push_back(std::move(fis));
    const std::pair<const char *, const char *> l[] = {{"Ürün", "IS_DEFINITION"},           {"Müşteri", "CARI_UNVAN"},
                                                       {"Miktar", "MIKTAR_BILGI"},          {"Bek. Miktar", "BEK_MIKTAR"},
                                                       {"Birim fiyat", "BIRIM_FIYAT_BILGI"}, {"İndirim", "INDIRIM_BILGI"},
                                                       {"Net fiyat", "NET_FIYAT_BILGI"}};
    for (const auto &[baslik, alan] : l)
        sutunlar->push_back(QwCell::sutun(QString::fromUtf8(baslik), alan));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "LINENET", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("T. Ağırlık"), "TOPLAM_AGIRLIK"));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.reportName = raporAdi();
    s.rememberHiddenColumns = true;
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("bekleyenSiparisTablosu"));

    // The filters: the two days, then the source warehouse.
    QVBoxLayout *p = filtreIcerigi();
    // One reading of the clock serves both fields, so they show days from the same moment. The
    // fields only show these days; m_baslangic and m_bitis stay empty until a day is picked.
    const QDateTime su = simdi();
    auto *bas = QwDateTime::gunAlani(Static::getLangData("baslangic_tarihi"), su.addSecs(-kBirYil).date(),
                                     [this](const QDateTime &t) { baslangicSec(t); });
    bas->setObjectName(QStringLiteral("baslangicTarihi"));
    p->addWidget(bas);
    p->addWidget(QwUI::ayrac());
    auto *bit = QwDateTime::gunAlani(Static::getLangData("bitis_tarihi"), su.date(), [this](const QDateTime &t) { bitisSec(t); });
    bit->setObjectName(QStringLiteral("bitisTarihi"));
    p->addWidget(bit);
    p->addWidget(QwUI::ayrac());

    // Has to run before the field is placed, as it creates it. With a fixed salesman the pointer
    // stays null, hence the test before addWidget.
    plasiyerListeGetir();
    if (!m_sabitSatisElemani)
        govde()->addWidget(m_satisElemaniAlani);
    govde()->addWidget(m_tablo, 1);
    // Creates m_depoAlani, so it must come before the field is added to the filters.
    depoListesiGetir();
    p->addWidget(m_depoAlani);
    p->addWidget(QwUI::ayrac());
    p->addStretch(1);
    // Sent last, when the grid that takes the reply exists.
    QevGorev::baslat(bekleyenSiparislerMetod());
}

RaporPlasiyerBazliBekleyenSiparislerPage::~RaporPlasiyerBazliBekleyenSiparislerPage() = default;

// A value that is there but can't be read as a number becomes -1 and still counts as given: the
// page then opens with a fixed salesman of -1 and without the salesman field.
RaporPlasiyerBazliBekleyenSiparislerPage *RaporPlasiyerBazliBekleyenSiparislerPage::argumanlardan(const Json &a)
{
    const Json &se = QevAlan::deger(a, "satisElemani");
    std::optional<qint64> ref;
    if (!se.is_null())
        ref = QevAlan::tamSayiMetinDahil(se).value_or(-1);
    return new RaporPlasiyerBazliBekleyenSiparislerPage(ref);
}

// The clock handed to the constructor wins, so the dates can be tied to a given moment; without
// one the system time is used.
QDateTime RaporPlasiyerBazliBekleyenSiparislerPage::simdi() const
{
    return m_saat ? m_saat() : QDateTime::currentDateTime();
}

void RaporPlasiyerBazliBekleyenSiparislerPage::plasiyerListeGetir()
{
    m_satisElemanlari = satisElemaniListesi();
    // The qualified name is needed: this class has a getter of the same name that hides the base's
    // builder. The present field is passed in and the result stored, so the method can be called
    // again to refresh the list.
    if (!m_sabitSatisElemani)
        m_satisElemaniAlani = RaporCercevesi::satisElemaniAlani(m_satisElemaniAlani, m_satisElemanlari, m_satisElemani.value_or(-1),
                                                [this](qint64 ref) { satisElemaniSec(ref); });
}

void RaporPlasiyerBazliBekleyenSiparislerPage::satisElemaniSec(qint64 ref)
{
    // A salesman given at opening can't be replaced, not even by a direct call.
    if (m_sabitSatisElemani)
        return;
    m_satisElemani = ref;
    QevGorev::baslat(bekleyenSiparislerMetod());
}

void RaporPlasiyerBazliBekleyenSiparislerPage::depoListesiGetir()
{
    // The row with -1 matches the initial m_depoNr, so the field starts on "Seçiniz". When the
    // warehouses can't be read, this row alone remains and the field can still be built.
    Json l = Json::array({Json{{"NR", -1}, {"NAME", "Seçiniz"}}});
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            l.push_back(d);
    m_depolar = std::move(l);
    depoAlaniniKur();
}

void RaporPlasiyerBazliBekleyenSiparislerPage::depoAlaniniKur()
{
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("NR");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Kaynak Depo");
    ds.prefixIcon = ikonEtiketi(QStringLiteral("arrow_circle_up"), QwTema::anaRenk());
    // The field works with texts: number 3 is handed over as "3" and read back as 3. A text that
    // isn't a number becomes -1, the same as no choice.
    auto degisti = [this](const QString &v) { depoSec(QevAlan::tamSayiMetinDahil(Json(toStd(v))).value_or(-1)); };
    // After the first call the same widget is refilled, because the filter layout and m_depoAlani
    // both point to it. A new list thus needs no change to the layout.
    if (m_depoAlani) {
        m_depoAlani->yenidenKur(QString::number(m_depoNr), m_depolar, degisti, ds);
        return;
    }
    m_depoAlani = new QwDropdownButtonFormField(QString::number(m_depoNr), m_depolar, degisti, ds);
    m_depoAlani->setObjectName(QStringLiteral("kaynakDepo"));
}

void RaporPlasiyerBazliBekleyenSiparislerPage::depoSec(qint64 nr) { m_depoNr = nr; }

// Dates not picked are worked out anew for each request, so a page left open asks up to the
// present moment. At 10.01.2025 12:00 the range starts at 11.01.2024 12:00, as 2024 had 366 days.
// Without a salesman or warehouse -1 is sent.
Json RaporPlasiyerBazliBekleyenSiparislerPage::formu() const
{
    const QDateTime su = simdi();
    Json f = Json::object();
    f["salesmanRef"] = RaporlarBack::sayi(m_satisElemani.value_or(-1));
    f["depoNR"] = RaporlarBack::sayi(m_depoNr);
    f["tarih1"] = RaporlarBack::tarihSaat(m_baslangic.value_or(su.addSecs(-kBirYil)));
    f["tarih2"] = RaporlarBack::tarihSaat(m_bitis.value_or(su));
    return f;
}

QCoro::Task<bool> RaporPlasiyerBazliBekleyenSiparislerPage::bekleyenSiparislerMetod()
{
    // The page can be closed during the wait; this pointer turns null then, and the members must
    // not be touched any more.
    QPointer<RaporPlasiyerBazliBekleyenSiparislerPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Belge/PlasiyerBazliBekleyenSiparisler");
    istek.form = formu();
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    // Captures nothing and works on the reply alone, so it doesn't depend on the page or on
    // choices made since the request went out.
    const Hazirlik hazirla = [](RaporCevabi &c) {
        // The texts go into the reply's rows; the grid is given the shown rows as a store
        // of their own, whose sort, grouping and search run over as many rows as it shows.
        const QevSatirGorunumu g = RaporSatirIslemleri::bekleyenSiparisler(std::move(c.satirlar));
        c.satirlar = g.kopya();
    };
    auto yukle = raporIste(std::move(gonderim), hazirla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c)
        co_return false;
    // Only a failed reply is refused; the result code isn't looked at here. Returning before the
    // assignments keeps the old rows and grid in step.
    if (!c->tamam)
        co_return false;
    m_satirlar = c->gorunum();
    // The view holds a store and the places of its rows; the grid needs both from the same view,
    // or the places would point to other rows.
    m_tablo->setDepo(m_satirlar->depo(), m_satirlar->yerler());
    co_return true;
}

QCoro::Task<void> RaporPlasiyerBazliBekleyenSiparislerPage::siparisHareketleriniAc()
{
    // The salesman is read at the click, so the opened page keeps that one even if another is
    // chosen here later.
    auto *sayfa = new RaporSiparisStokHareketleriPage(m_satisElemani.value_or(-1));
    auto git = Ortak::navPush(this, sayfa);
    co_await std::move(git);
}
