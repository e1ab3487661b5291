/*
 * Turns server replies about one customer into table columns, rows and figures that a view can
 * show. A descriptor gives the request path and the marked field names: sutunlar makes columns
 * from the names, while tabloGetir posts to a path and has cevapOku read the reply on a worker.
 * Rows of unclosed invoices then pass through faturalariHazirla, which adds day counts and sums
 * the average maturity in the same loop. The functions are static and share no changing state,
 * only constants built on first use.
 */
#include "musteri360back.h"

#include "classes/qevsatirdeposu.h"
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/islemsonucu.h"

#include <cmath>

namespace {

// The first factor is qint64 so the whole product is computed in 64 bits; 86,400,000,000 would
// overflow a 32-bit int.
constexpr qint64 kGunMikro = qint64(24) * 3600 * 1000 * 1000;

Json tablo(int id, const char *ad, const char *yol, std::initializer_list<const char *> basliklar,
           std::initializer_list<const char *> hucreler)
{
    // Starting from an array keeps an empty list an array rather than null, as for table 3, whose
    // columns then come out as an empty list.
    Json b = Json::array();
    for (const char *x : basliklar)
        b.push_back(x);
    Json h = Json::array();
    for (const char *x : hucreler)
        h.push_back(x);
    return Json{{"ID", id},          {"NAME", ad},  {"REQUEST_PATH", yol}, {"TABLE_HEADERS", b},
                {"TABLE_CELLS", h}, {"GROUP_ITEMS", Json::array()}};
}

// Microseconds of the moment on the local wall clock (a value read with a zone is
// brought to local time first), so that two moments subtract directly.
qint64 mikro(const QevDateTime &t) { return (t.isUtc() ? t.toLocal() : t).wallMicrosecondsSinceEpoch(); }

const QevDateTime &eskiTarih()
{
    static const QevDateTime t(QDate(1010, 1, 1), 0);
    return t;
}

} // namespace

const Json &Musteri360Back::tabloTanimlari()
{
    // Headers and cells are paired by position, so both lists of a table must change together.
    // ISLEM_GECEN_GUN and VADE_GECEN_GUN in table 1 are filled by turetilmisSatir, under exactly
    // these names.
    static const Json t = Json::array({
        tablo(1, "kapanmayan_faturalar", "/Belge/KapanmayanFaturalar",
              {"fis_no", "vade_tarihi", "islem_tarihi", "islem_gecen_gun", "vade_gecen_gun", "fatura_tutari", "odenen",
               "kalan"},
              {"FICHENO", "DATE_%", "PROCDATE%", "ISLEM_GECEN_GUN", "VADE_GECEN_GUN", "TOPLAM_FATURA_TUTARI!",
               "TOPLAM_ODENEN_TUTAR!", "KALAN_TUTAR!"}),
        tablo(2, "cekler_senetler", "/Belge/MusteriCekSenetHareketleri360",
              {"portfoy_no", "tur", "vade_tarihi", "tutar", "durum", "banka_adi"},
              {"PORTFOYNO", "TIPI", "VADETARIHI", "TUTAR!", "SON_DURUMU", "BANKAADI"}),
        tablo(3, "Çek-Senet (Parçalı)", "", {}, {}),
        tablo(4, "Bekleyen Siparişler", "/Belge/BekleyenSiparisler",
              {"fis_no", "urun", "birim_fiyat", "miktar", "birim", "tutar", "sevk_e_miktar", "tarih"},
              {"FICHENO", "IS_DEFINITION", "PRICE!", "AMOUNT!", "BIRIM_ADI", "LINENET!", "SHIPPEDAMOUNT!", "DATE_%"}),
        tablo(5, "Faturalanmamış İrsaliyeler", "/Belge/FaturalanmamisIrsaliyeler",
              {"fis_no", "tarih", "tutar", "ozel_kod", "aciklama"},
              {"FICHENO", "DATE_%", "NETTOTAL!", "SPECODE", "GENEXP1"}),
    });
    return t;
}

const Json &Musteri360Back::tabloTanimi(int id)
{
    // Static because the function returns a reference, which must stay valid after the call for an
    // unknown ID too.
    static const Json yok;
    for (const Json &t : tabloTanimlari())
        if (QevAlan::tamSayi(t, "ID") == id)
            return t;
    return yok;
}

std::pair<QString, EnmCellType> Musteri360Back::hucre(const QString &tanim)
{
    EnmCellType tur = EnmCellType::string;
    if (tanim.contains(QLatin1Char('%')))
        tur = EnmCellType::dateTime;
    else if (tanim.contains(QLatin1Char('!')))
        tur = EnmCellType::money;
    // The marks must go because the rows carry the bare key: "DATE_%" becomes DATE_ and
    // "KALAN_TUTAR!" becomes KALAN_TUTAR.
    QString alan = tanim;
    alan.remove(QLatin1Char('%'));
    alan.remove(QLatin1Char('!'));
    return {alan, tur};
}

QwCellList Musteri360Back::sutunlar(const Json &tanim)
{
    auto liste = std::make_shared<std::vector<QwCell>>();
    const Json &basliklar = QevAlan::deger(tanim, "TABLE_HEADERS");
    const Json &hucreler = QevAlan::deger(tanim, "TABLE_CELLS");
    const Json &gruplar = QevAlan::deger(tanim, "GROUP_ITEMS");
    if (!hucreler.is_array())
        return liste;
    // The cells decide the number of columns; a cell with no header at its position still gets a
    // column, with an empty title.
    for (size_t i = 0; i < hucreler.size(); ++i) {
        const QString ozellik = QevAlan::duzMetin(hucreler[i]);
        auto [alan, tur] = hucre(ozellik);
        QwCell c;
        c.header = basliklar.is_array() && i < basliklar.size() ? Static::getLangData(QevAlan::duzMetin(basliklar[i]))
                                                                : QString();
        c.dataField = alan;
        c.cellType = tur;
        // Groups are compared with the marked name, so an entry has to read "DATE_%", not "DATE_",
        // to match.
        if (gruplar.is_array())
            for (const Json &g : gruplar)
                c.groupedAtStart = c.groupedAtStart || QevAlan::duzMetin(g) == ozellik;
        liste->push_back(std::move(c));
    }
    return liste;
}

// 36 hours give 1 and -36 hours give -1; anything under 24 hours, in either direction, gives 0.
qint64 Musteri360Back::tamGun(const QevDateTime &once, const QevDateTime &sonra)
{
    // Integer division in C++ cuts toward zero.
    return (mikro(sonra) - mikro(once)) / kGunMikro;
}

QevDateTime Musteri360Back::satirTarihi(const Json &row, const char *alan)
{
    const Json *v = QevAlan::bul(row, alan);
    // The type test comes before get_ref, which throws when the value is not a string.
    if (!v || !v->is_string())
        return eskiTarih();
    const auto t = QevDateTime::fromIso(v->get_ref<const std::string &>());
    return t ? *t : eskiTarih();
}

Json Musteri360Back::turetilmisSatir(const Json &row, const QevDateTime &simdi)
{
    static const char *const kopyalar[] = {"FICHENO",     "DATE_",      "PROCDATE", "TOPLAM_FATURA_TUTARI",
                                           "TOPLAM_ODENEN_TUTAR", "KALAN_TUTAR", "FICHEREF", "LOGICALREF"};
    // Keys are put straight at the end of the row: each is there once.
    Json s = Json::object();
    // emplace_back appends without looking for an existing key, so kopyalar must not list a name
    // twice or name either day count added below.
    auto &alanlar = s.get_ref<Json::object_t &>();
    alanlar.reserve(std::size(kopyalar) + 2);
    for (const char *k : kopyalar)
        if (const Json *v = QevAlan::bul(row, k))
            alanlar.emplace_back(k, *v);
    // Positive once the due date has passed: due ten days ago gives 10, due in five days gives -5.
    alanlar.emplace_back("VADE_GECEN_GUN", tamGun(satirTarihi(row, "DATE_"), simdi));
    alanlar.emplace_back("ISLEM_GECEN_GUN", tamGun(satirTarihi(row, "PROCDATE"), simdi));
    return s;
}

std::pair<std::vector<Json>, Musteri360Vade> Musteri360Back::faturalariHazirla(const std::vector<Json> &rows,
                                                                               const QDateTime &simdi)
{
    // The clock is converted once, so every row is measured against the same moment.
    const QevDateTime an = QevDateTime::fromQDateTime(simdi);
    std::vector<Json> turetilen;
    turetilen.reserve(rows.size());
    double S = 0, W = 0;
    for (const Json &r : rows) {
        Json s = turetilmisSatir(r, an);
        // Days to the due date are the days since it, turned round.
        const double d = double(-s["VADE_GECEN_GUN"].get<qint64>());
        const double k = Ortak::inputFormatMoney(QevAlan::deger(r, "KALAN_TUTAR"));
        S += k;
        W += d * k;
        turetilen.push_back(std::move(s));
    }
    // With 100 due in 10 days and 300 due 2 days ago, S is 400, W is 1000 - 600 = 400 and A is 1,
    // so TARIH is tomorrow. When amounts cancel out, A is W itself.
    const double A = W / (S == 0 ? 1.0 : S);
    // Converting NaN or infinity to an integer is undefined, so such an average counts as 0 days.
    // Otherwise -1.5 becomes -1.
    const qint64 c = std::isfinite(A) ? qint64(std::trunc(A)) : 0;
    return {std::move(turetilen), Musteri360Vade{simdi.addDays(c), c, S}};
}

// Must keep the same arithmetic as the vector overload, or the two would give different maturities
// for the same rows.
std::pair<std::shared_ptr<const QevSatirDeposu>, Musteri360Vade>
Musteri360Back::faturalariHazirla(const QevSatirDeposu &rows, const QDateTime &simdi)
{
    const QevDateTime an = QevDateTime::fromQDateTime(simdi);
    auto turetilen = std::make_shared<QevSatirDeposu>();
    double S = 0, W = 0;
    for (size_t i = 0; i < rows.satirSayisi(); ++i) {
        const Json r = rows.satir(i);
        const Json s = turetilmisSatir(r, an);
        const double d = double(-s["VADE_GECEN_GUN"].get<qint64>());
        const double k = Ortak::inputFormatMoney(QevAlan::deger(r, "KALAN_TUTAR"));
        S += k;
        W += d * k;
        // The row is begun before its fields are put, and the fields go in the order
        // turetilmisSatir gave them.
        turetilen->satirBasla();
        for (auto it = s.begin(); it != s.end(); ++it)
            turetilen->alanKoy(it.key(), it.value());
    }
    turetilen->sikistir();
    const double A = W / (S == 0 ? 1.0 : S);
    const qint64 c = std::isfinite(A) ? qint64(std::trunc(A)) : 0;
    return {std::move(turetilen), Musteri360Vade{simdi.addDays(c), c, S}};
}

QString Musteri360Back::baslikMetni(const QString &ayar, const std::optional<Json> &cari, const QDateTime &simdi)
{
    auto alan = [&](const char *k) { return cari ? QevAlan::duzMetin(*cari, k) : QString(); };
    QString vn = alan("TAXNR");
    if (vn.isEmpty())
        vn = alan("TCKNO");
    const std::pair<const char *, QString> yerler[] = {
        {"#SIMDIKI_TARIH#", Ortak::formatDatetime(simdi)},
        {"#CARI_UNVAN#", alan("DEFINITION_").toHtmlEscaped()},
        {"#CARI_VD#", alan("TAXOFFICE").toHtmlEscaped()},
        {"#CARI_VN#", vn.toHtmlEscaped()},
    };
    QString metin = ayar;
    // Only the first occurrence of each placeholder is replaced, so a second "#CARI_VN#" stays in
    // the text as it is; one that is absent is skipped.
    for (const auto &[yer, deger] : yerler) {
        const QString y = QString::fromLatin1(yer);
        const int i = metin.indexOf(y);
        if (i >= 0)
            metin.replace(i, y.size(), deger);
    }
    return metin;
}

// The order of the tests matters because a derived invoice row can carry both FICHEREF and
// LOGICALREF: with 12 and 7 the result is (12, 31), not (7, 1).
std::optional<std::pair<qint64, int>> Musteri360Back::detayHedefi(const Json &row)
{
    if (const auto r = QevAlan::tamSayiMetinDahil(row, "FICHEREF"))
        return std::make_pair(*r, 31);
    if (const auto r = QevAlan::tamSayiMetinDahil(row, "ORDFICHEREF"))
        return std::make_pair(*r, -1);
    if (const auto r = QevAlan::tamSayiMetinDahil(row, "LOGICALREF"))
        return std::make_pair(*r, 1);
    return std::nullopt;
}

// The client and the path are taken by value so that they live in the coroutine's frame while it
// is suspended.
QCoro::Task<Musteri360Cevap> Musteri360Back::tabloGetir(std::shared_ptr<QevHttp> http, QString yol, qint64 cari)
{
    Json alanlar = Json::object();
    alanlar["cari_id"] = std::to_string(cari);
    QevHttp::PostSecenekleri secenekler;
    secenekler.akis = true;
    IslemSonucu sonuc = co_await http->httpPost(yol, alanlar, secenekler);
    // The reply is moved into the task, so the worker has its own and shares nothing with the
    // waiting coroutine. Awaiting the future leaves the calling thread free meanwhile.
    QFuture<Musteri360Cevap> is = QtConcurrent::run(&Musteri360Back::cevapOku, std::move(sonuc));
    Musteri360Cevap cevap = co_await is;
    co_return cevap;
}

Musteri360Cevap Musteri360Back::cevapOku(const IslemSonucu &sonuc)
{
    Musteri360Cevap c;
    const auto alan = QevHttpYuku::Alan::SonucJSON;
    // A Sonuc of 99 goes straight to the failure text, even when the reply carries a list.
    if (sonuc.Sonuc != 99) {
        // When the payload holds the SonucJSON field, it alone decides: a value there that is no
        // list ends as a failure, without a look at the parsed SonucJSON.
        if (sonuc.yuk && sonuc.yuk->var(alan)) {
            if (sonuc.yuk->tur(alan) == QevHttpYuku::Deger::Tur::Liste)
                c.satirlar = QevSatirDeposu::listeden(*sonuc.yuk, alan, {});
        } else if (sonuc.SonucJSON.is_array()) {
            c.satirlar = QevSatirDeposu::haritalardan(sonuc.SonucJSON.get_ref<const Json::array_t &>());
        }
        if (c.satirlar)
            return c;
    }
    // Also reached without 99 when no rows could be read. The default text keeps hata from being
    // empty whenever satirlar is null.
    c.hata = sonuc.SonucMesaji.value_or(QString());
    if (c.hata.isEmpty())
        c.hata = QStringLiteral("İşlem sırasında bir hata oluştu!");
    return c;
}
