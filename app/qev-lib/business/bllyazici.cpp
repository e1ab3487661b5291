/*
 * Prints documents, collections and delivery slips by one of two roads: a JSON message over a web
 * socket to a register or printer, or a stored design handed to the design printing classes. A
 * caller enters through one replaceable function shared by the whole process; the installed
 * dispatcher picks the road from the settings and starts the output without waiting for it. The
 * message builders all end in one sender, which chooses the channel and reconnects when it is
 * gone. A separate step turns the register's reply into the decision whether the sale is saved.
 */
#include "bllyazici.h"

#include "bllcarikart.h"
#include "bllsiparisdetay.h"
#include "bllyazicitasarimi.h"
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsayibicimi.h"
#include "classes/qevwebsocket.h"
#include "classes/qevwskanal.h"
#include "classes/static.h"
#include "printing/btyazici.h"
#include "printing/btyazicitasarim.h"
#include "printing/btyazicitup.h"

#include <QDebug>
#include <QUuid>

// The helpers a print job needs, made together by the first d() call. The user is read once at
// that moment, with ID -1 when none is stored, so a later change of user does not reach an
// existing object.
struct BllYazici::Private
{
    BtYazici yazici;
    BtYaziciTup yaziciTup;
    BaseRepository basliklar{"M_ORDER_FICHE"};
    BllSiparisDetay detaylar;
    BllCariKart cariler;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    QevWebSocket ws;
    BllYaziciTasarimi tasarimlar;
    Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json{{"ID", -1}});
};

namespace {

using Kanal = QevWebSocket::Kanal;

// One function for the whole process, created on first use, so it does not depend on the start
// order of other statics. It is empty until setYazdirici is called.
BllYazici::Yazdirici &yazdirici()
{
    static BllYazici::Yazdirici y;
    return y;
}

// Takes the first n characters of a new UUID's text. The first dash is the ninth character, so up
// to n = 8 the result is hex digits only.
std::string guidBasi(int n)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(n).toStdString();
}

// A missing setting counts as 1, and 1 keeps cihazYolu() false.
qint64 perakendeVarsayilanIslem() { return QevAlan::sistemAyariTamSayi("PERAKENDE_VARSAYILAN_ISLEM", 1); }

qint64 yaziciTuru() { return BtYaziciTasarim::yaziciTuru(); }

// The print of a document by its message, on its own: the screen that asked may be gone.
QCoro::Task<void> belgeMesajiGonder(qint64 id, qint64 faturaTuru, std::optional<Json> fis,
                                    std::optional<std::vector<Json>> fisDetaylari, bool iade, bool perakende,
                                    WsBelgeArgs args)
{
    // The object lives in this coroutine's frame because wsBelgeYazdir works on its members across
    // its waits; it must last until the awaited job ends.
    BllYazici yazici;
    auto is = yazici.wsBelgeYazdir(id, faturaTuru, std::move(fis), std::move(fisDetaylari), iade, perakende,
                                   std::move(args));
    co_await std::move(is);
}

// The print of a document or collection from its design, on its own.
QCoro::Task<void> tasarimdanYazdir(qint64 id, qint64 islemTuru, qint64 belgeTur, BtYazici::FisArgs args)
{
    BtYazici yazici;
    auto is = yazici.fisYazdir(id, islemTuru, belgeTur, std::move(args));
    co_await std::move(is);
}

std::optional<std::vector<Json>> satirListesi(const std::optional<Json> &satirlar)
{
    // A missing or non-array value gives nullopt, while an empty array gives an empty list; the
    // two stay distinct for the code that reads the lines.
    if (!satirlar || !satirlar->is_array())
        return std::nullopt;
    return std::vector<Json>(satirlar->begin(), satirlar->end());
}

// A customer card with the enciphered fields of its stored row deciphered.
std::optional<M_CLCARD> kayitliKart(const BaseRepository &cariler, const Json &ref)
{
    if (ref.is_null())
        return std::nullopt;
    BaseRepository::GetAllArgs a;
    a.entity = Json{{"LOGICALREF", ref}};
    a.take = 1;
    const DbResult<Rows> r = cariler.getAll(a);
    if (!r || r->empty())
        return std::nullopt;
    // The fields are deciphered in the raw row first, as the typed card is built from that row and
    // would otherwise carry the enciphered text.
    Json satir = r->front();
    BtYaziciTasarim::kartSifreCoz(satir);
    auto kart = M_CLCARD::fromJson(satir);
    if (!kart) {
        qWarning().noquote() << "Yazdırılacak müşteri kartı okunamadı:" << kart.error();
        return std::nullopt;
    }
    return std::move(*kart);
}

} // namespace

BllYazici::BllYazici() = default;
BllYazici::~BllYazici() = default;

BllYazici::Private &BllYazici::d()
{
    // Built on demand: a job that takes the design road without asking for a design never creates
    // the helpers.
    if (!m_d)
        m_d = std::make_unique<Private>();
    return *m_d;
}

void BllYazici::setYazdirici(Yazdirici y) { yazdirici() = std::move(y); }

bool BllYazici::yazdirabilir() { return bool(yazdirici()); }

void BllYazici::dagiticiyiKur()
{
    // The lambda captures nothing and ignores the context. The dispatcher object is local to the
    // coroutine and the task is awaited, because yolSec uses that object after its own waits.
    setYazdirici([](QObject *, qint64 belgeId, YazdirArgs a) -> QCoro::Task<void> {
        BllYazici dagitici;
        auto is = dagitici.yolSec(belgeId, std::move(a));
        co_await std::move(is);
    });
}

QCoro::Task<void> BllYazici::yazdir(QObject *context, qint64 belgeId, YazdirArgs args)
{
    // A copy: the printer may be replaced while this job runs.
    const Yazdirici y = yazdirici();
    // With no function installed the call ends silently; yazdirabilir() lets a caller find that
    // out beforehand.
    if (!y)
        co_return;
    co_await y(context, belgeId, std::move(args));
}

// Sends documents (belgeTur 1) to the device when cihazYolu() allows it and everything else to a
// design. It finishes once the output is started, so its end does not mean that the paper is
// printed.
QCoro::Task<void> BllYazici::yolSec(qint64 belgeId, YazdirArgs a)
{
    // 1. The device road (never for a collection): the channel the message goes on.
    if (cihazYolu() && a.belgeTur == 1) {
        // An information slip beats the retail setting, and other documents use 3. The channel
        // test must agree with the one in wsSend: a retail sale with setting 6 gives code 1 and
        // the register, the same sale as a return gives the printer, and an information slip gives
        // code 100 and the printer.
        const qint64 secici = a.bilgiFisi ? 4 : (a.perakende ? perakendeVarsayilanIslem() : 3);
        const Kanal kanal = islemKodu(secici) == 1 && !a.iade ? Kanal::Yazarkasa : Kanal::Yazici;
        // The connection is tried here because the result of the job started below is dropped, so
        // a failure there would not reach the user.
        if (!d().ws.wsConnect(kanal)) {
            // No device can be reached: nothing is printed, and the user is told.
            const QString baslik = Static::getLangData("bilgi");
            const QString mesaj = QString::fromUtf8("Yazıcıya bağlanılamadı; belge yazdırılmadı.");
            [[maybe_unused]] auto bildirim = d().dialogs->snackBar(baslik, mesaj, 4000);
            co_return;
        }
        WsBelgeArgs w;
        w.cari = std::move(a.onTanimliCari);
        w.odemeListesi = std::move(a.odemeListesi);
        if (a.bilgiFisi)
            w.secici = 4;
        std::optional<std::vector<Json>> satirlar = satirListesi(a.fisDetaylari);
        // Everything is moved or copied into the job, which therefore needs neither this object
        // nor the caller's arguments. Dropping the task does not stop it.
        [[maybe_unused]] auto is = belgeMesajiGonder(belgeId, a.faturaTuru, std::move(a.fis), std::move(satirlar),
                                                     a.iade, a.perakende, std::move(w));
        co_return;
    }

    // 2. The design road, the design asked for first when the user wants to choose.
    qint64 tasarimId = -1;
    // When the setting is absent the user is not asked and the design stays -1.
    if (QevAlan::bayrakMetinDahil(Static::ayarlarJson(), "BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR").value_or(false)) {
        auto soru = yaziciTasarimiSec(a.belgeTur, a.islemTuru);
        tasarimId = co_await std::move(soru);
    }

    // 3. The output, not waited for.
    BtYazici::FisArgs f;
    f.fis = std::move(a.fis);
    f.fisDetaylari = satirListesi(a.fisDetaylari);
    f.eskiBakiye = a.eskiBakiye;
    f.yeniBakiye = a.yeniBakiye;
    f.tasarimId = tasarimId;
    f.dovizKuru = a.dovizKuru;
    f.hataMetni = std::move(a.hataMetni);
    [[maybe_unused]] auto is = tasarimdanYazdir(belgeId, a.islemTuru, a.belgeTur, std::move(f));
}

// Gives the ID of the chosen design, or -1 when the designs cannot be read or none is stored, the
// same value yolSec uses when it does not ask. For example, belgeTur 1 with islemTuru 3 looks for
// "IT", with islemTuru 2 for "FT", and any other belgeTur for "TMT".
QCoro::Task<int> BllYazici::yaziciTasarimiSec(int belgeTur, int islemTuru)
{
    // 1. The kind code.
    const char *kod = "TMT";
    if (belgeTur == 1) {
        switch (islemTuru) {
        case 1: kod = "SFT"; break;
        case 3: kod = "IT"; break;
        case 4: kod = "DT"; break;
        default: kod = "FT"; break;
        }
    }

    // 2. and 3. The stored designs of that kind and of every kind.
    const std::optional<std::vector<Json>> tasarimlar = BtYaziciTasarim::tasarimlar(d().tasarimlar);
    if (!tasarimlar || tasarimlar->empty())
        co_return -1;
    Json secenekler = Json::array();
    for (const Json &t : *tasarimlar) {
        const QString tur = QevAlan::duzMetin(t, "SPEC_FIELD1");
        if (tur == QLatin1String(kod) || tur == QLatin1String("-1"))
            secenekler.push_back(Json{{"ID", QevAlan::deger(t, "ID")}, {"NAME", QevAlan::deger(t, "NAME")}});
    }

    // 4. The choice.
    const QString baslik = QStringLiteral("Tasarım Seçiniz.");
    auto secim = d().dialogs->showRadioAlert(nullptr, baslik, std::move(secenekler), 0);
    co_return co_await std::move(secim);
}

// Both settings must agree: printer type 2 with retail operation 6 takes the device road, while
// type 2 with operation 1 goes to the design.
bool BllYazici::cihazYolu() { return yaziciTuru() == 2 && perakendeVarsayilanIslem() != 1; }

// Maps a selector to the operation code of the message. Selectors 2 and 6 give 1, the only code
// that can lead to the register; 1, 3 and unknown values fall to 101.
int BllYazici::islemKodu(qint64 secici)
{
    switch (secici) {
    case 2:
    case 6: return 1;
    case 4: return 100;
    case 110: return 110;
    case 111: return 111;
    default: return 101;
    }
}

// True means the channel accepted the message, not that something was printed. A missing header,
// unreadable lines or no connection gives false.
QCoro::Task<bool> BllYazici::wsBelgeYazdir(qint64 belgeId, qint64 faturaTuru, std::optional<Json> fis,
                                           std::optional<std::vector<Json>> fisDetaylari, bool iade, bool perakende,
                                           WsBelgeArgs args)
{
    // 1. The operation.
    const qint64 varsayilan = perakendeVarsayilanIslem();
    // An explicit selector wins, then the setting for a retail sale, then the caller's operation
    // type. A retail sale without a selector under setting 2 gives code 1.
    const int islem = islemKodu(args.secici.value_or(perakende ? varsayilan : args.islemTuru));

    // 2. The header: the stored one of a document that is not a retail sale.
    Json baslik = fis && fis->is_object() ? *fis : Json{{"FICHENO", ""}, {"DOCODE", ""}};
    // For a stored document the header passed in is replaced by the database row. A retail sale,
    // or an id of 0 or less, keeps the given header or the empty one.
    if (!perakende && belgeId > 0) {
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"PK_ID", belgeId}};
        a.take = 1;
        const DbResult<Rows> r = d().basliklar.getAll(a);
        if (!r || r->empty()) {
            qWarning() << "Yazdırılacak belge bulunamadı:" << belgeId;
            co_return false;
        }
        baslik = r->front();
    }

    // 3. The customer.
    M_CLCARD cari;
    // A given customer counts only with a LOGICALREF of at least 1; otherwise the header's
    // CLIENTREF is looked up. If that fails too, the card stays empty and the message is still
    // sent.
    if (args.cari && args.cari->getInt("LOGICALREF").value_or(0) >= 1)
        cari = *args.cari;
    else if (auto kart = kayitliKart(d().cariler, QevAlan::deger(baslik, "CLIENTREF")))
        cari = std::move(*kart);

    // 4. Lines and totals.
    BllSiparisDetay::ListeleArgs la;
    la.fisDetaylari = std::move(fisDetaylari);
    la.params = {Json(belgeId)};
    auto listele = d().detaylar.detayListele("ORDFICHEREF=?", 8, std::move(la));
    const DbResult<LINE_DETAILS> toplamlar = co_await std::move(listele);
    if (!toplamlar) {
        qWarning().noquote() << "Yazdırılacak belgenin satırları okunamadı:" << toplamlar.error();
        co_return false;
    }

    // 5. The default customer.
    const std::optional<M_CLCARD> onTanimli = d().cariler.onTanimliCariGetir();
    // The has_value test is needed because two empty optionals compare equal: without it, two
    // cards lacking a LOGICALREF would pass as the same customer.
    const bool pesinSatisCarisi =
        onTanimli && onTanimli->getInt("LOGICALREF").has_value()
        && onTanimli->getInt("LOGICALREF") == cari.getInt("LOGICALREF");

    // 6. The message.
    Json satirlar = Json::array();
    for (const M_ORDER_LINE &s : toplamlar->DETAYLAR)
        satirlar.push_back(s.toJson());
    // Stays an empty array, not null, when there is no payment list.
    Json odemeler = Json::array();
    if (args.odemeListesi)
        for (const OdemeListesi &o : *args.odemeListesi)
            odemeler.push_back(o.toJson());
    Json ustBilgi = Json::object();
    ustBilgi["FISNO"] = QevAlan::deger(baslik, "FICHENO");
    ustBilgi["GENEL_ACIKLAMA"] = QevAlan::deger(baslik, "DOCODE");
    ustBilgi["GENEL_ACIKLAMA2"] = "";
    ustBilgi["GENEL_ACIKLAMA3"] = "";
    ustBilgi["ODEME_LISTESI"] = std::move(odemeler);
    ustBilgi["CARI"] = cari.toJson();
    ustBilgi["TOPLAMLAR"] = Json{{"GENEL_TOPLAM", toStd(QevSayiBicimi::ondalik(toplamlar->tutar("GENEL_TOPLAM")))}};
    ustBilgi["PARAMETRELER"] = Json{{"PESIN", 0}, {"IADE", 0}, {"PESIN_SATIS_CARI_ISLEMI", pesinSatisCarisi ? 1 : 0}};
    Json veri = Json::object();
    // The invoice type travels as text, and its real value only under setting 6: type 3 is sent as
    // "3" there and as "-1" under setting 2.
    veri["FATURA_TURU"] = varsayilan == 6 ? std::to_string(faturaTuru) : std::string("-1");
    veri["SIPARIS_DETAYLARI"] = std::move(satirlar);
    veri["SIPARIS_BASLIK"] = std::move(ustBilgi);
    veri["KULLANICI_ID"] = QevAlan::tamSayiMetinDahil(d().kullanici, "ID").value_or(-1);
    Json mesaj = Json::object();
    mesaj["ISLEM"] = islem;
    mesaj["DATA"] = std::move(veri);
    // The return flag goes in as the printer flag, so a return with code 1 avoids the register.
    co_return wsSend(islem, mesaj, iade);
}

// Only channel code 1 without the printer flag reaches the register; codes such as 2, 100 or 101
// go to the printer.
bool BllYazici::wsSend(qint64 kanalKodu, const Json &mesaj, bool yazici)
{
    const Kanal kanal = kanalKodu == 1 && !yazici ? Kanal::Yazarkasa : Kanal::Yazici;
    const QString metin = toQString(mesaj.dump());
    QevWsKanal *k = QevWebSocket::kanal(kanal);
    // An open channel is reused. One that is closing is not written to; a new connection is made
    // instead and the pointer is fetched again afterwards.
    if (k && !k->kapaniyor())
        return k->gonder(metin);
    if (!d().ws.wsConnect(kanal))
        return false;
    k = QevWebSocket::kanal(kanal);
    return k && k->gonder(metin);
}

// Tells whether the sale is to be saved: 1 yes, 0 no, nullopt when the reply cannot be read. An
// empty `cevap` means no reply came, and then the user decides.
QCoro::Task<std::optional<int>> BllYazici::perakendeYazarkasaResult(std::optional<QString> cevap, bool iade)
{
    // 1. Only a sale on the register is judged.
    const qint64 varsayilan = perakendeVarsayilanIslem();
    // 2 and 6 are the selectors islemKodu() maps to the register. Under any other setting, or for
    // a return, the answer is 1 and the reply is not looked at.
    if ((varsayilan != 2 && varsayilan != 6) || iade)
        co_return 1;

    const auto sor = [this](const char *baslik, const char *metin) {
        return d().dialogs->showAlert(nullptr, QString::fromUtf8(baslik), QString::fromUtf8(metin), true);
    };

    // 2. No reply.
    if (!cevap) {
        auto soru = sor("Yazarkasa bağlantı hatası", "Yazarkasa bağlantısı kurulamadı! Fişi kaydetmek ister misiniz?");
        const bool kaydet = co_await std::move(soru);
        co_return kaydet ? 1 : 0;
    }

    // 3. The register's code.
    const std::optional<qint64> kod = yazarkasaKodu(*cevap);
    if (!kod) {
        qWarning() << "Yazarkasanın cevabı okunamadı";
        co_return std::nullopt;
    }
    switch (*kod) {
    case 0: {
        // The register gave up on the payment: it is told to cancel, and this channel ends.
        QevWsKanal *k = QevWebSocket::kanal(Kanal::Yazarkasa);
        // The channel may already be gone, so it is opened again for the cancel message. If that
        // fails the cancel is skipped and the user is still asked.
        if (!k || k->kapaniyor()) {
            d().ws.wsConnect(Kanal::Yazarkasa);
            k = QevWebSocket::kanal(Kanal::Yazarkasa);
        }
        if (k)
            k->gonder(toQString(Json{{"ISLEM", 2}}.dump()));
        // Must follow the cancel message, which needs the channel; `k` is not used after this.
        QevWebSocket::kanalBosalt(Kanal::Yazarkasa);
        [[fallthrough]];
    }
    case 3: {
        auto soru = sor("Ödeme Hatası", "Ödeme işleminde hata oluştu! Yinede fişi kaydetmek ister misiniz.");
        const bool kaydet = co_await std::move(soru);
        co_return kaydet ? 1 : 0;
    }
    // Code 2 refuses the save without a question, and codes not listed, such as 1, accept it.
    case 2: co_return 0;
    default: co_return 1;
    }
}

std::optional<qint64> BllYazici::yazarkasaKodu(const QString &cevap)
{
    // Exceptions are switched off, so broken text gives a discarded value instead of throwing
    // inside the coroutine that asked.
    const Json yanit = Json::parse(cevap.toStdString(), nullptr, false);
    const Json *mesaj = QevAlan::bul(yanit, "Mesaj");
    if (!mesaj)
        return std::nullopt;
    bool tamam = false;
    // The code may arrive with spaces around it: " 3 " gives 3, while "3a" or an empty text gives
    // nullopt.
    const qint64 n = QevAlan::duzMetin(*mesaj).trimmed().toLongLong(&tamam);
    if (!tamam)
        return std::nullopt;
    return n;
}

// Builds a header for a document without a stored one, from the customer's card. The random number
// and code follow "Temp-", so FICHENO has 12 characters and DOCODE 8; the short random part makes
// a repeat unlikely but not impossible.
Json BllYazici::tanimsizFisOlustur(const M_CLCARD &cari)
{
    Json fis = Json::object();
    fis["FICHENO"] = "Temp-" + guidBasi(7);
    fis["DOCODE"] = "Temp-" + guidBasi(3);
    for (const char *k : {"GENEXP1", "GENEXP2", "GENEXP3", "GENEXP4"})
        fis[k] = "";
    fis["CLCARD_DEFINITION"] = cari.get("DEFINITION_");
    fis["CLCARD_DEFINITION2"] = cari.get("DEFINITION2");
    for (const char *k : {"ADDR1", "ADDR2", "TELNRS1", "TELNRS2", "TOWN", "CITY", "FAXNR", "TAXOFFICE", "TAXNR",
                          "TCKNO", "EMAILADDR"})
        fis[k] = cari.get(k);
    return fis;
}

// True only when the message was accepted by the printer channel. The design road returns false
// even after it has run, so false alone does not mean failure.
QCoro::Task<bool> BllYazici::mtmYazdir(MalTeslimFisiEkBilgiler ekBilgi, MtmYazdirArgs args)
{
    // 1. From the design.
    if (yaziciTuru() != 2) {
        auto is = d().yaziciTup.mtmYazdir(std::move(ekBilgi), std::move(args.detaylar));
        co_await std::move(is);
        co_return false;
    }

    // 2. Nothing to send without lines.
    const bool kayitlar = args.detaylar && !args.detaylar->empty();
    // Null and empty both count as no lines; either kind of line list is enough to go on.
    const bool haritalar = args.detaylarDynamic && !args.detaylarDynamic->is_null() && !args.detaylarDynamic->empty();
    if (!kayitlar && !haritalar)
        co_return false;

    // 3. The slip built, on a fresh printer channel.
    auto olustur = d().yaziciTup.mtmYazdir(std::move(ekBilgi), std::move(args.detaylar), true);
    const MalTeslimFisi fis = co_await std::move(olustur);
    if (!d().ws.wsConnectYazici())
        co_return false;
    // The 2 only selects the printer channel; the operation the device sees is args.islem.
    co_return wsSend(2, mtmMesaji(fis, args.islem, args.detaylarDynamic), false);
}

Json BllYazici::mtmMesaji(const MalTeslimFisi &fis, qint64 islem, const std::optional<Json> &detaylarDynamic)
{
    const Json &cari = fis.get("CariKart");
    const auto yazi = [&cari](const char *k) { return toStd(BtYaziciTasarim::metin(cari, k)); };
    // The two customer names are sent as null when empty, while the other card fields stay empty
    // text.
    const auto bosIseNull = [&yazi](const char *k) {
        const std::string s = yazi(k);
        return s.empty() ? Json() : Json(s);
    };
    Json baslik = Json::object();
    baslik["FICHENO"] = fis.getText("FisNo").value_or("");
    baslik["CLCARD_DEFINITION"] = bosIseNull("DEFINITION_");
    baslik["CLCARD_DEFINITION2"] = bosIseNull("DEFINITION2");
    baslik["CARI_KODU"] = yazi("CODE");
    for (const char *k : {"ADDR1", "ADDR2", "TELNRS1", "TELNRS2", "FAXNR", "TAXOFFICE", "TAXNR", "TCKNO", "EMAILADDR",
                          "CITY", "TOWN"})
        baslik[k] = yazi(k);
    baslik["DATE_"] = QevDateTime::fromQDateTime(BtYazici::simdi()).toSqlText();
    // Debit less credit: 500 and 120 give 380, and the result is negative when the credit is
    // larger.
    baslik["BAKIYE"] = BtYaziciTasarim::sayi(cari, "DEBIT") - BtYaziciTasarim::sayi(cari, "CREDIT");
    for (const char *k : {"GENEL_ACIKLAMA", "GENEL_ACIKLAMA2", "GENEL_ACIKLAMA3", "GENEL_ACIKLAMA4",
                          "GENEL_ACIKLAMA5", "GENEL_ACIKLAMA6"})
        baslik[k] = "";
    Json veri = Json::object();
    // The lines come from detaylarDynamic alone and are null without it; the slip supplies only
    // the header.
    veri["DETAYLAR"] = detaylarDynamic.value_or(Json());
    veri["BASLIK"] = std::move(baslik);
    Json mesaj = Json::object();
    mesaj["ISLEM"] = islem;
    mesaj["DATA"] = std::move(veri);
    return mesaj;
}

// Passes the caller's data on unchanged. Channel code 2 and operation 104 are independent: the
// first picks the printer channel, the second is what the device reads.
bool BllYazici::dolumYazdir(const Json &veri)
{
    Json mesaj = Json::object();
    mesaj["ISLEM"] = 104;
    mesaj["DATA"] = veri;
    return wsSend(2, mesaj, false);
}
