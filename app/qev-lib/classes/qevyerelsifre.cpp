/*
 * Turns single texts into marked AES-256-GCM values and back, and applies the same step to chosen
 * fields of a JSON tree. The mark at the start of a text steers both directions: enciphering a
 * tree passes over texts that already carry it, deciphering passes over those that do not. Both
 * directions fetch the key per value and give up with nullopt unless it has 32 bytes. The tree
 * operations go on after a failed field and report the failure only in their result.
 */
#include "qevyerelsifre.h"

#include "qevdepoanahtari.h"

#include <QByteArray>
#include <QDebug>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
// Eight characters; sizeof also counts the closing zero, hence the "- 1" where the mark is cut
// off.
constexpr char kOnek[] = "qevenc1:";
// Both lengths are part of the stored layout: changing either makes values already written
// unreadable.
constexpr int kNonce = 12;
constexpr int kTag = 16;

// The installation's at-rest key (qevdepoanahtari.h: the deployment's override, the
// desktop's secret service, or the owner-only key file).
QByteArray anahtar()
{
    const QByteArray key = QevDepoAnahtari::anahtar();
    // An unusable key is still returned as it is, so each caller checks the size again; the
    // warning appears once per process.
    if (key.size() != 32) {
        static bool uyarildi = false;
        if (!uyarildi) {
            uyarildi = true;
            qWarning().noquote() << "Gizli değerler şifrelenemiyor: ne dağıtımın anahtarı, ne masaüstünün gizli değer "
                                    "servisi, ne de anahtar dosyası kullanılabildi.";
        }
    }
    return key;
}

Json *alan(Json &root, const QevYerelSifre::Yol &yol)
{
    Json *cur = &root;
    // For {"NIVRO_AYARLARI", "SANBAK_SIFRE"} the first step reaches the inner object and the
    // second its text. The result points into the tree, so the callers can overwrite the text in
    // place.
    for (const char *k : yol) {
        if (!cur->is_object())
            return nullptr;
        auto it = cur->find(k);
        if (it == cur->end())
            return nullptr;
        cur = &*it;
    }
    return cur->is_string() ? cur : nullptr;
}
} // namespace

bool QevYerelSifre::sifreli(const std::string &value) { return value.rfind(kOnek, 0) == 0; }

std::optional<std::string> QevYerelSifre::sifrele(const std::string &clear)
{
    const QByteArray key = anahtar();
    if (key.size() != 32)
        return std::nullopt;
    unsigned char nonce[kNonce];
    // GCM breaks down when a nonce repeats under one key, so without fresh random bytes nothing is
    // enciphered.
    if (RAND_bytes(nonce, kNonce) != 1)
        return std::nullopt;
    // GCM keeps the text's length: 10 bytes of text give 12 + 10 + 16 = 38 bytes.
    QByteArray out(kNonce + int(clear.size()) + kTag, Qt::Uninitialized);
    std::memcpy(out.data(), nonce, kNonce);
    auto *dst = reinterpret_cast<unsigned char *>(out.data()) + kNonce;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0, total = 0;
    // The nonce length has to be set after the cipher is chosen and before the nonce is given,
    // hence two init calls.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                 nonce) == 1 &&
              EVP_EncryptUpdate(ctx, dst, &len, reinterpret_cast<const unsigned char *>(clear.data()),
                                int(clear.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, dst + total, &len) == 1;
    total += len;
    // The tag exists only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTag, dst + total) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return std::string(kOnek) + out.toBase64().toStdString();
}

std::optional<std::string> QevYerelSifre::coz(const std::string &stored)
{
    // A clear value returns before the key is asked for, so it reads even without one.
    if (!sifreli(stored))
        return stored;
    const QByteArray key = anahtar();
    if (key.size() != 32)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(stored.substr(sizeof kOnek - 1)),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is an enciphered empty text; anything shorter would make textLen negative.
    if (!decoded || decoded.decoded.size() < kNonce + kTag)
        return std::nullopt;
    const QByteArray &raw = decoded.decoded;
    const int textLen = int(raw.size()) - kNonce - kTag;
    const auto *bytes = reinterpret_cast<const unsigned char *>(raw.constData());
    std::string out(size_t(textLen), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    // The final step compares the tag, so it must be set before; until that succeeds the bytes in
    // `out` are unverified and are not returned.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                 bytes) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len, bytes + kNonce,
                                textLen) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag,
                                  const_cast<unsigned char *>(bytes + kNonce + textLen)) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return out;
}

bool QevYerelSifre::alanlariSifrele(Json &root, const std::vector<Yol> &yollar)
{
    bool hepsi = true;
    for (const auto &yol : yollar) {
        Json *f = alan(root, yol);
        // An empty text stays empty, and a marked one is not enciphered twice.
        if (!f || f->get_ref<const std::string &>().empty() || sifreli(f->get_ref<const std::string &>()))
            continue;
        auto s = sifrele(f->get<std::string>());
        // On failure the field is emptied, so the clear secret does not stay in the tree.
        hepsi = hepsi && s.has_value();
        *f = s.value_or(std::string());
    }
    return hepsi;
}

bool QevYerelSifre::alanlariCoz(Json &root, const std::vector<Yol> &yollar)
{
    bool hepsi = true;
    for (const auto &yol : yollar) {
        Json *f = alan(root, yol);
        if (!f || !sifreli(f->get_ref<const std::string &>()))
            continue;
        auto c = coz(f->get<std::string>());
        hepsi = hepsi && c.has_value();
        *f = c.value_or(std::string());
    }
    return hepsi;
}

const std::vector<QevYerelSifre::Yol> &QevYerelSifre::sistemAyarlariSifreAlanlari()
{
    static const std::vector<Yol> yollar = {
        {"YANDEX_MAIL_SIFRE"},
        {"TELSAM_SIFRE"},
        {"E_ADISYON_API_SIFRE"},
        {"EDEVLET_AYARLARI", "SIFRE"},
        {"REST_SERVIS_AYARLARI", "LOGO_SIFRE"},
        {"REST_SERVIS_AYARLARI", "CLIENT_SECRET"},
        {"NIVRO_AYARLARI", "SANBAK_SIFRE"},
        {"NIVRO_AYARLARI", "PERSONEL_SIFIRLAMA_SIFRESI"},
    };
    return yollar;
}
