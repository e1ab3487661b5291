/*
 * Shows a salesman's targets as a tree to walk through, with charts of what was aimed at and what
 * was achieved. plasiyerHedefleriMetod() loads the targets into m_hedefler; choosing one goes
 * through getirParentID(), which updates the open levels in m_acik, starts verileriGetir() for its
 * figures and redraws. bolumler() computes the sections from m_hedefler and m_hareketler, and
 * ciz() rebuilds tabs, level buttons and section cards from scratch. Loads can overlap, so each
 * carries the selection number m_secim had when it began, and a late one neither replaces the
 * movements nor redraws.
 */
#include "raporplasiyerhedefanalizpage.h"

#include "models/islemsonucu.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QScrollArea>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QColor kYesil(0x4C, 0xAF, 0x50), kKirmizi(0xF4, 0x43, 0x36);

// Gives nothing when the field is missing or does not read as an ISO date, so callers choose their
// own fallback.
std::optional<QDateTime> tarihOku(const Json &m, const char *k)
{
    const auto t = QevDateTime::fromIso(QevAlan::metin(m, k).value_or(std::string()));
    if (!t)
        return std::nullopt;
    return t->toQDateTime();
}

// These return references into the record they are given, so a result lives no longer than that
// record.
const Json &bas(const Json &hedef) { return QevAlan::deger(hedef, "Hedef"); }
std::optional<qint64> kimlik(const Json &hedef) { return QevAlan::tamSayiMetinDahil(bas(hedef), "HEDEF_ID"); }
const Json &ust(const Json &hedef) { return QevAlan::deger(bas(hedef), "PARENT_ID"); }

// Anything but an array is treated as an empty list. The empty one is static because a reference
// to it is returned.
const Json &liste(const Json &m, const char *k)
{
    static const Json bos = Json::array();
    const Json &l = QevAlan::deger(m, k);
    return l.is_array() ? l : bos;
}

QString yazi(const Json &m, const char *k) { return QevAlan::duzMetin(QevAlan::deger(m, k)); }
double sayi(const Json &m, const char *k) { return QevAlan::ondalikMetinDahil(QevAlan::deger(m, k)).value_or(0); }

QLabel *etiket(const QString &metin, const QString &stil = QString())
{
    auto *l = new QLabel(metin);
    // Names come from the server, so they are shown as plain text; a name containing markup is not
    // rendered as such.
    l->setTextFormat(Qt::PlainText);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

} // namespace

RaporPlasiyerHedefAnalizPage::RaporPlasiyerHedefAnalizPage(QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = QStringLiteral("Hedef-analiz");
              return s;
          }(),
          parent),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("RaporPlasiyerHedefAnalizPage"));
    m_bant = new QWidget;
    m_bant->setObjectName(QStringLiteral("hedefSekmeleri"));
    m_bant->setFixedHeight(56);
    m_bantDuzeni = new QHBoxLayout(m_bant);
    m_bantDuzeni->setContentsMargins(0, 0, 0, 0);
    m_bantDuzeni->setSpacing(0);
    govde()->addWidget(m_bant);
    m_alan = new QScrollArea;
    m_alan->setWidgetResizable(true);
    m_alan->setFrameShape(QFrame::NoFrame);
    govde()->addWidget(m_alan, 1);
    // Draws the empty frame first; the reply of the load below draws again.
    ciz();
    QevGorev::baslat(plasiyerHedefleriMetod());
}

RaporPlasiyerHedefAnalizPage::~RaporPlasiyerHedefAnalizPage() = default;

// Finds a target by its id, or gives null. A target without a readable id never matches. The
// pointer leads into m_hedefler, so it must not be kept across a wait or a reload of that list.
const Json *RaporPlasiyerHedefAnalizPage::hedef(qint64 id) const
{
    for (const Json &h : m_hedefler)
        if (kimlik(h) == id)
            return &h;
    return nullptr;
}

// Roots are the targets whose PARENT_ID is null. One without a readable id is left out, since it
// could not be selected.
std::vector<qint64> RaporPlasiyerHedefAnalizPage::kokler() const
{
    std::vector<qint64> l;
    for (const Json &h : m_hedefler)
        if (ust(h).is_null())
            if (const auto k = kimlik(h))
                l.push_back(*k);
    return l;
}

// m_secili is a position in m_hedefler, not an id; this turns it into the id and gives nothing
// when the position no longer fits the list.
std::optional<qint64> RaporPlasiyerHedefAnalizPage::secili() const
{
    if (!m_secili || *m_secili >= m_hedefler.size())
        return std::nullopt;
    return kimlik(m_hedefler[*m_secili]);
}

QCoro::Task<void> RaporPlasiyerHedefAnalizPage::plasiyerHedefleriMetod()
{
    QPointer<RaporPlasiyerHedefAnalizPage> ben(this);
    // Whose targets: the signed-in user's, as the achieved figures are.
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json form = Json::object();
    form["plasiyerID"] = RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(kullanici, "SLSMAN_REF").value_or(0));
    // A counter rather than a flag, because several loads can be under way at once.
    ++m_yukleniyor;
    const QString yol = QStringLiteral("/PlasiyerHedef/PlasiyerHedef");
    auto istek = m_http->httpPost(yol, std::move(form));
    const IslemSonucu c = co_await std::move(istek);
    if (!ben)
        co_return;
    --m_yukleniyor;
    // Success needs both a Sonuc of 1 and an array. The error message appears when there is no
    // result code, when it is 99, or when a 1 came without an array; other codes end quietly and
    // the former targets stay.
    if (!c.Sonuc || *c.Sonuc != 1 || !c.SonucJSON.is_array()) {
        if (!c.Sonuc || *c.Sonuc == 99 || (c.Sonuc == 1 && !c.SonucJSON.is_array())) {
            auto uyari = hataGoster();
            co_await std::move(uyari);
        }
        co_return;
    }
    m_hedefler = c.SonucJSON;
    const std::vector<qint64> k = kokler();
    // A single root leaves nothing to choose, so it is opened at once. With none or several, the
    // tabs are drawn and the user picks.
    if (k.size() == 1)
        getirParentID(k.front());
    else
        ciz();
}

void RaporPlasiyerHedefAnalizPage::kokSec(qint64 id)
{
    // Switching tabs forgets the open levels, so the chosen root becomes the first entry of
    // m_acik. ciz() relies on that position to mark the tab.
    m_acik.clear();
    getirParentID(id);
}

// Selects a target and updates the open levels. With root 1 over 2 and 3, and 5 under 2, opening 1
// gives a row with 2 and 3. Pressing 2 adds a row with 5; pressing 3 instead drops the level of 2,
// as the two share a parent, and adds its own.
void RaporPlasiyerHedefAnalizPage::getirParentID(qint64 id)
{
    m_secili.reset();
    for (size_t i = 0; i < m_hedefler.size(); ++i)
        if (kimlik(m_hedefler[i]) == id) {
            m_secili = i;
            break;
        }
    // The raised number marks this selection as the newest and makes any load still running an old
    // one.
    QevGorev::baslat(verileriGetir(++m_secim));
    std::vector<qint64> cocuklar;
    for (const Json &h : m_hedefler)
        if (QevAlan::tamSayiMetinDahil(ust(h)) == id)
            if (const auto k = kimlik(h))
                cocuklar.push_back(*k);
    bool acikCocuk = false;
    // If a child of the pressed target is open, the press means closing. With 2 and then 5 open,
    // pressing 2 removes 5 and leaves 2 with an empty row; pressing 2 once more finds no open
    // child and lists 5 again.
    for (qint64 c : cocuklar) {
        auto it = std::find_if(m_acik.begin(), m_acik.end(), [c](const auto &s) { return s.first == c; });
        if (it != m_acik.end()) {
            m_acik.erase(it);
            acikCocuk = true;
        }
    }
    const Json seciliUst = m_secili ? ust(m_hedefler[*m_secili]) : Json();
    // Levels with the selection's parent are removed, so one branch is open among siblings. This
    // also removes the target's own former entry, so the line below does not add it twice.
    m_acik.erase(std::remove_if(m_acik.begin(), m_acik.end(),
                                [this, &seciliUst](const auto &s) {
                                    const Json *h = hedef(s.first);
                                    return h && ust(*h) == seciliUst;
                                }),
                 m_acik.end());
    m_acik.emplace_back(id, acikCocuk ? std::vector<qint64>() : cocuklar);
    ciz();
}

// Loads the movements of the target's period, then the achieved quantity of each item, one request
// after another. The figures are shown together at the end, in a single redraw.
QCoro::Task<void> RaporPlasiyerHedefAnalizPage::verileriGetir(quint64 secim)
{
    QPointer<RaporPlasiyerHedefAnalizPage> ben(this);
    if (!m_secili)
        co_return;
    // The position and the target's header are copied before the first wait, because m_secili and
    // the list may change while replies are pending.
    const size_t yer = *m_secili;
    const Json hedefBasi = bas(m_hedefler[yer]);
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    const std::string t1 = RaporlarBack::tarihSaat(tarihOku(hedefBasi, "BASLANGIC_TARIHI").value_or(QDateTime()));
    const std::string t2 = RaporlarBack::tarihSaat(tarihOku(hedefBasi, "BITIS_TARIHI").value_or(QDateTime()));
    Json form = Json::object();
    form["satisElemanID"] = RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(kullanici, "SLSMAN_REF").value_or(0));
    form["tarih"] = t1;
    form["tarih2"] = t2;
    ++m_yukleniyor;
    bool hata = false;
    const QString gunYolu = QStringLiteral("/Raporlar/GunSonu");
    auto gunIstegi = m_http->httpPost(gunYolu, std::move(form));
    const IslemSonucu gun = co_await std::move(gunIstegi);
    if (!ben)
        co_return;
    // Kept aside until the selection is known to be the newest. If the reply is not an array it
    // stays unset, and the former movements remain.
    std::optional<Json> hareketler;
    if (gun.SonucJSON.is_array())
        hareketler = gun.SonucJSON;
    else
        hata = true;
    // The details and items are walked on copies, since the loop waits between steps and writes
    // into m_hedefler itself.
    const Json detaylar = liste(m_hedefler[yer], "Detaylar");
    for (size_t d = 0; d < detaylar.size(); ++d) {
        const Json malzemeler = liste(detaylar[d], "MalzemeListesi");
        for (size_t k = 0; k < malzemeler.size(); ++k) {
            const Json &m = malzemeler[k];
            Json f = Json::object();
            f["malzemeBilgisi"] = toStd(yazi(m, "MALZEME_BILGISI"));
            f["tarih1"] = t1;
            f["tarih2"] = t2;
            f["miktarBirimDetayID"] = RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(m, "BIRIM_ID").value_or(0));
            f["modul"] = toStd(yazi(detaylar[d], "MODUL"));
            const QString malzemeYolu = QStringLiteral("/PlasiyerHedef/MalzemeBazliRapor");
            auto malzemeIstegi = m_http->httpPost(malzemeYolu, std::move(f));
            const IslemSonucu r = co_await std::move(malzemeIstegi);
            if (!ben)
                co_return;
            if (!r.Sonuc || *r.Sonuc == 99)
                hata = true;
            // Into its own target, whichever selection is newest.
            if (yer < m_hedefler.size()) {
                Json &hedefKaydi = m_hedefler[yer];
                if (hedefKaydi["Detaylar"].is_array() && d < hedefKaydi["Detaylar"].size()) {
                    Json &ml = hedefKaydi["Detaylar"][d]["MalzemeListesi"];
                    if (ml.is_array() && k < ml.size())
                        ml[k]["GERCEKLESEN"] = r.SonucJSON;
                }
            }
        }
    }
    --m_yukleniyor;
    // If target A is chosen as number 1 and B as number 2, A's load ends here with 1 against 2:
    // its item results are stored, but its movements, redraw and error message are dropped.
    if (secim != m_secim)
        co_return;
    if (hareketler)
        m_hareketler = std::move(*hareketler);
    ciz();
    if (hata) {
        auto uyari = hataGoster();
        co_await std::move(uyari);
    }
}

// Adds up the movements of one target module. Module 3, for example, takes rows with MODULENR 3
// and TRCODE 7 or 8: amounts of 100 with code 7, 50 with code 8 and 30 with code 1 give 150. An
// unknown module gives 0. Without t1 no date is tested, even if t2 is given.
double RaporPlasiyerHedefAnalizPage::modulBazliToplamGetir(const Json &hareketler, qint64 modul, std::optional<QDateTime> t1,
                                                           std::optional<QDateTime> t2)
{
    qint64 modulNr = 0;
    std::vector<qint64> kodlar;
    switch (modul) {
    case 1: modulNr = 1, kodlar = {-1}; break;
    case 2: modulNr = 4, kodlar = {37, 38}; break;
    case 3: modulNr = 3, kodlar = {7, 8}; break;
    case 4: modulNr = 4, kodlar = {1}; break;
    default: return 0;
    }
    constexpr qint64 gunMs = 86'400'000;
    double toplam = 0;
    if (!hareketler.is_array())
        return 0;
    for (const Json &r : hareketler) {
        if (QevAlan::tamSayiMetinDahil(r, "MODULENR") != modulNr)
            continue;
        const auto tr = QevAlan::tamSayiMetinDahil(r, "TRCODE");
        if (!tr || std::find(kodlar.begin(), kodlar.end(), *tr) == kodlar.end())
            continue;
        if (t1) {
            const auto an = tarihOku(r, "DATE_");
            // The distance is counted in whole days, and the integer division drops the fraction.
            // With t2 at 31 March 00:00, a movement at 18:00 that day gives 0 and counts, while
            // one at 1 April 00:00 gives 1 and does not. A row whose date does not read is
            // skipped.
            if (!an || t1->msecsTo(*an) / gunMs < 0 || (t2 && t2->msecsTo(*an) / gunMs > 0))
                continue;
        }
        const Json &m = QevAlan::deger(r, "AMOUNT");
        // An amount held as text may use a decimal comma, which becomes a point before it is read:
        // "12,5" turns into "12.5".
        toplam += m.is_string() ? Ortak::inputFormatMoney(toQString(m.get<std::string>()).replace(QLatin1Char(','), QLatin1Char('.')))
                                : Ortak::inputFormatMoney(m);
    }
    return toplam;
}

// The share in percent: 50 of 200 gives 25, 300 of 200 is held at 100, and -20 of 200 at 0. Values
// that are not finite give 0, so the charts are never handed a NaN.
double RaporPlasiyerHedefAnalizPage::hedeflenenYuzdeAyarla(bool secili, double hedef, double gerceklesen)
{
    if (!secili || !std::isfinite(hedef) || !std::isfinite(gerceklesen))
        return 0;
    // A target of zero or below has no share to divide; a share never leaves 0 to 100, so
    // no slice goes negative (a return can make the achievement negative).
    if (hedef <= 0)
        return 0;
    return std::clamp(gerceklesen / hedef * 100, 0.0, 100.0);
}

// Turns the selected target into one section per detail, ready to draw. It reads members without
// changing them, so ciz() can call it at any time, also before figures have arrived.
std::vector<RaporPlasiyerHedefAnalizPage::Bolum> RaporPlasiyerHedefAnalizPage::bolumler() const
{
    std::vector<Bolum> l;
    if (!m_secili || *m_secili >= m_hedefler.size())
        return l;
    const Json &secilen = m_hedefler[*m_secili];
    for (const Json &d : liste(secilen, "Detaylar")) {
        Bolum b;
        b.modulAdi = yazi(d, "MODUL_ADI");
        b.hedefAdi = yazi(bas(secilen), "ADI");
        const qint64 modul = QevAlan::tamSayiMetinDahil(d, "MODUL").value_or(0);
        b.hedef = sayi(d, "HEDEFLENEN_TUTAR");
        // No dates are passed, because verileriGetir() already asked for the movements of this
        // target's period.
        b.gerceklesen = modulBazliToplamGetir(m_hareketler, modul);
        b.yuzde = hedeflenenYuzdeAyarla(true, b.hedef, b.gerceklesen);
        const auto altId = QevAlan::tamSayiMetinDahil(d, "HEDEF_ID");
        // The line chart's points come from the targets directly below this one, for details of
        // the same module, each measured within its own dates. If the detail belongs to target 10,
        // a target with parent 10 adds one point per matching detail.
        for (const Json &h : m_hedefler) {
            if (!altId || QevAlan::tamSayiMetinDahil(ust(h)) != *altId)
                continue;
            for (const Json &ad : liste(h, "Detaylar"))
                if (QevAlan::tamSayiMetinDahil(ad, "MODUL") == modul)
                    b.noktalar.push_back({yazi(ad, "ADI"), sayi(ad, "HEDEFLENEN_TUTAR"),
                                          modulBazliToplamGetir(m_hareketler, modul, tarihOku(ad, "BASLANGIC_TARIHI"),
                                                                tarihOku(ad, "BITIS_TARIHI"))});
        }
        // Without sub-targets the detail itself becomes the one point, so the chart is not left
        // empty.
        if (b.noktalar.empty())
            b.noktalar.push_back({yazi(d, "ADI"), b.hedef, b.gerceklesen});
        for (const Json &m : liste(d, "MalzemeListesi")) {
            Malzeme z;
            z.ad = yazi(m, "ADI");
            z.hedef = sayi(m, "HEDEFLENEN_MIKTAR");
            // Reads the reply that verileriGetir() stored in the item under GERCEKLESEN.
            z.gerceklesen = sayi(QevAlan::deger(m, "GERCEKLESEN"), "ToplamMiktar");
            z.tamam = z.hedef <= z.gerceklesen;
            z.yuzde = hedeflenenYuzdeAyarla(true, z.hedef, z.gerceklesen);
            b.malzemeler.push_back(std::move(z));
        }
        l.push_back(std::move(b));
    }
    return l;
}

void RaporPlasiyerHedefAnalizPage::ciz()
{
    const QColor ana = QwTema::anaRenk();
    // The tabs of the root targets.
    // A tab or a level's button redraws the screen from its own press: the old ones go
    // once the press is over, never from inside it.
    while (QLayoutItem *o = m_bantDuzeni->takeAt(0)) {
        if (QWidget *w = o->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the layout item over to the caller, so it is deleted here; its widget is
        // a separate object and is released above.
        delete o;
    }
    const std::optional<qint64> sec = secili();
    for (qint64 k : kokler()) {
        // The second test keeps the root's tab marked while a deeper target is selected, since the
        // root is the first open level.
        const bool secik = sec == k || (!m_acik.empty() && m_acik.front().first == k);
        // The ids of kokler() were read from m_hedefler just now, so hedef(k) finds a record and
        // can be dereferenced without a check.
        auto *b = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("bar_chart"), ana, 20), yazi(bas(*hedef(k)), "ADI"));
        b->setObjectName(QStringLiteral("hedefSekmesi"));
        b->setProperty("secili", secik);
        b->setFlat(true);
        b->setMinimumHeight(56);
        b->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:600;background:#F5F5F5;border:none;"
                                        "border-bottom:%2px solid %1;}")
                             .arg(ana.name())
                             .arg(secik ? 2 : 1));
        connect(b, &QPushButton::clicked, this, [this, k] { kokSec(k); });
        m_bantDuzeni->addWidget(b, 1);
    }
    // The rows of the open levels, then the sections.
    m_icerik = new QWidget;
    m_icerik->setObjectName(QStringLiteral("hedefIcerigi"));
    auto *v = new QVBoxLayout(m_icerik);
    v->setContentsMargins(8, 8, 8, 8);
    for (const auto &[anahtar, cocuklar] : m_acik) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("hedefSeviyesi"));
        satir->setMinimumHeight(60);
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        for (qint64 c : cocuklar) {
            const Json *hc = hedef(c);
            // A button is drawn as active when its target has an open level of its own, so the
            // path taken stays visible from row to row.
            const bool acik = std::any_of(m_acik.begin(), m_acik.end(), [c](const auto &s) { return s.first == c; });
            auto *b = new QwButton(acik, hc ? yazi(bas(*hc), "ADI") : QString(), [this, c] { getirParentID(c); });
            b->setObjectName(QStringLiteral("hedefDugmesi"));
            b->setProperty("hedef", c);
            b->setMinimumSize(100, 60);
            h->addWidget(b, 1);
        }
        v->addWidget(satir);
    }
    for (const Bolum &b : bolumler())
        v->addWidget(bolumKarti(b));
    v->addStretch(1);
    // setWidget() deletes the widget it replaces at once. Taking the old content out first avoids
    // that, as the pressed button may be inside it.
    if (QWidget *eski = m_alan->takeWidget()) {
        eski->hide();
        eski->deleteLater();
    }
    m_alan->setWidget(m_icerik);
}

// Builds a section's card from a finished Bolum: a header, the pie beside the line chart, and the
// item list if there is one. Apart from the page's width it reads no state of the page.
QWidget *RaporPlasiyerHedefAnalizPage::bolumKarti(const Bolum &b)
{
    const QColor ana = QwTema::anaRenk();
    auto *kart = new QWidget;
    kart->setObjectName(QStringLiteral("modulBolumu"));
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(0, 8, 0, 8);
    auto *baslik = new QWidget;
    baslik->setObjectName(QStringLiteral("bolumBasligi"));
    baslik->setStyleSheet(QStringLiteral("#bolumBasligi{background:%1;} QLabel{color:white;}").arg(ana.name()));
    auto *bh = new QHBoxLayout(baslik);
    auto *pasta = new QLabel;
    pasta->setPixmap(QwEkranIkonu::ikon(QStringLiteral("pie_chart"), Qt::white, 20).pixmap(20, 20));
    bh->addWidget(pasta);
    bh->addWidget(etiket(b.modulAdi + QStringLiteral(" hedef verileri")), 1);
    bh->addWidget(etiket(b.hedefAdi + QStringLiteral(" verileri")));
    v->addWidget(baslik);

    auto *kaydir = new QScrollArea;
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setFixedHeight(420);
    auto *satir = new QWidget;
    auto *sh = new QHBoxLayout(satir);
    // The pie of the achieved share.
    auto *pastaKarti = new QWidget;
    pastaKarti->setObjectName(QStringLiteral("pastaKarti"));
    pastaKarti->setFixedSize(300, 400);
    auto *pv = new QVBoxLayout(pastaKarti);
    auto *seri = new QPieSeries;
    QPieSlice *gercek = seri->append(QStringLiteral("Gerç."), b.yuzde);
    // The two slices add up to 100, so a slice's value can be printed directly as its percentage.
    // A share of 25 leaves 75 for "Kalan".
    QPieSlice *kalan = seri->append(QStringLiteral("Kalan"), 100 - b.yuzde);
    gercek->setColor(kYesil);
    kalan->setColor(kKirmizi);
    for (QPieSlice *d : seri->slices()) {
        d->setLabel(QStringLiteral("% ") + Ortak::formatMoney(d->value()));
        d->setLabelVisible(true);
    }
    auto *grafik = new QChart;
    grafik->setTitle(b.modulAdi);
    grafik->addSeries(seri);
    grafik->legend()->setVisible(true);
    auto *gorunum = new QChartView(grafik);
    gorunum->setObjectName(QStringLiteral("pasta"));
    gorunum->setRenderHint(QPainter::Antialiasing);
    pv->addWidget(gorunum, 1);
    pv->addWidget(QwUI::ayrac());
    // Reaching the target exactly counts as met: 200 against 200 is green, 199 against 200 is red.
    const QString renk = b.hedef > b.gerceklesen ? kKirmizi.name() : kYesil.name();
    auto *ozet = etiket(QStringLiteral("Hedef: ") + Ortak::formatMoney(b.hedef) + QLatin1Char('\n') + QStringLiteral("Gerçekleştirilen: ")
                            + Ortak::formatMoney(b.gerceklesen),
                        QStringLiteral("color:%1;font-weight:700;").arg(renk));
    ozet->setObjectName(QStringLiteral("hedefOzeti"));
    ozet->setProperty("renk", renk);
    auto *ozetSatiri = new QHBoxLayout;
    auto *ozetIkonu = new QLabel;
    ozetIkonu->setObjectName(QStringLiteral("hedefIkonu"));
    ozetIkonu->setProperty("renk", renk);
    ozetIkonu->setPixmap(QwEkranIkonu::ikon(QStringLiteral("pie_chart"), QColor(renk), 20).pixmap(20, 20));
    ozetSatiri->addWidget(ozetIkonu, 0, Qt::AlignTop);
    ozetSatiri->addWidget(ozet, 1);
    pv->addLayout(ozetSatiri);
    sh->addWidget(pastaKarti);
    // Target against achievement over the sub-targets.
    auto *cizgiKarti = new QWidget;
    cizgiKarti->setFixedHeight(400);
    cizgiKarti->setMinimumWidth(400);
    // 300 is the width of the pie's card. On a page 1000 wide the chart may grow to 700, and on
    // one 600 wide the floor of 500 applies. The width is read when the card is built, so a resize
    // takes effect at the next redraw.
    cizgiKarti->setMaximumWidth(std::max(width() - 300, 500));
    auto *cv = new QVBoxLayout(cizgiKarti);
    auto *hedefSeri = new QLineSeries;
    hedefSeri->setName(QStringLiteral("Hedeflenen"));
    auto *gercekSeri = new QLineSeries;
    gercekSeri->setName(QStringLiteral("Gerçekleşen"));
    QStringList adlar;
    // Starting from 1 and 0 keeps the axis from collapsing: if every point is 0, it still runs
    // from 0 to 1.1.
    double enBuyuk = 1;
    double enKucuk = 0;
    for (size_t i = 0; i < b.noktalar.size(); ++i) {
        // The x value is the point's index, which lines up with the category at the same place on
        // the axis below.
        hedefSeri->append(double(i), b.noktalar[i].hedef);
        gercekSeri->append(double(i), b.noktalar[i].gerceklesen);
        adlar << b.noktalar[i].ad;
        enBuyuk = std::max({enBuyuk, b.noktalar[i].hedef, b.noktalar[i].gerceklesen});
        enKucuk = std::min({enKucuk, b.noktalar[i].hedef, b.noktalar[i].gerceklesen});
    }
    auto *cizgi = new QChart;
    cizgi->setTitle(b.hedefAdi);
    cizgi->addSeries(hedefSeri);
    cizgi->addSeries(gercekSeri);
    cizgi->legend()->setAlignment(Qt::AlignBottom);
    auto *x = new QBarCategoryAxis;
    x->append(adlar);
    x->setGridLineVisible(true);
    auto *y = new QValueAxis;
    // A negative target or a return below zero stays on the chart.
    y->setRange(enKucuk * 1.1, enBuyuk * 1.1);
    // The axes must belong to the chart before a series can be attached to them. Both series use
    // the same pair, so the two lines share one scale.
    cizgi->addAxis(x, Qt::AlignBottom);
    cizgi->addAxis(y, Qt::AlignLeft);
    for (QLineSeries *s : {hedefSeri, gercekSeri}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    auto *cg = new QChartView(cizgi);
    cg->setObjectName(QStringLiteral("cizgi"));
    cg->setRenderHint(QPainter::Antialiasing);
    cv->addWidget(cg);
    sh->addWidget(cizgiKarti, 1);
    kaydir->setWidget(satir);
    kaydir->setWidgetResizable(true);
    v->addWidget(kaydir);

    // The items' quantities.
    if (!b.malzemeler.empty()) {
        auto *mk = new QWidget;
        mk->setObjectName(QStringLiteral("malzemeKarti"));
        auto *mv = new QVBoxLayout(mk);
        auto *mb = new QHBoxLayout;
        auto *malzemeIkonu = new QLabel;
        malzemeIkonu->setObjectName(QStringLiteral("malzemeIkonu"));
        malzemeIkonu->setPixmap(QwEkranIkonu::ikon(QStringLiteral("pie_chart"), ana, 20).pixmap(20, 20));
        mb->addWidget(malzemeIkonu);
        mb->addWidget(etiket(QStringLiteral("Malzeme verileri"), QStringLiteral("color:%1;font-weight:700;").arg(ana.name())), 1);
        mv->addLayout(mb);
        auto *cizgiAyrac = new QFrame;
        cizgiAyrac->setFixedHeight(2);
        cizgiAyrac->setStyleSheet(QStringLiteral("background:%1;").arg(ana.name()));
        mv->addWidget(cizgiAyrac);
        for (size_t i = 0; i < b.malzemeler.size(); ++i) {
            const Malzeme &z = b.malzemeler[i];
            const QString r = z.tamam ? kYesil.name() : kKirmizi.name();
            auto *sat = new QWidget;
            sat->setObjectName(QStringLiteral("malzemeSatiri"));
            auto *h = new QHBoxLayout(sat);
            auto *ikon = new QLabel;
            ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("production_quantity_limits"), QColor(r), 24).pixmap(24, 24));
            h->addWidget(ikon);
            auto *sol = new QVBoxLayout;
            sol->addWidget(etiket(z.ad, QStringLiteral("color:%1;font-weight:700;").arg(r)));
            sol->addWidget(etiket(QStringLiteral("Hedeflenen: ") + Ortak::formatMoney(z.hedef), QStringLiteral("font-weight:700;")));
            h->addLayout(sol, 1);
            auto *sag = new QWidget;
            sag->setMaximumWidth(220);
            auto *sv = new QVBoxLayout(sag);
            auto *gerc = etiket(QStringLiteral("Gerç.: ") + Ortak::formatMoney(z.gerceklesen) + QStringLiteral(" (% ")
                                    + Ortak::formatMoney(z.yuzde) + QLatin1Char(')'),
                                QStringLiteral("color:%1;font-weight:700;").arg(ana.name()));
            gerc->setObjectName(QStringLiteral("malzemeGerceklesen"));
            gerc->setAlignment(Qt::AlignRight);
            sv->addWidget(gerc);
            auto *cubuk = new QWidget;
            cubuk->setFixedHeight(8);
            auto *ch = new QHBoxLayout(cubuk);
            ch->setContentsMargins(0, 0, 0, 0);
            ch->setSpacing(0);
            auto *yesil = new QFrame;
            yesil->setStyleSheet(QStringLiteral("background:%1;").arg(kYesil.name()));
            auto *kirmizi = new QFrame;
            kirmizi->setStyleSheet(QStringLiteral("background:%1;").arg(kKirmizi.name()));
            // The bar is made of two frames whose stretch factors add up to 100: a share of 33.4
            // becomes 33 green to 67 red.
            const int pay = int(std::lround(z.yuzde));
            ch->addWidget(yesil, pay);
            ch->addWidget(kirmizi, 100 - pay);
            // A part with no share is hidden, as a stretch of 0 alone could still leave it some
            // width. This comes after both were added to the layout, because showing a frame
            // without a parent would open it as a window.
            yesil->setVisible(pay > 0);
            kirmizi->setVisible(pay < 100);
            sv->addWidget(cubuk);
            h->addWidget(sag);
            mv->addWidget(sat);
            // A divider goes between items, not after the last one.
            if (i + 1 < b.malzemeler.size())
                mv->addWidget(QwUI::ayrac());
        }
        v->addWidget(mk);
    }
    return kart;
}
