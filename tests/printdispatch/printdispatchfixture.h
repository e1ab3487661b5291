#pragma once
// The machine of the dispatcher tests: the print machine (real database with the views,
// the REST double as the server, the dialog and printing recorders, a fixed clock) and
// the device-service doubles of the printer and of the cash register, each on a port the
// system gives, with the program's channels pointed at them.
#include "business/bllyazici.h"
#include "classes/qevwebsocket.h"
#include "cihazkanallari.h"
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
        using K = QevWebSocket::Kanal;
        yazici = cihazCiftesi({K::Yazici, K::MusteriEkrani, K::Terazi});
        yazarkasa = cihazCiftesi({K::Yazarkasa});
        return yazici->isListening() && yazarkasa->isListening();
    }
    void kapat()
    {
        QevWebSocket::unut();
        cihazPortlariniBirak();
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
