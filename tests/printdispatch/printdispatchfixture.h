#pragma once
// The machine of the dispatcher tests: the print machine (real database with the views,
// the REST double as the server, the dialog and printing recorders, a fixed clock) and
// the device-service double on the service's own ports: the printer's (3010) and the cash
// register's (3001). The area holds the device-port lock, so no other test listens there.
#include "business/bllyazici.h"
#include "classes/qevwebsocket.h"
#include "devicedouble.h"
#include "printing/printingfixture.h"

#include <memory>

namespace dagitim {

using namespace baski;

struct Cihazlar
{
    Makine m;
    std::unique_ptr<DeviceDouble> yazici;
    std::unique_ptr<DeviceDouble> yazarkasa;

    bool ac()
    {
        if (!m.ac())
            return false;
        yazici = std::make_unique<DeviceDouble>(quint16(3010));
        yazarkasa = std::make_unique<DeviceDouble>(quint16(3001));
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.1";
        return yazici->isListening() && yazarkasa->isListening();
    }
    void kapat()
    {
        QevWebSocket::unut();
        yazici.reset();
        yazarkasa.reset();
        Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 1;
        for (const char *k : {"PESIN_SATIS_CARISI", "NIVRO_AYARLARI"})
            Static::ayarlarJsonSistem().erase(k);
        for (const char *k : {"BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR", "PRINT_DESIGN_MTM"})
            Static::ayarlarJson().erase(k);
        m.kapat();
    }

    // The frames that reached one device, read as JSON.
    static std::vector<Json> mesajlar(const DeviceDouble &cihaz)
    {
        std::vector<Json> v;
        for (const DeviceFrame &f : cihaz.frames())
            v.push_back(Json::parse(f.text.toStdString(), nullptr, false));
        return v;
    }
};

// The keys of a map, in its order.
inline QStringList anahtarlar(const Json &map)
{
    QStringList k;
    if (map.is_object())
        for (const auto &[a, v] : map.items())
            k << toQString(a);
    return k;
}

} // namespace dagitim
