/*
 * Runs the cylinder document screens for one customer and one module code: customer slips (MU),
 * depot transfers (DT) and filling (DLM). A scanned card passes through `detayEkleTupGaz`, which
 * finds its stock and next movement, runs the checks and stores a cylinder line and, when needed,
 * a gas line in the working list. The list is read back as lines, totals and groups, either in
 * full or by merging the lines that changed, and is finally written as slips in one transaction.
 * The module code selects the working list through a negative order id, so reading, deleting and
 * adding must agree on it. Many steps are coroutines that outlive a click, so they watch the
 * screen through a QPointer before touching members again. The last part builds the row, bottom
 * bar and legend widgets that call back into these steps.
 */
#include "faturafisislemleritupback.h"

#include "business/bllcarikart.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_belge/tupkalemlerieklenenpage.h"
#include "pages/nivro/tup_belge/tupkalemlerigenelpage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QTimer>
#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kUyariSuresi = 1000;

// Movement states 8 and 9 count as being with a customer; a card without a state reads as 0 and
// does not.
bool musteride(const M_TUP_KIMLIK_KARTI &k)
{
    const qint64 d = k.getInt("HAREKET_DURUM_ID").value_or(0);
    return d == 8 || d == 9;
}

// Reads a whole number from the card; a field without one gives `yoksa`, so callers choose what a
// gap means.
qint64 tam(const M_TUP_KIMLIK_KARTI &k, const char *alan, qint64 yoksa = 0) { return k.getInt(alan).value_or(yoksa); }

bool birDe(qint64 v, std::initializer_list<qint64> liste)
{
    for (qint64 x : liste)
        if (v == x)
            return true;
    return false;
}

QString metin(const char *s) { return QString::fromUtf8(s); }

// The where text and values of one customer's lines of a working list (for the filling's
// list -98 only the filling's own code).
std::pair<std::string, DbParams> listeSatirlari(const Json &cariRef, qint64 siparisId, qint64 dolumKodu)
{
    // The values stand in the order of the question marks. Callers append further conditions to
    // the text and must append their values in the same order.
    std::pair<std::string, DbParams> k{"CLIENTREF = ? AND ORDFICHEREF = ?", DbParams{cariRef, Json(siparisId)}};
    if (siparisId == -98) {
        k.first += " AND TRCODE = ?";
        k.second.push_back(dolumKodu);
    }
    return k;
}

// The groups of the lines read (or totalled again), with the sums they were totalled with.
DbResult<TupGazGrupluDetaylar> gruplulari(DbResult<LINE_DETAILS> d, BllSiparisDetay::GirisCikisToplami toplamlar = {})
{
    // A failed read passes its error on, so callers see one result type for reading and grouping.
    if (!d)
        return DbResult<TupGazGrupluDetaylar>::failure(d.error());
    TupGazGrupluDetaylar g;
    // The lines move into `g` first, because the groups hold positions in this very vector and not
    // copies of the lines.
    g.detaylar = std::move(*d);
    g.gruplar = FaturaFisIslemleriTupBack::grupla(g.detaylar.DETAYLAR);
    g.toplamlar = std::move(toplamlar);
    g.anahtarlar.reserve(g.gruplar.size());
    for (const TupGazGrubu &grup : g.gruplar)
        if (!grup.DETAYLAR.empty() && grup.DETAYLAR.front() < g.detaylar.DETAYLAR.size())
            g.anahtarlar.insert(FaturaFisIslemleriTupBack::grupAnahtari(g.detaylar.DETAYLAR[grup.DETAYLAR.front()]));
    return g;
}

// The lines read back put in front of `g` when they are all new lines of new groups.
bool basaEkle(TupGazGrupluDetaylar &g, std::vector<M_ORDER_LINE> &yeniler, qint64 trCode)
{
    // The quick path needs valid running totals to add to. False tells the caller to rebuild the
    // list the long way.
    if (yeniler.empty() || !g.toplamlar.gecerli)
        return false;
    // Newest first, as in the stored list, since `grupla` orders the groups by first appearance.
    std::sort(yeniler.begin(), yeniler.end(), [](const M_ORDER_LINE &a, const M_ORDER_LINE &b) {
        return a.getInt("PK_ID").value_or(0) > b.getInt("PK_ID").value_or(0);
    });
    std::vector<TupGazGrubu> yeniGruplar = FaturaFisIslemleriTupBack::grupla(yeniler);
    std::vector<std::string> anahtarlar;
    for (const TupGazGrubu &grup : yeniGruplar) {
        std::string a = FaturaFisIslemleriTupBack::grupAnahtari(yeniler[grup.DETAYLAR.front()]);
        // A key already on the list means the line belongs to an existing group, which putting new
        // groups in front cannot express. `g` has not been changed up to here, so the caller can
        // still use it.
        if (g.anahtarlar.count(a))
            return false;
        anahtarlar.push_back(std::move(a));
    }
    // Taken before the lines are moved away in the next call.
    const size_t k = yeniler.size();
    if (!BllSiparisDetay::girisCikisaEkle(g.detaylar, g.toplamlar, std::move(yeniler), trCode))
        return false;
    // The old lines now sit `k` places further back, so the stored positions move along: with two
    // new lines a group {0, 3} becomes {2, 5}. The new groups already count from 0 and need no
    // shift.
    for (TupGazGrubu &grup : g.gruplar)
        for (size_t &i : grup.DETAYLAR)
            i += k;
    g.gruplar.insert(g.gruplar.begin(), std::make_move_iterator(yeniGruplar.begin()),
                     std::make_move_iterator(yeniGruplar.end()));
    for (std::string &a : anahtarlar)
        g.anahtarlar.insert(std::move(a));
    // Moving the strings out leaves the vector's length as it was, so this is still the number of
    // new groups. It tells the reader of the result how many groups were put in front.
    g.basaEklenenGrup = anahtarlar.size();
    return true;
}

} // namespace

// The coroutines below wrap `context` in a QPointer to notice that the screen has gone. A null
// context turns that test off instead of looking like a closed screen.
FaturaFisIslemleriTupBack::FaturaFisIslemleriTupBack(QObject *context, QString modul, M_CLCARD cari)
    : m_context(context), m_modul(std::move(modul)), m_cari(std::move(cari)), m_dialogs(QevDialogService::olustur())
{
}

FaturaFisIslemleriTupBack::~FaturaFisIslemleriTupBack() = default;

// Lines not yet saved as a slip carry a negative order id that names their working list: -99 for
// depot transfers, -98 for filling, -1 for the rest. A DT screen thus reads the lines with
// ORDFICHEREF = -99 of its customer reference.
qint64 FaturaFisIslemleriTupBack::getSiparisId() const
{
    if (m_modul == QLatin1String("DT"))
        return -99;
    if (m_modul == QLatin1String("DLM"))
        return -98;
    return -1;
}

Json FaturaFisIslemleriTupBack::kullanici() const
{
    return m_localStorage.storagePersonelGetirMapped().value_or(Json{{"ID", -1}});
}

// Anything but a map becomes an empty one, in which each setting reads as 0 and leaves its check
// off.
Json FaturaFisIslemleriTupBack::nivroAyarlari() const
{
    const Json &n = QevAlan::sistemAyari("NIVRO_AYARLARI");
    return n.is_object() ? n : Json::object();
}

void FaturaFisIslemleriTupBack::uyar(const QString &baslik, const QString &metin, const QString &ses)
{
    // The notice is not awaited: the check answers at once.
    QevGorev::baslat(m_dialogs->snackBar(baslik, metin, kUyariSuresi));
    if (!ses.isEmpty())
        OrtakNative().sesCal(ses);
}

// ---- pre-add check -------------------------------------------------------------------------

QCoro::Task<int> FaturaFisIslemleriTupBack::eklemedenOncekiSonKontrol(M_TUP_KIMLIK_KARTI kart, qint64 trCode,
                                                                       qint64 depoNr, Json asamaJson, bool kontrolsuz,
                                                                       bool vadeKontrolu)
{
    // Zero means the card may be added; any other value makes `detayEkleTupGaz` stop before a line
    // is stored and hand the value to its caller.
    if (kontrolsuz)
        co_return 0;
    const Json ayar = nivroAyarlari();
    auto deger = [&](const char *k) { return QevAlan::tamSayiMetinDahil(ayar, k).value_or(0); };
    // A setting of 1 or 3 switches a check on; 0, a missing setting and other numbers leave it
    // off.
    auto acik = [&](const char *k) { const qint64 v = deger(k); return v == 1 || v == 3; };
    // The setting also picks the answer. For the loaned cylinder check with code 7, a setting of 1
    // returns 7 while 3 returns -1; the notice is shown in both cases.
    auto sonuc = [&](const char *k, int kod) { return deger(k) == 3 ? -1 : kod; };
    const qint64 cariRef = m_cari.getInt("LOGICALREF").value_or(-1);

    if (m_modul == QLatin1String("MU")) {
        // Customers listed as filling customers are exempt from two of the checks below, the
        // exchange check and the empty cylinder check.
        bool dolumCarisi = false;
        if (const Json *l = QevAlan::bul(ayar, "DOLUM_CARILERI"); l && l->is_array())
            for (const Json &c : *l)
                if (QevAlan::tamSayiMetinDahil(c, "LOGICALREF") == cariRef)
                    dolumCarisi = true;
        // Holds the result of the loan checks while later checks still run. The first one needs
        // trCode 1 and the second 7 or 8, so they cannot overwrite each other.
        int s = 0;
        const std::optional<qint64> sonMusteri = kart.getInt("SON_DURUM_MUSTERI_ID");
        // A card with no last customer reads as -1 and so differs from a real customer reference.
        // State 1 is let through whoever had the cylinder last.
        if (sonMusteri.value_or(-1) != cariRef && tam(kart, "HAREKET_DURUM_ID") != 1 && trCode == 1
            && acik("MU_EMANET_TUP_EKLEME_DURUMU")) {
            uyar(metin("Emanet Tüp Çıkışı"), metin("Emanet tüpün çıkışına izin verilmiyor."),
                 QStringLiteral("emanet_tup.mp3"));
            s = sonuc("MU_EMANET_TUP_EKLEME_DURUMU", 7);
        }
        // Without an exchange company the customer itself is taken, which makes the comparison
        // below equal and the check silent.
        const qint64 degisimFirma = kart.getInt("DEGISIM_FIRMA_ID").value_or(cariRef);
        const qint64 sahip = kart.getInt("TUP_SAHIBI_ID").value_or(-1);
        const bool cikis = trCode == 7 || trCode == 8;
        // All conditions must hold: another exchange company, an owner other than the default
        // customer, an exit, the setting on, and a customer not on the filling list.
        if (degisimFirma != cariRef && sahip != BllCariKart().onTanimliCariId() && cikis
            && acik("MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM") && !dolumCarisi) {
            uyar(metin("Emanet Tüp Çıkışı (DG)"), metin("Emanet tüpün çıkışına izin verilmiyor (DG)."),
                 QStringLiteral("emanet_tup.mp3"));
            s = sonuc("MU_EMANET_TUP_EKLEME_DURUMU_DEGISIM", 7);
        }
        // An entry is finished here; the rest of this branch concerns cylinders going out to the
        // customer.
        if (trCode == 1)
            co_return s;
        // The overdue check has no setting of its own. When the caller asks for it, these five
        // states are refused with -1 whatever result was found before.
        if (vadeKontrolu && birDe(tam(kart, "HAREKET_DURUM_ID"), {5, 7, 10, 11, 12})) {
            uyar(metin("Uyarı"), metin("Vade kontrolünden dolayı müşteriye tüp çıkışına izin verilmiyor."));
            co_return -1;
        }
        // A next step that does not tell its fullness counts as empty. Such a cylinder returns
        // inside this block and does not reach the depot check.
        if (QevAlan::tamSayiMetinDahil(asamaJson, "doluluk_durumu").value_or(0) == 0) {
            if (acik("MU_BOS_TUP_CIKISI_EKLEME_DURUMU") && !dolumCarisi) {
                uyar(metin("Boş Tüp Çıkışı"), metin("Boş tüpün Çıkışına izin verilmiyor."),
                     QStringLiteral("bos_tupun_cikisina_izin_verilmiyor.mp3"));
                co_return sonuc("MU_BOS_TUP_CIKISI_EKLEME_DURUMU", 9);
            }
            co_return s;
        }
        const std::optional<qint64> kullaniciDepo = QevAlan::tamSayiMetinDahil(kullanici(), "WAREHOUSE_REF");
        // Passes when the user's depot is known and equals the card's last depot. A user without a
        // depot does not match, so the setting alone then decides.
        if ((kullaniciDepo && kullaniciDepo == kart.getInt("SON_DURUM_DEPO_ID")) || !acik("MU_FARKLI_DEPO_EKLEME_DURUMU"))
            co_return s;
        uyar(metin("Tüp Farklı Depoda"), metin("Farklı depodaki tüpün çıkışına izin verilmiyor."),
             QStringLiteral("farkli_depo_islemi.mp3"));
        // Replaces a loan result kept in `s`, as the depot check comes last.
        co_return sonuc("MU_FARKLI_DEPO_EKLEME_DURUMU", 4);
    }

    if (m_modul == QLatin1String("DT")) {
        // The customer check does not end the transfer branch. With both settings at 1, a cylinder
        // at a customer and in another depot shows two notices, and code 4 replaces code 1.
        int s = 0;
        if (musteride(kart) && acik("DT_MUSTERIDEKI_TUP_EKLEME_DURUMU")) {
            uyar(metin("Tüp Müşteride"), metin("Müşterideki tüpün transferine izin verilmiyor."),
                 QStringLiteral("tup_musteride.mp3"));
            s = sonuc("DT_MUSTERIDEKI_TUP_EKLEME_DURUMU", 1);
        }
        // A card without a last depot does not equal any depot number, so it counts as being
        // elsewhere.
        if (kart.getInt("SON_DURUM_DEPO_ID") == depoNr || !acik("DT_FARKLI_DEPO_EKLEME_DURUMU"))
            co_return s;
        uyar(metin("Tüp Farklı Depoda"), metin("Farklı depodaki tüpün transferine izin verilmiyor."),
             QStringLiteral("farkli_depo_islemi.mp3"));
        co_return sonuc("DT_FARKLI_DEPO_EKLEME_DURUMU", 4);
    }

    if (m_modul == QLatin1String("DLM")) {
        // Unlike the branches above, the filling checks return at the first hit, so at most one
        // notice appears.
        if (deger("DLM_MUSTERIDEKI_TUP_EKLEME_DURUMU") == 1 && musteride(kart)) {
            uyar(metin("Tüp müşteride"), metin("Müşteride ki tüpün transferine izin verilmiyor."),
                 QStringLiteral("farkli_depo_islemi.mp3"));
            co_return 4;
        }
        if (deger("DLM_FARKLI_DEPO_EKLEME_DURUMU") == 1 && kart.getInt("SON_DURUM_DEPO_ID") != depoNr) {
            uyar(metin("Tüp Farklı Depoda"), metin("Farklı depoda ki tüpün transferine izin verilmiyor."),
                 QStringLiteral("farkli_depo_islemi.mp3"));
            co_return -1;
        }
        // This one depends on no setting: a step marked as full is refused for the filling list.
        if (QevAlan::tamSayiMetinDahil(asamaJson, "doluluk_durumu").value_or(0) == 1) {
            uyar(metin("Dolu Tüp"), metin("Dolu tüpün listeye eklenmesine izin verilmiyor."),
                 QStringLiteral("tup_dolu.mp3"));
            co_return 2;
        }
        co_return 0;
    }
    // Other module codes have no checks here.
    co_return 0;
}

// ---- line add ------------------------------------------------------------------------------

Rows FaturaFisIslemleriTupBack::getTupGazKullanimlari(qint64 stokRef, qint64 birimRef) const
{
    // Finds which gas stocks belong to the cylinder stock. The result has at least one row,
    // because both an empty and a failed read end in the default below.
    BaseRepository::GetAllArgs a;
    a.entity = Json{{"TUP_STOK_ID", stokRef}};
    DbResult<Rows> r = m_tupGazKullanim.getAll(a);
    if (r && !r->empty())
        return std::move(*r);
    if (!r)
        qWarning().noquote() << "Gaz kullanımları okunamadı:" << r.error();
    // The default treats the cylinder's own stock and unit as the gas, with a usage of 1 and
    // conversions of 1 to 1.
    return Rows{Json{{"GAZ_STOK_ID", stokRef},
                     {"GAZ_BIRIM_DETAY_ID", birimRef},
                     {"KULLANIM_MIKTARI", 1},
                     {"GAZ_DONUSUM1", 1},
                     {"GAZ_DONUSUM2", 1}}};
}

// Adds one cylinder and, for full steps or the filling list, its gas. Returns 0 at the end of the
// normal path, 5 when the caller gave an empty usage list, -1 when stock or next step is missing
// or the screen has gone, and otherwise the code of the check that refused.
QCoro::Task<int> FaturaFisIslemleriTupBack::detayEkleTupGaz(M_TUP_KIMLIK_KARTI kart, bool kontrolsuz, EkleArgs args)
{
    const QPointer<QObject> ekran(m_context);
    // Remembers whether there was a screen at the start; without this a null context would be
    // taken for a closed one.
    const bool bagli = !ekran.isNull();
    // Uses locals of the coroutine frame alone, so it can be asked even when this object has gone
    // together with its screen.
    auto gitti = [&] { return bagli && !ekran; };
    const qint64 stokRef = tam(kart, "TUP_STOK_ID", -1);
    Json stok;
    {
        BaseRepository::GetAllArgs a;
        // The main unit row is preferred. If there is none or the read fails, a second read takes
        // whichever unit row of the stock comes first.
        a.entity = Json{{"LOGICALREF", stokRef}, {"MAINUNIT", 1}};
        DbResult<Rows> r = m_viewStokKarti.getAll(a);
        if (!r || r->empty()) {
            a.entity = Json{{"LOGICALREF", stokRef}};
            r = m_viewStokKarti.getAll(a);
        }
        if (r && !r->empty())
            stok = r->front();
    }
    if (!stok.is_object()) {
        auto uyari = m_dialogs->showAlert(m_context, metin("Uyarı"), metin("Tüp Gaz Stoğu Bulunamadı."), false);
        co_await std::move(uyari);
        co_return -1;
    }

    // The next movement follows from the card's present state and the module, with the caller's
    // chosen step passed along. MODEL goes into the stored line, JSON steers the decisions below.
    const std::optional<Json> asama =
        m_tupKimlikKarti.sonrakiAsamaGetir(tam(kart, "HAREKET_DURUM_ID"), m_modul, args.sonrakiAsama);
    if (!asama || !asama->is_object()) {
        uyar(metin("Uyarı"), metin("Tüpün sonraki hareketi tanımlı değil."));
        co_return -1;
    }
    const Json model = QevAlan::deger(*asama, "MODEL");
    const Json asamaJson = QevAlan::deger(*asama, "JSON");
    const bool dolu = QevAlan::tamSayiMetinDahil(asamaJson, "doluluk_durumu").value_or(0) == 1;

    qint64 trCode = args.trCode;
    // A negative trCode asks for the direction of the next step: giris_cikis 1 gives 1 for an
    // entry, anything else gives 8 for an exit.
    if (trCode < 0)
        trCode = QevAlan::tamSayiMetinDahil(asamaJson, "giris_cikis").value_or(0) == 1 ? 1 : 8;
    qint64 depo = args.kaynakDepoNr;
    // A negative depot means the user's own; a user without one gives 0.
    if (depo < 0)
        depo = QevAlan::tamSayiMetinDahil(kullanici(), "WAREHOUSE_REF").value_or(0);

    // A next step chosen by the caller skips the pre-add check entirely, including its overdue
    // part.
    if (!args.sonrakiAsama) {
        auto kontrol = eklemedenOncekiSonKontrol(kart, trCode, depo, asamaJson, kontrolsuz, args.vadeKontrolu);
        const int k = co_await std::move(kontrol);
        // Must come right after the wait and before members are used again, since this object goes
        // with its screen.
        if (gitti())
            co_return -1;
        if (k != 0)
            co_return k;
    }

    // Entries are priced with type 1 and the other directions with type 2; the gas line gets the
    // same type.
    const qint64 fiyatTipi = trCode == 1 ? 1 : 2;
    FaturaFisIslemleriBack::EkleArgs e;
    e.depoID = depo;
    e.siparisID = getSiparisId();
    e.sonrakiAsama = model;
    e.tkk = kart;
    e.ptype = fiyatTipi;
    // The caller owns this vector and must keep it alive until the coroutine ends. It is handed to
    // the cylinder line and to the gas line alike.
    e.saklananSatirlar = args.saklananSatirlar;
    auto ekle = m_fis.detayEkle(m_context, stok, m_cari, 1.0, trCode, std::nullopt, 3, 0, 0, 0, std::move(e));
    const int eklendi = co_await std::move(ekle);
    if (gitti())
        co_return -1;

    if (eklendi == 1 && args.ses) {
        // Four sounds from two facts: the direction and whether the next step is full. An exit of
        // a full cylinder plays "dolu_cikis.mp3".
        QString ses = trCode == 1 ? (dolu ? QStringLiteral("dolu_giris.mp3") : QStringLiteral("bos_giris.mp3"))
                                  : (dolu ? QStringLiteral("dolu_cikis.mp3") : QStringLiteral("bos_cikis.mp3"));
        OrtakNative().sesCal(ses);
        // Now is the starting value, so a card without a readable test date falls under the
        // warning below.
        QDateTime test = QDateTime::currentDateTime();
        if (const std::optional<std::string> t = kart.getText("GELECEK_TEST_TARIHI"))
            if (const std::optional<QevDateTime> d = QevDateTime::fromIso(*t); d && d->isValid())
                test = d->toQDateTime();
        // The division drops the fraction: a test due in 23 hours gives 82800 / 86400 = 0 and
        // warns, one due in 25 hours gives 1 and stays silent. Past dates give zero or less and
        // warn too.
        if (QDateTime::currentDateTime().secsTo(test) / 86400 < 1)
            QTimer::singleShot(1500, QCoreApplication::instance(),
                               [] { OrtakNative().sesCal(QStringLiteral("test_tarihi_bitmis.mp3")); });
    }

    // The filling list stores gas whatever the step says about fullness.
    if (dolu || getSiparisId() == -98) {
        // The caller's usage rows are copied, since the gas step takes them over. They save a
        // database read when the caller already has them.
        Rows kullanimlar = args.tupGazKullanimlari
                               ? *args.tupGazKullanimlari
                               : getTupGazKullanimlari(stokRef, QevAlan::tamSayi(stok, "UNITLINEREF").value_or(0));
        // Reached through an empty list from the caller, as `getTupGazKullanimlari` returns at
        // least its default row. The cylinder line has been handed on for storing by then.
        if (kullanimlar.empty())
            co_return 5;
        auto gaz = detayEkleGaz(std::move(kullanimlar), trCode, fiyatTipi, kart, false, args.saklananSatirlar);
        co_await std::move(gaz);
    }
    co_return 0;
}

// Stores the gas line that belongs to a cylinder: it picks one usage row, looks up the gas stock
// in that unit and settles the amount. With no usage rows it does nothing.
QCoro::Task<void> FaturaFisIslemleriTupBack::detayEkleGaz(Rows kullanimlar, qint64 trCode, qint64 fiyatTipi,
                                                         M_TUP_KIMLIK_KARTI kart, bool satinAlmaFiyat,
                                                         std::vector<qint64> *saklananSatirlar)
{
    if (kullanimlar.empty())
        co_return;
    const QString specode5 = m_cari.getQString("SPECODE5");
    // The first row is the fallback; a row whose GAZ_MBD_ADI equals the customer's SPECODE5 wins,
    // and the first such row ends the search.
    Json kullanim = kullanimlar.front();
    for (const Json &k : kullanimlar)
        if (QevAlan::duzMetin(k, "GAZ_MBD_ADI") == specode5) {
            kullanim = k;
            break;
        }
    BaseRepository::GetAllArgs a;
    // Stock and unit are searched together, because the stock view has one row per unit and the
    // amount is counted in this one.
    a.entity = Json{{"LOGICALREF", QevAlan::deger(kullanim, "GAZ_STOK_ID")},
                    {"UNITLINEREF", QevAlan::deger(kullanim, "GAZ_BIRIM_DETAY_ID")}};
    const DbResult<Rows> r = m_viewStokKarti.getAll(a);
    if (!r || r->empty()) {
        uyar(metin("Uyarı"), metin("Tüp'e bağlı stok bulunamadı."));
        co_return;
    }
    double miktar = Ortak::inputFormatMoney(QevAlan::duzMetin(kullanim, "KULLANIM_MIKTARI"));
    // On an exit the amount recorded at the last entry replaces the usual one, provided it is
    // above zero and has a unit. With a usage of 10 and a last entry of 9.5, trCode 8 stores 9.5
    // and trCode 1 stores 10.
    if (trCode == 7 || trCode == 8) {
        const double son = kart.getReal("SON_GIRIS_GAZ_MIKTAR").value_or(0);
        if (kart.getInt("SON_GIRIS_GAZ_MIKTAR_BIRIM_DETAY_ID").value_or(0) > 0 && son > 0)
            miktar = son;
    }
    FaturaFisIslemleriBack::EkleArgs e;
    // The purchase price flag forces price type 1 even when the line goes out.
    e.ptype = satinAlmaFiyat ? 1 : fiyatTipi;
    // This mark lets `grupAnahtari` join the line to its cylinder and lets `detayGuncelleTupGaz`
    // delete the gas without the cylinder.
    e.specode = "GAZ";
    e.siparisID = getSiparisId();
    e.tkk = kart;
    e.saklananSatirlar = saklananSatirlar;
    auto ekle = m_fis.detayEkle(m_context, r->front(), m_cari, miktar, trCode, std::nullopt, 3, 0, 0, 0, std::move(e));
    co_await std::move(ekle);
}

// ---- panels --------------------------------------------------------------------------------

QCoro::Task<std::vector<M_TUP_KIMLIK_KARTI>> FaturaFisIslemleriTupBack::tupKalemleri(
    int tur, qint64 kaynakDepo, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler, LINE_DETAILS detaylar,
    std::optional<qint64> trCode, bool vadesiGecmis)
{
    std::vector<M_TUP_KIMLIK_KARTI> eklenenler;
    // This object goes with its screen: nothing of it is touched once the screen is gone.
    const QPointer<QObject> ekran(m_context);
    const bool bagli = !ekran.isNull();
    // Kind 4 just shows the lines already added. It returns an empty vector, and the caller
    // reloads through its own callback.
    if (tur == 4) {
        auto *sayfa = new TupKalemleriEklenenPage(detaylar);
        auto modal = m_dialogs->showPageInModal(m_context, sayfa);
        co_await std::move(modal);
        co_return eklenenler;
    }
    // The refused cards belong to kind 1; for the other kinds they are dropped so that the page
    // starts without them.
    if (tur != 1)
        eklenemeyenler.clear();
    qint64 referans = m_cari.getInt("LOGICALREF").value_or(-1);
    // Kind 3 lists by depot instead of by customer: the given source depot, else the user's, else
    // -1.
    if (tur == 3)
        referans = kaynakDepo >= 0 ? kaynakDepo : QevAlan::tamSayiMetinDahil(kullanici(), "WAREHOUSE_REF").value_or(-1);
    auto *sayfa = new TupKalemleriGenelPage(tur, referans, std::move(eklenemeyenler),
                                            m_cari.getInt("LOGICALREF").value_or(-1));
    auto modal = m_dialogs->showPageInModal(m_context, sayfa);
    const Json donen = co_await std::move(modal);
    // A page closed without a selection returns something other than an array. The screen test
    // stands first, as the loop below uses members.
    if ((bagli && !ekran) || !donen.is_array())
        co_return eklenenler;
    for (const Json &k : donen) {
        auto kart = M_TUP_KIMLIK_KARTI::fromJson(k);
        if (!kart)
            continue;
        // Repeated here because the add below runs with the checks switched off and would not
        // catch overdue customers. The card is skipped and the remaining ones go on.
        if (vadesiGecmis && birDe(tam(*kart, "HAREKET_DURUM_ID"), {12, 11, 5, 10, 7})) {
            uyar(metin("Uyarı"), metin("Vade kontrolünden dolayı müşteriye tüp çıkışına izin verilmiyor."));
            continue;
        }
        eklenenler.push_back(*kart);
        EkleArgs e;
        // Several cards may follow one another, so the add sounds are left out.
        e.ses = false;
        e.kaynakDepoNr = kaynakDepo;
        // Without a given trCode the -1 lets `detayEkleTupGaz` take the direction from the next
        // step.
        e.trCode = trCode.value_or(-1);
        auto ekle = detayEkleTupGaz(*kart, true, std::move(e));
        // One card is finished before the next begins, which keeps the lines in the order of the
        // selection.
        co_await std::move(ekle);
        if (bagli && !ekran)
            co_return eklenenler;
    }
    co_return eklenenler;
}

// ---- the list ------------------------------------------------------------------------------

std::string FaturaFisIslemleriTupBack::grupAnahtari(const M_ORDER_LINE &s)
{
    const Json &kod = s.get("SPECODE");
    const bool tupGaz = kod.is_string() && (kod.get_ref<const std::string &>() == "TUP"
                                            || kod.get_ref<const std::string &>() == "GAZ");
    if (!tupGaz)
        return "p:" + std::to_string(s.getInt("PK_ID").value_or(0));
    const Json &seri = s.get("SPECODE2");
    // Cylinder and gas lines without a text in SPECODE2 share the bare key "s:" and so fall into
    // one group.
    return "s:" + (seri.is_string() ? seri.get_ref<const std::string &>() : std::string());
}

// Groups the lines in one pass. The groups follow the first appearance of their key, and they hold
// positions in `satirlar`, so they are valid just as long as that vector keeps its order.
std::vector<TupGazGrubu> FaturaFisIslemleriTupBack::grupla(const std::vector<M_ORDER_LINE> &satirlar)
{
    std::vector<TupGazGrubu> gruplar;
    std::unordered_map<std::string, size_t> yer;
    yer.reserve(satirlar.size());
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const M_ORDER_LINE &s = satirlar[i];
        std::string anahtar = grupAnahtari(s);
        // Read before the key is moved into the map on the next line.
        const bool tupGaz = anahtar[0] == 's';
        // The position offered is that of the group about to be appended. If the key exists, the
        // map keeps the old position and nothing is appended.
        auto [it, yeni] = yer.try_emplace(std::move(anahtar), gruplar.size());
        if (yeni) {
            TupGazGrubu g;
            g.SPECODE2 = tupGaz ? s.getQString("SPECODE2") : QString::number(s.getInt("PK_ID").value_or(0));
            gruplar.push_back(std::move(g));
        }
        gruplar[it->second].DETAYLAR.push_back(i);
    }
    for (TupGazGrubu &g : gruplar)
        if (g.DETAYLAR.size() > 1)
            std::stable_sort(g.DETAYLAR.begin(), g.DETAYLAR.end(), [&](size_t a, size_t b) {
                return satirlar[a].getInt("PK_ID").value_or(0) < satirlar[b].getInt("PK_ID").value_or(0);
            });
    return gruplar;
}

// Reads the whole working list afresh. The module decides which lines belong to it, and trCode is
// passed on to the reading and the totalling.
QCoro::Task<DbResult<TupGazGrupluDetaylar>> FaturaFisIslemleriTupBack::getGrupluGirisCikisDetaylari(qint64 trCode)
{
    auto [kosul, degerler] = listeSatirlari(m_cari.get("LOGICALREF"), getSiparisId(), dolumTrCode);
    DetayListeleArgs a;
    a.params = std::move(degerler);
    // Newest first is a rule of the list: the overload below inserts and replaces lines on the
    // assumption that PK_ID descends.
    auto liste = m_siparisDetay.detayListele(kosul + " ORDER BY PK_ID DESC", trCode, std::move(a));
    DbResult<LINE_DETAILS> d = co_await std::move(liste);
    if (!d)
        co_return DbResult<TupGazGrupluDetaylar>::failure(d.error());
    // Kept with the result so that the next scan can add to these totals instead of summing the
    // whole list again.
    BllSiparisDetay::GirisCikisToplami toplamlar;
    DbResult<LINE_DETAILS> toplanan = BllSiparisDetay::toplamlaGirisCikis(std::move(d->DETAYLAR), trCode, &toplamlar);
    co_return gruplulari(std::move(toplanan), std::move(toplamlar));
}

// Brings an earlier result up to date by reading just the lines named in `pkIdleri`. It tries the
// quick path first, then merges line by line, and falls back to a full read when the database call
// fails.
QCoro::Task<DbResult<TupGazGrupluDetaylar>> FaturaFisIslemleriTupBack::getGrupluGirisCikisDetaylari(
    qint64 trCode, TupGazGrupluDetaylar onceki, std::vector<qint64> pkIdleri)
{
    // Cleared at the start, so it has a value only when `basaEkle` succeeded in this call.
    onceki.basaEklenenGrup.reset();
    // Sorted for the binary search below, and without repeats so that the number of ids can be
    // compared with the number of rows read.
    std::sort(pkIdleri.begin(), pkIdleri.end());
    pkIdleri.erase(std::unique(pkIdleri.begin(), pkIdleri.end()), pkIdleri.end());
    auto [kosul, degerler] = listeSatirlari(m_cari.get("LOGICALREF"), getSiparisId(), dolumTrCode);
    kosul += " AND PK_ID IN (";
    // One question mark per id, its value appended in the same step: three ids give "?,?,?" after
    // the values of the list condition.
    for (size_t i = 0; i < pkIdleri.size(); ++i) {
        kosul += i ? ",?" : "?";
        degerler.push_back(pkIdleri[i]);
    }
    kosul += ")";
    DetayListeleArgs a;
    a.params = std::move(degerler);
    DbResult<LINE_DETAILS> okunan{LINE_DETAILS()};
    // With no ids there is nothing to read, and the earlier result goes back with its lines and
    // groups unchanged.
    if (!pkIdleri.empty()) {
        auto oku = m_siparisDetay.detayListele(kosul, trCode, std::move(a));
        okunan = co_await std::move(oku);
    }
    if (!okunan) {
        auto hepsi = getGrupluGirisCikisDetaylari(trCode);
        co_return co_await std::move(hepsi);
    }
    if (pkIdleri.empty())
        co_return std::move(onceki);
    // A scan's usual change: every line stored is there and new, of a cylinder not yet on
    // the list.
    if (okunan->DETAYLAR.size() == pkIdleri.size() && basaEkle(onceki, okunan->DETAYLAR, trCode))
        co_return std::move(onceki);
    // The lines stay newest first (PK_ID descending): a line read back takes its place, a
    // new one goes in front of the older ones, a line no longer stored leaves.
    auto pk = [](const M_ORDER_LINE &s) { return s.getInt("PK_ID").value_or(0); };
    std::vector<bool> bulundu(okunan->DETAYLAR.size(), false);
    std::vector<M_ORDER_LINE> satirlar;
    satirlar.reserve(onceki.detaylar.DETAYLAR.size() + okunan->DETAYLAR.size());
    for (M_ORDER_LINE &s : onceki.detaylar.DETAYLAR) {
        const qint64 n = pk(s);
        // Lines whose id was not named are taken over as they are.
        if (!std::binary_search(pkIdleri.begin(), pkIdleri.end(), n)) {
            satirlar.push_back(std::move(s));
            continue;
        }
        // A named line takes the place of its old version. If it was not read back, the loop finds
        // nothing and the line drops out of the list.
        for (size_t i = 0; i < okunan->DETAYLAR.size(); ++i)
            if (!bulundu[i] && pk(okunan->DETAYLAR[i]) == n) {
                bulundu[i] = true;
                satirlar.push_back(std::move(okunan->DETAYLAR[i]));
                break;
            }
    }
    // What is left was read but is not in the old list, so these are new lines.
    for (size_t i = 0; i < okunan->DETAYLAR.size(); ++i) {
        if (bulundu[i])
            continue;
        const qint64 n = pk(okunan->DETAYLAR[i]);
        // Placing it before the first smaller PK_ID keeps the order: 8 goes between 9 and 7 in the
        // list 9, 7, 4. With no smaller one it goes to the end.
        const auto yer = std::find_if(satirlar.begin(), satirlar.end(), [&](const M_ORDER_LINE &s) { return pk(s) < n; });
        satirlar.insert(yer, std::move(okunan->DETAYLAR[i]));
    }
    BllSiparisDetay::GirisCikisToplami toplamlar;
    // Lines may have changed or left, so the totals are summed anew rather than added to.
    DbResult<LINE_DETAILS> toplanan = BllSiparisDetay::toplamlaGirisCikis(std::move(satirlar), trCode, &toplamlar);
    co_return gruplulari(std::move(toplanan), std::move(toplamlar));
}

// Applies a changed movement kind to a stored cylinder line and rebuilds its gas to match. The
// result tells whether the line itself was accepted.
QCoro::Task<bool> FaturaFisIslemleriTupBack::detayGuncelleTupGaz(Json satir)
{
    FaturaFisIslemleriBack::GuncelleArgs ga;
    ga.mtypeSifirdanKucukseKdvSifiraCekilecek = false;
    const qint64 hareketId = QevAlan::tamSayiMetinDahil(satir, "TUP_HAREKET_TUR_ID").value_or(-1);
    Json hareket;
    if (hareketId > 0) {
        const DbResult<Rows> r = m_tupKimlikKarti.getSabitTupHareketler(Json{{"ID", hareketId}});
        if (r && !r->empty())
            hareket = r->front();
    }
    // A line without a known movement kind gets a plain update; its gas lines are not touched.
    if (!hareket.is_object()) {
        auto g = m_fis.detayGuncelle(satir, -1, false, -1, ga);
        co_return co_await std::move(g);
    }
    // A copy, because the gas steps below still read the serial, stock and card id from the line
    // as it came in.
    Json yeni = satir;
    yeni["TH_KISA_KOD"] = QevAlan::deger(hareket, "KISA_KOD");
    yeni["TH_FA_ICON"] = QevAlan::deger(hareket, "FA_ICON");
    yeni["TH_CSS_CLASS"] = QevAlan::deger(hareket, "CSS_CLASS");
    // The direction follows the new movement, so a line can change from exit to entry here.
    const qint64 trCode = QevAlan::tamSayiMetinDahil(hareket, "GIRIS_CIKIS").value_or(0) == 1 ? 1 : 8;
    yeni["TRCODE"] = trCode;
    auto g = m_fis.detayGuncelle(yeni, -1, false, -1, ga);
    if (!co_await std::move(g))
        co_return false; // refused: the cylinder keeps its gas as it was
    const Json seri = QevAlan::deger(satir, "SPECODE2");
    // The old gas is removed before new gas is added, or the cylinder would end up with two gas
    // lines. The GAZ mark in the condition spares the cylinder line, which has the same serial.
    const DbStatus sil = m_siparisDetay.delete_(Json{{"ORDFICHEREF", getSiparisId()},
                                                     {"CLIENTREF", m_cari.get("LOGICALREF")},
                                                     {"SPECODE2", seri},
                                                     {"SPECODE", "GAZ"}});
    if (!sil)
        qWarning().noquote() << "Gaz satırları silinemedi:" << sil.error();
    // Gas comes back only for a movement that leaves the cylinder full; after an empty one the
    // line stands alone.
    if (QevAlan::tamSayiMetinDahil(hareket, "DOLULUK_DURUMU").value_or(0) == 1) {
        Rows kullanimlar = getTupGazKullanimlari(QevAlan::tamSayi(satir, "STOCKREF").value_or(0),
                                                 QevAlan::tamSayi(satir, "UOMREF").value_or(0));
        TupKimlikKartiAraSecenekleri s;
        s.tkkID = QevAlan::tamSayi(satir, "TKK_ID").value_or(-1);
        // The card is needed for its last filled amount. A line without a card id skips the search
        // and so gets no gas line.
        const DbResult<Rows> kartlar = s.tkkID > 0 ? m_tupKimlikKarti.tupKimlikKartiAra(QString(), s) : DbResult<Rows>(Rows{});
        if (kartlar && !kartlar->empty())
            if (auto kart = M_TUP_KIMLIK_KARTI::fromJson(kartlar->front())) {
                // Price type 2 applies in either direction here, except for movements 5 and 11,
                // where the flag turns it into 1.
                auto gaz = detayEkleGaz(std::move(kullanimlar), trCode, 2, *kart, hareketId == 11 || hareketId == 5);
                co_await std::move(gaz);
            }
    }
    co_return true;
}

// The delete counterpart of `listeSatirlari`: both must select the same lines, or clearing would
// remove something other than what the screen lists.
Json FaturaFisIslemleriTupBack::listeKosulu() const
{
    Json k{{"ORDFICHEREF", getSiparisId()}, {"CLIENTREF", m_cari.get("LOGICALREF")}};
    // The filling shares its list with the stock count and the other material slips.
    if (getSiparisId() == -98)
        k["TRCODE"] = dolumTrCode;
    return k;
}

// Removes the cylinder and its gas together, since both carry the serial in SPECODE2.
DbStatus FaturaFisIslemleriTupBack::detaySilTupGaz(const QString &specode2)
{
    Json k = listeKosulu();
    k["SPECODE2"] = toStd(specode2);
    return m_siparisDetay.delete_(k);
}

// Limited to this customer and this module's list, so the working lists of other customers remain.
DbStatus FaturaFisIslemleriTupBack::detaylariTemizle() { return m_siparisDetay.delete_(listeKosulu()); }

// Stores the sale kind of a line in LINENO_, where `alisSatisDepozitoMetni` reads 2 as deposit and
// 3 as sale. The line is read fresh and updated with the price flag on. False means the line was
// not found or the update was refused.
QCoro::Task<bool> FaturaFisIslemleriTupBack::alisSatisTuruDegistir(qint64 pkId, int tur)
{
    BaseRepository::GetAllArgs a;
    a.entity = Json{{"PK_ID", pkId}};
    const DbResult<Rows> r = m_siparisDetay.getAll(a);
    if (!r || r->empty())
        co_return false;
    Json satir = r->front();
    satir["LINENO_"] = tur;
    BllSiparisDetay::GuncelleArgs g;
    g.fiyatGuncelle = true;
    g.cari = m_cari;
    auto guncelle = m_siparisDetay.siparisDetayGuncelle(satir, -1, false, -1, std::move(g));
    co_return co_await std::move(guncelle);
}

// ---- saving --------------------------------------------------------------------------------

QCoro::Task<DbResult<QString>> FaturaFisIslemleriTupBack::tupGazFisKaydet(LINE_DETAILS detaylar, M_CURRENCY_TYPE doviz,
                                                                           qint64 eBelgeTuru, Json baslik,
                                                                           std::optional<Json> sevkHesapCarisi)
{
    using R = DbResult<QString>;
    // Anything but a map is replaced, because the document number is written into it next.
    if (!baslik.is_object())
        baslik = Json::object();
    // One number for both directions: a save with entries and exits writes two slips that share
    // it, and it is also the value returned.
    const QString belgeNo = Ortak::createGuid();
    baslik["BELGE_NO"] = toStd(belgeNo);

    // One direction of the slip: its lines and its own totals.
    auto taraf = [&](const std::vector<M_ORDER_LINE> &satirlar, const char *ek) {
        LINE_DETAILS t;
        t.DETAYLAR = satirlar;
        // The list keeps its totals per direction under suffixed names, and a slip expects them
        // plain: "GENEL_TOPLAM_ALIS" becomes "GENEL_TOPLAM" for the entries.
        for (const char *k : {"ARA_TOPLAM", "TOPLAM", "DOVIZ_GENEL_TOPLAM", "GENEL_TOPLAM", "TOPLAM_EK_VERGI", "TOPLAM_KDV"})
            t.set(k, detaylar.tutar(std::string(k) + ek));
        t.set("TOPLAM_KDV_GROUP", detaylar.get(std::string("TOPLAM_KDV_GROUP") + ek));
        t.set("TOPLAM_ISKONTO", 0.0);
        return t;
    };
    auto pkler = [](const std::vector<M_ORDER_LINE> &satirlar) {
        std::vector<qint64> v;
        for (const M_ORDER_LINE &s : satirlar)
            if (const std::optional<qint64> pk = s.getInt("PK_ID"))
                v.push_back(*pk);
        return v;
    };

    // Declared outside the block so that the follow-up work can run after the transaction has
    // ended.
    std::vector<M_ORDER_FICHE> yazilanlar;
    {
        // The slips of both directions stand or fall together: each error below returns before the
        // commit. The block contains no co_await, so the coroutine is not suspended while the
        // transaction is open.
        QevSqlite::Transaction islem;
        if (!islem.ok())
            co_return R::failure(islem.error());
        struct Yon
        {
            const std::vector<M_ORDER_LINE> *satirlar;
            const char *ek;
            qint64 trCode;
            qint64 dovizTipi;
        };
        // Entries are written first, with trCode 1 and the chosen currency type; exits follow with
        // trCode 8 and type 0.
        const Yon yonler[] = {{&detaylar.GIREN_DETAYLAR, "_ALIS", 1, doviz.getInt("DovizTipi").value_or(0)},
                              {&detaylar.CIKAN_DETAYLAR, "_SATIS", 8, 0}};
        for (const Yon &y : yonler) {
            // A direction without lines gets no slip. If both are empty nothing is written, yet
            // the call still succeeds and returns its number.
            if (y.satirlar->empty())
                continue;
            FaturaFisIslemleriBack::OnaylaArgs o;
            o.parametreler = baslik;
            o.accepteInv = eBelgeTuru;
            // Names the stored lines of this direction, so that the slip can be told apart from
            // the other half of the same working list.
            o.satirPkIdleri = pkler(*y.satirlar);
            o.sevkHesapCarisi = sevkHesapCarisi;
            const DbResult<M_ORDER_FICHE> b =
                m_fis.fisYaz(taraf(*y.satirlar, y.ek), m_cari, 3, y.trCode, y.dovizTipi, false, -1, belgeNo, o);
            if (!b)
                co_return R::failure(b.error());
            // Marks the lines that now belong to the new slip with the shared document number. It
            // runs inside the transaction, so a failure here also gives up the slip.
            const DbStatus bag = QevSqlite::exec("UPDATE M_ORDER_LINE SET SPEC_FIELD3 = ? WHERE ORDFICHEREF = ?",
                                                 {toStd(belgeNo), b->get("PK_ID")});
            if (!bag)
                co_return R::failure(bag.error());
            yazilanlar.push_back(*b);
        }
        const DbStatus bitti = islem.commit();
        if (!bitti)
            co_return R::failure(bitti.error());
    }
    const qint64 cariRef = m_cari.getInt("LOGICALREF").value_or(0);
    // Started after the commit and not awaited: the caller gets its number at once, and the
    // follow-up deals with slips that are really stored.
    for (const M_ORDER_FICHE &b : yazilanlar)
        QevGorev::baslat(FaturaFisIslemleriBack::fisSonrasi(b, cariRef, 3, b.getInt("TRCODE").value_or(0), true));
    co_return belgeNo;
}

QCoro::Task<bool> FaturaFisIslemleriTupBack::tupGazDepoTransferi(qint64 kaynakDepo, qint64 hedefDepo)
{
    auto t = m_depo.depoTransferi(kaynakDepo, hedefDepo, LINE_DETAILS());
    co_return co_await std::move(t);
}

// Turns a refusal code into its text in brackets. An unknown code is shown as a number, such as
// "(7)", and a card without a code as "(-1)".
QString FaturaFisIslemleriTupBack::eklenememeNedeni(const Json &kart)
{
    const qint64 kod = QevAlan::tamSayiMetinDahil(kart, "EKLENEMEME_NEDEN_ID").value_or(-1);
    const Json &liste = Static::staticListe()["NIVRO_EKLENEMEYEN_TUP_BILGILERI"];
    if (liste.is_array())
        for (const Json &r : liste)
            if (QevAlan::tamSayiMetinDahil(r, "ID") == kod)
                return QStringLiteral("(") + QevAlan::duzMetin(r, "DURUM") + QStringLiteral(")");
    return QStringLiteral("(") + QString::number(kod) + QStringLiteral(")");
}

// ---- display -------------------------------------------------------------------------------

#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A circle with an arrow, up or down, outlined or solid.
QIcon okluDaire(bool asagi, bool dolu, const QColor &renk, int boyut)
{
    // Drawn at twice the asked size so that it stays sharp when scaled: a size of 18 gives a 36 by
    // 36 pixmap.
    QPixmap p(boyut * 2, boyut * 2);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal b = boyut * 2;
    // The margin of 8 percent leaves room for half the outline's width, which would otherwise be
    // cut at the edge.
    const QRectF daire(b * 0.08, b * 0.08, b * 0.84, b * 0.84);
    QColor ok = dolu ? QColor(Qt::white) : renk;
    if (dolu) {
        g.setPen(Qt::NoPen);
        g.setBrush(renk);
    } else {
        g.setPen(QPen(renk, b * 0.08));
        g.setBrush(Qt::NoBrush);
    }
    g.drawEllipse(daire);
    g.setPen(QPen(ok, b * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal x = b / 2, ust = b * 0.28, alt = b * 0.72;
    // The y axis grows downwards, so the tip of a down arrow is at the larger value `alt`.
    const qreal uc = asagi ? alt : ust, kuyruk = asagi ? ust : alt;
    // The wings run back from the tip. For a down arrow with b = 40 the tip is at 28.8 and the
    // wings end at 21.6, above it; for an up arrow the sign turns round.
    const qreal kanat = asagi ? -b * 0.18 : b * 0.18;
    g.drawLine(QPointF(x, kuyruk), QPointF(x, uc));
    g.drawLine(QPointF(x, uc), QPointF(x - b * 0.18, uc + kanat));
    g.drawLine(QPointF(x, uc), QPointF(x + b * 0.18, uc + kanat));
    // The painter is closed before the pixmap is copied into the icon.
    g.end();
    return QIcon(p);
}

QString para(double v) { return Ortak::formatMoney(v); }

QLabel *yazi(const char *ad, const QString &metin, const QString &stil = {})
{
    QLabel *l = QwUI::etiket(QString::fromLatin1(ad), metin, stil);
    return l;
}

} // namespace

bool FaturaFisIslemleriTupBack::fiyatGorebilir() const { return Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR"); }

QColor FaturaFisIslemleriTupBack::getColorFromCss(const QString &css)
{
    if (css == QLatin1String("rose-color"))
        return QColor(0xE9, 0x1E, 0x63);
    if (css == QLatin1String("purple-color"))
        return QColor(0x9C, 0x27, 0xB0);
    if (css == QLatin1String("dark-color"))
        return QColor(Qt::black);
    if (css == QLatin1String("danger-color"))
        return QColor(0xF4, 0x43, 0x36);
    if (css == QLatin1String("secondary-color"))
        return QColor(0x4C, 0xAF, 0x50);
    if (css == QLatin1String("warning-color"))
        return QColor(0xFF, 0x57, 0x22);
    // An unknown or missing class gets the theme colour, so a new movement kind still shows up.
    return QwTema::anaRenk();
}

// Translates the icon names stored with the movements into icons this program can draw. The four
// arrow circles are painted here, the others come from the screen icon set.
QIcon FaturaFisIslemleriTupBack::getFAIcon(const QString &ad, const QColor &renk, int boyut)
{
    if (ad == QLatin1String("fa fa-file"))
        return QwEkranIkonu::ikon(QStringLiteral("description"), renk, boyut);
    if (ad == QLatin1String("fa fa-arrow-circle-o-down"))
        return okluDaire(true, false, renk, boyut);
    if (ad == QLatin1String("fa fa-arrow-circle-down"))
        return okluDaire(true, true, renk, boyut);
    if (ad == QLatin1String("fa fa-truck"))
        return QwEkranIkonu::ikon(QStringLiteral("train"), renk, boyut);
    if (ad == QLatin1String("fa fa-arrow-circle-o-up"))
        return okluDaire(false, false, renk, boyut);
    if (ad == QLatin1String("fa fa-stethoscope"))
        return QwEkranIkonu::ikon(QStringLiteral("troubleshoot"), renk, boyut);
    // The solid up arrow is also the answer for names not handled above.
    return okluDaire(false, true, renk, boyut);
}

QString FaturaFisIslemleriTupBack::alisSatisDepozitoMetni(const Json &satir)
{
    // A line without a kind reads as 1, the default kind, which has no text of its own.
    const qint64 tur = QevAlan::tamSayiMetinDahil(satir, "LINENO_").value_or(1);
    if (tur == 2)
        return QStringLiteral("  (Depozito)");
    if (tur == 3)
        return QString::fromUtf8("  (Satış)");
    return QString();
}

QWidget *FaturaFisIslemleriTupBack::getAlisSatisDepozito(const Json &satir)
{
    return yazi("satisTuru", alisSatisDepozitoMetni(satir), QStringLiteral("color:#F44336;font-weight:600;"));
}

// Gives the swipe actions for one side of a row: 1 is delete and detail, 0 is the three sale
// kinds, and another value yields an empty list.
QList<QwSlidableAction> FaturaFisIslemleriTupBack::getActionList(int taraf)
{
    QList<QwSlidableAction> l;
    if (taraf == 1) {
        l.append({QStringLiteral("sil"), Static::getLangData("sil"),
                  QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(0xB7, 0x1C, 0x1C)});
        l.append({QStringLiteral("detay"), QStringLiteral("Detay"), QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white),
                  QColor(0x4C, 0xAF, 0x50)});
    } else if (taraf == 0) {
        l.append({QStringLiteral("varsayilan"), QString::fromUtf8("Varsayılan"),
                  QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), Qt::white), QwTema::anaRenk()});
        l.append({QStringLiteral("depozito"), QStringLiteral("Depozito"),
                  QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(Qt::black)});
        l.append({QStringLiteral("satis"), QString::fromUtf8("Satış"),
                  QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(0xF4, 0x43, 0x36)});
    }
    return l;
}

QWidget *FaturaFisIslemleriTupBack::getTupGazListItem(const QString &tur, const Json &satir, bool icon,
                                                      std::function<void(const Json &)> onTap, bool toplamlar) const
{
    const bool fiyat = fiyatGorebilir();
    const double miktar = QevAlan::ondalikMetinDahil(satir, "AMOUNT").value_or(0);
    const double birimFiyat = QevAlan::ondalikMetinDahil(satir, "PRICE").value_or(0);
    QString miktarMetni = para(miktar) + QLatin1Char(' ') + QevAlan::duzMetin(satir, "UNITLINE_NAME");
    // Users without the price right see the quantity alone; the unit price is left out of the text
    // rather than hidden.
    if (fiyat)
        miktarMetni += QStringLiteral(" X ") + para(birimFiyat);
    const QString toplam = QString::fromUtf8("₺") + para(miktar * birimFiyat);
    // A row total needs both the caller's wish and the price right.
    const bool toplamGoster = toplamlar && fiyat;

    auto *w = new QPushButton;
    w->setObjectName(QStringLiteral("tupSatiri"));
    w->setFlat(true);
    w->setCursor(Qt::PointingHandCursor);
    w->setProperty("satirTuru", tur);
    // As tall as its texts at the row's width (a button alone keeps one line's height).
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(8, 4, 8, 4);
    auto *v = new QVBoxLayout;
    h->addLayout(v, 1);
    const QString ad = QevAlan::duzMetin(satir, "STOCK_NAME");

    if (tur == QLatin1String("GAZ")) {
        h->setContentsMargins(32, 2, 8, 2);
        // Gas without a price stands out in white on black. In that case the labels leave the
        // colour out of their own style, because it would override the white set on the button.
        const bool fiyatsiz = birimFiyat <= 0;
        if (fiyatsiz)
            w->setStyleSheet(QStringLiteral("QPushButton#tupSatiri{background:black;} QLabel{color:white;}"));
        v->addWidget(yazi("satirBasligi", ad, QStringLiteral("font-style:italic;")));
        v->addWidget(yazi("miktarMetni", miktarMetni,
                          fiyatsiz ? QStringLiteral("font-style:italic;") : QStringLiteral("color:#F44336;font-style:italic;")));
        if (toplamGoster)
            h->addWidget(yazi("satirToplami", toplam,
                              fiyatsiz ? QStringLiteral("font-style:italic;")
                                       : QStringLiteral("color:#F44336;font-style:italic;")));
    } else if (tur == QLatin1String("TUP")) {
        auto *ust = new QHBoxLayout;
        if (icon) {
            auto *ik = new QLabel;
            ik->setObjectName(QStringLiteral("hareketIkonu"));
            const QColor c = getColorFromCss(QevAlan::duzMetin(satir, "TH_CSS_CLASS"));
            ik->setPixmap(getFAIcon(QevAlan::duzMetin(satir, "TH_FA_ICON"), c, 18).pixmap(18, 18));
            ust->addWidget(ik);
        }
        ust->addWidget(yazi("satirBasligi", ad + QLatin1Char(' ') + QevAlan::duzMetin(satir, "TH_KISA_KOD"),
                            QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name())));
        if (icon)
            ust->addWidget(getAlisSatisDepozito(satir));
        ust->addStretch(1);
        v->addLayout(ust);
        // This text contains markup, so the serial and the barcode are escaped; a "<" in them
        // would otherwise be read as a tag.
        v->addWidget(yazi("seriMetni",
                          QStringLiteral("<b>Seri / Barkod: </b>") + QevAlan::duzMetin(satir, "SERI_NO_URETICI").toHtmlEscaped()
                              + QStringLiteral(" / ") + QevAlan::duzMetin(satir, "SPECODE2").toHtmlEscaped()));
        v->addWidget(yazi("miktarMetni", miktarMetni));
        if (toplamGoster)
            h->addWidget(yazi("satirToplami", toplam));
    } else {
        auto *ust = new QHBoxLayout;
        auto *ik = new QLabel;
        ik->setObjectName(QStringLiteral("urunIkonu"));
        QPixmap p = QwEkranIkonu::ikon(QStringLiteral("shopping_basket"), QColor(0x9C, 0x27, 0xB0), 18).pixmap(18, 18);
        // The basket is turned upside down for goods coming in, which tells them from goods going
        // out.
        if (QevAlan::tamSayiMetinDahil(satir, "TRCODE") == 1)
            p = p.transformed(QTransform().rotate(180));
        ik->setPixmap(p);
        ust->addWidget(ik);
        ust->addWidget(yazi("satirBasligi", ad));
        ust->addStretch(1);
        v->addLayout(ust);
        v->addWidget(yazi("miktarMetni", miktarMetni));
        if (toplamGoster)
            h->addWidget(yazi("satirToplami", toplam));
    }
    // The labels cover most of the button and would take the mouse events. Letting these through
    // makes a tap on the text count as a tap on the row.
    for (QLabel *l : w->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The handler owns copies of the callback and the row, so it does not depend on the caller's
    // data. Without a callback the row is not connected.
    if (onTap)
        QObject::connect(w, &QPushButton::clicked, w, [onTap, satir] { onTap(satir); });
    return w;
}

QWidget *FaturaFisIslemleriTupBack::getBottomBar(qint64 kaynakDepo, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler,
                                                 std::shared_ptr<const LINE_DETAILS> detaylar,
                                                 std::function<void(std::vector<M_TUP_KIMLIK_KARTI>)> degisti,
                                                 std::optional<qint64> trCode)
{
    // Built without a parent, so the caller must place or delete it. The button handlers capture
    // `this`, which therefore has to outlive the bar.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("tupAltCubuk"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 4, 8, 4);
    // The list is shared with the screen, not copied: a bar is made after every scan.
    if (!detaylar)
        detaylar = std::make_shared<const LINE_DETAILS>();
    int tupSayisi = 0;
    // Counts cylinders only: a full cylinder also has a gas line, which would otherwise double the
    // number.
    for (const M_ORDER_LINE &s : detaylar->DETAYLAR)
        if (s.getText("SPECODE") == "TUP")
            ++tupSayisi;

    auto *bilgi = new QToolButton;
    bilgi->setObjectName(QStringLiteral("eklenenlerButonu"));
    bilgi->setIcon(QwEkranIkonu::ikon(QStringLiteral("info"), QwTema::anaRenk()));
    bilgi->setText(QString::number(tupSayisi));
    bilgi->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bilgi->setToolTip(QStringLiteral("Eklenen Kalemler"));
    bilgi->setAutoRaise(true);
    h->addWidget(bilgi);
    QObject::connect(bilgi, &QToolButton::clicked, bar, [this, detaylar, degisti] {
        // The lambda captures nothing and gets its data as parameters. Captures would live in the
        // temporary lambda object, which is gone once the coroutine resumes, while parameters are
        // kept in the coroutine's frame.
        QevGorev::baslat([](FaturaFisIslemleriTupBack *b, std::shared_ptr<const LINE_DETAILS> d,
                            std::function<void(std::vector<M_TUP_KIMLIK_KARTI>)> cb) -> QCoro::Task<void> {
            const QPointer<QObject> ekran(b->m_context);
            const bool bagli = !ekran.isNull();
            auto p = b->tupKalemleri(4, -1, {}, *d);
            co_await std::move(p);
            // The callback belongs to the screen, so it is called only if the screen is still
            // there or there was none from the start.
            if ((!bagli || ekran) && cb)
                cb({});
        }(this, detaylar, degisti));
    });

    auto *uyari = new QToolButton;
    uyari->setObjectName(QStringLiteral("eklenemeyenlerButonu"));
    uyari->setIcon(QwEkranIkonu::ikon(QStringLiteral("error"), QColor(0xF4, 0x43, 0x36)));
    uyari->setText(QString::number(eklenemeyenler.size()));
    uyari->setStyleSheet(QStringLiteral("color:#F44336;"));
    uyari->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    uyari->setToolTip(QStringLiteral("Eklenemeyen Tüp Kalemleri"));
    uyari->setAutoRaise(true);
    h->addWidget(uyari);
    // The refused cards are copied into the handler. A later change of the screen's list does not
    // reach this button, nor its number, until a new bar is made.
    QObject::connect(uyari, &QToolButton::clicked, bar, [this, kaynakDepo, eklenemeyenler, degisti, trCode] {
        QevGorev::baslat([](FaturaFisIslemleriTupBack *b, qint64 depo, std::vector<M_TUP_KIMLIK_KARTI> e,
                            std::function<void(std::vector<M_TUP_KIMLIK_KARTI>)> cb,
                            std::optional<qint64> tr) -> QCoro::Task<void> {
            const QPointer<QObject> ekran(b->m_context);
            const bool bagli = !ekran.isNull();
            auto p = b->tupKalemleri(1, depo, std::move(e), LINE_DETAILS(), tr);
            std::vector<M_TUP_KIMLIK_KARTI> eklenen = co_await std::move(p);
            // Hands over the cards chosen on the page, so the screen can take them off its refused
            // list, as `eklenenleriCikar` does.
            if ((!bagli || ekran) && cb)
                cb(std::move(eklenen));
        }(this, kaynakDepo, eklenemeyenler, degisti, trCode));
    });
    h->addStretch(1);

    // The grand total appears for customer slips alone and needs the price right as well.
    if (m_modul == QLatin1String("MU") && fiyatGorebilir())
        h->addWidget(yazi("genelToplam", QString::fromUtf8("₺ ") + para(detaylar->tutar("GENEL_TOPLAM")),
                          QStringLiteral("color:#FF5722;font-size:16pt;font-weight:bold;")));
    h->addWidget(yazi("ayracMetni", QStringLiteral("  |")));
    auto *sil = new QToolButton;
    sil->setObjectName(QStringLiteral("temizleButonu"));
    sil->setIcon(QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36)));
    sil->setToolTip(QStringLiteral("Tüm detayları temizle"));
    sil->setAutoRaise(true);
    h->addWidget(sil);
    QObject::connect(sil, &QToolButton::clicked, bar, [this, degisti] {
        QevGorev::baslat([](FaturaFisIslemleriTupBack *b,
                            std::function<void(std::vector<M_TUP_KIMLIK_KARTI>)> cb) -> QCoro::Task<void> {
            const QPointer<QObject> ekran(b->m_context);
            const bool bagli = !ekran.isNull();
            auto soru = b->m_dialogs->showAlert(b->m_context, QString::fromUtf8("Uyarı"),
                                                QString::fromUtf8("Tüm detaylar temizlenecektir.\r\nOnaylıyor musunuz?"),
                                                true);
            const bool evet = co_await std::move(soru);
            // Both a refusal and a closed screen end here, before `b` is used again for the
            // delete.
            if ((bagli && !ekran) || !evet)
                co_return;
            const DbStatus d = b->detaylariTemizle();
            if (!d)
                qWarning().noquote() << "Tüp listesi temizlenemedi:" << d.error();
            if (cb)
                cb({});
        }(this, degisti));
    });
    return bar;
}

// Reads the movement kinds of this module for the legend; a failed read gives an empty legend
// instead of an error.
Rows FaturaFisIslemleriTupBack::kisaltmalar() const
{
    const DbResult<Rows> r = m_tupKimlikKarti.getSabitTupHareketler(Json{{"MODUL_KODU", toStd(m_modul)}});
    return r ? *r : Rows{};
}

QCoro::Task<void> FaturaFisIslemleriTupBack::kisaltmaDetaylari()
{
    auto *sayfa = new QWidget;
    sayfa->setObjectName(QStringLiteral("KisaltmalarPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(sayfa);
    v->addWidget(QwUI::baslikCubugu(QString::fromUtf8("Kısaltmalar")));
    for (const Json &t : kisaltmalar()) {
        // The legend takes icon and colour through the same two functions as the list rows, so the
        // signs match.
        const QColor c = getColorFromCss(QevAlan::duzMetin(t, "CSS_CLASS"));
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("kisaltmaSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(12, 6, 12, 6);
        auto *ik = new QLabel;
        ik->setPixmap(getFAIcon(QevAlan::duzMetin(t, "FA_ICON"), c, 20).pixmap(20, 20));
        h->addWidget(ik);
        auto *metinler = new QVBoxLayout;
        metinler->addWidget(yazi("kisaltmaAdi", QevAlan::duzMetin(t, "ADI"),
                                 QStringLiteral("color:%1;font-weight:600;").arg(c.name())));
        metinler->addWidget(yazi("kisaltmaKodu", QevAlan::duzMetin(t, "KISA_KOD")));
        h->addLayout(metinler, 1);
        v->addWidget(satir);
        v->addWidget(QwUI::ayrac());
    }
    v->addStretch(1);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"));
    kapat->setObjectName(QStringLiteral("kapatButonu"));
    QObject::connect(kapat, &QPushButton::clicked, sayfa, [sayfa] {
        // The route is looked up at click time, because the page is put into its modal after this
        // handler is connected. Without a route the click does nothing.
        if (QwModalRoute *r = QwModalRoute::of(sayfa))
            r->kapat(Json());
    });
    v->addWidget(kapat);
    auto modal = m_dialogs->showPageInModal(m_context, sayfa);
    co_await std::move(modal);
}

// Keeps one entry per card id. Scanning the same refused card again replaces its reason and leaves
// its place in the list, so the latest reason is the one shown.
void FaturaFisIslemleriTupBack::eklenemeyenlereEkle(std::vector<M_TUP_KIMLIK_KARTI> &liste, M_TUP_KIMLIK_KARTI kart,
                                                    int neden)
{
    for (M_TUP_KIMLIK_KARTI &k : liste)
        if (k.getInt("ID") == kart.getInt("ID")) {
            k.set("EKLENEMEME_NEDEN_ID", neden);
            return;
        }
    kart.set("EKLENEMEME_NEDEN_ID", neden);
    liste.push_back(std::move(kart));
}

// Drops the cards that were added meanwhile, matched by id. The remaining ones keep their order
// and their stored reasons.
void FaturaFisIslemleriTupBack::eklenenleriCikar(std::vector<M_TUP_KIMLIK_KARTI> &liste,
                                                 const std::vector<M_TUP_KIMLIK_KARTI> &eklenenler)
{
    // The kept cards are moved to a new vector, which then replaces the old one, so nothing is
    // erased while the loop is running.
    std::vector<M_TUP_KIMLIK_KARTI> kalan;
    for (M_TUP_KIMLIK_KARTI &k : liste) {
        bool eklendi = false;
        for (const M_TUP_KIMLIK_KARTI &e : eklenenler)
            eklendi = eklendi || e.getInt("ID") == k.getInt("ID");
        if (!eklendi)
            kalan.push_back(std::move(k));
    }
    liste = std::move(kalan);
}
