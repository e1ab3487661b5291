#pragma once
// Points the application's deployment configuration at the demo server without touching
// anything else in it: when the file has no demo-server address (or no file exists yet),
// the address is added; an address that is already there is left as it stands, and so is
// every other value. A new file starts from the sample configuration (test values only).
#include <QString>

class DemoDagitimAyari
{
public:
    enum class Sonuc {
        Olusturuldu,   // no file: made from the sample with the address
        Eklendi,       // the file lacked the address: added, the rest kept
        Korundu,       // the file already names a demo server: unchanged
        Hata,          // the file is not a JSON object, or cannot be written: unchanged
    };

    static constexpr const char *ANAHTAR = "DEMO_SUNUCU_ADRESI";

    static Sonuc hazirla(const QString &dosya, const QString &ornekDosya, const QString &adres, QString *mesaj = nullptr);
};
