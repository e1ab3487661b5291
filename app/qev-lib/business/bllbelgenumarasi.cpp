#include "bllbelgenumarasi.h"

#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_collection_payment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

const Json &alan(const Json &satir, const char *ad)
{
    static const Json yok;
    if (!satir.is_object())
        return yok;
    auto it = satir.find(ad);
    return it == satir.end() ? yok : *it;
}

std::optional<qint64> tamSayi(const Json &v)
{
    if (v.is_number_integer())
        return v.get<qint64>();
    return std::nullopt;
}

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

DbResult<BllBelgeNumarasi::Kullanilanlar> BllBelgeNumarasi::kullanilanNumaralar(int docType, int trCode, int accepteInv) const
{
    std::string sql;
    DbParams params;
    if (docType == 4) {
        sql = "SELECT FICHE_NO FROM " + QevSqlite::quoteName(M_COLLECTION_PAYMENT::schema().tableName())
              + " WHERE M_TYPE = ?";
        params.push_back(tahsilatTuru(trCode));
    } else {
        sql = "SELECT FICHENO FROM " + QevSqlite::quoteName(m_siparisBaslik.tableName());
        if (trCode <= 0) {
            sql += " WHERE TRCODE = TRCODE";
        } else {
            sql += " WHERE TRCODE = ?";
            params.push_back(trCode);
        }
        if (trCode != 7 && docType != 1) {
            sql += " AND (ACCEPTEINV = ? OR ACCEPTEINV IS NULL)";
            params.push_back(accepteInv);
        }
    }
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

QString BllBelgeNumarasi::arttirilmisNumaraGetir(const QString &aday, int docType, int trCode, int accepteInv)
{
    const DbResult<Kullanilanlar> okunan = kullanilanNumaralar(docType, trCode, accepteInv);
    if (!okunan)
        qWarning().noquote() << "Kullanılmış belge numaraları okunamadı:" << okunan.error();
    if (!okunan || okunan->numaralar.empty())
        return aday.isEmpty() ? QString() : Ortak::setStringNumber(aday);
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
    const Json &ozellik = alan(personel, "OZELLIK_JSON");
    Json form{{"mType", std::to_string(docType)},
              {"trCode", std::to_string(trCode)},
              {"accepteInv", std::to_string(accepteInv)},
              {"kullaniciOzellik", ozellik.is_string() ? ozellik.get<std::string>() : std::string()}};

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
    const Json &ayarlar = Static::ayarlarJsonSistem();
    if (docType == 3 && tamSayi(alan(ayarlar, "E_IRSALIYE_TURU")) == 1 && accepteInv != -1)
        accepteInv = 1;

    QString aday;
    if (alan(ayarlar, "OTOMATIK_FIS_NO_GETIR") == Json(true) || kesinlik)
        aday = co_await sunucudanNumara(docType, trCode, accepteInv);
    if (aday.isEmpty())
        aday = getLocalNumaraOlustur(docType, trCode);

    QString numara = arttirilmisNumaraGetir(aday, docType, trCode, accepteInv);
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
    const std::optional<qint64> sayac = tamSayi(alan(seri, "DOC_NUMBER"));
    seri["DOC_NUMBER"] = sayac.value_or(0) + 1;
    const auto yazilan = insertOrUpdate(seri);
    if (!yazilan)
        qWarning().noquote() << "Belge numarası serisi ilerletilemedi:" << yazilan.error();
}
