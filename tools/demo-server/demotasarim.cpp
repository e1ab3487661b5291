// The print designs of the demo company on the REST server (list, save, delete; the
// master-data download "/Firma/YaziciTasarimlari" reads the same list) and, as the maker's
// central design service without sign-in, a few ready-made templates by file name.
#include "demosunucu.h"
#include "demoyanit.h"

#include <QString>
#include <algorithm>
#include <array>

namespace {

// Shapes the replies of the design routes: the result code, the message and the data. Passing
// nullptr as veri puts a JSON null in the reply, which the error cases and the delete use.
RestReply tasarimCevabi(int sonuc, Json veri, const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", std::move(veri)}});
}

// Holds bare pointers to string literals, which live as long as the program, so nothing has to be
// freed or copied.
struct Sablon
{
    const char *dosya;
    const char *html;
};

// Designs in the template grammar of the print designs: the page, "*-*", the line and,
// after another "*-*", the field attributes.
const std::array<Sablon, 4> &sablonlar()
{
    // Built on the first call and then shared, so the returned reference stays valid. The count in
    // the type must equal the number of entries: with fewer entries the rest would hold null
    // pointers, which the search by name would then read. In the third template the last part is
    // not empty but limits StokBaslik to a MaxUzunluk of 32.
    static const std::array<Sablon, 4> s = {{
        {"tasarim1.html",
         "<html><header></header><body><h2 style=\"text-align:center\">#FirmaBaslik#</h2>"
         "<p>#BelgeTurAdi# <b>#FisNo#</b> - #Tarih#</p><p>#CariKodu# #CariBaslik#<br/>#Adres1# #Ilce#/#Sehir#<br/>"
         "V.D. #VergiDairesi# #VergiNumarasi#</p><table class=\"table\" width=\"100%\" border=\"1\" cellspacing=\"0\">"
         "<tr><th>Kod</th><th>Ürün</th><th>Miktar</th><th>Fiyat</th><th>Tutar</th></tr>#kalemler#</table>"
         "<p style=\"text-align:right\">Ara toplam #AraToplam#<br/>KDV #KdvToplam#<br/><b>Genel toplam #GenelToplam#</b></p>"
         "<p>#GenelToplamYazi#</p></body></html>*-*<tr><td>#StokKodu#</td><td>#StokBaslik#</td>"
         "<td align=\"right\">#Miktar# #Birim#</td><td align=\"right\">#BirimFiyat#</td>"
         "<td align=\"right\">#SatirGenelToplam#</td></tr>*-*{}"},
        {"tasarim2.html",
         "<html><header></header><body><h2>SİPARİŞ FORMU</h2><p>No: #FisNo# Tarih: #Tarih#</p>"
         "<p><b>#CariBaslik#</b><br/>#SevkAdres1# #SevkSehir#</p><table class=\"table\" width=\"100%\">"
         "<tr><th>Ürün</th><th>Miktar</th><th>Tutar</th></tr>#kalemler#</table>"
         "<p>Kalem #KalemSayisi# | Miktar #MiktarToplam# | <b>#GenelToplam#</b></p><p>#GenelAciklama1#</p></body></html>"
         "*-*<tr><td>#StokBaslik#</td><td>#Miktar# #Birim#</td><td>#SatirGenelToplam#</td></tr>*-*{}"},
        {"tasarim3.html",
         "<html><header></header><body style=\"font-family:monospace\"><p style=\"text-align:center\">#FirmaBaslik#"
         "<br/>#Tarih# #Saat#</p><p>#BelgeTurAdi# #FisNo#<br/>#CariBaslik#</p><hr/>#kalemler#<hr/>"
         "<p>TOPLAM #GenelToplam#</p><p style=\"text-align:center\">Teşekkür ederiz</p></body></html>"
         "*-*<p>#StokBaslik#<br/>#Miktar# x #BirimFiyat# = #SatirGenelToplam#</p>"
         "*-*{\"StokBaslik\":{\"MaxUzunluk\":32}}"},
        {"tasarim4.html",
         "<html><header></header><body><h2>#TahsilatTuru# Makbuzu</h2><p>#FisNo# #Tarih# #Saat#</p>"
         "<p>Sayın #CariBaslik# (#CariKodu#)</p><p>Tutar: <b>#Tutar#</b> #BankaHesapBilgi#</p>"
         "<p>Önceki bakiye #EskiBakiye#<br/>Yeni bakiye #YeniBakiye#</p><p>Tahsil eden: #Personel#</p></body></html>*-*{}"},
    }};
    return s;
}

// Gives a copy, and an empty list if nothing or something other than a list is stored. The routes
// that change it must write it back themselves.
Json tasarimListesi(const DemoVeritabani &db)
{
    const auto t = db.kayit("yazici_tasarim", 1);
    return t && t->is_array() ? *t : Json::array();
}

// An ID that is missing, null or sent as text does not match, and the type test keeps get from
// failing on such a value.
bool ayniId(const Json &tasarim, qint64 id)
{
    auto it = tasarim.find("ID");
    return it != tasarim.end() && it->is_number_integer() && it->get<qint64>() == id;
}

// The spreadsheet of the data fields behind the design list's help button, as the
// maker's download server keeps it (here a CSV file a spreadsheet program opens).
QByteArray veriAlanlari()
{
    // The names stand here without the # signs that surround them in a design; the loop below adds
    // them.
    static const char *const satirlar[][2] = {
        {"FirmaBaslik", "Firma unvanı"},         {"FirmaAdres", "Firma adresi"},
        {"BelgeTurAdi", "Belge türünün adı"},    {"FisNo", "Fiş numarası"},
        {"BelgeNo", "Belge numarası"},           {"Tarih", "Belge tarihi"},
        {"Saat", "Belge saati"},                 {"CariKodu", "Cari kodu"},
        {"CariBaslik", "Cari unvanı"},           {"Adres1", "Cari adresi"},
        {"Ilce", "Cari ilçesi"},                 {"Sehir", "Cari şehri"},
        {"VergiDairesi", "Vergi dairesi"},       {"VergiNumarasi", "Vergi numarası"},
        {"SevkAdres1", "Sevk adresi"},           {"GenelAciklama1", "Belge açıklaması"},
        {"kalemler", "Satırların yeri (satır şablonu ikinci parçada)"},
        {"StokKodu", "Satır: ürün kodu"},        {"StokBaslik", "Satır: ürün adı"},
        {"Miktar", "Satır: miktar"},             {"Birim", "Satır: birim"},
        {"BirimFiyat", "Satır: birim fiyat"},    {"KdvOrani", "Satır: KDV oranı"},
        {"SatirGenelToplam", "Satır: tutar"},    {"AraToplam", "Ara toplam"},
        {"KdvToplam", "KDV toplamı"},            {"GenelToplam", "Genel toplam"},
        {"GenelToplamYazi", "Genel toplam yazıyla"}, {"KalemSayisi", "Kalem sayısı"},
        {"MiktarToplam", "Miktar toplamı"},      {"OncekiBakiye", "Önceki bakiye"},
        {"SonBakiye", "Son bakiye"},
    };
    // Semicolons separate the columns and nothing is quoted, so the texts in the table must not
    // contain a semicolon or a line break.
    QByteArray csv = "Alan;Açıklama\r\n";
    // The first row comes out as "#FirmaBaslik#;Firma unvanı", ready to be copied into a design.
    for (const auto &s : satirlar)
        csv += QByteArray("#") + s[0] + "#;" + s[1] + "\r\n";
    return csv;
}

} // namespace

void DemoSunucu::tasarimRotalariKur()
{
    // Goes directly to the HTTP server instead of through ekle, since the reply is a CSV file with
    // its own content type and not the usual result object.
    m_http->setHandler(QStringLiteral("/indir/TasarimVeriAlanlari.csv"), [](const RestRequest &) {
        RestReply r(200, veriAlanlari());
        return r.withHeader("Content-Type", "text/csv; charset=utf-8");
    });

    // A company without designs gets code 1 with an empty list.
    ekle("/Kullanici/YaziciTasarimListesi", "GET", true,
         [this](const Istek &) { return tasarimCevabi(1, tasarimListesi(m_db)); });

    // A design without an id is added under the next free one; one with an id replaces
    // the design of that id, whole.
    ekle("/Kullanici/TasarimKaydet", "POST", true, [this](const Istek &i) {
        const std::string metin = toStd(i.alan(QStringLiteral("tasarimJson")));
        // Unreadable text does not throw here but gives a value that is no object, and so the 99
        // reply.
        const Json tasarim = Json::parse(metin, nullptr, false);
        if (!tasarim.is_object())
            return tasarimCevabi(99, nullptr, "tasarimJson okunamadı.");
        Json liste = tasarimListesi(m_db);
        // This iterator points into tasarim, which is const and stays unchanged, so it can be used
        // in the search below.
        auto id = tasarim.find("ID");
        // The type of ID decides between changing and adding. An integer, 0 or -1 included, must
        // belong to a stored design or the save fails; a missing, null or text ID makes a new
        // design.
        if (id != tasarim.end() && id->is_number_integer()) {
            auto eski = std::find_if(liste.begin(), liste.end(), [&](const Json &t) { return ayniId(t, id->get<qint64>()); });
            if (eski == liste.end())
                return tasarimCevabi(99, nullptr, "Tasarım bulunamadı.");
            *eski = tasarim;
            // The design has been put in the place of the old one, so its position in the list
            // stays, and fields that were not sent are gone.
            m_db.tekDegerYaz("yazici_tasarim", liste);
            return tasarimCevabi(1, tasarim, "Tasarım güncellendi.");
        }
        // The search for the highest ID skips entries without an integer ID. Stored IDs 1, 2 and 5
        // give 6 for the new design, and an empty list gives 1. If the design with the highest ID
        // was deleted, its number is given again.
        qint64 enBuyuk = 0;
        for (const Json &t : liste)
            if (auto it = t.find("ID"); it != t.end() && it->is_number_integer())
                enBuyuk = std::max(enBuyuk, it->get<qint64>());
        // The new ID is set first and the sent one left out of the copy, so an unusable ID from
        // the client cannot overwrite it.
        Json yeni = Json{{"ID", enBuyuk + 1}};
        for (auto it = tasarim.begin(); it != tasarim.end(); ++it)
            if (it.key() != "ID")
                yeni[it.key()] = it.value();
        liste.push_back(yeni);
        m_db.tekDegerYaz("yazici_tasarim", liste);
        // Returns the design with its new ID, which the client needs to change or delete it later.
        return tasarimCevabi(1, yeni, "Tasarım eklendi.");
    });

    ekle("/Kullanici/YaziciTasarimiSil", "POST", true, [this](const Istek &i) {
        const std::optional<qint64> id = Demo::tamsayi(i.alan(QStringLiteral("yaziciTasarimID")));
        Json liste = tasarimListesi(m_db);
        // An unreadable ID takes the same way as an unknown one: both leave eski at the end of the
        // list and get the same message.
        auto eski = id ? std::find_if(liste.begin(), liste.end(), [&](const Json &t) { return ayniId(t, *id); })
                       : liste.end();
        if (eski == liste.end())
            return tasarimCevabi(99, nullptr, "Tasarım bulunamadı.");
        // Erasing at the end position is not allowed, which is why the test above must come first.
        // Only the first design with this ID is removed.
        liste.erase(eski);
        m_db.tekDegerYaz("yazici_tasarim", liste);
        return tasarimCevabi(1, nullptr, "Tasarım silindi.");
    });

    // The central design service: its ready-made templates, open to everyone.
    ekle("/Tanimlamalar/TasarimDosyalari", "POST", false, [](const Istek &) {
        // Only the file names are sent; the client fetches a template's text by name with the next
        // route.
        Json adlar = Json::array();
        for (const Sablon &s : sablonlar())
            adlar.push_back(s.dosya);
        return tasarimCevabi(1, adlar);
    });
    ekle("/Tanimlamalar/TasarimDosyasiGetirID", "POST", false, [](const Istek &i) {
        const std::string ad = toStd(i.alan(QStringLiteral("dosyaAdi")));
        // The name is compared exactly, upper and lower case included, with the built-in table; no
        // file is opened. The reply carries the template as one string, its "*-*" separators
        // included.
        for (const Sablon &s : sablonlar())
            if (ad == s.dosya)
                return tasarimCevabi(1, s.html);
        return tasarimCevabi(99, nullptr, "Tasarım dosyası bulunamadı.");
    });
}
