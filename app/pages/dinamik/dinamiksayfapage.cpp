/*
 * Shows one page body that is swapped in place: a spinner, then a grid of server rows or an
 * embedded web view. The constructor starts `init()`, which draws the spinner, picks the mode from
 * the local page table and, in table mode, waits for the reply that `tabloVerisi` turns into rows
 * and columns. `ciz` reads `m_yukleniyor`, `m_tabloModu` and `m_veri` to decide what to build, so
 * these must be set before it is called, and `govdeKoy` puts the result in place of the old body.
 * A reply without usable table data clears `m_tabloModu`, which leads the second drawing to the
 * web address.
 */
#include "dinamiksayfapage.h"

#include "business/blldinamiksayfa.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablecell.h"
#include "ui/qwspinner.h"
#include "ui/qwui.h"
#include "ui/qwwebgorunum.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The ways a cell's value becomes text. A column settles on one when it is built, so the type name
// is not compared again for each cell.
enum class HucreTuru { Tarih, Tutar, Metin };

// An unknown or empty type name falls through to plain text, so a column of a new type still shows
// its values.
HucreTuru hucreTuru(const QString &typeName)
{
    if (typeName == QLatin1String("datetime"))
        return HucreTuru::Tarih;
    if (typeName == QLatin1String("float") || typeName == QLatin1String("decimal"))
        return HucreTuru::Tutar;
    return HucreTuru::Metin;
}

// Null and "" count as empty; 0, false and " " do not. The type test has to come before `get_ref`,
// which does not accept a value of another type.
bool bos(const Json &v) { return v.is_null() || (v.is_string() && v.get_ref<const std::string &>().empty()); }

QString metin(HucreTuru tur, const Json &v)
{
    switch (tur) {
    case HucreTuru::Tarih:
        return QwAdvancedTableCell::tarihMetni(bos(v) ? QStringLiteral("1970-01-01") : QevAlan::jsonMetni(v),
                                               QStringLiteral("dd.MM.yyyy"));
    case HucreTuru::Tutar: {
        // Tested first, so that null or "" becomes a formatted zero instead of falling to the raw
        // text below.
        if (bos(v))
            return Ortak::formatMoney(0.0);
        if (const auto m = Ortak::formatMoney(v))
            return *m;
        return QevAlan::jsonMetni(v);
    }
    case HucreTuru::Metin: break;
    }
    return QevAlan::jsonMetni(v);
}

// The label is made without a parent; the layout it is put into takes it over, so a caller has to
// place it.
QLabel *not_(const QString &metin, const char *ad)
{
    auto *l = new QLabel(metin);
    l->setObjectName(QString::fromLatin1(ad));
    // Keeps a message that holds characters such as "<" from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setContentsMargins(16, 32, 16, 32);
    l->setStyleSheet(QStringLiteral("color:#757575;"));
    return l;
}

// The grid's columns: one per `PROPERTIES` entry that is a map with a `Name`.
void dinamikSutunlariKur(const Json &ozellikler, std::vector<QwCell> &sutunlar)
{
    // Data of another shape gives no columns and no error; the grid is then built without them.
    if (!ozellikler.is_array())
        return;
    for (const Json &p : ozellikler) {
        const QString ad = QevAlan::duzMetin(p, "Name");
        // The name is both the header and the key read from each row, so an entry without one has
        // nothing to show. From [{"Name":"A"}, 5, {"Name":""}] only column A is made.
        if (!p.is_object() || ad.isEmpty())
            continue;
        QwCell c;
        c.header = ad;
        c.dataField = ad;
        c.cellType = EnmCellType::string;
        // Captures copies of the kind and the key: `p` and `ad` end with this loop pass, while the
        // grid calls the function later for its rows.
        c.cellText = [tur = hucreTuru(QevAlan::duzMetin(p, "TypeName")), alan = toStd(ad)](const Json &row) {
            return metin(tur, QevAlan::deger(row, alan));
        };
        sutunlar.push_back(std::move(c));
    }
}

// Only writes the log; the caller still has to return none itself.
void dinamikTabloHatasi(const QString &neden)
{
    qWarning().noquote() << "Dinamik sayfa tablosu okunamadı:" << neden;
}

} // namespace

// A record that is no map is replaced by an empty one, so the title and id reads below find
// nothing and the id becomes -1.
DinamikSayfaPage::DinamikSayfaPage(Json sayfa, QString parametre, QWidget *parent)
    : QWidget(parent), m_sayfa(sayfa.is_object() ? std::move(sayfa) : Json::object()),
      m_parametre(std::move(parametre)), m_http(std::make_unique<QevHttp>())
{
    setObjectName(QStringLiteral("DinamikSayfaPage"));
    // Must be set before `init()`, which uses the id for the mode choice, the request and the web
    // address.
    m_sayfaId = sayfaKimligi(m_sayfa);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_sayfa, "PAGE_NAME"), &m_baslik));
    auto *alan = new QWidget;
    alan->setObjectName(QStringLiteral("sayfaAlani"));
    m_alan = new QVBoxLayout(alan);
    m_alan->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(alan, 1);
    // Started last because the coroutine runs at once up to its first wait and already draws into
    // `m_alan`. In web mode it has no wait, so the final body stands when the constructor returns.
    // Dropping the task object does not stop the coroutine.
    [[maybe_unused]] auto g = init();
}

DinamikSayfaPage::~DinamikSayfaPage() = default;

DinamikSayfaPage *DinamikSayfaPage::argumanlardan(const Json &a)
{
    const Json &sayfa = QevAlan::deger(a, "sayfa");
    if (!sayfa.is_object()) {
        qWarning().noquote() << "Dinamik sayfa açılamadı: sayfa kaydı yok.";
        return nullptr;
    }
    // "kayitRef" wins when both keys are there; "kaynak" is looked up only if the first is
    // missing. With neither, the parameter is a null string.
    const Json *p = QevAlan::bul(a, "kayitRef");
    if (!p)
        p = QevAlan::bul(a, "kaynak");
    // The page has no parent here, so the caller has to take it over.
    return new DinamikSayfaPage(sayfa, p ? QevAlan::duzMetin(*p) : QString());
}

qint64 DinamikSayfaPage::sayfaKimligi(const Json &sayfa)
{
    // A `PAGE_ID` that is filled but unreadable does not fall back to `ID`: {"PAGE_ID":"x","ID":7}
    // gives -1, while {"PAGE_ID":"","ID":7} gives 7.
    const Json &sayfaId = QevAlan::deger(sayfa, "PAGE_ID");
    if (!sayfaId.is_null() && !(sayfaId.is_string() && sayfaId.get_ref<const std::string &>().empty()))
        return QevAlan::tamSayiMetinDahil(sayfaId).value_or(-1);
    return QevAlan::tamSayiMetinDahil(sayfa, "ID").value_or(-1);
}

bool DinamikSayfaPage::ozelRaporKontrol() const
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"ID", m_sayfaId}};
    a.take = 1;
    const auto satirlar = BllDinamikSayfa().getAll(a);
    // A failed read of the local table is logged and then treated like a missing row: table mode.
    if (!satirlar) {
        qWarning().noquote() << "Dinamik sayfa okunamadı:" << satirlar.error();
        return true;
    }
    if (satirlar->empty())
        return true;
    // An optional without a value is not equal to 1, so a missing or unreadable flag means web
    // mode.
    return QevAlan::tamSayiMetinDahil(satirlar->front(), "SISTEM_SAYFASI") == 1;
}

QCoro::Task<void> DinamikSayfaPage::init()
{
    // Turns null when the page is destroyed during a wait. After each `co_await` it must be tested
    // before a member is touched.
    QPointer<DinamikSayfaPage> ben(this);
    m_yukleniyor = true;
    ciz();
    m_tabloModu = ozelRaporKontrol();
    if (m_tabloModu) {
        Json alanlar = Json::object();
        alanlar["dinamikSayfaId"] = std::to_string(m_sayfaId);
        // The reply stays bytes; its rows go straight into the grid's row store while the
        // reply's worker decodes it (a list of the wrong shape fails the call).
        const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
        QevHttp::PostSecenekleri secenekler;
        secenekler.akis = true;
        secenekler.listeOkuyucu = dolum.okuyucu;
        auto istek = m_http->httpPost(QStringLiteral("/DinamikSonKullanici/GetBaseTableWithDynamicQuery"), alanlar,
                                      secenekler);
        IslemSonucu sonuc = co_await std::move(istek);
        if (!ben)
            co_return;
        // The store is asked for only after a successful call; a null one sends the result, failed
        // or not, through the full reading below.
        std::shared_ptr<const QevSatirDeposu> okunan = sonuc.basarili() ? dolum.depo() : nullptr;
        std::optional<TabloVerisi> veri;
        if (okunan) {
            // What is left (the columns of `PROPERTIES`) is small.
            veri = tabloVerisi(std::move(sonuc), std::move(okunan));
        } else {
            // Takes the result by value and captures nothing, so the worker needs no part of the
            // page, which may close meanwhile.
            const auto oku = [](IslemSonucu s) { return tabloVerisi(std::move(s)); };
            QFuture<std::optional<TabloVerisi>> is = QtConcurrent::run(oku, std::move(sonuc));
            veri = co_await is;
            // The second wait needs its own test, since the page may have closed while the worker
            // was reading.
            if (!ben)
                co_return;
        }
        m_veri = std::move(veri);
        if (!m_veri)
            m_tabloModu = false;
    }
    // Has to be cleared before the drawing, or `ciz` would put up the spinner again.
    m_yukleniyor = false;
    ciz();
}

// Three routes lead to a table: rows already stored during decoding, lists read here from the
// reply's bytes, and an already parsed `SonucJSON`. It touches no member of a page, which is why a
// worker can run it.
std::optional<DinamikSayfaPage::TabloVerisi> DinamikSayfaPage::tabloVerisi(IslemSonucu &&sonuc,
                                                                          std::shared_ptr<const QevSatirDeposu> okunanSatirlar)
{
    if (!sonuc.basarili())
        return std::nullopt;
    TabloVerisi t{std::make_shared<const QevSatirDeposu>(), std::make_shared<std::vector<QwCell>>()};
    const auto alan = QevHttpYuku::Alan::SonucJSON;
    if (sonuc.yuk && sonuc.yuk->var(alan)) {
        // A server reply: the data read from its bytes.
        const QevHttpYuku &yuk = *sonuc.yuk;
        // Null data is an empty table, not a failure: the page stays in table mode with no rows
        // and no columns.
        if (yuk.ham(alan) == "null")
            return t;
        QString hata;
        const auto girdiler = yuk.girdiler(alan, &hata);
        if (!girdiler) {
            dinamikTabloHatasi(QStringLiteral("veri bir harita değil."));
            return std::nullopt;
        }
        // Checked over all entries before a list is read. {"ITEMS":[],"TOTAL":3} fails at `TOTAL`,
        // although its rows would read.
        for (const QevHttpYuku::Girdi &g : *girdiler)
            if (g.tur != QevHttpYuku::Deger::Tur::Liste) {
                dinamikTabloHatasi(toQString(g.ad) + QStringLiteral(" bir liste değil."));
                return std::nullopt;
            }
        if (okunanSatirlar) {
            // The rows were read and every other value checked while the reply was decoded.
            t.satirlar = std::move(okunanSatirlar);
            for (const QevHttpYuku::Girdi &g : *girdiler)
                if (g.ad == "PROPERTIES") {
                    const std::string_view metin = yuk.ham(g);
                    // Parsed with exceptions off: broken text gives a discarded value, and the
                    // grid then keeps its rows but gets no columns.
                    const Json ozellikler = Json::parse(metin.begin(), metin.end(), nullptr, false);
                    if (!ozellikler.is_discarded())
                        dinamikSutunlariKur(ozellikler, *t.sutunlar);
                    break;
                }
            return t;
        }
        // The lists were only located when the reply was decoded: each is read here, the
        // rows into the store, every other list as a value (a broken one fails the table).
        std::optional<Json> ozellikler;
        bool satirlarOkundu = false;
        for (const QevHttpYuku::Girdi &g : *girdiler) {
            // Builds a JSON Pointer to the entry, with "~" written as "~0" and "/" as "~1": the
            // name "a/b~c" becomes "/a~1b~0c". Unescaped, the slash would be taken as a step one
            // level deeper.
            std::string isaretci = "/";
            for (char ch : g.ad)
                isaretci += ch == '~' ? std::string("~0") : ch == '/' ? std::string("~1") : std::string(1, ch);
            // Only the first `ITEMS` fills the store; a repeated one goes on to the general read
            // below and does not replace the rows.
            if (g.ad == "ITEMS" && !satirlarOkundu) {
                auto depo = QevSatirDeposu::listeden(yuk, alan, isaretci, &hata);
                if (!depo) {
                    dinamikTabloHatasi(hata);
                    return std::nullopt;
                }
                t.satirlar = std::move(depo);
                satirlarOkundu = true;
                continue;
            }
            auto deger = yuk.json(alan, isaretci, &hata);
            if (!deger) {
                dinamikTabloHatasi(hata);
                return std::nullopt;
            }
            if (g.ad == "PROPERTIES" && !ozellikler)
                ozellikler = std::move(*deger);
        }
        if (ozellikler)
            dinamikSutunlariKur(*ozellikler, *t.sutunlar);
        return t;
    }
    // Reached when the result carries no bytes for this field; the value is then already parsed in
    // memory.
    Json veri = std::move(sonuc.SonucJSON);
    if (veri.is_null())
        return t;
    if (!veri.is_object()) {
        dinamikTabloHatasi(QStringLiteral("veri bir harita değil."));
        return std::nullopt;
    }
    for (auto it = veri.begin(); it != veri.end(); ++it)
        if (!it->is_array()) {
            dinamikTabloHatasi(toQString(it.key()) + QStringLiteral(" bir liste değil."));
            return std::nullopt;
        }
    if (auto it = veri.find("PROPERTIES"); it != veri.end())
        dinamikSutunlariKur(*it, *t.sutunlar);
    // Without `ITEMS` the empty store made at the top stays. The array reference taken below
    // relies on the loop above having found every value to be a list.
    if (auto it = veri.find("ITEMS"); it != veri.end()) {
        QString hata;
        auto depo = QevSatirDeposu::haritalardan(it->get_ref<const Json::array_t &>(), &hata);
        if (!depo) {
            dinamikTabloHatasi(hata);
            return std::nullopt;
        }
        t.satirlar = std::move(depo);
    }
    return t;
}

QwAdvancedTable *DinamikSayfaPage::tabloKur(const TabloVerisi &veri)
{
    QwAdvancedTable::Secenekler s;
    // A null store is replaced by an empty one, but `sutunlar` is dereferenced next without a test
    // and must be set.
    s.depo = veri.satirlar ? veri.satirlar : std::make_shared<const QevSatirDeposu>();
    // The grid changes its columns in place: each grid gets columns of its own.
    s.columns = std::make_shared<std::vector<QwCell>>(*veri.sutunlar);
    s.pdfTextBefore = QString();
    s.pdfTextAfter = QString();
    s.rememberHiddenColumns = false;
    auto *t = new QwAdvancedTable(s);
    t->setObjectName(QStringLiteral("dinamikTablo"));
    return t;
}

// Uses the same two helpers as the grid's columns, so both give the same text for a value.
QString DinamikSayfaPage::hucreMetni(const QString &typeName, const Json &deger)
{
    return metin(hucreTuru(typeName), deger);
}

std::optional<QUrl> DinamikSayfaPage::webAdresi(qint64 sayfaId, const QString &parametre, QString *eksik)
{
    QevLocalStorage depo;
    const auto servis = depo.storageServisBilgisiGetirMapped();
    const QString adres = servis ? QevAlan::duzMetin(*servis, "Adres") : QString();
    if (adres.isEmpty()) {
        if (eksik)
            *eksik = Static::getLangData("servis_adresi_seciniz");
        return std::nullopt;
    }
    const auto z = QevDeployment::metin(erisimNumarasiAnahtari);
    if (!z) {
        if (eksik)
            *eksik = QevDeployment::eksikMesaji(erisimNumarasiAnahtari);
        return std::nullopt;
    }
    const auto kullanici = depo.storagePersonelGetirMapped();
    // -1 stands both for no stored user and for a user whose `ID` is not a whole number.
    const qint64 kullaniciId = kullanici ? QevAlan::tamSayiMetinDahil(*kullanici, "ID").value_or(-1) : -1;
    // Put together as already encoded bytes. With no user and the parameter "a&b=c" it ends in
    // "client_id=-1&parametre=a%26b%3Dc"; left unencoded, the "&" would start another query item.
    QByteArray metin = adres.toUtf8();
    metin += "/Orvanta/Dyn?sayfa_id=" + QByteArray::number(sayfaId);
    metin += "&z=" + QUrl::toPercentEncoding(*z);
    metin += "&client_id=" + QByteArray::number(kullaniciId);
    metin += "&parametre=" + QUrl::toPercentEncoding(parametre);
    // Strict mode refuses a malformed stored address instead of repairing it, and the user then
    // sees the same message as for a missing one.
    QUrl url = QUrl::fromEncoded(metin, QUrl::StrictMode);
    if (!url.isValid()) {
        if (eksik)
            *eksik = Static::getLangData("servis_adresi_seciniz");
        return std::nullopt;
    }
    return url;
}

// The cast gives null for the spinner, the note or a web view, and also once the body has been
// destroyed.
QwAdvancedTable *DinamikSayfaPage::tablo() const { return qobject_cast<QwAdvancedTable *>(m_icerik.data()); }

QwWebGorunum *DinamikSayfaPage::webGorunum() const { return qobject_cast<QwWebGorunum *>(m_icerik.data()); }

void DinamikSayfaPage::govdeKoy(QWidget *yeni)
{
    // The old body is hidden at once because `deleteLater` leaves it alive until control returns
    // to the event loop.
    if (m_icerik) {
        m_alan->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    m_icerik = yeni;
    m_alan->addWidget(yeni, 1);
}

void DinamikSayfaPage::ciz()
{
    // Tested before the mode: during the first drawing `m_tabloModu` is still false, and the web
    // page would open too early.
    if (m_yukleniyor) {
        auto *bekle = new QWidget;
        bekle->setObjectName(QStringLiteral("yukleniyor"));
        auto *l = new QVBoxLayout(bekle);
        auto *s = new QwSpinner(36);
        s->setColor(QColor::fromRgba(Static::renkGetir().value));
        l->addWidget(s, 0, Qt::AlignCenter);
        govdeKoy(bekle);
        return;
    }
    if (m_tabloModu) {
        // `init()` leaves table mode when no data came, so this only keeps the dereference below
        // valid for other callers.
        if (!m_veri)
            m_veri = TabloVerisi{std::make_shared<const QevSatirDeposu>(), std::make_shared<std::vector<QwCell>>()};
        govdeKoy(tabloKur(*m_veri));
        return;
    }
    QString eksik;
    const auto url = webAdresi(m_sayfaId, m_parametre, &eksik);
    // `eksik` has been filled by `webAdresi` on each path that returns no address, so the note has
    // a text to show.
    if (!url) {
        govdeKoy(not_(eksik, "webSayfasiYokNotu"));
        return;
    }
    WebViewSettings ayarlar;
    ayarlar.javascriptEnabled = true;
    ayarlar.mediaPlaybackRequiresUserGesture = true;
    auto *web = new QwWebGorunum(nullptr, ayarlar);
    web->setObjectName(QStringLiteral("dinamikWeb"));
    if (WebViewController *d = web->denetleyici())
        d->loadRequest(*url);
    govdeKoy(web);
}
