/*
 * Shows a customer's recent movements or orders as a list of tiles and returns the rows that were
 * given a quantity. A change of tab, date or search text starts sonIslemleriGetir, whose reply
 * replaces m_satirlar and then the tiles. Tile i in m_kutular belongs to row i in m_satirlar, and
 * chip d of a tile to line d of that row's DETAILS; the callbacks carry only these indexes, so
 * both sides must change together. Typed quantities and tapped chips are written straight into the
 * rows, where onayla collects them.
 */
#include "musterisonislemlerpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "musterisonislemlerback.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include "ui/qwtema.h"

namespace {

// The quantity as the field shows it.
QString miktarMetni(const Json &satir)
{
    const double m = QevAlan::ondalikMetinDahil(satir, "EKLENEN_MIKTAR").value_or(0.0);
    // Up to 15 significant digits, without trailing zeros: 2.0 is shown as "2" and 1.5 as "1.5".
    return QString::number(m, 'g', 15);
}

// A past line's date on its chip: "dd/MM/yy"; nothing for an unreadable one.
QString kisaTarih(const Json &detay)
{
    const std::optional<std::string> t = QevAlan::metin(detay, "DATE_");
    if (!t)
        return QString();
    const std::optional<QevDateTime> an = QevDateTime::fromIso(*t);
    return an ? an->date().toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

// Builds the screen from top to bottom and then starts the first load. The range has to be set
// before the date fields, which show it, and both tabs must exist before sekmeleriCiz looks for
// their lines.
MusteriSonIslemlerPage::MusteriSonIslemlerPage(qint64 cariRef, QDateTime simdi, QWidget *parent)
    : QWidget(parent), m_cari(cariRef), m_back(std::make_unique<MusteriSonIslemlerBack>())
{
    setObjectName(QStringLiteral("MusteriSonIslemlerPage"));
    setMinimumSize(420, 560);
    m_tarih2 = simdi.isValid() ? simdi : QDateTime::currentDateTime();
    // The start is counted back from m_tarih2, so the end must be settled first; a given `simdi`
    // fixes the whole range.
    m_tarih1 = m_tarih2.addSecs(-aralikSaniye);

    auto *dis = QwUI::beyazSayfa(this);

    auto *cubuk = new QWidget;
    cubuk->setObjectName(QStringLiteral("baslikCubugu"));
    cubuk->setAutoFillBackground(true);
    cubuk->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *yatay = new QHBoxLayout(cubuk);
    yatay->setContentsMargins(16, 8, 8, 8);
    yatay->addWidget(QwUI::etiket(QStringLiteral("baslik"), Static::getLangData("son_islemler"),
                                  QStringLiteral("color:white;font-size:15px;font-weight:600;")),
                     1);
    m_onay = QwUI::ikonDugmesi(QStringLiteral("onayButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white),
                               Static::getLangData("tamam"));
    connect(m_onay, &QToolButton::clicked, this, [this] { onayla(); });
    yatay->addWidget(m_onay);
    dis->addWidget(cubuk);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler ara;
    ara.controller = m_aranan;
    // The search callback holds a guarded pointer, so a submit that comes after the page is gone
    // does nothing.
    QPointer<MusteriSonIslemlerPage> ben(this);
    ara.onSubmit = [ben](const QString &metin) {
        if (ben)
            [[maybe_unused]] auto t = ben->sonIslemleriGetir(metin);
    };
    m_arama = new QwSearchBar(ara);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    auto *tarihler = new QHBoxLayout;
    tarihler->setContentsMargins(8, 4, 8, 4);
    auto tarihAlani = [this](bool baslangic) {
        QwDateTime::Secenekler s;
        s.date = (baslangic ? m_tarih1 : m_tarih2).date();
        s.icon = QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QwTema::anaRenk());
        // `baslangic` is captured by value because the field calls back long after this lambda has
        // returned. Only an input that holds a QDateTime changes the range; its other forms are
        // ignored.
        s.onChange = [this, baslangic](const QwTarihGirdisi &g) {
            if (const QDateTime *t = std::get_if<QDateTime>(&g))
                tarihDegistir(baslangic, *t);
        };
        auto *alan = new QwDateTime(s);
        alan->setObjectName(baslangic ? QStringLiteral("baslangicTarihi") : QStringLiteral("bitisTarihi"));
        return alan;
    };
    m_bas = tarihAlani(true);
    m_bit = tarihAlani(false);
    tarihler->addWidget(m_bas, 1);
    tarihler->addWidget(m_bit, 1);
    dis->addLayout(tarihler);

    auto *sekmeler = new QHBoxLayout;
    sekmeler->setContentsMargins(8, 0, 8, 0);
    auto sekmeYap = [this, sekmeler](int tur, const QString &ad, const QString &etiket) {
        auto *s = new QwDokunmaAlani([this, tur] { fisTuruDegistir(tur); });
        s->setObjectName(ad);
        auto *l = new QVBoxLayout(s);
        l->setContentsMargins(4, 8, 4, 0);
        l->setSpacing(6);
        auto *yazi = new QLabel(etiket);
        yazi->setAlignment(Qt::AlignCenter);
        yazi->setStyleSheet(QStringLiteral("font-weight:bold;"));
        l->addWidget(yazi);
        auto *cizgi = new QFrame;
        // sekmeleriCiz finds the line by this name. The name is needed because the tab's QLabel is
        // a QFrame too, so a search by type alone could return the text.
        cizgi->setObjectName(QStringLiteral("cizgi"));
        cizgi->setFixedHeight(2);
        // The line's colour is set through its palette, and a plain child widget paints that
        // background only with this flag on.
        cizgi->setAutoFillBackground(true);
        l->addWidget(cizgi);
        sekmeler->addWidget(s, 1);
        return s;
    };
    m_sekme5 = sekmeYap(5, QStringLiteral("sonHareketlerSekmesi"), QStringLiteral("Son Hareketler"));
    m_sekme7 = sekmeYap(7, QStringLiteral("sonSiparislerSekmesi"), QString::fromUtf8("Son Siparişler"));
    dis->addLayout(sekmeler);
    sekmeleriCiz();

    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);

    // A QCoro task starts at once and goes on when its Task object is dropped. This call therefore
    // comes last, as it reads the kind and the dates before its first wait.
    [[maybe_unused]] auto t = sonIslemleriGetir();
}

MusteriSonIslemlerPage::~MusteriSonIslemlerPage() = default;

MusteriSonIslemlerPage *MusteriSonIslemlerPage::argumanlardan(const Json &a)
{
    // Without a readable "cariRef" the page opens with customer -1.
    return new MusteriSonIslemlerPage(QevAlan::tamSayiMetinDahil(a, "cariRef").value_or(-1));
}

// Kind 7 gives the orders tab; any other number gives the movements tab.
QwDokunmaAlani *MusteriSonIslemlerPage::sekme(int tur) const { return tur == 7 ? m_sekme7 : m_sekme5; }

QwAcilirSatir *MusteriSonIslemlerPage::kutu(size_t satir) const
{
    return satir < m_kutular.size() ? m_kutular[satir].satir.data() : nullptr;
}

QwInputField *MusteriSonIslemlerPage::miktarAlani(size_t satir) const
{
    return satir < m_kutular.size() ? m_kutular[satir].miktar.data() : nullptr;
}

// The list is empty for an index past the end, and also for a tile whose lines have not been built
// yet, since getDetaylar is what adds the chips.
std::vector<QwDokunmaAlani *> MusteriSonIslemlerPage::cipler(size_t satir) const
{
    std::vector<QwDokunmaAlani *> c;
    if (satir < m_kutular.size())
        for (const auto &p : m_kutular[satir].cipler)
            c.push_back(p.data());
    return c;
}

// Loads the list for the current kind, customer and range. Several loads may be under way at once:
// each takes its own number from m_istek, and only the holder of the latest number may replace the
// rows. If a tab change starts load 2 while load 1 is waiting, load 1 finds 1 != 2 and is dropped,
// whichever reply comes first.
QCoro::Task<void> MusteriSonIslemlerPage::sonIslemleriGetir(QString aranan)
{
    // Taken before the wait, because the page can be closed meanwhile; after it, no member may be
    // touched until this pointer has been checked.
    QPointer<MusteriSonIslemlerPage> self(this);
    const quint64 no = ++m_istek;
    ++m_bekleyen;
    auto istek = m_back->sonIslemleriGetir(m_tur, m_cari, aranan, m_tarih1, m_tarih2);
    std::optional<Json> gelen = co_await std::move(istek);
    if (!self)
        co_return;
    // Both counters move for failed and overtaken loads too, so m_bekleyen gets back to its
    // earlier value however a load ends.
    --m_bekleyen;
    ++m_yuklemeler;
    // A failed load leaves the list as it was; a load overtaken by a newer one (another
    // tab, date or search asked meanwhile) is not shown over it.
    if (!gelen || no != m_istek)
        co_return;
    // The new rows start with quantity 0.0, so what was typed on the old list goes with it. The
    // tiles are remade right after, with no wait between, because their indexes must fit the new
    // rows.
    m_satirlar = MusteriSonIslemlerBack::satirlariHazirla(std::move(*gelen));
    listeyiCiz();
    yenile();
}

// The kind is stored first: the tab lines and the form of the new load are both made from m_tur.
void MusteriSonIslemlerPage::fisTuruDegistir(int tur)
{
    m_tur = tur;
    sekmeleriCiz();
    yenile();
    [[maybe_unused]] auto t = sonIslemleriGetir();
}

// Serves both ends of the range. The member is changed before the load starts, since the call is
// handed copies of the two dates.
void MusteriSonIslemlerPage::tarihDegistir(bool baslangic, const QDateTime &tarih)
{
    (baslangic ? m_tarih1 : m_tarih2) = tarih;
    (baslangic ? m_bas : m_bit)->setDate(tarih.date());
    yenile();
    [[maybe_unused]] auto t = sonIslemleriGetir();
}

void MusteriSonIslemlerPage::onayla()
{
    const Json sonuc = MusteriSonIslemlerBack::secilenler(m_satirlar);
    // The rows go to the modal route when the page stands in one, otherwise to the navigator; with
    // neither, nothing is closed. The result is an empty array when no row has a quantity above 0.
    if (QwModalRoute *r = QwModalRoute::of(this)) {
        r->kapat(sonuc);
        return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop(sonuc);
}

void MusteriSonIslemlerPage::yenile()
{
    // The search field is made again with every redraw: what was typed goes.
    m_aranan->clear();
}

void MusteriSonIslemlerPage::sekmeleriCiz()
{
    for (int tur : {5, 7}) {
        // The current kind's tab is underlined with a blue line.
        auto *cizgi = sekme(tur)->findChild<QFrame *>(QStringLiteral("cizgi"));
        QPalette p = cizgi->palette();
        p.setColor(QPalette::Window, tur == m_tur ? QColor(0x21, 0x96, 0xF3) : QColor(Qt::transparent));
        cizgi->setPalette(p);
        // The same state is kept as a property, so it can be read from the widget without
        // comparing colours.
        cizgi->setProperty("secili", tur == m_tur);
    }
}

void MusteriSonIslemlerPage::listeyiCiz()
{
    // One fresh entry per row, made before the tiles: kutuYap keeps a reference into this vector
    // while it fills the entry, so it must not grow during the loop.
    m_kutular.assign(m_satirlar.size(), Kutu{});
    auto *icerik = new QWidget;
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(0, 0, 0, 0);
    kolon->setSpacing(0);
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        kolon->addWidget(kutuYap(i));
        kolon->addWidget(QwUI::ayrac());
    }
    // The column is put in place only when it is complete.
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// Makes the tile of row i: name and unit as the title, the quantity field at the end, and the past
// lines as its content.
QWidget *MusteriSonIslemlerPage::kutuYap(size_t i)
{
    const Json &s = m_satirlar[i];
    Kutu &k = m_kutular[i];

    auto *baslik = new QWidget;
    auto *metinler = new QVBoxLayout(baslik);
    metinler->setContentsMargins(0, 0, 0, 0);
    metinler->setSpacing(2);
    QLabel *ad = QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(s, "NAME").trimmed());
    // Limits a long name to the height of two text lines plus 2 pixels: with a line spacing of 16
    // that is 34.
    ad->setMaximumHeight(ad->fontMetrics().lineSpacing() * 2 + 2);
    metinler->addWidget(ad);
    metinler->addWidget(QwUI::etiket(QStringLiteral("birim"), QevAlan::duzMetin(s, "UNITLINE_NAME"),
                                     QStringLiteral("color:#757575;")));

    // The title widget owns the controller, so it goes away with the tile.
    k.metin = new QwTextController(miktarMetni(s), baslik);
    QwInputField::Secenekler m;
    m.controller = k.metin;
    m.labeltext = Static::getLangData("miktar");
    m.keyboardType = QwKlavyeTuru::OndalikSayi;
    m.textAlign = Qt::AlignCenter;
    m.selectAll = true;
    m.contentPadding = 8;
    m.onChange = [this, i](const QString &metin) {
        // The index is checked because the field's callback may outlive the row it was made for,
        // when a newer list is shorter.
        if (i < m_satirlar.size())
            m_satirlar[i]["EKLENEN_MIKTAR"] = MusteriSonIslemlerBack::miktarOku(metin);
    };
    k.miktar = new QwInputField(m);
    k.miktar->setObjectName(QStringLiteral("miktar"));
    k.miktar->setFixedWidth(75);

    QwAcilirSatir::Secenekler a;
    a.title = baslik;
    a.trailing = k.miktar;
    // Passed as a function, so the chips are made when the tile asks for them and not for every
    // row while the list is drawn.
    a.content = [this, i] { return getDetaylar(i); };
    k.satir = new QwAcilirSatir(a);
    k.satir->setObjectName(QStringLiteral("satir%1").arg(i));
    return k.satir;
}

// Builds the strip of past lines for row i, one chip per line. A stale index, a missing right to
// see the last sale prices or a row without a DETAILS list gives an empty widget under the same
// object name.
QWidget *MusteriSonIslemlerPage::getDetaylar(size_t i)
{
    auto *bos = new QWidget;
    bos->setObjectName(QStringLiteral("detaylar"));
    if (i >= m_satirlar.size() || !Yetki::hakVar("MALZEME_YETKI", "SON_SATIS_FIYATLARI"))
        return bos;
    Json &s = m_satirlar[i];
    // Sorts the lines inside m_satirlar itself, before the chips are made: a chip knows only its
    // position d, and detaySec later uses it on this same order. SELECTED sits in the line and
    // moves with it.
    MusteriSonIslemlerBack::detaylariSirala(s, QDateTime::currentDateTime());
    const Json &detaylar = QevAlan::deger(s, "DETAILS");
    if (!detaylar.is_array())
        return bos;
    const size_t sinir =
        size_t(std::max<qint64>(0, QevAlan::sistemAyariTamSayi("ALIS_SATIS_FIYAT_LIMIT", 20)));
    auto *bant = new QWidget;
    auto *yatay = new QHBoxLayout(bant);
    yatay->setContentsMargins(8, 4, 8, 8);
    yatay->setSpacing(6);
    Kutu &k = m_kutular[i];
    // The content may be asked for again, and chips of an earlier strip would shift the positions
    // of the new ones.
    k.cipler.clear();
    for (size_t d = 0; d < detaylar.size() && d < sinir; ++d) {
        const Json &detay = detaylar[d];
        auto *cip = new QwDokunmaAlani([this, i, d] { detayaDokun(i, d); });
        cip->setObjectName(QStringLiteral("cip%1").arg(d));
        auto *kolon = new QVBoxLayout(cip);
        kolon->setContentsMargins(10, 4, 10, 4);
        kolon->setSpacing(0);
        // The label shows rich text, so the server's values are escaped here, before the
        // discount's own markup is added; escaping afterwards would show the tags as text.
        QString ust = (QevAlan::duzMetin(detay, "AMOUNT") + QStringLiteral(" x ")
                       + Ortak::formatMoney(QevAlan::ondalikMetinDahil(detay, "PRICE").value_or(0.0))
                       + QLatin1Char(' ') + QevAlan::duzMetin(detay, "DOVIZ"))
                          .toHtmlEscaped();
        const double iskonto = QevAlan::ondalikMetinDahil(detay, "DISCOUNT").value_or(0.0);
        if (iskonto > 0)
            ust += QStringLiteral("<span style=\"color:orange;white-space:pre;\">   %%1</span>")
                       .arg(QString::number(std::ceil(iskonto), 'f', 0));
        auto *ustEtiket = new QLabel(ust);
        ustEtiket->setObjectName(QStringLiteral("fiyat"));
        ustEtiket->setTextFormat(Qt::RichText);
        ustEtiket->setStyleSheet(QStringLiteral("color:white;font-size:12px;"));
        kolon->addWidget(ustEtiket);
        auto *altEtiket = new QLabel(kisaTarih(detay));
        altEtiket->setObjectName(QStringLiteral("tarih"));
        altEtiket->setStyleSheet(QStringLiteral("color:white;font-size:11px;"));
        kolon->addWidget(altEtiket);
        cipiBoya(cip, detay);
        yatay->addWidget(cip);
        k.cipler.emplace_back(cip);
    }
    yatay->addStretch(1);
    auto *kaydir = new QScrollArea;
    kaydir->setObjectName(QStringLiteral("detaylar"));
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidgetResizable(true);
    kaydir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kaydir->setWidget(bant);
    // The height comes from the finished chips, so it is read after the last one has been added.
    kaydir->setFixedHeight(bant->sizeHint().height() + 16);
    // The placeholder has no parent and is not returned on this path, so it has to be deleted
    // here.
    delete bos;
    return kaydir;
}

void MusteriSonIslemlerPage::cipiBoya(QwDokunmaAlani *cip, const Json &detay) const
{
    const bool secili = QevAlan::bayrakSayiDahil(detay, "SELECTED").value_or(false);
    cip->setProperty("secili", secili);
    cip->setStyleSheet(QStringLiteral("QwDokunmaAlani{background:%1;border-radius:14px;}")
                           .arg(secili ? QwTema::anaRenk().name() : QStringLiteral("#424242")));
}

// Handles a tap on a chip: detaySec changes the row, then the chips and the quantity field are
// brought into line with it.
void MusteriSonIslemlerPage::detayaDokun(size_t satir, size_t detay)
{
    if (satir >= m_satirlar.size() || satir >= m_kutular.size())
        return;
    Json &s = m_satirlar[satir];
    MusteriSonIslemlerBack::detaySec(s, detay);
    Kutu &k = m_kutular[satir];
    const Json &detaylar = QevAlan::deger(s, "DETAILS");
    // The strip may hold fewer chips than DETAILS has lines because of the limit, so the loop runs
    // over the chips. Each one is repainted from its own line.
    for (size_t d = 0; d < k.cipler.size(); ++d)
        if (k.cipler[d] && detaylar.is_array() && d < detaylar.size())
            cipiBoya(k.cipler[d], detaylar[d]);
    const QString miktar = miktarMetni(s);
    // The text is replaced only when its number differs from the row's. From "0", selecting a line
    // makes the row 1.0 and the field "1"; a typed quantity that still has the same value keeps
    // the form in which it was typed.
    if (k.metin && QevAlan::ondalikMetinDahil(s, "EKLENEN_MIKTAR").value_or(0.0)
                       != MusteriSonIslemlerBack::miktarOku(k.metin->text()))
        k.metin->setText(miktar);
    yenile();
}
