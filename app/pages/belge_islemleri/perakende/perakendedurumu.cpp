/*
 * Runs a point-of-sale screen without drawing it: looks items up, changes the lines of the current
 * held sale, and turns that sale into a stored invoice with its collections. Line changes are
 * written to the database first; detayListele then reads them back, and the screen, the held
 * sale's JSON copy and the customer display follow from that reading. The work is coroutines, so
 * state can change during a wait; m_mesgulDegil, m_kayitHazir and m_yazarkasaBekleniyor keep two
 * saves apart. On the register road a sale is marked as sent before it goes out, so a lost answer
 * leads to a question and not to a second receipt.
 */
#include "perakendedurumu.h"

#include <QSet>
#include <qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

#include "business/bllbelgenumarasi.h"
#include "business/bllbildirim.h"
#include "business/bllcaririsklimiti.h"
#include "business/blldovizcins.h"
#include "business/bllkategori.h"
#include "business/blltahsilatodeme.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "platform/sqliteaccess.h"
#include "platform/platform.h"
#include "classes/qevsqliteisci.h"
#include "classes/qevkayityazici.h"
#include "classes/qevsqlite.h"
#include "classes/qevwskanal.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_ara_satis.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "models/m_item_price_list.h"
#include "pages/belge_islemleri/bankahesaplistesipage.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/belge_islemleri/odemeplanlistesipage.h"
#include "pages/fatura_fis/faturafiskalemdetaypage.h"
#include "pages/musteri/musteri_raporlar/musterianaraporlarpage.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "pages/stok/stok_detay/stokdetaypage.h"
#include "pages/stok/stok_fiyat_listesi/stokfiyatlistesipage.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/stok/stok_kart/hizlistokyonetimpage.h"
#include "detayliodemepage.h"
#include "islemonaypage.h"
#include "perakendegunsonupage.h"
#include "perakendemaliyetpage.h"
#include "perakendeback.h"
#include "torba_cari/torbacariyonetimpage.h"
#include "ui/qwsayfamodali.h"

#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <span>
#include <utility>
#include <qcorosignal.h>
#include <qcorotimer.h>

namespace {

QString dil(const char *anahtar) { return Static::getLangData(anahtar); }

// The moment of a line for the newest-first order; a line without DATE_ counts as now.
qint64 satirAni(const M_ORDER_LINE &s, qint64 simdi)
{
    // A DATE_ that is present but invalid takes the same way out as a missing one. The result is
    // in wall-clock microseconds, the same measure as the `simdi` detayListele passes in, so both
    // kinds of line can be compared.
    const std::optional<QevDateTime> t = s.getDateTime("DATE_");
    return t && t->isValid() ? t->toLocal().wallMicrosecondsSinceEpoch() : simdi;
}

} // namespace

namespace {
// The held sale's copy of its lines, as a reload writes it.
const char *const kAraSatisKopyasi =
    "UPDATE M_ARASATIS SET DETAYLAR_JSON = ?, GENEL_TOPLAM = ?, LAST_MODIFIED_DATE = ? WHERE PK_ID = ?";
} // namespace

// The Qt parent is null on purpose of ownership: the screen is kept as a pointer for dialogs but
// does not delete this object, so whoever creates it also has to destroy it.
PerakendeDurumu::PerakendeDurumu(QObject *ekran)
    : QObject(nullptr), m_ekran(ekran), m_back(std::make_unique<PerakendeBack>()),
      m_faturaBack(std::make_unique<FaturaFisIslemleriBack>())
{
    // With no stored options the defaults of the item view are taken, so the look-ups have an
    // options object to read from the first call on.
    m_aramaParametreleri = m_localStorage.getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri());
}

PerakendeDurumu::~PerakendeDurumu()
{
    m_kapaniyor = true;
    // A copy still waiting is written here, on the window's connection (one being written
    // by the worker finishes by itself).
    for (const AraSatisKopyasi &k : m_bekleyenKopyalar) {
        const DbStatus yazildi = QevSqlite::exec(
            kAraSatisKopyasi,
            {k.detaylar, k.toplam, k.tarih, k.pk});
        if (!yazildi)
            qWarning().noquote() << "Bekleyen satış yazılamadı:" << yazildi.error();
    }
    focusTimerKapat();
    // The print workers read m_toplamlar's lines through a span, not through a copy. They have to
    // finish before the members are destroyed, or they would read freed lines. The item group
    // readings below are waited for as well, so none is left running behind this object.
    satirOkumalariniBekle();
    for (QFuture<Json> &f : m_urunGrubuOkumalari)
        f.waitForFinished();
    // The options are written before the first wait of the store's step.
    QevGorev::baslat(m_localStorage.setAramaParametreleri(m_aramaParametreleri));
}

// Gives dialogs and modals a context that is not null even when the screen has gone: this object
// then stands in for it. The const_cast is there because the callers need a plain QObject pointer
// from a const method.
QObject *PerakendeDurumu::ekran() const
{
    return m_ekran ? m_ekran.data() : const_cast<PerakendeDurumu *>(this);
}

// Gives -1 when the current row has no readable PK_ID; callers test for a value above 0 before
// they write to the held sale.
qint64 PerakendeDurumu::araSatisId() const { return QevAlan::tamSayiMetinDahil(m_mevcutAraSatis, "PK_ID").value_or(-1); }

bool PerakendeDurumu::onTanimliCariSecili() const
{
    // The selected reference is tested first because two empty optionals compare equal: without
    // it, two cards that both lack a LOGICALREF would count as the predefined customer being
    // selected.
    const auto secili = m_seciliCari.getInt("LOGICALREF");
    return secili && secili == m_onTanimliCari.getInt("LOGICALREF");
}

void PerakendeDurumu::setKategoriler(Json ana, Json alt)
{
    // Keeps the choice and does no more: unlike anaKategoriSec, it neither loads sub-categories
    // nor starts a look-up.
    m_anaKategori = std::move(ana);
    m_altKategori = std::move(alt);
}

// ---- Start-up ------------------------------------------------------------------------------

void PerakendeDurumu::initState()
{
    m_aramaParametreleri["URUN_SECILINCE_ARAMA_TEMIZLENSIN"] = true;
    m_webSocket.wsConnectMusteriEkrani();
    if (QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa))
        QevWebSocket::kanalBosalt(QevWebSocket::Kanal::Yazarkasa);
    QevGorev::baslat(init());
}

void PerakendeDurumu::urunAlaniDuzeni(int genislik)
{
    // Integer division gives the columns, and the tiles then share the width among them. If the
    // default width were 150, an area of 500 would get 3 columns of 166, with 2 left over. An area
    // narrower than one tile still gets one column, which also keeps the second division from
    // dividing by zero.
    m_karoSutun = std::max(1, genislik / varsayilanKaroGenisligi);
    m_karoGenisligi = std::max(1, genislik / m_karoSutun);
}

void PerakendeDurumu::satisElemaniOku()
{
    const std::optional<Json> kullanici = m_localStorage.storagePersonelGetirMapped();
    const Json k = kullanici.value_or(Json::object());
    const qint64 ref = QevAlan::tamSayiMetinDahil(k, "SLSMAN_REF").value_or(0);
    // The user's record is put into the shape of a salesman row (LOGICALREF, DEFINITION_), so that
    // the title and the save read it the same way as a row picked from the salesman list. Without
    // a stored user the reference is 0 and the name empty.
    m_satisElemani = Json{{"LOGICALREF", ref}, {"DEFINITION_", toStd(QevAlan::duzMetin(k, "CLIENT_NAME"))}};
}

QCoro::Task<void> PerakendeDurumu::init()
{
    // The steps depend on their order: the predefined customer is needed to open or read a held
    // sale, the sale before its lines, the quick-sale table before the first tiles. m_hazir is set
    // after the last of them. Each wait may outlast this object, so `self` is tested after it and
    // nothing of `this` is touched once it is empty.
    QPointer<PerakendeDurumu> self(this);
    satisElemaniOku();
    const qint64 slsmanRef = QevAlan::tamSayi(m_satisElemani, "LOGICALREF").value_or(0);

    std::optional<M_CLCARD> onTanimli = m_cariKart.onTanimliCariGetir();
    if (!onTanimli) {
        const QString baslik = dil("uyari"), metin = dil("on_tanimli_cari_3");
        // Without a predefined customer no line can be stored, so the screen closes. The flag is
        // raised before the alert is awaited, which keeps focusTimerAc from starting a timer on a
        // screen that is about to go.
        m_kapaniyor = true;
        co_await m_dialogs->showAlert(ekran(), baslik, metin, false);
        if (!self)
            co_return;
        Q_EMIT kapatIstendi();
        co_return;
    }
    m_onTanimliCari = *onTanimli;
    m_onTanimliCari.set("ACCEPTEINV", -1);
    if (m_seciliCari.getInt("LOGICALREF").value_or(-1) <= 0)
        m_seciliCari = m_onTanimliCari;
    co_await araSatisListesiAyarla(false, true);
    if (!self)
        co_return;

    const qint64 yerel = Static::firma().getInt("LOCALCTYP").value_or(160);
    m_dovizler = Json::array();
    // Stored foreign currencies only: the list's local (type 0) and reporting (type -1)
    // entries are no currency with a rate of their own, and would show "₺ 1 TL" and a
    // dollar at 1 TL.
    if (Static::dovizListesi().is_array())
        for (const Json &d : Static::dovizListesi()) {
            // An entry without a DovizTipi takes the local type here and is therefore left out by
            // the test below, like the local currency itself.
            const qint64 tip = QevAlan::tamSayiMetinDahil(d, "DovizTipi").value_or(yerel);
            if (QevAlan::tamSayiMetinDahil(d, "Aktif") == 1 && tip != yerel && tip > 0)
                m_dovizler.push_back(d);
        }
    Q_EMIT degisti();

    co_await m_back->tempListKontrol(ekran());
    if (!self)
        co_return;
    co_await stokListesiMetod(true, false, QString());
    if (!self)
        co_return;
    m_kartHesaplari = m_faturaBack->bankaHesaplari();
    M_SABIT_MODEL sabitler = co_await m_sabit.sabitleriGetir();
    if (!self)
        co_return;
    m_sabitler = std::move(sabitler);

    // The salesman list's own row replaces the short one made by satisElemaniOku. When no row has
    // the user's reference, the short one stays.
    for (const Json &s : m_slsman.satisElemanlarininSifresiniCoz())
        if (QevAlan::tamSayiMetinDahil(s, "LOGICALREF") == slsmanRef) {
            m_satisElemani = s;
            break;
        }
    // The item groups are asked as the till has always asked them (it keeps no answer);
    // they read every item, on a worker.
    urunGruplariniSor();
    focusTimerAc();

    // With the setting at 2 the salesman is chosen once, here; with 3 kaydet asks at each sale.
    // Closing the list keeps the logged-in user's salesman. Once a salesman is picked and the
    // password window is switched on, a wrong password closes the whole screen.
    if (QevAlan::sistemAyariTamSayi("SATIS_ELEMANI_SECIM_TURU", 1) == 2) {
        auto secim = m_back->satisElemaniModal(ekran());
        const std::optional<Json> secilen = co_await std::move(secim);
        if (!self)
            co_return;
        if (secilen) {
            focusTimerKapat();
            bool kabul = true;
            if (QevAlan::sistemAyariAcik("PERAKENDE_YETKI_PENCERESI")) {
                auto soru = m_back->sifreSor(ekran());
                const std::optional<QString> sifre = co_await std::move(soru);
                if (!self)
                    co_return;
                const qint64 ref = QevAlan::tamSayiMetinDahil(*secilen, "LOGICALREF").value_or(-1);
                // A dismissed question gives no text, and the && then refuses without asking the
                // database: closing the password window counts as a wrong password.
                kabul = sifre && m_back->satisElemaniSifreKontrol(ref, *sifre);
            }
            if (!kabul) {
                m_kapaniyor = true;
                Q_EMIT kapatIstendi();
                co_return;
            }
            m_satisElemani = *secilen;
            focusTimerAc();
        }
    }

    co_await teraziIslemleri();
    if (!self)
        co_return;
    m_aramaParametreleri = m_localStorage.getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri());
    faturaTuruDegistir(false, true);
    kategoriListesiMetod();
    urunGruplariniSor();
    // Sales the register had when the program last ended are offered to be stored.
    co_await yazarkasaSatislariniSor();
    if (!self)
        co_return;
    m_hazir = true;
    Q_EMIT degisti();
    Q_EMIT baslangicBitti();
}

void PerakendeDurumu::urunGruplariniSor()
{
    // Finished readings are dropped before the new one is added, so the list does not grow with
    // each call and the destructor waits for running ones alone.
    std::erase_if(m_urunGrubuOkumalari, [](const QFuture<Json> &f) { return f.isFinished(); });
    m_urunGrubuOkumalari.push_back(BllViewStokKarti::kategorilerArkada());
}

void PerakendeDurumu::kategoriListesiMetod()
{
    BllKategori kategori;
    // The entry for all categories carries ID -1. A category narrows the search when its ID is
    // above 0, so choosing this one leaves the items unfiltered.
    Json liste = Json::array({Json{{"ID", -1}, {"ADI", "Tümü"}}});
    for (Json &k : kategori.kategoriGetirParentID(0))
        liste.push_back(std::move(k));
    m_kategoriler = std::move(liste);
}

// ---- The search field ------------------------------------------------------------------------

void PerakendeDurumu::aramaMetniDegisti(const QString &metin)
{
    m_aramaMetni = metin;
    // Only a text that is exactly one sign changes the quantity of the newest line. A sign inside
    // a longer text, such as a quantity before a code, is left to the look-up's own parsing.
    if (metin == QLatin1String("+") || metin == QLatin1String("-"))
        QevGorev::baslat(miktarArttirAzalt(metin));
}

void PerakendeDurumu::aramaTemizle()
{
    // An empty text sends no signal, so the field on the screen is not written to when there is
    // nothing to clear.
    if (m_aramaMetni.isEmpty())
        return;
    m_aramaMetni.clear();
    Q_EMIT aramaMetniYazildi(m_aramaMetni);
}

void PerakendeDurumu::aramaGonder(const QString &metin)
{
    // Submitted texts are queued, not searched at once: a second scan may arrive while the first
    // is still adding its line. A running queue picks the new text up by itself, so a second
    // worker is not started.
    m_bekleyenAramalar.push_back(metin);
    if (!m_aramaKuyruguCalisiyor)
        QevGorev::baslat(aramaKuyrugu());
}

QCoro::Task<void> PerakendeDurumu::aramaKuyrugu()
{
    QPointer<PerakendeDurumu> self(this);
    m_aramaKuyruguCalisiyor = true;
    // Each text is taken through its whole look-up, adding the line included, before the next
    // begins. Two quick scans of one item therefore give two additions, in the order of the scans.
    while (!m_bekleyenAramalar.empty()) {
        const QString metin = m_bekleyenAramalar.front();
        m_bekleyenAramalar.pop_front();
        co_await stokListesiMetod(false, true, metin);
        if (!self)
            co_return;
    }
    // There is no wait between the last test for an empty queue and this line, so a text cannot
    // slip in while the flag still says that the queue is being worked on.
    m_aramaKuyruguCalisiyor = false;
}

QCoro::Task<void> PerakendeDurumu::aramalarBitti()
{
    QPointer<PerakendeDurumu> self(this);
    // Polls every millisecond until no submitted text is queued or in work, then waits for the
    // held sale's copy too. `self` is part of the condition because the object may go during a
    // sleep, and the members may not be read after that.
    while (self && (m_aramaKuyruguCalisiyor || !m_bekleyenAramalar.empty()))
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (self)
        co_await araSatisKopyasiBitti();
}

// ---- The item look-up -------------------------------------------------------------------------

QCoro::Task<void> PerakendeDurumu::stokListesiMetod(bool hizliSatis, bool gonderildi, QString metin)
{
    QPointer<PerakendeDurumu> self(this);
    // Each look-up takes a new number. A look-up started by typing or by a category drops its
    // result if a higher number exists by the time the search returns, so a slow old search cannot
    // overwrite a newer list. Submitted texts skip that test, since each of them stands for an
    // item to be sold.
    const quint64 nesil = ++m_aramaNesli;

    // The text is parsed by the invoice page's function under rules set here for the point of
    // sale. It returns the code to search for and, when the text held one, the quantity that goes
    // on to the new line.
    FaturaFisIslemleriPage::AramaCozumKurali kural;
    kural.artiIleMiktar = true;
    kural.enKisaTeraziBarkodu = 12;
    const bool miktarKatsayi = QevAlan::bayrakMetinDahil(m_aramaParametreleri, "MIKTAR_KATSAYI").value_or(false);
    const FaturaFisIslemleriPage::AramaCozumu c =
        FaturaFisIslemleriPage::aramaMetniCoz(metin, miktarKatsayi, QevAlan::sistemAyari("TERAZI_AYAR"), kural);
    if (c.hataliBarkod) {
        const QString baslik = QStringLiteral("Uyarı"), mesaj = QStringLiteral("Hatalı barkod");
        QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, mesaj, false));
    }

    const Json secenekler = m_aramaParametreleri;
    const Json alt = m_altKategori, ana = m_anaKategori;
    auto arama = m_back->stokAra(c.kod, hizliSatis, secenekler, alt, ana);
    Json gruplar = co_await std::move(arama);
    if (!self)
        co_return;
    if (!gonderildi && nesil != m_aramaNesli)
        co_return; // a newer look-up has started: its list counts
    if (!gruplar.is_array())
        gruplar = Json::array();

    // One group with one unit row, found by a submitted text that is not empty, is sold at once.
    // If the same item had two units, the list would be shown instead, as the unit has to be
    // chosen. An empty submitted text sells nothing, even when the table holds a single item.
    if (gruplar.size() == 1 && gonderildi && !c.kod.isEmpty() && QevAlan::deger(gruplar.front(), "DETAYLAR").is_array() &&
        gruplar.front()["DETAYLAR"].size() == 1) {
        Json satir = gruplar.front()["DETAYLAR"].front();
        auto ekle = siparisDetayEkle(std::move(satir), c.miktar, std::nullopt, std::nullopt, true);
        co_await std::move(ekle);
        if (!self)
            co_return;
        aramaTemizle();
    } else if (!gruplar.empty()) {
        m_hitListesi = std::move(gruplar);
    } else if (!gonderildi) {
        // While typing, no result empties the tiles. A submitted text without a result leaves them
        // as they are and goes on to the serial and variant search, or to the question in
        // bulunamadi.
        m_hitListesi = Json::array();
    } else if (QevAlan::bayrakMetinDahil(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false)) {
        co_await seriLotVaryantAra(c.kod, c.miktar);
        if (!self)
            co_return;
    } else {
        co_await bulunamadi(hizliSatis, c.kod);
        if (!self)
            co_return;
    }
    Q_EMIT degisti();
}

QCoro::Task<void> PerakendeDurumu::seriLotVaryantAra(QString kod, std::optional<double> miktar)
{
    QPointer<PerakendeDurumu> self(this);
    // The timer keeps pulling the focus back to the search field, which would take it away from
    // the modal, so it is stopped for as long as the choice is open.
    focusTimerKapat();
    const QString depoNr = m_viewStokKarti.kullaniciDepoNr();
    auto secim = m_viewStokKarti.seriLotVaryantSec(ekran(), true, kod, depoNr);
    const std::optional<BllViewStokKarti::SeriLotSecimi> bulunan = co_await std::move(secim);
    if (!self)
        co_return;
    focusTimerAc();
    if (!bulunan)
        co_return; // the server could not be asked: the text stays for another try

    for (const Json &hit : bulunan->seriLotlar) {
        const qint64 urun = QevAlan::tamSayiMetinDahil(hit, "ITEMREF").value_or(-1);
        const std::optional<qint64> birim = QevAlan::tamSayiMetinDahil(hit, "UOMREF");
        const DbResult<Rows> satirlar = m_back->tempStokGetirUrunID(urun, birim);
        // A failed reading and an item that is not in the quick-sale table are treated alike: the
        // user is told, and the loop goes on with the other chosen lots. The alert is not awaited,
        // so it does not hold up those additions.
        if (!satirlar || satirlar->empty()) {
            const QString baslik = dil("uyari"), metin = dil("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
            QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
            continue;
        }
        Json satir = satirlar->front();
        auto ekle = siparisDetayEkle(std::move(satir), miktar, hit, std::nullopt, true);
        co_await std::move(ekle);
        if (!self)
            co_return;
    }
    // A variant hit is looked up by its item alone, without a unit, so the first of the item's
    // rows is the one sold. The quantity typed with the code applies to each chosen lot and
    // variant, not to their sum.
    for (const Json &hit : bulunan->varyantlar) {
        const qint64 urun = QevAlan::tamSayiMetinDahil(hit, "ITEMREF").value_or(-1);
        const DbResult<Rows> satirlar = m_back->tempStokGetirUrunID(urun, std::nullopt);
        if (!satirlar || satirlar->empty()) {
            const QString baslik = dil("uyari"), metin = dil("varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
            QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
            continue;
        }
        Json satir = satirlar->front();
        auto ekle = siparisDetayEkle(std::move(satir), miktar, std::nullopt, hit, true);
        co_await std::move(ekle);
        if (!self)
            co_return;
    }
    aramaTemizle();
}

QCoro::Task<void> PerakendeDurumu::bulunamadi(bool hizliSatis, QString kod)
{
    Q_UNUSED(kod);
    QPointer<PerakendeDurumu> self(this);
    m_native.sesCal(QStringLiteral("barkod-hata.mp3"));
    // While the search options are not restricted, the user is offered to add the missing item.
    // When they are, the offer depends on the BULUNAMAZSA_URUN_EKLE flag among the allowed fields,
    // and a missing flag means no offer.
    const bool kisitli = QevAlan::sistemAyariAcik("ARAMA_PARAMETRELERINI_KISITLA");
    const bool ekleSor =
        !kisitli || QevAlan::bayrakMetinDahil(QevAlan::sistemAyari("ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"),
                                              "BULUNAMAZSA_URUN_EKLE")
                        .value_or(false);
    if (ekleSor) {
        const bool evet = co_await uyariSor("urun_bulunamadi_eklemek_ister_misiniz");
        if (!self)
            co_return;
        if (evet) {
            // An item created here is not sold by itself: the text is cleared afterwards and the
            // item has to be entered again.
            co_await hizliStokYonetimModal();
            if (!self)
                co_return;
        }
        aramaTemizle();
        co_return;
    }
    const QString baslik = QStringLiteral("Uyarı"), metin = QStringLiteral("Ürün bulunamadı!");
    aramaTemizle();
    co_await m_dialogs->showAlert(ekran(), baslik, metin, false);
    if (!self)
        co_return;
    // A look-up with an empty text brings the general tile list back. It is started and not
    // awaited, so the queue of submitted texts can go on to the next scan meanwhile.
    QevGorev::baslat(stokListesiMetod(hizliSatis, false, QString()));
}

QCoro::Task<void> PerakendeDurumu::hizliStokYonetimModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    const QString metin = m_aramaMetni;
    co_await HizliStokYonetimPage::ac(ekran(), metin);
    if (!self)
        co_return;
    focusTimerAc();
}

// ---- Lines ---------------------------------------------------------------------------------

QCoro::Task<int> PerakendeDurumu::siparisDetayEkle(Json satir, std::optional<double> verilenMiktar,
                                                   std::optional<Json> seriLot, std::optional<Json> varyant,
                                                   bool aramaTemizlensin)
{
    // Settles the quantity, then the price, then writes the line and reads all lines back. The
    // return value is that of the back end's detayEkle, where 1 is success; 0 comes back when the
    // line was turned down before it got that far, for instance for want of a price.
    QPointer<PerakendeDurumu> self(this);
    if (m_yazarkasaBekleniyor) {
        // The register rings the sale up as it was sent: no line joins it meanwhile.
        const QString baslik = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("Devam eden satış işlemi var. Lütfen işlemin bitmesini bekleyiniz.");
        QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
        co_return 0;
    }
    double miktar = verilenMiktar.value_or(1.0);

    const QString b2c = QevAlan::duzMetin(satir, "B2CCODE");
    // For these two codes a connected scale decides, and it overrides a quantity given by the
    // caller. A last reading of 0.345 sells 0.345. With a reading of 0 or less the quantity page
    // asks, and closing it or entering nothing above 0 sells 1. Other items, or no scale, keep the
    // given quantity or 1.
    if (m_teraziBagli && (b2c == QLatin1String("2") || b2c == QLatin1String("3"))) {
        const double okunan = QevAlan::ondalik(m_teraziOkuma, "VAL").value_or(0);
        if (okunan > 0) {
            miktar = okunan;
        } else {
            focusTimerKapat();
            const QString sinif = QStringLiteral("PerakendeTeraziMiktarPage");
            auto modal = QwSayfaModali::ac(*m_dialogs, ekran(), sinif, Json::object());
            const Json donen = co_await std::move(modal);
            if (!self)
                co_return 0;
            // The page may hand back a number or a text, so the value is read in a way that takes
            // both.
            const double girilen = QevAlan::ondalikMetinDahil(donen).value_or(0.0);
            miktar = girilen > 0 ? girilen : 1.0;
            focusTimerAc();
        }
    }

    // The price of the row, else of its FIYAT_OBJ, else the price lists'.
    const Json &fiyatObj = QevAlan::deger(satir, "FIYAT_OBJ");
    // The row's own field wins, and FIYAT_OBJ fills in when that field is null or missing. A PRICE
    // of 0 in the row is a value, so FIYAT_OBJ is not asked for it; the price lists are tried
    // below instead.
    auto alan = [&](const char *kendi, const char *obj) -> Json {
        const Json &v = QevAlan::deger(satir, kendi);
        return v.is_null() ? QevAlan::deger(fiyatObj, obj) : v;
    };
    M_ITEM_PRICE_LIST fiyat;
    fiyat.set("PRICE", QevAlan::ondalikMetinDahil(alan("PRICE", "PRICE")).value_or(0.0));
    if (const auto kdv = QevAlan::tamKismiMetinDahil(alan("INCVAT", "INCVAT")))
        fiyat.set("INCVAT", *kdv);
    if (const auto doviz = QevAlan::tamKismiMetinDahil(alan("PRICE_CURRTYP", "CURRENCY")))
        fiyat.set("CURRENCY", *doviz);
    // No price in the row: the price lists are asked for the selected customer, the unit and the
    // payment plan. The answer replaces the whole record, so currency and VAT flag belong to the
    // price found and not to the row.
    if (fiyat.getReal("PRICE").value_or(0) <= 0) {
        const qint64 urun = QevAlan::tamSayiMetinDahil(satir, "LOGICALREF").value_or(-1);
        const qint64 birim = QevAlan::tamSayiMetinDahil(satir, "UNITLINEREF").value_or(-1);
        const std::optional<qint64> plan = QevAlan::tamSayiMetinDahil(m_odemePlani, "LOGICALREF");
        const M_CLCARD cari = m_seciliCari;
        auto sor = m_stokFiyat.stokFiyatGetir(cari, urun, 2, birim, std::nullopt, std::nullopt, plan);
        fiyat = co_await std::move(sor);
        if (!self)
            co_return 0;
    }
    // Still no price: the line is refused unless the user's document rights hold a 1 for it. A
    // missing right reads as 0 and refuses.
    if (fiyat.getReal("PRICE").value_or(0) <= 0 &&
        QevAlan::tamSayiMetinDahil(Yetki::kayitliBolum("BELGE_YETKI"), "FIYATI_OLMAYAN_URUNLERI_LISTEYE_EKLEYEBILSIN")
                .value_or(0) != 1) {
        const QString baslik = dil("uyari"), metin = dil("uyari_fiyat_bulunamadi");
        co_await m_dialogs->showAlert(ekran(), baslik, metin, false);
        co_return 0;
    }

    // The held sale's copy from the last reload is written first: one writer at a time.
    co_await araSatisKopyasiBitti();
    if (!self)
        co_return 0;
    focusTimerKapat();
    const double iskonto = m_seciliCari.getReal("DISCRATE").value_or(0);
    DetayEkleArgs args;
    args.araSatisID = araSatisId();
    args.seriLotBilgisi = seriLot;
    args.varyantBilgisi = varyant;
    args.iade = m_iade;
    args.iskonto3 = iskonto > 0 ? iskonto : 0.0;
    args.tarih = QevDateTime::now();
    // Lines are stored under the predefined customer, whoever is selected; the selected one counts
    // through the price and the discount. detayListele, detaylariSil and fiyatlariGuncelle use the
    // same customer for the lines, so changing it here alone would make new lines disappear from
    // the sale.
    const M_CLCARD cari = m_onTanimliCari;
    auto ekle = m_faturaBack->detayEkle(ekran(), satir, cari, miktar, trCode, fiyat, modulTipi, 0, 0, 0, args);
    const int sonuc = co_await std::move(ekle);
    if (!self)
        co_return sonuc;
    // The sound tells the cashier of a success, but the lines are read again whatever the result,
    // so the screen shows what the database really holds.
    if (sonuc == 1)
        m_native.sesCal(QStringLiteral("barkod-basarili.mp3"));
    aramaTemizle();
    co_await detayListele(false, aramaTemizlensin);
    if (!self)
        co_return sonuc;
    focusTimerAc();
    co_return sonuc;
}

QCoro::Task<void> PerakendeDurumu::detayListele(bool cariTemizlensin, bool aramaTemizlensin)
{
    // The one way lines get onto the screen: the code that adds, changes or deletes a line writes
    // to the database and then comes here. The sale's lines and totals are read, its JSON copy is
    // queued if it changed, the customer display is sent the totals, and the lines are sorted for
    // the screen.
    QPointer<PerakendeDurumu> self(this);
    if (aramaTemizlensin)
        QevGorev::baslat(stokListesiMetod(false, false, m_aramaMetni));
    if (!self)
        co_return;

    FisDetayListeleArgs args;
    args.araSatisID = araSatisId();
    const M_CLCARD cari = m_onTanimliCari;
    auto liste = m_faturaBack->detayListele(cari, trCode, args);
    DbResult<LINE_DETAILS> toplamlar = co_await std::move(liste);
    if (!self)
        co_return;
    if (!toplamlar) {
        // F1 and F2 work again. The lines stay as last read when they are this sale's;
        // another sale's lines (the sale just stored, the one left for this one) go, so
        // that no key can store them a second time under this sale.
        qWarning().noquote() << "Perakende satırları okunamadı:" << toplamlar.error();
        const qint64 satis = araSatisId();
        const bool baskasinin = std::any_of(m_toplamlar.DETAYLAR.begin(), m_toplamlar.DETAYLAR.end(),
                                            [satis](const M_ORDER_LINE &l) { return l.getInt("ARA_SATIS_ID") != satis; });
        if (baskasinin) {
            eskiSatirlariBirak(std::exchange(m_toplamlar.DETAYLAR, {}));
            m_toplamlar = LINE_DETAILS();
            Q_EMIT satirlarDegisti();
        }
        m_kayitHazir = true;
        Q_EMIT degisti();
        co_return;
    }
    // The old lines are moved out before the new ones come in. Assigning straight over them would
    // free storage that a print worker may still be reading.
    eskiSatirlariBirak(std::exchange(m_toplamlar.DETAYLAR, {}));
    m_toplamlar = std::move(*toplamlar);

    if (araSatisId() > 0) {
        // The held sale's copy of the lines, written by the worker.
        AraSatisKopyasi k;
        k.pk = araSatisId();
        k.toplam = m_toplamlar.tutar("GENEL_TOPLAM");
        k.tarih = QevDateTime::now().toSqlText();
        bool yazilabilir = true;
        try {
            k.detaylar = araSatisSatirMetni();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Bekleyen satışın satırları yazılamadı:" << e.what();
            yazilabilir = false;
        }
        // A held sale whose row holds these lines and this total already (the empty one
        // that follows a save, a held sale just opened) is not written again.
        const Json &tutulan = QevAlan::deger(m_mevcutAraSatis, "DETAYLAR_JSON");
        const bool ayni = tutulan.is_string() && tutulan.get_ref<const std::string &>() == k.detaylar &&
                          QevAlan::ondalik(m_mevcutAraSatis, "GENEL_TOPLAM") == k.toplam;
        if (yazilabilir && !ayni) {
            // The row in memory takes the new copy at once, ahead of the write. The next reload
            // then compares against the text already queued and does not queue the same one again.
            m_mevcutAraSatis["DETAYLAR_JSON"] = k.detaylar;
            m_mevcutAraSatis["GENEL_TOPLAM"] = k.toplam;
            m_mevcutAraSatis["LAST_MODIFIED_DATE"] = k.tarih;
            araSatisKopyasiYaz(std::move(k));
        }
    }
    musteriEkraniSend();
    if (cariTemizlensin) {
        // This can lead back into detayListele through araSatisListesiAyarla. That inner call has
        // cariTemizlensin false, so it goes no deeper. Passing true says that the lines were just
        // read, which spares the second reading when the customer needs no change.
        co_await cariTemizle(true);
        if (!self)
            co_return;
    }

    // The time is taken once, so lines without a date compare equal to each other and the stable
    // sort keeps them in reading order. The front line is then the newest, the one that plus,
    // minus and Delete work on. The JSON copy was made above, so it keeps the order of the
    // reading.
    const qint64 simdi = QevDateTime::now().wallMicrosecondsSinceEpoch();
    std::stable_sort(m_toplamlar.DETAYLAR.begin(), m_toplamlar.DETAYLAR.end(),
                     [simdi](const M_ORDER_LINE &a, const M_ORDER_LINE &b) { return satirAni(a, simdi) > satirAni(b, simdi); });
    Q_EMIT satirlarDegisti();
    // F1 and F2 work again once the lines are on the screen. kaydet clears this flag, and after a
    // stored sale this is the line that sets it back, not the end of the save.
    m_kayitHazir = true;
}

std::string PerakendeDurumu::araSatisSatirMetni()
{
    // Writes the lines as one JSON list but reuses the text of each line that has not changed
    // since the last copy. In a sale of 50 lines where one quantity changed, one line is written
    // anew and 49 texts are moved over. The key is PK_ID, and the line itself is compared as well,
    // so a changed line under the same key gets a new text.
    std::unordered_map<qint64, KopyaSatiri> yeni;
    yeni.reserve(m_toplamlar.DETAYLAR.size());
    // These pointers stay valid while the texts are collected: an unordered_map does not move its
    // elements when it grows, and `tekiller` is reserved for the largest number it can reach.
    // Without that reservation an emplace_back could leave earlier pointers dangling.
    std::vector<const std::string *> metinler;
    metinler.reserve(m_toplamlar.DETAYLAR.size());
    // Starts with the two brackets; each line adds its own length and one for a comma. Two texts
    // of 10 characters reserve 2 + 11 + 11 = 24 for the 23 that are written, so the string does
    // not have to grow while it is joined.
    size_t uzunluk = 2;
    // The texts of lines without a key of their own (or a key twice), kept until joined.
    std::vector<std::string> tekiller;
    tekiller.reserve(m_toplamlar.DETAYLAR.size());
    // A line that could not be written leaves no text half taken from the last copy.
    struct Bosalt
    {
        std::unordered_map<qint64, KopyaSatiri> *m;
        bool tamam = false;
        ~Bosalt()
        {
            if (!tamam)
                m->clear();
        }
    } bosalt{&m_kopyaSatirlari};
    for (const M_ORDER_LINE &satir : m_toplamlar.DETAYLAR) {
        const std::optional<qint64> pk = satir.getInt("PK_ID");
        const std::string *metin = nullptr;
        if (pk && !yeni.count(*pk)) {
            KopyaSatiri &kopya = yeni[*pk];
            // Moving the entry takes its text out of the old map, which is why that map is of no
            // use after a failure halfway and is emptied by the guard above.
            if (auto eski = m_kopyaSatirlari.find(*pk); eski != m_kopyaSatirlari.end() && eski->second.satir == satir)
                kopya = std::move(eski->second);
            else {
                kopya.satir = satir;
                QevKayitYazici::yaz(satir, kopya.metin);
            }
            metin = &kopya.metin;
        } else {
            tekiller.emplace_back();
            QevKayitYazici::yaz(satir, tekiller.back());
            metin = &tekiller.back();
        }
        metinler.push_back(metin);
        uzunluk += metin->size() + 1;
    }
    std::string json;
    json.reserve(uzunluk);
    json += '[';
    for (size_t i = 0; i < metinler.size(); ++i) {
        if (i)
            json += ',';
        json += *metinler[i];
    }
    json += ']';
    // The new map replaces the old one after the join, as the pointers lead into it until then.
    // Lines that have left the sale drop out of the cache in this way.
    m_kopyaSatirlari = std::move(yeni);
    bosalt.tamam = true;
    return json;
}

void PerakendeDurumu::araSatisKopyasiYaz(AraSatisKopyasi k)
{
    // At most one copy per held sale waits. Three quick reloads of a sale while another write runs
    // leave one entry with the newest lines, in the place of the first. A copy the worker has
    // already taken is no longer in the queue, so a newer one is queued behind it and is written
    // later.
    auto ayni = std::find_if(m_bekleyenKopyalar.begin(), m_bekleyenKopyalar.end(),
                             [&k](const AraSatisKopyasi &b) { return b.pk == k.pk; });
    if (ayni != m_bekleyenKopyalar.end())
        *ayni = std::move(k);
    else
        m_bekleyenKopyalar.push_back(std::move(k));
    if (!m_kopyaYaziliyor)
        QevGorev::baslat(araSatisKopyalari());
}

QCoro::Task<void> PerakendeDurumu::araSatisKopyalari()
{
    QPointer<PerakendeDurumu> self(this);
    m_kopyaYaziliyor = true;
    while (!m_bekleyenKopyalar.empty()) {
        AraSatisKopyasi k = std::move(m_bekleyenKopyalar.front());
        m_bekleyenKopyalar.pop_front();
        SqliteAccess *erisim = &Platform::get<SqliteAccess>();
        // The connection is made once and shared with the worker through a shared_ptr, so it lives
        // on until a running write ends, even when this object is destroyed meanwhile.
        if (!m_kopyaBaglantisi)
            m_kopyaBaglantisi = std::make_shared<QevSqliteIsci::SakliBaglanti>();
        // The worker runs a function that gets all it needs as arguments and has no access to
        // `this`. Awaiting it before the next round keeps the writes one after another, so an
        // older copy cannot land on top of a newer one.
        QFuture<DbStatus> is = QtConcurrent::run(araSatisKopyasiniYaz, m_kopyaBaglantisi, erisim,
                                                 QevSqlite::databasePath(), QevSqliteIsci::acilisNo(), k);
        const DbStatus yazildi = co_await is;
        if (!self)
            co_return;
        if (!yazildi) {
            // Written here then, unless a newer copy of the sale waits.
            qWarning().noquote() << "Bekleyen satış arka planda yazılamadı, burada yazılıyor:" << yazildi.error();
            if (std::none_of(m_bekleyenKopyalar.begin(), m_bekleyenKopyalar.end(),
                             [&k](const AraSatisKopyasi &b) { return b.pk == k.pk; })) {
                const DbStatus burada = QevSqlite::exec(
                    kAraSatisKopyasi,
                    {k.detaylar, k.toplam, k.tarih, k.pk});
                if (!burada)
                    qWarning().noquote() << "Bekleyen satış yazılamadı:" << burada.error();
            }
        }
    }
    m_kopyaYaziliyor = false;
}

DbStatus PerakendeDurumu::araSatisKopyasiniYaz(std::shared_ptr<QevSqliteIsci::SakliBaglanti> baglanti,
                                               SqliteAccess *erisim, QString yol, quint64 acilis, AraSatisKopyasi k)
{
    // Runs on a worker thread. The values stand in the order of the statement's placeholders:
    // lines, total, date, and the key last for the WHERE.
    return baglanti->yaz(*erisim, yol, acilis, kAraSatisKopyasi,
                         {Json(std::move(k.detaylar)), Json(k.toplam), Json(std::move(k.tarih)), Json(k.pk)});
}

QCoro::Task<void> PerakendeDurumu::araSatisKopyasiBitti()
{
    // Other changes to the held sale or its lines wait here first, so that the window's connection
    // and the worker's do not write at the same time. With nothing queued or running it ends
    // without a sleep.
    QPointer<PerakendeDurumu> self(this);
    while (self && (m_kopyaYaziliyor || !m_bekleyenKopyalar.empty()))
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

QCoro::Task<void> PerakendeDurumu::miktarArttirAzalt(QString islem)
{
    QPointer<PerakendeDurumu> self(this);
    // The register has the sale as it is: its lines stay so until it answers.
    if (satirYok() || m_yazarkasaBekleniyor)
        co_return;
    co_await araSatisKopyasiBitti();
    if (!self || satirYok())
        co_return;
    // Works on a copy of the newest line. The emptiness test is repeated above because the sale
    // may have lost its lines during the wait, and front() on an empty list is undefined.
    M_ORDER_LINE satir = m_toplamlar.DETAYLAR.front();
    // A line without a quantity counts as 1. Minus takes 3 to 2 and 1.5 to 0.5, but a line at 1 or
    // below is deleted instead of falling to 0 or less.
    const double miktar = satir.getReal("AMOUNT").value_or(1.0);
    if (islem == QLatin1String("+")) {
        satir.set("AMOUNT", miktar + 1);
        auto guncelle = m_faturaBack->detayGuncelle(satir.toJson(), modulTipi, m_iade, trCode);
        co_await std::move(guncelle);
    } else if (miktar > 1) {
        satir.set("AMOUNT", miktar - 1);
        auto guncelle = m_faturaBack->detayGuncelle(satir.toJson(), modulTipi, m_iade, trCode);
        co_await std::move(guncelle);
    } else {
        co_await detaySil(satir.getInt("PK_ID").value_or(-1));
    }
    if (!self)
        co_return;
    aramaTemizle();
    co_await detayListele(false);
}

QCoro::Task<void> PerakendeDurumu::detaySil(qint64 pkId)
{
    QPointer<PerakendeDurumu> self(this);
    co_await araSatisKopyasiBitti();
    if (!self)
        co_return;
    // A failed deletion is logged, and the lines are read again all the same: the line then shows
    // up again on the screen, as it is still stored.
    const DbStatus silindi = m_faturaBack->detaySil(pkId, -1);
    if (!silindi)
        qWarning().noquote() << "Satır silinemedi:" << silindi.error();
    co_await detayListele(false);
}

QCoro::Task<bool> PerakendeDurumu::uyariSor(const char *anahtar)
{
    const QString baslik = dil("uyari"), metin = dil(anahtar);
    // The last argument turns the alert into a yes or no question; the calls that pass false just
    // inform.
    co_return co_await m_dialogs->showAlert(ekran(), baslik, metin, true);
}

void PerakendeDurumu::yazdirBaslat(YazdirArgs args)
{
    // The print runs on by itself; the printer object lives as long as it does. The lines'
    // maps (every field of every line: most of a sale's print message) are made on a
    // worker straight from the lines, while the window goes on with the sale (the lines
    // are only read meanwhile: a reload waits for the worker before it replaces them). The
    // maps are handed over, not copied, so the window never copies the lines.
    std::erase_if(m_satirOkumalari, [](const QFuture<void> &f) { return f.isFinished(); });
    // The span points at the lines' storage, not at the vector object. Moving the vector elsewhere
    // therefore keeps it valid, while changing, adding or removing lines in place during the
    // reading would not.
    const std::span<const M_ORDER_LINE> satirlar(m_toplamlar.DETAYLAR);
    QFuture<std::shared_ptr<Json>> haritalar =
        QtConcurrent::run([satirlar] { return std::make_shared<Json>(LINE_DETAILS::satirlarJson(satirlar)); });
    m_satirOkumalari.push_back(QFuture<void>(haritalar));
    auto yazici = std::make_shared<BllYazici>();
    // The coroutine gets its values as parameters and captures nothing. Captures belong to the
    // lambda object, which is gone once this method returns, while parameters are kept in the
    // coroutine's own frame across its waits.
    auto yazdir = [](std::shared_ptr<BllYazici> y, QPointer<QObject> ekran, YazdirArgs a,
                     QFuture<std::shared_ptr<Json>> h) -> QCoro::Task<void> {
        const std::shared_ptr<Json> satirHaritalari = co_await h;
        a.fisDetaylari = std::move(*satirHaritalari);
        co_await y->yazdir(ekran, -1, std::move(a));
    };
    QevGorev::baslat(yazdir(yazici, QPointer<QObject>(ekran()), std::move(args), std::move(haritalar)));
}

void PerakendeDurumu::satirOkumalariniBekle()
{
    for (QFuture<void> &f : m_satirOkumalari)
        f.waitForFinished();
    m_satirOkumalari.clear();
}

// Takes over lines that leave the screen and frees them when no print worker reads them any more.
// With no reading in progress they are freed on return; otherwise the lines and the readings go to
// a background task, and the window does not wait. That task owns both, so it does not depend on
// this object.
void PerakendeDurumu::eskiSatirlariBirak(std::vector<M_ORDER_LINE> eski)
{
    // The reads still running read these lines (their storage, which moved here whole).
    std::vector<QFuture<void>> okumalar = std::exchange(m_satirOkumalari, {});
    std::erase_if(okumalar, [](const QFuture<void> &f) { return f.isFinished(); });
    if (okumalar.empty() || eski.empty())
        return; // let go here
    // Nobody waits for the letting go: its future is dropped on purpose.
    (void)QtConcurrent::run([eski = std::move(eski), okumalar = std::move(okumalar)]() mutable {
        for (QFuture<void> &f : okumalar)
            f.waitForFinished();
        // Swapping with an empty vector frees the lines here, on the worker and after the last
        // reader has finished.
        std::vector<M_ORDER_LINE>().swap(eski);
    });
}

QCoro::Task<void> PerakendeDurumu::detaylariSil()
{
    QPointer<PerakendeDurumu> self(this);
    const bool evet = co_await uyariSor("detaylar_silinecektir");
    if (!self || !evet)
        co_return;
    co_await araSatisKopyasiBitti();
    if (!self)
        co_return;
    // The lines go first and the held sale's row after them. If the lines cannot be deleted, the
    // method stops, so that no lines are left behind without their sale. The reload at the end
    // then chooses the first remaining sale or opens a new one.
    const qint64 pk = araSatisId();
    const DbStatus satirlar =
        m_faturaBack->detaylariSil(-1, m_onTanimliCari.getInt("LOGICALREF").value_or(-1), pk);
    if (!satirlar) {
        qWarning().noquote() << "Satırlar silinemedi:" << satirlar.error();
        co_return;
    }
    const DbStatus satis = m_araSatis.delete_(Json{{"PK_ID", pk}});
    if (!satis)
        qWarning().noquote() << "Bekleyen satış silinemedi:" << satis.error();
    co_await araSatisListesiAyarla(false, true);
}

QCoro::Task<void> PerakendeDurumu::kampanyaUygula()
{
    QPointer<PerakendeDurumu> self(this);
    const bool evet = co_await uyariSor("sor_kampanya_uygulama");
    if (!self || !evet)
        co_return;
    // Copies in this coroutine's frame: they stay unchanged through the wait, even if a reload
    // replaces m_toplamlar or another customer is chosen meanwhile.
    const M_CLCARD cari = m_seciliCari;
    const LINE_DETAILS toplamlar = m_toplamlar;
    auto uygula = m_kampanya.kampanyaUygula(cari, toplamlar, trCode, modulTipi);
    co_await std::move(uygula);
    if (!self)
        co_return;
    co_await detayListele(false);
}

void PerakendeDurumu::faturaTuruDegistir(bool degistir, bool yukle)
{
    if (QevAlan::sistemAyariAcik("KAGIT_FATURAYA_IZIN_VERME"))
        return;
    // Asked before ACCEPTEINV changes, and used twice below. The selected customer is a separate
    // copy of the card, so when it is the predefined one it has to be given the new value as well.
    const bool onTanimliSecili = onTanimliCariSecili();
    if (degistir) {
        m_kagitFatura = !m_kagitFatura;
        m_onTanimliCari.set("ACCEPTEINV", 0);
    } else {
        m_onTanimliCari.set("ACCEPTEINV", -1);
        m_kagitFatura = false;
    }
    if (onTanimliSecili)
        m_seciliCari.set("ACCEPTEINV", m_onTanimliCari.get("ACCEPTEINV"));
    // On loading with the predefined customer the paper invoice flag ends up on, although the
    // branch above has just cleared it. ACCEPTEINV stays at -1 in that case.
    if (yukle && onTanimliSecili)
        m_kagitFatura = true;
    if (m_kapaniyor)
        return;
    m_faturaTuru = FaturaFisIslemleriBack::getFaturaTuru(m_seciliCari, 3, m_kagitFatura);
    Q_EMIT degisti();
}

QCoro::Task<void> PerakendeDurumu::cariTemizle(bool satirlarOkundu)
{
    // Puts the predefined customer back. From detayListele it comes with satirlarOkundu true and
    // does no further reading if the held sale already names that customer. In the other cases the
    // held sales and lines are read again, after the new customer has been written where needed.
    QPointer<PerakendeDurumu> self(this);
    m_seciliCari = m_onTanimliCari;
    faturaTuruDegistir(false);
    const qint64 onTanimli = m_onTanimliCari.getInt("LOGICALREF").value_or(-1);
    // A held sale that names the predefined customer already stays as it is (a sale just
    // begun, the next one after a save): nothing to write.
    const bool yazilacak = araSatisId() > 0 && QevAlan::tamSayiMetinDahil(m_mevcutAraSatis, "CARI_ID") != onTanimli;
    if (!yazilacak && satirlarOkundu) {
        // Nothing changed since the line reload that asked for this: the held sales and the
        // lines read again would be the ones just read. The customer display is sent the
        // totals again, as that reading would have sent them.
        musteriEkraniSend();
        co_return;
    }
    if (yazilacak) {
        // The held sale's copy of its lines is written first: one writer at a time.
        co_await araSatisKopyasiBitti();
        if (!self)
            co_return;
        // The change is made in a copy, which becomes the current row after the write succeeded.
        // After a failure the row in memory still says what the database says.
        Json kayit = m_mevcutAraSatis;
        kayit["CARI_ID"] = onTanimli;
        const auto yazildi = m_araSatis.insertOrUpdate(kayit);
        if (!yazildi) {
            qWarning().noquote() << "Bekleyen satışın müşterisi yazılamadı:" << yazildi.error();
            co_return;
        }
        m_mevcutAraSatis = kayit;
    }
    co_await araSatisListesiAyarla(false, false);
}

// ---- Held sales ------------------------------------------------------------------------------

QCoro::Task<void> PerakendeDurumu::araSatisListesiAyarla(bool cariTemizlensin, bool ilkiSecilsin)
{
    QPointer<PerakendeDurumu> self(this);
    RepositoryGetAllArgs args;
    args.takeDahil = false;
    const DbResult<Rows> satirlar = m_araSatis.getAll(args);
    // With ilkiSecilsin false the list alone is renewed, and the current sale and its customer
    // stay. With true the first row becomes the current sale. When there is no row to take, a new
    // held sale is opened, so that lines have a sale to belong to.
    if (satirlar && !satirlar->empty()) {
        m_araSatislar = Json(*satirlar);
        if (ilkiSecilsin) {
            m_mevcutAraSatis = satirlar->front();
            // The sale's customer follows from its CARI_ID: the predefined one is taken from
            // memory, another one is read from the database, and a sale without a usable ID gets
            // the predefined customer.
            const qint64 cariId = QevAlan::tamSayiMetinDahil(m_mevcutAraSatis, "CARI_ID").value_or(-1);
            if (cariId > 0 && cariId == m_onTanimliCari.getInt("LOGICALREF")) {
                m_seciliCari = m_onTanimliCari; // read at the start: not read again
            } else if (cariId > 0) {
                const M_CLCARD kart = m_cariKart.cariKartGetirID(cariId);
                if (kart.getInt("LOGICALREF").value_or(-1) > 0)
                    m_seciliCari = kart;
            } else {
                m_seciliCari = m_onTanimliCari;
            }
        }
    } else {
        co_await yeniAraSatis();
        if (!self)
            co_return;
    }
    co_await detayListele(cariTemizlensin);
}

QCoro::Task<void> PerakendeDurumu::yeniAraSatis()
{
    QPointer<PerakendeDurumu> self(this);
    co_await araSatisKopyasiBitti();
    if (!self)
        co_return;
    M_ARA_SATIS yeni = M_ARA_SATIS::yeniAraSatis(m_onTanimliCari.getInt("LOGICALREF").value_or(-1));
    RepositoryUpsertArgs args;
    args.insert = true;
    const auto pk = m_araSatis.insertOrUpdate(yeni.toJson(), args);
    // The insert can fail, or succeed without giving a key. Both end here, because lines could not
    // be tied to a sale without a PK_ID, and the current sale then stays the current one.
    if (!pk || !*pk) {
        qWarning().noquote() << "Yeni bekleyen satış açılamadı:" << (pk ? QString() : pk.error());
        co_return;
    }
    RepositoryGetAllArgs oku;
    oku.takeDahil = false;
    const DbResult<Rows> satirlar = m_araSatis.getAll(oku);
    if (satirlar)
        m_araSatislar = Json(*satirlar);
    // First the record as it was built, with its new key, so there is a usable row even if the
    // list could not be read. If the list holds the stored row, that one replaces it and brings
    // the values as the database has them.
    m_mevcutAraSatis = yeni.toJson();
    m_mevcutAraSatis["PK_ID"] = **pk;
    if (satirlar)
        for (const Json &s : *satirlar)
            if (QevAlan::tamSayi(s, "PK_ID") == **pk)
                m_mevcutAraSatis = s;
    co_return;
}

QCoro::Task<void> PerakendeDurumu::araSatis()
{
    // Holding a sale needs no write of its own: its lines and their copy are stored already. It is
    // enough to open a new sale and make it the current one; the reload then puts the predefined
    // customer back. A sale without lines is not held, so repeated F6 does not pile up empty ones.
    QPointer<PerakendeDurumu> self(this);
    if (satirYok())
        co_return;
    co_await yeniAraSatis();
    if (!self)
        co_return;
    co_await detayListele(true);
}

QCoro::Task<void> PerakendeDurumu::araSatisSec(Json satir)
{
    // The row comes by value. It may have been an element of m_araSatislar, and that list can be
    // replaced while this coroutine waits.
    m_mevcutAraSatis = satir;
    const qint64 cariId = QevAlan::tamSayiMetinDahil(satir, "CARI_ID").value_or(-1);
    if (cariId == m_onTanimliCari.getInt("LOGICALREF")) {
        m_seciliCari = m_onTanimliCari;
    } else {
        const M_CLCARD kart = m_cariKart.cariKartGetirID(cariId);
        m_seciliCari = kart.getInt("LOGICALREF").value_or(-1) > 0 ? kart : m_onTanimliCari;
    }
    co_await detayListele(false);
}

Json PerakendeDurumu::araSatisDetaylarAyarla(const Json &satir)
{
    const Json &metin = QevAlan::deger(satir, "DETAYLAR_JSON");
    if (!metin.is_string())
        return Json::array();
    // Parsed without exceptions: a damaged text gives a discarded value, which is no array, and so
    // ends as an empty list just like a missing text.
    Json liste = Json::parse(metin.get<std::string>(), nullptr, false);
    return liste.is_array() ? liste : Json::array();
}

double PerakendeDurumu::fiyatHesapla(const Json &satir)
{
    const double fiyat = QevAlan::ondalikMetinDahil(satir, "PRICE").value_or(0.0);
    // The price including VAT. With PRICE 100, INCVAT 0 and no VAT in the row the rate is taken as
    // 20 and the result is 120. With INCVAT 1, or none at all, the price is taken to include VAT
    // and comes back as 100.
    const std::optional<qint64> kdvDahil = QevAlan::tamKismiMetinDahil(satir, "INCVAT");
    if (!kdvDahil || *kdvDahil == 1)
        return fiyat;
    const double kdv = QevAlan::ondalikMetinDahil(satir, "VAT").value_or(20.0);
    return fiyat + fiyat * kdv / 100;
}

QString PerakendeDurumu::urunMiktarBilgiGetir() const
{
    // Adds up quantities whatever their units are, a line without one counting as 1: lines of 2
    // and 0.5 give 2.5.
    double toplam = 0;
    for (const M_ORDER_LINE &s : m_toplamlar.DETAYLAR)
        toplam += s.getReal("AMOUNT").value_or(1.0);
    return Ortak::formatMoney(toplam);
}

// ---- Product tiles and categories --------------------------------------------------------------

Json PerakendeDurumu::kategoriListesiGetirParentID(std::optional<qint64> parentId)
{
    // No parent means the top level, which is asked for with 0.
    BllKategori kategori;
    Json liste = Json::array();
    for (Json &k : kategori.kategoriGetirParentID(parentId.value_or(0)))
        liste.push_back(std::move(k));
    return liste;
}

QCoro::Task<void> PerakendeDurumu::anaKategoriSec(Json kategori)
{
    QPointer<PerakendeDurumu> self(this);
    // The ID is read before the category is moved away. A real category loads its sub-categories
    // and selects the first of them, so the look-up below is narrowed by it at once. The entry for
    // all categories, with ID -1, clears them.
    const qint64 id = QevAlan::tamSayiMetinDahil(kategori, "ID").value_or(-1);
    m_anaKategori = std::move(kategori);
    m_altKategoriler = id > 0 ? kategoriListesiGetirParentID(id) : Json::array();
    m_altKategori = m_altKategoriler.empty() ? Json() : m_altKategoriler.front();
    // Sent before the search, so the chosen category shows at once while the items are still being
    // looked up.
    Q_EMIT degisti();
    const QString metin = m_aramaMetni;
    co_await stokListesiMetod(false, false, metin);
    if (!self)
        co_return;
    Q_EMIT degisti();
}

QCoro::Task<void> PerakendeDurumu::altKategoriSec(Json kategori)
{
    QPointer<PerakendeDurumu> self(this);
    m_altKategori = std::move(kategori);
    Q_EMIT degisti();
    const QString metin = m_aramaMetni;
    co_await stokListesiMetod(false, false, metin);
    if (!self)
        co_return;
    Q_EMIT degisti();
}

Json PerakendeDurumu::anaBirimSatiri(const Json &karo)
{
    const Json &birimler = QevAlan::deger(karo, "DETAYLAR");
    if (!birimler.is_array() || birimler.empty())
        return Json::object();
    // The first unit is taken unless another one is marked with MAINUNIT 1. `ana` is a copy, so
    // the price written into it below does not change the tile's own row.
    Json ana = birimler.front();
    for (const Json &b : birimler)
        if (QevAlan::tamSayiMetinDahil(b, "MAINUNIT") == 1) {
            ana = b;
            break;
        }
    if (!ana.is_object())
        return Json::object();
    if (QevAlan::bayrakMetinDahil(Static::ayarlarJson(), "ONLINE_STOK_ISLEM").value_or(false)) {
        // A copy: the keys written below may move the row's own values.
        const Json fiyat = QevAlan::deger(ana, "FIYAT_OBJ");
        // With the server's items the price sits in FIYAT_OBJ. It is written over the row's three
        // price fields here, so that siparisDetayEkle, which prefers the row's own fields, uses
        // it.
        if (fiyat.is_object()) {
            ana["PRICE"] = QevAlan::deger(fiyat, "PRICE");
            ana["PRICE_CURRTYP"] = QevAlan::deger(fiyat, "CURRENCY");
            ana["INCVAT"] = QevAlan::deger(fiyat, "INCVAT");
        }
    }
    return ana;
}

void PerakendeDurumu::setKaroSecili(size_t i, bool secili)
{
    // The index comes from the screen and may be older than the list, which a look-up can have
    // replaced by a shorter one, so it is checked before it is used.
    if (i < m_hitListesi.size() && m_hitListesi[i].is_object())
        m_hitListesi[i]["SECILI"] = secili;
}

bool PerakendeDurumu::karoDokunuldu(size_t i)
{
    if (i >= m_hitListesi.size())
        return false;
    const Json &birimler = QevAlan::deger(m_hitListesi[i], "DETAYLAR");
    const size_t n = birimler.is_array() ? birimler.size() : 0;
    // The return value tells the screen whether the tile is now open for a choice of unit. Two or
    // more units open it and sell nothing yet, one unit is sold at once, and a tile without units
    // does nothing.
    if (n >= 2) {
        setKaroSecili(i, true);
        return true;
    }
    if (n == 0)
        return false;
    const bool temizle =
        QevAlan::bayrakMetinDahil(m_aramaParametreleri, "URUN_SECILINCE_ARAMA_TEMIZLENSIN").value_or(true);
    // The row is handed over by value, so a look-up may replace m_hitListesi while the line is
    // still being added.
    QevGorev::baslat(siparisDetayEkle(anaBirimSatiri(m_hitListesi[i]), std::nullopt, std::nullopt, std::nullopt, temizle));
    return false;
}

void PerakendeDurumu::karoBirimSecildi(size_t i, size_t birim)
{
    if (i >= m_hitListesi.size())
        return;
    // The tile is closed before the unit is checked, so it does not stay open when the unit's
    // index no longer fits.
    setKaroSecili(i, false);
    const Json &birimler = QevAlan::deger(m_hitListesi[i], "DETAYLAR");
    if (!birimler.is_array() || birim >= birimler.size())
        return;
    const bool temizle =
        QevAlan::bayrakMetinDahil(m_aramaParametreleri, "URUN_SECILINCE_ARAMA_TEMIZLENSIN").value_or(true);
    QevGorev::baslat(siparisDetayEkle(birimler[birim], std::nullopt, std::nullopt, std::nullopt, temizle));
}

void PerakendeDurumu::islemTuruSec(qint64 id)
{
    // The choice is kept in the process-wide settings, from where boslukKontrol, kaydet and
    // yazdirmaKisayol read it on their next call. It is not written to a store here.
    Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = id;
    Q_EMIT degisti();
}

// ---- Closing a sale -------------------------------------------------------------------------

int PerakendeDurumu::kabulEFaturaTuru() const
{
    // The predefined customer gives -1 whatever its card holds, since faturaTuruDegistir may have
    // set its ACCEPTEINV to 0 for a paper invoice.
    if (onTanimliCariSecili())
        return -1;
    return int(m_seciliCari.getInt("ACCEPTEINV").value_or(-1));
}

QCoro::Task<bool> PerakendeDurumu::boslukKontrol(int tur)
{
    QPointer<PerakendeDurumu> self(this);
    // The faults are collected and shown as one message, so the cashier sees them together. An
    // empty message at the end is what lets the save go on.
    const QString son = QStringLiteral(" \r\n");
    QString mesaj;
    if (satirYok())
        mesaj += QStringLiteral("- ") + dil("uyari_bos_fis_kayit") + son;
    if (tur != odemeKaydi && onTanimliCariSecili())
        mesaj += QStringLiteral("- ") + dil("perakende_carisine_aktarma") + son;
    const qint64 mod = QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1);
    // In modes 3 and 6 the customer has to be known by name and number. For the predefined
    // customer the form must give back another card; a selected customer lacking both TCKNO and
    // TAXNR gets the form with his card filled in. One of the two numbers is enough.
    if (mod == 3 || mod == 6) {
        const QString sinif = QStringLiteral("MusteriYonetimPage");
        if (onTanimliCariSecili()) {
            focusTimerKapat();
            auto form = QwSayfaModali::ac(*m_dialogs, ekran(), sinif, Json::object());
            const Json kart = co_await std::move(form);
            if (!self)
                co_return false;
            focusTimerAc();
            // fromJson can refuse a card, so three things have to hold before it becomes the
            // selected customer: the form returned an object, it could be read, and its LOGICALREF
            // is above 0.
            RecordRead<M_CLCARD> okunan = M_CLCARD::fromJson(kart.is_object() ? kart : Json::object());
            if (kart.is_object() && okunan && okunan->getInt("LOGICALREF").value_or(-1) > 0)
                m_seciliCari = *okunan;
            else
                mesaj += QStringLiteral("- Ön tanımlı cariye fatura kesemezsiniz ") + QStringLiteral("\r\n");
        } else if (m_seciliCari.getQString("TCKNO").isEmpty() && m_seciliCari.getQString("TAXNR").isEmpty()) {
            focusTimerKapat();
            const Json args{{"cari", m_seciliCari.toJson()}};
            auto form = QwSayfaModali::ac(*m_dialogs, ekran(), sinif, args);
            const Json kart = co_await std::move(form);
            if (!self)
                co_return false;
            focusTimerAc();
            if (kart.is_object())
                if (RecordRead<M_CLCARD> okunan = M_CLCARD::fromJson(kart))
                    m_seciliCari = *okunan;
            // Tested again on the customer as he is now: the form may have been closed, or the
            // card saved without a number.
            if (m_seciliCari.getQString("TCKNO").isEmpty() && m_seciliCari.getQString("TAXNR").isEmpty())
                mesaj += QStringLiteral("- Seçilen müşterinin vergi kimlik numarası veya TCKNO bilgisi girilmemiş ") +
                         QStringLiteral("\r\n");
        }
    }
    if (mesaj.isEmpty())
        co_return true;
    const QString baslik = dil("uyari");
    co_await m_dialogs->showAlert(ekran(), baslik, mesaj, false);
    co_return false;
}

QCoro::Task<bool> PerakendeDurumu::riskKontrol()
{
    QPointer<PerakendeDurumu> self(this);
    BllCariRiskLimiti risk;
    const qint64 ref = m_seciliCari.getInt("LOGICALREF").value_or(-1);
    auto sor = risk.cariRiskKontrol(ref, 2, m_toplamlar.tutar("GENEL_TOPLAM"), -1, !m_iade, -1);
    const Json sonuc = co_await std::move(sor);
    if (!self)
        co_return false;
    // 0 lets the sale pass, and so does an answer without a SONUC. 1 leaves the decision to the
    // user. Any other code refuses the sale with a short notice that is not waited for.
    const qint64 kod = QevAlan::tamSayiMetinDahil(sonuc, "SONUC").value_or(0);
    const QString limit = QevAlan::duzMetin(sonuc, "LIMIT");
    if (kod == 0)
        co_return true;
    if (kod == 1) {
        const QString baslik = dil("uyari");
        const QString metin = dil("islem_risk_limiti_uzerindedir") + limit + dil("islemi_tamamlamak_istiyor_musunuz");
        const bool evet = co_await m_dialogs->showAlert(ekran(), baslik, metin, true);
        co_return self && evet;
    }
    const QString baslik = dil("uyari");
    const QString metin = dil("risk_asimi_nedeniyle") + QStringLiteral(" : ") + limit;
    QevGorev::baslat(m_dialogs->snackBar(baslik, metin, 4000));
    co_return false;
}

QCoro::Task<bool> PerakendeDurumu::cariKontrol()
{
    // The predefined customer is not checked against a risk limit; his sales do not go to an
    // account, as boslukKontrol refuses that for him.
    if (onTanimliCariSecili())
        co_return true;
    co_return co_await riskKontrol();
}

QCoro::Task<bool> PerakendeDurumu::kaydet(std::optional<M_BANK_ACC> hesap, int tur,
                                          std::optional<std::vector<OdemeListesi>> odemeler)
{
    // Runs the checks first, then the questions, then prepares the print message, and at the end
    // takes one of two roads. On the register road it returns true once the sale is sent; whether
    // it was stored is told later by kayitBitti. On the other road it stores the sale and returns
    // that result.
    QPointer<PerakendeDurumu> self(this);
    // Nothing while a sale is being stored or the register is awaited.
    if (!m_mesgulDegil || m_yazarkasaBekleniyor)
        co_return false;
    // A sale the register has already had: stored without a second ring-up, once the
    // user says the register printed it when its answer is unknown.
    if (!m_iade && m_kayitHazir && yazarkasaDurumu(m_mevcutAraSatis) != YazarkasaDurumu::Yok) {
        m_kayitHazir = false;
        auto kurtar = yazarkasaSatisiniKurtar(false);
        const std::optional<bool> saklandi = co_await std::move(kurtar);
        if (!self)
            co_return false;
        // A value means the question is settled: the sale was stored, or storing it failed. No
        // value means the user said that nothing was printed; the mark is gone by then and the
        // sale goes through the normal save again.
        if (saklandi)
            co_return *saklandi;
        m_kayitHazir = true; // not printed: sent to the register again below
    }
    if (!co_await boslukKontrol(tur))
        co_return false;
    if (!self)
        co_return false;
    if (!co_await cariKontrol())
        co_return false;
    if (!self || !m_kayitHazir)
        co_return false;
    // From here on this save owns the sale. The checks above wait for the user, and another save
    // may have started meanwhile, which is why the flag was tested again just before. There is no
    // wait between that test and this line, so two saves cannot both pass.
    m_kayitHazir = false;
    // A save that ends before anything is stored leaves F1 and F2 working again.
    auto vazgec = [this] {
        m_kayitHazir = true;
        Q_EMIT degisti();
        return false;
    };

    const Json kullanici = m_localStorage.storagePersonelGetirMapped().value_or(Json::object());
    const std::optional<qint64> kasa = QevAlan::tamSayiMetinDahil(kullanici, "CS_REF");
    // The numbers start empty, with the user's own cash desk or null. The confirmation page
    // replaces the whole object, so it has to return the same keys.
    Json fisNumaralari{{"BELGE_NO", ""}, {"FIS_NO", ""}, {"FIS_NO_TAHSILAT", ""}, {"KASA_ID", kasa ? Json(*kasa) : Json()}};

    if (QevAlan::sistemAyariAcik("PER_SON_ISLEM_DOGRULUK_KONTROL")) {
        focusTimerKapat();
        const M_CURRENCY_TYPE doviz =
            BllDovizCins::dovizBilgiGetirDovizCins(QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0));
        QString simge = doviz.getQString("DovizSimge");
        if (simge.isEmpty())
            simge = QStringLiteral(" ");
        const QString tutar = simge + QStringLiteral(" ") + Ortak::formatMoney(m_toplamlar.tutar("DOVIZ_GENEL_TOPLAM"));
        auto *sayfa = new IslemOnayPage(kabulEFaturaTuru(), tutar, hesap ? 4 : 1);
        auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
        const Json donen = co_await std::move(modal);
        if (!self)
            co_return false;
        focusTimerAc();
        // A confirmation page closed without an object cancels the save. Nothing has been stored
        // or sent at this point, so it is enough to free the keys again.
        if (!donen.is_object())
            co_return vazgec();
        fisNumaralari = donen;
    }

    std::vector<OdemeListesi> parcalar;
    if (odemeler) {
        parcalar = std::move(*odemeler);
    } else {
        // Without split payments one payment covers the whole sale: a total of 250 paid to a bank
        // account becomes one part with ISLEM_TIPI 4 and VERILEN_TUTAR 250, and without an account
        // one with ISLEM_TIPI 1.
        OdemeListesi p;
        p.set("ISLEM_TIPI", hesap ? 4 : 1);
        p.set("TAHSILAT_ODEME_TIP", 1);
        p.BANKA_HESAP = hesap ? *hesap : M_BANK_ACC();
        p.set("VERILEN_TUTAR", m_toplamlar.tutar("GENEL_TOPLAM"));
        parcalar.push_back(std::move(p));
    }
    // Kept for the title now, because a stored sale's totals are cleared before the next sale
    // appears.
    m_sonSatisToplami = m_toplamlar.tutar("GENEL_TOPLAM");

    // Setting 3 asks for the salesman at each sale. Closing the list does not stop the sale; it
    // goes to the salesman of the last one.
    if (QevAlan::sistemAyariTamSayi("SATIS_ELEMANI_SECIM_TURU", 1) == 3) {
        auto secim = m_back->satisElemaniModal(ekran());
        const std::optional<Json> secilen = co_await std::move(secim);
        if (!self)
            co_return false;
        if (secilen)
            m_satisElemani = *secilen;
    }

    Json torbaCari = Json::object();
    // Closing this page does not cancel the save either: torbaCari then stays an empty object and
    // is passed on like that.
    if (m_seciliCari.getInt("ISPERCURR").value_or(0) == 1 && QevAlan::tamSayi(m_faturaTuru, "ID") == 0) {
        focusTimerKapat();
        auto *sayfa = new TorbaCariYonetimPage;
        auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
        const Json donen = co_await std::move(modal);
        if (!self)
            co_return false;
        focusTimerAc();
        if (donen.is_object())
            torbaCari = donen;
    }

    // A number is fetched when the confirmation page left it empty, so one typed there wins.
    if (QevAlan::sistemAyariAcik("PERAKENDE_OTOMATIK_FIS_NO_GETIR") && QevAlan::duzMetin(fisNumaralari, "FIS_NO").isEmpty()) {
        BllBelgeNumarasi numara;
        auto sor = numara.belgeNumarasiGetir(2, 7, kabulEFaturaTuru());
        const QString no = co_await std::move(sor);
        if (!self)
            co_return false;
        fisNumaralari["FIS_NO"] = toStd(no);
    }

    // The print message; in the register modes it makes the register ring the sale up.
    YazdirArgs args = perakendeYazdirmasi();
    {
        // The numbers, then the customer's fields over them (written once each: an
        // update would look every field up among those before it).
        Json fis{{"FICHENO", toStd(QevAlan::duzMetin(fisNumaralari, "FIS_NO"))},
                 {"DOCODE", toStd(QevAlan::duzMetin(fisNumaralari, "BELGE_NO"))}};
        Json kart = m_seciliCari.toJson();
        auto &alanlar = fis.get_ref<Json::object_t &>();
        alanlar.reserve(alanlar.size() + kart.size());
        for (auto &[ad, deger] : kart.get_ref<Json::object_t &>()) {
            // emplace_back adds a field without looking for the name, so a name already in `fis`
            // would stand there twice. FICHENO and DOCODE are the two that are there from the
            // start, and they are assigned instead.
            if (ad == "FICHENO" || ad == "DOCODE")
                fis[ad] = std::move(deger);
            else
                alanlar.emplace_back(ad, std::move(deger));
        }
        args.fis = fis;
        args.odemeListesi = parcalar;
        args.onTanimliCari = m_seciliCari;
        // The receipt's PDF needs the server; the sale itself does not.
        args.hataMetni = QStringLiteral("Fiş yazdırılamadı: sunucuya ulaşılamadı. Satışın kaydı bundan etkilenmez; "
                                        "kaydedilen satış bağlantı gelince sunucuya gönderilir.");
    }

    const qint64 mod = QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1);
    // The register road needs a register mode, a sale that is not a return, and a way to the
    // device. If one of these is missing, the sale is printed and stored further down.
    if ((mod == 2 || mod == 6) && !m_iade && BllYazici::cihazYolu()) {
        // The sale marked as sent before it goes out; the reply listened for on the one
        // register channel, where the dispatcher sends the sale.
        const qint64 pk = araSatisId();
        // The payments and numbers are stored with the mark. If the program ends before the
        // answer, yazarkasaSatisiniKurtar can store the sale with the same payments. If the mark
        // cannot be written the sale is not sent, since afterwards nothing would tell that it had
        // been.
        if (!yazarkasaIsaretle(pk, YazarkasaDurumu::Gonderildi, std::nullopt,
                               kayitParcalari(tur, parcalar, fisNumaralari, torbaCari))) {
            QevGorev::baslat(m_dialogs->islemdeHataOlustu());
            co_return vazgec();
        }
        bekleyeniBirak();
        QevWsKanal *kanal = QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa);
        if (!kanal || kanal->kapaniyor()) {
            m_webSocket.wsConnectYazarkasa();
            kanal = QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa);
        }
        if (!kanal) {
            // No channel, so nothing went out: the mark is taken back, or the next F1 would ask
            // about a receipt that cannot exist.
            yazarkasaIsaretle(pk, YazarkasaDurumu::Yok, std::nullopt, Json());
            co_return vazgec();
        }
        BekleyenKayit b;
        b.tur = tur;
        b.odemeler = std::move(parcalar);
        b.fisNumaralari = fisNumaralari;
        b.torbaCari = torbaCari;
        b.kanal = kanal;
        b.araSatis = pk;
        // The timers below carry this number. When they fire they compare it with the save that
        // waits then, so a timer of an earlier sale cannot act on a later one.
        b.nesil = ++m_bekleyenNesli;
        // Tells later whether the register was reached at all. yazarkasaKapandi uses it to
        // separate a connection that was not made, with nothing printed, from one that broke,
        // where a receipt may exist.
        b.baglandi = kanal->acik();
        m_bekleyen = std::move(b);
        // Both flags block the till while the register works. They are given back by kayitIslemi,
        // or by yazarkasaBeklemesiBitti after a timeout or a broken connection.
        m_mesgulDegil = false;
        m_yazarkasaBekleniyor = true;
        // Connected before the sale goes out, so that a quick answer finds a listener. The channel
        // can be the same one as for an earlier sale; the unique connection keeps its answers from
        // arriving twice.
        connect(kanal, &QevWsKanal::mesajGeldi, this, &PerakendeDurumu::yazarkasaCevabi, Qt::UniqueConnection);
        connect(kanal, &QevWsKanal::kapandi, this, &PerakendeDurumu::yazarkasaKapandi, Qt::UniqueConnection);
        // Qt cannot make a connection to a lambda unique. On a reused channel a second one does no
        // more than set the same flag again.
        connect(kanal, &QevWsKanal::baglandi, this, [this, kanal = QPointer<QevWsKanal>(kanal)] {
            if (m_bekleyen && m_bekleyen->kanal == kanal)
                m_bekleyen->baglandi = true;
        });
        const quint64 nesil = m_bekleyenNesli;
        // Tied to `this`, so the timer's call is dropped if the point of sale closes first.
        QTimer::singleShot(yazarkasaZamanAsimiMs, this, [this, nesil] { yazarkasaZamanAsimi(nesil); });
        yazdirBaslat(std::move(args));
        Q_EMIT degisti();
        co_return true;
    }
    yazdirBaslat(std::move(args));
    // Outside the register road the storing runs at once; a register mode whose print
    // cannot reach the register (not on the device road) is judged as unanswered.
    auto kayit = kayitIslemi(std::nullopt, tur, std::move(parcalar), fisNumaralari, torbaCari);
    const bool saklandi = co_await std::move(kayit);
    co_return saklandi;
}

Json PerakendeDurumu::kayitParcalari(int tur, const std::vector<OdemeListesi> &odemeler, const Json &fisNumaralari,
                                     const Json &torbaCari)
{
    // These four keys are read back by yazarkasaSatisiniKurtar from SPEC_FIELD3, possibly in a
    // later run of the program, so a key renamed here has to be renamed there too.
    return Json{{"TUR", tur}, {"ODEMELER", DetayliOdemePage::odemeListesiJson(odemeler)},
                {"FIS_NUMARALARI", fisNumaralari}, {"TORBA_CARI", torbaCari}};
}

PerakendeDurumu::YazarkasaDurumu PerakendeDurumu::yazarkasaDurumu(const Json &araSatis)
{
    // The state of a held sale is a text in SPEC_FIELD1, the same two that yazarkasaIsaretle
    // writes. Anything else, an empty field included, means that the register has nothing to do
    // with the sale.
    const QString d = QevAlan::duzMetin(araSatis, "SPEC_FIELD1");
    if (d == QLatin1String("YAZARKASA_GONDERILDI"))
        return YazarkasaDurumu::Gonderildi;
    if (d == QLatin1String("YAZARKASA_ONAYLADI"))
        return YazarkasaDurumu::Onaylandi;
    return YazarkasaDurumu::Yok;
}

// Writes the register's state of a held sale: the mark in SPEC_FIELD1, the register's answer in
// SPEC_FIELD2, the save's parts in SPEC_FIELD3. The database comes first, and the rows in memory
// follow once that has succeeded, so a false result means nothing has changed.
bool PerakendeDurumu::yazarkasaIsaretle(qint64 araSatis, YazarkasaDurumu durum, const std::optional<QString> &cevap,
                                        const Json &parcalar)
{
    Json isaret;
    if (durum == YazarkasaDurumu::Gonderildi)
        isaret = "YAZARKASA_GONDERILDI";
    else if (durum == YazarkasaDurumu::Onaylandi)
        isaret = "YAZARKASA_ONAYLADI";
    const Json yanit = cevap ? Json(toStd(*cevap)) : Json();
    // The parts stay as they were written with the send unless new ones are given.
    const bool parcaliYaz = durum == YazarkasaDurumu::Yok || !parcalar.is_null();
    // Three cases follow: sending writes the parts; the approval comes with null parts and leaves
    // the column alone, so the payments survive; going back to Yok also comes with null parts but
    // does write, which clears them.
    const Json parcaMetni = parcalar.is_null() ? Json() : Json(parcalar.dump());
    const DbStatus yazildi = parcaliYaz
        ? QevSqlite::exec("UPDATE M_ARASATIS SET SPEC_FIELD1 = ?, SPEC_FIELD2 = ?, SPEC_FIELD3 = ? WHERE PK_ID = ?",
                          {isaret, yanit, parcaMetni, araSatis})
        : QevSqlite::exec("UPDATE M_ARASATIS SET SPEC_FIELD1 = ?, SPEC_FIELD2 = ? WHERE PK_ID = ?",
                          {isaret, yanit, araSatis});
    if (!yazildi) {
        qWarning().noquote() << "Bekleyen satışın yazarkasa durumu yazılamadı:" << yazildi.error();
        return false;
    }
    // Rows are matched by key because the marked sale need not be the one on the screen: a late
    // answer can belong to another held sale. The list and the current sale are separate copies,
    // so both are changed.
    const auto guncelle = [&](Json &satir) {
        if (QevAlan::tamSayiMetinDahil(satir, "PK_ID") != araSatis)
            return;
        satir["SPEC_FIELD1"] = isaret;
        satir["SPEC_FIELD2"] = yanit;
        if (parcaliYaz)
            satir["SPEC_FIELD3"] = parcaMetni;
    };
    guncelle(m_mevcutAraSatis);
    if (m_araSatislar.is_array())
        for (Json &satir : m_araSatislar)
            guncelle(satir);
    return true;
}

void PerakendeDurumu::bekleyeniBirak()
{
    if (!m_bekleyen)
        return;
    QPointer<QevWsKanal> kanal = m_bekleyen->kanal;
    // The waiting save is dropped before its channel is emptied. If that closes the channel and
    // yazarkasaKapandi is called, it finds nothing waiting and does nothing. A channel that is no
    // longer the register's current one is left alone.
    m_bekleyen.reset();
    if (kanal && QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa) == kanal.data())
        QevWebSocket::kanalBosalt(QevWebSocket::Kanal::Yazarkasa);
}

void PerakendeDurumu::yazarkasaCevabi(const QString &cevap)
{
    if (!m_bekleyen || m_bekleyen->cevapGeldi || sender() != m_bekleyen->kanal)
        return; // only the first reply of the save that waits counts
    // From now on the timeout and a closing connection are ignored for this save, and so is a
    // second answer. The storing follows after a short delay, and the number makes sure that the
    // same save is still the one waiting by then.
    m_bekleyen->cevapGeldi = true;
    const quint64 nesil = m_bekleyen->nesil;
    QTimer::singleShot(yazarkasaBeklemeMs, this, [this, nesil, cevap] {
        if (!m_bekleyen || m_bekleyen->nesil != nesil)
            return;
        BekleyenKayit b = std::move(*m_bekleyen);
        m_bekleyen.reset();
        // The register has answered: its channel ends here.
        if (b.kanal && QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa) == b.kanal.data())
            QevWebSocket::kanalBosalt(QevWebSocket::Kanal::Yazarkasa);
        // After a timeout the till was given back, and the cashier may be on another sale. The
        // answer is then written to the sale it belongs to and not stored directly, because
        // kayitIslemi works on whatever sale is on the screen.
        if (b.zamanAsimi) {
            gecYazarkasaCevabi(b.araSatis, cevap);
            return;
        }
        QevGorev::baslat(kayitIslemi(cevap, b.tur, std::move(b.odemeler), b.fisNumaralari, b.torbaCari,
                                     KayitYolu::YazarkasaSonrasi));
    });
}

void PerakendeDurumu::yazarkasaKapandi()
{
    if (!m_bekleyen || m_bekleyen->cevapGeldi || sender() != m_bekleyen->kanal)
        return;
    // Taken out before the channel is emptied, so that a further signal from the channel does not
    // find the save again.
    BekleyenKayit b = std::move(*m_bekleyen);
    m_bekleyen.reset();
    if (QevWebSocket::kanal(QevWebSocket::Kanal::Yazarkasa) == sender())
        QevWebSocket::kanalBosalt(QevWebSocket::Kanal::Yazarkasa);
    if (b.zamanAsimi)
        return; // the till was given back already; the sale stays marked as sent
    if (!b.baglandi) {
        // The register was never reached, so the sale never went out: judged as a save
        // with no reply (the user is asked whether to store it all the same).
        QevGorev::baslat(kayitIslemi(std::nullopt, b.tur, std::move(b.odemeler), b.fisNumaralari, b.torbaCari,
                                     KayitYolu::YazarkasaSonrasi));
        return;
    }
    // The register had been reached, so a receipt may exist. The sale is neither stored nor given
    // up: its mark stays as sent, and the next F1 asks.
    yazarkasaBeklemesiBitti(QStringLiteral(
        "Yazarkasa bağlantısı cevap gelmeden kesildi; fiş basılmış olabilir. Satış ekranda, yazarkasaya gönderildi "
        "olarak bekliyor: F1 önce fişin basılıp basılmadığını sorar."));
}

void PerakendeDurumu::yazarkasaZamanAsimi(quint64 nesil)
{
    // Nothing to do for the timer of an earlier save, or when the answer has come and waits out
    // its short delay.
    if (!m_bekleyen || m_bekleyen->nesil != nesil || m_bekleyen->cevapGeldi)
        return;
    // Still listening: a late answer stores the sale.
    m_bekleyen->zamanAsimi = true;
    yazarkasaBeklemesiBitti(QStringLiteral(
        "Yazarkasadan cevap alınamadı. Satış ekranda, yazarkasaya gönderildi olarak bekliyor; cevap gelirse "
        "kaydedilir. Fiş basıldıysa F1 ile yazarkasaya tekrar göndermeden kaydedebilirsiniz."));
}

void PerakendeDurumu::yazarkasaBeklemesiBitti(const QString &mesaj)
{
    // Gives the till back without a stored sale. All three flags have to change together: with one
    // of them left, F1 or the other keys would stay dead. kayitBitti(false) tells the screen that
    // this save has ended.
    m_yazarkasaBekleniyor = false;
    m_mesgulDegil = true;
    m_kayitHazir = true;
    Q_EMIT degisti();
    Q_EMIT kayitBitti(false);
    const QString baslik = QStringLiteral("Yazarkasa");
    QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, mesaj, false));
}

void PerakendeDurumu::gecYazarkasaCevabi(qint64 araSatis, const QString &cevap)
{
    // An answer that cannot be read, 0 and 3 change nothing, and the sale keeps its mark as sent.
    // 2 is a refusal, so the sale becomes an ordinary held sale again. The other codes count as
    // printed, and the answer is kept with the sale.
    const std::optional<qint64> kod = BllYazici::yazarkasaKodu(cevap);
    if (!kod || *kod == 0 || *kod == 3)
        return; // unknown or a payment error: the mark stays, F1 asks
    if (*kod == 2) {
        yazarkasaIsaretle(araSatis, YazarkasaDurumu::Yok, std::nullopt, Json());
        return;
    }
    if (!yazarkasaIsaretle(araSatis, YazarkasaDurumu::Onaylandi, cevap, Json()))
        return;
    // Rung up: stored now when the sale is on the screen and the till is idle, else by
    // the next F1 on it.
    if (araSatisId() == araSatis && m_mesgulDegil && m_kayitHazir)
        QevGorev::baslat(yazarkasaSatisiniKurtar(false));
}

QCoro::Task<std::optional<bool>> PerakendeDurumu::yazarkasaSatisiniKurtar(bool acilis)
{
    // Stores a sale the register already had, without sending it again. No value means that the
    // user said no: the mark is cleared and the caller may send the sale anew. Otherwise the value
    // tells whether the sale was stored.
    QPointer<PerakendeDurumu> self(this);
    const Json satis = m_mevcutAraSatis;
    const YazarkasaDurumu durum = yazarkasaDurumu(satis);
    const qint64 pk = araSatisId();
    std::optional<QString> cevap;
    if (durum == YazarkasaDurumu::Onaylandi)
        cevap = QevAlan::duzMetin(satis, "SPEC_FIELD2");
    // A sale known to be printed is stored by F1 without a question. The user is asked when the
    // answer is unknown, and at start-up in both cases, since the sale then dates from an earlier
    // run.
    if (durum == YazarkasaDurumu::Gonderildi || acilis) {
        QString metin;
        if (durum == YazarkasaDurumu::Onaylandi)
            metin = QStringLiteral("Bekleyen satış %1 yazarkasada fişe basıldı (%2) ama kaydedilmedi. Yazarkasaya tekrar "
                                   "göndermeden kaydedilsin mi? Hayır derseniz satış sıradan bekleyen satış olur.")
                        .arg(pk)
                        .arg(yazarkasaBelgeNo(*cevap).value_or(QStringLiteral("-")));
        else if (acilis)
            metin = QStringLiteral("Bekleyen satış %1 yazarkasaya gönderilmişti; fişi basılmış olabilir. Yazarkasaya tekrar "
                                   "göndermeden kaydedilsin mi? Hayır derseniz satış sıradan bekleyen satış olur.")
                        .arg(pk);
        else
            metin = QStringLiteral("Bu satış yazarkasaya gönderilmişti ve cevabı alınamadı. Yazarkasa fişi bastı mı? "
                                   "Evet: satış yazarkasaya tekrar gönderilmeden kaydedilir. Hayır: satış yeniden "
                                   "yazarkasaya gönderilir.");
        const QString baslik = QStringLiteral("Yazarkasa");
        auto soru = m_dialogs->showAlert(ekran(), baslik, metin, true);
        const bool evet = co_await std::move(soru);
        if (!self)
            co_return false;
        if (!evet) {
            // The old send is dropped along with the mark, so a late answer to it cannot mark or
            // store the sale that is about to be sent again.
            bekleyeniBirak();
            yazarkasaIsaretle(pk, YazarkasaDurumu::Yok, std::nullopt, Json());
            co_return std::nullopt;
        }
    }
    bekleyeniBirak();
    // The save's parts as they were sent; a row without them stores a cash sale.
    const Json parcalar = Json::parse(toStd(QevAlan::duzMetin(satis, "SPEC_FIELD3")), nullptr, false);
    // Parts that are missing or cannot be read count as an ordinary paid sale.
    int tur = int(QevAlan::tamSayi(parcalar, "TUR").value_or(odemeKaydi));
    std::vector<OdemeListesi> odemeler =
        DetayliOdemePage::odemeListesiOku(QevAlan::deger(parcalar, "ODEMELER")).value_or(std::vector<OdemeListesi>{});
    // One payment over the present total. It has no ISLEM_TIPI, and kayitIslemi reads that as 1. A
    // transfer to the customer's account has no payments by nature and is left without one.
    if (odemeler.empty() && tur == odemeKaydi) {
        OdemeListesi p;
        p.set("VERILEN_TUTAR", m_toplamlar.tutar("GENEL_TOPLAM"));
        odemeler.push_back(std::move(p));
    }
    Json fisNumaralari = QevAlan::deger(parcalar, "FIS_NUMARALARI");
    if (!fisNumaralari.is_object())
        fisNumaralari = Json{{"BELGE_NO", ""}, {"FIS_NO", ""}, {"FIS_NO_TAHSILAT", ""}, {"KASA_ID", nullptr}};
    Json torbaCari = QevAlan::deger(parcalar, "TORBA_CARI");
    if (!torbaCari.is_object())
        torbaCari = Json::object();
    // This road skips the judging of the register's answer, as the user or the stored approval has
    // already settled it. The answer still goes along, because the document number is read from
    // it.
    auto kayit = kayitIslemi(cevap, tur, std::move(odemeler), fisNumaralari, torbaCari, KayitYolu::YazarkasasizKayit);
    const bool saklandi = co_await std::move(kayit);
    co_return saklandi;
}

QCoro::Task<void> PerakendeDurumu::yazarkasaSatislariniSor()
{
    QPointer<PerakendeDurumu> self(this);
    // The marked sales are copied out first. Choosing and storing one renews m_araSatislar, which
    // would pull the list from under a loop running over it.
    std::vector<Json> isaretliler;
    if (m_araSatislar.is_array())
        for (const Json &satir : m_araSatislar)
            if (yazarkasaDurumu(satir) != YazarkasaDurumu::Yok)
                isaretliler.push_back(satir);
    for (const Json &satir : isaretliler) {
        // Storing works on the current sale and its lines, so each marked sale is brought onto the
        // screen before the question about it is asked.
        co_await araSatisSec(satir);
        if (!self)
            co_return;
        auto kurtar = yazarkasaSatisiniKurtar(true);
        co_await std::move(kurtar);
        if (!self)
            co_return;
    }
}

std::optional<QString> PerakendeDurumu::yazarkasaBelgeNo(const QString &cevap)
{
    const Json j = Json::parse(toStd(cevap), nullptr, false);
    // JsonObj can be an object or a text that itself holds JSON, and both are taken. A ZNo of 12
    // and an FNo of 345 give "12-345"; if either is missing there is no number, and the caller
    // keeps the one it has.
    const Json &obj = QevAlan::deger(j, "JsonObj");
    Json ic = obj;
    if (obj.is_string())
        ic = Json::parse(obj.get<std::string>(), nullptr, false);
    const Json &model = QevAlan::deger(ic, "retModel");
    const Json &z = QevAlan::deger(model, "ZNo"), &f = QevAlan::deger(model, "FNo");
    if (z.is_null() || f.is_null())
        return std::nullopt;
    return QevAlan::duzMetin(z) + QStringLiteral("-") + QevAlan::duzMetin(f);
}

QCoro::Task<bool> PerakendeDurumu::kayitIslemi(std::optional<QString> cevap, int tur, std::vector<OdemeListesi> odemeler,
                                               Json fisNumaralari, Json torbaCari, KayitYolu yol)
{
    // The storing itself, for all roads. It judges the register's answer, fetches the collections'
    // numbers, writes everything in one transaction and then brings up the next sale. The yol
    // argument tells who holds the busy flag and whether there is an answer to judge.
    QPointer<PerakendeDurumu> self(this);
    m_yazarkasaBekleniyor = false;
    // The register's wait holds the busy flag for this storing.
    if ((yol != KayitYolu::YazarkasaSonrasi && !m_mesgulDegil) || satirYok()) {
        // The register road had taken the busy flag before it came here, so it has to give it back
        // on this way out. The other roads have not taken it.
        if (yol == KayitYolu::YazarkasaSonrasi) {
            m_mesgulDegil = true;
            m_kayitHazir = true;
            Q_EMIT degisti();
            Q_EMIT kayitBitti(false);
        }
        const QString baslik = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("Devam eden satış işlemi var. Lütfen işlemin bitmesini bekleyiniz.");
        QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
        co_return false;
    }
    m_mesgulDegil = false;
    // The common end of a save. After a stored sale `hazir` is false, because the reading of the
    // next sale's lines has set m_kayitHazir already; after a failure it has to be set here.
    auto bitir = [this](bool kaydedildi, bool hazir) {
        m_mesgulDegil = true;
        if (hazir)
            m_kayitHazir = true;
        Q_EMIT degisti();
        Q_EMIT kayitBitti(kaydedildi);
        return kaydedildi;
    };

    const qint64 araSatis = araSatisId();
    const bool isaretli = !m_iade && yazarkasaDurumu(m_mevcutAraSatis) != YazarkasaDurumu::Yok;
    // 1 means that the sale may be stored. It is the starting value for the road without the
    // register's judgement; on the others the printer class decides, and no value counts as a
    // refusal.
    std::optional<int> sonuc = 1;
    if (yol != KayitYolu::YazarkasasizKayit) {
        BllYazici yazici;
        auto karar = yazici.perakendeYazarkasaResult(cevap, m_iade);
        sonuc = co_await std::move(karar);
        if (!self)
            co_return false;
    }
    if (sonuc.value_or(0) != 1) {
        // An answer without a readable code leaves the mark, as a receipt may exist. In the other
        // cases the mark is cleared. Code 2 also shows the register's own reason, when the answer
        // gives one.
        const std::optional<qint64> kod = cevap ? BllYazici::yazarkasaKodu(*cevap) : std::nullopt;
        if (cevap && !kod) {
            // What the register did is unknown: the sale stays marked as sent.
            const QString baslik = QStringLiteral("Yazarkasa");
            const QString metin = QStringLiteral("Yazarkasanın cevabı okunamadı; fiş basılmış olabilir. Satış ekranda, "
                                                 "yazarkasaya gönderildi olarak bekliyor: F1 önce fişin basılıp "
                                                 "basılmadığını sorar.");
            QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
        } else {
            // Refused, cancelled or not to be stored: nothing was printed for it.
            if (isaretli)
                yazarkasaIsaretle(araSatis, YazarkasaDurumu::Yok, std::nullopt, Json());
            if (kod == 2) {
                const Json yanit = Json::parse(toStd(*cevap), nullptr, false);
                QString neden = QevAlan::duzMetin(yanit, "Aciklama");
                const QString baslik = QStringLiteral("Yazarkasa");
                QString metin = QStringLiteral("Yazarkasa satışı onaylamadı; satış kaydedilmedi.");
                if (!neden.isEmpty())
                    metin += QStringLiteral("\n") + neden;
                QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
            }
        }
        co_return bitir(false, true);
    }

    // A number from the register replaces the one typed in the confirmation page, so that the
    // invoice carries the number printed on the receipt.
    QString belgeNo = QevAlan::duzMetin(fisNumaralari, "BELGE_NO");
    if (cevap)
        if (const std::optional<QString> no = yazarkasaBelgeNo(*cevap))
            belgeNo = *no;
    // Rung up: the register's answer kept on the held sale until the sale is stored, so
    // a store that fails loses nothing and is not rung up again.
    if (isaretli && cevap && yazarkasaDurumu(m_mevcutAraSatis) != YazarkasaDurumu::Onaylandi)
        yazarkasaIsaretle(araSatis, YazarkasaDurumu::Onaylandi, cevap, Json());

    FisOnaylaArgs args;
    args.slsmanRef = QevAlan::tamSayiMetinDahil(m_satisElemani, "LOGICALREF");
    args.parametreler = Json{{"FIS_NO", toStd(QevAlan::duzMetin(fisNumaralari, "FIS_NO"))},
                             {"BELGE_NO", nullptr},
                             {"SEVK_ADRESI", {{"LOGICALREF", 0}, {"NAME", ""}}}};
    args.accepteInv = QevAlan::tamSayi(m_faturaTuru, "ID").value_or(-1);
    args.odemePlani = m_odemePlani;
    args.islemSonucJson = fisNumaralari;
    args.torbaCari = torbaCari;
    args.bildirim = false;
    const qint64 dovizTipi = QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0);
    const qint64 kod = m_iade ? 2 : trCode;

    // The collections' numbers come first: the sale is then stored in one transaction,
    // with no wait inside it.
    std::vector<QString> tahsilatNolari;
    if (tur == odemeKaydi) {
        auto numaralar = tahsilatNumaralari(odemeler, fisNumaralari);
        tahsilatNolari = co_await std::move(numaralar);
        if (!self)
            co_return false;
    }

    co_await araSatisKopyasiBitti();
    if (!self)
        co_return false;

    // The invoice, its lines, one collection per payment, the held sale removed and, when
    // it was the last, the next empty one: all stored, or nothing (the sale and its lines
    // stay as they were). The totals are those of the lines as they are now, the lines the
    // invoice takes (nothing waits in between).
    M_CLCARD kart = m_seciliCari;
    std::vector<qint64> tahsilatlar;
    std::optional<M_ORDER_FICHE> fis;
    QString hata;
    {
        // The steps inside keep no savepoints of their own: any failure gives the whole up.
        QevSqlite::Transaction islem(QevSqlite::Transaction::Icindekiler::Katilir);
        // A transaction that could not begin goes the same way as a failed step: `hata` is filled,
        // the steps below are skipped, and the message at the end is the same.
        if (!islem.ok())
            hata = islem.error();
        DbResult<M_ORDER_FICHE> yazilan = hata.isEmpty()
            ? m_faturaBack->fisYaz(m_toplamlar, kart, modulTipi, kod, dovizTipi, true, araSatis, belgeNo, args)
            : DbResult<M_ORDER_FICHE>::failure(hata);
        if (yazilan)
            fis = std::move(*yazilan);
        else
            hata = yazilan.error();
        // Only a paid sale gets collections; a transfer to the account stops at the invoice. The
        // loop ends at the first failure, and tahsilatNolari holds one number for each payment, so
        // the index fits both lists.
        for (size_t i = 0; hata.isEmpty() && tur == odemeKaydi && i < odemeler.size(); ++i) {
            const OdemeListesi &p = odemeler[i];
            const int islemTipi = int(p.getInt("ISLEM_TIPI").value_or(1));
            // The cash desk of the payment comes first, then the one of the confirmed numbers,
            // then 0.
            const qint64 kasa =
                p.getInt("KASA_ID").value_or(QevAlan::tamSayiMetinDahil(fisNumaralari, "KASA_ID").value_or(0));
            TahsilatOdemeKaydetArgs targs;
            targs.slsmanRef = QevAlan::tamSayiMetinDahil(m_satisElemani, "LOGICALREF");
            targs.tersIslem = true;
            targs.bildirimBaslatilmasin = true; // started below, once the sale is stored
            std::optional<Json> banka;
            if (p.BANKA_HESAP)
                banka = p.BANKA_HESAP->toJson();
            BllTahsilatOdeme tahsilat;
            const DbResult<qint64> kayit =
                tahsilat.tahsilatOdemeKaydet(m_iade ? 2 : 1, islemTipi, p.getReal("VERILEN_TUTAR").value_or(0), kart,
                                             QString(), int(dovizTipi), banka, tahsilatNolari.at(i), kasa, targs);
            if (kayit)
                tahsilatlar.push_back(*kayit);
            else
                hata = kayit.error();
        }
        if (hata.isEmpty()) {
            // Deleted inside the transaction: the sale cannot be both stored and still held, which
            // would let it be saved a second time.
            const DbStatus silindi = m_araSatis.delete_(Json{{"PK_ID", araSatis}});
            if (!silindi)
                hata = silindi.error();
        }
        if (hata.isEmpty()) {
            // If that was the last held sale, the next empty one is created within the same
            // transaction, so the reload after the save finds a sale to select.
            const DbResult<Rows> kalan = QevSqlite::query("SELECT 1 FROM M_ARASATIS LIMIT 1");
            if (!kalan)
                hata = kalan.error();
            else if (kalan->empty()) {
                RepositoryUpsertArgs ekle;
                ekle.insert = true;
                const M_ARA_SATIS yeni = M_ARA_SATIS::yeniAraSatis(m_onTanimliCari.getInt("LOGICALREF").value_or(-1));
                const auto pk = m_araSatis.insertOrUpdate(yeni.toJson(), ekle);
                if (!pk)
                    hata = pk.error();
            }
        }
        // The commit is what makes the steps count. With a text in `hata` the block is left
        // without it, and leaving the block takes back whatever had been written.
        if (hata.isEmpty()) {
            const DbStatus bitti = islem.commit();
            if (!bitti)
                hata = bitti.error();
        }
    }
    if (!hata.isEmpty()) {
        // Nothing half stored: the transaction went back whole; the sale stays.
        qWarning().noquote() << "Perakende satış kaydedilemedi:" << hata;
        if (yazarkasaDurumu(m_mevcutAraSatis) == YazarkasaDurumu::Onaylandi) {
            const QString baslik = QStringLiteral("Yazarkasa");
            const QString metin =
                QStringLiteral("Satış yazarkasada fişe basıldı (%1) ama kaydedilemedi: %2\nSatış ve yazarkasanın "
                               "numaraları saklandı; F1 satışı yazarkasaya tekrar göndermeden kaydeder.")
                    .arg(belgeNo, hata);
            QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
        } else {
            // The sale is stored in the local file alone: a receipt's call that found no
            // server meanwhile is not what failed.
            QevGorev::baslat(m_dialogs->islemdeHataOlustu(false));
        }
        co_return bitir(false, true);
    }
    // The steps above worked on the copy `kart`. The selected customer takes it over after the
    // commit, so a failed save leaves him as he was.
    m_seciliCari = kart;
    // What follows a stored sale runs on by itself: the location stamp (200 ms later) and
    // the collections' notices (started once the next sale is on the screen); the next
    // sale does not wait for them.
    QevGorev::baslat(FaturaFisIslemleriBack::fisSonrasi(*fis, m_seciliCari.getInt("LOGICALREF").value_or(0), modulTipi,
                                                        kod, false));
    if (!tahsilatlar.empty()) {
        const qint64 bildirimModulu = m_iade ? 5 : 4;
        // The notices are started when control is back in the event loop. The lambda holds a copy
        // of the keys and nothing of this object, so it runs even if the point of sale has closed
        // by then.
        QTimer::singleShot(0, [bildirimModulu, tahsilatlar] {
            for (const qint64 pk : tahsilatlar) {
                BllBildirim::GonderArgs g;
                g.belgeID = pk;
                BllBildirim::baslat(bildirimModulu, {}, std::move(g));
            }
        });
    }
    aramaTemizle();
    // The stored sale's lines leave the screen now: should the next sale's lines not be
    // read, no key can store these a second time.
    eskiSatirlariBirak(std::exchange(m_toplamlar.DETAYLAR, {}));
    m_toplamlar = LINE_DETAILS();
    Q_EMIT satirlarDegisti();

    // Chooses the first remaining held sale, which may be the empty one just created, and has the
    // predefined customer put back. The sale is already stored, so true is returned below even if
    // the screen goes during this wait.
    co_await araSatisListesiAyarla(true, true);
    if (!self)
        co_return true;
    Q_EMIT odaklan();
    // Return mode lasts for one sale. It is cleared after the storing because the invoice's code,
    // the collections and the notices depend on it.
    m_iade = false;
    co_return bitir(true, false);
}

QCoro::Task<std::vector<QString>> PerakendeDurumu::tahsilatNumaralari(const std::vector<OdemeListesi> &odemeler,
                                                                       const Json &fisNumaralari)
{
    // Each payment line's number: with both numbering settings on, the one the sale was
    // confirmed with for the first line, then the server's (or the local series') for
    // each next one; else the confirmed one (empty: each collection its own id). None is
    // stored yet, so a number given twice moves on past those given before it.
    QPointer<PerakendeDurumu> self(this);
    const bool numaraAl = QevAlan::sistemAyariAcik("PERAKENDE_OTOMATIK_FIS_NO_GETIR") &&
                          QevAlan::sistemAyariAcik("OTOMATIK_FIS_NO_GETIR");
    const int eFatura = kabulEFaturaTuru();
    const QString verilen = QevAlan::duzMetin(fisNumaralari, "FIS_NO_TAHSILAT");
    std::vector<QString> nolar;
    QSet<QString> alinan;
    BllBelgeNumarasi numara;
    for (const OdemeListesi &p : odemeler) {
        // Cash payments, ISLEM_TIPI 1 or none, draw their numbers from series 1 and the other
        // kinds from series 70.
        const int numaraTuru = p.getInt("ISLEM_TIPI").value_or(1) == 1 ? 1 : 70;
        QString no = verilen;
        if (numaraAl && (!nolar.empty() || verilen.isEmpty())) {
            auto sor = numara.belgeNumarasiGetir(4, numaraTuru, eFatura);
            no = co_await std::move(sor);
            if (!self)
                co_return nolar;
            // The source does not know the numbers given out in this loop, as none is stored yet.
            // If it answered A5 for three payments and the series went up by one, they would get
            // A5, A6 and A7. A text that cannot be counted up comes back unchanged; a new GUID
            // then takes its place, so the loop does not hang.
            while (alinan.contains(no)) {
                const QString sonraki = Ortak::setStringNumber(no);
                no = sonraki == no ? Ortak::createGuid()
                                   : numara.arttirilmisNumaraGetir(sonraki, 4, numaraTuru, eFatura, true);
            }
        }
        if (numaraAl)
            alinan.insert(no);
        nolar.push_back(no);
    }
    co_return nolar;
}

YazdirArgs PerakendeDurumu::perakendeYazdirmasi() const
{
    // The fields that all prints of the point of sale share. The save, the print key and the
    // information slip each add their own on top.
    YazdirArgs args;
    args.faturaTuru = 1;
    args.iade = m_iade;
    args.belgeTur = 1;
    args.islemTuru = 2;
    args.perakende = true;
    return args;
}

void PerakendeDurumu::yazdirmaKisayol()
{
    const qint64 mod = QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1);
    if ((mod == 2 || mod == 6) && BllYazici::cihazYolu()) {
        // A fiscal receipt is rung up only for a sale that is stored.
        QevGorev::baslat(bilgiFisiYazdir());
        return;
    }
    // Prints the lines on the screen with a stand-alone receipt head made for the predefined
    // customer. Nothing is stored and the sale stays open.
    YazdirArgs args = perakendeYazdirmasi();
    args.fis = BllYazici::tanimsizFisOlustur(m_onTanimliCari);
    yazdirBaslat(std::move(args));
}

QCoro::Task<void> PerakendeDurumu::bilgiFisiYazdir()
{
    QPointer<PerakendeDurumu> self(this);
    QPointer<QevWsKanal> kanal;
    if (m_webSocket.wsConnectYazici())
        kanal = QevWebSocket::kanal(QevWebSocket::Kanal::Yazici);
    if (kanal && !kanal->acik() && !kanal->kapaniyor()) {
        // The printer answers its handshake, or it is not there.
        auto sure = std::make_unique<QTimer>();
        sure->setSingleShot(true);
        QTimer *t = sure.get();
        // One timer covers three outcomes. It runs out by itself after yaziciBaglantiMs, and a
        // channel that opens or closes before that restarts it with 0, so the wait below ends at
        // once. Which of them it was is found out afterwards by looking at the channel.
        const auto bitti = [t] { t->start(0); };
        connect(kanal.data(), &QevWsKanal::baglandi, t, bitti);
        connect(kanal.data(), &QevWsKanal::kapandi, t, bitti);
        sure->start(yaziciBaglantiMs);
        co_await qCoro(t, &QTimer::timeout);
        if (!self)
            co_return;
    }
    // Looked at anew after the wait. The QPointer is empty if the channel was destroyed, which
    // counts as not connected.
    if (!kanal || !kanal->acik()) {
        const QString baslik = QStringLiteral("Yazıcı");
        const QString metin = QStringLiteral("Yazıcıya bağlanılamadı; fiş yazdırılmadı. Yazarkasa modunda kaydedilmemiş "
                                             "satış yazarkasaya gönderilmez.");
        co_await m_dialogs->showAlert(ekran(), baslik, metin, false);
        co_return;
    }
    YazdirArgs args = perakendeYazdirmasi();
    args.bilgiFisi = true;
    args.fis = BllYazici::tanimsizFisOlustur(m_onTanimliCari);
    yazdirBaslat(std::move(args));
}

// ---- The customer panel and the pages over the point of sale ----------------------------------

QCoro::Task<void> PerakendeDurumu::cariSecModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto sec = m_cariKart.cariSecModal(ekran());
    const std::optional<Json> secilen = co_await std::move(sec);
    if (!self)
        co_return;
    focusTimerAc();
    if (!secilen)
        co_return;
    // The list gives a JSON row, and the sale needs a customer record. A row that cannot be read
    // leaves the present customer selected.
    auto okunan = M_CLCARD::fromJson(*secilen);
    if (!okunan) {
        qWarning().noquote() << "Seçilen cari okunamadı:" << okunan.error();
        co_return;
    }
    const M_CLCARD cari = std::move(*okunan);
    BllTahsilatOdeme tahsilat;
    // The customer has to pass the due-date check before anything changes; if he does not, the
    // sale keeps its former customer.
    auto kontrol = tahsilat.cariVadeKontrol(cari, 2, 1);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    m_seciliCari = cari;
    faturaTuruDegistir(false);
    // The customer is written to the held sale too, so the sale comes back with him when it is
    // chosen again or after a restart. If the write fails, he stays selected on the screen and the
    // row in memory keeps the stored one.
    if (araSatisId() > 0) {
        Json kayit = m_mevcutAraSatis;
        kayit["CARI_ID"] = cari.getInt("LOGICALREF").value_or(-1);
        const auto yazildi = m_araSatis.insertOrUpdate(kayit);
        if (!yazildi)
            qWarning().noquote() << "Bekleyen satışın müşterisi yazılamadı:" << yazildi.error();
        else
            m_mevcutAraSatis = kayit;
    }
    co_await araSatisListesiAyarla(false, false);
    if (!self)
        co_return;
    // Prices can differ from customer to customer, so the lines entered before the change are
    // offered for repricing. They are not repriced without a yes.
    co_await fiyatGuncellemeSor();
}

QCoro::Task<void> PerakendeDurumu::fiyatGuncellemeSor()
{
    QPointer<PerakendeDurumu> self(this);
    const bool evet = co_await uyariSor("birim_fiyat_guncellenecektir");
    if (!self)
        co_return;
    if (evet) {
        co_await fiyatlariGuncelle();
        co_return;
    }
    Q_EMIT degisti();
}

QCoro::Task<void> PerakendeDurumu::fiyatlariGuncelle()
{
    QPointer<PerakendeDurumu> self(this);
    const std::vector<M_ORDER_LINE> satirlar = m_toplamlar.DETAYLAR;
    // Two customers on purpose: the selected one decides the new prices, and the predefined one is
    // the customer the lines are stored under.
    const M_CLCARD fiyatCari = m_seciliCari, satirCari = m_onTanimliCari;
    const std::optional<qint64> plan = QevAlan::tamSayiMetinDahil(m_odemePlani, "LOGICALREF");
    auto guncelle = m_faturaBack->fiyatGuncelleMethod(ekran(), trCode, satirlar, fiyatCari, plan, satirCari, modulTipi);
    co_await std::move(guncelle);
    if (!self)
        co_return;
    co_await detayListele(false);
}

QCoro::Task<void> PerakendeDurumu::bankaHesaplariModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto sec = BankaHesapListesiPage::sec(ekran(), m_kartHesaplari);
    const std::optional<M_BANK_ACC> hesap = co_await std::move(sec);
    if (!self)
        co_return;
    focusTimerAc();
    if (hesap)
        co_await kaydet(*hesap, odemeKaydi);
}

QCoro::Task<void> PerakendeDurumu::odemeplanModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    const Json planlar = m_sabitler.odemePlanlari.value_or(Json::array());
    auto sec = OdemePlanListesiPage::sec(ekran(), planlar);
    const std::optional<Json> plan = co_await std::move(sec);
    if (!self)
        co_return;
    focusTimerAc();
    // Closing the list removes the plan: the reference -1 stands for none, and the text is the
    // button's plain caption. The plan is part of the price query, so the question about the
    // prices follows in both cases.
    m_odemePlani = plan ? *plan : Json{{"LOGICALREF", -1}, {"DEFINITION_", "ödeme Planı"}};
    Q_EMIT degisti();
    co_await fiyatGuncellemeSor();
}

QCoro::Task<void> PerakendeDurumu::detayliOdemeModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto modal = m_back->detayliOdemeModal(ekran(), m_kartHesaplari, m_toplamlar, m_seciliCari, m_mevcutAraSatis);
    std::optional<std::vector<OdemeListesi>> odemeler = co_await std::move(modal);
    if (!self)
        co_return;
    focusTimerAc();
    // The page may have changed the sale's discount.
    co_await detayListele(false);
    if (!self || !odemeler)
        co_return;
    // Reached when the page closed with payments and the lines have been read again, so the totals
    // used by the save contain a discount given on the page.
    co_await kaydet(std::nullopt, odemeKaydi, std::move(*odemeler));
}

QCoro::Task<void> PerakendeDurumu::gecmisFislerModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto modal = m_dialogs->showPageInModal(ekran(), new BelgeDetayPage(1));
    co_await std::move(modal);
    if (self)
        focusTimerAc();
}

QCoro::Task<void> PerakendeDurumu::kalemDetayModal(M_ORDER_LINE satir)
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto *sayfa = new FaturaFisKalemDetayPage(satir, 1, false, QString(), Json::array(), -1, std::nullopt);
    auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
    const Json donen = co_await std::move(modal);
    if (!self)
        co_return;
    // The page returns the changed line as an object. Anything else means it was closed without a
    // change, so there is nothing to write or read again, just the focus timer to restart.
    if (!donen.is_object()) {
        focusTimerAc();
        co_return;
    }
    auto guncelle = m_faturaBack->detayGuncelle(donen, modulTipi, m_iade, trCode);
    co_await std::move(guncelle);
    if (!self)
        co_return;
    co_await detayListele(false);
    if (!self)
        co_return;
    focusTimerAc();
}

QCoro::Task<void> PerakendeDurumu::urunDetay(qint64 stokRef)
{
    // Reads the item's rows and groups them into the one tile-like entry the detail page expects.
    // An item that is not found, or a failed reading, opens nothing.
    RepositoryGetAllArgs args;
    args.entity = Json{{"LOGICALREF", stokRef}};
    args.takeDahil = false;
    const DbResult<Rows> satirlar = m_viewStokKarti.getAll(args);
    if (!satirlar || satirlar->empty())
        co_return;
    const Json gruplar = BllViewStokKarti::groupItems(*satirlar);
    if (!gruplar.is_array() || gruplar.empty())
        co_return;
    auto git = Ortak::navPush(ekran(), new StokDetayPage(gruplar.front()));
    co_await std::move(git);
}

QCoro::Task<void> PerakendeDurumu::fiyatGecmisi(M_ORDER_LINE satir)
{
    auto *sayfa = new StokFiyatListesiPage(satir.getQString("STOCK_NAME"), satir.getInt("STOCKREF").value_or(0),
                                           m_seciliCari.getInt("LOGICALREF").value_or(-1));
    auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
    co_await std::move(modal);
}

QCoro::Task<void> PerakendeDurumu::tahsilatModal()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    // While this is set, focusTimerAc does not start a timer, whoever calls it. It therefore has
    // to be cleared before the call at the end, which would otherwise return without giving the
    // focus back.
    m_tahsilatAcik = true;
    MusteriTahsilatOdemeArgs args;
    args.cari = m_seciliCari;
    args.tur = 1;
    args.tutar = 0;
    args.odemeTuru = 0;
    args.mod = 0;
    auto modal = m_dialogs->showPageInModal(ekran(), new MusteriTahsilatOdemePage(std::move(args)));
    co_await std::move(modal);
    if (!self)
        co_return;
    m_tahsilatAcik = false;
    focusTimerAc();
}

QCoro::Task<void> PerakendeDurumu::cariRaporlari()
{
    auto modal = m_dialogs->showPageInModal(ekran(), new MusteriAnaRaporlarPage(m_seciliCari));
    co_await std::move(modal);
}

QCoro::Task<void> PerakendeDurumu::cariHesabaAktar()
{
    QPointer<PerakendeDurumu> self(this);
    const bool evet = co_await uyariSor("cari_hesaba_aktar");
    if (!self || !evet)
        co_return;
    // This kind of save writes the invoice without a collection, so the amount stays open on the
    // customer's account. boslukKontrol refuses it for the predefined customer.
    co_await kaydet(std::nullopt, cariHesabaAktarim);
}

QCoro::Task<void> PerakendeDurumu::cariPaneliDokunuldu()
{
    QPointer<PerakendeDurumu> self(this);
    const bool evet = co_await uyariSor("cari_temizlenecektir");
    if (!self || !evet)
        co_return;
    co_await cariTemizle();
}

// ---- Costs and the day's end -----------------------------------------------------------------

QCoro::Task<void> PerakendeDurumu::maliyet()
{
    QPointer<PerakendeDurumu> self(this);
    focusTimerKapat();
    auto *sayfa = new PerakendeMaliyetPage(m_toplamlar.DETAYLAR);
    auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
    co_await std::move(modal);
    if (self)
        focusTimerAc();
}

QCoro::Task<void> PerakendeDurumu::gunSonuRaporu()
{
    QPointer<PerakendeDurumu> self(this);
    const qint64 satisElemani = QevAlan::tamSayiMetinDahil(m_satisElemani, "LOGICALREF").value_or(-1);
    // The date is read once and goes to both requests and the page, so the three speak of the same
    // period. If either request brings no list, the report ends here without opening the page.
    const QDateTime gunSonu = m_localStorage.getGunSonuTarihi();
    auto ozet = m_back->gunSonuRaporuGetir(satisElemani, gunSonu);
    const std::optional<Json> rapor = co_await std::move(ozet);
    if (!self || !rapor)
        co_return;
    auto hareket = m_back->gunSonuStokHareketToplamlariGetir(ekran(), satisElemani, gunSonu);
    const std::optional<Json> toplamlar = co_await std::move(hareket);
    if (!self || !toplamlar)
        co_return;
    auto *sayfa = new PerakendeGunsonuPage(*rapor, *toplamlar, gunSonu);
    auto modal = m_dialogs->showPageInModal(ekran(), sayfa);
    co_await std::move(modal);
}

// ---- Title actions -----------------------------------------------------------------------

QString PerakendeDurumu::baslikMetni() const
{
    // Puts together the held sale's key, the salesman's name and the stored date text of the
    // quick-sale table. The total of the last sale joins them once a save in this screen has set
    // it to more than 0.
    QString t = QevAlan::duzMetin(m_mevcutAraSatis, "PK_ID") + QStringLiteral(" - ") +
                QevAlan::duzMetin(m_satisElemani, "DEFINITION_") + QStringLiteral("   |  ") +
                m_localStorage.getLocalStorage(BllStokKartiHs::tarihAnahtari()) + QStringLiteral(" ");
    if (m_sonSatisToplami > 0)
        t += QStringLiteral("| SFT :  ") + Ortak::formatMoney(m_sonSatisToplami);
    return t;
}

QCoro::Task<void> PerakendeDurumu::gunSonuTarihiSor()
{
    QPointer<PerakendeDurumu> self(this);
    const QString baslik = QStringLiteral("Uyarı     |     ") +
                           m_localStorage.getGunSonuTarihi().toString(QStringLiteral("dd/MM/yy HH:mm"));
    const QString metin = dil("gun_sonu_tarihi_degisecektir");
    const bool evet = co_await m_dialogs->showAlert(ekran(), baslik, metin, true);
    // The new date is the present moment, not the time the question was opened. The end-of-day
    // report counts from it, so sales before it no longer appear there.
    if (self && evet)
        m_localStorage.setGunSonuTarihi(QDateTime::currentDateTime());
}

QCoro::Task<void> PerakendeDurumu::tempStokListeOlustur()
{
    QPointer<PerakendeDurumu> self(this);
    if (m_tempOlusturuluyor)
        co_return;
    // Set before the first wait, so a second request during the build returns at once and does not
    // build the table twice. The tiles are loaded anew afterwards, because the old ones come from
    // the table as it was.
    m_tempOlusturuluyor = true;
    BllStokKartiHs hs;
    co_await hs.tempStokListesiOlustur(ekran());
    if (!self)
        co_return;
    m_tempOlusturuluyor = false;
    co_await stokListesiMetod(true, false, QString());
    if (self)
        Q_EMIT degisti();
}

QCoro::Task<void> PerakendeDurumu::iadeDegistir()
{
    QPointer<PerakendeDurumu> self(this);
    // Leaving return mode needs no question; entering it does, as the next save would then be
    // booked as a return.
    if (m_iade) {
        m_iade = false;
        Q_EMIT degisti();
        co_return;
    }
    const bool evet = co_await uyariSor("iade_islemi_aktif_edilecektir");
    if (!self || !evet)
        co_return;
    m_iade = true;
    Q_EMIT degisti();
}

bool PerakendeDurumu::slvGorunur() const
{
    // The mark shows while the serial and variant search is on. It also shows while it is off if
    // the user is allowed to switch it, or there would be nothing to press to turn it on again.
    if (QevAlan::bayrakMetinDahil(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false))
        return true;
    return QevAlan::sistemAyariAcik("ARAMA_PARAMETRELERINI_KISITLA") &&
           QevAlan::bayrakMetinDahil(QevAlan::sistemAyari("ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"), "SERILOT_ARAMA_AKTIFLIK")
               .value_or(false);
}

QCoro::Task<void> PerakendeDurumu::slvBasildi()
{
    QPointer<PerakendeDurumu> self(this);
    const bool degistirilebilir =
        QevAlan::sistemAyariAcik("ARAMA_PARAMETRELERINI_KISITLA") &&
        QevAlan::bayrakMetinDahil(QevAlan::sistemAyari("ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"), "SERILOT_ARAMA_AKTIFLIK")
            .value_or(false);
    // Where the options are restricted but this one is released, pressing switches it. In the
    // other cases the press explains what the mark means and changes nothing.
    if (degistirilebilir) {
        const bool acik = QevAlan::bayrakMetinDahil(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false);
        m_aramaParametreleri["SERI_VARYANT_ARAMA"] = !acik;
        // The fixed options are the process-wide setting itself.
        Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]["SERI_VARYANT_ARAMA"] = !acik;
        const Json secenekler = m_aramaParametreleri;
        co_await m_localStorage.setAramaParametreleri(secenekler);
        if (self)
            Q_EMIT degisti();
        co_return;
    }
    const QString baslik = QStringLiteral("Bilgi");
    const QString metin = QStringLiteral("S.L.V: Seri-lot ve varyant aramasının aktif olduğunu belirtmektedir. Eğer "
                                         "aradığınız ürünü bulamıyorsanız, bu parametreyi kapatıp tekrar deneyiniz.");
    co_await m_dialogs->showAlert(ekran(), baslik, metin, false);
}

// ---- Keys ------------------------------------------------------------------------------------

bool PerakendeDurumu::tusBasildi(int tus, bool tekrar)
{
    // True tells the caller that the key was used up. That holds for F1 to F11 and Delete even
    // while a save blocks them, so a blocked key does not reach the search field. F12 and other
    // keys give false and go their normal way.
    const bool kisayol = (tus >= Qt::Key_F1 && tus <= Qt::Key_F11) || tus == Qt::Key_Delete;
    if (!kisayol)
        return false;
    // A held Delete removes one line per press, not one per repeat.
    if (!m_mesgulDegil || m_yazarkasaBekleniyor || (tekrar && tus == Qt::Key_Delete))
        return true;
    // The actions are started and not awaited; each one is a coroutine that goes on after this
    // method has returned.
    switch (tus) {
    case Qt::Key_F1:
        if (m_kayitHazir)
            QevGorev::baslat(kaydet(std::nullopt, odemeKaydi));
        break;
    case Qt::Key_F2:
        if (!m_kayitHazir)
            break;
        // No account gives a warning, a single one is charged without asking, and several open the
        // list.
        if (m_kartHesaplari.empty()) {
            const QString baslik = dil("uyari"), metin = dil("uyari_banka_hesabi");
            QevGorev::baslat(m_dialogs->showAlert(ekran(), baslik, metin, false));
        } else if (m_kartHesaplari.size() == 1) {
            QevGorev::baslat(kaydet(m_kartHesaplari.front(), odemeKaydi));
        } else {
            QevGorev::baslat(bankaHesaplariModal());
        }
        break;
    case Qt::Key_F3:
        QevGorev::baslat(cariSecModal());
        break;
    case Qt::Key_F4:
        QevGorev::baslat(detayliOdemeModal());
        break;
    case Qt::Key_F5:
        QevGorev::baslat(odemeplanModal());
        break;
    case Qt::Key_F7:
        QevGorev::baslat(gecmisFislerModal());
        break;
    case Qt::Key_F9:
        QevGorev::baslat(maliyet());
        break;
    case Qt::Key_F11:
        yazdirmaKisayol();
        break;
    case Qt::Key_F6:
        QevGorev::baslat(araSatis());
        break;
    case Qt::Key_F8:
        QevGorev::baslat(kampanyaUygula());
        break;
    case Qt::Key_F10:
        QevGorev::baslat(detaylariSil());
        break;
    case Qt::Key_Delete:
        // The front line is the newest, as detayListele sorts them, so Delete takes back the last
        // item entered. Without lines it does nothing.
        if (!satirYok())
            QevGorev::baslat(detaySil(m_toplamlar.DETAYLAR.front().getInt("PK_ID").value_or(-1)));
        break;
    default:
        break;
    }
    return true;
}

// ---- Focus timer ----------------------------------------------------------------------------

void PerakendeDurumu::focusTimerAc()
{
    // The old timer is stopped first, so at most one runs, however often this is called without a
    // matching focusTimerKapat.
    focusTimerKapat();
    // The collection entry keeps the focus until it closes.
    if (m_kapaniyor || m_tahsilatAcik)
        return;
    // The focus is asked for at once and then again at each interval, so the field does not wait
    // for the first tick.
    Q_EMIT odaklan();
    m_odak = new QTimer(this);
    m_odak->setInterval(odakAraligiMs);
    connect(m_odak, &QTimer::timeout, this, &PerakendeDurumu::odaklan);
    m_odak->start();
}

void PerakendeDurumu::focusTimerKapat()
{
    if (!m_odak)
        return;
    // Stopped at once but deleted later, because this can be called from a slot of the timer
    // itself. The pointer is cleared so that the next start makes a new one.
    m_odak->stop();
    m_odak->deleteLater();
    m_odak = nullptr;
}

// ---- Devices ---------------------------------------------------------------------------------

void PerakendeDurumu::musteriEkraniSend()
{
    if (!QevAlan::sistemAyariAcik("PERAKENDE_2_EKRAN_AKTIFLIK"))
        return;
    // A channel that is missing or closing is opened again here, so the display comes back with
    // the next change of the sale. If that fails the totals are dropped without a message, as the
    // sale does not depend on the display.
    QevWsKanal *kanal = QevWebSocket::kanal(QevWebSocket::Kanal::MusteriEkrani);
    if (!kanal || kanal->kapaniyor()) {
        m_webSocket.wsConnectMusteriEkrani();
        kanal = QevWebSocket::kanal(QevWebSocket::Kanal::MusteriEkrani);
    }
    if (!kanal)
        return;
    // The totals travel as JSON text inside a JSON message, so the receiver has to parse TEXT a
    // second time.
    const Json mesaj{{"ISLEM", 300}, {"TEXT", m_toplamlar.jsonMetni()}};
    kanal->gonder(toQString(mesaj.dump()));
}

QCoro::Task<void> PerakendeDurumu::teraziIslemleri()
{
    QPointer<PerakendeDurumu> self(this);
    auto ac = m_webSocket.wsConnectTerazi();
    co_await std::move(ac);
    if (!self)
        co_return;
    QevWsKanal *kanal = QevWebSocket::kanal(QevWebSocket::Kanal::Terazi);
    if (!kanal)
        co_return;
    // From now on siparisDetayEkle takes the quantity of weighed items from the scale. The closing
    // of the channel, connected below, puts it back to the given quantity.
    m_teraziBagli = true;
    connect(kanal, &QevWsKanal::mesajGeldi, this, &PerakendeDurumu::teraziMesaji);
    // A scale that cannot be reached, or goes away, weighs nothing more.
    connect(kanal, &QevWsKanal::kapandi, this, [this] { m_teraziBagli = false; });
}

void PerakendeDurumu::teraziMesaji(const QString &mesaj)
{
    const QStringList parcalar = mesaj.split(QStringLiteral("|||"));
    if (parcalar.size() < 2)
        return;
    // A message is the weight, three bars, and a second field: "0,345|||1" gives a weight of 0.345
    // and a SABIT of "1". The comma is changed to a point before the number is read. A message
    // without the bars was dropped above, and the last reading stays.
    QString agirlik = parcalar.at(0);
    agirlik.replace(QLatin1Char(','), QLatin1Char('.'));
    const double deger = Ortak::inputFormatMoney(agirlik);
    m_teraziAgirligi = deger;
    m_teraziOkuma["VAL"] = deger;
    m_teraziOkuma["SABIT"] = toStd(parcalar.at(1));
    Q_EMIT agirlikDegisti(deger);
}

void PerakendeDurumu::yazarkasaIptalIslemleri(int islem)
{
    // Nothing goes to the register while a sale is stored or awaited there.
    if (!m_mesgulDegil || m_yazarkasaBekleniyor)
        return;
    BllYazici yazici;
    yazici.wsSend(1, Json{{"ISLEM", islem}}, m_iade);
}
