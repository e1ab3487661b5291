/*
 * Shows the customers as a list that can be searched, filtered and sorted, and handles a tapped
 * customer by the page's mode: back to the caller, into the cylinder document, into the selection
 * or to the action menu. A search reads its text and m_filtre, gets the rows from
 * MusteriListeBack, and then sorts, redraws the heading and rebuilds the rows in one chain. The
 * debtor switch and the slide-in panel both write to m_filtre, which counts from the next search
 * on. Rows are rebuilt rather than updated, so a row's look is fixed when it is built. Menus,
 * pages and pickers run as coroutines; code that touches the page after such a wait first checks
 * that it still exists, and leaves reloading, sorting or closing to a later turn of the event
 * loop.
 */
#include "musterilistepage.h"

#include "classes/qevalan.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_currency_type.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include "ui/qwtema.h"

namespace {

// Debit minus credit, a missing side counting as 0: with DEBIT 150 and CREDIT 200 the balance is
// -50. Sorting and the amount drawn in a row both use it, so the order agrees with what is shown.
double bakiyesi(const Json &row)
{
    return QevAlan::ondalik(row, "DEBIT").value_or(0.0) - QevAlan::ondalik(row, "CREDIT").value_or(0.0);
}

// A missing field comes back as an empty string, so callers can test isEmpty() without asking
// first whether the key exists.
QString metinAlani(const Json &row, const char *alan) { return toQString(QevAlan::metin(row, alan).value_or("")); }

QToolButton *ikonButonu(const QString &ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24), ipucu);
}

// Turns an entry of the back object into a swipe button. The buttonID is carried through
// unchanged, because eylemCalistir picks the action from it; the icon is drawn white to stand out
// on the entry's colour.
QwSlidableAction eylemi(const Json &g)
{
    QwSlidableAction a;
    a.buttonID = QevAlan::duzMetin(g, "buttonID");
    a.label = QevAlan::duzMetin(g, "label");
    a.color = QColor(QevAlan::duzMetin(g, "color"));
    a.icon = QwEkranIkonu::ikon(QevAlan::duzMetin(g, "icon"), Qt::white, 24);
    return a;
}

QList<QwSlidableAction> eylemler(const Json &liste)
{
    QList<QwSlidableAction> l;
    for (const Json &g : liste)
        l << eylemi(g);
    return l;
}

// The special-code fields of the filter: key, hint, the picker's filter.
struct KodAlani
{
    // The key under which the code is kept in m_filtre; getMusteriler reads the same keys, so the
    // two must be changed together.
    const char *anahtar;
    // The object name of the input field, and with "Secici" added that of its picker button.
    const char *nesne;
    int no; // 1 to 5 special codes, 0 the authority code
};
constexpr KodAlani kKodAlanlari[] = {{"OZEL_KOD", "ozelKod", 1},   {"OZEL_KOD2", "ozelKod2", 2},
                                     {"OZEL_KOD3", "ozelKod3", 3}, {"OZEL_KOD4", "ozelKod4", 4},
                                     {"OZEL_KOD5", "ozelKod5", 5}, {"YETKI_KOD", "yetkiKod", 0}};

// The inner space of the panel's fields: one line each, many of them.
constexpr double kAlanBoslugu = 10.0;

} // namespace

// What every row of one drawing shares.
struct MusteriListePage::SatirOrtaklari
{
    bool bakiyeGoster = false;
    QString simge;
    bool vadeGoster = false;
    // Both panes stay empty in mode 4 and when there are no rows to draw.
    QList<QwSlidableAction> basEylemleri;
    QList<QwSlidableAction> sonEylemleri;
};

MusteriListePage::MusteriListePage(int mod, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_back(std::make_shared<MusteriListeBack>())
{
    setObjectName(QStringLiteral("MusteriListePage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(360, 480);

    // The starting filter. OPERATOR 0 leaves out the balance condition whatever BAKIYE holds, and
    // KART_TIPI 0 leaves out the card type, while STATU 0 is below 2 and so does take part in the
    // search. ILCE has no entry yet; it reads as empty until the town field writes it.
    m_filtre = Json{{"BAKIYE", 0.0},   {"OPERATOR", 0},  {"STATU", 0},     {"SEHIR", ""},     {"KART_TIPI", 0},
                    {"OZEL_KOD", ""},  {"YETKI_KOD", ""}, {"OZEL_KOD2", ""}, {"OZEL_KOD3", ""}, {"OZEL_KOD4", ""},
                    {"OZEL_KOD5", ""}};
    // Without a stored order the value is -1, and the rows then stay in the order the search
    // returned them, see setSiralama.
    m_siralama = m_localStorage.getSiralama(QStringLiteral("musteri")).value_or(-1);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);

    // 1. Title bar, with the add-customer button for those who may add.
    QWidget *bar = QwUI::sayfaBasligi(this, Static::getLangData("musteriler"));
    // Two conditions must hold: the right has to be exactly 1, and the page the button opens must
    // be part of the program. A missing right compares unequal to 1 and hides the button.
    const bool ekleyebilir = QevAlan::ondalikMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MusteriEkle") == 1.0
                             && MusteriListeBack::sayfaVar(QStringLiteral("MusteriYonetimPage"));
    if (ekleyebilir) {
        auto *ekle = ikonButonu(QStringLiteral("musteriEkleButonu"), QStringLiteral("person_add"), Qt::white,
                                QString::fromUtf8("Müşteri ekle"));
        connect(ekle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = musteriEkle(); });
        if (auto *l = qobject_cast<QHBoxLayout *>(bar->layout()))
            l->addWidget(ekle);
    }
    dis->addWidget(bar);

    // 2. Search bar with the filter button at its end.
    m_aranan = new QwTextController(QString(), this);
    auto *filtreButonu = ikonButonu(QStringLiteral("filtreButonu"), QStringLiteral("filter_center_focus"), QwTema::anaRenk(),
                                    Static::getLangData("filtre"));
    connect(filtreButonu, &QToolButton::clicked, this, &MusteriListePage::filtrePaneliniAc);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &metin) { getMusteriler(metin); };
    s.searchButton = false;
    s.trailing = filtreButonu;
    s.card = true;
    s.bottomMargin = 0.0;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    // 3. Sort line: the sort's name, the debtor switch, the sort button.
    auto *siraSatiri = new QWidget;
    auto *siraDuzen = new QHBoxLayout(siraSatiri);
    siraDuzen->setContentsMargins(12, 2, 4, 2);
    m_siralamaAdi = new QLabel;
    m_siralamaAdi->setObjectName(QStringLiteral("siralamaAdi"));
    m_siralamaAdi->setStyleSheet(QStringLiteral("color:#757575;"));
    siraDuzen->addWidget(m_siralamaAdi, 1);
    m_borcluButonu = ikonButonu(QStringLiteral("borcluButonu"), QStringLiteral("money"), Qt::gray,
                                Static::getLangData("borclu"));
    // Switching on asks for comparison 1 with the amount 1.0, since the balance condition is built
    // only for an amount above 0. Switching off sets OPERATOR to 0, which is enough to drop the
    // condition although BAKIYE stays at 1.0. Both values replace what the panel wrote under these
    // keys.
    connect(m_borcluButonu, &QToolButton::clicked, this, [this] {
        m_borclu = !m_borclu;
        m_filtre["OPERATOR"] = m_borclu ? 1 : 0;
        m_filtre["BAKIYE"] = 1.0;
        getMusteriler(m_aranan->text());
    });
    siraDuzen->addWidget(m_borcluButonu);
    auto *siralaButonu = ikonButonu(QStringLiteral("siralamaButonu"), QStringLiteral("format_list_numbered"), QwTema::anaRenk(),
                                    Static::getLangData("siralama"));
    connect(siralaButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = siralamaSor(); });
    siraDuzen->addWidget(siralaButonu);
    dis->addWidget(siraSatiri);

    // 4. and 5. A divider, then the list.
    dis->addWidget(QwUI::ayrac());
    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("musteriListesi"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_liste = new QVBoxLayout(icerik);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(0);
    // The stretch takes the spare height, so a short list stays at the top. satirlariCiz inserts
    // the rows at index 0 to keep them ahead of it.
    m_liste->addStretch(1);
    alan->setWidget(icerik);
    dis->addWidget(alan, 1);

    // 7. The confirm button of the multi-select mode, with its badge.
    if (m_mod == 4) {
        m_onay = ikonButonu(QStringLiteral("onayButonu"), QStringLiteral("check_circle"), Qt::white,
                            Static::getLangData("onayla"));
        // The button belongs to no layout: it floats over the list, and yerlestir places it at the
        // lower right corner.
        m_onay->setParent(this);
        m_onay->setFixedSize(56, 56);
        m_onay->setIconSize(QSize(28, 28));
        m_onay->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
        // Closes the page with the chosen rows as an array, in the order they were ticked; with
        // nothing ticked the array is empty, not null.
        connect(m_onay, &QToolButton::clicked, this, [this] {
            Json liste = Json::array();
            for (const Json &r : m_secilenler)
                liste.push_back(r);
            kapat(liste);
        });
        m_rozet = new QLabel(m_onay);
        m_rozet->setObjectName(QStringLiteral("rozet"));
        m_rozet->setAlignment(Qt::AlignCenter);
        m_rozet->setStyleSheet(QStringLiteral("background:#F44336;color:white;border-radius:10px;font-size:11px;"));
        // Placed at the button's upper right corner: 34 + 22 gives 56, the full width of the
        // button.
        m_rozet->setGeometry(34, 0, 22, 20);
    }

    // The panel takes its starting values from m_filtre, so the filter must be filled before this
    // call. The first search comes last because its redraw writes to the sort label, the debtor
    // button, the list layout and, in mode 4, the badge.
    panelKur();
    getMusteriler();
}

MusteriListePage::~MusteriListePage() = default;

// Builds the page from the argument map of the page table. Without a usable "mod" the page runs in
// mode 0, where a tap opens the action menu.
MusteriListePage *MusteriListePage::argumanlardan(const Json &argumanlar)
{
    return new MusteriListePage(int(QevAlan::tamSayiMetinDahil(argumanlar, "mod").value_or(0)));
}

// ---- loading and order ----------------------------------------------------------------------

void MusteriListePage::getMusteriler(const QString &aranan)
{
    // The filter is read afresh at each search, so whatever the panel or the debtor switch wrote
    // last applies here. The search text is not part of m_filtre and has to be handed in by the
    // caller.
    MusteriAramaKosulu k;
    k.sehir = metinAlani(m_filtre, "SEHIR");
    k.ilce = metinAlani(m_filtre, "ILCE");
    k.ozelKod = metinAlani(m_filtre, "OZEL_KOD");
    k.yetkiKod = metinAlani(m_filtre, "YETKI_KOD");
    k.ozelKod2 = metinAlani(m_filtre, "OZEL_KOD2");
    k.ozelKod3 = metinAlani(m_filtre, "OZEL_KOD3");
    k.ozelKod4 = metinAlani(m_filtre, "OZEL_KOD4");
    k.ozelKod5 = metinAlani(m_filtre, "OZEL_KOD5");
    k.operatorId = QevAlan::tamSayiMetinDahil(m_filtre, "OPERATOR").value_or(0);
    k.statu = QevAlan::tamSayiMetinDahil(m_filtre, "STATU");
    k.bakiye = QevAlan::ondalikMetinDahil(m_filtre, "BAKIYE");
    k.kartTipi = QevAlan::tamSayiMetinDahil(m_filtre, "KART_TIPI");
    // Sorting moves the rows about in place, so a modifiable copy is needed. No result at all is
    // treated as an empty list, which draws the "no records" note.
    m_rows = Ortak::makeModifiableResults(m_back->musteriAra(aranan, k)).value_or(Rows());
    // Called without a value: it keeps the current order, applies it to the new rows and redraws.
    setSiralama();
}

// Sorts in place by the order's code: 1 and 2 by balance, 3 and 4 by title, 5 and 6 by code, the
// odd one of each pair ascending; other codes sort by LOGICALREF. The sort is stable, so rows that
// compare equal keep the order of the search.
void MusteriListePage::sirala(Rows &rows, int kod)
{
    // Makes the comparison for a text field. The field name is captured as a bare pointer, so it
    // must outlive the sort, as the string literals below do. QString::compare goes by character
    // code and not by the language's alphabet, so a title starting with "Ç" comes after one
    // starting with "Z".
    const auto metinle = [](const char *alan, bool artan) {
        return [alan, artan](const Json &a, const Json &b) {
            const int c = metinAlani(a, alan).compare(metinAlani(b, alan));
            // Equal texts must give false in both directions, as the sort requires a strict order.
            // Negating the ascending result would break that for descending.
            return artan ? c < 0 : c > 0;
        };
    };
    switch (kod) {
    case 1:
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return bakiyesi(a) < bakiyesi(b); });
        break;
    case 2:
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) { return bakiyesi(a) > bakiyesi(b); });
        break;
    case 3:
        std::stable_sort(rows.begin(), rows.end(), metinle("DEFINITION_", true));
        break;
    case 4:
        std::stable_sort(rows.begin(), rows.end(), metinle("DEFINITION_", false));
        break;
    case 5:
        std::stable_sort(rows.begin(), rows.end(), metinle("CODE", true));
        break;
    case 6:
        std::stable_sort(rows.begin(), rows.end(), metinle("CODE", false));
        break;
    default:
        std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
            return QevAlan::tamSayiMetinDahil(a, "LOGICALREF").value_or(0)
                   < QevAlan::tamSayiMetinDahil(b, "LOGICALREF").value_or(0);
        });
    }
}

// With a value the order changes; without one the current order is applied again. An order above 0
// is also stored for the next opening, while 0 or below is neither stored nor applied. The heading
// and the rows are redrawn in either case, so each path that loads rows has to end here.
void MusteriListePage::setSiralama(std::optional<int> value)
{
    if (value)
        m_siralama = *value;
    if (m_siralama > 0) {
        m_localStorage.setSiralama(QStringLiteral("musteri"), m_siralama);
        sirala(m_rows, m_siralama);
    }
    basligiCiz();
    satirlariCiz();
}

QCoro::Task<void> MusteriListePage::siralamaSor()
{
    // The page can be closed while the question is open. The guarded pointer turns null then, and
    // the code after the wait leaves without touching the page.
    QPointer<MusteriListePage> ben(this);
    auto dialogs = QevDialogService::olustur();
    const QString baslik = Static::getLangData("siralama");
    Json secenekler = QevAlan::deger(Static::staticListe(), "MUSTERI_SIRALAMA_TURLERI");
    const std::optional<int> secili;
    const QString alan = QStringLiteral("ADI");
    const QString anahtar = QStringLiteral("ID");
    const int secim = co_await dialogs->showRadioAlert(this, baslik, std::move(secenekler), secili, alan, anahtar);
    // The order codes start at 1, so a result of 0 or below counts as no choice and the current
    // order stays.
    if (!ben || secim <= 0)
        co_return;
    ben->sonra([ben, secim] { ben->setSiralama(secim); });
}

void MusteriListePage::basligiCiz()
{
    // Stays empty when no entry of the list carries the current order's ID, so the label is
    // cleared rather than left with the previous name.
    QString ad;
    const Json &liste = QevAlan::deger(Static::staticListe(), "MUSTERI_SIRALAMA_TURLERI");
    if (liste.is_array())
        for (const Json &e : liste)
            if (QevAlan::tamSayiMetinDahil(e, "ID") == m_siralama)
                ad = QevAlan::duzMetin(e, "ADI");
    m_siralamaAdi->setText(ad);
    m_borcluButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("money"), m_borclu ? QwTema::anaRenk() : QColor(Qt::gray), 24));
    m_borcluButonu->setChecked(m_borclu);
    // The badge exists only in mode 4, so it has to be tested before it is written.
    if (m_rozet)
        m_rozet->setText(QString::number(m_secilenler.size()));
}

// ---- rows ------------------------------------------------------------------------------------

QWidget *MusteriListePage::satirKur(const Json &row, int i, const SatirOrtaklari &o)
{
    // Builds one complete row. What is the same for all rows comes in through o, so rights,
    // settings and panes are not looked up again per customer.
    const bool bakiyeGoster = o.bakiyeGoster;
    const QString &simge = o.simge;
    const bool vadeGoster = o.vadeGoster;
    auto *kutucuk = new QWidget;
    kutucuk->setObjectName(QStringLiteral("satirIcerigi"));
    const bool secili = m_mod == 4 && cokluSecimListesindeVarmi(QevAlan::deger(row, "LOGICALREF"));
    kutucuk->setAutoFillBackground(true);
    QPalette p = kutucuk->palette();
    p.setColor(QPalette::Window, secili ? QColor(0xF5, 0xF5, 0xF5) : QColor(Qt::white));
    kutucuk->setPalette(p);
    auto *yatay = new QHBoxLayout(kutucuk);
    yatay->setContentsMargins(12, 8, 12, 8);
    yatay->setSpacing(12);

    // Leading: the check box of the multi-select, else the customer's picture.
    QWidget *resimAlaniKendi = nullptr;
    if (m_mod == 4) {
        auto *kutu = new QCheckBox;
        kutu->setObjectName(QStringLiteral("secim"));
        kutu->setChecked(secili);
        // The handler receives the state from before the click, frozen when the row was built. An
        // unticked box passes false and the row is added; the redraw then builds a ticked box that
        // passes true, and the next click removes it. The row is captured by value because m_rows
        // may be replaced while the widget lives.
        connect(kutu, &QCheckBox::clicked, this, [this, row, secili] { cokluSecimListesiAyarla(secili, row); });
        yatay->addWidget(kutu, 0, Qt::AlignVCenter);
    } else {
        const Json ref = QevAlan::deger(row, "LOGICALREF");
        auto *resimAlani = new QwDokunmaAlani([this, ref] { [[maybe_unused]] auto t = resimleriGoster(ref); });
        resimAlani->setObjectName(QStringLiteral("resim"));
        resimAlaniKendi = resimAlani;
        resimAlani->setFixedSize(44, 44);
        auto *rd = new QVBoxLayout(resimAlani);
        rd->setContentsMargins(0, 0, 0, 0);
        // When no picture widget comes back the area stays empty but keeps its 44 by 44 size, so
        // the texts of all rows stay aligned and the tap still works.
        if (auto *resim = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, 2, 150))) {
            resim->setFixedSize(44, 44);
            rd->addWidget(resim);
        }
        yatay->addWidget(resimAlani, 0, Qt::AlignVCenter);
    }

    // Title, code, second title and the place with its location mark.
    auto *orta = new QVBoxLayout;
    orta->setSpacing(2);
    auto *unvan = new QLabel(metinAlani(row, "DEFINITION_"));
    unvan->setObjectName(QStringLiteral("unvan"));
    unvan->setWordWrap(true);
    unvan->setStyleSheet(QStringLiteral("font-weight:600;"));
    orta->addWidget(unvan);
    auto *kod = new QLabel(metinAlani(row, "CODE"));
    kod->setObjectName(QStringLiteral("kod"));
    orta->addWidget(kod);
    const QString unvan2 = metinAlani(row, "DEFINITION2");
    if (!unvan2.isEmpty()) {
        auto *u2 = new QLabel(unvan2);
        u2->setObjectName(QStringLiteral("unvan2"));
        orta->addWidget(u2);
    }
    auto *yerSatiri = new QHBoxLayout;
    yerSatiri->setSpacing(4);
    // Only an empty location field counts as no location; the content itself is not examined here.
    const bool konumYok = metinAlani(row, "CLCARD_LOCATION").isEmpty();
    auto *isaret = new QLabel;
    isaret->setObjectName(konumYok ? QStringLiteral("konumYok") : QStringLiteral("konumVar"));
    isaret->setPixmap(QwEkranIkonu::ikon(konumYok ? QStringLiteral("location_off") : QStringLiteral("navigation"),
                                         konumYok ? QColor(0xF4, 0x43, 0x36) : QColor(0x4C, 0xAF, 0x50), 16)
                          .pixmap(16, 16));
    yerSatiri->addWidget(isaret);
    const QString ilce = metinAlani(row, "TOWN");
    const QString sehir = metinAlani(row, "CITY");
    // The bar is set only between two filled parts: "Kadıköy" and "İstanbul" give "Kadıköy |
    // İstanbul", the city alone gives just "İstanbul".
    auto *yer = new QLabel(ilce + (!ilce.isEmpty() && !sehir.isEmpty() ? QStringLiteral(" | ") : QString()) + sehir);
    yer->setObjectName(QStringLiteral("yer"));
    yer->setStyleSheet(QStringLiteral("color:#616161;"));
    yerSatiri->addWidget(yer, 1);
    orta->addLayout(yerSatiri);
    yatay->addLayout(orta, 1);

    // Trailing: the balance and the overdue amount, for those who may see balances.
    if (bakiyeGoster) {
        auto *sag = new QVBoxLayout;
        sag->setSpacing(2);
        auto *bakiye = new QLabel(simge + QLatin1Char(' ') + Ortak::formatMoney(bakiyesi(row)));
        bakiye->setObjectName(QStringLiteral("bakiye"));
        bakiye->setAlignment(Qt::AlignRight);
        bakiye->setStyleSheet(QStringLiteral("font-weight:bold;"));
        sag->addWidget(bakiye);
        // Nested in the balance block on purpose of the rule it keeps: the overdue amount needs
        // the setting and the right to see balances together.
        if (vadeGoster) {
            auto *vade = new QLabel(simge + QLatin1Char(' ')
                                    + Ortak::formatMoney(QevAlan::ondalik(row, "PAYTOTAL").value_or(0.0)));
            vade->setObjectName(QStringLiteral("vadeGecen"));
            vade->setAlignment(Qt::AlignRight);
            vade->setStyleSheet(QStringLiteral("color:#F44336;font-size:13px;"));
            sag->addWidget(vade);
        }
        yatay->addLayout(sag);
    }

    QwSlidableListView::Secenekler s;
    // Each row is a list view of its own holding a single customer, hence index 0 here. The
    // position in the whole list is kept in the object name, by which satir finds the row again.
    s.rows = {row};
    s.index = 0;
    s.child = kutucuk;
    // In mode 4 a row can only be ticked, so it gets no swipe buttons.
    if (m_mod != 4) {
        s.startActions = o.basEylemleri;
        s.endActions = o.sonEylemleri;
    }
    s.onTap = [this](const Json &r) { dokunuldu(r); };
    s.onButton = [this](const Json &r, const QString &id) { eylem(r, id); };
    auto *satir = new QwSlidableListView(std::move(s));
    satir->setObjectName(QStringLiteral("satir%1").arg(i));
    // The picture answers its own taps (the customer's pictures), not the row's.
    if (resimAlaniKendi) {
        // An event filter belongs to a single object, so it has to be taken off the area and off
        // each widget inside it; otherwise a tap on the picture itself would still reach the row.
        resimAlaniKendi->removeEventFilter(satir);
        for (QWidget *w : resimAlaniKendi->findChildren<QWidget *>())
            w->removeEventFilter(satir);
    }
    return satir;
}

void MusteriListePage::satirlariCiz()
{
    // The old rows are hidden at once but deleted later, because the redraw may have been set off
    // from one of them, and deleting a widget inside its own signal handler would crash.
    if (m_listeIcerik) {
        m_liste->removeWidget(m_listeIcerik);
        m_listeIcerik->hide();
        m_listeIcerik->deleteLater();
    }
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("satirlar"));
    auto *duzen = new QVBoxLayout(liste);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    // Read once per drawing: the right to see balances, the currency's symbol and the
    // swipe panes, which are the same for every row.
    auto o = std::make_shared<SatirOrtaklari>();
    // Needs the named right; without it no row gets the trailing column at all.
    o->bakiyeGoster = Yetki::hakVar("CARI_YETKI", "CARI_BAKIYELERINI_GOREBILSIN");
    const Json yerel = Static::yerelParaBirimiDovizObje().toJson();
    // Falls back to the lira sign when the local currency has no symbol.
    o->simge = toQString(QevAlan::metin(yerel, "DovizSimge").value_or("₺"));
    o->vadeGoster = QevAlan::sistemAyariAcik("MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER");
    if (m_mod != 4 && !m_rows.empty()) {
        o->basEylemleri = eylemler(m_back->startActionListAyarla());
        o->sonEylemleri = eylemler(m_back->endActionListAyarla());
    }
    if (m_rows.empty()) {
        // An empty list or a search that found nothing says so.
        auto *not_ = new QLabel(QString::fromUtf8("Kayıt bulunamadı."));
        not_->setObjectName(QStringLiteral("bosListeNotu"));
        not_->setAlignment(Qt::AlignCenter);
        not_->setStyleSheet(QStringLiteral("color:#757575;padding:24px;"));
        duzen->addWidget(not_);
    }
    m_listeIcerik = liste;
    m_liste->insertWidget(0, liste);
    if (m_rozet)
        m_rozet->setText(QString::number(m_secilenler.size()));
    // Gives this drawing its own number. Parts of an earlier drawing that are still waiting carry
    // an older number and stop at the check in satirParcasiCiz.
    const int cizim = ++m_cizim;
    // The first part is drawn directly within this call, so the top of the list appears without
    // waiting for a timer.
    satirParcasiCiz(cizim, 0, o);
}

void MusteriListePage::satirParcasiCiz(int cizim, size_t bas, std::shared_ptr<SatirOrtaklari> o)
{
    // The rows go in by parts, each on its own turn of the event loop, so the window
    // keeps answering while a full list is drawn; a newer drawing drops what is left.
    if (cizim != m_cizim || !m_listeIcerik)
        return;
    auto *duzen = static_cast<QVBoxLayout *>(m_listeIcerik->layout());
    // The end is capped at the row count. With a part size of 20, for example, 45 rows would go in
    // as 0 to 19, 20 to 39 and 40 to 44.
    const size_t son = std::min(m_rows.size(), bas + kParcaSatiri);
    for (size_t i = bas; i < son; ++i) {
        // Tested against the whole list and not the part, so a divider also stands between the
        // last row of one part and the first of the next.
        if (i > 0)
            duzen->addWidget(QwUI::ayrac());
        duzen->addWidget(satirKur(m_rows[i], int(i), *o));
    }
    // The page is the timer's context, so a waiting part is dropped when the page is destroyed.
    // Capturing o by value keeps the shared data alive until the last part is drawn.
    if (son < m_rows.size())
        QTimer::singleShot(1, this, [this, cizim, son, o] { satirParcasiCiz(cizim, son, o); });
}

QwSlidableListView *MusteriListePage::satir(int i) const
{
    // Gives null when there is no list, when the index is out of range, and also for a row whose
    // part has not been drawn yet.
    return m_listeIcerik ? m_listeIcerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// ---- selection ------------------------------------------------------------------------------

bool MusteriListePage::cokluSecimListesindeVarmi(const Json &logicalRef) const
{
    // Customers are matched by LOGICALREF and not by the whole row, so a ticked customer is still
    // recognised after a new search has delivered a fresh row with other balances.
    const auto ref = QevAlan::tamSayiMetinDahil(logicalRef);
    return std::any_of(m_secilenler.begin(), m_secilenler.end(),
                       [&](const Json &r) { return QevAlan::tamSayiMetinDahil(r, "LOGICALREF") == ref; });
}

// secili is the state before the tap: true removes the customer, false adds it. The selection is
// separate from m_rows and a new search leaves it alone, so it can hold customers that the current
// list does not show.
void MusteriListePage::cokluSecimListesiAyarla(bool secili, const Json &row)
{
    const auto ref = QevAlan::tamSayiMetinDahil(row, "LOGICALREF");
    if (secili)
        m_secilenler.erase(std::remove_if(m_secilenler.begin(), m_secilenler.end(),
                                          [&](const Json &r) { return QevAlan::tamSayiMetinDahil(r, "LOGICALREF") == ref; }),
                           m_secilenler.end());
    else
        m_secilenler.push_back(row);
    // Drawn on the next turn: the check box that asked is among the widgets replaced.
    QPointer<MusteriListePage> ben(this);
    // The whole list is rebuilt, not just the one row, since the background and the state captured
    // by the check box are fixed when a row is built.
    QMetaObject::invokeMethod(this, [ben] {
        if (ben) {
            ben->basligiCiz();
            ben->satirlariCiz();
        }
    }, Qt::QueuedConnection);
}

// ---- taps and actions -------------------------------------------------------------------------

void MusteriListePage::kapat(const Json &sonuc)
{
    // The page can be shown in a modal route or on a navigator. The route is asked first and ends
    // the call, so the result is not also popped from a navigator underneath.
    if (QwModalRoute *r = QwModalRoute::of(this)) {
        r->kapat(sonuc);
        return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop(sonuc);
}

// Mode 1 returns the row, 2 opens the cylinder document, 3 returns the row with a chosen document
// kind, 4 ticks or unticks it, and other modes open the action menu.
void MusteriListePage::dokunuldu(const Json &row)
{
    switch (m_mod) {
    case 1:
        kapat(row);
        break;
    case 2: {
        // A QCoro task starts running when it is called and goes on after its task object is gone,
        // so the handle can be dropped here. The same holds for the other unused t variables.
        [[maybe_unused]] auto t = m_back->tupBelgesiPage(this, row);
        break;
    }
    case 3: {
        [[maybe_unused]] auto t = menuSec(row);
        break;
    }
    case 4:
        // Reads the present state first and passes it on, so a tap on the row toggles just like a
        // click on its check box.
        cokluSecimListesiAyarla(cokluSecimListesindeVarmi(QevAlan::deger(row, "LOGICALREF")), row);
        break;
    default: {
        [[maybe_unused]] auto t = menuAc(row);
    }
    }
}

// As the page is the timer's context, the lambdas handed in may use their guarded pointer without
// testing it again.
void MusteriListePage::sonra(std::function<void()> is)
{
    // On the next turn, and only while the screen lives: a menu or page that ends
    // because its window is being taken down resumes while the screen is half gone.
    QTimer::singleShot(0, this, std::move(is));
}

// The row is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
QCoro::Task<void> MusteriListePage::menuAc(Json row)
{
    QPointer<MusteriListePage> ben(this);
    // Holds a share of the back object, which would otherwise go with the page if that is closed
    // while the menu is open and its coroutine still runs.
    auto back = m_back;
    co_await back->cariClick(this, row, 0);
    // The menu does not tell what was done, so the list is reloaded after each closing, with the
    // text now in the search bar.
    if (ben)
        ben->sonra([ben] { ben->getMusteriler(ben->m_aranan->text()); });
}

QCoro::Task<void> MusteriListePage::menuSec(Json row)
{
    QPointer<MusteriListePage> ben(this);
    auto back = m_back;
    const Json islem = co_await back->cariClick(this, row, 3);
    // The page closes even when the menu was dismissed. "islem" is null then, so the caller has to
    // check it before using it as a document kind.
    if (ben)
        ben->sonra([ben, sonuc = Json{{"cari", row}, {"islem", islem}}] { ben->kapat(sonuc); });
}

void MusteriListePage::eylem(const Json &row, const QString &buttonID)
{
    [[maybe_unused]] auto t = eylemCalistir(row, buttonID);
}

QCoro::Task<void> MusteriListePage::eylemCalistir(Json row, QString id)
{
    QPointer<MusteriListePage> ben(this);
    auto back = m_back;
    bool sayi = false;
    const int tur = id.toInt(&sayi);
    // The IDs 1 to 4 are document kinds and go straight to the document entry: "3" becomes kind 3.
    // Other IDs are compared by name below, and an unknown one does nothing.
    if (sayi && tur >= 1 && tur <= 4) {
        const bool acildi = co_await back->faturaSiparisIrsaliyePage(this, row, tur);
        // Reloads only when the editor was really opened; after a refusal no balance can have
        // changed through it.
        if (ben && acildi)
            ben->sonra([ben] { ben->getMusteriler(); });
    } else if (id == QLatin1String("btnTahsilat") || id == QLatin1String("btnOdeme")) {
        const int tahsilatTuru = id == QLatin1String("btnTahsilat") ? 1 : 2;
        co_await back->tahsilatOdemePage(this, tahsilatTuru, row);
        if (ben)
            ben->sonra([ben] { ben->getMusteriler(); });
    } else if (id == QLatin1String("btnRapor")) {
        co_await back->musteriRaporlarPage(this, row);
    }
}

QCoro::Task<void> MusteriListePage::resimleriGoster(Json ref)
{
    // A customer without a usable reference is passed on as -1.
    const qint64 kaynak = QevAlan::tamSayiMetinDahil(ref).value_or(-1);
    co_await QwDialogs::showStoredImages(QPointer<QObject>(this), kaynak, 2);
}

QCoro::Task<void> MusteriListePage::musteriEkle()
{
    const QString sinif = QStringLiteral("MusteriYonetimPage");
    Json argumanlar{{"cari", nullptr}};
    co_await MusteriListeBack::sayfaAc(this, sinif, std::move(argumanlar));
}

// ---- filter panel ------------------------------------------------------------------------------

void MusteriListePage::panelKur()
{
    // A tap beside the panel closes it without a search. The fields have already written their
    // changes to m_filtre by then, so these are not undone and count from the next search on.
    // m_panel is created further down, which is fine because the lambda reads the member only when
    // tapped.
    m_panelArka = new QwDokunmaAlani([this] {
        m_panel->hide();
        m_panelArka->hide();
    }, this);
    m_panelArka->setObjectName(QStringLiteral("filtreArkaPlan"));
    m_panelArka->setStyleSheet(QStringLiteral("#filtreArkaPlan{background:rgba(0,0,0,90);}"));
    m_panelArka->hide();

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    m_panel->setAutoFillBackground(true);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(p);
    auto *dis = new QVBoxLayout(m_panel);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);

    auto *uygula = ikonButonu(QStringLiteral("uygulaButonu"), QStringLiteral("check_circle"), Qt::white,
                              QStringLiteral("Uygula"));
    connect(uygula, &QToolButton::clicked, this, [this] {
        m_panel->hide();
        m_panelArka->hide();
        getMusteriler();
    });
    auto *ustBar = new QwDrawerAppBar({uygula});
    ustBar->titleLabel()->setText(Static::getLangData("filtre"));
    dis->addWidget(ustBar);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_panelDuzen = new QVBoxLayout(icerik);
    m_panelDuzen->setContentsMargins(12, 8, 12, 8);
    m_panelDuzen->setSpacing(6);
    alan->setWidget(icerik);
    dis->addWidget(alan, 1);

    const auto ayracEkle = [this] { m_panelDuzen->addWidget(QwUI::ayrac()); };

    // 1. Status.
    QwDropdownButtonFormField::Secenekler ds;
    // Used for the status list and the comparison list alike, so the entries of both need ID and
    // NAME.
    ds.dataItemValue = QStringLiteral("ID");
    ds.dataItemText = QStringLiteral("NAME");
    // The chosen ID arrives as text and is stored as a number; text that is not a number becomes
    // 0.
    auto *statu = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "STATU"),
                                                QevAlan::deger(Static::staticListe(), "MUSTERI_STATU_TURLERI"),
                                                [this](const QString &v) { m_filtre["STATU"] = v.toLongLong(); }, ds);
    statu->setObjectName(QStringLiteral("statu"));
    m_panelDuzen->addWidget(statu);
    ayracEkle();

    // 2. Balance with its comparison.
    auto *bakiyeSatiri = new QWidget;
    auto *bs = new QHBoxLayout(bakiyeSatiri);
    bs->setContentsMargins(0, 0, 0, 0);
    QwInputField::Secenekler bf;
    bf.value = QevAlan::duzMetin(m_filtre, "BAKIYE");
    bf.keyboardType = QwKlavyeTuru::OndalikSayi;
    bf.hintText = Static::getLangData("bakiye");
    bf.maxLength = QwInputField::sinirsiz;
    bf.contentPadding = kAlanBoslugu;
    bf.onChange = [this](const QString &v) {
        // A cleared field is read as "0", and an amount of 0 leaves the balance out of the search
        // whichever comparison is chosen.
        m_filtre["BAKIYE"] = Ortak::inputFormatMoney(v.isEmpty() ? QStringLiteral("0") : v);
    };
    auto *bakiye = new QwInputField(bf);
    bakiye->setObjectName(QStringLiteral("bakiye"));
    bs->addWidget(bakiye, 1);
    auto *op = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, "OPERATOR"),
                                             QevAlan::deger(Static::staticListe(), "ESITLIK_TURLERI"),
                                             [this](const QString &v) { m_filtre["OPERATOR"] = v.toLongLong(); }, ds);
    op->setObjectName(QStringLiteral("operator"));
    bs->addWidget(op, 1);
    m_panelDuzen->addWidget(bakiyeSatiri);
    ayracEkle();

    // 3. to 8. The special codes and the authority code, each with its picker.
    for (const KodAlani &k : kKodAlanlari) {
        // These fields need a controller, unlike the city and the town, because the picker has to
        // put the chosen code into the field later. The page owns it.
        auto *metin = new QwTextController(QString(), this);
        QwInputField::Secenekler f;
        f.controller = metin;
        f.maxLength = QwInputField::sinirsiz;
        f.contentPadding = kAlanBoslugu;
        if (k.no == 0)
            f.hintText = Static::getLangData("yetki_kodu");
        else
            f.hintText = Static::getLangData("ozel_kod") + (k.no > 1 ? QStringLiteral(" %1").arg(k.no) : QString());
        const std::string anahtar = k.anahtar;
        f.onChange = [this, anahtar](const QString &v) { m_filtre[anahtar] = toStd(v); };
        auto *sec = ikonButonu(QStringLiteral("%1Secici").arg(QLatin1String(k.nesne)), QStringLiteral("read_more"),
                               QwTema::anaRenk(), QString::fromUtf8("Listeden seç"));
        const QString ad = QString::fromLatin1(k.anahtar);
        const int no = k.no;
        // The name, number and controller are captured by value, as the loop's variables are gone
        // when the button is pressed.
        connect(sec, &QToolButton::clicked, this, [this, ad, no, metin] { [[maybe_unused]] auto t = kodSec(ad, no, metin); });
        f.suffix = sec;
        auto *alanK = new QwInputField(f);
        alanK->setObjectName(QLatin1String(k.nesne));
        m_panelDuzen->addWidget(alanK);
        ayracEkle();
    }

    // 9. and 10. City and town.
    for (const auto &[anahtar, nesne, ipucu] : {std::tuple{"SEHIR", "sehir", "sehir"}, std::tuple{"ILCE", "ilce", "ilce"}}) {
        QwInputField::Secenekler f;
        f.value = metinAlani(m_filtre, anahtar);
        f.hintText = Static::getLangData(ipucu);
        f.maxLength = QwInputField::sinirsiz;
        f.contentPadding = kAlanBoslugu;
        // C++17 does not let a lambda capture a structured binding, so the key is copied into a
        // variable of its own first.
        const std::string a = anahtar;
        f.onChange = [this, a](const QString &v) { m_filtre[a] = toStd(v); };
        auto *yer = new QwInputField(f);
        yer->setObjectName(QLatin1String(nesne));
        m_panelDuzen->addWidget(yer);
        ayracEkle();
    }
    m_panelDuzen->addStretch(1);
    m_panel->hide();
}

QCoro::Task<void> MusteriListePage::kodSec(QString anahtar, int no, QwTextController *metin)
{
    QPointer<MusteriListePage> ben(this);
    // The controller gets a guard of its own, apart from the page's, because both could disappear
    // while the picker is open.
    QPointer<QwTextController> metinGuard(metin);
    const BelgeKodFiltresi f = no == 0 ? BelgeKodFiltresi::cariFiltreYetkiKodu() : BelgeKodFiltresi::cariFiltreOzelKodu(no);
    const std::optional<QString> kod = co_await BelgeKodTanimlariPage::sec(this, f);
    // Closing the picker without a choice returns nothing and leaves the field and the filter as
    // they were.
    if (!ben || !kod)
        co_return;
    // The filter is written here directly, so it does not depend on setText making the field
    // report a change. No search starts yet; that waits for the apply button or another reload.
    m_filtre[toStd(anahtar)] = toStd(*kod);
    if (metinGuard)
        metinGuard->setText(*kod);
}

void MusteriListePage::filtrePaneliniAc()
{
    // Placed before showing, so the panel opens at the page's current size. The backdrop is raised
    // first and the panel second, which leaves the panel on top and the list covered.
    yerlestir();
    m_panelArka->show();
    m_panelArka->raise();
    m_panel->show();
    m_panel->raise();
}

void MusteriListePage::yerlestir()
{
    // The panel takes 85 percent of the width but at most 360: a page 400 wide gives 340, one 500
    // wide would give 425 and is held at 360.
    const int g = std::min(360, int(width() * 0.85));
    if (m_panel)
        m_panel->setGeometry(width() - g, 0, g, height());
    if (m_panelArka)
        m_panelArka->setGeometry(rect());
    if (m_onay)
        m_onay->move(width() - 72, height() - 72);
}

void MusteriListePage::resizeEvent(QResizeEvent *e)
{
    // The panel, its backdrop and the confirm button are in no layout, so they have to be moved by
    // hand at each change of size.
    QWidget::resizeEvent(e);
    yerlestir();
    if (m_onay)
        m_onay->raise();
}
