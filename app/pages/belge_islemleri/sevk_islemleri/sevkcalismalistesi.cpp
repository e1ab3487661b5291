/*
 * Holds one customer's working lines under one header, with their totals, and keeps them in step
 * with the stored lines. Every change goes through the line service first and is then read back:
 * listele() replaces the whole list, while satirlariYenile() merges only the lines named and
 * totals again. ekle() and sil() use the second, hepsiniSil() the first, and guncelle() either. An
 * accepted or failed reading ends in degisti(). The object may be destroyed while a coroutine
 * waits, so after a wait the members are touched only once the QPointer is found still set.
 */
#include "sevkcalismalistesi.h"

#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>

namespace {

qint64 pkIdsi(const M_ORDER_LINE &l)
{
    // By the field's place: a long list looks no name up per line.
    static const size_t alan = size_t(M_ORDER_LINE::schema().fieldIndex("PK_ID"));
    const Json &v = l.at(alan);
    // PK_ID must be a JSON integer here; a number held as text is not parsed and gives -1, which
    // sorts behind every positive key in the descending list.
    return v.is_number_integer() ? v.get<qint64>() : -1;
}

} // namespace

SevkCalismaListesi::SevkCalismaListesi(std::shared_ptr<FaturaFisIslemleriBack> back, M_CLCARD cari, Anahtar anahtar,
                                       QObject *parent)
    : QObject(parent), m_back(std::move(back)), m_cari(std::move(cari)), m_anahtar(anahtar)
{
}

SevkCalismaListesi::~SevkCalismaListesi() = default;

std::optional<double> SevkCalismaListesi::ilkMiktar(qint64 stokRef, qint64 birimRef) const
{
    // The fields by their place in the record: a long list looks no name up per line.
    static const size_t stokAlani = size_t(M_ORDER_LINE::schema().fieldIndex("STOCKREF"));
    static const size_t birimAlani = size_t(M_ORDER_LINE::schema().fieldIndex("UOMREF"));
    static const size_t miktarAlani = size_t(M_ORDER_LINE::schema().fieldIndex("AMOUNT"));
    // Lines of the same item and unit are not summed: with amounts 3 (newest) and 5 the answer is
    // 3. A reference that cannot be read gives none, which equals no number, so such a line is
    // passed over.
    for (const M_ORDER_LINE &l : m_toplamlar.DETAYLAR)
        if (QevAlan::tamSayiMetinDahil(l.at(stokAlani)) == stokRef && QevAlan::tamSayiMetinDahil(l.at(birimAlani)) == birimRef)
            return Ortak::inputFormatMoney(l.at(miktarAlani));
    return std::nullopt;
}

QCoro::Task<bool> SevkCalismaListesi::listele()
{
    QPointer<SevkCalismaListesi> self(this);
    // Each whole reading takes a number. If a second call starts while the first waits, m_okuma
    // goes from 1 to 2, and the first finds 1 != 2 on its return and leaves the list and the
    // signal to the second.
    const quint64 okuma = ++m_okuma;
    FisDetayListeleArgs a;
    a.siparisID = m_anahtar.siparisID;
    a.araSatisID = m_anahtar.araSatisID;
    a.bosSatirlar = std::move(m_bosSatirlar);
    // A moved-from vector has no promised content, so it is emptied explicitly before it is used
    // again.
    m_bosSatirlar.clear();
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_back;
    // The customer is passed as a copy, because setCari() may replace m_cari while the reading is
    // under way.
    auto liste = back->detayListele(M_CLCARD(m_cari), m_anahtar.trCode, std::move(a));
    DbResult<LINE_DETAILS> sonuc = co_await std::move(liste);
    // The pointer is tested first: m_okuma belongs to this object and must not be read once it is
    // gone.
    if (!self || okuma != m_okuma)
        co_return false;
    if (!sonuc) {
        qWarning().noquote() << "Çalışma satırları okunamadı:" << sonuc.error();
        Q_EMIT degisti();
        co_return false;
    }
    // The old lines have to be taken out before the next statement overwrites m_toplamlar.
    m_bosSatirlar = std::move(m_toplamlar.DETAYLAR);
    m_toplamlar = std::move(*sonuc);
    // The next reading of some lines prices the whole list once again.
    m_tutarlar.clear();
    // None, as opposed to an empty list, tells the listeners of degisti() that every line may have
    // changed.
    m_sonOkunanlar.reset();
    Q_EMIT degisti();
    co_return true;
}

QCoro::Task<bool> SevkCalismaListesi::satirlariYenile(std::vector<qint64> pkIdleri)
{
    QPointer<SevkCalismaListesi> self(this);
    // Sorting serves the binary search below and the sorted order promised by sonOkunanlar(); {7,
    // 3, 7} becomes {3, 7}.
    std::sort(pkIdleri.begin(), pkIdleri.end());
    pkIdleri.erase(std::unique(pkIdleri.begin(), pkIdleri.end()), pkIdleri.end());
    // Nothing to read counts as success, without a query and without degisti(). ekle() comes here
    // when the service noted no stored line.
    if (pkIdleri.empty())
        co_return true;
    FisDetayListeleArgs a;
    a.siparisID = m_anahtar.siparisID;
    a.araSatisID = m_anahtar.araSatisID;
    // Copied rather than moved, since the merge after the wait needs the same keys.
    a.pkIdleri = pkIdleri;
    // The lines replaced before are the room of the lines read now (the rest is freed):
    // a long run of scans keeps no line it replaced.
    a.bosSatirlar = std::move(m_bosSatirlar);
    m_bosSatirlar.clear();
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_back;
    auto liste = back->detayListele(M_CLCARD(m_cari), m_anahtar.trCode, std::move(a));
    DbResult<LINE_DETAILS> sonuc = co_await std::move(liste);
    if (!self)
        co_return false;
    if (!sonuc) {
        qWarning().noquote() << "Çalışma satırları okunamadı:" << sonuc.error();
        // An empty list, not none: the reading failed, so no line was read back and the lines
        // shown are still the former ones.
        m_sonOkunanlar = std::vector<qint64>();
        Q_EMIT degisti();
        co_return false;
    }
    // The lines are newest first (PK_ID down): the ones read back replace theirs, or
    // take the place of their PK_ID; the others asked for are gone.
    // The lines kept keep their amounts; those read back are priced again.
    const bool tutarlarVar = m_tutarlar.size() == m_toplamlar.DETAYLAR.size();
    std::vector<M_ORDER_LINE> satirlar;
    std::vector<std::optional<BllSiparisDetay::SatirTutarlari>> tutarlar;
    // The sum is the most the merged list can hold, so the insertions below shift lines but never
    // reallocate.
    satirlar.reserve(m_toplamlar.DETAYLAR.size() + sonuc->DETAYLAR.size());
    tutarlar.reserve(satirlar.capacity());
    for (size_t i = 0; i < m_toplamlar.DETAYLAR.size(); ++i) {
        M_ORDER_LINE &l = m_toplamlar.DETAYLAR[i];
        // Every line asked for leaves the list here, whether or not the reading returned it. That
        // is how a deleted line disappears; the others are put back in the next loop.
        if (std::binary_search(pkIdleri.begin(), pkIdleri.end(), pkIdsi(l))) {
            m_bosSatirlar.push_back(std::move(l));
        } else {
            satirlar.push_back(std::move(l));
            tutarlar.push_back(tutarlarVar ? m_tutarlar[i] : std::nullopt);
        }
    }
    for (M_ORDER_LINE &okunan : sonuc->DETAYLAR) {
        const qint64 pk = pkIdsi(okunan);
        // Finds the first line whose key is not greater than pk. With 9, 7, 4 in the list, 5 goes
        // before 4, and a new key 12 goes to the front.
        const auto yer = std::lower_bound(satirlar.begin(), satirlar.end(), pk,
                                          [](const M_ORDER_LINE &l, qint64 p) { return pkIdsi(l) > p; });
        // Goes before the insertion into satirlar, which would invalidate yer. Both vectors get
        // their entry at the same index and so stay aligned.
        tutarlar.insert(tutarlar.begin() + (yer - satirlar.begin()), std::nullopt);
        satirlar.insert(yer, std::move(okunan));
    }
    m_toplamlar = BllSiparisDetay::toplamla(std::move(satirlar), m_anahtar.trCode, tutarlar);
    m_tutarlar = std::move(tutarlar);
    m_sonOkunanlar = std::move(pkIdleri);
    Q_EMIT degisti();
    co_return true;
}

QCoro::Task<int> SevkCalismaListesi::ekle(QObject *ekran, Json urun, double miktar, qint64 trCode,
                                          std::optional<M_ITEM_PRICE_LIST> fiyat, qint64 belgeTuru, DetayEkleArgs args,
                                          double iskonto4, double iskonto5, double iskonto6)
{
    QPointer<SevkCalismaListesi> self(this);
    std::vector<qint64> saklanan;
    // The service notes the PK_IDs it stores through this pointer. The vector lives in this
    // coroutine's frame, which stays in place until the awaited call has finished.
    args.saklananSatirlar = &saklanan;
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_back;
    auto gorev = back->detayEkle(ekran, std::move(urun), M_CLCARD(m_cari), miktar, trCode, std::move(fiyat), belgeTuru, iskonto4,
                                 iskonto5, iskonto6, std::move(args));
    const int kod = co_await std::move(gorev);
    if (!self)
        co_return kod;
    // The read-back does not depend on the service's code, and its own failure does not alter the
    // code returned to the caller.
    auto yenile = satirlariYenile(std::move(saklanan));
    co_await std::move(yenile);
    co_return kod;
}

QCoro::Task<bool> SevkCalismaListesi::guncelle(Json satir, qint64 belgeTuru, qint64 trCode, FisDetayGuncelleArgs args)
{
    QPointer<SevkCalismaListesi> self(this);
    // A line without its PK_ID is stored as a new one: the whole list is read then.
    const std::optional<qint64> pk = QevAlan::tamSayiMetinDahil(satir, "PK_ID");
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_back;
    auto gorev = back->detayGuncelle(std::move(satir), belgeTuru, false, trCode, std::move(args));
    const bool tamam = co_await std::move(gorev);
    if (!self)
        co_return tamam;
    // The stored state is read back even when the service reported failure, so the list does not
    // rest on the edit that was asked for.
    if (pk) {
        auto yenile = satirlariYenile({*pk});
        co_await std::move(yenile);
    } else {
        auto liste = listele();
        co_await std::move(liste);
    }
    co_return tamam;
}

QCoro::Task<void> SevkCalismaListesi::sil(qint64 pkId)
{
    QPointer<SevkCalismaListesi> self(this);
    auto sira = m_sira.sirayaGir();
    // The ticket is a local of the coroutine, so it is kept through both the delete and the
    // read-back.
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // A failed delete is only logged. The read-back then finds the line still stored and puts it
    // back in its place.
    if (const DbStatus st = m_back->detaySil(pkId, m_anahtar.siparisID); !st)
        qWarning().noquote() << "Çalışma satırı silinemedi:" << st.error();
    auto yenile = satirlariYenile({pkId});
    co_await std::move(yenile);
}

QCoro::Task<void> SevkCalismaListesi::hepsiniSil()
{
    if (const DbStatus st = m_back->detaylariSil(m_anahtar.siparisID, m_cari.getInt("LOGICALREF").value_or(-1),
                                                 m_anahtar.araSatisID);
        !st)
        qWarning().noquote() << "Çalışma satırları silinemedi:" << st.error();
    // The delete names a header and a customer, not single PK_IDs, so there are no keys for a
    // partial reading and the whole list is read.
    auto liste = listele();
    co_await std::move(liste);
}
