#include "qevalansifreleyici.h"

#include <openssl/evp.h>

QevAlanSifreleyici::QevAlanSifreleyici(QByteArray key, QByteArray iv) : m_key(std::move(key)), m_iv(std::move(iv)) {}

QByteArray QevAlanSifreleyici::ctr(const QByteArray &in) const
{
    if (!hazir())
        return {};
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, reinterpret_cast<const unsigned char *>(m_key.constData()),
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
    bool ascii = true;
    for (QChar c : work)
        ascii = ascii && c.unicode() < 128;
    if (!ascii || !decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return text;
    const QByteArray plain = ctr(decoded.decoded);
    if (plain.size() != decoded.decoded.size())
        return text;
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 16)
        return text;
    for (int i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != pad)
            return text;
    return QString::fromUtf8(plain.left(plain.size() - pad));
}
