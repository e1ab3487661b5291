/*
 * Lists customer balances by maturity and, in notice mode, passes a tapped row on to be sent as a
 * message. vadeRaporuGetir serves the first load and the search: it sends the form, has the raw
 * rows reworked against the current time, and shows the reworked store. The cell builders set
 * totals rows apart from customer rows by their CARDREF. The clock can be replaced through m_saat,
 * and both the report and the notice read it.
 */
#include "vaderaporlaripage.h"

#include "pages/raporlar/raporlar.back/raporbildirimi.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtextcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A row counts as a totals row when its CARDREF is zero or negative: 0 is one, 125 is not. A
// missing or unreadable CARDREF is taken as 1, so such a row is drawn as an ordinary customer.
bool toplamSatiri(const Json &r) { return QevAlan::tamSayiMetinDahil(r, "CARDREF").value_or(1) <= 0; }

// A cell of the text, bold (18, 700) on the totals rows.
std::function<QWidget *(const Json &)> kalinHucre(std::function<QString(const Json &)> metin)
{
    // The builder keeps its own copy of metin because it is called long after this function
    // returns. The label has no parent, so the caller of the builder has to take it over.
    return [metin](const Json &r) -> QWidget * {
        auto *l = new QLabel(metin(r));
        if (toplamSatiri(r))
            l->setStyleSheet(QStringLiteral("font-size:18px;font-weight:700;"));
        return l;
    };
}

} // namespace

VadeRaporlariPage::VadeRaporlariPage(bool bildirimModu, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = Static::getLangData("vade");
              s.arama = true;
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = vadeRaporuGetir(); };
              return s;
          }(),
          parent),
      m_bildirimModu(bildirimModu), m_saat(std::move(saat)), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("VadeRaporlariPage"));
    auto *baslik = new QWidget;
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(12, 4, 12, 4);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("data_array"), QColor(0xFF, 0x57, 0x22), 24).pixmap(24, 24));
    auto *ad = new QLabel(Static::getLangData("vade_raporlari"));
    ad->setObjectName(QStringLiteral("vadeBasligi"));
    ad->setStyleSheet(QStringLiteral("color:#FF5722;font-weight:700;"));
    bh->addWidget(ikon);
    bh->addWidget(ad, 1);
    govde()->addWidget(baslik);

    // Both helpers copy the field name into the lambda they return, which outlives the call. An
    // amount that is missing or unreadable is formatted as 0.
    auto para = [](const char *alan) {
        const std::string a = alan;
        return [a](const Json &r) { return Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, a).value_or(0)); };
    };
    auto duz = [](const char *alan) {
        const std::string a = alan;
        return [a](const Json &r) { return QevAlan::duzMetin(QevAlan::deger(r, a)); };
    };
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell cari = QwCell::sutun(Static::getLangData("cari"), "NAME");
    cari.cellBuilder = kalinHucre(duz("NAME"));
    sutunlar->push_back(std::move(cari));
    QwCell yetki = QwCell::sutun(Static::getLangData("yetki_kodu"), "CYPHCODE");
    yetki.width = 120;
    sutunlar->push_back(std::move(yetki));
    QwCell ozel = QwCell::sutun(Static::getLangData("ozel_kod"), "SPECODE");
    ozel.width = 120;
    sutunlar->push_back(std::move(ozel));
    // The order here is the column order, and the loop below depends on it through its index. The
    // field names are passed on as written, including the small g in "Alacak_Gunu_gelmeyen".
    const std::vector<std::pair<const char *, const char *>> tutarlar = {
        {"toplam_borc", "Borc_Bakiyesi"},       {"gunu_gecen_borc", "Borc_Gunu_Gecen"},
        {"gunu_gelmeyen_borc_toplam", "Borc_Gunu_Gelmeyen"}, {"toplam_alacak", "Alacak_Bakiyesi"},
        {"gunu_gecen_alacak", "Alacak_Gunu_Gecen"},   {"gunu_gelmeyen_alacak_toplam", "Alacak_Gunu_gelmeyen"}};
    // The column at index 5 is typed as money and the other five as string, yet the builder
    // formats the cell text of all six in the same way. Adding or reordering entries moves the
    // money type to another column.
    for (size_t i = 0; i < tutarlar.size(); ++i) {
        QwCell c = QwCell::sutun(Static::getLangData(tutarlar[i].first), tutarlar[i].second,
                                 i == 5 ? EnmCellType::money : EnmCellType::string);
        c.cellBuilder = kalinHucre(para(tutarlar[i].second));
        sutunlar->push_back(std::move(c));
    }
    sutunlar->push_back(QwCell::sutun(QStringLiteral("En Eski Borç"), "ENESKIBORC"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Ortalama Vade"), "ORTALAMA_VADETARIHI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Geçen Gün"), "GECEN_GUN"));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    // Taps are passed on in both modes; bildirimGonder itself drops them outside notice mode.
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = bildirimGonder(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("vadeTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = vadeRaporuGetir();
}

VadeRaporlariPage::~VadeRaporlariPage() = default;

// The page is created without a parent, so the caller has to take it over. A missing flag means
// notice mode is off, and with no clock given the system time is used.
VadeRaporlariPage *VadeRaporlariPage::argumanlardan(const Json &a)
{
    return new VadeRaporlariPage(QevAlan::bayrakSayiDahil(a, "bildirimModu").value_or(false));
}

// The search text is the one value that varies. Both dates are constants, so the request does not
// follow the clock; the current time enters later, when the rows are prepared.
Json VadeRaporlariPage::formu(const QString &aranan)
{
    return Json{{"aranan", toStd(aranan)}, {"specode", ""},    {"specode2", ""},  {"tarih1", "2021-12-08"},
                {"tarih2", "2021-12-08"},  {"module_nr", " -1"}, {"iptal", "-1"},  {"aktiflik", "-1"},
                {"ulke", ""},              {"sehir", ""},      {"cari_id", "-1"}, {"satis_personel_id", "-1"}};
}

QCoro::Task<void> VadeRaporlariPage::vadeRaporuGetir()
{
    QPointer<VadeRaporlariPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/VadeRaporu");
    istek.form = formu(aramaMetni()->text());
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // Read once and captured by value, so every row of a reply is measured against the same
    // moment.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    // The store in the reply is replaced by the reworked one, so m_satirlar never holds the raw
    // rows.
    const Hazirlik vadeler = [simdi](RaporCevabi &c) { c.satirlar = RaporSatirIslemleri::vadeSatirlari(*c.satirlar, simdi); };
    auto yukle = raporIste(std::move(gonderim), vadeler);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // A page deleted during the wait ends here; a failed reply keeps the previous table.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

QCoro::Task<void> VadeRaporlariPage::bildirimGonder(Json satir)
{
    if (!m_bildirimModu)
        co_return;
    // Taken at the moment of the tap, not when the report was loaded. The vade() kind ignores it,
    // but bildirimGonder needs a time for kinds that print a date.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    RaporBildirimTuru tur = RaporBildirimi::vade();
    co_await RaporBildirimi::bildirimGonder(this, std::move(satir), std::move(tur), simdi);
}
