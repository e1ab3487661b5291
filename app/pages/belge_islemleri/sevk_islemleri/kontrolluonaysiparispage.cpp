/*
 * Matches scanned items with the lines of one order and then completes the order or makes a
 * document from them. A search, a camera code or a tap on an order line goes through stokAra to
 * ekle, which waits in the queue of m_liste, has kontrolMesaji find the order line and adds the
 * item with that line's price and discounts. The list's change signal redraws both panels after
 * tamamlananlariBul has compared the amounts by item, unit and kind. Customer, order lines and
 * drawer choices load separately, and onayla finishes the work.
 */
#include "kontrolluonaysiparispage.h"

#include "business/bllbelgenumarasi.h"
#include "business/bllbildirim.h"
#include "business/bllcarikart.h"
#include "business/bllsabit.h"
#include "business/bllsevkadresleri.h"
#include "business/bllyazici.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_item_price_list.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sevkcalismaalani.h"
#include "sevkcalismalistesi.h"
#include "sevkislemleriback.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwslidablelistview.h"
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
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kSiparisAcikKirmizi(0xFF, 0xCD, 0xD2);
const QColor kSiparisKirmizi(0xD3, 0x2F, 0x2F);
constexpr int kSiparisPanelGenisligi = 340;

double siparisSayi(const Json &m, const char *alan) { return Ortak::inputFormatMoney(QevAlan::deger(m, alan)); }

// What is still to be delivered: 10 ordered and 4 shipped leave 6. The result is negative when
// more was shipped than ordered.
double kalanMiktar(const Json &satir) { return siparisSayi(satir, "AMOUNT") - siparisSayi(satir, "SHIPPEDAMOUNT"); }


// Null and the empty text count as empty; the number 0 and a text of blanks do not.
bool bosVeyaYok(const Json &m, const char *alan)
{
    const Json &v = QevAlan::deger(m, alan);
    return v.is_null() || (v.is_string() && v.get<std::string>().empty());
}

} // namespace

// m_ref is read from the member m_siparis, because the parameter has been moved from by then. This
// holds as long as m_siparis is declared before m_ref in the class, since members are initialised
// in the order of their declaration.
KontrolluOnaySiparisPage::KontrolluOnaySiparisPage(Json siparis, int mod, int yon, QWidget *parent)
    : SevkTaramaSayfasi(parent), m_siparis(std::move(siparis)), m_mod(mod), m_yon(yon),
      m_trCode(SevkIslemleriBack::trCodeGetir(mod, yon)),
      m_ref(QevAlan::tamSayiMetinDahil(m_siparis, "LOGICALREF").value_or(0))
{
    m_duzenlemeListesi = -1;
    setObjectName(QStringLiteral("KontrolluOnaySiparisPage"));
    m_aramaParametreleri = QevLocalStorage().getAramaParametreleri().value_or(Json::object());
    // Until the ERP's card comes, the scanned lines are the order's customer's.
    m_cari.set("LOGICALREF", QevAlan::tamSayiMetinDahil(m_siparis, "CLIENTREF").value_or(-1));
    m_cari.set("DEFINITION_", toStd(QevAlan::duzMetin(m_siparis, "CLCARD_DEFINITION")));
    // The list starts with the provisional customer built from the order; cariGetir hands it the
    // full card later through setCari.
    m_liste = new SevkCalismaListesi(m_faturaBack, m_cari, SevkCalismaListesi::Anahtar{kontrolListesiNo(), m_trCode, -1}, this);
    // The order panel comes first because its drawing recomputes the completion flags of both
    // sides, which the scanned panel then uses. Both list widgets are used here without a test, so
    // the list must not report a change before the constructor has built them.
    connect(m_liste, &SevkCalismaListesi::degisti, this, [this] {
        siparisPaneliCiz();
        taramaPaneliCiz();
        // A closed drawer writes its totals when it opens (it is drawn again then).
        if (m_cekmece && !m_cekmece->isHidden())
            toplamlariYaz();
        Q_EMIT listelendi();
    });
    // The drawer's fields edit these values and fisOnayla gets the object as a whole. The keys are
    // written out here so that each field finds its value when the drawer is first built.
    m_parametreler = Json{{"BELGE_NO", ""},
                          {"ACIKLAMA1", ""},
                          {"FIS_NO", ""},
                          {"ACIKLAMA2", ""},
                          {"ACIKLAMA3", ""},
                          {"OZEL_KOD", ""},
                          {"VADE_TARIHI", QevDateTime::now().toIso()},
                          {"SEVK_ADRESI", Json{{"LOGICALREF", 0}, {"NAME", ""}}}};
    const Json kisim = QevAlan::deger(QevAlan::deger(Yetki::kayitliAgac(), "YETKI_ROOT"), "BELGE_YETKI");
    // Without the setting the value is 1, and then onayla compares the lines with the order in
    // mode 1 alone.
    m_kismiSevkiyat = int(QevAlan::tamSayiMetinDahil(kisim, "SIPARISTE_KISMI_SEVKIYAT").value_or(1));

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, Static::getLangData("kontrollu_onay"));
    m_kaydet = baslikDugmesi(bas, "kaydetButonu", Static::getLangData("kaydet"));
    connect(m_kaydet, &QPushButton::clicked, this, [this] { cekmeceAc(); });
    dis->addWidget(bas);

    // The search with its option menu and the camera.
    dis->addWidget(aramaKur(qobject_cast<QWidget *>(m_viewStokKarti->aramaParametre(m_aramaParametreleri, [] {})), kameraKur(),
                            [this](const QString &) { QevGorev::baslat(stokAra({})); }));

    auto *urunEkle = new QwDokunmaAlani([this] { QevGorev::baslat(stokAra({})); });
    urunEkle->setObjectName(QStringLiteral("urunEkleSatiri"));
    auto *uh = new QHBoxLayout(urunEkle);
    uh->setContentsMargins(12, 8, 12, 8);
    auto *uikon = new QLabel;
    uikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::anaRenk(), 22).pixmap(22, 22));
    uh->addWidget(uikon);
    uh->addWidget(QwUI::etiket(QStringLiteral("urunEkle"), Static::getLangData("urun_ekle"), QStringLiteral("font-weight:600;")), 1);
    dis->addWidget(urunEkle);
    dis->addWidget(QwUI::ayrac());

    auto *govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    dis->addLayout(govde, 1);

    // The order's lines.
    m_siparisPaneli = new QWidget;
    m_siparisPaneli->setObjectName(QStringLiteral("siparisPaneli"));
    m_siparisPaneli->setFixedWidth(kSiparisPanelGenisligi);
    auto *pv = new QVBoxLayout(m_siparisPaneli);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    auto *pbas = new QHBoxLayout;
    pbas->setContentsMargins(12, 6, 6, 6);
    pbas->addWidget(QwUI::etiket(QStringLiteral("fisIcerigi"), Static::getLangData("fis_icerigi"), QStringLiteral("font-weight:600;")), 1);
    m_tumuButonu = QwUI::ikonDugmesi(QStringLiteral("tumuButonu"), QwEkranIkonu::ikon(QStringLiteral("document_scanner"), QwTema::kGri, 24));
    connect(m_tumuButonu, &QToolButton::clicked, this, [this] { setTumunuGoster(!m_tumu); });
    pbas->addWidget(m_tumuButonu);
    pv->addLayout(pbas);
    {
        QwModelListesi::Secenekler ls;
        ls.ciz = [this](QPainter &p, const QRect &r, int i) { siparisGorunumu(i).ciz(p, r); };
        ls.yukseklik = [this](int, int) { return SevkSatirCizimi::yukseklik(m_siparisListe->font(), 3); };
        ls.onTap = [this](int i, const QPoint &) {
            // The row travels by value into the coroutine, so a reload that replaces
            // m_siparisSatirlari during the search does not affect it.
            if (i >= 0 && size_t(i) < m_siparisSatirlari.size())
                QevGorev::baslat(detayEkleClick(m_siparisSatirlari[size_t(i)]));
        };
        ls.bosNot = QString();
        ls.satirZeminiCizilir = true;
        m_siparisListe = new QwModelListesi(std::move(ls));
        m_siparisListe->setObjectName(QStringLiteral("siparisSatirlari"));
        pv->addWidget(m_siparisListe, 1);
    }
    govde->addWidget(m_siparisPaneli);

    // The scanned lines.
    auto *tarama = new QVBoxLayout;
    tarama->setContentsMargins(0, 0, 0, 0);
    tarama->setSpacing(0);
    auto *tbas = new QHBoxLayout;
    tbas->setContentsMargins(6, 6, 12, 6);
    m_ayarButonu = QwUI::ikonDugmesi(QStringLiteral("ayarButonu"), QwEkranIkonu::ikon(QStringLiteral("settings"), QwTema::anaRenk(), 24));
    connect(m_ayarButonu, &QToolButton::clicked, this, [this] { toggleIcerik(); });
    tbas->addWidget(m_ayarButonu);
    m_cariBasligi = QwUI::etiket(QStringLiteral("cariBasligi"), QevAlan::duzMetin(m_siparis, "CLCARD_DEFINITION"),
                                 QStringLiteral("font-weight:600;"));
    tbas->addWidget(m_cariBasligi, 1);
    tarama->addLayout(tbas);
    // The empty list offers the search of every item.
    m_bos = new QWidget;
    m_bos->setObjectName(QStringLiteral("bosListe"));
    {
        auto *bv = new QVBoxLayout(m_bos);
        bv->setContentsMargins(0, 48, 0, 0);
        m_urunEkle = new QPushButton(QStringLiteral("+  ") + Static::getLangData("urun_ekle"));
        m_urunEkle->setObjectName(QStringLiteral("urunEkleButonu"));
        m_urunEkle->setCursor(Qt::PointingHandCursor);
        m_urunEkle->setStyleSheet(
            QStringLiteral("QPushButton{border:1px solid %1;color:%1;background:white;border-radius:4px;padding:8px 16px;}")
                .arg(QwTema::anaRenk().name()));
        connect(m_urunEkle, &QPushButton::clicked, this, [this] {
            // Further clicks are ignored until stokAra resets the flag at its end. The early exits
            // of stokAra skip the reset, but they are taken only when the page no longer exists.
            if (m_mesgul)
                return;
            m_mesgul = true;
            QevGorev::baslat(stokAra({}));
        });
        bv->addWidget(m_urunEkle, 0, Qt::AlignHCenter);
        bv->addStretch(1);
    }
    tarama->addWidget(m_bos, 1);
    {
        QwModelListesi::Secenekler ls;
        ls.ciz = [this](QPainter &p, const QRect &r, int i) { taramaGorunumu(i).ciz(p, r); };
        ls.yukseklik = [this](int, int) { return SevkSatirCizimi::yukseklik(m_taramaListe->font(), 3); };
        ls.onTap = [this](int i, const QPoint &) {
            if (i >= 0 && size_t(i) < m_liste->satirlar().size())
                QevGorev::baslat(satirAc(taramaSatiri(i)));
        };
        ls.eylemler = [](int, bool bas) -> QList<QwSlidableAction> {
            // One side of the row offers no action; the delete action belongs to the other.
            if (bas)
                return {};
            return {QwSlidableAction{QStringLiteral("btnSaRapor"), Static::getLangData("sil"),
                                     QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::white, 24), kSiparisKirmizi}};
        };
        ls.onButton = [this](int i, const QString &) {
            if (i >= 0 && size_t(i) < m_liste->satirlar().size())
                QevGorev::baslat(detaySil(taramaSatiri(i)));
        };
        ls.bosNot = QString();
        ls.satirZeminiCizilir = true;
        m_taramaListe = new QwModelListesi(std::move(ls));
        m_taramaListe->setObjectName(QStringLiteral("taramaListesi"));
        m_taramaListe->setVisible(false);
        tarama->addWidget(m_taramaListe, 1);
    }
    govde->addLayout(tarama, 1);

    // The document drawer.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("cekmeceCubugu"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#cekmeceCubugu{background:%1;}").arg(QwTema::anaRenk().name()));
    bar->setFixedHeight(56);
    auto *bh = new QHBoxLayout(bar);
    bh->setContentsMargins(8, 0, 8, 0);
    auto *bilgi = QwUI::ikonDugmesi(QStringLiteral("cariBilgiButonu"), QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white, 24));
    connect(bilgi, &QToolButton::clicked, this, [this] {
        if (QWidget *w = QwSayfaTablosu::sayfa(QStringLiteral("MusteriDetayPage"), Json{{"cari", m_cari.toJson()}, {"tab", 0}}))
            QevGorev::baslat(Ortak::navPush(this, w));
    });
    bh->addWidget(bilgi);
    m_cekmeceBasligi = QwUI::etiket(QStringLiteral("cekmeceBasligi"), QString(), QStringLiteral("color:white;font-weight:600;"));
    bh->addWidget(m_cekmeceBasligi, 1);
    auto *kapat = QwUI::ikonDugmesi(QStringLiteral("cekmeceKapat"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::white, 24));
    connect(kapat, &QToolButton::clicked, this, [this] { m_cekmece->kapat(); });
    bh->addWidget(kapat);
    m_cekmece = new QwYanPanel(this, bar);
    m_cekmece->setObjectName(QStringLiteral("belgeCekmecesi"));
    auto *ckap = new QWidget;
    m_cekmeceKolonu = new QVBoxLayout(ckap);
    m_cekmeceKolonu->setContentsMargins(0, 0, 0, 0);
    m_cekmece->icerik()->addWidget(ckap);
    m_onayla = new QPushButton(Static::getLangData("onayla"));
    m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
    m_onayla->setMinimumHeight(44);
    m_onayla->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;font-weight:bold;}")
                                .arg(QwTema::anaRenk().name()));
    connect(m_onayla, &QPushButton::clicked, this, [this] {
        // The drawer closes first, so the dialogs of the approval open over the page itself.
        m_cekmece->kapat();
        QevGorev::baslat(onayla());
    });
    m_cekmece->icerik()->addWidget(m_onayla);

    // After the first frame, wide windows show the order's lines beside the scanned ones.
    m_siparisPaneli->setVisible(false);
    // The window has no final width inside the constructor, so the test waits for the event loop.
    // A window of 800 pixels keeps the panel hidden, one of 801 shows it. m_icerik is tested
    // because toggling would hide a panel that was opened in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (window()->width() > 800 && !m_icerik)
            toggleIcerik();
    });
    // The order's texts have to be in m_parametreler before cekmeceCiz builds the fields from it.
    // The three loads below run independently and may finish in any order, which is why each of
    // them redraws what it changes.
    siparisBilgileriniGetir();
    taramaPaneliCiz();
    cekmeceCiz();
    QevGorev::baslat(detaylariGetir());
    QevGorev::baslat(cariGetir());
    QevGorev::baslat(sabitleriGetir());
    aramaOdakla();
}

KontrolluOnaySiparisPage::~KontrolluOnaySiparisPage() = default;

// The number under which this order's scanned lines are kept. The list's key, the adding, the
// check in kontrolMesaji, the approval and the deletion all go through it; a different number in
// one of them would miss the others' lines.
qint64 KontrolluOnaySiparisPage::kontrolListesiNo() const { return SevkIslemleriBack::kontrolListesi(m_ref); }

void KontrolluOnaySiparisPage::aramaOdakla()
{
    if (QLineEdit *e = m_arama->field()->lineEdit())
        e->setFocus();
}

// ---- Loading -------------------------------------------------------------------------------

void KontrolluOnaySiparisPage::siparisBilgileriniGetir()
{
    m_parametreler["ACIKLAMA1"] = toStd(QevAlan::duzMetin(m_siparis, "GENEXP1"));
    m_parametreler["ACIKLAMA2"] = toStd(QevAlan::duzMetin(m_siparis, "GENEXP2"));
    m_parametreler["ACIKLAMA3"] = toStd(QevAlan::duzMetin(m_siparis, "GENEXP3"));
    const qint64 adres = QevAlan::tamSayiMetinDahil(m_siparis, "SHIPINFOREF").value_or(-1);
    // An order without an address keeps the reference 0 that the constructor set.
    if (adres > 0)
        m_parametreler["SEVK_ADRESI"]["LOGICALREF"] = adres;
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", adres}};
    const DbResult<Rows> r = BllSevkAdresleri().getAll(a);
    // A local record replaces the whole address object. Without one the reference stays beside an
    // empty NAME, for which the drawer shows dashes.
    if (r && !r->empty())
        m_parametreler["SEVK_ADRESI"] = r->front();
}

QCoro::Task<void> KontrolluOnaySiparisPage::sabitleriGetir()
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    auto bll = std::make_shared<BllSabit>();
    auto is = bll->sabitleriGetir();
    M_SABIT_MODEL sabitler = co_await std::move(is);
    if (!self)
        co_return;
    m_sabitler = std::move(sabitler);
    // The choice boxes take their entries when they are built, so the drawer is built again once
    // the lists are here.
    cekmeceCiz();
}

QCoro::Task<void> KontrolluOnaySiparisPage::detaylariGetir()
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto istek = back->getSiparisDetaylari(m_ref);
    std::optional<std::vector<Json>> satirlar = co_await std::move(istek);
    // A failed request leaves the lines shown before in place.
    if (!self || !satirlar)
        co_return;
    std::vector<Json> kalan;
    for (const Json &s : *satirlar) {
        const double k = kalanMiktar(s);
        // With 10 ordered, 4 shipped leaves 6 and the line is shown; 10 shipped leaves 0 and it
        // shows only while m_tumu is set; 12 shipped leaves -2 and it is hidden in both views.
        if (k > 0 || (m_tumu && k >= 0))
            kalan.push_back(s);
    }
    // The sort is stable, so lines with the same LINEEXP stay in the order in which the server
    // sent them.
    std::stable_sort(kalan.begin(), kalan.end(), [](const Json &a, const Json &b) {
        return QevAlan::duzMetin(a, "LINEEXP") < QevAlan::duzMetin(b, "LINEEXP");
    });
    // The derived arrays have to be rebuilt before the drawing, which reads them by the index of
    // the line.
    siparisSatirlariniKoy(std::move(kalan));
    siparisPaneliCiz();
    Q_EMIT siparisSatirlariGeldi();
    auto liste = detayListele();
    co_await std::move(liste);
}

QCoro::Task<void> KontrolluOnaySiparisPage::cariGetir()
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_siparis, "CLIENTREF").value_or(-1);
    const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
    auto istek = back->getCari(ref);
    const std::optional<Json> kart = co_await std::move(istek);
    // Without a card the page goes on with the customer taken from the order in the constructor;
    // the same holds for a card that cannot be read.
    if (!self || !kart)
        co_return;
    auto cari = M_CLCARD::fromJson(*kart);
    if (!cari) {
        qWarning().noquote() << "Siparişin müşterisi okunamadı:" << cari.error();
        co_return;
    }
    M_CLCARD yeni = std::move(*cari);
    // The PK_ID is taken from the local customer with the same LOGICALREF. If there is none, the
    // card is used without this change.
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", yeni.getInt("LOGICALREF").value_or(-1)}};
    if (const DbResult<Rows> yerel = BllCariKart().getAll(a); yerel && !yerel->empty())
        if (const auto pk = QevAlan::tamSayi(yerel->front(), "PK_ID"))
            yeni.set("PK_ID", *pk);
    m_cari = std::move(yeni);
    // The list is told whenever m_cari changes, here and in the drawer's choice boxes, so that
    // both work with the same customer.
    m_liste->setCari(m_cari);
    m_cekmeceBasligi->setText(QevAlan::duzMetin(m_cari.toJson(), "DEFINITION_"));
    cekmeceCiz();
    // The scanned lines are listed again because the customer has changed; kontrolMesaji also
    // compares their CLIENTREF with it.
    auto liste = detayListele();
    co_await std::move(liste);
}

// ---- Item entry ----------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnaySiparisPage::stokAra(AraArgs args)
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    // The combined search runs only when the setting is on and no item is given. A tap on an order
    // line brings the item's reference, so with a reference of 1 or more it takes the ordinary
    // search below.
    const bool seriVaryant = QevAlan::bayrak(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false);
    if (seriVaryant && args.stokID < 1) {
        // The serial/lot and variant search reads the field, also for a camera code.
        const QString metin = args.aranan.value_or(m_aranan->text());
        const std::shared_ptr<BllViewStokKarti> view = m_viewStokKarti;
        auto arama = view->seriVaryantStokArama(metin);
        const std::optional<Json> hit = co_await std::move(arama);
        if (!self)
            co_return;
        // A result without an item object ends quietly, with neither a message nor a sound.
        // Serial/lot and variant data are passed on when they are present.
        if (hit && QevAlan::deger(*hit, "stok").is_object()) {
            EkleArgs e;
            if (const Json &sl = QevAlan::deger(*hit, "seriLot"); !sl.is_null())
                e.seriLot = sl;
            if (const Json &v = QevAlan::deger(*hit, "varyant"); !v.is_null())
                e.varyant = v;
            QevGorev::baslat(ekle(QevAlan::deger(*hit, "stok"), false, e));
        }
    } else {
        const QString metin = args.aranan.value_or(m_aranan->text());
        FisStokAraArgs a;
        a.online = true;
        a.stokID = args.stokID;
        const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
        auto arama = back->stokAra(metin, m_mod, a);
        const Json satirlar = co_await std::move(arama);
        if (!self)
            co_return;
        // One hit is added directly or after the sale window, no hit gives a message and the error
        // sound, and several hits open a selection.
        if (satirlar.size() == 1) {
            const Json &ilk = satirlar.front();
            // A hit either wraps the item in STOK_KARTI or is the item itself; the selection below
            // makes the same distinction.
            Json stok = ilk.contains("STOK_KARTI") ? ilk["STOK_KARTI"] : ilk;
            bool ekleme = true;
            double adet = 1.0;
            // With SALE_MODAL the user sets the quantity and confirms. If the page table gives no
            // window, the choice stays null; a choice that carries no yes adds nothing.
            if (QevAlan::bayrak(Static::ayarlarJson(), "SALE_MODAL").value_or(false)) {
                QWidget *pencere = QwSayfaTablosu::sayfa(QStringLiteral("SatisOnayPenceresiPage"),
                                                         Json{{"urun", stok}, {"cari", m_cari.toJson()}, {"belgeTuru", 99}});
                Json secim;
                if (pencere) {
                    auto modal = m_dialogs->showPageInModal(this, pencere);
                    secim = co_await std::move(modal);
                    if (!self)
                        co_return;
                }
                ekleme = QevAlan::bayrakSayiDahil(secim, "ekle").value_or(false);
                adet = QevAlan::ondalikMetinDahil(secim, "miktar").value_or(0.0);
            }
            // taramaMiktari later reads the quantity from the item, so the chosen amount, or 1
            // without the window, has to be written into it before ekle.
            stok["AMOUNT"] = adet;
            if (ekleme) {
                EkleArgs e;
                e.siteID = args.siteID;
                QevGorev::baslat(ekle(std::move(stok), args.specode5, e));
            }
        } else if (satirlar.empty()) {
            QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
            m_native->sesCal(hataSesi());
        } else {
            const qint64 siteID = args.siteID;
            // The kind is copied into the callback, since the selection can be answered long after
            // this coroutine and its arguments are gone.
            QevGorev::baslat(cokluSecim(satirlar, m_mod, true, [this, siteID](Json s) {
                EkleArgs e;
                e.siteID = siteID;
                return ekle(s.contains("STOK_KARTI") ? s["STOK_KARTI"] : s, false, e);
            }));
        }
    }
    // ekle was started but is not awaited, so the field is cleared and focused for the next scan
    // while the last item may still be waiting in the queue.
    m_aranan->clear();
    aramaOdakla();
    m_mesgul = false;
}

QCoro::Task<void> KontrolluOnaySiparisPage::kodAra(QString kod)
{
    AraArgs a;
    // The code goes in as an argument and takes precedence over whatever stands in the search
    // field.
    a.aranan = kod;
    auto ara = stokAra(a);
    co_await std::move(ara);
}

QCoro::Task<void> KontrolluOnaySiparisPage::detayEkleClick(Json siparisSatiri)
{
    AraArgs a;
    a.stokID = int(QevAlan::tamSayiMetinDahil(siparisSatiri, "STOCKREF").value_or(-1));
    a.specode5 = true;
    // The line's LINETYPE travels as siteID through the search into ekle. This lets kontrolMesaji
    // find the tapped kind when the same item and unit stand in the order more than once.
    a.siteID = QevAlan::tamSayiMetinDahil(siparisSatiri, "LINETYPE").value_or(0);
    auto ara = stokAra(a);
    co_await std::move(ara);
}

// Returns the refusal text, or nothing when the quantity fits. If a line has 6 left and the list
// already holds 5, a scan of 1 asks for 6 and passes, while a scan of 2 asks for 7 and is refused.
// With kontrol false the list is not counted and the given quantity stands alone, as an edit needs
// it.
std::optional<QString> KontrolluOnaySiparisPage::kontrolMesaji(const Json &urun, bool kontrol, qint64 siteID,
                                                               Json *eslesen) const
{
    const double q = SevkIslemleriBack::taramaMiktari(urun);
    const auto stok = SevkIslemleriBack::referans(urun, "STOCKREF", "LOGICALREF");
    const auto birim = SevkIslemleriBack::referans(urun, "UOMREF", "UNITLINEREF");
    const qint64 cari = m_cari.getInt("LOGICALREF").value_or(-1);
    double istenen = q;
    if (kontrol) {
        // The fields by their place in the record: no name is looked up per line.
        static const int alanlar[] = {M_ORDER_LINE::schema().fieldIndex("STOCKREF"), M_ORDER_LINE::schema().fieldIndex("CLIENTREF"),
                                      M_ORDER_LINE::schema().fieldIndex("ORDFICHEREF"), M_ORDER_LINE::schema().fieldIndex("UOMREF"),
                                      M_ORDER_LINE::schema().fieldIndex("SITEID")};
        const qint64 liste = kontrolListesiNo();
        for (const M_ORDER_LINE &l : m_liste->satirlar()) {
            // The argument is a position in alanlar: 0 item, 1 customer, 2 list, 3 unit, 4 kind. A
            // missing kind counts as 0.
            const auto alan = [&l](int i) { return QevAlan::tamSayi(l.at(size_t(alanlar[i]))); };
            if (alan(0) == stok && alan(1) == cari && alan(2) == liste && alan(3) == birim && alan(4).value_or(0) == siteID) {
                // The loop stops at the first matching line, so just that line's amount is added
                // to the new quantity.
                istenen = q + Ortak::inputFormatMoney(l.getReal("AMOUNT").value_or(0.0));
                break;
            }
        }
    }
    // The order's lines of the item and unit (their item, unit and kind read once).
    std::vector<const Json *> adaylar;
    std::vector<qint64> turler;
    // Without an item or a unit no candidate is collected, and the entry is refused as a wrong
    // item. The keys share their index with the order lines.
    for (size_t i = 0; i < m_siparisSatirlari.size() && stok && birim; ++i)
        if (const auto &k = m_siparisKalemleri[i]; k && std::get<0>(*k) == *stok && std::get<1>(*k) == *birim) {
            adaylar.push_back(&m_siparisSatirlari[i]);
            turler.push_back(std::get<2>(*k));
        }
    // The kind decides only between two or more candidates; a single one is taken whatever its
    // kind. With lines of kind 0 and 1, siteID 1 keeps the second, and siteID 5 keeps none, which
    // counts as a wrong item.
    if (adaylar.size() >= 2 && siteID >= 0) {
        std::vector<const Json *> dar;
        for (size_t i = 0; i < adaylar.size(); ++i)
            if (turler[i] == siteID)
                dar.push_back(adaylar[i]);
        adaylar = std::move(dar);
    }
    if (adaylar.empty())
        return Static::getLangData("yanlis_urun_girisi");
    // The line is handed out before the quantity is tested, so the caller's value may be filled
    // although a message comes back.
    if (eslesen)
        *eslesen = *adaylar.front();
    // Asking for exactly what is left is allowed.
    if (kalanMiktar(*adaylar.front()) < istenen)
        return Static::getLangData("kullanim_miktarinin_uzerine");
    return std::nullopt;
}

// Gives back a copy of the matching order line, or nothing after a refusal. The warning is started
// without waiting for it, so the caller can leave its place in the queue while the dialog is still
// open.
std::optional<Json> KontrolluOnaySiparisPage::detayEkleKontrol(const Json &urun, bool kontrol, qint64 siteID)
{
    Json eslesen;
    if (const std::optional<QString> mesaj = kontrolMesaji(urun, kontrol, siteID, &eslesen)) {
        QevGorev::baslat(m_dialogs->showAlert(this, Static::getLangData("uyari"), *mesaj, false));
        m_native->sesCal(hataSesi());
        return std::nullopt;
    }
    return eslesen;
}

// The result has six entries in each case, so ekle can index it without a test. Two rates of 10
// and 5 give 10, 5, 0, 0, 0, 0; a missing or unreadable list gives six zeros, and entries after
// the sixth are ignored.
std::vector<double> KontrolluOnaySiparisPage::indirimOranlari(const Json &siparisSatiri)
{
    std::vector<double> oranlar(6, 0.0);
    const Json &ham = QevAlan::deger(siparisSatiri, "INDIRIM_SATIRLARI_JSON");
    if (ham.is_null())
        return oranlar;
    // The list may arrive as an array or as its JSON text. With exceptions off, a broken text
    // becomes a discarded value, which is no array and so leads to the zeros.
    const Json liste = ham.is_string() ? Json::parse(ham.get<std::string>(), nullptr, false) : ham;
    if (!liste.is_array())
        return oranlar;
    for (size_t i = 0; i < liste.size() && i < 6; ++i) {
        const auto oran = QevAlan::ondalikMetinDahil(liste[i], "INDIRIM_ORANI");
        // A broken entry ends the reading.
        if (!oran)
            break;
        oranlar[i] = *oran;
    }
    return oranlar;
}

QCoro::Task<void> KontrolluOnaySiparisPage::detayEkle(Json urun, bool specode5, EkleArgs args)
{
    auto gorev = ekle(std::move(urun), specode5, std::move(args));
    co_await std::move(gorev);
}

QCoro::Task<void> KontrolluOnaySiparisPage::ekle(Json urun, bool specode5, EkleArgs args)
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    // The ticket is held until the coroutine ends, so checking the amount already scanned and
    // adding the line are one step. Otherwise two quick scans of 1, with 6 left and 5 in the list,
    // could both see 5 and both pass.
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    Json kopya = urun.is_object() ? std::move(urun) : Json::object();
    // Items may come without these two fields or with empty ones; they go on as the number 0.
    for (const char *k : {"TRACKTYPE", "CANCONFIGURE"})
        if (bosVeyaYok(kopya, k))
            kopya[k] = 0;
    // The check comes after the wait in the queue, so it sees the lines that earlier entries have
    // added.
    const std::optional<Json> satir = detayEkleKontrol(kopya, true, args.siteID);
    if (!satir)
        co_return;
    // Tax, price, currency and discounts come from the matched order line and not from the item
    // found by the search. A line without VAT is taken with 20.
    kopya["VAT"] = QevAlan::ondalikMetinDahil(*satir, "VAT").value_or(20.0);
    const std::vector<double> oran = indirimOranlari(*satir);
    M_ITEM_PRICE_LIST fiyat;
    fiyat.set("PRICE", QevAlan::ondalikMetinDahil(*satir, "PRICE").value_or(0.0));
    fiyat.set("INCVAT", QevAlan::tamSayiMetinDahil(*satir, "VATINC").value_or(0));
    fiyat.set("CURRENCY", QevAlan::tamSayiMetinDahil(*satir, "CURRENCY").value_or(0));
    const double adet = SevkIslemleriBack::taramaMiktari(kopya);
    const qint64 satirRef = QevAlan::tamSayiMetinDahil(*satir, "LOGICALREF").value_or(0);
    DetayEkleArgs a;
    a.siparisID = kontrolListesiNo();
    a.specode5 = specode5;
    a.logicalref = satirRef;
    a.araSatisID = -1;
    a.depoID = QevAlan::tamSayiMetinDahil(m_siparis, "SOURCEINDEX");
    // Kind 1, the one drawn as a promotion in the order panel, gets a first discount of 100
    // percent instead of the line's own rate. The next two rates go along here, and the last three
    // are passed to the list as separate arguments.
    a.iskonto1 = args.siteID == 1 ? 100.0 : oran[0];
    a.iskonto2 = oran[1];
    a.iskonto3 = oran[2];
    a.siteID = args.siteID;
    // Mode 1 passes 0 here; the other modes pass the order line's reference.
    a.ordTransref = m_mod == 1 ? 0 : satirRef;
    a.lineType = args.siteID;
    a.seriLotBilgisi = args.seriLot;
    a.varyantBilgisi = args.varyant;
    const std::optional<M_ITEM_PRICE_LIST> fiyatKaydi = fiyat;
    auto gorev = m_liste->ekle(this, std::move(kopya), adet, m_trCode, fiyatKaydi, m_mod, std::move(a), oran[3], oran[4], oran[5]);
    co_await std::move(gorev);
    if (!self)
        co_return;
    m_native->sesCal(basariSesi());
}

// ---- Scanned lines -------------------------------------------------------------------------

namespace {

// The key by which order lines and scanned lines are compared. The kind is in LINETYPE on an order
// line and in SITEID on a scanned one, hence the parameter. A missing kind counts as 0, but
// without item or unit there is no key and the line matches nothing.
std::optional<std::tuple<qint64, qint64, qint64>> siparisKalemi(const Json &m, const char *tur)
{
    const auto stok = QevAlan::tamSayiMetinDahil(m, "STOCKREF"), birim = QevAlan::tamSayiMetinDahil(m, "UOMREF");
    if (!stok || !birim)
        return std::nullopt;
    return std::make_tuple(*stok, *birim, QevAlan::tamSayiMetinDahil(m, tur).value_or(0));
}

using KalemMiktari = std::pair<std::tuple<qint64, qint64, qint64>, double>;

// Sorts the amounts by item, unit and kind and keeps the first of each, as a search from
// the top finds it.
void kalemlereDiz(std::vector<KalemMiktari> &v)
{
    const auto once = [](const KalemMiktari &a, const KalemMiktari &b) { return a.first < b.first; };
    // Stability matters, because unique keeps the first of equal keys: amounts 3 and 8 under one
    // key, in this order, leave 3. The sort also puts equal keys side by side, without which
    // unique would miss them.
    std::stable_sort(v.begin(), v.end(), once);
    v.erase(std::unique(v.begin(), v.end(), [](const KalemMiktari &a, const KalemMiktari &b) { return a.first == b.first; }),
            v.end());
}

// Binary search, so the vector has to be sorted by key, as kalemlereDiz leaves it. The pointer
// refers into the vector and is valid until the vector changes; a null pointer means that the key
// is absent.
const double *kalemMiktari(const std::vector<KalemMiktari> &v, const std::tuple<qint64, qint64, qint64> &k)
{
    const auto it = std::lower_bound(v.begin(), v.end(), k, [](const KalemMiktari &a, const auto &b) { return a.first < b; });
    return it != v.end() && it->first == k ? &it->second : nullptr;
}

} // namespace

bool KontrolluOnaySiparisPage::kalemTamamlandi(const Json &satir) const
{
    const auto k = siparisKalemi(satir, "SITEID");
    if (!k)
        return false;
    const double *m = kalemMiktari(m_siparisMiktarlari, *k);
    // Complete means exactly equal: with 5 ordered, 5 scanned is complete, while 4 or 6 is not.
    return m && *m == siparisSayi(satir, "AMOUNT");
}

bool KontrolluOnaySiparisPage::kalemTamamlandiSiparisDetay(const Json &siparisSatiri) const
{
    const auto k = siparisKalemi(siparisSatiri, "LINETYPE");
    if (!k)
        return false;
    // The same test from the other side: the order line's amount against the first scanned amount
    // of its key, as tamamlananlariBul last collected it.
    const double *m = kalemMiktari(m_taramaMiktarlari, *k);
    return m && *m == siparisSayi(siparisSatiri, "AMOUNT");
}

// Replaces the order lines together with all that is derived from them. Keys, amounts and row keys
// run parallel to the lines, one entry for each index, so the lines should be changed through this
// method alone.
void KontrolluOnaySiparisPage::siparisSatirlariniKoy(std::vector<Json> satirlar)
{
    m_siparisSatirlari = std::move(satirlar);
    m_siparisKalemleri.clear();
    m_siparisMiktari.clear();
    m_siparisAnahtari.clear();
    m_siparisMiktarlari.clear();
    for (size_t i = 0; i < m_siparisSatirlari.size(); ++i) {
        const Json &s = m_siparisSatirlari[i];
        // Lines without a key also get an entry, an empty one, so that the indexes stay in step.
        m_siparisKalemleri.push_back(siparisKalemi(s, "LINETYPE"));
        m_siparisMiktari.push_back(siparisSayi(s, "AMOUNT"));
        // The index is part of the hash, so two lines with the same LOGICALREF still get different
        // row keys.
        m_siparisAnahtari.push_back(qHashMulti(0, QevAlan::duzMetin(s, "LOGICALREF"), i));
        // The first line of each item, unit and kind counts, as a search from the top would.
        if (m_siparisKalemleri.back())
            m_siparisMiktarlari.emplace_back(*m_siparisKalemleri.back(), m_siparisMiktari.back());
    }
    kalemlereDiz(m_siparisMiktarlari);
    // Indexes of the lines that have a key, in key order. The lines keep their place on the screen
    // while tamamlananlariBul can walk them sorted; leaving out the others is what allows the
    // comparison to read the key without a test.
    m_siparisSirasi.clear();
    for (size_t i = 0; i < m_siparisKalemleri.size(); ++i)
        if (m_siparisKalemleri[i])
            m_siparisSirasi.push_back(i);
    std::stable_sort(m_siparisSirasi.begin(), m_siparisSirasi.end(),
                     [this](size_t a, size_t b) { return *m_siparisKalemleri[a] < *m_siparisKalemleri[b]; });
}

void KontrolluOnaySiparisPage::tamamlananlariBul()
{
    // The scanned lines' fields by their place in the record (no name looked up per line).
    static const int stokAlani = M_ORDER_LINE::schema().fieldIndex("STOCKREF");
    static const int birimAlani = M_ORDER_LINE::schema().fieldIndex("UOMREF");
    static const int turAlani = M_ORDER_LINE::schema().fieldIndex("SITEID");
    static const int miktarAlani = M_ORDER_LINE::schema().fieldIndex("AMOUNT");
    static const int pkAlani = M_ORDER_LINE::schema().fieldIndex("PK_ID");
    const std::vector<M_ORDER_LINE> &tarananlar = m_liste->satirlar();
    // A PK_ID that is no whole number counts as 0.
    const auto pkDegeri = [&tarananlar](size_t i) {
        const Json &v = tarananlar[i].at(size_t(pkAlani));
        return v.is_number_integer() ? v.get<qint64>() : qint64(0);
    };
    const auto kalemi = [](const M_ORDER_LINE &l) -> std::optional<TaramaKalemi> {
        const auto stok = QevAlan::tamSayi(l.at(size_t(stokAlani))), birim = QevAlan::tamSayi(l.at(size_t(birimAlani)));
        if (!stok || !birim)
            return std::nullopt;
        return TaramaKalemi{std::make_tuple(*stok, *birim, QevAlan::tamSayi(l.at(size_t(turAlani))).value_or(0)),
                            Ortak::inputFormatMoney(l.at(size_t(miktarAlani)))};
    };
    // The place breaks ties between equal keys. So the first line of a key comes first, and the
    // exact entry of one line can be found again by binary search.
    const auto sirada = [](const Taranan &a, const Taranan &b) { return std::tie(a.kalem, a.yer) < std::tie(b.kalem, b.yer); };
    // Each scanned line's item, unit and kind with its amount, sorted by them (the first
    // line of each stays first): the order's amounts and the scanned ones are then met
    // in one walk over both. A line changes only through a reading of it: the others
    // keep what was read of them (the lines are newest first, PK_ID down).
    const std::optional<std::vector<qint64>> &degisenler = m_liste->sonOkunanlar();
    // The same lines in the same places, some of them read again: only theirs move.
    bool yerinde = degisenler && m_taramaKalemleri.size() == tarananlar.size() && degisenler->size() <= 16;
    // The quick way needs the same PK_ID at every place. A single inserted or removed line shifts
    // the others, and the rebuild below is used.
    for (size_t i = 0; yerinde && i < tarananlar.size(); ++i)
        yerinde = m_taramaKalemleri[i].first == pkDegeri(i);
    if (yerinde) {
        for (const qint64 pk : *degisenler) {
            // The entries run from the highest PK_ID down, so the search skips larger ones: in 9,
            // 7, 4 a search for 7 passes 9 and stops at the second place.
            const auto yer = std::lower_bound(m_taramaKalemleri.begin(), m_taramaKalemleri.end(), pk,
                                              [](const auto &e, qint64 p) { return e.first > p; });
            if (yer == m_taramaKalemleri.end() || yer->first != pk)
                continue;
            const size_t i = size_t(yer - m_taramaKalemleri.begin());
            // The sorted entry still stands under the old key, so it has to be found with the old
            // values and removed before the line is read again. Otherwise a changed item or unit
            // would leave the old entry behind.
            if (const std::optional<TaramaKalemi> &eski = yer->second) {
                const Taranan aranan{eski->kalem, eski->miktar, i};
                const auto it = std::lower_bound(m_taramaSirasi.begin(), m_taramaSirasi.end(), aranan, sirada);
                if (it != m_taramaSirasi.end() && it->yer == i)
                    m_taramaSirasi.erase(it);
            }
            yer->second = kalemi(tarananlar[i]);
            // A line that no longer has an item or a unit is not put back and so takes no part in
            // the comparison.
            if (const std::optional<TaramaKalemi> &k = yer->second) {
                const Taranan t{k->kalem, k->miktar, i};
                m_taramaSirasi.insert(std::lower_bound(m_taramaSirasi.begin(), m_taramaSirasi.end(), t, sirada), t);
            }
        }
    } else {
        std::vector<std::pair<qint64, std::optional<TaramaKalemi>>> eski;
        // Without a list of changed lines nothing may be reused: the old entries are dropped and
        // every line is read anew.
        if (degisenler)
            eski.swap(m_taramaKalemleri);
        m_taramaKalemleri.clear();
        m_taramaKalemleri.reserve(tarananlar.size());
        m_taramaSirasi.clear();
        m_taramaSirasi.reserve(tarananlar.size());
        size_t e = 0;
        for (size_t i = 0; i < tarananlar.size(); ++i) {
            const qint64 pk = pkDegeri(i);
            while (e < eski.size() && eski[e].first > pk)
                ++e;
            std::optional<TaramaKalemi> k;
            // An old entry is reused when its line is not among the changed ones. The binary
            // search needs their numbers in ascending order. degisenler is set whenever this point
            // is reached, because eski is filled in that case alone.
            if (e < eski.size() && eski[e].first == pk && !std::binary_search(degisenler->begin(), degisenler->end(), pk))
                k = eski[e].second;
            else
                k = kalemi(tarananlar[i]);
            if (k)
                m_taramaSirasi.push_back({k->kalem, k->miktar, i});
            m_taramaKalemleri.emplace_back(pk, k);
        }
        // No two entries share a place, so the order is unique and a stable sort is not needed.
        std::sort(m_taramaSirasi.begin(), m_taramaSirasi.end(), sirada);
    }
    m_taramaMiktarlari.clear();
    m_taramaTamam.assign(tarananlar.size(), 0);
    size_t j = 0;
    // Both sides are sorted by key, so j moves only forward. The first entry of each key becomes
    // the scanned amount of that key, but every line is judged by its own amount. With 10 ordered
    // and scanned lines of 10 and 3 under one key, the first is marked complete and the second is
    // not.
    for (const Taranan &t : m_taramaSirasi) {
        if (m_taramaMiktarlari.empty() || m_taramaMiktarlari.back().first != t.kalem)
            m_taramaMiktarlari.emplace_back(t.kalem, t.miktar);
        while (j < m_siparisMiktarlari.size() && m_siparisMiktarlari[j].first < t.kalem)
            ++j;
        if (j < m_siparisMiktarlari.size() && m_siparisMiktarlari[j].first == t.kalem)
            m_taramaTamam[t.yer] = m_siparisMiktarlari[j].second == t.miktar;
    }
    // The second walk marks the order lines against the first scanned amount of their key. Lines
    // without a key are not in m_siparisSirasi and keep the 0 set here.
    m_siparisTamam.assign(m_siparisSatirlari.size(), 0);
    j = 0;
    for (const size_t i : m_siparisSirasi) {
        const Kalem &k = *m_siparisKalemleri[i];
        while (j < m_taramaMiktarlari.size() && m_taramaMiktarlari[j].first < k)
            ++j;
        if (j < m_taramaMiktarlari.size() && m_taramaMiktarlari[j].first == k)
            m_siparisTamam[i] = m_taramaMiktarlari[j].second == m_siparisMiktari[i];
    }
}

QCoro::Task<void> KontrolluOnaySiparisPage::detayGuncelle(Json satir)
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    // Edits use the same queue as ekle, so the check and the change of one line do not mix with an
    // item being added.
    auto sira = m_liste->sira().sirayaGir();
    QevSiraKilidi::Bilet bilet = co_await std::move(sira);
    if (!self)
        co_return;
    // The edited quantity alone is checked.
    if (!detayEkleKontrol(satir, false, 0))
        co_return;
    FisDetayGuncelleArgs a;
    a.mtypeSifirdanKucukseKdvSifiraCekilecek = false;
    auto gorev = m_liste->guncelle(std::move(satir), -1, -1, a);
    co_await std::move(gorev);
}

void KontrolluOnaySiparisPage::toggleIcerik()
{
    m_icerik = !m_icerik;
    m_siparisPaneli->setVisible(m_icerik);
}

void KontrolluOnaySiparisPage::setTumunuGoster(bool tumu)
{
    // Set before the reload, because detaylariGetir reads it when the answer arrives. A reload is
    // needed since the lines filtered out earlier were not kept.
    m_tumu = tumu;
    m_tumuButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("document_scanner"), tumu ? QwTema::kMavi : QwTema::kGri, 24));
    QevGorev::baslat(detaylariGetir());
}

// ---- Approval ------------------------------------------------------------------------------

QCoro::Task<void> KontrolluOnaySiparisPage::fisNumarasiGetir()
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    auto bll = std::make_shared<BllBelgeNumarasi>();
    auto is = bll->belgeNumarasiGetir(m_mod, int(m_trCode), 0, true);
    const QString no = co_await std::move(is);
    if (!self)
        co_return;
    m_parametreler["FIS_NO"] = toStd(no);
    // The number field takes its text when it is built, so the new number shows after the drawer
    // is built again.
    cekmeceCiz();
}

QString KontrolluOnaySiparisPage::boslukMesaji() const
{
    return SevkIslemleriBack::boslukMesaji(m_siparisSatirlari, m_liste->satirlar());
}

QCoro::Task<void> KontrolluOnaySiparisPage::onayla()
{
    QPointer<KontrolluOnaySiparisPage> self(this);
    // The lines are compared with the order always in mode 1, in modes 2 and 3 only
    // without the right of partial dispatch.
    const bool karsilastir = m_kismiSevkiyat == 0 || m_mod == 1;
    // When the lines are not to be compared, an empty text goes in place of the message.
    auto basla = onayaBasla(karsilastir ? boslukMesaji() : QString());
    const bool devam = co_await std::move(basla);
    if (!self || !devam)
        co_return;
    // Mode 1 makes no document here: siparisKontrol marks the end of the check on the server, and
    // the scanned lines are then deleted locally. The other modes go on to fisOnayla.
    if (m_mod == 1) {
        const std::shared_ptr<SevkIslemleriBack> back = m_sevk;
        auto istek = back->siparisKontrol(m_ref);
        const bool tamam = co_await std::move(istek);
        if (!self)
            co_return;
        m_onaylaniyor = false;
        if (!tamam) {
            // The dialog is started before the signal and awaited after it, so receivers of
            // onaylandi learn of the failure without waiting for the user. No member is used after
            // the wait, hence no further test of the page.
            auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında hata oluştu."), false);
            Q_EMIT onaylandi(false);
            co_await std::move(uyari);
            co_return;
        }
        const qint64 cariRef = m_cari.getInt("LOGICALREF").value_or(-1);
        // The server has already accepted at this point, so a failed deletion is only logged and
        // the approval still counts as done.
        if (const DbStatus st = m_faturaBack->detaylariSil(kontrolListesiNo(), cariRef); !st)
            qWarning().noquote() << "Taranan satırlar silinemedi:" << st.error();
        Q_EMIT onaylandi(true);
        SatirPenceresi::kapat(this, Json());
        co_return;
    }

    FisOnaylaArgs a;
    a.parametreler = m_parametreler;
    // An EINVOICE of 1 gives 1; a missing or different value gives -1.
    a.accepteInv = QevAlan::tamSayiMetinDahil(m_siparis, "EINVOICE") == 1 ? 1 : -1;
    a.siparisID = kontrolListesiNo();
    a.logicalref = m_ref;
    a.status = 4;
    a.bildirim = false;
    a.depoID = QevAlan::tamSayiMetinDahil(m_siparis, "SOURCEINDEX");
    a.slsmanRef = QevAlan::tamSayiMetinDahil(m_siparis, "SALESMANREF");
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    // A copy of the totals as they stand now is passed on, so a later change of the list during
    // the wait does not reach this variable.
    const LINE_DETAILS toplamlar = m_liste->toplamlar();
    const QString guid = Ortak::createGuid();
    auto is = back->fisOnayla(toplamlar, m_cari, m_mod, m_trCode, 0, false, -1, guid, a);
    DbResult<M_ORDER_FICHE> baslik = co_await std::move(is);
    if (!self)
        co_return;
    m_onaylaniyor = false;
    if (!baslik) {
        qWarning().noquote() << "Belge oluşturulamadı:" << baslik.error();
        Q_EMIT onaylandi(false);
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return;
    }
    // The new document's PK_ID identifies it for the notification and for the printing.
    const qint64 belgeId = baslik->getInt("PK_ID").value_or(0);
    BildirimGonderArgs b;
    b.belgeID = belgeId;
    // Without a salesman on the order the notification's list of salesmen is left as it was.
    if (const auto satici = QevAlan::tamSayiMetinDahil(m_siparis, "SALESMANREF"))
        b.salesmanIDList = {*satici};
    BllBildirim::baslat(11, {}, b);
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000));
    Q_EMIT onaylandi(true);
    // The document exists by now, so the answer decides only about printing, and the page closes
    // either way.
    if (QevAlan::bayrak(Static::ayarlarJson(), "BELGE_ISLEM_SONRASI_YAZDIRMA_SOR").value_or(false)) {
        auto soru = m_dialogs->showAlert(this, Static::getLangData("bilgi"), Static::getLangData("yazdirma_sor"), true);
        const bool yazdir = co_await std::move(soru);
        if (!self)
            co_return;
        if (yazdir) {
            YazdirArgs y;
            y.islemTuru = m_mod;
            y.belgeTur = 1;
            auto yazici = std::make_shared<BllYazici>();
            // The arguments are passed and not captured, since the temporary lambda is gone while
            // its coroutine still runs. The page goes in as a guarded pointer, because it is
            // closed right below and may disappear before the printing ends.
            QevGorev::baslat([](std::shared_ptr<BllYazici> b, QPointer<QObject> ctx, qint64 id, YazdirArgs y) -> QCoro::Task<void> {
                auto is = b->yazdir(ctx, id, y);
                co_await std::move(is);
            }(yazici, QPointer<QObject>(this), belgeId, y));
        }
    }
    SatirPenceresi::kapat(this, Json());
}

// ---- Drawing -------------------------------------------------------------------------------

QPushButton *KontrolluOnaySiparisPage::urunEkleButonu() const
{
    // The button counts as present only while the list is empty, the state in which its container
    // is visible.
    return m_liste->satirlar().empty() ? m_urunEkle : nullptr;
}

bool KontrolluOnaySiparisPage::siparisTamamlandi(int i) const
{
    // Reads the flag left by the last tamamlananlariBul. A row number outside the flags is not
    // complete, which also covers a row asked for before the first comparison.
    return i >= 0 && size_t(i) < m_siparisTamam.size() && m_siparisTamam[size_t(i)];
}

bool KontrolluOnaySiparisPage::taramaTamamlandi(int i) const
{
    return i >= 0 && size_t(i) < m_taramaTamam.size() && m_taramaTamam[size_t(i)];
}

Json KontrolluOnaySiparisPage::taramaSatiri(int i) const
{
    // An invalid row number gives an empty object, and a valid one gives a copy that later changes
    // of the list do not touch.
    return i >= 0 && size_t(i) < m_liste->satirlar().size() ? m_liste->satirlar()[size_t(i)].toJson() : Json::object();
}

void KontrolluOnaySiparisPage::siparisPaneliCiz()
{
    // Computes the flags of both panels, so the scanned panel drawn right afterwards finds its own
    // up to date.
    tamamlananlariBul();
    // One key a line: only a line that turned complete (or back) is painted again.
    std::vector<size_t> anahtarlar;
    anahtarlar.reserve(m_siparisSatirlari.size());
    for (size_t i = 0; i < m_siparisSatirlari.size(); ++i)
        anahtarlar.push_back(qHashMulti(m_siparisAnahtari[i], bool(m_siparisTamam[i])));
    m_siparisListe->setSatirAnahtarlari(std::move(anahtarlar));
}

SevkSatirCizimi KontrolluOnaySiparisPage::siparisGorunumu(int i) const
{
    SevkSatirCizimi g;
    if (i < 0 || size_t(i) >= m_siparisSatirlari.size())
        return g;
    const Json &satir = m_siparisSatirlari[size_t(i)];
    const bool promosyon = QevAlan::tamSayiMetinDahil(satir, "LINETYPE") == 1;
    const QColor renk = promosyon ? kSiparisKirmizi : QColor(Qt::black);
    const bool sevkli = siparisSayi(satir, "SHIPPEDAMOUNT") != 0;
    const double m = siparisSayi(satir, "AMOUNT"), s = siparisSayi(satir, "SHIPPEDAMOUNT");
    g.zemin = siparisTamamlandi(i) ? kSiparisAcikKirmizi : QColor(Qt::white);
    // Three texts, matching the 3 passed for the row height in the constructor; a further text
    // needs that number changed too. The third reads M, S and K, such as 10 ordered, 4 shipped and
    // 6 remaining.
    g.satirlar = {{(promosyon ? QStringLiteral("🎁 ") : QString()) + QevAlan::duzMetin(satir, "CODE"), renk, false},
                  {QevAlan::duzMetin(satir, "IS_DEFINITION"), sevkli ? QwTema::anaRenk() : renk, true},
                  {QStringLiteral("M: ") + Ortak::formatMoney(m) + QStringLiteral("  S: ") + Ortak::formatMoney(s) +
                       QStringLiteral("  K: ") + Ortak::formatMoney(Ortak::inputFormatMoney(QString::number(m - s))),
                   QColor(0x61, 0x61, 0x61), false}};
    return g;
}

void KontrolluOnaySiparisPage::taramaPaneliCiz()
{
    const std::vector<M_ORDER_LINE> &satirlar = m_liste->satirlar();
    // The flags are computed here only when their number differs from the rows. A change of
    // amounts with the same number of rows relies on siparisPaneliCiz having run before.
    if (m_taramaTamam.size() != satirlar.size())
        tamamlananlariBul();
    // A line's key from what it shows (made again only for the lines a reading read back)
    // and whether it is complete.
    std::vector<size_t> anahtarlar = SevkCalismaAlani::satirAnahtarlari(
        satirlar, m_liste->sonOkunanlar(), m_taramaAnahtarlari, [](const M_ORDER_LINE &l) {
            // The hash covers the fields that taramaGorunumu paints. A newly painted field has to
            // be added here, or a change in it would not be repainted.
            return qHashMulti(0, l.getInt("PK_ID").value_or(0), QevAlan::duzMetin(l.get("AMOUNT")), QevAlan::duzMetin(l.get("STOCK_CODE")),
                              QevAlan::duzMetin(l.get("STOCK_NAME")), QevAlan::duzMetin(l.get("UNITLINE_NAME")));
        });
    // The completion flag is mixed in separately, because it can change without the scanned line
    // being read again, for instance when the order's lines are reloaded.
    for (size_t i = 0; i < anahtarlar.size(); ++i)
        anahtarlar[i] = qHashMulti(anahtarlar[i], bool(m_taramaTamam[i]));
    m_taramaListe->setSatirAnahtarlari(std::move(anahtarlar));
    // Either the empty view or the list is visible, so exactly one of them fills the space.
    m_bos->setVisible(satirlar.empty());
    m_taramaListe->setVisible(!satirlar.empty());
}

SevkSatirCizimi KontrolluOnaySiparisPage::taramaGorunumu(int i) const
{
    SevkSatirCizimi g;
    if (i < 0 || size_t(i) >= m_liste->satirlar().size())
        return g;
    const M_ORDER_LINE &l = m_liste->satirlar()[size_t(i)];
    g.zemin = taramaTamamlandi(i) ? kSiparisAcikKirmizi : QColor(Qt::white);
    g.satirlar = {{QevAlan::duzMetin(l.get("STOCK_CODE")), QColor(0x61, 0x61, 0x61), false},
                  {QevAlan::duzMetin(l.get("STOCK_NAME")), Qt::black, true},
                  {QevAlan::duzMetin(l.get("AMOUNT")) + QLatin1Char(' ') + QevAlan::duzMetin(l.get("UNITLINE_NAME")), Qt::black, false}};
    return g;
}

void KontrolluOnaySiparisPage::cekmeceAc()
{
    // Totals are not written while the drawer is hidden, so it is built anew before it opens.
    cekmeceCiz();
    m_cekmece->ac();
}

// Builds the whole content from m_parametreler, m_cari and m_sabitler and swaps it for the old
// one. The number field and the date field write each change straight into m_parametreler, so what
// was entered there survives a rebuild.
void KontrolluOnaySiparisPage::cekmeceCiz()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cekmeceAlanlari"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    auto metinAlani = [this, v](const char *ad, const QString &ipucu, const char *anahtar, const QString &ikon) {
        SevkCalismaAlani::metinAlani(v, ad, ipucu, m_parametreler, anahtar, ikon);
    };
    metinAlani("belgeNoAlani", Static::getLangData("belge_numarasi"), "BELGE_NO", QStringLiteral("find_in_page"));
    auto *fisSatiri = new QHBoxLayout;
    {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(m_parametreler, "FIS_NO");
        s.hintText = Static::getLangData("fis_numarasi");
        s.labeltext = s.hintText;
        s.maxLength = 123;
        s.onChange = [this](const QString &t) { m_parametreler["FIS_NO"] = toStd(t); };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QStringLiteral("fisNoAlani"));
        fisSatiri->addWidget(alan, 1);
        auto *bul = QwUI::ikonDugmesi(QStringLiteral("fisNoGetir"), QwSearchBar::aramaIkonu(QwTema::anaRenk(), 24), Static::getLangData("ara"));
        connect(bul, &QToolButton::clicked, this, [this] { QevGorev::baslat(fisNumarasiGetir()); });
        fisSatiri->addWidget(bul);
    }
    v->addLayout(fisSatiri);
    // An unreadable date shows today in the field, while the stored value stays as it is until the
    // user picks a day.
    const auto vade = QevDateTime::fromIso(QevAlan::metin(m_parametreler, "VADE_TARIHI").value_or(""));
    auto *tarih = QwDateTime::gunAlani(Static::getLangData("tarih_seciniz"), vade ? vade->toQDateTime().date() : QDate::currentDate(),
                                       [this](const QDateTime &t) { m_parametreler["VADE_TARIHI"] = QevDateTime::fromQDateTime(t).toIso(); });
    tarih->setObjectName(QStringLiteral("vadeTarihi"));
    v->addWidget(tarih);

    const Json &secilen = QevAlan::sistemAyari("SECILEN_BELGE_ISLEMI_PARAMETRELERI");
    // The numbers in the setting choose the optional boxes. A value that is no array hides all of
    // them.
    auto secili = [&secilen](int no) {
        if (secilen.is_array())
            for (const Json &n : secilen)
                if (QevAlan::tamSayiMetinDahil(n) == no)
                    return true;
        return false;
    };
    if (secili(3)) {
        QString ad = QevAlan::duzMetin(QevAlan::deger(m_parametreler, "SEVK_ADRESI"), "NAME");
        if (ad.isEmpty())
            ad = QStringLiteral("- - - - - - - -");
        QwSelectBox::Secenekler so;
        // The address is for reading here: the box is inactive, its callback is empty, and its
        // single entry has the ID 0 that is also passed as the selected value.
        so.active = false;
        auto *adres = new QwSelectBox(Static::getLangData("sevk_adresi"), Json::array({Json{{"ID", 0}, {"NAME", toStd(ad)}}}), 0,
                                      QStringLiteral("ID"), QStringLiteral("NAME"), [](const Json &) {}, so);
        adres->setObjectName(QStringLiteral("sevkAdresi"));
        v->addWidget(adres);
    }
    struct Sabit
    {
        int no;
        const char *baslik;
        const std::optional<Json> *liste;
        const char *deger, *metin, *alan;
    };
    // Each row ties a number of the setting to a title, a list, the fields for value and text in
    // that list, and the customer's field. With number 8 the box shows TITLE and stores the chosen
    // CODE as DELIVERYFIRM.
    const Sabit sabitler[] = {{7, "odeme_plani", &m_sabitler.odemePlanlari, "LOGICALREF", "DEFINITION_", "PAYMENTREF"},
                              {8, "tasiyici_kodu", &m_sabitler.tasiyicilar, "CODE", "TITLE", "DELIVERYFIRM"},
                              {6, "teslim_sekli", &m_sabitler.teslimSekilleri, "SCODE", "SDEF", "DELIVERYMETHOD"},
                              {5, "ticari_islem_grubu", &m_sabitler.ticariIslemGruplari, "GCODE", "GDEF", "TRADINGGRP"}};
    for (const Sabit &s : sabitler) {
        if (!secili(s.no))
            continue;
        // A list that has not been loaded gives an empty box, which sabitleriGetir replaces with
        // its redraw.
        const Json liste = s.liste->value_or(Json::array());
        const std::string alan = s.alan;
        auto *kutu = new QwSelectBox(Static::getLangData(s.baslik), liste, m_cari.get(alan), QString::fromLatin1(s.deger),
                                     QString::fromLatin1(s.metin), [this, alan](const Json &d) {
                                         m_cari.set(alan, d);
                                         m_liste->setCari(m_cari);
                                         // Rebuilding removes the very box whose callback is still
                                         // running, so it is put off until control is back in the
                                         // event loop. The page as context drops the call if the
                                         // page is gone by then.
                                         QMetaObject::invokeMethod(this, [this] { cekmeceCiz(); }, Qt::QueuedConnection);
                                     });
        kutu->setObjectName(QStringLiteral("sabit_") + QString::fromLatin1(s.alan));
        v->addWidget(kutu);
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string anahtar = "ACIKLAMA" + std::to_string(i);
        metinAlani(qPrintable(QStringLiteral("aciklama%1").arg(i)), Static::getLangData("aciklama") + QStringLiteral(" %1").arg(i),
                   anahtar.c_str(), QStringLiteral("message"));
    }
    metinAlani("ozelKodAlani", Static::getLangData("ozel_kod"), "OZEL_KOD", QStringLiteral("message"));

    // The labels are collected so that toplamlariYaz can write them without a rebuild. The guarded
    // pointers turn null when old content is deleted.
    std::vector<std::pair<QPointer<QLabel>, std::string>> toplamEtiketleri;
    const std::pair<const char *, const char *> toplamlar[] = {
        {"toplam", "TOPLAM"},         {"indirim_toplam", "TOPLAM_ISKONTO"}, {"ara_toplam", "ARA_TOPLAM"},
        {"ek_vergiler", "TOPLAM_EK_VERGI"}, {"kdv_toplam", "TOPLAM_KDV"}, {"genel_toplam", "GENEL_TOPLAM"}};
    for (const auto &[etiket, alan] : toplamlar) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(Static::getLangData(etiket)), 1);
        auto *deger = new QLabel;
        deger->setObjectName(QStringLiteral("toplam_") + QString::fromLatin1(alan));
        deger->setProperty("alan", QString::fromLatin1(alan));
        deger->setStyleSheet(QStringLiteral("font-weight:600;"));
        h->addWidget(deger);
        v->addLayout(h);
        toplamEtiketleri.emplace_back(deger, alan);
    }
    qwListeIcerigiKoy(m_cekmeceKolonu, m_cekmeceIcerik, w);
    // Put in place after the content has been swapped, so the list refers to the new labels when
    // the totals are written below.
    m_toplamEtiketleri = std::move(toplamEtiketleri);
    toplamlariYaz();
}

void KontrolluOnaySiparisPage::toplamlariYaz()
{
    // Until cekmeceCiz has placed its first content there are no labels to write.
    if (!m_cekmeceIcerik)
        return;
    // Only the amounts change: a field being typed in keeps its text and focus.
    for (const auto &[etiket, alan] : m_toplamEtiketleri)
        if (etiket)
            etiket->setText(Ortak::formatMoney(m_liste->toplamlar().tutar(alan)));
}
