#pragma once
// One goods delivery slip: its number, date and caption, then its cylinders (serial,
// barcode, movement, the gas last filled in) each with its gas movements; the line count
// opens the added-cylinders summary, a cylinder opens its card.
#include "classes/qevjson.h"
#include "models/line_details.h"

#include <QWidget>
#include <qcorotask.h>

class MalTeslimFisDetayPage : public QWidget
{
    Q_OBJECT
public:
    MalTeslimFisDetayPage(Json fis, Json detaylar, QWidget *parent = nullptr);
    ~MalTeslimFisDetayPage() override;

    // The summary's lines: every row read as a line, "TUP" where it is a cylinder, the
    // movement's short code, icon and colour from the local movement types.
    LINE_DETAILS ozetDetaylari();
    QCoro::Task<void> tupKimlikKartiEklenenPage();
    QCoro::Task<void> kartAc(Json satir);
    // The gas movements of a row ("->  (6,50  m3) Oksijen"); none for a missing or
    // broken list.
    static QStringList gazSatirlari(const Json &satir);

private:
    Json m_fis;
    Json m_detaylar;
};
