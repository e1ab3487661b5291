#include "dinamiksablon.h"

#include "models/m_firma.h"
#include "qevalan.h"
#include "qevdatetime.h"
#include "static.h"

#include <QDateTime>
#include <QDebug>
#include <utility>
#include <vector>

namespace {

bool var(const Json &row, const char *key) { return !QevAlan::deger(row, key).is_null(); }

// A value as it is written into a message; a missing value, a list or a map is the empty
// text.
QString metin(const Json &v) { return v.is_structured() ? QString() : QevAlan::duzMetin(v); }

// A number of a row (or the text of one); a missing value, or one that is no number,
// counts as zero.
double sayi(const Json &v) { return QevAlan::ondalikMetinDahil(v).value_or(0.0); }

QString para(double d) { return Ortak::formatMoney(d); }

void degistir(QString &text, const char *placeholder, const QString &value)
{
    text.replace(QString::fromUtf8(placeholder), value);
}

BaseRepository::GetAllArgs filtre(Json entity)
{
    BaseRepository::GetAllArgs a;
    a.entity = std::move(entity);
    return a;
}

// The reason goes to the debug log; the caller only learns that it failed.
std::optional<Json> basarisiz(const QString &neden)
{
    qDebug().noquote() << "şablon doldurulamadı:" << neden;
    return std::nullopt;
}

} // namespace

DinamikSablon::DinamikSablon() = default;

QString DinamikSablon::harfKatla(const QString &text)
{
    const Json &tur = QevAlan::deger(Static::ayarlarJson(), "PRINTER_TYPE");
    if (!(tur.is_number() && tur.get<double>() == 0.0))
        return text;
    static const std::pair<const char *, const char *> harfler[] = {
        {"ş", "s"}, {"ı", "i"}, {"İ", "I"}, {"ü", "u"}, {"Ü", "U"}, {"ö", "o"},
        {"Ö", "O"}, {"Ç", "C"}, {"ç", "c"}, {"Ş", "S"}, {"Ğ", "G"}, {"ğ", "g"},
    };
    QString s = text;
    for (const auto &[tr, latin] : harfler)
        s.replace(QString::fromUtf8(tr), QString::fromUtf8(latin));
    return s;
}

QCoro::Task<std::optional<Json>> DinamikSablon::sablonHazirla(QString sablon, Args args)
{
    // 1. The record: a collection row for modules 4 and 5, else a document header.
    const bool tahsilat = args.modul == 4 || args.modul == 5;
    const BaseRepository &kaynak = tahsilat ? static_cast<const BaseRepository &>(m_tahsilatlar)
                                            : static_cast<const BaseRepository &>(m_belgeler);
    auto kayitlar = kaynak.getAll(filtre(Json{{"PK_ID", args.belgeID}}));
    if (!kayitlar)
        co_return basarisiz(kayitlar.error());
    const bool kayitYok = kayitlar->empty();
    const Json kayit = kayitYok ? Json{{"PK_ID", -999}, {"FICHENO", ""}} : kayitlar->front();

    const QStringList parcalar = sablon.split(QStringLiteral("*-*"));
    QString mesaj = parcalar.value(0);

    // 2. An empty message needs nothing further.
    if (mesaj.isEmpty())
        co_return Json{{"mesaj", ""}, {"telefon", ""}, {"mail", ""}};

    // 3. The customer: the record's, else the one given.
    Json cariRef = QevAlan::deger(kayit, "CLIENTREF");
    if (cariRef.is_null())
        cariRef = QevAlan::deger(kayit, "CLCARD_ID");
    if (cariRef.is_null())
        cariRef = args.cariID;
    std::optional<Json> cari;
    {
        auto cariler = m_cariKart.getAll(filtre(Json{{"LOGICALREF", cariRef}}));
        if (!cariler)
            co_return basarisiz(cariler.error());
        if (!cariler->empty())
            cari = cariler->front();
    }

    // 4. The record's placeholders.
    if (!kayitYok) {
        const Json fisNo = var(kayit, "FICHENO") ? QevAlan::deger(kayit, "FICHENO") : QevAlan::deger(kayit, "FICHE_NO");
        if (fisNo.is_null())
            co_return basarisiz(QStringLiteral("kaydın fiş numarası yok"));
        Json vade = QevAlan::deger(kayit, "VADE_TARIHI");
        if (vade.is_null())
            vade = QevAlan::deger(kayit, "EXPIRY_DATE");
        if (vade.is_null())
            vade = "2000-01-01";
        const auto vadeTarihi = vade.is_string() ? QevDateTime::fromIso(vade.get<std::string>()) : std::nullopt;
        if (!vadeTarihi)
            co_return basarisiz(QStringLiteral("vade tarihi okunamadı"));

        const M_FIRMA &firma = Static::firma();
        const Json kullanici = m_localStorage.storagePersonelGetirMapped().value_or(Json::object());
        const QDateTime simdi = QDateTime::currentDateTime();

        QString belgeTur;
        const Json &efatura = QevAlan::deger(kayit, "ACCEPTEINV");
        if (efatura.is_null())
            belgeTur = QStringLiteral("Kağıt");
        else if (sayi(efatura) == 0.0)
            belgeTur = QStringLiteral("E-Arşiv");
        else
            belgeTur = QStringLiteral("E-Fatura");

        QString tahsilatTuru;
        const Json &mTur = QevAlan::deger(kayit, "M_TYPE");
        if (mTur.is_number_integer()) {
            switch (mTur.get<qint64>()) {
            case 1: tahsilatTuru = QStringLiteral("Nakit"); break;
            case 2: tahsilatTuru = QStringLiteral("Cek"); break;
            case 3: tahsilatTuru = QStringLiteral("Senet"); break;
            case 4: tahsilatTuru = QStringLiteral("Kredi"); break;
            default: break;
            }
        }

        const Json cariBaslik = var(kayit, "CLCARD_DEFINITION") ? QevAlan::deger(kayit, "CLCARD_DEFINITION")
                                                                : QevAlan::deger(kayit, "CARI");

        const std::vector<std::pair<const char *, QString>> degerler = {
            {"#FirmaBaslik#", metin(firma.get("NAME"))},
            {"#FirmaAdres#", metin(firma.get("ADDRESS"))},
            {"#FirmaVd#", metin(firma.get("TAXOFF"))},
            {"#FirmaVn#", metin(firma.get("TAXNR"))},
            {"#Tarih#", simdi.toString(QStringLiteral("dd.MM.yyyy"))},
            {"#Saat#", simdi.toString(QStringLiteral("HH:mm"))},
            {"#YeniBakiye#", para(sayi(QevAlan::deger(kayit, "DEBIT")) - sayi(QevAlan::deger(kayit, "CREDIT")))},
            {"#Tutar#", para(sayi(QevAlan::deger(kayit, "TOTAL")))},
            {"#BelgeTur#", belgeTur},
            {"#TahsilatTuru#", tahsilatTuru},
            {"#FisNo#", metin(fisNo)},
            {"#BelgeNo#", metin(QevAlan::deger(kayit, "DOCODE"))},
            {"#GenelAciklama1#", metin(QevAlan::deger(kayit, "GENEXP1"))},
            {"#GenelAciklama2#", metin(QevAlan::deger(kayit, "GENEXP2"))},
            {"#GenelAciklama3#", metin(QevAlan::deger(kayit, "GENEXP3"))},
            {"#GenelAciklama4#", metin(QevAlan::deger(kayit, "GENEXP4"))},
            {"#CariBaslik#", metin(cariBaslik)},
            {"#CariBaslik2#", metin(QevAlan::deger(kayit, "CLCARD_DEFINITION2"))},
            {"#CariKodu#", metin(QevAlan::deger(kayit, "CARI_KODU"))},
            {"#Adres1#", metin(QevAlan::deger(kayit, "ADDR1"))},
            {"#Adres2#", metin(QevAlan::deger(kayit, "ADDR2"))},
            {"#Tel1#", metin(QevAlan::deger(kayit, "TELNRS1"))},
            {"#Tel2#", metin(QevAlan::deger(kayit, "TELNRS2"))},
            {"#Ilce#", metin(QevAlan::deger(kayit, "TOWN"))},
            {"#Sehir#", metin(QevAlan::deger(kayit, "CITY"))},
            {"#Fax#", metin(QevAlan::deger(kayit, "FAXNR"))},
            {"#VergiDairesi#", metin(QevAlan::deger(kayit, "TAXOFFICE"))},
            {"#VergiNumarasi#", metin(QevAlan::deger(kayit, "TAXNR"))},
            {"#TCkimlik#", metin(QevAlan::deger(kayit, "TCKNO"))},
            {"#EPosta#", metin(QevAlan::deger(kayit, "EMAILADDR"))},
            {"#SonBakiye#",
             para(sayi(QevAlan::deger(kayit, "CARI_DEBIT")) - sayi(QevAlan::deger(kayit, "CARI_CREDIT")))},
            {"#PersonelBilgisi#", harfKatla(metin(QevAlan::deger(kullanici, "DEFINITION_")))},
            {"#VadeTarihi#", vadeTarihi->date().toString(QStringLiteral("dd.MM.yyyy"))},
        };
        for (const auto &[ad, deger] : degerler)
            degistir(mesaj, ad, deger);
    }

    // 6. The customer card's placeholders: they matter when there was no record.
    if (cari) {
        const std::pair<const char *, const char *> cariAlanlari[] = {
            {"#CariBaslik#", "DEFINITION_"}, {"#CariBaslik2#", "DEFINITION2"}, {"#CariKodu#", "CODE"},
            {"#Adres1#", "ADDR1"},           {"#Adres2#", "ADDR2"},            {"#Tel1#", "TELNRS1"},
            {"#Tel2#", "TELNRS2"},           {"#Ilce#", "TOWN"},               {"#Sehir#", "CITY"},
            {"#Fax#", "FAXNR"},
        };
        for (const auto &[ad, sutun] : cariAlanlari)
            degistir(mesaj, ad, metin(QevAlan::deger(*cari, sutun)));
    }

    // 7. The customer's telephone (without one leading "0") and mail address.
    QString telefon;
    QString mail;
    if (cari) {
        telefon = metin(QevAlan::deger(*cari, "TELNRS1"));
        if (telefon.startsWith(QLatin1Char('0')))
            telefon.remove(0, 1);
        mail = metin(QevAlan::deger(*cari, "EMAILADDR"));
    }
    co_return Json{{"mesaj", toStd(mesaj)}, {"telefon", toStd(telefon)}, {"mail", toStd(mail)}};
}
