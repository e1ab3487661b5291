#pragma once
// The deployment's configuration: the keys, initialisation vectors, credentials and
// outside addresses that belong to one installation and never to the program text.
//
// One JSON object in the file "qev-deployment.json" of the application-support
// directory, read at start-up (and at the first use when start-up has not read it yet).
// A value that is missing makes only the feature that needs it fail, with the message
// of `eksikMesaji`. No value of this file is ever logged.
#include "qevjson.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QevDeployment
{
public:
    // Keys of the file.
    static constexpr const char *YEREL_DEPO_ANAHTARI = "YEREL_DEPO_ANAHTARI"; // base64, 32 bytes
    static constexpr const char *ORTAK_SIFRELEME_ANAHTARI = "ORTAK_SIFRELEME_ANAHTARI"; // 32 characters
    static constexpr const char *ORTAK_SIFRELEME_IV = "ORTAK_SIFRELEME_IV"; // 16 characters
    static constexpr const char *CIHAZ_SIFRELEME_ANAHTARI = "CIHAZ_SIFRELEME_ANAHTARI"; // 32 characters
    static constexpr const char *PUSH_UYGULAMA_KIMLIGI = "PUSH_UYGULAMA_KIMLIGI";
    static constexpr const char *PUSH_REST_ANAHTARI = "PUSH_REST_ANAHTARI";
    static constexpr const char *PUSH_SERVIS_ADRESI = "PUSH_SERVIS_ADRESI"; // with its scheme
    static constexpr const char *SMS_GECIDI_ADRESI = "SMS_GECIDI_ADRESI"; // with its scheme
    static constexpr const char *SMS_HESAP_KULLANICI_ADI = "SMS_HESAP_KULLANICI_ADI";
    static constexpr const char *SMS_HESAP_SIFRE = "SMS_HESAP_SIFRE";
    static constexpr const char *SMS_HESAP_GONDERICI = "SMS_HESAP_GONDERICI";
    static constexpr const char *DEMO_SUNUCU_ADRESI = "DEMO_SUNUCU_ADRESI";
    static constexpr const char *MERKEZI_SERVIS_ADRESI = "MERKEZI_SERVIS_ADRESI";
    static constexpr const char *LOGO_KULLANICI_ADI = "LOGO_KULLANICI_ADI";
    static constexpr const char *LOGO_SIFRE = "LOGO_SIFRE";
    static constexpr const char *SMTP_ADRES = "SMTP_ADRES";
    static constexpr const char *E_ADISYON_API_SERVIS_ADRESI = "E_ADISYON_API_SERVIS_ADRESI";
    static constexpr const char *EDEVLET_SERVIS_ADRESI = "EDEVLET_SERVIS_ADRESI";
    // The maker's support contacts shown on the login screen's help tab.
    static constexpr const char *DESTEK_EPOSTA_ADRESI = "DESTEK_EPOSTA_ADRESI";
    static constexpr const char *EGITIM_VIDEOLARI_ADRESI = "EGITIM_VIDEOLARI_ADRESI"; // with its scheme
    static constexpr const char *DESTEK_TELEFONU = "DESTEK_TELEFONU"; // international form, "+90..."
    static constexpr const char *DESTEK_WHATSAPP_NUMARASI = "DESTEK_WHATSAPP_NUMARASI"; // digits only
    // The map pages' tiles: the address template with {z}, {x}, {y} (and {s}) and the
    // attribution text the tile provider asks for.
    static constexpr const char *HARITA_KAROLARI_ADRESI = "HARITA_KAROLARI_ADRESI";
    static constexpr const char *HARITA_KAROLARI_ATFI = "HARITA_KAROLARI_ATFI";
    // The web store's default 3-D payment addresses (with their scheme and path): the
    // provider's "/ccpayment/api/paySmart3D" and the bank's "/fim/est3Dgate".
    static constexpr const char *SIPAY_ODEME_ADRESI = "SIPAY_ODEME_ADRESI";
    static constexpr const char *AKBANK_3D_ADRESI = "AKBANK_3D_ADRESI";

    static QString dosyaAdi() { return QStringLiteral("qev-deployment.json"); }
    static QString dosyaYolu();

    // Reads the file anew. False (with a warning naming the file, never a value) when it
    // is missing or is not one JSON object; every value then counts as missing.
    static bool yukle();
    static bool yuklendi();

    // The text under the key; empty when the key is missing, null, not text or empty.
    static std::optional<QString> metin(const char *anahtar);
    // The text, or the empty text when missing.
    static QString metinVeyaBos(const char *anahtar);
    // The at-rest key of the local store: 32 bytes, or empty when missing or malformed.
    static QByteArray yerelDepoAnahtari();

    // The message a feature shows when a value it needs is missing.
    static QString eksikMesaji(const char *anahtar);

    // Forgets what was read (tests).
    static void unut();

private:
    static const Json &degerler();
};
