#pragma once
// The "contains this text" indexes of the keystroke searches: SQLite FTS5 tables with the
// trigram tokenizer, which find the rows holding a text of three characters or more
// anywhere in a column without reading every row.
//
// An index of this kind holds its own copy of the searched columns of one table, keyed by
// the table's key (PK_ID unless the definition names another; the rowid), some of them folded as the searches fold them (the seven
// Turkish capitals lowered). Triggers of this connection (in its temporary schema, like
// the item search's folded copy: another program writing the file never meets the folding
// function) note the key of every row inserted, updated or deleted, whoever writes, in a
// small table beside it (`<index>_BEKLEYEN`, in the file, so that what a write noted is
// committed or rolled back with the write); `guncelle` brings the index up to date with
// the noted rows in one statement, and every search does so before it reads the index.
// It goes when the reset drops the tables; at every opening the noted rows are taken in,
// and an index that is missing, or whose row count differs from the table's, is made anew.
//
// The indexes only give candidates: each search checks its own conditions on the rows
// they name, so an index may give more rows than match, never fewer. They keep no word
// positions (less to write, a third of the size): a text is looked up as a set of its
// three-character pieces.
#include "qevsqlite.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TrigramIndeksi
{
public:
    struct Kolon
    {
        const char *ad;
        bool katli; // stored folded (Turkish capitals lowered)
    };
    struct Tanim
    {
        const char *ad;     // the index table
        const char *kaynak; // the table it follows
        std::vector<Kolon> kolonlar;
        const char *anahtar = "PK_ID"; // the source's key, the index's rowid
        // Whether the index keeps beside it the suffixes of its first column's values
        // (`sonekTablosu`), for texts of `sonekEnKisa` characters or more.
        bool sonekli = false;
    };

    // The unit barcodes of the items, as typed (the item search compares them unfolded),
    // with their suffixes.
    static const Tanim &birimBarkodlari();
    // The point of sale's quick-sale copy, keyed by its own PK_ID_TEMP (a row per unit):
    // the folded name, the unit barcode and the code as typed. The copy is emptied and
    // filled anew by another connection, so its filling makes the index anew in the same
    // transaction.
    static const Tanim &hizliSatis();
    // The customer search's columns: the folded title, the code, the second title and the
    // second special code.
    static const Tanim &cariler();

    // Creates what is missing (table, triggers) and makes the index anew when it is out
    // of step; one savepoint, rolled back on failure. Needs the folding function of
    // StokAramaTablosu on the handle.
    // With `AramaDizinleri::ertele` the opening leaves an index out of step to it instead
    // (not ready until then).
    static DbStatus hazirla(const Tanim &t);
    static DbStatus yenidenKur(const Tanim &t);
    // The statements of that, in order, for one transaction of any connection that has
    // the folding; the index of that table name (null: none).
    static std::vector<std::string> yenidenKurBetigi(const Tanim &t);
    static const Tanim *tanim(const std::string &ad);
    // Takes the noted rows into the index (at most `sinir` of them, 0 all), in one
    // savepoint: whether noted rows remain.
    static DbResult<bool> guncelle(const Tanim &t, int sinir = 0);
    // Every search index (the items', the unit barcodes', the customers', the quick-sale
    // copy's) that is there
    // takes at most `sinir` of its noted rows (0 all): whether noted rows remain.
    static DbResult<bool> hepsiniGuncelle(int sinir = 0);
    // The greatest key of the `sinir` smallest in a table of noted keys (every key when
    // `sinir` is 0 or the table holds fewer).
    static DbResult<qint64> bekleyenSinir(const std::string &tablo, const char *anahtar, int sinir);
    // Whether the index and its triggers are there on the open handle.
    static bool hazir(const Tanim &t);
    // The answer of `sor` (whether the objects named `ne` are there), kept while the open
    // handle's schema, of the file and of the connection's temporary part, stays as it
    // was: the searches ask at every keystroke. `unut` forgets every answer (the schema
    // is being made, or the handle opened anew).
    static bool hatirla(const std::string &ne, const std::function<bool()> &sor);
    static void unut();
    // While one lives, `hatirla` looks at the schema once: for the span of one search,
    // which makes no table nor trigger.
    class TekBakis
    {
    public:
        TekBakis();
        ~TekBakis();
        TekBakis(const TekBakis &) = delete;
        TekBakis &operator=(const TekBakis &) = delete;
    };
    // Whether a table of noted rows may hold any: false while this connection has written
    // nothing since it was found empty (only this connection's triggers note rows), so a
    // search need not look. `bekleyenYok` says it was found, or made, empty.
    static bool bekleyenOlabilir(const std::string &tablo);
    static void bekleyenYok(const std::string &tablo);
    static DbStatus sil(const Tanim &t);

    // The query text of FTS5 that finds every row a LIKE pattern '%<metin>%' can match
    // (the text lowered as the index's values are):
    // each run of three characters or more between LIKE's wildcards ("%", "_") taken as
    // its three-character pieces (a third of them, overlapping only at the end), each
    // quoted, all required. Empty when the text has no such run (the index cannot
    // answer it). Whatever the text holds (quotes, "*", NEAR, parentheses) stays a text
    // to find.
    static std::string eslesme(const QString &metin);
    // The same for a row that the folded text can match in folded columns, or the text
    // as typed in the others: either set of pieces.
    static std::string eslesmeIkili(const QString &katli, const QString &duz);
    // The same over the index `t`, narrowed to the pieces that name few of its rows: each
    // three-character piece of the text (every one, not a third) looked up alone, at most
    // `sinir` rows read for it, and those that name fewer all required. A row that can
    // match holds every piece of the text, hence those: the index still names every row it
    // must. A piece held by nearly every row (a barcode's country prefix, its zeros) costs
    // the plain query a read of its whole list; here `sinir` rows. When no piece is that
    // rare, or the text has one piece, the query of `eslesmeIkili`.
    static std::string seyrekEslesmeIkili(const Tanim &t, const QString &katli, const QString &duz, int sinir = 5000);

    // The table's own options: trigram pieces with their case kept, no positions, no
    // column sizes.
    static std::string secenekler();
    // A column's value as an index holds it (SQL over the expression): the ASCII capitals
    // lowered, as LIKE folds them, and two spaces after it, so that every character of
    // the value begins a piece of three (the pieces of a short text are then found by
    // their beginning). The query texts are lowered the same way (`kucukHarfli`).
    static std::string dizinDegeri(const std::string &ifade);
    static std::string kucukHarfli(const QString &metin);
    // Whether the file's index of that name has another definition than `tanim` (an
    // older form): it is then made anew whole, as one out of step. False when it is not there.
    static DbResult<bool> tanimiEski(const std::string &dizin, const std::string &tanim);

    // Texts of one or two characters, which no three-character piece holds: the pieces of
    // the index that begin with the text, read from the index's own list of pieces (its
    // vocabulary, `sozluk`, a table of this connection) by a range of `term`:
    // `term >= alt AND term <= ust`. Every row whose value holds the text (in LIKE's
    // sense, as lowered) has such a piece. None for a text of another length or holding
    // LIKE's wildcards.
    struct Aralik
    {
        std::string alt, ust;
    };
    static std::optional<Aralik> kisaAralik(const QString &metin);
    // The vocabulary of an index, made with it (`sozlukBetigi`), and whether it is there.
    static std::string sozluk(const std::string &dizin);
    static std::string sozlukBetigi(const std::string &dizin);
    static bool sozlukHazir(const std::string &dizin);

    // A scanned code shares every three-character piece with most barcodes of a company
    // (the country and firm prefix, the zeros), which the trigram index cannot tell apart.
    // An index `sonekli` keeps beside it an ordered table (`<index>_SONEK`, in the file,
    // filled with the index from the noted rows, in the same transaction) of every suffix
    // of at least `sonekEnKisa` characters of its first column's value, lowered as the
    // index's values are and cut to its first `sonekEnUzun` characters: a row holds a text
    // of `sonekEnKisa` characters or more (in LIKE's sense) only when one of its suffixes
    // begins with that text, so a range of the table's `SONEK` column (`SONEK >= alt AND
    // SONEK < ust`, `ANAHTAR` the source's key) names every such row, and few others.
    // None for a shorter text or one that holds LIKE's wildcards (or a NUL); `ust` empty
    // when there is no upper end. A row may be named more than once.
    static constexpr int sonekEnKisa = 8;
    static constexpr int sonekEnUzun = 32;
    static std::string sonekTablosu(const Tanim &t);
    static std::optional<Aralik> sonekAraligi(const QString &metin);

    // Runs `oku` on the open handle, cut off after about `adim` steps of the database
    // engine: its rows (or its error), nothing when it was cut off.
    static std::optional<DbResult<Rows>> adimSinirli(int adim, const std::function<DbResult<Rows>()> &oku);
    // The rows of a table (an index and the copy compare theirs with their source's).
    static DbResult<qint64> satirSayisi(const std::string &tablo);
};
