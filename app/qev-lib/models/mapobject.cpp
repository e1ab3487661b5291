/*
 * Gives a map marker its starting values, so a caller sets only what differs.
 */
#include "mapobject.h"

const RecordSchema &MapObject::schema()
{
    // A new marker has an empty coordinate list, stays fixed and does not centre the map. The
    // group and the caption width are text, not numbers, so a caller has to set them as text.
    static const RecordSchema s("MapObject", {
        RecordColumn::field("coords",              FieldKind::List,    Json::array()),
        RecordColumn::field("setCenter",           FieldKind::Boolean, false),
        RecordColumn::field("grup",                FieldKind::Text,    "0"),
        RecordColumn::field("draggable",           FieldKind::Boolean, false),
        RecordColumn::field("iconPreset",          FieldKind::Text,    "islands#dotIcon"),
        RecordColumn::field("iconGlyph",           FieldKind::Text,    ""),
        RecordColumn::field("iconColor",           FieldKind::Text,    "red"),
        RecordColumn::field("iconCaptionMaxWidth", FieldKind::Text,    ""),
        RecordColumn::field("iconCaption",         FieldKind::Text,    ""),
        RecordColumn::field("ballonContent",       FieldKind::Text,    ""),
    }, {.hasTable = false});
    return s;
}
