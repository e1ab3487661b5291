#pragma once
// The general discount of a document: one amount to take off the whole document, or the
// percentages of discounts 1 to 6 for every line. The document editor shows it in a modal
// page and hands the map it closes with to FaturaFisIslemleriBack::genelIndirimUygula;
// the page itself changes nothing.
//
// The map always holds its seven keys, whatever the mode: "tutarsalIndirim" (false:
// percent mode, where it starts), "indirimDegeri" (the amount, or discount 1 in percent)
// and "indirim2" … "indirim6", each 0.0 at the start. Amount mode hides discounts 2 to 6
// but keeps what was typed there. "İndirim 2" and "İndirim 3" are shown with the rights
// ISKONTO2_DEGISTIR and ISKONTO3_DEGISTIR of the document rights map, "İndirim 4" to
// "İndirim 6" with GENISLETILMIS_ISKONTO of the signed-in user's permission tree.
#include "classes/qevjson.h"

#include <QWidget>
#include <array>

class QLabel;
class QwButton;
class QwInputFieldV2;

class GenelIskontoModalPage : public QWidget
{
    Q_OBJECT
public:
    // `belgeYetki`: the editor's document rights (Yetki::belgeYetkiAyarlari).
    explicit GenelIskontoModalPage(Json belgeYetki, QWidget *parent = nullptr);

    const Json &sonuc() const { return m_sonuc; }
    bool tutarsal() const;

    QwButton *yuzdeselButonu() const { return m_yuzdesel; }
    QwButton *tutarsalButonu() const { return m_tutarsal; }
    QwButton *onayButonu() const { return m_onay; }
    // Field 0 is "İndirim değeri", fields 1 to 5 discounts 2 to 6.
    QwInputFieldV2 *alan(int i) const { return m_alanlar.at(size_t(i)); }

    // Closes the page (and its modal route) with the map.
    void onayla();

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    void modSec(bool tutarsal);
    void ciz();

    Json m_yetki;
    Json m_sonuc;
    bool m_genisletilmis = false;
    QwButton *m_yuzdesel = nullptr;
    QwButton *m_tutarsal = nullptr;
    QwButton *m_onay = nullptr;
    std::array<QwInputFieldV2 *, 6> m_alanlar{};
    QLabel *m_degerIkonu = nullptr;
};
