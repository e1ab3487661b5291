/*
 * Lists the stock of one warehouse and lets the user narrow, rescan, export and switch it. Each
 * change of category, warehouse or search text leads to stokAra, which asks the server, filters
 * the answer with suz on a worker thread and passes both results to goster. What is shown is a
 * pair: the row store m_depo and the places in it, m_gosterilen; painting and export read through
 * both. m_istek numbers the searches, so that only the latest one reaches the screen.
 */
#include "depo_stok_liste.h"

#include "business/blldepo.h"
#include "classes/qevaramakatlama.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "ui/advancedtable/qwadvtableback.h"
#include "ui/advancedtable/qwcell.h"
#include "ui/qwekranikonu.h"
#include "ui/qwkategori.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace depo_stok_liste {

namespace {

// Leaves 12 pixels above and below the 48 pixel picture that satirCiz centres: (72 - 48) / 2.
constexpr int kDepoSatirYuksekligi = 72;

QToolButton *depoIkonu(const char *ad, const char *ikon, const QColor &renk, const QString &ipucu = {})
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24), ipucu);
}

} // namespace

// Starts with a category of number -1, builds the header, the two search bars, the category row
// and the list, and begins the first search last, when the widgets that goster uses exist.
DepoListePage::DepoListePage(QWidget *parent)
    : QWidget(parent), m_kategori(Json{{"ID", -1}, {"ADI", "Tümü"}}), m_http(std::make_shared<QevHttp>()),
      m_dialogs(QevDialogService::olustur()), m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("DepoListePage"));
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    m_depoNo = QevAlan::tamSayiMetinDahil(personel, "WAREHOUSE_REF").value_or(0);

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, Static::getLangData("StokListePage"));
    m_listeButonu = depoIkonu("listeButonu", "excel", Qt::white, QString::fromUtf8("Excel’e aktar"));
    connect(m_listeButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(exceleAktar()); });
    auto *aramaAc = QwUI::ikonDugmesi(QStringLiteral("aramaAcButonu"), QwSearchBar::aramaIkonu(Qt::white), Static::getLangData("ara"));
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout())) {
        h->addWidget(m_listeButonu);
        h->addWidget(aramaAc);
    }
    v->addWidget(bas);

    // The sliding search over the title: it grows to the full width in 400 ms.
    m_kayanArama = new QWidget(bas);
    // The style sheet below selects by this name; if only one of the two is changed, the bar loses
    // its background and the title shows through.
    m_kayanArama->setObjectName(QStringLiteral("kayanArama"));
    m_kayanArama->setAttribute(Qt::WA_StyledBackground);
    m_kayanArama->setStyleSheet(QStringLiteral("#kayanArama{background:#EEEEEE;}"));
    auto *kh = new QHBoxLayout(m_kayanArama);
    kh->setContentsMargins(4, 0, 4, 0);
    QwSearchBar::Secenekler ks;
    // The sliding bar and the one below the header share this controller, so text entered in
    // either is what stokAra reads.
    ks.controller = m_aranan;
    ks.onSubmit = [this](const QString &) { QevGorev::baslat(stokAra()); };
    kh->addWidget(new QwSearchBar(ks), 1);
    auto *kapat = depoIkonu("aramaKapat", "close", QwTema::anaRenk(), QString::fromUtf8("Aramayı kapat"));
    kh->addWidget(kapat);
    auto *kamera2 = depoIkonu("kameraButonu2", "camera", QwTema::anaRenk(), QString::fromUtf8("Barkod okut"));
    connect(kamera2, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    kh->addWidget(kamera2);
    kh->addWidget(depoIkonu("filtreButonu2", "filter", QwTema::anaRenk(), Static::getLangData("filtre")));
    m_kayanArama->hide();
    auto *animasyon = new QPropertyAnimation(m_kayanArama, "geometry", this);
    animasyon->setDuration(400);
    connect(aramaAc, &QToolButton::clicked, this, [this, bas, animasyon] {
        // The bar is not in the header's layout, so its place is set by hand, from the header's
        // size at the time of the click. It is put at the right edge with no width before it is
        // shown, so it doesn't flash at its last position.
        m_kayanArama->setGeometry(bas->width(), 0, 0, bas->height());
        m_kayanArama->show();
        m_kayanArama->raise();
        animasyon->setStartValue(QRect(bas->width(), 0, 0, bas->height()));
        animasyon->setEndValue(QRect(0, 0, bas->width(), bas->height()));
        animasyon->start();
    });
    // Closing the bar also drops the text and searches again, which brings back the rows it had
    // filtered out.
    connect(kapat, &QToolButton::clicked, this, [this] {
        m_kayanArama->hide();
        m_aranan->clear();
        QevGorev::baslat(stokAra());
    });

    auto *kamera = depoIkonu("kameraButonu", "camera", QwTema::anaRenk(), QString::fromUtf8("Barkod okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    auto *sonrasi = new QWidget;
    auto *sh = new QHBoxLayout(sonrasi);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addWidget(kamera);
    sh->addWidget(depoIkonu("filtreButonu", "filter", QwTema::anaRenk(), Static::getLangData("filtre")));
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(stokAra()); };
    s.trailing = sonrasi;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    auto *kategoriSatiri = new QHBoxLayout;
    kategoriSatiri->setContentsMargins(0, 0, 0, 0);
    kategoriSatiri->addWidget(new QwKategori([this](const Json &k, const std::optional<std::vector<qint64>> &) {
                                  kategoriSec(k);
                              }),
                              1);
    auto *ayrac = new QFrame;
    ayrac->setFrameShape(QFrame::VLine);
    ayrac->setStyleSheet(QStringLiteral("color:white;"));
    kategoriSatiri->addWidget(ayrac);
    auto *kutu = new QWidget;
    kutu->setFixedWidth(115);
    auto *kb = new QHBoxLayout(kutu);
    kb->setContentsMargins(0, 0, 0, 0);
    m_transfer = depoIkonu("transferButonu", "compare_arrows", QwTema::anaRenk(), QString::fromUtf8("Depo transferi"));
    // Hidden instead of left out, so transferButonu() still gives a widget for users without the
    // right.
    m_transfer->setVisible(transferYetkisi());
    connect(m_transfer, &QToolButton::clicked, this, [this] { transferAc(); });
    kb->addWidget(m_transfer);
    m_depoButonu = depoIkonu("depoButonu", "apartment", QwTema::anaRenk(), QString::fromUtf8("Depo seç"));
    connect(m_depoButonu, &QToolButton::clicked, this, [this] { QevGorev::baslat(depoSec()); });
    kb->addWidget(m_depoButonu);
    kategoriSatiri->addWidget(kutu);
    v->addLayout(kategoriSatiri);

    QwModelListesi::Secenekler ls;
    // The list gets a paint callback and a fixed height instead of a widget for each row, which
    // keeps long answers affordable.
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [](int, int) { return kDepoSatirYuksekligi; };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("stokListesi"));
    v->addWidget(m_liste, 1);

    QevGorev::baslat(stokAra());
}

DepoListePage::~DepoListePage() = default;

bool DepoListePage::transferYetkisi() { return Yetki::depoTransferiYetkisi(); }

// Gives ascending places, so the rows keep the order of the answer. The search text and the names
// go through the same folding and must keep doing so, or equal words would no longer match.
std::vector<int> DepoListePage::suz(const QevSatirDeposu &satirlar, const QString &metin)
{
    std::vector<int> l;
    const size_t n = satirlar.satirSayisi();
    const QString aranan = QevAramaKatlama::katla(metin);
    // Without a text every row is kept, even when the answer has no NAME column: three rows give
    // 0, 1, 2.
    if (aranan.isEmpty()) {
        l.resize(n);
        for (size_t i = 0; i < n; ++i)
            l[i] = int(i);
        return l;
    }
    const int ad = satirlar.sutun("NAME");
    // One value is reused for all rows instead of creating a new one each time.
    Json deger;
    for (size_t i = 0; i < n; ++i) {
        // With no NAME column there is nothing to match, so a text finds no rows.
        if (ad < 0)
            break;
        satirlar.degerYaz(i, ad, deger);
        if (QevAramaKatlama::katla(QevAlan::duzMetin(deger)).contains(aranan))
            l.push_back(int(i));
    }
    return l;
}

QCoro::Task<void> DepoListePage::stokAra()
{
    QPointer<DepoListePage> self(this);
    // Takes the next number. If search 1 is still waiting when search 2 starts, m_istek is 2, and
    // the reply to 1 is dropped at the checks below, however late it comes.
    const quint64 no = ++m_istek;
    // A missing or unreadable number becomes -1, and so does anything lower: -5 is sent as -1, 12
    // stays 12.
    const qint64 kategori = std::max<qint64>(QevAlan::tamSayiMetinDahil(m_kategori, "ID").value_or(-1), -1);
    Json form = Json::object();
    form["stok_id"] = "-1";
    form["depo_no"] = std::to_string(m_depoNo);
    form["kategoriID"] = std::to_string(kategori);
    // The rows go into the store in the reply decoder's own pass, on its worker.
    auto istek = SevkIslemleriBack::satirDeposunaOku(m_http, QStringLiteral("/Malzeme/StokDepoDurum"), std::move(form));
    std::shared_ptr<const QevSatirDeposu> depo = co_await std::move(istek);
    // A page that went away, or a search that a newer one replaced, shows nothing.
    if (!self || no != m_istek)
        co_return;
    // Read after the reply, so what the user typed while waiting counts too. It is also read
    // before the worker starts, since the controller belongs to the interface thread.
    const QString metin = m_aranan->text();
    // Holds the store and the text by value and not the page, so the worker can finish even if the
    // page is closed meanwhile.
    const auto is = [depo, metin] { return suz(*depo, metin); };
    QFuture<std::vector<int>> f = QtConcurrent::run(is);
    std::vector<int> yerler = co_await f;
    // Checked a second time, because the page may have closed or a newer search begun during the
    // filtering.
    if (!self || no != m_istek)
        co_return;
    goster(std::move(depo), std::move(yerler));
    Q_EMIT yuklendi();
}

void DepoListePage::goster(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> yerler)
{
    // Both members change together: the places are indexes into this very store, and old places
    // used with a shorter new store would point past its end.
    m_depo = std::move(depo);
    m_gosterilen = std::move(yerler);
    m_liste->setSatirSayisi(int(m_gosterilen.size()));
    // Refreshes the rows even when the new answer has as many of them as the old one.
    m_liste->satirlariYenile();
}

QCoro::Task<void> DepoListePage::barkodOkut()
{
    QPointer<DepoListePage> self(this);
    auto tarama = Ortak::barcodeScanner();
    const QString kod = co_await std::move(tarama);
    if (!self || kod.isEmpty())
        co_return;
    m_aranan->setText(kod);
    auto ara = stokAra();
    // Waits for the search before clearing, because stokAra reads the text only after the server
    // has answered. Cleared earlier, the filter would get an empty text and keep every row.
    co_await std::move(ara);
    if (self)
        m_aranan->clear();
}

void DepoListePage::kategoriSec(const Json &kategori)
{
    // Anything but an object is ignored, and the present category stays.
    if (!kategori.is_object())
        return;
    m_kategori = kategori;
    QevGorev::baslat(stokAra());
}

// Lets the user pick from the warehouses read at this moment, with the present one preselected,
// and reloads the stock. A negative answer changes nothing; warehouse 0 is a valid choice.
QCoro::Task<void> DepoListePage::depoSec()
{
    QPointer<DepoListePage> self(this);
    Json depolar = Json::array();
    for (const Json &d : BllDepo().yetkiliDepolariGetir())
        depolar.push_back(d);
    auto secim = m_dialogs->showRadioAlert(this, QStringLiteral("Depolar"), depolar, int(m_depoNo), QStringLiteral("NAME"),
                                           QStringLiteral("NR"));
    const int nr = co_await std::move(secim);
    if (!self || nr < 0)
        co_return;
    m_depoNo = nr;
    auto ara = stokAra();
    co_await std::move(ara);
}

void DepoListePage::transferAc()
{
    // These are keys that DepoTransferiPage::argumanlardan reads. With an empty array that page
    // imports no production lines and lists its working lines instead.
    Json a = Json::object();
    a["uretimSatirlari"] = Json::array();
    a["uretimBelgeNo"] = "";
    if (QWidget *w = QwSayfaTablosu::sayfa(QStringLiteral("DepoTransferiPage"), a))
        QevGorev::baslat(Ortak::navPush(this, w));
    else
        QevGorev::baslat(m_dialogs->islemdeHataOlustu());
}

// Exports the rows now shown, in their shown order, and gives the result of the export. No member
// is touched after the wait, so no check for a closed page is needed.
QCoro::Task<bool> DepoListePage::exceleAktar()
{
    std::vector<QwCell> sutunlar;
    for (const auto &[baslik, alan] : {std::pair{"Kodu", "CODE"}, std::pair{"Adı", "NAME"}, std::pair{"Miktar", "AMOUNT"},
                                       std::pair{"Birim", "UNITSETLINE_NAME"}, std::pair{"Depo", "WAREHOUSE_NAME"}}) {
        QwCell c;
        c.header = QString::fromUtf8(baslik);
        c.dataField = QString::fromLatin1(alan);
        c.cellType = EnmCellType::string;
        c.width = 100;
        c.minWidth = 100;
        sutunlar.push_back(std::move(c));
    }
    // Shared and held by this coroutine until the export has ended.
    auto tablo = std::make_shared<QwAdvTableBack>();
    // Before the first answer an empty store stands in. Otherwise the shared pointer keeps this
    // store alive if a new search replaces m_depo during the export.
    std::shared_ptr<const QevSatirDeposu> depo = m_depo ? m_depo : std::make_shared<const QevSatirDeposu>();
    auto is = tablo->setExcel(std::move(depo), m_gosterilen, std::move(sutunlar));
    const bool tamam = co_await std::move(is);
    co_return tamam;
}

QStringList DepoListePage::satirMetinleri(int i) const
{
    if (!m_depo || i < 0 || size_t(i) >= m_gosterilen.size())
        return {};
    // From the shown row to its place in the store: with m_gosterilen {2, 5}, row 1 reads place 5.
    const size_t yer = size_t(m_gosterilen[size_t(i)]);
    const auto metin = [this, yer](const char *alan) { return QevAlan::duzMetin(m_depo->deger(yer, m_depo->sutun(alan))); };
    const Json miktar = m_depo->deger(yer, m_depo->sutun("AMOUNT"));
    // A missing quantity reads as 0, so the unit does not stand alone.
    return {metin("NAME"), metin("CODE"),
            (miktar.is_null() ? QStringLiteral("0") : QevAlan::duzMetin(miktar)) + QLatin1Char(' ') + metin("UNITSETLINE_NAME")};
}

// Paints the picture on the left and three lines of text beside it, centred as a block. For a row
// at 0,0 of height 72 and a font height of 16, the picture starts at x 12, the text at x 72, and
// the lines at y 12, 28 and 44.
void DepoListePage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    // Loaded and scaled at the first paint and then reused, since this runs for each visible row.
    static const QPixmap resim = QPixmap(QStringLiteral(":/assets/img/stok-yok.png"))
                                     .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Empty when the row no longer exists, for instance before any answer has come; then nothing
    // is painted.
    const QStringList m = satirMetinleri(i);
    if (m.isEmpty())
        return;
    const int x = alan.left() + 12;
    p.drawPixmap(x, alan.top() + (alan.height() - 48) / 2, resim);
    const int tx = x + 60;
    const int h = p.fontMetrics().height();
    QFont kalin = p.font();
    kalin.setBold(true);
    const QFont duz = p.font();
    int y = alan.top() + (alan.height() - 3 * h) / 2;
    p.setFont(kalin);
    p.setPen(Qt::black);
    p.drawText(QRect(tx, y, alan.right() - tx - 12, h), Qt::AlignLeft | Qt::AlignVCenter, m[0]);
    p.setFont(duz);
    p.setPen(QColor(0x61, 0x61, 0x61));
    p.drawText(QRect(tx, y + h, alan.right() - tx - 12, h), Qt::AlignLeft | Qt::AlignVCenter, m[1]);
    p.drawText(QRect(tx, y + 2 * h, alan.right() - tx - 12, h), Qt::AlignLeft | Qt::AlignVCenter, m[2]);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}

} // namespace depo_stok_liste
