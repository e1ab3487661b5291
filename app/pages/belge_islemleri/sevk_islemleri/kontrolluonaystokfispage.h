#pragma once
// The approval of one ERP stock slip without scanning ("KontrolluOnayStokFisPage", modes
// 1 and 4 of the slip list): its customer, date and number, its lines as the server
// gives them (item, quantity, unit price, discount percentage, net amount) and its totals,
// and "onayla", which after one question moves the slip to its next stage (mode 4) or
// turns the dispatch note into an invoice (mode 1). Done, the page closes; refused, it
// stays and the approval can be tried again. A second "onayla" while one is under way
// does nothing.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BelgeDetayOnlineBack;
class QLabel;
class QPushButton;
class QTableWidget;
class QevDialogService;
class SevkIslemleriBack;

class KontrolluOnayStokFisPage : public QWidget
{
    Q_OBJECT
public:
    KontrolluOnayStokFisPage(int mod, Json fis, QWidget *parent = nullptr);
    ~KontrolluOnayStokFisPage() override;

    QCoro::Task<void> fisDetaylariGetir();
    QCoro::Task<void> kaydet();

    // The discount percentage of a line: (quantity × price − net) × 100 ÷ (quantity ×
    // price), 0 where that is no number.
    static double indirimOrani(const Json &satir);
    // The totals as shown: label key and amount, in order.
    std::vector<std::pair<QString, double>> toplamlar() const;

    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QTableWidget *tablo() const { return m_tablo; }
    QPushButton *onaylaButonu() const { return m_onayla; }
    QString ustBaslik() const;
    QString altBaslik() const;

Q_SIGNALS:
    void yuklendi();
    // The approval ended (true: done).
    void onaylandi(bool basarili);

private:
    void tabloyuDoldur();
    QWidget *toplamlarBlogu();

    int m_mod;
    Json m_fis;
    std::vector<Json> m_satirlar;
    bool m_onaylaniyor = false;

    std::shared_ptr<BelgeDetayOnlineBack> m_detay;
    std::shared_ptr<SevkIslemleriBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;

    QLabel *m_ustBaslik = nullptr;
    QLabel *m_altBaslik = nullptr;
    QTableWidget *m_tablo = nullptr;
    QPushButton *m_onayla = nullptr;
};
