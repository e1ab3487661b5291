/*
 * Enciphers single text fields to base64 and back with AES-256 in counter mode, using keys and
 * vectors read from the deployment's configuration. The factory functions fetch and check that
 * material and build an instance from it. `sifrele` pads, runs `ctr` and encodes; `sifrecoz`
 * decodes, runs the same `ctr` and strips the pad. `ctr` reports failure as an empty array, which
 * both callers notice by comparing lengths.
 */
#include "qevalansifreleyici.h"

#include "qevdeployment.h"

#include <QDebug>
#include <QSet>
#include <openssl/evp.h>
#include <openssl/opensslv.h>

namespace {
// The deployment's text under the key when it has exactly `length` ASCII characters;
// otherwise empty, with one warning per key and process naming the key (never the value).
QByteArray deploymentBytes(const char *anahtar, int length)
{
    const QString text = QevDeployment::metinVeyaBos(anahtar);
    // Length is counted in characters, and the ASCII test makes that equal to the byte count after
    // `toLatin1`. A null character is refused as well.
    bool ascii = text.size() == length;
    for (QChar c : text)
        ascii = ascii && c.unicode() > 0 && c.unicode() < 128;
    if (ascii)
        return text.toLatin1();
    static QSet<QByteArray> warned;
    if (!warned.contains(anahtar)) {
        warned.insert(anahtar);
        qWarning().noquote() << QevDeployment::eksikMesaji(anahtar);
    }
    return {};
}
} // namespace

QevAlanSifreleyici::QevAlanSifreleyici(QByteArray key, QByteArray iv) : m_key(std::move(key)), m_iv(std::move(iv)) {}

QByteArray QevAlanSifreleyici::ortakAnahtar() { return deploymentBytes(QevDeployment::ORTAK_SIFRELEME_ANAHTARI, 32); }
QByteArray QevAlanSifreleyici::cihazAnahtar() { return deploymentBytes(QevDeployment::CIHAZ_SIFRELEME_ANAHTARI, 32); }
QByteArray QevAlanSifreleyici::ortakIv() { return deploymentBytes(QevDeployment::ORTAK_SIFRELEME_IV, 16); }

QevAlanSifreleyici QevAlanSifreleyici::ortakSifreleyici() { return QevAlanSifreleyici(ortakAnahtar(), ortakIv()); }
// The vector has the right length by construction, so whether this instance is ready depends on
// the key alone.
QevAlanSifreleyici QevAlanSifreleyici::cihazSifreleyici() { return QevAlanSifreleyici(cihazAnahtar(), QByteArray(16, '\0')); }

namespace {
// The cipher's implementation, fetched once: looked up at every initialisation it costs
// more than enciphering a field.
const EVP_CIPHER *aes256ctr()
{
#if OPENSSL_VERSION_MAJOR >= 3
    // Held until the process ends and not freed. If the fetch fails, the stored null stays and
    // each call falls back to the built-in cipher below.
    static EVP_CIPHER *c = EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr);
    if (c)
        return c;
#endif
    return EVP_aes_256_ctr();
}
} // namespace

// Counter mode combines the input with a key stream, so the same operation enciphers and
// deciphers; that is why only the encrypt calls appear. Output is as long as the input.
QByteArray QevAlanSifreleyici::ctr(const QByteArray &in) const
{
    if (!hazir())
        return {};
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    // The chain stops at the first failing step, so a null context is not used; freeing null
    // afterwards is harmless.
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx, aes256ctr(), nullptr, reinterpret_cast<const unsigned char *>(m_key.constData()),
                           reinterpret_cast<const unsigned char *>(m_iv.constData())) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                          reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    out.resize(len + fin);
    return out;
}

QString QevAlanSifreleyici::sifrele(const QString &text) const
{
    QByteArray bytes = (text.isEmpty() ? QStringLiteral(" ") : text).toUtf8();
    // Counted over UTF-8 bytes, not characters, and always 1 to 16: 5 bytes get 11 bytes of value
    // 11, while 16 bytes get a whole further block. `sifrecoz` relies on there being a pad.
    const int pad = 16 - int(bytes.size() % 16);
    bytes.append(QByteArray(pad, char(pad)));
    const QByteArray cipher = ctr(bytes);
    if (cipher.size() != bytes.size())
        return QString();
    return QString::fromLatin1(cipher.toBase64());
}

QString QevAlanSifreleyici::sifrecoz(const QString &text) const
{
    const QString work = text.isEmpty() ? QStringLiteral(" ") : text;
    auto decoded = QByteArray::fromBase64Encoding(work.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Tested on the original characters because `toLatin1` replaces those it cannot represent. An
    // empty input became one blank, fails the length test below and comes back empty.
    bool ascii = true;
    for (QChar c : work)
        ascii = ascii && c.unicode() < 128;
    // Standard base64 with its padding: a length that is no multiple of four is no cipher text.
    if (!ascii || work.size() % 4 != 0 || !decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return text;
    const QByteArray plain = ctr(decoded.decoded);
    if (plain.size() != decoded.decoded.size())
        return text;
    // Read as unsigned, since a plain char may be negative. The data holds at least 16 bytes here,
    // so a pad of up to 16 cannot reach before its start.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 16)
        return text;
    for (int i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad)
            return text;
    // A field enciphered from the empty text comes back as one blank, not as empty.
    return QString::fromUtf8(plain.left(plain.size() - pad));
}
