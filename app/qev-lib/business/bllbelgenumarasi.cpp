#include "bllbelgenumarasi.h"

#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/qevalan.h"
#include "models/m_collection_payment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string_view>

namespace {

// One server question raced against its time limit: whichever comes first wakes the
// waiter; a reply that comes later is dropped.
struct SureliYanit
{
    std::optional<IslemSonucu> sonuc;
    bool bitti = false;
    std::coroutine_handle<> bekleyen;

    void bitir()
    {
        if (bitti)
            return;
        bitti = true;
        if (auto h = std::exchange(bekleyen, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), [h] { h.resume(); });
    }
};

struct SureliBekleyici
{
    std::shared_ptr<SureliYanit> d;
    bool await_ready() const noexcept { return d->bitti; }
    void await_suspend(std::coroutine_handle<> h) noexcept { d->bekleyen = h; }
    std::optional<IslemSonucu> await_resume() { return std::move(d->sonuc); }
};

QCoro::Task<void> yanitiAl(std::shared_ptr<SureliYanit> d, QCoro::Task<IslemSonucu> istek)
{
    IslemSonucu yanit = co_await std::move(istek);
    if (d->bitti)
        co_return; // too late: the local series was used
    d->sonuc = std::move(yanit);
    d->bitir();
}

} // namespace

BllBelgeNumarasi::BllBelgeNumarasi() : BaseRepository("M_DOC_NUMBER") {}

int BllBelgeNumarasi::tahsilatTuru(int trCode)
{
    switch (trCode) {
    case 2: return 0;
    case 61: return 2;
    case 62: return 3;
    case 70: return 4;
    default: return 1;
    }
}

QString BllBelgeNumarasi::sifirEkle(int adet) { return adet > 0 ? QString(adet, QLatin1Char('0')) : QString(); }

QString BllBelgeNumarasi::onIzlemeOlustur(const M_DOC_NUMBER &seri, bool seriDahil)
{
    const QString onEk = toQString(seri.getText("DOC_SERI").value_or(std::string()));
    const auto sayac = seri.getInt("DOC_NUMBER");
    if (!sayac)
        return seriDahil ? onEk : QString();
    const QString numara = seri.belgeNumarasi();
    return seriDahil ? numara : numara.mid(onEk.size());
}

DbResult<Rows> BllBelgeNumarasi::seriler(int docType, int trCode) const
{
    if (trCode > 0)
        return getAllWithSpecificQuery("DOC_TYPE = ? AND OP_TYPE IN (?, -1) ORDER BY PK_ID DESC", {docType, trCode});
    return getAllWithSpecificQuery("DOC_TYPE = ? ORDER BY PK_ID DESC", {docType});
}

std::vector<M_DOC_NUMBER> BllBelgeNumarasi::getLocalBelgeNumarasi(int docType, int trCode)
{
    std::vector<M_DOC_NUMBER> sonuc;
    const DbResult<Rows> satirlar = seriler(docType, trCode);
    if (!satirlar)
        qWarning().noquote() << "Belge numarası serileri okunamadı:" << satirlar.error();
    else
        for (const Json &satir : *satirlar) {
            if (auto kayit = M_DOC_NUMBER::fromJson(satir))
                sonuc.push_back(*kayit);
            else
                qWarning().noquote() << "Belge numarası serisi okunamadı:" << kayit.error();
        }
    if (sonuc.empty()) {
        const QString sonraki = arttirilmisNumaraGetir(QString(), docType, trCode, -1);
        sonuc.push_back(*M_DOC_NUMBER::fromJson(Json{{"DOC_SERI", toStd(sonraki)}}));
    }
    return sonuc;
}

QString BllBelgeNumarasi::getLocalNumaraOlustur(int docType, int trCode)
{
    return onIzlemeOlustur(getLocalBelgeNumarasi(docType, trCode).front());
}

BllBelgeNumarasi::NumaraKosulu BllBelgeNumarasi::numaraKosulu(int docType, int trCode, int accepteInv) const
{
    NumaraKosulu k;
    if (docType == 4) {
        k.tablo = QevSqlite::quoteName(M_COLLECTION_PAYMENT::schema().tableName());
        k.kolon = "FICHE_NO";
        k.anaKolon = "M_TYPE";
        k.anaDeger = tahsilatTuru(trCode);
        k.kosul = "M_TYPE = ?";
        k.degerler.push_back(k.anaDeger);
        k.dizinli = true;
        return k;
    }
    k.tablo = QevSqlite::quoteName(m_siparisBaslik.tableName());
    k.kolon = "FICHENO";
    k.anaKolon = "TRCODE";
    if (trCode <= 0) {
        k.kosul = "TRCODE = TRCODE"; // every code: no index starts with it
    } else {
        k.kosul = "TRCODE = ?";
        k.degerler.push_back(trCode);
        k.anaDeger = trCode;
        k.dizinli = true;
    }
    if (trCode != 7 && docType != 1) {
        k.kosul += " AND (ACCEPTEINV = ? OR ACCEPTEINV IS NULL)";
        k.degerler.push_back(accepteInv);
    }
    return k;
}

namespace {

// The number's next one, as `Ortak::setStringNumber` counts it, on its UTF-8 bytes (a digit
// is one byte there, and no byte of another character is one); false when it wraps round
// (all its digits were 9) or holds no digit, so it is not after the number.
bool belgeNumarasiIlerlet(std::string &numara)
{
    for (auto i = numara.size(); i-- > 0;) {
        char &c = numara[i];
        if (c < '0' || c > '9')
            continue;
        if (c != '9') {
            ++c;
            return true;
        }
        c = '0';
    }
    return false;
}

bool belgeNumarasiBagla(sqlite3_stmt *st, const DbParams &degerler)
{
    QString hata;
    for (size_t i = 0; i < degerler.size(); ++i)
        if (!QevSqlite::bindJson(st, int(i + 1), degerler[i], &hata))
            return false;
    return true;
}

// Moves `numara` past the stored numbers at or after it, read in order from `st` (bound,
// not yet stepped): while the next stored one is the number itself, the number moves on.
// Nothing when the statement fails or the number would wrap round.
std::optional<std::string> belgeNumarasiSiradakiBos(sqlite3_stmt *st, std::string numara)
{
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) {
        const auto *m = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        const std::string_view kayitli(m ? m : "", size_t(sqlite3_column_bytes(st, 0)));
        if (kayitli < numara) {
            rc = sqlite3_step(st);
            continue;
        }
        if (kayitli != numara)
            return numara; // free
        if (!belgeNumarasiIlerlet(numara))
            return std::nullopt;
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return numara;
}

} // namespace

std::optional<QString> BllBelgeNumarasi::dizindenArttir(const QString &aday, const NumaraKosulu &k, bool sunucudanVerilen) const
{
    if (!k.dizinli)
        return std::nullopt;
    const std::string &t = k.tablo;
    const std::string sirali = "SELECT " + k.kolon + " FROM " + t + " WHERE " + k.kosul + " AND " + k.kolon
                               + " >= ? ORDER BY " + k.kolon;
    DbParams siraliDegerler = k.degerler;
    std::string baslangic;

    if (aday.isEmpty()) {
        // The number after the last one used in table order.
        QevSqlite::Statement son("SELECT " + k.kolon + " FROM " + t + " WHERE " + k.kosul + " AND " + k.kolon
                                 + " IS NOT NULL ORDER BY rowid DESC LIMIT 1");
        if (!son.ok() || !belgeNumarasiBagla(son.get(), k.degerler))
            return std::nullopt;
        const int rc = sqlite3_step(son.get());
        if (rc == SQLITE_DONE)
            return QString();
        if (rc != SQLITE_ROW)
            return std::nullopt;
        baslangic.assign(reinterpret_cast<const char *>(sqlite3_column_text(son.get(), 0)),
                         size_t(sqlite3_column_bytes(son.get(), 0)));
        if (!belgeNumarasiIlerlet(baslangic))
            return std::nullopt;
    } else {
        baslangic = aday.toStdString();
        // One look for three facts: whether any number is stored, whether a longer one of
        // the code may hold the candidate (the scan in table order then decides), and the
        // first stored number at or after it.
        QevSqlite::Statement bak("SELECT EXISTS (SELECT 1 FROM " + t + " WHERE " + k.kosul + " AND " + k.kolon
                                 + " IS NOT NULL), EXISTS (SELECT 1 FROM " + t + " WHERE " + k.anaKolon
                                 + " = ? AND length(" + k.kolon + ") > ?), (" + sirali + " LIMIT 1)");
        DbParams degerler = k.degerler;
        degerler.push_back(k.anaDeger);
        degerler.push_back(qint64(aday.toUcs4().size()));
        degerler.insert(degerler.end(), k.degerler.begin(), k.degerler.end());
        degerler.push_back(baslangic);
        if (!bak.ok() || !belgeNumarasiBagla(bak.get(), degerler) || sqlite3_step(bak.get()) != SQLITE_ROW)
            return std::nullopt;
        if (sqlite3_column_int(bak.get(), 0) == 0)
            return sunucudanVerilen ? aday : Ortak::setStringNumber(aday); // nothing stored
        if (sqlite3_column_int(bak.get(), 1) != 0)
            return std::nullopt;
        const auto *ilk = reinterpret_cast<const char *>(sqlite3_column_text(bak.get(), 2));
        if (!ilk || std::string_view(ilk, size_t(sqlite3_column_bytes(bak.get(), 2))) != baslangic)
            return aday; // free, and no stored number holds it
    }
    // Each step lands on a number after the last one, so no number is met twice and the
    // walk never runs past the count of stored numbers.
    siraliDegerler.push_back(baslangic);
    QevSqlite::Statement st(sirali);
    if (!st.ok() || !belgeNumarasiBagla(st.get(), siraliDegerler))
        return std::nullopt;
    const std::optional<std::string> bos = belgeNumarasiSiradakiBos(st.get(), std::move(baslangic));
    if (!bos)
        return std::nullopt;
    return QString::fromStdString(*bos);
}

DbResult<BllBelgeNumarasi::Kullanilanlar> BllBelgeNumarasi::kullanilanNumaralar(int docType, int trCode, int accepteInv) const
{
    const NumaraKosulu kosul = numaraKosulu(docType, trCode, accepteInv);
    // Table order: whichever index the rows are found by.
    const std::string sql = "SELECT " + kosul.kolon + " FROM " + kosul.tablo + " WHERE " + kosul.kosul + " ORDER BY rowid";
    const DbParams &params = kosul.degerler;
    // Read straight off the statement: a trade code can hold years of documents.
    using Sonuc = DbResult<Kullanilanlar>;
    QevSqlite::Statement st(sql);
    if (!st.ok())
        return Sonuc::failure(st.error());
    QString hata;
    for (size_t i = 0; i < params.size(); ++i)
        if (!QevSqlite::bindJson(st.get(), int(i + 1), params[i], &hata))
            return Sonuc::failure(hata);
    QByteArray hepsi;
    std::vector<std::pair<qsizetype, qsizetype>> yerler; // byte offsets and lengths in `hepsi`
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
            continue;
        const auto *metin = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
        const int uzunluk = sqlite3_column_bytes(st.get(), 0);
        yerler.emplace_back(hepsi.size(), uzunluk);
        hepsi.append(metin, uzunluk);
    }
    if (rc != SQLITE_DONE)
        return Sonuc::failure(QevSqlite::lastError());

    // Each number is converted on its own, so a broken character cannot run into the next.
    Kullanilanlar k;
    k.metin.reserve(hepsi.size());
    std::vector<std::pair<qsizetype, qsizetype>> parcalar;
    parcalar.reserve(yerler.size());
    for (const auto &[bas, uzunluk] : yerler) {
        const qsizetype once = k.metin.size();
        k.metin.append(QString::fromUtf8(hepsi.constData() + bas, uzunluk));
        parcalar.emplace_back(once, k.metin.size() - once);
    }
    k.numaralar.reserve(parcalar.size());
    for (const auto &[bas, uzunluk] : parcalar)
        k.numaralar.push_back(QStringView(k.metin).mid(bas, uzunluk));
    return k;
}

QString BllBelgeNumarasi::arttirilmisNumaraGetir(const QString &aday, int docType, int trCode, int accepteInv,
                                                bool sunucudanVerilen)
{
    if (std::optional<QString> hizli = dizindenArttir(aday, numaraKosulu(docType, trCode, accepteInv), sunucudanVerilen))
        return *hizli;
    return tumNumaralarlaArttir(aday, docType, trCode, accepteInv, sunucudanVerilen);
}

QString BllBelgeNumarasi::tumNumaralarlaArttir(const QString &aday, int docType, int trCode, int accepteInv,
                                               bool sunucudanVerilen) const
{
    const DbResult<Kullanilanlar> okunan = kullanilanNumaralar(docType, trCode, accepteInv);
    if (!okunan)
        qWarning().noquote() << "Kullanılmış belge numaraları okunamadı:" << okunan.error();
    if (!okunan || okunan->numaralar.empty())
        return aday.isEmpty() || sunucudanVerilen ? aday : Ortak::setStringNumber(aday);
    const std::vector<QStringView> &kullanilan = okunan->numaralar;

    QSet<QStringView> kume;
    kume.reserve(qsizetype(kullanilan.size()));
    for (QStringView n : kullanilan)
        kume.insert(n);

    if (aday.isEmpty()) {
        // The number after the last one used; in table order that one may be taken by an
        // earlier document, so it is moved on until it is free.
        QString sonraki = Ortak::setStringNumber(kullanilan.back().toString());
        for (size_t i = 0; i < kullanilan.size() && kume.contains(sonraki); ++i)
            sonraki = Ortak::setStringNumber(sonraki);
        return sonraki;
    }

    QString numara = aday;
    for (QStringView n : kullanilan) {
        if (!n.contains(numara) && !kume.contains(numara))
            break;
        numara = Ortak::setStringNumber(numara);
    }
    return numara;
}

QCoro::Task<QString> BllBelgeNumarasi::sunucudanNumara(int docType, int trCode, int accepteInv)
{
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json());
    const std::string ozellik = QevAlan::metin(personel, "OZELLIK_JSON").value_or(std::string());
    Json form{{"mType", std::to_string(docType)},
              {"trCode", std::to_string(trCode)},
              {"accepteInv", std::to_string(accepteInv)},
              {"kullaniciOzellik", ozellik}};

    auto durum = std::make_shared<SureliYanit>();
    QCoro::Task<IslemSonucu> istek = m_http.httpPost(QStringLiteral("/Belge/fisNumarasiGetir"), std::move(form));
    QCoro::Task<void> bekleme = yanitiAl(durum, std::move(istek));
    Q_UNUSED(bekleme); // runs on by itself; a late reply finds the question answered
    QTimer::singleShot(sunucuBeklemeMs, QCoreApplication::instance(), [durum] { durum->bitir(); });
    SureliBekleyici bekleyici{durum};
    const std::optional<IslemSonucu> yanit = co_await bekleyici;

    if (!yanit) {
        qWarning().noquote() << "Sunucu belge numarasını zamanında vermedi; yerel seri kullanılıyor.";
        co_return QString();
    }
    if (yanit->basarili() && yanit->SonucJSON.is_string() && !yanit->SonucJSON.get_ref<const std::string &>().empty())
        co_return toQString(yanit->SonucJSON.get<std::string>());
    co_return QString();
}

QCoro::Task<QString> BllBelgeNumarasi::belgeNumarasiGetir(int docType, int trCode, int accepteInv, bool kesinlik)
{
    if (docType == 3 && QevAlan::sistemAyariTamSayi("E_IRSALIYE_TURU", 0) == 1 && accepteInv != -1)
        accepteInv = 1;

    QString aday;
    if (QevAlan::sistemAyariAcik("OTOMATIK_FIS_NO_GETIR") || kesinlik)
        aday = co_await sunucudanNumara(docType, trCode, accepteInv);
    const bool sunucudan = !aday.isEmpty();
    if (!sunucudan)
        aday = getLocalNumaraOlustur(docType, trCode);

    QString numara = arttirilmisNumaraGetir(aday, docType, trCode, accepteInv, sunucudan);
    if (numara.isEmpty())
        numara = Ortak::createGuid();
    co_return numara;
}

void BllBelgeNumarasi::setLocalBelgeNumarasiIT(int docType, int trCode)
{
    const DbResult<Rows> satirlar = seriler(docType, trCode);
    if (!satirlar || satirlar->empty()) {
        if (!satirlar)
            qWarning().noquote() << "Belge numarası serisi okunamadı:" << satirlar.error();
        return;
    }
    Json seri = satirlar->front();
    const std::optional<qint64> sayac = QevAlan::tamSayi(seri, "DOC_NUMBER");
    seri["DOC_NUMBER"] = sayac.value_or(0) + 1;
    const auto yazilan = insertOrUpdate(seri);
    if (!yazilan)
        qWarning().noquote() << "Belge numarası serisi ilerletilemedi:" << yazilan.error();
}
