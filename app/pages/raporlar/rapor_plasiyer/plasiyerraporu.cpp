/*
 * Provides a common base for salesperson reports and three pages built on it. Each page passes its
 * path, columns and an optional fixed salesperson to the base, which builds the table and, without
 * a fixed one, a picker. The base sends the request with the form supplied by the page's formu()
 * and puts the reply's rows in the table. Each page starts its first request at the end of its own
 * constructor, because formu() needs the finished page.
 */
#include "plasiyerraporu.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwui.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

RaporCercevesi::Secenekler secenekler(bool filtre)
{
    RaporCercevesi::Secenekler s;
    s.baslik = QStringLiteral("Raporlar");
    s.filtre = filtre;
    s.filtreBasligi = QStringLiteral("Filtre");
    return s;
}

// Columns appear in the order of the list. The cell type stays at the default of QwCell::sutun, so
// amounts listed this way are not marked as money.
std::vector<QwCell> metinSutunlari(std::initializer_list<std::pair<const char *, const char *>> l)
{
    std::vector<QwCell> v;
    for (const auto &[baslik, alan] : l)
        v.push_back(QwCell::sutun(QString::fromUtf8(baslik), alan));
    return v;
}

// Writes the same pattern that filtreGunu reads. Both must change together, or the stored days
// would read back as invalid dates.
QString gunMetni(const QDate &g) { return g.toString(QStringLiteral("yyyy/MM/dd")); }

// A "yyyy/MM/dd" day of the filters.
QDate filtreGunu(const Json &f, const char *k)
{
    return QDate::fromString(QevAlan::duzMetin(QevAlan::deger(f, k)), QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// Builds the widgets but sends nothing: a virtual call made from here would not reach the derived
// page's formu().
PlasiyerRaporu::PlasiyerRaporu(Secenekler s, Tanim t, QWidget *parent)
    : RaporCercevesi(s, parent), m_http(std::make_shared<QevHttp>()), m_yol(t.yol)
{
    m_satisElemanlari = satisElemaniListesi();
    // Without a fixed salesperson the choice starts at -1 and the picker is shown. A fixed one is
    // used as given and leaves no picker on the page.
    m_satisElemani = t.sabitSatisElemani.value_or(-1);
    if (!t.sabitSatisElemani) {
        m_alan = RaporCercevesi::satisElemaniAlani(nullptr, m_satisElemanlari, m_satisElemani, [this](qint64 r) { satisElemaniSec(r); });
        govde()->addWidget(m_alan);
    }
    QwAdvancedTable::Secenekler ts;
    ts.depo = std::make_shared<const QevSatirDeposu>();
    // The path was copied in the initialiser list and `t` is this constructor's own copy, so its
    // columns can be moved out.
    ts.columns = std::make_shared<std::vector<QwCell>>(std::move(t.sutunlar));
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("plasiyerRaporTablosu"));
    govde()->addWidget(m_tablo, 1);
}

PlasiyerRaporu::~PlasiyerRaporu() = default;

// Called by the derived constructors once everything their formu() reads has been set.
void PlasiyerRaporu::baslat() { QevGorev::baslat(raporListeMetod()); }

// The new choice is stored before the request starts, since formu() reads it while the form is
// built. The old rows stay until a reply replaces them.
void PlasiyerRaporu::satisElemaniSec(qint64 ref)
{
    m_satisElemani = ref;
    QevGorev::baslat(raporListeMetod());
}

// Gives true only when the table has received new rows; the time report hands this result to its
// filter confirmation. A destroyed page, an empty result or a failed reply gives false and changes
// nothing. Unlike the item reports, it does not test the result code.
QCoro::Task<bool> PlasiyerRaporu::raporListeMetod()
{
    QPointer<PlasiyerRaporu> ben(this);
    RaporIstegi istek;
    istek.yol = m_yol;
    // The form is complete before the wait, so later changes to the filters do not alter a request
    // already on its way.
    istek.form = formu();
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam)
        co_return false;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
    co_return true;
}

// ---- earnings ---------------------------------------------------------------------------

RaporPlasiyerHakedisPage::RaporPlasiyerHakedisPage(QWidget *parent)
    : PlasiyerRaporu(secenekler(false),
                     Tanim{QStringLiteral("/Raporlar/PlasiyerHakedisRaporu"),
                           metinSutunlari({{"Yıl", "YIL"},
                                           {"Ay", "AY"},
                                           {"Satıcı", "SATICI"},
                                           {"Cari", "DEFINITION_"},
                                           {"Durum", "STATUSU"},
                                           {"İrsaliye No", "IRSALIYE_NO"},
                                           {"Fatura No", "FATURA_NO"},
                                           {"Malzeme", "MALZEME"},
                                           {"Miktar", "MIKTAR"},
                                           {"Birim Fiyat", "FIYAT"},
                                           {"Birim", "BIRIM"},
                                           {"Tutar", "TUTAR"},
                                           {"Oran", "ORAN"},
                                           {"Prim Tutarı", "PRIM_TUTAR"}}),
                           std::nullopt, false},
                     parent)
{
    setObjectName(QStringLiteral("RaporPlasiyerHakedisPage"));
    // Safe to call only here, not in the base, because the object is now a full page of this type
    // and its own formu() is used.
    baslat();
}

// The key for the salesperson differs between the reports: this path takes satisElemaniId, the
// monthly one slsmanRef.
Json RaporPlasiyerHakedisPage::formu() const { return Json{{"satisElemaniId", RaporlarBack::sayi(m_satisElemani)}}; }

// ---- monthly collections ------------------------------------------------------------------

namespace {

std::vector<QwCell> aySutunlari()
{
    std::vector<QwCell> v{QwCell::sutun(QStringLiteral("Satış elemanı"), "DEFINITION_")};
    const char *const aylar[] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                 "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    // The reply names its month fields by number from 1, so index 0 (\"Ocak\") reads field \"1\"
    // and index 11 (\"Aralık\") reads field \"12\". The empty name given first is only a
    // placeholder for the number set next.
    for (int a = 0; a < 12; ++a) {
        QwCell c = QwCell::sutun(QString::fromUtf8(aylar[a]), "", EnmCellType::money);
        c.dataField = QString::number(a + 1);
        v.push_back(std::move(c));
    }
    return v;
}

} // namespace

RaporPlasiyerTahsilatAyBazliPage::RaporPlasiyerTahsilatAyBazliPage(std::optional<qint64> satisElemani, QWidget *parent)
    : PlasiyerRaporu(secenekler(false),
                     Tanim{QStringLiteral("/Raporlar/AylikSatisElemaniBazliTahsilatListesi"), aySutunlari(), satisElemani, false},
                     parent)
{
    setObjectName(QStringLiteral("RaporPlasiyerTahsilatAyBazliPage"));
    baslat();
}

// A null salesperson leaves the reference unset and the page shows its picker. A value that gives
// no integer becomes -1, which still counts as fixed, so the page then has no picker.
RaporPlasiyerTahsilatAyBazliPage *RaporPlasiyerTahsilatAyBazliPage::argumanlardan(const Json &a)
{
    const Json &se = QevAlan::deger(a, "satisElemani");
    std::optional<qint64> ref;
    if (!se.is_null())
        ref = QevAlan::tamSayiMetinDahil(se).value_or(-1);
    return new RaporPlasiyerTahsilatAyBazliPage(ref);
}

Json RaporPlasiyerTahsilatAyBazliPage::formu() const { return Json{{"slsmanRef", RaporlarBack::sayi(m_satisElemani)}}; }

// ---- time ---------------------------------------------------------------------------------

namespace {

// Text, date and money columns are appended in display order, so moving a block here moves the
// columns on screen.
std::vector<QwCell> zamanSutunlari()
{
    std::vector<QwCell> v;
    QwCell tarih = QwCell::sutun(QStringLiteral("Tarih"), "TARIHZ", EnmCellType::dateTime);
    tarih.format = QStringLiteral("dd/MM/yyyy HH:mm");
    v.push_back(std::move(tarih));
    for (QwCell &c : metinSutunlari({{"İşlem", "ISLEM"}, {"Satış Elemanı", "SATICI_ADI"}, {"Fiş No", "FISNO"},
                                     {"Belge No", "BELGENO"}, {"Müşteri", "MUSTERI"}}))
        v.push_back(std::move(c));
    v.push_back(QwCell::sutun(QStringLiteral("Tutar"), "TUTAR", EnmCellType::money));
    v.push_back(QwCell::sutun(QStringLiteral("Açıklama"), "ACIKLAMA"));
    v.push_back(QwCell::sutun(QStringLiteral("Geçen Dakika"), "GECEN_DAKIKA"));
    return v;
}

// In seconds, as addSecs expects: 90 days × 86,400 = 7,776,000.
constexpr qint64 kDoksanGun = 7'776'000;

} // namespace

// The callback returns the task itself instead of starting it apart, so the frame can wait for the
// report and receive its true or false.
RaporPlasiyerZamanRaporuV2Page::RaporPlasiyerZamanRaporuV2Page(Saat saat, QWidget *parent)
    : PlasiyerRaporu(
          [this] {
              Secenekler s = secenekler(true);
              s.onFiltreOnayBekle = [this] { return raporListeMetod(); };
              return s;
          }(),
          Tanim{QStringLiteral("/Raporlar/PlasiyerZamanRaporu"), zamanSutunlari(), std::nullopt, true}, parent)
{
    setObjectName(QStringLiteral("RaporPlasiyerZamanRaporuV2Page"));
    // The clock is read once, so both ends of the range lie 90 days from the same moment. A caller
    // can pass its own clock to fix that moment.
    const QDateTime simdi = saat ? saat() : QDateTime::currentDateTime();
    m_filtre = Json{{"tarih1", toStd(gunMetni(simdi.addSecs(-kDoksanGun).date()))},
                    {"tarih2", toStd(gunMetni(simdi.addSecs(kDoksanGun).date()))},
                    {"satisElemaniId", "-1"}};
    QVBoxLayout *p = filtreIcerigi();
    // The field takes its first day back from m_filtre, so what the panel shows and what the form
    // sends start out equal.
    auto *bas = QwDateTime::gunAlani(QStringLiteral("Başlangıç Tarihi"), filtreGunu(m_filtre, "tarih1"),
                                     [this](const QDateTime &t) { baslangicSec(t.date()); });
    bas->setObjectName(QStringLiteral("baslangicTarihi"));
    p->addWidget(bas);
    p->addWidget(QwUI::ayrac());
    auto *bit = QwDateTime::gunAlani(QStringLiteral("Bitiş Tarihi"), filtreGunu(m_filtre, "tarih2"),
                                     [this](const QDateTime &t) { bitisSec(t.date()); });
    bit->setObjectName(QStringLiteral("bitisTarihi"));
    p->addWidget(bit);
    p->addWidget(QwUI::ayrac());
    p->addStretch(1);
    // Must follow the filling of m_filtre, which formu() copies for the first request.
    baslat();
}

// Only stores the day; the request goes out when the filters are confirmed.
void RaporPlasiyerZamanRaporuV2Page::baslangicSec(const QDate &gun) { m_filtre["tarih1"] = toStd(gunMetni(gun)); }
void RaporPlasiyerZamanRaporuV2Page::bitisSec(const QDate &gun) { m_filtre["tarih2"] = toStd(gunMetni(gun)); }

// The page's filter holds the days, while the base holds the chosen salesperson. The copy replaces
// the starting \"-1\" with the current choice and leaves m_filtre unchanged.
Json RaporPlasiyerZamanRaporuV2Page::formu() const
{
    Json f = m_filtre;
    f["satisElemaniId"] = RaporlarBack::sayi(m_satisElemani);
    return f;
}
