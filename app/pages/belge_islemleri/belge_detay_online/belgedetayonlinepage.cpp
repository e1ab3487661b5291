/*
 * Builds the page for one ERP document and runs its actions. The constructor settles the record
 * and the price right, lays out the widgets once and draws the header. The lines, and for a
 * transfer the warehouses, are fetched from zero timers and then fill the parts already on screen.
 * The record map is shared state: the header and totals read it, the line fetch adds customer
 * fields to it, and printing and revision work from copies of it. Approval and revision share one
 * busy flag. Coroutines that touch the page after a wait first check that it still exists.
 */
#include "belgedetayonlinepage.h"

#include "belgedetayonlineback.h"
#include "business/bllcarikart.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A field that is missing or cannot be read as a number counts as 0, so totals and cells can be
// worked out for an incomplete record.
double alanSayisi(const Json &m, const char *ad) { return QevAlan::ondalikMetinDahil(m, ad).value_or(0.0); }

QFrame *kart()
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("kart"));
    // The rule is tied to the object name because QLabel derives from QFrame: a plain QFrame rule
    // would draw the border round every label inside the card as well.
    f->setStyleSheet(QStringLiteral("QFrame#kart{background:white;border:1px solid #e0e0e0;border-radius:6px;}"));
    return f;
}

} // namespace

// Missing arguments fall back to an order (module 1) without approval, and a record that is not a
// map becomes an empty one, so the constructor is handed an object in every case.
BelgeDetayOnlinePage *BelgeDetayOnlinePage::argumanlardan(const Json &a)
{
    const int modul = int(QevAlan::tamSayiMetinDahil(a, "modul").value_or(1));
    const Json &kayit = QevAlan::deger(a, "kayit");
    return new BelgeDetayOnlinePage(modul, kayit.is_object() ? kayit : Json::object(),
                                    QevAlan::bayrakMetinDahil(a, "onay").value_or(false));
}

BelgeDetayOnlinePage::BelgeDetayOnlinePage(int modul, Json kayit, bool onay, QWidget *parent)
    : QWidget(parent), m_modul(modul), m_kayit(std::move(kayit)), m_onay(onay),
      m_back(std::make_unique<BelgeDetayOnlineBack>()), m_yazici(std::make_unique<BllYazici>())
{
    setObjectName(QStringLiteral("BelgeDetayOnlinePage"));
    // The constructor is public and can be called without argumanlardan, so the record is checked
    // again here; later code writes fields into it by name.
    if (!m_kayit.is_object())
        m_kayit = Json::object();
    // The right has to be known before kur() runs, because kur() decides from it whether the
    // totals are built at all. It is read once and holds for the life of the page.
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    kur();
    basligiCiz();
    // The lines come after the page is shown; the warehouses are read here, at once.
    QTimer::singleShot(0, this, [this] { [[maybe_unused]] auto y = fisDetaylariGetir(); });
    // Until this timer fires the warehouse list is empty, so the first basligiCiz() shows only the
    // arrow between the two names. The page is the timer's context object, so nothing runs if it
    // is deleted before then.
    if (m_modul == 4)
        QTimer::singleShot(0, this, [this] { depolariGetir(); });
}

// Defined here and not in the header because the header only forward declares BelgeDetayOnlineBack
// and BllYazici, and a unique_ptr needs the complete type to delete its object.
BelgeDetayOnlinePage::~BelgeDetayOnlinePage() = default;

// Creates the widgets and connects the buttons; the texts of the header and the line rows are
// filled in later by the drawing methods. Some members stay null on purpose: m_duzenle outside
// module 1, m_depolar outside module 4, m_onayla unless approval was asked for, and m_toplamlar
// for transfers or users who may not see prices. Code that uses them must allow for that.
void BelgeDetayOnlinePage::kur()
{
    QVBoxLayout *kolon = QwUI::beyazSayfa(this);
    QWidget *bar = QwUI::sayfaBasligi(this, Static::getLangData("belge_detay"));
    if (auto *h = qobject_cast<QHBoxLayout *>(bar->layout())) {
        m_yazdir = QwUI::ikonDugmesi(QStringLiteral("yazdirButonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("receipt"), Qt::white), QStringLiteral("Yazdır"));
        connect(m_yazdir, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto y = yazdir(); });
        // Without a printer installed nothing is offered.
        m_yazdir->setVisible(BllYazici::yazdirabilir());
        h->addWidget(m_yazdir);
        if (m_modul == 1) {
            m_duzenle = QwUI::ikonDugmesi(QStringLiteral("duzenleButonu"),
                                          QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white),
                                          Static::getLangData("duzenle"));
            connect(m_duzenle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = siparisGuncelle(); });
            h->addWidget(m_duzenle);
        }
    }
    kolon->addWidget(bar);

    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(8, 8, 8, 8);

    // The header tile.
    auto *ust = new QVBoxLayout;
    ust->setSpacing(2);
    m_baslik = QwUI::etiket(QStringLiteral("baslik"), QString(), QStringLiteral("font-weight:600;font-size:15px;"));
    m_altBaslik = QwUI::etiket(QStringLiteral("altBaslik"), QString(), QStringLiteral("color:#616161;"));
    ust->addWidget(m_baslik);
    ust->addWidget(m_altBaslik);
    v->addLayout(ust);

    if (m_modul == 4) {
        auto *depo = new QHBoxLayout;
        m_depolar = QwUI::etiket(QStringLiteral("depolar"), QString(), QStringLiteral("color:#E64A19;font-weight:bold;"));
        depo->addWidget(m_depolar, 1);
        // The button depends on the caller's flag alone; a transfer opened without it shows its
        // warehouses but cannot be approved from here.
        if (m_onay) {
            m_onayla = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check_circle"), QColor(0x21, 0x96, 0xF3)),
                                       QStringLiteral("Onayla"));
            m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
            m_onayla->setFlat(true);
            m_onayla->setCursor(Qt::PointingHandCursor);
            connect(m_onayla, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto o = depoTransferiOnayla(); });
            depo->addWidget(m_onayla);
        }
        v->addLayout(depo);
    }
    v->addWidget(QwUI::ayrac());

    // The lines, in a card whose table scrolls sideways and fills at least its width.
    QFrame *satirKarti = kart();
    auto *kv = new QVBoxLayout(satirKarti);
    kv->setContentsMargins(4, 4, 4, 4);
    auto *kaydir = new QScrollArea;
    kaydir->setObjectName(QStringLiteral("satirTablosu"));
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setStyleSheet(QStringLiteral("QScrollArea{background:white;}"));
    kaydir->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    kaydir->viewport()->setAutoFillBackground(false);
    auto *tablo = new QWidget;
    tablo->setObjectName(QStringLiteral("satirlar"));
    tablo->setStyleSheet(QStringLiteral("QWidget#satirlar{background:white;}"));
    m_tablo = new QGridLayout(tablo);
    m_tablo->setHorizontalSpacing(16);
    m_tablo->setVerticalSpacing(6);
    m_tablo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    int sutun = 0;
    // These five headings take columns 0 to 4 of row 0. tabloyuCiz() fills its cells by position,
    // so a change of order or number here has to be made there too.
    for (const char *k : {"malzeme_hizmet", "miktar", "birim_fiyat", "indirim", "tutar"})
        m_tablo->addWidget(BelgeDetayOnlineBack::colonGetir(Static::getLangData(k)), 0, sutun++);
    // Spare width goes to the item column, which keeps the number columns close to their contents.
    m_tablo->setColumnStretch(0, 1);
    kaydir->setWidget(tablo);
    kv->addWidget(kaydir);
    v->addWidget(satirKarti, 1);

    if (m_modul != 4 && m_fiyatGor) {
        m_toplamlar = toplamlariKur();
        v->addWidget(m_toplamlar);
    }
    kolon->addWidget(icerik, 1);
}

// The totals come from the record's header fields and not from the lines, so they can be built
// before the lines arrive and are not redrawn afterwards.
QWidget *BelgeDetayOnlinePage::toplamlariKur() const
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("toplamlar"));
    auto *kolon = new QVBoxLayout(w);
    kolon->setAlignment(Qt::AlignRight);
    QLabel *bas = QwUI::etiket(QStringLiteral("toplamlarBasligi"), Static::getLangData("toplamlar"),
                               QStringLiteral("font-weight:600;"));
    bas->setAlignment(Qt::AlignRight);
    kolon->addWidget(bas);
    const double net = alanSayisi(m_kayit, "NETTOTAL");
    const double kdv = alanSayisi(m_kayit, "TOTALVAT");
    // The subtotal is derived, as the net total here includes the tax: with NETTOTAL 120 and
    // TOTALVAT 20, ara_toplam shows 100 and genel_toplam 120. Each key serves both as the language
    // key and as the label's object name.
    const std::pair<const char *, double> toplamlar[] = {{"toplam", alanSayisi(m_kayit, "GROSSTOTAL")},
                                                         {"indirim_toplam", alanSayisi(m_kayit, "TOTALDISCOUNTS")},
                                                         {"ara_toplam", net - kdv},
                                                         {"kdv_toplam", kdv},
                                                         {"genel_toplam", net}};
    for (const auto &[anahtar, tutar] : toplamlar) {
        // The label text is HTML, so the translated caption is escaped; a character such as < in a
        // translation would otherwise be taken as markup.
        QLabel *l = QwUI::etiket(QString::fromLatin1(anahtar),
                                 QStringLiteral("<span style='color:grey'>%1 : </span>%2")
                                     .arg(Static::getLangData(anahtar).toHtmlEscaped(), Ortak::formatMoney(tutar)));
        l->setAlignment(Qt::AlignRight);
        l->setWordWrap(false);
        kolon->addWidget(l);
        kolon->addWidget(QwUI::ayrac());
    }
    return w;
}

// Looks up the warehouse whose NR equals the number in the given record field. The text is empty
// when the field has no number, when no warehouse matches, or while the list has not been read
// yet.
QString BelgeDetayOnlinePage::depoAdi(const char *alan) const
{
    const std::optional<qint64> no = QevAlan::tamSayiMetinDahil(m_kayit, alan);
    if (!no)
        return QString();
    for (const Json &d : m_depoListesi)
        if (QevAlan::tamSayiMetinDahil(d, "NR") == *no)
            return QevAlan::duzMetin(d, "NAME");
    return QString();
}

void BelgeDetayOnlinePage::basligiCiz()
{
    QString baslik =
        m_modul == 4 ? QStringLiteral("Fiş No") : QevAlan::ilkMetin(m_kayit, {"CARIUNVAN", "CLCARD_DEFINITION"});
    if (baslik.isEmpty())
        baslik = QStringLiteral("- - -");
    m_baslik->setText(baslik);
    const auto gun = Ortak::shortDate(QevAlan::duzMetin(m_kayit, "DATE_"));
    // Without a readable date the left part is empty, and the separator and slip number are still
    // shown.
    m_altBaslik->setText((gun ? Ortak::formatDatetime(*gun) : QString()) + QStringLiteral("  |  ") +
                         QevAlan::duzMetin(m_kayit, "FICHENO"));
    depolariCiz();
}

void BelgeDetayOnlinePage::depolariCiz()
{
    // basligiCiz() calls this for every module, while the label exists only for a transfer.
    if (m_depolar)
        m_depolar->setText(depoAdi("SOURCEINDEX") + QStringLiteral("  -->  ") + depoAdi("DESTINDEX"));
}

void BelgeDetayOnlinePage::tabloyuCiz()
{
    // The heading row stays; the line rows are made anew.
    for (int i = m_tablo->count() - 1; i >= 0; --i) {
        // The loop runs backwards because takeAt() moves the later items down by one; going
        // forwards would skip the item after each one removed.
        int satir = 0, sutun = 0, yukseklik = 0, genislik = 0;
        m_tablo->getItemPosition(i, &satir, &sutun, &yukseklik, &genislik);
        if (satir == 0)
            continue;
        QLayoutItem *it = m_tablo->takeAt(i);
        // takeAt() hands over only the layout item. The widget still belongs to the table, so it
        // is deleted separately, and its child labels go with it.
        delete it->widget();
        delete it;
    }
    // Row 0 belongs to the headings, so the first line goes into row 1.
    int satir = 1;
    for (const Json &l : m_satirlar) {
        auto *urun = new QWidget;
        urun->setObjectName(QStringLiteral("urunHucresi"));
        auto *uv = new QVBoxLayout(urun);
        uv->setContentsMargins(0, 0, 0, 0);
        uv->setSpacing(0);
        uv->addWidget(QwUI::etiket(QStringLiteral("kod"), QevAlan::duzMetin(l, "CODE"), QStringLiteral("font-size:12pt;")));
        QLabel *ad = QwUI::etiket(QStringLiteral("ad"), QevAlan::ilkMetin(l, {"IS_DEFINITION", "LINEEXP"}));
        ad->setWordWrap(false);
        uv->addWidget(ad);
        m_tablo->addWidget(urun, satir, 0);
        const QString miktar = Ortak::formatMoney(alanSayisi(l, "AMOUNT")) + QStringLiteral("  ") +
                               QevAlan::ilkMetin(l, {"BIRIM_ADI", "UNIT_NAME"});
        // Prices and amounts only for those who may see prices: the amount over the
        // quantity would give the price back.
        const double fiyat = m_fiyatGor ? BelgeDetayOnlineBack::birimFiyat(l) : 0.0;
        const double tutar = m_fiyatGor ? alanSayisi(l, "LINENET") : 0.0;
        // Without the price right the two money cells show a formatted zero and are not left
        // blank, so the row still fills columns 1 to 4.
        const QString hucreler[] = {miktar, Ortak::formatMoney(fiyat), BelgeDetayOnlineBack::indirimMetni(l),
                                    Ortak::formatMoney(tutar)};
        for (int i = 0; i < 4; ++i) {
            QLabel *hucre = QwUI::etiket(QStringLiteral("hucre"), hucreler[i]);
            hucre->setWordWrap(false);
            // Column 0 holds the item widget, hence i + 1. The quantity is aligned left because
            // its unit follows it; the other three are aligned right like figures.
            m_tablo->addWidget(hucre, satir, i + 1, i == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
        ++satir;
    }
}

// Reads the texts back from the widgets, so the first entry is the heading row. A cell that is not
// a label itself is taken as a group, and its labels are joined in the order they were created.
QList<QStringList> BelgeDetayOnlinePage::tabloMetinleri() const
{
    QList<QStringList> l;
    for (int r = 0; r < m_tablo->rowCount(); ++r) {
        QStringList satir;
        for (int c = 0; c < m_tablo->columnCount(); ++c) {
            QLayoutItem *it = m_tablo->itemAtPosition(r, c);
            QWidget *w = it ? it->widget() : nullptr;
            if (auto *lbl = qobject_cast<QLabel *>(w)) {
                satir << lbl->text();
            } else if (w) {
                QStringList parca;
                for (QLabel *x : w->findChildren<QLabel *>())
                    parca << x->text();
                satir << parca.join(QLatin1Char('\n'));
            }
        }
        // A QGridLayout does not reduce its row count when items are removed, so rows left empty
        // by an earlier, longer list are passed over here.
        if (!satir.isEmpty())
            l << satir;
    }
    return l;
}

QCoro::Task<void> BelgeDetayOnlinePage::fisDetaylariGetir()
{
    // The page can be closed while the server answers. The guarded pointer turns null then, and
    // the check after the wait has to come before any member is touched.
    QPointer<BelgeDetayOnlinePage> ben(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_kayit, "LOGICALREF").value_or(0);
    auto istek = m_back->logoStokFisHareketGetir(ref, m_modul == 1);
    std::optional<std::vector<Json>> satirlar = co_await std::move(istek);
    if (!ben)
        co_return;
    // A reply without a list leaves the table empty and the record as it came.
    if (satirlar) {
        // Discount lines are never used; a transfer keeps its outgoing lines only.
        m_satirlar.clear();
        // In module 4 a line without an IOCODE is dropped just like one with a code other than 3;
        // the other modules do not look at the code.
        for (Json &s : *satirlar)
            if (BelgeDetayOnlineBack::gosterilir(s) && (m_modul != 4 || QevAlan::tamSayiMetinDahil(s, "IOCODE") == 3))
                m_satirlar.push_back(std::move(s));
        tabloyuCiz();
        // The customer's tax and address fields, for the print.
        BllCariKart cariler;
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"LOGICALREF", QevAlan::deger(m_kayit, "CLIENTREF")}};
        auto rows = cariler.getAll(a);
        // When the customer is not found, or the read fails, the record keeps what it came with
        // and the page carries on.
        if (rows && !rows->empty())
            for (const char *k : {"TAXOFFICE", "TAXNR", "TCKNO", "ADDR1", "ADDR2", "CITY", "TOWN", "EMAILADDR"})
                m_kayit[k] = QevAlan::deger(rows->front(), k);
    }
    // Emitted whether or not the reply carried a list, so a listener learns that loading ended,
    // not that there are lines. It is not emitted when the page was closed meanwhile.
    Q_EMIT yuklendi();
}

void BelgeDetayOnlinePage::depolariGetir()
{
    m_depoListesi = m_back->depoListesi();
    depolariCiz();
}

// Only code 1 counts as approved. Any other code, including the 99 that stands for a reply without
// one, leads to the error message and leaves the page open.
QCoro::Task<void> BelgeDetayOnlinePage::depoTransferiOnayla()
{
    if (m_calisiyor)
        co_return;
    m_calisiyor = true;
    QPointer<BelgeDetayOnlinePage> ben(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_kayit, "LOGICALREF").value_or(0);
    auto istek = m_back->depoTransferFisiOnayla(ref);
    const qint64 sonuc = co_await std::move(istek);
    if (!ben)
        co_return;
    // Cleared before the message is shown, so the user can try again without waiting for it to go
    // away.
    m_calisiyor = false;
    if (sonuc == 1) {
        // The value true is handed to whoever opened the page as the sign that the transfer was
        // approved.
        if (QevNavigatorState *nav = QevNavigatorState::of(this))
            nav->pop(Json(true));
        co_return;
    }
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    auto n = d->snackBar(QStringLiteral("Uyarı"), QStringLiteral("Bir hata oluştu"), 2000, 0xFFF44336u);
    co_await std::move(n);
}

QCoro::Task<void> BelgeDetayOnlinePage::yazdir()
{
    // The work is done on a copy, because the name put in below is meant for the print and must
    // not change the record that the page shows and revises.
    Json fis = m_kayit;
    const Json &unvan = QevAlan::deger(m_kayit, "CARIUNVAN");
    if (!unvan.is_null())
        fis["CLCARD_DEFINITION"] = unvan;
    YazdirArgs y;
    y.belgeTur = 1;
    y.islemTuru = m_modul;
    y.fis = std::move(fis);
    Json satirlar = Json::array();
    for (Json &l : BelgeDetayOnlineBack::yazdirmaSatirlari(m_satirlar))
        satirlar.push_back(std::move(l));
    y.fisDetaylari = std::move(satirlar);
    // The print runs on its own; its failures end it without a dialog.
    [[maybe_unused]] auto baski = m_yazici->yazdir(this, -1, std::move(y));
    co_return;
}

QCoro::Task<void> BelgeDetayOnlinePage::siparisGuncelle()
{
    // m_calisiyor is set before the first wait, so a second click arriving while the editor is
    // open ends here.
    if (m_modul != 1 || m_calisiyor)
        co_return;
    m_calisiyor = true;
    QPointer<BelgeDetayOnlinePage> ben(this);
    // The revision outlives the page if need be: it holds its own back.
    auto back = std::make_shared<BelgeDetayOnlineBack>();
    auto g = back->siparisGuncelleIslemleri(m_satirlar, m_kayit);
    const bool yeniSurum = co_await std::move(g);
    if (!ben)
        co_return;
    // An order revised once is done with on this page: a second revision would make a
    // second new version of it.
    if (yeniSurum) {
        // The busy flag is deliberately left set on this path; together with the disabled button
        // it keeps siparisGuncelle() from running again on this page. When no new version was
        // stored, the flag is cleared below and the order can be revised again.
        m_duzenle->setEnabled(false);
        co_return;
    }
    ben->m_calisiyor = false;
}
