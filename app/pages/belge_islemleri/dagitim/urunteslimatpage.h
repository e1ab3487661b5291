#pragma once
// The driver's working list of one distribution order ("UrunTeslimatPage"): "Lütfen
// Bekleyin.." while the order is chosen; 150 ms after opening the order picker (a tap
// outside does not close it; nothing chosen keeps the order -1), then the order's waiting
// deliveries with their action menu (`TeslimatListesiPage` with the menu). An order whose
// `ID` is no whole number shows the failure text instead.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class QLabel;
class QVBoxLayout;
class TeslimatListesiPage;

class UrunTeslimatPage : public QWidget
{
    Q_OBJECT
public:
    explicit UrunTeslimatPage(QWidget *parent = nullptr);

    QCoro::Task<void> dagitimEmriSec();
    const Json &emir() const { return m_emir; }
    // The list shown once the order is chosen (none before, or after a failure).
    TeslimatListesiPage *liste() const { return m_liste; }
    QString bilgiMetni() const;

Q_SIGNALS:
    void emirSecildi();

private:
    Json m_emir;
    QVBoxLayout *m_duzen = nullptr;
    QLabel *m_bilgi = nullptr;
    QPointer<TeslimatListesiPage> m_liste;
};
