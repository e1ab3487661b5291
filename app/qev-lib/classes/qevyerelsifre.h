#pragma once
// Secrets at rest: tokens and passwords kept on this computer (the local store, the
// stored system settings) are enciphered with the installation's at-rest key
// (qevdepoanahtari.h), AES-256-GCM with a fresh nonce per value. An enciphered value
// is "qevenc1:" followed by base64 of nonce | cipher text | tag; any other text is a
// clear value from before and reads as it is.
#include "qevjson.h"

#include <optional>
#include <string>
#include <vector>

class QevYerelSifre
{
public:
    // The enciphered form; nullopt when the deployment has no usable key (the caller
    // must then not store the secret).
    static std::optional<std::string> sifrele(const std::string &clear);
    // The clear text; a clear value comes back unchanged; nullopt when an enciphered
    // value cannot be read (no key, another key, damaged text).
    static std::optional<std::string> coz(const std::string &stored);
    static bool sifreli(const std::string &value);

    // A path of keys to a text inside a JSON object.
    using Yol = std::vector<const char *>;
    // Enciphers, or deciphers, the non-empty texts at the given paths in place. False
    // when one could not be done: that text is then left empty.
    static bool alanlariSifrele(Json &root, const std::vector<Yol> &yollar);
    static bool alanlariCoz(Json &root, const std::vector<Yol> &yollar);

    // The passwords of the system settings.
    static const std::vector<Yol> &sistemAyarlariSifreAlanlari();
};
