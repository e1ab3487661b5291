/*
 * Builds the report hub of one customer and fills it in two steps. The constructor lays out the
 * title, buttons, cards, chart, table and risk panel, draws the first three data areas from empty
 * data and then starts a coroutine. That coroutine loads the statement and redraws the cards, then
 * loads the monthly rows and redraws the chart and the table. The buttons share m_extre, which a
 * load replaces rather than writes into, so a pointer handed out earlier still refers to the older
 * statement.
 */
#include "musterianaraporlarpage.h"
#include "ui/qwsecimsatiri.h"

#include "musterianaraporlarback.h"
#include "musteriextreback.h"
#include "musteriextrepage.h"
#include "musterihesapozeti.h"
#include "musteriraporparcalari.h"
#include "musteritahsilatlarpage.h"

#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/musteri360/musteri360back.h"
#include "pages/musteri/musteri360/musteri360page.h"
#include "pages/musteri/musterilisteback.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwcaririskbilgileri.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

// The statement starts as an empty object and not as null, because kartlariCiz and the collections
// button dereference m_extre before the load has ended.
MusteriAnaRaporlarPage::MusteriAnaRaporlarPage(M_CLCARD kart, Saat saat, QWidget *parent)
    : QWidget(parent), m_kart(std::move(kart)), m_saat(std::move(saat)),
      m_back(std::make_unique<MusteriAnaRaporlarBack>()), m_musteriBack(std::make_shared<MusteriListeBack>()),
      m_extre(std::make_shared<CariExtre>())
{
    setObjectName(QStringLiteral("MusteriAnaRaporlarPage"));
    const Json kartHaritasi = m_kart.toJson();
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    // Filled by baslik through the pointer; the menu button joins the title bar only if a layout
    // came back.
    QHBoxLayout *bar = nullptr;
    dis->addWidget(MusteriRaporParcalari::baslik(this, Static::getLangData("musteri_analizi"),
                                                 QevAlan::duzMetin(kartHaritasi, "DEFINITION_"), &bar));
    m_menu = QwUI::ikonDugmesi(QStringLiteral("menuDugmesi"), QIcon(), QStringLiteral("İşlemler"));
    m_menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu->setText(QStringLiteral("⋯"));
    m_menu->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:22px;font-weight:700;}"));
    connect(m_menu, &QToolButton::clicked, this, [this] {
        auto back = m_musteriBack;
        [[maybe_unused]] auto g = back->cariClick(this, m_kart.toJson());
    });
    if (bar)
        bar->addWidget(m_menu);

    // The bar of the seven reports.
    auto *serit = new QWidget;
    serit->setObjectName(QStringLiteral("raporSeridi"));
    serit->setAutoFillBackground(true);
    // The selector names the strip itself, so the background colour is not applied to the buttons
    // inside it.
    serit->setStyleSheet(QStringLiteral("#raporSeridi{background:#E3F2FD;}"));
    auto *sh = new QHBoxLayout(serit);
    sh->setContentsMargins(8, 4, 8, 4);
    sh->addStretch(1);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    const qint64 ref = m_kart.getInt("LOGICALREF").value_or(-1);
    // The name given here plus "Dugmesi" is the text dugme() searches for, so both must build it
    // the same way. The click handlers outlive the constructor: they may capture this and copies
    // such as ref, but no local by reference. Reading m_extre through this also gives them the
    // statement held at the click, not the one held now.
    auto dugmeEkle = [&](const char *ad, const char *ikon, const QString &ipucu, std::function<void()> bas) {
        auto *b = QwUI::ikonDugmesi(QString::fromLatin1(ad) + QStringLiteral("Dugmesi"),
                                    QwEkranIkonu::ikon(QString::fromLatin1(ikon), ana), ipucu);
        connect(b, &QToolButton::clicked, this, std::move(bas));
        sh->addWidget(b);
    };
    dugmeEkle("extre", "text_snippet", Static::getLangData("extre"), [this] {
        [[maybe_unused]] auto g = ac(new MusteriExtrePage(m_extre, m_kart));
    });
    dugmeEkle("tahsilatlar", "money", Static::getLangData("TahsilatlarPage"),
              [this] { [[maybe_unused]] auto g = tahsilatlarPage(); });
    dugmeEkle("musteri360", "pie_chart", Static::getLangData("musteri_360"),
              [this, ref] { [[maybe_unused]] auto g = ac(new Musteri360Page(ref, 1)); });
    // This page is opened by its class name through sayfaAc, with the card passed as JSON, unlike
    // the pages constructed directly here. The next button differs only in "tur".
    dugmeEkle("malzemeHareket", "production_quantity_limits", QStringLiteral("Malzeme hareket dökümü"), [this] {
        [[maybe_unused]] auto g = sayfaAc(malzemeHareketSayfasi(), Json{{"cari", m_kart.toJson()}, {"tur", 5}});
    });
    dugmeEkle("aylikAlim", "calendar_month", QStringLiteral("Aylık alım özeti"), [this] {
        [[maybe_unused]] auto g = sayfaAc(malzemeHareketSayfasi(), Json{{"cari", m_kart.toJson()}, {"tur", 6}});
    });
    // The same page as the musteri360 button opens, with 2 instead of 1 as the second argument.
    dugmeEkle("cekSenet", "payment", QStringLiteral("Çek / senet hareketleri"),
              [this, ref] { [[maybe_unused]] auto g = ac(new Musteri360Page(ref, 2)); });
    dugmeEkle("hesapOzeti", "bubble_chart", Static::getLangData("cari_hareket_ozeti"), [this] {
        [[maybe_unused]] auto g = ac(new MusteriHesapOzeti(m_extre, m_kart));
    });
    dis->addWidget(serit);

    auto *kaydir = new QScrollArea;
    kaydir->setObjectName(QStringLiteral("analizAlani"));
    // Lets the content follow the width of the scroll area instead of keeping its own size.
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    // An empty slot in the layout: kartlariCiz puts the cards here now and again after the load,
    // so their place above the chart stays fixed. m_tabloAlani does the same for the table.
    m_kartAlani = new QVBoxLayout;
    v->addLayout(m_kartAlani);
    kartlariCiz();

    m_seri = new QLineSeries;
    m_seri->setPointLabelsVisible(true);
    m_seri->setPointLabelsFormat(QStringLiteral("@yPoint"));
    m_seri->setPointsVisible(true);
    auto *grafik = new QChart;
    grafik->setTitle(QStringLiteral("Aylık Bakiye"));
    grafik->legend()->hide();
    // The chart takes ownership of the series, and the view below that of the chart. The series
    // has to be in the chart before grafikCiz attaches axes to it.
    grafik->addSeries(m_seri);
    m_grafik = new QChartView(grafik);
    m_grafik->setObjectName(QStringLiteral("aylikBakiyeGrafigi"));
    m_grafik->setRenderHint(QPainter::Antialiasing);
    m_grafik->setMinimumHeight(280);
    v->addWidget(m_grafik);
    grafikCiz();

    m_tabloAlani = new QVBoxLayout;
    v->addLayout(m_tabloAlani);
    tabloCiz();

    v->addWidget(QwUI::etiket(QStringLiteral("musteriDurum"), Static::getLangData("musteri_durum"),
                              QStringLiteral("font-weight:700;font-size:15px;padding-top:8px;")));
    m_risk = new QwCariRiskBilgileri(ref);
    v->addWidget(m_risk);
    v->addStretch(1);
    kaydir->setWidget(icerik);
    dis->addWidget(kaydir, 1);

    // Started last because a QCoro task runs at once up to its first suspension, and the drawing
    // methods it calls need the widgets above. Dropping the task object does not stop the
    // coroutine.
    [[maybe_unused]] auto g = extreListesiMetot();
}

// Defined here because the header only forward-declares MusteriAnaRaporlarBack, and the unique_ptr
// needs the complete type to delete it.
MusteriAnaRaporlarPage::~MusteriAnaRaporlarPage() = default;

// A page comes back even for bad arguments: a "cari" that is no object is read as an empty one,
// and a card that cannot be parsed becomes a default card. The page has no parent yet.
MusteriAnaRaporlarPage *MusteriAnaRaporlarPage::argumanlardan(const Json &a)
{
    const Json &c = QevAlan::deger(a, "cari");
    const auto kart = M_CLCARD::fromJson(c.is_object() ? c : Json::object());
    return new MusteriAnaRaporlarPage(kart ? *kart : M_CLCARD());
}

// Searches the children at any depth; an unknown name gives null.
QToolButton *MusteriAnaRaporlarPage::dugme(const QString &ad) const
{
    return findChild<QToolButton *>(ad + QStringLiteral("Dugmesi"));
}

QCoro::Task<void> MusteriAnaRaporlarPage::extreListesiMetot()
{
    // Becomes null if the page is destroyed during a load. After each await it must be checked
    // before a member is touched.
    QPointer<MusteriAnaRaporlarPage> ben(this);
    const qint64 ref = m_kart.getInt("LOGICALREF").value_or(-1);
    BllCariKart cariKart;
    CariExtre extre = co_await cariKart.cariExtre(ref);
    if (!ben)
        co_return;
    // Held as soon as it arrives: the buttons pass it from now on.
    m_extre = std::make_shared<CariExtre>(std::move(extre));
    // The cards depend on the statement alone, so they are drawn without waiting for the monthly
    // report.
    kartlariCiz();
    M_CLCARD kart = m_kart;
    const std::optional<Json> yillik = co_await m_back->cariYillikRaporlar(std::move(kart));
    // Without a report m_yuklendi stays false, and the chart and table keep what the constructor
    // drew. An empty list is still a loaded report.
    if (!ben || !yillik)
        co_return;
    m_aylik = MusteriAnaRaporlarBack::aylikSatirlar(QevAlan::deger(*yillik, "DATA"));
    m_yuklendi = true;
    grafikCiz();
    tabloCiz();
}

void MusteriAnaRaporlarPage::kartlariCiz()
{
    qwListeIcerigiKoy(m_kartAlani, m_kartlar,
                      MusteriRaporParcalari::toplamKartlari(m_extre->Toplamlar));
}

// Rebuilds the axes and refills the one series from m_aylik, so it can be called repeatedly and
// seri() stays valid. Without rows the value axis runs from -1 to 1.
void MusteriAnaRaporlarPage::grafikCiz()
{
    QChart *grafik = m_grafik->chart();
    for (QAbstractAxis *e : grafik->axes()) {
        // Removing an axis gives its ownership back to the caller, hence the delete. Left in
        // place, the old axes would pile up with each redraw.
        grafik->removeAxis(e);
        delete e;
    }
    m_seri->clear();
    auto *x = new QBarCategoryAxis;
    auto *y = new QValueAxis;
    // Both limits start at 0, so the zero line stays in view even when all months lie on one side
    // of it.
    double enAz = 0, enCok = 0;
    for (size_t i = 0; i < m_aylik.size(); ++i) {
        const Json &r = m_aylik[i];
        // Fixed notation keeps large amounts whole: 1234567.89 becomes "1234567.890000", where the
        // default format would give "1.23457e+06".
        const double net = Ortak::calculateFormatMoney(QString::number(QevAlan::ondalik(r, "NET").value_or(0.0), 'f', 6));
        // The row index is the x value because a category axis centres its categories on 0, 1, 2
        // and so on.
        m_seri->append(double(i), net);
        x->append(QevAlan::duzMetin(r, "DONEM"));
        enAz = std::min(enAz, net);
        enCok = std::max(enCok, net);
    }
    grafik->addAxis(x, Qt::AlignBottom);
    grafik->addAxis(y, Qt::AlignLeft);
    // Attaching works only once both the series and the axis belong to the chart.
    m_seri->attachAxis(x);
    m_seri->attachAxis(y);
    // A tenth of the span is left free at each end, and at least 1 so that the range is never
    // empty. Months of -300 and 500 give 80, so the axis runs from -380 to 580.
    const double pay = std::max(1.0, (enCok - enAz) * 0.1);
    y->setRange(enAz - pay, enCok + pay);
}

// A missing setting is passed on as empty text. The time comes from the clock given to the
// constructor, or from the system when none was given.
QString MusteriAnaRaporlarPage::pdfBasligi() const
{
    const QString ayar = toQString(QevAlan::metin(QevAlan::sistemAyari("EXTRE_UST_BILGI")).value_or(std::string()));
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    return Musteri360Back::baslikMetni(ayar, m_kart.toJson(), simdi);
}

// Replaces the whole table instead of updating it, in the slot reserved by the constructor.
void MusteriAnaRaporlarPage::tabloCiz()
{
    if (m_tablo) {
        m_tabloAlani->removeWidget(m_tablo);
        // deleteLater waits for the event loop, so the old table is hidden to keep it from showing
        // beside the new one until then.
        m_tablo->hide();
        m_tablo->deleteLater();
    }
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Yıl"), "YEAR_"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Ay"), "DONEM"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Alacak"), "CREDIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Borç"), "DEBIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Bakiye"), "NET", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    // The table gets its own copy of the rows, independent of m_aylik.
    s.rows = std::make_shared<std::vector<Json>>(m_aylik);
    s.columns = std::move(sutunlar);
    // Built when the table is drawn, so the time used for the heading is that of the redraw and
    // not that of the PDF.
    s.pdfTextBefore = pdfBasligi();
    s.pdfTextAfter = QString();
    s.rememberHiddenColumns = false;
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("aylikTablo"));
    m_tablo->setMinimumHeight(320);
    m_tabloAlani->addWidget(m_tablo);
}

QCoro::Task<void> MusteriAnaRaporlarPage::ac(QWidget *sayfa)
{
    co_await Ortak::navPush(this, sayfa);
}

// Both arguments are taken by value so that they live in the coroutine while it waits. A name that
// yields no page ends in the error dialog, and navPush is not reached.
QCoro::Task<void> MusteriAnaRaporlarPage::sayfaAc(QString sinif, Json argumanlar)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, argumanlar);
    if (!sayfa) {
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        co_await dialogs->islemdeHataOlustu();
        co_return;
    }
    co_await Ortak::navPush(this, sayfa);
}

QCoro::Task<void> MusteriAnaRaporlarPage::tahsilatlarPage()
{
    // The rows are picked from the statement held at this moment; before the load has ended that
    // is the empty one.
    auto *sayfa = new MusteriTahsilatlarPage(MusteriExtreBack::tahsilatSatirlari(*m_extre), m_kart);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(this, sayfa);
}
