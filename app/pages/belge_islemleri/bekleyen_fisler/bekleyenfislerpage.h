#pragma once
// "Bekleyen fişler": the lines entered for a customer but never confirmed into a
// document (the working list of the document being made), one entry per customer in the
// order of its first line. The check button of an entry returns to that customer's menu,
// from which the document is finished. Loaded once when the screen opens.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class MusteriListeBack;
class QVBoxLayout;
class QwAcilirSatir;

class BekleyenFislerPage : public QWidget
{
    Q_OBJECT
public:
    explicit BekleyenFislerPage(QWidget *parent = nullptr);
    ~BekleyenFislerPage() override;

    QCoro::Task<void> belgeBilgiDoldur();
    // Opens the customer's action menu (not awaited); nothing when the customer is not
    // stored. True when the menu was opened.
    bool tamamla(const Json &cariRef);

    // Customer reference (as text) → that customer's lines, in first-line order.
    const Json &gruplar() const { return m_gruplar; }
    QList<QwAcilirSatir *> girisler() const;
    // The amount of a line: quantity × unit price, 0 when either is missing.
    static double satirTutari(const Json &satir);
    // The groups with their lines in entry order and the customers in the order of their
    // first line.
    static Json ilkSatirSirasinda(const Json &gruplar);

private:
    void ciz();
    QWidget *satirlarIcerigi(const Json &satirlar) const;

    Json m_gruplar = Json::object();
    std::shared_ptr<MusteriListeBack> m_musteriBack;
    QVBoxLayout *m_kolon = nullptr;
    QWidget *m_icerik = nullptr;
    bool m_fiyatGor = false;
};
