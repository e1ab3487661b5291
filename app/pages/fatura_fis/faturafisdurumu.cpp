/*
 * Holds the state behind one open document editor and loads it piece by piece. The constructor
 * sets usable defaults, then baslat fixes the local document id and the rights and starts the
 * loaders, which fill in the lines, projects, constants, currency, ship address, stored view
 * setting and warehouses. The loaders ask for a redraw as their own data arrives, so the screen
 * must cope with partly filled state. Those that wait on a coroutine check that the object still
 * exists before they touch it again. dispose writes the search settings back to the local store.
 */
#include "faturafisdurumu.h"

#include "business/bllbelgenumarasi.h"
#include "business/bllcaririsklimiti.h"
#include "business/blldepo.h"
#include "business/blldovizcins.h"
#include "business/bllkampanya.h"
#include "business/bllsabit.h"
#include "business/bllsevkadresleri.h"
#include "business/bllsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_currency_type.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace {

// A user property of the stored permission tree (KULLANICI_OZELLIK), 0 when absent.
qint64 kullaniciOzelligi(const char *anahtar)
{
    const Json agac = Yetki::kayitliAgac();
    return QevAlan::tamKismiMetinDahil(QevAlan::deger(agac, "KULLANICI_OZELLIK"), anahtar).value_or(0);
}

// {DURUM, ACTIVE}: the property's value, and whether the user may choose (value 0).
Json secimAyari(const char *anahtar)
{
    const qint64 durum = kullaniciOzelligi(anahtar);
    // A property missing from the tree reads as 0 and so leaves the choice with the user; a stored
    // 2 gives DURUM 2 and ACTIVE false.
    return Json{{"DURUM", durum}, {"ACTIVE", durum == 0}};
}

} // namespace

FaturaFisDurumu::FaturaFisDurumu(const M_CLCARD &cari_, int belgeTuru_, int yon_, std::optional<qint64> localBelgeId_,
                                 std::optional<qint64> erpRef_, QObject *parent)
    : QObject(parent), cari(cari_), belgeTuru(belgeTuru_), yon(yon_), localBelgeIdArgumani(localBelgeId_),
      erpRef(erpRef_), back(std::make_unique<FaturaFisIslemleriBack>()), kampanya(std::make_unique<BllKampanya>()),
      dialogs(QevDialogService::olustur()), belgeNumarasi(std::make_unique<BllBelgeNumarasi>()),
      sabit(std::make_unique<BllSabit>()), cariRiskLimiti(std::make_unique<BllCariRiskLimiti>()),
      viewStokKarti(std::make_unique<BllViewStokKarti>()), yetki(std::make_unique<Yetki>()),
      dovizCins(std::make_unique<BllDovizCins>()), blDepo(std::make_unique<BllDepo>()),
      siparisDetay(std::make_unique<BllSiparisDetay>()), sevkAdresleri(std::make_unique<BllSevkAdresleri>()),
      ortak(std::make_unique<Ortak>()), localStorage(std::make_unique<QevLocalStorage>()),
      localStorage2(std::make_unique<QevLocalStorage>())
{
    const QDateTime simdi = QDateTime::currentDateTime();
    teslimTarihi = simdi;
    belgeTarihi = simdi;
    aktifDovizler = Json::array();
    // The row with LOGICALREF 0 stands for "no project" and must stay first; projeKodlariGetir
    // appends the real projects behind it.
    projeler = Json::array({Json{{"LOGICALREF", 0}, {"NAME", "Seçiniz"}}});
    // KAGIT_FATURA starts true, but baslat calls faturaTuruDegistir, which flips it, so an opened
    // editor normally begins with false.
    secenekler = Json{{"IADE", false}, {"PESIN", false}, {"KAGIT_FATURA", true}};
    rezerveAyarlari = secimAyari("SIPARIS_REZERVE_DURUMU");
    rezerveAyarlari["TARIH"] = QevDateTime::fromQDateTime(simdi).toIso();
    onayAyarlari = secimAyari("SIPARIS_ONAY_DURUMU");
    faturaTuru = Json{{"ID", -1}, {"TEXT", "Kağıt fatura"}, {"PATH", ""}};
    aramaParametreleri = localStorage->getAramaParametreleri().value_or(BllViewStokKarti::varsayilanAramaParametreleri());
    parametreler = Json{{"BELGE_NO", ""},
                        {"FIS_NO", ""},
                        {"ACIKLAMA1", ""},
                        {"ACIKLAMA2", ""},
                        {"ACIKLAMA3", ""},
                        {"OZEL_KOD", ""},
                        {"VADE_TARIHI", QevDateTime::fromQDateTime(simdi).toIso()},
                        {"SEVK_ADRESI", Json{{"LOGICALREF", 0}, {"NAME", ""}}},
                        {"UPDCURR", 0},
                        {"UPDTRCURR", 0}};
}

FaturaFisDurumu::~FaturaFisDurumu() = default;

bool FaturaFisDurumu::iade() const { return QevAlan::bayrak(secenekler, "IADE").value_or(false); }

// The code depends on kind, direction and the return flag. Orders ignore the flag: 2 for yon 2,
// otherwise 1. All other kinds, offers included, give 1 or 6 (return) for yon 2 and 8 or 3
// (return) otherwise. A sales invoice with IADE set is therefore belgeTuru 2, yon 1, code 3.
// detayListele passes this code on, so a changed flag counts from the next listing.
int FaturaFisDurumu::trCodeGetir() const
{
    if (belgeTuru == 1)
        return yon == 2 ? 2 : 1;
    if (yon == 2)
        return iade() ? 6 : 1;
    return iade() ? 3 : 8;
}

QString FaturaFisDurumu::titleGetir() const
{
    QString kelime;
    switch (belgeTuru) {
    case 1:
        kelime = QStringLiteral("Sipariş");
        break;
    case 2:
        kelime = QStringLiteral("Fatura");
        break;
    case 4:
        kelime = QStringLiteral("Teklif");
        break;
    default:
        kelime = QStringLiteral("İrsaliye");
        break;
    }
    return kelime + QStringLiteral(" (") + Static::getLangData(yon == 1 ? "satis" : "alis") + QStringLiteral(")");
}

bool FaturaFisDurumu::fiyatGorebilir() { return Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR"); }

bool FaturaFisDurumu::aramaSecenegi(const char *anahtar) const
{
    return QevAlan::bayrakSayiDahil(aramaParametreleri, anahtar).value_or(false);
}

// The id has to be set before detayListele, which copies it into its arguments before it first
// waits; -1 stands for an editor opened without a local document. The coroutine loaders are
// started and not awaited, so nothing may rely on the order in which they finish.
void FaturaFisDurumu::baslat()
{
    localBelgeId = localBelgeIdArgumani.value_or(-1);
    belgeYetkileri = Yetki::belgeYetkiAyarlari(belgeTuru);
    faturaTuruDegistir();
    detayListele();
    projeKodlariGetir();
    sabitleriGetir();
    dovizListesiMetod();
    sevkAdresAyarla();
    kayitliParametreleriGetir();
    depolariGetir();
}

QCoro::Task<void> FaturaFisDurumu::detayListele(bool cizilsin)
{
    QPointer<FaturaFisDurumu> self(this);
    FisDetayListeleArgs args;
    args.siparisID = localBelgeId;
    // The lines read go into the room of the lines the last reload replaced.
    args.bosSatirlar = std::move(m_bosSatirlar);
    m_bosSatirlar.clear();
    // The card is copied into the coroutine's own frame, so the read keeps working on one
    // unchanged card while the editor goes on.
    const M_CLCARD kart = cari;
    const qint64 kod = trCodeGetir();
    auto okuma = back->detayListele(kart, kod, std::move(args));
    DbResult<LINE_DETAILS> sonuc = co_await std::move(okuma);
    // The editor may have been closed during the wait; from here on members may be used only when
    // self is still set.
    if (!self)
        co_return;
    // A failed read keeps the previous lines and totals on screen and emits no signal.
    if (!sonuc.ok()) {
        qWarning().noquote() << "Belge satırları okunamadı:" << sonuc.error();
        co_return;
    }
    // The old lines must be moved out before the new result is assigned, or their storage would be
    // lost to the next reload.
    m_bosSatirlar = std::move(toplamlar.DETAYLAR);
    toplamlar = std::move(sonuc.value());
    satirSayisi = int(toplamlar.DETAYLAR.size());
    // Newest first; a line without DATE_ counts as now. The sort is stable so lines of
    // one moment keep the listing's order (newest PK_ID first).
    const qint64 simdi = QevDateTime::now().wallMicrosecondsSinceEpoch();
    // Each line's time is read once and paired with a pointer to the line, which spares the sort
    // from parsing dates or moving whole lines. The pointers hold only while DETAYLAR is neither
    // resized nor replaced.
    std::vector<std::pair<qint64, M_ORDER_LINE *>> anahtarlar;
    anahtarlar.reserve(toplamlar.DETAYLAR.size());
    for (M_ORDER_LINE &s : toplamlar.DETAYLAR) {
        const std::optional<QevDateTime> t = s.getDateTime("DATE_");
        anahtarlar.emplace_back(t ? t->wallMicrosecondsSinceEpoch() : simdi, &s);
    }
    std::stable_sort(anahtarlar.begin(), anahtarlar.end(),
                     [](const auto &a, const auto &b) { return b.first < a.first; });
    // Moving through the pointers leaves the entries of DETAYLAR emptied, so nothing may read that
    // list until the sorted one takes its place.
    std::vector<M_ORDER_LINE> sirali;
    sirali.reserve(anahtarlar.size());
    for (auto &a : anahtarlar)
        sirali.push_back(std::move(*a.second));
    toplamlar.DETAYLAR = std::move(sirali);
    // Weighs the new lines before the signal, so receivers already find the matching total. The
    // signal goes out even when cizilsin is false; only the redraw is skipped.
    agirlikToplamiMetod();
    Q_EMIT satirlarYuklendi();
    if (cizilsin)
        ciz();
}

// Appends to the list and does not clear it first, so a second call would show every project
// twice.
QCoro::Task<void> FaturaFisDurumu::projeKodlariGetir()
{
    QPointer<FaturaFisDurumu> self(this);
    M_SABIT_MODEL m = co_await sabit->sabitleriGetir();
    if (!self)
        co_return;
    if (m.projeler && m.projeler->is_array() && !m.projeler->empty()) {
        for (const Json &p : *m.projeler)
            projeler.push_back(p);
    }
    ciz();
}

QCoro::Task<void> FaturaFisDurumu::sabitleriGetir()
{
    QPointer<FaturaFisDurumu> self(this);
    M_SABIT_MODEL m = co_await sabit->sabitleriGetir();
    if (!self)
        co_return;
    sabitler = std::move(m);
    ciz();
}

// Picks the document currency by rising priority: the local currency, then the ISLEM_DOVIZ_TURU
// row, then the card's own currency. With setting 1 and card currency 20, row 20 wins if the list
// has it, otherwise row 1 stays. Both searches run over the full list, so a currency that is not
// active can still be chosen.
void FaturaFisDurumu::dovizListesiMetod()
{
    const Json &liste = Static::dovizListesi();
    aktifDovizler = Json::array();
    const qint64 islemDovizi = QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0);
    Json secilen;
    bool bulundu = false;
    if (liste.is_array()) {
        for (const Json &d : liste)
            if (QevAlan::tamSayiMetinDahil(d, "Aktif").value_or(0) == 1)
                aktifDovizler.push_back(d);
        for (const Json &d : liste)
            if (QevAlan::tamSayi(d, "DovizTipi") == islemDovizi) {
                secilen = d;
                bulundu = true;
                break;
            }
    }
    if (!bulundu)
        secilen = Static::yerelParaBirimiDovizObje().toJson();
    const qint64 cariDovizi = cari.getInt("CCURRENCY").value_or(0);
    if (cariDovizi > 0 && liste.is_array()) {
        for (const Json &d : liste)
            if (QevAlan::tamSayi(d, "DovizTipi") == cariDovizi) {
                secilen = d;
                break;
            }
    }
    // Last resort for a row without a usable type: type 0 at rate 1.
    if (!secilen.is_object() || !QevAlan::tamSayi(secilen, "DovizTipi"))
        secilen = Json{{"DovizTipi", 0}, {"EfektifSatis", 1.0}, {"DovizSimge", "₺"}};
    belgeDovizi = std::move(secilen);
    ciz();
}

// The first address flagged as default wins; without one the address already in parametreler
// stays, at opening the empty one with LOGICALREF 0.
void FaturaFisDurumu::sevkAdresAyarla()
{
    const Rows adresler = sevkAdresleri->getSevkAdresleri(cari.getInt("LOGICALREF").value_or(0));
    for (const Json &a : adresler)
        if (QevAlan::tamSayiMetinDahil(a, "DEFAULTFLG").value_or(0) == 1) {
            parametreler["SEVK_ADRESI"] = a;
            break;
        }
    ciz();
}

void FaturaFisDurumu::kayitliParametreleriGetir()
{
    const QString metin = localStorage2->getLocalStorage(QStringLiteral("belgeKdvDahilGorunum")).trimmed();
    if (!metin.isEmpty()) {
        bool ok = false;
        const int deger = metin.toInt(&ok);
        // Text that is not a whole number is ignored and the present value kept.
        if (ok)
            kdvDahilGorunum = deger;
    }
    ciz();
}

void FaturaFisDurumu::depolariGetir()
{
    depolar = blDepo->yetkiliDepolariGetir();
    ciz();
}

// Missing values become -1; agirlikToplamiMetod relies on that mark to leave out lines without a
// quantity.
std::vector<StokAgirlik> FaturaFisDurumu::stokAgirliklari() const
{
    std::vector<StokAgirlik> v;
    v.reserve(toplamlar.DETAYLAR.size());
    for (const M_ORDER_LINE &l : toplamlar.DETAYLAR)
        v.emplace_back(int(l.getInt("STOCKREF").value_or(-1)), int(l.getInt("UOMREF").value_or(-1)),
                       l.getReal("AMOUNT").value_or(-1));
    return v;
}

void FaturaFisDurumu::agirlikToplamiMetod()
{
    // The sum over the unit groups is the sum over the lines: each line weighs its unit's
    // weight times its quantity (a line without a quantity nothing).
    double toplam = 0;
    for (const StokAgirlik &s : stokAgirliklari()) {
        const std::pair<int, int> anahtar(s.stokId, s.stokBirimId);
        auto it = m_birimAgirliklari.find(anahtar);
        if (it == m_birimAgirliklari.end()) {
            // Asks for a quantity of 1, so the answer is the weight of one unit and can be kept
            // per stock and unit pair. At 2.5 per unit, lines of 4 and 2 add 10 and 5 with a
            // single lookup. Entries are not dropped here, so later reloads reuse them.
            const Json tek = viewStokKarti->stokAgirliklariGetir({StokAgirlik(s.stokId, s.stokBirimId, 1.0)});
            const Json &satirlar = QevAlan::deger(tek, "stokAgirliklari");
            if (!satirlar.is_array())
                return; // keeps the old total
            // An answer without rows is stored as an empty value, which adds nothing to the sum
            // and keeps the pair from being looked up again.
            std::optional<double> birim;
            if (!satirlar.empty())
                birim = QevAlan::ondalik(satirlar.front(), "agirlik").value_or(0.0);
            it = m_birimAgirliklari.emplace(anahtar, birim).first;
        }
        if (it->second && s.miktar != -1)
            toplam += *it->second * s.miktar;
    }
    toplamAgirlik = toplam;
}

// Each call flips the paper flag unless KAGIT_FATURAYA_IZIN_VERME is on, when the flag keeps its
// value. The type is worked out afterwards in both cases, from the flag as it then stands.
void FaturaFisDurumu::faturaTuruDegistir()
{
    if (!QevAlan::sistemAyariAcik("KAGIT_FATURAYA_IZIN_VERME"))
        secenekler["KAGIT_FATURA"] = !QevAlan::bayrak(secenekler, "KAGIT_FATURA").value_or(false);
    faturaTuru = FaturaFisIslemleriBack::getFaturaTuru(cari, belgeTuru,
                                                       QevAlan::bayrak(secenekler, "KAGIT_FATURA").value_or(false));
}

void FaturaFisDurumu::dispose()
{
    // The write finishes on its own; the store outlives the editor.
    [](Json secim) -> QCoro::Task<void> {
        // The coroutine opens its own store and takes the settings by value, because the members
        // may be destroyed before the write ends. A lambda capture would not do: the closure is
        // gone once this statement is over.
        QevLocalStorage depo;
        co_await depo.setAramaParametreleri(secim);
    }(aramaParametreleri);
}
