/*
 * Asks the server for the stock per item and warehouse, shows the rows and keeps a total of their
 * purchase values. The search bar and the filter panel both lead to raporGetir, which reads the
 * current text and warehouse itself. A successful reply passes through a summing step, then
 * updates table and footer, and finally reloads the warehouse list. The chosen warehouse is held
 * in m_depo, apart from the list, so a reload does not change it.
 */
#include "rapormalzemeenvanterpage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Serves as the first list entry and as the starting choice; its NR of -1 is also the number sent
// when the chosen entry gives no integer.
Json tumu() { return Json{{"NR", -1}, {"NAME", "Tümü"}}; }
QString toplamMetni(double t) { return QStringLiteral("Toplam S.A.: ") + Ortak::formatMoney(t) + QLatin1Char(' '); }

} // namespace

RaporMalzemeEnvanterPage::RaporMalzemeEnvanterPage(QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Malzeme Envanter Raporu");
              s.arama = true;
              s.aramaDugmesi = true;
              // The text passed in is ignored because raporGetir reads the search field, so a
              // search and a filter confirmation send the same form.
              s.onArama = [this](const QString &) { QevGorev::baslat(raporGetir()); };
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { QevGorev::baslat(raporGetir()); };
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>()), m_depo(tumu())
{
    setObjectName(QStringLiteral("RaporMalzemeEnvanterPage"));
    aramaCubugu()->setFixedHeight(50);
    struct Sutun
    {
        const char *baslik, *alan;
        EnmCellType tur;
    };
    const EnmCellType m = EnmCellType::money, y = EnmCellType::string;
    // Two columns share the heading \"Tutar\": the first is the value at average cost, the second
    // the purchase value, and only the second is summed in the footer.
    const Sutun l[] = {{"M. Kodu", "URUN_KODU", y},          {"Malzeme Açıklaması", "URUN_ADI", y},
                       {"Depo", "DEPO_ADI", y},              {"Özel Kodu", "URUN_OZEL_KODU", y},
                       {"Özel Kodu 2", "URUN_OZEL_KODU2", y}, {"Özel Kodu 3", "URUN_OZEL_KODU3", y},
                       {"Özel Kodu 4", "URUN_OZEL_KODU4", y}, {"Özel Kodu 5", "URUN_OZEL_KODU5", y},
                       {"Grup Kodu", "URUN_GRUP_KODU", y},    {"Miktar", "KALAN_STOK_MIKTARI", m},
                       {"Maliyet", "ORTALAMA_MALIYET", m},    {"Tutar", "ORTALAMA_TUTAR", m},
                       {"Son Satınalma Fiyatı", "SON_SATINALMA_FIYAT", m}, {"Tutar", "SATINALMA_TUTAR", m}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const Sutun &s : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(s.baslik), s.alan, s.tur);
        if (c.dataField == QLatin1String("URUN_ADI"))
            c.width = 400;
        sutunlar->push_back(std::move(c));
    }
    m_toplamEtiketi = new QLabel(toplamMetni(0));
    m_toplamEtiketi->setObjectName(QStringLiteral("raporToplami"));
    m_toplamEtiketi->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.footer = m_toplamEtiketi;
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("malzemeEnvanterTablosu"));
    govde()->addWidget(m_tablo, 1);

    // The list needs its first entry before the field is built from it.
    m_depolar = Json::array({tumu()});
    depoAlaniniKur();
    filtreIcerigi()->addStretch(1);
    QevGorev::baslat(raporGetir());
}

RaporMalzemeEnvanterPage::~RaporMalzemeEnvanterPage() = default;

// The first call creates the field and adds it to the filter panel. Later calls rebuild the same
// widget, so its place in the layout and its object name stay.
void RaporMalzemeEnvanterPage::depoAlaniniKur()
{
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("NR");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Depo");
    const QString secili = QevAlan::duzMetin(QevAlan::deger(m_depo, "NR"));
    auto degisti = [this](const QString &v) { depoSec(v); };
    if (m_depoAlani) {
        m_depoAlani->yenidenKur(secili, m_depolar, degisti, ds);
        return;
    }
    m_depoAlani = new QwDropdownButtonFormField(secili, m_depolar, degisti, ds);
    m_depoAlani->setObjectName(QStringLiteral("depo"));
    filtreIcerigi()->addWidget(m_depoAlani);
}

// Compares NR as text, the same form in which depoAlaniniKur hands over the selected value. The
// first match wins, and an unknown number leaves the choice as it was.
void RaporMalzemeEnvanterPage::depoSec(const QString &nr)
{
    for (const Json &d : m_depolar)
        if (QevAlan::duzMetin(QevAlan::deger(d, "NR")) == nr) {
            m_depo = d;
            break;
        }
}

void RaporMalzemeEnvanterPage::depolariGetir()
{
    // The list is built aside and then moved in whole. If the read gives no result, only the
    // \"Tümü\" entry remains.
    Json l = Json::array({tumu()});
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            l.push_back(d);
    m_depolar = std::move(l);
    depoAlaniniKur();
}

QCoro::Task<void> RaporMalzemeEnvanterPage::raporGetir()
{
    QPointer<RaporMalzemeEnvanterPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/MalzemeEnvanterRaporu");
    istek.form = Json{{"aranan", toStd(aramaMetni()->text())},
                      {"depoNR", RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(m_depo, "NR").value_or(-1))}};
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    // Works on the reply alone and touches no page member. The column index is looked up once and
    // the sum travels in `ekler`: rows of 100, a missing value and 50.5 give 150.5.
    const Hazirlik topla = [](RaporCevabi &c) {
        const int s = c.satirlar->sutun("SATINALMA_TUTAR");
        double t = 0;
        for (size_t i = 0; i < c.satirlar->satirSayisi(); ++i)
            t += RaporSatirIslemleri::sayi(*c.satirlar, i, s);
        c.ekler["toplam"] = t;
    };
    auto yukle = raporIste(std::move(gonderim), topla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page pointer is tested first, then the optional, since the later tests read through it.
    // Leaving here keeps rows, total and warehouse list together as they were.
    if (!ben || !c || !c->tamam || c->sonuc != 1)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
    m_toplam = QevAlan::ondalik(c->ekler, "toplam").value_or(0);
    m_toplamEtiketi->setText(toplamMetni(m_toplam));
    // Runs after each successful report, so the choices are read again every time and not just
    // once.
    depolariGetir();
}
