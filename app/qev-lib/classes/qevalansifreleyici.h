#pragma once
// The field cipher of single text fields shared with the server and the central
// service: AES-256 in counter mode over PKCS#7-padded UTF-8, as standard base64 text.
// The key (32 characters) and the first counter block (16 bytes) are given by the owner;
// both are values of the deployment.
//
// Two instances exist, both built from the deployment's configuration and never from
// text in the program:
//  - the common cipher (`ortakSifreleyici`): key `ORTAK_SIFRELEME_ANAHTARI`, vector
//    `ORTAK_SIFRELEME_IV`; credentials and service addresses exchanged with the
//    central service;
//  - the device cipher (`cihazSifreleyici`): key `CIHAZ_SIFRELEME_ANAHTARI`, vector of
//    16 zero bytes; the customer, user and salesman fields at rest.
// A key or vector that is missing or not of its form leaves the instance unready: it
// then enciphers to the empty text and deciphers nothing (the input comes back).
#include <QByteArray>
#include <QString>

class QevAlanSifreleyici
{
public:
    QevAlanSifreleyici(QByteArray key, QByteArray iv);

    bool hazir() const { return m_key.size() == 32 && m_iv.size() == 16; }

    static QevAlanSifreleyici ortakSifreleyici();
    static QevAlanSifreleyici cihazSifreleyici();
    // The deployment's key text as key bytes: 32 ASCII characters, or empty.
    static QByteArray ortakAnahtar();
    static QByteArray cihazAnahtar();
    // The common cipher's vector: 16 ASCII characters, or empty.
    static QByteArray ortakIv();

    // The base64 cipher text; the empty text on any failure. The empty text is
    // enciphered as one blank.
    QString sifrele(const QString &text) const;
    // The clear text; on any failure (not base64, a length that is no multiple of 16, a
    // bad pad) the given text unchanged.
    QString sifrecoz(const QString &text) const;

private:
    QByteArray ctr(const QByteArray &in) const;

    QByteArray m_key;
    QByteArray m_iv;
};
