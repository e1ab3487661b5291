/*
 * Turns a report row into a text message to its customer. Each report describes itself with a
 * RaporBildirimTuru, which names the row fields, the template setting and, where needed, a
 * function for extra placeholders. bildirimGonder then does the same for every kind: it asks for
 * confirmation, has the template prepared for the customer, fills in the row's values with mesaj
 * and sends the result. A new kind of notice needs a new description, not a new sending path.
 */
#include "raporbildirimi.h"

#include "business/bllbildirim.h"
#include "classes/dinamiksablon.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"

#include <QPointer>

namespace {

QString paraMetni(const Json &satir, const char *alan)
{
    return Ortak::formatMoney(QevAlan::ondalikMetinDahil(satir, alan).value_or(0));
}

} // namespace

RaporBildirimTuru RaporBildirimi::cariHareket()
{
    RaporBildirimTuru t;
    t.adAlani = "MUSTERI_ADI";
    t.sablonAnahtari = "CARI_HAREKET_BILDIRIM_SABLONU";
    t.cariAlani = "MUSTERI_ID";
    t.tutarAlani = "TUTAR";
    // Receives the partly filled text and must return it, since mesaj continues with the returned
    // value.
    t.ekYerler = [](QString m, const Json &satir, const QDateTime &simdi) {
        m.replace(QStringLiteral("#IslemTipi#"), QevAlan::duzMetin(QevAlan::deger(satir, "ISLEM_TIPI")));
        m.replace(QStringLiteral("#IslemNo#"), QevAlan::duzMetin(QevAlan::deger(satir, "ISLEM_NO")));
        const auto t = QevDateTime::fromIso(QevAlan::metin(satir, "HAREKET_TARIHI").value_or(std::string()));
        // A movement date that cannot be read falls back to the day of simdi. 5 March 2024 is
        // written as 05.03.2024.
        const QDate gun = t ? t->date() : simdi.date();
        m.replace(QStringLiteral("#Tarih#"), gun.toString(QStringLiteral("dd.MM.yyyy")));
        return m;
    };
    return t;
}

// A tur of 1 picks the credit template and any other value the debit one. No extra placeholders
// are set, so mesaj skips that step.
RaporBildirimTuru RaporBildirimi::borcAlacak(int tur)
{
    RaporBildirimTuru t;
    t.adAlani = "DEFINITION_";
    t.sablonAnahtari = tur == 1 ? "ALACAK_BAKIYE_BILDIRIM_SABLONU" : "BORC_BAKIYE_BILDIRIM_SABLONU";
    t.cariAlani = "LOGICALREF";
    t.tutarAlani = "BAKIYE";
    return t;
}

RaporBildirimTuru RaporBildirimi::ayrintiliTahsilat()
{
    RaporBildirimTuru t;
    t.adAlani = "CARI_UNVAN";
    t.sablonAnahtari = "KAPANMAYAN_FATURA_BILDIRIM_SABLONU";
    t.cariAlani = "CARI_ID";
    t.tutarAlani = "KALAN";
    t.ekYerler = [](QString m, const Json &satir, const QDateTime &) {
        m.replace(QStringLiteral("#FisNo#"), QevAlan::duzMetin(QevAlan::deger(satir, "FISNO")));
        return m;
    };
    return t;
}

// #Tutar# carries the whole debit balance here, and the two extra placeholders carry its parts,
// not yet due and overdue.
RaporBildirimTuru RaporBildirimi::vade()
{
    RaporBildirimTuru t;
    t.adAlani = "NAME";
    t.sablonAnahtari = "VADE_BILDIRIM_SABLONU";
    t.cariAlani = "CARDREF";
    t.tutarAlani = "Borc_Bakiyesi";
    t.ekYerler = [](QString m, const Json &satir, const QDateTime &) {
        m.replace(QStringLiteral("#GunuGelmeyenTutar#"), paraMetni(satir, "Borc_Gunu_Gelmeyen"));
        m.replace(QStringLiteral("#GunuGecenTutar#"), paraMetni(satir, "Borc_Gunu_Gecen"));
        return m;
    };
    return t;
}

// A name of exactly adSiniri characters stays whole. A longer one is cut there and gets three
// dots, so the result can be adSiniri + 3 long.
QString RaporBildirimi::cariAdi(const Json &satir, const char *alan)
{
    QString ad = QevAlan::duzMetin(QevAlan::deger(satir, alan));
    if (ad.size() > adSiniri)
        ad = ad.left(adSiniri) + QStringLiteral("...");
    return ad;
}

QString RaporBildirimi::mesaj(QString m, const Json &satir, const RaporBildirimTuru &tur, const QDateTime &simdi)
{
    m.replace(QStringLiteral("#Tutar#"), paraMetni(satir, tur.tutarAlani));
    m.replace(QStringLiteral("#CariAdi#"), cariAdi(satir, tur.adAlani));
    // ekYerler may be empty, and calling an empty std::function throws.
    if (tur.ekYerler)
        m = tur.ekYerler(std::move(m), satir, simdi);
    return m;
}

// Drops whitespace and nothing else: "0 500 00" becomes "050000", while a plus sign or a dash
// stays. An empty result makes bildirimGonder stop with a warning.
QString RaporBildirimi::telefon(const QString &doldurulan)
{
    QString t;
    for (QChar c : doldurulan)
        if (!c.isSpace())
            t += c;
    return t;
}

// The row, the kind and the time are taken by value, because the coroutine goes on after the
// caller has returned.
QCoro::Task<void> RaporBildirimi::bildirimGonder(QObject *context, Json satir, RaporBildirimTuru tur, QDateTime simdi)
{
    QPointer<QObject> ekran(context);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString baslik = QStringLiteral("Bilgi");
    const QString soru = QStringLiteral("İlgili kayıt sms olarak gönderilecektir. Onaylıyor musunuz?");
    const bool evet = co_await dialogs->showAlert(context, baslik, soru, true);
    // After this check context is not used again, so once confirmed the sending continues even if
    // the page is closed.
    if (!evet || !ekran)
        co_return;
    const Json &firma = QevAlan::sistemAyari("FIRMA_BILGILERI");
    // Copied into a QString before the next wait, so nothing later depends on the settings object.
    const QString sablon = QevAlan::duzMetin(QevAlan::deger(firma, tur.sablonAnahtari));
    DinamikSablon doldurucu;
    DinamikSablon::Args args;
    args.cariID = QevAlan::tamSayiMetinDahil(satir, tur.cariAlani).value_or(-1);
    const std::optional<Json> dolu = co_await doldurucu.sablonHazirla(sablon, args);
    const QString numara = dolu ? telefon(QevAlan::duzMetin(QevAlan::deger(*dolu, "telefon"))) : QString();
    // A template that could not be prepared and a customer without a number end alike, with the
    // same warning and no message sent.
    if (!dolu || numara.isEmpty()) {
        const QString uyari = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("İşlem sırasında bir hata oluştu!");
        co_await dialogs->snackBar(uyari, metin, 2000);
        co_return;
    }
    // The template has already been through sablonHazirla, so mesaj fills the row placeholders
    // that are still in its text.
    const QString ileti = mesaj(QevAlan::duzMetin(QevAlan::deger(*dolu, "mesaj")), satir, tur, simdi);
    BllBildirim bildirim;
    auto gonder = bildirim.smsGonder(ileti, numara);
    const QString neden = co_await std::move(gonder);
    // An empty text means success; anything else is the reason and is shown to the user after the
    // colon.
    if (!neden.isEmpty()) {
        const QString uyari = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("Cariye bilgilendirme sms'i iletilemedi: ") + neden + QLatin1Char('.');
        co_await dialogs->snackBar(uyari, metin, 2000);
        co_return;
    }
    const QString bilgi = QStringLiteral("Cariye bilgilendirme sms'i iletildi.");
    co_await dialogs->snackBar(baslik, bilgi, 2000);
}
