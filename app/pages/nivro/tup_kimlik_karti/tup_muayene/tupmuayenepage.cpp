/*
 * Keeps the working list of a cylinder inspection or test and sends it to the server as one
 * document. The lines are stored under the order number listeNo; detayListele reads them into
 * m_toplamlar, gorunenYerler arranges them, and satirCiz paints them by index, so m_gorunen must
 * be rebuilt whenever the lines change. Scans come in through tupStokAra and detayEkle, while
 * edits are stored first and then read back. kaydet records the document in local storage before
 * gonder posts it, and gonder clears lines and record according to the reply. The coroutines that
 * use the page after a wait hold a QPointer to it, because it may be destroyed meanwhile.
 */
#include "tupmuayenepage.h"

#include "tupmuayeneparametrepage.h"

#include "business/bllsiparisbaslik.h"
#include "business/bllyazici.h"
#include "business/satiryerlestirme.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/qevwebsocket.h"
#include "classes/static.h"
#include "models/m_order_fiche.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <unordered_map>

using TupKartYardimci::alanMetni;

// Local storage key of the one document whose outcome is still open. kaydet writes it before
// sending, and gonder clears it once the server has booked or refused the document.
const char *const TupMuayenePage::bekleyenAnahtari = "muayeneBekleyenKayit";

namespace {
// Width of the strip at the right edge that holds the delete icon. satirCiz paints by it and
// satirTiklandi tests the click by it, so both must go on using the same value.
constexpr int kMuayeneSilGenisligi = 48;
constexpr int kMuayeneSatirYuksekligi = 56;
constexpr int kMuayeneAltSatirYuksekligi = 44;
constexpr qint64 kMuayeneTrCode = 8;
constexpr qint64 kMuayeneModul = 2;

QString muayeneUyari() { return QString::fromUtf8("Uyarı"); }
QString muayeneBilgi() { return QStringLiteral("Bilgi"); }
const char *const bekleyenYenidenGonderiliyor =
    "Yanıtı alınamayan önceki muayene belgesi yeniden gönderiliyor; ekrandaki liste bu gönderimden sonra kaydedilebilir.";

// The inspection movement every cylinder line gets as its next stage.
Json muayeneHareketModeli() { return Json{{"ID", 102}, {"KISA_KOD", "MUAYENE"}, {"FA_ICON", ""}, {"CSS_CLASS", ""}}; }

bool muayeneTupSatiri(const Json &s) { return QevAlan::duzMetin(s, "SPECODE") == QLatin1String("TUP"); }


// The whole inspection record a line without one is sent with.
Json muayeneTamKayit()
{
    // Starts from the parameter page's default record at that page's own clock. The ISLEM of 1 set
    // here lasts only on retail lines; kaydet overwrites it with the page's operation on cylinder
    // lines.
    Json k = TupMuayeneParametrePage::varsayilanKayit(TupMuayeneParametrePage::simdi());
    k["ISLEM"] = 1;
    k["TEST_TARIHI_PERIYOT"] = 10.0;
    return k;
}

// The signed-in user's depot, 0 when it has none.
qint64 muayeneKullaniciDeposu()
{
    // A missing personnel record becomes an empty object, so a user who is not found and a user
    // without a depot both give 0.
    const Json p = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    return QevAlan::tamSayiMetinDahil(p, "WAREHOUSE_REF").value_or(0);
}

// Keeps the page's one-save flag raised while a save runs.
struct MuayeneKayitTutucu
{
    // The flag is a reference to a member of the page, so it may be written only while the page
    // lives. The destructor runs when the coroutine frame goes, which can be after the page was
    // closed; the QPointer tells the two cases apart.
    QPointer<TupMuayenePage> sayfa;
    bool &bayrak;
    ~MuayeneKayitTutucu()
    {
        if (sayfa)
            bayrak = false;
    }
};
} // namespace

QWidget *TupMuayenePage::argumanlardan(const Json &a)
{
    // A missing number counts as 1, and the constructor turns anything other than 2 into 1.
    return new TupMuayenePage(int(QevAlan::tamSayiMetinDahil(a, "islem").value_or(1)));
}

// Gives the display order as indexes into the lines: each cylinder in list order, the retail lines
// that name its barcode right below it, then the loose retail lines. With 0 = cylinder A, 1 =
// retail naming A, 2 = retail naming nothing and 3 = cylinder B, the result is 0, 1, 3, 2. Two
// cylinders with one barcode both show the tied lines, so the result can be longer than the list.
// The accessor lets the same code serve JSON rows and model rows.
std::vector<TupMuayenePage::Yer> TupMuayenePage::gorunenYerler(int adet,
                                                              const std::function<QString(int, const char *)> &alan)
{
    std::vector<Yer> out;
    std::set<QString> tupler;
    std::vector<int> perakende;
    std::unordered_map<QString, std::vector<int>> bagli;
    for (int i = 0; i < adet; ++i) {
        if (alan(i, "SPECODE") == QLatin1String("TUP")) {
            const QString b = alan(i, "TUP_BARKOD");
            // A cylinder without a barcode goes into the set under a substitute text. With the
            // empty text there, retail lines tied to nothing would count as tied in the last loop
            // and drop out of the list.
            tupler.insert(b.isEmpty() ? QStringLiteral("0000") : b);
        } else {
            perakende.push_back(i);
            bagli[alan(i, "SPECODE2")].push_back(i);
        }
    }
    for (int i = 0; i < adet; ++i) {
        if (alan(i, "SPECODE") != QLatin1String("TUP"))
            continue;
        out.push_back({SatirTuru::tup, i});
        const QString b = alan(i, "TUP_BARKOD");
        // Untied retail lines are filed under the empty text in `bagli`; without this check they
        // would appear below a cylinder that has no barcode.
        if (b.isEmpty())
            continue;
        if (auto it = bagli.find(b); it != bagli.end())
            for (int p : it->second)
                out.push_back({SatirTuru::bagliPerakende, p});
    }
    // The loose lines come last on purpose: sonSatiriKur finds the place of a new cylinder by
    // counting them back from the end.
    for (int p : perakende)
        if (!tupler.count(alan(p, "SPECODE2")))
            out.push_back({SatirTuru::perakende, p});
    return out;
}

// The order of gorunenYerler with a copy of the line in place of its index.
std::vector<TupMuayenePage::GorunenSatir> TupMuayenePage::gorunenSatirlar(const std::vector<Json> &satirlar)
{
    std::vector<GorunenSatir> out;
    for (const Yer &y : gorunenYerler(int(satirlar.size()), [&](int i, const char *a) { return alanMetni(satirlar[size_t(i)], a); }))
        out.push_back({y.tur, satirlar[size_t(y.sira)]});
    return out;
}

// The rows are copies made on each call. Changing one alters neither the list nor the table until
// it is written with insertOrUpdate.
std::vector<Json> TupMuayenePage::tupSatirlari() const
{
    std::vector<Json> v;
    for (int i : m_tupSiralari)
        v.push_back(m_toplamlar.DETAYLAR[size_t(i)].toJson());
    return v;
}

std::vector<TupMuayenePage::GorunenSatir> TupMuayenePage::satirlar() const
{
    std::vector<GorunenSatir> v;
    for (const Yer &y : m_gorunen)
        v.push_back({y.tur, m_toplamlar.DETAYLAR[size_t(y.sira)].toJson()});
    return v;
}

// Builds the page from top to bottom: title with the two print buttons, scan field, customer row,
// list, and bottom bar with the summary and the save button. The widgets call back into the page
// through lambdas, and the coroutine methods are started there without being waited for.
TupMuayenePage::TupMuayenePage(int islem, QWidget *parent)
    : QWidget(parent), m_islem(islem == 2 ? 2 : 1), m_fis(std::make_unique<FaturaFisIslemleriBack>())
{
    setObjectName(QStringLiteral("TupMuayenePage"));
    // -1 stands for no customer chosen; kaydet refuses a reference below 1.
    m_cari.set("LOGICALREF", -1);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, baslik());
    auto *barkod = QwUI::ikonDugmesi(QStringLiteral("barkodYazdirButonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("document_scanner"), Qt::white),
                                     QString::fromUtf8("Barkod yazdır"));
    connect(barkod, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodYazdir()); });
    auto *belge = QwUI::ikonDugmesi(QStringLiteral("belgeYazdirButonu"), QwEkranIkonu::ikon(QStringLiteral("print"), Qt::white),
                                    QString::fromUtf8("Belge yazdır"));
    connect(belge, &QToolButton::clicked, this, [this] { yazdir(); });
    QwUI::basligaDugmeler(ust, {barkod, belge});
    v->addWidget(ust);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler as;
    as.controller = m_aranan;
    as.card = true;
    as.bottomMargin = 0;
    as.onSubmit = [this](const QString &) { QevGorev::baslat(tupStokAra()); };
    // The field menu is given the same shared map that tupStokAra passes to the card search, so
    // the fields ticked here are the ones searched.
    as.leading = qobject_cast<QWidget *>(m_tupKimlikKarti.aramaParametre(TupKimlikKartlariPage::aramaAlanlari()));
    auto *tumu = new QToolButton;
    tumu->setObjectName(QStringLiteral("tumuneUygulaButonu"));
    tumu->setText(QString::fromUtf8("Tümüne Uygula"));
    tumu->setToolTip(QString::fromUtf8("Tümüne Uygula"));
    connect(tumu, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumuneUygula()); });
    as.trailing = tumu;
    m_arama = new QwSearchBar(as);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    m_cariSatiri = new QwListTileSecim(
        Json(), QStringLiteral("DEFINITION_"), QStringLiteral("Cari seçmek için dokunun"), [this] { musteriTemizle(); },
        [this] { QevGorev::baslat(musteriSecModal()); }, QStringLiteral("Cari"),
        QwEkranIkonu::ikon(QStringLiteral("groups"), QwTema::anaRenk()));
    m_cariSatiri->setObjectName(QStringLiteral("cariSatiri"));
    v->addWidget(m_cariSatiri);

    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    // Tied retail rows are 44 high, the other rows 56. satirCiz divides whatever height it is
    // given, so it needs no change when these do.
    ls.yukseklik = [this](int i, int) {
        return i >= 0 && i < int(m_gorunen.size()) && m_gorunen[size_t(i)].tur == SatirTuru::bagliPerakende
                   ? kMuayeneAltSatirYuksekligi
                   : kMuayeneSatirYuksekligi;
    };
    ls.onTap = [this](int i, const QPoint &nokta) { satirTiklandi(i, nokta); };
    // The long press of a touch screen: a retail row's side action ties or unties it.
    ls.eylemler = [this](int i, bool bas) -> QList<QwSlidableAction> {
        // Actions are offered on one side only. The ids returned below are what onButton compares,
        // so a renamed id has to change in both places.
        if (bas || i < 0 || i >= int(m_gorunen.size()))
            return {};
        switch (m_gorunen[size_t(i)].tur) {
        case SatirTuru::perakende:
            return {QwSlidableAction{QStringLiteral("iliskilendir"), QString::fromUtf8("İlişkilendir"),
                                     QwEkranIkonu::ikon(QStringLiteral("group_work"), Qt::white), QwTema::anaRenk()}};
        case SatirTuru::bagliPerakende:
            return {QwSlidableAction{QStringLiteral("ayir"), QString::fromUtf8("Ayır"),
                                     QwEkranIkonu::ikon(QStringLiteral("close"), Qt::white), QColor(0xFF, 0x98, 0x00)}};
        default: return {};
        }
    };
    ls.onButton = [this](int i, const QString &id) {
        if (i < 0 || i >= int(m_gorunen.size()))
            return;
        // The line is copied before the coroutine starts, since the list may be rebuilt while its
        // dialog is open and the index would then point elsewhere.
        const Json satir = m_toplamlar.DETAYLAR[size_t(m_gorunen[size_t(i)].sira)].toJson();
        if (id == QLatin1String("iliskilendir"))
            QevGorev::baslat(perakendeDetayIliskilendir(satir));
        else if (id == QLatin1String("ayir"))
            QevGorev::baslat(perakendeDetayAyir(satir));
    };
    ls.bosNot = QString();
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("muayeneListesi"));
    v->addWidget(m_liste, 1);

    auto *alt = new QWidget;
    alt->setObjectName(QStringLiteral("altCubuk"));
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(16, 8, 16, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("info"), QwTema::anaRenk()).pixmap(20, 20));
    ah->addWidget(ikon);
    m_ozetEtiketi = QwUI::etiket(QStringLiteral("ozetMetni"), QString());
    ah->addWidget(m_ozetEtiketi, 1);
    auto *kaydetButonu = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"),
                                           QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 28), QStringLiteral("Kaydet"));
    kaydetButonu->setFixedSize(56, 56);
    kaydetButonu->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    connect(kaydetButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    ah->addWidget(kaydetButonu);
    v->addWidget(alt);

    // The first read after the page is built, so that an opener can wait for it.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(detayListele()); });
}

// Defined here, where the type behind m_fis is complete, as its unique_ptr needs for deleting it.
TupMuayenePage::~TupMuayenePage() = default;

QString TupMuayenePage::baslik() const { return QString::fromUtf8("Tüp ") + (m_islem == 2 ? "Test" : "Muayene"); }

void TupMuayenePage::setCari(const Json &cari)
{
    // The model is read first; when that fails the former customer stays both in m_cari and in the
    // row, so the two do not drift apart.
    auto c = M_CLCARD::fromJson(cari);
    if (!c)
        return;
    m_cari = *c;
    m_cariSatiri->setSelected(cari);
}

void TupMuayenePage::musteriTemizle()
{
    m_cari = M_CLCARD();
    // The fresh model is given -1 explicitly, the same mark of "no customer" that the constructor
    // sets.
    m_cari.set("LOGICALREF", -1);
    m_cariSatiri->setSelected(Json());
}

// ---- The list ---------------------------------------------------------------------------

QCoro::Task<void> TupMuayenePage::detayListele()
{
    // Reads the whole working list again and rebuilds the rows. Most changes to a line end here,
    // so the screen follows what is stored and not what was asked for.
    QPointer<TupMuayenePage> self(this);
    // In the order scanned, so that a line read back alone (satirYenile) takes the place a
    // whole reading gives it.
    auto oku = m_siparisDetay.detayListele("ORDFICHEREF = " + std::to_string(listeNo) + " ORDER BY PK_ID",
                                           kMuayeneTrCode);
    DbResult<LINE_DETAILS> r = co_await std::move(oku);
    if (!self)
        co_return;
    // After a failed reading the former rows stay as they are and `listelendi` is not emitted.
    if (!r) {
        qWarning().noquote() << "Muayene listesi okunamadı:" << r.error();
        co_return;
    }
    // These values accompany m_toplamlar into satiriYerlestir; entries of the former list must not
    // be carried over to a newly read one.
    m_tutarlar.clear();
    listeyiKur(std::move(*r));
}

QCoro::Task<void> TupMuayenePage::satirYenile(qint64 pkId)
{
    // Reads one line by its key and fits it into the list in memory, which spares the whole
    // reading after a scan. When the single reading fails it falls back to detayListele.
    QPointer<TupMuayenePage> self(this);
    DetayListeleArgs a;
    a.params = {Json(pkId), Json(listeNo)};
    auto oku = m_siparisDetay.detayListele("PK_ID = ? AND ORDFICHEREF = ?", kMuayeneTrCode, std::move(a));
    DbResult<LINE_DETAILS> r = co_await std::move(oku);
    if (!self)
        co_return;
    if (!r) {
        auto hepsi = detayListele();
        co_await std::move(hepsi);
        co_return;
    }
    // The size before the change tells an added line from a changed one. With 5 lines before, 6
    // after and the new key at the end, only one row is added; with 5 after, as when the scan hit
    // a line already listed, the rows are rebuilt from memory.
    const size_t onceki = m_toplamlar.DETAYLAR.size();
    // Stays empty when no line with this key is found, which hands satiriYerlestir the key without
    // a line.
    std::optional<M_ORDER_LINE> okunan;
    if (!r->DETAYLAR.empty())
        okunan = std::move(r->DETAYLAR.front());
    // The list is in PK_ID order: a new line is the last one.
    satiriYerlestir(m_toplamlar, m_tutarlar, pkId, std::move(okunan), kMuayeneTrCode);
    if (m_toplamlar.DETAYLAR.size() == onceki + 1 && m_toplamlar.DETAYLAR.back().getInt("PK_ID") == pkId)
        sonSatiriKur();
    else
        listeyiKur(std::move(m_toplamlar));
}

// Derives everything the page shows from the lines in memory, without touching the database: the
// cylinder indexes, the retail counts, the display order and the number of loose rows. These
// belong together, so a change to the lines has to pass through here or through sonSatiriKur.
void TupMuayenePage::listeyiKur(LINE_DETAILS toplamlar)
{
    // The parameter is taken by value so that a caller can pass m_toplamlar itself: it is moved
    // out into the parameter and back in here.
    m_toplamlar = std::move(toplamlar);
    m_tupSiralari.clear();
    m_perakendeSayisi = 0;
    m_perakendeKodlari.clear();
    const std::vector<M_ORDER_LINE> &d = m_toplamlar.DETAYLAR;
    for (int i = 0; i < int(d.size()); ++i) {
        // A line whose SPECODE is empty or missing counts as retail.
        if (d[size_t(i)].getText("SPECODE").value_or("") == "TUP") {
            m_tupSiralari.push_back(i);
        } else {
            ++m_perakendeSayisi;
            // Counts how many retail lines name each barcode, so that sonSatiriKur can tell with
            // one lookup whether a new cylinder has lines to pull under it.
            ++m_perakendeKodlari[QevAlan::duzMetin(d[size_t(i)].get("SPECODE2"))];
        }
    }
    m_gorunen = gorunenYerler(int(d.size()), [&d](int i, const char *a) { return QevAlan::duzMetin(d[size_t(i)].get(a)); });
    // The loose rows form the tail of m_gorunen, so their number is also the distance from the end
    // to the place of the next cylinder.
    m_serbestPerakende = int(std::count_if(m_gorunen.begin(), m_gorunen.end(),
                                           [](const Yer &y) { return y.tur == SatirTuru::perakende; }));
    ozetiKur();
}

// Adds the row of a line just appended to the list without arranging the others again, so a scan
// costs the same however long the list is. It expects the line to be the last in m_toplamlar and
// the derived members to describe the list without it.
void TupMuayenePage::sonSatiriKur()
{
    const std::vector<M_ORDER_LINE> &d = m_toplamlar.DETAYLAR;
    const int i = int(d.size()) - 1;
    const M_ORDER_LINE &yeni = d.back();
    const QString barkod = QevAlan::duzMetin(yeni.get("TUP_BARKOD"));
    // The rows are made again where the new line changes another's row: a retail line
    // (tied under a cylinder or not), or a cylinder that a listed retail line names.
    const bool tup = yeni.getText("SPECODE").value_or("") == "TUP";
    // The short way is only for a cylinder no retail line refers to. One without a barcode is
    // looked up under the same substitute text as in gorunenYerler, and is rebuilt in full as soon
    // as there is a retail line.
    if (!tup || m_perakendeKodlari.count(barkod.isEmpty() ? QStringLiteral("0000") : barkod)
        || (barkod.isEmpty() && m_perakendeSayisi > 0)) {
        // Nothing derived has been changed up to this point, so the full rebuild has nothing to
        // undo.
        listeyiKur(std::move(m_toplamlar));
        return;
    }
    m_tupSiralari.push_back(i);
    m_gorunen.insert(m_gorunen.end() - m_serbestPerakende, Yer{SatirTuru::tup, i});
    ozetiKur();
}

// Both the full rebuild and the single added row end here, so `listelendi` is emitted only once
// the rows and counts agree. The second number counts retail lines, tied and loose, and leaves the
// cylinders out.
void TupMuayenePage::ozetiKur()
{
    m_ozet = QStringLiteral("Tüp sayısı: %1, Kalem sayısı: %2").arg(m_tupSiralari.size()).arg(m_perakendeSayisi);
    ciz();
    Q_EMIT listelendi();
}

void TupMuayenePage::ciz()
{
    // The list widget is told only the number of rows; their content is fetched by index in
    // satirCiz when they are painted.
    m_ozetEtiketi->setText(m_ozet);
    m_liste->setSatirSayisi(int(m_gorunen.size()));
}

void TupMuayenePage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || i >= int(m_gorunen.size()))
        return;
    const Yer &g = m_gorunen[size_t(i)];
    const M_ORDER_LINE &satir = m_toplamlar.DETAYLAR[size_t(g.sira)];
    auto metni = [&satir](const char *a) { return QevAlan::duzMetin(satir.get(a)); };
    auto parasi = [&satir](const char *a) { return Ortak::formatMoney(satir.getReal(a).value_or(0)); };
    // The two icons are made at the first painting and kept, because this method runs for each row
    // drawn.
    static const QPixmap sil = QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::red).pixmap(22, 22);
    static const QPixmap urun = QwEkranIkonu::ikon(QStringLiteral("category"), QColor(0x9C, 0x27, 0xB0)).pixmap(22, 22);
    // The painter serves the other rows too, so the font and pen changed below are put back by the
    // restore at the end.
    p.save();
    const int orta = alan.top() + alan.height() / 2;
    const int girinti = g.tur == SatirTuru::bagliPerakende ? 48 : 0;
    // Left edge of the content. A cylinder or loose row at 0 has its mark at 12 and its text at 12
    // + 44 = 56; a tied row has no mark, and its text starts at 12 + 48 = 60.
    int sol = alan.left() + 12 + girinti;
    if (g.tur == SatirTuru::tup) {
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(TupKartYardimci::turuncu());
        p.drawText(QRect(sol, alan.top(), 40, alan.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TUP"));
        f.setBold(false);
        p.setFont(f);
    } else if (g.tur == SatirTuru::perakende) {
        p.drawPixmap(sol, orta - 11, urun);
    }
    sol += g.tur == SatirTuru::bagliPerakende ? 0 : 44;
    const bool silinir = g.tur != SatirTuru::bagliPerakende;
    // The text ends before the delete strip, or 8 short of the edge on a tied row, which has no
    // delete icon. Retail rows give up another 110 for the price.
    const int sag = alan.right() - (silinir ? kMuayeneSilGenisligi : 8);
    const int fiyatGenisligi = g.tur == SatirTuru::tup ? 0 : 110;
    // Name and second line each take half of this box. A row of 56 leaves 48 after the margins, so
    // 24 each; a tied row of 44 leaves 36, so 18 each.
    const QRect metin(sol, alan.top() + 4, sag - sol - fiyatGenisligi, alan.height() - 8);
    QString alt;
    switch (g.tur) {
    case SatirTuru::tup: alt = QStringLiteral("Seri No : ") + metni("TUP_BARKOD"); break;
    case SatirTuru::bagliPerakende: alt = metni("UNITLINE_NAME"); break;
    case SatirTuru::perakende: alt = parasi("AMOUNT") + QLatin1Char(' ') + metni("UNITLINE_NAME"); break;
    }
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRect(metin.left(), metin.top(), metin.width(), metin.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               metni("STOCK_NAME"));
    p.setPen(Qt::gray);
    p.drawText(QRect(metin.left(), metin.top() + metin.height() / 2, metin.width(), metin.height() / 2),
               Qt::AlignLeft | Qt::AlignVCenter, alt);
    if (fiyatGenisligi > 0) {
        p.setPen(QColor(0x21, 0x21, 0x21));
        p.drawText(QRect(sag - fiyatGenisligi, alan.top(), fiyatGenisligi - 4, alan.height()), Qt::AlignRight | Qt::AlignVCenter,
                   parasi("PRICE"));
    }
    // 13 + 22 + 13 = 48: the icon of 22 sits in the middle of the strip that satirTiklandi treats
    // as delete.
    if (silinir)
        p.drawPixmap(alan.right() - kMuayeneSilGenisligi + 13, orta - 11, sil);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left() + girinti, alan.bottom(), alan.right(), alan.bottom());
    p.restore();
}

// Decides by row kind and click position: the right strip deletes, elsewhere a cylinder opens its
// inspection record and a retail line its line detail.
void TupMuayenePage::satirTiklandi(int i, const QPoint &nokta)
{
    if (i < 0 || i >= int(m_gorunen.size()))
        return;
    // Taken by value, like the line below, because the coroutine started from here can lead to
    // m_gorunen being rebuilt.
    const Yer g = m_gorunen[size_t(i)];
    const Json satir = m_toplamlar.DETAYLAR[size_t(g.sira)].toJson();
    // In a view 400 wide a click at 352 or beyond deletes. A tied row shows no icon, so its whole
    // width opens the detail.
    const bool silme = g.tur != SatirTuru::bagliPerakende && nokta.x() >= m_liste->viewport()->width() - kMuayeneSilGenisligi;
    if (silme)
        QevGorev::baslat(detaySil(satir));
    else if (g.tur == SatirTuru::tup)
        QevGorev::baslat(parametreUygula(satir));
    else
        QevGorev::baslat(perakendeDetayGuncelle(satir));
}

// ---- Scans and lines --------------------------------------------------------------------

QCoro::Task<void> TupMuayenePage::tupStokAra()
{
    // Handles a scan or typed text in one of two ways: a leading "p" searches products and adds
    // retail lines, anything else is taken as a cylinder label and searched among the identity
    // cards. In both, a single hit is added at once and several open a picker.
    QPointer<TupMuayenePage> self(this);
    // The text is taken and the field emptied before any waiting, so that the next scan does not
    // run on behind this one.
    const QString metin = m_aranan->text();
    m_aranan->clear();
    if (QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        m_arama->field()->setFocus();
    if (metin.trimmed().isEmpty())
        co_return;
    const auto dialogs = QevDialogService::olustur();

    // Only a lower-case p at the very start marks a product; "p!123" and "p123" both search for
    // "123".
    if (metin.startsWith(QLatin1Char('p'))) {
        const QString aranan = metin.startsWith(QLatin1String("p!")) ? metin.mid(2) : metin.mid(1);
        auto ara = m_fis->stokAra(aranan, -1);
        const Json hitler = co_await std::move(ara);
        if (!self)
            co_return;
        if (!hitler.is_array() || hitler.empty()) {
            auto bildir = dialogs->snackBar(Static::getLangData(QStringLiteral("bilgi")),
                                            Static::getLangData(QStringLiteral("urun_bulunamadi")), 2000);
            // Started and not waited for, so the message does not hold up the end of the scan.
            QevGorev::baslat(std::move(bildir));
            co_return;
        }
        if (hitler.size() == 1) {
            auto ekle = detayEkle(std::nullopt, hitler.front());
            co_await std::move(ekle);
            co_return;
        }
        // The hits already found are handed over as ready results, and the picker may return
        // several products.
        Json a = Json::object();
        a["cokluSecimModu"] = true;
        a["sayfaModu"] = 1;
        a["belgeTuru"] = 2;
        a["hazirSonuclar"] = hitler;
        a["fiyatCarisi"] = m_cari.toJson();
        a["haricUrunler"] = Json::array();
        auto sec = QwSayfaModali::it(*dialogs, this, QStringLiteral("StokListePage"), a);
        const Json secilenler = co_await std::move(sec);
        if (!self || !secilenler.is_array())
            co_return;
        // Added one after the other: each detayEkle stores its line and refreshes the list before
        // the next begins, so the single-line refresh finds the list it expects.
        for (const Json &u : secilenler) {
            auto ekle = detayEkle(std::nullopt, u);
            co_await std::move(ekle);
            if (!self)
                co_return;
        }
        co_return;
    }

    // A scanned label: the part before the separator is the cylinder's.
    const int ayrac = int(QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), "NIVRO_BARKOD_AYRAC").value_or(13));
    // With the default 13, a carriage return, the label "AB12", return, "XYZ" searches for "AB12".
    // A text without the separator is searched whole.
    QString aranan = metin;
    if (const int yer = metin.indexOf(QChar(ayrac)); yer >= 0)
        aranan = metin.left(yer);
    // Only the shared search fields are set; the filters keep their defaults.
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = TupKimlikKartlariPage::aramaAlanlari();
    const DbResult<Rows> kartlar = m_tupKimlikKarti.tupKimlikKartiAra(aranan, s);
    if (!kartlar || kartlar->empty())
        co_return;
    if (kartlar->size() == 1) {
        auto ekle = detayEkle(kartlar->front());
        co_await std::move(ekle);
        co_return;
    }
    // The cards found go with the picker, which shows them without a search of its own and returns
    // the chosen one.
    Json hazir = Json::array();
    for (const Json &k : *kartlar)
        hazir.push_back(k);
    const Json a{{"secici", 1}, {"hazirKartlar", hazir}, {"listeTuru", "tupListesi"}};
    auto sec = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupKimlikKartlariPage"), a);
    const Json kart = co_await std::move(sec);
    // Closing the picker without a choice gives no object, and then nothing is added.
    if (!self || !kart.is_object())
        co_return;
    auto ekle = detayEkle(kart);
    co_await std::move(ekle);
}

// Lets a line pass when it has no card, as retail lines do, or when the card's last depot is the
// user's. Otherwise it warns and answers false.
QCoro::Task<bool> TupMuayenePage::detayEkleKontrol(std::optional<Json> tkk)
{
    if (!tkk)
        co_return true;
    // A card without a depot number leaves this empty and is refused, even for a user whose depot
    // is 0.
    const std::optional<qint64> depo = QevAlan::tamSayiMetinDahil(*tkk, "SON_DURUM_DEPO_ID");
    if (depo && *depo == muayeneKullaniciDeposu())
        co_return true;
    const auto dialogs = QevDialogService::olustur();
    auto uyar = dialogs->showAlert(this, muayeneUyari(), QString::fromUtf8("Sadece deponuzda ki tüplere bu işlemi uygulayabilirsiniz."),
                                   false);
    co_await std::move(uyar);
    co_return false;
}

// Adds one line to the working list: a cylinder when a card is given, a retail line when only a
// product is. The product is looked up from the card if none came along, the depot is checked, and
// only then is the line stored.
QCoro::Task<void> TupMuayenePage::detayEkle(std::optional<Json> tkk, std::optional<Json> urun)
{
    QPointer<TupMuayenePage> self(this);
    Json stok;
    if (urun) {
        stok = *urun;
    } else {
        const qint64 stokId = tkk ? QevAlan::tamSayiMetinDahil(*tkk, "TUP_STOK_ID").value_or(0) : 0;
        RepositoryGetAllArgs a;
        // The stock is looked up through the card's stock number, in its main unit. Without a card
        // and a product the number is 0; when no row is found nothing is added.
        a.entity = Json{{"LOGICALREF", stokId}, {"MAINUNIT", 1}};
        const auto r = m_viewStokKarti.getAll(a);
        if (!r || r->empty())
            co_return;
        stok = r->front();
    }
    auto kontrol = detayEkleKontrol(tkk);
    const bool uygun = co_await std::move(kontrol);
    if (!self || !uygun)
        co_return;
    std::optional<M_TUP_KIMLIK_KARTI> kart;
    if (tkk) {
        // The card is turned into its model before anything is stored, so an unreadable one leaves
        // the list untouched.
        auto k = M_TUP_KIMLIK_KARTI::fromJson(*tkk);
        if (!k) {
            qWarning().noquote() << "Tüp kartı okunamadı:" << k.error();
            co_return;
        }
        kart = *k;
    }
    BllSiparisDetay::EkleArgs e;
    e.mtype = kMuayeneModul;
    // This mark decides the line's kind from now on: gorunenYerler, listeyiKur and kaydet compare
    // it with "TUP" and treat anything else as retail.
    e.specode = tkk ? "TUP" : "PERAKENDE";
    e.tkk = kart;
    if (tkk)
        e.tkkSonrakiAsamaJson = muayeneHareketModeli();
    // No variant: reference 0, so that an equal line is found again.
    const Json bosVaryant{{"LOGICALREF", 0}};
    auto ekle = m_siparisDetay.siparisDetayEkle(stok, m_cari, listeNo, 1.0, std::nullopt, 0, 0, 0, std::string(), 0, kMuayeneTrCode,
                                                0, std::nullopt, 2, 0, bosVaryant, 0, 0, 0, 0, e);
    const IslemSonucu sonuc = co_await std::move(ekle);
    if (!self || !sonuc.basarili() || !sonuc.SonucJSON.is_object())
        co_return;
    // Only the line the scan stored is read again; without its number the whole list.
    if (const std::optional<qint64> pk = QevAlan::tamSayi(sonuc.SonucJSON, "PK_ID")) {
        auto yenile = satirYenile(*pk);
        co_await std::move(yenile);
        co_return;
    }
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupMuayenePage::parametreUygula(Json satir)
{
    // Edits the inspection record of one cylinder line. `satir` is the page's own copy, so nothing
    // changes until it has been written.
    QPointer<TupMuayenePage> self(this);
    const QString metin = alanMetni(satir, "MUAYENE_JSON");
    Json kayit;
    // A stored record that is not a JSON object is passed on as null, just like an empty one. The
    // parse is told not to throw.
    if (!metin.isEmpty()) {
        kayit = Json::parse(toStd(metin), nullptr, false);
        if (!kayit.is_object())
            kayit = Json();
    }
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupMuayeneParametrePage"), Json{{"kayit", kayit}});
    const Json donen = co_await std::move(ac);
    if (!self || !donen.is_object())
        co_return;
    // The record is kept in the line as text, not as nested JSON; kaydet parses it again when it
    // builds the document.
    satir["MUAYENE_JSON"] = donen.dump();
    const auto yaz = m_siparisDetay.insertOrUpdate(satir);
    if (!yaz)
        qWarning().noquote() << "Muayene kaydı yazılamadı:" << yaz.error();
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupMuayenePage::tumuneUygula()
{
    // Enters one record once and writes it to the cylinder lines, replacing records entered on
    // them before. Retail lines are left alone.
    QPointer<TupMuayenePage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupMuayeneParametrePage"), Json{{"kayit", nullptr}});
    const Json donen = co_await std::move(ac);
    if (!self || !donen.is_object())
        co_return;
    const std::string metin = donen.dump();
    {
        // The writes share one transaction, and the block closes it before the list is read again,
        // so it does not stay open across a wait. A line that fails is logged and the loop goes on
        // with the others.
        QevSqlite::Transaction islem;
        for (Json s : tupSatirlari()) {
            s["MUAYENE_JSON"] = metin;
            const auto yaz = m_siparisDetay.insertOrUpdate(s);
            if (!yaz)
                qWarning().noquote() << "Muayene kaydı yazılamadı:" << yaz.error();
        }
        islem.commit();
    }
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupMuayenePage::perakendeDetayIliskilendir(Json satir)
{
    // Ties a retail line to a cylinder picked from those in the list.
    QPointer<TupMuayenePage> self(this);
    Json tupler = Json::array();
    for (const Json &t : tupSatirlari())
        tupler.push_back(t);
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupMuayenePerakendeIliskilendirmePage"),
                                Json{{"satirlar", tupler}});
    const Json tup = co_await std::move(ac);
    if (!self || !tup.is_object())
        co_return;
    // The tie is nothing more than this text: gorunenYerler puts the line under the cylinder whose
    // TUP_BARKOD equals it.
    satir["SPECODE2"] = toStd(alanMetni(tup, "TUP_BARKOD"));
    auto guncelle = siparisDetayGuncelle(satir);
    co_await std::move(guncelle);
}

QCoro::Task<void> TupMuayenePage::perakendeDetayAyir(Json satir)
{
    // An empty text matches no cylinder, so the line moves back to the loose ones at the end.
    satir["SPECODE2"] = "";
    auto guncelle = siparisDetayGuncelle(satir);
    co_await std::move(guncelle);
}

QCoro::Task<void> TupMuayenePage::perakendeDetayGuncelle(Json satir)
{
    QPointer<TupMuayenePage> self(this);
    Json a = Json::object();
    a["satir"] = satir;
    a["belgeTuru"] = kMuayeneModul;
    a["iade"] = false;
    a["satirIsareti"] = "";
    a["hareketTurleri"] = Json::array();
    a["hareketTuru"] = -1;
    a["cari"] = m_cari.toJson();
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::it(*dialogs, this, QStringLiteral("FaturaFisKalemDetayPage"), a);
    const Json donen = co_await std::move(ac);
    if (!self || !donen.is_object())
        co_return;
    // What the detail page returned is stored, not the row that was opened; closing it without a
    // result has already ended the method above.
    auto guncelle = siparisDetayGuncelle(donen);
    co_await std::move(guncelle);
}

// The common last step of tying, untying and editing a retail line: stores the row, then reads the
// list again so that its place and price follow.
QCoro::Task<void> TupMuayenePage::siparisDetayGuncelle(Json satir)
{
    QPointer<TupMuayenePage> self(this);
    satir["SITEID"] = 0;
    auto guncelle = m_fis->detayGuncelle(satir, kMuayeneModul, false, kMuayeneTrCode);
    co_await std::move(guncelle);
    if (!self)
        co_return;
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupMuayenePage::detaySil(Json satir)
{
    QPointer<TupMuayenePage> self(this);
    const std::optional<qint64> pk = QevAlan::tamSayiMetinDahil(satir, "PK_ID");
    if (!pk)
        co_return;
    const DbStatus silindi = m_fis->detaySil(*pk, listeNo);
    if (!silindi)
        qWarning().noquote() << "Muayene satırı silinemedi:" << silindi.error();
    // Read again even when the deletion failed, so the row stays visible if the line still exists.
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupMuayenePage::musteriSecModal()
{
    QPointer<TupMuayenePage> self(this);
    auto sec = TupKartYardimci::cariSec(this);
    const std::optional<Json> cari = co_await std::move(sec);
    if (!self || !cari)
        co_return;
    setCari(*cari);
}

QCoro::Task<void> TupMuayenePage::kampanyaUygula()
{
    QPointer<TupMuayenePage> self(this);
    // Set on the page's own customer and left there, so the header that kaydet builds from m_cari
    // afterwards starts from the same value.
    m_cari.set("SPECODE5", m_islem == 2 ? "TEST" : "MUAYENE");
    const auto dialogs = QevDialogService::olustur();
    const auto yukleniyor = dialogs->showLoading(this);
    auto uygula = m_kampanya.kampanyaUygula(m_cari, m_toplamlar, kMuayeneTrCode, kMuayeneModul, true);
    co_await std::move(uygula);
    // Closed before the check for the page, because the loading display must go even when the page
    // is gone.
    yukleniyor->kapat();
    if (!self)
        co_return;
    // The campaign works on the lines, so they are read again; kaydet builds the document from
    // this reading.
    auto listele = detayListele();
    co_await std::move(listele);
}

// ---- Saving -----------------------------------------------------------------------------

QCoro::Task<void> TupMuayenePage::kaydet()
{
    // A second press while a save runs, its questions included, does nothing. The flag is raised
    // before the first wait, so two presses cannot both get through.
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    QPointer<TupMuayenePage> self(this);
    // Lowers the flag on each way out of the coroutine, the early returns included.
    MuayeneKayitTutucu tutucu{self, m_kaydediliyor};
    const auto dialogs = QevDialogService::olustur();

    // A save whose answer never came goes first, as it was sent; the user is told that
    // this press sends that document, not the list on the screen.
    const QString bekleyenMetni = QevLocalStorage().getLocalStorage(QString::fromLatin1(bekleyenAnahtari));
    if (!bekleyenMetni.isEmpty()) {
        // A stored text that is not an object cannot be sent again; the save then goes on normally
        // and overwrites it.
        const Json bekleyen = Json::parse(toStd(bekleyenMetni), nullptr, false);
        if (bekleyen.is_object()) {
            auto bildir = dialogs->showAlert(this, muayeneBilgi(), QString::fromUtf8(bekleyenYenidenGonderiliyor), false);
            co_await std::move(bildir);
            if (!self)
                co_return;
            auto git = gonder(bekleyen);
            co_await std::move(git);
            co_return;
        }
    }

    // The list is read afresh first, since the checks and the document below work on m_toplamlar.
    auto oku = detayListele();
    co_await std::move(oku);
    if (!self)
        co_return;
    if (m_toplamlar.DETAYLAR.empty()) {
        auto uyar = dialogs->showAlert(this, muayeneUyari(), QString::fromUtf8("Kaydetmek için lütfen kalem ekleyin."), false);
        co_await std::move(uyar);
        co_return;
    }
    auto kampanya = kampanyaUygula();
    co_await std::move(kampanya);
    if (!self)
        co_return;
    auto soru = dialogs->showAlert(this, muayeneBilgi(), QString::fromUtf8("Devam etmek istiyor musunuz?"), true);
    const bool devam = co_await std::move(soru);
    if (!self || !devam)
        co_return;

    // The lines as they are sent: a default record where none was entered, and the
    // page's operation in every cylinder's record. Nothing of this is written back.
    std::vector<Json> satirlar;
    // The keys in the database, collected before the lines are renumbered for the document. gonder
    // needs them to delete exactly the lines that were sent.
    Json pkler = Json::array();
    for (const M_ORDER_LINE &s : m_toplamlar.DETAYLAR) {
        Json j = s.toJson();
        pkler.push_back(QevAlan::deger(j, "PK_ID"));
        // Applies to retail lines as well, so no line leaves without a record.
        if (alanMetni(j, "MUAYENE_JSON").isEmpty())
            j["MUAYENE_JSON"] = muayeneTamKayit().dump();
        if (muayeneTupSatiri(j)) {
            // A cylinder record that cannot be read is replaced by an object that holds only the
            // operation.
            Json kayit = Json::parse(QevAlan::duzMetin(j, "MUAYENE_JSON").toStdString(), nullptr, false);
            if (!kayit.is_object())
                kayit = Json::object();
            kayit["ISLEM"] = m_islem;
            j["MUAYENE_JSON"] = kayit.dump();
        }
        satirlar.push_back(std::move(j));
    }
    if (m_cari.getInt("LOGICALREF").value_or(-1) < 1) {
        auto uyar = dialogs->showAlert(this, muayeneUyari(), QString::fromUtf8("Kaydetmek için Müşteri seçiniz."), false);
        co_await std::move(uyar);
        co_return;
    }

    FaturaFisIslemleriBack::OnaylaArgs o;
    o.siparisID = listeNo;
    o.returnValue = true;
    M_ORDER_FICHE baslik = FaturaFisIslemleriBack::fisBasligiOlustur(m_toplamlar, m_cari, kMuayeneModul, kMuayeneTrCode, 0, QString(), o);
    baslik.set("PK_ID", listeNo);
    Json detaylar = Json::array();
    qint64 sira = 0;
    for (Json &j : satirlar) {
        j["ORDFICHEREF"] = listeNo;
        // Inside the document the lines are numbered from 1: stored keys 17, 23 and 40 go out as
        // 1, 2 and 3, while SATIRLAR keeps 17, 23 and 40.
        j["PK_ID"] = ++sira;
        detaylar.push_back(std::move(j));
    }
    // Saved with the document so that labels can still be printed after a resend, when the list on
    // the screen may hold other cylinders.
    Json seriNolar = Json::array();
    for (const Json &t : tupSatirlari())
        seriNolar.push_back(toStd(alanMetni(t, "SPECODE2")));
    // The request carries a list of documents, here with one entry; gonder reads the lines to
    // print from that first entry.
    const Json belge = Json::array({M_ORDER_FICHE::gonderimBelgesi(baslik.toJson(), detaylar)});

    // Recorded before it goes: whatever happens to the reply, the next save sends this
    // same document (same GUID) until the server has answered for it.
    Json bekleyen = Json::object();
    bekleyen["GUID"] = baslik.get("GUID");
    // Kept as finished text so that a resend posts the same characters. Bytes that are not valid
    // UTF-8 are replaced, where the default dump would throw.
    bekleyen["BELGE"] = belge.dump(-1, ' ', false, Json::error_handler_t::replace);
    bekleyen["SATIRLAR"] = pkler;
    bekleyen["SERI_NOLAR"] = seriNolar;
    bekleyen["CARI"] = m_cari.getInt("LOGICALREF").value_or(-1);
    auto kaydetBekleyen =
        QevLocalStorage().setLocalStorageString(QString::fromLatin1(bekleyenAnahtari), toQString(bekleyen.dump()));
    const bool yazildi = co_await std::move(kaydetBekleyen);
    if (!self)
        co_return;
    // Without the record nothing is sent: if the reply were lost, the same document could not be
    // repeated, and the next save would make a new one.
    if (!yazildi) {
        auto uyar = dialogs->showAlert(this, muayeneUyari(), QString::fromUtf8("Bir Hata Oluştu"), false);
        co_await std::move(uyar);
        co_return;
    }
    auto git = gonder(bekleyen);
    co_await std::move(git);
}

// Posts a recorded document, new or left over, and settles it by the reply: booked removes its
// lines and the record, refused removes only the record, unknown keeps both. It works from
// `bekleyen` and not from the list on the screen, which may have changed since.
QCoro::Task<void> TupMuayenePage::gonder(Json bekleyen)
{
    QPointer<TupMuayenePage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const QString belgeMetni = QevAlan::duzMetin(bekleyen, "BELGE");
    const std::shared_ptr<QevHttp> http = std::make_shared<QevHttp>();
    const Json form{{"eklenecek_siparisler", toStd(belgeMetni)}};
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/Belge/SiparisKaydet"), form, s);
    const IslemSonucu cevap = co_await std::move(istek);
    const std::optional<int> durum = BllSiparisBaslik::gonderimDurumu(cevap, listeNo);
    // An empty status differs from both numbers, so a reply without one comes in here too.
    if (durum != 1 && durum != 2) {
        // Kept for the next save only while it is unknown whether the server has it: no
        // answer came, or a success that does not say which documents it booked. Any
        // other answer is the server's refusal: nothing was booked, the document is owed
        // no more, and the working list goes in a new document next time.
        const bool belirsiz = QevHttp::cevapGelmedi(cevap) || (cevap.basarili() && !durum);
        QString mesaj = QString::fromUtf8("Bir Hata Oluştu");
        if (belirsiz) {
            mesaj += QString::fromUtf8("\nSunucudan yanıt alınamadı; belge bir sonraki kayıtta yeniden gönderilecek.");
        } else {
            BllSiparisBaslik::hataKayitlariniYaz(cevap.SonucEx);
            // Cleared before the check for the page, so a refused document is not sent again even
            // if the page was closed while waiting.
            auto temizle = QevLocalStorage().setLocalStorageString(QString::fromLatin1(bekleyenAnahtari), std::nullopt);
            co_await std::move(temizle);
            // The server's own reason takes the place of the general text when it gives one.
            const QString sunucunun = BllSiparisBaslik::retMesaji(cevap);
            if (!sunucunun.isEmpty())
                mesaj = sunucunun;
        }
        if (!self)
            co_return;
        auto uyar = dialogs->showAlert(this, muayeneUyari(), mesaj, false);
        co_await std::move(uyar);
        co_return;
    }

    // Booked: the lines it carried leave the working list, then the saved mark goes.
    std::vector<Json> yazdirilacak;
    {
        // The lines to print are taken from the document that was sent, so after a resend the
        // printout shows what was booked and not what is on the screen.
        const Json belge = Json::parse(toStd(belgeMetni), nullptr, false);
        if (belge.is_array() && !belge.empty())
            for (const Json &d : QevAlan::deger(belge.front(), "ORDER_DETAILS"))
                yazdirilacak.push_back(d);
    }
    {
        QevSqlite::Transaction islem;
        // Only the keys stored with the document are deleted; lines scanned since then stay for
        // the next one.
        for (const Json &pk : QevAlan::deger(bekleyen, "SATIRLAR"))
            if (const auto n = QevAlan::tamSayiMetinDahil(pk)) {
                const DbStatus sil = QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = ? AND PK_ID = ?", {listeNo, *n});
                if (!sil)
                    qWarning().noquote() << "Muayene satırı silinemedi:" << sil.error();
            }
        islem.commit();
    }
    // The record goes after the lines. In the opposite order, a stop in between would leave booked
    // lines in the working list, and they would go out again in a new document.
    auto temizle = QevLocalStorage().setLocalStorageString(QString::fromLatin1(bekleyenAnahtari), std::nullopt);
    co_await std::move(temizle);
    if (!self)
        co_return;
    // Emitted before the print questions, so a listener learns of the booking without waiting for
    // the user's answers.
    Q_EMIT kaydedildi();

    auto belgeSorusu = dialogs->showAlert(this, muayeneBilgi(), QString::fromUtf8("Belge yazdırmak ister misiniz?"), true);
    const bool belgeYaz = co_await std::move(belgeSorusu);
    if (!self)
        co_return;
    if (belgeYaz)
        belgeYazdir(yazdirilacak);
    auto barkodSorusu = dialogs->showAlert(this, muayeneBilgi(), QString::fromUtf8("Barkod yazdırmak ister misiniz?"), true);
    const bool barkodYaz = co_await std::move(barkodSorusu);
    if (!self)
        co_return;
    // Started and not waited for, so the list is read again while the label page is being
    // prepared.
    if (barkodYaz)
        QevGorev::baslat(etiketleriYazdir(QevAlan::deger(bekleyen, "SERI_NOLAR")));
    auto listele = detayListele();
    co_await std::move(listele);
}

// ---- Printing ---------------------------------------------------------------------------

void TupMuayenePage::yazdir()
{
    // Prints the lines now in memory, whether or not they have been saved.
    std::vector<Json> satirlar;
    for (const M_ORDER_LINE &s : m_toplamlar.DETAYLAR)
        satirlar.push_back(s.toJson());
    belgeYazdir(std::move(satirlar));
}

// Sends a slip with the given lines to the printer service and returns at once; the page need not
// stay open for it.
void TupMuayenePage::belgeYazdir(std::vector<Json> satirlar)
{
    QevWebSocket().wsConnectYazici();
    Json baslik = Json::object();
    baslik["CLIENTREF"] = m_cari.getInt("LOGICALREF").value_or(-1);
    baslik["DATE_"] = toStd(QevLocalStorage::tarihMetni(TupMuayeneParametrePage::simdi()));
    WsBelgeArgs a;
    // Operation 1 gives 110 and operation 2 gives 111, so inspection and test print as different
    // kinds of slip.
    a.islemTuru = m_islem + 109;
    auto yazici = std::make_shared<BllYazici>();
    // Everything the task needs comes in as a parameter, because parameters are copied into the
    // coroutine frame. Captures would live in the lambda object, which is gone when this method
    // returns while the task may still wait.
    auto gorev = [](std::shared_ptr<BllYazici> y, Json b, std::vector<Json> s, WsBelgeArgs a) -> QCoro::Task<void> {
        auto t = y->wsBelgeYazdir(-1, -1, std::move(b), std::move(s), false, false, std::move(a));
        co_await std::move(t);
    };
    QevGorev::baslat(gorev(yazici, std::move(baslik), std::move(satirlar), std::move(a)));
}

QCoro::Task<void> TupMuayenePage::barkodYazdir()
{
    Json seriNolar = Json::array();
    for (const Json &t : tupSatirlari())
        seriNolar.push_back(toStd(alanMetni(t, "SPECODE2")));
    auto git = etiketleriYazdir(std::move(seriNolar));
    co_await std::move(git);
}

// Fetches the cards of the given serial numbers from the server and opens the label page with
// them. Called with the numbers of the present list or with those saved in a sent document.
QCoro::Task<void> TupMuayenePage::etiketleriYazdir(Json seriNolar)
{
    QPointer<TupMuayenePage> self(this);
    Json form = Json::object();
    // The numbers travel as one form field that holds a JSON array as text.
    form["seriNoListesi"] = seriNolar.dump();
    form["aktif"] = "1";
    auto istek = TupKartYardimci::surecIstemcisi().httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiListesiSeriNoBazli"),
                                                            form);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // A reply that is not a list, an error included, opens the label page with no cards.
    const Json kartlar = cevap.SonucJSON.is_array() ? cevap.SonucJSON : Json::array();
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("BarkodYazdirPage"), Json{{"kart", nullptr}, {"kartlar", kartlar}});
    co_await std::move(ac);
}
