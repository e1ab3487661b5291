/*
 * Carries a filling batch from the local working list to the server and turns the filling records
 * that come back into rows for the report. dolumIslemi drives the post: it finds the tank, reads
 * the lines, builds the form and sends it, then deletes the cylinder lines, transfers the gas and
 * deletes the rest. Those last three steps must keep their order, since the transfer works on what
 * is still stored under the same order number and TRCODE. Coroutines copy the shared members they
 * need before their first wait and use only those copies and static helpers after it.
 */
#include "dolumback.h"

#include "business/blldepo.h"
#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "models/line_details.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDebug>
#include <QStringList>
#include <cmath>
#include <simdjson.h>

namespace {

QString dbMetin(const char *s) { return QString::fromUtf8(s); }

// A conversion factor of a gas line as the server takes it: whole, 1 when missing.
Json carpan(const Json &satir, const char *alan)
{
    // The fraction is cut, not rounded: 2.9 is sent as 2, and 0.4 as 0 rather than as the fallback
    // 1.
    const std::optional<double> d = QevAlan::ondalikMetinDahil(satir, alan);
    // NaN and infinity take the fallback too, because casting either to qint64 is undefined
    // behaviour.
    if (!d || !std::isfinite(*d))
        return 1;
    return static_cast<qint64>(std::trunc(*d));
}

} // namespace

DolumBack::DolumBack()
    : m_http(std::make_shared<QevHttp>()), m_depo(std::make_shared<BllDepo>()),
      m_siparisDetay(std::make_shared<BllSiparisDetay>()), m_dialogs(QevDialogService::olustur())
{
}

DolumBack::~DolumBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> DolumBack::getDolumRampalari(QString aranan)
{
    // Copied into the coroutine's own frame before the first wait; after a co_await the DolumBack
    // may be gone, and reading m_http or m_dialogs then would touch freed memory.
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json form{{"aranan", toStd(aranan)}, {"depo_id", "-1"}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaListele"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    // A reply without a code counts as 99 and so fails the test. An empty array passes it, and the
    // caller gets an empty vector rather than nullopt.
    if (s.Sonuc.value_or(99) == 1 && s.SonucJSON.is_array()) {
        std::vector<Json> rampalar;
        for (const Json &r : s.SonucJSON)
            if (r.is_object())
                rampalar.push_back(r);
        co_return rampalar;
    }
    // Reached by a refused call and also by code 1 whose JSON is not an array.
    auto uyari = dialogs->islemdeHataOlustu();
    co_await std::move(uyari);
    co_return std::nullopt;
}

// A column that tkkListesi or uretilecekGazlar looks up has to be in this SELECT as well,
// otherwise the field is absent from each row and its fallback is sent. The PK_ID order also sets
// the order of the cylinder ids and gas lines in the post.
std::vector<Json> DolumBack::dolumSatirlari() const
{
    // Only the columns the post reads: a line of the table has over two hundred, and a map
    // of every one of them per line cost more than the rest of the post's body together.
    const DbResult<Rows> r = QevSqlite::query(
        "SELECT PK_ID, SPECODE, SPECODE2, TKK_ID, STOCKREF, AMOUNT, UOMREF, UNITLINE_CODE, UINFO1, UINFO2 "
        "FROM M_ORDER_LINE WHERE ORDFICHEREF = ? AND TRCODE = ? ORDER BY PK_ID",
        {Json(siparisId), Json(dolumTrCode)});
    if (!r) {
        qWarning().noquote() << "Dolum satırları okunamadı:" << r.error();
        return {};
    }
    return *r;
}

// Lines with SPECODE other than TUP are passed over. A cylinder line whose id cannot be read keeps
// its place as 0: TKK_IDs 12, unreadable and 15 give "12,0,15".
std::string DolumBack::tkkListesi(const std::vector<Json> &satirlar)
{
    std::string l;
    for (const Json &s : satirlar) {
        if (QevAlan::duzMetin(s, "SPECODE") != QLatin1String("TUP"))
            continue;
        if (!l.empty())
            l += ',';
        l += std::to_string(QevAlan::tamSayiMetinDahil(s, "TKK_ID").value_or(0));
    }
    return l;
}

// Takes its values from the stored gas lines unchanged, except that UINFO1 and UINFO2 pass through
// carpan and are renamed CONVFACT1 and CONVFACT2.
Json DolumBack::uretilecekGazlar(const std::vector<Json> &satirlar)
{
    // Created as an array from the start, so that a batch without gas lines is written as [] and
    // not as null.
    Json gazlar = Json::array();
    for (const Json &s : satirlar) {
        if (QevAlan::duzMetin(s, "SPECODE") != QLatin1String("GAZ"))
            continue;
        gazlar.push_back(Json{{"AMOUNT", QevAlan::deger(s, "AMOUNT")},
                              {"STOCKREF", QevAlan::deger(s, "STOCKREF")},
                              {"UOMREF", QevAlan::deger(s, "UOMREF")},
                              {"UNITLINE_CODE", QevAlan::deger(s, "UNITLINE_CODE")},
                              {"CONVFACT1", carpan(s, "UINFO1")},
                              {"CONVFACT2", carpan(s, "UINFO2")}});
    }
    return gazlar;
}

// Puts the ramp, the batch number, the times and both line lists into one flat form. The cylinder
// list and the gas list come from the same satirlar, so the two describe the same reading of the
// table.
Json DolumBack::dolumFormu(const Json &rampa, const std::vector<Json> &satirlar, const QString &partiNo,
                           const QevDateTime &baslangic, const QevDateTime &bitis)
{
    // Ramp numbers travel as text; a field that is missing or does not read as a whole number
    // becomes "0".
    auto sayi = [&](const char *alan) { return std::to_string(QevAlan::tamSayiMetinDahil(rampa, alan).value_or(0)); };
    Json form = Json::object();
    form["seri_no"] = toStd(QevAlan::duzMetin(rampa, "SERI_NO"));
    form["parti_no"] = toStd(partiNo);
    form["depo_nr"] = sayi("DEPO_NR");
    form["tkk_list"] = tkkListesi(satirlar);
    form["rampa_id"] = sayi("ID");
    form["rampada_doldurulacak_tup_sayisi"] = sayi("RAMPA_TUP_ADETI");
    form["dolum_baslangic"] = baslangic.toSqlText();
    form["dolum_bitis"] = bitis.toSqlText();
    // Dumped to text because the form field holds a string, not a nested JSON array.
    form["uretilecek_gazlar"] = uretilecekGazlar(satirlar).dump();
    return form;
}

// Works in two lookups: the batch's gas line gives the item, then the item and the ramp's depot
// together give the warehouse. With depot 7 and STOCKREF 41 it searches for LONGITUDE "7" and
// LATITUTE "41" and returns that row's NR. A failed query gives -1 just like an empty one.
qint64 DolumBack::tankDepoNrAyarla(qint64 rampaDepoNr) const
{
    // One gas line decides for the whole batch: with several, the one with the lowest PK_ID.
    const DbResult<Rows> gaz = m_siparisDetay->getAllWithSpecificQuery(
        "ORDFICHEREF = ? AND TRCODE = ? AND SPECODE = 'GAZ' ORDER BY PK_ID LIMIT 1",
        {Json(siparisId), Json(dolumTrCode)}, false);
    if (!gaz || gaz->empty())
        return -1;
    const std::string stok = std::to_string(QevAlan::tamSayiMetinDahil(gaz->front(), "STOCKREF").value_or(-1));
    // Both values are bound as text, so the comparison is made with strings such as "7", not with
    // numbers.
    const DbResult<Rows> tank = m_depo->getAllWithSpecificQuery("LONGITUDE = ? AND LATITUTE = ?",
                                                                {Json(std::to_string(rampaDepoNr)), Json(stok)});
    if (!tank || tank->empty())
        return -1;
    return QevAlan::tamSayiMetinDahil(tank->front(), "NR").value_or(-1);
}

// Names the lines only by order number and TRCODE, without SPECODE. Cylinder lines therefore have
// to be deleted before this is called, or they would fall under the same selection as the gas.
QCoro::Task<bool> DolumBack::gazTransferi(qint64 tankDepoNr, qint64 rampaDepoNr)
{
    BllDepo::TransferArgs a;
    a.siparisID = siparisId;
    a.trCode = dolumTrCode;
    const std::shared_ptr<BllDepo> depo = m_depo;
    auto t = depo->depoTransferi(tankDepoNr, rampaDepoNr, LINE_DETAILS(), std::move(a));
    co_return co_await std::move(t);
}

// Works in stages: local lookups, an optional question, the post, then the clean-up. Until the
// server answers 1 nothing local is changed, so after a refusal the same lines can be posted
// again.
QCoro::Task<IslemSonucu> DolumBack::dolumIslemi(Json rampa, QevDateTime baslangic, QevDateTime bitis)
{
    // Everything used after a wait is copied here, so the batch can finish its deletes and its
    // transfer even if the screen closes while the server is working.
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<BllDepo> depo = m_depo;
    const std::shared_ptr<BllSiparisDetay> siparisDetay = m_siparisDetay;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    IslemSonucu sonuc;
    // Code 2 is what the caller receives when the user declines to go on without a tank; otherwise
    // the server's reply replaces it.
    sonuc.Sonuc = 2;
    sonuc.SonucMesaji = QString();
    const qint64 rampaDepo = QevAlan::tamSayiMetinDahil(rampa, "DEPO_NR").value_or(-1);
    // The tank and the lines are read before the first wait because both methods use the object's
    // members. The lines are a snapshot: what is posted is what was stored at this moment, even if
    // the question below stays open for a while.
    const qint64 tank = tankDepoNrAyarla(rampaDepo);
    const std::vector<Json> satirlar = dolumSatirlari();
    // Going on after this question leaves tank negative, which is also what makes the transfer
    // further down be skipped.
    if (tank < 0) {
        auto soru = dialogs->showAlert(
            nullptr, dbMetin("Uyarı"),
            dbMetin("Gaz cinsine veya rampaya bağlı tank bulunamadı. Yine de devam etmek istiyor musunuz? (Eğer devam "
                  "edersiniz, tanktan gaz stoğu eksilmeyecektir.)"),
            true);
        if (!co_await std::move(soru))
            co_return sonuc;
    }
    // A new GUID is made on each call and serves as the batch number, so a second attempt after a
    // refusal goes out under a different number.
    Json form = dolumFormu(rampa, satirlar, Ortak::createGuid(), baslangic, bitis);
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumOperasyonu"), std::move(form));
    sonuc = co_await std::move(istek);
    // A reply without a code counts as 0, hence as not accepted, and the lines stay in the list.
    if (sonuc.Sonuc.value_or(0) != 1)
        co_return sonuc;

    // Only the cylinder lines go at this point; the gas lines are still needed by the transfer. A
    // failure here is logged and no more, since the server already holds the batch.
    const DbStatus tuplerGitti = siparisDetay->delete_(
        Json{{"ORDFICHEREF", siparisId}, {"TRCODE", dolumTrCode}, {"SPECODE", "TUP"}});
    if (!tuplerGitti)
        qWarning().noquote() << "Doldurulan tüplerin satırları silinemedi:" << tuplerGitti.error();
    if (tank >= 0) {
        BllDepo::TransferArgs a;
        a.siparisID = siparisId;
        a.trCode = dolumTrCode;
        auto transfer = depo->depoTransferi(tank, rampaDepo, LINE_DETAILS(), std::move(a));
        if (!co_await std::move(transfer)) {
            // The batch is on the server: the list goes all the same, and the gas that was
            // not moved is said so that it can be moved by hand.
            const QString mesaj = dbMetin("Dolum kaydedildi, ancak gaz transferi yapılamadı. Tank deposu %1 → rampa "
                                        "deposu %2 transferini ayrıca yapınız.")
                                      .arg(tank)
                                      .arg(rampaDepo);
            auto uyari = dialogs->showAlert(nullptr, dbMetin("Uyarı"), mesaj, false);
            co_await std::move(uyari);
        }
    }
    // No SPECODE in this condition: it takes the gas lines and also any cylinder line that the
    // first delete left behind. It runs after a failed transfer too, so that a batch already
    // stored is not posted twice.
    const DbStatus kalanlar = siparisDetay->delete_(Json{{"ORDFICHEREF", siparisId}, {"TRCODE", dolumTrCode}});
    if (!kalanlar)
        qWarning().noquote() << "Dolum listesi temizlenemedi:" << kalanlar.error();
    // Still the server's own reply: a failed transfer or delete does not change the code 1 that
    // the caller sees.
    co_return sonuc;
}

QCoro::Task<qint64> DolumBack::rampaEkleGuncelle(Json rampa)
{
    const std::shared_ptr<QevHttp> http = m_http;
    // The whole ramp travels as one JSON text in a single form field; yeniRampa shows the keys it
    // is built from.
    Json form{{"dolum_rampa_json", rampa.dump()}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaEkleGuncelle"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    co_return s.Sonuc.value_or(99);
}

QCoro::Task<bool> DolumBack::rampaSil(qint64 rampaId)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form{{"rampa_id", std::to_string(rampaId)}};
    auto istek = http->httpPost(QStringLiteral("/NivroDolum/DolumRampaSil"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    // A reply without a code becomes 99 and is reported as not deleted.
    co_return s.Sonuc.value_or(99) == 1;
}

// Shared by both report requests, so a change to a field here reaches the analysis page and the
// traceability report alike.
Json DolumBack::dolumRaporFormu(const QString &aranan, const std::string &tarih1, const std::string &tarih2,
                                const QString &dolumNumarasi, const std::vector<qint64> &dolumIslemIdArray)
{
    Json form = Json::object();
    form["tarih1"] = tarih1;
    form["tarih2"] = tarih2;
    form["aranan"] = toStd(aranan);
    form["dolumNumarasi"] = toStd(dolumNumarasi);
    // The ids are sent as JSON text: 3 and 8 become "[3,8]", and no ids become "[]".
    form["dolumIslemIdArray"] = Json(dolumIslemIdArray).dump();
    return form;
}

QCoro::Task<std::optional<std::vector<Json>>> DolumBack::getDolumRaporlari(QString aranan, QDateTime tarih1,
                                                                           QDateTime tarih2, QString dolumNumarasi,
                                                                           std::vector<qint64> dolumIslemIdArray)
{
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json form = dolumRaporFormu(aranan, QevDateTime::fromQDateTime(tarih1).toSqlText(),
                                QevDateTime::fromQDateTime(tarih2).toSqlText(), dolumNumarasi, dolumIslemIdArray);
    auto istek = http->httpPost(QStringLiteral("/TupGazRaporlar/DolumIzlenebilirlik"), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    // A code other than 1 is announced to the user here, while code 1 without a list returns
    // nullopt silently below.
    if (s.Sonuc.value_or(99) != 1) {
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return std::nullopt;
    }
    if (!s.SonucJSON.is_array())
        co_return std::nullopt;
    std::vector<Json> dolumlar;
    for (const Json &d : s.SonucJSON)
        if (d.is_object())
            dolumlar.push_back(d);
    // A list without fillings comes back as an empty vector, so callers have to test for emptiness
    // as well as for nullopt.
    co_return dolumlar;
}

QCoro::Task<RaporCevabi> DolumBack::dolumRaporlariDeposu(QString aranan, std::string tarih1, std::string tarih2,
                                                         QString dolumNumarasi)
{
    // The fillings go into the row store inside the decode's own pass (its worker): the
    // reply is walked once, not checked first and read again.
    std::shared_ptr<QevHttp> http = m_http;
    // The id list is always empty here; this request selects by dates, search text and filling
    // number only.
    auto istek = QevListeIstegi::iste(std::move(http), QStringLiteral("/TupGazRaporlar/DolumIzlenebilirlik"),
                                      dolumRaporFormu(aranan, tarih1, tarih2, dolumNumarasi, {}));
    const QevListeIstegi::Cevap cevap = co_await std::move(istek);
    RaporCevabi c;
    c.sonuc = cevap.zarf.Sonuc.value_or(99);
    // Only 99 is treated as a failed call. With another code the result depends on whether the
    // reply brought a row store, and the code itself is passed on in sonuc.
    if (c.sonuc == 99) {
        c.hata = cevap.zarf.SonucMesaji.value_or(QString());
    } else if ((c.satirlar = cevap.satirlar)) {
        c.tamam = true;
    } else {
        c.hata = QStringLiteral("satırlar yok");
    }
    if (!c.tamam)
        qDebug().noquote() << "DolumIzlenebilirlik:" << c.hata;
    co_return c;
}

namespace {

namespace sj = simdjson::ondemand;

// A nested value of the store (a list's or map's JSON text) read with simdjson: the text
// is copied once into a buffer with the parser's padding after it.
class IcMetin
{
public:
    // Each call overwrites the buffer and restarts the parser, so string views taken from the
    // previous text are invalid afterwards and must have been copied.
    bool oku(std::string_view metin)
    {
        m_tampon.assign(metin.data(), metin.size());
        // The parser may read a little past the end of the text. The buffer is therefore longer
        // than the text, and iterate receives both the text's length and the full allocated size.
        m_tampon.resize(metin.size() + simdjson::SIMDJSON_PADDING, '\0');
        m_belge = m_parser.iterate(simdjson::padded_string_view(m_tampon.data(), metin.size(), m_tampon.size()));
        // Success here does not yet mean that the whole text is valid: On-Demand parsing reports
        // many errors only when a value is reached, which is why the readers below check each
        // access.
        return m_belge.error() == simdjson::SUCCESS;
    }
    simdjson::simdjson_result<sj::document> &belge() { return m_belge; }

private:
    sj::parser m_parser;
    std::string m_tampon;
    simdjson::simdjson_result<sj::document> m_belge;
};

// One field of a movement into the row being filled.
bool alanKoy(QevSatirDeposu &d, std::string_view ad, sj::value deger)
{
    // The type is asked first because an On-Demand value is read once, in the form that matches
    // it. False means the value could not be read.
    sj::json_type tur;
    if (deger.type().get(tur))
        return false;
    switch (tur) {
    case sj::json_type::string: {
        std::string_view v;
        if (deger.get_string().get(v))
            return false;
        d.metinAlaniKoy(ad, v);
        return true;
    }
    case sj::json_type::number: {
        sj::number n;
        if (deger.get_number().get(n))
            return false;
        // The last branch is left for whole numbers above the signed range, such as
        // 9223372036854775808, which would not fit in an int64.
        if (n.is_double())
            d.gercekAlaniKoy(ad, n.get_double());
        else if (n.is_int64())
            d.tamsayiAlaniKoy(ad, n.get_int64());
        else
            d.alanKoy(ad, Json(n.get_uint64()));
        return true;
    }
    case sj::json_type::boolean: {
        bool b = false;
        if (deger.get_bool().get(b))
            return false;
        d.alanKoy(ad, Json(b));
        return true;
    }
    case sj::json_type::null:
        d.nullAlaniKoy(ad);
        return true;
    default: {
        // A nested list or object is taken as its raw text and parsed again into a Json.
        // Exceptions are turned off, so a broken text comes back as discarded and is reported as
        // false.
        std::string_view ham;
        if (simdjson::to_json_string(deger).get(ham))
            return false;
        const Json j = Json::parse(ham, nullptr, false);
        return !j.is_discarded() && d.alanKoy(ad, j);
    }
    }
}

// The first element of a movement list into the row being filled; false when the list is
// empty or does not read (the row then gets the filling's own fields).
bool ilkHareketiKoy(IcMetin &ic, std::string_view liste, QevSatirDeposu &d)
{
    if (!ic.oku(liste))
        return false;
    sj::array a;
    if (ic.belge().get_array().get(a))
        return false;
    // The body returns in its first round whatever happens, so only the first movement is read;
    // the line after the loop is reached only by an empty list.
    for (auto oge : a) {
        sj::object o;
        if (oge.get_object().get(o))
            return false;
        for (auto alan : o) {
            std::string_view ad;
            sj::value v;
            // The key is read before the value because the parser only moves forward through the
            // text.
            if (alan.unescaped_key().get(ad) || alan.value().get(v) || !alanKoy(d, ad, v))
                return false;
        }
        return true;
    }
    return false;
}

// PARTI_NO and ISLEM_TARIHI of a DOLUM_ISLEM map's text.
void islemAlanlari(IcMetin &ic, std::string_view harita, std::string &partiNo, std::optional<std::string> &tarih)
{
    // The outputs are left as the caller set them when the text cannot be read; a failure further
    // on keeps what was already found.
    if (!ic.oku(harita))
        return;
    sj::object o;
    if (ic.belge().get_object().get(o))
        return;
    for (auto alan : o) {
        std::string_view ad;
        if (alan.unescaped_key().get(ad))
            return;
        if (ad != "PARTI_NO" && ad != "ISLEM_TARIHI")
            continue;
        sj::value v;
        if (alan.value().get(v))
            return;
        std::string_view metin;
        // A value that is not a string is skipped, so a null ISLEM_TARIHI leaves tarih without a
        // value. emplace runs only for the date key, and the text is copied because the view dies
        // with the next oku.
        if (v.get_string().get(metin))
            continue;
        (ad == "PARTI_NO" ? partiNo : tarih.emplace()) = std::string(metin);
    }
}

// A list with at least one element (its JSON text).
bool bosOlmayanListe(std::string_view metin)
{
    // Looks only at the first character after the bracket and does not parse: "[ ]" gives false,
    // "[{" gives true, and a text that ends after the bracket gives false.
    const size_t ac = metin.find('[');
    if (ac == std::string_view::npos)
        return false;
    const size_t sonraki = metin.find_first_not_of(" \t\r\n", ac + 1);
    return sonraki != std::string_view::npos && metin[sonraki] != ']';
}

} // namespace

int DolumRaporu::dolumYeri(const std::string &partiNo) const
{
    const auto it = ilkDolum.find(partiNo);
    return it == ilkDolum.end() ? -1 : it->second;
}

Json DolumRaporu::dolum(int yer) const
{
    // The negative test has to come before the cast, which would turn -1 into a huge index. This
    // lets the -1 of dolumYeri be passed straight in and come back as a null Json.
    if (!dolumlar || yer < 0 || size_t(yer) >= dolumlar->satirSayisi())
        return Json();
    return dolumlar->satir(size_t(yer));
}

// Walks the fillings once and adds one entry per filling to partiNolari, analizli and satirlar, so
// the same index means the same filling in all three and in dolumlar. It touches no member of
// DolumBack, only the store handed in.
DolumRaporu DolumBack::dolumRaporu(std::shared_ptr<const QevSatirDeposu> dolumlar)
{
    DolumRaporu r;
    // A null store is replaced by an empty one, which yields a report with no rows and a dolumlar
    // pointer that can still be used.
    r.dolumlar = dolumlar ? std::move(dolumlar) : std::make_shared<const QevSatirDeposu>();
    const QevSatirDeposu &k = *r.dolumlar;
    const size_t n = k.satirSayisi();
    const int islemSutunu = k.sutun("DOLUM_ISLEM"), hareketSutunu = k.sutun("DOLUM_HAREKETLERI"),
              analizSutunu = k.sutun("DOLUM_ANALIZ_DEGERLERI");
    auto satirlar = std::make_shared<QevSatirDeposu>();
    r.partiNolari.reserve(n);
    r.analizli.reserve(n);
    // One reader serves all the rows, so its buffer and the parser's memory are reused instead of
    // being allocated again for each filling.
    IcMetin ic;
    for (size_t i = 0; i < n; ++i) {
        std::string partiNo;
        std::optional<std::string> tarih;
        const QevSatirDeposu::Hucre islem = k.hucre(i, islemSutunu);
        if (islem.tur == QevSatirDeposu::Tur::Harita)
            islemAlanlari(ic, islem.metin, partiNo, tarih);
        const QevSatirDeposu::Hucre analiz = k.hucre(i, analizSutunu);
        r.analizli.push_back(analiz.tur == QevSatirDeposu::Tur::Liste && bosOlmayanListe(analiz.metin));
        // try_emplace keeps the first entry: batches A, B, A give A the place 0 and B the place 1.
        // It must stay ahead of the next line, which moves partiNo away.
        r.ilkDolum.try_emplace(partiNo, int(i));
        r.partiNolari.push_back(std::move(partiNo));

        // Opens the row before any field is placed, and does so for each filling, which keeps the
        // table's rows in step with the fillings.
        satirlar->satirBasla();
        const QevSatirDeposu::Hucre hareketler = k.hucre(i, hareketSutunu);
        if (hareketler.tur == QevSatirDeposu::Tur::Liste && ilkHareketiKoy(ic, hareketler.metin, *satirlar))
            continue;
        // No movement: the filling's own batch number and date, so that its group (and
        // with it the analysis and the print) stays reachable.
        satirlar->metinAlaniKoy("DOLUM_PARTI_NO", r.partiNolari.back());
        if (tarih)
            satirlar->metinAlaniKoy("ISLEM_TARIHI", *tarih);
    }
    satirlar->sikistir();
    r.satirlar = std::move(satirlar);
    return r;
}

QCoro::Task<qint64> DolumBack::dolumAnalizDegeriEkleGuncelle(Json analiz)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form{{"analiz", analiz.dump()}};
    QevHttp::PostSecenekleri ps;
    ps.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/Gaz/DolumAnalizEkleGuncelle"), std::move(form), ps);
    const IslemSonucu s = co_await std::move(istek);
    co_return s.Sonuc.value_or(99);
}

Json DolumBack::yeniRampa()
{
    Json r = Json::object();
    // -1 marks a ramp that is not stored yet, and rampaSecili answers false for it.
    r["ID"] = -1;
    r["RAMPA_ADI"] = "";
    r["ADI"] = "";
    r["RAMPA_TUP_ADETI"] = 1;
    r["DEPO_NR"] = -1;
    r["SERI_NO"] = "";
    r["SERI_NO_ARTAN"] = 1;
    r["TGK_KONTROLU"] = 1;
    r["FIRMA_NR"] = 1;
    r["DOLDURULAN_GAZ_ID_ARRAY"] = "";
    return r;
}

std::optional<std::vector<qint64>> DolumBack::gazIdleri(const Json &rampa)
{
    const QString t = QevAlan::duzMetin(rampa, "DOLDURULAN_GAZ_ID_ARRAY").trimmed();
    std::vector<qint64> idler;
    // One part that is not a number rejects the whole list: "3,8" gives 3 and 8, while "3,x,8"
    // gives nullopt rather than a partial list.
    for (const QString &p : t.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = p.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        idler.push_back(id);
    }
    return idler;
}

// A missing or unreadable ID becomes -1 and so counts as not chosen, just like a new ramp.
bool DolumBack::rampaSecili(const Json &rampa) { return QevAlan::tamSayiMetinDahil(rampa, "ID").value_or(-1) > 0; }
