#pragma once
// A goods-delivery slip: one delivery of gas cylinders to a customer, with the full and
// empty cylinders handed over (TE) and taken back (TA), their serial numbers, the gas
// quantities and the other items of the delivery. Built by the cylinder-slip print from
// the document lines; no table and no reader.
//
// CariKart is the customer card's own JSON map: a new slip holds a new empty card, and
// setCariKart puts the found card in its place. Detaylar holds the details' JSON maps.
#include "classes/qevrecord.h"
#include "malteslimfisidetay.h"

class MalTeslimFisi : public QevRecord<MalTeslimFisi>
{
public:
    static const RecordSchema &schema();

    void setCariKart(const Record &card);
    void detayEkle(const MalTeslimFisiDetay &detay);

    // Makes the header agree with its details: each of TEGazMiktar, TAGazMiktar,
    // TADTupMiktar, TABTupMiktar, TEDTupMiktar and TEBTupMiktar is the sum over Detaylar;
    // TATupMiktar = TABTupMiktar + TADTupMiktar, TETupMiktar = TEBTupMiktar + TEDTupMiktar;
    // the two serial-number lists are the details' lists joined in detail order.
    void toplamlariHesapla();
};
