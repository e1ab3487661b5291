#include "qwadvtableback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsayibicimi.h"
#include "classes/qevtabloaktarimi.h"
#include "qwadvancedtablecell.h"
#include "qwcell.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// Beyond what the header says: a money or numeric text in the Turkish form ("1.234,5",
// "50,4") is read as its number in both exports, the PDF has the money columns' totals
// and the count of rows under the table, and each export goes under a name of its own
// (QevTabloAktarimi::kendiDosyaAdi), the Turkish letters as they are.

namespace {

// What a column's cells need on a worker thread: no widgets, no settings.
struct AktarimSutunu
{
    QString header;
    std::string alan; // the data field, in the rows' own UTF-8
    EnmCellType tur;
    QString desen;
    // The money form of the column's pattern, read once for all its rows.
    std::shared_ptr<const QevSayiBicimi> para;
    // The decimals of a plain money pattern (digits, groups and one point with decimals
    // after it); 0 for another pattern, whose numbers go through the text.
    int paraBasamak = 0;
};

// The decimals of a plain number pattern such as ",##0.##"; 0 for any other.
int duzDesenBasamagi(const QString &desen)
{
    const qsizetype nokta = desen.indexOf(QLatin1Char('.'));
    if (nokta <= 0 || nokta == desen.size() - 1 || desen.indexOf(QLatin1Char('.'), nokta + 1) >= 0
        || !desen.left(nokta).contains(QLatin1Char('0')))
        return 0;
    for (qsizetype i = 0; i < desen.size(); ++i) {
        const QChar c = desen[i];
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && (c != QLatin1Char(',') || i > nokta) && i != nokta)
            return 0;
    }
    const int n = int(desen.size() - nokta - 1);
    return n <= 15 ? n : 0;
}

AktarimSutunu aktarimSutunu(const QwCell &c)
{
    const QString desen = QwAdvancedTableCell::desen(c);
    std::shared_ptr<const QevSayiBicimi> para;
    int paraBasamak = 0;
    if (c.cellType == EnmCellType::money) {
        const QString d = desen.isEmpty() ? QStringLiteral(",##0.##") : desen;
        para = std::make_shared<const QevSayiBicimi>(QevSayiBicimi::turkce(d));
        paraBasamak = duzDesenBasamagi(d);
    }
    return {c.header, toStd(c.dataField), c.cellType, desen, std::move(para), paraBasamak};
}

std::vector<AktarimSutunu> aktarimSutunlari(const std::vector<QwCell> &columns)
{
    std::vector<AktarimSutunu> s;
    s.reserve(columns.size());
    for (const QwCell &c : columns)
        s.push_back(aktarimSutunu(c));
    return s;
}

// The text of a number in the plain form ("1234.5") or in the Turkish one ("1.234,5",
// "50,4"), put in the plain form; any other text as it stands (it reads as no number).
QString duzSayiMetni(const QString &metin)
{
    static const QRegularExpression turkce(QStringLiteral(R"(^[+-]?(\d{1,3}(\.\d{3})+|\d+)(,\d+)?$)"));
    const QString t = metin.trimmed();
    if (t.contains(QLatin1Char(',')) || t.count(QLatin1Char('.')) > 1) {
        if (!turkce.match(t).hasMatch())
            return t;
        return QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return t;
}

// The amount of a money value: a number as it is, a text read as a number, else 0.
double paraDegeri(const Json &v)
{
    bool ok = false;
    double d = v.is_number() ? v.get<double>() : duzSayiMetni(QevAlan::jsonMetni(v)).toDouble(&ok);
    if (v.is_number())
        ok = true;
    if (!ok || std::isnan(d))
        d = 0;
    return d;
}

QString metin(const AktarimSutunu &s, const Json &row)
{
    const Json &v = QevAlan::deger(row, s.alan);
    switch (s.tur) {
    case EnmCellType::money: return s.para->bicimle(paraDegeri(v));
    case EnmCellType::dateTime:
        return QwAdvancedTableCell::tarihMetni(v, s.desen);
    case EnmCellType::string:
    case EnmCellType::numeric: break;
    }
    return QevAlan::jsonMetni(v);
}

// The number a money or numeric cell's text stands for, rounded to the input pattern as
// `Ortak::inputFormatMoney` rounds it; the pattern is read once for the whole sheet.
double girisSayisi(const QString &metin, const QevSayiBicimi &giris)
{
    bool ok = false;
    const double v = QString(metin).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    const auto geri = giris.coz(giris.bicimle(v));
    return geri && std::isfinite(*geri) ? *geri : 0;
}

// The number a plain pattern of 1 to 15 decimals writes for the value, as read back from
// that text: the fraction rounded on its own with halves away from zero (as QevSayiBicimi
// rounds it), and the digits read as the double nearest to them, which is what one
// division of the digits, an integer below 2^53, by the power of ten gives. None when the
// digits do not fit, or for no finite value.
std::optional<double> yazilanSayi(double v, int basamak)
{
    if (!std::isfinite(v) || basamak < 1 || basamak > 15)
        return std::nullopt;
    const bool negatif = std::signbit(v) && v != 0;
    const double x = std::fabs(v);
    double tam = std::floor(x);
    const double kesir = x - tam;
    const double kuvvet = std::pow(10.0, basamak);
    double kalan = std::round(kesir * kuvvet);
    if (kalan >= kuvvet) {
        tam += 1;
        kalan -= kuvvet;
    }
    constexpr double kSinir = 9007199254740992.0; // 2^53
    if (!(tam < kSinir / kuvvet))
        return std::nullopt;
    const double rakamlar = tam * kuvvet + kalan;
    if (!(rakamlar < kSinir))
        return std::nullopt;
    const double sonuc = rakamlar / kuvvet;
    return negatif ? -sonuc : sonuc;
}

// The number of a money or numeric cell in the sheet: the cell's text (money in the
// column's pattern, groups dropped) read as a number and rounded to the input pattern of
// `girisBasamak` decimals. The plain patterns get it straight from the value, which gives
// the very same double; other patterns and values too large go through the texts.
double hucreSayisi(const AktarimSutunu &s, const Json &row, const QevSayiBicimi &giris, int girisBasamak)
{
    const Json &v = QevAlan::deger(row, s.alan);
    if (s.tur == EnmCellType::money && s.paraBasamak > 0)
        if (const auto p = yazilanSayi(paraDegeri(v), s.paraBasamak))
            if (const auto g = yazilanSayi(*p, girisBasamak))
                return *g;
    if (s.tur == EnmCellType::numeric && v.is_number()) {
        // The number's text reads back as the number itself.
        const double d = v.get<double>();
        if (!std::isfinite(d))
            return 0;
        if (const auto g = yazilanSayi(d, girisBasamak))
            return *g;
    }
    QString t = metin(s, row);
    if (s.tur == EnmCellType::money) {
        // The column's money form: points group the thousands.
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        t = duzSayiMetni(t);
    }
    return girisSayisi(t, giris);
}

QevSayiBicimi girisBicimi(int basamak)
{
    return QevSayiBicimi::ingilizce(QStringLiteral("##0.") + QString(basamak, QLatin1Char('0')));
}

} // namespace

QwAdvTableBack::QwAdvTableBack() : m_http(std::make_unique<QevHttp>()) {}
QwAdvTableBack::~QwAdvTableBack() = default;

QString QwAdvTableBack::getKeyValue(int column, int row)
{
    return QevTabloAktarimi::sutunAdi(column) + QString::number(row + 2);
}

QString QwAdvTableBack::aktarimMetni(const QwCell &column, const Json &row)
{
    return metin(aktarimSutunu(column), row);
}

double QwAdvTableBack::aktarimSayisi(const QwCell &column, const Json &row)
{
    const int basamak = Ortak::ondalikHaneSayisi();
    return hucreSayisi(aktarimSutunu(column), row, girisBicimi(basamak), basamak);
}

std::vector<std::vector<ExcelModel>> QwAdvTableBack::getERows(const std::vector<Json> &rows,
                                                              const std::vector<QwCell> &columns)
{
    const auto sutunlar = aktarimSutunlari(columns);
    std::vector<std::vector<ExcelModel>> out;
    out.reserve(rows.size());
    int k = 1;
    for (const Json &row : rows) {
        std::vector<ExcelModel> satir;
        satir.reserve(sutunlar.size());
        for (size_t i = 0; i < sutunlar.size(); ++i)
            satir.push_back({getKeyValue(int(i), k), metin(sutunlar[i], row), sutunlar[i].tur});
        out.push_back(std::move(satir));
        ++k;
    }
    return out;
}

namespace {

// The PDF page of n rows, row(i) giving the i-th as a map.
template <class SatirAl>
QString pdfSayfasiYap(size_t n, SatirAl &&row, const std::vector<QwCell> &columns, const QString &textAfter,
                      const QString &textBefore)
{
    const auto sutunlar = aktarimSutunlari(columns);
    QString baslik = QStringLiteral("<tr>");
    for (const AktarimSutunu &s : sutunlar)
        baslik += QStringLiteral("<td>") + QevTabloAktarimi::kacis(s.header) + QStringLiteral("</td>");
    baslik += QStringLiteral("</tr>");
    QString govde;
    govde.reserve(qsizetype(n) * qsizetype(sutunlar.size() + 1) * 24);
    // The totals of the money columns, summed from the values the rows hold.
    std::vector<double> toplamlar(sutunlar.size(), 0.0);
    for (size_t k = 0; k < n; ++k) {
        const Json &r = row(k);
        govde += QStringLiteral("<tr>");
        for (size_t i = 0; i < sutunlar.size(); ++i) {
            const AktarimSutunu &s = sutunlar[i];
            govde += QStringLiteral("<td>");
            govde += QevTabloAktarimi::kacis(metin(s, r));
            govde += QStringLiteral("</td>");
            if (s.tur == EnmCellType::money)
                toplamlar[i] += paraDegeri(QevAlan::deger(r, s.alan));
        }
        govde += QStringLiteral("</tr>");
    }
    // Under the rows, the line of the totals (when a column has money) and the count.
    if (std::any_of(sutunlar.begin(), sutunlar.end(), [](const AktarimSutunu &s) { return s.tur == EnmCellType::money; })) {
        govde += QStringLiteral("<tr class='toplam'>");
        for (size_t i = 0; i < sutunlar.size(); ++i) {
            const AktarimSutunu &s = sutunlar[i];
            QString h;
            if (s.tur == EnmCellType::money)
                h = s.para->bicimle(toplamlar[i]);
            else if (i == 0)
                h = QStringLiteral("Toplam");
            govde += QStringLiteral("<td><b>") + QevTabloAktarimi::kacis(h) + QStringLiteral("</b></td>");
        }
        govde += QStringLiteral("</tr>");
    }
    const QString sayi = QStringLiteral("<p><b>") + QevTabloAktarimi::kacis(QString::fromUtf8("Toplam Kayıt : ") + QString::number(n))
                         + QStringLiteral("</b></p>");
    return QevTabloAktarimi::pdfSayfasi(textBefore, baslik, govde, sayi + textAfter);
}

// The spreadsheet's filler of n rows, row(i) giving the i-th as a map (on the writer's
// thread).
template <class SatirAl>
QevTabloAktarimi::SayfaDoldurucu excelDoldurucu(size_t n, SatirAl row, const std::vector<QwCell> &columns)
{
    // Read on the window's thread what the worker needs: the patterns and the places.
    auto sutunlar = aktarimSutunlari(columns);
    const int basamak = Ortak::ondalikHaneSayisi();
    const auto giris = std::make_shared<const QevSayiBicimi>(girisBicimi(basamak));
    return [sutunlar = std::move(sutunlar), n, row = std::move(row), giris, basamak](QevTabloAktarimi::Sayfa &sayfa) {
        for (size_t i = 0; i < sutunlar.size(); ++i)
            sayfa.metin(1, int(i), sutunlar[i].header);
        int r = 2;
        for (size_t k = 0; k < n; ++k) {
            const Json &satir = row(k);
            for (size_t i = 0; i < sutunlar.size(); ++i) {
                const AktarimSutunu &s = sutunlar[i];
                if (s.tur == EnmCellType::money || s.tur == EnmCellType::numeric) {
                    sayfa.sayi(r, int(i), hucreSayisi(s, satir, *giris, basamak));
                    continue;
                }
                // A text field goes as its bytes, without a QString between.
                const Json *v = s.tur == EnmCellType::string ? &QevAlan::deger(satir, s.alan) : nullptr;
                if (v && v->is_string())
                    sayfa.metinUtf8(r, int(i), v->get_ref<const std::string &>());
                else
                    sayfa.metin(r, int(i), metin(s, satir));
            }
            ++r;
        }
    };
}

// A store's row at a place as a map, made anew for each row (the last one kept).
struct DepoSatiri
{
    std::shared_ptr<const QevSatirDeposu> depo;
    std::shared_ptr<const std::vector<int>> yerler;
    std::shared_ptr<Json> son = std::make_shared<Json>();
    const Json &operator()(size_t k) const
    {
        *son = depo->satir(size_t((*yerler)[k]));
        return *son;
    }
};

} // namespace

QString QwAdvTableBack::pdfSayfasi(const std::vector<Json> &rows, const std::vector<QwCell> &columns,
                                   const QString &textAfter, const QString &textBefore)
{
    return pdfSayfasiYap(rows.size(), [&rows](size_t k) -> const Json & { return rows[k]; }, columns, textAfter,
                         textBefore);
}

QString QwAdvTableBack::pdfSayfasi(const QevSatirDeposu &depo, const std::vector<int> &places,
                                   const std::vector<QwCell> &columns, const QString &textAfter,
                                   const QString &textBefore)
{
    Json son;
    const auto satir = [&](size_t k) -> const Json & {
        son = depo.satir(size_t(places[k]));
        return son;
    };
    return pdfSayfasiYap(places.size(), satir, columns, textAfter, textBefore);
}

QCoro::Task<bool> QwAdvTableBack::setExcel(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> places,
                                           std::vector<QwCell> columns)
{
    const size_t n = depo ? places.size() : 0;
    DepoSatiri satir{std::move(depo), std::make_shared<const std::vector<int>>(std::move(places))};
    QevTabloAktarimi::SayfaDoldurucu doldur = excelDoldurucu(n, std::move(satir), columns);
    const QString ad = dosyaAdi();
    auto paylas = QevTabloAktarimi::excelPaylas(ad, std::move(doldur));
    co_return co_await std::move(paylas);
}

QCoro::Task<bool> QwAdvTableBack::setPDF(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> places,
                                         std::vector<QwCell> columns, QString textAfter, QString textBefore)
{
    const QString sayfa = depo ? pdfSayfasi(*depo, places, columns, textAfter, textBefore)
                               : pdfSayfasi(std::vector<Json>(), columns, textAfter, textBefore);
    auto paylas = QevTabloAktarimi::pdfPaylas(*m_http, sayfa);
    co_return co_await std::move(paylas);
}

QCoro::Task<bool> QwAdvTableBack::setExcel(std::vector<Json> rows, std::vector<QwCell> columns)
{
    // The rows go with the writer alone: they are let go on its thread when it is done,
    // not on the window's thread when this step ends (a hundred thousand rows take a
    // while to free).
    auto satirlar = std::make_shared<const std::vector<Json>>(std::move(rows));
    const size_t n = satirlar->size();
    QevTabloAktarimi::SayfaDoldurucu doldur = excelDoldurucu(
        n, [satirlar = std::move(satirlar)](size_t k) -> const Json & { return (*satirlar)[k]; }, columns);
    const QString ad = dosyaAdi();
    auto paylas = QevTabloAktarimi::excelPaylas(ad, std::move(doldur));
    co_return co_await std::move(paylas);
}

QCoro::Task<bool> QwAdvTableBack::setPDF(std::vector<Json> rows, std::vector<QwCell> columns, QString textAfter,
                                         QString textBefore)
{
    const QString sayfa = pdfSayfasi(rows, columns, textAfter, textBefore);
    auto paylas = QevTabloAktarimi::pdfPaylas(*m_http, sayfa);
    co_return co_await std::move(paylas);
}
