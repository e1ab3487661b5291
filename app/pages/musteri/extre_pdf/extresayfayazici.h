#pragma once
// The statement page's text, written front to back into one buffer: pieces of markup,
// texts HTML-escaped as they go in (from UTF-8 or UTF-16), amounts as money and days as
// day.month.year, each written straight into the buffer without a text of its own. A
// detailed statement of thousands of movements writes some hundred thousand amounts.
//
// What it writes is what `QString::toHtmlEscaped`, `Ortak::formatMoney` (the settings'
// decimal places) and `QDate::toString("dd.MM.yyyy")` give, character for character; the
// rare values those write in a form of their own (an infinite amount, more than fifteen
// places, an amount of 10^18 or more, a year outside 1000–9999, a text whose UTF-8 is
// broken or holds characters outside the common plane) go through them.
#include "classes/qevjson.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <cstring>
#include <string_view>

class ExtreSayfaYazici
{
public:
    // `tahmin`: the characters expected (the buffer grows past it when needed).
    explicit ExtreSayfaYazici(qsizetype tahmin);

    void ekle(QStringView metin)
    {
        // An empty text (a null one too: no characters, no address) writes nothing.
        if (metin.isEmpty())
            return;
        char16_t *o = yer(metin.size());
        std::memcpy(o, metin.utf16(), size_t(metin.size()) * sizeof(char16_t));
        m_boy += metin.size();
    }
    void ekle(QLatin1String metin);
    // Texts HTML-escaped: & < > and " as entities.
    void kacisli(std::string_view utf8);
    void kacisli(QStringView metin);
    // A value as `QevAlan::duzMetin` writes it, escaped.
    void kacisli(const Json &deger);
    // An amount as money, with the places of the settings read when the writer was made.
    void tutar(double deger);
    void gun(QDate gun);

    qsizetype boy() const { return m_boy; }
    // The text written; the writer is empty after.
    QString bitir();

private:
    // Room for n more characters; where they go.
    char16_t *yer(qsizetype n) { return m_boy + n <= m_kapasite ? m_bas + m_boy : buyut(n); }
    char16_t *buyut(qsizetype n);

    QString m_metin;
    char16_t *m_bas = nullptr;
    qsizetype m_boy = 0;
    qsizetype m_kapasite = 0;
    int m_hane = 2;
};
