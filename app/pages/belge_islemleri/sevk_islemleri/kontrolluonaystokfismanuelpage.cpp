/*
 * Checks a stock slip by scanning: the slip's lines are fetched from the server as the reference,
 * and what is scanned is kept as working lines under a list of its own. A search, a scanned code
 * or a tap on a slip line each lead to an item record, and all three meet in one add step that
 * checks the item against the slip before storing it. Adds and edits share the working list's
 * queue, so one finishes before the next is checked. Approval compares the working lines with the
 * slip, sends the approval, and only on success deletes the working lines and closes the page.
 */
#include "kontrolluonaystokfismanuelpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sevkcalismaalani.h"
#include "sevkcalismalistesi.h"
#include "sevkislemleriback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kManuelPanelGenisligi = 320;
constexpr int kManuelResim = 50;

} // namespace

// The page needs the slip's CLIENTREF for the account of its working list. A slip on which it is
// absent or cannot be read as a whole number gives false here; the constructor itself would fall
// back to -1.
bool KontrolluOnayStokFisManuelPage::acilabilir(const Json &fis)
{
    return QevAlan::tamSayiMetinDahil(fis, "CLIENTREF").has_value();
}

KontrolluOnayStokFisManuelPage::KontrolluOnayStokFisManuelPage(int mod, Json fis, QWidget *parent)
    : SevkTaramaSayfasi(parent), m_mod(mod), m_fis(std::move(fis)), m_detay(std::make_shared<BelgeDetayOnlineBack>())
{
    setObjectName(QStringLiteral("KontrolluOnayStokFisManuelPage"));
    m_cari.set("LOGICALREF", QevAlan::tamSayiMetinDahil(m_fis, "CLIENTREF").value_or(-1));
    m_liste = new SevkCalismaListesi(m_faturaBack, m_cari, SevkCalismaListesi::Anahtar{kListe, 8, std::nullopt}, this);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, baslik()));
    // The slip's lines beside the working area.
    QVBoxLayout *alan = panelliGovde(dis, QStringLiteral("fisDetaylari"), QStringLiteral("Fiş detayları"), kManuelPanelGenisligi,
                                     QStringLiteral("fisSatiri"));
    m_panelButonu = panelDugmesiKur();
    alan->addWidget(aramaKur(m_panelButonu, kameraKur(), [this](const QString &t) { QevGorev::baslat(stokAra(t)); }));
    // The working lines are painted as they come into view; a scan changes its line only.
    SevkCalismaAlani::Secenekler cs;
    cs.onUrunSec = [this] { urunSec(); };
    alan->addWidget(alanKur(std::move(cs)), 1);
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(12, 8, 16, 16);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    alt->addWidget(m_onay);
    alan->addLayout(alt);

    // Neither load is awaited, so the page is shown before the slip's lines are there;
    // fisSatirlariGeldi tells when they have come.
    QevGorev::baslat(fisDetaylariGetir());
    QevGorev::baslat(detayListele());
    // In a narrow window the slip panel starts hidden and leaves the room to the working lines.
    setPanelGosteriliyor(!darPencere());
}

KontrolluOnayStokFisManuelPage::~KontrolluOnayStokFisManuelPage() = default;

QString KontrolluOnayStokFisManuelPage::baslik() const { return baslikMetni(m_fis); }

// ---- Loading -------------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::fisDetaylariGetir()
{
    // The page can be closed while a request is running. The guarded pointer turns null then, and
    // no member may be touched after a co_await until it has been checked; the other coroutines
    // here follow the same rule.
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_fis, "LOGICALREF").value_or(0);
    // The coroutine's own share keeps the back object alive until the reply comes, even if the
    // page and its m_detay are gone by then.
    const std::shared_ptr<BelgeDetayOnlineBack> detay = m_detay;
    auto istek = detay->logoStokFisHareketGetir(ref, false);
    const std::optional<std::vector<Json>> satirlar = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed fetch leaves the panel empty: every scan is then refused as not on the slip.
    m_fisSatirlari.clear();
    // Lines with LINETYPE 2 are left out of both the panel and the check. A line without a
    // LINETYPE stays, since an empty optional is unequal to 2.
    if (satirlar)
        for (const Json &s : *satirlar)
            if (QevAlan::tamSayiMetinDahil(s, "LINETYPE") != 2)
                m_fisSatirlari.push_back(s);
    // The keys refer to the lines by their place, and kontrolMesaji reads the amount of line i
    // from m_fisSatirlari. The two must be rebuilt together, or an item would be checked against
    // another line's amount.
    m_fisKalemleri = SevkIslemleriBack::kalemler(m_fisSatirlari, "STOCKREF");
    panelCiz();
    Q_EMIT fisSatirlariGeldi();
}

// ---- Item entry ----------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::stokAra(std::optional<QString> aranan)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    // Without an argument the text in the search box is taken, as when urunSec starts the search;
    // an argument that is an empty string is searched as it is.
    const QString metin = aranan.value_or(m_aranan->text());
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto ara = back->taramaAra(this, metin);
    SevkIslemleriBack::Tarama t = co_await std::move(ara);
    if (!self)
        co_return;
    m_aranan->clear();
    // The result is handled to its end before the flag below is lowered, so urunSec starts no
    // further search while found items are still being added.
    auto isle = bulunanlar(std::move(t), [this](Json u) { return ekle(std::move(u)); }, true);
    co_await std::move(isle);
    if (self)
        m_aramaSuruyor = false;
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::kodAra(QString kod)
{
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

void KontrolluOnayStokFisManuelPage::urunSec()
{
    // A second press while a search runs is dropped, not queued. stokAra lowers the flag when it
    // is done.
    if (m_aramaSuruyor)
        return;
    m_aramaSuruyor = true;
    QevGorev::baslat(stokAra());
}

std::optional<QString> KontrolluOnayStokFisManuelPage::kontrolMesaji(const Json &urun, bool kontrol) const
{
    // The base check works on the prepared keys and asks for an amount only by the line's place.
    // An AMOUNT that is missing or unreadable counts as 0.
    return karsilamaKontrolu(urun, kontrol, m_fisKalemleri, [this](size_t i) {
        return QevAlan::ondalikMetinDahil(m_fisSatirlari[i], "AMOUNT").value_or(0.0);
    });
}

// Gives true when there is no objection; otherwise it waits for reddet to finish and gives false.
// Both callers hold their turn in the queue meanwhile, so the next add or edit is not checked
// before the refusal is over.
QCoro::Task<bool> KontrolluOnayStokFisManuelPage::detayEkleKontrol(Json urun, bool kontrol)
{
    const std::optional<QString> mesaj = kontrolMesaji(urun, kontrol);
    if (!mesaj)
        co_return true;
    auto red = reddet(*mesaj);
    co_await std::move(red);
    co_return false;
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayEkle(Json urun)
{
    auto gorev = ekle(std::move(urun));
    co_await std::move(gorev);
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::ekle(Json urun)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    // The ticket is held until this coroutine ends, which makes check and store one step. If it
    // were released after the check, two fast scans of one item could both be checked against the
    // same working lines and together exceed the slip.
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The item is passed as a copy because it is needed again below for the quantity and the add.
    auto kontrol = detayEkleKontrol(urun, true);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    DetayEkleArgs a;
    // Must be the same list number that the constructor gave m_liste in its key.
    a.siparisID = kListe;
    a.specode5 = false;
    const double adet = SevkIslemleriBack::taramaMiktari(urun);
    auto gorev = m_liste->ekle(this, urun, adet, 25, std::nullopt, -1, a);
    co_await std::move(gorev);
    if (!self)
        co_return;
    // The cursor returns to the search box only after the line has been added, and only if the
    // setting is on; a missing setting counts as off.
    if (QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        if (QLineEdit *e = m_arama->field()->lineEdit())
            e->setFocus();
}

// The slip line only supplies the STOCKREF; the item itself is looked up again and then takes the
// same queue and check as a scan. The turn is taken after the lookup, so two quick taps queue in
// the order their lookups finish. A lookup that gives no object ends without an add.
QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayEkleClick(Json fisSatiri)
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto arama = onlineStok(QevAlan::tamSayiMetinDahil(fisSatiri, "STOCKREF").value_or(-1));
    Json stok = co_await std::move(arama);
    if (!self || !stok.is_object())
        co_return;
    auto gorev = ekle(std::move(stok));
    co_await std::move(gorev);
}

// ---- Working lines -------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnayStokFisManuelPage::detayGuncelle(Json satir)
{
    // Edits wait in the same queue as ekle, so an edit is never checked while an add is half done.
    // A refused edit returns before guncelle, and the stored line keeps its old quantity.
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The edited quantity alone is checked against the slip.
    auto kontrol = detayEkleKontrol(satir, false);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    auto gorev = m_liste->guncelle(std::move(satir), -1, -1, FisDetayGuncelleArgs{});
    co_await std::move(gorev);
}

// ---- Approval ------------------------------------------------------------------------------

QString KontrolluOnayStokFisManuelPage::boslukMesaji() const
{
    return SevkIslemleriBack::boslukMesaji(m_fisSatirlari, m_liste->satirlar());
}

QCoro::Task<void> KontrolluOnayStokFisManuelPage::kaydet()
{
    QPointer<KontrolluOnayStokFisManuelPage> self(this);
    // The comparison is made once, from the lines as they stand at the press; onayaBasla gets its
    // message and decides whether the approval goes on.
    auto basla = onayaBasla(boslukMesaji());
    const bool devam = co_await std::move(basla);
    if (!self || !devam)
        co_return;
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto onay = back->stokFisiOnayla(this, m_mod, m_fis);
    const std::optional<bool> sonuc = co_await std::move(onay);
    if (!self)
        co_return;
    // Three outcomes are possible: no value ends quietly with no message and no signal, false
    // warns and emits onaylandi(false), and true goes on to clear the list. In the first two the
    // page stays open with its working lines.
    if (!sonuc) {
        m_onaylaniyor = false;
        co_return;
    }
    const bool tamam = *sonuc;
    m_onaylaniyor = false;
    if (!tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
        Q_EMIT onaylandi(false);
        co_return;
    }
    QevGorev::baslat(
        m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000));
    // Deleting comes only after the approval has succeeded, so a failed one loses no scanned work.
    // The signal and the closing wait until the lines are gone.
    auto sil = m_liste->hepsiniSil();
    co_await std::move(sil);
    if (!self)
        co_return;
    Q_EMIT onaylandi(true);
    SatirPenceresi::kapat(this, Json());
}

// ---- Drawing -------------------------------------------------------------------------------

void KontrolluOnayStokFisManuelPage::panelCiz()
{
    panelDoldur(m_fisSatirlari, QStringLiteral("fisSatirlari"), [this](const Json &s) { return panelSatiri(s); });
}

QWidget *KontrolluOnayStokFisManuelPage::panelSatiri(const Json &satir)
{
    QVBoxLayout *metinler = nullptr;
    // The line is captured by value, so a tap still has its data after m_fisSatirlari is refilled.
    // The call also sets metinler, which the labels below are added to.
    QWidget *w = panelKutusu(satir, "STOCKREF", kManuelResim, true, [this, satir] { QevGorev::baslat(detayEkleClick(satir)); },
                             metinler);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(satir, "IS_DEFINITION"),
                                     QStringLiteral("font-weight:600;")));
    const QString miktarMetni = QevAlan::duzMetin(satir, "AMOUNT") + QLatin1Char(' ') + QevAlan::duzMetin(satir, "UNIT_NAME");
    // The label is rich text, so amount and unit are escaped; a unit name containing "<" would
    // otherwise be read as markup.
    auto *alt = QwUI::etiket(QStringLiteral("altBaslik"), QStringLiteral("<b>Miktar: </b>") + miktarMetni.toHtmlEscaped());
    alt->setTextFormat(Qt::RichText);
    // Holds the same text without tags: an AMOUNT of 5 and a UNIT_NAME of KG give "Miktar: 5 KG".
    alt->setProperty("metin", QStringLiteral("Miktar: ") + miktarMetni);
    metinler->addWidget(alt);
    return w;
}
