/*
 * Takes a document from the confirm press to its end: it waits out a running campaign, runs the
 * checks, has the state's back object write the header, then offers printing and queues the
 * collection or the close. The checks report a refusal to the user themselves and hand back a
 * bool; two of them also write to the order's lines. Most of the work is in coroutines, and the
 * editor can be destroyed while one is suspended, so guarded pointers are tested again after a
 * wait before state is touched. The lock in the state is lowered before the first wait and raised
 * again before `bitti` is emitted.
 */
#include "faturafisonay.h"

#include <qcorosignal.h>

#include "business/bllbelgenumarasi.h"
#include "business/bllcaririsklimiti.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "faturafisdurumu.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <limits>

namespace {

const QString kTahsilatSayfasi = QStringLiteral("MusteriTahsilatOdemePage");

} // namespace

FaturaFisOnay::FaturaFisOnay(FaturaFisDurumu *durum, QWidget *sayfa)
    : QObject(durum), m_durum(durum), m_sayfa(sayfa), m_yazici(std::make_unique<BllYazici>())
{
}

FaturaFisOnay::~FaturaFisOnay() = default;

QDateTime FaturaFisOnay::isoTarih(const Json &v)
{
    // A value that is not text, text that does not parse and a parsed but invalid date take the
    // same way out: the current time.
    if (v.is_string())
        if (const std::optional<QevDateTime> t = QevDateTime::fromIso(v.get<std::string>()); t && t->isValid())
            return t->toQDateTime();
    return QDateTime::currentDateTime();
}

// False both for a page that is hidden and for one already destroyed, since the guarded pointer is
// then null.
bool FaturaFisOnay::sayfaAcik() const { return m_sayfa && m_sayfa->isVisible(); }

void FaturaFisOnay::uyar(const QString &metin, int sureMs)
{
    if (m_durum)
        m_durum->dialogs->snackBar(Static::getLangData("uyari"), metin, sureMs);
}

bool FaturaFisOnay::parametreListede(std::string_view ayar, int no)
{
    // A setting that is not a list counts as not holding the number, so the rule that hangs on it
    // is switched off. An entry that yields no number compares unequal to `no` and is passed over.
    const Json &liste = QevAlan::sistemAyari(ayar);
    if (!liste.is_array())
        return false;
    for (const Json &n : liste)
        if (QevAlan::tamSayiMetinDahil(n) == no)
            return true;
    return false;
}

double FaturaFisOnay::iskontoOrani(const LINE_DETAILS &t)
{
    // A discount of 50 on a grand total of 200 gives 50 * 100 / 200 = 25 per cent.
    const double iskonto = t.tutar("KAMPANYASIZ_TOPLAM_ISKONTO");
    const double genel = t.tutar("GENEL_TOPLAM");
    // Division by 0 is avoided here. Infinity lies above any finite ceiling, so iskontoKontrol
    // refuses a document whose own discount has eaten up the whole total.
    if (genel == 0.0 || !std::isfinite(genel))
        return iskonto > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    const double oran = iskonto * 100.0 / genel;
    // A NaN must not get out: the caller asks whether the rate is greater than the ceiling, which
    // is false for NaN, and the document would pass.
    return std::isnan(oran) ? std::numeric_limits<double>::infinity() : oran;
}

// ---- Confirmation ------------------------------------------------------------------------

QCoro::Task<void> FaturaFisOnay::siparisOnayla()
{
    // A lowered lock means a confirmation is already running; this second call then ends without
    // emitting `bitti`.
    if (!m_durum || !m_durum->kaydetKilidi)
        co_return;
    // Locals in the coroutine frame, because after a wait `this` may be gone and its members
    // unreadable. This object is a child of the state, so destroying the state destroys it too.
    QPointer<FaturaFisOnay> self(this);
    QPointer<FaturaFisDurumu> durum(m_durum);
    durum->kaydetKilidi = false;
    durum->ciz();
    // A campaign application started by "kaydet" rebuilds the lines: confirm what it leaves.
    while (durum && durum->kampanyaSuruyor)
        co_await qCoro(durum.data(), &FaturaFisDurumu::kampanyaBitti);
    if (!self || !durum)
        co_return;

    // Stays false when the checks refuse, and is what the last `bitti` reports.
    bool kaydedildi = false;
    const bool gecti = co_await onayKontrol();
    if (!self || !durum)
        co_return;
    if (gecti) {
        // Debit minus credit, read before the write so that it is the balance without this
        // document: 500 debit and 200 credit give 300. It is used for the printed slip alone.
        const double eskiBakiye =
            durum->cari.getReal("DEBIT").value_or(0.0) - durum->cari.getReal("CREDIT").value_or(0.0);
        FisOnaylaArgs args;
        args.parametreler = durum->parametreler;
        args.status = QevAlan::tamKismiMetinDahil(durum->onayAyarlari, "DURUM").value_or(0);
        args.accepteInv = QevAlan::tamSayiMetinDahil(durum->faturaTuru, "ID").value_or(-1);
        // A negative warehouse means none is chosen; the argument then keeps its default. 0 is a
        // valid warehouse.
        if (durum->depo >= 0)
            args.depoID = durum->depo;
        // A quote that already has an ERP reference is written as an update; a quote without one,
        // or another kind of document, is not.
        args.teklifGuncelleme = durum->belgeTuru == 4 && durum->erpRef.has_value();
        if (durum->sevkHesapCarisi)
            args.sevkHesapCarisi = durum->sevkHesapCarisi->toJson();
        args.projeId = durum->projeId;
        args.bekletilsin = durum->belgeBekletilsin;
        args.tarih = durum->belgeTarihi;
        // Copied, because the state can change while the write is awaited. Printing and collection
        // further down must work with the total that was handed to the write.
        const LINE_DETAILS toplamlar = durum->toplamlar;
        const int trCode = durum->trCodeGetir();
        const qint64 dovizTipi = QevAlan::tamSayi(durum->belgeDovizi, "DovizTipi").value_or(0);
        const double genelToplam = toplamlar.tutar("GENEL_TOPLAM");
        auto yazma = durum->back->fisOnayla(toplamlar, durum->cari, durum->belgeTuru, trCode, dovizTipi, false, -1,
                                            QString(), std::move(args));
        DbResult<M_ORDER_FICHE> baslik = co_await std::move(yazma);
        if (!self || !durum)
            co_return;
        if (!baslik.ok()) {
            // Nothing was stored: the working list is whole and the number stays.
            qWarning().noquote() << "Belge kaydedilemedi:" << baslik.error();
            // The lock is released and the list refreshed before the signal, so a listener finds
            // the editor ready for another try. The error dialog comes last, as nothing has to
            // happen after it.
            durum->kaydetKilidi = true;
            durum->detayListele();
            Q_EMIT bitti(false);
            co_await durum->dialogs->islemdeHataOlustu();
            co_return;
        }
        kaydedildi = true;
        // Announced before printing is offered, so listeners learn of the stored document even if
        // the editor goes away during the question.
        if (const std::optional<qint64> pk = baslik->getInt("PK_ID"))
            Q_EMIT durum->belgeKaydedildi(*pk);
        durum->belgeNumarasi->setLocalBelgeNumarasiIT(durum->belgeTuru, trCode);

        if (BllYazici::yazdirabilir()
            && QevAlan::bayrak(Static::ayarlarJson(), "BELGE_ISLEM_SONRASI_YAZDIRMA_SOR").value_or(false)) {
            // The question needs a visible page to open over. Without one the run ends here as
            // stored, and neither the collection nor the close request follows.
            if (!sayfaAcik()) {
                durum->kaydetKilidi = true;
                Q_EMIT bitti(true);
                co_return;
            }
            const bool yazdir = co_await durum->dialogs->showAlert(m_sayfa, Static::getLangData("bilgi"),
                                                                   Static::getLangData("yazdirma_sor"), true);
            if (!self || !durum)
                co_return;
            if (yazdir) {
                YazdirArgs y;
                y.iade = durum->iade();
                y.islemTuru = durum->belgeTuru;
                y.belgeTur = 1;
                y.eskiBakiye = eskiBakiye;
                // With an old balance of 300 and a total of 100, direction 1 prints 400 as the new
                // balance and other directions print 200.
                y.yeniBakiye = durum->yon == 1 ? eskiBakiye + genelToplam : eskiBakiye - genelToplam;
                const qint64 id = baslik->getInt("PK_ID").value_or(0);
                // Not awaited: the print runs on while the editor goes on.
                [[maybe_unused]] auto is = m_yazici->yazdir(m_sayfa, id, std::move(y));
            }
        }
        // This merely queues the next step, so the lock release, the refresh and `bitti` below
        // still come before the collection page or the close request.
        tahsilat(genelToplam);
    }
    durum->kaydetKilidi = true;
    durum->detayListele();
    Q_EMIT bitti(kaydedildi);
}

void FaturaFisOnay::tahsilat(double tutar)
{
    if (!m_sayfa)
        return;
    // The page is the timer's context object: if it is destroyed first, the call is dropped. The
    // state and this object are tested separately inside.
    QTimer::singleShot(0, m_sayfa, [self = QPointer<FaturaFisOnay>(this), tutar] {
        if (!self || !self->m_durum || !self->m_sayfa)
            return;
        FaturaFisDurumu *d = self->m_durum;
        // A missing PESIN flag counts as not cash, which leads to the close request.
        if (QevAlan::bayrak(d->secenekler, "PESIN").value_or(false) && d->belgeTuru != 1) {
            [[maybe_unused]] auto t = self->tahsilatAc(tutar);
            return;
        }
        Q_EMIT d->kapatIstendi(Json{{"islem", 1}});
    });
}

QCoro::Task<void> FaturaFisOnay::tahsilatAc(double tutar)
{
    // The caller has just tested the pointers and the task starts running at once, so the state
    // can be read here without another test.
    FaturaFisDurumu *d = m_durum;
    // Direction 2 opens the page with type 2; other values fall back to 1.
    const int tur = d->yon == 2 ? 2 : 1;
    const Json argumanlar{{"cari", d->cari.toJson()}, {"tur", tur},      {"tutar", tutar}, {"fisNo", ""},
                          {"aciklama", ""},             {"turKodu", 0}, {"mod", 0}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(kTahsilatSayfasi, argumanlar);
    // No page from the table means there is nothing to push, so the user gets the general error
    // dialog; the stored document is not affected.
    if (!sayfa) {
        auto hata = d->dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return;
    }
    auto acilis = Ortak::navPush(m_sayfa, sayfa);
    co_await std::move(acilis);
}

// ---- Checks ------------------------------------------------------------------------------

QCoro::Task<bool> FaturaFisOnay::onayKontrol()
{
    QPointer<FaturaFisOnay> self(this);
    bool sonuc = co_await riskKontrol();
    // An editor that closed during the question counts as a refusal, so nothing is written for it.
    if (!self || !m_durum)
        co_return false;
    // The order matters because rezerveKontrol and teslimTarihiKontrol write to the lines: the &&
    // lets them run only after the checks before them have passed. An empty document, for
    // instance, reaches neither.
    sonuc = sonuc && boslukKontrol() && parametreKontrol() && rezerveKontrol() && iskontoKontrol()
            && teslimTarihiKontrol() && fisNumarasiKontrol();
    const bool aciklama = co_await aciklamaKontrol();
    if (!self || !m_durum)
        co_return false;
    // Evaluated into a variable before the && below; placed inside that expression it would be
    // skipped after an earlier refusal, and the user would not see its warnings.
    const bool zorunlu = zorunluAlanKontrol();
    co_return sonuc && aciklama && zorunlu;
}

QCoro::Task<bool> FaturaFisOnay::riskKontrol()
{
    QPointer<FaturaFisOnay> self(this);
    FaturaFisDurumu *d = m_durum;
    const qint64 cariRef = d->cari.getInt("LOGICALREF").value_or(0);
    const double tutar = d->toplamlar.tutar("GENEL_TOPLAM");
    auto istek = d->cariRiskLimiti->cariRiskKontrol(cariRef, d->belgeTuru, tutar, d->yon, !d->iade(), 0);
    const Json r = co_await std::move(istek);
    if (!self || !m_durum)
        co_return false;
    // Result 0, which a missing SONUC also gives, passes silently. Result 1 lets the user decide,
    // and other values refuse and show the limit.
    const qint64 durum = QevAlan::tamSayiMetinDahil(r, "SONUC").value_or(0);
    if (durum == 0)
        co_return true;
    const QString limit = Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, "LIMIT").value_or(0.0));
    if (durum == 1) {
        const QString metin = Static::getLangData("islem_risk_limiti_uzerindedir") + QStringLiteral(" ") + limit
                              + QStringLiteral(" ") + Static::getLangData("islemi_tamamlamak_istiyor_musunuz");
        const bool evet = co_await m_durum->dialogs->showAlert(m_sayfa, Static::getLangData("uyari"), metin, true);
        // Nothing of this object is touched after the answer, so no pointer test is needed here.
        co_return evet;
    }
    uyar(Static::getLangData("risk_asimi_nedeniyle") + QStringLiteral(" : ") + limit, 4000);
    co_return false;
}

bool FaturaFisOnay::boslukKontrol()
{
    if (!m_durum->toplamlar.DETAYLAR.empty())
        return true;
    uyar(Static::getLangData("uyari_bos_fis_kayit"), 4000);
    return false;
}

bool FaturaFisOnay::parametreKontrol()
{
    if (!parametreListede("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", 3))
        return true;
    // The address has to carry a LOGICALREF above 0; a missing address reads as 0 and is refused.
    const Json &adres = QevAlan::deger(m_durum->parametreler, "SEVK_ADRESI");
    if (QevAlan::tamSayiMetinDahil(adres, "LOGICALREF").value_or(0) > 0)
        return true;
    uyar(Static::getLangData("uyari_zorunlu_sevk_adresi"), 1000);
    return false;
}

bool FaturaFisOnay::rezerveKontrol()
{
    FaturaFisDurumu *d = m_durum;
    // Works on orders whose reservation setting is on. It is a step rather than a test: a failed
    // write is logged and the result is still true, so it does not stop the document.
    if (d->belgeTuru == 1 && QevAlan::tamKismiMetinDahil(d->rezerveAyarlari, "DURUM").value_or(0) == 1) {
        const DbStatus s = d->back->rezerveIslemi(d->cari.getInt("LOGICALREF").value_or(0), d->localBelgeId,
                                                  isoTarih(QevAlan::deger(d->rezerveAyarlari, "TARIH")));
        if (!s.ok())
            qWarning().noquote() << "Satırlar rezerve edilemedi:" << s.error();
    }
    return true;
}

bool FaturaFisOnay::iskontoKontrol()
{
    FaturaFisDurumu *d = m_durum;
    // Returns are exempt from the discount ceiling.
    if (d->iade())
        return true;
    const Json haklar = Yetki::belgeYetkiAyarlari(d->belgeTuru);
    // A missing right reads as a ceiling of 0, so any positive own discount is then refused.
    const double tavan = QevAlan::ondalikMetinDahil(haklar, "MAX_ISKONTO_ORAN").value_or(0.0);
    // Reaching the ceiling is allowed: with a limit of 10, a rate of 10 passes and 10.5 is
    // refused.
    if (!(iskontoOrani(d->toplamlar) > tavan))
        return true;
    uyar(Static::getLangData("max_iskonto_oranini_gectiniz"), 1200);
    return false;
}

bool FaturaFisOnay::teslimTarihiKontrol()
{
    FaturaFisDurumu *d = m_durum;
    // Parameter 10 has the document's delivery date written to the lines of an order. As with the
    // reservation, a failure is logged and does not hold the document back.
    if (d->belgeTuru == 1 && parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 10)) {
        const DbStatus s =
            d->back->teslimTarihiIslemi(d->cari.getInt("LOGICALREF").value_or(0), d->localBelgeId, d->teslimTarihi);
        if (!s.ok())
            qWarning().noquote() << "Teslim tarihi yazılamadı:" << s.error();
    }
    return true;
}

bool FaturaFisOnay::fisNumarasiKontrol()
{
    // Reads the same FIS_NO entry that fisNumarasiGetir fills.
    if (!QevAlan::sistemAyariAcik("ZORUNLU_FIS_NUMARASI") || !QevAlan::duzMetin(m_durum->parametreler, "FIS_NO").isEmpty())
        return true;
    uyar(QStringLiteral("Fiş Numarası girilmeniz zorunlu kılınmıştır."), 2000);
    return false;
}

QCoro::Task<bool> FaturaFisOnay::aciklamaKontrol()
{
    if (!Yetki::hakVar("BELGE_YETKI", "BELGE_ACIKLAMA_ZORUNLU")
        || !QevAlan::duzMetin(m_durum->parametreler, "ACIKLAMA1").isEmpty())
        co_return true;
    auto uyari = m_durum->dialogs->showAlert(m_sayfa, QStringLiteral("Uyarı"),
                                             QStringLiteral("Açıklama alanı boş geçilemez"), false);
    // The dialog just informs; however it is closed, the check refuses.
    co_await std::move(uyari);
    co_return false;
}

bool FaturaFisOnay::zorunluAlanKontrol()
{
    const M_CLCARD &c = m_durum->cari;
    auto bos = [&c](const char *alan) { return QevAlan::duzMetin(c.get(alan)).isEmpty(); };
    // One row per rule: the number that makes it mandatory in the settings, whether the document
    // lacks the value, and the language key of the warning. A new mandatory field needs one more
    // row.
    struct Kural
    {
        int no;
        bool eksik;
        const char *anahtar;
    };
    const Kural kurallar[] = {
        {2, m_durum->depo < 0, "uyari_zorunlu_depo_secimi"},
        {7, c.getInt("PAYMENTREF").value_or(0) < 1, "uyari_zorunlu_odeme_plani"},
        {5, bos("TRADINGGRP"), "uyari_zorunlu_tic_islem_grubu"},
        {8, bos("DELIVERYFIRM"), "uyari_zorunlu_tasiyici_kodu"},
        {6, bos("DELIVERYMETHOD"), "uyari_zorunlu_teslim_sekli"},
    };
    bool sonuc = true;
    // The loop does not stop at the first gap, so each missing field gets its own warning, in
    // table order. A gap counts only when the settings list its number.
    for (const Kural &k : kurallar)
        if (k.eksik && parametreListede("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", k.no)) {
            uyar(Static::getLangData(k.anahtar), 1000);
            sonuc = false;
        }
    return sonuc;
}

// ---- Slip number -------------------------------------------------------------------------

QCoro::Task<void> FaturaFisOnay::fisNumarasiGetir(bool kesinlik)
{
    if (!m_durum)
        co_return;
    QPointer<FaturaFisDurumu> durum(m_durum);
    const int accepteInv = int(QevAlan::tamSayiMetinDahil(durum->faturaTuru, "ID").value_or(-1));
    auto istek = durum->belgeNumarasi->belgeNumarasiGetir(durum->belgeTuru, durum->trCodeGetir(), accepteInv, kesinlik);
    const QString no = co_await std::move(istek);
    // Testing the state is enough, since the lines below use the local pointer and no member of
    // this object.
    if (!durum)
        co_return;
    // Replaces whatever number was there before, typed or fetched.
    durum->parametreler["FIS_NO"] = toStd(no);
    durum->ciz();
}
