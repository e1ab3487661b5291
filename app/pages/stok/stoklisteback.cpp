/*
 * Holds the item list's working parts: the filter turned into SQL conditions, the sort choices,
 * the entries themselves, and the actions, colours and pictures of a row. Entries come either as
 * local rows, which are grouped here, or as ready JSON groups, whose rows are taken out into the
 * same store. In both cases m_satirlar holds the rows, m_sira lists their places group by group,
 * and an entry is a stretch of m_sira given by ilk and adet. Sorting reorders only the entries,
 * and the JSON form is built from them when asked for.
 */
#include "stoklisteback.h"

#include "business/bllresim.h"
#include "classes/qevalan.h"
#include "classes/qevalanokuyucu.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwekranikonu.h"
#include "ui/qwresim.h"

#include <QHash>
#include <QUtf8StringView>
#include <QWidget>
#include <algorithm>

StokListeBack::StokListeBack()
{
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Read once, so the extra actions in slidableListAction follow the person stored when this
    // object was made. Without a stored person the empty object leaves it false.
    m_yonetici = QevAlan::tamSayiMetinDahil(personel, "AUTH_ID") == 1;
}

Json StokListeBack::varsayilanFiltre()
{
    // These are the values for which ekKosullar adds no condition: a quantity of 0, the group
    // "Tümü" and empty codes. A new filter key needs such a neutral value too.
    Json f = Json::object();
    f["MIKTAR"] = 0;
    f["OPERATOR"] = 0;
    f["KATEGORI"] = "Tümü";
    f["YETKI_KOD"] = "";
    f["OZEL_KOD"] = "";
    f["OZEL_KOD2"] = "";
    f["OZEL_KOD3"] = "";
    f["OZEL_KOD4"] = "";
    f["OZEL_KOD5"] = "";
    return f;
}

namespace {

// The comparison of an ESITLIK_TURLERI entry; none for 0 ("Operator Seçiniz") or an id
// that the list lacks. Only these fixed texts ever reach the statement.
std::optional<std::string> karsilastirma(qint64 id)
{
    if (id == 0)
        return std::nullopt;
    const Json &liste = QevAlan::deger(Static::staticListe(), "ESITLIK_TURLERI");
    if (!liste.is_array())
        return std::nullopt;
    static const char *const izinli[] = {">", ">=", "<", "<=", "="};
    // The first entry with the id decides: if its operator is not among the permitted ones the
    // search ends with none, and the quantity is then not filtered.
    for (const Json &e : liste) {
        if (QevAlan::tamSayi(e, "ID") != id)
            continue;
        const std::string op = QevAlan::metin(e, "OPERATOR").value_or("");
        for (const char *i : izinli)
            if (op == i)
                return op;
        return std::nullopt;
    }
    return std::nullopt;
}

std::string referansListesi(const std::vector<qint64> &refler)
{
    // {4, 9} gives "4,9". Being whole numbers, they can stand in the statement itself; callers
    // handle an empty list before they come here.
    std::string s;
    for (size_t i = 0; i < refler.size(); ++i)
        s += (i ? "," : "") + std::to_string(refler[i]);
    return s;
}

// A text of the filter: its value when it is a non-empty text (a number as its digits).
std::optional<std::string> kod(const Json &filtre, const char *anahtar)
{
    const Json &v = QevAlan::deger(filtre, anahtar);
    if (v.is_null())
        return std::nullopt;
    const std::string s = toStd(QevAlan::duzMetin(v));
    if (s.empty())
        return std::nullopt;
    return s;
}

} // namespace

StokAraEkKosul StokListeBack::ekKosullar(const Json &filtre, const std::vector<qint64> &haricUrunler,
                                         const std::optional<std::vector<qint64>> &urunIDList)
{
    // Each piece begins with " AND ", so the text must follow an existing condition. Values are
    // bound by position, so every "?" has to be added together with its value: group "A" and
    // OZEL_KOD2 "X" give " AND STGRPCODE = ? AND SPECODE2 = ?" with the values A, X.
    StokAraEkKosul k;
    const qint64 miktar = QevAlan::tamKismiMetinDahil(filtre, "MIKTAR").value_or(0);
    const qint64 op = QevAlan::tamSayiMetinDahil(filtre, "OPERATOR").value_or(0);
    // A quantity of 0 or less switches this condition off, whatever the operator. With 10 and ">="
    // the text is " AND KALAN >= 10".
    if (miktar > 0) {
        if (const auto o = karsilastirma(op))
            k.metin += " AND KALAN " + *o + " " + std::to_string(miktar);
    }
    const Json &kategori = QevAlan::deger(filtre, "KATEGORI");
    // Unlike the codes below, an empty group text does filter: it asks for rows whose STGRPCODE is
    // empty. Only null and "Tümü" leave the group open.
    if (!kategori.is_null() && QevAlan::duzMetin(kategori) != QStringLiteral("Tümü")) {
        k.metin += " AND STGRPCODE = ?";
        k.degerler.push_back(toStd(QevAlan::duzMetin(kategori)));
    }
    static const std::pair<const char *, const char *> kodlar[] = {{"OZEL_KOD", "SPECODE"},   {"OZEL_KOD2", "SPECODE2"},
                                                                   {"OZEL_KOD3", "SPECODE3"}, {"OZEL_KOD4", "SPECODE4"},
                                                                   {"OZEL_KOD5", "SPECODE5"}, {"YETKI_KOD", "CYPHCODE"}};
    for (const auto &[anahtar, kolon] : kodlar) {
        if (const auto deger = kod(filtre, anahtar)) {
            k.metin += std::string(" AND ") + kolon + " = ?";
            k.degerler.push_back(*deger);
        }
    }
    if (!haricUrunler.empty())
        k.metin += " AND LOGICALREF NOT IN (" + referansListesi(haricUrunler) + ")";
    // Without a list there is no limit at all, which is not the same as an empty list.
    if (urunIDList) {
        // A category without items lists nothing.
        if (urunIDList->empty())
            k.metin += " AND 1 = 0";
        else
            k.metin += " AND LOGICALREF IN (" + referansListesi(*urunIDList) + ")";
    }
    return k;
}

Json StokListeBack::siralamaListesi()
{
    auto giris = [](int id, const QString &adi) {
        Json e = Json::object();
        e["ID"] = id;
        e["ADI"] = toStd(adi);
        return e;
    };
    // The ids are the codes that sirala understands, so the two must change together: 1 and 2 sort
    // by quantity, 3 and 4 by name, 5 and 6 by code, 7 by group and 8 to 12 by the special codes.
    // The -1 of the default entry makes sirala return at once.
    Json l = Json::array();
    l.push_back(giris(-1, Static::getLangData("varsayilan_siralama")));
    static const char *const anahtarlar[] = {"miktar_artan", "miktar_azalan", "adi_a_z", "adi_z_a", "kod_0_9", "kod_9_0"};
    for (int i = 0; i < 6; ++i)
        l.push_back(giris(i + 1, Static::getLangData(anahtarlar[i])));
    l.push_back(giris(7, QStringLiteral("Grup Kodu (a-z)")));
    l.push_back(giris(8, QStringLiteral("Özel Kod (a-z)")));
    // Special codes 2 to 5 get the ids 9 to 12.
    for (int i = 2; i <= 5; ++i)
        l.push_back(giris(7 + i, QStringLiteral("Özel Kod (a-z) %1").arg(i)));
    return l;
}

namespace {

const Json &ilkBirim(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    // Static, because a reference to it is returned; a reading of any column of it finds nothing,
    // like a row that lacks the column.
    static const Json yok = Json::object();
    return detaylar.is_array() && !detaylar.empty() ? detaylar.front() : yok;
}

// A text key compared by character code: the text's own UTF-8 bytes when they read back
// as they are (the bytes keep the characters' order), else the text as the list shows it,
// written into `kopya`; missing is "".
std::string_view metinAnahtari(const Json &v, std::string &kopya)
{
    if (v.is_null())
        return {};
    if (v.is_string()) {
        // The view returned for such a text points into v itself, so v must neither move nor
        // change while the key is in use.
        const std::string &s = v.get_ref<const std::string &>();
        // A leading byte-order mark is dropped when the text is read.
        const bool bom = s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0;
        if (!bom && QUtf8StringView(s.data(), qsizetype(s.size())).isValidUtf8())
            return s;
    }
    // Here the view points into kopya, which the caller has to keep in place for as long as the
    // key.
    kopya = toStd(QevAlan::duzMetin(v));
    return kopya;
}

} // namespace

// ---- The entries ---------------------------------------------------------------------------

void StokListeGirdileri::koy(Rows &&satirlar)
{
    // Grouped as the view groups: the entries only say where their rows are.
    const BllViewStokKarti::Gruplama gr = BllViewStokKarti::grupla(satirlar);
    // The grouping had to be taken from satirlar first, as the rows are moved away just below.
    // This call also leaves the entry list empty, so the resize makes fresh entries.
    eskiyeAl();
    m_satirlar = std::move(satirlar);
    const size_t n = m_satirlar.size();
    m_girdiler.resize(gr.grupSayisi);
    // The rows are sorted into their groups by counting. For rows of the groups 0, 1, 0 the counts
    // are 2 and 1, the starts 0 and 2, and m_sira becomes {0, 2, 1}: rows 0 and 2, then row 1.
    // Rows of one group keep their order.
    for (size_t i = 0; i < n; ++i)
        ++m_girdiler[gr.grup[i]].adet;
    uint32_t yer = 0;
    for (Girdi &g : m_girdiler) {
        g.yerel = true;
        g.ilk = yer;
        yer += g.adet;
        // The count is set back to serve as the write position in the last loop, which brings it
        // up to its full value again.
        g.adet = 0;
    }
    m_sira.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        Girdi &g = m_girdiler[gr.grup[i]];
        m_sira[g.ilk + g.adet++] = uint32_t(i);
    }
}

void StokListeGirdileri::koy(Json gruplar)
{
    eskiyeAl();
    gruplariEkle(std::move(gruplar));
}

void StokListeGirdileri::eskiyeAl()
{
    degisti();
    // The former content is moved aside, not destroyed, so replacing a long list costs little
    // here; it is freed by birak or when the next replacement overwrites it. The clearing that
    // follows is needed because a moved-from container has no promised content.
    m_eski = Eski{std::move(m_satirlar), std::move(m_girdiler), std::move(m_json)};
    m_satirlar.clear();
    m_girdiler.clear();
    m_sira.clear();
    m_json = Json();
}

void StokListeGirdileri::birak() { m_eski = Eski{}; }

void StokListeGirdileri::ekle(Json gruplar) { gruplariEkle(std::move(gruplar)); }

// Adds the groups behind the entries already there, so ekle can extend the list, while koy empties
// it first. The rows are moved out of the groups given.
void StokListeGirdileri::gruplariEkle(Json &&gruplar)
{
    degisti();
    if (!gruplar.is_array())
        return;
    for (Json &grup : gruplar) {
        Girdi e;
        // The entry's stretch starts at the present end of m_sira: with 3 rows stored, a group of
        // two gets ilk 3 and adet 2. Its rows must therefore be added in one run.
        e.ilk = uint32_t(m_sira.size());
        // A group that is no object, or has no list of rows, still becomes an entry, only one
        // without rows.
        if (grup.is_object()) {
            const auto it = grup.find("DETAYLAR");
            if (it != grup.end() && it->is_array()) {
                for (Json &satir : *it) {
                    m_sira.push_back(uint32_t(m_satirlar.size()));
                    m_satirlar.push_back(std::move(satir));
                    ++e.adet;
                }
                // The key keeps its place in the map for the rows to come back to.
                *it = nullptr;
                // Tells a group with an empty list of rows from one that had no such list, so
                // girdi gives back the same shape.
                e.detayli = true;
            }
        }
        // Moved only now, since the rows had to be taken out of it first.
        e.baslik = std::move(grup);
        m_girdiler.push_back(std::move(e));
    }
}

const Json &StokListeGirdileri::ilkBirim(size_t i) const
{
    static const Json yok = Json::object();
    return m_girdiler[i].adet > 0 ? birim(i, 0) : yok;
}

const Json &StokListeGirdileri::alan(size_t i, std::string_view anahtar) const
{
    const Girdi &g = m_girdiler[i];
    // Ready groups keep their own heading. A local entry stores none, so its fields are answered
    // from its first row, SECILI reads as false, and any other key as null.
    if (!g.yerel)
        return QevAlan::deger(g.baslik, anahtar);
    static const Json secili = false;
    static const Json yok;
    if (anahtar == "SECILI")
        return secili;
    if (anahtar == "LOGICALREF" || anahtar == "NAME" || anahtar == "CODE")
        return QevAlan::deger(ilkBirim(i), anahtar);
    return yok;
}

Json StokListeGirdileri::girdi(size_t i) const
{
    const Girdi &g = m_girdiler[i];
    // The rows are copied, so the result stays valid when the entries change later.
    Json detaylar = Json::array();
    auto &d = detaylar.get_ref<Json::array_t &>();
    d.reserve(g.adet);
    for (size_t k = 0; k < g.adet; ++k)
        d.push_back(birim(i, k));
    if (!g.yerel) {
        Json m = g.baslik;
        if (g.detayli)
            m["DETAYLAR"] = std::move(detaylar);
        return m;
    }
    // A local entry's heading is made from its first row each time, as none is stored for it.
    Json m = BllViewStokKarti::grupBasligi(ilkBirim(i));
    m["DETAYLAR"] = std::move(detaylar);
    return m;
}

const Json &StokListeGirdileri::json() const
{
    // Building the whole list copies every row, so it is done on the first request and reused
    // while the flag holds. The reference returned is to the member, so a caller that needs the
    // list beyond the next change must copy it.
    if (!m_jsonGecerli) {
        Json l = Json::array();
        auto &a = l.get_ref<Json::array_t &>();
        a.reserve(m_girdiler.size());
        for (size_t i = 0; i < m_girdiler.size(); ++i)
            a.push_back(girdi(i));
        m_json = std::move(l);
        m_jsonGecerli = true;
    }
    return m_json;
}

void StokListeGirdileri::sirala(int kod)
{
    // The entries then stay in the order they have, whatever an earlier sort made of it.
    if (kod <= 0)
        return;
    degisti();
    const size_t n = m_girdiler.size();
    // Only this list of places is sorted at first; the entries are moved once, at the end. The
    // keys may point into the entries' own texts, so those must not move before the sorting is
    // over.
    std::vector<uint32_t> sira(n);
    for (size_t i = 0; i < n; ++i)
        sira[i] = uint32_t(i);
    auto sayiIle = [&](auto anahtar, bool azalan) {
        // Each key is worked out once, not at every comparison. The comparison is strict in both
        // directions, so entries with equal numbers keep their order when sorting downwards too.
        std::vector<double> k(n);
        for (size_t i = 0; i < n; ++i)
            k[i] = anahtar(i);
        std::stable_sort(sira.begin(), sira.end(),
                         [&](uint32_t x, uint32_t y) { return azalan ? k[x] > k[y] : k[x] < k[y]; });
    };
    auto metinIle = [&](auto deger, bool azalan) {
        // Each key beside its place: equal keys keep their order by the place, as a stable
        // sort keeps it, without a look-up of the keys at every comparison.
        std::vector<std::pair<std::string_view, uint32_t>> k(n);
        // Made at full size up front: a vector that grew would move its strings and leave the
        // views in k pointing at the old places.
        std::vector<std::string> kopyalar(n);
        for (size_t i = 0; i < n; ++i)
            k[i] = {metinAnahtari(deger(i), kopyalar[i]), uint32_t(i)};
        // Only the key's comparison is turned round for a descending sort, not that of the place:
        // the keys b, a, b give the places 0, 2, 1.
        std::sort(k.begin(), k.end(), [azalan](const auto &x, const auto &y) {
            const int c = x.first.compare(y.first);
            return c != 0 ? (azalan ? c > 0 : c < 0) : x.second < y.second;
        });
        for (size_t i = 0; i < n; ++i)
            sira[i] = k[i].second;
    };
    auto birimDegeri = [this](const char *anahtar) {
        // A missing number counts as 0, and so does an entry without rows.
        return [this, anahtar](size_t i) { return QevAlan::ondalikMetinDahil(ilkBirim(i), anahtar).value_or(0.0); };
    };
    static const char *const birimKolonlari[] = {"STGRPCODE", "SPECODE", "SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5"};
    if (kod == 1 || kod == 2)
        sayiIle(birimDegeri("KALAN"), kod == 2);
    else if (kod >= 3 && kod <= 6) {
        // The name or code of a searched entry is its first row's.
        const char *ad = kod <= 4 ? "NAME" : "CODE";
        QevAlanOkuyucu a{std::string(ad)};
        metinIle([&](size_t i) -> const Json & { return m_girdiler[i].yerel ? a.oku(ilkBirim(i)) : alan(i, ad); },
                 kod == 4 || kod == 6);
    } else if (kod <= 12) {
        // The codes 7 to 12 pick a column by kod - 7: 7 is STGRPCODE, 8 is SPECODE and 12 is
        // SPECODE5. Anything above 12 falls to the last branch, which sorts by LOGICALREF upwards.
        QevAlanOkuyucu a{std::string(birimKolonlari[kod - 7])};
        metinIle([&](size_t i) -> const Json & { return a.oku(ilkBirim(i)); }, false);
    } else
        sayiIle(birimDegeri("LOGICALREF"), false);
    // Each entry carries its own start and count, so the entries can change places while m_sira
    // and m_satirlar stay untouched.
    std::vector<Girdi> sirali;
    sirali.reserve(n);
    for (uint32_t i : sira)
        sirali.push_back(std::move(m_girdiler[i]));
    m_girdiler = std::move(sirali);
}

bool StokListeBack::sayfaVar(const QString &sinif)
{
    const auto &k = QwSayfaTablosu::kurucular();
    const auto it = k.find(sinif);
    // A name registered with an empty builder counts as absent, so no action is offered for a page
    // that could not be made.
    return it != k.end() && bool(it->second);
}

QList<QwSlidableAction> StokListeBack::slidableListAction(int taraf, const Json &girdi) const
{
    auto eylem = [](const char *id, const char *anahtar, const char *ikon, const QColor &renk) {
        // Every row carries these actions: each icon is drawn once.
        static QHash<QString, QIcon> ikonlar;
        const QString ad = QString::fromLatin1(ikon);
        // The name alone is key enough, since all icons are drawn in white at one size; the colour
        // belongs to the action, not to the icon.
        auto it = ikonlar.find(ad);
        if (it == ikonlar.end())
            it = ikonlar.insert(ad, QwEkranIkonu::ikon(ad, Qt::white, 24));
        return QwSlidableAction{QString::fromLatin1(id), Static::getLangData(anahtar), *it, renk};
    };
    QList<QwSlidableAction> l;
    // Side 1 carries the main actions. Any other value gets the edit action at most, and only with
    // the right to update items and the page for it.
    if (taraf != 1) {
        if (QevAlan::tamSayiMetinDahil(Yetki::ekleGuncelleYetkiAyarlari(), "MalzemeGuncelle") == 1 &&
            sayfaVar(QStringLiteral("StokEkleGuncellePage")))
            l << eylem("btnDuzenle", "duzenle", "edit", QColor(0xFF, 0x98, 0x00));
        return l;
    }
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    if (sayfaVar(QStringLiteral("StokFiyatListesiPage")))
        l << eylem("btnFiyatlar", "fiyatlar", "money", ana);
    if (sayfaVar(QStringLiteral("StokDetayPage")))
        l << eylem("btnDetay", "Detay", "info", QColor(0x9C, 0x27, 0xB0));
    if (m_yonetici) {
        if (sayfaVar(QStringLiteral("StokRaporlariPage")))
            l << eylem("btnHareketler", "Hareketler", "bar_chart", QColor(0xFF, 0xEB, 0x3B));
        if (sayfaVar(QStringLiteral("MalzemeDurumPage")))
            l << eylem("btnMalzemeDurum", "malzeme_durum", "pie_chart", QColor(0xF4, 0x43, 0x36));
    }
    // The serial and variant actions look at the first row only; an entry without rows reads as 0
    // in both columns and gets neither.
    const Json &birim = ilkBirim(girdi);
    if (QevAlan::tamKismiMetinDahil(birim, "TRACKTYPE").value_or(0) != 0 && BllViewStokKarti::seriLotListePageKurucu())
        l << eylem("btnSeriLot", "seri_lot", "receipt", QColor(0xF4, 0x43, 0x36));
    if (QevAlan::tamKismiMetinDahil(birim, "CANCONFIGURE").value_or(0) != 0 &&
        BllViewStokKarti::bulunanSeriLotVaryantListesiPageKurucu())
        l << eylem("btnVaryant", "Varyant", "group_work", QColor(0xFF, 0x98, 0x00));
    return l;
}

QColor StokListeBack::renkGetir(int index)
{
    // The colours repeat every three rows: index 0 takes the theme colour, 1 orange, 2 green, and
    // 4 is orange again. A negative index never matches a case and takes the theme colour.
    switch (index % 3) {
    case 1:
        return QColor(0xFF, 0x98, 0x00);
    case 2:
        return QColor(0x4C, 0xAF, 0x50);
    default:
        return QColor::fromRgba(Static::renkGetir().value);
    }
}

QPixmap StokListeBack::resimGetir(const Json &stokRef, QObject *baglam, std::function<void()> yuklendi)
{
    return QwResim::cizimIcin(BllResim::resimAdresi(stokRef, 1), 200, baglam, std::move(yuklendi));
}
