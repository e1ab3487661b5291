#pragma once
// Writes the JSON text of a record straight from its fields: the text that
// `toJson().dump()` gives (the writer's key order, numbers, texts and nulls alike), with
// no map made between. A document's totals with its hundreds of wide lines are written
// several times faster, without copying every value first.
#include <functional>
#include <string>
#include <string_view>

class Record;

class QevKayitYazici
{
public:
    // Writes a field's value in place of the record's own (a record held beside the
    // record's fields, as a document's lines are); false leaves the field to the writer.
    using Yerine = std::function<bool(std::string_view alan, std::string &out)>;

    // Appends the record's text to `out`. A text that is not valid UTF-8 throws, as dump does.
    static void yaz(const Record &kayit, std::string &out, const Yerine &yerine = {});
};
