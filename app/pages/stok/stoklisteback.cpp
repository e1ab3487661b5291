#include "stoklisteback.h"

#include "business/bllresim.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "main/lumarsayfalari.h"
#include "ui/qwekranikonu.h"
#include "ui/qwresim.h"

#include <QHash>
#include <QWidget>
#include <algorithm>

StokListeBack::StokListeBack()
{
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    m_yonetici = QevAlan::tamSayiMetinDahil(personel, "AUTH_ID") == 1;
}

Json StokListeBack::varsayilanFiltre()
{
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
    StokAraEkKosul k;
    const qint64 miktar = QevAlan::tamKismiMetinDahil(filtre, "MIKTAR").value_or(0);
    const qint64 op = QevAlan::tamSayiMetinDahil(filtre, "OPERATOR").value_or(0);
    if (miktar > 0) {
        if (const auto o = karsilastirma(op))
            k.metin += " AND KALAN " + *o + " " + std::to_string(miktar);
    }
    const Json &kategori = QevAlan::deger(filtre, "KATEGORI");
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
    Json l = Json::array();
    l.push_back(giris(-1, Static::getLangData("varsayilan_siralama")));
    static const char *const anahtarlar[] = {"miktar_artan", "miktar_azalan", "adi_a_z", "adi_z_a", "kod_0_9", "kod_9_0"};
    for (int i = 0; i < 6; ++i)
        l.push_back(giris(i + 1, Static::getLangData(anahtarlar[i])));
    l.push_back(giris(7, QStringLiteral("Grup Kodu (a-z)")));
    l.push_back(giris(8, QStringLiteral("Özel Kod (a-z)")));
    for (int i = 2; i <= 5; ++i)
        l.push_back(giris(7 + i, QStringLiteral("Özel Kod (a-z) %1").arg(i)));
    return l;
}

namespace {

const Json &ilkBirim(const Json &girdi)
{
    const Json &detaylar = QevAlan::deger(girdi, "DETAYLAR");
    static const Json yok = Json::object();
    return detaylar.is_array() && !detaylar.empty() ? detaylar.front() : yok;
}

// A text key compared by character code (UTF-8 bytes keep that order); missing is "".
std::string metinAnahtari(const Json &m, const char *anahtar)
{
    const Json &v = QevAlan::deger(m, anahtar);
    return v.is_null() ? std::string() : toStd(QevAlan::duzMetin(v));
}

} // namespace

void StokListeBack::sirala(Json &girdiler, int kod)
{
    if (kod <= 0 || !girdiler.is_array())
        return;
    std::vector<Json> l(std::make_move_iterator(girdiler.begin()), std::make_move_iterator(girdiler.end()));
    auto sayiIle = [&](auto anahtar, bool azalan) {
        std::vector<std::pair<double, size_t>> a;
        for (size_t i = 0; i < l.size(); ++i)
            a.push_back({anahtar(l[i]), i});
        std::stable_sort(a.begin(), a.end(), [azalan](const auto &x, const auto &y) {
            return azalan ? x.first > y.first : x.first < y.first;
        });
        return a;
    };
    auto metinIle = [&](auto anahtar, bool azalan) {
        std::vector<std::pair<std::string, size_t>> a;
        for (size_t i = 0; i < l.size(); ++i)
            a.push_back({anahtar(l[i]), i});
        std::stable_sort(a.begin(), a.end(), [azalan](const auto &x, const auto &y) {
            return azalan ? x.first > y.first : x.first < y.first;
        });
        return a;
    };
    std::vector<size_t> sira;
    auto al = [&](const auto &a) {
        for (const auto &p : a)
            sira.push_back(p.second);
    };
    auto kalan = [](const Json &g) { return QevAlan::ondalikMetinDahil(ilkBirim(g), "KALAN").value_or(0.0); };
    static const char *const birimKolonlari[] = {"STGRPCODE", "SPECODE", "SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5"};
    if (kod == 1 || kod == 2)
        al(sayiIle(kalan, kod == 2));
    else if (kod == 3 || kod == 4)
        al(metinIle([](const Json &g) { return metinAnahtari(g, "NAME"); }, kod == 4));
    else if (kod == 5 || kod == 6)
        al(metinIle([](const Json &g) { return metinAnahtari(g, "CODE"); }, kod == 6));
    else if (kod <= 12)
        al(metinIle([k = birimKolonlari[kod - 7]](const Json &g) { return metinAnahtari(ilkBirim(g), k); }, false));
    else
        al(sayiIle([](const Json &g) { return QevAlan::ondalikMetinDahil(ilkBirim(g), "LOGICALREF").value_or(0.0); },
                   false));
    Json sonuc = Json::array();
    for (size_t i : sira)
        sonuc.push_back(std::move(l[i]));
    girdiler = std::move(sonuc);
}

bool StokListeBack::sayfaVar(const QString &sinif)
{
    const auto &k = LumarSayfalari::kurucular();
    const auto it = k.find(sinif);
    return it != k.end() && bool(it->second);
}

QList<QwSlidableAction> StokListeBack::slidableListAction(int taraf, const Json &girdi) const
{
    auto eylem = [](const char *id, const char *anahtar, const char *ikon, const QColor &renk) {
        // Every row carries these actions: each icon is drawn once.
        static QHash<QString, QIcon> ikonlar;
        const QString ad = QString::fromLatin1(ikon);
        auto it = ikonlar.find(ad);
        if (it == ikonlar.end())
            it = ikonlar.insert(ad, QwEkranIkonu::ikon(ad, Qt::white, 24));
        return QwSlidableAction{QString::fromLatin1(id), Static::getLangData(anahtar), *it, renk};
    };
    QList<QwSlidableAction> l;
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
