#pragma once
// What the caller knows about a goods-delivery slip to be printed: the slip number and
// document code that select the stored headers, the warehouses of a transfer slip and the
// customer (cariRef below 1: the customer of the first line). No JSON form.
#include <QString>
#include <QtGlobal>

class MalTeslimFisiEkBilgiler
{
public:
    QString fisNo;       // FICHENO; replaced by the stored header's when it is found
    QString belgeKodu;   // DOCODE shared by the documents of one cylinder delivery
    QString cikisAmbari; // source warehouse name (transfer slip, TRCODE 25)
    QString girisAmbari; // destination warehouse name (transfer slip)
    qint64 cariRef = -1; // LOGICALREF of the customer
};
