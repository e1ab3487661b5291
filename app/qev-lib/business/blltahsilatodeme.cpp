/*
 * Stores collections and payments locally, moves the customer's balance with them, sends the
 * waiting rows to the server and decides whether an overdue customer may still be sold to. A save
 * checks and fills the whole row before inserting it; balance, location and notification follow
 * the insert. `IS_SYNC` links saving and sending: a row is stored with 0 and `tahsilatOdemeGonder`
 * replaces that with the outcome the server reports. The overdue check reads the same table, so
 * collections saved today can count against a debt before the customer's card is updated by a
 * download.
 */
#include "blltahsilatodeme.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_clcard.h"
#include "models/m_collection_payment.h"
#include "models/m_firma.h"

#include <cmath>

namespace {

// A missing or unreadable value is not 1, so a flag that is absent from a card counts as off.
bool bir(const Json &v) { return QevAlan::tamSayi(v) == 1; }

BaseRepository::GetAllArgs filtre(Json entity)
{
    BaseRepository::GetAllArgs a;
    a.entity = std::move(entity);
    return a;
}

// Gives one bound-value mark per id: 3 becomes "?,?,?" and 0 an empty string.
std::string yerTutucular(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s;
}

} // namespace

BllTahsilatOdeme::BllTahsilatOdeme()
    : BaseRepository("M_COLLECTION_PAYMENT"),
      m_bildirim(std::make_shared<BllBildirim>()),
      m_dialogs(QevDialogService::olustur()),
      m_varsayilanKayit{{"CURRENCY", 160}, {"CURR_RATE", 1.0}, {"BATCHNUM", ""},
                        {"CREDITCNO", ""}, {"APPROVENUM", ""}, {"DOCODE", ""}}
{
}

BllTahsilatOdeme::~BllTahsilatOdeme() = default;

DbResult<int> BllTahsilatOdeme::gonderilmeyenSayisi() const
{
    // The limit sits in the inner select, so counting stops there: with a row limit of 100 and 250
    // waiting rows the result is 100. `tahsilatOdemeGonder` reads its rows under the row limit as
    // well.
    auto rows = QevSqlite::query("SELECT count(*) AS N FROM (SELECT 1 FROM M_COLLECTION_PAYMENT WHERE IS_SYNC = ? "
                                 "LIMIT ?)",
                                 {0, rowLimit()});
    if (!rows)
        return DbResult<int>::failure(rows.error());
    return rows->empty() ? 0 : rows->front().value("N", 0);
}

QString BllTahsilatOdeme::baslikKisalt(const QString &definition)
{
    // The cut text is 40 characters long, 37 and the three dots. A title of 37 stays as it is,
    // while one of 38 is already shortened.
    if (definition.size() > 37)
        return definition.left(37) + QStringLiteral("...");
    return definition;
}

qint64 BllTahsilatOdeme::gonderimSekli(int cpType, int mType)
{
    // For types 1 and 4 a `cpType` other than 1 takes the payment key; types 2 and 3 have one key
    // for both directions. An unlisted type, or a setting without a readable number, gives 1.
    const char *anahtar = nullptr;
    switch (mType) {
    case 1: anahtar = cpType == 1 ? "NAKIT_TAHSILAT" : "NAKIT_ODEME"; break;
    case 4: anahtar = cpType == 1 ? "KREDI_TAHSILAT" : "KREDI_ODEME"; break;
    case 2: anahtar = "CEK_TAHSILAT"; break;
    case 3: anahtar = "SENET_TAHSILAT"; break;
    default: return 1;
    }
    return QevAlan::tamSayi(QevAlan::sistemAyari("TAHSILAT_ODEME_GONDERIM_SEKLI"), anahtar).value_or(1);
}

QString BllTahsilatOdeme::vadeSorusu(const QString &tutar)
{
    return QStringLiteral("Vadesi geçmiş ") + tutar +
           QStringLiteral(" borcu bulunmaktadır. İşleme devam etmek istiyor musunuz?");
}

QString BllTahsilatOdeme::vadeUyarisi(const QString &tutar)
{
    return QStringLiteral("Vadesi geçmiş ") + tutar +
           QStringLiteral(" bakiyesi bulunduğundan satış işlemi kısıtlanmıştır.");
}

// Failures are returned up to and including the insert. Once the row exists, a failed balance
// update or location stamp is just logged and the id is still returned, because a caller told of a
// failure might save the same money twice. `cari` is changed in place, so the caller's card shows
// the new balance at once.
DbResult<qint64> BllTahsilatOdeme::tahsilatOdemeKaydet(int cpType, int mType, double tutar, M_CLCARD &cari,
                                                       const QString &aciklama, int dovizTipi,
                                                       const std::optional<Json> &bankaHesap, const QString &fisNo,
                                                       qint64 kasaRef, const KaydetArgs &args)
{
    using Sonuc = DbResult<qint64>;
    const Json personel = m_localStorage.storagePersonelGetirMapped().value_or(Json{{"ID", -1}});

    // 1. The salesman.
    qint64 saticiRef = -1;
    // A salesman given by the caller wins over the one in the stored staff record; without either
    // the row gets -1.
    if (args.slsmanRef)
        saticiRef = *args.slsmanRef;
    else if (auto r = QevAlan::tamSayi(personel, "SLSMAN_REF"))
        saticiRef = *r;

    // 2. The currency of the operation and the reporting currency. Every save starts
    // from the default map: nothing of an earlier save (a card number above all) stays.
    Json ekBilgiMap = m_varsayilanKayit;
    // A given rate of 0 or less is not written as `CURR_RATE`; the rate found by `dovizHesapla` is
    // taken instead.
    const bool kurVar = args.dovizKuru && *args.dovizKuru > 0;
    const DovizIslem islem = m_dovizCins.dovizHesapla(dovizTipi, tutar, args.tersIslem, args.dovizKuru);
    const qint64 raporTipi = Static::firma().getInt("FIRMREPCURR").value_or(1);
    const DovizIslem rapor = m_dovizCins.dovizHesapla(raporTipi, tutar, args.tersIslem, args.dovizKuru);
    ekBilgiMap["CURRENCY"] = islem.doviz.get("DovizTipi");
    ekBilgiMap["CURR_RATE"] = kurVar ? Json(*args.dovizKuru) : islem.doviz.get("EfektifSatis");
    ekBilgiMap["LINEEXCTYP"] = islem.kurTipi;
    const auto raporKuru = rapor.doviz.getReal("EfektifSatis");
    ekBilgiMap["REPORT_CURR_RATE"] = raporKuru ? *raporKuru : 1.0;
    ekBilgiMap["TRADING_GRP"] = cari.get("TRADINGGRP");

    // 3. The card details.
    if (args.ekBilgi) {
        // These assignments replace the defaults copied above. A key that `ekBilgi` lacks goes in
        // as null, not as the default "", whereas a missing `PROJE_ID` becomes 0.
        for (const char *k : {"CREDITCNO", "BATCHNUM", "APPROVENUM", "DOCODE", "POSTERMINALNUM", "PAYMENTCODE",
                              "SPECODE", "CYPHCODE"})
            ekBilgiMap[k] = QevAlan::deger(*args.ekBilgi, k);
        const Json &proje = QevAlan::deger(*args.ekBilgi, "PROJE_ID");
        ekBilgiMap["PROJE_ID"] = proje.is_null() ? Json(0) : proje;
    }

    // 4. The due date of a cheque or note must be a date.
    if (args.cekSenetBilgisi) {
        // A missing date passes. One that is present has to be text that can be read as an ISO
        // date, otherwise the save ends before anything is written.
        const Json &vade = QevAlan::deger(*args.cekSenetBilgisi, "vadeTarihi");
        if (!vade.is_null() && !(vade.is_string() && QevDateTime::fromIso(vade.get<std::string>())))
            return Sonuc::failure(QStringLiteral("çek/senet vade tarihi okunamadı"));
    }

    // 5. The row.
    const QevDateTime islemZamani =
        args.islemTarihi ? QevDateTime::fromQDateTime(*args.islemTarihi) : QevDateTime::now();
    M_COLLECTION_PAYMENT row;
    const Json cariRef = cari.get("LOGICALREF");
    QString hata;
    // Keeps the first error and skips all later fields, so the long list below needs one check at
    // its end. The message is prefixed with the name of the column that refused its value.
    auto koy = [&](const char *k, const Json &v) {
        if (hata.isEmpty() && !row.set(k, v, &hata))
            hata = QStringLiteral("%1: %2").arg(QString::fromUtf8(k), hata);
    };
    koy("CP_TYPE", cpType);
    // Without a number from the caller a new GUID becomes the fiche number. Step 8 reads it back
    // from the row, so the location stamp carries the same number.
    koy("FICHE_NO", toStd(fisNo.isEmpty() ? Ortak::createGuid() : fisNo));
    koy("CLCARD_ID", cariRef);
    qint64 kasa = kasaRef;
    // Just for `mType` 1 is a missing cash desk (0 or below) taken from the staff record; if that
    // has none either, the given value stays.
    if (mType == 1 && kasa <= 0)
        kasa = QevAlan::tamSayi(personel, "CS_REF").value_or(kasa);
    koy("CSCARD_ID", kasa);
    koy("TOTAL", tutar);
    koy("M_TYPE", mType);
    const auto tanim = cari.getText("DEFINITION_");
    koy("TITLE", toStd(baslikKisalt(tanim ? toQString(*tanim) : QString())));
    koy("DESCR", toStd(aciklama));
    if (mType == 4) {
        // Without a bank account both references are set from an empty object and so are null,
        // unlike the -1 that the other types store.
        const Json hesap = bankaHesap.value_or(Json::object());
        koy("BANKACC_REF", QevAlan::deger(hesap, "LOGICALREF"));
        koy("BANK_REF", QevAlan::deger(hesap, "BANKREF"));
    } else {
        koy("BANKACC_REF", -1);
        koy("BANK_REF", -1);
    }
    row.setDateTime("EXPIRY_DATE", islemZamani);
    koy("SALESMAN_REF", saticiRef);
    koy("INVOICE_FICHE_NO", "");
    koy("BRANCH", QevAlan::tamSayi(personel, "BRANCH_ID").value_or(0));
    koy("DEPARTMENT", QevAlan::tamSayi(personel, "DEPARTMENT_ID").value_or(0));
    if ((mType == 2 || mType == 3) && args.cekSenetBilgisi)
        koy("CEK_SENET_BILGISI_JSON", args.cekSenetBilgisi->dump());
    // The map is turned into text here, so a value added to it further down would not reach the
    // row. Step 7 still reads its rate from the map.
    koy("EK_BILGI_JSON", ekBilgiMap.dump());
    koy("IS_SYNC", 0);
    row.setDateTime("CREATED_DATE", islemZamani);
    row.setDateTime("LAST_MODIFIED_DATE", QevDateTime::now());
    koy("CREATED_USER", QevAlan::deger(personel, "ID"));
    koy("SPEC_FIELD1", cari.get("TRADINGGRP"));
    koy("STATUS", gonderimSekli(cpType, mType));
    // Nothing has been written up to this point, so leaving here needs no undoing.
    if (!hata.isEmpty())
        return Sonuc::failure(hata);

    // 6. Stored.
    UpsertArgs ekle;
    ekle.insert = true;
    auto eklenen = insertOrUpdate(row.toJson(), ekle);
    if (!eklenen)
        return Sonuc::failure(eklenen.error());
    // The insert can succeed without giving an id; that is reported as a failure, since the steps
    // below need the id and a stored row.
    if (!eklenen->has_value())
        return Sonuc::failure(QStringLiteral("M_COLLECTION_PAYMENT tablosu yok"));
    const qint64 pkId = **eklenen;

    // 7. The customer's balance, in the caller's card and in the table. The balance in
    // the customer's currency moves by the amount at the rate of this row. The table's
    // row moves by the same amounts from what it holds now: a card the caller read
    // before a download (or before an earlier split of the same sale) never writes its
    // older values back.
    const double kur = [&] {
        // A rate that is missing, unreadable or not above 0 counts as 1.0, which keeps the
        // divisions below defined.
        const auto r = QevAlan::ondalik(ekBilgiMap["CURR_RATE"]);
        return r && *r > 0 ? *r : 1.0;
    }();
    double debitFarki = 0.0;
    double creditFarki = 0.0;
    double dovizliFarki = 0.0;
    // A collection of 320 at rate 32 raises CREDIT by 320 and lowers `DOVIZLI_BAKIYE` by 10; a
    // payment of the same size raises DEBIT by 320 and `DOVIZLI_BAKIYE` by 10. With another
    // `cpType` the three differences stay 0 and the update changes no amount.
    if (cpType == 1) {
        creditFarki = tutar;
        dovizliFarki = -tutar / kur;
    } else if (cpType == 2) {
        debitFarki = tutar;
        dovizliFarki = tutar / kur;
    }
    if (cpType == 1)
        cari.set("CREDIT", cari.getReal("CREDIT").value_or(0.0) + creditFarki);
    if (cpType == 2)
        cari.set("DEBIT", cari.getReal("DEBIT").value_or(0.0) + debitFarki);
    if (cpType == 1 || cpType == 2)
        cari.set("DOVIZLI_BAKIYE", cari.getReal("DOVIZLI_BAKIYE").value_or(0.0) + dovizliFarki);
    // The additions are done by the database on its current values. `IFNULL` is needed because in
    // SQL NULL plus a number is NULL, which would lose the first movement of a customer without a
    // balance.
    auto yazilan = m_cariKart.execRawQuery(
        "update M_CLCARD set DEBIT=IFNULL(DEBIT,0)+?, CREDIT=IFNULL(CREDIT,0)+?, "
        "DOVIZLI_BAKIYE=IFNULL(DOVIZLI_BAKIYE,0)+? where LOGICALREF=?",
        {Json(debitFarki), Json(creditFarki), Json(dovizliFarki), cariRef});
    if (!yazilan)
        qWarning().noquote() << "müşteri bakiyesi yazılamadı:" << yazilan.error();

    // 8. The location stamp, at the last known position.
    const DbStatus damga = m_clientGeoPos.konumEkleBelgeIslemi(
        QevAlan::tamSayi(cariRef).value_or(-1), toQString(row.getText("FICHE_NO").value_or("")), std::nullopt, -1, cpType,
        mType);
    if (!damga)
        qWarning().noquote() << "tahsilatın konumu yazılamadı:" << damga.error();

    // 9. The notification of module 4 (collection) or 5 (payment), on its own.
    if (args.bildirimBaslatilmasin)
        return pkId;
    BllBildirim::GonderArgs bildirim;
    bildirim.belgeID = pkId;
    BllBildirim::baslat(m_bildirim, cpType == 1 ? 4 : 5, {}, std::move(bildirim));

    return pkId;
}

QCoro::Task<bool> BllTahsilatOdeme::cariVadeKontrol(const M_CLCARD &cari, int belgeTuru, int yon)
{
    // Not a coroutine itself: the card is copied into the check's own frame here.
    return cariVadeKontrol(cari.toJson(), belgeTuru, yon);
}

// True lets the sale go on, false stops it. Missing data leans towards true: no debt date, no
// total or no flag ends the check early. The card is taken by value because the coroutine can be
// suspended while a dialog is open, when a reference to the caller's object might no longer hold.
QCoro::Task<bool> BllTahsilatOdeme::cariVadeKontrol(Json verilen, int belgeTuru, int yon)
{
    // 1. Only sales are checked, and only with the check on.
    if (!QevAlan::sistemAyariAcik("VADE_KONTROL_DURUMU") || yon != 1)
        co_return true;

    // 2. The customer as stored now, else as given.
    Json cari = verilen;
    {
        // A failed or empty read is not an error here: the card as given is then used for the rest
        // of the check.
        auto rows = m_cariKart.getAll(filtre(Json{{"LOGICALREF", QevAlan::deger(verilen, "LOGICALREF")}}));
        if (rows && !rows->empty())
            cari = rows->front();
    }

    // 3. Orders only when the customer's card asks for it.
    if (belgeTuru == 1 && !bir(QevAlan::deger(cari, "DUEDATECONTROL3")))
        co_return true;

    // 4. An overdue debt over the customer's limits. A date that can not be read counts
    // as no debt date: the check lets the sale go on.
    const Json &enEski = QevAlan::deger(cari, "ENESKIBORC");
    const auto odenecek = QevAlan::ondalik(cari, "PAYTOTAL");
    if (enEski.is_null() || !odenecek)
        co_return true;
    const auto enEskiTarih = enEski.is_string() ? QevDateTime::fromIso(enEski.get<std::string>()) : std::nullopt;
    if (!enEskiTarih)
        co_return true;
    const qint64 gun = Ortak::tarihFarkiHesapla(enEskiTarih->toQDateTime());
    const double gunSiniri = QevAlan::ondalik(cari, "DUEDATECOUNT").value_or(0.0);
    const double limit = QevAlan::ondalik(cari, "DUEDATELIMIT").value_or(0.0);
    // All three conditions must hold to go on. With `DUEDATECOUNT` 30, `DUEDATELIMIT` 1000 and a
    // debt of 1500, a difference of 45 days continues to step 5, while 20 days lets the sale
    // through. A limit missing from the card counts as 0.
    if (!(double(gun) >= gunSiniri && *odenecek >= limit && bir(QevAlan::deger(cari, "DUEDATECONTROL2"))))
        co_return true;

    // 5. The card asks the user.
    if (bir(QevAlan::deger(cari, "DUEDATETRACK"))) {
        const QString baslik = QStringLiteral("Uyarı");
        // The user's answer is the result, so for such a card today's collections are not looked
        // at.
        co_return co_await m_dialogs->showAlert(nullptr, baslik, vadeSorusu(Ortak::formatMoney(*odenecek)), true);
    }

    // 6. Otherwise today's collections may have closed the debt.
    double bugunToplam = 0.0;
    if (QevAlan::sistemAyariAcik("TAHSILAT_BORC_KAPAMA_KONTROLU")) {
        const std::string bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // `CREATED_DATE` is searched as text for today's date, so a row matches whatever its time
        // of day. Payments are kept out by `CP_TYPE=1`.
        auto rows = getAllWithSpecificQuery("CLCARD_ID=? and CP_TYPE=1 and instr(CREATED_DATE,?)>0",
                                            {QevAlan::deger(cari, "LOGICALREF"), Json(bugun)}, false);
        if (rows) {
            for (const Json &r : *rows)
                bugunToplam += QevAlan::ondalik(r, "TOTAL").value_or(0.0);
        } else {
            // The sum stays 0 after a failed read, so the debt is then judged at its full amount.
            qWarning().noquote() << "bugünün tahsilatları okunamadı:" << rows.error();
        }
    }
    const double kalan = *odenecek - bugunToplam;
    // With a debt of 1500, a limit of 1000 and 600 collected today, 900 is left and the sale goes
    // on; with 400 collected, 1100 is left and it is stopped. A rest equal to the limit passes
    // here, although step 4 already lets an equal amount through to this point.
    if (kalan > limit) {
        const Json agac = Yetki::kayitliAgac();
        const Json &cariYetki = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "CARI_YETKI");
        const bool gorebilir = bir(QevAlan::deger(cariYetki, "CARI_RISK_VADE_TUTARINI_GOREBILSIN"));
        // A user without the right to see the amount gets the same warning with the amount left
        // out.
        const QString tutar = gorebilir ? Ortak::formatMoney(kalan) + QStringLiteral(" borç") : QString();
        const QString baslik = QStringLiteral("Uyarı");
        co_await m_dialogs->showAlert(nullptr, baslik, vadeUyarisi(tutar), false);
        co_return false;
    }
    co_return true;
}

// Sends rows whose `IS_SYNC` is 0 and marks them 1, 2 or 3 after the reply list that names them. A
// row named in no list keeps 0 and is read again by the next call; one marked 3 is no longer
// picked up here.
QCoro::Task<DbStatus> BllTahsilatOdeme::tahsilatOdemeGonder()
{
    // 1. The waiting rows, at most the row limit.
    auto rows = getAll(filtre(Json{{"IS_SYNC", 0}}));
    if (!rows)
        co_return DbStatus::failure(rows.error());

    // 2. Sent even when there is nothing to send.
    Json liste = Json::array();
    for (const Json &r : *rows)
        liste.push_back(r);
    const QString yol = QStringLiteral("/belge/TahsilatKaydetOfflineKayitlar");
    Json alanlar = Json::object();
    // The rows travel as one form field holding the whole array as JSON text, "[]" when none is
    // waiting.
    alanlar["eklenecek_tahsilatlar_odemeler"] = liste.dump();
    const IslemSonucu sonuc = co_await m_http.httpPost(yol, std::move(alanlar));
    // This result code ends the call as a success without reading the reply; no row is marked, so
    // the same rows are sent next time.
    if (sonuc.Sonuc == 99)
        co_return DbStatus();

    // 3. The three lists are read whole before any row changes.
    const Json &yanit = sonuc.SonucJSON2;
    std::vector<std::pair<qint64, std::vector<qint64>>> durumlar;
    static const std::pair<const char *, qint64> listeler[] = {
        {"EKLENEN_LISTE", 1}, {"VAR_OLAN_LISTE", 2}, {"EKLENEMEYEN_LISTE", 3}};
    for (const auto &[anahtar, durum] : listeler) {
        const Json &l = QevAlan::deger(yanit, anahtar);
        if (!l.is_array())
            co_return DbStatus::failure(QStringLiteral("tahsilat yanıtında %1 yok").arg(QString::fromUtf8(anahtar)));
        std::vector<qint64> ids;
        // A single id that cannot be read ends the call before the first update, so a
        // half-understood reply leaves every row waiting.
        for (const Json &e : l) {
            const auto id = QevAlan::tamSayi(e);
            if (!id)
                co_return DbStatus::failure(
                    QStringLiteral("tahsilat yanıtının %1 listesi okunamadı").arg(QString::fromUtf8(anahtar)));
            ids.push_back(*id);
        }
        durumlar.emplace_back(durum, std::move(ids));
    }
    for (const auto &[durum, ids] : durumlar) {
        if (ids.empty())
            continue;
        // The order of the values follows the statement: the new state first, then the ids. State
        // 2 with the ids 7 and 9 gives "in (?,?)" and the values 2, 7, 9.
        DbParams params{Json(durum)};
        for (qint64 id : ids)
            params.push_back(Json(id));
        auto r = execRawQuery("update M_COLLECTION_PAYMENT set IS_SYNC=? where PK_ID in (" +
                                  yerTutucular(ids.size()) + ")",
                              params);
        // The lists are written one after another without a transaction opened here, so a failure
        // at the second list does not itself take back the marks of the first.
        if (!r)
            co_return DbStatus::failure(r.error());
    }
    co_return DbStatus();
}
