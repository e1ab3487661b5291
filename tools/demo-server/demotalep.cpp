// The demo server's material request slips: the slip list of a date range, a slip's lines,
// the slip's save (new or changed, with all its lines), a line's change and delete, the
// deletion of all of a slip's lines and the status change. The slips and their lines are
// kept in the demo file as one value, so they survive a restart; the first use puts in a
// few sample slips of today, so the list has something to show.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <QDateTime>

namespace {

// The entry that oku and yaz share. It holds one object with the slips, their lines and the last
// number given to each kind.
constexpr const char *kVarlik = "talep_fisleri";

// Gives 0 for a field that is missing, null, a fraction or a number sent as text. Slip and line
// numbers start at 1, so the callers treat a result below 1 as "no reference".
qint64 ref(const Json &satir, const char *alan)
{
    auto it = satir.find(alan);
    return it != satir.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// A text shorter than ten characters comes back unchanged, an empty one too, so the callers can
// tell a missing date by the length.
std::string gun(const std::string &metin) { return metin.substr(0, 10); }

// no is the slip's own number, which its lines repeat in DEMANDFICHEREF; durum is the STATUS that
// the status route later reads.
Json ornekBaslik(qint64 no, const char *fisNo, const std::string &tarih, int durum, const char *guid)
{
    Json b = Json::object();
    b["LOGICALREF"] = no;
    b["FICHENO"] = fisNo;
    b["DATE_"] = tarih;
    b["DOCODE"] = "";
    b["STATUS"] = durum;
    b["SPECODE"] = "";
    b["CYPHCODE"] = "";
    b["SOURCEINDEX"] = 0;
    b["GUID"] = guid;
    return b;
}

// fis ties the line to its slip. The line has a STATUS of its own, which the status route for
// slips does not touch.
Json ornekSatir(qint64 no, qint64 fis, qint64 urun, const char *ad, double miktar, double fiyat, int durum, int tur)
{
    return Json{{"LOGICALREF", no},     {"DEMANDFICHEREF", fis}, {"ITEMREF", urun},         {"CLIENTREF", 0},
                {"AMOUNT", miktar},     {"UOMREF", 1},          {"USREF", 1},              {"UINFO1", 1.0},
                {"UINFO2", 1.0},        {"MEETTYPE", tur},       {"SOURCEINDEX", 0},        {"STATUS", durum},
                {"PRICE", fiyat},       {"GUID", "DEMO-TL-" + std::to_string(no)},
                {"STOCK_NAME", ad},     {"UNITLINE_NAME", "ADET"}, {"IMAGE_URL", ""},        {"CLCARD_DEF", "Belirtilmemiş"},
                {"MEET_WAREHOUSE", "Merkez Depo"}};
}

// The sample: three slips of today with a few lines.
Json ornekTalepler()
{
    // The day is taken at the moment of the call, so samples made on another day carry another
    // date.
    const std::string bugun = QDate::currentDate().toString(Qt::ISODate).toStdString();
    Json d = Json::object();
    // The statuses 0, 1 and 3 let the status change be tried both ways: the first two slips can be
    // switched, the third is refused.
    d["fisler"] = Json::array({ornekBaslik(1, "TLP000001", bugun + " 09:15:00.000", 0, "DEMO-TF-1"),
                               ornekBaslik(2, "TLP000002", bugun + " 11:40:00.000", 1, "DEMO-TF-2"),
                               ornekBaslik(3, "TLP000003", bugun + " 14:05:00.000", 3, "DEMO-TF-3")});
    d["hareketler"] = Json::array({ornekSatir(1, 1, 1001, "Rize Çayı 1000 gr", 20, 185, 0, 2),
                                   ornekSatir(2, 1, 1002, "Türk Kahvesi 100 gr", 48, 42.5, 0, 0),
                                   ornekSatir(3, 2, 1001, "Rize Çayı 1000 gr", 10, 185, 1, 2),
                                   ornekSatir(4, 3, 1002, "Türk Kahvesi 100 gr", 12, 42.5, 3, 2)});
    // The two counters hold the last numbers given, so they must match the highest numbers in the
    // sample lists above. Deleting lines does not lower them, which keeps a used number from being
    // given again.
    d["sonFis"] = 3;
    d["sonHareket"] = 4;
    return d;
}

} // namespace

void DemoSunucu::talepRotalariKur()
{
    // Returns a copy, or fresh samples when nothing usable is stored. Reading does not store the
    // samples; the first route that calls yaz saves them together with its change.
    auto oku = [this] {
        const std::optional<Json> d = m_db.kayit(kVarlik, 1);
        return d && d->is_object() ? *d : ornekTalepler();
    };
    // Slips, lines and counters go out in one write, so they cannot drift apart between two
    // writes.
    auto yaz = [this](const Json &d) { m_db.tekDegerYaz(kVarlik, d); };

    ekle("/Belge/TalepFisleri", "POST", true, [oku](const Istek &i) {
        const std::string t1 = gun(toStd(i.alan(QStringLiteral("tarih1"))));
        const std::string t2 = gun(toStd(i.alan(QStringLiteral("tarih2"))));
        // A date with a time has been cut to its day by now, so it passes; a missing or shorter
        // text gives 99.
        if (t1.size() != 10 || t2.size() != 10)
            return Demo::zarf(99, QString::fromUtf8("tarih1 ve tarih2 birer tarih olmalı."));
        // Since d is const, reading a key that is not there with [] is undefined. Whatever is
        // written must therefore keep "fisler" and "hareketler", even when they are empty.
        const Json d = oku();
        Json liste = Json::array();
        for (const Json &f : d["fisler"]) {
            const std::string g = gun(Demo::metin(f, "DATE_").toStdString());
            // Both ends belong to the range; comparing as text works because the dates have the
            // form yyyy-MM-dd.
            if (g >= t1 && g <= t2)
                liste.push_back(f);
        }
        return Demo::zarf(1, QString(), std::move(liste));
    });

    ekle("/Belge/FisbazliTalepHareketleri", "POST", true, [oku](const Istek &i) {
        const std::optional<qint64> fis = Demo::tamsayi(i.alan(QStringLiteral("fisID")));
        if (!fis)
            return Demo::zarf(99, QString::fromUtf8("fisID bir tamsayı olmalı."));
        const Json d = oku();
        // A slip that is unknown or has no lines gives an empty list with code 1, not an error.
        Json liste = Json::array();
        for (const Json &h : d["hareketler"])
            if (ref(h, "DEMANDFICHEREF") == *fis)
                liste.push_back(h);
        return Demo::zarf(1, QString(), std::move(liste));
    });

    // A new slip (LOGICALREF below 1) gets its number; a slip sent again with the GUID of
    // a stored one changes that one instead of making a second. The lines sent become the
    // slip's lines, each new one numbered.
    ekle("/Belge/TalepFisiOlustur", "POST", true, [oku, yaz](const Istek &i) {
        Json baslik = Json::parse(toStd(i.alan(QStringLiteral("talepFisi"))), nullptr, false);
        Json satirlar = Json::parse(toStd(i.alan(QStringLiteral("talepFisHareketleri"))), nullptr, false);
        if (!baslik.is_object() || !satirlar.is_array())
            return Demo::zarf(99, QString::fromUtf8("talepFisi bir harita, talepFisHareketleri bir liste olmalı."));
        // The lines are checked before anything is changed, so one line without an item rejects
        // the slip as a whole and leaves the stored data as it was.
        for (const Json &s : satirlar)
            if (!s.is_object() || ref(s, "ITEMREF") < 1)
                return Demo::zarf(99, QString::fromUtf8("Her talep satırının bir malzemesi (ITEMREF) olmalı."));
        Json d = oku();
        Json &fisler = d["fisler"];
        qint64 no = ref(baslik, "LOGICALREF");
        const std::string guid = Demo::metin(baslik, "GUID").toStdString();
        // Points into the array inside d, so it may only be used until something is added to that
        // array. The two branches below keep to this: one overwrites the slip, the other adds one.
        Json *kayitli = nullptr;
        // The empty GUID is kept out of the comparison, since otherwise two slips without a GUID
        // would count as the same one.
        for (Json &f : fisler)
            if ((no >= 1 && ref(f, "LOGICALREF") == no) || (!guid.empty() && Demo::metin(f, "GUID").toStdString() == guid))
                kayitli = &f;
        // A number of 1 or more says that the slip exists already; it is not created under a
        // number the client chose.
        if (no >= 1 && !kayitli)
            return Demo::zarf(99, QString::fromUtf8("Talep fişi bulunamadı."));
        if (kayitli) {
            // The stored number wins, because the match may have come from the GUID alone. A slip
            // sent with LOGICALREF 0 and the GUID DEMO-TF-2 becomes a change of slip 2.
            no = ref(*kayitli, "LOGICALREF");
            baslik["LOGICALREF"] = no;
            *kayitli = baslik;
        } else {
            // The counter moves on together with the new slip; after the three samples the next
            // slip is number 4.
            no = ref(d, "sonFis") + 1;
            d["sonFis"] = no;
            baslik["LOGICALREF"] = no;
            fisler.push_back(baslik);
        }
        // First the lines of the other slips are kept, then the sent ones are added. A line of
        // this slip that the client left out is thereby deleted, and for a new slip nothing is
        // dropped.
        Json kalan = Json::array();
        for (const Json &h : d["hareketler"])
            if (ref(h, "DEMANDFICHEREF") != no)
                kalan.push_back(h);
        // Each line is copied because it is changed before it is stored. A line that has a number
        // keeps it; a new one takes the next from the counter, 5 after the samples.
        for (Json s : satirlar) {
            if (ref(s, "LOGICALREF") < 1) {
                const qint64 h = ref(d, "sonHareket") + 1;
                d["sonHareket"] = h;
                s["LOGICALREF"] = h;
            }
            // Set for each line, so a line ends up on this slip whatever reference it was sent
            // with.
            s["DEMANDFICHEREF"] = no;
            kalan.push_back(std::move(s));
        }
        d["hareketler"] = std::move(kalan);
        yaz(d);
        // The client learns the slip's number from this reply, which matters when the slip was
        // new.
        return Demo::zarf(1, QString::fromUtf8("Talep fişi kaydedildi."), no);
    });

    ekle("/Belge/TalepHareketGuncelle", "POST", true, [oku, yaz](const Istek &i) {
        Json satir = Json::parse(toStd(i.alan(QStringLiteral("talepHareket"))), nullptr, false);
        if (!satir.is_object() || ref(satir, "LOGICALREF") < 1)
            return Demo::zarf(99, QString::fromUtf8("talepHareket kayıtlı bir talep satırı olmalı."));
        Json d = oku();
        for (Json &h : d["hareketler"])
            if (ref(h, "LOGICALREF") == ref(satir, "LOGICALREF")) {
                // The link to the slip comes from the stored line, so an edit cannot move a line
                // elsewhere. It has to be copied before the next step overwrites the stored line.
                satir["DEMANDFICHEREF"] = h["DEMANDFICHEREF"];
                h = std::move(satir);
                yaz(d);
                return Demo::zarf(1, QString::fromUtf8("Talep satırı güncellendi."));
            }
        return Demo::zarf(99, QString::fromUtf8("Talep satırı bulunamadı."));
    });

    // One line (fisID -1, hareketID the line) or all lines of a slip (hareketID -1).
    ekle("/Belge/TalepFisHareketSil", "POST", true, [oku, yaz](const Istek &i) {
        const std::optional<qint64> fis = Demo::tamsayi(i.alan(QStringLiteral("fisID")));
        const std::optional<qint64> hareket = Demo::tamsayi(i.alan(QStringLiteral("hareketID")));
        // At least one of the two numbers must be 1 or more; otherwise there would be nothing to
        // select by.
        if (!fis || !hareket || (*fis < 1 && *hareket < 1))
            return Demo::zarf(99, QString::fromUtf8("Silinecek talep satırı ya da fişi belirtilmedi."));
        Json d = oku();
        Json kalan = Json::array();
        size_t silinen = 0;
        for (const Json &h : d["hareketler"]) {
            const bool sil = *hareket >= 1 ? ref(h, "LOGICALREF") == *hareket : ref(h, "DEMANDFICHEREF") == *fis;
            if (sil)
                ++silinen;
            else
                kalan.push_back(h);
        }
        // An unknown line is an error, but a slip that has no lines counts as done, since the
        // wanted state is already there.
        if (*hareket >= 1 && silinen == 0)
            return Demo::zarf(99, QString::fromUtf8("Talep satırı bulunamadı."));
        // Only the lines go; the slip's header stays in the list.
        d["hareketler"] = std::move(kalan);
        yaz(d);
        return Demo::zarf(1, QString::fromUtf8("Talep satırları silindi."));
    });

    // The slip goes from "Öneri" to "Onaylandı" and back; a slip in fulfilment, fulfilled
    // or cancelled keeps its status.
    ekle("/Belge/TalepFisDurumDegistir", "POST", true, [oku, yaz](const Istek &i) {
        const std::optional<qint64> fis = Demo::tamsayi(i.alan(QStringLiteral("fisID")));
        if (!fis)
            return Demo::zarf(99, QString::fromUtf8("fisID bir tamsayı olmalı."));
        Json d = oku();
        for (Json &f : d["fisler"])
            if (ref(f, "LOGICALREF") == *fis) {
                // A header without a readable STATUS counts as 0 here, so it would move to 1.
                const qint64 durum = ref(f, "STATUS");
                if (durum != 0 && durum != 1)
                    return Demo::zarf(2, QString::fromUtf8("Bu durumdaki talep fişinin durumu değiştirilemez."));
                // The client sends no target status: each call flips between 0 and 1, and calling
                // twice leads back to the start. The new value goes into the reply so that the
                // client need not work it out.
                f["STATUS"] = durum == 0 ? 1 : 0;
                const Json yeni = f["STATUS"];
                yaz(d);
                return Demo::zarf(1, QString(), yeni);
            }
        return Demo::zarf(99, QString::fromUtf8("Talep fişi bulunamadı."));
    });
}
