/*
 * Registers the customer-visit routes of the demo server and wraps two routes that are looked up
 * in its route table, the picture list and the customer card save. Visits and activities are each
 * kept as one whole list in the database, so a handler that changes them reads the list, edits its
 * copy and writes all of it back. An activity points to its visit by ZIYARET_ID, and a visit's
 * status is worked out from its activities when it is read. Names of customers and users are
 * joined in on reading too. The picture list route must already have its handler when kur runs.
 */
#include "democrm.h"

#include "demosunucu.h"
#include "demoyanit.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

using Demo::metin;
using Demo::nesne;
using Demo::zarf;




// The year comes first and the parts have fixed widths, so these texts sort in time order and the
// handlers compare dates as plain strings. With today as 2024-05-10, gunSaat(3, "10:30:00.000")
// gives "2024-05-07 10:30:00.000".
QString gunSaat(int gunOnce, const char *saat)
{
    return QDate::currentDate().addDays(-gunOnce).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + QString::fromLatin1(saat);
}

// The sample visits and their activities, dated from today.
Json ornekZiyaretler()
{
    // The salesman number goes into JVR_CLIENT_ID, which the handlers match against
    // CLIENT_SLSMAN_REF of the users to find a name.
    auto z = [](int id, int cari, int tur, const char *baslik, const char *icerik, const char *yetkili, const char *gsm,
                int salesman, int gun) {
        return Json{{"ID", id}, {"CARI_ID", cari}, {"TUR_ID", tur}, {"BASLIK", baslik}, {"ICERIK", icerik},
                    {"GORUSULEN_YETKILI", yetkili}, {"GORUSULEN_YETKILI_GSM", gsm}, {"JVR_CLIENT_ID", salesman},
                    {"LAT", 0}, {"LNG", 0}, {"TARIH", toStd(gunSaat(gun, "10:30:00.000"))}};
    };
    return Json::array({z(1, 501, 1, "Aylık sipariş görüşmesi", "Yeni sezon çay fiyatları konuşuldu.", "Mehmet Kaya",
                          "05321112233", 703, 3),
                        z(2, 502, 2, "Raf düzenlemesi fırsatı", "İkinci reyon için teklif istendi.", "Ayşe Yıldız",
                          "05334445566", 701, 10),
                        z(3, 503, 3, "Teslimat gecikmesi", "Son irsaliyede iki koli eksik geldi.", "Can Ege",
                          "05357778899", 703, 1),
                        z(4, 501, 1, "Tahsilat ziyareti", "Açık bakiye için ödeme planı konuşuldu.", "Mehmet Kaya",
                          "05321112233", 702, 40)});
}

Json ornekAktiviteler()
{
    // The second argument is the ID of a sample visit, so the two sample lists must be changed
    // together. Visit 2 has no activity here and shows the case where the status falls back to 1.
    auto a = [](int id, int ziyaret, const char *baslik, const char *icerik, int durum, int gun) {
        return Json{{"ID", id}, {"ZIYARET_ID", ziyaret}, {"BASLIK", baslik}, {"ICERIK", icerik}, {"SABLON_ID", 0},
                    {"DURUM_ID", durum}, {"JVR_CLIENT_ID", 703}, {"LAT", 0}, {"LNG", 0},
                    {"TARIH", toStd(gunSaat(gun, "14:00:00.000"))}};
    };
    return Json::array({a(1, 1, "Fiyat listesi gönderildi", "Güncel liste e-posta ile iletildi.", 2, 2),
                        a(2, 3, "Eksik koliler", "Depoya bildirildi, yarın teslim edilecek.", 1, 1),
                        a(3, 4, "Ödeme alındı", "Bakiye kapandı.", 3, 39)});
}

const Json &sablonlar()
{
    static const Json s = Json::array({Json{{"ID", 1}, {"ADI", "Telefon görüşmesi"}}, Json{{"ID", 2}, {"ADI", "Yerinde ziyaret"}},
                                       Json{{"ID", 3}, {"ADI", "Teklif gönderimi"}}});
    return s;
}

} // namespace

QByteArray DemoCrm::ornekResim(const QString &harfler, const QColor &renk)
{
    // Letters are drawn at a fixed pixel size, so the picture doesn't depend on the screen's
    // resolution.
    QImage resim(320, 320, QImage::Format_RGB32);
    resim.fill(renk);
    QPainter boya(&resim);
    boya.setPen(Qt::white);
    QFont f = boya.font();
    f.setPixelSize(120);
    f.setBold(true);
    boya.setFont(f);
    boya.drawText(resim.rect(), Qt::AlignCenter, harfler);
    // The painter has to let go of the image before it is saved.
    boya.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    // A buffer has no file name from which Qt could derive the format, so it is named here.
    resim.save(&b, "PNG");
    return png;
}

void DemoCrm::kur(DemoSunucu &s)
{
    DemoVeritabani &db = s.m_db;
    auto yaz = [&db](const char *ad, const Json &l) { db.tekDegerYaz(ad, l); };
    // The handlers outlive kur, so they hold copies of these lambdas, while the database is
    // reached by reference and must live as long as the routes do. The test below looks for the
    // stored record, not for rows: a list emptied by deletions is still a record and doesn't bring
    // the samples back.
    auto liste = [&db, yaz](const char *ad) {
        // A demo file that never held visits starts with the samples.
        if (!db.kayit("crm_ziyaret", 1)) {
            // Both lists are written together because the sample activities refer to the sample
            // visits by ID.
            yaz("crm_ziyaret", ornekZiyaretler());
            yaz("crm_aktivite", ornekAktiviteler());
        }
        return db.kayit(ad, 1).value_or(Json::array());
    };
    // The last status of a visit is that of its latest activity; open without one.
    auto sonDurum = [liste](qint64 ziyaret) {
        // Of equal dates the later entry in the list wins, because the comparison is >=. With the
        // samples, visit 1 gives 2, visit 3 gives 1 and visit 4 gives 3.
        qint64 durum = 1;
        QString son;
        for (const Json &a : liste("crm_aktivite"))
            if (Demo::tamsayi(a, "ZIYARET_ID", -1) == ziyaret && metin(a, "TARIH") >= son) {
                son = metin(a, "TARIH");
                durum = Demo::tamsayi(a, "DURUM_ID", 1);
            }
        return durum;
    };

    s.ekle("/Musteri/ZiyaretGetir", "POST", true, [&s, liste, sonDurum](const DemoSunucu::Istek &i) {
        // Nineteen characters keep "yyyy-MM-dd HH:mm:ss" and drop the milliseconds. Stored dates
        // are cut the same way below, so a visit at 10:30:00.000 is still inside a range that ends
        // at 10:30:00.
        const QString t1 = i.alan(QStringLiteral("tarih1")).left(19), t2 = i.alan(QStringLiteral("tarih2")).left(19);
        const auto cari = Demo::tamsayi(i.alan(QStringLiteral("cariID")));
        const auto kullanici = Demo::tamsayi(i.alan(QStringLiteral("kullaniciID")));
        // The test on the two numbers asks whether they could be read at all, so 0 passes here.
        // The value -1 switches the matching filter off further down.
        if (!cari || !kullanici || t1.size() < 10 || t2.size() < 10)
            return zarf(99, QStringLiteral("tarih1, tarih2, cariID ve kullaniciID gerekli."));
        const QString aranan = i.alan(QStringLiteral("aranan")).trimmed().toLower();
        const Json cariler = s.m_db.kayitlar("cari");
        const Json kullanicilar = s.m_db.kayitlar("kullanici");
        Json sonuc = Json::array();
        // Each visit is a copy, so the display keys added below stay out of the stored list.
        for (Json z : liste("crm_ziyaret")) {
            const QString tarih = metin(z, "TARIH").left(19);
            if (tarih < t1 || tarih > t2)
                continue;
            if (*cari != -1 && Demo::tamsayi(z, "CARI_ID", -1) != *cari)
                continue;
            if (*kullanici != -1 && Demo::tamsayi(z, "JVR_CLIENT_ID", -1) != *kullanici)
                continue;
            // Defaults come first so that a visit whose customer is not found still carries both
            // keys.
            z["CARI_KODU"] = nullptr;
            z["CARI_UNVAN"] = "";
            for (const Json &c : cariler)
                if (Demo::tamsayi(c, "LOGICALREF", -1) == Demo::tamsayi(z, "CARI_ID", -1)) {
                    z["CARI_KODU"] = c.value("CODE", Json());
                    z["CARI_UNVAN"] = c.value("DEFINITION_", Json(""));
                }
            z["CLIENT_NAME"] = "";
            for (const Json &k : kullanicilar)
                if (Demo::tamsayi(k, "CLIENT_SLSMAN_REF", -1) == Demo::tamsayi(z, "JVR_CLIENT_ID", -1))
                    z["CLIENT_NAME"] = k.value("CLIENT_NAME", Json(""));
            // This filter has to follow the customer lookup because it also searches the title
            // found there. The spaces keep the end of one field from forming a word with the start
            // of the next.
            if (!aranan.isEmpty()
                && !(metin(z, "BASLIK") + QLatin1Char(' ') + metin(z, "ICERIK") + QLatin1Char(' ') + metin(z, "CARI_UNVAN"))
                        .toLower()
                        .contains(aranan))
                continue;
            // Looked up last, since sonDurum reads the whole activity list for each visit that is
            // left.
            z["SON_DURUM"] = sonDurum(Demo::tamsayi(z, "ID", -1));
            sonuc.push_back(std::move(z));
        }
        // Newest first; visits with the same date keep their stored order.
        std::stable_sort(sonuc.begin(), sonuc.end(),
                         [](const Json &a, const Json &b) { return metin(a, "TARIH") > metin(b, "TARIH"); });
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Musteri/ZiyaretEkle", "POST", true, [liste, yaz](const DemoSunucu::Istek &i) {
        auto z = nesne(i.alan(QStringLiteral("ziyaret")));
        if (!z)
            return zarf(99, QStringLiteral("ziyaret okunamadı: bir ziyaret kaydı bekleniyordu."));
        if (metin(*z, "BASLIK").trimmed().isEmpty())
            return zarf(2, QStringLiteral("Ziyaretin konusu boş olamaz."));
        // These keys are filled in by ZiyaretGetir. A client may send them back with the visit,
        // and storing them would keep copies that go stale.
        for (const char *k : {"CARI_KODU", "CARI_UNVAN", "CLIENT_NAME", "SON_DURUM"})
            z->erase(k);
        Json l = liste("crm_ziyaret");
        qint64 id = Demo::tamsayi(*z, "ID", -1);
        if (id > 0) {
            // The posted visit replaces the stored one as a whole, so a key the client leaves out
            // is gone afterwards.
            auto it = std::find_if(l.begin(), l.end(), [id](const Json &x) { return Demo::tamsayi(x, "ID", -1) == id; });
            if (it == l.end())
                return zarf(2, QStringLiteral("Ziyaret bulunamadı."));
            *it = *z;
        } else {
            for (const Json &x : l)
                id = std::max(id, Demo::tamsayi(x, "ID", -1));
            // The clamp covers an empty list and a negative posted ID: the first visit gets 1, and
            // after the four samples the next one gets 5.
            id = std::max<qint64>(id, 0) + 1;
            (*z)["ID"] = id;
            l.push_back(*z);
        }
        yaz("crm_ziyaret", l);
        // The ID goes back as the data, so the client learns the number given to a new visit.
        return zarf(1, QStringLiteral("Ziyaret kaydedildi."), id);
    });

    s.ekle("/Musteri/ZiyaretSil", "POST", true, [liste, yaz](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("ziyaretID")));
        Json l = liste("crm_ziyaret");
        // An unreadable ziyaretID matches nothing and ends in the "not found" answer, so *id below
        // is used only when it holds a value.
        const auto it = std::find_if(l.begin(), l.end(), [&](const Json &x) { return id && Demo::tamsayi(x, "ID", -1) == *id; });
        if (it == l.end())
            return zarf(2, QStringLiteral("Ziyaret bulunamadı."));
        l.erase(it);
        // Activities go with their visit. The highest ID can be given out again after a deletion,
        // and a new visit would otherwise inherit the old activities.
        Json kalan = Json::array();
        for (const Json &a : liste("crm_aktivite"))
            if (Demo::tamsayi(a, "ZIYARET_ID", -1) != *id)
                kalan.push_back(a);
        yaz("crm_ziyaret", l);
        yaz("crm_aktivite", kalan);
        return zarf(1, QStringLiteral("Ziyaret silindi."));
    });

    s.ekle("/Musteri/ZiyaretDetayGetir", "POST", true, [&s, liste](const DemoSunucu::Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("ziyaretID")));
        if (!id)
            return zarf(99, QStringLiteral("ziyaretID bir tamsayı olmalı."));
        const Json kullanicilar = s.m_db.kayitlar("kullanici");
        // An ID without a visit is no error here; the answer is then an empty list.
        Json sonuc = Json::array();
        for (Json a : liste("crm_aktivite"))
            if (Demo::tamsayi(a, "ZIYARET_ID", -1) == *id) {
                a["CLIENT_NAME"] = "";
                for (const Json &k : kullanicilar)
                    if (Demo::tamsayi(k, "CLIENT_SLSMAN_REF", -1) == Demo::tamsayi(a, "JVR_CLIENT_ID", -1))
                        a["CLIENT_NAME"] = k.value("CLIENT_NAME", Json(""));
                sonuc.push_back(std::move(a));
            }
        return zarf(1, QString(), std::move(sonuc));
    });

    s.ekle("/Musteri/ZiyaretDetayEkle", "POST", true, [liste, yaz](const DemoSunucu::Istek &i) {
        auto a = nesne(i.alan(QStringLiteral("ziyaretDetay")));
        if (!a)
            return zarf(99, QStringLiteral("ziyaretDetay okunamadı: bir aktivite bekleniyordu."));
        const qint64 ziyaret = Demo::tamsayi(*a, "ZIYARET_ID", -1);
        const Json ziyaretler = liste("crm_ziyaret");
        // Checked before anything is stored, so an activity can't be saved under a visit that
        // doesn't exist at that moment.
        if (std::none_of(ziyaretler.begin(), ziyaretler.end(), [&](const Json &z) { return Demo::tamsayi(z, "ID", -1) == ziyaret; }))
            return zarf(2, QStringLiteral("Aktivitenin ziyareti bulunamadı."));
        a->erase("CLIENT_NAME");
        Json l = liste("crm_aktivite");
        qint64 id = Demo::tamsayi(*a, "ID", -1);
        // IDs work as for visits: a positive one must exist and is overwritten, anything else is
        // added with the highest ID plus one.
        if (id > 0) {
            auto it = std::find_if(l.begin(), l.end(), [id](const Json &x) { return Demo::tamsayi(x, "ID", -1) == id; });
            if (it == l.end())
                return zarf(2, QStringLiteral("Aktivite bulunamadı."));
            *it = *a;
        } else {
            for (const Json &x : l)
                id = std::max(id, Demo::tamsayi(x, "ID", -1));
            (*a)["ID"] = std::max<qint64>(id, 0) + 1;
            l.push_back(*a);
        }
        yaz("crm_aktivite", l);
        return zarf(1, QStringLiteral("Aktivite kaydedildi."));
    });

    s.ekle("/Musteri/ZiyaretSablonGetir", "POST", true,
           [](const DemoSunucu::Istek &) { return zarf(1, QString(), sablonlar()); });

    // The first customer list of pictures of a demo file brings two sample customers' own.
    auto &resimler = s.m_rotalar[QByteArray("/digerislemler/resimlistele")];
    // The earlier handler is copied before the entry is replaced; the new one calls it without
    // testing it.
    DemoSunucu::Isleyici liste0 = resimler.isle;
    resimler.isle = [&db, liste0](const DemoSunucu::Istek &i) {
        if (i.alan(QStringLiteral("image_type")) == QLatin1String("2") && !db.kayit("crm_resim", 1)) {
            // The marker makes this a one-time step, so sample pictures that are deleted later are
            // not written again.
            db.tekDegerYaz("crm_resim", true);
            db.resimYaz(2, 501, QStringLiteral("v.jpg"), ornekResim(QStringLiteral("KM"), QColor(0x15, 0x65, 0xC0)));
            db.resimYaz(2, 501, QStringLiteral("vitrin.jpg"), ornekResim(QStringLiteral("V"), QColor(0x2E, 0x7D, 0x32)));
            db.resimYaz(2, 502, QStringLiteral("v.jpg"), ornekResim(QStringLiteral("YB"), QColor(0xEF, 0x6C, 0x00)));
        }
        return liste0(i);
    };

    // The customer detail saves a location through the card's own address: the location
    // fields are answered here, anything else goes on to the card form's handler.
    auto &rota = s.m_rotalar[QByteArray("/musteri/cariekleguncelle")];
    // This one may be empty when no card handler is registered, which is why it is tested before
    // the call.
    DemoSunucu::Isleyici kart = rota.isle;
    rota.isle = [&s, kart](const DemoSunucu::Istek &i) {
        if (!i.alanVar(QStringLiteral("cari_konum_json")))
            return kart ? kart(i) : zarf(99, QStringLiteral("cari_json gerekli."));
        const auto konum = nesne(i.alan(QStringLiteral("cari_konum_json")));
        const auto ref = Demo::tamsayi(i.alan(QStringLiteral("cari_logicalref")));
        // A coordinate the posted object lacks is no coordinate (not a read past its end).
        const auto koordinat = [&konum](const char *ad) -> const Json * {
            // Unreadable JSON gives null just like a missing key, so both end in the one check
            // below. The pointers lead into konum, which lives until the handler returns.
            if (!konum)
                return nullptr;
            const auto it = konum->find(ad);
            return it != konum->end() ? &*it : nullptr;
        };
        const Json *lat = koordinat("LAT");
        const Json *lng = koordinat("LNG");
        // The order matters: the pointers are tested before they are used, and the type before
        // get<double>(), which throws on a value that is not a number. NaN would slip through the
        // range tests, as its comparisons are false, hence isfinite. The limits 90 and 180
        // themselves are accepted.
        if (!ref || !lat || !lng || !lat->is_number() || !lng->is_number() || !std::isfinite(lat->get<double>())
            || !std::isfinite(lng->get<double>()) || std::fabs(lat->get<double>()) > 90 || std::fabs(lng->get<double>()) > 180)
            return zarf(2, QStringLiteral("Konum ya da cari geçersiz."));
        // The two numbers are joined as JSON writes them, so 38.42 and 27.14 become "38.42#27.14"
        // with a point in any locale.
        const std::string yer = lat->dump() + "#" + lng->dump();
        if (!s.m_db.kayitGuncelle("cari", *ref, Json{{"CLCARD_LOCATION", yer}}))
            return zarf(2, QStringLiteral("Cari kartı bulunamadı."));
        return zarf(1, QStringLiteral("Cari konumu kaydedildi."));
    };
}
