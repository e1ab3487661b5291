/*
 * Replaces whole local tables with the rows of a server reply. A list download passes its reply
 * through saklanir, takes the rows with liste, lets an optional step alter them, and ends in
 * tablolariYenile, which empties and fills inside one transaction; kaydiYenile does the same for a
 * table kept as one record. The reply is checked before the transaction opens, and an error return
 * before the commit leaves the old rows in place.
 */
#include "tabloindirme.h"

#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevalansifreleyici.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"

bool TabloIndirme::saklanir(const IslemSonucu &yanit, Kosul kosul)
{
    // An absent code fails both code rules, as 99 does; ListeIse looks at the data alone, so a
    // list is stored even with code 99.
    switch (kosul) {
    case Kosul::Kod99Degil:
        return yanit.Sonuc && *yanit.Sonuc != 99;
    case Kosul::Kod1:
        return yanit.Sonuc && *yanit.Sonuc == 1;
    case Kosul::ListeIse:
        return yanit.SonucJSON.is_array();
    }
    return false;
}

DbStatus TabloIndirme::saklanmayanYanit(const IslemSonucu &yanit, const QString &ad)
{
    // Kod1 with code 5 ends here as ok with the table kept, while 99 or no code goes on to the
    // failure. Under Kod99Degil this branch is not reached, since that rule stores every such
    // reply.
    if (yanit.Sonuc && *yanit.Sonuc != 99)
        return DbStatus();
    const QString mesaj = yanit.SonucMesaji.value_or(QString());
    return DbStatus::failure(mesaj.isEmpty() ? QStringLiteral("%1: sunucudan alınamadı").arg(ad)
                                             : QStringLiteral("%1: sunucudan alınamadı (%2)").arg(ad, mesaj));
}

std::optional<std::vector<Json>> TabloIndirme::liste(const Json &veri, QString *hata)
{
    if (!veri.is_array()) {
        if (hata)
            *hata = QStringLiteral("yanıtın verisi bir liste değil");
        return std::nullopt;
    }
    // An empty array gives an empty vector, not nullopt, so callers go on as with any other list.
    return veri.get<std::vector<Json>>();
}

std::optional<std::vector<Json>> TabloIndirme::liste(const Json &veri, const char *ad, QString *hata)
{
    if (!veri.is_object() || !veri.contains(ad) || !veri.at(ad).is_array()) {
        if (hata)
            *hata = QStringLiteral("yanıtın verisinde %1 listesi yok").arg(QLatin1String(ad));
        return std::nullopt;
    }
    return veri.at(ad).get<std::vector<Json>>();
}

DbStatus TabloIndirme::tablolariYenile(
    const std::vector<std::pair<const BaseRepository *, const std::vector<Json> *>> &tablolar)
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const auto &[depoPtr, satirlar] : tablolar) {
        const BaseRepository &depo = *depoPtr;
        auto var = depo.getTableCheck();
        if (!var)
            return DbStatus::failure(var.error());
        // Skips this table alone; the rest are still replaced and committed together.
        if (!*var)
            continue;
        if (DbStatus s = depo.deleteAll(); !s)
            return s;
        if (DbStatus s = depo.bulkInsert(*satirlar); !s)
            return s;
    }
    return tx.commit();
}

DbStatus TabloIndirme::tabloyuYenile(const std::string &tablo, const std::vector<Json> &satirlar)
{
    const BaseRepository depo(tablo);
    std::vector<std::pair<const BaseRepository *, const std::vector<Json> *>> t;
    t.emplace_back(&depo, &satirlar);
    return tablolariYenile(t);
}

DbStatus TabloIndirme::listeyiSakla(const IslemSonucu &yanit, Kosul kosul, const std::string &tablo, const QString &ad,
                                    const std::function<DbStatus(std::vector<Json> &)> &hazirla)
{
    if (!saklanir(yanit, kosul))
        return saklanmayanYanit(yanit, ad);
    QString hata;
    auto satirlar = liste(yanit.SonucJSON, &hata);
    if (!satirlar)
        return DbStatus::failure(QStringLiteral("%1: %2").arg(ad, hata));
    // Runs before any transaction opens, so a failed preparation leaves the table as it was.
    if (hazirla)
        if (DbStatus s = hazirla(*satirlar); !s)
            return s;
    return tabloyuYenile(tablo, *satirlar);
}

DbStatus TabloIndirme::kaydiYenile(const std::string &tablo, const Json &kayit)
{
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    const BaseRepository depo(tablo);
    auto var = depo.getTableCheck();
    if (!var)
        return DbStatus::failure(var.error());
    if (!*var)
        return {};
    // Replacing alone would keep rows with other keys; emptying first leaves the new record as the
    // only one.
    if (DbStatus s = depo.deleteAll(); !s)
        return s;
    auto yazilan = depo.insertOrUpdate(kayit);
    if (!yazilan)
        return DbStatus::failure(yazilan.error());
    return tx.commit();
}

bool TabloIndirme::sifrelemeKullan() { return QevAlan::sistemAyariAcik("SIFRELEME_KULLAN"); }

const std::vector<const char *> &TabloIndirme::kullaniciSifreliAlanlari()
{
    static const std::vector<const char *> a = {"CLIENT_NAME", "SLSMAN_USERNAME", "DEFINITION_", "SLSMAN_PASSWORD"};
    return a;
}

const std::vector<const char *> &TabloIndirme::satisElemaniSifreliAlanlari()
{
    static const std::vector<const char *> a = {"DEFINITION_"};
    return a;
}

DbStatus TabloIndirme::alanlariSifrele(std::vector<Json> &satirlar, const std::vector<const char *> &alanlar)
{
    const QevAlanSifreleyici sifreleyici = QevAlanSifreleyici::cihazSifreleyici();
    if (!sifreleyici.hazir())
        return DbStatus::failure(QStringLiteral("alan şifreleyicisinin anahtarı yok: satırlar şifrelenemedi"));
    // Works on a copy that is moved back after the last row, so a failure halfway cannot leave
    // some rows enciphered and others plain.
    std::vector<Json> sonuc = satirlar;
    for (Json &satir : sonuc) {
        if (!satir.is_object())
            continue; // the write refuses it
        for (const char *alan : alanlar) {
            auto it = satir.find(alan);
            // Stays empty for a missing or null field; a number goes in as its JSON text, so 42
            // becomes "42".
            QString metin;
            if (it != satir.end() && it->is_string())
                metin = toQString(it->get<std::string>());
            else if (it != satir.end() && !it->is_null())
                metin = toQString(it->dump());
            const QString sifreli = sifreleyici.sifrele(metin);
            // Even empty text enciphers to something, so an empty result means failure and ends
            // the run.
            if (sifreli.isEmpty())
                return DbStatus::failure(QStringLiteral("%1 şifrelenemedi").arg(QLatin1String(alan)));
            satir[alan] = toStd(sifreli);
        }
    }
    satirlar = std::move(sonuc);
    return {};
}
