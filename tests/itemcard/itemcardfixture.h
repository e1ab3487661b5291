#pragma once
// What the stock card tests share: the screen machine with a signed-in user and a server,
// the unit-set lines of two sets (5: Adet 51, Koli 52; 7: Kg 71), the typing helper and
// the form fields of a request; the currency list as sign-in builds it.
#include "business/blldovizcins.h"
#include "classes/qevalan.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwselectbox.h"

#include <QLineEdit>
#include <QTest>

namespace stokKartTesti {

using namespace ekran;

inline bool birimSatiri(int ref, const char *ad, int set, int sira, double carpan)
{
    return satirEkle("M_UNITSETL", Json{{"LOGICALREF", ref}, {"CODE", ad}, {"NAME", ad}, {"UNITSETREF", set},
                                        {"LINENR", sira}, {"MAINUNIT", sira == 1 ? 1 : 0}, {"CONVFACT1", 1.0},
                                        {"CONVFACT2", carpan}});
}

inline bool hazirla(Ortam &o)
{
    return o.ac() && Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}) && o.servisSec() &&
           birimSatiri(51, "Adet", 5, 1, 1.0) && birimSatiri(52, "Koli", 5, 2, 12.0) && birimSatiri(71, "Kg", 7, 1, 1.0) &&
           calistir(BllDovizCins().dovizListesiDoldurStatic());
}

inline void yaz(QwInputField *alan, const QString &metin)
{
    QWidget *e = alan->editor();
    e->setFocus();
    QTest::keyClicks(e, metin);
}

// Empties the field as a person does: select all, delete.
inline void sil(QwInputField *alan)
{
    QWidget *e = alan->editor();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
}

inline Json formJson(const RestRequest &r, const char *alan)
{
    return Json::parse(toStd(r.field(QString::fromLatin1(alan))), nullptr, false);
}

inline std::vector<std::string> anahtarlar(const Json &m)
{
    std::vector<std::string> k;
    for (auto it = m.begin(); it != m.end(); ++it)
        k.push_back(it.key());
    return k;
}

} // namespace stokKartTesti
