// The dynamic pages of the demo company: their management calls (pages, authorised users
// and queries), the table a page returns to the viewer, and the page the server renders
// at "/Orvanta/Dyn" (outside "/api", without the token).
//
// The demo keeps the queries as they are typed and never runs them: a page's table is
// made from the demo company's customer cards, and its rendered page is a small table of
// the customers (one customer when the parameter names its LOGICALREF).
#include "demosunucu.h"
#include "demoyanit.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

using Demo::basarili;
using Demo::hata;
using Demo::jsonAlan;
using Demo::tamsayiAlan;
using Demo::zarf;




// The next free key of an entity.
qint64 yeniAnahtar(const Json &satirlar)
{
    // Starting at 0 makes the first key of an empty entity 1, and a row without a readable ID
    // counts as 0. Rows with the IDs 3 and 7 give 8: gaps are not filled, but once the row with
    // the highest key is deleted, its key is given out again.
    qint64 enBuyuk = 0;
    for (const Json &s : satirlar)
        enBuyuk = std::max(enBuyuk, tamsayiAlan(s, "ID").value_or(0));
    return enBuyuk + 1;
}

// The row of the page list: the columns of the client's page table only.
Json listeSatiri(const Json &sayfa)
{
    // A column the stored page lacks is left out of the row rather than sent as null.
    Json s = Json::object();
    for (const char *k : {"ID", "PARENT_ID", "PAGE_NAME", "ICON", "ICON_TYPE", "SISTEM_SAYFASI", "ITEM_CLASS"})
        if (auto it = sayfa.find(k); it != sayfa.end())
            s[k] = *it;
    return s;
}

// Stored or requested text goes through here before it is put into markup, so that a name such as
// "A<B" shows as typed instead of opening a tag.
QString kacis(const QString &metin) { return metin.toHtmlEscaped(); }

// Reads a field as plain text whatever its JSON type: a string comes without its quotes, a number
// such as 42 as "42". A missing or null field, or a row that is no object, gives an empty text.
QString metinDyn(const Json &satir, const char *ad)
{
    if (!satir.is_object())
        return {};
    auto it = satir.find(ad);
    if (it == satir.end() || it->is_null())
        return {};
    return it->is_string() ? toQString(it->get<std::string>()) : toQString(it->dump());
}

// Wraps a body fragment in the page frame, for error pages as well as for the table. The fragment
// is inserted as it is, so callers must have escaped its texts.
RestReply html(const QString &govde, int durum = 200)
{
    RestReply r(durum, (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Lumar</title>"
                                       "<style>body{font-family:sans-serif;margin:16px}table{border-collapse:collapse}"
                                       "td,th{border:1px solid #ccc;padding:4px 8px}th{background:#eee}</style></head><body>")
                        + govde + QStringLiteral("</body></html>"))
                           .toUtf8());
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    return r;
}

} // namespace

// Registers the management calls and the viewer's table call. The handlers capture this and read
// m_db on each request, so a change made by one call shows in the next, and the server object must
// outlive its routes.
void DemoSunucu::dinamikRotalariKur()
{
    ekle("/DinamikSayfa/DinamikSayfalar", "GET", true, [this](const Istek &) {
        Json l = Json::array();
        for (const Json &s : m_db.kayitlar("dinamik_sayfa"))
            l.push_back(listeSatiri(s));
        return basarili(std::move(l));
    });
    ekle("/DinamikSayfa/DinamikSayfaGetirSayfaID", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("sayfa_id")));
        const auto sayfa = id ? m_db.kayit("dinamik_sayfa", *id) : std::nullopt;
        if (!sayfa)
            return hata(QStringLiteral("Sayfa bulunamadı."));
        Json kullanicilar = Json::array();
        for (const Json &k : m_db.kayitlar("dinamik_sayfa_kullanici"))
            if (tamsayiAlan(k, "DYN_PAGE_ID") == *id)
                kullanicilar.push_back(k);
        return basarili(Json{{"DYN_PAGE", *sayfa}, {"DYN_PAGE_CLIENTS", std::move(kullanicilar)}});
    });
    ekle("/DinamikSayfa/DinamikSayfaEkleGuncelle", "POST", true, [this](const Istek &i) {
        auto sayfa = jsonAlan(i.alan(QStringLiteral("dyn_page_json")));
        auto kullanicilar = jsonAlan(i.alan(QStringLiteral("dyn_page_clients_json")));
        // Both fields are checked before anything is written, so an unreadable user list does not
        // leave a page saved without its users.
        if (!sayfa || !sayfa->is_object() || !kullanicilar || !kullanicilar->is_array())
            return hata(QStringLiteral("Sayfa bilgisi okunamadı."));
        if (metinDyn(*sayfa, "PAGE_NAME").trimmed().isEmpty())
            return hata(QStringLiteral("Sayfa adı boş olamaz."));
        // Only a positive ID that names a stored page is an update. A missing ID, -1, or a number
        // with no page behind it makes a new page under the next free key.
        qint64 id = tamsayiAlan(*sayfa, "ID").value_or(-1);
        const auto eski = id > 0 ? m_db.kayit("dinamik_sayfa", id) : std::nullopt;
        if (!eski)
            id = yeniAnahtar(m_db.kayitlar("dinamik_sayfa"));
        // The sent fields are laid over the stored row, so a column the client does not send keeps
        // its value.
        Json s = eski ? *eski : Json::object();
        for (const auto &kv : sayfa->items())
            s[kv.key()] = kv.value();
        // Set after the merge, because the sent page may carry its own ID, for instance -1 for a
        // new page, which the loop has just copied in.
        s["ID"] = id;
        // A new page of automatic design is a report: the viewer shows it as a table.
        if (!eski)
            s["SISTEM_SAYFASI"] = tamsayiAlan(*sayfa, "PARENT_ID") == -1 ? 1 : 0;
        m_db.kayitYaz("dinamik_sayfa", s);
        // Read once before the loop and then counted up: with 4 as the highest stored key, two new
        // users get 5 and 6. Users that are not in the sent list are not removed here;
        // SayfaKullaniciSil does that.
        qint64 sonraki = yeniAnahtar(m_db.kayitlar("dinamik_sayfa_kullanici"));
        for (Json k : *kullanicilar) {
            if (!k.is_object())
                continue;
            if (tamsayiAlan(k, "ID").value_or(-1) <= 0)
                k["ID"] = sonraki++;
            // The page key is set here whatever the client sent, since the key of a new page is
            // chosen only in this call.
            k["DYN_PAGE_ID"] = id;
            m_db.kayitYaz("dinamik_sayfa_kullanici", k);
        }
        return basarili(id);
    });
    ekle("/DinamikSayfa/DinamikSayfaSil", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("sayfa_id")));
        if (!id || !m_db.kayitSil("dinamik_sayfa", *id))
            return hata(QStringLiteral("Sayfa bulunamadı."));
        // The page's users and queries go with it. Because yeniAnahtar can give the key of a
        // deleted last page to a new one, rows left behind would turn up under that new page.
        for (const char *varlik : {"dinamik_sayfa_kullanici", "dinamik_sayfa_sorgu"})
            for (const Json &k : m_db.kayitlar(varlik))
                if (tamsayiAlan(k, "DYN_PAGE_ID") == *id)
                    m_db.kayitSil(varlik, tamsayiAlan(k, "ID").value_or(-1));
        return basarili(nullptr);
    });
    ekle("/DinamikSayfa/SayfaKullaniciSil", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("id")));
        return id && m_db.kayitSil("dinamik_sayfa_kullanici", *id) ? basarili(nullptr) : hata(QStringLiteral("Kayıt bulunamadı."));
    });
    ekle("/DinamikSayfa/SayfaSorguListesi", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("sayfa_id")));
        if (!id)
            return hata(QStringLiteral("Sayfa bulunamadı."));
        Json l = Json::array();
        // A page without queries, or a number that belongs to no page, gives an empty list and not
        // an error.
        for (const Json &q : m_db.kayitlar("dinamik_sayfa_sorgu"))
            if (tamsayiAlan(q, "DYN_PAGE_ID") == *id)
                l.push_back(q);
        return basarili(std::move(l));
    });
    ekle("/DinamikSayfa/SayfaSorguEkleGuncelle", "POST", true, [this](const Istek &i) {
        auto q = jsonAlan(i.alan(QStringLiteral("dyn_page_query_json")));
        if (!q || !q->is_object())
            return hata(QStringLiteral("Sorgu bilgisi okunamadı."));
        const auto sayfa = tamsayiAlan(*q, "DYN_PAGE_ID");
        if (!sayfa || !m_db.kayit("dinamik_sayfa", *sayfa))
            return hata(QStringLiteral("Sayfa bulunamadı."));
        // The first test catches a missing ID, so the dereference in the second one runs only when
        // there is a value. An ID that no stored query has is replaced by the next free key
        // instead of being kept.
        if (tamsayiAlan(*q, "ID").value_or(-1) <= 0 || !m_db.kayit("dinamik_sayfa_sorgu", *tamsayiAlan(*q, "ID")))
            (*q)["ID"] = yeniAnahtar(m_db.kayitlar("dinamik_sayfa_sorgu"));
        m_db.kayitYaz("dinamik_sayfa_sorgu", *q);
        return basarili((*q)["ID"]);
    });
    ekle("/DinamikSayfa/SayfaSorguSil", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("sorgu_id")));
        return id && m_db.kayitSil("dinamik_sayfa_sorgu", *id) ? basarili(nullptr) : hata(QStringLiteral("Sorgu bulunamadı."));
    });
    ekle("/DinamikSonKullanici/GetBaseTableWithDynamicQuery", "POST", true, [this](const Istek &i) {
        const auto id = Demo::tamsayi(i.alan(QStringLiteral("dinamikSayfaId")));
        if (!id || !m_db.kayit("dinamik_sayfa", *id))
            return hata(QStringLiteral("Sayfa bulunamadı."));
        // PROPERTIES describes the columns of ITEMS, so each Name here must match a key of the
        // rows built below. The table is the same for every page; the page number only has to
        // exist.
        Json ozellikler = Json::array({Json{{"Name", "CODE"}, {"TypeName", "nvarchar"}},
                                       Json{{"Name", "DEFINITION_"}, {"TypeName", "nvarchar"}},
                                       Json{{"Name", "CITY"}, {"TypeName", "nvarchar"}},
                                       Json{{"Name", "BORC"}, {"TypeName", "decimal"}},
                                       Json{{"Name", "ALACAK"}, {"TypeName", "decimal"}},
                                       Json{{"Name", "BAKIYE"}, {"TypeName", "float"}},
                                       Json{{"Name", "SON_ISLEM"}, {"TypeName", "datetime"}}});
        Json satirlar = Json::array();
        int n = 0;
        for (const Json &c : m_db.kayitlar("cari")) {
            // The balance is debit less credit: 1500 against 400 gives 1100, and a customer with
            // more credit than debit gets a negative one. The date is made up from the row's
            // place: n is raised before use, so the first customer is dated 3 days ago, the second
            // 6.
            const double borc = Demo::sayi(c, "DEBIT"), alacak = Demo::sayi(c, "CREDIT");
            satirlar.push_back(Json{{"CODE", Demo::degerVeya(c, "CODE", Json(""))},
                                    {"DEFINITION_", Demo::degerVeya(c, "DEFINITION_", Json(""))},
                                    {"CITY", Demo::degerVeya(c, "CITY", Json(""))},
                                    {"BORC", borc},
                                    {"ALACAK", alacak},
                                    {"BAKIYE", borc - alacak},
                                    {"SON_ISLEM", toStd(QDate::currentDate().addDays(-3 * ++n).toString(Qt::ISODate)
                                                        + QStringLiteral("T00:00:00"))}});
        }
        return basarili(Json{{"PROPERTIES", std::move(ozellikler)}, {"ITEMS", std::move(satirlar)}});
    });
}

RestReply DemoSunucu::dinamikSayfaGorunumu(const RestRequest &r)
{
    if (r.method != "GET")
        return html(QStringLiteral("<p>Yöntem desteklenmiyor.</p>"), 405);
    // Fields with other names are ignored, and when a name is repeated the last value counts.
    QString sayfaId, z, kullanici, parametre;
    for (const auto &[ad, deger] : r.queryFields()) {
        if (ad == QLatin1String("sayfa_id"))
            sayfaId = deger;
        else if (ad == QLatin1String("z"))
            z = deger;
        else if (ad == QLatin1String("client_id"))
            kullanici = deger;
        else if (ad == QLatin1String("parametre"))
            parametre = deger;
    }
    // The access number agreed with the clients: nine digits.
    static const QRegularExpression dokuzHane(QStringLiteral("^[0-9]{9}$"));
    // Tested before the page is looked up, so a number of the wrong form, or none at all, gets 403
    // whether or not the page exists. "123456789" matches, "12345678" does not.
    if (!dokuzHane.match(z).hasMatch())
        return html(QStringLiteral("<p>Erişim numarası geçersiz.</p>"), 403);
    const auto id = Demo::tamsayi(sayfaId);
    const auto sayfa = id ? m_db.kayit("dinamik_sayfa", *id) : std::nullopt;
    if (!sayfa)
        return html(QStringLiteral("<p>Sayfa bulunamadı.</p>"), 404);
    QString govde = QStringLiteral("<h2 id=\"baslik\">%1</h2>").arg(kacis(metinDyn(*sayfa, "PAGE_NAME")));
    // Stays empty when the parameter holds no whole number; the table then lists all customers.
    const auto ref = Demo::tamsayi(parametre);
    govde += QStringLiteral("<table id=\"tablo\"><tr><th>Kod</th><th>Ünvan</th><th>Şehir</th><th>Bakiye</th></tr>");
    int n = 0;
    for (const Json &c : m_db.kayitlar("cari")) {
        // A customer without a readable LOGICALREF compares as an empty optional, which differs
        // from any number, so it is skipped when one customer is asked for.
        if (ref && tamsayiAlan(c, "LOGICALREF") != *ref)
            continue;
        const double bakiye = Demo::sayi(c, "DEBIT") - Demo::sayi(c, "CREDIT");
        // The four texts are passed in a single arg() call, which fills the places in one pass: a
        // "%2" inside a customer's name is not taken for a placeholder. The Turkish locale writes
        // 1234.5 as "1.234,50".
        govde += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                     .arg(kacis(metinDyn(c, "CODE")), kacis(metinDyn(c, "DEFINITION_")), kacis(metinDyn(c, "CITY")),
                          QLocale(QLocale::Turkish).toString(bakiye, 'f', 2));
        ++n;
    }
    // The user's text is filled in last, so nothing in it can be replaced by a later arg().
    govde += QStringLiteral("</table><p id=\"ozet\">%1 kayıt · kullanıcı %2</p>").arg(n).arg(kacis(kullanici));
    return html(govde);
}
