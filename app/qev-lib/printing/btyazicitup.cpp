/*
 * Turns the order lines of a cylinder delivery into a slip object and prints that slip from a
 * stored design. `mtmYazdir` runs the steps in order: it settles which lines to use,
 * `malTeslimFisiOlustur` groups and sums them, `malTeslimFisiTasarimi` fills the pages, and
 * `fisYazdir` receives them. Lines are told apart by SPECODE: cylinders (TUP) and other goods
 * become slip lines, while gas (GAZ) is added to the cylinders that share its SPECODE2. TRCODE 1
 * is counted as incoming and 8 as outgoing. When no page can be made, nothing is printed but the
 * slip is still returned.
 */
#include "btyazicitup.h"

#include "btyazici.h"
#include "btyazicitasarim.h"
#include "business/bllyazicitasarimi.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"

#include <QDebug>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

struct BtYaziciTup::Private
{
    BtYazici yazici;
    BaseRepository cariler{"M_CLCARD"};
    QevLocalStorage localStorage;
    BaseRepository basliklar{"M_ORDER_FICHE"};
    BaseRepository satirlar{"M_ORDER_LINE"};
    BllYaziciTasarimi tasarimlar;
};

namespace {

using T = BtYaziciTasarim;

// Stands in for a missing name, code or unit on cylinder lines; `digerSatir` passes the empty text
// instead.
const QString kBelirsiz = QStringLiteral("Belirsiz");

QString metinYoksa(const M_ORDER_LINE &s, const char *alan, const QString &yoksa)
{
    // The substitute is for null alone. A stored empty text stays empty, and an object or array
    // also gives the empty text.
    const Json &v = s.get(alan);
    return v.is_null() ? yoksa : v.is_structured() ? QString() : QevAlan::duzMetin(v);
}

std::optional<qint64> tamSayi(const M_ORDER_LINE &s, const char *alan)
{
    return QevAlan::tamSayiMetinDahil(s.get(alan));
}

double miktar(const M_ORDER_LINE &s) { return QevAlan::ondalikMetinDahil(s.get("AMOUNT")).value_or(0.0); }

// The link between a cylinder and its gas: the SPECODE2 text; a line without one links
// only with another line without one.
std::string bag(const M_ORDER_LINE &s)
{
    const Json &v = s.get("SPECODE2");
    // The leading "=" keeps an empty SPECODE2, whose key is "=", apart from a missing one, whose
    // key is a single zero byte.
    return v.is_null() ? std::string(1, '\0') : "=" + QevAlan::duzMetin(v).toStdString();
}

// `Yok` keeps a line out of both the empty and the full count, though `tupSatiri` still lists its
// barcode.
enum class Hareket { Yok, Bos, Dolu };

// The movement kind of a cylinder line as the slip counts it, for its direction.
Hareket hareket(const M_ORDER_LINE &s, qint64 trCode)
{
    // The kind is valid only together with its direction: 5 is a full cylinder under TRCODE 1, but
    // under TRCODE 8 it gives `Yok`. A missing kind reads as -1 and also gives `Yok`.
    const qint64 tur = tamSayi(s, "TUP_HAREKET_TUR_ID").value_or(-1);
    if (trCode == 1)
        return tur == 4 || tur == 10 ? Hareket::Bos : tur == 5 || tur == 11 ? Hareket::Dolu : Hareket::Yok;
    if (trCode == 8)
        return tur == 6 || tur == 8 ? Hareket::Bos : tur == 7 || tur == 9 ? Hareket::Dolu : Hareket::Yok;
    return Hareket::Yok;
}

// Groups of lines by a key, in the order of their first lines.
struct Gruplar
{
    // Holds pointers, not copies, so the vector the lines come from must neither grow nor go away
    // while the groups are in use.
    std::vector<std::vector<const M_ORDER_LINE *>> gruplar;
    std::unordered_map<std::string, size_t> yer;

    void ekle(const std::string &anahtar, const M_ORDER_LINE &s)
    {
        // `emplace` stores the next free position for a new key and leaves a known key's position
        // alone. Keys A, B, A therefore give two groups, the first with the first and third line.
        auto [it, yeni] = yer.emplace(anahtar, gruplar.size());
        if (yeni)
            gruplar.emplace_back();
        gruplar[it->second].push_back(&s);
    }
};

// Builds one slip line from cylinders of the same item and transfer kind. The group must not be
// empty, because its first line supplies the name and code; `Gruplar` creates a group only when it
// has a line to put in.
MalTeslimFisiDetay tupSatiri(const std::vector<const M_ORDER_LINE *> &grup, const std::vector<M_ORDER_LINE> &gazlar,
                             const std::unordered_map<std::string, std::vector<size_t>> &gazBaglari,
                             bool tupAdiGelsin)
{
    MalTeslimFisiDetay d;
    const M_ORDER_LINE &ilk = *grup.front();
    d.set("Cins", "TUP");
    d.set("BirimAdi", "Adet");
    QString tupAdi = metinYoksa(ilk, "STOCK_NAME", kBelirsiz);
    d.set("TupStokKodu", toStd(metinYoksa(ilk, "STOCK_CODE", kBelirsiz)));

    // The gas lines linked to any cylinder of the group, in slip order.
    std::vector<size_t> bagli;
    // Cylinders often share a link, so each link is followed once; otherwise the same gas line
    // would be listed, and its amount added, once per cylinder.
    std::unordered_set<std::string> gorulen;
    for (const M_ORDER_LINE *s : grup) {
        const std::string b = bag(*s);
        if (!gorulen.insert(b).second)
            continue;
        if (auto it = gazBaglari.find(b); it != gazBaglari.end())
            bagli.insert(bagli.end(), it->second.begin(), it->second.end());
    }
    // The links were followed in the order of the cylinders. Sorting the positions brings back
    // slip order, which decides the gas line that names the whole group.
    std::sort(bagli.begin(), bagli.end());
    if (!bagli.empty()) {
        const M_ORDER_LINE &gaz = gazlar[bagli.front()];
        const QString gazAdi = metinYoksa(gaz, "STOCK_NAME", kBelirsiz);
        const QString gazBirimi = metinYoksa(gaz, "UNITLINE_NAME", kBelirsiz);
        d.set("GazStokAdi", toStd(gazAdi));
        d.set("TEGazBirimAdi", toStd(gazBirimi));
        d.set("TAGazBirimAdi", toStd(gazBirimi));
        // Unless the setting asks for the cylinder's name, the gas name replaces it; kind 3 keeps
        // both, as in "cylinder - gas". A group with no linked gas keeps its own name in either
        // case.
        if (!tupAdiGelsin)
            tupAdi = tamSayi(ilk, "LINENO_") == 3 ? tupAdi + QStringLiteral(" - ") + gazAdi : gazAdi;
    }
    d.set("TupStokAdi", toStd(tupAdi));

    Json te = Json::array(), ta = Json::array();
    double tab = 0, tad = 0, teb = 0, ted = 0;
    // Remembers the links of full cylinders by direction, for the gas sums below.
    std::unordered_set<std::string> doluGirenler, doluCikanlar;
    for (const M_ORDER_LINE *s : grup) {
        const qint64 trCode = tamSayi(*s, "TRCODE").value_or(-1);
        if (trCode != 1 && trCode != 8)
            continue;
        (trCode == 8 ? te : ta).push_back(toStd(metinYoksa(*s, "TUP_BARKOD", QStringLiteral("NaN"))));
        const Hareket h = hareket(*s, trCode);
        // Each cylinder line counts as one piece; its AMOUNT is not read.
        if (h == Hareket::Bos)
            ++(trCode == 1 ? tab : teb);
        else if (h == Hareket::Dolu) {
            ++(trCode == 1 ? tad : ted);
            (trCode == 1 ? doluGirenler : doluCikanlar).insert(bag(*s));
        }
    }
    // Gas counts only if a full cylinder with its link moved the same way. Two full outgoing
    // cylinders sharing a link with one outgoing gas line of 10 give 10, not 20; an incoming gas
    // line with that link adds nothing unless a full cylinder came in too.
    double taGaz = 0, teGaz = 0;
    for (size_t i : bagli) {
        const M_ORDER_LINE &g = gazlar[i];
        const qint64 trCode = tamSayi(g, "TRCODE").value_or(-1);
        if (trCode == 1 && doluGirenler.count(bag(g)))
            taGaz += miktar(g);
        else if (trCode == 8 && doluCikanlar.count(bag(g)))
            teGaz += miktar(g);
    }
    d.set("TESeriNoArray", te);
    d.set("TASeriNoArray", ta);
    d.set("TABTupMiktar", tab);
    d.set("TADTupMiktar", tad);
    d.set("TEBTupMiktar", teb);
    d.set("TEDTupMiktar", ted);
    d.set("TAGazMiktar", taGaz);
    d.set("TEGazMiktar", teGaz);
    d.toplamlariHesapla();
    return d;
}

MalTeslimFisiDetay digerSatir(const std::vector<const M_ORDER_LINE *> &grup)
{
    MalTeslimFisiDetay d;
    const M_ORDER_LINE &ilk = *grup.front();
    // The first line decides the class for the whole group, as these groups are formed by item
    // alone. A missing SPECODE is an empty optional, which differs from "LTUP", so the line
    // becomes PERAKENDE.
    const bool ltup = ilk.getText("SPECODE") == std::optional<std::string>("LTUP");
    d.set("Cins", ltup ? "LTUP" : "PERAKENDE");
    d.set("TupStokAdi", toStd(metinYoksa(ilk, "STOCK_NAME", QString())));
    d.set("TupStokKodu", toStd(metinYoksa(ilk, "STOCK_CODE", QString())));
    int giren = 0, cikan = 0;
    double girenMiktar = 0, cikanMiktar = 0;
    for (const M_ORDER_LINE *s : grup) {
        const qint64 trCode = tamSayi(*s, "TRCODE").value_or(-1);
        if (trCode == 1) {
            // `giren` counts lines while `girenMiktar` sums amounts. The post-increment is zero
            // for the first incoming line alone, so that line supplies the unit name; the outgoing
            // side works the same way.
            if (giren++ == 0)
                d.set("TAGazBirimAdi", toStd(metinYoksa(*s, "UNITLINE_NAME", QString())));
            girenMiktar += miktar(*s);
        } else if (trCode == 8) {
            if (cikan++ == 0)
                d.set("TEGazBirimAdi", toStd(metinYoksa(*s, "UNITLINE_NAME", QString())));
            cikanMiktar += miktar(*s);
        }
    }
    // A direction without lines gets no amount set here, which keeps it distinct from one whose
    // lines add up to zero.
    if (giren)
        d.set("TAGazMiktar", girenMiktar);
    if (cikan)
        d.set("TEGazMiktar", cikanMiktar);
    // For LTUP the summed amount is also the number of cylinders, and all of them are entered as
    // full.
    if (ltup) {
        d.set("TATupMiktar", girenMiktar);
        d.set("TADTupMiktar", girenMiktar);
        d.set("TETupMiktar", cikanMiktar);
        d.set("TEDTupMiktar", cikanMiktar);
    }
    // This is the number of lines, not their amounts: incoming lines of 5 and 3 with one outgoing
    // line give 3 here, while TAGazMiktar is 8.
    d.set("Miktar", double(giren + cikan));
    d.toplamlariHesapla();
    return d;
}

QString desenli(double deger, const char *desen)
{
    Ortak::ParaBicimi b;
    b.format = QString::fromLatin1(desen);
    return Ortak::formatMoney(deger, b);
}

// Anything but an array gives the empty text, so a slip without serial numbers prints a blank
// field.
QString seriNolar(const Json &liste)
{
    QStringList s;
    if (liste.is_array())
        for (const Json &v : liste)
            s << QevAlan::duzMetin(v);
    return s.join(QLatin1Char(','));
}

} // namespace

BtYaziciTup::BtYaziciTup() : d(std::make_unique<Private>()) {}
BtYaziciTup::~BtYaziciTup() = default;

// `detaylariGetir` true returns the slip without printing it. The slip comes back in the other
// case as well, whether or not any page could be made.
QCoro::Task<MalTeslimFisi> BtYaziciTup::mtmYazdir(MalTeslimFisiEkBilgiler ekBilgi,
                                                  std::optional<std::vector<M_ORDER_LINE>> detaylar,
                                                  bool detaylariGetir)
{
    std::vector<M_ORDER_LINE> satirlar = detaylar ? std::move(*detaylar) : std::vector<M_ORDER_LINE>{};

    // 1. and 2. The stored headers of the document code and slip number, both matching;
    // an absent one matches nothing.
    if ((!ekBilgi.belgeKodu.isEmpty() || !ekBilgi.fisNo.isEmpty()) && !ekBilgi.belgeKodu.isNull()
        && !ekBilgi.fisNo.isNull()) {
        // Reached when neither text is null and at least one has content. Code "A1" with a null
        // slip number skips the search, while "A1" with an empty one looks for headers whose
        // FICHENO is empty.
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"DOCODE", toStd(ekBilgi.belgeKodu)}, {"FICHENO", toStd(ekBilgi.fisNo)}};
        a.takeDahil = false;
        const DbResult<Rows> basliklar = d->basliklar.getAll(a);
        if (!basliklar)
            qWarning().noquote() << "Teslim fişinin belgeleri okunamadı:" << basliklar.error();
        else if (!basliklar->empty()) {
            ekBilgi.fisNo = QevAlan::duzMetin(basliklar->front(), "FICHENO");
            std::vector<qint64> idler;
            for (const Json &b : *basliklar)
                if (const auto id = QevAlan::tamSayi(b, "PK_ID"))
                    idler.push_back(*id);
            const DbResult<Rows> kayitli = d->satirlar.getAllIn("ORDFICHEREF", idler);
            if (!kayitli)
                qWarning().noquote() << "Teslim fişinin satırları okunamadı:" << kayitli.error();
            else if (!kayitli->empty()) {
                // Stored rows replace the lines handed in as a whole; a failed or empty read
                // leaves the latter in place. A row that cannot be turned into a line is logged
                // and dropped, and the rest go on.
                std::vector<M_ORDER_LINE> okunan;
                okunan.reserve(kayitli->size());
                for (const Json &r : *kayitli) {
                    auto s = M_ORDER_LINE::fromJson(r);
                    if (s)
                        okunan.push_back(std::move(*s));
                    else
                        qWarning().noquote() << "Teslim fişinin bir satırı okunamadı:" << s.error();
                }
                satirlar = std::move(okunan);
            }
        }
    }

    // 3. The slip.
    auto olustur = malTeslimFisiOlustur(ekBilgi, std::move(satirlar));
    MalTeslimFisi fis = co_await std::move(olustur);

    // 4. Its pages, when it is printed.
    if (!detaylariGetir) {
        auto tasarim = malTeslimFisiTasarimi(fis);
        std::vector<QString> sayfalar = co_await std::move(tasarim);
        if (!sayfalar.empty()) {
            // The finished pages travel in `tasarimlar`; the three leading numbers are passed as
            // -1.
            BtYazici::FisArgs a;
            a.tasarimlar = std::move(sayfalar);
            auto cikti = d->yazici.fisYazdir(-1, -1, -1, std::move(a));
            co_await std::move(cikti);
        }
    }
    co_return fis;
}

QCoro::Task<MalTeslimFisi> BtYaziciTup::malTeslimFisiOlustur(MalTeslimFisiEkBilgiler ekBilgi,
                                                             std::vector<M_ORDER_LINE> detaylar)
{
    MalTeslimFisi fis;
    fis.setDateTime("Tarih", QevDateTime::fromQDateTime(BtYazici::simdi()));
    fis.set("FisNo", toStd(ekBilgi.fisNo));
    fis.set("CikisAmbari", toStd(ekBilgi.cikisAmbari));
    fis.set("GirisAmbari", toStd(ekBilgi.girisAmbari));

    // 1. Customer.
    if (!detaylar.empty() || ekBilgi.cariRef >= 1) {
        // The given customer wins over the first line's CLIENTREF. `front()` is reached only with
        // lines present, because the condition above lets a `cariRef` below 1 through only then.
        const qint64 ref = ekBilgi.cariRef >= 1 ? ekBilgi.cariRef : tamSayi(detaylar.front(), "CLIENTREF").value_or(-1);
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"LOGICALREF", ref}};
        a.take = 1;
        const DbResult<Rows> kart = d->cariler.getAll(a);
        if (kart && !kart->empty()) {
            Json satir = kart->front();
            fis.set("CariKart", satir);
        }
    }

    // 2. to 4. Lines by their class; cylinders by item and transfer kind, others by item.
    std::vector<M_ORDER_LINE> gazlar;
    // Both groupings point into `detaylar`, which must stay unchanged until the slip lines are
    // built below.
    Gruplar tuplar, digerleri;
    for (const M_ORDER_LINE &s : detaylar) {
        const std::string kod = s.getText("SPECODE").value_or(std::string());
        if (kod == "GAZ")
            gazlar.push_back(s);
    }
    // Maps a link to positions in `gazlar`, so that list has to be complete first and must not be
    // reordered afterwards. A gas line makes no slip line of its own; it appears through the
    // cylinders with the same link.
    std::unordered_map<std::string, std::vector<size_t>> gazBaglari;
    for (size_t i = 0; i < gazlar.size(); ++i)
        gazBaglari[bag(gazlar[i])].push_back(i);
    for (const M_ORDER_LINE &s : detaylar) {
        const std::string kod = s.getText("SPECODE").value_or(std::string());
        if (kod == "GAZ")
            continue;
        if (kod == "TUP") {
            // A separator keeps item 12 of kind 3 apart from item 1 of kind 23.
            const std::string anahtar = std::to_string(tamSayi(s, "STOCKREF").value_or(-1)) + "|"
                                        + std::to_string(tamSayi(s, "LINENO_").value_or(1));
            tuplar.ekle(anahtar, s);
        } else {
            const Json &ref = s.get("STOCKREF");
            digerleri.ekle(ref.is_null() ? std::string(1, '\0') : "=" + QevAlan::duzMetin(ref).toStdString(), s);
        }
    }

    // 5. The slip lines and the totals.
    const bool tupAdiGelsin =
        QevAlan::bayrakMetinDahil(QevAlan::sistemAyari("NIVRO_AYARLARI"), "MTM_TUP_ADI_GELSIN").value_or(false);
    Json satirlar = Json::array();
    // Cylinder groups come first and the other goods after them, whatever their order in the
    // input; within each kind the order of first appearance is kept.
    for (const auto &grup : tuplar.gruplar)
        satirlar.push_back(tupSatiri(grup, gazlar, gazBaglari, tupAdiGelsin).toJson());
    for (const auto &grup : digerleri.gruplar)
        satirlar.push_back(digerSatir(grup).toJson());
    fis.set("Detaylar", satirlar);
    // Runs after Detaylar is set, so that the lines are already on the slip when its totals are
    // worked out.
    fis.toplamlariHesapla();
    co_return fis;
}

// Returns the pages in printing order; an empty list tells `mtmYazdir` to print nothing.
QCoro::Task<std::vector<QString>> BtYaziciTup::malTeslimFisiTasarimi(MalTeslimFisi fis)
{
    const auto red = [](const QString &neden) {
        qWarning().noquote() << "Teslim fişi yazdırılmadı:" << neden;
        return std::vector<QString>{};
    };
    // 1. The design.
    const std::optional<std::vector<Json>> tasarimlar = T::tasarimlar(d->tasarimlar);
    if (!tasarimlar)
        co_return std::vector<QString>{};
    // Unlike the collection receipt, the slip has no built-in design to fall back on: an unset or
    // unknown id ends here without a page.
    const qint64 tasarimId = T::ayarliTasarim("PRINT_DESIGN_MTM");
    const std::optional<Json> tasarim = T::idIle(*tasarimlar, tasarimId);
    if (!tasarim)
        co_return std::vector<QString>{};
    // Checked before `ayir`, which on its own would accept an empty PAPER_WITH as width 50.
    if (!QevAlan::tamSayiMetinDahil(*tasarim, "PAPER_WITH"))
        co_return red(QStringLiteral("PAPER_WITH tam sayı değil"));
    // The slip needs three parts: the page, a JSON object with the line template, and the field
    // attributes.
    const std::optional<T::Parcalar> parca = T::ayir(*tasarim, 3, false);
    if (!parca)
        co_return std::vector<QString>{};
    const Json duzen = Json::parse(parca->parcalar[1].toStdString(), nullptr, false);
    const Json &tum = QevAlan::deger(duzen, "TUM_TASARIM");
    const std::optional<std::string> satirSablonuMetni = QevAlan::metin(tum, "TASARIM");
    if (!satirSablonuMetni)
        co_return red(QStringLiteral("TUM_TASARIM / TASARIM yok"));
    const QString satirSablonu = toQString(*satirSablonuMetni);
    // A missing height becomes 0, which turns off both the paging and the padding further down.
    const qint64 yukseklik = QevAlan::tamKismiMetinDahil(tum, "CONTENT_YUKSEKLIK").value_or(0);
    const bool sabit = QevAlan::bayrakMetinDahil(*tasarim, "STATIC_CONTENT").value_or(false);
    const Json &oz = parca->ozellikler;
    const int en = parca->genislik;
    const auto katla = [](const QString &s) { return BtYazici::turkishToEnglish(s); };

    // Header fields.
    const QString sayfaSablonu = parca->parcalar[0];
    const QSet<QString> sayfaAdlari = T::Dolgu::adaylar(sayfaSablonu);
    T::Dolgu bas(oz, en, sayfaAdlari);
    const Json cari = fis.get("CariKart");
    const auto cariAlan = [&cari](const char *k) { return T::metin(cari, k); };
    const QDateTime simdi = BtYazici::simdi();
    const Json kullanici = d->localStorage.storagePersonelGetirMapped().value_or(Json::object());
    bas.ekle("CikisAmbari", katla(toQString(fis.getText("CikisAmbari").value_or(""))));
    bas.ekle("GirisAmbari", katla(toQString(fis.getText("GirisAmbari").value_or(""))));
    bas.ekle("Tarih", simdi.toString(QStringLiteral("dd.MM.yyyy")));
    bas.ekle("Saat", simdi.toString(QStringLiteral("HH:mm")));
    bas.ekle("FisNo", toQString(fis.getText("FisNo").value_or("")));
    bas.ekle("PersonelBilgisi", katla(T::metin(kullanici, "DEFINITION_")));
    bas.ekle("CariBaslik", katla(cariAlan("DEFINITION_")));
    bas.ekle("CariBaslik2", katla(cariAlan("DEFINITION2")));
    bas.ekle("CariKodu", cariAlan("CODE"));
    bas.ekle("Adres1", katla(cariAlan("ADDR1")));
    bas.ekle("Adres2", katla(cariAlan("ADDR2")));
    bas.ekle("Tel1", cariAlan("TELNRS1"));
    bas.ekle("Tel2", cariAlan("TELNRS2"));
    bas.ekle("Fax", cariAlan("FAXNR"));
    bas.ekle("VergiDairesi", katla(cariAlan("TAXOFFICE")));
    bas.ekle("VergiNumarasi", cariAlan("TAXNR"));
    bas.ekle("Tckimlik", cariAlan("TCKNO"));
    bas.ekle("Eposta", cariAlan("EMAILADDR"));
    bas.ekle("Sehir", cariAlan("CITY"));
    // The header goes in before the lines do. `#kalemler#` and the serial-number tokens have no
    // value in this step, so they survive it, and a "#" in a line's text is not searched for
    // header fields.
    const QString sayfa = bas.uygula(sayfaSablonu);

    // Line fields.
    const QSet<QString> satirAdlari = T::Dolgu::adaylar(satirSablonu);
    QString blok;
    const Json &detaylar = fis.get("Detaylar");
    if (detaylar.is_array()) {
        for (const Json &s : detaylar) {
            const auto yazi = [&s, &katla](const char *k) { return katla(T::metin(s, k)); };
            const auto sayi = [&s](const char *k, const char *desen) { return desenli(T::sayi(s, k), desen); };
            // Each line needs a fresh `Dolgu`: it keeps the first value given for a name, so a
            // shared one would print the first line's values over and over.
            T::Dolgu satir(oz, en, satirAdlari);
            satir.ekle("StokKodu", yazi("TupStokKodu"));
            satir.ekle("StokBaslik", yazi("TupStokAdi"));
            satir.ekle("StokBirimAdi", yazi("BirimAdi"));
            satir.ekle("Miktar", sayi("Miktar", ",##0.0#"));
            satir.ekle("TEGazBirimAdi", yazi("TEGazBirimAdi"));
            satir.ekle("TAGazBirimAdi", yazi("TAGazBirimAdi"));
            satir.ekle("GazStokAdi", yazi("GazStokAdi"));
            satir.ekle("GazMiktar", sayi("GazMiktar", ",##0.0#"));
            satir.ekle("TEGazMiktar", sayi("TEGazMiktar", ",##0.0#"));
            satir.ekle("TAGazMiktar", sayi("TAGazMiktar", ",##0.0#"));
            satir.ekle("TEBTupMiktar", sayi("TEBTupMiktar", ",##0.#"));
            satir.ekle("TEDTupMiktar", sayi("TEDTupMiktar", ",##0.#"));
            satir.ekle("TETupMiktar", sayi("TETupMiktar", ",##0.#"));
            satir.ekle("TABTupMiktar", sayi("TABTupMiktar", ",##0.#"));
            satir.ekle("TADTupMiktar", sayi("TADTupMiktar", ",##0.#"));
            satir.ekle("TATupMiktar", sayi("TATupMiktar", ",##0.#"));
            // Several tokens repeat a value under another name: this one prints the same figure as
            // TEGazMiktar, and TaAdet and TeAdet below repeat the cylinder totals.
            satir.ekle("GazMiktarCikan", sayi("TEGazMiktar", ",##0.0#"));
            satir.ekle("GazBirim", yazi("GazStokAdi"));
            satir.ekle("TaAdet", sayi("TATupMiktar", ",##0.#"));
            satir.ekle("TeAdet", sayi("TETupMiktar", ",##0.#"));
            // No separator is added between lines; the template has to bring its own line break,
            // and the block is cut at those breaks below.
            blok += satir.uygula(satirSablonu);
        }
    }

    // Serial-number fields, for the page printed last.
    const QString seriler[] = {QStringLiteral("GirenSeriNolar"), QStringLiteral("GirenSeriNoAdet"),
                               QStringLiteral("CikanSeriNolar"), QStringLiteral("CikanSeriNoAdet")};
    // Works on a page whose lines are already in, so its tokens are collected anew from that page.
    // The figures are the slip's totals, with the counts cut to whole numbers.
    const auto seriNolariKoy = [&](const QString &s) {
        const QSet<QString> adlar = T::Dolgu::adaylar(s);
        T::Dolgu seri(oz, en, adlar);
        seri.ekle(seriler[0], seriNolar(fis.get("TASeriNoArray")));
        seri.ekle(seriler[1], QString::number(qint64(fis.getReal("TATupMiktar").value_or(0))));
        seri.ekle(seriler[2], seriNolar(fis.get("TESeriNoArray")));
        seri.ekle(seriler[3], QString::number(qint64(fis.getReal("TETupMiktar").value_or(0))));
        return seri.uygula(s);
    };

    // Pages.
    const QString ayrac = QStringLiteral("\r\n");
    const QStringList satirlar = blok.split(ayrac);
    const qsizetype n = satirlar.size();
    std::vector<QString> sayfalar;
    // Rows are the pieces between line breaks, so a break at the end of the block adds an empty
    // one. With 25 rows and a height of 10 the pages take rows 15 to 24, then 5 to 14, then 0 to
    // 4; that last, shorter page is not padded.
    if (yukseklik > 0 && n > yukseklik && sabit) {
        // From the end of the block: the last rows are printed first.
        for (qsizetype son = n; son > 0;) {
            const qsizetype bas = std::max<qsizetype>(0, son - yukseklik);
            QString p = sayfa;
            p.replace(QStringLiteral("#kalemler#"), satirlar.mid(bas, son - bas).join(ayrac));
            // The page starting at row 0 is added last and receives the serial numbers; the
            // earlier ones keep the bare tokens until `alanDoldur` removes them.
            sayfalar.push_back(bas == 0 ? seriNolariKoy(p) : p);
            son = bas;
        }
    } else {
        QString b = satirlar.join(ayrac);
        // A fixed-height design is filled up with empty rows: 7 rows at a height of 10 get 3 more
        // line breaks, so whatever follows the lines keeps its place.
        if (sabit && n < yukseklik)
            b += ayrac.repeated(yukseklik - n);
        QString p = sayfa;
        p.replace(QStringLiteral("#kalemler#"), b);
        sayfalar.push_back(seriNolariKoy(p));
    }
    QStringList kalanlar;
    for (const QString &s : seriler)
        kalanlar << QLatin1Char('#') + s + QLatin1Char('#');
    alanDoldur(sayfalar, kalanlar);
    co_return sayfalar;
}

// Deletes the given tokens from the pages in place and returns the same list. Each entry must
// include its "#" signs, as the text is removed exactly as given.
std::vector<QString> &BtYaziciTup::alanDoldur(std::vector<QString> &sayfalar, const QStringList &alanlar)
{
    for (QString &s : sayfalar)
        for (const QString &a : alanlar)
            s.remove(a);
    return sayfalar;
}
