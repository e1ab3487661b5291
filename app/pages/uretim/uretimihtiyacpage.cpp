/*
 * Multiplies the lines of one recipe by a typed quantity and sets each need against the stock the
 * server reports per warehouse. The constructor completes the recipe record, builds the layout
 * once and shows a first table; a calculation then writes its results into the lines of that same
 * record, and tabloyuKur copies them into a new table that takes the old one's place. Warehouse
 * columns are discovered while the answers come in, so the key and title lists grow together and
 * keep their additions for later runs.
 */
#include "uretimihtiyacpage.h"

#include "business/bllstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtable.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"
#include "uretimback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

double UretimIhtiyacPage::depoStogu(const Json &depoSatiri)
{
    const double miktar = QevAlan::ondalikMetinDahil(depoSatiri, "AMOUNT").value_or(0.0);
    const double c2 = QevAlan::ondalikMetinDahil(depoSatiri, "CONVFACT2").value_or(0.0);
    const double c1 = QevAlan::ondalikMetinDahil(depoSatiri, "CONVFACT1").value_or(1.0);
    // Tested before the division, since dividing by 0 would give infinity or NaN and spoil the
    // total of the line. With AMOUNT 24, CONVFACT2 1 and CONVFACT1 12 the stock comes to 2.
    if (c1 == 0.0)
        return 0.0;
    return miktar * c2 / c1;
}

UretimIhtiyacPage::UretimIhtiyacPage(Json recete, QWidget *parent)
    : QWidget(parent), m_stok(std::make_unique<BllStokKarti>()), m_dialogs(QevDialogService::olustur()),
      m_recete(recete.is_object() ? std::move(recete) : Json::object())
{
    setObjectName(QStringLiteral("UretimIhtiyacPage"));
    // Makes LINES an array in every case: the loops below and the indexed writes of ihtiyacHesapla
    // rely on it without asking again.
    if (!m_recete["LINES"].is_array())
        m_recete["LINES"] = Json::array();
    // Only the first main-product line is copied, for the two labels under the title bar.
    // m_anaSatir stays null when the recipe has none.
    for (const Json &l : m_recete["LINES"])
        if (UretimBack::anaUrunSatiri(l)) {
            m_anaSatir = l;
            break;
        }
    // Keys and titles are matched by position, so an entry added to one list needs its partner at
    // the same index in the other. TAMOUNT, KARSILANAN_MIKTAR and KALAN_FARK are filled in by
    // ihtiyacHesapla.
    m_anahtarlar = {QStringLiteral("!ITEM_CODE!"), QStringLiteral("!ITEM_NAME!"), QStringLiteral("!ITEM_NAME3!"),
                    QStringLiteral("!UNITLINE_NAME!"), QStringLiteral("TAMOUNT"), QStringLiteral("KARSILANAN_MIKTAR"),
                    QStringLiteral("KALAN_FARK")};
    m_basliklar = {QStringLiteral("Malzeme Kodu"), QString::fromUtf8("Malzeme Adı"), QString::fromUtf8("Malzeme Adı 2"),
                   QStringLiteral("Birim"), QString::fromUtf8("İhtiyaç Miktarı"), QString::fromUtf8("Karşılanan Miktarı"),
                   QStringLiteral("Kalan Fark")};

    const Json &baslik = QevAlan::deger(m_recete, "BOMASTER");
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(QevAlan::duzMetin(baslik, "CODE") + QStringLiteral("  |  ")
                                      + QevAlan::duzMetin(baslik, "NAME")));
    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(12, 8, 12, 8);
    govde->setSpacing(6);
    govde->addWidget(QwUI::etiket(QStringLiteral("anaKod"), QevAlan::duzMetin(m_anaSatir, "ITEM_CODE"),
                                  QStringLiteral("font-weight:700;")));
    govde->addWidget(QwUI::etiket(QStringLiteral("anaAd"), QevAlan::duzMetin(m_anaSatir, "ITEM_NAME"),
                                  QStringLiteral("color:#616161;")));
    auto *satir = new QHBoxLayout;
    QwInputField::Secenekler s;
    s.labeltext = QString::fromUtf8("İhtiyaç miktarı");
    s.maxLength = 123;
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(ihtiyacHesapla()); };
    m_miktar = new QwInputField(s);
    m_miktar->setObjectName(QStringLiteral("ihtiyacMiktari"));
    satir->addWidget(m_miktar, 1);
    m_hesapla = QwUI::ikonDugmesi(QStringLiteral("hesaplaButonu"),
                                  QwEkranIkonu::ikon(QStringLiteral("check_circle"), QwTema::anaRenk(), 32),
                                  Static::getLangData("hesapla"));
    m_hesapla->setIconSize(QSize(32, 32));
    connect(m_hesapla, &QToolButton::clicked, this, [this] { QevGorev::baslat(ihtiyacHesapla()); });
    satir->addWidget(m_hesapla);
    govde->addLayout(satir);
    dis->addLayout(govde);
    m_tabloYeri = new QVBoxLayout;
    m_tabloYeri->setContentsMargins(8, 0, 8, 8);
    dis->addLayout(m_tabloYeri, 1);
    setMinimumSize(720, 520);
    // Shows the recipe's lines before anything is calculated. It has to come after m_tabloYeri and
    // both column lists are set.
    tabloyuKur();
}

UretimIhtiyacPage::~UretimIhtiyacPage() = default;

void UretimIhtiyacPage::tabloyuKur()
{
    // The table works on copies of the lines, without the main product. Values written to m_recete
    // later therefore appear only after this method has run again.
    auto satirlar = std::make_shared<std::vector<Json>>();
    for (const Json &l : m_recete["LINES"])
        if (!UretimBack::anaUrunSatiri(l))
            satirlar->push_back(l);
    QwTable::Secenekler s;
    s.titles = m_basliklar;
    s.keys = m_anahtarlar;
    s.rows = satirlar;
    // The title is HTML, so code and name are escaped; a "<" in a name would otherwise be taken
    // for markup.
    s.pdfTitle = QStringLiteral("<h3>%1</h3>").arg(
        (QevAlan::duzMetin(QevAlan::deger(m_recete, "BOMASTER"), "CODE") + QStringLiteral("  |  ")
         + QevAlan::duzMetin(QevAlan::deger(m_recete, "BOMASTER"), "NAME")).toHtmlEscaped());
    auto *yeni = new QwTable(s);
    yeni->setObjectName(QStringLiteral("ihtiyacTablosu"));
    if (m_tablo) {
        // The layout hands back the old widget's item; it is ours to free.
        delete m_tabloYeri->replaceWidget(m_tablo, yeni);
        // Deleted from the event loop, not at once, so that an event the old table is still
        // handling can finish.
        m_tablo->deleteLater();
    } else {
        m_tabloYeri->addWidget(yeni);
    }
    m_tablo = yeni;
}

QCoro::Task<void> UretimIhtiyacPage::ihtiyacHesapla()
{
    // The field's submit and the button both start this coroutine. A second run during a wait
    // would write to the same lines, so it is turned away.
    if (m_hesaplaniyor)
        co_return;
    m_hesaplaniyor = true;
    QPointer<UretimIhtiyacPage> self(this);
    // Read once before the first wait: text edited during the run cannot give later lines another
    // quantity.
    const double miktar = Ortak::inputFormatMoney(m_miktar->text());
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(this);
    bool hata = false;
    Json &satirlar = m_recete["LINES"];
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const qint64 stokRef = QevAlan::tamSayiMetinDahil(satirlar[i], "ITEMREF").value_or(-1);
        auto istek = m_stok->stokDepoDurumlariOku(stokRef);
        const std::optional<Json> depolar = co_await std::move(istek);
        // The page may be gone after any wait, so this test precedes every use of a member. The
        // loading indicator is held by a local pointer and can still be closed.
        if (!self) {
            yukleniyor->kapat();
            co_return;
        }
        // An unanswered line keeps what it showed; the others go on.
        if (!depolar || !depolar->is_array()) {
            hata = true;
            continue;
        }
        Json &satir = m_recete["LINES"][i];
        // With AMOUNT 2.5 and a quantity of 4 the need is 10. Warehouse stocks of 6 and 3 then
        // make 9 in all, and KALAN_FARK becomes -1: a negative value is a shortage.
        const double ihtiyac = QevAlan::ondalikMetinDahil(satir, "AMOUNT").value_or(0.0) * miktar;
        satir["TAMOUNT"] = ihtiyac;
        double toplam = 0.0;
        for (const Json &d : *depolar) {
            const QString depo = QevAlan::duzMetin(d, "WAREHOUSE_NAME");
            const double stok = depoStogu(d);
            satir[toStd(depo)] = stok;
            toplam += stok;
            // The warehouse name serves as both row key and column title. The check keeps one
            // column per name, however many lines or runs report it.
            if (!m_anahtarlar.contains(depo)) {
                m_anahtarlar << depo;
                m_basliklar << depo;
            }
        }
        satir["KARSILANAN_MIKTAR"] = toplam;
        satir["KALAN_FARK"] = toplam - ihtiyac;
    }
    yukleniyor->kapat();
    tabloyuKur();
    m_hesaplaniyor = false;
    ++m_hesaplamaSayisi;
    Q_EMIT hesaplandi();
    // One alert stands for all failed lines. It comes last, so the table is already redrawn and
    // the signal sent while the alert is open.
    if (hata)
        co_await m_dialogs->islemdeHataOlustu();
}
