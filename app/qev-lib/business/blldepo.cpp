/*
 * Downloads the warehouses, sends transfers between them, lists the booked slips and selects the
 * warehouses a user may use. A transfer passes through a fixed order: lock the list, settle an
 * earlier send whose result is unknown, build the header, read the lines, store the identity,
 * post, delete the lines sent, drop the identity. The set of lists under way is shared by the
 * instances in the process, while the stored identity is what a later attempt relies on to avoid
 * booking the same transfer twice.
 */
#include "blldepo.h"

#include "bllbekleyengonderim.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsqlite.h"
#include "classes/yetki.h"
#include "models/m_order_fiche.h"
#include "tabloindirme.h"
#include "tekseferkilidi.h"

#include <QDebug>
#include <set>

namespace {

// A filter value as the server takes it: a text as it is, an integer in decimal.
std::string metin(const Json &filtre, const char *ad, const char *yoksa)
{
    // The number 3 gives "3"; a missing value, a fraction such as 3.5 or a boolean gives the
    // fallback.
    const Json &v = QevAlan::deger(filtre, ad);
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<qint64>());
    return yoksa;
}

// The working lists whose transfer is under way.
std::set<qint64> g_gidenListeler;

} // namespace

BllDepo::BllDepo() : BaseRepository("M_WAREHOUSE"), m_http(std::make_unique<QevHttp>()) {}
BllDepo::~BllDepo() = default;

QCoro::Task<DbStatus> BllDepo::syncDepolar(bool showLoading)
{
    // The name is taken before the wait; after the reply no member is needed.
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = m_http->httpGet(QStringLiteral("/tanimlamalar/depolar"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("depolar"));
}

Json BllDepo::transferBasligi(const LINE_DETAILS &toplamlar, const TransferArgs &args)
{
    const QevDateTime simdi = QevDateTime::now();
    M_ORDER_FICHE b;
    // Missing numbers are filled with fresh GUIDs on each call, so two calls with the same
    // arguments give different headers. A resend must therefore put the stored numbers into the
    // arguments first.
    b.set("FICHENO", toStd(args.fisNo.value_or(Ortak::createGuid())));
    b.set("DOCODE", toStd(args.belgeNo.value_or(Ortak::createGuid())));
    b.setDateTime("DATE_", args.tarih ? QevDateTime::fromQDateTime(*args.tarih) : simdi);
    b.set("GENEXP1", toStd(args.aciklama.value_or(QString())));
    b.set("GENEXP2", toStd(args.aciklama2.value_or(QString())));
    b.set("TRCODE", 25);
    b.set("PK_ID", -99);
    // A customer card without a positive LOGICALREF counts as no customer and gives 0.
    const std::optional<qint64> cari = args.cariKart ? QevAlan::tamSayi(*args.cariKart, "LOGICALREF") : std::nullopt;
    b.set("CLIENTREF", cari && *cari > 0 ? *cari : 0);
    b.set("ADDDISCOUNTS", 0.0);
    b.set("REPORTNET", 0.0);
    toplamlar.basligaYaz(b);
    b.set("IS_SYNC", 1);
    b.set("M_TYPE", 99);
    b.setDateTime("POFFERBEGDT", simdi);
    b.setDateTime("POFFERENDDT", simdi);
    b.setDateTime("APPROVEDATE", simdi);
    b.set("LOGICALREF", 0);
    const Json agac = Yetki::kayitliAgac();
    const Json &ambar = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "AMBAR_YETKI");
    b.set("STATUS", QevAlan::tamSayi(ambar, "DEPO_TRANSFER_GIRIS_AMBAR_DURUMU").value_or(0));
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json());
    b.set("SALESMANREF", QevAlan::tamSayi(personel, "CLIENT_SLSMAN_REF").value_or(0));
    b.set("GENEXCTYP", 0);
    b.set("SPECODE", toStd(args.specode));
    return b.toJson();
}

QString BllDepo::bekleyenTransferAnahtari(qint64 siparisID, std::optional<qint64> trCode)
{
    // List -99 with code 25 gives "depoTransferiBekleyen_-99_25", and without a code
    // "depoTransferiBekleyen_-99". Transfers of one list with different codes thus keep separate
    // identities.
    QString a = QStringLiteral("depoTransferiBekleyen_%1").arg(siparisID);
    if (trCode)
        a += QStringLiteral("_%1").arg(*trCode);
    return a;
}

QCoro::Task<bool> BllDepo::depoTransferi(qint64 kaynakDepo, qint64 hedefDepo, LINE_DETAILS toplamlar, TransferArgs args)
{
    // Held across the waits below until the coroutine ends. It is keyed by the list alone, so
    // transfers of the same list with different transaction codes also exclude each other.
    const TekSeferKilidi kilit(g_gidenListeler, args.siparisID);
    if (!kilit.alindi()) {
        qWarning().noquote() << "Bu listenin depo transferi zaten gönderiliyor:" << args.siparisID;
        co_return false;
    }
    const qint64 liste = args.siparisID;
    // Exactly the lines a booked transfer carried go (by number and item, so a line that
    // took a freed number later stays); one added meanwhile waits for the next transfer.
    const auto gidenleriSil = [liste](const Json &giden) {
        // The deletions are committed together; when one fails, the commit is not reached.
        // Failures are logged and do not change the answer of the transfer, which is already
        // booked by then.
        QevSqlite::Transaction islem;
        for (const Json &g : giden) {
            // IS instead of = so that a line with a null STOCKREF matches too; a comparison with =
            // NULL is never true in SQL.
            const DbStatus silindi =
                QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = ? AND PK_ID = ? AND STOCKREF IS ?",
                                {liste, QevAlan::deger(g, "PK_ID"), QevAlan::deger(g, "STOCKREF")});
            if (!silindi) {
                qWarning().noquote() << "Gönderilen transfer satırı silinemedi:" << silindi.error();
                return;
            }
        }
        if (const DbStatus bitti = islem.commit(); !bitti)
            qWarning().noquote() << "Gönderilen transfer satırları silinemedi:" << bitti.error();
    };

    // A transfer sent before whose booking is not known yet: the server is asked first,
    // and a transfer it holds is done; else it goes again under the same identity.
    DbParams kosulDegerleri{liste};
    // One condition serves both reads of the lines, the check for what is left after an earlier
    // send and the read for this send, so both see the same selection.
    std::string kosul = "ORDFICHEREF = ? AND CLIENTREF = -1";
    if (args.trCode) {
        kosul += " AND TRCODE = ?";
        kosulDegerleri.push_back(*args.trCode);
    }
    kosul += " ORDER BY PK_ID";

    BllBekleyenGonderim bekleyen(bekleyenTransferAnahtari(liste, args.trCode));
    const std::optional<Json> onceki = bekleyen.kayit();
    QString guid = Ortak::createGuid();
    if (onceki) {
        guid = QevAlan::duzMetin(*onceki, "GUID");
        // Asks under the GUID of the earlier send, because a lost answer does not tell whether the
        // server booked it.
        auto sor = BllBekleyenGonderim::sunucudaVarMi(*m_http, kBelgeKontrolTuru, 99, guid, true);
        const std::optional<bool> var = co_await std::move(sor);
        if (!var)
            co_return false;
        if (*var) {
            // The lines go before the identity. If the program stops in between, the next attempt
            // still finds the identity, asks the server again and repeats the deletion, which does
            // nothing for lines already gone.
            gidenleriSil(QevAlan::deger(*onceki, "SATIRLAR"));
            auto temizle = bekleyen.sil();
            co_await std::move(temizle);
            // Lines added after that send are a transfer of their own, under a new identity.
            const DbResult<Rows> kalan = m_siparisDetay.getAllWithSpecificQuery(kosul, kosulDegerleri, false);
            if (!kalan || kalan->empty())
                co_return true;
            guid = Ortak::createGuid();
        } else {
            // Numbers the service made up itself stay those of the first send.
            if (!args.fisNo)
                args.fisNo = QevAlan::duzMetin(*onceki, "FICHENO");
            if (!args.belgeNo)
                args.belgeNo = QevAlan::duzMetin(*onceki, "DOCODE");
        }
    }

    // Built only after the earlier send is settled, because that step may fill in the slip and
    // document numbers.
    Json baslik = transferBasligi(toplamlar, args);
    baslik["GUID"] = toStd(guid);
    // Read after the server check, so lines added during that wait are included.
    const DbResult<Rows> satirlar = m_siparisDetay.getAllWithSpecificQuery(kosul, kosulDegerleri, false);
    if (!satirlar) {
        qWarning().noquote() << "Depo transferinin satırları okunamadı:" << satirlar.error();
        co_return false;
    }
    Json detaylar = Json::array();
    Json gidenler = Json::array();
    for (const Json &s : *satirlar) {
        detaylar.push_back(s);
        // Only the two fields the deletion matches on are kept. This list stays usable after the
        // full lines are moved into the form.
        gidenler.push_back(Json{{"PK_ID", QevAlan::deger(s, "PK_ID")}, {"STOCKREF", QevAlan::deger(s, "STOCKREF")}});
    }

    // Written before it goes: whatever happens to the answer, this identity stays.
    Json kayit = Json::object();
    // Holds what a resend needs to repeat the identity, and the lines to delete if the server
    // turns out to have booked it.
    kayit["GUID"] = toStd(guid);
    kayit["FICHENO"] = QevAlan::deger(baslik, "FICHENO");
    kayit["DOCODE"] = QevAlan::deger(baslik, "DOCODE");
    kayit["SATIRLAR"] = gidenler;
    auto kaydet = bekleyen.yaz(std::move(kayit));
    const bool yazildi = co_await std::move(kaydet);
    // Without a stored identity a lost answer could not be settled later, so nothing is posted.
    if (!yazildi) {
        qWarning().noquote() << "Depo transferinin kimliği saklanamadı; transfer gönderilmedi.";
        co_return false;
    }

    // The document goes as the text of a JSON array with one element, and the warehouse numbers as
    // decimal text.
    Json form{{"eklenecek_siparisler", Json::array({M_ORDER_FICHE::gonderimBelgesi(baslik, std::move(detaylar))}).dump()},
              {"kaynak_depo", std::to_string(kaynakDepo)},
              {"hedef_depo", std::to_string(hedefDepo)}};
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    auto istek = m_http->httpPost(QStringLiteral("/Belge/DepoTransferi"), std::move(form), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    // Lines and identity both stay, so the next call starts with the server check instead of a
    // blind resend.
    if (!yanit.basarili())
        co_return false;

    gidenleriSil(gidenler);
    auto temizle = bekleyen.sil();
    co_await std::move(temizle);
    co_return true;
}

QCoro::Task<Json> BllDepo::depoTransferFisleri(Json filtre)
{
    auto okuma = depoTransferFisleriOku(std::move(filtre));
    std::optional<Json> fisler = co_await std::move(okuma);
    co_return fisler ? std::move(*fisler) : Json::array();
}

Json BllDepo::transferFisFormu(const Json &filtre)
{
    // With KAYNAK_DEPO 2 and no HEDEF_DEPO the form carries "2" and "-1"; the code list is sent as
    // the text "[25]".
    return Json{{"tarih1", metin(filtre, "tarih1", "")},
                {"tarih2", metin(filtre, "tarih2", "")},
                {"aranan", metin(filtre, "aranan", "")},
                {"slsman_ref", "-1"},
                {"belge_turu", "0"},
                {"specode", ""},
                {"cari_id", "-1"},
                {"skip", "0"},
                {"trCodeArray", Json::array({25}).dump()},
                {"take", std::to_string(rowLimit())},
                {"kaynakDepo", metin(filtre, "KAYNAK_DEPO", "-1")},
                {"hedefDepo", metin(filtre, "HEDEF_DEPO", "-1")}};
}

QCoro::Task<std::optional<Json>> BllDepo::depoTransferFisleriOku(Json filtre)
{
    auto istek = m_http->httpPost(QStringLiteral("/Belge/LogoStokFisListesi"), transferFisFormu(filtre));
    const IslemSonucu yanit = co_await std::move(istek);
    // The shape of the data decides, not the result code; an empty list is still a list and is
    // returned as one.
    if (!yanit.SonucJSON.is_array())
        co_return std::nullopt;
    co_return yanit.SonucJSON;
}

QCoro::Task<std::shared_ptr<const QevSatirDeposu>> BllDepo::depoTransferFisleriDeposu(Json filtre)
{
    // The request gets a shared client of its own instead of the member.
    auto istek = QevListeIstegi::iste(std::make_shared<QevHttp>(), QStringLiteral("/Belge/LogoStokFisListesi"),
                                      transferFisFormu(filtre));
    QevListeIstegi::Cevap cevap = co_await std::move(istek);
    co_return std::move(cevap.satirlar);
}

Rows BllDepo::yetkiliDepolariGetir()
{
    // The warehouses named by the right: a JSON list, the text of one ("[1,3]"), or the
    // comma-separated numbers the rights editor writes ("1", "1,3").
    std::vector<qint64> numaralar;
    const Json agac = Yetki::kayitliAgac();
    const Json &yetkili = QevAlan::deger(QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "AMBAR_YETKI"), "YETKILI_DEPOLAR");
    Json liste = yetkili;
    if (yetkili.is_string()) {
        const QString metin = toQString(yetkili.get<std::string>()).trimmed();
        if (metin.startsWith(QLatin1Char('['))) {
            // Parsing without exceptions: malformed text gives a value that is no array, which
            // ends in the warning below.
            liste = Json::parse(toStd(metin), nullptr, false);
        } else {
            liste = Json::array();
            // "1, 3" gives the texts "1" and "3", which the loop below reads as numbers; empty
            // parts, as in "1,,3", are skipped.
            for (const QString &parca : metin.split(QLatin1Char(','), Qt::SkipEmptyParts))
                liste.push_back(toStd(parca.trimmed()));
        }
    }
    if (liste.is_array()) {
        for (const Json &n : liste)
            if (auto nr = QevAlan::tamSayiMetinDahil(n))
                numaralar.push_back(*nr);
            else
                qWarning().noquote() << "YETKILI_DEPOLAR içinde depo numarası olmayan bir değer yok sayıldı.";
    } else if (!yetkili.is_null()) {
        qWarning().noquote() << "YETKILI_DEPOLAR bir depo listesi değil; yetkili depo yok sayıldı.";
    }
    const Json personel = m_localStorage.storagePersonelGetirMapped().value_or(Json());
    // Added even when missing, as -1, so the IN list below always has at least one value.
    numaralar.push_back(QevAlan::tamSayi(personel, "WAREHOUSE_REF").value_or(-1));

    std::string isaretler;
    DbParams params;
    for (qint64 n : numaralar) {
        // Rights "1,3" and own warehouse 2 give "?,?,?" with 1, 3, 2. A number named twice still
        // returns its row once.
        isaretler += params.empty() ? "?" : ",?";
        params.push_back(n);
    }
    const DbResult<Rows> depolar = getAllWithSpecificQuery("NR IN (" + isaretler + ")", params);
    if (!depolar) {
        qWarning().noquote() << "Yetkili depolar okunamadı:" << depolar.error();
        return {};
    }
    return *depolar;
}
