/*
 * Serves one transfer request: its lines stand in a side panel, and what is scanned, searched or
 * tapped becomes a working line in m_liste once it passes a check against them. Typed codes go
 * through stokAra and panel taps through detayEkleClick, and both end in ekle. Adds and edits take
 * a turn from the same queue in m_liste before kontrolMesaji runs, so that check sees what earlier
 * turns stored. The request lines stay as they were handed in, while m_baslik collects the
 * drawer's texts until kaydet passes them on with the warehouses of the first request line.
 */
#include "talepkarsilamapage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "models/m_clcard.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "sevkcalismaalani.h"
#include "sevkcalismalistesi.h"
#include "sevkislemleriback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kTalepMavi(0x21, 0x96, 0xF3);
const QColor kTalepKirmizi(0xF4, 0x43, 0x36);
const QColor kTalepTuruncu(0xFF, 0x98, 0x00);
const QColor kTalepAcikMavi(0x03, 0xA9, 0xF4);
constexpr int kTalepPanelGenisligi = 340;
constexpr int kTalepResim = 50;

// What is still to be met: AMOUNT 10 with MEETAMNT 4 leaves 6. A value that cannot be read counts
// as 0, and the result is not clamped, so 4 against 6 gives -2.
double acikMiktar(const Json &talep)
{
    return QevAlan::ondalikMetinDahil(talep, "AMOUNT").value_or(0.0) - QevAlan::ondalikMetinDahil(talep, "MEETAMNT").value_or(0.0);
}

// STATUS 1 is blue and 3 is red; anything else, a missing status included, is orange. durumMetni
// branches on the same values, so a new status has to be added to both or colour and word will
// disagree.
QColor durumRengi(const Json &talep)
{
    const qint64 d = QevAlan::tamSayiMetinDahil(talep, "STATUS").value_or(0);
    return d == 1 ? kTalepMavi : d == 3 ? kTalepKirmizi : kTalepTuruncu;
}

QString durumMetni(const Json &talep)
{
    const qint64 d = QevAlan::tamSayiMetinDahil(talep, "STATUS").value_or(0);
    return d == 1 ? QStringLiteral("Onaylandı") : d == 3 ? QStringLiteral("Karşılandı") : QStringLiteral("Karşılanıyor");
}

} // namespace

// m_talepKalemleri is built from the member m_talepler, not from the parameter, which is already
// moved from by then. This relies on m_talepler being declared first in the class.
TalepKarsilamaPage::TalepKarsilamaPage(std::vector<Json> talepSatirlari, QWidget *parent)
    : SevkTaramaSayfasi(parent), m_talepler(std::move(talepSatirlari)),
      m_talepKalemleri(SevkIslemleriBack::kalemler(m_talepler, "ITEMREF")), m_tarih(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("TalepKarsilamaPage"));
    // These keys are the ones cekmeceCiz binds its fields to; a renamed key must change in both
    // places.
    m_baslik = Json{{"FIS_NO", ""}, {"BELGE_NO", ""}, {"ACIKLAMA1", ""}, {"ACIKLAMA2", ""}, {"SPECODE", ""}};
    M_CLCARD bos;
    bos.set("LOGICALREF", kCari);
    m_liste = new SevkCalismaListesi(m_faturaBack, bos, SevkCalismaListesi::Anahtar{kListe, 8, std::nullopt}, this);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, baslik());
    // The fields are rebuilt from m_baslik at each opening, so the drawer shows the values as they
    // stand now.
    connect(baslikDugmesi(bas, "kaydetButonu", QStringLiteral("Kaydet")), &QPushButton::clicked, this, [this] {
        cekmeceCiz();
        m_cekmece->ac();
    });
    dis->addWidget(bas);
    // The request's lines beside the working area.
    QVBoxLayout *alan = panelliGovde(dis, QStringLiteral("talepListesi"), QStringLiteral("Talep listesi"), kTalepPanelGenisligi,
                                     QStringLiteral("talepSatiri"));
    // Made before the search bar, which takes the button as one of its parts.
    QToolButton *menu = panelDugmesiKur(QStringLiteral("Talep listesi"));
    alan->addWidget(aramaKur(kameraKur(Static::getLangData("barkod_okut")), menu,
                             [this](const QString &t) { QevGorev::baslat(stokAra(t)); }));
    SevkCalismaAlani::Secenekler cs;
    cs.onUrunSec = [this] { QevGorev::baslat(stokAra(m_aranan->text())); };
    cs.urunSecRengi = kTalepAcikMavi;
    // The stretch of 1 gives the working area the height that the search bar leaves over.
    alan->addWidget(alanKur(std::move(cs)), 1);

    // The drawer.
    m_cekmece = SevkCalismaAlani::cekmece(this, m_cekmeceKolonu, [this] { QevGorev::baslat(kaydet()); });

    panelCiz();
    cekmeceCiz();
    // In a narrow window the panel starts hidden, leaving the width to the working lines.
    setPanelGosteriliyor(!darPencere());
    QevGorev::baslat(detayListele());
}

TalepKarsilamaPage::~TalepKarsilamaPage() = default;

QString TalepKarsilamaPage::baslik() const { return m_talepler.empty() ? QString() : baslikMetni(m_talepler.front()); }

// ---- The request panel ---------------------------------------------------------------------

SevkSatirCizimi TalepKarsilamaPage::talepGorunumu(const Json &talep)
{
    // The order of these lines is fixed: panelSatiri names its labels by position. The shelf is
    // the only optional line and comes last, so leaving it out does not shift the others.
    SevkSatirCizimi g;
    const QColor renk = durumRengi(talep);
    QColor soluk = renk;
    soluk.setAlphaF(0.7);
    g.satirlar.push_back({QevAlan::duzMetin(talep, "STOCK_NAME"), renk, true});
    // Spells out the subtraction: 10 asked and 4 met reads "Miktar: 10 - 4 = ", followed by the
    // formatted 6 and the unit.
    g.satirlar.push_back({QStringLiteral("Miktar: ") + QevAlan::duzMetin(talep, "AMOUNT") + QStringLiteral(" - ") +
                              QevAlan::duzMetin(talep, "MEETAMNT") + QStringLiteral(" = ") + Ortak::formatMoney(acikMiktar(talep)) +
                              QLatin1Char(' ') + QevAlan::duzMetin(talep, "UNITLINE_NAME"),
                          Qt::black, false});
    g.satirlar.push_back({QevAlan::duzMetin(talep, "MEET_WAREHOUSE") + QStringLiteral(" > ") + QevAlan::duzMetin(talep, "TALEP_EDEN_AMBAR") +
                              QStringLiteral(" (") + durumMetni(talep) + QStringLiteral(")"),
                          soluk, false});
    if (const QString raf = QevAlan::duzMetin(talep, "RAF_BILGISI"); !raf.isEmpty())
        g.satirlar.push_back({QStringLiteral("Raf: ") + raf, Qt::black, false});
    return g;
}

void TalepKarsilamaPage::panelCiz()
{
    panelDoldur(m_talepler, QStringLiteral("talepSatirlari"), [this](const Json &t) { return panelSatiri(t); });
}

QWidget *TalepKarsilamaPage::panelSatiri(const Json &talep)
{
    // Set by panelKutusu, which makes the box and hands back the column for the texts.
    QVBoxLayout *metinler = nullptr;
    // The tap handler holds its own copy of the request line, so it does not depend on the
    // reference passed in here.
    QWidget *w = panelKutusu(talep, "ITEMREF", kTalepResim, false, [this, talep] { QevGorev::baslat(detayEkleClick(talep)); },
                             metinler);
    const SevkSatirCizimi g = talepGorunumu(talep);
    static const char *const adlar[] = {"baslik", "miktar", "ambarlar", "raf"};
    // Bounded by the four names as well as by the lines, so a fifth line in talepGorunumu would
    // not be shown until it gets a name here.
    for (int i = 0; i < g.satirlar.size() && i < 4; ++i) {
        const auto &m = g.satirlar[i];
        // HexArgb keeps the alpha of the faded warehouse line; the default colour name would drop
        // it.
        metinler->addWidget(QwUI::etiket(QString::fromLatin1(adlar[i]), m.metin,
                                         QStringLiteral("color:%1;%2").arg(m.renk.name(QColor::HexArgb), m.kalin ? "font-weight:600;" : "")));
    }
    return w;
}

// ---- Working lines -------------------------------------------------------------------------

// ---- Item entry ----------------------------------------------------------------------------

QCoro::Task<void> TalepKarsilamaPage::kodAra(QString kod)
{
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

QCoro::Task<void> TalepKarsilamaPage::stokAra(std::optional<QString> aranan)
{
    // The page can be closed while the search runs. The pointer turns null then, and it is tested
    // before any member is touched again.
    QPointer<TalepKarsilamaPage> self(this);
    // Without an argument the text in the search box is used; an empty string passed in is
    // searched as it is.
    const QString metin = aranan.value_or(m_aranan->text());
    // This copy keeps the back object alive until the search ends, even if the page goes first.
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto ara = back->taramaAra(this, metin);
    SevkIslemleriBack::Tarama t = co_await std::move(ara);
    if (!self)
        co_return;
    m_aranan->clear();
    // Each item handed back goes through ekle, so a searched item gets the same check and turn as
    // a tapped one.
    auto isle = bulunanlar(std::move(t), [this](Json u) { return ekle(std::move(u)); }, false);
    co_await std::move(isle);
    // Sent after the adding is over, and not at all when the page has gone.
    if (self)
        Q_EMIT aramaBitti();
}

QCoro::Task<void> TalepKarsilamaPage::detayEkleClick(Json talepSatiri)
{
    QPointer<TalepKarsilamaPage> self(this);
    // A request line without an ITEMREF is looked up as -1. A result that is not an object ends
    // the tap without adding anything.
    auto arama = onlineStok(QevAlan::tamSayiMetinDahil(talepSatiri, "ITEMREF").value_or(-1));
    Json stok = co_await std::move(arama);
    if (!self || !stok.is_object())
        co_return;
    // The quantity is the one the search added, else 1.
    stok.erase("AMOUNT");
    auto gorev = ekle(std::move(stok));
    co_await std::move(gorev);
}

std::optional<QString> TalepKarsilamaPage::kontrolMesaji(const Json &urun, bool kontrol, Json *talepDetay) const
{
    // One past the last index stands for "no match". karsilamaKontrolu overwrites it with the
    // position found, which fits m_talepler because m_talepKalemleri has the same order. Without a
    // match *talepDetay is left untouched.
    size_t yer = m_talepler.size();
    std::optional<QString> mesaj =
        karsilamaKontrolu(urun, kontrol, m_talepKalemleri, [this](size_t i) { return acikMiktar(m_talepler[i]); }, &yer);
    if (talepDetay && yer < m_talepler.size())
        *talepDetay = m_talepler[yer];
    return mesaj;
}

QCoro::Task<void> TalepKarsilamaPage::detayEkle(Json urun)
{
    auto gorev = ekle(std::move(urun));
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::ekle(Json urun)
{
    QPointer<TalepKarsilamaPage> self(this);
    // The ticket is a local of the coroutine, so the turn lasts through both check and storing.
    // With 5 open and two quick scans of 3, the second is checked after the first 3 are stored and
    // is refused, since 6 would pass 5. A check placed before the wait would let both through.
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    Json talep;
    if (const std::optional<QString> mesaj = kontrolMesaji(urun, true, &talep)) {
        auto red = reddet(*mesaj);
        co_await std::move(red);
        co_return;
    }
    // Read before urun is moved into the list below.
    const double adet = SevkIslemleriBack::taramaMiktari(urun);
    DetayEkleArgs a;
    a.siparisID = kListe;
    // Ties the new line to the request line that the check matched; 0 when that line has no
    // LOGICALREF.
    a.demandLineRef = QevAlan::tamSayiMetinDahil(talep, "LOGICALREF").value_or(0);
    a.dempeggetAmnt = adet;
    a.specode5 = false;
    auto gorev = m_liste->ekle(this, std::move(urun), adet, 25, std::nullopt, 99, a);
    co_await std::move(gorev);
}

QCoro::Task<void> TalepKarsilamaPage::detayGuncelle(Json satir)
{
    QPointer<TalepKarsilamaPage> self(this);
    // Uses the same queue as ekle, so an edit cannot slip between another item's check and its
    // storing. The check runs with kontrol false: with 10 open and 4 stored, an edit to 9 is
    // measured as 9, not as 13.
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The edited quantity alone against the request line.
    if (const std::optional<QString> mesaj = kontrolMesaji(satir, false)) {
        auto red = reddet(*mesaj);
        co_await std::move(red);
        co_return;
    }
    auto gorev = m_liste->guncelle(std::move(satir), -1, -1, FisDetayGuncelleArgs{});
    co_await std::move(gorev);
}

// ---- Save ----------------------------------------------------------------------------------

void TalepKarsilamaPage::cekmeceCiz()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cekmeceAlanlari"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    // Binds one field to its key in m_baslik, the object kaydet later sends.
    auto metinAlani = [this, v](const char *ad, const QString &ipucu, const char *anahtar, const QString &ikon) {
        SevkCalismaAlani::metinAlani(v, ad, ipucu, m_baslik, anahtar, ikon);
    };
    metinAlani("fisNoAlani", Static::getLangData("fis_no"), "FIS_NO", QStringLiteral("format_list_numbered"));
    metinAlani("belgeNoAlani", Static::getLangData("belge_numarasi"), "BELGE_NO", QStringLiteral("description"));
    metinAlani("aciklama1Alani", Static::getLangData("aciklama") + QStringLiteral(" 1"), "ACIKLAMA1", QStringLiteral("text_snippet"));
    metinAlani("aciklama2Alani", Static::getLangData("aciklama") + QStringLiteral(" 2"), "ACIKLAMA2", QStringLiteral("text_snippet"));
    // Puts the new fields in the column in place of those tracked by m_cekmeceIcerik.
    qwListeIcerigiKoy(m_cekmeceKolonu, m_cekmeceIcerik, w);
}

QCoro::Task<void> TalepKarsilamaPage::kaydet()
{
    if (m_talepler.empty())
        co_return;
    // The first line decides both warehouses for the whole slip, so the page expects lines of a
    // single request. A missing index is passed on as -1.
    const Json &ilk = m_talepler.front();
    const qint64 kaynak = QevAlan::tamSayiMetinDahil(ilk, "SOURCEINDEX").value_or(-1);
    const qint64 hedef = QevAlan::tamSayiMetinDahil(ilk, "DF_SOURCEINDEX").value_or(-1);
    // m_tarih was taken when the page was built, so the slip carries the opening time and not the
    // moment of saving.
    auto kaydet = transferiKaydet(kaynak, hedef, m_baslik, m_tarih, m_liste->cari().toJson());
    co_await std::move(kaydet);
}
