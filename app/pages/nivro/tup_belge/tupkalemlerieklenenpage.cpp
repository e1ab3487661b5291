/*
 * Summarises the cylinder lines of a document in a read-only page. The constructor filters the
 * lines, groups them by stock item and movement code, derives the counts from those groups and
 * then lays out the result. Each step takes the output of an earlier one, so their order matters.
 * The steps are static functions that work on plain JSON and need no widget.
 */
#include "tupkalemlerieklenenpage.h"

#include "classes/qevalan.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <unordered_map>

namespace {
// The comparison is exact and case-sensitive, so a code in lower case matches nothing.
bool birDe(const std::string &k, std::initializer_list<const char *> l)
{
    for (const char *x : l)
        if (k == x)
            return true;
    return false;
}
} // namespace

// Lines with another SPECODE are left out of every count on the page. The kept lines are converted
// to JSON, so the page does not hold on to the document's list.
std::vector<Json> TupKalemleriEklenenPage::tupSatirlari(const LINE_DETAILS &detaylar)
{
    std::vector<Json> v;
    for (const M_ORDER_LINE &s : detaylar.DETAYLAR)
        if (s.getText("SPECODE") == "TUP")
            v.push_back(s.toJson());
    return v;
}

// Works in two passes: the first collects the lines of each item, the second counts the movement
// codes within each item. The hash maps hold only positions, while the vectors keep the order of
// first occurrence. Lines with STOCKREF 5, 7, 5 give two groups, the first with lines one and
// three and the second with line two.
std::vector<Json> TupKalemleriEklenenPage::grupla(const std::vector<Json> &satirlar)
{
    std::vector<Json> gruplar;
    // Holds pointers into satirlar, which must therefore stay unchanged until the function ends.
    std::vector<std::vector<const Json *>> uyeler;
    std::unordered_map<std::string, size_t> yer;
    for (const Json &s : satirlar) {
        // The key is the JSON text of the value, so the number 5 and the string "5" would form
        // separate groups.
        const std::string anahtar = QevAlan::deger(s, "STOCKREF").dump();
        // The current size is the index the new group will get. For a known key try_emplace leaves
        // the stored index alone, so the line joins its existing group.
        auto [it, yeni] = yer.try_emplace(anahtar, uyeler.size());
        if (yeni)
            uyeler.emplace_back();
        uyeler[it->second].push_back(&s);
    }
    for (const auto &grup : uyeler) {
        Json hareketler = Json::array();
        std::unordered_map<std::string, size_t> kodlar;
        for (const Json *s : grup) {
            const std::string kod = toStd(QevAlan::duzMetin(*s, "TH_KISA_KOD"));
            auto [it, yeni] = kodlar.try_emplace(kod, hareketler.size());
            // The counter starts at 0 because the shared step below adds the first line too. Icon
            // and class are taken from the first line with this code.
            if (yeni)
                hareketler.push_back(Json{{"NAME", kod},
                                          {"COUNT", 0},
                                          {"ICON", QevAlan::deger(*s, "TH_FA_ICON")},
                                          {"CLASS", QevAlan::deger(*s, "TH_CSS_CLASS")}});
            // Taken only after the possible push_back, which can move the array's elements and
            // would invalidate an earlier reference.
            Json &h = hareketler[it->second];
            h["COUNT"] = h["COUNT"].get<int>() + 1;
        }
        // A group is created only together with its first line, so front always has an element.
        // TUP_SAYISI counts lines and equals the sum of the movement counts.
        gruplar.push_back(Json{{"TUP_STOK_ADI", QevAlan::deger(*grup.front(), "STOCK_NAME")},
                               {"TUP_SAYISI", int(grup.size())},
                               {"TUP_HAREKETLERI", std::move(hareketler)}});
    }
    return gruplar;
}

// Sorts each movement twice and independently, once by direction and once by content. Two MDC and
// one MBG give VERILEN 2, ALINAN 1, DOLU 2 and BOS 1.
std::map<std::string, int> TupKalemleriEklenenPage::toplamBilgileriniGetirMetod(const std::vector<Json> &gruplar)
{
    std::map<std::string, int> t{{"ALINAN_COUNT", 0}, {"VERILEN_COUNT", 0}, {"DOLU_COUNT", 0}, {"BOS_COUNT", 0}};
    for (const Json &g : gruplar)
        for (const Json &h : QevAlan::deger(g, "TUP_HAREKETLERI")) {
            const std::string c = toStd(QevAlan::duzMetin(h, "NAME"));
            const int n = int(QevAlan::tamSayi(h, "COUNT").value_or(0));
            // A code in neither list adds to neither direction, so taken and given together can be
            // less than the number of lines.
            if (birDe(c, {"MDC", "MBC", "BDT", "DDT"}))
                t["VERILEN_COUNT"] += n;
            else if (birDe(c, {"MBG", "BSA", "DSA", "MDG", "ATG"}))
                t["ALINAN_COUNT"] += n;
            // Whatever is not listed as empty counts as full, unknown codes included, so these two
            // counts together cover every movement.
            if (birDe(c, {"BSA", "MBC", "MBG"}))
                t["BOS_COUNT"] += n;
            else
                t["DOLU_COUNT"] += n;
        }
    return t;
}

// A line with an empty serial still takes its place, so the text can read "A,,B".
QString TupKalemleriEklenenPage::seriNumaralariGetir(const std::vector<Json> &satirlar)
{
    QStringList l;
    for (const Json &s : satirlar)
        l << QevAlan::duzMetin(s, "SERI_NO_URETICI");
    return l.join(QLatin1Char(','));
}

QString TupKalemleriEklenenPage::altSatir(int tupSayisi, const std::map<std::string, int> &t)
{
    // Looks up without inserting, so a missing key reads as 0 and the map stays unchanged.
    auto d = [&](const char *k) {
        auto it = t.find(k);
        return it == t.end() ? 0 : it->second;
    };
    return QStringLiteral("Toplam: %1 - Alınan: %2 Verilen: %3 Fark: %4 - Boş: %5 Dolu: %6")
        .arg(tupSayisi)
        .arg(d("ALINAN_COUNT"))
        .arg(d("VERILEN_COUNT"))
        .arg(d("VERILEN_COUNT") - d("ALINAN_COUNT"))
        .arg(d("BOS_COUNT"))
        .arg(d("DOLU_COUNT"));
}

QString TupKalemleriEklenenPage::grupToplami(const Json &grup)
{
    double toplam = 0;
    for (const Json &h : QevAlan::deger(grup, "TUP_HAREKETLERI"))
        toplam += double(QevAlan::tamSayi(h, "COUNT").value_or(0));
    // One decimal is always written, so counts of 2 and 1 give "Toplam: 3.0".
    return QStringLiteral("Toplam: ") + QString::number(toplam, 'f', 1);
}

TupKalemleriEklenenPage::TupKalemleriEklenenPage(const LINE_DETAILS &detaylar, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TupKalemleriEklenenPage"));
    // The rows are kept as a member because the serial numbers and the overall total are taken
    // from them and not from the groups.
    m_satirlar = tupSatirlari(detaylar);
    m_gruplar = grupla(m_satirlar);
    m_toplamlar = toplamBilgileriniGetirMetod(m_gruplar);
    m_seriler = seriNumaralariGetir(m_satirlar);

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(QStringLiteral("Eklenen Kalemler")));
    auto *baslik = new QWidget;
    baslik->setObjectName(QStringLiteral("detaylarBasligi"));
    baslik->setStyleSheet(QStringLiteral("QWidget#detaylarBasligi{background:#EEEEEE;}"));
    auto *bh = new QHBoxLayout(baslik);
    auto *bi = new QLabel;
    bi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), Qt::black, 18).pixmap(18, 18));
    bh->addWidget(bi);
    bh->addWidget(QwUI::etiket(QStringLiteral("detaylarMetni"), QStringLiteral("Detaylar"),
                               QStringLiteral("font-weight:bold;font-style:italic;")),
                  1);
    v->addWidget(baslik);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *iv = new QVBoxLayout(icerik);
    for (const Json &g : m_gruplar) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("tupGrubu"));
        auto *gv = new QVBoxLayout(satir);
        auto *ust = new QHBoxLayout;
        ust->addWidget(QwUI::etiket(QStringLiteral("grupAdi"), QevAlan::duzMetin(g, "TUP_STOK_ADI"),
                                    QStringLiteral("font-weight:bold;")),
                       1);
        ust->addWidget(QwUI::etiket(QStringLiteral("grupToplami"), grupToplami(g), QStringLiteral("font-weight:bold;")));
        gv->addLayout(ust);
        for (const Json &h : QevAlan::deger(g, "TUP_HAREKETLERI")) {
            auto *hh = new QHBoxLayout;
            auto *ik = new QLabel;
            // Colour and icon come from the values that grupla stored with the movement, so all
            // lines counted under one code share one look.
            const QColor c = FaturaFisIslemleriTupBack::getColorFromCss(QevAlan::duzMetin(h, "CLASS"));
            ik->setPixmap(FaturaFisIslemleriTupBack::getFAIcon(QevAlan::duzMetin(h, "ICON"), c, 16).pixmap(16, 16));
            hh->addWidget(ik);
            hh->addWidget(QwUI::etiket(QStringLiteral("hareketSayisi"),
                                       QevAlan::duzMetin(h, "NAME") + QString::fromUtf8(" → ")
                                           + QString::number(QevAlan::tamSayi(h, "COUNT").value_or(0)),
                                       QStringLiteral("font-weight:bold;")),
                          1);
            gv->addLayout(hh);
        }
        iv->addWidget(satir);
        iv->addWidget(QwUI::ayrac());
    }
    iv->addWidget(QwUI::etiket(QStringLiteral("seriNumaralari"), m_seriler));
    iv->addStretch(1);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("ozetCubugu"));
    auto *ah = new QHBoxLayout(alt);
    auto *ai = new QLabel;
    ai->setPixmap(QwEkranIkonu::ikon(QStringLiteral("text_snippet"), Qt::black, 18).pixmap(18, 18));
    ah->addWidget(ai);
    auto *kay = new QScrollArea;
    kay->setFrameShape(QFrame::NoFrame);
    kay->setWidgetResizable(true);
    kay->setFixedHeight(32);
    kay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The summary sits in its own low scroll area so that a narrow window scrolls it sideways
    // instead of cutting it off.
    kay->setWidget(QwUI::etiket(QStringLiteral("ozetSatiri"), altSatir(int(m_satirlar.size()), m_toplamlar)));
    // Without wrapping, the label's minimum width is that of the whole text, which is what makes
    // the area scroll. A wrapped label would break into lines that the fixed height hides.
    if (auto *l = qobject_cast<QLabel *>(kay->widget()))
        l->setWordWrap(false);
    ah->addWidget(kay, 1);
    v->addWidget(alt);
    resize(420, 560);
}

TupKalemleriEklenenPage::~TupKalemleriEklenenPage() = default;
