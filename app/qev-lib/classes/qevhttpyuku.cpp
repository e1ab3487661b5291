/*
 * Decodes a reply body in place with simdjson's on-demand parser and keeps its payloads as offsets
 * into that one buffer. zarfCoz walks the envelope once, checks the values it passes, feeds one
 * chosen list to a ListeOkuyucu if given, and returns the result together with a QevHttpYuku that
 * owns the body. Later reads (tur, json, akit, girdiler, Imlec) work on a slice of that body and
 * count on the padding reserved at decode time. On-demand values are read forward and once, so a
 * raw token is taken before its value is consumed, and elements carry a read-once mark. Failures
 * travel as simdjson codes or as texts, where an empty text means success.
 */
#include "qevhttpyuku.h"

#include "qevjsonokuma.h"

#include <simdjson.h>

#include <cstring>
#include <deque>
#include <string>

namespace od = simdjson::ondemand;
using QevJsonOkuma::degerOku;
using QevJsonOkuma::denetle;
using QevJsonOkuma::hataMetni;
using QevJsonOkuma::metinDegeri;
using QevJsonOkuma::metinOku;

// The capacities handed to the parser are computed with dolguBoyutu, so it may exceed the
// library's padding but not fall below it. A simdjson with a larger padding stops the build here
// instead of reading past the buffer.
static_assert(QevHttpYuku::dolguBoyutu >= qsizetype(simdjson::SIMDJSON_PADDING));

namespace {

// Indexed by the number of an Alan, so the order must match the last three names in zarfCoz and
// the slots of m_parcalar. Used for error texts.
constexpr std::array<const char *, 3> kAlanAdlari = {"SonucJSON", "SonucEx", "SonucJSON2"};

// The value 0 to 15 of a hex digit in either case. Anything else, a closing quote included, gives
// -1, which lets dortHex stop before it reads further.
int hexDegeri(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads four hex digits, most significant first: "20AC" gives 0x20AC. It stops at the first
// character that is no digit, so a text cut short is not read past its quote, and *out is written
// on success only.
bool dortHex(const char *p, unsigned *out)
{
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexDegeri(p[i]);
        if (h < 0)
            return false;
        v = (v << 4) | unsigned(h);
    }
    *out = v;
    return true;
}

// Writes the code point as UTF-8 at o; the end of what was written.
char *utf8Yaz(char *o, unsigned cp)
{
    // One to four bytes by the size of the code point: 0x20AC takes the third branch and becomes
    // E2 82 AC. Surrogates would be encoded like other three-byte values, so the caller must have
    // refused or joined them before.
    if (cp < 0x80) {
        *o++ = char(cp);
    } else if (cp < 0x800) {
        *o++ = char(0xC0 | (cp >> 6));
        *o++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = char(0xE0 | (cp >> 12));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    } else {
        *o++ = char(0xF0 | (cp >> 18));
        *o++ = char(0x80 | ((cp >> 12) & 0x3F));
        *o++ = char(0x80 | ((cp >> 6) & 0x3F));
        *o++ = char(0x80 | (cp & 0x3F));
    }
    return o;
}

// The n bytes of a text (between its quotes) with their escapes resolved, written at o,
// which has room for n (an escape never stands for more bytes than it takes); the end of
// what was written, nullptr for a control character or an escape that does not read.
char *kacislariCoz(const char *p, size_t n, char *o)
{
    const char *son = p + n;
    while (p < son) {
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and fail
        // the control character test below.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c != '\\') {
            if (c < 0x20)
                return nullptr;
            *o++ = char(c);
            ++p;
            continue;
        }
        // A backslash as the last byte has no escape letter after it; reading p[1] would leave the
        // text.
        if (son - p < 2)
            return nullptr;
        const char e = p[1];
        p += 2;
        switch (e) {
        case '"': case '\\': case '/': *o++ = e; break;
        case 'b': *o++ = '\b'; break;
        case 'f': *o++ = '\f'; break;
        case 'n': *o++ = '\n'; break;
        case 'r': *o++ = '\r'; break;
        case 't': *o++ = '\t'; break;
        case 'u': {
            unsigned u;
            if (son - p < 4 || !dortHex(p, &u))
                return nullptr;
            p += 4;
            if (u >= 0xD800 && u <= 0xDBFF) {
                unsigned lo;
                if (son - p < 6 || p[0] != '\\' || p[1] != 'u' || !dortHex(p + 2, &lo) || lo < 0xDC00 || lo > 0xDFFF)
                    return nullptr;
                p += 6;
                // Ten bits from each half, on top of 0x10000. For D83D and DE00: 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600. The twelve bytes of the pair shrink to four.
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                return nullptr;
            }
            o = utf8Yaz(o, u);
            break;
        }
        default: return nullptr;
        }
    }
    return o;
}

// Cuts trailing JSON blanks. A raw token begins at its first character but runs on to the next
// token, so only its end needs trimming.
std::string_view kirp(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Walks a value to its end and reads each scalar in it, as the on-demand parser reports a
// malformed number, atom or escape only when that value is read. The value is consumed, and the
// parser then stands at the token after it; callers use that place to find where a list or map
// ends. Recursion goes as deep as the value is nested.
simdjson::error_code QevJsonOkuma::denetle(od::value v)
{
    od::json_type t;
    if (auto e = v.type().get(t))
        return e;
    switch (t) {
    case od::json_type::object: {
        od::object o;
        if (auto e = v.get_object().get(o))
            return e;
        for (auto alan : o) {
            od::field f;
            if (auto e = std::move(alan).get(f))
                return e;
            std::string_view k;
            // Without an output buffer the key is checked but not unescaped; its text is not
            // needed here.
            if (!metinOku(f.key().raw(), &k, nullptr))
                return simdjson::STRING_ERROR;
            if (auto e = denetle(f.value()))
                return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::array: {
        od::array a;
        if (auto e = v.get_array().get(a))
            return e;
        for (auto oge : a) {
            od::value x;
            if (auto e = std::move(oge).get(x))
                return e;
            if (auto e = denetle(x))
                return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::number: {
        od::number n;
        return v.get_number().get(n);
    }
    case od::json_type::string: {
        std::string_view s;
        return metinDegeri(v, &s, nullptr);
    }
    case od::json_type::boolean: {
        bool b;
        return v.get_bool().get(b);
    }
    case od::json_type::null: {
        bool n = false;
        if (auto e = v.is_null().get(n))
            return e;
        // The type is judged by the first character, so a token such as "nul" also arrives here.
        // is_null looks at the whole token, and its false answer becomes an error.
        return n ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

namespace {

// The JSON text of a value (consumes it).
simdjson::error_code hamMetin(od::value &v, std::string_view *out)
{
    od::json_type t;
    if (auto e = v.type().get(t))
        return e;
    // raw_json jumps to the matching bracket without reading what lies between. A list or map got
    // this way is located but its contents are unchecked, until someone parses the text.
    if (t == od::json_type::object) {
        od::object o;
        if (auto e = v.get_object().get(o))
            return e;
        return o.raw_json().get(*out);
    }
    if (t == od::json_type::array) {
        od::array a;
        if (auto e = v.get_array().get(a))
            return e;
        return a.raw_json().get(*out);
    }
    *out = kirp(v.raw_json_token());
    return simdjson::SUCCESS;
}

// Tells the kind without consuming the value, so it can still be read, checked or skipped
// afterwards.
QevHttpYuku::Deger::Tur turOf(od::json_type t, od::value &v)
{
    using Tur = QevHttpYuku::Deger::Tur;
    switch (t) {
    case od::json_type::object: return Tur::Harita;
    case od::json_type::array: return Tur::Liste;
    case od::json_type::string: return Tur::Metin;
    case od::json_type::boolean: return Tur::Mantiksal;
    case od::json_type::null: return Tur::Null;
    case od::json_type::number: {
        od::number_type nt;
        // Whole numbers count as Tamsayi only if they fit a signed 64-bit integer.
        // 9223372036854775808 is one too large and becomes Gercek, the same split that degerOku
        // makes with is_int64.
        if (!v.get_number_type().get(nt) && nt == od::number_type::signed_integer)
            return Tur::Tamsayi;
        return Tur::Gercek;
    }
    }
    return Tur::Null;
}

std::optional<Json> jsonParse(std::string_view text, QString *hata)
{
    // With the last argument false a syntax error gives a discarded value instead of an exception,
    // and that is turned into nullopt below.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (hata)
            *hata = QStringLiteral("JSON çözülemedi");
        return std::nullopt;
    }
    return j;
}

} // namespace

QString QevJsonOkuma::hataMetni(const char *ne, simdjson::error_code e)
{
    // The two-argument form of arg() fills both places in one pass, so a percent sign inside the
    // first text is not taken for a place of the second.
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(ne), QString::fromUtf8(simdjson::error_message(e)));
}

// A JSON string from the byte after its opening quote. The bytes are valid UTF-8 and the
// closing quote is where the parser's index put it; what is left to check are the escapes
// and the control characters. With `cikti` the text is also unescaped into it (only
// when it has an escape; otherwise `*gorunum` points into the reply itself).
bool QevJsonOkuma::metinOku(const char *p, std::string_view *gorunum, std::string *cikti)
{
    const char *bas = p;
    bool kacisVar = false;
    // There is no length to stop at: the loop relies on an unescaped closing quote being in the
    // buffer. It must therefore get a pointer from the parser's own index, not an arbitrary piece
    // of text; metinCoz is the variant that takes a length.
    for (;;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"')
            break;
        if (c < 0x20)
            return false;
        if (c == '\\') {
            kacisVar = true;
            // The backslash and the character after it are passed together, otherwise the quote in
            // \" would be taken for the end of the text.
            const char e = p[1];
            if (e == 'u') {
                unsigned u;
                if (!dortHex(p + 2, &u))
                    return false;
                // Six bytes: the backslash, the u and four digits.
                p += 6;
                if (u >= 0xD800 && u <= 0xDBFF) {
                    unsigned lo;
                    if (p[0] != '\\' || p[1] != 'u' || !dortHex(p + 2, &lo) || lo < 0xDC00 || lo > 0xDFFF)
                        return false;
                    p += 6;
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    return false;
                }
                continue;
            }
            switch (e) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
            default: return false;
            }
            p += 2;
            continue;
        }
        ++p;
    }
    // With no buffer the view still shows the escapes as written: a\nb is seen as four bytes, not
    // three. Callers that pass nullptr want the check and ignore the view.
    if (!kacisVar || !cikti) {
        *gorunum = std::string_view(bas, size_t(p - bas));
        return true;
    }
    // Second pass: resolve the escapes (already checked), straight into room of the
    // escaped length.
    cikti->resize(size_t(p - bas));
    // The result needs no null test, since the loop above has refused the same escapes and control
    // characters that make kacislariCoz fail.
    char *o = kacislariCoz(bas, size_t(p - bas), cikti->data());
    cikti->resize(size_t(o - cikti->data()));
    *gorunum = *cikti;
    return true;
}

// Unescapes a text of known length whose escapes need not have been checked. It copies into the
// buffer even when there is no escape. On failure the view is left untouched and the buffer holds
// a partly written text that must not be used.
bool QevJsonOkuma::metinCoz(const char *p, size_t n, std::string_view *gorunum, std::string *cikti)
{
    cikti->resize(n);
    char *o = kacislariCoz(p, n, cikti->data());
    if (!o)
        return false;
    cikti->resize(size_t(o - cikti->data()));
    *gorunum = *cikti;
    return true;
}

simdjson::error_code QevJsonOkuma::metinDegeri(od::value &v, std::string_view *out, std::string *tampon)
{
    // The token runs from the opening quote to the next one the index holds (blanks
    // after the closing quote included).
    const std::string_view belirtec = kirp(v.raw_json_token());
    // The raw token above has to be taken before this call, which consumes the value and moves the
    // parser on.
    od::raw_json_string r;
    if (auto e = v.get_raw_json_string().get(r))
        return e;
    const char *p = r.raw();
    // Checks that the trimmed token really is the quoted text the parser points into. For "abc"
    // followed by blanks the token is five bytes after trimming, so n is 3.
    if (belirtec.size() >= 2 && belirtec.back() == '"' && p == belirtec.data() + 1) {
        const size_t n = belirtec.size() - 2;
        // A text without a backslash is handed out as a view into the reply, with no copy and no
        // walk byte by byte. One with an escape goes through metinOku, which checks it and, given
        // a buffer, unescapes it.
        if (!std::memchr(p, '\\', n)) {
            *out = std::string_view(p, n);
            return simdjson::SUCCESS;
        }
    }
    return metinOku(p, out, tampon) ? simdjson::SUCCESS : simdjson::STRING_ERROR;
}

// Reads one value into a `Deger` (texts unescaped into `tampon` when needed).
simdjson::error_code QevJsonOkuma::degerOku(od::value &v, QevHttpYuku::Deger *d, std::string *tampon)
{
    using Tur = QevHttpYuku::Deger::Tur;
    od::json_type t;
    if (auto e = v.type().get(t))
        return e;
    *d = QevHttpYuku::Deger();
    switch (t) {
    case od::json_type::object:
    case od::json_type::array:
        // The view covers the brackets and all between them, still unread: a broken value inside
        // shows up when the text is parsed, for example by Deger::json.
        d->tur = t == od::json_type::object ? Tur::Harita : Tur::Liste;
        return hamMetin(v, &d->metin);
    case od::json_type::string: {
        d->tur = Tur::Metin;
        return metinDegeri(v, &d->metin, tampon);
    }
    case od::json_type::boolean:
        d->tur = Tur::Mantiksal;
        return v.get_bool().get(d->mantiksal);
    case od::json_type::null: {
        bool n = false;
        if (auto e = v.is_null().get(n))
            return e;
        return n ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    case od::json_type::number: {
        od::number n;
        if (auto e = v.get_number().get(n))
            return e;
        // The integer is kept exactly when it fits qint64. Fractions, exponents and larger whole
        // numbers go on as double, so 18446744073709551615 arrives rounded to about
        // 1.8446744073709552e19.
        if (n.is_int64()) {
            d->tur = Tur::Tamsayi;
            d->tamsayi = n.get_int64();
        } else {
            d->tur = Tur::Gercek;
            d->gercek = n.as_double();
        }
        return simdjson::SUCCESS;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// ---------------------------------------------------------------------------------------

Json QevHttpYuku::Deger::json() const
{
    switch (tur) {
    case Tur::Null: return Json();
    case Tur::Mantiksal: return Json(mantiksal);
    case Tur::Tamsayi: return Json(tamsayi);
    case Tur::Gercek: return Json(gercek);
    // Copies the text, so the Json may outlive the reply and the buffer that the view points into.
    case Tur::Metin: return Json(std::string(metin));
    case Tur::Liste:
    case Tur::Harita: {
        // Here the nested text of a list or map is parsed for the first time. Text that does not
        // parse gives a null Json with no error, so a caller that must tell the two apart has to
        // check beforehand.
        Json j = Json::parse(metin.begin(), metin.end(), nullptr, false);
        return j.is_discarded() ? Json() : j;
    }
    }
    return Json();
}

// Calls fn for the fields in the order of the reply, duplicates included. Names and texts passed
// to it may lie in buffers that the next field overwrites, so fn must copy what it keeps.
QString QevHttpYuku::Satir::alanlar(const std::function<bool(std::string_view, const Deger &)> &fn)
{
    if (m_okundu)
        return QStringLiteral("satır bir kez okunur");
    // Set before the read, so a failed attempt also uses the element up; the parser has already
    // moved and a second try would start in the middle.
    m_okundu = true;
    // The pointer leads to a local of listeyiOku and is good during that element's turn, so a
    // Satir must not be stored.
    auto &v = *static_cast<od::value *>(m_deger);
    od::object o;
    if (auto e = v.get_object().get(o))
        return hataMetni("satır bir harita değil", e);
    std::string anahtarTampon, degerTampon;
    for (auto alan : o) {
        od::field f;
        if (auto e = std::move(alan).get(f))
            return hataMetni("satır okunamadı", e);
        std::string_view ad;
        if (!metinOku(f.key().raw(), &ad, &anahtarTampon))
            return QStringLiteral("satırda geçersiz anahtar");
        Deger d;
        if (auto e = degerOku(f.value(), &d, &degerTampon))
            return hataMetni("satır okunamadı", e);
        // Stopping early counts as success. The remaining fields are skipped unchecked, because
        // listeyiOku checks just the elements nobody has begun to read.
        if (!fn(ad, d))
            return {};
    }
    return {};
}

std::optional<QevHttpYuku::Deger> QevHttpYuku::Satir::deger(QString *hata)
{
    if (m_okundu) {
        if (hata)
            *hata = QStringLiteral("satır bir kez okunur");
        return std::nullopt;
    }
    // Marks the element as read, which also takes over from listeyiOku the duty of checking it: a
    // list or map returned here is merely located.
    m_okundu = true;
    // The text of a value stays in the reply or in this buffer until the next element.
    static thread_local std::string tampon;
    Deger d;
    if (auto e = degerOku(*static_cast<od::value *>(m_deger), &d, &tampon)) {
        if (hata)
            *hata = hataMetni("değer okunamadı", e);
        return std::nullopt;
    }
    return d;
}

std::optional<Json> QevHttpYuku::Satir::json(QString *hata)
{
    if (m_okundu) {
        if (hata)
            *hata = QStringLiteral("satır bir kez okunur");
        return std::nullopt;
    }
    m_okundu = true;
    std::string_view text;
    // Takes the element's raw text and parses that, so nested errors are found by the parse and
    // reported through hata.
    if (auto e = hamMetin(*static_cast<od::value *>(m_deger), &text)) {
        if (hata)
            *hata = hataMetni("satır okunamadı", e);
        return std::nullopt;
    }
    return jsonParse(text, hata);
}

std::string_view QevHttpYuku::Satir::ham() const
{
    // Before a read the parser still stands at the element's start and there is no end to measure
    // to.
    if (!m_okundu || !m_belge || !m_bas)
        return {};
    const char *son = nullptr;
    // After a map or list is read through, the parser stands at the comma or bracket that follows,
    // so the text runs from m_bas to there, less the blanks. If the reading stopped early, the
    // text stops there too.
    if (static_cast<od::document *>(m_belge)->current_location().get(son) || son < m_bas)
        return {};
    return kirp(std::string_view(m_bas, size_t(son - m_bas)));
}

// ---------------------------------------------------------------------------------------

namespace {

// The entries of a map value, each with its kind and where its text lies; every value is
// checked, but with `listeleriAtla` a list is only located (its reader checks it).
// With `okunacak`, the first list of that key is handed to `listeOku` instead (a refusal
// sets `okuyucuHatasi`).
simdjson::error_code haritaGirdileri(od::value &v, od::document &doc, const char *govdeBasi, bool listeleriAtla,
                                     std::vector<QevHttpYuku::Girdi> &girdiler, const std::string *okunacak = nullptr,
                                     const std::function<QString(od::value &)> *listeOku = nullptr,
                                     QString *okuyucuHatasi = nullptr)
{
    od::object o;
    if (auto e = v.get_object().get(o))
        return e;
    std::string anahtarTampon;
    for (auto alan : o) {
        od::field f;
        if (auto e = std::move(alan).get(f))
            return e;
        std::string_view ad;
        if (!metinOku(f.key().raw(), &ad, &anahtarTampon))
            return simdjson::STRING_ERROR;
        od::value &deger = f.value();
        od::json_type t;
        if (auto e = deger.type().get(t))
            return e;
        QevHttpYuku::Girdi g;
        // Copied, as the view may point into the key buffer that the next entry reuses.
        g.ad = std::string(ad);
        g.tur = turOf(t, deger);
        std::string_view metin;
        if (t == od::json_type::array && okunacak && listeOku && ad == *okunacak) {
            // Cleared before the reader runs, so a second list under the same key is treated as an
            // ordinary entry.
            okunacak = nullptr; // the first list of the name
            // Must be taken before the reader consumes the value; afterwards the start could not
            // be had from it.
            const char *degerBasi = deger.raw_json_token().data();
            *okuyucuHatasi = (*listeOku)(deger);
            // The code serves to end the walk. The real reason is in okuyucuHatasi, which zarfCoz
            // looks at before it considers the code.
            if (!okuyucuHatasi->isEmpty())
                return simdjson::INCORRECT_TYPE;
            const char *son = nullptr;
            if (auto e = doc.current_location().get(son))
                return e;
            metin = kirp(std::string_view(degerBasi, size_t(son - degerBasi)));
        } else if (t == od::json_type::array && listeleriAtla) {
            // Jumps over the list without looking inside, so errors in its elements are left for
            // whoever walks it later.
            if (auto e = hamMetin(deger, &metin))
                return e;
        } else {
            const std::string_view belirtec = deger.raw_json_token();
            if (auto e = denetle(deger))
                return e;
            metin = kirp(belirtec);
            if (t == od::json_type::object || t == od::json_type::array) {
                const char *son = nullptr;
                if (auto e = doc.current_location().get(son))
                    return e;
                // A raw token of a map or list is just its opening bracket; the end is where the
                // check left the parser.
                metin = kirp(std::string_view(belirtec.data(), size_t(son - belirtec.data())));
            }
        }
        // Offsets count from the start of the body, not of the map. In {"SonucJSON":{"a": [1, 2]
        // ,"b":3}} the list of a starts at 19; the check ends at the comma at 26, and with the
        // blank trimmed the length is 6.
        g.bas = qsizetype(metin.data() - govdeBasi);
        g.uzunluk = qsizetype(metin.size());
        girdiler.push_back(std::move(g));
    }
    return simdjson::SUCCESS;
}

} // namespace

QevHttpYuku::Cozum QevHttpYuku::zarfCoz(QByteArray govde, bool akis, bool listeleriOkuyanDenetler,
                                        ListeOkuyucu *okuyucu)
{
    Cozum c;
    // A list given to a reader is not wanted as Json a second time, so a reader switches the call
    // to bulk. The mark is cleared because the same reader may have served an earlier reply.
    if (okuyucu) {
        akis = true;
        okuyucu->okundu = false;
    }
    // A reply refused after its list was read (cut short past it, a broken value after it,
    // no envelope) leaves the reader with nothing read.
    struct Geri
    {
        ListeOkuyucu *okuyucu;
        const Cozum &c;
        // Runs on each way out of zarfCoz. c.zarf is set in the last step, so a return before that
        // counts as refused. The reader may still hold rows it took in; okundu is what says
        // whether they are valid.
        ~Geri()
        {
            if (okuyucu && !c.zarf)
                okuyucu->okundu = false;
        }
    } geri{okuyucu, c};
    // The parser reads a few bytes past the end; the body keeps room for them (reserve
    // copies only when the room is not there already).
    govde.reserve(govde.size() + dolguBoyutu);
    // Taken after reserve, which may move the bytes. From here on the body must not be modified,
    // as views and the parser point into it.
    const char *bas = govde.constData();

    auto yuk = std::make_shared<QevHttpYuku>();
    // Filled by name, so the fields may come in whatever order; a field that is absent keeps var
    // false.
    std::array<Parca, 5> parcalar{}; // Sonuc, SonucMesaji, SonucJSON, SonucEx, SonucJSON2
    static constexpr std::array<std::string_view, 5> adlar = {"Sonuc", "SonucMesaji", "SonucJSON", "SonucEx",
                                                               "SonucJSON2"};
    {
        // The block ends the life of the parser and the document before the body is moved into its
        // final owner below.
        od::parser parser;
        od::document doc;
        if (auto e = parser.iterate(simdjson::padded_string_view(bas, size_t(govde.size()), size_t(govde.size() + dolguBoyutu)))
                         .get(doc)) {
            c.hata = hataMetni("yanıt JSON değil", e);
            return c;
        }
        od::json_type t;
        if (auto e = doc.type().get(t)) {
            c.hata = hataMetni("yanıt JSON değil", e);
            return c;
        }
        if (t != od::json_type::object) {
            c.hata = QStringLiteral("yanıt bir JSON nesnesi değil");
            return c;
        }
        od::object kok;
        if (auto e = doc.get_object().get(kok)) {
            c.hata = hataMetni("yanıt JSON değil", e);
            return c;
        }
        std::string anahtarTampon;
        // The reader's list, while it is not met yet.
        bool okuyucuBekliyor = okuyucu != nullptr;
        // The first two names are the code and the message, so the payload with number alan stands
        // at 2 + alan.
        const std::string_view okuyucununAlani = okuyucu ? adlar[2 + size_t(okuyucu->alan)] : std::string_view();
        QString okuyucuHatasi;
        // The flag drops before the read, so the reader gets one list at most: a repeated field is
        // checked in the ordinary way.
        const std::function<QString(od::value &)> listeOku = [&](od::value &liste) {
            okuyucuBekliyor = false;
            return listeyiOku(&liste, &doc, bas + govde.size(), *okuyucu);
        };
        const auto okuyucuReddi = [&] {
            // A text of its own, which keeps a refusal by the reader apart from a reply that is
            // not JSON.
            c.hata = QStringLiteral("yanıt okunamadı: %1").arg(okuyucuHatasi);
            return c;
        };
        for (auto alan : kok) {
            od::field f;
            if (auto e = std::move(alan).get(f)) {
                c.hata = hataMetni("yanıt JSON değil", e);
                return c;
            }
            std::string_view ad;
            if (!metinOku(f.key().raw(), &ad, &anahtarTampon)) {
                c.hata = QStringLiteral("yanıt JSON değil: geçersiz anahtar");
                return c;
            }
            od::value &v = f.value();
            // Taken while the value is unread; the start of the span below depends on it.
            const std::string_view belirtec = v.raw_json_token();
            const char *degerBasi = belirtec.data();
            od::json_type tur;
            if (auto e = v.type().get(tur)) {
                c.hata = hataMetni("yanıt JSON değil", e);
                return c;
            }
            // An empty anahtar means that the payload itself is the list. If the payload is
            // another kind of value, the reader is not called, the envelope can still succeed, and
            // okundu stays false to tell the caller.
            if (okuyucuBekliyor && ad == okuyucununAlani && okuyucu->anahtar.empty() && tur == od::json_type::array) {
                okuyucuHatasi = listeOku(v);
                if (!okuyucuHatasi.isEmpty())
                    return okuyucuReddi();
            } else if (akis && ad == adlar[2] && tur == od::json_type::object) {
                // Its entries are kept, so that a bulk reader need not index it again.
                std::vector<Girdi> girdiler;
                // A named list is looked for in a SonucJSON map and nowhere else. When it is
                // missing or is no list, the decode goes on and okundu stays false.
                const bool okunacak = okuyucuBekliyor && okuyucu->alan == Alan::SonucJSON && !okuyucu->anahtar.empty();
                if (auto e = haritaGirdileri(v, doc, bas, listeleriOkuyanDenetler, girdiler,
                                             okunacak ? &okuyucu->anahtar : nullptr, &listeOku, &okuyucuHatasi)) {
                    // The reader's text goes first, since the code that comes with it is a mere
                    // stop signal.
                    if (!okuyucuHatasi.isEmpty())
                        return okuyucuReddi();
                    c.hata = hataMetni("yanıt JSON değil", e);
                    return c;
                }
                yuk->m_sonucGirdileri = std::move(girdiler);
            } else if (auto e = denetle(v)) {
                // This covers the remaining values, fields with unknown names too: they are not
                // kept, but a broken one still fails the reply.
                c.hata = hataMetni("yanıt JSON değil", e);
                return c;
            }
            // A list or map ends where the walk stopped; a scalar is its one token.
            std::string_view span = kirp(belirtec);
            if (tur == od::json_type::object || tur == od::json_type::array) {
                const char *son = nullptr;
                if (auto e = doc.current_location().get(son)) {
                    c.hata = hataMetni("yanıt JSON değil", e);
                    return c;
                }
                span = kirp(std::string_view(degerBasi, size_t(son - degerBasi)));
            }
            for (size_t i = 0; i < adlar.size(); ++i) {
                if (ad == adlar[i]) {
                    // A repeated field overwrites the place of the earlier one, so the last one
                    // counts, in the same way as in a Json built from the whole text.
                    parcalar[i] = Parca{true, qsizetype(degerBasi - bas), qsizetype(span.size())};
                }
            }
        }
        // Past the object there must be nothing but blanks.
        const char *kalan = nullptr;
        // The test reads backwards: current_location fails when the tokens are used up, so success
        // means that something follows the object.
        if (!doc.current_location().get(kalan)) {
            c.hata = QStringLiteral("yanıt JSON değil: nesneden sonra fazla içerik");
            return c;
        }
    }

    auto metin = [&](const Parca &p) { return std::string_view(bas + p.bas, size_t(p.uzunluk)); };
    Json zarf = Json::object();
    for (size_t i = 0; i < adlar.size(); ++i) {
        const Parca &p = parcalar[i];
        if (!p.var)
            continue;
        // In bulk mode the envelope is built from the code and the message alone; the three
        // payloads stay as text to be read through yuk. Otherwise they are built as Json too, and
        // the body is kept as well.
        if (akis && i >= 2)
            continue;
        auto j = jsonParse(metin(p), &c.hata);
        if (!j)
            return c;
        zarf[std::string(adlar[i])] = std::move(*j);
    }
    QString neden;
    auto islem = IslemSonucu::fromJson(zarf, &neden);
    // The reply may be sound JSON and still no envelope; fromJson decides that and gives the
    // reason.
    if (!islem) {
        c.hata = neden;
        return c;
    }
    // Shifts the payloads to the front, so that the number of an Alan is the index.
    for (size_t i = 0; i < 3; ++i)
        yuk->m_parcalar[i] = parcalar[i + 2];
    // The places found above are offsets, so they stay right in the new owner. The pointer bas
    // belongs to the decode and is not used past here.
    yuk->m_govde = std::move(govde);
    islem->yuk = std::move(yuk);
    c.zarf = std::move(islem);
    return c;
}

// True for a field that came with the value null as well; tells presence, not content.
bool QevHttpYuku::var(Alan alan) const { return m_parcalar[size_t(alan)].var; }

// The JSON text as it came, quotes and escapes of a string included. The view points into the
// body, so it lasts no longer than this object.
std::string_view QevHttpYuku::ham(Alan alan) const
{
    const Parca &p = m_parcalar[size_t(alan)];
    if (!p.var)
        return {};
    return std::string_view(m_govde.constData() + p.bas, size_t(p.uzunluk));
}

namespace {

// Parses one payload on its own (the reply's padding lies after the body) and finds the
// value at the pointer; calls fn with it.
template <class F>
QString yukuAc(const QByteArray &govde, qsizetype bas, qsizetype uzunluk, std::string_view isaretci, F &&fn)
{
    od::parser parser;
    od::document doc;
    // What follows the payload in the body serves as its padding. For a body of 1000 bytes and a
    // payload at 100, the capacity is 900 + dolguBoyutu, whatever the payload's length.
    const size_t kapasite = size_t(govde.size() - bas + QevHttpYuku::dolguBoyutu);
    if (auto e = parser.iterate(simdjson::padded_string_view(govde.constData() + bas, size_t(uzunluk), kapasite))
                     .get(doc))
        return hataMetni("yük okunamadı", e);
    od::value v;
    // simdjson does not give out a document that is a bare scalar as a value, so with the empty
    // pointer this opens a map or a list. json() does not come here for a whole payload.
    if (isaretci.empty()) {
        if (auto e = doc.get_value().get(v))
            return hataMetni("yük okunamadı", e);
    } else if (auto e = doc.at_pointer(isaretci).get(v)) {
        return hataMetni("yükte bulunamadı", e);
    }
    // The value and the document die with this function. fn may carry away views into the body,
    // but nothing that belongs to the parser.
    return fn(v, doc);
}

} // namespace

std::optional<QevHttpYuku::Deger::Tur> QevHttpYuku::tur(Alan alan, std::string_view isaretci) const
{
    const Parca &p = m_parcalar[size_t(alan)];
    if (!p.var)
        return std::nullopt;
    std::optional<Deger::Tur> sonuc;
    QString hata = yukuAc(m_govde, p.bas, p.uzunluk, isaretci, [&](od::value &v, od::document &) -> QString {
        od::json_type t;
        if (auto e = v.type().get(t))
            return hataMetni("yük okunamadı", e);
        sonuc = turOf(t, v);
        return {};
    });
    // An absent field, a pointer that leads nowhere and an unreadable payload look alike to the
    // caller: nullopt.
    return hata.isEmpty() ? sonuc : std::nullopt;
}

std::optional<Json> QevHttpYuku::json(Alan alan, std::string_view isaretci, QString *hata) const
{
    const Parca &p = m_parcalar[size_t(alan)];
    if (!p.var) {
        // Asked as a whole, an absent payload reads as null and is no error. Asked for something
        // inside it, the call fails with a reason.
        if (isaretci.empty())
            return Json();
        if (hata)
            *hata = QStringLiteral("yük yok");
        return std::nullopt;
    }
    // Goes straight from text to Json, with no on-demand pass, and so works for scalar payloads
    // too.
    if (isaretci.empty())
        return jsonParse(ham(alan), hata);
    std::optional<Json> sonuc;
    QString h = yukuAc(m_govde, p.bas, p.uzunluk, isaretci, [&](od::value &v, od::document &) -> QString {
        std::string_view text;
        // Just the text at the pointer is parsed; the rest of the payload is not built.
        if (auto e = hamMetin(v, &text))
            return hataMetni("yük okunamadı", e);
        QString neden;
        sonuc = jsonParse(text, &neden);
        return neden;
    });
    if (!h.isEmpty()) {
        if (hata)
            *hata = h;
        return std::nullopt;
    }
    return sonuc;
}

QString QevHttpYuku::akit(Alan alan, std::string_view isaretci, const std::function<bool(Satir &)> &fn) const
{
    const Parca &p = m_parcalar[size_t(alan)];
    if (!p.var)
        return QStringLiteral("yanıtta %1 yok").arg(QString::fromLatin1(kAlanAdlari[size_t(alan)]));
    return yukuAc(m_govde, p.bas, p.uzunluk, isaretci, [&](od::value &v, od::document &doc) -> QString {
        od::json_type t;
        if (auto e = v.type().get(t))
            return hataMetni("yük okunamadı", e);
        if (t != od::json_type::array)
            return QStringLiteral("yükteki değer bir liste değil");
        // The elements are walked as a list reader's are; the callback's stop ends the walk.
        ListeOkuyucu okuyucu;
        bool durdu = false;
        // A non-empty text is the one way to end listeyiOku early, so the stop is dressed as a
        // refusal. durdu remembers that it was wanted, and the text is dropped at the end.
        okuyucu.oge = [&](Satir &satir) -> QString {
            if (fn(satir))
                return {};
            durdu = true;
            return QStringLiteral("durduruldu");
        };
        const QString h = listeyiOku(&v, &doc, m_govde.constData() + m_govde.size(), okuyucu);
        return durdu ? QString() : h;
    });
}

// The shared walk behind zarfCoz and akit. basla runs before the first element and oge once per
// element; bitir and okundu come after the last one only, so a refusal or a broken element leaves
// the reader without either.
QString QevHttpYuku::listeyiOku(void *deger, void *belge, const char *son, ListeOkuyucu &okuyucu)
{
    auto &v = *static_cast<od::value *>(deger);
    const char *bas = v.raw_json_token().data();
    // Measured to the end of the body, because the end of the list is not known yet. It is an
    // upper bound on the list's text, not its length.
    okuyucu.kalanBayt = son > bas ? size_t(son - bas) : 0;
    if (okuyucu.basla)
        okuyucu.basla();
    od::array a;
    if (auto e = v.get_array().get(a))
        return hataMetni("liste okunamadı", e);
    for (auto oge : a) {
        od::value x;
        if (auto e = std::move(oge).get(x))
            return hataMetni("liste okunamadı", e);
        od::json_type xt;
        if (auto e = x.type().get(xt))
            return hataMetni("liste okunamadı", e);
        Satir satir;
        satir.m_deger = &x;
        satir.m_belge = belge;
        satir.m_bas = x.raw_json_token().data();
        satir.m_tur = turOf(xt, x);
        if (okuyucu.oge) {
            // May read the element, read part of it or leave it. A non-empty answer ends the walk
            // at once and is passed up unchanged.
            const QString neden = okuyucu.oge(satir);
            if (!neden.isEmpty())
                return neden;
        }
        // What the reader left unread is checked as any value of the reply.
        if (!satir.m_okundu)
            if (auto e = denetle(x))
                return hataMetni("liste okunamadı", e);
    }
    if (okuyucu.bitir)
        okuyucu.bitir();
    okuyucu.okundu = true;
    return {};
}

std::string_view QevHttpYuku::ham(const Girdi &girdi) const
{
    // The bounds keep the view inside the body. They cannot tell whether the entry was taken from
    // this reply, so an entry must be used with the object it came from.
    if (girdi.bas < 0 || girdi.uzunluk < 0 || girdi.bas + girdi.uzunluk > m_govde.size())
        return {};
    return std::string_view(m_govde.constData() + girdi.bas, size_t(girdi.uzunluk));
}

// --- entries of a map payload and resumable list walks -----------------------------------

std::optional<std::vector<QevHttpYuku::Girdi>> QevHttpYuku::girdiler(Alan alan, QString *hata) const
{
    const Parca &p = m_parcalar[size_t(alan)];
    if (!p.var) {
        if (hata)
            *hata = QStringLiteral("yanıtta %1 yok").arg(QString::fromLatin1(kAlanAdlari[size_t(alan)]));
        return std::nullopt;
    }
    // A bulk decode has already listed these entries, so a copy is handed out and the payload is
    // not indexed again.
    if (alan == Alan::SonucJSON && m_sonucGirdileri)
        return m_sonucGirdileri;
    std::vector<Girdi> sonuc;
    const char *bas = m_govde.constData();
    QString h = yukuAc(m_govde, p.bas, p.uzunluk, {}, [&](od::value &v, od::document &) -> QString {
        od::json_type t;
        if (auto e = v.type().get(t))
            return hataMetni("yük okunamadı", e);
        if (t != od::json_type::object)
            return QStringLiteral("yük bir harita değil");
        od::object o;
        if (auto e = v.get_object().get(o))
            return hataMetni("yük okunamadı", e);
        std::string anahtarTampon;
        for (auto alanSonucu : o) {
            od::field f;
            if (auto e = std::move(alanSonucu).get(f))
                return hataMetni("yük okunamadı", e);
            std::string_view ad;
            if (!metinOku(f.key().raw(), &ad, &anahtarTampon))
                return QStringLiteral("yükte geçersiz anahtar");
            od::value &deger = f.value();
            od::json_type dt;
            if (auto e = deger.type().get(dt))
                return hataMetni("yük okunamadı", e);
            Girdi g;
            g.ad = std::string(ad);
            g.tur = turOf(dt, deger);
            std::string_view metin;
            // Values are located and not checked here: zarfCoz has walked them when it decoded the
            // reply.
            if (auto e = hamMetin(deger, &metin))
                return hataMetni("yük okunamadı", e);
            // bas is the start of the whole body although just the payload is being parsed, so
            // these entries fit ham(girdi) and Imlec::ac like the ones made by the decode.
            g.bas = qsizetype(metin.data() - bas);
            g.uzunluk = qsizetype(metin.size());
            sonuc.push_back(std::move(g));
        }
        return {};
    });
    if (!h.isEmpty()) {
        if (hata)
            *hata = h;
        return std::nullopt;
    }
    return sonuc;
}

// The state of a resumable walk: the parser stays open between calls, where akit has to finish in
// one go. The shared yuk keeps the body alive under it, and the members that refer to the parser
// are declared after it so that they are destroyed first.
struct QevHttpYuku::Imlec::Ic
{
    std::shared_ptr<const QevHttpYuku> yuk;
    Girdi girdi;
    od::parser parser;
    od::document doc;
    od::array dizi;
    od::array_iterator it;
    od::array_iterator son;
    od::value oge;
    // Tells the first step from later ones: the iterator starts on the first element and must not
    // be advanced before that one is read.
    bool basladi = false;
    // Set at the end of the list and by an error alike; hata tells which it was.
    bool bitti = false;
    // True between a successful sonraki() and the first read of that element.
    bool ogeVar = false;
    // Counts from 0; -1 until the first element is reached.
    qint64 sira = -1;
    Deger::Tur tur = Deger::Tur::Null;
    QString hata;
    // Unescaped texts of the current element, one per field position, so every text of a
    // row stays valid while the row is written (a deque never moves its elements).
    std::deque<std::string> metinler;
    std::deque<std::string> anahtarlar;
    std::string anahtarTamponu;

    // Puts the walk out of use until basaDon(), and answers false so that callers can return it
    // directly.
    bool hataVer(QString h)
    {
        hata = std::move(h);
        bitti = true;
        ogeVar = false;
        return false;
    }

    // Indexes the list's text once. The steps that can be repeated are in ilkeGit, so going back
    // to the start does not index it again.
    bool baslat()
    {
        const QByteArray &govde = yuk->m_govde;
        const size_t kapasite = size_t(govde.size() - girdi.bas + QevHttpYuku::dolguBoyutu);
        if (auto e = parser
                         .iterate(simdjson::padded_string_view(govde.constData() + girdi.bas, size_t(girdi.uzunluk),
                                                               kapasite))
                         .get(doc))
            return hataVer(hataMetni("liste okunamadı", e));
        return ilkeGit();
    }

    // Brings the walk to the state before the first element and clears an earlier error. The
    // iterators are fetched anew, since those of the previous pass do not hold after a rewind.
    bool ilkeGit()
    {
        basladi = false;
        bitti = false;
        ogeVar = false;
        sira = -1;
        hata.clear();
        od::json_type t;
        if (auto e = doc.type().get(t))
            return hataVer(hataMetni("liste okunamadı", e));
        if (t != od::json_type::array)
            return hataVer(QStringLiteral("değer bir liste değil"));
        if (auto e = doc.get_array().get(dizi))
            return hataVer(hataMetni("liste okunamadı", e));
        if (auto e = dizi.begin().get(it))
            return hataVer(hataMetni("liste okunamadı", e));
        if (auto e = dizi.end().get(son))
            return hataVer(hataMetni("liste okunamadı", e));
        return true;
    }
};

std::unique_ptr<QevHttpYuku::Imlec> QevHttpYuku::Imlec::ac(std::shared_ptr<const QevHttpYuku> yuk, const Girdi &girdi,
                                                           QString *hata)
{
    auto sonuc = std::unique_ptr<Imlec>(new Imlec());
    sonuc->d = std::make_unique<Ic>();
    Ic &d = *sonuc->d;
    d.yuk = std::move(yuk);
    d.girdi = girdi;
    // An empty entry is refused as well, since no list is shorter than its two brackets.
    if (!d.yuk || girdi.bas < 0 || girdi.uzunluk <= 0 || girdi.bas + girdi.uzunluk > d.yuk->m_govde.size()) {
        if (hata)
            *hata = QStringLiteral("liste yanıtın içinde değil");
        return nullptr;
    }
    if (!d.baslat()) {
        if (hata)
            *hata = d.hata;
        return nullptr;
    }
    return sonuc;
}

QevHttpYuku::Imlec::~Imlec() = default;

// False means the end or an error, so a caller must look at hata() after the loop. Once false it
// stays so until basaDon(), while sira() and tur() keep the values of the last element reached.
bool QevHttpYuku::Imlec::sonraki()
{
    Ic &i = *d;
    if (i.bitti)
        return false;
    if (i.basladi)
        ++i.it; // skips what is left of the element before
    i.basladi = true;
    i.ogeVar = false;
    if (!(i.it != i.son)) {
        i.bitti = true;
        return false;
    }
    // Dereferenced once per step, as the on-demand iterator requires.
    if (auto e = (*i.it).get(i.oge))
        return i.hataVer(hataMetni("liste okunamadı", e));
    od::json_type t;
    if (auto e = i.oge.type().get(t))
        return i.hataVer(hataMetni("liste okunamadı", e));
    i.tur = turOf(t, i.oge);
    i.ogeVar = true;
    ++i.sira;
    return true;
}

qint64 QevHttpYuku::Imlec::sira() const { return d->sira; }
QevHttpYuku::Deger::Tur QevHttpYuku::Imlec::tur() const { return d->tur; }
const QString &QevHttpYuku::Imlec::hata() const { return d->hata; }

bool QevHttpYuku::Imlec::basaDon()
{
    // Rewinding makes the current element and its iterators invalid, so ilkeGit has to follow at
    // once.
    d->doc.rewind();
    return d->ilkeGit();
}

// Reads the current element into the vector, in the order of the reply and with duplicates. On an
// error the vector holds the fields before the broken one. Texts stay valid until the next call,
// which reuses the buffers position by position.
QString QevHttpYuku::Imlec::alanlariOku(std::vector<AlanDegeri> &alanlar)
{
    Ic &i = *d;
    alanlar.clear();
    if (!i.ogeVar)
        return QStringLiteral("okunacak öğe yok");
    i.ogeVar = false; // an element is read once
    od::object o;
    if (auto e = i.oge.get_object().get(o))
        return hataMetni("öğe bir harita değil", e);
    size_t k = 0;
    for (auto alanSonucu : o) {
        od::field f;
        if (auto e = std::move(alanSonucu).get(f))
            return hataMetni("öğe okunamadı", e);
        // Buffers are added up to the widest row met so far and then reused. Growing at the back
        // of a deque leaves the strings already in use, and the views into them, in place.
        if (k >= i.metinler.size()) {
            i.metinler.emplace_back();
            i.anahtarlar.emplace_back();
        }
        AlanDegeri a;
        if (!metinOku(f.key().raw(), &a.ad, &i.anahtarlar[k]))
            return QStringLiteral("öğede geçersiz anahtar");
        if (auto e = degerOku(f.value(), &a.deger, &i.metinler[k]))
            return hataMetni("öğe okunamadı", e);
        alanlar.push_back(a);
        ++k;
    }
    return {};
}

std::optional<qint64> QevHttpYuku::Imlec::denetleVeTamsayiAlan(std::string_view ad, QString *hata)
{
    // A null text output switches off the search for the second field.
    return denetleVeTamsayiAlan(ad, hata, {}, nullptr);
}

// Checks the whole element and picks up one integer and, if asked, one text on the way. nullopt
// with hata untouched means that the element is sound but has no such integer: {"ID":7} gives 7,
// while {"ID":7.5} and {"ID":"7"} give nothing. The first field of a name counts; later ones are
// checked and ignored.
std::optional<qint64> QevHttpYuku::Imlec::denetleVeTamsayiAlan(std::string_view ad, QString *hata,
                                                               std::string_view metinAd,
                                                               std::optional<std::string> *metin)
{
    Ic &i = *d;
    if (metin)
        metin->reset();
    // Starts as found when no text is wanted, so the comparison below is skipped.
    bool metinBulundu = metin == nullptr;
    auto hataVer = [hata](QString h) -> std::optional<qint64> {
        if (hata)
            *hata = std::move(h);
        return std::nullopt;
    };
    if (!i.ogeVar)
        return hataVer(QStringLiteral("okunacak öğe yok"));
    i.ogeVar = false;
    od::object o;
    if (auto e = i.oge.get_object().get(o))
        return hataVer(hataMetni("öğe bir harita değil", e));
    std::optional<qint64> sonuc;
    bool bulundu = false;
    for (auto alanSonucu : o) {
        od::field f;
        if (auto e = std::move(alanSonucu).get(f))
            return hataVer(hataMetni("öğe okunamadı", e));
        std::string_view k;
        if (!metinOku(f.key().raw(), &k, &i.anahtarTamponu))
            return hataVer(QStringLiteral("öğede geçersiz anahtar"));
        od::value &v = f.value();
        if (!metinBulundu && k == metinAd) {
            metinBulundu = true;
            od::json_type t;
            if (auto e = v.type().get(t))
                return hataVer(hataMetni("öğe okunamadı", e));
            if (t == od::json_type::string) {
                od::raw_json_string r;
                if (auto e = v.get_raw_json_string().get(r))
                    return hataVer(hataMetni("öğe okunamadı", e));
                std::string_view gorunum;
                std::string tampon;
                if (!metinOku(r.raw(), &gorunum, &tampon))
                    return hataVer(QStringLiteral("öğede geçersiz metin"));
                *metin = std::string(gorunum);
                // The text has been checked by metinOku and its value consumed, so the general
                // check must not run on it again. A value of another kind falls through to that
                // check.
                continue;
            }
        }
        if (!bulundu && k == ad) {
            bulundu = true;
            od::json_type t;
            if (auto e = v.type().get(t))
                return hataVer(hataMetni("öğe okunamadı", e));
            if (t == od::json_type::number) {
                od::number n;
                if (auto e = v.get_number().get(n))
                    return hataVer(hataMetni("öğe okunamadı", e));
                // A fraction or a number beyond qint64 leaves the result empty without an error.
                if (n.is_int64())
                    sonuc = n.get_int64();
                continue;
            }
        }
        if (auto e = denetle(v))
            return hataVer(hataMetni("öğe okunamadı", e));
    }
    return sonuc;
}

// The quick variant: it stops at the field and leaves the rest of the element unchecked for the
// next sonraki() to skip. Use denetleVeTamsayiAlan where the element has to be valid as a whole.
std::optional<qint64> QevHttpYuku::Imlec::tamsayiAlan(std::string_view ad, QString *hata)
{
    Ic &i = *d;
    if (!i.ogeVar) {
        if (hata)
            *hata = QStringLiteral("okunacak öğe yok");
        return std::nullopt;
    }
    i.ogeVar = false;
    od::object o;
    if (auto e = i.oge.get_object().get(o)) {
        if (hata)
            *hata = hataMetni("öğe bir harita değil", e);
        return std::nullopt;
    }
    std::string anahtarTampon;
    for (auto alanSonucu : o) {
        od::field f;
        if (auto e = std::move(alanSonucu).get(f)) {
            if (hata)
                *hata = hataMetni("öğe okunamadı", e);
            return std::nullopt;
        }
        std::string_view k;
        if (!metinOku(f.key().raw(), &k, &anahtarTampon)) {
            if (hata)
                *hata = QStringLiteral("öğede geçersiz anahtar");
            return std::nullopt;
        }
        if (k != ad)
            continue;
        od::value &v = f.value();
        od::json_type t;
        // A field of another kind ends the search with nullopt and no reason in hata, the same
        // answer as for a missing field; a later field of the same name is not tried.
        if (v.type().get(t) || t != od::json_type::number)
            return std::nullopt;
        od::number n;
        if (v.get_number().get(n) || !n.is_int64())
            return std::nullopt;
        return n.get_int64();
    }
    return std::nullopt;
}
