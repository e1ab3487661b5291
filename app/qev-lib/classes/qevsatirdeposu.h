#pragma once
// The rows of a server list as the tables hold them: one shared list of keys (in the
// order they first occur in the list, so the reply's key order gives the columns) and,
// per key, one compact column of values. No row is a map: a cell is a kind (missing,
// null, boolean, integer, real, text, list, map) and eight bytes; texts lie in one pool,
// lists and maps as their JSON text. A 20,000 × 15 reply is held in less than twice its
// bytes.
//
//   auto depo = QevSatirDeposu::listeden(*sonuc.yuk, QevHttpYuku::Alan::SonucJSON, "/ITEMS", &hata);
//   // on a worker: the reply's bytes are read once, straight into the columns
//   depo->hucre(satir, depo->sutun("AD")).metin       // a view into the pool
//   depo->satir(satir)                                  // one row as a map, when a tap needs it
//
// Filled once (on any thread), then read-only: it may be shared between threads.
#include "qevhttpyuku.h"
#include "qevjson.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QevSatirDeposu : public std::enable_shared_from_this<QevSatirDeposu>
{
public:
    enum class Tur : uint8_t { Yok, Null, Mantiksal, Tamsayi, Gercek, Metin, Liste, Harita };

    // One cell, as a view: `metin` points into the store (a list or map: its JSON text).
    struct Hucre
    {
        Tur tur = Tur::Yok;
        bool mantiksal = false;
        qint64 tamsayi = 0;
        double gercek = 0;
        std::string_view metin;
        bool var() const { return tur != Tur::Yok; }
    };

    QevSatirDeposu() = default;

    // The rows of the list at the pointer of a reply's payload, read on the calling thread
    // (a worker, for a large reply). Every element must be a map; nullptr and the reason
    // when the list is missing, is no list, holds an element of another kind, or is broken.
    static std::shared_ptr<const QevSatirDeposu> listeden(const QevHttpYuku &yuk, QevHttpYuku::Alan alan,
                                                          std::string_view isaretci, QString *hata = nullptr);
    // A store filled while a reply is decoded: give `okuyucu` to the call
    // (`QevHttpPostSecenekleri::listeOkuyucu`), and the list's rows go into the store in
    // the decoder's own walk of the reply, on its worker. The same rules as `listeden`:
    // an element that is no map, or a broken nested value, refuses the reply.
    //
    //   auto dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
    //   secenekler.listeOkuyucu = dolum.okuyucu;
    //   IslemSonucu s = co_await http.httpPost(yol, alanlar, secenekler);
    //   auto depo = dolum.depo(); // the rows, once the call answered
    struct Dolum
    {
        std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu;
        std::shared_ptr<QevSatirDeposu> hedef;
        // The rows when the reply was decoded with its list read whole; nullptr when the
        // reply had no such list or was refused.
        std::shared_ptr<const QevSatirDeposu> depo() const;
    };
    // `anahtar`: the entry of the payload's map that holds the list; empty: the payload.
    static Dolum dolum(QevHttpYuku::Alan alan, std::string anahtar);
    // The same for rows that each hold a nested list of maps under `icAnahtar` (an item's
    // lines): the elements of that list go straight into a second store in the same walk
    // (`icSatirlar`, one row's after the other's), so no nested list is read twice. A row
    // whose field holds a list keeps no cell of it (`satir` leaves it out); a field of any
    // other kind is a cell as usual and gives the row no nested rows. A nested element that
    // is no map is a row of no cells; one that does not read refuses the reply.
    static Dolum dolum(QevHttpYuku::Alan alan, std::string anahtar, std::string icAnahtar);

    // The rows of a list of maps made by the program (a screen's own rows); an element that
    // is no map refuses the list.
    static std::shared_ptr<const QevSatirDeposu> haritalardan(const std::vector<Json> &satirlar,
                                                              QString *hata = nullptr);

    size_t satirSayisi() const { return m_satirSayisi; }
    const std::vector<std::string> &anahtarlar() const { return m_anahtarlar; }
    // The column of a key; -1 when no row has it.
    int sutun(std::string_view ad) const;

    Hucre hucre(size_t satir, int sutun) const;
    // The cell as the decoder would give it (a missing one as null; an integer of zero or
    // more as an unsigned one, as a parsed reply holds it).
    Json deger(size_t satir, int sutun) const;
    // The same into `hedef`, reusing its text's buffer when both are texts (a pass over a
    // column makes no allocation per row).
    void degerYaz(size_t satir, int sutun, Json &hedef) const;
    // One row as a map: its keys in the store's key order, the missing ones left out.
    Json satir(size_t satir) const;

    // Bytes held by the store.
    size_t bellek() const;

    // The rows of the nested lists (a store filled by the `dolum` with `icAnahtar`; null
    // otherwise) and the rows [first, second) in it that came from row `satir`'s list.
    std::shared_ptr<const QevSatirDeposu> icSatirlar() const { return m_ic; }
    std::pair<size_t, size_t> icAralik(size_t satir) const
    {
        if (!m_ic || satir >= m_icAraliklar.size())
            return {0, 0};
        return {m_icAraliklar[satir].first, m_icAraliklar[satir].second};
    }

    // ---- filling, row by row (before the store is shared) -----------------------------
    void satirBasla();
    // A field of the row begun last; false (and the reason) for a list or map whose text
    // does not read.
    bool alanKoy(std::string_view ad, const QevHttpYuku::Deger &d, QString *hata = nullptr);
    bool alanKoy(std::string_view ad, const Json &v, QString *hata = nullptr);
    // The same for a value of a known kind (a column of a database row), with no map made.
    void tamsayiAlaniKoy(std::string_view ad, qint64 v);
    void gercekAlaniKoy(std::string_view ad, double v);
    void metinAlaniKoy(std::string_view ad, std::string_view v);
    void nullAlaniKoy(std::string_view ad);
    // The rows the store is about to be given (a query's row limit): each column gets room
    // for them when it is met, instead of growing as the rows come.
    void satirBekle(size_t n) { m_tahminiSatir = n; }
    // Gives back the room reserved beyond what the rows need.
    void sikistir();
    // Drops the row begun last and its texts (a reader that keeps only some rows of a
    // list): the store is as before that row, but for the columns the row opened, which
    // stay with no cell, so the keys keep the order of the whole list. Its nested rows
    // stay in the nested store, in no row's range.
    void sonSatiriBirak();

    // ---- a store made from another (a report's own column, its rows left out) ---------
    // The rows of `kaynak` at `satirlar`, in that order, as a new store that can still be
    // filled: the cells are copied column by column, so no cell becomes a value and no key
    // is looked up per row, and the texts are read from the source's pool, which the new
    // store keeps (a source not held by a shared pointer has its pool copied). The columns
    // named in `birak` are left out; the others keep their order.
    //
    //   auto yeni = QevSatirDeposu::secilenSatirlar(*depo, yerler, {"BAKIYE"});
    //   const int b = yeni->sutunEkle("BAKIYE");          // after the others
    //   yeni->hucreYaz(i, b, Json(bakiye));
    static std::shared_ptr<QevSatirDeposu> secilenSatirlar(const QevSatirDeposu &kaynak,
                                                           const std::vector<uint32_t> &satirlar,
                                                           std::initializer_list<std::string_view> birak = {});
    // The same with the columns that `kalsin` keeps.
    static std::shared_ptr<QevSatirDeposu> secilenSatirlar(const QevSatirDeposu &kaynak,
                                                           const std::vector<uint32_t> &satirlar,
                                                           const std::function<bool(std::string_view ad)> &kalsin);
    // The column of `ad`; a store without one gets it after the others, every cell missing.
    int sutunEkle(std::string_view ad);
    // Sets one cell of a row already in the store (a list or a map as its JSON text).
    void hucreYaz(size_t satir, int sutun, const Json &v);
    // Makes one cell of a row missing, as if the row never had the field.
    void hucreSil(size_t satir, int sutun);
    // The same for a text, with no value made for it.
    void metinYaz(size_t satir, int sutun, std::string_view metin);
    // The same for a real number: its eight bytes, with no value made for it.
    void gercekYaz(size_t satir, int sutun, double v);

private:
    // A growing array of plain values that grows and gives its room back with realloc:
    // a large block is moved by the system, not copied, and shrinking it copies nothing.
    template <class T>
    class Dizi
    {
    public:
        Dizi() = default;
        Dizi(const Dizi &o) { ekle(o.m_p, o.m_n); }
        Dizi(Dizi &&o) noexcept : m_p(o.m_p), m_n(o.m_n), m_kap(o.m_kap) { o.m_p = nullptr, o.m_n = o.m_kap = 0; }
        Dizi &operator=(Dizi o) noexcept
        {
            std::swap(m_p, o.m_p);
            std::swap(m_n, o.m_n);
            std::swap(m_kap, o.m_kap);
            return *this;
        }
        ~Dizi() { std::free(m_p); }
        size_t size() const { return m_n; }
        size_t capacity() const { return m_kap; }
        const T *data() const { return m_p; }
        T &operator[](size_t i) { return m_p[i]; }
        const T &operator[](size_t i) const { return m_p[i]; }
        T &back() { return m_p[m_n - 1]; }
        void reserve(size_t n)
        {
            if (n > m_kap)
                yerAc(n);
        }
        void push_back(T v)
        {
            if (m_n == m_kap)
                yerAc(std::max<size_t>(16, m_kap + m_kap / 2));
            m_p[m_n++] = v;
        }
        void ekle(const T *b, size_t n)
        {
            if (!n)
                return;
            buyut(n);
            std::memcpy(m_p + m_n, b, n * sizeof(T));
            m_n += n;
        }
        // Room for `n` more at the end; where it starts.
        T *uzat(size_t n)
        {
            buyut(n);
            T *p = m_p + m_n;
            m_n += n;
            return p;
        }
        void ekle(size_t n, T v)
        {
            buyut(n);
            std::fill(m_p + m_n, m_p + m_n + n, v);
            m_n += n;
        }
        void sikistir()
        {
            if (m_kap > m_n)
                yerAc(m_n);
        }
        // Keeps the first `n` (no more than there are); the room stays.
        void kisalt(size_t n) { m_n = std::min(n, m_n); }

    private:
        void buyut(size_t n)
        {
            if (m_n + n > m_kap)
                yerAc(std::max(m_n + n, m_kap + m_kap / 2));
        }
        void yerAc(size_t kap)
        {
            if (kap == 0) {
                std::free(m_p);
                m_p = nullptr;
            } else {
                T *p = static_cast<T *>(std::realloc(m_p, kap * sizeof(T)));
                if (!p)
                    throw std::bad_alloc();
                m_p = p;
            }
            m_kap = kap;
        }
        T *m_p = nullptr;
        size_t m_n = 0, m_kap = 0;
    };
    struct Sutun
    {
        Dizi<uint8_t> tur;
        Dizi<uint64_t> veri; // integer, real's bits, or the text's place in the pool
    };
    struct AnahtarKarmasi
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // One element of a list into a new row; the reason when it is refused.
    QString ogeKoy(QevHttpYuku::Satir &s, qint64 sira, size_t kalanBayt);
    // The fields of a map of the reply (the parser's object; its document) into the row
    // begun last; the reason when one does not read.
    QString alanlariKoy(void *nesne, void *belge, size_t kalanBayt);
    // The elements of a nested list (the parser's value) into the store of nested rows.
    QString icListeyiKoy(void *deger, void *belge, size_t kalanBayt);
    // The room of the columns for the rows guessed from the first row's size.
    void yerAyir(size_t kalanBayt, size_t ilkSatirBoyu);
    // The column of the field at `sira` in its row whose key's JSON text starts at `ham`
    // (after the quote); -1 for a key that does not read.
    int anahtarSutunu(const char *ham, size_t sira);
    int sutunAc(std::string_view ad);
    // The kind and bytes of a value read from a reply into a cell of the row begun last.
    bool degerKoy(int sutun, std::string_view ad, const QevHttpYuku::Deger &d, QString *hata);
    uint64_t metinKoy(std::string_view s);
    std::string_view metinAl(uint64_t yer) const;
    void hucreKoy(int sutun, Tur tur, uint64_t veri);
    // The kind and the eight bytes of a value, its text put in the pool.
    std::pair<Tur, uint64_t> degerKoy(const Json &v);

    std::vector<std::string> m_anahtarlar;
    // Per column: its key can be matched against a reply's bytes as they stand (no quote,
    // no backslash, short).
    std::vector<bool> m_duzAnahtar;
    std::unordered_map<std::string, int, AnahtarKarmasi, std::equal_to<>> m_yerler;
    std::vector<Sutun> m_sutunlar;
    Dizi<char> m_havuz; // texts, each after its length (four bytes)
    // The pool of the store this one was made from: a text whose place lies below
    // `m_ortakBoy` is there, the others in `m_havuz` (their place less `m_ortakBoy`).
    std::shared_ptr<const Dizi<char>> m_ortakHavuz;
    size_t m_ortakBoy = 0;
    size_t m_satirSayisi = 0;
    size_t m_satirHavuzu = 0; // the pool's size when the row begun last began
    size_t m_alanSirasi = 0; // the place of the next field in the row being filled
    // The columns of the fields of the row before, by their place: the next row's keys
    // are first matched against them.
    std::vector<int> m_sira;
    // The rows a list read from a reply is guessed to hold (from its first row's size):
    // the room the columns are given.
    size_t m_tahminiSatir = 0;
    std::string m_anahtarTamponu, m_degerTamponu;
    // The nested lists read into a store of their own: their key, its column (once met),
    // the store, and per row the range of its rows there.
    std::string m_icAnahtar;
    int m_icSutun = -1;
    std::shared_ptr<QevSatirDeposu> m_ic;
    std::vector<std::pair<uint32_t, uint32_t>> m_icAraliklar;
};
