/*
 * Prepares a transfer of goods between two warehouses and shows past ones. On the first tab,
 * searches, serial or variant choices and imported production lines all end in ekle, which adds
 * them to the working list m_liste one at a time. The side panel edits m_baslik, m_tarih and
 * m_cari, and kaydet checks the input and hands these to the base class. The second tab loads past
 * transfers by m_filtre and draws them according to m_gecmisDurumu. Coroutines check a QPointer
 * after waiting, because the page may have been closed.
 */
#include "depotransferipage.h"

#include "business/blldepo.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkcalismaalani.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkcalismalistesi.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "ui/qevtabbar.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtable.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QHashFunctions>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kTransferMor(0x67, 0x3A, 0xB7);
const QColor kTransferTuruncu(0xFF, 0x98, 0x00);
const QColor kTransferYesil(0x43, 0xA0, 0x47);
const QColor kTransferKirmizi(0xD3, 0x2F, 0x2F);
const QColor kTransferAcikMavi(0x03, 0xA9, 0xF4);

// Writes the dates kept in m_filtre. transferTarihi reads them with the same pattern, so the two
// must change together; otherwise the dates read as invalid and the labels on the history tab stay
// empty.
QString transferTarihMetni(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

QDateTime transferTarihi(const Json &filtre, const char *alan)
{
    return QDateTime::fromString(QevAlan::duzMetin(filtre, alan), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The first key wins when it holds a readable number; otherwise the second is tried. With neither,
// the result is empty and the constructor picks its own start value.
std::optional<qint64> transferDeposu(const Json &a, const char *birinci, const char *ikinci)
{
    if (auto n = QevAlan::tamSayiMetinDahil(a, birinci))
        return n;
    return QevAlan::tamSayiMetinDahil(a, ikinci);
}

QToolButton *transferDugmesi(const char *ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24), ipucu);
}

} // namespace

// Builds the page from named arguments. The lines may come under either of two keys, and each
// warehouse too; lines that are not an array count as none. The page is created without a parent,
// so the caller has to place it.
DepoTransferiPage *DepoTransferiPage::argumanlardan(const Json &a)
{
    Json kalemler = QevAlan::deger(a, "uretimSatirlari");
    if (!kalemler.is_array())
        kalemler = QevAlan::deger(a, "uretimKalemleri");
    return new DepoTransferiPage(kalemler.is_array() ? kalemler : Json::array(),
                                 transferDeposu(a, "uretimGirisDepo", "kaynakDepoNo"), transferDeposu(a, "hedefDepo", "hedefDepoNo"),
                                 QevAlan::duzMetin(a, "uretimBelgeNo"));
}

DepoTransferiPage::DepoTransferiPage(Json uretimKalemleri, std::optional<qint64> kaynakDepoNo,
                                     std::optional<qint64> hedefDepoNo, QString uretimBelgeNo, QWidget *parent)
    : SevkTaramaSayfasi(parent), m_tarih(QDateTime::currentDateTime()), m_depo(std::make_shared<BllDepo>())
{
    setObjectName(QStringLiteral("DepoTransferiPage"));
    // The header texts of the slip. The fields of the side panel work on these keys, and kaydet
    // passes the whole object on.
    m_baslik = Json{{"FIS_NO", ""}, {"BELGE_NO", ""}, {"ACIKLAMA1", ""}, {"ACIKLAMA2", ""}, {"SPECODE", ""}};
    m_cari.set("LOGICALREF", kCari);
    m_liste = new SevkCalismaListesi(m_faturaBack, m_cari, SevkCalismaListesi::Anahtar{kListe, 8, std::nullopt}, this);
    m_aramaParametreleri = QevLocalStorage().getAramaParametreleri().value_or(Json::object());
    // Both ends of the period start at the present moment, so both date labels first show today.
    const std::string simdi = toStd(transferTarihMetni(QDateTime::currentDateTime()));
    m_filtre = Json{{"tarih1", simdi}, {"tarih2", toStd(transferTarihMetni(QDateTime::currentDateTime()))},
                    {"KAYNAK_DEPO", "-1"}, {"HEDEF_DEPO", "-1"}};

    // Start warehouses.
    if (kaynakDepoNo) {
        m_kaynak = *kaynakDepoNo;
    } else {
        // Without a given source, the user's own warehouse is taken. If that is missing too, -1
        // selects the "seciniz" entry, which boslukKontrol refuses to save.
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        m_kaynak = QevAlan::tamSayiMetinDahil(personel, "WAREHOUSE_REF").value_or(-1);
    }
    m_hedef = hedefDepoNo.value_or(-1);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, Static::getLangData("depo_transferi"));
    m_kaydet = baslikDugmesi(bas, "kaydetButonu", QStringLiteral("Kaydet"));
    // This button only opens the side panel; the save itself is started from there.
    connect(m_kaydet, &QPushButton::clicked, this, [this] { cekmeceAc(); });
    dis->addWidget(bas);

    // ---- First tab: the transfer ----
    auto *transfer = new QWidget;
    transfer->setObjectName(QStringLiteral("transferSekmesi"));
    auto *tv = new QVBoxLayout(transfer);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(0);
    QWidget *once = qobject_cast<QWidget *>(m_viewStokKarti->aramaParametre(m_aramaParametreleri, [] {}));
    // When there is no widget for the search parameters, a plain search button takes its place in
    // front of the search field.
    if (!once) {
        auto *ara = QwUI::ikonDugmesi(QStringLiteral("araButonu"), QwSearchBar::aramaIkonu(QwTema::anaRenk(), 24),
                                      Static::getLangData("ara"));
        connect(ara, &QToolButton::clicked, this, [this] { QevGorev::baslat(stokAra(m_aranan->text())); });
        once = ara;
    }
    tv->addWidget(aramaKur(once, kameraKur(Static::getLangData("barkod_okut")),
                           [this](const QString &t) { QevGorev::baslat(stokAra(t)); }));
    auto *depoAlani = new QWidget;
    m_depoKolonu = new QVBoxLayout(depoAlani);
    m_depoKolonu->setContentsMargins(12, 4, 12, 4);
    tv->addWidget(depoAlani);

    auto *urunEkle = new QwDokunmaAlani([this] { QevGorev::baslat(stokAra(m_aranan->text())); });
    urunEkle->setObjectName(QStringLiteral("urunEkleSatiri"));
    urunEkle->setAttribute(Qt::WA_StyledBackground);
    urunEkle->setStyleSheet(QStringLiteral("#urunEkleSatiri{background:#F5F5F5;}"));
    auto *uh = new QHBoxLayout(urunEkle);
    uh->setContentsMargins(12, 6, 8, 6);
    auto *uikon = new QLabel;
    uikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::kMavi, 22).pixmap(22, 22));
    uh->addWidget(uikon);
    uh->addWidget(QwUI::etiket(QStringLiteral("urunEkle"), Static::getLangData("urun_ekle"),
                               QStringLiteral("color:%1;font-weight:600;").arg(QwTema::kMavi.name())),
                  1);
    auto *sifirla = transferDugmesi("fiyatlariSifirlaButonu", "sync", kTransferYesil, QStringLiteral("Fiyatları sıfırla"));
    connect(sifirla, &QToolButton::clicked, this, [this] { QevGorev::baslat(fiyatlariSifirla()); });
    uh->addWidget(sifirla);
    auto *sil = transferDugmesi("detaylariSilButonu", "delete", kTransferKirmizi, QStringLiteral("Detayları sil"));
    connect(sil, &QToolButton::clicked, this, [this] { QevGorev::baslat(detaylariSil()); });
    uh->addWidget(sil);
    tv->addWidget(urunEkle);

    SevkCalismaAlani::Secenekler cs;
    cs.gorunum = [](const M_ORDER_LINE &l) { return calismaGorunumu(l); };
    cs.onUrunSec = [this] { urunSec(); };
    cs.urunSecRengi = kTransferAcikMavi;
    cs.urunSecCercevesi = QwTema::anaRenk();
    // The same seven fields that calismaGorunumu draws; keep the two in step when a line shows
    // something new.
    cs.anahtarAlanlari = {"AMOUNT", "PRICE", "STOCK_NAME", "UNITLINE_NAME", "SERI_LOT_NO", "VARIANT_ACIKLAMA", "VARIANT_KODU"};
    tv->addWidget(alanKur(std::move(cs)), 1);

    // ---- Second tab: past transfers ----
    auto *gecmis = new QWidget;
    gecmis->setObjectName(QStringLiteral("gecmisSekmesi"));
    auto *gv = new QVBoxLayout(gecmis);
    gv->setContentsMargins(0, 8, 0, 0);
    auto *tarihler = new QHBoxLayout;
    tarihler->setContentsMargins(12, 0, 12, 0);
    for (int i = 1; i <= 2; ++i) {
        // The box passes its number on: 1 changes the start of the period, 2 its end.
        auto *kutu = new QwDokunmaAlani([this, i] { QevGorev::baslat(tarihSec(i)); });
        kutu->setObjectName(QStringLiteral("tarih%1Kutusu").arg(i));
        kutu->setAttribute(Qt::WA_StyledBackground);
        kutu->setStyleSheet(QStringLiteral("#tarih%1Kutusu{background:#F5F5F5;border-radius:4px;}").arg(i));
        auto *kh = new QHBoxLayout(kutu);
        kh->setContentsMargins(12, 8, 12, 8);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QwTema::anaRenk(), 20).pixmap(20, 20));
        kh->addWidget(ikon);
        QLabel *etiket = QwUI::etiket(QStringLiteral("tarih%1").arg(i), QString(), QStringLiteral("font-weight:600;"));
        kh->addWidget(etiket, 1);
        (i == 1 ? m_tarih1 : m_tarih2) = etiket;
        tarihler->addWidget(kutu, 1);
    }
    gv->addLayout(tarihler);
    // Holds two pages, the note and the table, and gecmisCiz shows one of them.
    m_gecmisYigin = new QStackedWidget;
    m_gecmisNotu = QwUI::etiket(QStringLiteral("gecmisNotu"), QString(), QStringLiteral("color:#616161;"));
    m_gecmisNotu->setAlignment(Qt::AlignCenter);
    m_gecmisYigin->addWidget(m_gecmisNotu);
    QwTable::Secenekler ts;
    for (const QString &b : gecmisBasliklari())
        ts.titles << Static::getLangData(b.toUtf8().constData());
    // The names between the exclamation marks are the keys gecmisCiz writes into each row, in the
    // order of the titles from gecmisBasliklari.
    ts.keys = QStringList{QStringLiteral("!TARIH!"), QStringLiteral("!FICHENO!"), QStringLiteral("!PERSONEL!"),
                          QStringLiteral("!CIKIS!"), QStringLiteral("!GIRIS!")};
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.onRowTap = [this](const Json &satir) {
        // A missing SIRA gives -1, which becomes the largest size_t and so fails the range check
        // below, like any index that is too high.
        const size_t i = size_t(QevAlan::tamSayiMetinDahil(satir, "SIRA").value_or(-1));
        if (i >= m_gecmis.size())
            return;
        // Hands over the full record as it was loaded; the table row holds display texts only.
        const Json a{{"modul", 4}, {"kayit", m_gecmis[i]}, {"onay", false}};
        QevGorev::baslat(QwSayfaModali::it(*m_dialogs, this, QStringLiteral("BelgeDetayOnlinePage"), a));
    };
    m_tablo = new QwTable(ts);
    m_tablo->setObjectName(QStringLiteral("gecmisTablosu"));
    m_gecmisYigin->addWidget(m_tablo);
    gv->addWidget(m_gecmisYigin, 1);

    // The order matters: the handler below takes index 0 for the transfer and 1 for the history.
    m_sekmeler = new QevTabBar({QevTabItem{Static::getLangData("transfer_islemi"), transfer},
                                QevTabItem{Static::getLangData("gecmis_transferler"), gecmis}});
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    // The past transfers load on showing their tab, not on every redraw.
    connect(m_sekmeler->pages(), &QStackedWidget::currentChanged, this, [this](int i) {
        // Saving belongs to the transfer, so its button disappears while the history is shown.
        m_kaydet->setVisible(i == 0);
        if (i == 1)
            QevGorev::baslat(depoTransferFisleri());
    });
    dis->addWidget(m_sekmeler, 1);

    // The side panel.
    m_cekmece = SevkCalismaAlani::cekmece(this, m_cekmeceKolonu, [this] { QevGorev::baslat(kaydet()); });

    // Start: the warehouses, the production lines, the working list.
    depolariGetir();
    // Must come after the warehouses are read, because the panel's two warehouse boxes offer
    // m_depolar.
    cekmeceCiz();
    // Fills the date labels now; the records are loaded when the tab is first shown.
    gecmisCiz();
    if (uretimKalemleri.is_array() && !uretimKalemleri.empty()) {
        // The panel was already drawn without this number, but cekmeceAc draws it again before it
        // opens, so the user sees it there.
        m_baslik["FIS_NO"] = toStd(uretimBelgeNo);
        QevGorev::baslat(uretimKalemleriniEkle(std::move(uretimKalemleri)));
    } else {
        // Without production lines, the working lines already stored are listed, so a transfer
        // begun earlier goes on.
        QevGorev::baslat(detayListele());
    }
}

DepoTransferiPage::~DepoTransferiPage() = default;

// ---- Warehouses ----------------------------------------------------------------------------

void DepoTransferiPage::depolariGetir()
{
    // The first entry has the number -1, the value m_kaynak and m_hedef hold while nothing is
    // chosen, so an open choice shows as "seciniz".
    Json liste = Json::array({Json{{"NR", -1}, {"NAME", toStd(Static::getLangData("seciniz"))}}});
    for (const Json &d : m_depo->yetkiliDepolariGetir())
        liste.push_back(d);
    m_depolar = std::move(liste);
    // The two choices of the transfer.
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    QwSelectBox::Secenekler kaynakSecenek;
    // Picking an entry only sets the member. Lines added or edited from then on use the new
    // source, since ekle and detayGuncelle read m_kaynak when their turn comes.
    auto *kaynak = new QwSelectBox(QStringLiteral("Kaynak Depo"), m_depolar, Json(m_kaynak), QStringLiteral("NR"), QStringLiteral("NAME"),
                                   [this](const Json &d) { m_kaynak = QevAlan::tamSayiMetinDahil(d).value_or(-1); }, kaynakSecenek);
    kaynak->setObjectName(QStringLiteral("kaynakDepo"));
    h->addWidget(kaynak, 1);
    auto *hedef = new QwSelectBox(QStringLiteral("Hedef Depo"), m_depolar, Json(m_hedef), QStringLiteral("NR"), QStringLiteral("NAME"),
                                  [this](const Json &d) { m_hedef = QevAlan::tamSayiMetinDahil(d).value_or(-1); });
    hedef->setObjectName(QStringLiteral("hedefDepo"));
    h->addWidget(hedef, 1);
    // Puts the new pair of boxes in place of the previous one, so the method can run again after
    // each change from outside.
    qwListeIcerigiKoy(m_depoKolonu, m_depoIcerik, w);
}

void DepoTransferiPage::setKaynakDepo(qint64 nr)
{
    m_kaynak = nr;
    // The boxes get their selection when they are built, so they are built anew to show the new
    // number.
    depolariGetir();
}

void DepoTransferiPage::setHedefDepo(qint64 nr)
{
    m_hedef = nr;
    depolariGetir();
}

// ---- Working lines -------------------------------------------------------------------------

QCoro::Task<void> DepoTransferiPage::uretimKalemleriniEkle(Json kalemler)
{
    QPointer<DepoTransferiPage> self(this);
    // Clears what was left in the working list, so old lines don't mix with the production lines.
    // A failed delete is only logged, and the import goes on.
    if (const DbStatus st = m_faturaBack->detaylariSil(kListe, kCari); !st)
        qWarning().noquote() << "Transfer satırları silinemedi:" << st.error();
    for (const Json &k : kalemler) {
        if (!k.is_object())
            continue;
        Json u = Json::object();
        u["TRACKTYPE"] = 0;
        u["CANCONFIGURE"] = 0;
        u["VAT"] = 0.0;
        // From here the production line's names are turned into those of an item card, the form a
        // search result has: ITEMREF becomes LOGICALREF, ITEM_CODE becomes CODE. ekle can then
        // treat both alike.
        u["LOGICALREF"] = QevAlan::deger(k, "ITEMREF");
        u["UNITLINEREF"] = QevAlan::deger(k, "UOMREF");
        u["UNITSETREF"] = QevAlan::deger(k, "USREF");
        u["ITEMUNIT_CONVFACT1"] = QevAlan::deger(k, "UINFO1");
        u["ITEMUNIT_CONVFACT2"] = QevAlan::deger(k, "UINFO2");
        u["NAME"] = QevAlan::deger(k, "ITEM_NAME");
        u["UNITLINE_NAME"] = QevAlan::deger(k, "UNITLINE_NAME");
        u["CODE"] = QevAlan::deger(k, "ITEM_CODE");
        // The call below passes no quantity, so ekle takes it from the item itself through
        // taramaMiktari.
        u["AMOUNT"] = QevAlan::deger(k, "AMOUNT");
        // Each takes its turn after the one before it.
        QevGorev::baslat(ekle(std::move(u), {}));
    }
    if (!self)
        co_return;
    auto liste = detayListele();
    co_await std::move(liste);
}

// Turns a working line into the texts and colours of its row. Serial number and variant appear
// only when present, and the variant code only along with its description. The amount on the right
// is quantity times price: 3 at 12.5 gives 37.5. Unreadable numbers count as 0.
SevkSatirCizimi DepoTransferiPage::calismaGorunumu(const M_ORDER_LINE &l)
{
    SevkSatirCizimi g;
    const double adet = QevAlan::ondalikMetinDahil(l.get("AMOUNT")).value_or(0.0);
    const double fiyat = QevAlan::ondalikMetinDahil(l.get("PRICE")).value_or(0.0);
    g.satirlar.push_back({QevAlan::duzMetin(l.get("STOCK_NAME")), Qt::black, true});
    g.satirlar.push_back({QevAlan::duzMetin(l.get("AMOUNT")) + QLatin1Char(' ') + QevAlan::duzMetin(l.get("UNITLINE_NAME")),
                          QColor(0x61, 0x61, 0x61), false});
    if (const QString seri = QevAlan::duzMetin(l.get("SERI_LOT_NO")); !seri.isEmpty())
        g.satirlar.push_back({seri, kTransferMor, false});
    if (const QString varyant = QevAlan::duzMetin(l.get("VARIANT_ACIKLAMA")); !varyant.isEmpty()) {
        g.satirlar.push_back({varyant, kTransferTuruncu, false});
        g.satirlar.push_back({QevAlan::duzMetin(l.get("VARIANT_KODU")), kTransferTuruncu, false});
    }
    g.sag = Ortak::formatMoney(adet * fiyat);
    return g;
}

// ---- Item entry ----------------------------------------------------------------------------

void DepoTransferiPage::urunSec()
{
    // A second tap during a running search is ignored; stokAra lifts the block when it has
    // finished.
    if (m_mesgul)
        return;
    m_mesgul = true;
    QevGorev::baslat(stokAra());
}

QCoro::Task<void> DepoTransferiPage::kodAra(QString kod)
{
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

Json DepoTransferiPage::duzenlemeCarisi() const { return m_cari.toJson(); }

// Searches for a text and adds what is found, behind a loading overlay. The stored search
// parameters decide whether serial numbers and variants are searched or the normal item search
// runs. Afterwards the field is emptied and focused, ready for the next entry.
QCoro::Task<void> DepoTransferiPage::stokAra(std::optional<QString> aranan)
{
    QPointer<DepoTransferiPage> self(this);
    // Only a call without a text falls back to the field; an empty text that was passed on purpose
    // stays empty.
    const QString metin = aranan.value_or(m_aranan->text());
    const std::shared_ptr<QevDialogService::Yukleniyor> perde = m_dialogs->showLoading(this);
    if (QevAlan::bayrakMetinDahil(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false)) {
        auto seri = seriVaryantAra(metin);
        co_await std::move(seri);
    } else {
        // A reference of its own, so the service outlives the page while the search runs.
        const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
        auto ara = back->taramaAra(this, metin);
        SevkIslemleriBack::Tarama t = co_await std::move(ara);
        // Doesn't return when the page is gone, because the overlay still has to be closed below.
        if (self) {
            auto isle = bulunanlar(std::move(t), [this](Json u) { return ekle(std::move(u), {}); }, false);
            co_await std::move(isle);
        }
    }
    // The overlay closes; a question an add opened meanwhile stays.
    perde->kapat();
    if (!self)
        co_return;
    // Reached after all waits, so the next tap on the item button starts only when the found items
    // have been handled.
    m_mesgul = false;
    m_aranan->clear();
    if (QLineEdit *e = m_arama->field()->lineEdit())
        e->setFocus();
    Q_EMIT aramaBitti();
}

// Lets the user choose serial numbers, lots or variants in the source warehouse, then adds the
// item of each choice. A closed window without a choice adds nothing.
QCoro::Task<void> DepoTransferiPage::seriVaryantAra(QString metin)
{
    QPointer<DepoTransferiPage> self(this);
    const QString depoNr = QString::number(m_kaynak);
    const std::shared_ptr<BllViewStokKarti> view = m_viewStokKarti;
    auto sec = view->seriLotVaryantSec(this, true, metin, depoNr);
    const std::optional<BllViewStokKarti::SeriLotSecimi> secim = co_await std::move(sec);
    if (!self || !secim)
        co_return;
    // Each hit in its turn: its item added at 1, or the alert when the item is not local.
    struct Bulunan
    {
        Json hit;
        // Tells how to read the hit: a serial or lot names its unit and perhaps a variant by
        // reference, while a variant hit is itself the variant's data.
        bool seriLot;
    };
    // One list, serials and lots first, then variants, so both kinds pass through the same loop.
    std::vector<Bulunan> bulunanlar;
    for (const Json &hit : secim->seriLotlar)
        bulunanlar.push_back({hit, true});
    for (const Json &hit : secim->varyantlar)
        bulunanlar.push_back({hit, false});
    // Each round waits for its query, alert or add to end, so alerts don't pile up and the lines
    // arrive in the order chosen.
    for (const Bulunan &b : bulunanlar) {
        EkleArgs a;
        a.miktar = 1.0;
        const int stok = int(QevAlan::tamSayiMetinDahil(b.hit, "ITEMREF").value_or(-1));
        // Stays empty for a variant, so that its item is looked up without naming a unit.
        std::optional<int> birim;
        if (b.seriLot) {
            a.seriLot = b.hit;
            const qint64 varyantRef = QevAlan::tamKismiMetinDahil(b.hit, "VARIANTREF").value_or(0);
            // Only a positive reference names a variant; 0 or a missing value means the lot has
            // none, and the extra query is spared.
            if (varyantRef > 0) {
                auto v = view->varyantGetir(depoNr, varyantRef);
                const Json varyant = co_await std::move(v);
                if (!self)
                    co_return;
                if (varyant.is_object())
                    a.varyantBilgi = varyant;
            }
            birim = int(QevAlan::tamSayiMetinDahil(b.hit, "UOMREF").value_or(-1));
        } else {
            a.varyantBilgi = b.hit;
        }
        const DbResult<Rows> rows = view->stokGetirIDBazli(stok, birim);
        // A failed read is handled like an item not found: the user is told, and the loop goes on
        // to the next hit.
        if (!rows || rows->empty()) {
            const char *anahtar = b.seriLot ? "seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"
                                            : "varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi";
            auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData(anahtar), false);
            co_await std::move(uyari);
        } else {
            auto gorev = ekle(rows->front(), a);
            co_await std::move(gorev);
        }
        if (!self)
            co_return;
    }
}

QCoro::Task<void> DepoTransferiPage::detayEkle(Json urun, EkleArgs args)
{
    auto gorev = ekle(std::move(urun), std::move(args));
    co_await std::move(gorev);
}

// Adds one item to the working list, after waiting for its turn. When three production lines are
// started at once, the second starts when the first gives up its ticket, so two adds don't work on
// the same list at the same time.
QCoro::Task<void> DepoTransferiPage::ekle(Json urun, EkleArgs args)
{
    QPointer<DepoTransferiPage> self(this);
    auto sira = m_liste->sira().sirayaGir();
    // The ticket must live until the method ends; letting it go earlier would let the next add in
    // while this one is still waiting.
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // A quantity that was passed wins, such as the 1 of a serial choice; otherwise the item's own
    // is taken.
    const double adet = args.miktar.value_or(SevkIslemleriBack::taramaMiktari(urun));
    DetayEkleArgs a;
    a.siparisID = kListe;
    // Read after the wait, so the line gets the source chosen when its turn comes, not the one at
    // the time of the call.
    a.depoID = m_kaynak;
    a.seriLotBilgisi = args.seriLot;
    a.varyantBilgisi = args.varyantBilgi;
    auto gorev = m_liste->ekle(this, std::move(urun), adet, 25, std::nullopt, 99, a);
    co_await std::move(gorev);
}

QCoro::Task<void> DepoTransferiPage::detayGuncelle(Json satir)
{
    QPointer<DepoTransferiPage> self(this);
    // The same queue as ekle, so an edit doesn't run in the middle of an add.
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    FisDetayGuncelleArgs a;
    a.depoID = m_kaynak;
    // The line takes the source chosen now (the line service checks the stock there but
    // keeps the line's own warehouse).
    if (satir.is_object())
        satir["SOURCEINDEX"] = m_kaynak;
    auto gorev = m_liste->guncelle(std::move(satir), -1, 25, a);
    co_await std::move(gorev);
}

QCoro::Task<void> DepoTransferiPage::detaylariSil()
{
    QPointer<DepoTransferiPage> self(this);
    auto soru = m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                     QStringLiteral("Detaylar silinecektir. Devam etmek istiyor musunuz?"), true);
    const bool evet = co_await std::move(soru);
    // The page is tested first, as it may have closed while the question was open; a refusal
    // leaves the lines as they are.
    if (!self || !evet)
        co_return;
    // The transfer's own lines only: a slip check's lines under -99 keep their customer.
    auto sil = m_liste->hepsiniSil();
    co_await std::move(sil);
}

QCoro::Task<void> DepoTransferiPage::fiyatlariSifirla()
{
    QPointer<DepoTransferiPage> self(this);
    auto soru = m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                     QStringLiteral("Fiyatlar sıfırlanacaktır. Devam etmek istiyor musunuz?"), true);
    const bool evet = co_await std::move(soru);
    if (!self || !evet)
        co_return;
    // Writes straight to the table, limited to the lines of this list and its fixed customer key,
    // so other documents keep their prices. A failure is only logged.
    if (const DbStatus st = QevSqlite::exec("UPDATE M_ORDER_LINE SET PRICE = 0.0 WHERE ORDFICHEREF = ? AND CLIENTREF = ?",
                                            {Json(kListe), Json(kCari)});
        !st)
        qWarning().noquote() << "Transfer fiyatları sıfırlanamadı:" << st.error();
    // The list in memory doesn't know of the direct write, so it is read again. This happens after
    // a failure too, and the screen then shows what is really stored.
    auto liste = detayListele();
    co_await std::move(liste);
}

// ---- Header and save -----------------------------------------------------------------------

void DepoTransferiPage::setCari(const M_CLCARD &cari)
{
    m_cari = cari;
    // Redrawn so that the name and the remove button follow the new customer.
    cekmeceCiz();
}

QCoro::Task<void> DepoTransferiPage::cariSec()
{
    QPointer<DepoTransferiPage> self(this);
    const Json a{{"mod", 1}};
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("MusteriListePage"), a);
    const Json secilen = co_await std::move(modal);
    // Closing the list without a choice, or a row that can't be read as a customer, leaves the
    // present customer in place.
    if (!self || !secilen.is_object())
        co_return;
    auto kart = M_CLCARD::fromJson(secilen);
    if (!kart)
        co_return;
    setCari(*kart);
}

QCoro::Task<void> DepoTransferiPage::ozelKodSec()
{
    QPointer<DepoTransferiPage> self(this);
    auto sec = BelgeKodTanimlariPage::sec(this, BelgeKodFiltresi::malzemeFisi());
    const std::optional<QString> kod = co_await std::move(sec);
    if (!self)
        co_return;
    // Closed without a choice: no special code.
    m_baslik["SPECODE"] = toStd(kod.value_or(QString()));
    cekmeceCiz();
}

void DepoTransferiPage::cekmeceAc()
{
    // Drawn afresh at each opening, so it shows values set since the last time, such as the slip
    // number of a production import.
    cekmeceCiz();
    m_cekmece->ac();
}

// Rebuilds the whole content of the side panel from the members. The date and the warehouse boxes
// write back into m_tarih and m_filtre as they change, so a choice made there survives the next
// rebuild.
void DepoTransferiPage::cekmeceCiz()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cekmeceAlanlari"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);

    // The customer.
    const QString cariAdi = m_cari.getQString("DEFINITION_");
    auto *cari = new QwDokunmaAlani([this] { QevGorev::baslat(cariSec()); });
    cari->setObjectName(QStringLiteral("cariSatiri"));
    auto *ch = new QHBoxLayout(cari);
    ch->setContentsMargins(0, 4, 0, 4);
    auto *kisi = new QLabel;
    kisi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 24).pixmap(24, 24));
    ch->addWidget(kisi);
    auto *cv = new QVBoxLayout;
    cv->setSpacing(0);
    cv->addWidget(QwUI::etiket(QStringLiteral("cariAdi"), cariAdi.isEmpty() ? QStringLiteral("Henüz Seçilmedi") : cariAdi,
                               QStringLiteral("font-weight:600;")));
    cv->addWidget(QwUI::etiket(QStringLiteral("cariAlt"), QStringLiteral("Cari Kart"), QStringLiteral("color:#616161;")));
    ch->addLayout(cv, 1);
    // Offered when the card has a positive number or at least a name; otherwise there is no
    // customer to remove.
    if (m_cari.getInt("LOGICALREF").value_or(-1) > 0 || !cariAdi.isEmpty()) {
        auto *dus = transferDugmesi("cariKaldir", "remove", kTransferKirmizi, Static::getLangData("sil"));
        connect(dus, &QToolButton::clicked, this, [this] {
            M_CLCARD bos;
            // Queued, because setCari replaces the panel's content, and this button is part of it.
            // Done at once, the button could be destroyed while its click is still being
            // delivered.
            QMetaObject::invokeMethod(this, [this, bos] { setCari(bos); }, Qt::QueuedConnection);
        });
        ch->addWidget(dus);
    }
    v->addWidget(cari);
    v->addWidget(QwUI::ayrac());

    auto metinAlani = [this, v](const char *ad, const QString &ipucu, const char *anahtar, const QString &ikon) {
        SevkCalismaAlani::metinAlani(v, ad, ipucu, m_baslik, anahtar, ikon);
    };
    metinAlani("fisNoAlani", Static::getLangData("fis_no"), "FIS_NO", QStringLiteral("format_list_numbered"));
    metinAlani("belgeNoAlani", Static::getLangData("belge_numarasi"), "BELGE_NO", QStringLiteral("description"));
    auto *tarih = QwDateTime::gunAlani(QStringLiteral("İşlem Tarihi"), m_tarih.date(), [this](const QDateTime &t) {
        m_tarih = t;
    });
    tarih->setObjectName(QStringLiteral("islemTarihi"));
    v->addWidget(tarih);
    {
        auto *oh = new QHBoxLayout;
        auto *kodKolonu = new QVBoxLayout;
        kodKolonu->setContentsMargins(0, 0, 0, 0);
        SevkCalismaAlani::metinAlani(kodKolonu, "ozelKodAlani", QStringLiteral("Özel Kod"), m_baslik, "SPECODE", QStringLiteral("abc"));
        oh->addLayout(kodKolonu, 1);
        auto *menu = transferDugmesi("ozelKodSec", "menu", QwTema::anaRenk(), QStringLiteral("Özel Kod"));
        connect(menu, &QToolButton::clicked, this, [this] { QevGorev::baslat(ozelKodSec()); });
        oh->addWidget(menu);
        v->addLayout(oh);
    }
    metinAlani("aciklama1Alani", Static::getLangData("aciklama") + QStringLiteral(" 1"), "ACIKLAMA1", QStringLiteral("text_snippet"));
    metinAlani("aciklama2Alani", Static::getLangData("aciklama") + QStringLiteral(" 2"), "ACIKLAMA2", QStringLiteral("text_snippet"));

    // The past transfers' warehouses.
    auto depoSecimi = [this, v](const char *ad, const QString &baslik, const char *anahtar) {
        // The callback keeps its own copy of the key, as it runs long after this lambda has
        // returned.
        const std::string k = anahtar;
        const qint64 secili = QevAlan::tamSayiMetinDahil(m_filtre, anahtar).value_or(-1);
        auto *kutu = new QwSelectBox(baslik, m_depolar, Json(secili), QStringLiteral("NR"), QStringLiteral("NAME"),
                                     [this, k](const Json &d) {
                                         // Stored as text like the start value "-1". Nothing is
                                         // loaded here: the choice takes effect the next time
                                         // depoTransferFisleri runs.
                                         m_filtre[k] = std::to_string(QevAlan::tamSayiMetinDahil(d).value_or(-1));
                                     });
        kutu->setObjectName(QString::fromLatin1(ad));
        v->addWidget(kutu);
    };
    depoSecimi("cikisAmbari", QStringLiteral("Çıkış Ambarı"), "KAYNAK_DEPO");
    depoSecimi("girisAmbari", QStringLiteral("Giriş Ambarı"), "HEDEF_DEPO");
    qwListeIcerigiKoy(m_cekmeceKolonu, m_cekmeceIcerik, w);
}

// Allows saving only with two different chosen warehouses and at least one line. Source 1 and
// target 1 are refused, as is -1 on either side; 0 counts as chosen. An empty list brings the same
// message as a wrong warehouse.
QCoro::Task<bool> DepoTransferiPage::boslukKontrol()
{
    if (m_kaynak > -1 && m_hedef > -1 && m_kaynak != m_hedef && !m_liste->satirlar().empty())
        co_return true;
    // Not waited for, so the refusal is returned while the message is still visible.
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"),
                                         Static::getLangData("lutfen_kaynak_depoyu_ve_hedef_depoyu_kontrol_ediniz"), 2000));
    co_return false;
}

QCoro::Task<void> DepoTransferiPage::kaydet()
{
    // While m_kaydediliyor is set, a further press does nothing.
    if (m_kaydediliyor)
        co_return;
    QPointer<DepoTransferiPage> self(this);
    auto test = boslukKontrol();
    const bool uygun = co_await std::move(test);
    if (!self || !uygun)
        co_return;
    auto kaydet = transferiKaydet(m_kaynak, m_hedef, m_baslik, m_tarih, m_cari.toJson());
    co_await std::move(kaydet);
}

// ---- Past transfers ------------------------------------------------------------------------

void DepoTransferiPage::setSekme(int i) { m_sekmeler->setCurrentIndex(i); }

QCoro::Task<void> DepoTransferiPage::tarihSec(int hangisi)
{
    QPointer<DepoTransferiPage> self(this);
    auto sec = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(sec);
    if (!self || !gun)
        co_return;
    // Kept as text in the pattern transferTarihi reads. Any number other than 1 means the end of
    // the period.
    m_filtre[hangisi == 1 ? "tarih1" : "tarih2"] = toStd(transferTarihMetni(*gun));
    // Shows the new date; the load below then fetches the records for it.
    gecmisCiz();
    auto yukle = depoTransferFisleri();
    co_await std::move(yukle);
}

QCoro::Task<void> DepoTransferiPage::depoTransferFisleri()
{
    QPointer<DepoTransferiPage> self(this);
    // Numbers the requests. After two quick date changes the first reply finds a higher number
    // than its own and is dropped, so the table matches the dates shown.
    const quint64 istek = ++m_gecmisIstek;
    m_gecmisDurumu = GecmisDurumu::Bekliyor;
    gecmisCiz();
    const std::shared_ptr<BllDepo> depo = m_depo;
    // Copied, together with the shared service above, so the request depends neither on the page
    // staying open nor on later changes to the filter.
    const Json filtre = m_filtre;
    auto oku = depo->depoTransferFisleriOku(filtre);
    const std::optional<Json> fisler = co_await std::move(oku);
    // A reply overtaken by a newer request is dropped.
    if (!self || istek != m_gecmisIstek)
        co_return;
    if (fisler) {
        m_gecmis = *fisler;
        m_gecmisDurumu = GecmisDurumu::Liste;
    } else {
        // The former records stay in m_gecmis, but gecmisCiz shows the error note in place of the
        // table.
        m_gecmisDurumu = GecmisDurumu::Hata;
    }
    gecmisCiz();
    Q_EMIT gecmisYuklendi();
}

QString DepoTransferiPage::depoAdiGetir(const Json &numara) const
{
    const auto nr = QevAlan::tamSayiMetinDahil(numara);
    if (nr)
        for (const Json &d : m_depolar)
            if (QevAlan::tamSayiMetinDahil(d, "NR") == nr)
                return QevAlan::duzMetin(d, "NAME");
    // Reached for a number that can't be read, and for a warehouse that is not among those the
    // user may use, since m_depolar holds no others. The number -1 does find an entry, the
    // "seciniz" one.
    return QStringLiteral("- - - - -");
}

QStringList DepoTransferiPage::gecmisBasliklari()
{
    return {QStringLiteral("tarih"), QStringLiteral("fis_no"), QStringLiteral("personel"), QStringLiteral("cikis_ambari"),
            QStringLiteral("giris_ambari")};
}

// Gives the five texts of each record in the order of gecmisBasliklari. No record is skipped,
// because gecmisCiz takes the position here as the index into m_gecmis. An unreadable date leaves
// its text empty, and a missing salesman shows as -1.
std::vector<QStringList> DepoTransferiPage::gecmisSatirlari() const
{
    std::vector<QStringList> satirlar;
    for (const Json &f : m_gecmis) {
        const auto gun = Ortak::shortDate(QevAlan::duzMetin(f, "DATE_"));
        const auto personel = QevAlan::tamSayiMetinDahil(f, "SALESMANREF");
        satirlar.push_back({gun ? Ortak::formatDatetime(*gun) : QString(), QevAlan::duzMetin(f, "FICHENO"),
                            QString::number(personel.value_or(-1)), depoAdiGetir(QevAlan::deger(f, "SOURCEINDEX")),
                            depoAdiGetir(QevAlan::deger(f, "DESTINDEX"))});
    }
    return satirlar;
}

// Draws the history tab for its present state. The date labels are set in each state; the table is
// filled only when a list has been loaded, and otherwise a note says that it is loading or has
// failed.
void DepoTransferiPage::gecmisCiz()
{
    const auto gunMetni = [this](const char *alan) {
        const QDateTime t = transferTarihi(m_filtre, alan);
        return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    m_tarih1->setText(gunMetni("tarih1"));
    m_tarih2->setText(gunMetni("tarih2"));
    if (m_gecmisDurumu != GecmisDurumu::Liste) {
        m_gecmisNotu->setText(Static::getLangData(m_gecmisDurumu == GecmisDurumu::Hata ? "islem_hata" : "lutfen_bekleyiniz"));
        m_gecmisYigin->setCurrentWidget(m_gecmisNotu);
        return;
    }
    auto rows = std::make_shared<std::vector<Json>>();
    const std::vector<QStringList> satirlar = gecmisSatirlari();
    for (size_t i = 0; i < satirlar.size(); ++i) {
        const QStringList &s = satirlar[i];
        // SIRA has no column. It carries the record's index in m_gecmis, by which the tap handler
        // finds the full record.
        rows->push_back(Json{{"TARIH", toStd(s[0])}, {"FICHENO", toStd(s[1])}, {"PERSONEL", toStd(s[2])},
                             {"CIKIS", toStd(s[3])}, {"GIRIS", toStd(s[4])}, {"SIRA", qint64(i)}});
    }
    m_tablo->setRows(std::move(rows));
    m_gecmisYigin->setCurrentWidget(m_tablo);
}
