/*
 * Lists cylinder cards in a grouped grid and finds them by a text and the choices of a filter
 * drawer. Rows come either from a ready list given to the constructor or from tupKimlikKartiAra,
 * which freezes the current filters and starts aramaYap; that coroutine queries, narrows the cards
 * in test-date mode and hands them to the grid. A running number lets only the newest search fill
 * the grid. The drawer is redrawn from the members after each choice, and the searched fields live
 * in a static list that outlasts the page. A tap on a row either returns the card to the caller or
 * opens its detail page.
 */
#include "tupkimlikkartlaripage.h"

#include "business/blldepo.h"
#include "business/bllsbttuphareket.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>

namespace {
// Both spans are in seconds: 90 times 86400 is 7776000. Code that works in milliseconds multiplies
// them by 1000.
constexpr qint64 kDoksanGun = 7776000;
constexpr qint64 kGun = 86400;

QString secinizMetni() { return QString::fromUtf8("Seçmek için tıklayın"); }
using TupKartYardimci::logicalRef;

// Builds the "nothing chosen" row of a pick list. The key names are parameters because depots use
// NR and NAME while movements use ID and ADI; the value -1 matches what the filter treats as
// unset.
Json seciniz(const char *deger, const char *metin)
{
    Json j = Json::object();
    j[deger] = -1;
    j[metin] = "Seçiniz";
    return j;
}
} // namespace

// A valid time stored through this reference replaces the system clock in simdi(). It starts
// invalid, so the real time applies until something is stored.
QDateTime &TupKimlikKartlariPage::simdiSaati()
{
    static QDateTime s;
    return s;
}

QDateTime TupKimlikKartlariPage::simdi()
{
    return simdiSaati().isValid() ? simdiSaati() : QDateTime::currentDateTime();
}

// Returns a reference into the static list, so a change made by the caller is seen by later
// searches as well. If the entry is missing, empty or does not start with an object, it is first
// replaced by the default, which searches by stock name alone.
Json &TupKimlikKartlariPage::aramaAlanlari()
{
    Json &liste = Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"];
    if (!liste.is_array() || liste.empty() || !liste[0].is_object())
        liste = Json::array({Json{{"TUP_STOK_ADI", true},
                                  {"SERI_NO_SANBAK", false},
                                  {"SERI_NO_ENT", false},
                                  {"URETICI_SERI_NO", false},
                                  {"EK_BARKOD", false}}});
    return liste[0];
}

QDateTime TupKimlikKartlariPage::kartTarihi(const Json &kart, const char *alan)
{
    QString metin = toQString(QevAlan::metin(kart, alan).value_or(std::string()));
    metin.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime t = QDateTime::fromString(metin, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(metin, Qt::ISODate);
    if (!t.isValid())
        return QDateTime(QDate(1970, 1, 1), QTime(0, 0));
    return t;
}

// Gives the date as milliseconds counted from Julian day 0, taking the clock time as written,
// without a time zone. The common spelling is read digit by digit, anything else goes to Qt's
// reader, and text that neither accepts gives no value.
std::optional<qint64> TupKimlikKartlariPage::tarihMilisaniyesi(std::string_view t)
{
    // "yyyy-MM-dd", then " " or "T" and "HH:mm", ":ss" and ".zzz" if given: read by hand
    // (a list of a quarter of a million cards is parsed at every search).
    auto sayi = [&t](size_t bas, size_t n, int &deger) {
        if (t.size() < bas + n)
            return false;
        deger = 0;
        for (size_t i = bas; i < bas + n; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            deger = deger * 10 + (t[i] - '0');
        }
        return true;
    };
    int y = 0, a = 0, g = 0, sa = 0, dk = 0, sn = 0, ms = 0;
    // The length test stands before the separators are looked at, because the four digits of the
    // year alone do not prove that positions 4 and 7 exist.
    bool duz = sayi(0, 4, y) && t.size() >= 10 && t[4] == '-' && sayi(5, 2, a) && t[7] == '-' && sayi(8, 2, g);
    // Holds how far the accepted spelling reaches: 10 for a date, 16 with minutes, 19 with
    // seconds, or the full length with a fraction. The check below requires it to equal the text's
    // length.
    size_t son = 10;
    if (duz && t.size() > 10) {
        duz = (t[10] == ' ' || t[10] == 'T') && sayi(11, 2, sa) && t.size() >= 16 && t[13] == ':' && sayi(14, 2, dk);
        son = 16;
        if (duz && t.size() > 16) {
            duz = t[16] == ':' && sayi(17, 2, sn);
            son = 19;
            if (duz && t.size() > 19) {
                duz = t[19] == '.' && t.size() > 20;
                for (size_t i = 20; duz && i < t.size(); ++i) {
                    duz = t[i] >= '0' && t[i] <= '9';
                    // Only the first three digits of the fraction count; later ones must still be
                    // digits but are dropped.
                    if (i < 23)
                        ms = ms * 10 + (t[i] - '0');
                }
                // A short fraction is filled up to milliseconds: ".5" reads as 5, is multiplied by
                // 10 twice and becomes 500.
                if (duz)
                    for (size_t i = t.size(); i < 23; ++i)
                        ms *= 10;
                son = t.size();
            }
        }
    }
    static constexpr int ayGunleri[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool artik = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is checked before it indexes the table of month lengths, so the order of these
    // conditions must stay. A day such as 30 February fails here and is left to Qt's reader.
    if (duz && son == t.size() && y >= 1 && a >= 1 && a <= 12 && g >= 1
        && g <= ayGunleri[a - 1] + (a == 2 && artik ? 1 : 0) && sa < 24 && dk < 60 && sn < 60) {
        // The Julian day of a Gregorian date (the civil-days count moved to its origin).
        const int yy = a <= 2 ? y - 1 : y;
        const int cag = yy / 400;
        const int yil = yy - cag * 400;
        const int gunYil = (153 * (a > 2 ? a - 3 : a + 9) + 2) / 5 + g - 1;
        const int gunCag = yil * 365 + yil / 4 - yil / 100 + gunYil;
        const qint64 jd = qint64(cag) * 146097 + gunCag - 719468 + 2440588;
        return (jd * 86400 + sa * 3600 + dk * 60 + sn) * 1000 + ms;
    }
    // Any other spelling (a zone, a shorter form) as the date-time reader takes it.
    QString metin = QString::fromUtf8(t.data(), qsizetype(t.size()));
    metin.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime d = QDateTime::fromString(metin, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(metin, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    // Uses the same scale as the quick path, with the date and time as the parsed value shows
    // them, so results of both paths can be compared.
    return d.date().toJulianDay() * 86400000 + d.time().msecsSinceStartOfDay();
}

namespace {

// A stable sort by the first member (the cards of a near-test list are a hundred thousand
// and more): a least-significant-digit radix sort over the dates' distance from the
// earliest, eleven bits a pass, as many passes as that distance needs (four for fifteen
// years of milliseconds). A short list is sorted whole by the pair.
void tariheGoreSirala(std::vector<std::pair<qint64, int>> &v)
{
    // The pairs carry rising places, so sorting by the whole pair gives the same order for equal
    // dates as the stable passes below.
    if (v.size() < 1024) {
        std::sort(v.begin(), v.end());
        return;
    }
    const auto [enKucuk, enBuyuk] = std::minmax_element(v.begin(), v.end(),
                                                        [](const auto &a, const auto &b) { return a.first < b.first; });
    // The distance is taken in unsigned arithmetic, which makes the earliest date 0 and leaves no
    // sign bit to disturb the digit order.
    const uint64_t taban = uint64_t(enKucuk->first);
    const uint64_t aralik = uint64_t(enBuyuk->first) - taban;
    constexpr int kBit = 11;
    constexpr size_t kKova = size_t(1) << kBit;
    std::vector<std::pair<qint64, int>> tampon(v.size());
    std::vector<size_t> yer(kKova);
    // The loop ends as soon as no higher bits remain in the range. If all dates are equal the
    // range is 0 and no pass runs, which leaves the list as it came.
    for (int kaydir = 0; kaydir < 64 && (aralik >> kaydir) != 0; kaydir += kBit) {
        const auto kova = [taban, kaydir](const std::pair<qint64, int> &p) {
            return size_t(((uint64_t(p.first) - taban) >> kaydir) & (kKova - 1));
        };
        std::fill(yer.begin(), yer.end(), 0);
        for (const auto &p : v)
            ++yer[kova(p)];
        size_t toplam = 0;
        // Turns the counts into start positions: counts 3, 0, 2 become 0, 3, 3. The exchange hands
        // back the old count while writing the running total.
        for (size_t &y : yer)
            toplam += std::exchange(y, toplam);
        // Walking the list from front to back and moving each start position on keeps equal digits
        // in their earlier order; without that the later passes would spoil the work of the
        // earlier ones.
        for (const auto &p : v)
            tampon[yer[kova(p)]++] = p;
        v.swap(tampon);
    }
}

} // namespace

// Returns the places of the cards whose test date is not past the 90-day limit, earliest date
// first. It works only on its arguments and reads no page state, which lets aramaYap run it on a
// worker thread.
std::vector<int> TupKimlikKartlariPage::testTarihiYerleri(const QevSatirDeposu &kartlar, const QDateTime &simdi)
{
    // Cards without a readable date count as 1970, so they pass the limit and come first in the
    // list.
    const qint64 bos = QDate(1970, 1, 1).toJulianDay() * 86400000;
    const qint64 sinir = simdi.date().toJulianDay() * 86400000 + simdi.time().msecsSinceStartOfDay() + kDoksanGun * 1000;
    const int sutun = kartlar.sutun("SON_TEST_TARIHI");
    std::vector<std::pair<qint64, int>> kalan;
    kalan.reserve(kartlar.satirSayisi());
    for (size_t i = 0; i < kartlar.satirSayisi(); ++i) {
        qint64 t = bos;
        if (sutun >= 0) {
            const QevSatirDeposu::Hucre h = kartlar.hucre(i, sutun);
            if (h.tur == QevSatirDeposu::Tur::Metin)
                t = tarihMilisaniyesi(h.metin).value_or(bos);
        }
        // Whole days past the limit, the fraction dropped toward zero.
        if ((t - sinir) / (kGun * 1000) <= 0)
            kalan.emplace_back(t, int(i));
    }
    // The place breaks a tie, so equal dates keep the cards' order: the cards were taken
    // in their order, so a stable sort by the date alone gives that.
    tariheGoreSirala(kalan);
    std::vector<int> yerler;
    yerler.reserve(kalan.size());
    for (const auto &[t, i] : kalan)
        yerler.push_back(i);
    return yerler;
}

QString TupKimlikKartlariPage::testGrupMetni(const QDateTime &tarih)
{
    return QStringLiteral("Son Test Tarihi : ") + tarih.toString(QStringLiteral("dd.MM.yyyy"));
}

// True when the date lies at least 24 hours after now. Earlier dates, those less than a day ahead
// included, give false and the red title.
bool TupKimlikKartlariPage::testGrupTuruncu(const QDateTime &tarih, const QDateTime &simdi)
{
    return simdi.secsTo(tarih) / kGun >= 1;
}

// An unknown or missing list type falls back to the plain list, and a missing ready list becomes
// an empty one, which makes the page search by itself.
QWidget *TupKimlikKartlariPage::argumanlardan(const Json &a)
{
    const int secici = int(QevAlan::tamSayiMetinDahil(a, "secici").value_or(0));
    const Json hazir = QevAlan::deger(a, "hazirKartlar");
    const TupKimlikKartlariPageEnum tur = QevAlan::jsonMetni(QevAlan::deger(a, "listeTuru"))
                                                  == QLatin1String("testTarihiYaklasanTupListesi")
                                              ? TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi
                                              : TupKimlikKartlariPageEnum::tupListesi;
    return new TupKimlikKartlariPage(secici, hazir.is_array() ? hazir : Json::array(), tur);
}

TupKimlikKartlariPage::TupKimlikKartlariPage(int secici, Json hazirKartlar, TupKimlikKartlariPageEnum tur, QWidget *parent)
    : QWidget(parent), m_secici(secici), m_tur(tur), m_cari(TupKartYardimci::bosCari("Seçmek için tıklayın.")),
      m_sahip(TupKartYardimci::bosCari("Seçmek için tıklayın.")), m_stok(TupKartYardimci::bosStok("Seçmek için tıklayın."))
{
    setObjectName(QStringLiteral("TupKimlikKartlariPage"));
    if (!hazirKartlar.is_array())
        hazirKartlar = Json::array();
    // An empty ready list counts as none: the page then shows its title bar and runs a first
    // search instead of displaying nothing.
    m_hazir = !hazirKartlar.empty();

    // Without the right to the whole list (or for a user who is no administrator), the
    // text is matched by the serials, not the stock name; this holds for the module's
    // later searches too, until the module home publishes the stored fields again.
    const Json nivro = QevAlan::sistemAyari("NIVRO_AYARLARI");
    const bool listeyiGorebilir = QevAlan::bayrak(nivro, "TUP_LISTESINI_GOREBILSIN").value_or(true);
    if (!(listeyiGorebilir && Yetki::yetkiTuru() == 1)) {
        // This is a reference, so the changes go straight into the static fields and not into a
        // copy.
        Json &alanlar = aramaAlanlari();
        alanlar["TUP_STOK_ADI"] = false;
        alanlar["SERI_NO_ENT"] = true;
        alanlar["URETICI_SERI_NO"] = true;
    }

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    if (!m_hazir) {
        m_baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Kimlik Kartları"));
        auto *ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                                       QString::fromUtf8("Yeni tüp kimlik kartı"));
        connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(yeniKart()); });
        if (auto *h = qobject_cast<QHBoxLayout *>(m_baslik->layout())) {
            h->addStretch(1);
            h->addWidget(ekle);
        }
        v->addWidget(m_baslik);
    }

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler as;
    as.controller = m_aranan;
    as.card = true;
    as.bottomMargin = 0;
    as.onSubmit = [this](const QString &) { tupKimlikKartiAra(); };
    // The fields are handed over only after the rights above have adjusted them.
    as.leading = qobject_cast<QWidget *>(m_bll.aramaParametre(aramaAlanlari()));
    as.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk()), std::nullopt,
                                     QStringLiteral("filtre"), QStringLiteral("Filtre")}};
    as.onIconItem = [this](const QString &) { QevGorev::baslat(filtreAc()); };
    m_arama = new QwSearchBar(as);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    // The list type decides the grouping: by test date when tests are due, otherwise by stock with
    // the gas use button in the title.
    const bool testModu = m_tur == TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi;
    std::vector<QwCell> sutunlar;
    sutunlar.push_back(QwCell::sutun(QStringLiteral("Seri No"), "SERI_NO"));
    QwCell stok = QwCell::sutun(QString::fromUtf8("Tüp Stok"), "TUP_STOK_ADI");
    if (!testModu) {
        stok.groupedAtStart = true;
        // A group title is built from the group's first card; an empty object stands in when the
        // group has no rows, so front() is not called on an empty list.
        stok.groupTitleBuilder = QwGroupTitleBuilder{[this](const GroupItemModel &g) -> QWidget * {
            return stokGrupBasligi(g.rows.empty() ? Json::object() : g.rows.front());
        }, true};
    }
    sutunlar.push_back(stok);
    if (testModu) {
        QwCell tarih = QwCell::sutun(QStringLiteral("Son Test Tarihi"), "SON_TEST_TARIHI", EnmCellType::dateTime);
        tarih.groupedAtStart = true;
        tarih.groupTitleBuilder = QwGroupTitleBuilder{[](const GroupItemModel &g) -> QWidget * {
            const QDateTime t = kartTarihi(g.rows.empty() ? Json::object() : g.rows.front(), "SON_TEST_TARIHI");
            const bool turuncu = testGrupTuruncu(t, simdi());
            // A day per group, thousands of groups: the title's colour and weight go by
            // palette and font, not a style sheet of its own per title.
            auto *l = new QLabel(testGrupMetni(t));
            l->setObjectName(QStringLiteral("testGrupBasligi"));
            QFont f = l->font();
            f.setWeight(QFont::DemiBold);
            l->setFont(f);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, turuncu ? QColor(0xFF, 0x98, 0x00) : QColor(0xF4, 0x43, 0x36));
            l->setPalette(p);
            return l;
        }, true};
        sutunlar.push_back(tarih);
    }
    sutunlar.push_back(QwCell::sutun(QString::fromUtf8("Seri No Ürt."), "SERI_NO_URETICI"));
    sutunlar.push_back(QwCell::sutun(QString::fromUtf8("Son Durum Müş."), "SON_DURUM_MUSTERI"));
    sutunlar.push_back(QwCell::sutun(QStringLiteral("Son Hareket"), "HAREKET_DURUM_ADI"));
    sutunlar.push_back(QwCell::sutun(QString::fromUtf8("Tüp Sahibi"), "TUP_SAHIBI"));
    sutunlar.push_back(QwCell::sutun(QStringLiteral("Son Durum Depo"), "SON_DURUM_DEPO"));
    QwCell barkod = QwCell::sutun(QStringLiteral("Barkod"), "SON_DURUM_DEPO");
    // The button opens the card's barcode, by a click or by the keys; a press beside it in
    // the cell does the same.
    barkod.cellBuilder = [this](const Json &kart) -> QWidget * {
        auto *b = QwUI::ikonDugmesi(QStringLiteral("barkodButonu"),
                                    QwEkranIkonu::ikon(QStringLiteral("document_scanner"), QwTema::anaRenk()),
                                    QStringLiteral("Barkod"));
        // The button holds its own copy of the card, so it does not depend on the row data staying
        // in place.
        connect(b, &QAbstractButton::clicked, this, [this, kart] { QevGorev::baslat(barkodAc(kart)); });
        return b;
    };
    barkod.onTap = [this](const Json &kart) { QevGorev::baslat(barkodAc(kart)); };
    sutunlar.push_back(barkod);

    QwAdvancedTable::Secenekler ts;
    // The table starts without rows; they arrive later as a card store through setDepo or
    // setDepoIscide.
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(std::move(sutunlar));
    ts.rememberHiddenColumns = false;
    ts.onRow = [this](const Json &kart) { QevGorev::baslat(satirAc(kart)); };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("kartTablosu"));
    v->addWidget(m_tablo, 1);

    // The drawer: its bar and a body redrawn with every choice.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("filtreBasligi"));
    bar->setStyleSheet(QStringLiteral("#filtreBasligi{background:%1;} QLabel{color:white;font-weight:600;}")
                           .arg(QwTema::anaRenk().name()));
    auto *bh = new QHBoxLayout(bar);
    bh->addWidget(new QLabel(QStringLiteral("Filtre")), 1);
    auto *tamam = QwUI::ikonDugmesi(QStringLiteral("filtreTamam"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                    QStringLiteral("Ara"));
    connect(tamam, &QToolButton::clicked, this, [this] { filtreKapatVeAra(); });
    bh->addWidget(tamam);
    m_panel = new QwYanPanel(this, bar);
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    m_filtreIcerik = new QWidget;
    m_filtreIcerik->setObjectName(QStringLiteral("filtreIcerik"));
    // filtreCiz casts this layout to QVBoxLayout without a check, so the type must not change here
    // alone.
    new QVBoxLayout(m_filtreIcerik);
    m_panel->icerik()->addWidget(m_filtreIcerik);
    m_panel->icerik()->addStretch(1);

    // The local pick lists of the drawer.
    m_depolar.push_back(seciniz("NR", "NAME"));
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            m_depolar.push_back(Json{{"NR", d.value("NR", Json(-1))}, {"NAME", d.value("NAME", Json(""))}});
    m_hareketler.push_back(seciniz("ID", "ADI"));
    if (auto r = BllSbtTupHareket().getAll())
        for (const Json &h : *r)
            m_hareketler.push_back(Json{{"ID", h.value("ID", Json(-1))}, {"ADI", h.value("ADI", Json(""))}});
    // Drawn only now, because the select boxes take their rows from the two lists filled above.
    filtreCiz();

    if (m_hazir) {
        // Entries that are no objects are left out before the store is built.
        std::vector<Json> satirlar;
        for (const Json &k : hazirKartlar)
            if (k.is_object())
                satirlar.push_back(k);
        auto kartlar = QevSatirDeposu::haritalardan(satirlar);
        // Without a list of places the cards are shown unfiltered; only the test-date mode fills
        // it, here directly and not on a worker.
        std::optional<std::vector<int>> yerler;
        if (m_tur == TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi)
            yerler = testTarihiYerleri(*kartlar, simdi());
        kartlariGoster(std::move(kartlar), std::move(yerler));
    } else {
        tupKimlikKartiAra();
    }
}

TupKimlikKartlariPage::~TupKimlikKartlariPage() = default;

// Builds the title of a stock group from its first card. The button passes that card to
// gazKullanimAc, which takes just the stock and unit set IDs from it.
QWidget *TupKimlikKartlariPage::stokGrupBasligi(const Json &ilk)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("stokGrupBasligi"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(QwUI::etiket(QStringLiteral("stokGrupAdi"), QevAlan::jsonMetni(QevAlan::deger(ilk, "TUP_STOK_ADI")),
                              QStringLiteral("font-weight:600;")),
                 1);
    auto *b = new QPushButton(QString::fromUtf8("Gaz Kullanım"));
    b->setObjectName(QStringLiteral("gazKullanimButonu"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;font-weight:600;}").arg(QwTema::anaRenk().name()));
    const Json kart = ilk;
    QPointer<TupKimlikKartlariPage> self(this);
    connect(b, &QPushButton::clicked, this, [self, kart] {
        if (self)
            QevGorev::baslat(self->gazKullanimAc(kart));
    });
    h->addWidget(b);
    return w;
}

// Empties the drawer's body and builds it again from the members. The setters, the clear methods
// and the pickers call it after changing a member, so the drawer shows the current choices.
void TupKimlikKartlariPage::filtreCiz()
{
    TupKartYardimci::temizle(m_filtreIcerik);
    auto *v = static_cast<QVBoxLayout *>(m_filtreIcerik->layout());
    // The callbacks below hold this weak pointer and test it before use, so a click handled after
    // the page is gone does nothing.
    QPointer<TupKimlikKartlariPage> self(this);
    // A picked record: its text, tappable, with a delete button while one is chosen.
    auto secim = [&](const QString &ad, const QString &baslik, const Json &kayit, const char *alan,
                     std::function<void()> sec, std::function<void()> temizle) {
        auto *satir = new QWidget;
        satir->setObjectName(ad);
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        auto *sutun = new QVBoxLayout;
        sutun->addWidget(QwUI::etiket(ad + QStringLiteral("Baslik"), baslik, QStringLiteral("color:grey;")));
        auto *deger = new QPushButton(QevAlan::jsonMetni(QevAlan::deger(kayit, alan)));
        deger->setObjectName(ad + QStringLiteral("Deger"));
        deger->setFlat(true);
        deger->setStyleSheet(QStringLiteral("text-align:left;border:none;"));
        connect(deger, &QPushButton::clicked, satir, [sec] { sec(); });
        sutun->addWidget(deger);
        h->addLayout(sutun, 1);
        // The unset record carries LOGICALREF -1, so it gets no delete button.
        if (logicalRef(kayit) > 0) {
            auto *sil = QwUI::ikonDugmesi(ad + QStringLiteral("Sil"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::red),
                                          QStringLiteral("Sil"));
            connect(sil, &QToolButton::clicked, satir, [temizle] { temizle(); });
            h->addWidget(sil);
        }
        v->addWidget(satir);
        v->addWidget(QwUI::ayrac());
    };
    secim(QStringLiteral("tupCinsi"), QString::fromUtf8("Tüp cinsi"), m_stok, "NAME",
          [self] { if (self) QevGorev::baslat(self->stokSec()); }, [self] { if (self) self->stokTemizle(); });
    secim(QStringLiteral("musteri"), QString::fromUtf8("Müşteri"), m_cari, "DEFINITION_",
          [self] { if (self) QevGorev::baslat(self->cariSec(false)); }, [self] { if (self) self->cariTemizle(false); });
    secim(QStringLiteral("tupSahibi"), QString::fromUtf8("Tüp sahibi"), m_sahip, "DEFINITION_",
          [self] { if (self) QevGorev::baslat(self->cariSec(true)); }, [self] { if (self) self->cariTemizle(true); });

    // A choice among rows; the chosen value goes to `sec`.
    auto secimKutusu = [&](const QString &ad, const QString &baslik, const Json &satirlar, int deger, const char *alan,
                           const char *metinAlani, void (TupKimlikKartlariPage::*sec)(int)) {
        auto *k = new QwSelectBox(baslik, satirlar, Json(deger), QLatin1String(alan), QLatin1String(metinAlani),
                                  [self, sec](const Json &d) {
                                      // A chosen value that is no whole number counts as -1, the
                                      // same as choosing the unset row.
                                      if (self)
                                          (self.data()->*sec)(int(QevAlan::tamSayi(d).value_or(-1)));
                                  });
        k->setObjectName(ad);
        v->addWidget(k);
    };
    secimKutusu(QStringLiteral("depoSecimi"), QStringLiteral("Depo"), m_depolar, m_depoNr, "NR", "NAME",
                &TupKimlikKartlariPage::setDepo);
    v->addWidget(QwUI::ayrac());
    secimKutusu(QStringLiteral("hareketSecimi"), QStringLiteral("Hareket"), m_hareketler, m_hareketId, "ID", "ADI",
                &TupKimlikKartlariPage::setHareket);
    v->addWidget(QwUI::ayrac());
    // The fill state knows three values: -1 for no choice, 0 for empty and 1 for full. It goes
    // into the search as it is, -1 included.
    const Json doluluklar = Json::array({Json{{"ID", -1}, {"ADI", "Seçiniz"}}, Json{{"ID", 0}, {"ADI", "Boş"}},
                                         Json{{"ID", 1}, {"ADI", "Dolu"}}});
    secimKutusu(QStringLiteral("dolulukSecimi"), QStringLiteral("Doluluk"), doluluklar, m_doluluk, "ID", "ADI",
                &TupKimlikKartlariPage::setDoluluk);
}

void TupKimlikKartlariPage::setDepo(int nr)
{
    m_depoNr = nr;
    filtreCiz();
}
void TupKimlikKartlariPage::setHareket(int id)
{
    m_hareketId = id;
    filtreCiz();
}
void TupKimlikKartlariPage::setDoluluk(int d)
{
    m_doluluk = d;
    filtreCiz();
}
// Puts back an unset record with LOGICALREF -1, which takes the delete button away on the redraw.
void TupKimlikKartlariPage::stokTemizle()
{
    m_stok = Json{{"LOGICALREF", -1}, {"NAME", toStd(secinizMetni())}};
    filtreCiz();
}
// The flag selects the record: true clears the cylinder's owner, false the customer.
void TupKimlikKartlariPage::cariTemizle(bool sahip)
{
    (sahip ? m_sahip : m_cari) = Json{{"LOGICALREF", -1}, {"DEFINITION_", toStd(secinizMetni())}};
    filtreCiz();
}

// The page may be destroyed while the picker is open, so it is watched by a weak pointer taken
// before the wait. A picker closed without a choice gives no value and leaves the earlier stock in
// place.
QCoro::Task<void> TupKimlikKartlariPage::stokSec()
{
    QPointer<TupKimlikKartlariPage> self(this);
    auto secim = TupKartYardimci::stokSec(this, false);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self || !secilen)
        co_return;
    m_stok = *secilen;
    filtreCiz();
}

// Serves both customer fields through one picker; the flag is kept across the wait and decides
// which record receives the choice.
QCoro::Task<void> TupKimlikKartlariPage::cariSec(bool sahip)
{
    QPointer<TupKimlikKartlariPage> self(this);
    auto secim = TupKartYardimci::cariSec(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self || !secilen)
        co_return;
    (sahip ? m_sahip : m_cari) = *secilen;
    filtreCiz();
}

QCoro::Task<void> TupKimlikKartlariPage::filtreAc()
{
    // Redrawn before opening, so the panel appears with the current values.
    filtreCiz();
    m_panel->ac();
    co_return;
}

void TupKimlikKartlariPage::filtreKapatVeAra()
{
    m_panel->kapat();
    tupKimlikKartiAra();
}

// Collects text and filters into one set of options and starts the search without waiting for it.
// The options are a copy, so later changes in the drawer do not touch a search that is already
// running.
void TupKimlikKartlariPage::tupKimlikKartiAra()
{
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = aramaAlanlari();
    s.depoNr = m_depoNr;
    s.dolulukDurumu = m_doluluk;
    // The movement filter is a list of IDs; with the unset value -1 it stays empty, because -1
    // would otherwise be searched as an ID.
    if (m_hareketId >= 0)
        s.hareketDurumIDList = {m_hareketId};
    s.musteriID = logicalRef(m_cari);
    s.stokID = logicalRef(m_stok);
    s.tupSahibiID = logicalRef(m_sahip);
    s.takeDahil = false;
    // The text has to be saved before the box is cleared below, as the search uses the saved copy.
    m_sonAranan = m_aranan->text();
    m_sonSecenekler = s;
    m_aranan->clear();
    QevGorev::baslat(aramaYap(m_sonAranan, s));
}

// Runs one search from query to display. The arguments are taken by value because the coroutine
// goes on after its caller has returned.
QCoro::Task<void> TupKimlikKartlariPage::aramaYap(QString aranan, TupKimlikKartiAraSecenekleri secenekler)
{
    QPointer<TupKimlikKartlariPage> self(this);
    // Each search takes the next number and compares it after the waits. If search 2 starts while
    // search 1 is waiting, m_aramaNo is 2, so search 1 finds its 1 outdated and leaves the grid
    // alone.
    const int no = ++m_aramaNo;
    ++m_suren;
    auto arama = m_bll.tupKimlikKartiAraDeposu(aranan, secenekler);
    DbResult<std::shared_ptr<const QevSatirDeposu>> r = co_await std::move(arama);
    if (!self)
        co_return;
    std::shared_ptr<const QevSatirDeposu> kartlar;
    // A failed query is logged and then shown as an empty list, so rows of the previous search do
    // not stay under the new one.
    if (r)
        kartlar = std::move(*r);
    else
        qWarning().noquote() << "Tüp kartları aranamadı:" << r.error();
    if (!kartlar)
        kartlar = std::make_shared<const QevSatirDeposu>();
    std::optional<std::vector<int>> yerler;
    // An outdated search skips the costly filtering, since its rows will not be shown.
    if (no == m_aramaNo && m_tur == TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi) {
        // The time is read on this thread and copied into the worker, which therefore does not
        // touch the static clock. The captured shared pointer keeps the cards alive while it runs.
        const QDateTime an = simdi();
        QFuture<std::vector<int>> suzme = QtConcurrent::run([kartlar, an] { return testTarihiYerleri(*kartlar, an); });
        std::vector<int> bulunan = co_await suzme;
        if (!self)
            co_return;
        yerler = std::move(bulunan);
    }
    // A search started meanwhile shows its own rows.
    if (no != m_aramaNo) {
        // An outdated search still lowers the count of running searches, matching the increase at
        // its start.
        --m_suren;
        co_return;
    }
    // The grid's grouping of a quarter of a million cards is made on a worker too.
    auto gosterim = m_tablo->setDepoIscide(std::move(kartlar), std::move(yerler));
    co_await std::move(gosterim);
    if (!self)
        co_return;
    --m_suren;
    // Checked a second time because another search may have begun while the grid was grouping;
    // only the newest one moves the focus and emits arandi.
    if (no != m_aramaNo)
        co_return;
    if (QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        if (QWidget *e = m_arama->textEditor())
            e->setFocus();
    Q_EMIT arandi();
}

// The direct way to fill the grid, used for the ready list; searches take the worker-based call
// instead.
void TupKimlikKartlariPage::kartlariGoster(std::shared_ptr<const QevSatirDeposu> kartlar,
                                           std::optional<std::vector<int>> yerler)
{
    m_tablo->setDepo(std::move(kartlar), std::move(yerler));
}

// With a non-zero secici the page acts as a picker: the card goes out by signal, and if the page
// stands in a modal route that route closes with the card as its result. Otherwise the card's
// detail page opens on tab 0.
QCoro::Task<void> TupKimlikKartlariPage::satirAc(Json kart)
{
    if (m_secici != 0) {
        Q_EMIT kapandi(kart);
        if (QwModalRoute *r = QwModalRoute::of(this))
            r->kapat(kart);
        co_return;
    }
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"tkk", kart}, {"tab", 0}};
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiDetayPage"), a);
    co_await std::move(git);
}

// Hands over a single card and no list, so the label page builds its title and its print ID from
// this card.
QCoro::Task<void> TupKimlikKartlariPage::barkodAc(Json kart)
{
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"kart", kart}};
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("BarkodYazdirPage"), a);
    co_await std::move(modal);
}

QCoro::Task<void> TupKimlikKartlariPage::gazKullanimAc(Json kart)
{
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"TUP_STOK_ID", QevAlan::deger(kart, "TUP_STOK_ID")},
                 {"TUP_STOK_BIRIM_SET_ID", QevAlan::deger(kart, "TUP_STOK_BIRIM_SET_ID")}};
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupGazKullanimPage"), a);
    co_await std::move(modal);
}

// The null card tells the edit page to start a new one; the list is not searched again on return.
QCoro::Task<void> TupKimlikKartlariPage::yeniKart()
{
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"tkk", nullptr}};
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiYonetimPage"), a);
    co_await std::move(git);
}
