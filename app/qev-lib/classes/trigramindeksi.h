#pragma once
// The "contains this text" indexes of the keystroke searches: SQLite FTS5 tables with the
// trigram tokenizer, which find the rows holding a text of three characters or more
// anywhere in a column without reading every row.
//
// An index of this kind holds its own copy of the searched columns of one table, keyed by
// the table's PK_ID (the rowid), some of them folded as the searches fold them (the seven
// Turkish capitals lowered). Triggers of this connection (in its temporary schema, like
// the item search's folded copy: another program writing the file never meets the folding
// function) keep it in step on every insert, update and delete, whoever writes. It goes
// when the reset drops the tables; at every opening an index that is missing, or whose
// row count differs from the table's, is made anew.
//
// The indexes only give candidates: each search checks its own conditions on the rows
// they name, so an index may give more rows than match, never fewer. They keep no word
// positions (less to write, a third of the size): a text is looked up as a set of its
// three-character pieces.
#include "dbresult.h"

#include <QString>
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
        const char *kaynak; // the table it follows (keyed by PK_ID)
        std::vector<Kolon> kolonlar;
    };

    // The unit barcodes of the items, as typed (the item search compares them unfolded).
    static const Tanim &birimBarkodlari();
    // The customer search's columns: the folded title, the code, the second title and the
    // second special code.
    static const Tanim &cariler();

    // Creates what is missing (table, triggers) and makes the index anew when it is out
    // of step; one savepoint, rolled back on failure. Needs the folding function of
    // StokAramaTablosu on the handle.
    static DbStatus hazirla(const Tanim &t);
    static DbStatus yenidenKur(const Tanim &t);
    // Whether the index and its triggers are there on the open handle.
    static bool hazir(const Tanim &t);
    static DbStatus sil(const Tanim &t);

    // The query text of FTS5 that finds every row a LIKE pattern '%<metin>%' can match:
    // each run of three characters or more between LIKE's wildcards ("%", "_") taken as
    // its three-character pieces (a third of them, overlapping only at the end), each
    // quoted, all required. Empty when the text has no such run (the index cannot
    // answer it). Whatever the text holds (quotes, "*", NEAR, parentheses) stays a text
    // to find.
    static std::string eslesme(const QString &metin);
    // The same for a row that the folded text can match in folded columns, or the text
    // as typed in the others: either set of pieces.
    static std::string eslesmeIkili(const QString &katli, const QString &duz);

    // The table's own options: trigram pieces, no positions, no column sizes.
    static std::string secenekler();
    // The rows of a table (an index and the copy compare theirs with their source's).
    static DbResult<qint64> satirSayisi(const std::string &tablo);
};
