/*
 * Draws the quote board and runs what its buttons start. listeleriOlustur sorts the server's reply
 * into row lists by status and collects the unsent local quotes; ciz splits these over the stage
 * columns and gives each a lazy list that builds its cards. A card's buttons lead to islemler or
 * teklifDuzenle, which work through TeklifFisleriBack and the document editor and normally end in
 * a reload. These steps are coroutines that can outlast the page, so they hold it by QPointer and
 * check it before they reload.
 */
#include "tekliffislerianasayfapage.h"

#include "business/view/bllviewsiparisbaslik.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesiback.h"
#include "pages/belge_islemleri/belgekopyasi.h"
#include "tekliffisleriback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtembelliste.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kKolonGenisligi = 300;

QLabel *ikonEtiketi(const QString &ad, const QColor &renk, int boyut = 20, QWidget *ust = nullptr)
{
    auto *l = new QLabel(ust);
    l->setPixmap(QwEkranIkonu::ikon(ad, renk, boyut).pixmap(boyut, boyut));
    return l;
}

QString tutarMetni(double tutar) { return QStringLiteral("₺ ") + Ortak::formatMoney(tutar); }

// A quote's card: white, a light outline, rounded corners. Drawn here, not by a style sheet:
// under a sheet every label and button of every card is polished by matching its rules,
// the better part of what a card costs.
class TeklifKarti : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // The rectangle is drawn in by half a pixel because the 1 pixel pen is centred on its path: on
    // a card 100 wide the outline runs from 0.5 to 99.5 and the pen covers 0 to 100. Otherwise the
    // outer half of the line would be clipped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

double netToplam(const Json &tutar) { return QevAlan::ondalikMetinDahil(tutar).value_or(0.0); }

// The generic failure alert, shown without the caller waiting for it.
QCoro::Task<void> hataGoster()
{
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    co_await d->islemdeHataOlustu();
}

} // namespace

TeklifFisleriAnasayfaPage::TeklifFisleriAnasayfaPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_sync(std::make_unique<Sync>()),
      m_back(new TeklifFisleriBack(this))
{
    setObjectName(QStringLiteral("TeklifFisleriAnasayfaPage"));
    // Read before the columns are built, since kolonKur hides the totals by it.
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QStringLiteral("Teklif fişleri"));
    m_gonder = QwUI::ikonDugmesi(QStringLiteral("gonderButonu"), QwEkranIkonu::ikon(QStringLiteral("navigation"), Qt::white),
                                 Static::getLangData("gonder"));
    connect(m_gonder, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = gonder(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout())) {
        h->addStretch(1);
        h->addWidget(m_gonder);
    }
    v->addWidget(bas);

    auto *yatay = new QScrollArea;
    yatay->setObjectName(QStringLiteral("asamaSatiri"));
    yatay->setFrameShape(QFrame::NoFrame);
    yatay->setWidgetResizable(true);
    yatay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *satir = new QWidget;
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(8, 8, 8, 8);
    h->setSpacing(8);
    const Json &asamalar = TeklifFisleriBack::asamalar();
    // Stage and column are paired by position here and again in ciz, so both loops must walk the
    // same list in the same order.
    for (size_t i = 0; i < m_kolonlar.size() && i < asamalar.size(); ++i)
        h->addWidget(kolonKur(asamalar[i], m_kolonlar[i]));
    // Five columns need 5 * 300 + 4 * 8 + 2 * 8 = 1548 pixels; on a wider page the stretch takes
    // the rest and keeps them at the left.
    h->addStretch(1);
    yatay->setWidget(satir);
    v->addWidget(yatay, 1);
    ciz();
    // A QCoro task starts running when it is called and goes on after the task object is dropped,
    // so the constructor doesn't wait for the server. Until the reply the columns drawn above stay
    // empty.
    [[maybe_unused]] auto y = listeleriOlustur();
}

// Defined here and not in the header, where Sync is just declared: the unique_ptr needs the full
// type to delete it.
TeklifFisleriAnasayfaPage::~TeklifFisleriAnasayfaPage() = default;

QWidget *TeklifFisleriAnasayfaPage::kolonKur(const Json &asama, Kolon &k)
{
    const QColor renk = TeklifFisleriBack::renk(asama);
    k.kutu = new QWidget;
    // The name is also the key by which kolon and kartListesi find the column, negative ids
    // included: stage -2 becomes "kolon-2".
    k.kutu->setObjectName(QStringLiteral("kolon%1").arg(QevAlan::tamSayi(asama, "id").value_or(0)));
    k.kutu->setFixedWidth(kKolonGenisligi);
    auto *v = new QVBoxLayout(k.kutu);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto *ozet = new QFrame;
    ozet->setObjectName(QStringLiteral("ozetKarti"));
    // The #ozetKarti selector keeps the border on the frame itself. QLabel is a QFrame too, so a
    // bare QFrame rule would draw a box round each label inside.
    ozet->setStyleSheet(QStringLiteral("QFrame#ozetKarti{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *ov = new QVBoxLayout(ozet);
    ov->setContentsMargins(12, 10, 12, 10);
    auto *ust = new QHBoxLayout;
    ust->addWidget(ikonEtiketi(QevAlan::duzMetin(asama, "icon"), renk, 24));
    auto *baslik = new QLabel(QevAlan::duzMetin(asama, "sayfaAdi"));
    baslik->setObjectName(QStringLiteral("asamaAdi"));
    baslik->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(renk.name()));
    ust->addWidget(baslik, 1);
    ov->addLayout(ust);
    auto *alt = new QHBoxLayout;
    k.adet = new QLabel;
    k.adet->setObjectName(QStringLiteral("adet"));
    alt->addWidget(k.adet);
    alt->addStretch(1);
    k.toplam = new QLabel;
    k.toplam->setObjectName(QStringLiteral("toplam"));
    k.toplam->setStyleSheet(QStringLiteral("font-weight:600;"));
    // The amounts follow the right to see prices, as the unit prices do.
    k.toplam->setVisible(m_fiyatGor);
    alt->addWidget(k.toplam);
    ov->addLayout(alt);
    v->addWidget(ozet);

    // The list shows the column behind it; without a style sheet over the cards (see
    // `TeklifKarti`).
    QScrollArea *alan = qwKayanListe(k.liste, 0);
    alan->setStyleSheet(QString());
    alan->viewport()->setAutoFillBackground(false);
    k.liste->parentWidget()->setAutoFillBackground(false);
    v->addWidget(alan, 1);
    k.liste->addStretch(1);
    return k.kutu;
}

QString TeklifFisleriAnasayfaPage::tarihMetni(const Json &tarih)
{
    std::string metin = QevAlan::metin(tarih).value_or(std::string());
    if (metin.empty())
        metin = "1970-01-01";
    // Text that shortDate can't read is shown as it came, so an odd date stays visible on the
    // card.
    const auto t = Ortak::shortDate(toQString(metin));
    return t ? Ortak::formatDatetime(*t) : toQString(metin);
}

// Whether teklif is set decides the card's kind: ciz passes an empty function for pending quotes,
// and the card then ends after the date and amount row. Otherwise the function is called on a
// click, not while the card is built.
QWidget *TeklifFisleriAnasayfaPage::kart(QWidget *liste, const QString &cariAdi, const QString &tarihYazisi,
                                         double tutarDegeri, std::function<Json()> teklif)
{
    // Made in their place: a component put in a styled list later takes its style again.
    auto *k = new TeklifKarti(liste);
    k->setObjectName(QStringLiteral("teklifKarti"));
    auto *v = new QVBoxLayout(k);
    v->setContentsMargins(10, 8, 10, 8);
    auto *ust = new QHBoxLayout;
    ust->addWidget(ikonEtiketi(QStringLiteral("person"), QColor(0x75, 0x75, 0x75), 20, k));
    auto *cari = new QLabel(cariAdi, k);
    cari->setObjectName(QStringLiteral("cari"));
    QFont kalin = cari->font();
    kalin.setWeight(QFont::DemiBold);
    cari->setFont(kalin);
    cari->setWordWrap(true);
    ust->addWidget(cari, 1);
    v->addLayout(ust);
    auto *orta = new QHBoxLayout;
    auto *tarih = new QLabel(tarihYazisi, k);
    tarih->setObjectName(QStringLiteral("tarih"));
    orta->addWidget(tarih);
    orta->addStretch(1);
    if (m_fiyatGor) {
        auto *tutar = new QLabel(tutarMetni(tutarDegeri), k);
        tutar->setObjectName(QStringLiteral("tutar"));
        orta->addWidget(tutar);
    }
    v->addLayout(orta);
    if (!teklif)
        return k;

    auto *dugmeler = new QHBoxLayout;
    auto dugme = [k](const char *ad, const char *ikon, const QString &metin) {
        auto *b = new QPushButton(QwEkranIkonu::ikon(QString::fromLatin1(ikon), QColor(0x61, 0x61, 0x61)), metin, k);
        b->setObjectName(QString::fromLatin1(ad));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    QPushButton *islem = dugme("islemlerButonu", "settings", QStringLiteral("İşlemler"));
    QPushButton *duzenle = dugme("duzenleButonu", "edit", QStringLiteral("Düzenle"));
    QPointer<TeklifFisleriAnasayfaPage> ben(this);
    connect(islem, &QPushButton::clicked, this, [ben, teklif] {
        if (ben) {
            [[maybe_unused]] auto t = ben->islemler(teklif());
        }
    });
    connect(duzenle, &QPushButton::clicked, this, [ben, teklif] {
        if (ben) {
            // Kind 4 means editing: the lines keep their own TRCODE, and the old quote is deleted
            // once the new one is stored.
            [[maybe_unused]] auto t = ben->teklifDuzenle(teklif(), 4);
        }
    });
    dugmeler->addWidget(islem);
    dugmeler->addStretch(1);
    dugmeler->addWidget(duzenle);
    v->addLayout(dugmeler);
    return k;
}

// Redraws the board from m_bekleyenler, m_durum1 and m_durum2, which must be set before the call.
// Count and sum come from all the rows of a column in a plain loop; the cards come later from
// kartYap, called with a row number s below adet.
void TeklifFisleriAnasayfaPage::ciz()
{
    const Json &asamalar = TeklifFisleriBack::asamalar();
    for (size_t i = 0; i < m_kolonlar.size() && i < asamalar.size(); ++i) {
        Kolon &k = m_kolonlar[i];
        double toplam = 0.0;
        qsizetype adet = 0;
        std::function<QWidget *(qsizetype, QWidget *)> kartYap;
        if (QevAlan::tamSayi(asamalar[i], "id") == -2) {
            // The column holds the quotes it shows: a reload gives the page new ones while
            // the old column is still there.
            const std::shared_ptr<const std::vector<Json>> bekleyenler = m_bekleyenler;
            for (const Json &t : *bekleyenler)
                toplam += netToplam(QevAlan::deger(t, "NETTOTAL"));
            adet = qsizetype(bekleyenler->size());
            kartYap = [this, bekleyenler](qsizetype s, QWidget *liste) {
                const Json &t = (*bekleyenler)[size_t(s)];
                // Local rows carry the customer name as the customer table stores it.
                return kart(liste, BelgeListesiBack::cariAdi(t), tarihMetni(QevAlan::deger(t, "DATE_")),
                            netToplam(QevAlan::deger(t, "NETTOTAL")), {});
            };
        } else {
            const QevSatirGorunumu satirlar = TeklifFisleriBack::kolonSatirlari(asamalar[i], m_durum1, m_durum2);
            const int cari = satirlar.sutun("CLCARD_DEFINITION"), tarih = satirlar.sutun("DATE_"),
                      net = satirlar.sutun("NETTOTAL");
            for (size_t s = 0; s < satirlar.satirSayisi(); ++s)
                toplam += netToplam(satirlar.deger(s, net));
            adet = qsizetype(satirlar.satirSayisi());
            kartYap = [this, satirlar, cari, tarih, net](qsizetype s, QWidget *liste) {
                const std::shared_ptr<const QevSatirDeposu> &depo = satirlar.depo();
                // s counts within this column, yer is the row in the shared store: if the column's
                // places are 3, 5 and 9, s = 1 gives yer = 5. The button handler keeps depo and
                // yer, so it still finds its own quote after a reload has brought a new store.
                const size_t yer = satirlar.yer(size_t(s));
                return kart(liste, QevAlan::duzMetin(satirlar.deger(size_t(s), cari)), tarihMetni(satirlar.deger(size_t(s), tarih)),
                            netToplam(satirlar.deger(size_t(s), net)), [depo, yer] { return depo->satir(yer); });
            };
        }
        // The cards are made as they come in sight: a column of a thousand quotes makes
        // the few it shows.
        auto *icerik = new QwTembelListe(adet, std::move(kartYap), 6);
        k.adet->setText(QString::number(adet) + QStringLiteral(" Adet"));
        k.toplam->setText(tutarMetni(toplam));
        qwListeIcerigiKoy(k.liste, k.icerik, icerik);
        icerik->doldur();
    }
}

QWidget *TeklifFisleriAnasayfaPage::kolon(qint64 asamaId) const
{
    for (const Kolon &k : m_kolonlar)
        if (k.kutu && k.kutu->objectName() == QStringLiteral("kolon%1").arg(asamaId))
            return k.kutu;
    return nullptr;
}

QwTembelListe *TeklifFisleriAnasayfaPage::kartListesi(qint64 asamaId) const
{
    // icerik is a QPointer, so a list that has been deleted reads as null and the cast passes that
    // on; callers must expect null.
    for (const Kolon &k : m_kolonlar)
        if (k.kutu && k.kutu->objectName() == QStringLiteral("kolon%1").arg(asamaId))
            return qobject_cast<QwTembelListe *>(k.icerik.data());
    return nullptr;
}

QList<QWidget *> TeklifFisleriAnasayfaPage::kartlar(qint64 asamaId) const
{
    QwTembelListe *l = kartListesi(asamaId);
    if (!l)
        return {};
    l->yandaysaDaYap();
    return l->yapilanlar();
}

qsizetype TeklifFisleriAnasayfaPage::kartSayisi(qint64 asamaId) const
{
    // Taken from the list's own count, so asking for it makes no cards, unlike kartlar.
    const QwTembelListe *l = kartListesi(asamaId);
    return l ? l->adet() : 0;
}

QCoro::Task<void> TeklifFisleriAnasayfaPage::listeleriOlustur()
{
    QPointer<TeklifFisleriAnasayfaPage> ben(this);
    // Each call takes the next number, and a reply is used only if its number is still the current
    // one. If reload 2 starts while 1 waits, m_yukleme is 2, so reply 1 is dropped whichever
    // arrives first.
    const quint64 no = ++m_yukleme;
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["statusList"] = "[1,2]";
    auto istek = QevListeIstegi::iste(http, QStringLiteral("/belge/teklifListesi"), std::move(form));
    QevListeIstegi::Cevap sonuc = co_await std::move(istek);
    // A reload started meanwhile shows the newer state.
    if (!ben || no != ben->m_yukleme)
        co_return;
    // A reply without a list (a failed request, a server error) keeps the quotes shown;
    // the pending column is read afresh all the same.
    const bool listeGeldi = sonuc.satirlar != nullptr;
    // These hold positions in the reply's store, not copies of rows: statuses 1, 2, 1 give durum1
    // = {0, 2} and durum2 = {1}. A row with another status goes to neither list and doesn't appear
    // on the board.
    std::vector<int> durum1, durum2;
    if (listeGeldi) {
        const QevSatirDeposu &d = *sonuc.satirlar;
        const int durum = d.sutun("STATUS");
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            const std::optional<qint64> s = QevAlan::tamSayiMetinDahil(d.deger(i, durum));
            if (s == 1)
                durum1.push_back(int(i));
            else if (s == 2)
                durum2.push_back(int(i));
        }
    }
    std::vector<Json> bekleyenler;
    RepositoryGetAllArgs teklifler;
    teklifler.entity = Json{{"M_TYPE", 4}};
    const auto yerel = BllViewSiparisBaslik().getAll(teklifler);
    // A failed local read is logged and leaves bekleyenler empty, so the pending column is then
    // drawn empty, while a failed server read keeps the old rows.
    if (yerel) {
        for (const Json &t : *yerel)
            if (QevAlan::tamSayiMetinDahil(t, "IS_SYNC") != 1)
                bekleyenler.push_back(t);
    } else {
        qWarning().noquote() << "Bekleyen teklifler okunamadı:" << yerel.error();
    }
    if (listeGeldi) {
        // The order matters: the first view copies the shared store pointer, the second moves it
        // away. Swapped, m_durum1 would get an empty pointer. No co_await lies between the check
        // of ben and these writes, so the page is still there.
        ben->m_durum1 = QevSatirGorunumu(sonuc.satirlar, std::move(durum1));
        ben->m_durum2 = QevSatirGorunumu(std::move(sonuc.satirlar), std::move(durum2));
    }
    ben->m_bekleyenler = std::make_shared<const std::vector<Json>>(std::move(bekleyenler));
    ben->ciz();
    Q_EMIT ben->yuklendi();
}

QCoro::Task<void> TeklifFisleriAnasayfaPage::islemler(Json teklif)
{
    QPointer<TeklifFisleriAnasayfaPage> ben(this);
    // The dialog calls this with the kind of the chosen conversion (1, 2 or 3). The conversion
    // isn't awaited and goes on after the dialog has closed.
    auto donustur = [ben, teklif](int tur) {
        if (ben) {
            [[maybe_unused]] auto t = ben->teklifDuzenle(teklif, tur);
        }
    };
    auto dialog = m_back->teklifFisleriIslemlerModal(this, teklif, donustur);
    co_await std::move(dialog);
    // The dialog doesn't say what was done in it, so the board reloads after any way out. A
    // conversion still running can reload again through gonder; the number taken in
    // listeleriOlustur settles which reply is drawn.
    if (ben)
        co_await ben->listeleriOlustur();
}

// Fetches the quote's lines, has BelgeKopyasi open them in the editor as a document of kind
// belgeTuru, and uploads afterwards. The old quote is closed from the kaydedilince callback, so it
// is left alone when nothing was stored.
QCoro::Task<void> TeklifFisleriAnasayfaPage::teklifDuzenle(Json teklif, int belgeTuru)
{
    QPointer<TeklifFisleriAnasayfaPage> ben(this);
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["teklifID"] = toStd(QevAlan::duzMetin(teklif, "LOGICALREF"));
    QevHttp::PostSecenekleri yukle;
    yukle.showLoading = true;
    auto istek = http->httpPost(QStringLiteral("/belge/TeklifDetayListesiTeklifID"), form, yukle);
    const IslemSonucu sonuc = co_await std::move(istek);
    // Without the lines nothing is changed.
    if (!ben || !sonuc.SonucJSON.is_array())
        co_return;

    BelgeKopyasi::Args a;
    a.context = this;
    a.cariRef = QevAlan::tamSayiMetinDahil(teklif, "CLIENTREF");
    a.satirlar.assign(sonuc.SonucJSON.begin(), sonuc.SonucJSON.end());
    a.calismaSatiri = [belgeTuru, teklif](const Json &satir, qint64) -> std::optional<Json> {
        return TeklifFisleriBack::calismaSatiri(satir, belgeTuru, teklif);
    };
    a.belgeTuru = belgeTuru;
    a.yon = TeklifFisleriBack::yon(teklif);
    a.erpRef = QevAlan::tamSayiMetinDahil(teklif, "LOGICALREF");
    a.kaydedilince = [ben, teklif, belgeTuru](std::optional<qint64>) { return ben->teklifiKapat(teklif, belgeTuru); };
    auto duzenleme = BelgeKopyasi::editordeDuzenle(std::move(a));
    const BelgeKopyasi::Sonuc s = co_await std::move(duzenleme);
    // Once the editor was open, whatever it did goes up and the board shows it.
    if (ben && (s == BelgeKopyasi::Sonuc::Kaydedildi || s == BelgeKopyasi::Sonuc::Kaydedilmedi))
        co_await ben->gonder();
}

QCoro::Task<void> TeklifFisleriAnasayfaPage::teklifiKapat(Json teklif, int belgeTuru)
{
    TeklifFisleriBack *back = m_back;
    if (belgeTuru == 4) {
        // The edited quote went in as a new one; the old one leaves the ERP.
        auto sil = back->teklifSil(QevAlan::deger(teklif, "LOGICALREF"));
        // teklifSil warns the user itself when the delete fails, so its result needs no check
        // here.
        co_await std::move(sil);
        co_return;
    }
    // An unrecorded conversion would leave the quote open to be converted again.
    auto guncelle = back->asamaGuncelle(4, teklif, -100 - belgeTuru);
    // The request carries status 4 and a stage made from the kind: an order gives -101, an invoice
    // -102, a dispatch note -103. listeleriOlustur asks for status 1 and 2 and sorts by them, so a
    // quote stored with status 4 no longer shows on the board.
    const IslemSonucu durum = co_await std::move(guncelle);
    if (!durum.basarili()) {
        // Not awaited, so the caller isn't held until the alert is dismissed.
        [[maybe_unused]] auto h = hataGoster();
    }
}

QCoro::Task<void> TeklifFisleriAnasayfaPage::gonder()
{
    QPointer<TeklifFisleriAnasayfaPage> ben(this);
    SyncSunucuyaGonderArgs args;
    args.context = this;
    args.showLoading = true;
    // No result is looked at: the reload that follows reads IS_SYNC again, so quotes that weren't
    // sent simply stay in the pending column.
    co_await m_sync->sunucuyaGonder(args);
    if (ben)
        co_await ben->listeleriOlustur();
}
