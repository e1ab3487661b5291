#pragma once
// Number patterns as the screens write them: ",##0.00", ",##0.0#", "##0.#", "#,##0.".
//
//   - '0' is a digit always shown, '#' a digit shown when it is not a trailing zero;
//   - ',' in the integer part turns grouping on (in threes, or as many digits as follow
//     the last ','); '.' separates the fraction; a pattern that ends in '.' always shows
//     the separator;
//   - text before and after the digits is copied as it stands.
// The digits are rounded to the pattern's places with halves away from zero (the
// fraction is rounded on its own, so 0.125 with two places gives 0.13).
#include <QChar>
#include <QString>
#include <optional>

class QevSayiBicimi
{
public:
    QevSayiBicimi(const QString &desen, QChar ondalikAyraci, QChar grupAyraci);
    // "tr-TR": "," decimals, "." groups; English: "." decimals, "," groups.
    static QevSayiBicimi turkce(const QString &desen) { return {desen, QLatin1Char(','), QLatin1Char('.')}; }
    static QevSayiBicimi ingilizce(const QString &desen) { return {desen, QLatin1Char('.'), QLatin1Char(',')}; }

    QString bicimle(double deger) const;
    // A number as the conditions and messages write it: the shortest decimal form that
    // reads back as the same value, with at least one digit after the point (5 gives
    // "5.0", 2.5 "2.5", 0.1 "0.1"), never in exponent form.
    static QString ondalik(double deger);
    // A quantity or rate as the lists and printed documents write it: the decimal comma,
    // no thousands points, no trailing zeros (24 gives "24", 2.5 "2,5").
    static QString miktar(double deger);
    // Reads a text written in this format (prefix, groups and suffix allowed).
    std::optional<double> coz(const QString &metin) const;

    int enAzKesir() const { return m_enAzKesir; }
    int enCokKesir() const { return m_enCokKesir; }

private:
    QChar m_ondalik, m_grup;
    QString m_onEk, m_sonEk;
    int m_enAzTamsayi = 1;
    int m_grupBoyu = 0;
    int m_enAzKesir = 0;
    int m_enCokKesir = 0;
    bool m_ayracHepGorunur = false;
};
