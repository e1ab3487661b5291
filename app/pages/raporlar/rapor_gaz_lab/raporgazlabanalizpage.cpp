/*
 * Reports laboratory results of gas fillings, with purity, pressure and temperature drawn as small
 * boxes in each row. The constructor builds the table and the filter panel, then init fetches the
 * ramps for the dropdown and starts the first load. Searches, the panel's button and the return
 * from a row's analysis page all go through raporListeMetod, which sends the current state of the
 * controls. The coroutines guard against the page being deleted while they wait, wherever they use
 * it afterwards.
 */
#include "raporgazlabanalizpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "pages/nivro/dolum/dolumback.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Reads the literal as UTF-8, which the Turkish letters in the texts need.
QString laMetin(const char *s) { return QString::fromUtf8(s); }

enum class Ikon { Damla, Basinc, Gunes, Varil };

// The small icons of the result boxes and the ramp field, drawn in their colour.
QPixmap ikonCiz(Ikon tur, const QColor &renk, int boy = 18)
{
    QPixmap p(boy, boy);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(renk);
    // All shapes are given as fractions of the side, so one drawing serves both the 18 pixel box
    // icons and the 20 pixel ramp icon.
    const qreal b = boy;
    switch (tur) {
    case Ikon::Damla: {
        QPainterPath d;
        d.moveTo(b / 2, b * 0.08);
        d.cubicTo(b * 0.2, b * 0.45, b * 0.18, b * 0.6, b * 0.2, b * 0.66);
        // Qt counts angles counter-clockwise from three o'clock, so starting at 180 and sweeping
        // 180 runs from the left side through the bottom to the right. The curves before and after
        // it join this half round to the tip at the top.
        d.arcTo(QRectF(b * 0.2, b * 0.36, b * 0.6, b * 0.58), 180, 180);
        d.cubicTo(b * 0.82, b * 0.6, b * 0.8, b * 0.45, b / 2, b * 0.08);
        g.drawPath(d);
        break;
    }
    case Ikon::Basinc: {
        // The gauge is an outline, so the pen replaces the fill set above. The ring is inset by
        // 12% of the side and its line is 12% wide, so the outer edge stays 6% inside the pixmap.
        g.setPen(QPen(renk, b * 0.12));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(b * 0.12, b * 0.12, b * 0.76, b * 0.76));
        g.drawLine(QPointF(b / 2, b / 2), QPointF(b * 0.72, b * 0.3));
        break;
    }
    case Ikon::Gunes: {
        g.drawEllipse(QPointF(b / 2, b / 2), b * 0.22, b * 0.22);
        g.setPen(QPen(renk, b * 0.09, Qt::SolidLine, Qt::RoundCap));
        // Eight rays, 45 degrees apart, run from 33% to 46% of the side away from the centre. At
        // 18 pixels that is from about 5.9 to 8.3, clear of the disc, whose radius is about 4.
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(45.0 * i);
            g.drawLine(QPointF(b / 2 + std::cos(a) * b * 0.33, b / 2 + std::sin(a) * b * 0.33),
                       QPointF(b / 2 + std::cos(a) * b * 0.46, b / 2 + std::sin(a) * b * 0.46));
        }
        break;
    }
    case Ikon::Varil: {
        g.drawRoundedRect(QRectF(b * 0.2, b * 0.08, b * 0.6, b * 0.84), b * 0.1, b * 0.1);
        // The two bands are painted in white over the body, so they must come after it.
        g.setBrush(Qt::white);
        g.drawRect(QRectF(b * 0.2, b * 0.33, b * 0.6, b * 0.07));
        g.drawRect(QRectF(b * 0.2, b * 0.6, b * 0.6, b * 0.07));
        break;
    }
    }
    return p;
}

// One result box: white, a border and an icon in its colour, rounded, at most 180 wide,
// the value in bold at its right.
QWidget *sonucKutusu(const char *ad, const QString &baslik, const QString &deger, const QColor &renk, Ikon ikon)
{
    auto *k = new QFrame;
    // The name must be set before the style sheet, which selects the frame by it. A plain QFrame
    // rule would also match the labels inside, since QLabel is a QFrame, and would give each its
    // own border.
    k->setObjectName(QString::fromLatin1(ad));
    k->setMaximumWidth(180);
    k->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid %2;border-radius:6px;}")
                         .arg(k->objectName(), renk.name()));
    auto *h = new QHBoxLayout(k);
    h->setContentsMargins(6, 2, 6, 2);
    h->setSpacing(4);
    auto *i = new QLabel;
    i->setPixmap(ikonCiz(ikon, renk));
    h->addWidget(i);
    auto *b = new QLabel(baslik);
    b->setStyleSheet(QStringLiteral("color:%1;").arg(renk.name()));
    h->addWidget(b);
    // The stretch takes the spare width and so pushes the value to the right edge.
    h->addStretch(1);
    auto *v = new QLabel(deger);
    v->setObjectName(QStringLiteral("deger"));
    v->setStyleSheet(QStringLiteral("font-weight:700;"));
    h->addWidget(v);
    return k;
}

} // namespace

RaporGazLabAnalizPage::RaporGazLabAnalizPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = laMetin("Lab analiz raporları");
              s.arama = true;
              // The text passed in is ignored because formu() reads the search field itself, so a
              // search and the panel's button send the same form.
              s.onArama = [this](const QString &) { QevGorev::baslat(raporListeMetod()); };
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              return s;
          }(),
          parent),
      m_back(std::make_unique<RaporlarBack>()), m_dolumBack(std::make_unique<DolumBack>()),
      m_dialogs(QevDialogService::olustur()), m_satirlar(std::make_shared<const QevSatirDeposu>())
{
    setObjectName(QStringLiteral("RaporGazLabAnalizPage"));
    // Both ends of the period start at the same moment, taken from the given clock or else the
    // system's.
    m_tarih1 = m_tarih2 = saat ? saat() : QDateTime::currentDateTime();

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell tarih = QwCell::sutun(QStringLiteral("Tarih"), "ISLEM_TARIHI", EnmCellType::dateTime);
    tarih.format = QStringLiteral("dd.MM.yyyy");
    tarih.width = 100;
    sutunlar->push_back(std::move(tarih));
    sutunlar->push_back(QwCell::sutun(laMetin("Tüp Cinsi"), "TUP_CINSI"));
    QwCell barkod = QwCell::sutun(QStringLiteral("Barkod"), "TUP_BARKOD");
    barkod.width = 150;
    sutunlar->push_back(std::move(barkod));
    QwCell parti = QwCell::sutun(QStringLiteral("Dolum Parti No"), "DOLUM_PARTI_NO");
    parti.width = 150;
    sutunlar->push_back(std::move(parti));
    // This column names no field: its cell is built from the whole row. Three boxes of at most 180
    // with two gaps of 6 need 552, which fits in the minimum width of 560.
    QwCell sonuc;
    sonuc.header = laMetin("Analiz sonuçları");
    sonuc.minWidth = 560;
    sonuc.cellBuilder = [](const Json &satir) { return sonucHucresi(satir); };
    sutunlar->push_back(std::move(sonuc));
    QwAdvancedTable::Secenekler ts;
    ts.depo = m_satirlar;
    ts.columns = std::move(sutunlar);
    // The row and button callbacks test this guard before they touch the page.
    QPointer<RaporGazLabAnalizPage> ben(this);
    ts.onRow = [ben](const Json &satir) {
        if (ben)
            QevGorev::baslat(ben->dolumGazAnalizYonetim(satir));
    };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("labTablosu"));
    govde()->addWidget(m_tablo, 1);

    // The filter panel: its "Ara" loads; a change alone sends nothing.
    filtreOnayButonu()->hide();
    QVBoxLayout *p = filtreIcerigi();
    p->addWidget(QwDateTime::gunAlani(QStringLiteral("Tarih1"), m_tarih1.date(), [this](const QDateTime &g) { m_tarih1 = g; }));
    // Names the widget just added, which is the last item of the layout, so this has to run before
    // anything else is added.
    p->itemAt(p->count() - 1)->widget()->setObjectName(QStringLiteral("tarih1"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(QwDateTime::gunAlani(QStringLiteral("Tarih2"), m_tarih2.date(), [this](const QDateTime &g) { m_tarih2 = g; }));
    p->itemAt(p->count() - 1)->widget()->setObjectName(QStringLiteral("tarih2"));
    // Creates m_rampa, so it must run before the field is added to the layout. The ramps are not
    // fetched yet, and the list holds only "Seçiniz" until init rebuilds it.
    rampaAlaniKur();
    p->addWidget(m_rampa);
    m_ara = new QPushButton(QwSearchBar::aramaIkonu(Qt::white, 20), QStringLiteral("Ara"));
    m_ara->setObjectName(QStringLiteral("araButonu"));
    m_ara->setFixedHeight(50);
    m_ara->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;}")
                             .arg(QwTema::anaRenk().name()));
    connect(m_ara, &QPushButton::clicked, this, [ben] {
        if (!ben)
            return;
        // The guard is passed as a parameter and not captured: parameters are copied into the
        // coroutine's frame, while captures belong to the lambda object, which is gone once the
        // coroutine has first suspended.
        QevGorev::baslat([](QPointer<RaporGazLabAnalizPage> s) -> QCoro::Task<void> {
            auto yukle = s->raporListeMetod();
            co_await std::move(yukle);
            // The panel stays open during the load and closes when it ends, whether or not it
            // succeeded.
            if (s)
                s->filtrePaneli()->kapat();
        }(ben));
    });
    p->addWidget(m_ara);
    p->addStretch(1);

    // Started last, since init and the load after it use the ramp field, the search field and the
    // table.
    QevGorev::baslat(init());
}

RaporGazLabAnalizPage::~RaporGazLabAnalizPage() = default;

// The first call creates the field. Later calls rebuild the same widget in place, so its position
// in the panel and pointers to it stay valid, and m_rampaId is passed again as the selected value.
void RaporGazLabAnalizPage::rampaAlaniKur()
{
    // The entry with ID -1 stands for no ramp chosen and always comes first, so the list is never
    // empty.
    Json liste = Json::array({Json{{"ID", -1}, {"RAMPA_ADI", laMetin("Seçiniz").toStdString()}}});
    for (const Json &r : m_rampalar)
        liste.push_back(r);
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("ID");
    ds.dataItemText = QStringLiteral("RAMPA_ADI");
    ds.labelText = QStringLiteral("Rampa");
    auto *ikon = new QLabel;
    ikon->setPixmap(ikonCiz(Ikon::Varil, Qt::darkGray, 20));
    ds.prefixIcon = ikon;
    // The dropdown hands over its value as text: "12" becomes 12, and a text that is no whole
    // number becomes -1, the same as "Seçiniz".
    auto secildi = [this](const QString &v) { rampaSec(QevAlan::tamSayiMetinDahil(Json(toStd(v))).value_or(-1)); };
    if (m_rampa) {
        m_rampa->yenidenKur(QString::number(m_rampaId), liste, secildi, ds);
        return;
    }
    m_rampa = new QwDropdownButtonFormField(QString::number(m_rampaId), liste, secildi, ds);
    m_rampa->setObjectName(QStringLiteral("rampa"));
}

// Built anew for each request, so it reflects the controls at that moment. It uses the search
// field without a null test, which relies on the constructor having set arama to true.
Json RaporGazLabAnalizPage::formu() const
{
    Json form = Json::object();
    form["aranan"] = toStd(aramaMetni()->text());
    form["tarih1"] = RaporlarBack::tarihSaat(m_tarih1);
    form["tarih2"] = RaporlarBack::tarihSaat(m_tarih2);
    form["rampaID"] = RaporlarBack::sayi(m_rampaId);
    return form;
}

QCoro::Task<void> RaporGazLabAnalizPage::init()
{
    QPointer<RaporGazLabAnalizPage> ben(this);
    auto rampalar = m_dolumBack->getDolumRampalari();
    const std::optional<std::vector<Json>> r = co_await std::move(rampalar);
    if (!ben)
        co_return;
    if (!r) {
        // No ramps: the first load is skipped; a search or "Ara" loads.
        Q_EMIT yuklendi();
        co_return;
    }
    // Turns the vector into a JSON array, which rampaAlaniKur then appends to its "Seçiniz" entry.
    m_rampalar = Json(*r);
    rampaAlaniKur();
    auto yukle = raporListeMetod();
    co_await std::move(yukle);
}

// There are four outcomes. A good reply replaces the rows; a reply that is not good but has sonuc
// 1 keeps them silently; other failures keep them and show a message. When raporIste gives no
// value, the method ends without emitting yuklendi.
QCoro::Task<void> RaporGazLabAnalizPage::raporListeMetod()
{
    QPointer<RaporGazLabAnalizPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Gaz/GazLabAnalizRaporlari");
    istek.form = formu();
    auto gonderim = m_back->raporGetir(std::move(istek));
    auto yukle = raporIste(std::move(gonderim), {}, false);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c)
        co_return;
    if (c->tamam) {
        // The member and the table share one store, so satir data held by the page is the data on
        // screen.
        m_satirlar = c->satirlar;
        m_tablo->setDepo(m_satirlar);
    } else if (c->sonuc != 1) {
        // A failed call is said once; a reply without a list changes nothing.
        auto uyari = hataGoster();
        co_await std::move(uyari);
        if (!ben)
            co_return;
    }
    // Emitted after the rows are in place, or after the error message has been waited for, so a
    // listener sees the final state of this load.
    Q_EMIT yuklendi();
}

// Opens the analysis page for the tapped row and loads the report again when that page has closed,
// whatever was done there. The row is taken by value because it must outlast the table's callback.
QCoro::Task<void> RaporGazLabAnalizPage::dolumGazAnalizYonetim(Json satir)
{
    QPointer<RaporGazLabAnalizPage> ben(this);
    // The page expects a list, so a single id such as 42 is sent as [42]. A row without a readable
    // DOLUM_ISLEM_ID still opens it, with an empty list.
    Json idler = Json::array();
    if (const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(satir, "DOLUM_ISLEM_ID"))
        idler.push_back(*id);
    Json argumanlar{{"dolumIslemIdArray", std::move(idler)}};
    auto ac = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("DolumGazAnalizPage"), std::move(argumanlar));
    co_await std::move(ac);
    if (!ben)
        co_return;
    auto yukle = raporListeMetod();
    co_await std::move(yukle);
}

// The results arrive as JSON text inside one field of the row and are unpacked here each time a
// cell is built. The box texts are therefore not columns of their own in the row.
QWidget *RaporGazLabAnalizPage::sonucHucresi(const Json &satir)
{
    Json degerler = Json::object();
    if (const std::optional<std::string> t = QevAlan::metin(satir, "TEST_SONUC_JSON"); t && !t->empty()) {
        // With exceptions switched off, broken text gives a discarded value, which is not an
        // object. Such text, and valid JSON of another kind such as a list, leaves degerler an
        // empty object, and the three boxes are still built.
        Json j = Json::parse(*t, nullptr, false);
        if (j.is_object())
            degerler = std::move(j);
    }
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("analizSonuclari"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(6);
    h->addWidget(sonucKutusu("saflik", laMetin("Saflık"), QevAlan::duzMetin(degerler, "saflik"), QColor(0x21, 0x96, 0xF3),
                             Ikon::Damla));
    // The pressure is stored under "dolumBasinci", while the box itself is named "basinc"; the
    // other two boxes use one name for both.
    h->addWidget(sonucKutusu("basinc", laMetin("Basınç"), QevAlan::duzMetin(degerler, "dolumBasinci"),
                             QColor(0xFF, 0x98, 0x00), Ikon::Basinc));
    h->addWidget(sonucKutusu("sicaklik", laMetin("Sıcaklık"), QevAlan::duzMetin(degerler, "sicaklik"),
                             QColor(0xF4, 0x43, 0x36), Ikon::Gunes));
    // Keeps the boxes together at the left when the column is wider than they need.
    h->addStretch(1);
    return w;
}
