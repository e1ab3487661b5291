/*
 * Copies query results into one shared block and gives them out again by row and column name.
 * Reading a statement and converting maps both fill the same layout: distinct column names, then
 * the values row after row, with texts joined in one string and rarer values in a side list. The
 * row accessors find a value by its position in that layout and turn it into JSON or text only
 * when asked. The block is filled before it is handed to the result and is constant from then on,
 * so rows can share it.
 */
#include "tahsilatsatirlari.h"

#include "classes/qevalan.h"

#include <algorithm>
#include <sqlite3.h>

// Even an empty list gets a block, because the row accessors use the pointer without testing it.
TahsilatSatirlari::TahsilatSatirlari() : m_blok(std::make_shared<Blok>()) {}

Json TahsilatSatirlari::Blok::json(const Deger &d) const
{
    switch (d.tur) {
    case Deger::Tur::Tam:
        return d.tam;
    case Deger::Tur::Ondalik:
        return d.ondalik;
    // `yer` is an offset rather than a pointer, so it stays right when the text store grows and
    // moves.
    case Deger::Tur::Metin:
        return std::string(metin.data() + d.yer, d.uzunluk);
    case Deger::Tur::Diger:
        return diger[d.yer];
    default:
        return nullptr;
    }
}

void TahsilatSatirlari::Blok::ekle(Deger &d, const Json &v)
{
    if (v.is_null()) {
        d.tur = Deger::Tur::Bos;
    } else if (v.is_number_integer() && !v.is_number_unsigned()) {
        d.tur = Deger::Tur::Tam;
        d.tam = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        d.tur = Deger::Tur::Ondalik;
        d.ondalik = v.get<double>();
    } else if (v.is_string()) {
        const std::string &t = v.get_ref<const std::string &>();
        d.tur = Deger::Tur::Metin;
        d.yer = metin.size();
        d.uzunluk = std::uint32_t(t.size());
        metin += t;
    } else {
        d.tur = Deger::Tur::Diger;
        d.yer = diger.size();
        diger.push_back(v);
    }
}

const TahsilatSatirlari::Deger *TahsilatSatirlari::Satir::bul(std::string_view sutun) const
{
    const auto &adlar = m_blok->sutunlar;
    const auto it = std::find(adlar.begin(), adlar.end(), sutun);
    if (it == adlar.end())
        return nullptr;
    // Row 2 of a reading with 5 columns has its fourth column at 2 * 5 + 3 = 13. The row number is
    // not checked, so it must be below `size()`.
    return &m_blok->degerler[m_satir * adlar.size() + size_t(it - adlar.begin())];
}

Json TahsilatSatirlari::Satir::operator[](std::string_view sutun) const
{
    const Deger *d = bul(sutun);
    return d ? m_blok->json(*d) : Json();
}

QString TahsilatSatirlari::Satir::metin(std::string_view sutun) const
{
    const Deger *d = bul(sutun);
    // A text goes straight from the store to QString, without a JSON value in between.
    if (d && d->tur == Deger::Tur::Metin)
        return QString::fromUtf8(m_blok->metin.data() + d->yer, qsizetype(d->uzunluk));
    return d ? QevAlan::duzMetin(m_blok->json(*d)) : QString();
}

Json TahsilatSatirlari::Satir::harita() const
{
    const auto &adlar = m_blok->sutunlar;
    Json r = Json::object();
    auto &obj = r.get_ref<Json::object_t &>();
    obj.reserve(adlar.size());
    const Deger *v = m_blok->degerler.data() + m_satir * adlar.size();
    // The column names are already distinct, so each pair can be appended without a search for an
    // equal key. A column stored as null is kept in the map; only a missing one is left out.
    for (size_t i = 0; i < adlar.size(); ++i)
        if (v[i].tur != Deger::Tur::Eksik)
            obj.emplace_back(adlar[i], m_blok->json(v[i]));
    return r;
}

DbResult<TahsilatSatirlari> TahsilatSatirlari::oku(sqlite3_stmt *st, size_t sinir)
{
    using R = DbResult<TahsilatSatirlari>;
    auto blok = std::make_shared<Blok>();
    // Per column, its name's place: of two columns of one name the later value stands
    // at the place of the first, as in a map.
    std::vector<size_t> yer;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char *ad = sqlite3_column_name(st, i);
        const std::string_view a = ad ? ad : "";
        const auto once = std::find(blok->sutunlar.begin(), blok->sutunlar.end(), a);
        yer.push_back(size_t(once - blok->sutunlar.begin()));
        if (once == blok->sutunlar.end())
            blok->sutunlar.emplace_back(a);
    }
    const size_t genislik = blok->sutunlar.size();
    // Room for the expected rows at once (a very large limit grows as rows come).
    const size_t beklenen = std::min<size_t>(sinir, 4096);
    blok->degerler.reserve(beklenen * genislik);
    blok->metin.reserve(beklenen * 256);

    TahsilatSatirlari t;
    // The statement must belong to this connection, since its mutex is what guards the column
    // values below.
    sqlite3_mutex *kilit = sqlite3_db_mutex(QevSqlite::handle());
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            // The reason is taken before the reset, and the rows read so far are dropped: the
            // caller gets all rows or a failure.
            const QString neden = QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), QString::fromUtf8(sqlite3_sql(st)));
            sqlite3_reset(st);
            return R::failure(neden);
        }
        const size_t bas = blok->degerler.size();
        blok->degerler.resize(bas + genislik);
        // The lock once for the row, not once per column call.
        sqlite3_mutex_enter(kilit);
        for (int i = 0; i < n; ++i) {
            Deger &d = blok->degerler[bas + yer[size_t(i)]];
            // The value is an unprotected one, whose accessors take no lock themselves, so it may
            // be used only while the mutex is held.
            sqlite3_value *v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                d.tur = Deger::Tur::Tam;
                d.tam = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                d.tur = Deger::Tur::Ondalik;
                d.ondalik = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT: {
                // The text is asked for before its length: this call may convert the value to
                // UTF-8, and the byte count must be that of the converted text.
                const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                d.tur = Deger::Tur::Metin;
                d.uzunluk = std::uint32_t(sqlite3_value_bytes(v));
                d.yer = blok->metin.size();
                blok->metin.append(p, d.uzunluk);
                break;
            }
            case SQLITE_BLOB: {
                const auto *p = static_cast<const std::uint8_t *>(sqlite3_value_blob(v));
                d.tur = Deger::Tur::Diger;
                d.yer = blok->diger.size();
                blok->diger.push_back(Json::binary(std::vector<std::uint8_t>(p, p + sqlite3_value_bytes(v))));
                break;
            }
            default:
                d.tur = Deger::Tur::Bos;
                break;
            }
        }
        sqlite3_mutex_leave(kilit);
        ++t.m_satirSayisi;
    }
    sqlite3_reset(st);
    t.m_blok = std::move(blok);
    return t;
}

// Two passes: the first gathers the columns, the second fills the values. Maps {a, b} and {b, c}
// give columns a, b, c; in the second row c lands at 1 * 3 + 2 = 5, and place 3 stays marked as
// missing.
TahsilatSatirlari TahsilatSatirlari::haritalardan(const Rows &satirlar)
{
    auto blok = std::make_shared<Blok>();
    for (const Json &s : satirlar)
        if (s.is_object())
            for (const auto &[k, v] : s.get_ref<const Json::object_t &>())
                if (std::find(blok->sutunlar.begin(), blok->sutunlar.end(), k) == blok->sutunlar.end())
                    blok->sutunlar.push_back(k);
    const size_t genislik = blok->sutunlar.size();
    blok->degerler.resize(satirlar.size() * genislik);
    for (size_t r = 0; r < satirlar.size(); ++r) {
        // A row that is no map still counts in `size()`; all its values stay missing, so its map
        // is empty.
        if (!satirlar[r].is_object())
            continue;
        for (const auto &[k, v] : satirlar[r].get_ref<const Json::object_t &>()) {
            const auto it = std::find(blok->sutunlar.begin(), blok->sutunlar.end(), k);
            blok->ekle(blok->degerler[r * genislik + size_t(it - blok->sutunlar.begin())], v);
        }
    }
    TahsilatSatirlari t;
    t.m_blok = std::move(blok);
    t.m_satirSayisi = satirlar.size();
    return t;
}
