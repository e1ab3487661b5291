/*
 * Fills a table of item figures and its footer total from a single request. The first load and the
 * search both go through raporGetir, which sums the inventory value while the reply is prepared
 * and then swaps in rows and total together. A tapped row leads to satirSecildi, which passes the
 * item code to the stock movement page, found by its name. These methods are coroutines, so the
 * page may have been deleted by the time one of them resumes.
 */
#include "rapormalzemedurumpage.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// The base class needs its options before the members exist, so a lambda run in place builds them
// and the search handler merely captures this. The handler must not run before the body has set
// m_tablo and m_toplamEtiketi, since raporGetir writes to both.
RaporMalzemeDurumPage::RaporMalzemeDurumPage(QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = QStringLiteral("Malzeme Durum Raporu");
              s.arama = true;
              s.aramaDugmesi = true;
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = raporGetir(); };
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("RaporMalzemeDurumPage"));
    aramaCubugu()->setFixedHeight(50);
    // A genislik of 0 leaves the width that QwCell::sutun gave: the "Marka" column keeps it, while
    // the description column is set to 400.
    struct Sutun
    {
        const char *baslik, *alan;
        EnmCellType tur;
        double genislik;
    };
    const EnmCellType m = EnmCellType::money, y = EnmCellType::string;
    const Sutun l[] = {{"M. Kodu", "MALZEME_KODU", y, 130},
                       {"Malzeme Açıklaması", "MALZEME_ADI", y, 400},
                       {"Grup Kodu", "MALZEME_GRUP_KODU", y, 150},
                       {"Özel Kodu", "MALZEME_OZEL_KODU", y, 0},
                       {"Yetki Kodu", "MALZEME_YETKI_KODU", y, 0},
                       {"Marka", "MALZEME_MARKA_ADI", y, 0},
                       {"Miktar", "KALAN_STOK_MIKTARI", m, 0},
                       {"Ort. Maliyet", "ORTALAMA_MALIYET", m, 0},
                       {"Rezerve Miktarı", "SATIS_REZERVE_MIKTARI", y, 0},
                       {"Satınalma Sipariş Miktari", "SATINALMA_SIPARIS_MIKTARI", y, 0},
                       {"Üretimden Giriş Miktarı", "URETIMDEN_GIRIS_FISI_MIKTARI", y, 0},
                       {"Satış Sipariş Miktarı", "SATIS_SIPARIS_MIKTARI", y, 0},
                       {"Sevkedilen Sipariş Miktarı", "SEVKEDILEN_SIPARIS_MIKTARI", y, 0},
                       {"Sarf Fire Miktarı", "SARF_FIRE_MIKTARI", y, 0},
                       {"Satış Miktarı", "SATIS_MIKTARI", y, 0},
                       {"Satış Tutarı", "SATIS_TUTARI", m, 140},
                       {"Satınalma Miktarı", "SATINALMA_MIKTARI", y, 0},
                       {"Satınalma Tutarı", "SATINALMA_TUTARI", y, 0},
                       {"Envanter Tutarı", "ENVANTER_TUTARI", m, 150}};
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const Sutun &s : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(s.baslik), s.alan, s.tur);
        if (s.genislik > 0)
            c.width = s.genislik;
        sutunlar->push_back(std::move(c));
    }
    m_toplamEtiketi = new QLabel(QStringLiteral("Toplam: ") + Ortak::formatMoney(0.0));
    m_toplamEtiketi->setObjectName(QStringLiteral("raporToplami"));
    m_toplamEtiketi->setStyleSheet(QStringLiteral("font-weight:700;"));
    QwAdvancedTable::Secenekler s;
    // The table starts on an empty store and keeps it until the first accepted reply.
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.footer = m_toplamEtiketi;
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = satirSecildi(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("malzemeDurumTablosu"));
    govde()->addWidget(m_tablo, 1);
    [[maybe_unused]] auto g = raporGetir();
}

RaporMalzemeDurumPage::~RaporMalzemeDurumPage() = default;

QCoro::Task<void> RaporMalzemeDurumPage::raporGetir()
{
    QPointer<RaporMalzemeDurumPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/MalzemeDurumRaporu");
    istek.form = Json{{"aranan", toStd(aramaMetni()->text())}};
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    // Adds up ENVANTER_TUTARI over the rows and leaves the sum in ekler, so it travels with the
    // reply: values of 100.5 and 49.5 give 150, and a reply without rows gives 0. The column index
    // is looked up once, before the loop.
    const Hazirlik topla = [](RaporCevabi &c) {
        const int s = c.satirlar->sutun("ENVANTER_TUTARI");
        double t = 0;
        for (size_t i = 0; i < c.satirlar->satirSayisi(); ++i)
            t += RaporSatirIslemleri::sayi(*c.satirlar, i, s);
        c.ekler["toplam"] = t;
    };
    auto yukle = raporIste(std::move(gonderim), topla);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // ben is tested first, because the members are gone if the page was deleted during the wait.
    // In the other cases the old rows and the old total both stay, so they still match.
    if (!ben || !c || !c->tamam || c->sonuc != 1)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
    m_toplam = QevAlan::ondalik(c->ekler, "toplam").value_or(0);
    m_toplamEtiketi->setText(QStringLiteral("Toplam: ") + Ortak::formatMoney(m_toplam));
}

QCoro::Task<void> RaporMalzemeDurumPage::satirSecildi(Json satir)
{
    Json a = Json::object();
    // The key has to be "aranan", which StokRaporuArgumanlari reads. A non-empty code also makes
    // the opened page start its period on 1 January 2023 instead of today.
    a["aranan"] = toStd(QevAlan::duzMetin(QevAlan::deger(satir, "MALZEME_KODU")));
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("StokRaporlariPage"), a);
    if (!sayfa)
        co_return;
    auto git = Ortak::navPush(this, sayfa);
    co_await std::move(git);
}
