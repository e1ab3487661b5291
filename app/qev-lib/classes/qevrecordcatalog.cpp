/*
 * Keeps a list of functions that return record schemas, and calls them only when a table is looked
 * up or the whole list is asked for.
 */
#include "qevrecordcatalog.h"

namespace {
std::vector<RecordCatalog::SchemaFn> &entries()
{
    // Made on first use, so `add` can run during static initialisation.
    static std::vector<RecordCatalog::SchemaFn> e;
    return e;
}
} // namespace

bool RecordCatalog::add(SchemaFn fn)
{
    entries().push_back(fn);
    return true;
}

const RecordSchema *RecordCatalog::find(const std::string &table)
{
    for (SchemaFn fn : entries()) {
        const RecordSchema &s = fn();
        if (s.hasTable() && s.tableName() == table)
            return &s;
    }
    return nullptr;
}

std::vector<const RecordSchema *> RecordCatalog::all()
{
    std::vector<const RecordSchema *> out;
    for (SchemaFn fn : entries())
        out.push_back(&fn());
    return out;
}
