#include "artimliindirme.h"

#include "classes/baserepository.h"
#include "classes/bellekayari.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsqlite.h"
#include "classes/rowsource.h"
#include "classes/trigramindeksi.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>
#include <qcorotimer.h>
#include <sqlite3.h>
#include <type_traits>
#include <unordered_set>

using namespace std::chrono_literals;

namespace {

using Imlec = QevHttpYuku::Imlec;

QString q(const std::string &s) { return QString::fromStdString(s); }

// One list of the reply: its walk, its keys in list order and their acknowledgement text.
struct Liste
{
    std::string ad;
    std::unique_ptr<Imlec> imlec;
    std::vector<qint64> anahtarlar;
    // The text keys of the rows that carry one (a list of a text-keyed entity).
    std::vector<std::string> metinAnahtarlar;
    std::string onayMetni;
    QString hata;
};

struct VarlikVerisi
{
    std::shared_ptr<Liste> guncellenen;
    std::shared_ptr<Liste> entegreOlmayan;
    std::vector<char> kayitli; // per not-integrated row: stored before this download
};

// Locates the list, indexes it, checks every row and collects its keys (off the screen
// thread, one worker per list). The decoder left the rows of the lists unchecked, so
// this is where a broken reply is found: before any table is touched.
std::shared_ptr<Liste> listeyiHazirla(std::shared_ptr<const QevHttpYuku> yuk,
                                      std::shared_ptr<const std::vector<QevHttpYuku::Girdi>> girdiler, std::string ad,
                                      std::string anahtar, std::string metinAnahtar, OnayBicimi bicim,
                                      bool eksikBos)
{
    auto liste = std::make_shared<Liste>();
    liste->ad = ad;
    auto hataVer = [&](QString h) {
        liste->hata = std::move(h);
        liste->imlec.reset();
        return liste;
    };
    auto girdi = std::find_if(girdiler->begin(), girdiler->end(), [&](const auto &g) { return g.ad == ad; });
    if (girdi == girdiler->end()) {
        if (!eksikBos)
            return hataVer(QStringLiteral("yanıtta %1 listesi yok").arg(q(ad)));
        liste->onayMetni = bicim == OnayBicimi::Virgullu ? std::string() : std::string("[]");
        return liste; // no walk: nothing to write
    }
    if (girdi->tur != QevHttpYuku::Deger::Tur::Liste)
        return hataVer(QStringLiteral("yanıttaki %1 bir liste değil").arg(q(ad)));
    QString hata;
    std::optional<std::string> metin;
    liste->imlec = Imlec::ac(yuk, *girdi, &hata);
    if (!liste->imlec)
        return hataVer(QStringLiteral("%1: %2").arg(q(ad), hata));
    Imlec &imlec = *liste->imlec;
    while (imlec.sonraki()) {
        const qint64 sira = imlec.sira() + 1;
        if (imlec.tur() != QevHttpYuku::Deger::Tur::Harita)
            return hataVer(QStringLiteral("%1 listesinin %2. satırı bir harita değil").arg(q(ad)).arg(sira));
        const std::optional<qint64> k = metinAnahtar.empty()
            ? imlec.denetleVeTamsayiAlan(anahtar, &hata)
            : imlec.denetleVeTamsayiAlan(anahtar, &hata, metinAnahtar, &metin);
        if (!hata.isEmpty())
            return hataVer(QStringLiteral("%1 listesinin %2. satırı: %3").arg(q(ad)).arg(sira).arg(hata));
        if (!k)
            return hataVer(
                QStringLiteral("%1 listesinin %2. satırında tamsayı %3 yok").arg(q(ad)).arg(sira).arg(q(anahtar)));
        liste->anahtarlar.push_back(*k);
        if (metin)
            liste->metinAnahtarlar.push_back(std::move(*metin));
    }
    if (!imlec.hata().isEmpty())
        return hataVer(QStringLiteral("%1: %2").arg(q(ad), imlec.hata()));
    if (!imlec.basaDon())
        return hataVer(QStringLiteral("%1: %2").arg(q(ad), imlec.hata()));
    liste->onayMetni = bicim == OnayBicimi::Virgullu ? ArtimliIndirme::virgulluListe(liste->anahtarlar)
                                                     : ArtimliIndirme::anahtarListesi(liste->anahtarlar);
    return liste;
}

struct GirdiSonucu
{
    std::shared_ptr<const std::vector<QevHttpYuku::Girdi>> girdiler;
    QString hata;
};

// Where the lists of the payload lie (found by the decoder; otherwise indexed here).
GirdiSonucu girdileriBul(std::shared_ptr<const QevHttpYuku> yuk)
{
    GirdiSonucu s;
    auto girdiler = yuk->girdiler(QevHttpYuku::Alan::SonucJSON, &s.hata);
    if (girdiler)
        s.girdiler = std::make_shared<const std::vector<QevHttpYuku::Girdi>>(std::move(*girdiler));
    return s;
}

// Takes the last references to what it is given, drops them where it runs, and gives
// what they held back to the system (the heap is otherwise kept for the next passes).
void birak(std::vector<VarlikVerisi> veriler, std::shared_ptr<const QevHttpYuku> yuk)
{
    veriler.clear();
    yuk.reset();
    BellekAyari::geriVer();
}

template <class T>
QCoro::Task<T> bekle(QFuture<T> is)
{
    T sonuc = co_await is;
    co_return sonuc;
}

DbValue dbDegeri(const QevHttpYuku::Deger &d)
{
    using Tur = QevHttpYuku::Deger::Tur;
    switch (d.tur) {
    case Tur::Null: return DbValue::null();
    case Tur::Mantiksal: return DbValue::integer(d.mantiksal ? 1 : 0);
    case Tur::Tamsayi: return DbValue::integer(d.tamsayi);
    case Tur::Gercek: return DbValue::real(d.gercek);
    case Tur::Metin: return DbValue::text(d.metin);
    case Tur::Liste:
    case Tur::Harita: return DbValue::unstorable();
    }
    return DbValue::null();
}

// The rows of a list walk, field by field; rows marked in `atla` are passed over.
class ImlecKaynagi final : public RowSource
{
public:
    ImlecKaynagi(Imlec &imlec, const std::vector<char> *atla) : m_imlec(imlec), m_atla(atla) {}

    bool next(RowSink &sink) override
    {
        while (m_imlec.sonraki()) {
            if (m_atla && (*m_atla)[size_t(m_imlec.sira())])
                continue;
            const QString h = m_imlec.alanlariOku(m_alanlar);
            if (!h.isEmpty()) {
                m_hata = h;
                return false;
            }
            for (const auto &a : m_alanlar)
                sink.field(a.ad, dbDegeri(a.deger));
            return true;
        }
        if (!m_imlec.hata().isEmpty())
            m_hata = m_imlec.hata();
        return false;
    }
    QString error() const override { return m_hata; }

private:
    Imlec &m_imlec;
    const std::vector<char> *m_atla;
    std::vector<Imlec::AlanDegeri> m_alanlar;
    QString m_hata;
};

// The download's transaction, kept across the turns of the event loop between slices.
class DilimliIslem
{
public:
    DbStatus basla()
    {
        m_db = QevSqlite::handle();
        m_tx = std::make_unique<QevSqlite::Transaction>();
        if (!m_tx->ok())
            return DbStatus::failure(m_tx->error());
        m_bitis = std::chrono::steady_clock::now() + ArtimliIndirme::dilim();
        return {};
    }

    // The slice's time is up (looked at every few rows).
    bool doldu()
    {
        if (++m_sayac % 16)
            return false;
        return suresiDoldu();
    }
    bool suresiDoldu() const { return std::chrono::steady_clock::now() >= m_bitis; }

    // Lets the event loop run. Whatever another part of the program wrote meanwhile
    // went into this transaction: it is committed now, so no later failure undoes it.
    QCoro::Task<DbStatus> ver()
    {
        const sqlite3_int64 once = sqlite3_total_changes64(m_db);
        co_await QCoro::sleepFor(0ms);
        if (QevSqlite::handle() != m_db || !m_db)
            co_return DbStatus::failure(QStringLiteral("veritabanı indirme sırasında kapandı"));
        if (sqlite3_get_autocommit(m_db))
            co_return DbStatus::failure(QStringLiteral("indirmenin işlemi indirme sırasında geri alındı"));
        if (sqlite3_total_changes64(m_db) != once) {
            if (DbStatus s = m_tx->commit(); !s)
                co_return s;
            m_tx = std::make_unique<QevSqlite::Transaction>();
            if (!m_tx->ok())
                co_return DbStatus::failure(m_tx->error());
        }
        m_bitis = std::chrono::steady_clock::now() + ArtimliIndirme::dilim();
        co_return DbStatus();
    }

    // Commits in a worker while the event loop runs: the commit of a first download
    // writes hundreds of megabytes to the disk. The connection is serialised, so a
    // statement that another part of the program runs meanwhile waits for the commit
    // and then runs after it, on its own.
    QCoro::Task<DbStatus> bitir()
    {
        QFuture<DbStatus> is = QtConcurrent::run(&QevSqlite::Transaction::commit, m_tx.get());
        DbStatus s = co_await bekle(is);
        if (QevSqlite::handle() != m_db || !m_db)
            co_return DbStatus::failure(QStringLiteral("veritabanı indirme sırasında kapandı"));
        co_return s;
    }

private:
    sqlite3 *m_db = nullptr;
    std::unique_ptr<QevSqlite::Transaction> m_tx;
    std::chrono::steady_clock::time_point m_bitis;
    unsigned m_sayac = 0;
};

// One download of this kind at a time.
bool &mesgul()
{
    static bool b = false;
    return b;
}

struct KilitTutucu
{
    bool tutuyor = false;
    ~KilitTutucu()
    {
        if (tutuyor)
            mesgul() = false;
    }
};

// " FROM <table> WHERE <key> IN (?,...)" with `adet` marks.
std::string anahtarKosulu(const std::string &tablo, const std::string &anahtar, size_t adet)
{
    std::string sql = " FROM " + QevSqlite::quoteName(tablo) + " WHERE " + QevSqlite::quoteName(anahtar) + " IN (";
    for (size_t i = 0; i < adet; ++i)
        sql += i ? ",?" : "?";
    return sql + ")";
}

// Which of the keys are stored: one query per chunk of keys, the keys bound.
DbStatus kayitlilariBul(const std::string &tablo, const std::string &anahtar, const std::vector<qint64> &anahtarlar,
                        size_t bas, size_t son, std::unordered_set<qint64> &bulunan)
{
    QevSqlite::Statement st("SELECT " + QevSqlite::quoteName(anahtar) + anahtarKosulu(tablo, anahtar, son - bas));
    if (!st.ok())
        return DbStatus::failure(st.error());
    int p = 1;
    for (size_t i = bas; i < son; ++i)
        sqlite3_bind_int64(st.get(), p++, anahtarlar[i]);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(st.get(), 0) == SQLITE_INTEGER)
            bulunan.insert(sqlite3_column_int64(st.get(), 0));
    }
    if (rc != SQLITE_DONE)
        return DbStatus::failure(QevSqlite::lastError());
    return {};
}

// Deletes the stored rows whose key is one of the keys from `bas` to `son` (bound).
template <class T>
DbStatus kayitlilariSil(const std::string &tablo, const std::string &anahtar, const std::vector<T> &anahtarlar,
                        size_t bas, size_t son)
{
    QevSqlite::Statement st("DELETE" + anahtarKosulu(tablo, anahtar, son - bas));
    if (!st.ok())
        return DbStatus::failure(st.error());
    int p = 1;
    for (size_t i = bas; i < son; ++i) {
        if constexpr (std::is_same_v<T, qint64>)
            sqlite3_bind_int64(st.get(), p++, anahtarlar[i]);
        else
            sqlite3_bind_text(st.get(), p++, anahtarlar[i].data(), int(anahtarlar[i].size()), SQLITE_STATIC);
    }
    if (sqlite3_step(st.get()) != SQLITE_DONE)
        return DbStatus::failure(QevSqlite::lastError());
    return {};
}

} // namespace

namespace {
std::chrono::milliseconds &dilimSuresi()
{
    static std::chrono::milliseconds s{25};
    return s;
}
} // namespace

std::chrono::milliseconds ArtimliIndirme::dilim() { return dilimSuresi(); }
void ArtimliIndirme::setDilim(std::chrono::milliseconds sure) { dilimSuresi() = sure; }

std::string ArtimliIndirme::anahtarListesi(const std::vector<qint64> &anahtarlar)
{
    std::string s;
    s.reserve(anahtarlar.size() * 8 + 2);
    s += '[';
    for (size_t i = 0; i < anahtarlar.size(); ++i) {
        if (i)
            s += ',';
        s += std::to_string(anahtarlar[i]);
    }
    s += ']';
    return s;
}

std::string ArtimliIndirme::virgulluListe(const std::vector<qint64> &anahtarlar)
{
    std::string s = anahtarListesi(anahtarlar);
    return s.substr(1, s.size() - 2);
}

QCoro::Task<DbResult<Json>> ArtimliIndirme::isle(IslemSonucu yanit, std::vector<ArtimliVarlik> varliklar,
                                                 OnayBicimi bicim)
{
    using R = DbResult<Json>;
    std::shared_ptr<const QevHttpYuku> yuk = yanit.yuk;
    if (!yuk)
        co_return R::failure(QStringLiteral("yanıtta veri yok"));

    // 1. Lists and keys, off the screen thread: every list in a worker of its own.
    // (The futures are named: a temporary in an awaited expression is built wrongly by
    // the compiler.)
    QFuture<GirdiSonucu> girdiIsi = QtConcurrent::run(girdileriBul, yuk);
    GirdiSonucu girdiSonucu = co_await bekle(girdiIsi);
    if (!girdiSonucu.girdiler)
        co_return R::failure(QStringLiteral("SonucJSON okunamadı: %1").arg(girdiSonucu.hata));
    std::vector<QFuture<std::shared_ptr<Liste>>> isler;
    for (const ArtimliVarlik &v : varliklar) {
        // Integer keys are looked up (or deleted) by the acknowledged values themselves;
        // text keys are only deleted.
        if (v.metinAnahtar ? !v.yenile : v.onaylanan() != v.anahtar)
            co_return R::failure(QStringLiteral("%1: unsupported key of the download").arg(q(v.tablo)));
        // The text keys are needed of the not-integrated list only (its stored rows go).
        isler.push_back(QtConcurrent::run(listeyiHazirla, yuk, girdiSonucu.girdiler, v.guncellenenListe,
                                          v.onaylanan(), std::string(), bicim, v.eksikListeBos));
        isler.push_back(QtConcurrent::run(listeyiHazirla, yuk, girdiSonucu.girdiler, v.entegreOlmayanListe,
                                          v.onaylanan(), v.metinAnahtar ? v.anahtar : std::string(), bicim,
                                          v.eksikListeBos));
    }
    std::vector<VarlikVerisi> veriler(varliklar.size());
    QString ilkHata;
    for (size_t i = 0; i < isler.size(); ++i) {
        QFuture<std::shared_ptr<Liste>> is = isler[i];
        std::shared_ptr<Liste> liste = co_await bekle(is);
        if (ilkHata.isEmpty() && !liste->hata.isEmpty())
            ilkHata = liste->hata;
        VarlikVerisi &veri = veriler[i / 2];
        (i % 2 == 0 ? veri.guncellenen : veri.entegreOlmayan) = std::move(liste);
    }
    isler.clear(); // a future keeps its result: the lists are held by `veriler` alone
    if (!ilkHata.isEmpty())
        co_return R::failure(ilkHata);
    for (VarlikVerisi &veri : veriler)
        veri.kayitli.assign(veri.entegreOlmayan->anahtarlar.size(), 0);

    KilitTutucu kilit;
    while (mesgul())
        co_await QCoro::sleepFor(5ms);
    mesgul() = true;
    kilit.tutuyor = true;

    DilimliIslem islem;
    if (DbStatus s = islem.basla(); !s)
        co_return R::failure(s.error());

    // 2. Which not-integrated rows are stored already (or, where they are replaced, the
    // stored ones deleted).
    for (size_t i = 0; i < varliklar.size(); ++i) {
        const ArtimliVarlik &v = varliklar[i];
        VarlikVerisi &veri = veriler[i];
        const BaseRepository depo(v.tablo);
        auto var = depo.getTableCheck();
        if (!var)
            co_return R::failure(var.error());
        if (!*var)
            continue; // nothing is stored in a table that does not exist
        auto sutunlar = depo.getTableColumns();
        if (!sutunlar)
            co_return R::failure(sutunlar.error());
        if (std::find(sutunlar->begin(), sutunlar->end(), v.anahtar) == sutunlar->end())
            co_return R::failure(QStringLiteral("%1 is no column of %2").arg(q(v.anahtar), q(v.tablo)));
        if (v.yenile) {
            const Liste &liste = *veri.entegreOlmayan;
            const size_t adet = v.metinAnahtar ? liste.metinAnahtarlar.size() : liste.anahtarlar.size();
            for (size_t bas = 0; bas < adet; bas += size_t(aramaParcasi)) {
                const size_t son = std::min(adet, bas + size_t(aramaParcasi));
                const DbStatus s = v.metinAnahtar ? kayitlilariSil(v.tablo, v.anahtar, liste.metinAnahtarlar, bas, son)
                                                  : kayitlilariSil(v.tablo, v.anahtar, liste.anahtarlar, bas, son);
                if (!s)
                    co_return R::failure(s.error());
                if (islem.doldu()) {
                    DbStatus d = co_await islem.ver();
                    if (!d)
                        co_return R::failure(d.error());
                }
            }
            continue;
        }
        const std::vector<qint64> &anahtarlar = veri.entegreOlmayan->anahtarlar;
        std::unordered_set<qint64> bulunan;
        for (size_t bas = 0; bas < anahtarlar.size(); bas += size_t(aramaParcasi)) {
            const size_t son = std::min(anahtarlar.size(), bas + size_t(aramaParcasi));
            if (DbStatus s = kayitlilariBul(v.tablo, v.anahtar, anahtarlar, bas, son, bulunan); !s)
                co_return R::failure(s.error());
            if (islem.doldu()) {
                DbStatus s = co_await islem.ver();
                if (!s)
                    co_return R::failure(s.error());
            }
        }
        if (!bulunan.empty())
            for (size_t k = 0; k < anahtarlar.size(); ++k)
                veri.kayitli[k] = bulunan.count(anahtarlar[k]) ? 1 : 0;
    }

    // 3. Every update, then every insert.
    for (int islemTuru : {2, 1}) {
        for (size_t i = 0; i < varliklar.size(); ++i) {
            const ArtimliVarlik &v = varliklar[i];
            VarlikVerisi &veri = veriler[i];
            const BaseRepository depo(v.tablo);
            auto oturum = depo.bulkSession(islemTuru, v.anahtar);
            if (!oturum)
                co_return R::failure(oturum.error());
            if (!*oturum)
                continue; // the table does not exist: nothing to write
            Liste &liste = islemTuru == 2 ? *veri.guncellenen : *veri.entegreOlmayan;
            if (!liste.imlec)
                continue; // a missing list taken as empty
            ImlecKaynagi kaynak(*liste.imlec, islemTuru == 1 ? &veri.kayitli : nullptr);
            for (;;) {
                auto bitti = (*oturum)->yaz(kaynak, [&islem] { return islem.doldu(); });
                if (!bitti)
                    co_return R::failure(QStringLiteral("%1: %2").arg(q(liste.ad), bitti.error()));
                if (*bitti)
                    break;
                DbStatus s = co_await islem.ver();
                if (!s)
                    co_return R::failure(s.error());
            }
        }
    }
    // 4. The search indexes take the rows written, a few thousand at a time, in the same
    // transaction. One that cannot is left to take them before the next search.
    for (;;) {
        const DbResult<bool> kalan = TrigramIndeksi::hepsiniGuncelle(dizinParcasi);
        if (!kalan) {
            qWarning().noquote() << "Arama dizinleri güncellenemedi:" << kalan.error();
            break;
        }
        if (!*kalan)
            break;
        if (islem.suresiDoldu()) {
            DbStatus s = co_await islem.ver();
            if (!s)
                co_return R::failure(s.error());
        }
    }
    DbStatus kayit = co_await islem.bitir();
    if (!kayit)
        co_return R::failure(kayit.error());

    Json form = Json::object();
    for (size_t i = 0; i < varliklar.size(); ++i) {
        form[varliklar[i].eklenenAlani] = std::move(veriler[i].entegreOlmayan->onayMetni);
        form[varliklar[i].guncellenenAlani] = std::move(veriler[i].guncellenen->onayMetni);
    }
    // The reply and the indexes of its lists are let go in a worker: giving hundreds of
    // megabytes back to the system takes longer than the window may wait.
    yanit.yuk.reset();
    (void)QtConcurrent::run(birak, std::move(veriler), std::move(yuk));
    co_return form;
}

namespace {
struct OverlayKapatici
{
    std::shared_ptr<QevDialogService::Yukleniyor> overlay;
    ~OverlayKapatici()
    {
        if (overlay)
            overlay->kapat();
    }
};
} // namespace

QCoro::Task<DbStatus> ArtimliIndirme::indir(ArtimliIndirmeIstegi istek, ArtimliIndirmeSecenekleri secenekler,
                                            QevDialogService *dialogs)
{
    OverlayKapatici kapatici;
    if (secenekler.showLoading && dialogs)
        kapatici.overlay = dialogs->showLoading(secenekler.context);

    // The call's own client: the class that started it may be dropped meanwhile.
    QevHttp http;
    IslemSonucu yanit;
    if (istek.post) {
        QevHttp::PostSecenekleri s;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        auto t = http.httpPost(istek.yol, istek.form, s);
        yanit = co_await std::move(t);
    } else {
        QevHttp::GetSecenekleri s;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        auto t = http.httpGet(istek.yol, s);
        yanit = co_await std::move(t);
    }
    // A failed call (code 99) stores and acknowledges nothing; unlike what it did once,
    // it is now reported as a failure, so that a synchronisation run stops here.
    if (!yanit.Sonuc || *yanit.Sonuc == 99)
        co_return DbStatus::failure(QStringLiteral("%1: sunucudan alınamadı").arg(istek.yol));
    // Where only code 1 is stored, another answer of the server is no failure of the call.
    if (istek.sadeceKod1 && *yanit.Sonuc != 1)
        co_return DbStatus();
    if (istek.once) {
        auto t = istek.once();
        co_await std::move(t);
    }

    DbResult<Json> form = co_await isle(std::move(yanit), istek.varliklar, istek.onayBicimi);
    if (!form) {
        qWarning().noquote() << "indirme" << istek.yol << "kaydedilemedi:" << form.error();
        co_return DbStatus::failure(form.error());
    }
    // The acknowledgement of a first download lists every key taken in (hundreds of
    // thousands): its form of megabytes is encoded in a worker, as encoding it here held
    // the window for a tenth of a second just as the download ended.
    QFuture<QByteArray> kodlama = QtConcurrent::run([alanlar = std::move(*form)] { return QevHttp::formGovdesi(alanlar); });
    QByteArray govde = co_await bekle(kodlama);
    auto onay = http.httpPostGovde(istek.onayYolu, std::move(govde));
    const IslemSonucu onayCevabi = co_await std::move(onay);
    // An acknowledgement the server did not take leaves its records to come again; the
    // run stops here and says so, as for a failed download.
    if (!onayCevabi.Sonuc || *onayCevabi.Sonuc == 99)
        co_return DbStatus::failure(QStringLiteral("%1: alınan kayıtlar sunucuya bildirilemedi").arg(istek.onayYolu));
    co_return DbStatus();
}
