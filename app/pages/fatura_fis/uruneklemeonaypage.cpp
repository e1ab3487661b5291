/*
 * Lets the user narrow an item's variants by property values and enter a quantity for each, then
 * hands back the rows with a quantity. Three independent requests fill the properties, the
 * variants and the rows linking variants to values. The variants stay in m_varyantlar together
 * with their entered quantities, while m_gosterilen holds the indexes of those on screen, so a row
 * number on the page must go through it. Choosing a value runs degerSec, then the filter, then a
 * redraw. onayla looks only at the shown variants and closes the window with those whose quantity
 * is above 0.
 */
#include "uruneklemeonaypage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "satirpenceresi.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwekranikonu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A value's reference as a whole number (the server sends it as text or as a number).
std::optional<qint64> referans(const Json &map, const char *ad) { return QevAlan::tamSayiMetinDahil(map, ad); }

// A missing or unreadable quantity counts as 0, which means the variant is not chosen.
double girilenMiktar(const Json &varyant) { return QevAlan::ondalikMetinDahil(varyant, "GIRILEN_MIKTAR").value_or(0.0); }

// The list under SonucJSON; an empty list for a failed or empty answer.
Json liste(const IslemSonucu &s) { return s.SonucJSON.is_array() ? s.SonucJSON : Json::array(); }

// Empties a layout before it is drawn again. takeAt hands each item to the caller, so the widgets
// have to be disposed of here as well.
void temizle(QLayout *duzen)
{
    while (QLayoutItem *o = duzen->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            // Out of the tree at once: only the rows drawn now are found on the page.
            w->hide();
            w->setParent(nullptr);
            // Deletion has to wait: a click on a chip leads through degerSec to a redraw that
            // removes that same chip while its clicked signal is still being handled.
            w->deleteLater();
        } else if (QLayout *l = o->layout()) {
            temizle(l);
            delete l;
        }
        delete o;
    }
}

} // namespace

UrunEklemeOnayPage::UrunEklemeOnayPage(const Json &urun, bool tekSecim, QWidget *parent)
    : QWidget(parent), m_urun(urun), m_tekSecim(tekSecim), m_http(std::make_unique<QevHttp>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("UrunEklemeOnayPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(380, 480);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 12);
    dis->setSpacing(6);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QevAlan::duzMetin(urun, "NAME")));

    m_ozellikAlani = new QWidget;
    m_ozellikAlani->setObjectName(QStringLiteral("ozellikPaneli"));
    m_ozellikDuzeni = new QVBoxLayout(m_ozellikAlani);
    m_ozellikDuzeni->setContentsMargins(12, 4, 12, 4);
    dis->addWidget(m_ozellikAlani);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("varyantCubugu"));
    auto *barDuzen = new QHBoxLayout(bar);
    barDuzen->setContentsMargins(12, 0, 8, 0);
    auto *barBaslik = new QLabel(Static::getLangData("bulunan_varyantlar"));
    barBaslik->setObjectName(QStringLiteral("bulunanVaryantlar"));
    barBaslik->setStyleSheet(QStringLiteral("font-weight:600;"));
    barDuzen->addWidget(barBaslik, 1);
    m_stokButonu = new QToolButton;
    m_stokButonu->setObjectName(QStringLiteral("stoktakilerButonu"));
    m_stokButonu->setText(QStringLiteral("Stoktakiler"));
    // Lets a click move the focus to the button, so a quantity field being edited can lose it and
    // store its text.
    m_stokButonu->setFocusPolicy(Qt::StrongFocus);
    connect(m_stokButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = stoktakileriDegistir(); });
    barDuzen->addWidget(m_stokButonu);
    m_panelButonu = new QToolButton;
    m_panelButonu->setObjectName(QStringLiteral("panelButonu"));
    m_panelButonu->setToolTip(QString::fromUtf8("Ayrıntılar"));
    m_panelButonu->setFocusPolicy(Qt::StrongFocus);
    m_panelButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("expand"), ana, 22));
    connect(m_panelButonu, &QToolButton::clicked, this, [this] { panelDegistir(); });
    barDuzen->addWidget(m_panelButonu);
    dis->addWidget(bar);

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_varyantDuzeni = new QVBoxLayout(icerik);
    m_varyantDuzeni->setContentsMargins(12, 0, 12, 0);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(12, 0, 12, 0);
    alt->addStretch(1);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    onay->setFocusPolicy(Qt::StrongFocus);
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    alt->addWidget(onay);
    dis->addLayout(alt);

    // Both parts are drawn empty first. ozellikleriCiz also styles m_stokButonu, so it can't be
    // called before that button exists.
    ozellikleriCiz();
    varyantlariCiz();
    // The three answers are asked for together; each shows itself when it arrives.
    [[maybe_unused]] auto a = ozellikleriYukle();
    [[maybe_unused]] auto b = varyantlariYukle();
    [[maybe_unused]] auto c = detaylariYukle();
}

UrunEklemeOnayPage::~UrunEklemeOnayPage() = default;

// The body shared by the three requests; varyantlariYukle adds its stock filter to its own copy.
Json UrunEklemeOnayPage::istekAlanlari() const
{
    return Json{{"urunID", toStd(QevAlan::duzMetin(m_urun, "LOGICALREF"))}};
}

QCoro::Task<void> UrunEklemeOnayPage::ozellikleriYukle()
{
    QPointer<UrunEklemeOnayPage> self(this);
    auto istek = m_http->httpPost(QStringLiteral("/Varyant/UrunKategoriOzellikleri"), istekAlanlari());
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed answer gives an empty list, so the panel is drawn without properties.
    m_ozellikler = liste(s);
    ozellikleriCiz();
    Q_EMIT yuklendi();
}

QCoro::Task<void> UrunEklemeOnayPage::varyantlariYukle()
{
    QPointer<UrunEklemeOnayPage> self(this);
    // Numbers the loads so that a late answer can be told apart. If load 1 is still waiting when
    // the stock button starts load 2, the counter stands at 2 and the answer to load 1 is dropped
    // whenever it arrives.
    const quint64 no = ++m_varyantIstegi;
    Json alanlar = istekAlanlari();
    alanlar["sadeceStoktakiler"] = toStd(QString::number(m_sadeceStoktakiler));
    auto istek = m_http->httpPost(QStringLiteral("/Varyant/UrunVaryantlari"), alanlar);
    const IslemSonucu s = co_await std::move(istek);
    // A newer load was started meanwhile: its answer is the one that counts.
    if (!self || no != m_varyantIstegi)
        co_return;
    m_varyantlar = liste(s);
    // The indexes belong to the previous list and could point past the end of the new one, so they
    // are rebuilt together with it. Every variant is shown at first; applying the chosen values
    // again is left to the caller.
    m_gosterilen.clear();
    for (size_t i = 0; i < m_varyantlar.size(); ++i)
        m_gosterilen.push_back(i);
    varyantlariCiz();
    Q_EMIT yuklendi();
}

QCoro::Task<void> UrunEklemeOnayPage::detaylariYukle()
{
    QPointer<UrunEklemeOnayPage> self(this);
    auto istek = m_http->httpPost(QStringLiteral("/Varyant/UrunVaryantKategoriOzellikDetaylari"), istekAlanlari());
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    // These rows link a variant (VARIANTREF) to a property value (CHARVALREF). They are not drawn;
    // only the filter reads them.
    m_detaylar = liste(s);
    Q_EMIT yuklendi();
}

Json UrunEklemeOnayPage::gosterilenVaryantlar() const
{
    Json l = Json::array();
    for (size_t i : m_gosterilen)
        l.push_back(m_varyantlar[i]);
    return l;
}

// Adds up the TOPLAM_MIKTAR of the entries in the variant's stock text. Entries of 3, null and 2
// give 5, since a null or missing amount counts as 0. Text that does not decode to a list gives 0.
double UrunEklemeOnayPage::toplamStok(const Json &varyant)
{
    const Json girisler = Ortak::qevJsonDecode(QevAlan::deger(varyant, "VARYANT_MIKTAR_JSON"));
    double toplam = 0;
    if (!girisler.is_array())
        return 0;
    for (const Json &g : girisler) {
        const Json *m = QevAlan::bul(g, "TOPLAM_MIKTAR");
        toplam += Ortak::inputFormatMoney(m && !m->is_null() ? *m : Json("0"));
    }
    return SatirPenceresi::sonlu(toplam);
}

// Keeps at most one chosen value per property. With value 11 chosen for property 4, clicking 12
// removes 11 and adds 12; clicking 12 again only removes it, leaving the property open. A replaced
// value moves to the end, which is also its place in the summary of the closed panel.
void UrunEklemeOnayPage::degerSec(const Json &deger)
{
    const QString ozellik = QevAlan::duzMetin(deger, "CHARCODEREF");
    const QString kod = QevAlan::duzMetin(deger, "LOGICALREF");
    bool ayniDeger = false;
    for (auto it = m_secilenler.begin(); it != m_secilenler.end(); ++it) {
        if (QevAlan::duzMetin(*it, "KO_ID") == ozellik) {
            ayniDeger = QevAlan::duzMetin(*it, "KOD_ID") == kod;
            m_secilenler.erase(it);
            break;
        }
    }
    if (!ayniDeger)
        m_secilenler.push_back(Json{{"KO_ID", QevAlan::deger(deger, "CHARCODEREF")},
                                    {"KOD_ID", QevAlan::deger(deger, "LOGICALREF")},
                                    {"KOD_NAME", QevAlan::deger(deger, "NAME")}});
    ozellikleriCiz();
    secilenOzelliklereGoreVaryantListesi();
}

// Keeps the variants that have all the chosen values, by counting each variant's detail rows that
// match one of them. With values 11 and 25 chosen, a variant with 11 and 25 counts 2 and stays,
// while one with 11 and 26 counts 1 and is hidden. With nothing chosen the count of 0 matches, so
// every variant is shown.
void UrunEklemeOnayPage::secilenOzelliklereGoreVaryantListesi()
{
    std::vector<qint64> secilen;
    for (const Json &s : m_secilenler)
        if (auto r = referans(s, "KOD_ID"))
            secilen.push_back(*r);
    m_gosterilen.clear();
    for (size_t i = 0; i < m_varyantlar.size(); ++i) {
        const std::optional<qint64> ref = referans(m_varyantlar[i], "LOGICALREF");
        size_t sayi = 0;
        for (const Json &d : m_detaylar) {
            // A variant without a readable reference matches no detail row, so it is shown only
            // while no value is chosen.
            if (!ref || referans(d, "VARIANTREF") != ref)
                continue;
            const std::optional<qint64> deger = referans(d, "CHARVALREF");
            if (deger && std::find(secilen.begin(), secilen.end(), *deger) != secilen.end())
                ++sayi;
        }
        if (sayi == m_secilenler.size())
            m_gosterilen.push_back(i);
    }
    // Narrowing down to one variant fills in a quantity of 1, so it can be confirmed at once. A
    // quantity above 0 is left alone. OTO_MIKTAR marks the quantity as filled in here.
    if (m_gosterilen.size() == 1) {
        Json &tek = m_varyantlar[m_gosterilen.front()];
        if (girilenMiktar(tek) <= 0) {
            tek["GIRILEN_MIKTAR"] = 1.0;
            tek["OTO_MIKTAR"] = 1;
        }
    } else {
        // With several variants or none left, quantities marked as filled in are set back to 0, so
        // a variant is not returned merely because it was once the only one. Quantities without
        // the mark are kept.
        for (size_t i : m_gosterilen) {
            Json &v = m_varyantlar[i];
            if (QevAlan::tamSayi(v, "OTO_MIKTAR") == 1) {
                v["GIRILEN_MIKTAR"] = 0.0;
                v["OTO_MIKTAR"] = 0;
            }
        }
    }
    // Row numbers and object names follow m_gosterilen, so the rows have to be drawn again after
    // it changes.
    varyantlariCiz();
}

QCoro::Task<void> UrunEklemeOnayPage::stoktakileriDegistir()
{
    QPointer<UrunEklemeOnayPage> self(this);
    m_sadeceStoktakiler = m_sadeceStoktakiler == 1 ? 0 : 1;
    // This is the number the load below will take, as nothing else can start one before it. If the
    // counter has moved on after the wait, a newer load replaced this one and its own caller
    // applies the filter.
    const quint64 no = m_varyantIstegi + 1;
    ozellikleriCiz();
    co_await varyantlariYukle();
    if (!self || no != m_varyantIstegi)
        co_return;
    // The load has put every variant back on the page, so the values still chosen must be applied
    // once more.
    secilenOzelliklereGoreVaryantListesi();
}

void UrunEklemeOnayPage::panelDegistir()
{
    m_panelAcik = !m_panelAcik;
    ozellikleriCiz();
}

// Stores a typed quantity in the variant shown at that row; empty text counts as 0 and a row
// number outside the list is ignored. Only the row's colour is refreshed, because a full redraw
// would remove the field being edited.
void UrunEklemeOnayPage::miktarGir(int sira, const QString &metin)
{
    if (sira < 0 || size_t(sira) >= m_gosterilen.size())
        return;
    Json &v = m_varyantlar[m_gosterilen[size_t(sira)]];
    v["GIRILEN_MIKTAR"] = SatirPenceresi::sonlu(Ortak::inputFormatMoney(metin.isEmpty() ? QStringLiteral("0.0") : metin));
    satirRenginiCiz(sira);
}

void UrunEklemeOnayPage::onayla()
{
    // A quantity still being typed counts: its field may keep the focus over a click.
    for (int i = 0; i < int(m_gosterilen.size()); ++i) {
        // The lookup by name relies on temizle taking old rows out of the tree at once; otherwise
        // a removed field with the same name could be found instead.
        auto *alan = findChild<QwInputField *>(QStringLiteral("miktar%1").arg(i));
        if (alan && alan->lineEdit() && alan->lineEdit()->hasFocus())
            miktarGir(i, alan->text());
    }
    Json secilen = Json::array();
    // Hidden variants are skipped even if they still hold a quantity. With shown quantities of 2,
    // 0 and 1, the first and third rows are returned.
    for (size_t i : m_gosterilen)
        if (girilenMiktar(m_varyantlar[i]) > 0)
            secilen.push_back(m_varyantlar[i]);
    if (secilen.empty()) {
        [[maybe_unused]] auto g = uyar(Static::getLangData("uyari"), Static::getLangData("islem_varyant_sec"));
        return;
    }
    // With m_tekSecim set, a second variant brings a warning and the window stays open with the
    // quantities as entered.
    if (secilen.size() > 1 && m_tekSecim) {
        [[maybe_unused]] auto g = uyar(QStringLiteral("Uyarı"), QStringLiteral("Birden fazla varyant seçimi yapamazsınız"));
        return;
    }
    Q_EMIT kapandi(secilen);
    SatirPenceresi::kapat(this, secilen);
}

// The texts are taken by value because the caller does not wait: references to its temporary
// strings would be gone while the alert is still open.
QCoro::Task<void> UrunEklemeOnayPage::uyar(QString baslik, QString metin)
{
    co_await m_dialogs->showAlert(this, baslik, metin, false);
}

// Rebuilds the property panel from m_secilenler. Closed, it is a single line with the names of the
// chosen values, such as "A > B"; open, each property has a row of chips. The stock button's
// colours are refreshed here too, so a change of that filter must call this method.
void UrunEklemeOnayPage::ozellikleriCiz()
{
    temizle(m_ozellikDuzeni);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    m_stokButonu->setStyleSheet(m_sadeceStoktakiler == 1 ? QStringLiteral("color:white;background:#1976d2;border-radius:4px;padding:4px;")
                                                         : QStringLiteral("padding:4px;"));
    m_stokButonu->setChecked(m_sadeceStoktakiler == 1);
    if (!m_panelAcik) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("secilenDegerler"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("tree"), ana, 20).pixmap(20, 20));
        h->addWidget(ikon);
        QStringList adlar;
        for (const Json &s : m_secilenler)
            adlar << QevAlan::duzMetin(s, "KOD_NAME");
        auto *metin = new QLabel(adlar.join(QStringLiteral(" > ")));
        metin->setObjectName(QStringLiteral("secilenMetni"));
        h->addWidget(metin, 1);
        m_ozellikDuzeni->addWidget(satir);
        return;
    }
    for (const Json &ozellik : m_ozellikler) {
        auto *baslik = new QLabel(QevAlan::duzMetin(ozellik, "KO_NAME"));
        baslik->setStyleSheet(QStringLiteral("font-weight:600;"));
        m_ozellikDuzeni->addWidget(baslik);
        auto *kaydirma = new QScrollArea;
        kaydirma->setFrameShape(QFrame::NoFrame);
        kaydirma->setWidgetResizable(true);
        kaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height is fixed to one line of chips; a property with many values scrolls sideways
        // instead of pushing the variant list down.
        kaydirma->setFixedHeight(44);
        auto *sira = new QWidget;
        auto *h = new QHBoxLayout(sira);
        h->setContentsMargins(0, 0, 0, 0);
        // The values arrive as JSON text inside the property row. If it does not decode to a list,
        // the property keeps its heading but has no chips.
        const Json degerler = Ortak::qevJsonDecode(QevAlan::deger(ozellik, "KOD_JSON"));
        for (const Json &deger : degerler.is_array() ? degerler : Json::array()) {
            bool secili = false;
            for (const Json &s : m_secilenler)
                if (QevAlan::duzMetin(s, "KO_ID") == QevAlan::duzMetin(deger, "CHARCODEREF")
                    && QevAlan::duzMetin(s, "KOD_ID") == QevAlan::duzMetin(deger, "LOGICALREF"))
                    secili = true;
            auto *cip = new QPushButton(QevAlan::duzMetin(deger, "NAME"));
            cip->setObjectName(QStringLiteral("cip_%1_%2").arg(QevAlan::duzMetin(deger, "CHARCODEREF"),
                                                               QevAlan::duzMetin(deger, "LOGICALREF")));
            cip->setCheckable(true);
            // The checked state comes from m_secilenler and not from the button's own toggling, as
            // every click draws the chips anew.
            cip->setChecked(secili);
            cip->setCursor(Qt::PointingHandCursor);
            cip->setStyleSheet(secili ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:14px;padding:6px 12px;}").arg(ana.name())
                                      : QStringLiteral("QPushButton{background:#e0e0e0;color:black;border:none;border-radius:14px;padding:6px 12px;}"));
            // The value is captured by copy, because the list it was decoded from ends with this
            // loop while the chip lives on.
            connect(cip, &QPushButton::clicked, this, [this, deger] { degerSec(deger); });
            h->addWidget(cip);
        }
        h->addStretch(1);
        kaydirma->setWidget(sira);
        m_ozellikDuzeni->addWidget(kaydirma);
    }
}

void UrunEklemeOnayPage::varyantlariCiz()
{
    temizle(m_varyantDuzeni);
    // These pointers lead to labels just removed, so they must go before satirRenginiCiz can reach
    // them.
    m_adEtiketleri.clear();
    for (size_t s = 0; s < m_gosterilen.size(); ++s) {
        const int sira = int(s);
        const Json &v = m_varyantlar[m_gosterilen[s]];
        auto *satir = new QFrame;
        satir->setObjectName(QStringLiteral("varyant%1").arg(sira));
        satir->setFrameShape(QFrame::StyledPanel);
        auto *h = new QHBoxLayout(satir);
        auto *sol = new QVBoxLayout;
        auto *ad = new QLabel(QevAlan::duzMetin(v, "NAME"));
        ad->setObjectName(QStringLiteral("ad"));
        sol->addWidget(ad);
        auto *kod = new QLabel(QevAlan::duzMetin(v, "CODE"));
        kod->setObjectName(QStringLiteral("kod"));
        kod->setStyleSheet(QStringLiteral("color:#757575;"));
        sol->addWidget(kod);
        auto *stok = new QLabel(Ortak::formatMoney(toplamStok(v)));
        stok->setObjectName(QStringLiteral("stok"));
        sol->addWidget(stok);
        h->addLayout(sol, 1);
        QwInputField::Secenekler ms;
        ms.labeltext = Static::getLangData("miktar");
        ms.value = SatirPenceresi::sayiMetni(girilenMiktar(v));
        ms.selectAll = true;
        ms.keyboardType = QwKlavyeTuru::OndalikSayi;
        // The captured row number holds only for this drawing; after a filter or a load, the new
        // rows get fields with their own numbers.
        ms.onFocusChange = [this, sira](const QString &t) { miktarGir(sira, t); };
        auto *miktar = new QwInputField(ms);
        miktar->setObjectName(QStringLiteral("miktar%1").arg(sira));
        miktar->setFixedWidth(110);
        h->addWidget(miktar);
        m_varyantDuzeni->addWidget(satir);
        // The label must be in the list before satirRenginiCiz runs, or its bounds check would
        // return and leave the name uncoloured.
        m_adEtiketleri.push_back(ad);
        satirRenginiCiz(sira);
    }
    m_varyantDuzeni->addStretch(1);
}

// Colours the name orange when the variant has a quantity above 0 and grey otherwise. Both lists
// are checked because m_gosterilen changes before the labels are redrawn.
void UrunEklemeOnayPage::satirRenginiCiz(int sira)
{
    if (sira < 0 || size_t(sira) >= m_adEtiketleri.size() || size_t(sira) >= m_gosterilen.size())
        return;
    const bool var = girilenMiktar(m_varyantlar[m_gosterilen[size_t(sira)]]) > 0;
    m_adEtiketleri[size_t(sira)]->setStyleSheet(var ? QStringLiteral("color:#ef6c00;font-weight:600;")
                                                    : QStringLiteral("color:#757575;font-weight:600;"));
}

namespace {
// Loading the screens makes this the variant chooser of the document logic.
void kaydet()
{
    BllViewStokKarti::setUrunEklemeOnayPageKurucu(
        [](const Json &urun, bool tekSecim) -> QObject * { return new UrunEklemeOnayPage(urun, tekSecim); });
}
} // namespace
// Qt runs this function during static initialisation, so the chooser is registered without any
// call from the pages. The window is created without a parent, which leaves its ownership to the
// code that asked for it.
Q_CONSTRUCTOR_FUNCTION(kaydet)
