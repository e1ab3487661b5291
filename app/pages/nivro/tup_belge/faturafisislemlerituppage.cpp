/*
 * Runs the screen on which cylinder and gas lines are collected for one customer card and then
 * stored, either as a delivery document (module "MU") or as a transfer between two depots ("DT").
 * A scanned or typed text goes from tupStokAra to a product or a card search, the chosen item is
 * stored through m_back or m_fis, and the lines are then read back into m_detaylar and m_gruplar,
 * from which the widgets are drawn. Nearly all work runs in coroutines that outlive a click, so
 * they hold a QPointer to the page and test it after a wait before touching members. Saving passes
 * through a lock, a set of checks and, for "MU", the header drawer, which must have been created
 * before the first draw and the first save.
 */
#include "faturafisislemlerituppage.h"

#include "business/bllbelgenumarasi.h"
#include "business/bllcarikart.h"
#include "business/bllcaririsklimiti.h"
#include "business/blldepo.h"
#include "business/bllkampanya.h"
#include "business/bllsabit.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_currency_type.h"
#include "models/m_item_price_list.h"
#include "models/malteslimfisiekbilgiler.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/nivro/tup_belge/tupbelgebasligi.h"
#include "pages/nivro/tup_belge/tupsatirsutunu.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString tsDil(const char *anahtar) { return Static::getLangData(anahtar); }
// Literals with Turkish letters are decoded explicitly as UTF-8; plain ASCII texts in this file
// use QStringLiteral or QLatin1String instead.
QString tsM8(const char *s) { return QString::fromUtf8(s); }

// Held as a packed number with the alpha byte first (0xFF, opaque), because notGoster hands the
// snack bar an optional quint32 and not a QColor.
constexpr quint32 kTsKirmizi = 0xFFF44336u;
const QColor kTsTuruncu(0xFF, 0x57, 0x22);

Json tsNivroAyarlari() { return QevAlan::sistemAyari("NIVRO_AYARLARI"); }
// A setting that is absent or can't be read as a flag counts as switched off, so the optional
// features tied to it stay hidden.
bool tsNivroBayragi(const char *anahtar) { return QevAlan::bayrak(tsNivroAyarlari(), anahtar).value_or(false); }

// A right of the stored tree, granted when it is 1.
bool tsHak(const char *bolum, const char *anahtar) { return Yetki::hakVar(bolum, anahtar); }

QToolButton *tsIkonButonu(const char *ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(ikon, renk), ipucu);
}

} // namespace

// The card and the module name are taken by value and moved into the members. From here on the
// moved-from parameters must not be read, which is why the body uses m_cari and m_modul.
FaturaFisIslemleriTupPage::FaturaFisIslemleriTupPage(M_CLCARD cari, QString modul, bool vadeKontrol, QWidget *parent)
    : QWidget(parent), m_cari(std::move(cari)), m_modul(std::move(modul)), m_vadeKontrol(vadeKontrol),
      m_fis(std::make_unique<FaturaFisIslemleriBack>()), m_belgeNumarasi(std::make_unique<BllBelgeNumarasi>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("FaturaFisIslemleriTupPage"));
    // Created in the body and not in the initialiser list, since it needs the finished m_modul and
    // m_cari as well as the page itself.
    m_back = std::make_unique<FaturaFisIslemleriTupBack>(this, m_modul, m_cari);
    // These keys are the document header that the save sends along. The due date starts as the
    // present moment, and the delivery address starts with LOGICALREF 0 and an empty name until
    // sevkAdresiSec replaces the whole object.
    m_baslik = Json{{"BELGE_NO", ""}, {"ACIKLAMA1", ""}, {"FIS_NO", ""}, {"ACIKLAMA2", ""}, {"ACIKLAMA3", ""},
                    {"OZEL_KOD", ""}, {"VADE_TARIHI", toStd(QDateTime::currentDateTime().toString(Qt::ISODateWithMs))},
                    {"SEVK_ADRESI", Json{{"LOGICALREF", 0}, {"NAME", ""}}}};
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Both ends start at the depot of the signed-in user. If the stored user has no readable
    // WAREHOUSE_REF, the two members keep their initial values.
    if (const std::optional<qint64> depo = QevAlan::tamSayiMetinDahil(kullanici, "WAREHOUSE_REF")) {
        m_kaynak = *depo;
        m_hedef = *depo;
    }

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QLabel *baslikYazisi = nullptr;
    QWidget *bar = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_cari.get("DEFINITION_")), &baslikYazisi);
    if (baslikYazisi && m_modul == QLatin1String("MU")) {
        // The second, smaller line needs rich text, so the customer name has to be escaped: a name
        // such as "A & B <C>" would otherwise be read as markup.
        baslikYazisi->setTextFormat(Qt::RichText);
        baslikYazisi->setText(QevAlan::duzMetin(m_cari.get("DEFINITION_")).toHtmlEscaped()
                              + QStringLiteral("<br><span style=\"font-size:11px;font-weight:300;\">")
                              + tsM8("İrsaliye") + QStringLiteral("</span>"));
    }
    auto *kaydetB = new QPushButton(tsDil("kaydet"));
    kaydetB->setObjectName(QStringLiteral("kaydetButonu"));
    kaydetB->setFlat(true);
    kaydetB->setCursor(Qt::PointingHandCursor);
    kaydetB->setStyleSheet(QStringLiteral("color:white;font-weight:600;padding:4px 10px;"));
    connect(kaydetB, &QPushButton::clicked, this, [this] { QevGorev::baslat(kaydetButonu()); });
    // The save button can be placed only if the title bar really has a horizontal layout; the
    // stretch before it pushes it to the right edge.
    if (auto *h = qobject_cast<QHBoxLayout *>(bar->layout())) {
        h->addStretch(1);
        h->addWidget(kaydetB);
    }
    v->addWidget(bar);
    v->addWidget(aramaKur());

    // Makes a named, empty container and hands its layout back through the reference. The draw
    // methods empty and refill these containers, so their place in the page stays fixed however
    // often the contents change.
    auto yer = [v](QVBoxLayout *&l, const char *ad) {
        auto *w = new QWidget;
        w->setObjectName(QString::fromLatin1(ad));
        l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        v->addWidget(w);
    };
    yer(m_hareketYeri, "hareketCubugu");
    yer(m_eylemYeri, "eylemSatiri");
    yer(m_depoYeri, "depoAlanlari");

    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("tupListesi"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    // The column of group rows is kept for the life of the page; listeCiz either rebuilds its rows
    // or puts new ones in front.
    m_sutun = new TupSatirSutunu;
    alan->setWidget(m_sutun);
    v->addWidget(alan, 1);
    yer(m_alt, "altCubuk");

    m_cekmece = new TupBelgeBasligi(this);

    // Start-up: the paper flag turned once, then the loads side by side.
    irsaliyeTuruDegistir();
    // Runs before the first draw, as do the depot list and the paper flag, because the widgets
    // built by ciz read this state.
    dovizGetir();
    if (m_modul == QLatin1String("DT"))
        depolariGetir();
    // A first draw with empty lists, so that the page has its full layout while the two loads are
    // still running.
    ciz();
    // Must be set before the loads are called: a QCoro task starts running at the call, and each
    // load counts this down when it ends. The counter goes 2, 1, 0 whichever load is first, and
    // yuklendi is sent at 0.
    m_bekleyenYukleme = 2;
    QevGorev::baslat(detayListele());
    QevGorev::baslat(sabitleriGetir());
}

// Defaulted here and not inline, because the included headers make the classes owned through
// unique_ptr complete at this point, which their deletion requires.
FaturaFisIslemleriTupPage::~FaturaFisIslemleriTupPage() = default;

QWidget *FaturaFisIslemleriTupPage::argumanlardan(const Json &a)
{
    // The card is the one argument that must be readable; without it no page is made and the
    // caller gets a null pointer. A missing module falls back to "MU" and a missing vadeKontrol to
    // true.
    auto cari = M_CLCARD::fromJson(QevAlan::deger(a, "cari"));
    if (!cari) {
        qWarning().noquote() << "Tüp belgesi açılamadı:" << cari.error();
        return nullptr;
    }
    QString modul = QevAlan::duzMetin(a, "modul");
    if (modul.isEmpty())
        modul = QStringLiteral("MU");
    // The page is created without a parent, so the caller has to place it in a widget tree or own
    // it.
    return new FaturaFisIslemleriTupPage(std::move(*cari), modul, QevAlan::bayrak(a, "vadeKontrol").value_or(true));
}

// ---- The screen ------------------------------------------------------------------------------

QWidget *FaturaFisIslemleriTupPage::aramaKur()
{
    m_aranan = new QwTextController(QString(), this);
    auto *once = new QWidget;
    auto *oh = new QHBoxLayout(once);
    oh->setContentsMargins(0, 0, 0, 0);
    oh->setSpacing(2);
    // Without this right the button isn't created and m_degisimButonu isn't assigned, which is why
    // ciz tests the pointer before it changes the icon.
    if (tsHak("NIVRO", "DEGISIM_TUPU_ISLEMI_YAPABILSIN")) {
        m_degisimButonu = tsIkonButonu("degisimButonu", QStringLiteral("compare_arrows"), Qt::gray, tsM8("Değişim tüpü"));
        connect(m_degisimButonu, &QToolButton::clicked, this, [this] { degisimTupuAktif(); });
        oh->addWidget(m_degisimButonu);
    }
    QToolButton *kamera = tsIkonButonu("kameraButonu", QStringLiteral("camera"), QwTema::anaRenk(), QStringLiteral("Barkod okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkod()); });
    oh->addWidget(kamera);

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.bottomMargin = 0;
    s.leading = once;
    s.trailing = qobject_cast<QWidget *>(m_tupKimlikKarti.aramaParametre(TupKimlikKartlariPage::aramaAlanlari()));
    // The submitted text is ignored on purpose of the shared path: tupStokAra reads it from
    // m_aranan, which is the controller of this same search bar.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(tupStokAra()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    return m_arama;
}

void FaturaFisIslemleriTupPage::ciz()
{
    // The icon colour is the visible sign of exchange mode: orange while m_degisim is on, grey
    // while it is off.
    if (m_degisimButonu)
        m_degisimButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("compare_arrows"),
                                                    m_degisim ? QColor(0xFF, 0x57, 0x22) : QColor(Qt::gray)));
    hareketCubuguCiz();
    eylemSatiriCiz();
    depoAlanlariCiz();
    listeCiz();
    altCubukCiz();
    // The drawer shows the same header and totals state, so it is redrawn along with the page, but
    // just while it is open.
    if (m_cekmece && m_cekmece->isVisible())
        m_cekmece->ciz();
}

void FaturaFisIslemleriTupPage::hareketCubuguCiz()
{
    // The old row is removed before the setting is tested, so the bar also disappears if the
    // setting has been turned off since the last draw.
    TupKartYardimci::temizle(m_hareketYeri->parentWidget());
    if (!tsNivroBayragi("TUP_EKLEMEDEN_ONCE_HAREKET_SECILEBILSIN"))
        return;
    auto *satir = new QWidget;
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(4);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QwTema::anaRenk(), 22).pixmap(22, 22));
    h->addWidget(ikon);
    auto *kaydirma = new QScrollArea;
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setWidgetResizable(true);
    kaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kaydirma->setFixedHeight(44);
    auto *icerik = new QWidget;
    auto *ih = new QHBoxLayout(icerik);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->setSpacing(4);
    // No choice is treated as ID -1, the same ID as the "Sistem belirlesin" entry that
    // sabitleriGetir puts first, so that button appears pressed when m_secilenHareket is empty.
    const qint64 secili = m_secilenHareket ? QevAlan::tamSayiMetinDahil(*m_secilenHareket, "ID").value_or(-1) : -1;
    const QString ana = QwTema::anaRenk().name();
    for (const Json &r : m_secimListesi) {
        const qint64 id = QevAlan::tamSayiMetinDahil(r, "ID").value_or(-1);
        auto *b = new QPushButton(QevAlan::duzMetin(r, "ADI"));
        b->setObjectName(QStringLiteral("hareket_%1").arg(id));
        b->setCheckable(true);
        b->setChecked(id == secili);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(id == secili ? QStringLiteral("QPushButton{background:%1;color:white;border:1px solid %1;"
                                                        "border-radius:4px;padding:4px 10px;}")
                                            .arg(ana)
                                      : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;"
                                                       "border-radius:4px;padding:4px 10px;}")
                                            .arg(ana));
        // The row is captured by value: the loop reference ends with the loop, and m_secimListesi
        // can be filled anew while the buttons exist.
        connect(b, &QPushButton::clicked, this, [this, r] { hareketSec(r); });
        ih->addWidget(b);
    }
    ih->addStretch(1);
    kaydirma->setWidget(icerik);
    h->addWidget(kaydirma, 1);
    m_hareketYeri->addWidget(satir);
}

void FaturaFisIslemleriTupPage::eylemSatiriCiz()
{
    TupKartYardimci::temizle(m_eylemYeri->parentWidget());
    // The module decides which actions are offered: the campaign (with its right) and the
    // customer's cylinders for "MU", past transfers for the others. The shortcut list, product add
    // and depot cylinders are common to both.
    const bool mu = m_modul == QLatin1String("MU");
    auto *satir = new QWidget;
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(8, 2, 8, 2);
    h->setSpacing(4);
    QToolButton *bilgi = tsIkonButonu("kisaltmaButonu", QStringLiteral("info"), QColor(0x9C, 0x27, 0xB0), tsM8("Kısaltmalar"));
    connect(bilgi, &QToolButton::clicked, this, [this] { QevGorev::baslat(m_back->kisaltmaDetaylari()); });
    h->addWidget(bilgi);
    auto *urunEkle = new QToolButton;
    urunEkle->setObjectName(QStringLiteral("urunEkleButonu"));
    urunEkle->setAutoRaise(true);
    urunEkle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    urunEkle->setIcon(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::anaRenk(), 20));
    urunEkle->setText(tsDil("urun_ekle"));
    urunEkle->setCursor(Qt::PointingHandCursor);
    connect(urunEkle, &QToolButton::clicked, this, [this] { QevGorev::baslat(tupStokAra()); });
    h->addWidget(urunEkle);
    h->addStretch(1);
    if (mu && tsHak("BELGE_YETKI", "KAMPANYA_UYGULAYABILSIN")) {
        QToolButton *k = tsIkonButonu("kampanyaButonu", QStringLiteral("auto_fix_high"), QColor(0x4C, 0xAF, 0x50),
                                    tsM8("Kampanya uygula"));
        connect(k, &QToolButton::clicked, this, [this] { QevGorev::baslat(kampanyaUygula()); });
        h->addWidget(k);
    }
    if (!mu) {
        QToolButton *t = tsIkonButonu("gecmisTransferlerButonu", QStringLiteral("local_shipping"), QwTema::anaRenk(),
                                    tsM8("Geçmiş transferler"));
        connect(t, &QToolButton::clicked, this, [this] { QevGorev::baslat(gecmisTransferler()); });
        h->addWidget(t);
    }
    QToolButton *depo = tsIkonButonu("depoTupleriButonu", QStringLiteral("apartment"), kTsTuruncu, tsM8("Depodaki tüpler"));
    // The number picks the panel that panelAc opens: 3 for the cylinders in the depot, 2 for those
    // at the customer.
    connect(depo, &QToolButton::clicked, this, [this] { QevGorev::baslat(panelAc(3)); });
    h->addWidget(depo);
    if (mu) {
        QToolButton *m = tsIkonButonu("musteriTupleriButonu", QStringLiteral("person"), QColor(0xF4, 0x43, 0x36),
                                    tsM8("Müşterideki tüpler"));
        connect(m, &QToolButton::clicked, this, [this] { QevGorev::baslat(panelAc(2)); });
        h->addWidget(m);
    }
    m_eylemYeri->addWidget(satir);
}

void FaturaFisIslemleriTupPage::depoAlanlariCiz()
{
    TupKartYardimci::temizle(m_depoYeri->parentWidget());
    // Depot fields belong to transfers; in the other modules the container has just been emptied
    // and stays so.
    if (m_modul != QLatin1String("DT"))
        return;
    Json liste = Json::array();
    for (const Json &d : m_depoListesi)
        liste.push_back(d);
    auto *satir = new QWidget;
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(8, 0, 8, 4);
    h->setSpacing(12);
    struct Alan
    {
        const char *ad;
        const char *etiket;
        QIcon ikon;
        qint64 *deger;
    };
    // Each entry carries a pointer to the member its field edits, so one loop builds both fields
    // and a selection is written straight to m_kaynak or m_hedef.
    const Alan alanlar[] = {
        {"kaynakDepo", "Kaynak Depo", QwEkranIkonu::ikon(QStringLiteral("arrow_circle_up"), QwTema::anaRenk(), 20), &m_kaynak},
        {"hedefDepo", "Hedef Depo", FaturaFisIslemleriTupBack::getFAIcon(QStringLiteral("fa fa-arrow-circle-down"), kTsTuruncu, 20),
         &m_hedef},
    };
    for (const Alan &a : alanlar) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("NR");
        s.dataItemText = QStringLiteral("NAME");
        s.labelText = QString::fromUtf8(a.etiket);
        auto *ik = new QLabel;
        ik->setPixmap(a.ikon.pixmap(20, 20));
        s.prefixIcon = ik;
        qint64 *hedef = a.deger;
        auto *f = new QwDropdownButtonFormField(QString::number(*a.deger), liste,
                                                [hedef](const QString &t) {
                                                    bool ok = false;
                                                    const qint64 n = t.toLongLong(&ok);
                                                    // A value that isn't a whole number leaves the
                                                    // earlier depot in place. The entry "-1" does parse,
                                                    // so choosing "seciniz" really clears the choice and
                                                    // depoSecimKontrol then refuses the transfer.
                                                    if (ok)
                                                        *hedef = n;
                                                },
                                                s);
        f->setObjectName(QString::fromLatin1(a.ad));
        h->addWidget(f, 1);
    }
    m_depoYeri->addWidget(satir);
}

QWidget *FaturaFisIslemleriTupPage::grupSatiri(const TupGazGrubu &g)
{
    // The callbacks below can fire after the page has gone, so they capture a guarded pointer and
    // not the bare this.
    QPointer<FaturaFisIslemleriTupPage> self(this);
    auto *kutu = new QWidget;
    auto *kv = new QVBoxLayout(kutu);
    kv->setContentsMargins(0, 0, 0, 0);
    kv->setSpacing(0);
    Json satirlar = Json::array();
    // A group stores positions in m_detaylar->DETAYLAR, not copies of lines. Groups and lines
    // therefore have to be replaced together; a position past the end is skipped.
    for (size_t i : g.DETAYLAR) {
        if (i >= m_detaylar->DETAYLAR.size())
            continue;
        const M_ORDER_LINE &s = m_detaylar->DETAYLAR[i];
        const QString tur = s.getQString("SPECODE");
        Json j = s.toJson();
        satirlar.push_back(j);
        // tur is captured beside the guarded page because detayClick needs the line's SPECODE to
        // open the detail page with the right line mark.
        kv->addWidget(m_back->getTupGazListItem(tur, j, true, [self, tur](const Json &satir) {
            if (self)
                QevGorev::baslat(self->detayClick(satir, tur));
        }));
    }
    QwSlidableListView::Secenekler ls;
    // The whole group is one row for the sliding list, with its lines kept under SATIRLAR.
    // onSlidableActionTap gets this object back and works from it, not from m_gruplar, which may
    // have changed by then.
    ls.rows = {Json{{"SPECODE2", toStd(g.SPECODE2)}, {"SATIRLAR", std::move(satirlar)}}};
    ls.child = kutu;
    ls.startActions = FaturaFisIslemleriTupBack::getActionList(0);
    ls.endActions = FaturaFisIslemleriTupBack::getActionList(1);
    ls.onButton = [self](const Json &grup, const QString &id) {
        if (self)
            QevGorev::baslat(self->onSlidableActionTap(grup, id));
    };
    auto *satir = new QWidget;
    auto *sv = new QVBoxLayout(satir);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(0);
    auto *kayan = new QwSlidableListView(std::move(ls));
    kayan->setObjectName(QStringLiteral("tupGrubu"));
    sv->addWidget(kayan);
    sv->addWidget(QwUI::ayrac());
    return satir;
}

// basaEklenen is the number of groups newly placed at the front of m_gruplar. With 2 new groups
// out of 5, rows 0 and 1 are built and the other three widgets stay; without a value, or with one
// larger than the list, all five are built again.
void FaturaFisIslemleriTupPage::listeCiz(std::optional<size_t> basaEklenen)
{
    // After a scan only the new groups' rows are made, in front of the others; any other
    // change draws every row again (a line edited keeps its PK_ID but not its texts).
    if (basaEklenen && *basaEklenen <= m_gruplar.size()) {
        std::vector<QWidget *> yeniler;
        for (size_t i = 0; i < *basaEklenen; ++i)
            yeniler.push_back(grupSatiri(m_gruplar[i]));
        // yeniler is in the order of m_gruplar, so its first widget belongs to the topmost group.
        m_sutun->basaEkle(yeniler);
        return;
    }
    std::vector<QWidget *> satirlar;
    satirlar.reserve(m_gruplar.size());
    for (const TupGazGrubu &g : m_gruplar)
        satirlar.push_back(grupSatiri(g));
    m_sutun->kur(satirlar);
}

void FaturaFisIslemleriTupPage::altCubukCiz()
{
    TupKartYardimci::temizle(m_alt->parentWidget());
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // The bar gets the shared pointer to the lines, so it has to be drawn again whenever
    // m_detaylar is pointed at a new object.
    m_alt->addWidget(m_back->getBottomBar(m_kaynak, m_eklenemeyenler, m_detaylar,
                                          [self](std::vector<M_TUP_KIMLIK_KARTI> eklenenler) {
                                              if (!self)
                                                  return;
                                              // Cards that could be added after all leave the
                                              // waiting list first. kaydet refuses to run while
                                              // that list has entries, so this is also what frees
                                              // the save.
                                              FaturaFisIslemleriTupBack::eklenenleriCikar(self->m_eklenemeyenler, eklenenler);
                                              QevGorev::baslat(self->detayListele());
                                          }));
}

void FaturaFisIslemleriTupPage::notGoster(const QString &baslik, const QString &metin, int ms, bool kirmizi)
{
    // Left without a value unless red is asked for, so that an ordinary note takes no colour from
    // here.
    std::optional<quint32> renk;
    if (kirmizi)
        renk = kTsKirmizi;
    QevGorev::baslat(m_dialogs->snackBar(baslik, metin, ms, renk));
}

// ---- Start-up ------------------------------------------------------------------------------

void FaturaFisIslemleriTupPage::depolariGetir()
{
    m_depoListesi.clear();
    // The first entry has number -1 so that "nothing chosen" differs from a real depot;
    // depoSecimKontrol accepts 0 and above.
    m_depoListesi.push_back(Json{{"NR", -1}, {"NAME", toStd(tsDil("seciniz"))}});
    BllDepo depo;
    for (const Json &d : depo.yetkiliDepolariGetir())
        m_depoListesi.push_back(d);
}

// The customer's currency wins over the local one, but only if it is above 0 and present in the
// list. With local type 1 and customer type 20, a list holding both gives 20, and a list without
// 20 gives 1. If neither is found the result is a currency with DovizTipi 0, so the caller always
// gets an object.
Json FaturaFisIslemleriTupPage::dovizSec(const Json &liste, qint64 yerelTip, qint64 cariDovizi)
{
    Json secilen;
    if (liste.is_array()) {
        // The local currency is looked up first and serves as the fallback for the search that
        // follows.
        for (const Json &d : liste)
            if (QevAlan::tamSayiMetinDahil(d, "DovizTipi") == yerelTip) {
                secilen = d;
                break;
            }
        if (cariDovizi > 0)
            for (const Json &d : liste)
                if (QevAlan::tamSayiMetinDahil(d, "DovizTipi") == cariDovizi) {
                    secilen = d;
                    break;
                }
    }
    if (!secilen.is_object()) {
        M_CURRENCY_TYPE yeni;
        yeni.set("DovizTipi", 0);
        secilen = yeni.toJson();
    }
    return secilen;
}

void FaturaFisIslemleriTupPage::dovizGetir()
{
    const Json &liste = Static::dovizListesi();
    m_aktifDovizler = Json::array();
    if (liste.is_array())
        for (const Json &d : liste)
            if (QevAlan::tamSayiMetinDahil(d, "Aktif").value_or(0) == 1)
                m_aktifDovizler.push_back(d);
    // The choice is made from the full list and not from m_aktifDovizler, so a customer's currency
    // is found even when it isn't marked active.
    m_doviz = dovizSec(liste, Static::yerelParaBirimiDovizObje().getInt("DovizTipi").value_or(0), m_cari.getInt("CCURRENCY").value_or(0));
}

QCoro::Task<void> FaturaFisIslemleriTupPage::sabitleriGetir()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    BllSabit sabit;
    auto okuma = sabit.sabitleriGetir();
    M_SABIT_MODEL sabitler = co_await std::move(okuma);
    if (!self)
        co_return;
    m_sabitler = std::move(sabitler);
    m_hareketTurleri = Json::array();
    // The list begins with the entry that leaves the choice to the system. It is set before the
    // read, so after a failed read the bar still has this one button.
    m_secimListesi = Json::array({Json{{"ID", -1}, {"ADI", "Sistem belirlesin"}}});
    const DbResult<Rows> turler = m_tupKimlikKarti.getSabitTupHareketler(Json{{"MODUL_KODU", toStd(m_modul)}});
    if (turler) {
        for (const Json &t : *turler) {
            m_hareketTurleri.push_back(t);
            const qint64 id = QevAlan::tamSayiMetinDahil(t, "ID").value_or(-1);
            // m_hareketTurleri keeps each movement type for the line detail page, while the quick
            // choice bar offers just the IDs 6 to 11. A type without a readable ID becomes -1 and
            // is left out of the bar.
            if (id >= 6 && id <= 11)
                m_secimListesi.push_back(t);
        }
    } else {
        qWarning().noquote() << "Tüp hareket türleri okunamadı:" << turler.error();
    }
    ciz();
    // The test for a positive value comes first so that the counter can't fall below 0; the signal
    // goes out here only if this load was the last one pending.
    if (m_bekleyenYukleme > 0 && --m_bekleyenYukleme == 0)
        Q_EMIT yuklendi();
}

// Reads all lines again and redraws the page. Most actions end with it, since stored changes reach
// the screen by being read back and not by editing the lists in memory.
QCoro::Task<void> FaturaFisIslemleriTupPage::detayListele()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    auto istek = m_back->getGrupluGirisCikisDetaylari(8);
    DbResult<TupGazGrupluDetaylar> g = co_await std::move(istek);
    if (!self)
        co_return;
    // The four members describe one and the same read: the groups point into the lines, and the
    // keys and totals belong to both. They are replaced together or, after a failed read, all kept
    // as they were.
    if (g) {
        m_detaylar = std::make_shared<LINE_DETAILS>(std::move(g->detaylar));
        m_gruplar = std::move(g->gruplar);
        m_anahtarlar = std::move(g->anahtarlar);
        m_toplamlar = std::move(g->toplamlar);
    } else {
        qWarning().noquote() << "Tüp belgesi satırları okunamadı:" << g.error();
    }
    ciz();
    if (m_bekleyenYukleme > 0)
        --m_bekleyenYukleme;
    // During start-up this waits for the other load. Afterwards the counter stays at 0, so each
    // later refresh also sends yuklendi, even one whose read failed.
    if (m_bekleyenYukleme == 0)
        Q_EMIT yuklendi();
}

// The cheaper refresh after a scan: it hands over the present list with the PK_IDs just stored and
// gets it back updated, along with the number of groups added in front.
QCoro::Task<void> FaturaFisIslemleriTupPage::satirlariYenile(std::vector<qint64> pkIdleri)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // The list moves into the step and comes back brought up to date; the bar under the
    // list shares the lines and is drawn again with them.
    TupGazGrupluDetaylar onceki;
    // The lines are moved out of the shared object, not copied. Whatever still shares that object
    // can't count on its contents after this, so the bar has to be redrawn below.
    onceki.detaylar = std::move(*m_detaylar);
    onceki.gruplar = std::move(m_gruplar);
    onceki.anahtarlar = std::move(m_anahtarlar);
    onceki.toplamlar = std::move(m_toplamlar);
    // A fresh object takes the place of the emptied one, so m_detaylar can be dereferenced by
    // other handlers while the read is pending.
    m_detaylar = std::make_shared<LINE_DETAILS>();
    m_gruplar.clear();
    m_anahtarlar.clear();
    m_toplamlar = {};
    auto istek = m_back->getGrupluGirisCikisDetaylari(8, std::move(onceki), std::move(pkIdleri));
    DbResult<TupGazGrupluDetaylar> g = co_await std::move(istek);
    if (!self)
        co_return;
    if (!g) {
        qWarning().noquote() << "Tüp belgesi satırları okunamadı:" << g.error();
        // The earlier list was given away above, so there is nothing to fall back on here; the
        // full read fills the members again and also sends the signal.
        auto hepsi = detayListele();
        co_await std::move(hepsi);
        co_return;
    }
    // Taken out before the parts of the result are moved into the members.
    const std::optional<size_t> basaEklenen = g->basaEklenenGrup;
    m_detaylar = std::make_shared<LINE_DETAILS>(std::move(g->detaylar));
    m_gruplar = std::move(g->gruplar);
    m_anahtarlar = std::move(g->anahtarlar);
    m_toplamlar = std::move(g->toplamlar);
    // Just the parts that depend on lines are redrawn, and not ciz, so that existing group rows
    // are kept after each scan.
    listeCiz(basaEklenen);
    altCubukCiz();
    if (m_cekmece && m_cekmece->isVisible())
        m_cekmece->ciz();
    if (m_bekleyenYukleme == 0)
        Q_EMIT yuklendi();
}

// ---- Scanning ------------------------------------------------------------------------------

std::optional<FaturaFisIslemleriTupPage::UrunKodu> FaturaFisIslemleriTupPage::urunKodu(const QString &kod)
{
    // A small leading "p" marks a product search; any other text, including one with a capital
    // "P", returns nothing and goes to the card search.
    if (!kod.startsWith(QLatin1Char('p')))
        return std::nullopt;
    // Only the prefix goes: "p!pipe" searches "pipe".
    if (kod.startsWith(QLatin1String("p!")))
        return UrunKodu{kod.mid(2), 1};
    // The second value becomes the TRCODE of the new line. "pvalve" gives "valve" with 8, while
    // the "p!" form above gives 1; that form has to be tested first because it also begins with
    // "p".
    return UrunKodu{kod.mid(1), 8};
}

// ayrac is a character code, not a position. With 13, the carriage return, "A\rB" becomes "A" and
// "B"; a text without the separator comes back as one part. Empty parts are kept, and they count
// towards the length that kartAra tests.
QStringList FaturaFisIslemleriTupPage::etiketParcalari(const QString &kod, int ayrac)
{
    const QChar c(ayrac);
    if (!kod.contains(c))
        return {kod};
    return kod.split(c);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::barkod()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    // An empty result means there was nothing to search for, so the text already in the search box
    // stays untouched.
    if (!self || kod.isEmpty())
        co_return;
    auto ara = tupStokAra(kod);
    co_await std::move(ara);
}

void FaturaFisIslemleriTupPage::degisimTupuAktif()
{
    m_degisim = !m_degisim;
    ciz();
}

void FaturaFisIslemleriTupPage::hareketSec(const Json &satir)
{
    const qint64 id = QevAlan::tamSayiMetinDahil(satir, "ID").value_or(-1);
    // Only a positive ID is a real movement type. The "Sistem belirlesin" entry has -1 and so
    // clears the earlier choice.
    if (id > 0) {
        Json h = satir;
        // The row is extended with two nested forms of its own values, MODEL and JSON. detayEkle
        // passes the whole object on as sonrakiAsama, and it stays in force for later scans until
        // another button is pressed.
        h["MODEL"] = Json{{"PK_ID", QevAlan::deger(satir, "PK_ID")}, {"ID", id}, {"ADI", QevAlan::deger(satir, "ADI")},
                          {"KISA_KOD", QevAlan::deger(satir, "KISA_KOD")}, {"FA_ICON", QevAlan::deger(satir, "FA_ICON")}};
        h["JSON"] = Json{{"oncelik", 1}, {"id", id}, {"doluluk_durumu", QevAlan::deger(satir, "DOLULUK_DURUMU")},
                         {"giris_cikis", QevAlan::deger(satir, "GIRIS_CIKIS")}};
        m_secilenHareket = std::move(h);
    } else {
        m_secilenHareket.reset();
    }
    ciz();
}

// The common entry for the camera, the enter key and the add button. The text is taken by value
// because a coroutine keeps its own copy of such a parameter across waits, while a reference could
// outlive the caller's string.
QCoro::Task<void> FaturaFisIslemleriTupPage::tupStokAra(QString barkodMetni)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    if (!barkodMetni.isEmpty())
        m_aranan->setText(barkodMetni);
    // Read back from the controller so that a scanned text and a typed one take the same path; a
    // scan has just been written into it.
    const QString kod = m_aranan->text();
    if (const std::optional<UrunKodu> urun = urunKodu(kod)) {
        auto ekle = urunEkle(*urun);
        co_await std::move(ekle);
    } else {
        if (kod == QLatin1String("#render#")) {
            auto git = QwSayfaModali::it(*m_dialogs, this, barkodSayfasi(), Json::object());
            co_await std::move(git);
            if (!self)
                co_return;
        }
        auto ara = kartAra(kod);
        co_await std::move(ara);
    }
    if (!self)
        co_return;
    // Cleared only after the add has ended, and then focused again, so the next scan from a
    // keyboard-like reader starts in an empty box.
    m_aranan->clear();
    if (m_arama->textEditor())
        m_arama->textEditor()->setFocus();
}

QCoro::Task<void> FaturaFisIslemleriTupPage::urunEkle(UrunKodu kod)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    auto ara = m_fis->stokAra(kod.aranan, -1);
    const Json sonuclar = co_await std::move(ara);
    if (!self)
        co_return;
    // m_vadeKontrol is true when the due-date check lets the customer receive goods; false stops
    // the add before any line is stored.
    if (!m_vadeKontrol) {
        notGoster(tsM8("Uyarı"), tsM8("Vade kontrolünden dolayı müşteriye tüp çıkışına izin verilmiyor."), 1000);
        co_return;
    }
    const qint64 liste = m_back->getSiparisId();
    // A coroutine lambda that captures by reference. This is sound because it and the captured
    // values live in this coroutine's frame and each call is awaited here; it must not be started
    // without waiting.
    auto ekle = [&](Json urun, std::optional<M_ITEM_PRICE_LIST> fiyat) -> QCoro::Task<void> {
        FaturaFisIslemleriBack::EkleArgs a;
        a.siparisID = liste;
        a.specode = toStd(QevAlan::duzMetin(urun, "SPECODE"));
        auto g = m_fis->detayEkle(this, std::move(urun), m_cari, 1.0, kod.trCode, std::move(fiyat), 3, 0, 0, 0, a);
        co_await std::move(g);
    };
    if (!sonuclar.is_array() || sonuclar.empty()) {
        notGoster(tsDil("bilgi"), tsDil("urun_bulunamadi"), 2000);
        co_return;
    }
    if (sonuclar.size() == 1) {
        // A single hit is added at once, with no price given. Several hits go to the list page,
        // where the user can pick more than one.
        auto g = ekle(sonuclar.front(), std::nullopt);
        co_await std::move(g);
    } else {
        Json arg = Json::object();
        arg["cokluSecimModu"] = true;
        arg["onlineArama"] = nullptr;
        arg["sayfaModu"] = 1;
        arg["belgeTuru"] = 3;
        // The rows already found are passed on with the request, and the customer card goes along
        // as fiyatCarisi.
        arg["hazirSonuclar"] = sonuclar;
        arg["fiyatCarisi"] = m_cari.toJson();
        auto git = QwSayfaModali::ac(*m_dialogs, this, stokListeSayfasi(), arg);
        const Json secilenler = co_await std::move(git);
        if (!self)
            co_return;
        if (secilenler.is_array())
            for (Json satir : secilenler) {
                if (!satir.is_object())
                    continue;
                std::optional<M_ITEM_PRICE_LIST> fiyat;
                // f refers into satir, so the price has to be read before satir is moved away
                // below. A missing or unreadable price leaves fiyat empty, as in the single-hit
                // case.
                if (const Json &f = QevAlan::deger(satir, "EKLENEN_FIYAT_OBJE"); f.is_object())
                    if (auto r = M_ITEM_PRICE_LIST::fromJson(f))
                        fiyat = std::move(*r);
                auto g = ekle(std::move(satir), std::move(fiyat));
                // Awaited inside the loop, so the lines are stored one after another in the order
                // of selection; if the page goes away, the rest are not added.
                co_await std::move(g);
                if (!self)
                    co_return;
            }
    }
    if (!self)
        co_return;
    // One full read after the last add, instead of one for each chosen row.
    auto l = detayListele();
    co_await std::move(l);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::kartAra(QString kod)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // The separator is configurable because labels differ in how they join their fields; without a
    // setting it is 13, the carriage return.
    const int ayrac = int(QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), "NIVRO_BARKOD_AYRAC").value_or(13));
    const QStringList parcalar = etiketParcalari(kod, ayrac);
    QString aranan;
    // The first part that isn't blank identifies the card. From the parts "", " AB12 " and "X" the
    // search text is "AB12"; a text with blanks alone starts no search.
    for (const QString &p : parcalar)
        if (!p.trimmed().isEmpty()) {
            aranan = p.trimmed();
            break;
        }
    Rows kartlar;
    if (!aranan.isEmpty()) {
        TupKimlikKartiAraSecenekleri sec;
        sec.parametreler = TupKimlikKartlariPage::aramaAlanlari();
        DbResult<Rows> r = m_tupKimlikKarti.tupKimlikKartiAra(aranan, sec);
        if (r)
            kartlar = std::move(*r);
        else
            qWarning().noquote() << "Tüp kartları aranamadı:" << r.error();
    }
    std::optional<M_TUP_KIMLIK_KARTI> secilen;
    // One hit is taken directly and several open a selection page. With no hit, a label of at
    // least seven parts can create a card, but only in exchange mode; otherwise the scan ends
    // without a change.
    if (kartlar.size() == 1) {
        if (auto k = M_TUP_KIMLIK_KARTI::fromJson(kartlar.front()))
            secilen = std::move(*k);
    } else if (kartlar.size() > 1) {
        Json hazir = Json::array();
        for (const Json &k : kartlar)
            hazir.push_back(k);
        // The found cards are given to the page as hazirKartlar. Closing it without a choice
        // returns something other than an object, so secilen stays empty and nothing is added.
        const Json a{{"secici", 1}, {"hazirKartlar", hazir}, {"listeTuru", "tupListesi"}};
        auto modal = QwSayfaModali::ac(*m_dialogs, this, kartListeSayfasi(), a);
        const Json k = co_await std::move(modal);
        if (!self)
            co_return;
        if (k.is_object())
            if (auto kart = M_TUP_KIMLIK_KARTI::fromJson(k))
                secilen = std::move(*kart);
    } else if (parcalar.size() >= 7 && m_degisim) {
        std::vector<QString> p(parcalar.begin(), parcalar.end());
        auto degisim = m_tupKimlikKarti.degisimTupuEkle(std::move(p), m_cari, this);
        secilen = co_await std::move(degisim);
        if (!self)
            co_return;
    }
    if (!secilen)
        co_return;
    auto ekle = detayEkle(std::move(*secilen));
    co_await std::move(ekle);
}

// Applies the rules for one card in a fixed order: cards tied to a manifold are refused, then
// state 200 is set aside for deliveries, and only then is the card given to m_back.
QCoro::Task<void> FaturaFisIslemleriTupPage::detayEkle(M_TUP_KIMLIK_KARTI kart)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // A positive PARENT_ID means the cylinder belongs to a manifold and can't be added alone. The
    // user is told the number, and neither the lines nor the waiting list change.
    if (const std::optional<qint64> ust = kart.getInt("PARENT_ID"); ust && *ust > 0) {
        auto uyari = m_dialogs->showAlert(this, tsM8("Uyarı"),
                                          tsM8("Tüp ") + QString::number(*ust) + tsM8(" numaralı manifolda bağlıdır."), false);
        co_await std::move(uyari);
        co_return;
    }
    if (m_modul == QLatin1String("MU") && kart.getInt("HAREKET_DURUM_ID") == 200) {
        // Such a card goes to the waiting list with 200 as its reason, which blocks the save until
        // it is dealt with. The sound tells someone who is scanning without watching the screen.
        eklenemeyenTupListesineKayitEkle(std::move(kart), 200);
        OrtakNative().sesCal(QStringLiteral("test_sonucu_negatif_tup.mp3"));
        auto l = detayListele();
        co_await std::move(l);
        co_return;
    }
    FaturaFisIslemleriTupBack::EkleArgs a;
    a.kaynakDepoNr = m_kaynak;
    // The sense is reversed on the way: the page's flag is true when the check was passed, while
    // the argument is given its negation. panelAc does the same.
    a.vadeKontrolu = !m_vadeKontrol;
    if (m_secilenHareket)
        a.sonrakiAsama = m_secilenHareket;
    std::vector<qint64> saklanan;
    // The step writes the PK_IDs of stored lines through this pointer. saklanan lives in this
    // coroutine's frame, so it stays valid while the call is awaited.
    a.saklananSatirlar = &saklanan;
    auto ekle = m_back->detayEkleTupGaz(kart, false, std::move(a));
    const int r = co_await std::move(ekle);
    if (!self)
        co_return;
    // A positive result is the reason why the card was not added and is kept with it in the
    // waiting list; 0 or less adds no entry there.
    if (r > 0)
        eklenemeyenTupListesineKayitEkle(std::move(kart), r);
    // Only the lines the scan stored are read again.
    auto l = satirlariYenile(std::move(saklanan));
    co_await std::move(l);
}

void FaturaFisIslemleriTupPage::eklenemeyenTupListesineKayitEkle(M_TUP_KIMLIK_KARTI kart, int neden)
{
    FaturaFisIslemleriTupBack::eklenemeyenlereEkle(m_eklenemeyenler, std::move(kart), neden);
}

// ---- Lines ---------------------------------------------------------------------------------

QCoro::Task<void> FaturaFisIslemleriTupPage::detayClick(Json satir, QString tur)
{
    // The line opens in a detail page, and what that page returns is stored. Closing it without an
    // object changes nothing and skips the reload.
    QPointer<FaturaFisIslemleriTupPage> self(this);
    Json a = Json::object();
    a["satir"] = satir;
    a["belgeTuru"] = 3;
    a["iade"] = false;
    a["satirIsareti"] = toStd(tur);
    a["hareketTurleri"] = m_hareketTurleri;
    // -2 marks a line without a readable movement type; it differs from the -1 used for "let the
    // system decide".
    a["hareketTuru"] = QevAlan::tamSayiMetinDahil(satir, "TUP_HAREKET_TUR_ID").value_or(-2);
    a["cari"] = m_cari.toJson();
    auto ac = QwSayfaModali::ac(*m_dialogs, this, satirDetaySayfasi(), a);
    const Json donen = co_await std::move(ac);
    if (!self || !donen.is_object())
        co_return;
    auto g = m_back->detayGuncelleTupGaz(donen);
    co_await std::move(g);
    if (!self)
        co_return;
    auto l = detayListele();
    co_await std::move(l);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::onSlidableActionTap(Json grup, QString buttonID)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    const Json &satirlar = QevAlan::deger(grup, "SATIRLAR");
    // The cylinder lines of the group are separated first, because a group can also hold gas or
    // plain product lines and the actions below treat these differently.
    Json tupSatirlari = Json::array();
    if (satirlar.is_array())
        for (const Json &s : satirlar)
            if (QevAlan::duzMetin(s, "SPECODE") == QLatin1String("TUP"))
                tupSatirlari.push_back(s);

    if (buttonID == QLatin1String("sil")) {
        // Cylinder groups are deleted by their shared SPECODE2. If the first line isn't a
        // cylinder, that line is also deleted by its own PK_ID through m_fis. Failures are logged,
        // and the reload at the end shows what is still stored.
        const DbStatus d = m_back->detaySilTupGaz(QevAlan::duzMetin(grup, "SPECODE2"));
        if (!d)
            qWarning().noquote() << "Tüp satırları silinemedi:" << d.error();
        if (satirlar.is_array() && !satirlar.empty()
            && QevAlan::duzMetin(satirlar.front(), "SPECODE") != QLatin1String("TUP")) {
            const qint64 pk = QevAlan::tamSayiMetinDahil(satirlar.front(), "PK_ID").value_or(0);
            const DbStatus s = m_fis->detaySil(pk, m_back->getSiparisId());
            if (!s)
                qWarning().noquote() << "Satır silinemedi:" << s.error();
        }
    } else if (buttonID == QLatin1String("varsayilan") || buttonID == QLatin1String("depozito")
               || buttonID == QLatin1String("satis")) {
        // The three buttons differ only in the number sent: default 1, deposit 2, sale 3.
        const int tur = buttonID == QLatin1String("varsayilan") ? 1 : buttonID == QLatin1String("depozito") ? 2 : 3;
        if (m_modul == QLatin1String("MU")) {
            bool cikis = false;
            // The type can be changed only if the group has a stored outgoing cylinder, that is
            // TRCODE 8 with a positive PK_ID. A true result also proves that tupSatirlari isn't
            // empty, which the front() call below relies on. With one such line of PK_ID 41,
            // "depozito" calls the change with 41 and 2.
            for (const Json &s : tupSatirlari)
                cikis = cikis
                        || (QevAlan::tamSayiMetinDahil(s, "TRCODE") == 8
                            && QevAlan::tamSayiMetinDahil(s, "PK_ID").value_or(0) > 0);
            if (cikis) {
                auto d = m_back->alisSatisTuruDegistir(
                    QevAlan::tamSayiMetinDahil(tupSatirlari.front(), "PK_ID").value_or(0), tur);
                co_await std::move(d);
                if (!self)
                    co_return;
            }
        }
    } else if (buttonID == QLatin1String("detay")) {
        if (!tupSatirlari.empty()) {
            TupKimlikKartiAraSecenekleri sec;
            sec.tkkID = QevAlan::tamSayiMetinDahil(tupSatirlari.front(), "TKK_ID").value_or(-1);
            // Without a positive TKK_ID no search is made: the empty text would leave it with no
            // condition that singles out one card.
            const DbResult<Rows> k = sec.tkkID > 0 ? m_tupKimlikKarti.tupKimlikKartiAra(QString(), sec) : DbResult<Rows>(Rows());
            if (k && !k->empty()) {
                auto git = QwSayfaModali::it(*m_dialogs, this, kartDetaySayfasi(), Json{{"tkk", k->front()}, {"tab", 0}});
                co_await std::move(git);
                if (!self)
                    co_return;
            }
        }
    }
    // Reached after each button, including those whose action did not apply, so the list matches
    // what is stored.
    auto l = detayListele();
    co_await std::move(l);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::panelAc(int tur)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // The panel gets the present lines and the source depot; what was done in it becomes visible
    // through the reload that follows.
    auto panel = m_back->tupKalemleri(tur, m_kaynak, {}, *m_detaylar, std::nullopt, !m_vadeKontrol);
    co_await std::move(panel);
    if (!self)
        co_return;
    auto l = detayListele();
    co_await std::move(l);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::gecmisTransferler()
{
    // Nothing is read again afterwards, so the lines on this page stay as they were while the past
    // transfers were open.
    auto git = QwSayfaModali::it(*m_dialogs, this, fislerSayfasi(), Json{{"bayrak", true}});
    co_await std::move(git);
}

// ---- Saving --------------------------------------------------------------------------------

void FaturaFisIslemleriTupPage::irsaliyeTuruDegistir()
{
    // Turns the paper flag and derives the document type from it, so the two must change together.
    // The ID in m_faturaTuru is later used both for the document number and for the save.
    m_kagitFatura = !m_kagitFatura;
    m_faturaTuru = FaturaFisIslemleriBack::getFaturaTuru(m_cari, 3, m_kagitFatura);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::fisNumarasiGetir(bool kesinlik)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    const int eBelge = int(QevAlan::tamSayiMetinDahil(m_faturaTuru, "ID").value_or(-1));
    auto no = m_belgeNumarasi->belgeNumarasiGetir(3, -1, eBelge, kesinlik);
    const QString numara = co_await std::move(no);
    if (!self)
        co_return;
    // The number is written to the header even while the drawer is closed; the redraw is needed
    // just when it arrives after the drawer has opened.
    m_baslik["FIS_NO"] = toStd(numara);
    if (m_cekmece->isVisible())
        m_cekmece->ciz();
}

QCoro::Task<void> FaturaFisIslemleriTupPage::kaydetButonu()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // A transfer has no header to fill in and is saved at once. For "MU" this button doesn't save:
    // it prepares the number and the campaign and then opens the drawer.
    if (m_modul != QLatin1String("MU")) {
        auto k = kaydet();
        co_await std::move(k);
        co_return;
    }
    // Started without waiting, so a slow number doesn't hold up the drawer. fisNumarasiGetir puts
    // it on the screen itself if it comes later.
    QevGorev::baslat(fisNumarasiGetir());
    if (tsNivroBayragi("OTOMATIK_KAMPANYA_KONTROLU")) {
        // The flag turns at each press, so the automatic campaign runs on the presses that switch
        // it on and is skipped on those that switch it off. It runs without asking, hence the
        // false.
        m_kampanya = !m_kampanya;
        if (m_kampanya) {
            auto k = kampanyaUygula(false);
            co_await std::move(k);
            if (!self)
                co_return;
        }
    }
    m_cekmece->ac();
}

QCoro::Task<bool> FaturaFisIslemleriTupPage::riskKontrol()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    BllCariRiskLimiti risk;
    auto kontrol = risk.cariRiskKontrol(m_cari.getInt("LOGICALREF").value_or(0), 2, m_detaylar->tutar("GENEL_TOPLAM"),
                                        -1, true, -1);
    const Json sonuc = co_await std::move(kontrol);
    if (!self)
        co_return false;
    const qint64 kod = QevAlan::tamSayiMetinDahil(sonuc, "SONUC").value_or(0);
    const double limit = QevAlan::ondalikMetinDahil(sonuc, "LIMIT").value_or(0.0);
    // Result 0 passes silently, 1 leaves the decision to the user, and any other value refuses the
    // document.
    if (kod == 0)
        co_return true;
    if (kod == 1) {
        const QString metin = tsDil("islem_risk_limiti_uzerindedir") + QLatin1Char(' ') + Ortak::formatMoney(limit)
                              + QLatin1Char(' ') + tsDil("islemi_tamamlamak_istiyor_musunuz");
        auto soru = m_dialogs->showAlert(this, tsDil("uyari"), metin, true);
        const bool evet = co_await std::move(soru);
        co_return self && evet;
    }
    // The limit itself is shown only to users with the right to see it; the others are told to
    // contact their manager.
    const QString ek = tsHak("CARI_YETKI", "CARI_RISK_VADE_TUTARINI_GOREBILSIN")
                           ? QStringLiteral(": ") + Ortak::formatMoney(limit)
                           : tsM8(": Yönetici ile irtibata geçiniz");
    notGoster(tsDil("uyari"), tsDil("risk_asimi_nedeniyle") + QLatin1Char(' ') + ek, 4000);
    co_return false;
}

QCoro::Task<bool> FaturaFisIslemleriTupPage::boslukKontrol()
{
    // A document needs at least one incoming or outgoing line. Refusing here also opens the lock
    // again, or the next press of save would be turned away.
    if (m_detaylar->GIREN_DETAYLAR.empty() && m_detaylar->CIKAN_DETAYLAR.empty()) {
        m_kaydetKilidi = true;
        notGoster(tsDil("uyari"), tsDil("uyari_bos_fis_kayit"), 4000);
        co_return false;
    }
    // The price check is for deliveries, and it is active when the setting is 0 or missing. A
    // single "GAZ" line with a price of 0, a negative price or none is enough to stop the save;
    // cylinder lines are not looked at.
    if (m_modul == QLatin1String("MU")
        && QevAlan::tamSayiMetinDahil(tsNivroAyarlari(), "FIYATSIZ_GAZLAR_VARKEN_ISLEMI_TAMAMLAMA_DURUMU").value_or(0) == 0) {
        bool fiyatsiz = false;
        for (const auto *liste : {&m_detaylar->GIREN_DETAYLAR, &m_detaylar->CIKAN_DETAYLAR})
            for (const M_ORDER_LINE &s : *liste)
                fiyatsiz = fiyatsiz
                           || (s.getQString("SPECODE") == QLatin1String("GAZ") && s.getReal("PRICE").value_or(0.0) <= 0.0);
        if (fiyatsiz) {
            m_kaydetKilidi = true;
            auto uyari = m_dialogs->showAlert(this, tsM8("Uyarı"),
                                              tsM8("Fiyatı girilmemiş gazlar mevcut. İşletmeciniz ile iletişime giriniz."),
                                              false);
            // No guard is needed after this wait, because nothing of the page is used between it
            // and the return.
            co_await std::move(uyari);
            co_return false;
        }
    }
    co_return true;
}

bool FaturaFisIslemleriTupPage::depoSecimKontrol()
{
    // Depot 0 counts as a choice; a negative number, such as the -1 of the "seciniz" entry, does
    // not.
    if (m_kaynak >= 0 && m_hedef >= 0)
        return true;
    m_kaydetKilidi = true;
    notGoster(tsM8("Uyarı"), tsM8("Depo seçimi yapmadınız."), 1000);
    return false;
}

// The second check runs even when the first has failed, so the user sees both kinds of trouble in
// one attempt. The result is true only if both passed and the page still exists.
QCoro::Task<bool> FaturaFisIslemleriTupPage::onayKontrol()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    bool gecti = true;
    auto risk = riskKontrol();
    if (!co_await std::move(risk)) {
        if (!self)
            co_return false;
        // The risk check doesn't touch the lock, so it is opened here; the empty and price check
        // does that for itself.
        m_kaydetKilidi = true;
        gecti = false;
    }
    if (!self)
        co_return false;
    auto bosluk = boslukKontrol();
    const bool dolu = co_await std::move(bosluk);
    co_return self && gecti && dolu;
}

// m_kaydetKilidi is true while saving is allowed. It is closed for the length of a save, which
// stops a second press from storing the document twice, and each refusal or failed store opens it
// again. On each way out where the page still exists, kaydetBitti is sent.
QCoro::Task<void> FaturaFisIslemleriTupPage::kaydet()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    // Cards in the waiting list were scanned but not added, so the document would be incomplete;
    // they have to be cleared first.
    if (!m_kaydetKilidi || !m_eklenemeyenler.empty()) {
        notGoster(tsM8("Uyarı"), tsM8("Eklenemeyen Tüp Listesinde Tüpler Mevcut"), 2000, true);
        Q_EMIT kaydetBitti();
        co_return;
    }
    // Closed before the first wait, since the user can press save again as soon as control returns
    // to the event loop.
    m_kaydetKilidi = false;
    if (m_modul == QLatin1String("MU")) {
        auto onay = onayKontrol();
        const bool gecti = co_await std::move(onay);
        if (!self)
            co_return;
        if (gecti) {
            // If the stored currency can't be read, an empty currency is sent in its place. The
            // separate delivery customer is passed only if one was chosen in musteriSecModal.
            auto doviz = M_CURRENCY_TYPE::fromJson(m_doviz);
            const qint64 eBelge = QevAlan::tamSayiMetinDahil(m_faturaTuru, "ID").value_or(-1);
            std::optional<Json> sevk;
            if (m_sevkHesapCarisi)
                sevk = m_sevkHesapCarisi->toJson();
            auto kayit = m_back->tupGazFisKaydet(*m_detaylar, doviz ? *doviz : M_CURRENCY_TYPE(), eBelge, m_baslik, sevk);
            const DbResult<QString> no = co_await std::move(kayit);
            if (!self)
                co_return;
            if (!no) {
                // Nothing was stored (both documents or neither): the user may try again.
                qWarning().noquote() << "Tüp belgesi kaydedilemedi:" << no.error();
                m_kaydetKilidi = true;
                auto hata = m_dialogs->islemdeHataOlustu();
                co_await std::move(hata);
                if (self)
                    Q_EMIT kaydetBitti();
                co_return;
            }
            // The lines are copied before the print question, because m_detaylar can be replaced
            // while the dialog is open and the print must show what was stored.
            const std::vector<M_ORDER_LINE> giren = m_detaylar->GIREN_DETAYLAR;
            const std::vector<M_ORDER_LINE> cikan = m_detaylar->CIKAN_DETAYLAR;
            auto soru = m_dialogs->showAlert(this, tsDil("uyari"), tsDil("yazdirma_sor"), true);
            const bool yazdir = co_await std::move(soru);
            if (!self)
                co_return;
            if (yazdir) {
                MalTeslimFisiEkBilgiler ek;
                ek.belgeKodu = *no;
                ek.cariRef = -1;
                MtmYazdirArgs y;
                // The slip lists the incoming lines first and the outgoing ones after them.
                std::vector<M_ORDER_LINE> satirlar = giren;
                satirlar.insert(satirlar.end(), cikan.begin(), cikan.end());
                y.detaylar = std::move(satirlar);
                BllYazici yazici;
                auto is = yazici.mtmYazdir(std::move(ek), std::move(y));
                co_await std::move(is);
                if (!self)
                    co_return;
            }
            // Sent before the page closes, so that listeners hear of the end while the page still
            // exists. The return then skips the reload below, which has no use on a closed page.
            Q_EMIT kaydetBitti();
            kapat();
            co_return;
        }
    } else {
        auto bosluk = boslukKontrol();
        const bool dolu = co_await std::move(bosluk);
        if (!self)
            co_return;
        // The depot test comes second, so an empty transfer brings up one message and not two.
        if (dolu && depoSecimKontrol()) {
            auto transfer = m_back->tupGazDepoTransferi(m_kaynak, m_hedef);
            const bool tamam = co_await std::move(transfer);
            if (!self)
                co_return;
            if (!tamam) {
                // The lines stay; the user may send them again.
                m_kaydetKilidi = true;
                auto hata = m_dialogs->islemdeHataOlustu();
                co_await std::move(hata);
                if (!self)
                    co_return;
            }
        }
    }
    // Reached when a check refused the document and after a transfer, whether it succeeded or not;
    // the list then shows what is really stored.
    auto l = detayListele();
    co_await std::move(l);
    if (self)
        Q_EMIT kaydetBitti();
}

void FaturaFisIslemleriTupPage::kapat()
{
    // Closing happens once; a repeated call returns here. The drawer is closed before the page
    // that owns it.
    if (m_kapandi)
        return;
    m_kapandi = true;
    if (m_cekmece)
        m_cekmece->kapat();
    qwSayfayiKapat(this);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::kampanyaUygula(bool soruSor)
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    if (soruSor) {
        auto soru = m_dialogs->showAlert(this, tsDil("uyari"), tsDil("sor_kampanya_uygulama"), true);
        const bool evet = co_await std::move(soru);
        if (!self || !evet)
            co_return;
    }
    // Works on a copy whose DETAYLAR holds just the outgoing lines, so incoming ones take no part
    // in the campaign and the list on the screen isn't altered. Without outgoing lines the
    // campaign step is skipped, but the reload still runs.
    LINE_DETAILS d = *m_detaylar;
    d.DETAYLAR = d.CIKAN_DETAYLAR;
    if (!d.DETAYLAR.empty()) {
        BllKampanya kampanya;
        auto k = kampanya.kampanyaUygula(m_cari, std::move(d), 8, 3);
        co_await std::move(k);
        if (!self)
            co_return;
    }
    auto l = detayListele();
    co_await std::move(l);
}

QCoro::Task<void> FaturaFisIslemleriTupPage::musteriSecModal()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    BllCariKart cariler;
    auto secim = cariler.cariSecModal(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self)
        co_return;
    // Cancelling, or a card that can't be read, leaves the earlier delivery customer in force. The
    // document's own customer, m_cari, doesn't change.
    if (secilen) {
        if (auto kart = M_CLCARD::fromJson(*secilen))
            m_sevkHesapCarisi = std::move(*kart);
        else
            qWarning().noquote() << "Seçilen cari okunamadı:" << kart.error();
    }
    ciz();
}

QCoro::Task<void> FaturaFisIslemleriTupPage::sevkAdresiSec()
{
    QPointer<FaturaFisIslemleriTupPage> self(this);
    const Json a{{"cari", m_cari.toJson()}, {"mod", 2}};
    auto modal = QwSayfaModali::ac(*m_dialogs, this, sevkAdresleriSayfasi(), a);
    const Json adres = co_await std::move(modal);
    // Leaving the page without an address keeps the earlier one; a chosen address replaces the
    // whole object in the header, not single fields.
    if (!self || !adres.is_object())
        co_return;
    m_baslik["SEVK_ADRESI"] = adres;
    ciz();
}
