#pragma once
// One position of the device as the location service reports it: where, how high, how
// fast and how exact, and when (the service gives the time in UTC).
#include "classes/qevdatetime.h"

struct CihazKonumu
{
    double enlem = 0.0;    // latitude
    double boylam = 0.0;   // longitude
    double rakim = 0.0;    // altitude in metres
    double dogruluk = 0.0; // accuracy in metres
    double hiz = 0.0;      // speed in metres per second
    QevDateTime zaman;     // when the position was taken
};
