#pragma once
// The document line view `VW_ORDER_LINE`: lines with their customer, item, unit and
// picture fields.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllViewSiparisDetay : public BaseRepository
{
public:
    BllViewSiparisDetay();

    // Always drops the view and creates it again.
    QCoro::Task<bool> createOrderLineView();

    // The working lines of documents being made (`ORDFICHEREF` -1), grouped by customer:
    // an object whose keys are the `CLIENTREF`s as text, in order of first appearance, each
    // the customer's rows in the order read. No row limit. An empty object when there are
    // none or the view cannot be read (the reason goes to the debug log).
    QCoro::Task<Json> bekleyenFisler();
    // How many groups bekleyenFisler gives (customers with a document being made), counted
    // by the database from the lines' index without reading them.
    DbResult<int> bekleyenCariSayisi() const;

    static std::string viewSql();
};
