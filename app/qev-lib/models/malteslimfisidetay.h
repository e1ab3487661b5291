#pragma once
// One detail line of a goods-delivery slip: a group of cylinder lines (Cins "TUP"), of
// other item lines ("PERAKENDE"), or of other lines counted as cylinders ("LTUP").
// TE = delivered to the customer, TA = taken back; D full, B empty cylinders.
// No table and no reader.
#include "classes/qevrecord.h"

class MalTeslimFisiDetay : public QevRecord<MalTeslimFisiDetay>
{
public:
    static const RecordSchema &schema();

    // Makes the detail's own totals agree with its parts: GazMiktar = TEGazMiktar +
    // TAGazMiktar always; for a "TUP" detail also TATupMiktar = TABTupMiktar + TADTupMiktar,
    // TETupMiktar = TEBTupMiktar + TEDTupMiktar and Miktar = TETupMiktar + TATupMiktar.
    void toplamlariHesapla();
};
