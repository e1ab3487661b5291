// The demo server's quotes: the quote list by status, a quote's lines, the stage change
// and the deletion. The quotes are kept in the demo file as one value, so they survive a
// restart; the first use puts in a few sample quotes of the sample customers, spread over
// the stages. Quotes that clients upload (documents of module 4) join the list as given
// quotes (a revised one, sent with WFSTATUS 1, as revised), with the lines they came with.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>

#include <cmath>

namespace {

// The entry for one object with four parts: the quotes, their lines, the GUIDs of uploads already
// taken in and the last line number given to a sample.
constexpr const char *kTeklifVarlik = "teklifler";

// A missing field reads as 0, a value the sample quotes and lines do not use as their number.
qint64 teklifRef(const Json &satir, const char *alan) { return Demo::tamsayi(satir, alan, 0); }

// One article as the sample lines need it: the item, its unit and unit set, and the price for one
// unit.
struct OrnekSatir
{
    qint64 stok;
    const char *kod;
    const char *ad;
    qint64 birim;
    qint64 birimSeti;
    const char *birimAdi;
    double fiyat;
};

// The sample quotes name these by position, so a new article belongs at the end; inserting one
// would change the existing quotes.
const OrnekSatir kUrunler[] = {{1001, "URN-001", "Rize Çayı 1000 gr", 1, 1, "Adet", 185.0},
                               {1002, "URN-002", "Türk Kahvesi 100 gr", 1, 1, "Adet", 42.5},
                               {1003, "URN-003", "Sızma Zeytinyağı", 4, 3, "Litre", 310.0}};

// Counts back from today and puts a fixed time behind the day, so a quote and its lines get the
// same DATE_.
std::string gunOnce(int gun)
{
    return QDate::currentDate().addDays(-gun).toString(Qt::ISODate).toStdString() + " 10:00:00.000";
}

// One sample quote with its lines: (item index, quantity) pairs; the net total is theirs
// with 1 % VAT.
void ornekTeklif(Json &d, qint64 no, qint64 cari, const char *unvan, int trCode, int status, int wfStatus, int gun,
                 std::initializer_list<std::pair<int, double>> kalemler)
{
    // For quote 90001 this adds 20 x 185.0 and 48 x 42.5, together 5740.00, and with the VAT
    // 5797.40.
    double net = 0.0;
    for (const auto &[u, miktar] : kalemler) {
        const OrnekSatir &o = kUrunler[u];
        // Line numbers run on across the quotes, because the counter is kept in d and not in this
        // function. It must exist in d before the first call.
        const qint64 pk = teklifRef(d, "sonSatir") + 1;
        d["sonSatir"] = pk;
        net += o.fiyat * miktar * 1.01;
        d["satirlar"].push_back(Json{{"PK_ID", pk},          {"TEKLIF_ID", no},          {"CLIENTREF", cari},
                                     {"STOCKREF", o.stok},   {"STOCK_CODE", o.kod},      {"STOCK_NAME", o.ad},
                                     {"UOMREF", o.birim},    {"USREF", o.birimSeti},     {"UNITLINE_NAME", o.birimAdi},
                                     {"AMOUNT", miktar},     {"PRICE", o.fiyat},         {"TPRICE", o.fiyat},
                                     {"VAT", 1.0},           {"VATINC", 0},              {"DISCOUNT1", 0.0},
                                     {"LINETYPE", 0},        {"TRCODE", trCode},         {"UINFO1", 1.0},
                                     {"UINFO2", 1.0},        {"DATE_", gunOnce(gun)},    {"GUID", "DEMO-TKL-" + std::to_string(pk)}});
    }
    // The header comes after the lines since its total is known only then. The rounding to two
    // decimals removes the small errors of adding in binary fractions.
    d["fisler"].push_back(Json{{"LOGICALREF", no},
                               {"FICHENO", "TKL" + std::to_string(no)},
                               {"CLIENTREF", cari},
                               {"CLCARD_DEFINITION", unvan},
                               {"TRCODE", trCode},
                               {"STATUS", status},
                               {"WFSTATUS", wfStatus},
                               {"DATE_", gunOnce(gun)},
                               {"NETTOTAL", std::round(net * 100.0) / 100.0}});
}

Json ornekTeklifler()
{
    // The arrays and the counter have to be there from the start, because the sample builder and
    // the routes add to them and read them without checking.
    Json d{{"fisler", Json::array()}, {"satirlar", Json::array()}, {"alinanlar", Json::array()}, {"sonSatir", 0}};
    // Five of the seven quotes have STATUS 1, one has 2 and one has 4, and the WFSTATUS values
    // differ, so the stages can be told apart in the list. The last one, with STATUS 4, is there
    // to show the refusal of a stage change.
    ornekTeklif(d, 90001, 501, "Kaya Market Ltd. Şti.", 8, 1, -1, 1, {{0, 20}, {1, 48}});
    ornekTeklif(d, 90002, 502, "Yıldız Bakkaliye", 8, 1, -1, 2, {{1, 24}});
    ornekTeklif(d, 90003, 503, "Ege Toptan Gıda A.Ş.", 8, 1, 1, 4, {{0, 60}, {2, 12}});
    ornekTeklif(d, 90004, 504, "Çınar Kafe", 8, 1, 2, 6, {{1, 10}, {2, 4}});
    ornekTeklif(d, 90005, 505, "Karadeniz Çay Üreticileri Koop.", 1, 1, -1, 3, {{0, 200}});
    ornekTeklif(d, 90006, 501, "Kaya Market Ltd. Şti.", 8, 2, 3, 9, {{2, 30}});
    ornekTeklif(d, 90007, 502, "Yıldız Bakkaliye", 8, 4, -101, 12, {{0, 5}});
    return d;
}

} // namespace

void DemoSunucu::teklifRotalariKur()
{
    // Until something has been written, each read builds the samples anew with dates counted from
    // that day; the first write fixes them.
    auto oku = [this] {
        const std::optional<Json> d = m_db.kayit(kTeklifVarlik, 1);
        return d && d->is_object() ? *d : ornekTeklifler();
    };
    auto yaz = [this](const Json &d) { m_db.tekDegerYaz(kTeklifVarlik, d); };

    // Uploaded quotes not taken in yet become given quotes with their lines.
    auto yuklenenleriAl = [this](Json &d) {
        bool degisti = false;
        for (const qint64 kod : {1, 3, 6, 8})
            for (const Json &b : m_db.belgeBasliklari(kod)) {
                // The headers of other modules come through the same lists, so they are sorted out
                // here.
                if (teklifRef(b, "M_TYPE") != 4)
                    continue;
                const QString guid = Demo::metin(b, "GUID");
                // An upload without a GUID is treated as taken, since it could neither be
                // remembered nor have its document looked up; it would join again at each listing.
                bool alindi = guid.isEmpty();
                for (const Json &g : d["alinanlar"])
                    alindi = alindi || g == Json(toStd(guid));
                if (alindi)
                    continue;
                // The header list gives no lines, so the document is read by its GUID. If it is
                // not found, the quote still joins, just without lines.
                const std::optional<Json> belge = m_db.belge(guid);
                const qint64 no = teklifRef(b, "LOGICALREF");
                const std::optional<Json> cari = m_db.kayit("cari", teklifRef(b, "CLIENTREF"));
                // Only the value 1 is taken over; a missing WFSTATUS or another number becomes -1,
                // as in the samples with STATUS 1 that are not further along.
                const qint64 wf = teklifRef(b, "WFSTATUS") == 1 ? 1 : -1;
                // The header is built from selected fields, so the rest of the uploaded document
                // stays out of the quote list. The customer's name is looked up now and does not
                // follow a later change of the customer.
                d["fisler"].push_back(Json{{"LOGICALREF", no},
                                           {"FICHENO", b.value("FICHENO", Json(""))},
                                           {"CLIENTREF", b.value("CLIENTREF", Json(0))},
                                           {"CLCARD_DEFINITION", cari ? cari->value("DEFINITION_", Json("")) : Json("")},
                                           {"TRCODE", b.value("TRCODE", Json(8))},
                                           {"STATUS", 1},
                                           {"WFSTATUS", wf},
                                           {"DATE_", b.value("DATE_", Json(""))},
                                           {"NETTOTAL", b.value("NETTOTAL", Json(0.0))}});
                if (belge && (*belge)["ORDER_DETAILS"].is_array())
                    for (Json s : (*belge)["ORDER_DETAILS"]) {
                        // The lines and delete routes find a quote's lines by this field, so each
                        // copied line must get it.
                        s["TEKLIF_ID"] = no;
                        d["satirlar"].push_back(std::move(s));
                    }
                // Remembering the GUID keeps the quote from being added twice. Deleting a quote
                // does not remove it from here, so a deleted upload does not come back with the
                // next list.
                d["alinanlar"].push_back(toStd(guid));
                degisti = true;
            }
        return degisti;
    };

    // This is the route that takes in uploads. The others work on the stored value, so a new
    // upload can be opened, changed or deleted there only after the list has been asked for once.
    ekle("/belge/teklifListesi", "POST", true, [oku, yaz, yuklenenleriAl](const Istek &i) {
        const std::optional<Json> durumlar = Demo::jsonAlan(i.alan(QStringLiteral("statusList")));
        if (!durumlar || !durumlar->is_array())
            return Demo::zarf(99, QString::fromUtf8("statusList bir durum listesi olmalı."));
        Json d = oku();
        // Without a new upload nothing is written, so listing alone does not save the samples.
        if (yuklenenleriAl(d))
            yaz(d);
        Json liste = Json::array();
        for (const Json &f : d["fisler"])
            for (const Json &s : *durumlar)
                if (s.is_number_integer() && s.get<qint64>() == teklifRef(f, "STATUS")) {
                    // Leaving the inner loop after the first hit keeps a status named twice from
                    // listing a quote twice. With the samples, [2, 4] gives 90006 and 90007.
                    liste.push_back(f);
                    break;
                }
        return Demo::zarf(1, QString(), std::move(liste));
    });

    ekle("/belge/TeklifDetayListesiTeklifID", "POST", true, [oku](const Istek &i) {
        const std::optional<qint64> no = Demo::tamsayi(i.alan(QStringLiteral("teklifID")));
        if (!no)
            return Demo::zarf(99, QString::fromUtf8("teklifID bir tamsayı olmalı."));
        const Json d = oku();
        // An unknown quote number gives an empty list with code 1, the same as a quote without
        // lines.
        Json liste = Json::array();
        for (const Json &s : d["satirlar"])
            if (teklifRef(s, "TEKLIF_ID") == *no)
                liste.push_back(s);
        return Demo::zarf(1, QString(), std::move(liste));
    });

    ekle("/Belge/TeklifDurumGuncelle", "POST", true, [oku, yaz](const Istek &i) {
        const std::optional<qint64> no = Demo::tamsayi(i.alan(QStringLiteral("teklifID")));
        const std::optional<qint64> status = Demo::tamsayi(i.alan(QStringLiteral("status")));
        const std::optional<qint64> wf = Demo::tamsayi(i.alan(QStringLiteral("wfStatus")));
        if (!no || !status || !wf)
            return Demo::zarf(99, QString::fromUtf8("teklifID, status ve wfStatus birer tamsayı olmalı."));
        Json d = oku();
        for (Json &f : d["fisler"])
            if (teklifRef(f, "LOGICALREF") == *no) {
                // STATUS 4 is final: such a quote keeps its stage whatever is sent. It is tested
                // before anything is set, so the stored quote stays untouched.
                if (teklifRef(f, "STATUS") == 4)
                    return Demo::zarf(2, QString::fromUtf8("Teklif daha önce belgeye dönüştürülmüş."));
                // STATUS and WFSTATUS are set together from the request, and the reply returns the
                // whole changed header.
                f["STATUS"] = *status;
                f["WFSTATUS"] = *wf;
                yaz(d);
                return Demo::zarf(1, QString(), f);
            }
        return Demo::zarf(2, QString::fromUtf8("Teklif bulunamadı."));
    });

    ekle("/Belge/TeklifSil", "POST", true, [oku, yaz](const Istek &i) {
        const std::optional<qint64> no = Demo::tamsayi(i.alan(QStringLiteral("teklifID")));
        if (!no)
            return Demo::zarf(99, QString::fromUtf8("teklifID bir tamsayı olmalı."));
        Json d = oku();
        Json kalan = Json::array(), kalanSatirlar = Json::array();
        for (const Json &f : d["fisler"])
            if (teklifRef(f, "LOGICALREF") != *no)
                kalan.push_back(f);
        // An equal count means that no quote had the number. The test has to come before kalan is
        // moved away and before the lines are looked at.
        if (kalan.size() == d["fisler"].size())
            return Demo::zarf(2, QString::fromUtf8("Teklif bulunamadı."));
        for (const Json &s : d["satirlar"])
            if (teklifRef(s, "TEKLIF_ID") != *no)
                kalanSatirlar.push_back(s);
        // Quote and lines are exchanged in the same object and saved by one write, so no lines are
        // left behind without their quote. The taken GUIDs and the line counter stay as they are.
        d["fisler"] = std::move(kalan);
        d["satirlar"] = std::move(kalanSatirlar);
        yaz(d);
        return Demo::zarf(1, QString(), true);
    });
}
