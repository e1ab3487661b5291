#include "musteriextrepdf.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A row's DATE_ on the local wall clock; none when missing or unreadable.
std::optional<QevDateTime> satirAni(const Json &satir)
{
    if (const std::optional<std::string> t = QevAlan::metin(satir, "DATE_"))
        if (const std::optional<QevDateTime> an = QevDateTime::fromIso(*t))
            return an->isUtc() ? an->toLocal() : *an;
    return std::nullopt;
}

// A JSON list held as its text (or as the list itself); empty when it is neither.
Json listeMetni(const Json &satir, const char *alan)
{
    const Json &v = QevAlan::deger(satir, alan);
    if (v.is_array())
        return v;
    if (v.is_string()) {
        Json j = Json::parse(v.get<std::string>(), nullptr, false);
        if (j.is_array())
            return j;
    }
    return Json::array();
}

// A number that must be there: none when it is missing, null or no number.
std::optional<double> gerekliSayi(const Json &satir, const char *alan)
{
    return QevAlan::ondalikMetinDahil(satir, alan);
}

// A number that counts as 0 when missing; none when it is there and no number.
std::optional<double> bosSifirSayi(const Json &satir, const char *alan)
{
    const Json &v = QevAlan::deger(satir, alan);
    if (v.is_null())
        return 0.0;
    return QevAlan::ondalikMetinDahil(v);
}

QString kacis(const Json &satir, const char *alan) { return QevAlan::duzMetin(satir, alan).toHtmlEscaped(); }

void ilkiniDegistir(QString &metin, const QString &yer, const QString &deger)
{
    const qsizetype i = metin.indexOf(yer);
    if (i >= 0)
        metin.replace(i, yer.size(), deger);
}

// The item columns in print order: code, heading, the key read.
struct KalemSutunu
{
    int kod;
    const char *baslik;
    const char *alan;
    bool para;
};
constexpr std::array<KalemSutunu, 8> kKalemSutunlari{{{0, "Ürün K.", "ITEM_CODE", false},
                                                      {1, "Ürün", "IS_DEFINITION", false},
                                                      {2, "Miktar", "AMOUNT", true},
                                                      {3, "Birim", "UNIT_NAME", false},
                                                      {4, "Fiyat", "PRICE", true},
                                                      {5, "İndirim", "INDIRIM", true},
                                                      {8, "İndirim Oranları", "INDIRIM_ORANLARI", false},
                                                      {6, "Toplam", "KDV_DAHIL_TOPLAM", true}}};

std::vector<int> gosterilecekSutunlar()
{
    std::vector<int> kodlar;
    const Json &ayar = QevAlan::sistemAyari("EXTRE_GOSTERILECEK_SUTUNLAR");
    if (ayar.is_array())
        for (const Json &k : ayar)
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(k))
                kodlar.push_back(int(*n));
    return kodlar;
}

bool var(const std::vector<int> &kodlar, int kod) { return std::find(kodlar.begin(), kodlar.end(), kod) != kodlar.end(); }

QString gun(QDate d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// One amount cell: the amount as money, a blank and the symbol.
void tutarHucresi(QString &s, double tutar, const QString &simge)
{
    s += QStringLiteral("<td style='text-align:right;'>");
    s += Ortak::formatMoney(tutar);
    s += QLatin1Char(' ');
    s += simge;
    s += QStringLiteral("</td>");
}

} // namespace

MusteriExtrePdf::MusteriExtrePdf() : m_http(std::make_shared<QevHttp>()) {}
MusteriExtrePdf::~MusteriExtrePdf() = default;

Json MusteriExtrePdf::detayliSatirlariSec(const Json &cevap, const Girdi &girdi)
{
    Json sonuc = Json::array();
    if (!cevap.is_array())
        return sonuc;
    const qint64 simdi = QevDateTime::now().wallMicrosecondsSinceEpoch();
    const qint64 baslangic = QevDateTime(girdi.baslangic, 0).wallMicrosecondsSinceEpoch();
    double bakiye = 0;
    for (const Json &s : cevap) {
        if (!s.is_object())
            continue;
        if (!girdi.tumSatirlar && !(QevAlan::tamKismiMetinDahil(s, "TRCODE").value_or(0) > 0))
            continue;
        const std::optional<QevDateTime> an = satirAni(s);
        if ((an ? an->wallMicrosecondsSinceEpoch() : simdi) < baslangic)
            continue;
        Json satir = s;
        if (girdi.dovizSutunlari) {
            bakiye += QevAlan::ondalikMetinDahil(s, "DEBIT_CUR").value_or(0.0)
                      - QevAlan::ondalikMetinDahil(s, "CREDIT_CUR").value_or(0.0);
            satir["DOVIZLI_BAKIYE"] = bakiye;
        } else {
            bakiye += QevAlan::ondalikMetinDahil(s, "DEBIT").value_or(0.0)
                      - QevAlan::ondalikMetinDahil(s, "CREDIT").value_or(0.0);
            satir["BAKIYE"] = bakiye;
        }
        sonuc.push_back(std::move(satir));
    }
    return sonuc;
}

void MusteriExtrePdf::indirimSatirlariAyarla(Json &k)
{
    if (!k.is_object())
        return;
    const Json indirimler = listeMetni(k, "INDIRIM_SATIRLARI_JSON");
    QString oranlar;
    for (const Json &i : indirimler) {
        if (!oranlar.isEmpty())
            oranlar += QStringLiteral(" + ");
        oranlar += QLatin1Char('%') + QevAlan::duzMetin(i, "INDIRIM_ORANI");
    }
    k["INDIRIM_ORANLARI"] = toStd(oranlar.isEmpty() ? QStringLiteral("0") : oranlar);

    const double fiyat = QevAlan::ondalikMetinDahil(k, "PRICE").value_or(0.0);
    const double net = QevAlan::ondalikMetinDahil(k, "LINENET").value_or(0.0);
    const double miktar = QevAlan::ondalikMetinDahil(k, "AMOUNT").value_or(0.0);
    const double kdv = QevAlan::ondalikMetinDahil(k, "VAT").value_or(0.0);
    const double carpan = 1 + kdv / 100;
    double brut = fiyat * miktar;
    if (QevAlan::duzMetin(k, "VATINC") == QLatin1String("1"))
        brut /= carpan;
    // A line of no gross amount (quantity 0) has no discount: no division by zero.
    const double indirim = fiyat > 0 && brut != 0 ? (brut - net) * 100 / brut : 0.0;
    const double indirimli = fiyat * (100 - indirim) / 100;
    double kur = QevAlan::ondalikMetinDahil(k, "TRRATE").value_or(1.0);
    k["INDIRIM"] = indirim;
    k["INDIRIMLI_FIYAT"] = indirimli;
    k["DOVIZLI_FIYAT"] = kur != 0 ? indirimli / kur : indirimli;
    k["KDV_DAHIL_TOPLAM"] = net * carpan;
    if (QevAlan::deger(k, "IS_DEFINITION").is_null())
        k["IS_DEFINITION"] = "İndirim";
    if (QevAlan::deger(k, "UNIT_NAME").is_null())
        k["UNIT_NAME"] = "İndirim";
}

Json MusteriExtrePdf::kalemler(const Json &satir)
{
    Json sonuc = Json::array();
    Json liste = listeMetni(satir, "DETAYLAR_JSON");
    for (Json &k : liste) {
        if (!k.is_object())
            continue;
        indirimSatirlariAyarla(k);
        if (QevAlan::duzMetin(k, "LINETYPE") == QLatin1String("2"))
            continue;
        sonuc.push_back(std::move(k));
    }
    return sonuc;
}

Json MusteriExtrePdf::duzSatirlar(const Girdi &girdi)
{
    Json sonuc = Json::array();
    if (!girdi.kaynakSatirlar.is_array())
        return sonuc;
    for (const Json &s : girdi.kaynakSatirlar)
        if (s.is_object() && (girdi.tumSatirlar || QevAlan::tamKismiMetinDahil(s, "TRCODE").value_or(0) > 0))
            sonuc.push_back(s);
    return sonuc;
}

std::optional<QString> MusteriExtrePdf::html(const QString &sablon, const Girdi &girdi, const Json &satirlar,
                                             bool detayli, const QDateTime &simdi)
{
    QString sayfa = sablon;
    const Json &c = girdi.cari;
    QString vergiNo = QevAlan::duzMetin(c, "TAXNR");
    if (vergiNo.isEmpty())
        vergiNo = QevAlan::duzMetin(c, "TCKNO");
    // The header setting is the firm's own markup; the card's fields are texts.
    ilkiniDegistir(sayfa, QStringLiteral("#UST_BILGI#"), QevAlan::duzMetin(QevAlan::sistemAyari("EXTRE_UST_BILGI")));
    ilkiniDegistir(sayfa, QStringLiteral("#SIMDIKI_TARIH#"), Ortak::formatDatetime(simdi));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_KODU#"), kacis(c, "CODE"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_UNVAN#"), kacis(c, "DEFINITION_"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_TELEFON#"), kacis(c, "TELNRS1"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_MAIL#"), kacis(c, "EMAILADDR"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_VD#"), kacis(c, "TAXOFFICE"));
    ilkiniDegistir(sayfa, QStringLiteral("#CARI_VN#"), vergiNo.toHtmlEscaped());

    const std::vector<int> kodlar = gosterilecekSutunlar();
    std::vector<const KalemSutunu *> sutunlar;
    for (const KalemSutunu &k : kKalemSutunlari)
        if (var(kodlar, k.kod))
            sutunlar.push_back(&k);
    const bool vade = var(kodlar, 7);
    QString kalemBasligi = QStringLiteral("<table class='table'><thead style=\"text-align:left; font-size:12px;\"><tr><th>*</th>");
    for (const KalemSutunu *k : sutunlar)
        kalemBasligi += QStringLiteral("<th>") + QString::fromUtf8(k->baslik) + QStringLiteral("</th>");
    kalemBasligi += QStringLiteral("</tr></thead><tbody>");
    const QString tekrarBaslik = QString::fromUtf8(
        " <tr style='border-top:3px solid #cc0000; text-align:left;'><th>Tarih</th><th>Fiş numarası</th><th>İşlem</th>"
        "<th>Satır Açıklaması</th><th>Borç B.</th><th>Alacak B.</th><th>Bakiye</th></tr>");
    const QDate bosTarih(1970, 1, 1);

    // The page is written once, front to back: the template up to the rows, the rows,
    // the rest of the template and the totals, into one text reserved for them.
    const QString yerTutucu = QStringLiteral("#KALEMLER#");
    const qsizetype yer = sayfa.indexOf(yerTutucu);
    QString s;
    s.reserve(sayfa.size() + qsizetype(satirlar.size()) * (detayli ? 2400 : 400) + 4096);
    s += yer >= 0 ? QStringView(sayfa).left(yer) : QStringView(sayfa);
    for (const Json &satir : satirlar) {
        const Json kalem = detayli ? kalemler(satir) : Json::array();
        const bool kalemli = !kalem.empty();
        s += QStringLiteral("<tr style='color:");
        s += detayli ? (kalemli ? QStringLiteral("#cc0000") : QStringLiteral("#28a745")) : QStringLiteral("black");
        s += QStringLiteral("'>");
        const std::optional<QevDateTime> an = satirAni(satir);
        s += QStringLiteral("<td>") + gun(an ? an->date() : bosTarih) + QStringLiteral("</td>");
        s += QStringLiteral("<td>") + kacis(satir, "TRANNO") + QStringLiteral("</td>");
        s += QStringLiteral("<td>") + kacis(satir, "ISLEM_ADI") + QStringLiteral("</td>");
        s += QStringLiteral("<td>") + kacis(satir, "LINEEXP") + QStringLiteral("</td>");
        if (girdi.dovizSutunlari) {
            const QString simge = kacis(satir, "DOVIZ_SIMGE");
            for (const char *alan : {"DEBIT_CUR", "CREDIT_CUR", "DOVIZLI_BAKIYE"}) {
                const std::optional<double> v = bosSifirSayi(satir, alan);
                if (!v)
                    return std::nullopt;
                tutarHucresi(s, *v, simge);
            }
        } else {
            for (const char *alan : {"DEBIT", "CREDIT", "BAKIYE"}) {
                const std::optional<double> v = gerekliSayi(satir, alan);
                if (!v)
                    return std::nullopt;
                tutarHucresi(s, *v, QString());
            }
        }
        s += QStringLiteral("</tr>");
        if (!kalemli)
            continue;

        s += QStringLiteral("<tr><td colspan='6'><div style='float:left;width:100%; border-radius:5px;padding:10px;'>");
        if (vade) {
            const Json plan = listeMetni(satir, "PAYTRANS_JSON");
            if (!plan.empty()) {
                const std::optional<QevDateTime> vt = satirAni(plan[0]);
                s += QStringLiteral("<span style='font-weight:bold;color:#cc0000;font-size:14px'>Vade tarihi: ");
                s += vt ? gun(vt->date()) : QString();
                s += QStringLiteral("</span>");
            }
        }
        s += kalemBasligi;
        for (const Json &k : kalem) {
            if (!gerekliSayi(k, "VAT"))
                return std::nullopt;
            s += QStringLiteral("<tr style='background-color:white;font-size: 12px;'><td style=\"color:blue\">>></td>");
            for (const KalemSutunu *sutun : sutunlar) {
                s += QStringLiteral("<td>");
                if (sutun->para) {
                    const std::optional<double> v = gerekliSayi(k, sutun->alan);
                    if (!v)
                        return std::nullopt;
                    s += Ortak::formatMoney(*v);
                } else {
                    s += kacis(k, sutun->alan);
                }
                s += QStringLiteral("</td>");
            }
            s += QStringLiteral("</tr>");
        }
        s += QStringLiteral("</tbody></table></div></td></tr>");
        s += tekrarBaslik;
    }
    if (yer >= 0)
        s += QStringView(sayfa).mid(yer + yerTutucu.size());

    s += QStringLiteral("<table class='table table-striped table-bordered table-hover'><thead>"
                        "<tr><td>*</td><td>Borç</td><td>Alacak</td><td>Bakiye</td></tr></thead><tbody>");
    if (girdi.toplamlar.is_array())
        for (const Json &t : girdi.toplamlar) {
            s += QStringLiteral("<tr><td><b>") + kacis(t, "DovizKisaltma") + QStringLiteral("</b></td>");
            for (const char *alan : {"Borc", "Alacak", "ToplamBakiye"})
                s += QStringLiteral("<td><b>") + Ortak::formatMoney(QevAlan::ondalikMetinDahil(t, alan).value_or(0.0))
                     + QStringLiteral("</b></td>");
            s += QStringLiteral("</tr>");
        }
    s += QStringLiteral("</tbody></table>");
    return s;
}

QCoro::Task<bool> MusteriExtrePdf::detayliExtreListesiMetod(const Girdi &girdi)
{
    Json form = Json::object();
    form["logo_cari_id"] = std::to_string(QevAlan::tamSayiMetinDahil(girdi.cari, "LOGICALREF").value_or(-1));
    std::shared_ptr<QevHttp> http = m_http;
    const QString yol = QStringLiteral("/Musteri/CariExtreDetayli");
    const IslemSonucu cevap = co_await http->httpPost(yol, std::move(form));
    if (!cevap.SonucJSON.is_array())
        co_return false;
    m_detayliSatirlar = detayliSatirlariSec(cevap.SonucJSON, girdi);
    m_detayliYuklendi = true;
    co_return true;
}

QCoro::Task<bool> MusteriExtrePdf::pdfCikart(Girdi girdi, bool detaylariGoster)
{
    bool tamam = co_await detayliExtreListesiMetod(girdi);
    std::optional<QString> sayfa;
    if (tamam) {
        QFile f(sablonYolu());
        if (f.open(QIODevice::ReadOnly)) {
            const QString sablon = QString::fromUtf8(f.readAll());
            const Json satirlar = detaylariGoster ? m_detayliSatirlar : duzSatirlar(girdi);
            sayfa = html(sablon, girdi, satirlar, detaylariGoster, QDateTime::currentDateTime());
        }
    }
    if (!sayfa) {
        auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return false;
    }
    co_return co_await Ortak::pdfYazdir(std::move(*sayfa));
}

QCoro::Task<bool> MusteriExtrePdf::disaAktar(Girdi girdi, bool detaylariGoster)
{
    auto pdf = std::make_shared<MusteriExtrePdf>();
    auto adim = pdf->pdfCikart(std::move(girdi), detaylariGoster);
    co_return co_await std::move(adim);
}
