/*
 * Turns item, user, warehouse and report rows into the form, texts and groups that the counting
 * screens need; the warehouse dialog in depoSor is its only contact with the user. It keeps no
 * state: fields are read through QevAlan, and missing values take a fallback. sayilmayanlariGrupla
 * makes one pass over a report and stores row places and pointers instead of copies. grupBasligi
 * follows those pointers later, so the vector of rows must be neither destroyed nor changed while
 * its groups are in use.
 */
#include "sayimback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevdatetime.h"
#include "classes/qevsayibicimi.h"
#include "classes/static.h"

#include <QDateTime>
#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace {

// A unit factor that can divide: a positive finite number, else 1.
double birimKatsayisi(const Json &urun, std::string_view alan)
{
    const double k = QevAlan::ondalikMetinDahil(urun, alan).value_or(1.0);
    // Infinity is above 0 too, so the sign test alone would let it into the quotient of
    // anaBirimMiktari.
    return std::isfinite(k) && k > 0 ? k : 1.0;
}

// A row value that must go as a text: a whole number without a fraction, else as written.
QString alanMetni(const Json &satir, std::string_view alan, const QString &yoksa)
{
    const Json &v = QevAlan::deger(satir, alan);
    if (v.is_null())
        return yoksa;
    if (const auto n = QevAlan::tamSayi(v))
        return QString::number(*n);
    return QevAlan::duzMetin(v);
}

} // namespace

double SayimBack::anaBirimMiktari(const Json &urun)
{
    const double miktar = QevAlan::ondalikMetinDahil(urun, "AMOUNT").value_or(1.0);
    // AMOUNT 3 with ITEMUNIT_CONVFACT2 12 and ITEMUNIT_CONVFACT1 1 gives 3 * 12 / 1 = 36.
    return miktar * birimKatsayisi(urun, "ITEMUNIT_CONVFACT2") / birimKatsayisi(urun, "ITEMUNIT_CONVFACT1");
}

Json SayimBack::sayimKaydi(const Json &urun, const Json &personel, const Json &depo, const QString &aciklama)
{
    Json form = Json::object();
    form["miktar"] = toStd(QevSayiBicimi::ondalik(anaBirimMiktari(urun)));
    form["clientId"] = toStd(alanMetni(personel, "ID", QStringLiteral("-1")));
    form["stockRef"] = toStd(alanMetni(urun, "LOGICALREF", QStringLiteral("-1")));
    form["depoNr"] = toStd(alanMetni(depo, "NR", QStringLiteral("0")));
    form["aciklama"] = toStd(aciklama);
    form["varyantId"] = toStd(alanMetni(urun, "VARIANTREF", QStringLiteral("0")));
    return form;
}

QCoro::Task<std::optional<Json>> SayimBack::depoSor(QObject *context, QString baslik, std::vector<Json> depolar)
{
    // The dialog gets a copy, since depolar is searched again once the answer is there.
    Json satirlar = Json::array();
    for (const Json &d : depolar)
        satirlar.push_back(d);
    const auto dialogs = QevDialogService::olustur();
    auto secim = dialogs->showRadioAlert(context, baslik, std::move(satirlar), 0, QStringLiteral("NAME"),
                                         QStringLiteral("NR"));
    const int cevap = co_await std::move(secim);
    if (cevap < 0)
        co_return std::nullopt;
    // The first row with the answered NR wins; a row without a readable NR gives an empty
    // optional, which equals no number.
    for (const Json &d : depolar)
        if (QevAlan::tamKismiMetinDahil(d, "NR") == cevap)
            co_return d;
    co_return std::nullopt;
}

QString SayimBack::sayiMetni(const Json &deger, const QString &yoksa)
{
    if (deger.is_null())
        return yoksa;
    // Integers pass through double as well, so 12 also becomes "12.0"; a number held as text is
    // not reformatted.
    if (deger.is_number())
        return QevSayiBicimi::ondalik(deger.get<double>());
    return QevAlan::duzMetin(deger);
}

QString SayimBack::durumMetni(const Json &satir)
{
    const bool tamam = QevAlan::bayrakSayiDahil(satir, "IS_SYNC").value_or(false);
    return Static::getLangData(tamam ? "tamamlandi" : "bekliyor");
}

QString SayimBack::tarihMetni(const Json &deger)
{
    const std::optional<std::string> m = QevAlan::metin(deger);
    if (!m)
        return QevAlan::duzMetin(deger);
    const auto t = QevDateTime::fromIso(*m);
    if (!t)
        return toQString(*m);
    return t->toLocal().toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString SayimBack::filtreTarihi(const QevDateTime &an) { return toQString(an.toSqlText()); }

QString SayimBack::filtreTarihi(const QDateTime &an) { return filtreTarihi(QevDateTime::fromQDateTime(an)); }

Json SayimBack::grupsuzFiltre(const QevDateTime &simdi)
{
    // 2592000 seconds are 30 days of 86400 each. QDateTime stops at milliseconds, so the
    // microseconds are handed over separately.
    const QevDateTime once = QevDateTime::fromQDateTime(simdi.toQDateTime().addSecs(-2592000), simdi.microsecond());
    Json f = Json::object();
    f["aranan"] = "";
    f["kullaniciID"] = "-1";
    f["durum"] = "-1";
    f["malzemeID"] = "-1";
    f["tarih1"] = toStd(filtreTarihi(once));
    f["tarih2"] = toStd(filtreTarihi(simdi));
    return f;
}

std::vector<int> SayimBack::SayilmayanGruplar::satirlari(const SayilmayanGrup &g) const
{
    std::vector<int> yerler;
    yerler.reserve(size_t(g.adet));
    // For the codes A, B, A the chain is {2, -1, -1}: group A starts at 0, goes on to 2 and ends
    // there.
    for (int i = g.ilk; i >= 0; i = sonraki[size_t(i)])
        yerler.push_back(i);
    return yerler;
}

SayimBack::SayilmayanGruplar SayimBack::sayilmayanlariGrupla(const std::vector<Json> &satirlar)
{
    SayilmayanGruplar sonuc;
    std::vector<SayilmayanGrup> &gruplar = sonuc.gruplar;
    sonuc.sonraki.assign(satirlar.size(), -1);
    // Codes by their text in the rows (which outlive the map); a code that is no text by
    // its JSON form, kept here.
    std::unordered_map<std::string_view, int> yer;
    // Each text is a heap object of its own, so the views into it stay valid when this vector
    // grows or the result is moved.
    std::vector<std::unique_ptr<std::string>> &digerKodlar = sonuc.digerKodlar;
    yer.reserve(satirlar.size() / 2 + 1);
    gruplar.reserve(satirlar.size() / 2 + 1);
    const Json yok;
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const Json &s = satirlar[i];
        const Json *kod = QevAlan::bul(s, "CODE");
        // Stays empty for a missing or null CODE, so those rows share one group with the rows
        // whose CODE is an empty text.
        std::string_view anahtar;
        if (kod && kod->is_string()) {
            anahtar = kod->get_ref<const std::string &>();
        } else if (kod && !kod->is_null()) {
            // The number 12 becomes the key "12" and so falls into the same group as the text
            // "12".
            digerKodlar.push_back(std::make_unique<std::string>(kod->dump()));
            anahtar = *digerKodlar.back();
        }
        auto [it, yeni] = yer.try_emplace(anahtar, int(gruplar.size()));
        if (yeni) {
            SayilmayanGrup g;
            g.kod = anahtar;
            g.ilkSatir = &s;
            g.ilk = int(i);
            gruplar.push_back(std::move(g));
        } else {
            // Links the group's previous last row to this one; this has to happen before son is
            // overwritten below.
            sonuc.sonraki[size_t(gruplar[size_t(it->second)].son)] = int(i);
        }
        // Looked up only now, because the push_back above can move the groups.
        SayilmayanGrup &g = gruplar[size_t(it->second)];
        g.son = int(i);
        ++g.adet;
        const Json *eldeki = QevAlan::bul(s, "ONHAND");
        const Json *miktar = QevAlan::bul(s, "AMOUNT");
        g.toplamEldeki += Ortak::inputFormatMoney(eldeki ? *eldeki : yok);
        g.toplamMiktar += Ortak::inputFormatMoney(miktar ? *miktar : yok);
    }
    return sonuc;
}

QString SayimBack::grupBasligi(const SayilmayanGrup &g)
{
    const QString ad = g.ilkSatir ? QevAlan::duzMetin(*g.ilkSatir, "NAME") : QString();
    // The view carries no terminating zero, so its length must be passed along.
    return QStringLiteral("(") + QString::fromUtf8(g.kod.data(), qsizetype(g.kod.size())) + QStringLiteral(") ") + ad;
}

QString SayimBack::grupAltBasligi(const SayilmayanGrup &g)
{
    return QStringLiteral("DT : ") + Ortak::formatMoney(g.toplamEldeki) + QStringLiteral("   |   ") +
           QStringLiteral("TM : ") + Ortak::formatMoney(g.toplamMiktar);
}
