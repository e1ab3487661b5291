#pragma once
// An item category: its place in the tree (PARENT_ID, empty at the top), its customer
// filters and its items (URUNLER, a JSON array of item LOGICALREFs). Rows are filled from
// the server as maps; the record writes only.
#include "classes/qevrecord.h"

class M_KATEGORI : public QevRecord<M_KATEGORI>
{
public:
    static const RecordSchema &schema();
};
