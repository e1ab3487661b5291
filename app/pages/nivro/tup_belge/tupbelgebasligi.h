#pragma once
// The header drawer of the cylinder document screen ("MU"): the slip number with its
// server look-up, the ship address and the shipment account customer, the ERP constants
// (payment plan, carrier, delivery method, trade group) as SECILEN_BELGE_ISLEMI_PARAMETRELERI
// lists them, the three notes, the currency, the special code, the six totals (outgoing
// minus incoming) in money and in the chosen currency, the e-document logo that switches
// paper and electronic, and "onayla", which saves and closes the drawer.
//
// Every field writes into the screen's header map or its customer record at once; the
// drawer holds nothing of its own. Pickers redraw it; typed text does not.
#include "classes/qevjson.h"

#include <QPointer>
#include <QStringList>
#include "ui/qwyanpanel.h"

class FaturaFisIslemleriTupPage;
class QVBoxLayout;

class TupBelgeBasligi : public QwYanPanel
{
    Q_OBJECT
public:
    explicit TupBelgeBasligi(FaturaFisIslemleriTupPage *sayfa);

    void ac();
    // Rebuilds the fields from the screen's state.
    void ciz();
    // The field (or row) of that name, null when it is not shown.
    QWidget *alan(const QString &ad) const;
    // The names of the fields shown, top to bottom.
    QStringList alanlar() const { return m_alanlar; }

    // The title of the currency choice: "Döviz cinsi ", with "(₺" + the rate + ")" unless
    // the rate is 1.
    static QString dovizBasligi(const Json &doviz);

private:
    void ekle(QWidget *w, const QString &ad);
    void drawerSabitItems();
    void toplamlar();

    QPointer<FaturaFisIslemleriTupPage> m_sayfa;
    QPointer<QWidget> m_govde;
    QVBoxLayout *m_govdeKatmani = nullptr;
    class QLabel *m_baslik = nullptr;
    QStringList m_alanlar;
};
