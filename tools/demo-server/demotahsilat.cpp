/*
 * Registers the routes for the day-end movements and for the temporary collections that wait for
 * approval. kur builds two small helpers, one that reads the stored list and one that writes it
 * back whole, and hands them to the handlers. A handler that changes a record reads a copy of the
 * list, edits it and must write it back, or the change is lost. The list fills itself with samples
 * on the first read. The day-end route keeps nothing: it works out its movements from the customer
 * records at each request.
 */
#include "demotahsilat.h"

#include "demoperakende.h"
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDateTime>

namespace {

using Demo::metin;
using Demo::nesne;
using Demo::zarf;




// Counts back from today, so a negative gunOnce gives a day ahead: -30 is used below for the due
// date of a cheque. The fixed "yyyy-MM-dd" start is what lets the routes compare days as plain
// text.
std::string tahsilatGunSaati(int gunOnce, const char *saat)
{
    return toStd(QDate::currentDate().addDays(-gunOnce).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                 + QString::fromLatin1(saat));
}

// The day of a date text ("yyyy-MM-dd..."), for comparing days.
QString gun(const QString &t) { return t.left(10); }

// The samples are dated relative to the day they are made, from today to four days back. Once
// stored they keep those dates.
Json ornekGeciciTahsilatlar()
{
    // Builds one record from the few values that differ. The cheque details are a JSON text inside
    // a string field, not a nested object, hence the dump(); for an mType other than 2 the field
    // is an empty string. FICHE_NO follows from the ID: ID 2 gives GT1002.
    auto k = [](int id, int cari, const char *unvan, int status, double tutar, int mType, int cpType, const char *tur,
                const char *yon, const char *kaydeden, int gun) {
        return Json{{"ID", id},
                    {"STATUS", status},
                    {"TOTAL", tutar},
                    {"M_TYPE", mType},
                    {"CP_TYPE", cpType},
                    {"M_TYPE_NAME", tur},
                    {"CP_TYPENAME", yon},
                    {"CARI_DEFINITION", unvan},
                    {"CLCARD_ID", cari},
                    {"CREATED_USER_DEF", kaydeden},
                    {"MODIFIED_USER_DEF", status == 1 ? "" : kaydeden},
                    {"CREATED_DATE", tahsilatGunSaati(gun, "10:15:00.000")},
                    {"LAST_MODIFIED_DATE", tahsilatGunSaati(gun, "10:15:00.000")},
                    {"FICHE_NO", "GT" + std::to_string(1000 + id)},
                    {"DESCR", "Saha tahsilatı"},
                    {"BANKACC_REF", -1},
                    {"BANK_REF", -1},
                    {"EK_BILGI_JSON", ""},
                    {"CEK_SENET_BILGISI_JSON",
                     mType == 2 ? Json(Json{{"vadeTarihi", tahsilatGunSaati(-30, "00:00:00.000")}, {"cekNo", "C-77"}}.dump())
                                : Json("")},
                    {"IS_SYNC", 0},
                    {"MODIFIED_USER", nullptr},
                    {"SPEC_FIELD3", "9f1c2d3e-0000-4000-8000-00000000" + std::to_string(1000 + id)}};
    };
    // Three records have STATUS 0, one has 1 and one has 2, so a filter by any of these states
    // finds something. Two customers have no name here, which leaves the search only their
    // FICHE_NO to match.
    return Json::array({k(1, 501, "Kaya Market Ltd. Şti.", 0, 1250.0, 1, 1, "Nakit", "Tahsilat", "ahmet", 1),
                        k(2, 502, "", 0, 4800.0, 2, 1, "Çek", "Tahsilat", "ahmet", 2),
                        k(3, 503, "", 0, 300.0, 1, 2, "Nakit", "Ödeme", "", 0),
                        k(4, 501, "Kaya Market Ltd. Şti.", 1, 900.0, 4, 1, "Kredi Kartı", "Tahsilat", "ahmet", 3),
                        k(5, 502, "", 2, 75.5, 1, 1, "Nakit", "Tahsilat", "ahmet", 4)});
}

} // namespace

// The handlers keep references to the server and its database, so both must live as long as the
// routes can be called.
void DemoTahsilat::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    // Returns a copy of the list. The samples are written only when there is no stored entry at
    // all, so a list that exists but is empty stays empty.
    auto liste = [&db] {
        // A demo file that never held temporary collections starts with the samples.
        if (!db.kayit("gecici_tahsilat", 1))
            db.tekDegerYaz("gecici_tahsilat", ornekGeciciTahsilatlar());
        return db.kayit("gecici_tahsilat", 1).value_or(Json::array());
    };
    // Replaces the whole stored list; there is no write of a single record.
    auto yaz = [&db](const Json &l) { db.tekDegerYaz("gecici_tahsilat", l); };

    s.ekle("/Raporlar/GunSonu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // Both dates are cut to ten characters, so a date sent with a time compares equal to its
        // day. The salesman's branch that follows needs only the first of them.
        const QString t1 = gun(i.alan(QStringLiteral("tarih"))), t2 = gun(i.alan(QStringLiteral("tarih2")));
        // The salesman's end-of-day screen asks without modules: the day's operations.
        if (!i.alanVar(QStringLiteral("moduleNrList")) && i.alanVar(QStringLiteral("satisElemanID")) && t1.size() >= 10)
            return DemoPerakende::gunSonuIslemleri(s, i.alan(QStringLiteral("aranan")));
        // Parsing with exceptions switched off turns bad text into a discarded value. That fails
        // the is_array test and ends in the 99 reply instead of an exception.
        const Json moduller = Json::parse(toStd(i.alan(QStringLiteral("moduleNrList"))), nullptr, false);
        if (t1.size() < 10 || t2.size() < 10 || !moduller.is_array() || !i.alanVar(QStringLiteral("satisElemanID")))
            return zarf(99, QStringLiteral("tarih, tarih2, satisElemanID ve moduleNrList gerekli."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        // The ERP's movements of the day: the cash and bank movements of the sample
        // customers, dated today.
        Json sonuc = Json::array();
        // The running number of the customer decides the module, the amount and the movement
        // number, so the same customer order gives the same movements each time.
        qint64 no = 1;
        for (const Json &c : s.m_db.kayitlar("cari")) {
            // The remainder picks the module: number 1 gives 5, number 2 gives 10 and number 3
            // gives 4, then it repeats.
            const qint64 modul = std::vector<qint64>{4, 5, 10}[size_t(no % 3)];
            bool var = false;
            for (const Json &m : moduller)
                var = var || (m.is_number_integer() && m.get<qint64>() == modul);
            const QString tarih = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
            const QString unvan = metin(c, "DEFINITION_");
            if (!var || tarih < t1 || tarih > t2 || (!aranan.isEmpty() && !unvan.toLower().contains(aranan))) {
                // A skipped customer still uses up its number. Otherwise a search or module filter
                // would change the amounts and numbers of the movements that remain.
                ++no;
                continue;
            }
            const double tutar = 250.0 * double(no);
            // A collection lowers what the customer owes, so the sum stands in CREDIT and DEBIT is
            // zero. The first customer gets ERP2001 with 250.0, the second ERP2002 with 500.0.
            sonuc.push_back(Json{{"TRANNO", "ERP" + std::to_string(2000 + no)},
                                 {"CLIENTREF", c.value("LOGICALREF", Json())},
                                 {"ISLEM_ADI", modul == 10 ? "Kasa tahsilatı" : modul == 5 ? "Cari hesap fişi" : "Çek girişi"},
                                 {"AMOUNT", tutar},
                                 {"DATE_", toStd(tarih) + "T09:30:00"},
                                 {"MODULENR", modul},
                                 {"CL_DEFINITION", toStd(unvan)},
                                 {"DEBIT", 0.0},
                                 {"CREDIT", tutar}});
            ++no;
            if (no > 6)
                break;
        }
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Belge/TempTahsilatOdemeListesi", "POST", true, [liste](const DemoSunucu::Istek &i) {
        // A value of -1 in these three filters means no restriction, but the field has to be sent:
        // without a readable number the reply is 99.
        const auto mType = Demo::tamsayi(i.alan(QStringLiteral("mType"))), cpType = Demo::tamsayi(i.alan(QStringLiteral("cpType"))),
                   status = Demo::tamsayi(i.alan(QStringLiteral("status")));
        const QString t1 = gun(i.alan(QStringLiteral("tarih1"))), t2 = gun(i.alan(QStringLiteral("tarih2")));
        if (!mType || !cpType || !status || t1.size() < 10 || t2.size() < 10)
            return zarf(99, QStringLiteral("mType, cpType, status, tarih1 ve tarih2 gerekli."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        Json sonuc = Json::array();
        for (const Json &k : liste()) {
            const QString tarih = gun(metin(k, "CREATED_DATE"));
            // Both ends of the range count, and the text comparison is right because year, month
            // and day stand in that order with fixed widths.
            if (tarih < t1 || tarih > t2)
                continue;
            // A record without the field reads as -1 and so fails a concrete filter. With mType 1,
            // cpType -1 and status 0 the samples 1 and 3 pass, if the dates cover them.
            if ((*mType != -1 && Demo::tamsayi(k, "M_TYPE", -1) != *mType) || (*cpType != -1 && Demo::tamsayi(k, "CP_TYPE", -1) != *cpType)
                || (*status != -1 && Demo::tamsayi(k, "STATUS", -1) != *status))
                continue;
            // Name and number are joined so that one search text can hit either; "gt1002" finds
            // the second sample, which has no name.
            if (!aranan.isEmpty()
                && !(metin(k, "CARI_DEFINITION") + QLatin1Char(' ') + metin(k, "FICHE_NO")).toLower().contains(aranan))
                continue;
            sonuc.push_back(k);
        }
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Belge/TempTahsilatOdemeGetirID", "POST", true, [liste](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("tahsilatOdemeID")));
        if (!id)
            return zarf(99, QStringLiteral("tahsilatOdemeID gerekli."));
        for (const Json &k : liste())
            if (Demo::tamsayi(k, "ID", -1) == *id)
                return zarf(1, QString(), k);
        return zarf(0, QStringLiteral("Kayıt bulunamadı."));
    });

    // Adds a temporary record (no ID) or replaces the stored one; a rejection is a
    // record sent back with STATUS 2.
    s.ekle("/Belge/TempTahsilatOdemeEkleGuncelle", "POST", true, [liste, yaz](const DemoSunucu::Istek &i) {
        const auto kayit = nesne(i.alan(QStringLiteral("tahsilatOdeme")));
        if (!kayit)
            return zarf(99, QStringLiteral("tahsilatOdeme okunamadı."));
        Json l = liste();
        // A record without an ID becomes -1, which matches no numbered record and leads to the
        // adding part below.
        const qint64 id = Demo::tamsayi(*kayit, "ID", -1);
        for (Json &k : l)
            if (Demo::tamsayi(k, "ID", -1) == id) {
                // The sent record takes the place of the stored one whole, its STATUS included.
                // This is how a rejection gets in, and a field that was not sent is gone
                // afterwards.
                k = *kayit;
                yaz(l);
                return zarf(1, QString(), k);
            }
        // The new ID is one above the highest in the list: 6 after the five samples, 1 for an
        // empty list.
        qint64 yeni = 0;
        for (const Json &k : l)
            yeni = std::max(yeni, Demo::tamsayi(k, "ID", -1));
        Json k = *kayit;
        // ID and STATUS are set after the copy, so whatever the client sent in them does not count
        // for a new record.
        k["ID"] = yeni + 1;
        k["STATUS"] = 0;
        l.push_back(k);
        yaz(l);
        return zarf(1, QString(), k);
    });

    // The approval (STATUS 1) or the new amount of a pending record.
    s.ekle("/Belge/TahsilatOdemeOnayla", "POST", true, [&s, liste, yaz](const DemoSunucu::Istek &i) {
        const auto kayit = nesne(i.alan(QStringLiteral("tahsilatOdemeJson")));
        if (!kayit)
            return zarf(99, QStringLiteral("tahsilatOdemeJson okunamadı."));
        const auto &toplam = kayit->find("TOTAL");
        // The end test must come first, since the iterator may not be read when TOTAL is missing.
        // Zero, negative and non-numeric amounts stop here, before the list is read.
        if (toplam == kayit->end() || !toplam->is_number() || toplam->get<double>() <= 0)
            return zarf(0, QStringLiteral("Tutar sıfırdan büyük olmalı."));
        Json l = liste();
        for (Json &k : l)
            if (Demo::tamsayi(k, "ID", -1) == Demo::tamsayi(*kayit, "ID", -1)) {
                // Only the amount is taken over in each case; without STATUS 1 in the sent record
                // the stored status stays as it was. The other fields of the sent record are
                // ignored unless they are named below.
                k["TOTAL"] = *toplam;
                if (Demo::tamsayi(*kayit, "STATUS", -1) == 1) {
                    k["STATUS"] = 1;
                    k["IS_SYNC"] = 1;
                    k["MODIFIED_USER"] = kayit->value("MODIFIED_USER", Json());
                    k["LAST_MODIFIED_DATE"] = kayit->value("LAST_MODIFIED_DATE", Json());
                    // The name is looked up by the user of the request, while MODIFIED_USER above
                    // is taken as sent. If no user has that ID, the earlier name stays.
                    for (const Json &u : s.m_db.kayitlar("kullanici"))
                        if (Demo::tamsayi(u, "ID", -1) == i.kullanici)
                            k["MODIFIED_USER_DEF"] = u.value("CLIENT_NAME", Json(""));
                }
                yaz(l);
                return zarf(1, QString(), k);
            }
        return zarf(0, QStringLiteral("Kayıt bulunamadı."));
    });
}
