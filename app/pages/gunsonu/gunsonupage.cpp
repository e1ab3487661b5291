/*
 * Shows the end-of-day report: totals per operation as a bar chart or table, and each customer's
 * operations as blocks or one flat table. `m_form` holds the search text, the two dates and the
 * salesperson. A change to one of them is stored there and starts gunSonuGetir(), which posts the
 * form through raporGetir(), puts the grouped reply into `m_gruplar` and lets ciz() rebuild the
 * screen. Toplayici does the grouping, row by row, while the reply is being read. The two view
 * buttons flip a flag and redraw from `m_gruplar` without a new request. A side drawer opens other
 * report pages with arguments taken from the same form.
 */
#include "gunsonupage.h"

#include "business/blldovizcins.h"
#include "business/bllkullanici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "models/m_currency_type.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwcell.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwekranikonu.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVariantAnimation>
#include <QShortcut>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

namespace {

// The text form in which `m_form` keeps its dates. formTarihi() parses with the same pattern,
// milliseconds included, so the two patterns must change together.
QString tarihMetni(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// Reads a date back from the form. A text that does not fit the pattern gives midnight of the
// first day of 2000, so callers can format the result without testing it.
QDateTime formTarihi(const Json &form, const char *alan)
{
    const QDateTime t = QDateTime::fromString(QevAlan::duzMetin(form, alan), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? t : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

// Read from local storage at each call. With no stored user it is an empty object, so
// satisElemanlari() finds no ID and returns an empty list.
Json kullanici() { return QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object()); }

// Empties a layout before ciz() fills it again. takeAt() hands the item over to the caller, hence
// the delete; the widget is a separate object and goes through deleteLater(), which lets a running
// event handler of it finish. Only widgets placed directly in the layout are reached, so content
// with inner layouts has to sit inside one widget, as the customer blocks do.
void temizle(QVBoxLayout *d)
{
    while (QLayoutItem *it = d->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
}

// Builds a table over its own copy of the rows, so a later change of `m_gruplar` does not reach a
// table already on screen; ciz() makes a new one instead. `pdf` is the HTML that goes before the
// table in its PDF.
QwAdvancedTable *tablo(const Json &satirlar, std::vector<QwCell> sutunlar, const QString &pdf)
{
    QwAdvancedTable::Secenekler s;
    s.rows = std::make_shared<std::vector<Json>>();
    for (const Json &r : satirlar)
        s.rows->push_back(r);
    s.columns = std::make_shared<std::vector<QwCell>>(std::move(sutunlar));
    s.pdfTextBefore = pdf;
    auto *t = new QwAdvancedTable(s);
    t->setFixedHeight(500);
    return t;
}

} // namespace

GunSonuPage::GunSonuPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GunSonuPage"));
    const QString simdi = tarihMetni(QDateTime::currentDateTime());
    // Both dates start at the same moment, the opening of the page. The salesperson starts as the
    // text "-1", which gunSonuGetir() replaces with the user's own reference if there is one.
    m_form = Json{{"aranan", ""}, {"tarih", toStd(simdi)}, {"tarih2", toStd(simdi)}, {"satisElemanID", "-1"}};

    auto *dis = new QHBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    auto *govde = new QWidget;
    auto *duzen = new QVBoxLayout(govde);
    // The title bar with its back arrow, which leaves the report wherever it was opened.
    QWidget *cubuk = QwUI::sayfaBasligi(this, Static::getLangData("GunSonuPage"), nullptr, [this] { qwSayfayiKapat(this); });
    auto *cekmeceButonu = new QToolButton;
    cekmeceButonu->setObjectName(QStringLiteral("cekmeceButonu"));
    cekmeceButonu->setText(QStringLiteral("☰"));
    cekmeceButonu->setToolTip(QStringLiteral("İşlemler"));
    cekmeceButonu->setStyleSheet(QStringLiteral("color:white;"));
    QwUI::basligaDugmeler(cubuk, {cekmeceButonu});
    m_geri = cubuk->findChild<QToolButton *>(QStringLiteral("geriButonu"));
    duzen->addWidget(cubuk);
    // Esc, Alt+Left and Backspace go back wherever the focus is on the page (a field takes
    // its own Backspace); Esc first closes the open drawer.
    for (const QKeySequence &tus : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
                                    QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Back)}) {
        auto *kisayol = new QShortcut(tus, this);
        kisayol->setContext(Qt::WidgetWithChildrenShortcut);
        const bool escape = tus == QKeySequence(Qt::Key_Escape);
        connect(kisayol, &QShortcut::activated, this, [this, escape] { geriGit(escape); });
    }

    auto *arama = new QHBoxLayout;
    m_arama = new QLineEdit;
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setPlaceholderText(Static::getLangData("aranacak_kelimeyi_giriniz"));
    m_tarih1 = new QPushButton;
    m_tarih1->setObjectName(QStringLiteral("tarih1"));
    m_tarih2 = new QPushButton;
    m_tarih2->setObjectName(QStringLiteral("tarih2"));
    arama->addWidget(m_arama, 1);
    arama->addWidget(m_tarih1);
    arama->addWidget(new QLabel(QStringLiteral("-")));
    arama->addWidget(m_tarih2);
    duzen->addLayout(arama);

    // Built empty and with a callback that does nothing; the list, the selection and the real
    // callback arrive with the first elemanKutusunuCiz().
    m_eleman = new QwSelectBox(Static::getLangData("satis_elemanlari"), Json::array(), Json(), QStringLiteral("SLSMAN_REF"),
                               QStringLiteral("CLIENT_NAME"), [](const Json &) {});
    m_eleman->setObjectName(QStringLiteral("satisElemani"));
    duzen->addWidget(m_eleman);

    auto *kaydir = new QScrollArea;
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    auto *toplamSatiri = new QHBoxLayout;
    toplamSatiri->addStretch(1);
    m_toplamButonu = new QToolButton;
    m_toplamButonu->setObjectName(QStringLiteral("toplamButonu"));
    m_toplamButonu->setText(QStringLiteral("▦"));
    toplamSatiri->addWidget(m_toplamButonu);
    v->addLayout(toplamSatiri);
    m_islemAlani = new QWidget;
    m_islemDuzeni = new QVBoxLayout(m_islemAlani);
    m_islemDuzeni->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_islemAlani);
    auto *cariSatiri = new QHBoxLayout;
    auto *cariBaslik = new QLabel(QStringLiteral("Cari Bazlı İşlemler"));
    QFont cf = cariBaslik->font();
    cf.setBold(true);
    cariBaslik->setFont(cf);
    m_listeButonu = new QToolButton;
    m_listeButonu->setObjectName(QStringLiteral("listeButonu"));
    m_listeButonu->setText(QStringLiteral("▦"));
    cariSatiri->addWidget(cariBaslik, 1);
    cariSatiri->addWidget(m_listeButonu);
    v->addLayout(cariSatiri);
    m_cariAlani = new QWidget;
    m_cariDuzeni = new QVBoxLayout(m_cariAlani);
    m_cariDuzeni->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_cariAlani);
    v->addStretch(1);
    kaydir->setWidget(icerik);
    duzen->addWidget(kaydir, 1);
    dis->addWidget(govde, 1);

    m_cekmece = new QListWidget;
    m_cekmece->setObjectName(QStringLiteral("cekmece"));
    m_cekmece->addItem(QStringLiteral("İşlemler"));
    // The heading is enabled but not selectable. It takes row 0, so drawer entry i stands in row i
    // + 1.
    m_cekmece->item(0)->setFlags(Qt::ItemIsEnabled);
    // Entries and icons are two parallel lists joined by index, so both need the same length and
    // order.
    for (size_t i = 0; i < cekmeceGirdileri().size(); ++i) {
        auto *girdi = new QListWidgetItem(QwEkranIkonu::ikon(cekmeceIkonlari().at(int(i)), QwTema::anaRenk()),
                                          cekmeceGirdileri()[i].first);
        girdi->setData(Qt::UserRole, cekmeceIkonlari().at(int(i)));
        m_cekmece->addItem(girdi);
    }
    m_cekmece->setIconSize(QSize(24, 24));
    m_cekmece->setFixedWidth(0);
    m_cekmece->hide();
    dis->addWidget(m_cekmece);

    connect(cekmeceButonu, &QToolButton::clicked, this, &GunSonuPage::cekmeceyiAcKapat);
    connect(m_cekmece, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        // Undoes the shift made by the heading: a click on row 0 gives -1 and is ignored, a click
        // on row 3 opens entry 2.
        const int i = m_cekmece->row(it) - 1;
        if (i >= 0)
            cekmeceAc(i);
    });
    connect(m_arama, &QLineEdit::returnPressed, this, [this] { aramaYap(m_arama->text()); });
    for (int i : {1, 2}) {
        QPushButton *b = i == 1 ? m_tarih1 : m_tarih2;
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The lambda is a coroutine that outlives the click, so it captures nothing and takes
            // the page and the date number as parameters, which are kept in the coroutine's own
            // frame. Captures would be gone with the lambda object after the first suspension.
            auto sec = [](QPointer<GunSonuPage> self, int hangisi) -> QCoro::Task<void> {
                auto secim = self->m_dialogs->dateTimePicker(self);
                const std::optional<QDateTime> t = co_await std::move(secim);
                // The page may have been closed while the picker was open, and a picker left
                // without a choice gives no value; in both cases the form stays as it was.
                if (self && t)
                    self->tarihSec(hangisi, *t);
            };
            QevGorev::baslat(sec(QPointer<GunSonuPage>(this), i));
        });
    }
    connect(m_toplamButonu, &QToolButton::clicked, this, &GunSonuPage::toplamDegistir);
    connect(m_listeButonu, &QToolButton::clicked, this, &GunSonuPage::listeDegistir);

    // The list has to be there before ciz(), which fills the salesperson box from it, and before
    // the report arrives, whose PDF heading is looked up in it. The first ciz() draws the page
    // without data, so it is usable while the request runs.
    m_elemanlar = satisElemanlari();
    ciz();
    QevGorev::baslat(gunSonuGetir());
}

GunSonuPage::~GunSonuPage() = default;

// Escape with the drawer open only hides the drawer, at once and without the sliding. Otherwise
// the key clicks the title bar's back button, so keyboard and mouse leave the page by the same
// path.
void GunSonuPage::geriGit(bool escape)
{
    if (escape && m_cekmece->isVisible()) {
        m_cekmece->hide();
        return;
    }
    if (m_geri)
        m_geri->click();
}

// Groups a list that is already in memory, with the same Toplayici that raporGetir() feeds during
// reading. Anything but an array gives empty groups.
GunSonuPage::Gruplar GunSonuPage::grupla(const Json &satirlar)
{
    Toplayici t(Ortak::ondalikHaneSayisi());
    if (satirlar.is_array())
        for (const Json &r : satirlar)
            t.ekle(r);
    return t.gruplar();
}

// The pattern that the places give a typed amount, so that the rounding reads no setting.
GunSonuPage::Toplayici::Toplayici(int ondalikHane)
    : m_desen(QStringLiteral("##0.") + QString(std::clamp(ondalikHane, 0, 30), QLatin1Char('0')))
{
}

void GunSonuPage::Toplayici::ekle(const Json &r)
{
    ekle(QevAlan::deger(r, "ISLEM_ADI"), QevAlan::deger(r, "AMOUNT"), QevAlan::deger(r, "CL_DEFINITION"),
         QevAlan::deger(r, "TRCODE"), QevAlan::deger(r, "TRCURR"));
}

// Adds one row to two groupings. Operation totals are keyed by the operation name alone; a
// customer's lines by name and currency. Take three rows of operation X: customer A with 100 in
// currency 0, customer B with 50 in currency 0, customer A with 20 in currency 1. X then totals
// 170, A has two lines of 100 and 20, and B has one line of 50.
void GunSonuPage::Toplayici::ekle(const Json &islemAdi, const Json &tutarDegeri, const Json &cariAdi, const Json &trCode,
                                  const Json &trCurr)
{
    const QString islem = QevAlan::duzMetin(islemAdi);
    // Each amount passes through the pattern before it is added, so the rounding happens per row
    // and not on the sum. With two decimal places the pattern is "##0.00".
    const double tutar = Ortak::inputFormatMoney(tutarDegeri, m_desen);
    // The map stores positions in the vector, and the vector keeps the order in which names first
    // appeared. The current size is offered as the position: a new name takes it and the push_back
    // below fills that place, while a known name keeps its old position.
    const auto [yer, yeni] = m_islemSira.try_emplace(islem, m_islemler.size());
    if (yeni)
        m_islemler.push_back(Islem{islemAdi});
    m_islemler[yer->second].toplam += tutar;

    const auto [cyer, cyeni] = m_cariSira.try_emplace(QevAlan::duzMetin(cariAdi), m_cariler.size());
    if (cyeni)
        m_cariler.push_back(Cari{cariAdi, {}, {}});
    // The reference is taken after the push_back, which may move the vector's elements and would
    // leave an earlier reference dangling.
    Cari &cari = m_cariler[cyer->second];
    const auto [syer, syeni] =
        cari.sira.try_emplace(islem + QStringLiteral("-") + QevAlan::duzMetin(trCurr), cari.satirlar.size());
    // TRCODE is not part of the key, so a line keeps the code of the first row that opened it.
    if (syeni)
        cari.satirlar.push_back(Satir{islemAdi, cariAdi, trCode, trCurr});
    cari.satirlar[syer->second].toplam += tutar;
}

// The vectors and their position maps are emptied together; a position left in a map would point
// past the end of its emptied vector.
void GunSonuPage::Toplayici::temizle()
{
    m_islemler.clear();
    m_cariler.clear();
    m_islemSira.clear();
    m_cariSira.clear();
}

// Turns the sums into the JSON rows that the tables, the chart and the blocks read. The collector
// itself is left unchanged.
GunSonuPage::Gruplar GunSonuPage::Toplayici::gruplar() const
{
    Gruplar g;
    for (const Islem &i : m_islemler)
        g.islemToplamlari.push_back(Json{{"NAME", i.ad}, {"TOTAL", i.toplam}});
    for (const Cari &c : m_cariler) {
        Json satirlar = Json::array();
        for (const Satir &s : c.satirlar) {
            Json satir{{"NAME", s.ad}, {"CL_DEFINITION", s.cari}, {"TOTAL", s.toplam}, {"TRCODE", s.trCode}, {"TRCURR", s.trCurr}};
            // Each line goes into the flat list and into its customer's group. The copy must come
            // first, since the next statement moves the row away.
            g.cariSatirlari.push_back(satir);
            satirlar.push_back(std::move(satir));
        }
        g.cariGruplari.push_back(Json{{"CL_DEFINITION", c.ad}, {"SATIRLAR", std::move(satirlar)}});
    }
    return g;
}

// Posts the form and returns the grouped rows, or nothing when no list could be read. It uses no
// member of the page, and after the wait it touches only the reader and the collector. Both are
// shared pointers, so they stay alive for the worker even if the page has been closed.
QCoro::Task<std::optional<GunSonuPage::Gruplar>> GunSonuPage::raporGetir(QevHttp &http, Json form, int ondalikHane)
{
    // Tens of thousands of rows: grouped by the reply's decoder on its worker as it reads
    // them (the five fields of a row made a small map), with the places handed in.
    auto toplayici = std::make_shared<Toplayici>(ondalikHane);
    auto okuyucu = std::make_shared<QevHttpYuku::ListeOkuyucu>();
    okuyucu->alan = QevHttpYuku::Alan::SonucJSON;
    // Emptying the collector at the start of the list keeps rows of an earlier start from being
    // counted twice.
    okuyucu->basla = [toplayici] { toplayici->temizle(); };
    okuyucu->oge = [toplayici](QevHttpYuku::Satir &satir) {
        // A row that is not a map is parsed whole and takes the slower overload. The returned text
        // is the error of the row; an empty one accepts it.
        if (satir.tur() != QevHttpYuku::Deger::Tur::Harita) {
            const std::optional<Json> oge = satir.json();
            if (!oge)
                return QStringLiteral("gün sonu satırı okunamadı");
            toplayici->ekle(*oge);
            return QString();
        }
        // Fresh for each row, so a field that the row lacks stays null and does not inherit the
        // value of the row before.
        Json islemAdi, tutar, cari, trCode, trCurr;
        // The field callback can return only true or false, so this flag carries out why it
        // stopped; it is tested after the walk, once the walk's own error has been ruled out.
        bool bozuk = false;
        const QString hata = satir.alanlar([&](std::string_view ad, const QevHttpYuku::Deger &d) {
            // A nested value comes as its text: checked here, as the decoder would.
            const bool ic = d.tur == QevHttpYuku::Deger::Tur::Liste || d.tur == QevHttpYuku::Deger::Tur::Harita;
            if (ic && !Json::accept(d.metin.begin(), d.metin.end())) {
                bozuk = true;
                return false;
            }
            // The last of a name counts, as in a map read whole.
            Json *hedef = ad == "ISLEM_ADI" ? &islemAdi
                          : ad == "AMOUNT" ? &tutar
                          : ad == "CL_DEFINITION" ? &cari
                          : ad == "TRCODE" ? &trCode
                          : ad == "TRCURR" ? &trCurr
                                           : nullptr;
            // Fields other than the five are passed over without being turned into JSON, which
            // spares work on long lists.
            if (hedef)
                *hedef = d.json();
            return true;
        });
        if (!hata.isEmpty())
            return hata;
        if (bozuk)
            return QStringLiteral("gün sonu satırı okunamadı");
        toplayici->ekle(islemAdi, tutar, cari, trCode, trCurr);
        return QString();
    };
    QevHttp::PostSecenekleri secenekler;
    secenekler.listeOkuyucu = okuyucu;
    auto istek = http.httpPost(QStringLiteral("/Raporlar/GunSonu"), form, secenekler);
    co_await std::move(istek);
    // Keeps a reply without a readable list apart from a report without rows: the caller leaves
    // the screen alone in the first case and draws empty groups in the second.
    if (!okuyucu->okundu)
        co_return std::nullopt;
    co_return toplayici->gruplar();
}

// The salespersons the user may choose from. A user with AUTH_ID 1 gets every row; others get
// themselves and those directly below them. For user 7, the row with ID 9 and PARENT_ID 7 is
// listed, but a row with ID 12 and PARENT_ID 9 is not, as deeper levels are not followed. A failed
// query gives an empty list.
Json GunSonuPage::satisElemanlari()
{
    const Json ben = kullanici();
    const bool yonetici = QevAlan::tamSayiMetinDahil(ben, "AUTH_ID") == 1;
    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(ben, "ID");
    RepositoryGetAllArgs args;
    args.takeDahil = false;
    const DbResult<Rows> satirlar = BllKullanici().getAll(args);
    Json liste = Json::array();
    if (!satirlar)
        return liste;
    // The test for `id` comes first because two empty optionals compare equal: without it a user
    // with no ID would match the rows whose PARENT_ID is missing.
    for (const Json &r : *satirlar)
        if (yonetici || (id && (QevAlan::tamSayiMetinDahil(r, "PARENT_ID") == id || QevAlan::tamSayiMetinDahil(r, "ID") == id)))
            liste.push_back(BllKullanici::okunanSatir(r));
    return liste;
}

// The heading printed before the tables in the PDF. It stays empty when the reference belongs to
// nobody in the list.
QString GunSonuPage::pdfBasligi(const Json &elemanlar, qint64 slsmanRef)
{
    for (const Json &e : elemanlar)
        if (QevAlan::tamSayiMetinDahil(e, "SLSMAN_REF") == slsmanRef)
            return QStringLiteral("<p><b><center>Plasiyer</center></b></p><p>") + QevAlan::duzMetin(e, "CLIENT_NAME") +
                   QStringLiteral("</p>");
    return QString();
}

// Gives an icon name and a colour for a transaction code. The customer blocks use the colour for
// the dot and show the name only as its tooltip.
std::pair<QString, QColor> GunSonuPage::getIcon(qint64 trCode)
{
    switch (trCode) {
    case 1:
        return {QStringLiteral("document_scanner"), QColor(QStringLiteral("orange"))};
    case 2:
        return {QStringLiteral("document_scanner"), QColor(Qt::red)};
    case 850:
        return {QStringLiteral("notifications_paused"), QColor::fromRgba(Static::renkGetir().value)};
    default:
        return {QStringLiteral("receipt"), QColor(Qt::darkGreen)};
    }
}

// Drawer labels with the page names that QwSayfaTablosu resolves. The position is the link to the
// rest: cekmeceIkonlari() and the switch in cekmeceHedefi() use the same index, so an entry
// inserted or moved here has to be moved there too.
const std::vector<std::pair<QString, QString>> &GunSonuPage::cekmeceGirdileri()
{
    static const std::vector<std::pair<QString, QString>> g{
        {QStringLiteral("Siparişlerim"), QStringLiteral("BelgeListesiPage")},
        {QStringLiteral("Bekleyen tahsilatlarım"), QStringLiteral("AyrintiliTahsilatPage")},
        {QStringLiteral("Tahsilatlarım"), QStringLiteral("RaporPlasiyerTahsilatAyBazliPage")},
        {QStringLiteral("Cirolarım"), QStringLiteral("AlimSatimRaporlariPage")},
        {QStringLiteral("Malzeme Raporları"), QStringLiteral("StokRaporlariPage")},
        {QStringLiteral("Borç-alacak raporu"), QStringLiteral("CariBorcAlacakRaporlariPage")},
        {QStringLiteral("Cari Hareket raporu"), QStringLiteral("CariRaporlariPage")},
        {QStringLiteral("Bekleyen siparişlerim"), QStringLiteral("RaporPlasiyerBazliBekleyenSiparislerPage")},
        {QStringLiteral("Hedef-analiz"), QStringLiteral("RaporPlasiyerHedefAnalizPage")}};
    return g;
}

const QStringList &GunSonuPage::cekmeceIkonlari()
{
    static const QStringList ikonlar{QStringLiteral("receipt"),
                                     QStringLiteral("money"),
                                     QStringLiteral("calendar_month"),
                                     QStringLiteral("bar_chart"),
                                     QStringLiteral("production_quantity_limits"),
                                     QStringLiteral("person"),
                                     QStringLiteral("person"),
                                     QStringLiteral("watch_later"),
                                     QStringLiteral("gps_fixed")};
    return ikonlar;
}

// Slides the drawer between widths 0 and 260. The property `kapaniyor` marks a closing under way,
// during which the drawer is still visible; a click in that time therefore opens it again instead
// of closing it twice.
void GunSonuPage::cekmeceyiAcKapat()
{
    const bool ac = !m_cekmece->isVisible() || m_cekmece->property("kapaniyor").toBool();
    auto *kayma = new QVariantAnimation(m_cekmece);
    kayma->setDuration(200);
    // Starts from the present width, so a drawer caught halfway turns round from where it is. It
    // is read before the width is set to 0 below.
    kayma->setStartValue(m_cekmece->isVisible() ? m_cekmece->width() : 0);
    kayma->setEndValue(ac ? 260 : 0);
    m_cekmece->setProperty("kapaniyor", !ac);
    if (ac) {
        // Escape hides the drawer at full width, so without this reset it would flash up at that
        // width before sliding.
        m_cekmece->setFixedWidth(0);
        m_cekmece->show();
    }
    connect(kayma, &QVariantAnimation::valueChanged, m_cekmece,
            [c = m_cekmece](const QVariant &v) { c->setFixedWidth(v.toInt()); });
    connect(kayma, &QVariantAnimation::finished, m_cekmece, [c = m_cekmece, ac] {
        // Asked again at the end, because the drawer may have been reopened while this closing
        // ran; hiding it then would take away a drawer the user has just opened.
        if (!ac && c->property("kapaniyor").toBool())
            c->hide();
    });
    kayma->start(QAbstractAnimation::DeleteWhenStopped);
}

// The form keeps the reference as text; an unreadable one counts as -1, the same value as no
// selection.
qint64 GunSonuPage::seciliEleman() const
{
    return QevAlan::tamSayiMetinDahil(m_form, "satisElemanID").value_or(-1);
}

// Null when the selected reference is not in the list; cekmeceHedefi() tests for this with
// is_object().
Json GunSonuPage::seciliElemanSatiri() const
{
    for (const Json &e : m_elemanlar)
        if (QevAlan::tamSayiMetinDahil(e, "SLSMAN_REF") == seciliEleman())
            return e;
    return Json();
}

// The page name and arguments for a drawer entry, or nothing when the index is out of range or the
// entry cannot be opened with the present selection. Entries 7 and 8 need the selected
// salesperson's row, and 8 also a CLIENT_SLSMAN_REF that is not null.
std::optional<std::pair<QString, Json>> GunSonuPage::cekmeceHedefi(int i) const
{
    const auto &g = cekmeceGirdileri();
    if (i < 0 || size_t(i) >= g.size())
        return std::nullopt;
    const qint64 eleman = seciliEleman();
    const Json satir = seciliElemanSatiri();
    // The target pages get the dates in ISO form, not in the form's own pattern.
    const Json t1 = toStd(formTarihi(m_form, "tarih").toString(Qt::ISODateWithMs));
    const Json t2 = toStd(formTarihi(m_form, "tarih2").toString(Qt::ISODateWithMs));
    Json a = Json::object();
    switch (i) {
    case 0: {
        const QDateTime simdi = QDateTime::currentDateTime();
        // This entry ignores the page's dates and covers the last week: 7 × 24 × 3600 = 604800
        // seconds back from now.
        a = Json{{"modul", 1}, {"ilkSekme", 1}, {"tarih1", toStd(simdi.addSecs(-604800).toString(Qt::ISODateWithMs))},
                 {"tarih2", toStd(simdi.toString(Qt::ISODateWithMs))}, {"sayfaTuru", "standart"}};
        break;
    }
    case 1:
        a = Json{{"satisElemani", eleman}, {"isaret", 0}, {"bildirim", false}};
        break;
    case 2:
    case 3:
        a = Json{{"satisElemani", eleman}};
        break;
    case 4:
        a = Json{{"aranan", ""}, {"tarih1", t1}, {"tarih2", t2}, {"satisElemani", eleman}};
        break;
    case 5:
        a = Json{{"tur", 2}, {"satisElemani", satir}, {"bildirim", false}};
        break;
    case 6:
        a = Json{{"satisElemani", eleman}, {"tarih1", t1}, {"tarih2", t2}, {"bildirim", false}};
        break;
    case 7:
        if (!satir.is_object())
            return std::nullopt;
        a = Json{{"satisElemani", QevAlan::deger(satir, "CLIENT_SLSMAN_REF")}};
        break;
    case 8:
        if (!satir.is_object() || QevAlan::deger(satir, "CLIENT_SLSMAN_REF").is_null())
            return std::nullopt;
        break;
    default:
        break;
    }
    return std::make_pair(g[size_t(i)].second, a);
}

// An entry without a target does nothing, while a page name that yields no page shows the general
// error message.
void GunSonuPage::cekmeceAc(int i)
{
    const std::optional<std::pair<QString, Json>> hedef = cekmeceHedefi(i);
    if (!hedef)
        return;
    QWidget *sayfa = QwSayfaTablosu::sayfa(hedef->first, hedef->second);
    if (!sayfa) {
        QevGorev::baslat(m_dialogs->islemdeHataOlustu());
        return;
    }
    QevGorev::baslat(Ortak::navPush(this, sayfa));
}

// Loads the report for the present form and redraws. raporGetir() takes the form by value, so
// typing or choosing during the request does not alter what was asked. Without a result it ends
// early, with no redraw and no yuklendi().
QCoro::Task<void> GunSonuPage::gunSonuGetir()
{
    QPointer<GunSonuPage> self(this);
    m_gruplar.cariSatirlari = Json::array();
    // "-1" stands for no selection and is replaced by the user's own SLSMAN_REF; it is sent as it
    // is only when the user has none. The later ciz() then shows the replaced value in the box.
    if (QevAlan::duzMetin(m_form, "satisElemanID") == QLatin1String("-1"))
        m_form["satisElemanID"] = toStd(QevAlan::duzMetin(kullanici(), "SLSMAN_REF").isEmpty()
                                            ? QStringLiteral("-1")
                                            : QevAlan::duzMetin(kullanici(), "SLSMAN_REF"));
    ++m_istekSayisi;
    // The places are a setting of the process: read here, on the window's thread, and
    // handed to the reply's reader.
    auto istek = raporGetir(m_http, m_form, Ortak::ondalikHaneSayisi());
    std::optional<Gruplar> g = co_await std::move(istek);
    // The page can be destroyed during the wait, so this test must stand before any use of a
    // member.
    if (!self)
        co_return;
    if (!g)
        co_return;
    m_gruplar = std::move(*g);
    // Set before ciz(), because the tables copy the heading when they are built.
    m_pdfBasligi = pdfBasligi(m_elemanlar, seciliEleman());
    ciz();
    Q_EMIT yuklendi();
}

void GunSonuPage::aramaYap(const QString &metin)
{
    m_form["aranan"] = toStd(metin);
    QevGorev::baslat(gunSonuGetir());
}

// 1 sets the start of the range, any other number the end. The redraw comes first so that the
// button shows the new date without waiting for the reply.
void GunSonuPage::tarihSec(int hangisi, const QDateTime &t)
{
    m_form[hangisi == 1 ? "tarih" : "tarih2"] = toStd(tarihMetni(t));
    ciz();
    QevGorev::baslat(gunSonuGetir());
}

// A value that is not a whole number leaves the selection as it was; the box is redrawn from the
// form and the report loaded again all the same. The reference is stored as text because
// gunSonuGetir() compares it with "-1" as text.
void GunSonuPage::satisElemaniSec(const Json &deger)
{
    if (const auto ref = QevAlan::tamSayiMetinDahil(deger))
        m_form["satisElemanID"] = std::to_string(*ref);
    elemanKutusunuCiz();
    QevGorev::baslat(gunSonuGetir());
}

void GunSonuPage::toplamDegistir()
{
    m_toplam = !m_toplam;
    ciz();
}

void GunSonuPage::listeDegistir()
{
    m_liste = !m_liste;
    ciz();
}

// Rebuilds the box from `m_elemanlar` and the form, so it shows what the form holds even when that
// changed without a tap on it.
void GunSonuPage::elemanKutusunuCiz()
{
    QwSelectBox::Secenekler s;
        m_eleman->yenidenKur(Static::getLangData("satis_elemanlari"), m_elemanlar, Json(seciliEleman()),
                         QStringLiteral("SLSMAN_REF"), QStringLiteral("CLIENT_NAME"),
                         [this](const Json &deger) { satisElemaniSec(deger); }, s);
}

// Rebuilds everything that depends on the form, the two view flags and `m_gruplar`. It sends no
// request and can run at any time, also before the first reply, when the groups are empty.
void GunSonuPage::ciz()
{
    m_tarih1->setText(formTarihi(m_form, "tarih").toString(QStringLiteral("dd.MM.yyyy")));
    m_tarih2->setText(formTarihi(m_form, "tarih2").toString(QStringLiteral("dd.MM.yyyy")));
    elemanKutusunuCiz();
    const QString mavi = QStringLiteral("QToolButton{color:#1565c0;font-weight:bold;}");
    m_toplamButonu->setStyleSheet(m_toplam ? mavi : QString());
    m_listeButonu->setStyleSheet(m_liste ? mavi : QString());

    temizle(m_islemDuzeni);
    if (m_toplam) {
        auto *t = tablo(m_gruplar.islemToplamlari, {QwCell::sutun(QStringLiteral("Tür"), "NAME"),
                                                    QwCell::sutun(QStringLiteral("Toplam"), "TOTAL")},
                        m_pdfBasligi);
        t->setObjectName(QStringLiteral("islemTablosu"));
        m_islemDuzeni->addWidget(t);
    } else {
        auto *set = new QBarSet(QStringLiteral("Toplam"));
        QStringList adlar;
        // Starting both at 0 keeps zero inside the axis, even when the totals all have the same
        // sign.
        double enBuyuk = 0, enKucuk = 0;
        for (const Json &t : m_gruplar.islemToplamlari) {
            const double v = QevAlan::ondalik(t, "TOTAL").value_or(0);
            *set << v;
            // Values and names are added in the same pass, as bar i belongs to category i.
            adlar << QevAlan::duzMetin(t, "NAME");
            enBuyuk = std::max(enBuyuk, v);
            enKucuk = std::min(enKucuk, v);
        }
        auto *seri = new QHorizontalBarSeries;
        seri->append(set);
        auto *grafik = new QChart;
        grafik->addSeries(seri);
        auto *y = new QBarCategoryAxis;
        y->append(adlar);
        grafik->addAxis(y, Qt::AlignLeft);
        seri->attachAxis(y);
        auto *x = new QValueAxis;
        // Totals of 200 and -50 give a range from -50 to 220, the tenth on top leaving room beside
        // the longest bar. With no total above zero the upper end is 1, so the range keeps a width
        // even when there is no data.
        x->setRange(enKucuk, enBuyuk > 0 ? enBuyuk * 1.1 : 1.0);
        grafik->addAxis(x, Qt::AlignBottom);
        // An axis can be attached to a series only after both have been added to the same chart,
        // hence the order here and for the category axis.
        seri->attachAxis(x);
        grafik->legend()->hide();
        auto *gorunum = new QChartView(grafik);
        // The value shows under the finger on a tap as under the pointer on hover.
        auto degeriGoster = [set, gorunum](int i) {
            const QString metin = QStringLiteral("Toplam : ") + Ortak::formatMoney(set->at(i));
            set->setLabel(metin);
            gorunum->setProperty("gosterilenDeger", metin);
            QToolTip::showText(QCursor::pos(), metin, gorunum);
        };
        // The signal also comes when the pointer leaves the bar, with `acik` false; that one is
        // ignored. The view is the receiver, so the connection ends when temizle() removes it.
        connect(set, &QBarSet::hovered, gorunum, [degeriGoster](bool acik, int i) {
            if (acik)
                degeriGoster(i);
        });
        connect(set, &QBarSet::pressed, gorunum, degeriGoster);
        gorunum->setObjectName(QStringLiteral("islemGrafigi"));
        gorunum->setRenderHint(QPainter::Antialiasing);
        gorunum->setFixedHeight(300);
        m_islemDuzeni->addWidget(gorunum);
    }

    temizle(m_cariDuzeni);
    if (m_liste) {
        auto *t = tablo(m_gruplar.cariSatirlari,
                        {QwCell::sutun(QStringLiteral("Cari"), "CL_DEFINITION"), QwCell::sutun(QStringLiteral("Tür"), "NAME"),
                         QwCell::sutun(QStringLiteral("Toplam"), "TOTAL")},
                        m_pdfBasligi);
        t->setObjectName(QStringLiteral("cariTablosu"));
        m_cariDuzeni->addWidget(t);
        // The flat table replaces the blocks. Whatever is added after this point is not reached in
        // table view.
        return;
    }
    for (const Json &grup : m_gruplar.cariGruplari) {
        // One widget holds the whole customer, so that temizle() can remove it, with the row
        // layouts and labels inside, by deleting a single object.
        auto *blok = new QWidget;
        blok->setObjectName(QStringLiteral("cariBlogu"));
        auto *v = new QVBoxLayout(blok);
        QString ad = QevAlan::duzMetin(grup, "CL_DEFINITION");
        auto *baslik = new QLabel(ad.isEmpty() ? Static::getLangData("tanimsiz") : ad);
        baslik->setStyleSheet(QStringLiteral("color:#424242;font-weight:bold;"));
        v->addWidget(baslik);
        for (const Json &s : grup["SATIRLAR"]) {
            // A missing or unreadable code becomes 0 and gets the default icon and colour.
            const auto [ikon, renk] = getIcon(QevAlan::tamSayiMetinDahil(s, "TRCODE").value_or(0));
            auto *satir = new QHBoxLayout;
            auto *i = new QLabel(QStringLiteral("●"));
            i->setToolTip(ikon);
            i->setStyleSheet(QStringLiteral("color:%1;").arg(renk.name()));
            QString islem = QevAlan::duzMetin(s, "NAME");
            // One symbol per line is enough, since Toplayici keeps amounts of different currencies
            // of a customer on separate lines.
            const M_CURRENCY_TYPE doviz =
                BllDovizCins::dovizBilgiGetirDovizCins(QevAlan::tamSayiMetinDahil(s, "TRCURR").value_or(0));
            auto *tutar = new QLabel(doviz.getQString("DovizSimge") + QStringLiteral(" ") +
                                     Ortak::formatMoney(QevAlan::ondalik(s, "TOTAL").value_or(0)));
            QFont f = tutar->font();
            f.setBold(true);
            tutar->setFont(f);
            satir->addWidget(i);
            satir->addWidget(new QLabel(islem.isEmpty() ? Static::getLangData("tanimsiz") : islem), 1);
            satir->addWidget(tutar);
            v->addLayout(satir);
        }
        m_cariDuzeni->addWidget(blok);
    }
}
