#include "bllviewstokkarti.h"

#include "classes/qevalan.h"
#include "classes/qevascii.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"
#include "classes/yetki.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "viewolustur.h"

#include <QDebug>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sqlite3.h>

BllViewStokKarti::BllViewStokKarti() : BaseRepository("VW_ITEMS") {}

std::string BllViewStokKarti::viewSql()
{
    // The stock is converted in real arithmetic: with whole-number factors an integer
    // division would turn a box of 12 holding 6 pieces into 0.
    const std::string yok = std::string("'") + resimYok() + "'";
    return "CREATE VIEW IF NOT EXISTS VW_ITEMS AS SELECT "
           "SK.PK_ID, SK.LOGICALREF, SK.CODE, SK.NAME, SK.NAME2, SK.NAME3, SK.CYPHCODE, "
           "IFNULL(CAST(SKB.CONVFACT1 AS REAL) / SKB.CONVFACT2 * SK.KALAN, 0.0) AS KALAN, "
           "IFNULL(CAST(SKB.CONVFACT1 AS REAL) / SKB.CONVFACT2 * SK.CIKIS, 0.0) AS CIKIS, "
           "SK.UNITSETREF, SK.VAT, SK.CARDTYPE, SK.SPECODE, SK.SPECODE2, SK.SPECODE3, SK.SPECODE4, "
           "SK.SPECODE5, SK.STGRPCODE, SK.TRACKTYPE, SK.PAYMENTREF, SK.CANCONFIGURE, SK.B2CCODE, SK.ADDTAXREF, "
           "IFNULL(SK.GIRIS, 0.0) AS GIRIS, "
           "0 AS HIZLI_MIKTAR, "
           "IFNULL(IMG.IMAGE_PATH, " + yok + ") AS RESIM, "
           "IFNULL(IMG.IMAGE_URL, " + yok + ") AS RESIM_URL, "
           "SKB.LOGICALREF AS ITEMUNIT_LOGICALREF, "
           "SKB.UNITLINEREF, SKB.UNIT_BARCODE, SKB.WIDTH, SKB.LENGTH, SKB.HEIGHT, SKB.AREA, SKB.VOLUME_, "
           "SKB.WEIGHT, SKB.GROSSVOLUME, SKB.GROSSWEIGHT, "
           "SKB.CONVFACT1 AS ITEMUNIT_CONVFACT1, SKB.CONVFACT2 AS ITEMUNIT_CONVFACT2, "
           "MBD.CODE AS UNITLINE_CODE, MBD.NAME AS UNITLINE_NAME, MBD.MAINUNIT "
           "FROM M_ITEMS SK "
           "LEFT OUTER JOIN M_IMAGE IMG ON IMG.IMAGE_TYPE = 1 AND IMG.SOURCE_REF = SK.LOGICALREF "
           "AND IMG.DEFAULT_IMAGE = 1 "
           "INNER JOIN M_ITEM_UNIT SKB ON SK.LOGICALREF = SKB.ITEMREF "
           "INNER JOIN M_UNITSETL MBD ON SKB.UNITLINEREF = MBD.LOGICALREF";
}

QCoro::Task<bool> BllViewStokKarti::createStokKartiView(bool dropFirst)
{
    co_return ViewOlustur::olustur(tableName(), viewSql(), dropFirst);
}

namespace {

// A reference of a picked serial or lot line: the whole part of its number or text; -1
// when it has none.
int referans(const Json &hit, const char *key) { return int(QevAlan::tamKismiMetinDahil(hit, key).value_or(-1)); }

// A reference or number of a row as text ("12" for 12 and for 12.0); `yoksa` for null,
// a missing key or anything that is no number or text.
QString sayiMetni(const Json &value, const QString &yoksa)
{
    if (const auto n = QevAlan::tamSayi(value))
        return QString::number(*n);
    if (const auto d = QevAlan::ondalik(value))
        return QString::number(*d);
    if (const auto s = QevAlan::metin(value))
        return toQString(*s);
    return yoksa;
}

BllViewStokKarti::AramaParametreKurucu &stokAramaParametreKurucu()
{
    static BllViewStokKarti::AramaParametreKurucu k;
    return k;
}
BllViewStokKarti::SeriLotListePageKurucu &seriLotKurucu()
{
    static BllViewStokKarti::SeriLotListePageKurucu k;
    return k;
}
BllViewStokKarti::VaryantListePageKurucu &varyantKurucu()
{
    static BllViewStokKarti::VaryantListePageKurucu k;
    return k;
}
BllViewStokKarti::UrunEklemeOnayPageKurucu &urunEklemeOnayKurucu()
{
    static BllViewStokKarti::UrunEklemeOnayPageKurucu k;
    return k;
}

// The form fields of the requests are made outside the coroutines (g++ 12 cannot keep a
// braced list in a coroutine frame).
Json onlineAlanlar(const QString &aranan, const QString &kategori, int kategoriId, bool plu, int stokID,
                   const Json &personel)
{
    Json f = Json::object();
    f["p_type"] = "2";
    f["aranan"] = toStd(aranan);
    f["skip"] = "0";
    f["take"] = std::to_string(BaseRepository::listAmountSetting());
    f["cari_kod"] = "";
    f["cari_grup_kod"] = "";
    f["yetki_kodu"] = QevAlan::metin(personel, "CYPHCODE").value_or("");
    f["depoNr"] = toStd(sayiMetni(QevAlan::deger(personel, "WAREHOUSE_REF"), QStringLiteral("0")));
    f["kategori"] = kategori == QStringLiteral("Tümü") ? std::string() : toStd(kategori);
    f["tur"] = plu ? "PLU" : "";
    f["stok_id"] = std::to_string(stokID);
    f["kategoriID"] = std::to_string(kategoriId);
    f["anaBirim"] = QevAlan::sistemAyariAcik("SADECE_ANA_BIRIM_GELSIN") ? "1" : "0";
    return f;
}

Json aramaAlanlari(const QString &aranan, const QString &depoNr)
{
    Json f = Json::object();
    f["aranan"] = toStd(aranan);
    f["depoNr"] = toStd(depoNr);
    return f;
}

Json varyantIdAlanlari(const QString &depoNr, qint64 varyantId)
{
    Json f = Json::object();
    f["aranan"] = "";
    f["depoNr"] = toStd(depoNr);
    f["varyantID"] = std::to_string(varyantId);
    return f;
}

Json agirlikSatiri(const Json &row, double miktar)
{
    const Json ad = QevAlan::deger(row, "NAME");
    const Json birim = QevAlan::deger(row, "UNITLINE_NAME");
    const Json agirlik = QevAlan::deger(row, "WEIGHT");
    Json e = Json::object();
    e["urunAdi"] = ad.is_string() ? ad : Json("");
    e["birimAdi"] = birim.is_string() ? birim : Json("");
    // -1 marks a line without a quantity: it weighs nothing rather than taking its unit's
    // weight off the total.
    const double adet = miktar == -1 ? 0.0 : miktar;
    e["agirlik"] = (agirlik.is_number() ? agirlik.get<double>() : 0.0) * adet;
    return e;
}

Json agirlikSonucu(const Json &satirlar)
{
    Json gruplar = Json::array();
    for (const Json &s : satirlar) {
        const std::string birim = s["birimAdi"].get<std::string>();
        auto it = std::find_if(gruplar.begin(), gruplar.end(),
                               [&](const Json &g) { return g["birimAdi"].get<std::string>() == birim; });
        if (it == gruplar.end())
            gruplar.push_back(Json{{"birimAdi", birim}, {"agirlik", s["agirlik"].get<double>()}});
        else
            (*it)["agirlik"] = (*it)["agirlik"].get<double>() + s["agirlik"].get<double>();
    }
    Json sonuc = Json::object();
    sonuc["stokAgirliklari"] = satirlar;
    sonuc["stokAgirliklariBirimGrup"] = std::move(gruplar);
    return sonuc;
}

Json bulunanlar(const Json &stok, const Json &varyant, const Json &seriLot)
{
    Json r = Json::object();
    r["stok"] = stok;
    r["varyant"] = varyant;
    r["seriLot"] = seriLot;
    return r;
}

// The hits that a pick page hands back: its list, or a map's list under `key`; anything
// else is no pick.
Json secilenler(const Json &donen, const char *key)
{
    if (key) {
        const Json liste = QevAlan::deger(donen, key);
        return liste.is_array() ? liste : Json::array();
    }
    return donen.is_array() ? donen : Json::array();
}

} // namespace

// ---- Local search ------------------------------------------------------------------------

Json BllViewStokKarti::varsayilanAramaParametreleri()
{
    Json j = Json::object();
    j["ADI"] = true;
    j["BARKOD"] = true;
    j["KODU"] = true;
    j["MIKTAR_KATSAYI"] = false;
    j["SERI_VARYANT_ARAMA"] = false;
    return j;
}

// A further condition: fixed SQL with its values bound. A literal inside it, or marks
// that its values do not fill, would put a value into the text (or leave one unbound).
QString StokAraEkKosul::hata(bool andIleBaslar) const
{
    const std::string &ek = metin;
    if (!ek.empty()) {
        if (andIleBaslar
            && !QString::fromStdString(ek.substr(0, 5)).startsWith(QStringLiteral(" AND "), Qt::CaseInsensitive))
            return QStringLiteral("the further condition of the search must begin with \" AND \"");
        if (ek.find_first_of("';") != std::string::npos || ek.find("--") != std::string::npos)
            return QStringLiteral("the further condition of the search holds a literal");
    }
    if (size_t(std::count(ek.begin(), ek.end(), '?')) != degerler.size())
        return QStringLiteral("the further condition of the search has %1 marks for %2 values")
            .arg(std::count(ek.begin(), ek.end(), '?'))
            .arg(degerler.size());
    return {};
}

std::string BllViewStokKarti::katla(const std::string &kolon)
{
    // Innermost first: İ Ö Ç I Ğ Ü Ş, the same seven letters that Ortak::trLowerCase lowers.
    static const char *const harfler[][2] = {{"İ", "i"}, {"Ö", "ö"}, {"Ç", "ç"}, {"I", "ı"},
                                             {"Ğ", "ğ"}, {"Ü", "ü"}, {"Ş", "ş"}};
    std::string s = kolon;
    for (const auto &h : harfler)
        s = "REPLACE(" + s + ",'" + h[0] + "','" + h[1] + "')";
    return s;
}

namespace {

QString ekKosulHatasi(const StokAraEkKosul &ekKosul) { return ekKosul.hata(); }

// How many candidates of the trigram indexes are checked one by one; with more the text
// is common and the walk in code order finds its rows sooner.
int &siraliSinirDizin()
{
    static int n = 2000;
    return n;
}

// The own-stock and main-unit restrictions that follow the further condition.
std::string kisitlar(int tur, bool iade)
{
    std::string sql;
    if (tur > 1 && !iade) {
        const Json malzemeYetki = Yetki::kayitliBolum("MALZEME_YETKI");
        const Json kendi = QevAlan::deger(malzemeYetki, "SADECE_KENDI_STOKLARINI_GOREBILSIN");
        if (kendi.is_number() && kendi.get<double>() == 1)
            sql += " AND (CIKIS > 0 OR CARDTYPE == 3) ";
    }
    if (QevAlan::sistemAyariAcik("SADECE_ANA_BIRIM_GELSIN"))
        sql += " AND MAINUNIT==1 ";
    return sql;
}

// Whether an OR may stand outside every parenthesis of the text (the text holds no
// literal: the further condition refuses them). Quoted names and comments could hide a
// parenthesis: such a text counts as having one.
bool ustDuzeydeVeya(const std::string &sql)
{
    if (sql.find_first_of("\"`[") != std::string::npos || sql.find("/*") != std::string::npos)
        return true;
    int derinlik = 0;
    std::string kelime;
    auto bitir = [&] {
        const bool veya = derinlik == 0 && kelime.size() == 2 && (kelime[0] == 'O' || kelime[0] == 'o') &&
                          (kelime[1] == 'R' || kelime[1] == 'r');
        kelime.clear();
        return veya;
    };
    for (const char c : sql) {
        const auto u = static_cast<unsigned char>(c);
        if (Ascii::isAlnum(c) || c == '_' || u >= 0x80) {
            kelime += c;
            continue;
        }
        if (bitir())
            return true;
        if (c == '(')
            ++derinlik;
        else if (c == ')')
            --derinlik;
    }
    return bitir();
}

} // namespace

DbResult<std::pair<std::string, DbParams>> BllViewStokKarti::stokAraSorgusu(const QString &aranan,
                                                                            const StokAraEkKosul &ekKosul, int tur,
                                                                            const StokAraSecenekleri &secenekler) const
{
    using R = DbResult<std::pair<std::string, DbParams>>;
    if (const QString hata = ekKosulHatasi(ekKosul); !hata.isEmpty())
        return R::failure(hata);
    const std::string &ek = ekKosul.metin;

    const Json desen = "%" + toStd(Ortak::trLowerCase(aranan)) + "%";
    const Json hamDesen = "%" + toStd(aranan) + "%";

    std::vector<std::string> kosullar;
    DbParams params;
    if (secenekler.aramaParametreleri) {
        const Json &p = *secenekler.aramaParametreleri;
        if (QevAlan::bayrak(p, "ADI").value_or(false)) {
            kosullar.push_back(katla("NAME") + " LIKE ?");
            params.push_back(desen);
        }
        if (QevAlan::bayrak(p, "BARKOD").value_or(false)) {
            kosullar.push_back("UNIT_BARCODE LIKE ?");
            params.push_back(hamDesen);
        }
        if (QevAlan::bayrak(p, "KODU").value_or(false)) {
            kosullar.push_back(katla("CODE") + " LIKE ?");
            params.push_back(desen);
        }
    }
    std::string sql;
    if (!kosullar.empty()) {
        sql = "(";
        for (size_t i = 0; i < kosullar.size(); ++i)
            sql += (i ? " OR " : "") + kosullar[i];
        sql += ")";
    } else {
        sql = "((" + katla("NAME") + " LIKE ?) OR (" + katla("NAME2") + " LIKE ?) OR " + katla("CODE") +
              " LIKE ? OR UNIT_BARCODE LIKE ?)";
        params = {desen, desen, desen, hamDesen};
    }

    sql += ek;
    params.insert(params.end(), ekKosul.degerler.begin(), ekKosul.degerler.end());
    sql += kisitlar(tur, secenekler.iade);
    sql += " ORDER BY CODE LIMIT " + std::to_string(rowLimit());
    return std::make_pair(std::move(sql), std::move(params));
}

DbResult<BllViewStokKarti::StokAraSorgulari> BllViewStokKarti::stokAraKatliSorgulari(
    const QString &aranan, const StokAraEkKosul &ekKosul, int tur, const StokAraSecenekleri &secenekler) const
{
    using R = DbResult<StokAraSorgulari>;
    if (const QString hata = ekKosulHatasi(ekKosul); !hata.isEmpty())
        return R::failure(hata);
    const std::string &ek = ekKosul.metin;

    const Json desen = "%" + toStd(Ortak::trLowerCase(aranan)) + "%";
    const Json hamDesen = "%" + toStd(aranan) + "%";

    // The same conditions as the view's search, in the same order, on the folded copy.
    struct Terim
    {
        std::string sql;
        Json deger;
        bool birim; // a condition on the unit row, not on the item
    };
    std::vector<Terim> terimler;
    bool dortKolon = true;
    if (secenekler.aramaParametreleri) {
        const Json &p = *secenekler.aramaParametreleri;
        if (QevAlan::bayrak(p, "ADI").value_or(false))
            terimler.push_back({"A.NAME_K LIKE ?", desen, false});
        if (QevAlan::bayrak(p, "BARKOD").value_or(false))
            terimler.push_back({"V.UNIT_BARCODE LIKE ?", hamDesen, true});
        if (QevAlan::bayrak(p, "KODU").value_or(false))
            terimler.push_back({"A.CODE_K LIKE ?", desen, false});
        dortKolon = terimler.empty();
    }
    std::string alanKosulu;
    if (!dortKolon) {
        alanKosulu = "(";
        for (size_t i = 0; i < terimler.size(); ++i)
            alanKosulu += (i ? " OR " : "") + terimler[i].sql;
        alanKosulu += ")";
    } else {
        terimler = {{"A.NAME_K LIKE ?", desen, false},
                    {"A.NAME2_K LIKE ?", desen, false},
                    {"A.CODE_K LIKE ?", desen, false},
                    {"V.UNIT_BARCODE LIKE ?", hamDesen, true}};
        alanKosulu = "((A.NAME_K LIKE ?) OR (A.NAME2_K LIKE ?) OR A.CODE_K LIKE ? OR V.UNIT_BARCODE LIKE ?)";
    }
    DbParams alanDegerleri;
    for (const Terim &t : terimler)
        alanDegerleri.push_back(t.deger);

    const std::string kisit = kisitlar(tur, secenekler.iade);
    const std::string kaynak = std::string("SELECT V.* FROM VW_ITEMS V JOIN ") + StokAramaTablosu::tablo +
                               " A ON A.SK_PK_ID = V.PK_ID WHERE ";
    const std::string limit = " LIMIT " + std::to_string(rowLimit());

    StokAraSorgulari s;
    s.sirali = kaynak + alanKosulu + ek + kisit + " ORDER BY CODE" + limit;
    s.siraliDegerler = alanDegerleri;
    s.siraliDegerler.insert(s.siraliDegerler.end(), ekKosul.degerler.begin(), ekKosul.degerler.end());

    // From the candidates: the items that one of the conditions can hold for, found on
    // the folded copy and in the unit barcodes, then the same conditions on their rows.
    // Only when the further condition cannot hold without the field condition (no OR
    // outside its parentheses); otherwise the rows would not be the same.
    if (ustDuzeydeVeya(ek + kisit))
        return s;
    std::string urunTerimleri;
    DbParams adayDegerleri;
    for (const Terim &t : terimler)
        if (!t.birim) {
            urunTerimleri += (urunTerimleri.empty() ? "" : " OR ") + t.sql.substr(2);
            adayDegerleri.push_back(t.deger);
        }
    bool barkodVar = false;
    for (const Terim &t : terimler)
        barkodVar = barkodVar || t.birim;
    const std::string metin = toStd(aranan);
    s.adaydanBasla = barkodVar && metin.size() >= 8 &&
                     std::all_of(metin.begin(), metin.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string aday;
    if (!urunTerimleri.empty())
        aday = std::string("SELECT SK_PK_ID FROM ") + StokAramaTablosu::tablo + " WHERE " + urunTerimleri;
    for (const Terim &t : terimler)
        if (t.birim) {
            aday += std::string(aday.empty() ? "" : " UNION ") +
                    "SELECT SK.PK_ID FROM M_ITEM_UNIT U JOIN M_ITEMS SK ON SK.LOGICALREF = U.ITEMREF "
                    "WHERE U.UNIT_BARCODE LIKE ?";
            adayDegerleri.push_back(t.deger);
        }
    // The candidates lead: the rows are sorted by code afterwards, not walked in code order.
    const std::string adayKosulu = ") AND (" + alanKosulu + ek + kisit + ") ORDER BY +CODE" + limit;
    DbParams kosulDegerleri = alanDegerleri;
    kosulDegerleri.insert(kosulDegerleri.end(), ekKosul.degerler.begin(), ekKosul.degerler.end());
    s.adaydan = kaynak + "V.PK_ID IN (" + aday + adayKosulu;
    s.adayDegerleri = adayDegerleri;
    s.adayDegerleri.insert(s.adayDegerleri.end(), kosulDegerleri.begin(), kosulDegerleri.end());

    // The same from the trigram indexes, when the text has a run of three characters (or
    // is one or two characters: from the indexes' vocabularies) and the indexes the
    // searched columns need are there.
    const std::string katliEslesme = TrigramIndeksi::eslesme(Ortak::trLowerCase(aranan));
    const std::string duzEslesme = TrigramIndeksi::eslesme(aranan);
    const bool urunTerimiVar = !urunTerimleri.empty();
    const std::string b = TrigramIndeksi::birimBarkodlari().ad;
    if ((urunTerimiVar && !StokAramaTablosu::dizinHazir()) ||
        (barkodVar && !TrigramIndeksi::hazir(TrigramIndeksi::birimBarkodlari())))
        return s;
    const auto katliAralik = TrigramIndeksi::kisaAralik(Ortak::trLowerCase(aranan));
    const auto duzAralik = TrigramIndeksi::kisaAralik(aranan);
    const bool kisa = katliEslesme.empty() && katliAralik && duzAralik &&
                      (!urunTerimiVar || TrigramIndeksi::sozlukHazir(StokAramaTablosu::dizin)) &&
                      (!barkodVar || TrigramIndeksi::sozlukHazir(b));
    if (!kisa && (katliEslesme.empty() || duzEslesme.empty()))
        return s;
    std::vector<std::string> parcalar;
    DbParams eslesmeler;
    if (urunTerimiVar) {
        if (kisa) {
            parcalar.push_back("SELECT doc AS K FROM " + TrigramIndeksi::sozluk(StokAramaTablosu::dizin) +
                               " WHERE term >= ? AND term <= ?");
            eslesmeler.insert(eslesmeler.end(), {katliAralik->alt, katliAralik->ust});
        } else {
            parcalar.push_back(std::string("SELECT rowid AS K FROM ") + StokAramaTablosu::dizin + " WHERE " +
                               StokAramaTablosu::dizin + " MATCH ?");
            eslesmeler.push_back(katliEslesme);
        }
    }
    if (barkodVar) {
        const std::string birimden = " JOIN M_ITEM_UNIT U ON U.PK_ID = B.";
        const std::string urune = " JOIN M_ITEMS SK ON SK.LOGICALREF = U.ITEMREF WHERE ";
        if (kisa) {
            parcalar.push_back("SELECT SK.PK_ID AS K FROM " + TrigramIndeksi::sozluk(b) + " B" + birimden + "doc" + urune +
                               "B.term >= ? AND B.term <= ?");
            eslesmeler.insert(eslesmeler.end(), {duzAralik->alt, duzAralik->ust});
        } else {
            parcalar.push_back("SELECT SK.PK_ID AS K FROM " + b + " B" + birimden + "rowid" + urune + b + " MATCH ?");
            eslesmeler.push_back(duzEslesme);
        }
    }
    const auto birlestir = [&parcalar](const char *ile) {
        std::string sql;
        for (const std::string &p : parcalar)
            sql += (sql.empty() ? "" : ile) + p;
        return sql;
    };
    s.urunDizini = urunTerimiVar;
    s.barkodDizini = barkodVar;
    // A short text's item comes once for each piece that begins with it: each key once, so
    // that the limit counts items.
    (kisa ? s.kisaAdaylari : s.dizinAdaylari) =
        "SELECT json_group_array(K), count(*) FROM (" +
        (kisa ? "SELECT DISTINCT K FROM (" + birlestir(" UNION ALL ") + ")" : birlestir(" UNION ALL ")) + " LIMIT ?)";
    DbParams &sayimDegerleri = kisa ? s.kisaAdayDegerleri : s.dizinAdayDegerleri;
    sayimDegerleri = eslesmeler;
    sayimDegerleri.push_back(siraliSinirDizin() + 1);
    // A code: the barcode side from the suffixes, the item side from its index.
    if (const auto sonek = TrigramIndeksi::sonekAraligi(aranan); barkodVar && !kisa && sonek) {
        std::string sonekten = "SELECT SK.PK_ID AS K FROM " + TrigramIndeksi::sonekTablosu(TrigramIndeksi::birimBarkodlari()) +
                               " C JOIN M_ITEM_UNIT U ON U.PK_ID = C.ANAHTAR JOIN M_ITEMS SK ON SK.LOGICALREF = "
                               "U.ITEMREF WHERE C.SONEK >= ?";
        DbParams degerler;
        if (urunTerimiVar) {
            sonekten = parcalar.front() + " UNION ALL " + sonekten;
            degerler.push_back(eslesmeler.front());
        }
        degerler.push_back(sonek->alt);
        if (!sonek->ust.empty()) {
            sonekten += " AND C.SONEK < ?";
            degerler.push_back(sonek->ust);
        }
        s.sonekAdaylari = "SELECT json_group_array(K), count(*) FROM (" + sonekten + " LIMIT ?)";
        degerler.push_back(siraliSinirDizin() + 1);
        s.sonekAdayDegerleri = std::move(degerler);
    }
    // The candidates are put in the walk's order (code, then key) before their rows are
    // made: a part of them gives its rows in that order.
    s.dizindenListe = kaynak + "V.PK_ID IN (SELECT PK_ID FROM M_ITEMS WHERE PK_ID IN (SELECT value FROM json_each(?)) "
                               "ORDER BY CODE, PK_ID LIMIT ? OFFSET ?" + adayKosulu;
    s.dizindenListeDegerleri = kosulDegerleri;
    (kisa ? s.kisadan : s.dizinden) = kaynak + "V.PK_ID IN (" + birlestir(" UNION ") + adayKosulu;
    DbParams &hepsi = kisa ? s.kisadanDegerleri : s.dizindenDegerleri;
    hepsi = eslesmeler;
    hepsi.insert(hepsi.end(), kosulDegerleri.begin(), kosulDegerleri.end());
    return s;
}

namespace {
// The walk in code order stops early when the text is common; when it has not found its
// rows within about as many steps of the database engine as the candidates' statement
// takes on a large company (some tens of milliseconds), the text is rare and the rows are
// read from the candidates instead.
int &siraliSinir()
{
    static int n = 2500000;
    return n;
}

// A short text that many items hold is found by the walk within some ten thousands of
// steps (a row's columns read for each row found): tried before the vocabularies.
constexpr int kKisaYuruyus = 20000;
} // namespace

int BllViewStokKarti::siraliAdimSiniri() { return siraliSinir(); }
void BllViewStokKarti::setSiraliAdimSiniri(int adim) { siraliSinir() = std::max(1, adim); }
int BllViewStokKarti::dizinAdaySiniri() { return siraliSinirDizin(); }
void BllViewStokKarti::setDizinAdaySiniri(int aday) { siraliSinirDizin() = std::max(0, aday); }

namespace {

// The walk in code order, cut off after the step limit: the rows, or nothing when it was
// cut off (its error otherwise).
std::optional<DbResult<Rows>> siraliYuru(const BllViewStokKarti &repo, const BllViewStokKarti::StokAraSorgulari &s)
{
    return TrigramIndeksi::adimSinirli(siraliSinir(),
                                       [&] { return repo.execRawQuerySelect(s.sirali, s.siraliDegerler); });
}

// The item keys that the indexes give, as a JSON list, and how many (a key may come
// twice); nothing when there are more than the limit (the walk in code order is then
// the quicker).
struct DizinAdaylari
{
    std::string liste;
    int adet = 0;
};
DbResult<std::optional<DizinAdaylari>> dizinAdaylari(const BllViewStokKarti::StokAraSorgulari &s,
                                                     const std::string &sql, const DbParams &degerler)
{
    using R = DbResult<std::optional<DizinAdaylari>>;
    // The rows written since the last search go into the indexes first.
    if (s.urunDizini)
        if (auto g = StokAramaTablosu::dizinGuncelle(); !g)
            return R::failure(g.error());
    if (s.barkodDizini)
        if (auto g = TrigramIndeksi::guncelle(TrigramIndeksi::birimBarkodlari()); !g)
            return R::failure(g.error());
    QevSqlite::Statement st(sql);
    if (!st.ok())
        return R::failure(st.error());
    QString hata;
    for (size_t i = 0; i < degerler.size(); ++i)
        if (!QevSqlite::bindJson(st.get(), int(i + 1), degerler[i], &hata))
            return R::failure(hata);
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return R::failure(QevSqlite::lastError());
    const int n = sqlite3_column_int(st.get(), 1);
    if (n > siraliSinirDizin())
        return std::optional<DizinAdaylari>();
    const auto *liste = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
    return std::optional<DizinAdaylari>(
        DizinAdaylari{std::string(liste ? liste : "[]", size_t(sqlite3_column_bytes(st.get(), 0))), n});
}

DbResult<std::optional<DizinAdaylari>> dizinAdaylari(const BllViewStokKarti::StokAraSorgulari &s, bool kisa)
{
    return kisa ? dizinAdaylari(s, s.kisaAdaylari, s.kisaAdayDegerleri)
                : dizinAdaylari(s, s.dizinAdaylari, s.dizinAdayDegerleri);
}

// The rows of the candidates, a part of them at a time in code order, until the row
// limit is reached: as many as the limit first (most candidates hold the text), then
// twice as many as the last part, and so on.
DbResult<Rows> adaylardanOku(const BllViewStokKarti &repo, const BllViewStokKarti::StokAraSorgulari &s,
                             const DizinAdaylari &adaylar, int limit)
{
    Rows hepsi;
    qint64 parca = limit < 0 ? adaylar.adet : std::max(limit, 1);
    for (qint64 alinan = 0; alinan < adaylar.adet; alinan += parca, parca *= 2) {
        DbParams degerler{adaylar.liste, parca, alinan};
        degerler.insert(degerler.end(), s.dizindenListeDegerleri.begin(), s.dizindenListeDegerleri.end());
        DbResult<Rows> rows = repo.execRawQuerySelect(s.dizindenListe, degerler);
        if (!rows)
            return rows;
        if (hepsi.empty())
            hepsi = std::move(*rows);
        else
            std::move(rows->begin(), rows->end(), std::back_inserter(hepsi));
        if (limit >= 0 && hepsi.size() >= size_t(limit))
            break;
    }
    if (limit >= 0 && hepsi.size() > size_t(limit))
        hepsi.resize(size_t(limit));
    return hepsi;
}

// A code's rows from the barcodes' suffixes and the items' index: nothing when the text
// is no such code or its candidates are more than the candidate limit (the other roads
// answer then), or an index could not be read (with a warning).
std::optional<DbResult<Rows>> sonektenAra(const BllViewStokKarti &repo, const BllViewStokKarti::StokAraSorgulari &s,
                                          int limit)
{
    if (s.sonekAdaylari.empty())
        return std::nullopt;
    auto adaylar = dizinAdaylari(s, s.sonekAdaylari, s.sonekAdayDegerleri);
    if (!adaylar) {
        qWarning().noquote() << "Ürün arama dizini okunamadı, dizinsiz aranıyor:" << adaylar.error();
        return std::nullopt;
    }
    if (!*adaylar)
        return std::nullopt;
    DbResult<Rows> rows = adaylardanOku(repo, s, **adaylar, limit);
    if (!rows) {
        qWarning().noquote() << "Ürün arama dizini okunamadı, dizinsiz aranıyor:" << rows.error();
        return std::nullopt;
    }
    return rows;
}

} // namespace

DbResult<Rows> BllViewStokKarti::stokAra(const QString &aranan, const StokAraEkKosul &ekKosul, int tur,
                                         const StokAraSecenekleri &secenekler) const
{
    const TrigramIndeksi::TekBakis bakis;
    if (!StokAramaTablosu::hazir()) {
        // Without the folded copy the view is folded as it is read (slow, same rows).
        auto sorgu = stokAraSorgusu(aranan, ekKosul, tur, secenekler);
        if (!sorgu) {
            qWarning().noquote() << "Ürün araması yapılmadı:" << sorgu.error();
            return DbResult<Rows>::failure(sorgu.error());
        }
        return getAllWithSpecificQuery(sorgu->first, sorgu->second, false);
    }
    auto sorgu = stokAraKatliSorgulari(aranan, ekKosul, tur, secenekler);
    if (!sorgu) {
        qWarning().noquote() << "Ürün araması yapılmadı:" << sorgu.error();
        return DbResult<Rows>::failure(sorgu.error());
    }
    if (sorgu->adaydan.empty())
        return execRawQuerySelect(sorgu->sirali, sorgu->siraliDegerler);

    // A scanned code: its barcodes from their suffixes.
    if (auto rows = sonektenAra(*this, *sorgu, rowLimit()))
        return std::move(*rows);
    const bool kisa = sorgu->dizinAdaylari.empty() && !sorgu->kisaAdaylari.empty();
    // A short text that many items hold: the walk in code order finds its rows at once.
    if (kisa)
        if (auto rows = TrigramIndeksi::adimSinirli(std::min(siraliSinir(), kKisaYuruyus), [&] {
                return execRawQuerySelect(sorgu->sirali, sorgu->siraliDegerler);
            }))
            return std::move(*rows);
    if (!sorgu->dizinAdaylari.empty() || kisa) {
        // From the indexes: their few candidates checked and sorted, or, when they are
        // many, the walk in code order (quick then) and, cut off, all the candidates.
        // An index that fails leaves the search to the statements without it.
        auto adaylar = dizinAdaylari(*sorgu, kisa);
        if (adaylar && *adaylar) {
            DbResult<Rows> rows = adaylardanOku(*this, *sorgu, **adaylar, rowLimit());
            if (rows)
                return rows;
            qWarning().noquote() << "Ürün arama dizini okunamadı, dizinsiz aranıyor:" << rows.error();
        } else if (adaylar) {
            if (auto rows = siraliYuru(*this, *sorgu))
                return std::move(*rows);
            DbResult<Rows> rows = kisa ? execRawQuerySelect(sorgu->kisadan, sorgu->kisadanDegerleri)
                                       : execRawQuerySelect(sorgu->dizinden, sorgu->dizindenDegerleri);
            if (rows)
                return rows;
            qWarning().noquote() << "Ürün arama dizini okunamadı, dizinsiz aranıyor:" << rows.error();
            return execRawQuerySelect(sorgu->adaydan, sorgu->adayDegerleri);
        } else {
            qWarning().noquote() << "Ürün arama dizini okunamadı, dizinsiz aranıyor:" << adaylar.error();
        }
    }
    if (sorgu->adaydanBasla)
        return execRawQuerySelect(sorgu->adaydan, sorgu->adayDegerleri);
    if (auto rows = siraliYuru(*this, *sorgu))
        return std::move(*rows);
    return execRawQuerySelect(sorgu->adaydan, sorgu->adayDegerleri);
}

// ---- Online search -----------------------------------------------------------------------

QCoro::Task<Json> BllViewStokKarti::onlineStokAra(QString aranan, QString kategori, int kategoriId,
                                                  OnlineStokAraSecenekleri secenekler)
{
    const Json personel = m_localStorage.storagePersonelGetirMapped().value_or(Json::object());
    const Json alanlar = onlineAlanlar(aranan, kategori, kategoriId, secenekler.plu, secenekler.stokID, personel);
    const IslemSonucu sonuc = co_await m_http.httpPost(QStringLiteral("/Malzeme/OnlineStokAra"), alanlar);
    // A failed call carries the client's error object, which is no list of items.
    if (!sonuc.Sonuc || *sonuc.Sonuc == 99)
        co_return Json();
    co_return sonuc.SonucJSON;
}

// ---- Grouping ----------------------------------------------------------------------------

Json BllViewStokKarti::groupItems(const Rows &rows)
{
    Rows kopya = rows;
    return groupItems(std::move(kopya));
}

Json BllViewStokKarti::grupBasligi(const Json &ilkSatir)
{
    Json y = Json::object();
    y["LOGICALREF"] = toStd(referansMetni(QevAlan::deger(ilkSatir, "LOGICALREF")));
    y["SECILI"] = false;
    y["NAME"] = QevAlan::deger(ilkSatir, "NAME");
    y["CODE"] = QevAlan::deger(ilkSatir, "CODE");
    return y;
}

QString BllViewStokKarti::referansMetni(const Json &ref) { return sayiMetni(ref, QStringLiteral("null")); }

BllViewStokKarti::Gruplama BllViewStokKarti::grupla(const Rows &rows)
{
    // The groups found again through a hash: a long list is grouped in one pass. The
    // view's references are whole numbers, told apart as numbers; a list with any other
    // reference goes by the texts.
    Gruplama g;
    const size_t n = rows.size();
    g.grup.resize(n);
    std::vector<qint64> sayilar(n);
    bool hepsiSayi = true;
    for (size_t i = 0; i < n && hepsiSayi; ++i) {
        const Json &ref = QevAlan::deger(rows[i], "LOGICALREF");
        hepsiSayi = ref.type() == Json::value_t::number_integer;
        if (hepsiSayi)
            sayilar[i] = ref.get<qint64>();
    }
    auto numarala = [&](auto &yerler, auto anahtar) {
        yerler.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) {
            const auto k = anahtar(i);
            const auto it = yerler.constFind(k);
            if (it != yerler.constEnd()) {
                g.grup[i] = *it;
                continue;
            }
            yerler.insert(k, g.grupSayisi);
            g.grup[i] = g.grupSayisi++;
        }
    };
    if (hepsiSayi) {
        QHash<qint64, uint32_t> yerler;
        numarala(yerler, [&](size_t i) { return sayilar[i]; });
    } else {
        QHash<QString, uint32_t> yerler;
        numarala(yerler, [&](size_t i) { return referansMetni(QevAlan::deger(rows[i], "LOGICALREF")); });
    }
    return g;
}

Json BllViewStokKarti::groupItems(Rows &&rows)
{
    const Gruplama gr = grupla(rows);
    std::vector<Json> gruplar(gr.grupSayisi);
    std::vector<Json> detaylar(gr.grupSayisi, Json::array());
    for (size_t i = 0; i < rows.size(); ++i) {
        const uint32_t k = gr.grup[i];
        Json &row = rows[i];
        if (detaylar[k].empty())
            gruplar[k] = grupBasligi(row);
        detaylar[k].push_back(std::move(row));
    }
    Json sonuc = Json::array();
    sonuc.get_ref<Json::array_t &>().reserve(gr.grupSayisi);
    for (uint32_t k = 0; k < gr.grupSayisi; ++k) {
        gruplar[k]["DETAYLAR"] = std::move(detaylar[k]);
        sonuc.push_back(std::move(gruplar[k]));
    }
    return sonuc;
}

Json BllViewStokKarti::groupItems(const Json &rows)
{
    Rows liste;
    if (rows.is_array())
        liste.assign(rows.begin(), rows.end());
    return groupItems(std::move(liste));
}

Json BllViewStokKarti::onlineGroupItems(const Json &rows)
{
    Json gruplar = Json::array();
    if (!rows.is_array())
        return gruplar;
    std::vector<QString> anahtarlar;
    // The STOK_KARTI maps already taken into each group, as the server sent them.
    std::vector<std::vector<Json>> alinanlar;
    for (const Json &row : rows) {
        const Json kart = QevAlan::deger(row, "STOK_KARTI");
        const QString ref = sayiMetni(QevAlan::deger(kart, "LOGICALREF"), QStringLiteral("null"));
        auto it = std::find(anahtarlar.begin(), anahtarlar.end(), ref);
        size_t i = size_t(it - anahtarlar.begin());
        if (it == anahtarlar.end()) {
            anahtarlar.push_back(ref);
            alinanlar.emplace_back();
            Json g = Json::object();
            g["LOGICALREF"] = toStd(ref);
            g["NAME"] = QevAlan::deger(kart, "NAME");
            g["CODE"] = QevAlan::deger(kart, "CODE");
            g["DETAYLAR"] = Json::array();
            g["FIYAT_OBJ"] = QevAlan::deger(row, "FIYAT_OBJ");
            g["STOK_FIYAT_JSON"] = QevAlan::deger(row, "STOK_FIYAT_JSON");
            gruplar.push_back(std::move(g));
        }
        // A variant row names its item but is no unit of it. Only a row that says it has
        // no variant (0) is a unit: one whose VARIANTREF is missing or null says nothing.
        const Json varyant = QevAlan::deger(kart, "VARIANTREF");
        const bool varyantsiz = varyant.is_number() && varyant.get<double>() == 0;
        if (!varyantsiz || !kart.is_object())
            continue;
        auto &alinan = alinanlar[i];
        if (std::find(alinan.begin(), alinan.end(), kart) != alinan.end())
            continue;
        alinan.push_back(kart);
        Json detay = kart;
        detay["FIYAT_OBJ"] = QevAlan::deger(row, "FIYAT_OBJ");
        detay["STOK_FIYAT_JSON"] = QevAlan::deger(row, "STOK_FIYAT_JSON");
        gruplar[i]["DETAYLAR"].push_back(std::move(detay));
    }
    return gruplar;
}

// ---- Search-option menu ------------------------------------------------------------------

QObject *BllViewStokKarti::aramaParametre(Json &aramaParametreleri, std::function<void()> onChanged) const
{
    if (QevAlan::sistemAyariAcik("ARAMA_PARAMETRELERINI_KISITLA"))
        return nullptr;
    if (!stokAramaParametreKurucu()) {
        qWarning().noquote() << "Arama seçenekleri düğmesi yapılamadı: bileşen takımı yüklü değil.";
        return nullptr;
    }
    return stokAramaParametreKurucu()(aramaParametreleri, std::move(onChanged));
}

void BllViewStokKarti::setAramaParametreKurucu(AramaParametreKurucu kurucu) { stokAramaParametreKurucu() = std::move(kurucu); }

// ---- Weights, rows of one item, item groups ----------------------------------------------

DbResult<Rows> BllViewStokKarti::stokGetirIDBazli(int stokRef, std::optional<int> birimSatirRef) const
{
    Json filtre = Json::object();
    filtre["LOGICALREF"] = stokRef;
    if (birimSatirRef)
        filtre["UNITLINEREF"] = *birimSatirRef;
    return getAll({.entity = filtre, .take = std::nullopt, .takeDahil = true});
}

Json BllViewStokKarti::stokAgirliklariGetir(const std::vector<StokAgirlik> &satirlar) const
{
    Json bulunan = Json::array();
    for (const StokAgirlik &s : satirlar) {
        const DbResult<Rows> rows = stokGetirIDBazli(s.stokId, s.stokBirimId);
        if (!rows) {
            qWarning().noquote() << "Ürün ağırlığı okunamadı:" << rows.error();
            continue;
        }
        if (rows->empty())
            continue;
        bulunan.push_back(agirlikSatiri(rows->front(), s.miktar));
    }
    return agirlikSonucu(bulunan);
}

namespace {
const char *const kKategoriSorgusu = "SELECT DISTINCT STGRPCODE FROM M_ITEMS";

Json kategoriListesi(const DbResult<Rows> &rows)
{
    if (!rows)
        qWarning().noquote() << "Ürün grupları okunamadı:" << rows.error();
    std::vector<std::string> kodlar;
    for (const Json &row : rows.valueOr(Rows{})) {
        const Json kod = QevAlan::deger(row, "STGRPCODE");
        if (kod.is_string() && !kod.get<std::string>().empty())
            kodlar.push_back(kod.get<std::string>());
    }
    // UTF-8 bytes compare in the order of the characters' codes.
    std::sort(kodlar.begin(), kodlar.end());
    Json liste = Json::array();
    liste.push_back(Json{{"ID", "Tümü"}, {"NAME", "Tümü"}});
    for (const std::string &k : kodlar)
        liste.push_back(Json{{"ID", k}, {"NAME", k}});
    return liste;
}
} // namespace

Json BllViewStokKarti::kategoriler() const { return kategoriListesi(execRawQuerySelect(kKategoriSorgusu)); }

QFuture<Json> BllViewStokKarti::kategorilerArkada()
{
    // On a connection of its own: the window's statements never wait for the long read.
    SqliteAccess *erisim = &Platform::get<SqliteAccess>();
    const QString yol = QevSqlite::databasePath();
    return QtConcurrent::run([erisim, yol] {
        QString hata;
        sqlite3 *db = erisim->open(yol, &hata);
        if (!db)
            return kategoriListesi(DbResult<Rows>::failure(hata.isEmpty() ? QStringLiteral("cannot open %1").arg(yol) : hata));
        // A synchronisation writing meanwhile is waited for, as on every other connection.
        sqlite3_busy_timeout(db, QevSqlite::mesgulBeklemeMs);
        sqlite3_stmt *st = nullptr;
        Rows rows;
        int rc = sqlite3_prepare_v2(db, kKategoriSorgusu, -1, &st, nullptr);
        // Stepped until done: a step that gave a row is no failure.
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const auto *kod = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                rows.push_back(Json{{"STGRPCODE", kod ? Json(std::string(kod, size_t(sqlite3_column_bytes(st, 0)))) : Json()}});
            }
        }
        DbResult<Rows> sonuc = rc == SQLITE_DONE ? DbResult<Rows>(std::move(rows))
                                                 : DbResult<Rows>::failure(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return kategoriListesi(sonuc);
    });
}

// ---- Serial/lot and variant search -------------------------------------------------------

void BllViewStokKarti::setSeriLotListePageKurucu(SeriLotListePageKurucu kurucu) { seriLotKurucu() = std::move(kurucu); }
void BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu(VaryantListePageKurucu kurucu)
{
    varyantKurucu() = std::move(kurucu);
}
BllViewStokKarti::SeriLotListePageKurucu BllViewStokKarti::seriLotListePageKurucu() { return seriLotKurucu(); }
BllViewStokKarti::VaryantListePageKurucu BllViewStokKarti::bulunanSeriLotVaryantListesiPageKurucu()
{
    return varyantKurucu();
}
void BllViewStokKarti::setUrunEklemeOnayPageKurucu(UrunEklemeOnayPageKurucu kurucu)
{
    urunEklemeOnayKurucu() = std::move(kurucu);
}
BllViewStokKarti::UrunEklemeOnayPageKurucu BllViewStokKarti::urunEklemeOnayPageKurucu() { return urunEklemeOnayKurucu(); }

QCoro::Task<std::optional<BllViewStokKarti::SeriLotSecimi>>
BllViewStokKarti::seriLotVaryantSec(QObject *context, bool guarded, QString aranan, QString depoNr)
{
    QPointer<QObject> ekran(context);
    // The screen that asked may be gone after any wait; nothing of it (nor of this
    // object, which it owns) is touched then.
    auto gitti = [&] { return guarded && !ekran; };

    SeriLotSecimi secim;
    const IslemSonucu seri = co_await m_http.httpPost(QStringLiteral("/malzeme/SeriLotAra"), aramaAlanlari(aranan, depoNr));
    if (gitti())
        co_return std::nullopt;
    if (!seri.SonucJSON.is_array()) {
        qWarning().noquote() << "Seri/lot araması yapılamadı:" << (seri.SonucMesaji ? *seri.SonucMesaji : QString());
        co_return std::nullopt;
    }
    const Json &hitler = seri.SonucJSON;
    if (hitler.size() == 1) {
        Json hit = hitler.front();
        if (hit.is_object())
            hit["KULLANILACAK_MIKTAR"] = 1.0;
        secim.seriLotlar = Json::array({hit});
        co_return secim;
    }
    if (hitler.size() > 1) {
        QObject *sayfa = seriLotKurucu() ? seriLotKurucu()(3, Json(), Json::array(), hitler, Json::array()) : nullptr;
        if (!sayfa) {
            // Several hits and no page to choose among them: nothing can be taken.
            qWarning().noquote() << "Seri/lot seçim sayfası yok; seçim yapılamadı.";
            co_await m_dialogs->islemdeHataOlustu();
            if (gitti())
                co_return std::nullopt;
            co_return secim;
        }
        const Json donen = co_await m_dialogs->showPageInModal(context, sayfa);
        if (gitti())
            co_return std::nullopt;
        secim.seriLotlar = secilenler(donen, nullptr);
        co_return secim;
    }

    const IslemSonucu varyant =
        co_await m_http.httpPost(QStringLiteral("/malzeme/VaryantAra"), aramaAlanlari(aranan, depoNr));
    if (gitti())
        co_return std::nullopt;
    if (!varyant.SonucJSON.is_array()) {
        qWarning().noquote() << "Varyant araması yapılamadı:" << (varyant.SonucMesaji ? *varyant.SonucMesaji : QString());
        co_return std::nullopt;
    }
    const Json &varyantlar = varyant.SonucJSON;
    if (varyantlar.size() == 1) {
        secim.varyantlar = varyantlar;
    } else if (varyantlar.size() > 1) {
        QObject *sayfa = varyantKurucu() ? varyantKurucu()(0, varyantlar) : nullptr;
        if (!sayfa) {
            qWarning().noquote() << "Varyant seçim sayfası yok; seçim yapılamadı.";
            co_await m_dialogs->islemdeHataOlustu();
            if (gitti())
                co_return std::nullopt;
            co_return secim;
        }
        const Json donen = co_await m_dialogs->showPageInModal(context, sayfa);
        if (gitti())
            co_return std::nullopt;
        secim.varyantlar = secilenler(donen, "VARYANT_LISTESI");
    }
    co_return secim;
}

QCoro::Task<Json> BllViewStokKarti::varyantGetir(QString depoNr, qint64 varyantRef)
{
    const IslemSonucu v =
        co_await m_http.httpPost(QStringLiteral("/malzeme/VaryantAra"), varyantIdAlanlari(depoNr, varyantRef));
    if (v.basarili() && v.SonucJSON.is_array() && !v.SonucJSON.empty())
        co_return v.SonucJSON.front();
    co_return Json();
}

QString BllViewStokKarti::kullaniciDepoNr() const
{
    const Json personel = m_localStorage.storagePersonelGetirMapped().value_or(Json::object());
    return sayiMetni(QevAlan::deger(personel, "WAREHOUSE_REF"), QStringLiteral("0"));
}

QCoro::Task<std::optional<Json>> BllViewStokKarti::seriVaryantStokArama(QString aranan)
{
    const QString depoNr = kullaniciDepoNr();
    QObject *kok = navigatorKey().currentContext();

    const std::optional<SeriLotSecimi> secim = co_await seriLotVaryantSec(kok, false, aranan, depoNr);
    if (!secim)
        co_return std::nullopt;

    Json stok, varyant, seriLot;
    for (const Json &hit : secim->seriLotlar) {
        Json hitVaryant;
        const qint64 varyantRef = QevAlan::tamKismiMetinDahil(hit, "VARIANTREF").value_or(0);
        if (varyantRef > 0)
            hitVaryant = co_await varyantGetir(depoNr, varyantRef);
        const DbResult<Rows> rows =
            stokGetirIDBazli(referans(hit, "ITEMREF"), referans(hit, "UOMREF"));
        if (!rows) {
            qWarning().noquote() << "Seri/lot ürünü okunamadı:" << rows.error();
            co_return std::nullopt;
        }
        if (rows->empty()) {
            co_await m_dialogs->showAlert(navigatorKey().currentContext(), Static::getLangData("uyari"),
                                          Static::getLangData("seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"),
                                          false);
            continue;
        }
        stok = rows->front();
        varyant = hitVaryant;
        seriLot = hit;
    }
    for (const Json &hit : secim->varyantlar) {
        const DbResult<Rows> rows = stokGetirIDBazli(referans(hit, "ITEMREF"));
        if (!rows) {
            qWarning().noquote() << "Varyant ürünü okunamadı:" << rows.error();
            co_return std::nullopt;
        }
        if (rows->empty()) {
            co_await m_dialogs->showAlert(navigatorKey().currentContext(), Static::getLangData("uyari"),
                                          Static::getLangData("varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"),
                                          false);
            continue;
        }
        stok = rows->front();
        varyant = hit;
        seriLot = Json();
    }
    co_return bulunanlar(stok, varyant, seriLot);
}

QCoro::Task<std::optional<Json>> BllViewStokKarti::serilotVaryantStokAra(QObject *context, QString aranan, int depoNr)
{
    const std::optional<SeriLotVaryantBulgusu> bulgu = co_await serilotVaryantBul(context, aranan, depoNr, true);
    if (!bulgu)
        co_return std::nullopt;
    co_return bulgu->girdiler;
}

QCoro::Task<std::optional<BllViewStokKarti::SeriLotVaryantBulgusu>>
BllViewStokKarti::serilotVaryantBul(QObject *context, QString aranan, int depoNr, bool uyariBekle)
{
    QPointer<QObject> ekran(context);
    const bool guarded = context != nullptr;
    auto gitti = [&] { return guarded && !ekran; };

    const std::optional<SeriLotSecimi> secim =
        co_await seriLotVaryantSec(context, guarded, aranan, QString::number(depoNr));
    if (!secim || gitti())
        co_return std::nullopt;

    SeriLotVaryantBulgusu bulgu;
    bulgu.seriLot = !secim->seriLotlar.empty();
    // A serial/lot hit names the item and its unit, and the last one read stands; a variant
    // hit names the item, and each adds its entries.
    for (const bool seriLot : {true, false}) {
        const Json &hitler = seriLot ? secim->seriLotlar : secim->varyantlar;
        for (const Json &hit : hitler) {
            std::optional<int> birim;
            if (seriLot)
                birim = referans(hit, "UOMREF");
            const DbResult<Rows> rows = stokGetirIDBazli(referans(hit, "ITEMREF"), birim);
            if (!rows) {
                qWarning().noquote() << (seriLot ? "Seri/lot ürünü okunamadı:" : "Varyant ürünü okunamadı:")
                                     << rows.error();
                co_return std::nullopt;
            }
            if (rows->empty()) {
                const QString metin = Static::getLangData(seriLot ? "seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"
                                                                  : "varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
                auto uyari = m_dialogs->showAlert(context, Static::getLangData("uyari"), metin, false);
                // Without waiting the notice stays open while the next hit is handled.
                if (uyariBekle) {
                    co_await std::move(uyari);
                    if (gitti())
                        co_return std::nullopt;
                }
                continue;
            }
            if (seriLot) {
                bulgu.girdiler = groupItems(*rows);
            } else {
                for (const Json &g : groupItems(*rows))
                    bulgu.girdiler.push_back(g);
            }
        }
    }
    co_return bulgu;
}
