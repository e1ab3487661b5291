#include "bllstokfis.h"

#include "classes/qevalan.h"
#include "classes/qevpartiyazimi.h"
#include "classes/qevsqlite.h"
#include "classes/qevsqliteisci.h"
#include "classes/senkronkilidi.h"
#include "classes/yetki.h"
#include "models/m_order_fiche.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "tekseferkilidi.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <sqlite3.h>

namespace {

// One stock-slip upload at a time in the process: a double tap must not book twice.
std::set<qint64> g_yuklemeler;

} // namespace

BllStokFis::BllStokFis() : BaseRepository("M_ORDER_FICHE") {}

namespace {

const char *const kSatirlariBagla = "UPDATE M_ORDER_LINE SET ORDFICHEREF = ? WHERE ORDFICHEREF = ? AND TRCODE = ?";
const char *const kIsaretliSatirlariBagla =
    "UPDATE M_ORDER_LINE SET ORDFICHEREF = ? WHERE ORDFICHEREF = ? AND TRCODE = ? AND SPEC_FIELD3 = ?";

// The binding of a new header's waiting lines and its values.
std::pair<const char *, DbParams> baglama(qint64 pk, int trCode, const std::optional<QString> &isaret)
{
    DbParams p{Json(pk), Json(BllStokFis::calismaListesi), Json(trCode)};
    if (!isaret)
        return {kSatirlariBagla, std::move(p)};
    p.push_back(Json(toStd(*isaret)));
    return {kIsaretliSatirlariBagla, std::move(p)};
}

// The header of a new slip: module type 98, waiting, with the given totals and texts.
M_ORDER_FICHE fisBasligi(int trCode, const LINE_DETAILS &toplamlar, const StokFisiArgs &args)
{
    const QevDateTime simdi = QevDateTime::now();
    M_ORDER_FICHE b;
    b.set("FICHENO", toStd(args.fisNo.value_or(Ortak::createGuid())));
    b.set("TRCODE", trCode);
    b.set("LOGICALREF", 0);
    if (args.aciklama)
        b.set("GENEXP1", toStd(*args.aciklama));
    if (args.aciklama2)
        b.set("GENEXP2", toStd(*args.aciklama2));
    b.set("DOCODE", toStd(args.belgeNo.value_or(QString())));
    b.set("SPECODE", toStd(args.ozelKod.value_or(QString())));
    b.setDateTime("DATE_", args.tarih ? QevDateTime::fromQDateTime(*args.tarih) : simdi);
    b.setDateTime("POFFERBEGDT", simdi);
    b.setDateTime("POFFERENDDT", simdi);
    b.setDateTime("APPROVEDATE", simdi);
    b.set("CLIENTREF", -1);
    toplamlar.basligaYaz(b);
    b.set("ADDDISCOUNTS", 0.0);
    b.set("REPORTNET", 0.0);
    b.set("IS_SYNC", 0);
    b.set("M_TYPE", 98);
    return b;
}

// Writes the header and binds the waiting lines of its code to it in one transaction of
// a connection of the worker's own. The header's PK_ID; 0 (nothing written) when the lines
// of a mark were asked for and none was waiting.
DbResult<qint64> fisiYaz(SqliteAccess *erisim, QString yol, std::string basligiYaz, DbParams baslik, int trCode,
                         std::optional<QString> isaret)
{
    auto baglanti = QevSqliteIsci::Baglanti::ac(*erisim, yol);
    if (!baglanti)
        return DbResult<qint64>::failure(baglanti.error());
    const DbResult<qint64> pk = (*baglanti)->calistir(basligiYaz, baslik);
    if (!pk)
        return pk;
    const auto [bagla, degerler] = baglama(*pk, trCode, isaret);
    const DbResult<qint64> baglandi = (*baglanti)->calistir(bagla, degerler);
    if (!baglandi)
        return baglandi;
    if (isaret && sqlite3_changes((*baglanti)->handle()) == 0)
        return qint64(0); // the connection rolls the header back as it closes
    if (const DbStatus bitti = (*baglanti)->commit(); !bitti)
        return DbResult<qint64>::failure(bitti.error());
    return pk;
}

} // namespace

DbResult<qint64> BllStokFis::stokFisiOlustur(int trCode, const LINE_DETAILS &toplamlar, const FisArgs &args)
{
    const M_ORDER_FICHE b = fisBasligi(trCode, toplamlar, args);
    QevSqlite::Transaction islem;
    BaseRepository::UpsertArgs ekle;
    ekle.insert = true;
    const auto eklenen = insertOrUpdate(b.toJson(), ekle);
    if (!eklenen)
        return DbResult<qint64>::failure(eklenen.error());
    if (!eklenen->has_value())
        return DbResult<qint64>::failure(QStringLiteral("M_ORDER_FICHE yok"));
    const qint64 pk = **eklenen;
    const auto [bagla, degerler] = baglama(pk, trCode, args.satirIsareti);
    const DbStatus baglandi = QevSqlite::exec(bagla, degerler);
    if (!baglandi)
        return DbResult<qint64>::failure(baglandi.error());
    // A screen's own slip without a waiting line is not made (the transaction undoes the
    // header); a count's slips are made even empty.
    if (args.satirIsareti && sqlite3_changes(QevSqlite::handle()) == 0)
        return qint64(0);
    const DbStatus bitti = islem.commit();
    if (!bitti)
        return DbResult<qint64>::failure(bitti.error());
    return pk;
}

QCoro::Task<DbResult<qint64>> BllStokFis::stokFisiOlusturArkada(int trCode, LINE_DETAILS toplamlar, FisArgs args)
{
    // Inside a transaction of the caller the slip belongs to it: made here, as a part of it.
    sqlite3 *ana = QevSqlite::handle();
    if (!ana || sqlite3_get_autocommit(ana) == 0)
        co_return stokFisiOlustur(trCode, toplamlar, args);

    // The header is written as insertOrUpdate writes it: its non-null fields that are
    // columns of the table, replacing.
    const auto sutunlar = QevSqlite::tableColumns(tableName());
    if (!sutunlar)
        co_return DbResult<qint64>::failure(sutunlar.error());
    const Json baslik = fisBasligi(trCode, toplamlar, args).toJson();
    std::string adlar, isaretler;
    DbParams degerler;
    for (const auto &[ad, deger] : baslik.items()) {
        if (deger.is_null() || std::find(sutunlar->begin(), sutunlar->end(), ad) == sutunlar->end())
            continue;
        adlar += (degerler.empty() ? "" : ",") + QevSqlite::quoteName(ad);
        isaretler += degerler.empty() ? "?" : ",?";
        degerler.push_back(deger);
    }
    std::string sql = "replace into " + QevSqlite::quoteName(tableName()) + " (" + adlar + ") values(" + isaretler + ")";
    SqliteAccess *erisim = &Platform::get<SqliteAccess>();
    QFuture<DbResult<qint64>> is =
        QtConcurrent::run(fisiYaz, erisim, QevSqlite::databasePath(), std::move(sql), std::move(degerler), trCode,
                          args.satirIsareti);
    DbResult<qint64> yazilan = co_await is;
    if (yazilan)
        co_return yazilan;
    // Nothing was written then: the slip is made here instead.
    qWarning().noquote() << "Stok fişi arka planda yazılamadı, burada yazılıyor:" << yazilan.error();
    co_return stokFisiOlustur(trCode, toplamlar, args);
}

QCoro::Task<bool> BllStokFis::syncStokFisIslemleri(qint64 kaynakDepo, qint64 hedefDepo, int trCode,
                                                   LINE_DETAILS toplamlar, FisArgs args)
{
    const TekSeferKilidi kilit(g_yuklemeler, 0);
    if (!kilit.alindi()) {
        qWarning().noquote() << "Bir stok fişi yüklemesi sürüyor; yenisi başlatılmadı.";
        co_return false;
    }
    // Binding thousands of lines takes longer than the window may wait: it is done in a
    // worker while the window keeps drawing.
    auto olustur = stokFisiOlusturArkada(trCode, toplamlar, args);
    const DbResult<qint64> fis = co_await std::move(olustur);
    if (!fis) {
        qWarning().noquote() << "Stok fişi yazılamadı:" << fis.error();
        co_return false;
    }

    const DbResult<Rows> basliklar = getAllWithSpecificQuery("M_TYPE = 98 ORDER BY PK_ID", {}, false);
    if (!basliklar) {
        qWarning().noquote() << "Stok fişleri okunamadı:" << basliklar.error();
        co_return false;
    }
    std::vector<Json> gidenler;
    for (const Json &baslik : *basliklar)
        gidenler.push_back(QevAlan::deger(baslik, "PK_ID"));
    if (gidenler.empty()) {
        qWarning().noquote() << "Gönderilecek stok fişi yok.";
        co_return false;
    }

    // A count slip has tens of thousands of lines: reading them and encoding the body
    // (megabytes) is done in a worker while the window keeps drawing. Nothing else writes
    // the lines of a made slip; only its upload deletes them, after this.
    QFuture<DbResult<QByteArray>> is =
        QtConcurrent::run([basliklar = std::move(*basliklar), kaynakDepo, hedefDepo]() -> DbResult<QByteArray> {
            // The form of {sayim_fisleri, kaynak_depo, hedef_depo}: the list of the slips'
            // texts, each line's text encoded as it is read from its row, into one body
            // whose room grows as it fills; no slip's text is ever held whole.
            QByteArray govde("sayim_fisleri=");
            const auto ekle = [&govde](std::string_view parca) {
                const qsizetype gerek = govde.size() + 3 * qsizetype(parca.size());
                if (govde.capacity() < gerek)
                    govde.reserve(std::max(gerek, 2 * govde.capacity()));
                QevHttp::formMetniEkle(govde, parca);
            };
            const std::function<void(std::string_view)> satirParcasi = ekle;
            ekle("[");
            for (size_t i = 0; i < basliklar.size(); ++i) {
                if (i > 0)
                    ekle(",");
                // The slip's text with no lines ends in the empty list and the closing
                // brace: its lines take the empty list's place.
                const std::string kabuk = M_ORDER_FICHE::gonderimBelgesiMetni(basliklar[i], "[]");
                Q_ASSERT(kabuk.ends_with("[]}"));
                ekle(std::string_view(kabuk).substr(0, kabuk.size() - 3));
                const DbStatus satirlar = QevSqliteIsci::isciSorgusuJsonParcalari(
                    "select * from M_ORDER_LINE where ORDFICHEREF = ? ORDER BY PK_ID",
                    {QevAlan::deger(basliklar[i], "PK_ID")}, satirParcasi);
                if (!satirlar)
                    return DbResult<QByteArray>::failure(satirlar.error());
                ekle("}");
            }
            ekle("]");
            govde += '&';
            govde += QevHttp::formGovdesi(
                Json{{"kaynak_depo", std::to_string(kaynakDepo)}, {"hedef_depo", std::to_string(hedefDepo)}});
            return govde;
        });
    const DbResult<QByteArray> govde = co_await is;
    if (!govde) {
        qWarning().noquote() << "Stok fişinin satırları okunamadı:" << govde.error();
        co_return false;
    }

    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    auto istek = m_http.httpPostGovde(QStringLiteral("/Belge/SayimGirisCikisIslemleri"), *govde, secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    if (!yanit.basarili())
        co_return false;

    // The slips sent, and only they, are booked: their headers and lines go.
    QevSqlite::Transaction islem;
    for (const Json &pk : gidenler) {
        const DbStatus satirlar = QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = ?", {pk});
        const DbStatus baslik = satirlar ? QevSqlite::exec("DELETE FROM M_ORDER_FICHE WHERE PK_ID = ?", {pk}) : satirlar;
        if (!baslik) {
            qWarning().noquote() << "Gönderilen stok fişi silinemedi:" << baslik.error();
            co_return true;
        }
    }
    const DbStatus bitti = islem.commit();
    if (!bitti)
        qWarning().noquote() << "Gönderilen stok fişleri silinemedi:" << bitti.error();
    co_return true;
}

QCoro::Task<IslemSonucu> BllStokFis::sayimDetayEkle(Json stokSatiri, double miktar, int trCode)
{
    // No customer and an empty price record (so no price is looked up), price type 2, no
    // tracking, line type 4, status 0, site 0, parked sale 0, no variant, no discounts;
    // the warehouse is the user's.
    const Json varyantsiz{{"LOGICALREF", 0}, {"CODE", ""}, {"NAME", ""}};
    auto ekleme = m_siparisDetay.siparisDetayEkle(std::move(stokSatiri), M_CLCARD(), calismaListesi, miktar,
                                                  M_ITEM_PRICE_LIST(), 0, 0, 0, std::string(), 0, trCode, 4,
                                                  qint64(0), 2, 0, varyantsiz, 0, 0, 0, 0);
    co_return co_await std::move(ekleme);
}

QCoro::Task<void> BllStokFis::stokSifirlamaIslemleri(QObject *context)
{
    const DbResult<Rows> depolar = m_depo.getAll();
    Json secenekler = Json::array();
    if (depolar)
        for (const Json &d : *depolar)
            secenekler.push_back(d);
    else
        qWarning().noquote() << "Depolar okunamadı:" << depolar.error();
    const QString baslik = QStringLiteral("Lütfen depo seçiniz");
    auto secim = m_dialogs->showRadioAlert(context, baslik, std::move(secenekler), 0, QStringLiteral("NAME"),
                                           QStringLiteral("NR"));
    const int depo = co_await std::move(secim);
    if (depo < 0)
        co_return;

    const QString uyari = QStringLiteral("Uyarı");
    const QString soru = QStringLiteral("Depo stok sıfırlama işlemi geri alınamaz. Bu işlemi onaylıyor musunuz?");
    auto onay = m_dialogs->showAlert(context, uyari, soru, true);
    if (!co_await std::move(onay))
        co_return;

    Json form{{"stok_id", "-1"}, {"depo_no", std::to_string(depo)}};
    auto istek = m_http.httpPost(QStringLiteral("/Malzeme/StokDepoDurum"), std::move(form));
    const IslemSonucu stoklar = co_await std::move(istek);
    if (!stoklar.SonucJSON.is_array()) {
        qWarning().noquote() << "Deponun stokları okunamadı; sıfırlama yapılmadı.";
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return;
    }

    // A warehouse holds tens of thousands of items. The lines go in batches, one transaction
    // each (every commit waits for the disk), and the window gets a turn between batches.
    // Meanwhile the synchronisation waits, so no upload's "sent" mark shares a batch.
    SenkronKilidi::Bilet senkron = co_await SenkronKilidi::sirayaGir();
    // The lines are built and stored by a run of the line add made for a count: the user's
    // row, the settings and the list's lines are read once and new lines go through one
    // statement kept for the whole count; an item named twice is merged as the add merges
    // it. Should the run not start, or a write of it fail, every line (from then on) goes
    // through the add one by one.
    std::unique_ptr<SayimSatirlari> calisma;
    {
        auto baslat = m_siparisDetay.sayimSatirlari(calismaListesi);
        DbResult<std::unique_ptr<SayimSatirlari>> r = co_await std::move(baslat);
        if (r)
            calisma = std::move(*r);
        else
            qWarning().noquote() << "Sayım satırlarının yazıcısı hazırlanamadı:" << r.error();
    }
    QevPartiYazimi parti;
    // A count the database could not store whole (a batch undone, or a line lost to a
    // failed write) is not booked: the ERP would zero only part of the warehouse.
    bool veritabaniHatasi = false, eksik = false;
    const auto yazilamadi = [&parti, &eksik] {
        qWarning().noquote() << "Sayım satırları yazılamadı:" << parti.hata();
        eksik = true;
    };
    for (const Json &satir : stoklar.SonucJSON) {
        if (parti.vakti() && !co_await parti.molaVer())
            yazilamadi();
        if (!parti.ac() && !eksik)
            yazilamadi();
        if (!satir.is_object())
            continue;
        const double miktar = Ortak::inputFormatMoney(QevAlan::deger(satir, "OZEL_ALAN1"));
        if (miktar == 0)
            continue;
        Json stok = satir;
        stok["ITEMUNIT_CONVFACT1"] = QevAlan::deger(satir, "CONVFACT1");
        stok["ITEMUNIT_CONVFACT2"] = QevAlan::deger(satir, "CONVFACT2");
        const int kod = miktar > 0 ? 51 : 50;
        const double mutlak = std::fabs(miktar);
        bool yazildi = false;
        if (calisma) {
            yazildi = calisma->ekle(stok, mutlak, kod).basarili();
            if (!calisma->yazabilir()) {
                // The database failed: the add goes on one line at a time, and the batch
                // is kept only if its commit still succeeds.
                qWarning().noquote() << "Sayım satırları topluca yazılamadı; satır satır yazılıyor.";
                calisma.reset();
                veritabaniHatasi = true;
            }
        }
        if (!calisma && !yazildi) {
            bool partiYazildi = true;
            auto ekleme = parti.bekle(sayimDetayEkle(std::move(stok), mutlak, kod), &partiYazildi);
            if (!partiYazildi)
                yazilamadi();
            yazildi = (co_await std::move(ekleme)).basarili();
        }
        if (!yazildi) {
            qWarning().noquote() << "Sayım satırı eklenemedi:" << toQString(QevAlan::deger(satir, "CODE").dump());
            eksik = eksik || veritabaniHatasi;
        }
    }
    calisma.reset();

    if (!parti.bitir())
        yazilamadi();
    senkron.birak();
    if (eksik) {
        qWarning().noquote() << "Sayım veritabanına eksik yazıldı; fişler gönderilmedi.";
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return;
    }

    for (const int kod : {50, 51}) {
        auto yukleme = syncStokFisIslemleri(depo, 0, kod, LINE_DETAILS());
        co_await std::move(yukleme);
    }
    const QString bilgi = QStringLiteral("Bilgi");
    const QString tamam = QStringLiteral("İşlem Tamamlandı.");
    auto son = m_dialogs->showAlert(context, bilgi, tamam, false);
    co_await std::move(son);
}
