/*
 * Loads a report of uncounted items and shows it as expandable groups, from whose rows a count can
 * be started. sayilmayanUrunleriGetir sends m_filtre and the search text, sonuclariGoster puts the
 * reply into a new Rapor, and yenidenCiz replaces the list content. Entries are then made in
 * portions by dahaFazlaYap as the scroll bar nears its end. The filter dialog writes straight into
 * m_filtre and loads again when confirmed; sayimIslemi opens the counting page for one warehouse
 * row.
 */
#include "sayilmayanurunlerpage.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

// Entries made at a time: more than a window shows.
constexpr int kParca = 20;

QToolButton *ikonButonu(const QString &ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24), ipucu);
}

// The warehouse choice of the filter dialog, drawn with the filter's depoNr; a choice is
// written into the filter at once and the line drawn again with it.
void ambarKur(QPointer<SayilmayanUrunlerPage> sayfa, QwSelectBox *kutu)
{
    if (!sayfa)
        return;
    // Guarded, because the dialog and its box may be gone when a choice or the delayed redraw
    // arrives.
    const QPointer<QwSelectBox> k(kutu);
    kutu->yenidenKur(QStringLiteral("Ambar"), sayfa->depolar(), QevAlan::deger(sayfa->filtreHaritasi(), "depoNr"),
                     QStringLiteral("NR"), QStringLiteral("NAME"), [sayfa, k](const Json &nr) {
                         if (!sayfa || !k)
                             return;
                         sayfa->filtreHaritasi()["depoNr"] = nr;
                         // Not from inside the line's own callback.
                         QTimer::singleShot(0, k, [sayfa, k] { ambarKur(sayfa, k); });
                     });
}

} // namespace

// The rows of the last report and their groups, shared with the entries made from them,
// so an entry of a replaced report still reads what it was made from.
struct SayilmayanUrunlerPage::Rapor
{
    std::vector<Json> satirlar;
    // Refers to rows by their position in satirlar, so the two belong together and are replaced as
    // one.
    SayimBack::SayilmayanGruplar gruplar;
};

SayilmayanUrunlerPage::SayilmayanUrunlerPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_rapor(std::make_shared<Rapor>())
{
    setObjectName(QStringLiteral("SayilmayanUrunlerPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QevDateTime simdi = QevDateTime::now();
    m_filtre = Json::object();
    // The default range is the last 24 hours: tarih1 is this moment less 86400 seconds, tarih2 is
    // this moment. The microseconds are passed along separately because QDateTime keeps only
    // milliseconds.
    m_filtre["tarih1"] = toStd(SayimBack::filtreTarihi(
        QevDateTime::fromQDateTime(simdi.toQDateTime().addSecs(-86400), simdi.microsecond())));
    m_filtre["tarih2"] = toStd(SayimBack::filtreTarihi(simdi));
    m_filtre["depoNr"] = -1;
    m_filtre["tersIslem"] = 0;

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("sayilmayan_urunler"));
    m_gecmisButonu = ikonButonu(QStringLiteral("gecmisButonu"), QStringLiteral("watch_later"), Qt::white, QString::fromUtf8("Geçmiş sayımlar"));
    connect(m_gecmisButonu, &QToolButton::clicked, this, [this] {
        // When the page table yields no page, the tap does nothing.
        if (QWidget *sayfa = QwSayfaTablosu::sayfa(grupsuzListeSayfasi()))
            QevGorev::baslat(Ortak::navPush(this, sayfa));
    });
    // The button is placed only if the title bar is laid out by a QHBoxLayout; the stretch pushes
    // it to the right end.
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_gecmisButonu);
    }
    v->addWidget(baslik);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    // A search goes through the same request as the filter, which reads the text from m_aranan
    // itself.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(sayilmayanUrunleriGetir()); };
    s.iconItems << QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk(), 24), QwTema::anaRenk(),
                                    QStringLiteral("filtre"), Static::getLangData("filtre")};
    s.onIconItem = [this](const QString &id) {
        if (id == QLatin1String("filtre"))
            QevGorev::baslat(filtre());
    };
    s.card = true;
    s.bottomMargin = 0;
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    m_liste = new QScrollArea;
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setWidgetResizable(true);
    connect(m_liste->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int deger) {
        // The next portion is made 200 pixels before the end, so that scrolling does not stop at
        // the last entry made.
        if (deger >= m_liste->verticalScrollBar()->maximum() - 200)
            dahaFazlaYap();
    });
    v->addWidget(m_liste, 1);
    // Sets up the empty content and its layout before the first report, so m_icerik and m_duzen
    // exist from here on.
    yenidenCiz();

    QevGorev::baslat(sayilmayanUrunleriGetir());
    depolariGetir();
}

SayilmayanUrunlerPage::~SayilmayanUrunlerPage() = default;

// The reference points into m_rapor and must not be kept across sonuclariGoster, which replaces
// the report.
const std::vector<SayimBack::SayilmayanGrup> &SayilmayanUrunlerPage::gruplar() const { return m_rapor->gruplar.gruplar; }

void SayilmayanUrunlerPage::depolariGetir()
{
    // Emptied first, so a failed read leaves no warehouses to choose from, not an old list.
    m_depolar = Json::array();
    const auto satirlar = BllDepo().getAll();
    if (!satirlar)
        return;
    for (const Json &d : *satirlar)
        m_depolar.push_back(d);
}

QCoro::Task<void> SayilmayanUrunlerPage::sayilmayanUrunleriGetir()
{
    QPointer<SayilmayanUrunlerPage> self(this);
    Json form = Json::object();
    form["tarih1"] = QevAlan::deger(m_filtre, "tarih1");
    form["tarih2"] = QevAlan::deger(m_filtre, "tarih2");
    // Sent as text, although the filter starts with numbers: -1 goes out as "-1".
    form["depoNr"] = toStd(QevAlan::duzMetin(m_filtre, "depoNr"));
    form["tersIslem"] = toStd(QevAlan::duzMetin(m_filtre, "tersIslem"));
    form["aranan"] = toStd(m_aranan->text());
    // A share of its own keeps the QevHttp alive through the wait even if the page is closed
    // meanwhile.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Raporlar/SayilmayanUrunlerListesi"), form);
    IslemSonucu sonuc = co_await std::move(istek);
    // Nothing of the page may be touched after the wait before this check, the signal included.
    if (!self)
        co_return;
    // Any other reply leaves the report on the screen as it was, and yuklendi is sent all the
    // same.
    if (sonuc.SonucJSON.is_array()) {
        std::vector<Json> satirlar;
        satirlar.reserve(sonuc.SonucJSON.size());
        // The rows are moved out, not copied, which is why sonuc is not const and its array is of
        // no use afterwards.
        for (Json &r : sonuc.SonucJSON)
            satirlar.push_back(std::move(r));
        sonuclariGoster(std::move(satirlar));
    }
    Q_EMIT yuklendi();
}

void SayilmayanUrunlerPage::sonuclariGoster(std::vector<Json> satirlar)
{
    auto rapor = std::make_shared<Rapor>();
    rapor->satirlar = std::move(satirlar);
    // Grouped only after the rows have reached their final place in the new report. The exchange
    // below then makes it current before yenidenCiz runs, since the redraw reads the groups
    // through m_rapor.
    rapor->gruplar = SayimBack::sayilmayanlariGrupla(rapor->satirlar);
    // The report shown before is let go once the new one is on the screen.
    QTimer::singleShot(0, this, [eski = std::exchange(m_rapor, std::move(rapor))]() mutable { eski.reset(); });
    yenidenCiz();
}

void SayilmayanUrunlerPage::yenidenCiz()
{
    // These are plain pointers to widgets of the old content, which setWidget deletes below; they
    // must be dropped before that. An empty list also makes dahaFazlaYap start again from group 0.
    m_girdiler.clear();
    m_icerik = new QWidget;
    m_icerik->setObjectName(QStringLiteral("girdiler"));
    m_duzen = new QVBoxLayout(m_icerik);
    m_duzen->setContentsMargins(0, 0, 0, 0);
    m_duzen->setSpacing(0);
    // The stretch stays the last item and holds a short list at the top; girdiYap inserts in front
    // of it.
    m_duzen->addStretch(1);
    // The old entries go with the old content.
    m_liste->setWidget(m_icerik);
    dahaFazlaYap();
}

// Makes up to kParca further entries, going on from the number already made. With 45 groups the
// calls bring the list to 20, 40 and 45, and further calls add nothing.
void SayilmayanUrunlerPage::dahaFazlaYap()
{
    const int toplam = int(gruplar().size());
    const int son = qMin(toplam, int(m_girdiler.size()) + kParca);
    while (int(m_girdiler.size()) < son)
        girdiYap(int(m_girdiler.size()));
}

// Gives the entry of group i, making those before it as well, because entry and group share the
// same index. With 20 made, asking for 49 makes 20 to 49; an index outside the groups gives null.
QwAcilirSatir *SayilmayanUrunlerPage::girdi(int i)
{
    if (i < 0 || i >= int(gruplar().size()))
        return nullptr;
    while (int(m_girdiler.size()) <= i)
        girdiYap(int(m_girdiler.size()));
    return m_girdiler[size_t(i)];
}

// Must be called with i equal to the number of entries made so far, as the new one goes to the end
// of both the layout and m_girdiler. An i outside the groups is not checked here.
QwAcilirSatir *SayilmayanUrunlerPage::girdiYap(int i)
{
    const SayimBack::SayilmayanGrup &g = gruplar()[size_t(i)];
    auto *baslik = new QWidget;
    auto *bv = new QVBoxLayout(baslik);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(2);
    auto *ust = new QLabel(SayimBack::grupBasligi(g));
    ust->setObjectName(QStringLiteral("baslik"));
    bv->addWidget(ust);
    auto *alt = new QLabel(SayimBack::grupAltBasligi(g));
    alt->setObjectName(QStringLiteral("altBaslik"));
    QPalette koyuKirmizi = alt->palette();
    koyuKirmizi.setColor(QPalette::WindowText, QColor(0xB7, 0x1C, 0x1C));
    alt->setPalette(koyuKirmizi);
    bv->addWidget(alt);
    // Thousands of entries may be made while scrolling: the arrow's picture is drawn once
    // and the divider takes no style sheet.
    static const QPixmap ok = QwEkranIkonu::ikon(QStringLiteral("expand"), QColor(0x42, 0x42, 0x42), 20).pixmap(20, 20);
    auto *okEtiketi = new QLabel;
    okEtiketi->setPixmap(ok);
    QwAcilirSatir::Secenekler s;
    s.title = baslik;
    s.trailing = okEtiketi;
    // Handed over as a function, so the warehouse rows are built when the entry asks for them and
    // not along with its header.
    s.content = [this, i] { return satirlarYap(i); };
    auto *girdi = new QwAcilirSatir(std::move(s));
    girdi->setObjectName(QStringLiteral("girdi%1").arg(i));
    auto *ayrac = new QFrame(girdi);
    ayrac->setFrameShape(QFrame::HLine);
    ayrac->setFrameShadow(QFrame::Plain);
    QPalette gri = ayrac->palette();
    gri.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    ayrac->setPalette(gri);
    // Added to the entry's own layout, so the line is deleted and moved together with the entry.
    girdi->layout()->addWidget(ayrac);
    // The place just before the stretch: with three entries the layout counts 4 items and the new
    // one goes in at 3.
    m_duzen->insertWidget(m_duzen->count() - 1, girdi);
    m_girdiler.push_back(girdi);
    return girdi;
}

// Builds one line per warehouse row of group i, each with a count button, the warehouse name and
// the amount on hand.
QWidget *SayilmayanUrunlerPage::satirlarYap(int i)
{
    const std::shared_ptr<Rapor> rapor = m_rapor;
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(16, 0, 8, 4);
    v->setSpacing(2);
    // The group yields positions, not rows; each has to be looked up in satirlar of the same
    // report.
    for (int yer : rapor->gruplar.satirlari(rapor->gruplar.gruplar[size_t(i)])) {
        const Json &r = rapor->satirlar[size_t(yer)];
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("depoSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        auto *say = ikonButonu(QStringLiteral("sayButonu"), QStringLiteral("check_circle"), QwTema::anaRenk(), QString::fromUtf8("Say"));
        say->setText(QStringLiteral("Say"));
        say->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Captures the report and the position, not the reference r, which would not keep the row
        // alive until the tap.
        connect(say, &QToolButton::clicked, this, [this, rapor, yer] { QevGorev::baslat(sayimIslemi(rapor->satirlar[size_t(yer)])); });
        h->addWidget(say);
        auto *depo = new QLabel(QevAlan::duzMetin(r, "WAREHOUSE_NAME"));
        depo->setObjectName(QStringLiteral("depoAdi"));
        h->addWidget(depo, 1);
        auto *eldeki = new QLabel(Ortak::formatMoney(Ortak::inputFormatMoney(QevAlan::deger(r, "ONHAND"))) +
                                  QStringLiteral("  (AT)"));
        eldeki->setObjectName(QStringLiteral("eldeki"));
        QFont f = eldeki->font();
        f.setBold(true);
        eldeki->setFont(f);
        h->addWidget(eldeki);
        v->addWidget(satir);
    }
    return w;
}

// Opens the counting page for one row. The row is taken by value, so the coroutine owns its copy
// whatever becomes of the report.
QCoro::Task<void> SayilmayanUrunlerPage::sayimIslemi(Json satir)
{
    Json a = Json::object();
    // A reference or warehouse number that cannot be read is passed as -1, and the page is opened
    // regardless.
    a["sayimListesi"] = QevAlan::tamKismiMetinDahil(satir, "LOGICALREF").value_or(-1);
    a["depo"] = QevAlan::tamKismiMetinDahil(satir, "WAREHOUSE_NR").value_or(-1);
    QWidget *sayfa = QwSayfaTablosu::sayfa(sayimSayfasi(), a);
    // Without a page there is nothing to push, so the user gets the general error message instead.
    if (!sayfa) {
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    co_await Ortak::navPush(this, sayfa);
}

// Shows the filter dialog and loads the report again if it is confirmed. The fields write into
// m_filtre as they change, so closing the dialog another way skips the load but keeps the changes,
// and the next search sends them.
QCoro::Task<void> SayilmayanUrunlerPage::filtre()
{
    QPointer<SayilmayanUrunlerPage> self(this);
    auto *pencere = new QWidget;
    pencere->setObjectName(QStringLiteral("filtrePenceresi"));
    pencere->setMinimumWidth(360);
    auto *v = new QVBoxLayout(pencere);
    v->setContentsMargins(12, 8, 12, 12);
    v->setSpacing(10);
    auto *ust = new QHBoxLayout;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::kTuruncu, 24).pixmap(24, 24));
    ust->addWidget(ikon);
    auto *baslik = new QLabel(Static::getLangData("filtre"));
    baslik->setAlignment(Qt::AlignCenter);
    QFont kalin = baslik->font();
    kalin.setBold(true);
    baslik->setFont(kalin);
    ust->addWidget(baslik, 1);
    QToolButton *onay = ikonButonu(QStringLiteral("filtreOnay"), QStringLiteral("check_circle"), QwTema::anaRenk(), QString::fromUtf8("Uygula"));
    connect(onay, &QToolButton::clicked, pencere, [pencere] {
        // Closing with true is the answer that the wait at the end takes as confirmation.
        if (QwModalRoute *r = QwModalRoute::of(pencere))
            r->kapat(true);
    });
    ust->addWidget(onay);
    v->addLayout(ust);

    const QPointer<SayilmayanUrunlerPage> sayfa(this);
    auto tarihAlani = [sayfa](const char *baslikMetni, const char *anahtar) {
        // The key is copied into a string that the callback owns, as it runs long after tarihAlani
        // has returned.
        const std::string alan = anahtar;
        return QwDateTime::gunAlani(QString::fromUtf8(baslikMetni), QevAlan::gunYoksaBugun(sayfa->m_filtre, anahtar),
                                    [sayfa, alan](const QDateTime &t) {
                                        if (sayfa)
                                            sayfa->m_filtre[alan] = toStd(SayimBack::filtreTarihi(t));
                                    });
    };
    QwDateTime *baslangic = tarihAlani("Başlangıç Tarihi", "tarih1");
    baslangic->setObjectName(QStringLiteral("baslangicTarihi"));
    v->addWidget(baslangic);
    QwDateTime *bitis = tarihAlani("Bitiş Tarihi", "tarih2");
    bitis->setObjectName(QStringLiteral("bitisTarihi"));
    v->addWidget(bitis);

    // Made empty and without a callback; ambarKur fills in both, the same way it does after each
    // choice.
    auto *ambar = new QwSelectBox(QStringLiteral("Ambar"), Json::array(), Json(), QStringLiteral("NR"),
                                  QStringLiteral("NAME"), {});
    ambar->setObjectName(QStringLiteral("ambarSecimi"));
    ambarKur(this, ambar);
    v->addWidget(ambar);

    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, pencere, true);
    const Json sonuc = co_await std::move(modal);
    // Goes on only if the page still exists and the dialog was closed by the confirm button; any
    // other result ends here without a request.
    if (!self || sonuc != Json(true))
        co_return;
    auto rapor = sayilmayanUrunleriGetir();
    co_await std::move(rapor);
}
