#pragma once
// One marker of a map page, handed to the page's "addMarkerWithJsonStr" as JSON text.
// No table: a message record whose ten keys are always written in this order.
#include "classes/qevrecord.h"

class MapObject : public QevRecord<MapObject>
{
public:
    static const RecordSchema &schema();
};
