#pragma once
// The rows of one reading of the collection list: the statement's column names once and
// every row's values side by side in one block, instead of a map per row. A row is a
// cheap handle into the block (the block lives as long as any of its rows); its map, as
// the statement's own row reader gives it, is made only when a whole row is needed
// (printing, correcting).
#include "classes/dbresult.h"
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TahsilatSatirlari
{
    // One value: a number in place, a text as its bytes in the block's text store, any
    // other value (binary, or what a map held besides numbers and texts) beside.
    struct Deger
    {
        enum class Tur : unsigned char { Eksik, Bos, Tam, Ondalik, Metin, Diger };
        Tur tur = Tur::Eksik; // Eksik: a key the row's map did not have
        std::uint32_t uzunluk = 0;
        union {
            std::int64_t tam;
            double ondalik;
            std::size_t yer; // where the text starts, or the place of the other value
        };
        Deger() : tam(0) {}
    };
    struct Blok
    {
        std::vector<std::string> sutunlar;
        std::vector<Deger> degerler; // row after row, one value per column
        std::string metin;
        std::vector<Json> diger;
        Json json(const Deger &d) const;
        void ekle(Deger &d, const Json &v);
    };

public:
    class Satir
    {
    public:
        // The value of the column; null for a column the reading does not have.
        Json operator[](std::string_view sutun) const;
        // The column as plain text, as `QevAlan::duzMetin` gives its value.
        QString metin(std::string_view sutun) const;
        // The row as a map of its columns in the statement's order.
        Json harita() const;

    private:
        friend class TahsilatSatirlari;
        Satir(std::shared_ptr<const Blok> blok, size_t satir) : m_blok(std::move(blok)), m_satir(satir) {}
        const Deger *bul(std::string_view sutun) const;
        std::shared_ptr<const Blok> m_blok;
        size_t m_satir;
    };

    class const_iterator
    {
    public:
        using value_type = Satir;
        using difference_type = std::ptrdiff_t;
        Satir operator*() const { return (*m_t)[m_i]; }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }

    private:
        friend class TahsilatSatirlari;
        const_iterator(const TahsilatSatirlari *t, size_t i) : m_t(t), m_i(i) {}
        const TahsilatSatirlari *m_t;
        size_t m_i;
    };

    TahsilatSatirlari();

    // Reads every row of a prepared statement whose values are bound (`sinir` rows are
    // expected at most: room for them is made once), then resets it; the values stay
    // bound for the next reading.
    static DbResult<TahsilatSatirlari> oku(sqlite3_stmt *st, size_t sinir);
    // The same rows from maps: the columns are every key the maps have, in the order they
    // are first met; a key a map lacks stays missing from that row's map.
    static TahsilatSatirlari haritalardan(const Rows &satirlar);

    size_t size() const { return m_satirSayisi; }
    bool empty() const { return m_satirSayisi == 0; }
    Satir operator[](size_t i) const { return Satir(m_blok, i); }
    Satir front() const { return (*this)[0]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_satirSayisi); }

private:
    std::shared_ptr<const Blok> m_blok;
    size_t m_satirSayisi = 0;
};
