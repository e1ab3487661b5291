#pragma once
// The payloads of one server reply, kept as the reply's own bytes.
//
// A reply is decoded in a background worker (`QevHttp`): the body is checked to be
// UTF-8 and one JSON object, every value of it is checked, and the small envelope fields
// (`Sonuc`, `SonucMesaji`) are read at once. The payloads (`SonucJSON`, `SonucEx`,
// `SonucJSON2`) reach the caller in two ways:
//
//  - an ordinary call gets them in the envelope as `Json`, built in the worker;
//  - a bulk call (`akis` = true, the master-data downloads) gets them as this object in
//    `IslemSonucu::yuk`, and the envelope's payload fields stay null. No tree of maps is
//    built: the rows of a list are streamed one at a time, straight from the reply's
//    bytes, and each value comes as an integer, real, text, boolean or null ready to be
//    bound to a prepared statement:
//
//        auto yuk = sonuc.yuk;
//        QString hata = yuk->akit(QevHttpYuku::Alan::SonucJSON, "/SP_ITEMS_LIST_UPDATED",
//            [&](QevHttpYuku::Satir &satir) {
//                return satir.alanlar([&](std::string_view ad, const QevHttpYuku::Deger &d) {
//                    ... bind d.tamsayi / d.gercek / d.metin / null by d.tur ...
//                    return true;
//                }).isEmpty();
//            });
//
//    A part of a bulk payload that is small can still be taken as `Json` (`json`).
//
// Memory: the reply's bytes once, plus while a list is walked an index of its tokens
// (four bytes per token); a 250 MB reply stays under three times its size.
// The object is immutable and may be read from any thread; each walk has its own parser.
// Texts in `Deger::metin` and keys are views that stay valid only during the callback.
#include "models/islemsonucu.h"
#include "qevjson.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QevHttpYuku
{
public:
    enum class Alan { SonucJSON = 0, SonucEx = 1, SonucJSON2 = 2 };

    // Bytes the parser may read past the end of a body: a body read for decoding keeps
    // this much room after it, so it is never copied to make room.
    static constexpr qsizetype dolguBoyutu = 64;

    // One value of a streamed row or list.
    struct Deger
    {
        enum class Tur { Null, Mantiksal, Tamsayi, Gercek, Metin, Liste, Harita };
        Tur tur = Tur::Null;
        bool mantiksal = false;
        qint64 tamsayi = 0;
        double gercek = 0;
        // Metin: the text as UTF-8 with its escapes resolved; Liste and Harita: the
        // value's JSON text as it stands in the reply.
        std::string_view metin;

        // The value as Json (a list or map is decoded from its text).
        Json json() const;
    };

    // One element of a streamed list, valid only inside the callback. It is read once:
    // either field by field (`alanlar`, for a map), or whole (`deger` or `json`).
    class Satir
    {
    public:
        Deger::Tur tur() const { return m_tur; }
        // Walks the fields of a map element in their order; fn returns false to stop.
        // Returns the error text, the empty text when the map was read.
        QString alanlar(const std::function<bool(std::string_view ad, const Deger &deger)> &fn);
        // The element as one value (for lists of numbers or texts).
        std::optional<Deger> deger(QString *hata = nullptr);
        // The element as Json.
        std::optional<Json> json(QString *hata = nullptr);
        // The element's JSON text as it stands in the reply, once it was read whole (by
        // `alanlar` to its end, `deger` or `json`); empty before. It points into the
        // reply's body and lives as long as the reply (`IslemSonucu::yuk`) does.
        std::string_view ham() const;

    private:
        friend class QevHttpYuku;
        friend class QevSatirDeposu; // reads its rows' fields in its own walk
        Satir() = default;
        void *m_deger = nullptr; // the parser's value, owned by the walk
        void *m_belge = nullptr; // the parser's document of the walk
        const char *m_bas = nullptr;
        Deger::Tur m_tur = Deger::Tur::Null;
        bool m_okundu = false;
    };

    // A reader of one list of a reply, run inside the decode's own pass: each element is
    // handed to it as the decoder reaches it, so the rows of a large list are read and
    // checked in one walk of the reply instead of being checked first and walked again.
    // It runs on the decoder's thread (a worker); what it fills is the caller's once the
    // call has answered. An element it refuses refuses the whole reply: the decode fails
    // with the reason, as for a reply that is not JSON (and the caller takes nothing of
    // what was filled). An element it leaves unread is checked by the decoder; one it
    // reads is checked by the reading (`Satir::alanlar` and `deger` check texts and
    // numbers; a nested list or map comes as its text, for the reader to check).
    // A call with a reader is a bulk call (`akis`).
    struct ListeOkuyucu
    {
        Alan alan = Alan::SonucJSON;
        // The entry of the payload's map that holds the list ("ITEMS"; the first entry of
        // that name); empty: the payload itself is the list. Only `SonucJSON` has entries
        // read so.
        std::string anahtar;
        // When the list is found, before its first element (a reader used twice starts
        // again here).
        std::function<void()> basla;
        // Set before `basla`: the reply's bytes from the list's start to its end, what the
        // list's rows hold at most (a reader may reserve its room from it).
        size_t kalanBayt = 0;
        // Each element in order: the empty text to go on, else the reason it is refused.
        std::function<QString(Satir &satir)> oge;
        // After the last element (an empty list included).
        std::function<void()> bitir;
        // Set once the list was found and every element handed over; false when the reply
        // had no such list (or not as a list: the decoder then checks it as any value).
        bool okundu = false;
    };

    // What the worker makes of a reply body: the envelope, or why the body is no envelope.
    struct Cozum
    {
        std::optional<IslemSonucu> zarf;
        QString hata;
    };

    // Decodes a reply body (strict UTF-8, one JSON object, every value checked). With
    // `akis` the payloads are not built as Json (see above). Runs on any thread.
    // With `akis` and `listeleriOkuyanDenetler`, the lists that are entries of the map of
    // `SonucJSON` are only located, not checked value by value: their reader checks every
    // element before it uses any (`Imlec::denetleVeTamsayiAlan`), so that the rows of a
    // large reply are walked once for checking, not twice. Everything else is checked.
    // With `okuyucu` its list is handed to it in the same pass (see `ListeOkuyucu`).
    static Cozum zarfCoz(QByteArray govde, bool akis, bool listeleriOkuyanDenetler = false,
                         ListeOkuyucu *okuyucu = nullptr);

    // The key was in the reply (null included).
    bool var(Alan alan) const;
    // The payload's JSON text as it stands in the reply; empty when missing.
    std::string_view ham(Alan alan) const;
    qsizetype govdeBoyutu() const { return m_govde.size(); }

    // The kind of the payload, or of the value at the JSON pointer inside it (RFC 6901,
    // "/SP_CLCARD_LIST_UPDATED", "/0/ID"); nullopt when the key or the pointer is missing.
    std::optional<Deger::Tur> tur(Alan alan, std::string_view isaretci = {}) const;
    // The payload (or the value at the pointer) as Json; null for a missing key; nullopt
    // (and the reason) when the pointer does not resolve.
    std::optional<Json> json(Alan alan, std::string_view isaretci = {}, QString *hata = nullptr) const;
    // Streams the elements of the list at the pointer ("" is the payload itself); fn
    // returns false to stop. Returns the error text: the empty text when the list was
    // walked (or stopped by fn), else why not (missing, not a list, a broken element).
    QString akit(Alan alan, std::string_view isaretci, const std::function<bool(Satir &satir)> &fn) const;

    // One entry of a map payload: its key, the kind of its value and where the value's
    // text lies in the reply, found without reading the value itself.
    struct Girdi
    {
        std::string ad;
        Deger::Tur tur = Deger::Tur::Null;
        qsizetype bas = 0;     // offset in the reply's bytes
        qsizetype uzunluk = 0; // length of the value's JSON text
    };
    // The entries of the payload when it is a map, in their order; nullopt (and the
    // reason) when the payload is missing or no map. The entries of `SonucJSON` of a bulk
    // reply are found by the decoder; otherwise the whole payload is indexed once, so a
    // caller with a large reply runs this off the screen thread.
    std::optional<std::vector<Girdi>> girdiler(Alan alan, QString *hata = nullptr) const;
    // The JSON text of an entry found so (empty when it lies outside the reply).
    std::string_view ham(const Girdi &girdi) const;

    // A walk over the elements of one list of a reply that its user moves on itself: it
    // can stop between two elements (to let the event loop run) and go on later, and it
    // can go back to the start to walk the list again without indexing it again.
    // Opening indexes only the list's own text (run it off the screen thread for a
    // large list); the walk may then go on in any one thread at a time. The reply stays
    // alive while the walk does.
    class Imlec
    {
    public:
        // One field of the current element. Texts and keys stay valid until the next
        // call of `sonraki` or `basaDon` (unlike a `Satir`'s, which end with the callback).
        struct AlanDegeri
        {
            std::string_view ad;
            Deger deger;
        };

        // Opens the list that the entry holds; nullptr (and the reason) when it is no list.
        static std::unique_ptr<Imlec> ac(std::shared_ptr<const QevHttpYuku> yuk, const Girdi &girdi,
                                         QString *hata = nullptr);
        ~Imlec();
        Imlec(const Imlec &) = delete;
        Imlec &operator=(const Imlec &) = delete;

        // Moves to the next element (the first one at the start); false at the end of the
        // list, or on an error, which `hata` then tells. An element left unread, or read
        // in part, is skipped.
        bool sonraki();
        // The position of the current element, from 0 (-1 before the first).
        qint64 sira() const;
        Deger::Tur tur() const;
        // The fields of the current element (a map) into `alanlar`, in their order (the
        // vector is reused from row to row). The error text, empty when read.
        QString alanlariOku(std::vector<AlanDegeri> &alanlar);
        // The integer value of the first field named `ad` of the current element (a map);
        // the fields after it are not read. Nullopt when the element has no such field
        // or it is no integer (`*hata` is set only when the element could not be read).
        std::optional<qint64> tamsayiAlan(std::string_view ad, QString *hata = nullptr);
        // The same, but every field of the element is read and checked as the decoder
        // checks a reply (texts, escapes, numbers, nested values): `*hata` is set when any
        // of them is broken. The walk of a list whose checking was left to its reader.
        std::optional<qint64> denetleVeTamsayiAlan(std::string_view ad, QString *hata = nullptr);
        // The same, and the text of the first field named `metinAd` into `*metin` (nullopt
        // when the element has no such field or it holds no text).
        std::optional<qint64> denetleVeTamsayiAlan(std::string_view ad, QString *hata, std::string_view metinAd,
                                                   std::optional<std::string> *metin);
        // Back to before the first element.
        bool basaDon();
        const QString &hata() const;

        struct Ic;

    private:
        Imlec() = default;
        std::unique_ptr<Ic> d;
    };

private:
    // Hands the elements of the list (the parser's value and document) to the reader.
    // `son`: the end of the reply's bytes.
    static QString listeyiOku(void *deger, void *belge, const char *son, ListeOkuyucu &okuyucu);

    struct Parca
    {
        bool var = false;
        qsizetype bas = 0;
        qsizetype uzunluk = 0;
    };
    QByteArray m_govde; // the body, with room for the parser's padding after it
    std::array<Parca, 3> m_parcalar{};
    // The entries of `SonucJSON` when it is a map (found while the body was decoded).
    std::optional<std::vector<Girdi>> m_sonucGirdileri;
};
