#pragma once
// The search index of the customers whose fields are stored enciphered (system setting
// `SIFRELEME_KULLAN`): for each card its key and its title deciphered and folded as the
// search folds it, in table order, and nothing else. It lives in memory only: the titles
// are never written anywhere in clear, and the cards themselves stay enciphered in the
// table.
//
// It is made at sign-in from two columns of the table on worker threads (`kur`), while the
// window goes on; the search asks it for the keys of the cards whose title holds the text
// (`ara`, at most the row limit) and only those cards are read whole and deciphered
// (`kartlar`).
#include "qevsqlite.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QevAlanSifreleyici;

class SifreliMusteriDizini
{
public:
    // The index in use; none before the first sign-in with enciphered fields, and after
    // the setting is found off.
    static std::shared_ptr<const SifreliMusteriDizini> &etkin();

    // Reads the key and the title of every card of `M_CLCARD` in table order, deciphers
    // the titles (a title that is no cipher text stays as it is, a null one is the empty
    // text) in parallel parts and folds them. Runs on any thread: the connection is
    // serialised, and the table is read by one statement. The table's error on failure.
    static DbResult<std::shared_ptr<const SifreliMusteriDizini>> kur(const QevAlanSifreleyici &sifreleyici);

    // The fold of the search: the seven Turkish capitals lowered, then every other
    // capital, as UTF-8.
    static std::string katla(const QString &metin);

    // The keys of the first cards, in table order, whose folded title holds the folded
    // text: at most `sinir` of them (a negative limit: all, as the table's LIMIT).
    std::vector<qint64> ara(const QString &aranan, int sinir) const;
    size_t boyut() const { return m_anahtarlar.size(); }
    // The bytes the index holds (its keys, titles and their places).
    size_t bellek() const;

    // The stored cards of these keys, in the keys' order (a key no longer stored is left
    // out), with their enciphered fields (`OrtakNative::sifreliMusteriAlanlari`)
    // deciphered: a null or missing one as the empty text.
    static DbResult<Rows> kartlar(const std::vector<qint64> &anahtarlar, const QevAlanSifreleyici &sifreleyici);
    // Deciphers those fields of one card in place.
    static void sifreleriCoz(Json &kart, const QevAlanSifreleyici &sifreleyici);

private:
    // The cards whose title holds a text of one or two characters, from the pairs below.
    void ciftlerdenAra(const std::u32string &harfler, size_t enFazla, std::vector<qint64> &bulunan) const;

    std::vector<qint64> m_anahtarlar;
    // The folded titles one after another, each followed by a zero byte (no folded title
    // holds one): a text is looked for in the whole run at once.
    std::string m_unvanlar;
    std::vector<uint32_t> m_baslar; // where each title begins in `m_unvanlar`
    // Every pair of characters that follow each other in a title (the second one 0 after
    // its last character), sorted, and for each the titles holding it, in table order:
    // the titles of `m_ciftUnvanlari[m_ciftBaslari[k] .. m_ciftBaslari[k + 1])`. A text of
    // one or two characters is looked up here instead of in every title.
    std::vector<uint64_t> m_ciftler;
    std::vector<uint32_t> m_ciftBaslari;
    std::vector<uint32_t> m_ciftUnvanlari;
};
