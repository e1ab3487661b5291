#pragma once
// The row notice of the report screens: one row of a report sent to its customer as an
// SMS, after a question, from a message template of the company information.
//
//   1. "Bilgi" / "İlgili kayıt sms olarak gönderilecektir. Onaylıyor musunuz?"; anything but
//      yes ends it;
//   2. the customer's name from the row, cut to its first 60 characters and "..." when
//      longer;
//   3. the screen's template from FIRMA_BILGILERI of the system settings, filled for the
//      row's customer by the message-template filler;
//   4. "#Tutar#" (the row's amount as money), then "#CariAdi#", then the screen's own
//      placeholders, every occurrence;
//   5. sent to the customer card's first telephone number without blanks, then "Bilgi" /
//      "Cariye bilgilendirme sms'i iletildi." for 2000 ms once the gateway took it; when it
//      did not go (no gateway configured, none reached, its error), "Uyarı" / "Cariye
//      bilgilendirme sms'i iletilemedi: " and why.
// A customer without a number (no local card, or no number on it) gets nothing, and the
// user reads "Uyarı" / "İşlem sırasında bir hata oluştu!": an SMS to nobody is not sent.
// Nothing is kept: the same row may be sent again.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <qcorotask.h>

class QObject;

// How one screen's rows are notified.
struct RaporBildirimTuru
{
    const char *adAlani = "";
    const char *sablonAnahtari = "";
    const char *cariAlani = "";
    const char *tutarAlani = "";
    // The screen's further placeholders filled into the message.
    std::function<QString(QString mesaj, const Json &satir, const QDateTime &simdi)> ekYerler;
};

class RaporBildirimi
{
public:
    RaporBildirimi() = delete;

    // The four screens that notify.
    static RaporBildirimTuru cariHareket();
    // kind 1 (creditors) uses the credit template, the others the debit one.
    static RaporBildirimTuru borcAlacak(int tur);
    static RaporBildirimTuru ayrintiliTahsilat();
    static RaporBildirimTuru vade();

    static constexpr int adSiniri = 60;
    static QString cariAdi(const Json &satir, const char *alan);
    // The message made of the filled template for the row.
    static QString mesaj(QString sablon, const Json &satir, const RaporBildirimTuru &tur, const QDateTime &simdi);
    // The number the SMS goes to: the filler's, every blank removed.
    static QString telefon(const QString &doldurulan);

    static QCoro::Task<void> bildirimGonder(QObject *context, Json satir, RaporBildirimTuru tur, QDateTime simdi);
};
