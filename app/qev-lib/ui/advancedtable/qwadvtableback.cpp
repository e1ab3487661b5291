#include "qwadvtableback.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevsayibicimi.h"
#include "classes/qevtabloaktarimi.h"
#include "qwadvancedtablecell.h"
#include "qwcell.h"

#include <cmath>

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
};

AktarimSutunu aktarimSutunu(const QwCell &c)
{
    const QString desen = QwAdvancedTableCell::desen(c);
    std::shared_ptr<const QevSayiBicimi> para;
    if (c.cellType == EnmCellType::money)
        para = std::make_shared<const QevSayiBicimi>(
            QevSayiBicimi::turkce(desen.isEmpty() ? QStringLiteral(",##0.##") : desen));
    return {c.header, toStd(c.dataField), c.cellType, desen, std::move(para)};
}

std::vector<AktarimSutunu> aktarimSutunlari(const std::vector<QwCell> &columns)
{
    std::vector<AktarimSutunu> s;
    s.reserve(columns.size());
    for (const QwCell &c : columns)
        s.push_back(aktarimSutunu(c));
    return s;
}

QString metin(const AktarimSutunu &s, const Json &row)
{
    const Json &v = QevAlan::deger(row, s.alan);
    switch (s.tur) {
    case EnmCellType::money: {
        bool ok = false;
        double d = v.is_number() ? v.get<double>() : QevAlan::jsonMetni(v).trimmed().toDouble(&ok);
        if (v.is_number())
            ok = true;
        if (!ok || std::isnan(d))
            d = 0;
        return s.para->bicimle(d);
    }
    case EnmCellType::dateTime:
        return QwAdvancedTableCell::tarihMetni(v.is_null() ? QStringLiteral("1970-01-01")
                                                           : QevAlan::jsonMetni(v),
                                               s.desen);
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

QString QwAdvTableBack::pdfSayfasi(const std::vector<Json> &rows, const std::vector<QwCell> &columns,
                                   const QString &textAfter, const QString &textBefore)
{
    const auto sutunlar = aktarimSutunlari(columns);
    QString baslik = QStringLiteral("<tr>");
    for (const AktarimSutunu &s : sutunlar)
        baslik += QStringLiteral("<td>") + QevTabloAktarimi::kacis(s.header) + QStringLiteral("</td>");
    baslik += QStringLiteral("</tr>");
    QString govde;
    govde.reserve(qsizetype(rows.size()) * qsizetype(sutunlar.size() + 1) * 24);
    for (const Json &row : rows) {
        govde += QStringLiteral("<tr>");
        for (const AktarimSutunu &s : sutunlar) {
            govde += QStringLiteral("<td>");
            govde += QevTabloAktarimi::kacis(metin(s, row));
            govde += QStringLiteral("</td>");
        }
        govde += QStringLiteral("</tr>");
    }
    return QevTabloAktarimi::pdfSayfasi(textBefore, baslik, govde, textAfter);
}

QCoro::Task<bool> QwAdvTableBack::setExcel(std::vector<Json> rows, std::vector<QwCell> columns)
{
    // Read on the window's thread what the worker needs: the patterns and the places.
    auto sutunlar = aktarimSutunlari(columns);
    const auto giris = std::make_shared<const QevSayiBicimi>(QevSayiBicimi::ingilizce(
        QStringLiteral("##0.") + QString(Ortak::ondalikHaneSayisi(), QLatin1Char('0'))));
    auto satirlar = std::make_shared<const std::vector<Json>>(std::move(rows));
    QevTabloAktarimi::SayfaDoldurucu doldur = [sutunlar = std::move(sutunlar), satirlar,
                                              giris](QevTabloAktarimi::Sayfa &sayfa) {
        for (size_t i = 0; i < sutunlar.size(); ++i)
            sayfa.metin(1, int(i), sutunlar[i].header);
        int r = 2;
        for (const Json &row : *satirlar) {
            for (size_t i = 0; i < sutunlar.size(); ++i) {
                const AktarimSutunu &s = sutunlar[i];
                QString t = metin(s, row);
                if (s.tur == EnmCellType::money) {
                    t.remove(QLatin1Char('.'));
                    t.replace(QLatin1Char(','), QLatin1Char('.'));
                    sayfa.sayi(r, int(i), girisSayisi(t, *giris));
                } else if (s.tur == EnmCellType::numeric) {
                    sayfa.sayi(r, int(i), girisSayisi(t, *giris));
                } else {
                    sayfa.metin(r, int(i), t);
                }
            }
            ++r;
        }
    };
    co_return co_await QevTabloAktarimi::excelPaylas(dosyaAdi(), std::move(doldur));
}

QCoro::Task<bool> QwAdvTableBack::setPDF(std::vector<Json> rows, std::vector<QwCell> columns, QString textAfter,
                                         QString textBefore)
{
    const QString sayfa = pdfSayfasi(rows, columns, textAfter, textBefore);
    co_return co_await QevTabloAktarimi::pdfPaylas(*m_http, sayfa);
}
