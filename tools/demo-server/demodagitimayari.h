#pragma once
// Points the application's deployment configuration at the demo server without touching
// anything else in it: when the file has no demo-server address (or no file exists yet),
// the address is added; an address of another demo server is left as it stands, and so is
// every other value. A new file starts from the sample configuration (test values only),
// every address of the sample that names the demo server (the central service and the
// design data fields too) following the server's port; a file that names this machine's
// demo server on another port follows the new port the same way.
#include <QString>

class DemoDagitimAyari
{
public:
    enum class Sonuc {
        Olusturuldu,   // no file: made from the sample with the address
        Eklendi,       // the file lacked the address: added, the rest kept
        Guncellendi,   // the file named this machine's demo server on another port: every
                       // address that named it now names the new one, the rest kept
        Korundu,       // the file already names this demo server, or another one: unchanged
        Hata,          // the file is not a JSON object, or cannot be written: unchanged
    };

    static constexpr const char *ANAHTAR = "DEMO_SUNUCU_ADRESI";

    static Sonuc hazirla(const QString &dosya, const QString &ornekDosya, const QString &adres, QString *mesaj = nullptr);
};
