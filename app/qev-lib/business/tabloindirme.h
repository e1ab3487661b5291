#pragma once
// The whole-table download of the small master tables (settings, users, units, banks,
// warehouses, page rights, firm, salesmen, constants, print designs, dynamic pages,
// shipping addresses, notification templates, categories, routes): one request, and
// when its reply is good the table is emptied and filled with the reply's rows.
//
// Each download first tests the reply (`saklanir`), then takes its rows and checks their
// shape; a reply without the expected data ends the download before the table is
// touched. Emptying and filling run in one transaction, so a failure between the two
// leaves the table as it was (never empty: an empty user or page table would make the
// off-line sign-in impossible).
//
// The members use their client before their first wait only, and nothing of their
// instance after it: a screen may drop the class while its download runs.
#include "classes/dbresult.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BaseRepository;

class TabloIndirme
{
public:
    // When a reply is stored: any code but 99, only code 1, or whenever its data is a
    // list (no code test).
    enum class Kosul { Kod99Degil, Kod1, ListeIse };
    static bool saklanir(const IslemSonucu &yanit, Kosul kosul);
    // What a download whose reply is not stored reports: a failure when the call itself
    // failed (code 99, or none: no server, a dropped connection, an unreadable reply), so
    // that a synchronisation run stops there; ok when the server answered a code the rule
    // only declines to store (2 to 90 where only 1 is stored).
    static DbStatus saklanmayanYanit(const IslemSonucu &yanit, const QString &ad);

    // The rows of a list (the reply's data, or one entry of it); nullopt and the reason
    // when it is missing or no list.
    static std::optional<std::vector<Json>> liste(const Json &veri, QString *hata = nullptr);
    static std::optional<std::vector<Json>> liste(const Json &veri, const char *ad, QString *hata = nullptr);

    // Empties each table and fills it with its rows (columns the table lacks dropped),
    // the tables in the order given, all in one transaction. A table that does not exist
    // is left alone.
    static DbStatus tablolariYenile(
        const std::vector<std::pair<const BaseRepository *, const std::vector<Json> *>> &tablolar);
    static DbStatus tabloyuYenile(const std::string &tablo, const std::vector<Json> &satirlar);
    // The common member: when the reply passes the rule, its data must be a list, which
    // `hazirla` (when given) may prepare, and which then replaces the table. When the rule
    // keeps the table, what `saklanmayanYanit` says; an error naming the download (`ad`)
    // when the data is no list.
    static DbStatus listeyiSakla(const IslemSonucu &yanit, Kosul kosul, const std::string &tablo, const QString &ad,
                                 const std::function<DbStatus(std::vector<Json> &)> &hazirla = {});
    // Empties the table and writes the one record ("replace into" of its columns that the
    // table has and whose value is not null), in one transaction.
    static DbStatus kaydiYenile(const std::string &tablo, const Json &kayit);

    // The system setting `SIFRELEME_KULLAN`.
    static bool sifrelemeKullan();
    // Enciphers the fields of every row with the device field cipher (a missing or null
    // field as the empty text, which enciphers as one blank). An error, and no row
    // changed, when the cipher cannot encipher (no usable key in the deployment).
    static DbStatus alanlariSifrele(std::vector<Json> &satirlar, const std::vector<const char *> &alanlar);
    // The fields stored enciphered: of a user row, of a salesman row.
    static const std::vector<const char *> &kullaniciSifreliAlanlari();
    static const std::vector<const char *> &satisElemaniSifreliAlanlari();
};
