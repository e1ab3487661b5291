/*
 * Serves the demo server's statement, turnover, balance and collection reports, mostly from fixed
 * sample rows. Rows hold an age in days instead of a date, and the handlers turn it into one on
 * each request, so the samples stay recent. Some routes also read the customer cards of the demo
 * database; none of them writes anything. A handler reads its form fields, answers with hata when
 * a required one is missing or unusable, and otherwise wraps its rows with basarili. The same
 * documents are typed out separately in several lists, for example the 12136 of FAT-000140, so a
 * changed amount has to be changed in each of them.
 */
#include "demoextre.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <cmath>
#include <algorithm>
#include <array>
#include <map>

namespace {

using Demo::basarili;
using Demo::hata;

// Midnight of the day that lies gunOnce days back, as ISO text. A negative count goes forward:
// gun(-30) is 30 days from now, which is how due dates still ahead are made.
std::string gun(int gunOnce) { return toStd(QDate::currentDate().addDays(-gunOnce).toString(Qt::ISODate)) + "T00:00:00"; }

// One movement of a statement.
struct Hareket
{
    // Days before today. A negative value marks the opening entry, which satir gives a fixed date.
    int gunOnce;
    const char *fisNo;
    const char *islem;
    const char *aciklama;
    // Zero or less keeps the row out of the monthly totals of yillikRapor; the order row uses -1
    // for this.
    int trCode;
    qint64 kaynak;
    // In the local currency even when paraBirimi is set: the 1000 of the currency invoice stands
    // here as 34320.
    double borc, alacak;
    int paraBirimi = 0;     // 0: the local currency
    double dovizBorc = 0, dovizAlacak = 0;
    int vadeGun = -1;       // a payment-plan date, days from the movement; -1: none
};

// Turns a movement into the row the client reads. The currency columns are filled for local
// movements too, with the local amounts, so a reader can use them without looking at TRCURR first.
Json satir(const Hareket &h)
{
    // Sent as JSON text inside the row, not as a nested array, so the client has to parse it a
    // second time. Without a plan date the text is an empty array.
    Json plan = Json::array();
    // One instalment over the whole debit. The due day is the age less the term: 150 days ago with
    // 30 days to pay gives 120 days ago, and 20 with 45 gives -25, which is 25 days ahead.
    if (h.vadeGun >= 0)
        plan.push_back(Json{{"DATE_", gun(h.gunOnce - h.vadeGun)}, {"TOTAL", h.borc}});
    // The check for a negative age has to come before gun, which would turn the opening entry's -1
    // into tomorrow.
    return Json{{"DATE_", h.gunOnce < 0 ? Json("2021-12-20T00:00:00") : Json(gun(h.gunOnce))},
                {"TRANNO", h.fisNo},
                {"ISLEM_ADI", h.islem},
                {"LINEEXP", h.aciklama},
                {"TRCODE", h.trCode},
                {"SOURCEFREF", h.kaynak},
                {"DEBIT", h.borc},
                {"CREDIT", h.alacak},
                {"DEBIT_CUR", h.paraBirimi ? h.dovizBorc : h.borc},
                {"CREDIT_CUR", h.paraBirimi ? h.dovizAlacak : h.alacak},
                {"TRCURR", h.paraBirimi},
                {"PAYTRANS_JSON", plan.dump()}};
}

// The statement of a customer: the first sample customer trades in two currencies.
Json extre(qint64 cari)
{
    // The values fill Hareket by position, and fields left off at the end keep their defaults. An
    // invoice with a term therefore has to spell out the three currency fields as 0 before its
    // vadeGun.
    std::vector<Hareket> l = {
        {-1, "ACL-0001", "Açılış Fişi", "Devir bakiyesi", 14, 0, 2000, 0},
        {150, "FAT-000101", "Toptan Satış Faturası", "", 38, 9001, 12136, 0, 0, 0, 0, 30},
        {140, "000123", "Nakit Tahsilat", "Merkez kasa", 1, 0, 0, 5000},
        {120, "CS-0007", "Çek Girişi", "2 adet çek", 61, 7001, 0, 4000},
        {95, "SIP-ERP-0001", "Sipariş", "Haftalık sipariş", -1, 80001, 0, 0},
        {90, "FAT-000117", "Toptan Satış İade Faturası", "Hasarlı ürün iadesi", 33, 9002, 0, 750},
        {60, "IRS-ERP-0001", "Sevk İrsaliyesi", "", 8, 82001, 0, 0},
        {45, "KK-000031", "Kredi Kartı Fişi", "POS 1", 70, 0, 0, 1200},
        {20, "FAT-000140", "Toptan Satış Faturası", "", 38, 9003, 12136, 0, 0, 0, 0, 45}};
    // Any other id, known or not, gets just the nine common rows. The two currency rows are added
    // at the end, so the list as a whole is not in date order.
    if (cari == 501) {
        l.push_back({75, "FAT-D00012", "Toptan Satış Faturası", "İthal ürün", 38, 9004, 34320, 0, 1, 1000, 0, 60});
        l.push_back({30, "HVL-000008", "Gelen Havale", "Dolar havale", 20, 0, 0, 17160, 1, 0, 500});
    }
    Json rows = Json::array();
    for (const Hareket &h : l)
        rows.push_back(satir(h));
    // The rows carry no running balance; each one holds only its own debit and credit.
    return rows;
}

// The monthly debit and credit of the accounting movements.
Json yillikRapor(qint64 cari)
{
    // Keyed by year and month, so the months come out in date order whatever the order of the
    // statement. A new key starts with both sums at 0.
    std::map<std::pair<int, int>, std::pair<double, double>> aylar;
    for (const Json &r : extre(cari)) {
        // Leaves out the order, which has code -1. The dispatch note has code 8 and passes with
        // amounts of 0, so its month can appear without any turnover.
        if (Demo::tamsayi(r, "TRCODE", 0) <= 0)
            continue;
        // The first ten characters are the date; the midnight part that satir sends along is cut
        // off before parsing.
        const QDate d = QDate::fromString(Demo::metin(r, "DATE_").left(10), Qt::ISODate);
        auto &a = aylar[{d.year(), d.month()}];
        a.first += Demo::sayi(r, "DEBIT");
        a.second += Demo::sayi(r, "CREDIT");
    }
    Json l = Json::array();
    for (const auto &[ay, t] : aylar)
        l.push_back(Json{{"YEAR_", ay.first}, {"MONTH_", ay.second}, {"DEBIT", t.first}, {"CREDIT", t.second}});
    return l;
}

// Builds one invoice line. The net is passed in, not computed, and is without VAT in both cases:
// with kdvDahil 1, 5 packs at 150 make 750, and at 20 % VAT the net is 625.
Json kalem(const char *kod, const char *ad, double miktar, const char *birim, double fiyat, double net, double kdv,
           int kdvDahil, int satirTuru = 0, double kur = 1, const char *doviz = "TL")
{
    Json k{{"CODE", kod},      {"IS_DEFINITION", ad}, {"AMOUNT", miktar},   {"UNIT_NAME", birim},
           {"PRICE", fiyat},   {"LINENET", net},      {"VAT", kdv},         {"VATINC", kdvDahil},
           {"TRRATE", kur},    {"LINETYPE", satirTuru}, {"DOVIZ", doviz}};
    // Type 2 is the discount on the whole invoice, which has no item. Its name and unit keys are
    // missing altogether rather than empty, so a reader must not count on them.
    if (satirTuru == 2) {
        k.erase("IS_DEFINITION");
        k.erase("UNIT_NAME");
    }
    return k;
}

// Gives the currency invoice for 9004, the return for 9002 and one common three-line invoice for
// any other id, so an unknown id is never an error.
Json fatura(qint64 id)
{
    Json hareketler = Json::array();
    double brut = 0, indirim = 0, kdv = 0, net = 0, trnet = 0;
    int para = 0;
    if (id == 9004) {
        para = 1;
        // The price is in the local currency: 100 pieces at 343.2 make 34320, and at the rate of
        // 34.32 that is the 1000 stored in trnet. Both figures match the statement row with source
        // 9004.
        hareketler.push_back(kalem("1005", "İthal Zeytinyağı 5 L", 100, "Adet", 343.2, 34320, 0, 0, 0, 34.32, "USD"));
        brut = net = 34320;
        trnet = 1000;
    } else if (id == 9002) {
        hareketler.push_back(kalem("1002", "Filtre Kahve 500 g", 5, "Paket", 150, 625, 20, 1));
        brut = 625;
        kdv = 125;
        net = 750;
    } else {
        // 40 packs at 180 make 7200; the net of 6480 is what remains after a line discount of 720.
        hareketler.push_back(kalem("1001", "Siyah Çay 1 kg", 40, "Paket", 180, 6480, 20, 0));
        // The price includes VAT: 20 sacks at 236 make 4720, and divided by 1.10 that is a net of
        // 4290.91 with 429.09 of VAT.
        hareketler.push_back(kalem("1003", "Toz Şeker 5 kg", 20, "Çuval", 236, 4290.91, 10, 1));
        hareketler.push_back(kalem("", "", 0, "", 0, 300, 20, 0, 2));
        // Before discounts but without VAT, so the second line enters with its net and not with
        // 4720.
        brut = 7200 + 4290.91;
        indirim = 720 + 300;
        // The discount of 300 also lowers the VAT, by 20 % of it, which is 60. That leaves
        // 1665.09.
        kdv = 1296 + 429.09 - 60;
        // 10470.91 after the discounts plus 1665.09 of VAT gives 12136, the debit of the
        // statement's FAT-000101 and FAT-000140. A change to a line above has to keep this sum.
        net = 6480 + 4290.91 - 300 + kdv;
        trnet = net;
    }
    // The number is made from the id asked for, so 9004 gives FAT-9004, and the date is 30 days
    // back for each id.
    Json f{{"FICHENO", "FAT-" + std::to_string(id)}, {"DATE_", gun(30)},   {"TRCURR", para},
           {"GROSSTOTAL", brut},                      {"TOTALDISCOUNTS", indirim}, {"TOTALVAT", kdv},
           {"NETTOTAL", net},                         {"TRNET", trnet}};
    return Json{{"FATURA", f}, {"HAREKETLER", hareketler}};
}

// One movement of the customer movement report: today's and the last days' movements of
// three sample customers, whose details are the statement's (an invoice's lines, a cheque
// roll, an ERP order).
struct CariHareket
{
    int gunOnce;
    qint64 cari;
    const char *cariAdi;
    const char *sehir;
    qint64 satisElemani;
    const char *satisElemaniAdi;
    const char *islem;
    const char *belgeNo;
    // The order has -1 here, the same value that means no filter in cariHareketleri, so it can't
    // be picked by its code. Its module of -99 does pick it.
    int trCode;
    int modul;
    qint64 kaynak;
    // Never negative; the side it belongs to is told by alacak alone.
    double tutar;
    bool alacak;
    double kur = 1;
    const char *doviz = "TL";
    // Read only when kur is above 1; otherwise the report repeats tutar as the currency total.
    double dovizli = 0;
};

// Filters the sample movements and adds up both sides. A row must pass each filter that is set;
// both ends of the period count.
Json cariHareketleri(const QDate &bas, const QDate &bit, const QString &aranan, qint64 satisElemani, qint64 modul,
                     qint64 trCode)
{
    static const std::vector<CariHareket> l = {
        {0, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Toptan Satış Faturası", "FAT-000140", 38, 4, 9003, 12136, false},
        {0, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Toptan Satış Faturası", "FAT-D00012", 38, 4, 9004, 34320, false, 34.32, "USD", 1000},
        {0, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Çek Girişi", "CS-0007", 61, 6, 7001, 4000, true},
        {0, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Sipariş", "SIP-ERP-0001", -1, -99, 80001, 0, false},
        {0, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Nakit Tahsilat", "000123", 1, 10, 0, 5000, true},
        {0, 503, "Ege Toptan Gıda A.Ş.", "İzmir", 701, "Elif Demir", "Toptan Satış Faturası", "FAT-000201", 38, 4, 9005, 8600, false},
        {0, 502, "Yıldız Bakkaliye", "Ankara", 702, "Ahmet Yılmaz", "Kredi Kartı Fişi", "KK-000031", 70, 5, 0, 1200, true},
        {1, 502, "Yıldız Bakkaliye", "Ankara", 702, "Ahmet Yılmaz", "Perakende Satış Faturası", "FAT-000198", 37, 4, 9006, 640, false},
        {3, 503, "Ege Toptan Gıda A.Ş.", "İzmir", 701, "Elif Demir", "Toptan Satış İade Faturası", "FAT-000117", 33, 4, 9002, 750, true},
        {7, 501, "Kaya Market Ltd. Şti.", "Ankara", 702, "Ahmet Yılmaz", "Gelen Havale", "HVL-000008", 20, 5, 0, 17160, true, 34.32, "USD", 500}};
    const QString kucuk = aranan.toLower();
    Json rows = Json::array();
    // Only rows that pass the filters are added, in the local currency. With today as the whole
    // period and no other filter, the debit is 55056 and the credit 10200.
    double borc = 0, alacak = 0;
    for (const CariHareket &h : l) {
        const QDate gunu = QDate::currentDate().addDays(-h.gunOnce);
        if (gunu < bas || gunu > bit)
            continue;
        // Any value of 0 or less means all salesmen, while the module and the code below are
        // switched off by -1 only, because other negative values such as -99 are real ones.
        if (satisElemani > 0 && h.satisElemani != satisElemani)
            continue;
        if (modul != -1 && h.modul != modul)
            continue;
        if (trCode != -1 && h.trCode != trCode)
            continue;
        // The text is looked for in the customer's name and the document number, not in the type
        // of movement.
        if (!kucuk.isEmpty() && !QString::fromUtf8(h.cariAdi).toLower().contains(kucuk)
            && !QString::fromUtf8(h.belgeNo).toLower().contains(kucuk))
            continue;
        (h.alacak ? alacak : borc) += h.tutar;
        rows.push_back(Json{{"MUSTERI_ADI", h.cariAdi},       {"MUSTERI_ID", h.cari},
                            {"HAREKET_TARIHI", gun(h.gunOnce)}, {"ISLEM_TIPI", h.islem},
                            {"ISLEM_NO", h.belgeNo},          {"BELGE_NO", h.belgeNo},
                            {"TUTAR", h.tutar},               {"DOVIZ_KURU", h.kur},
                            {"DOVIZ_ADI", h.doviz},           {"DOVIZLI_TOPLAM", h.kur > 1 ? h.dovizli : h.tutar},
                            {"SATIS_ELEMAN_ID", h.satisElemani}, {"SATIS_ELEMAN_ADI", h.satisElemaniAdi},
                            {"SEHIR", h.sehir},               {"ULKE", "Türkiye"},
                            {"TR_CODE", h.trCode},            {"KAYNAK_REF", h.kaynak}});
    }
    return Json{{"CariHareketleri", rows}, {"ToplamAlacak", alacak}, {"ToplamBorc", borc}};
}

// The documents of the turnover reports: sales invoices (two of the first customer) and
// purchase invoices of the supplier, over the last weeks.
struct CiroBelgesi
{
    int gunOnce;
    qint64 cari;
    // Here 7 and 8 are sales and 1 and 4 purchases. The statements use other numbers for invoices,
    // such as 38, so the two sets can't be exchanged.
    int trCode;
    double tutar;
};
// Built at the first call and then shared by the turnover report and the monthly sales report, so
// a new row shows up in both.
const std::vector<CiroBelgesi> &ciroBelgeleri()
{
    static const std::vector<CiroBelgesi> l = {{20, 501, 8, 12136},   {5, 501, 8, 12136}, {12, 503, 8, 8600},
                                               {3, 502, 7, 640},      {40, 503, 8, 4300}, {9, 505, 1, 42000},
                                               {15, 505, 4, 2500}};
    return l;
}

// True when the card's code or name contains the text in any letter case, and for an empty text,
// so callers need no check of their own for a search left blank.
bool icerir(const Json &kart, const QString &aranan)
{
    if (aranan.isEmpty())
        return true;
    const QString k = aranan.toLower();
    return Demo::metin(kart, "CODE").toLower().contains(k) || Demo::metin(kart, "DEFINITION_").toLower().contains(k);
}

} // namespace

// The handlers run after this method has returned. Those that read the customer cards keep a
// reference to the server, so it has to outlive its routes.
void DemoExtre::kur(DemoSunucu &s)
{
    // The balances of the sample customers (one at 0, one creditor), by the search text and
    // the authority code.
    s.ekle("/Raporlar/CariBorcAlacakRaporlari", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan"));
        const QString yetki = i.alan(QStringLiteral("yetkiKodu"));
        Json rows = Json::array();
        for (const Json &k : s.veritabani().kayitlar("cari")) {
            // The authority code must match exactly, including its case, unlike the search text.
            // Left empty, it lets all cards through.
            if (!icerir(k, aranan) || (!yetki.isEmpty() && Demo::metin(k, "CYPHCODE") != yetki))
                continue;
            Json r = Json::object();
            // A field the card lacks is left out of the row instead of being sent as null.
            for (const char *a : {"LOGICALREF", "CODE", "DEFINITION_", "CITY", "SPECODE", "CYPHCODE", "TELNRS1", "DEBIT", "CREDIT"})
                if (k.contains(a))
                    r[a] = k[a];
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // The sales or purchase documents of the period, by the transaction codes.
    s.ekle("/Raporlar/CiroRaporlari", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // The codes arrive as JSON text in one form field, such as [7,8].
        const auto kodlar = Demo::jsonAlan(i.alan(QStringLiteral("trCodeArray")));
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")).left(10), Qt::ISODate);
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")).left(10), Qt::ISODate);
        if (!kodlar || !kodlar->is_array() || !bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("trCodeArray, tarih1 ve tarih2 gerekli."));
        Json rows = Json::array();
        for (const CiroBelgesi &b : ciroBelgeleri()) {
            const QDate gunu = QDate::currentDate().addDays(-b.gunOnce);
            const auto kart = s.veritabani().kayit("cari", b.cari);
            // Codes are compared as JSON values, so [8] finds the wholesale invoices but ["8"]
            // finds nothing. A document whose customer card no longer exists is passed over
            // without an error.
            if (gunu < bas || gunu > bit || !kart || std::find(kodlar->begin(), kodlar->end(), Json(b.trCode)) == kodlar->end()
                || !icerir(*kart, i.alan(QStringLiteral("aranan"))))
                continue;
            rows.push_back(Json{{"CLCARD_CODE", Demo::degerVeya(*kart, "CODE", "")},
                                {"CLCARD_DEFINITION_", Demo::degerVeya(*kart, "DEFINITION_", "")},
                                {"CLCARD_SPECODE", Demo::degerVeya(*kart, "SPECODE", "")},
                                {"CLCARD_CYPHCODE", Demo::degerVeya(*kart, "CYPHCODE", "")},
                                {"TRCODE", b.trCode},
                                {"DATE_", gun(b.gunOnce)},
                                {"TOTAL", b.tutar}});
        }
        return basarili(rows);
    });
    // The open invoices (collections, sign 0) or purchase invoices (payments, sign 1) of the
    // salesmen's customers; one is closed already.
    s.ekle("/Raporlar/AyrintiliTahsilatRaporu", "POST", true, [](const DemoSunucu::Istek &i) {
        struct Acik
        {
            const char *kod, *unvan;
            qint64 cari;
            const char *fisNo;
            qint64 satisElemani;
            const char *satisElemaniAdi;
            int gunOnce, vadeGun;
            double tutar, odenen;
            // Compared with the sign of the request: 0 is a sales invoice, 1 a purchase invoice.
            int isaret;
        };
        static const Acik l[] = {
            {"120.01.001", "Kaya Market Ltd. Şti.", 501, "FAT-000101", 702, "Ahmet Yılmaz", 150, 30, 12136, 5000, 0},
            {"120.01.001", "Kaya Market Ltd. Şti.", 501, "FAT-000140", 702, "Ahmet Yılmaz", 20, 45, 12136, 0, 0},
            {"120.01.003", "Ege Toptan Gıda A.Ş.", 503, "FAT-000201", 701, "Elif Demir", 12, 30, 8600, 2600, 0},
            {"120.01.002", "Yıldız Bakkaliye", 502, "FAT-000198", 702, "Ahmet Yılmaz", 3, 15, 640, 640, 0},
            {"320.01.001", "Karadeniz Çay Üreticileri Koop.", 505, "ALF-000044", 701, "Elif Demir", 9, 60, 42000, 20000, 1}};
        const qint64 satisElemani = Demo::tamsayi(i.alan(QStringLiteral("satisElemanID"))).value_or(-1);
        // A missing or unreadable sign counts as 0. A number other than 0 or 1 matches no row and
        // gives an empty list.
        const qint64 isaret = Demo::tamsayi(i.alan(QStringLiteral("sign"))).value_or(0);
        Json rows = Json::array();
        for (const Acik &a : l) {
            if (a.isaret != isaret || (satisElemani > 0 && a.satisElemani != satisElemani))
                continue;
            // GECEN_GUN counts the days since the due date and is negative before it: 150 days old
            // with 30 to pay gives 120, 20 with 45 gives -25. The closed invoice is still sent,
            // with a KALAN of 0.
            rows.push_back(Json{{"CARI_KODU", a.kod},         {"CARI_UNVAN", a.unvan},     {"CARI_ID", a.cari},
                                {"FISNO", a.fisNo},           {"TURU", isaret ? "Alım Faturası" : "Satış Faturası"},
                                {"SALESMANREF", a.satisElemani}, {"SALESMAN_NAME", a.satisElemaniAdi},
                                {"TARIH", gun(a.gunOnce)},     {"VADE", gun(a.gunOnce - a.vadeGun)},
                                {"GECEN_GUN", a.gunOnce - a.vadeGun},
                                {"TUTAR", a.tutar},           {"ODENEN", a.odenen},       {"KALAN", a.tutar - a.odenen}});
        }
        return basarili(rows);
    });
    // The company's assets and liabilities.
    s.ekle("/Raporlar/GenelDurumRaporu", "GET", true, [](const DemoSunucu::Istek &) {
        // Hides the statement's satir inside this handler. Liabilities carry a negative amount as
        // well as giris 0, so adding up TUTAR gives the net position, here 423550.35.
        auto satir = [](const char *aciklama, double tutar, int giris) {
            return Json{{"ACIKLAMA", aciklama}, {"TUTAR", tutar}, {"GIRIS_CIKIS", giris}};
        };
        return basarili(Json::array({satir("Kasa", 48250.75, 1), satir("Bankalar", 312400, 1),
                                     satir("Müşteri Alacakları", 122650, 1), satir("Portföydeki Çekler", 6500, 1),
                                     satir("Satıcı Borçları", -42000, 0), satir("Borç Çekleri", -18000, 0),
                                     satir("Kredi Kartı Borcu", -6250.4, 0)}));
    });
    // The customers' balances by due date, with the server's own totals line.
    s.ekle("/Raporlar/VadeRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        const QString aranan = i.alan(QStringLiteral("aranan"));
        Json rows = Json::array();
        // Counts listed customers only, and spreads their sample dates.
        int n = 0;
        for (const Json &k : s.veritabani().kayitlar("cari")) {
            const double borc = Demo::sayi(k, "DEBIT"), alacak = Demo::sayi(k, "CREDIT");
            if ((borc == 0 && alacak == 0) || !icerir(k, aranan))
                continue;
            // Sample split: 40 % of the debit and 25 % of the credit count as overdue, rounded to
            // two decimals. The rest is found by subtraction, so both parts add up to the balance:
            // 12136 gives 4854.4 and 7281.6.
            const double gecen = std::round(borc * 0.4 * 100) / 100, gecenA = std::round(alacak * 0.25 * 100) / 100;
            const double t[6] = {borc, gecen, borc - gecen, alacak, gecenA, alacak - gecenA};
            // The dates in this report are dd.MM.yyyy text, not ISO. The first customer's oldest
            // debt is 120 days back, the second's 103, and the average due dates move from 30 days
            // back to 10.
            rows.push_back(Json{{"CARDREF", Demo::degerVeya(k, "LOGICALREF", -1)},
                                {"NAME", Demo::degerVeya(k, "DEFINITION_", "")},
                                {"CYPHCODE", Demo::degerVeya(k, "CYPHCODE", "")},
                                {"SPECODE", Demo::degerVeya(k, "SPECODE", "")},
                                {"Borc_Bakiyesi", t[0]}, {"Borc_Gunu_Gecen", t[1]}, {"Borc_Gunu_Gelmeyen", t[2]},
                                {"Alacak_Bakiyesi", t[3]}, {"Alacak_Gunu_Gecen", t[4]}, {"Alacak_Gunu_gelmeyen", t[5]},
                                {"ENESKIBORC", toStd(QDate::currentDate().addDays(-120 + 17 * n).toString(QStringLiteral("dd.MM.yyyy")))},
                                {"ORTALAMA_VADETARIHI", toStd(QDate::currentDate().addDays(-30 + 20 * n).toString(QStringLiteral("dd.MM.yyyy")))}});
            ++n;
        }
        // A line of the server without a customer (collections not yet matched): counted in
        // the totals, not listed.
        rows.push_back(Json{{"CARDREF", -1}, {"NAME", "Eşleşmemiş tahsilat"}, {"Borc_Bakiyesi", 0.0},
                            {"Borc_Gunu_Gecen", 0.0}, {"Borc_Gunu_Gelmeyen", 0.0}, {"Alacak_Bakiyesi", 1500.0},
                            {"Alacak_Gunu_Gecen", 1500.0}, {"Alacak_Gunu_gelmeyen", 0.0}});
        // The unmatched line is sent whatever the search text is, and it has no codes and no
        // dates, so a reader has to cope with those keys missing.
        return basarili(rows);
    });
    // The sales of the year per customer and month.
    s.ekle("/Raporlar/AylikCariSatisRaporu", "POST", true, [&s](const DemoSunucu::Istek &i) {
        // These are the keys of the row, spelled without Turkish letters, and their order has to
        // follow the calendar because the month number picks them.
        static const char *const aylar[] = {"Ocak",   "Subat",   "Mart",  "Nisan", "Mayis", "Haziran",
                                            "Temmuz", "Agustos", "Eylul", "Ekim",  "Kasim", "Aralik"};
        // A customer's twelve months start at 0 on first use, so amounts can be added straight
        // away. The rows come out by customer id.
        std::map<qint64, std::array<double, 12>> satislar;
        // Keeps the supplier's purchases, codes 1 and 4, out of the sales. Month numbers start at
        // 1 and the array at 0, so March goes to index 2.
        for (const CiroBelgesi &b : ciroBelgeleri())
            if (b.trCode == 7 || b.trCode == 8)
                satislar[b.cari][size_t(QDate::currentDate().addDays(-b.gunOnce).month() - 1)] += b.tutar;
        Json rows = Json::array();
        for (const auto &[cari, ay] : satislar) {
            const auto kart = s.veritabani().kayit("cari", cari);
            if (!kart || !icerir(*kart, i.alan(QStringLiteral("aranan"))))
                continue;
            Json r{{"CARI", Demo::degerVeya(*kart, "DEFINITION_", "")}};
            double toplam = 0;
            // All twelve months are written, with 0 where nothing was sold, so each row has the
            // same columns.
            for (size_t a = 0; a < 12; ++a) {
                r[aylar[a]] = ay[a];
                toplam += ay[a];
            }
            r["TOPLAM"] = toplam;
            rows.push_back(std::move(r));
        }
        return basarili(rows);
    });
    // The customer movement report, by the period, the search text, the salesman, the
    // module and the transaction type.
    s.ekle("/Raporlar/CariHareketRaporlari", "POST", true, [](const DemoSunucu::Istek &i) {
        // The whole field has to fit the pattern. A date with a time after it is refused here,
        // while the turnover report cuts it to ten characters first.
        const QDate bas = QDate::fromString(i.alan(QStringLiteral("tarih1")), QStringLiteral("yyyy-MM-dd"));
        const QDate bit = QDate::fromString(i.alan(QStringLiteral("tarih2")), QStringLiteral("yyyy-MM-dd"));
        if (!bas.isValid() || !bit.isValid())
            return hata(QStringLiteral("tarih1 ve tarih2 yyyy-MM-dd olmalı."));
        // A filter that is missing or not a number becomes -1, which cariHareketleri takes as not
        // set.
        const qint64 satisElemani = Demo::tamsayi(i.alan(QStringLiteral("satis_personel_id"))).value_or(-1);
        const qint64 modul = Demo::tamsayi(i.alan(QStringLiteral("module_nr"))).value_or(-1);
        const qint64 trCode = Demo::tamsayi(i.alan(QStringLiteral("tr_code"))).value_or(-1);
        return basarili(cariHareketleri(bas, bit, i.alan(QStringLiteral("aranan")), satisElemani, modul, trCode));
    });
    s.ekle("/Musteri/CariExtre", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("logo_cari_id")));
        if (!cari)
            return hata(QStringLiteral("logo_cari_id gerekli."));
        return basarili(extre(*cari));
    });
    s.ekle("/Musteri/CariYillikRapor", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("cari_id")));
        // specode2 has to be in the request, but its value has no effect on the result.
        if (!cari || !i.alanVar(QStringLiteral("specode2")))
            return hata(QStringLiteral("cari_id ve specode2 gerekli."));
        return basarili(yillikRapor(*cari));
    });
    s.ekle("/Malzeme/StokHareket_FaturaID", "POST", true, [](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("fatura_id")));
        if (!id)
            return hata(QStringLiteral("fatura_id gerekli."));
        return basarili(fatura(*id));
    });
    s.ekle("/Raporlar/CekSenetHareketleri_ByRollRef", "POST", true, [](const DemoSunucu::Istek &i) {
        // The roll number only has to be a number; each roll gets the same two cheques.
        if (!Demo::tamsayi(i.alan(QStringLiteral("rollref"))))
            return hata(QStringLiteral("rollref gerekli."));
        // The term counts forward from today, hence the minus sign for gun: 30 is a cheque due in
        // 30 days.
        auto cek = [](const char *durum, int vade, const char *portfoy, const char *seri, const char *sahibi, double tutar) {
            return Json{{"TURU", "Müşteri Çeki"}, {"DURUM", durum},   {"DUEDATE", gun(-vade)}, {"PORTFOYNO", portfoy},
                        {"NEWSERINO", seri},      {"OWING", sahibi},  {"AMOUNT", tutar}};
        };
        // 2500 and 1500 add up to the 4000 of the statement's cheque entry CS-0007, which speaks
        // of two cheques.
        return basarili(Json::array({cek("Portföyde", 30, "000145", "0012345", "Kaya Market Ltd. Şti.", 2500),
                                     cek("Tahsilde", 60, "000146", "0012346", "Kaya Market Ltd. Şti.", 1500)}));
    });
}
