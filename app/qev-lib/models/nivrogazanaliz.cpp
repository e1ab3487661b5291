/*
 * Carries the typed analysis values into a record that has no defaults.
 */
#include "nivrogazanaliz.h"

const RecordSchema &NivroGazAnaliz::schema()
{
    static const RecordSchema s("NivroGazAnaliz", {
        RecordColumn::field("guid",         FieldKind::Text),
        RecordColumn::field("saflik",       FieldKind::Text),
        RecordColumn::field("dolumBasinci", FieldKind::Text),
        RecordColumn::field("sicaklik",     FieldKind::Text),
    }, {.hasTable = false});
    return s;
}

NivroGazAnaliz::NivroGazAnaliz(const Degerler &d)
{
    // Sets only the values that were given, so a field left out stays without a value, while one
    // given as empty text is still set.
    auto put = [this](const char *name, const std::optional<std::string> &v) {
        if (v)
            set(name, *v);
    };
    put("guid", d.guid);
    put("saflik", d.saflik);
    put("dolumBasinci", d.dolumBasinci);
    put("sicaklik", d.sicaklik);
}
