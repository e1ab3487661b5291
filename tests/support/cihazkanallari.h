#pragma once
// The program's device channels pointed at device doubles on ports the system gives, so
// suites running side by side (two clones, a developer and CI) never meet on a port; the
// program's own ports (3010, 3001, 3420) are never bound by a test.
#include "classes/qevwebsocket.h"
#include "classes/static.h"
#include "devicedouble.h"

#include <initializer_list>
#include <memory>

// A device double on a free port, with the channels of `kanallar` pointed at it until
// `cihazPortlariniBirak()`. A channel that no double of the test serves goes to a port
// nobody listens on (refused at once, as on a till without that device), never to its
// standard one, where another suite's double may be listening. The device service's host
// is this machine.
inline std::unique_ptr<DeviceDouble> cihazCiftesi(std::initializer_list<QevWebSocket::Kanal> kanallar)
{
    using K = QevWebSocket::Kanal;
    auto c = std::make_unique<DeviceDouble>(0);
    for (const K k : kanallar)
        QevWebSocket::portDegistir(k, c->port());
    for (const K k : {K::MusteriEkrani, K::Terazi, K::Yazici, K::Yazarkasa, K::TupBarkodu})
        if (const int p = QevWebSocket::port(k); p == 3010 || p == 3001 || p == 3420)
            QevWebSocket::portDegistir(k, 1);
    Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
    return c;
}

// Every channel back on its standard port (what the program itself uses).
inline void cihazPortlariniBirak()
{
    for (int k = 0; k <= int(QevWebSocket::Kanal::TupBarkodu); ++k)
        QevWebSocket::portDegistir(QevWebSocket::Kanal(k), 0);
}

// Gives the standard ports back when the scope it stands in ends.
struct CihazPortlariniBirak
{
    CihazPortlariniBirak() = default;
    CihazPortlariniBirak(const CihazPortlariniBirak &) = delete;
    CihazPortlariniBirak &operator=(const CihazPortlariniBirak &) = delete;
    ~CihazPortlariniBirak() { cihazPortlariniBirak(); }
};
