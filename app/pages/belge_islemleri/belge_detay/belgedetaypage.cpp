/*
 * Shows one stored document and carries out what its buttons start. The constructor keeps the
 * header in m_baslik, kur() lays out the widgets once for the given mode, and belgeDetayGetir()
 * later reads the lines into m_detaylar and has ciz() put header, lines and totals on screen. The
 * actions are coroutines which the click handlers start and do not wait for, so code that touches
 * the page after a co_await first checks a QPointer to it. Editing and renumbering read the stored
 * row again, because m_baslik may be older than the database.
 */
#include "belgedetaypage.h"

#include "business/bllbelgenumarasi.h"
#include "business/bllcarikart.h"
#include "business/bllsiparisbaslik.h"
#include "business/bllsiparisdetay.h"
#include "business/bllyazici.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_clcard.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesiback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtable.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// The line fields the table shows, in its column order (the barcode unformatted).
const QStringList &tabloAnahtarlari()
{
    // Positions matter here: kur() lists the headings in this same order, so a key added or moved
    // needs its heading added or moved too. tabloSatirlari() also takes the fields to copy from
    // this list.
    static const QStringList k{QStringLiteral("STOCK_CODE"),    QStringLiteral("STOCK_NAME"),     QStringLiteral("AMOUNT"),
                               QStringLiteral("UNITLINE_NAME"), QStringLiteral("!UNIT_BARCODE!"), QStringLiteral("PRICE"),
                               QStringLiteral("VAT")};
    return k;
}

// The button is made without a parent; it gets one when the row layout holding it is added to the
// page's column.
QPushButton *genisButon(const QString &ad, const QString &metin, const QColor &renk, const QString &ikon,
                        bool ikonSonda = false)
{
    // An empty icon name gives an empty QIcon, which leaves the text alone on the button.
    auto *b = new QPushButton(ikon.isEmpty() ? QIcon() : QwEkranIkonu::ikon(ikon, Qt::white), metin);
    b->setObjectName(ad);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    // Turning the direction of this one button puts its icon after the text without affecting the
    // rest of the row.
    if (ikonSonda)
        b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;"
                                    "font-weight:600;padding:6px 12px;}")
                         .arg(renk.name()));
    return b;
}

// A field without a usable number counts as 0.0, so a total that the header lacks is drawn as
// zero.
double sayi(const Json &m, const char *ad) { return QevAlan::ondalikMetinDahil(m, ad).value_or(0.0); }

} // namespace

// Tolerates an incomplete map: without "mod" the page opens in mode 0, and a "belge" that is no
// object is passed on as nothing, which makes the constructor use its placeholder header. The page
// has no parent yet, so the caller has to take it over.
BelgeDetayPage *BelgeDetayPage::argumanlardan(const Json &a)
{
    const int mod = int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(0));
    const Json &belge = QevAlan::deger(a, "belge");
    return new BelgeDetayPage(mod, belge.is_object() ? std::optional<Json>(belge) : std::nullopt);
}

BelgeDetayPage::BelgeDetayPage(int mod, std::optional<Json> belge, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_yazici(std::make_unique<BllYazici>())
{
    setObjectName(QStringLiteral("BelgeDetayPage"));
    if (belge && belge->is_object()) {
        m_baslik = *belge;
    } else {
        // The placeholder gives kur() and ciz() a header to read before a receipt is known. The
        // flag keeps belgeDetayGetir() from reading lines for -1 and belgeYazdir() from printing;
        // in mode 1 it turns true again once a receipt is found.
        m_baslik = Json{{"PK_ID", -1}, {"FICHENO", ""}, {"ISLEM_TUR_ADI", "Perakende"}};
        m_baslikVar = false;
    }
    // Must be known before kur(), which creates the totals area only with this right. ciz() hands
    // the same flag to tabloSatirlari().
    m_fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
    kur();
    // The lines come on the next turn of the event loop: the page is shown first, so a
    // long document does not hold the push and the first drawing together.
    QTimer::singleShot(0, this, [this] { [[maybe_unused]] auto y = belgeDetayGetir(); });
}

// Defined here and not in the header, where BllYazici is only declared: unique_ptr needs the
// complete type to delete it.
BelgeDetayPage::~BelgeDetayPage() = default;

// Creates the widgets once; the changing texts, rows and totals are left to ciz(). The number row
// and the edit and delete buttons belong to mode 0, so m_numara, m_numaraGetir, m_numaraKaydet,
// m_duzenle and m_sil stay null in mode 1, and all but m_numara can be null in mode 0 as well.
void BelgeDetayPage::kur()
{
    QVBoxLayout *kolon = QwUI::beyazSayfa(this);
    QLabel *baslik = nullptr;
    QWidget *bar = QwUI::sayfaBasligi(this, Static::getLangData("belge_detay"), &baslik);
    m_cariAdi = new QLabel(bar);
    m_cariAdi->setObjectName(QStringLiteral("cariAdi"));
    m_cariAdi->setStyleSheet(QStringLiteral("color:white;font-size:11px;font-weight:300;"));
    // The print button is created inside this branch, so m_yazdir stays null if the bar's layout
    // is not horizontal.
    if (auto *h = qobject_cast<QHBoxLayout *>(bar->layout())) {
        // The customer's name under the title.
        if (const int yer = baslik ? h->indexOf(baslik) : -1; yer >= 0) {
            auto *ikiSatir = new QVBoxLayout;
            ikiSatir->setSpacing(0);
            // Taking the label out of the layout does not delete it. Its index was read
            // beforehand, so the two-line column lands exactly where the title stood.
            h->removeWidget(baslik);
            ikiSatir->addWidget(baslik);
            ikiSatir->addWidget(m_cariAdi);
            h->insertLayout(yer, ikiSatir, 1);
        } else {
            h->addWidget(m_cariAdi);
        }
        m_yazdir = QwUI::ikonDugmesi(QStringLiteral("yazdirButonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("receipt"), Qt::white), QStringLiteral("Yazdır"));
        // A QCoro task starts running at once and goes on after its Task object is gone, so the
        // handlers here can drop the result.
        connect(m_yazdir, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto y = belgeYazdir(); });
        // Without a printer installed nothing is offered.
        m_yazdir->setVisible(BllYazici::yazdirabilir());
        h->addWidget(m_yazdir);
    }
    kolon->addWidget(bar);

    auto *govde = new QWidget;
    auto *v = new QVBoxLayout(govde);
    v->setContentsMargins(8, 8, 8, 8);

    if (m_mod == 0) {
        auto *satir = new QHBoxLayout;
        m_numara = new QLineEdit(govde);
        m_numara->setObjectName(QStringLiteral("belgeNumarasi"));
        m_numara->setPlaceholderText(Static::getLangData("belge_numarasi"));
        // The limit also holds for setText(): a fetched number longer than 16 characters is cut
        // just like a typed one.
        m_numara->setMaxLength(16);
        m_numara->setAlignment(Qt::AlignCenter);
        // This only chooses the layout of an on-screen keyboard; it does not check the text, so
        // other characters can still arrive from a hardware keyboard.
        m_numara->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_numara->setText(QevAlan::duzMetin(m_baslik, "FICHENO"));
        // Only the value 1 counts as sent. A header without IS_SYNC gives an empty optional, which
        // is not equal to 1, so its number stays editable.
        const bool gonderilmis = QevAlan::tamSayiMetinDahil(m_baslik, "IS_SYNC") == 1;
        m_numara->setEnabled(!gonderilmis);
        satir->addWidget(m_numara, 1);
        if (!gonderilmis) {
            m_numaraGetir = QwUI::ikonDugmesi(QStringLiteral("numaraGetir"),
                                              QwEkranIkonu::ikon(QStringLiteral("sync"), QColor(0xFF, 0x98, 0x00)),
                                              QString::fromUtf8("Yeni numara al"));
            connect(m_numaraGetir, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto n = fisNumarasiGetir(); });
            satir->addWidget(m_numaraGetir);
            m_numaraKaydet = QwUI::ikonDugmesi(QStringLiteral("numaraKaydet"),
                                               QwEkranIkonu::ikon(QStringLiteral("check_circle"), QwTema::anaRenk()),
                                               QString::fromUtf8("Numarayı kaydet"));
            connect(m_numaraKaydet, &QToolButton::clicked, this,
                    [this] { [[maybe_unused]] auto n = fisNumarasiDuzenle(); });
            satir->addWidget(m_numaraKaydet);
        }
        v->addLayout(satir);
    } else {
        auto *satir = new QHBoxLayout;
        QPushButton *onceki = genisButon(QStringLiteral("onceki"), Static::getLangData("onceki"), QColor(0xFF, 0x98, 0x00),
                                         QString());
        // The direction is relative to the PK_ID of the receipt now shown: "<" asks for the
        // nearest smaller id, ">" for the nearest larger one.
        connect(onceki, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto o = oncekiSonrakiBelge("<"); });
        QPushButton *sonraki = genisButon(QStringLiteral("sonraki"), Static::getLangData("sonraki"), QwTema::anaRenk(),
                                          QString(), true);
        connect(sonraki, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto o = oncekiSonrakiBelge(">"); });
        satir->addWidget(onceki, 1);
        satir->addWidget(sonraki, 1);
        v->addLayout(satir);
    }

    v->addWidget(QwUI::ayrac());
    auto *bolum = new QLabel(Static::getLangData("detaylar"));
    bolum->setObjectName(QStringLiteral("detaylarBasligi"));
    bolum->setStyleSheet(QStringLiteral("font-weight:600;"));
    v->addWidget(bolum);

    QwTable::Secenekler ts;
    for (const char *k : {"kodu", "malzeme_hizmet", "miktar", "birim", "barkod", "birim_fiyat", "kdv"})
        ts.titles << Static::getLangData(k);
    ts.keys = tabloAnahtarlari();
    // An empty list lets the table be drawn before the lines are read; ciz() puts a new list in
    // its place.
    ts.rows = std::make_shared<std::vector<Json>>();
    m_tablo = new QwTable(ts);
    m_tablo->setObjectName(QStringLiteral("satirTablosu"));
    v->addWidget(m_tablo, 1);

    auto *kalin = new QFrame;
    kalin->setFixedHeight(2);
    kalin->setStyleSheet(QStringLiteral("background:%1;").arg(QwTema::anaRenk().name()));
    v->addWidget(kalin);

    if (m_mod == 0) {
        auto *satir = new QHBoxLayout;
        // Without this right the button is not created at all, so m_duzenle must be checked for
        // null before use.
        if (Yetki::hakVar("BELGE_YETKI", "LOCALDEKI_BELGEYI_DUZELTEBILSIN")) {
            m_duzenle = genisButon(QStringLiteral("duzenle"), Static::getLangData("duzenle"), QColor(0x00, 0xC8, 0x53),
                                   QStringLiteral("settings"));
            connect(m_duzenle, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto d = fisKalemDuzenle(); });
            satir->addWidget(m_duzenle, 1);
        }
        // Deleting is offered unless the setting reads as false; a missing or unreadable value
        // leaves the button in place.
        const Json &silme = QevAlan::sistemAyari("LOGO_GITMEYEN_BELGELERI_SILME");
        if (QevAlan::bayrakMetinDahil(silme).value_or(true)) {
            m_sil = genisButon(QStringLiteral("sil"), Static::getLangData("sil"), QColor(0xE9, 0x1E, 0x63),
                               QStringLiteral("delete_sweep"));
            connect(m_sil, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto s = belgeSil(); });
            satir->addWidget(m_sil, 1);
        }
        v->addLayout(satir);
    }

    // Without the price right m_toplamlar stays null, and ciz() takes that as the sign to stop
    // before it writes an amount.
    if (m_fiyatGor) {
        m_toplamlar = new QWidget;
        m_toplamlar->setObjectName(QStringLiteral("toplamlar"));
        m_toplamKolonu = new QVBoxLayout(m_toplamlar);
        m_toplamKolonu->setAlignment(Qt::AlignRight);
        v->addWidget(m_toplamlar);
    }
    kolon->addWidget(govde, 1);

    auto *alt = new QWidget;
    alt->setStyleSheet(QStringLiteral("background:%1;").arg(QwTema::anaRenk().name()));
    auto *ah = new QHBoxLayout(alt);
    m_alt = new QLabel;
    m_alt->setObjectName(QStringLiteral("islemTuru"));
    m_alt->setStyleSheet(QStringLiteral("color:white;"));
    ah->addWidget(m_alt, 1);
    auto *sayi = new QLabel;
    // ciz() finds this label again by its object name, so the name has to be the same in both
    // places.
    sayi->setObjectName(QStringLiteral("satirSayisi"));
    sayi->setStyleSheet(QStringLiteral("color:white;"));
    ah->addWidget(sayi);
    kolon->addWidget(alt);
}

std::vector<Json> BelgeDetayPage::tabloSatirlari(const LINE_DETAILS &d, bool fiyatGor)
{
    // Only the shown fields are copied: a line has over two hundred.
    const RecordSchema &sema = M_ORDER_LINE::schema();
    std::vector<std::pair<std::string, int>> alanlar;
    for (const QString &k : tabloAnahtarlari()) {
        std::string ad = toStd(QwTable::alanAdi(k));
        // The position of each field is looked up once, ahead of the loop over the lines: with 300
        // lines that is 7 searches by name and not 2100. A negative position marks a key the
        // schema does not have, and the row is then built without it.
        const int i = sema.fieldIndex(ad);
        alanlar.emplace_back(std::move(ad), i);
    }
    std::vector<Json> rows;
    rows.reserve(d.DETAYLAR.size());
    for (const M_ORDER_LINE &l : d.DETAYLAR) {
        Json j = Json::object();
        for (const auto &[ad, i] : alanlar)
            if (i >= 0)
                j[ad] = l.at(size_t(i));
        // Has to come after the copying, which would otherwise put the real price back into the
        // row.
        if (!fiyatGor)
            j["PRICE"] = 0.0;
        rows.push_back(std::move(j));
    }
    return rows;
}

// Draws whatever m_baslik and m_detaylar hold at the moment and reads nothing itself. It runs
// after every load, so each part must replace what the previous run left.
void BelgeDetayPage::ciz()
{
    m_cariAdi->setText(BelgeListesiBack::cariAdi(m_baslik));
    m_tablo->setRows(std::make_shared<std::vector<Json>>(tabloSatirlari(m_detaylar, m_fiyatGor)));
    m_alt->setText(QevAlan::duzMetin(m_baslik, "ISLEM_TUR_ADI"));
    if (auto *sayi = findChild<QLabel *>(QStringLiteral("satirSayisi")))
        sayi->setText(QString::number(m_detaylar.DETAYLAR.size()));
    if (!m_toplamlar)
        return;
    // takeAt() only hands over the layout item and leaves its label alive, so both are deleted.
    // Without this, each step to another receipt would add a second block of totals below the
    // first.
    while (QLayoutItem *it = m_toplamKolonu->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    auto *baslik = new QLabel(Static::getLangData("toplamlar"));
    baslik->setStyleSheet(QStringLiteral("font-weight:600;"));
    baslik->setAlignment(Qt::AlignRight);
    m_toplamKolonu->addWidget(baslik);
    // The net total includes the VAT, so the subtotal is their difference: with NETTOTAL 118 and
    // TOTALVAT 18 the rows show 100 as subtotal, 18 as VAT and 118 as grand total.
    const double net = sayi(m_baslik, "NETTOTAL");
    const double kdv = sayi(m_baslik, "TOTALVAT");
    const std::pair<const char *, double> satirlar[] = {{"toplam", sayi(m_baslik, "GROSSTOTAL")},
                                                        {"indirim_toplam", sayi(m_baslik, "TOTALDISCOUNTS")},
                                                        {"ara_toplam", net - kdv},
                                                        {"kdv_toplam", kdv},
                                                        {"genel_toplam", net}};
    for (const auto &[anahtar, tutar] : satirlar) {
        // The label text is markup, so the translated heading is escaped; a "<" or "&" in it would
        // otherwise be read as part of the HTML.
        auto *l = new QLabel(QStringLiteral("<span style='color:grey'>%1 : </span>%2")
                                 .arg(Static::getLangData(anahtar).toHtmlEscaped(), Ortak::formatMoney(tutar)));
        // The heading's key doubles as object name, which makes each amount findable on its own.
        l->setObjectName(QString::fromLatin1(anahtar));
        l->setAlignment(Qt::AlignRight);
        m_toplamKolonu->addWidget(l);
        m_toplamKolonu->addWidget(QwUI::ayrac());
    }
}

std::optional<Json> BelgeDetayPage::belgeIDGetir(std::optional<qint64> fisID, const QString &op)
{
    // Retail receipts are invoices (module 2) of code 7 or 2; purchase orders carry code 2
    // too and are no receipts. Only the integer id and one of the two operators enter
    // the statement.
    std::string kosul = "M_TYPE = 2 AND (TRCODE = 7 OR TRCODE = 2)";
    DbParams p;
    // This order gives the newest receipt when no id is passed or the operator is neither of the
    // two.
    std::string sira = " ORDER BY PK_ID DESC LIMIT 1";
    if (fisID && (op == QLatin1String("<") || op == QLatin1String(">"))) {
        // The order must fit the direction for LIMIT 1 to pick the neighbour. Among ids 40, 45,
        // 50, 60 and 70, going back from 50 sorts downwards and gives 45; going forward sorts
        // upwards and gives 60, where the downward order would jump to 70.
        kosul += op == QLatin1String("<") ? " AND PK_ID < ?" : " AND PK_ID > ?";
        p.push_back(*fisID);
        if (op == QLatin1String(">"))
            sira = " ORDER BY PK_ID ASC LIMIT 1";
    }
    auto rows = BllViewSiparisBaslik().getAllWithSpecificQuery(kosul + sira, p, false);
    // A failed read is answered like an empty one, so the caller stays on the receipt it has in
    // both cases.
    if (!rows || rows->empty())
        return std::nullopt;
    return (*rows)[0];
}

QCoro::Task<void> BelgeDetayPage::belgeDetayGetir(std::optional<qint64> fisID, QString op)
{
    QPointer<BelgeDetayPage> ben(this);
    if (m_mod == 1) {
        // At either end of the walk nothing is found and m_baslik keeps the shown receipt, whose
        // lines are then simply read again.
        if (std::optional<Json> bulunan = belgeIDGetir(fisID, op)) {
            m_baslik = std::move(*bulunan);
            m_baslikVar = true;
        }
    }
    if (!m_baslikVar) {
        // No receipt at all: nothing to read (the pseudo header -1 holds the working lines
        // of every customer's document in the making).
        m_detaylar = LINE_DETAILS();
        ciz();
        co_return;
    }
    // The id is converted to an integer before it joins the text, so the condition can hold
    // nothing but a number, for example "ORDFICHEREF = 42".
    const std::string kosul = "ORDFICHEREF = " + std::to_string(QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID").value_or(-1));
    BllSiparisDetay detay;
    auto sonuc = co_await detay.detayListele(kosul, m_mod == 1 ? 7 : 8);
    // The page may have been closed while the lines were read; from here on its members may only
    // be used if it still exists.
    if (!ben)
        co_return;
    if (sonuc)
        m_detaylar = std::move(*sonuc);
    else
        qWarning().noquote() << "Belge satırları okunamadı:" << sonuc.error();
    ciz();
}

// The operator is taken by value because a coroutine keeps its parameters across the wait, while a
// reference could outlive the caller's string.
QCoro::Task<void> BelgeDetayPage::oncekiSonrakiBelge(QString op)
{
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID");
    co_await belgeDetayGetir(ref, op);
}

std::optional<Json> BelgeDetayPage::cariSatiri() const
{
    const Json &ref = QevAlan::deger(m_baslik, "CLIENTREF");
    // A header without a customer ends here, before a null reference could become the search
    // value.
    if (ref.is_null())
        return std::nullopt;
    auto rows = BllCariKart().getAll({.entity = Json{{"LOGICALREF", ref}}});
    if (!rows || rows->empty())
        return std::nullopt;
    return (*rows)[0];
}

bool BelgeDetayPage::kayitliGonderilmis() const
{
    const qint64 pk = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID").value_or(-1);
    auto rows = BllSiparisBaslik().getAll({.entity = Json{{"PK_ID", pk}}});
    // When the stored row cannot be read or is gone, the state in the page's own header decides.
    if (!rows || rows->empty())
        return QevAlan::tamSayiMetinDahil(m_baslik, "IS_SYNC") == 1;
    return QevAlan::tamSayiMetinDahil((*rows)[0], "IS_SYNC") == 1;
}

QCoro::Task<void> BelgeDetayPage::belgeYazdir()
{
    if (!m_baslikVar)
        co_return;
    const std::optional<Json> cari = cariSatiri();
    if (!cari)
        co_return;
    const RecordRead<M_CLCARD> kart = M_CLCARD::fromJson(*cari);
    YazdirArgs y;
    qint64 id = -1;
    // The two modes feed the printer differently. A retail receipt is passed with its numbers and
    // the lines already loaded here, while the id stays -1; a mode 0 document is passed by its id,
    // with its type and the earlier balance.
    if (m_mod == 1) {
        y.perakende = true;
        y.fis = Json{{"FICHENO", toStd(QevAlan::duzMetin(m_baslik, "FICHENO"))},
                     {"DOCODE", toStd(QevAlan::duzMetin(m_baslik, "DOCODE"))}};
        Json satirlar = Json::array();
        for (const M_ORDER_LINE &l : m_detaylar.DETAYLAR)
            satirlar.push_back(l.toJson());
        y.fisDetaylari = std::move(satirlar);
        // The card is an extra here: if it cannot be converted, the receipt is still printed
        // without it.
        if (kart)
            y.onTanimliCari = *kart;
    } else {
        id = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID").value_or(-1);
        y.belgeTur = 1;
        y.islemTuru = int(QevAlan::tamSayiMetinDahil(m_baslik, "M_TYPE").value_or(1));
        // The balance before this document: the card's debit less its credit, less the document's
        // own net total. With debit 1500, credit 400 and a net total of 300 that is 800.
        y.eskiBakiye = sayi(*cari, "DEBIT") - sayi(*cari, "CREDIT") - sayi(m_baslik, "NETTOTAL");
    }
    // The print runs on its own; its failures end it without a dialog.
    [[maybe_unused]] auto baski = m_yazici->yazdir(this, id, std::move(y));
    // m_yazici is a member because the print may still be running at this point; a printer object
    // local to this coroutine would be destroyed now.
    co_return;
}

QCoro::Task<void> BelgeDetayPage::fisKalemDuzenle()
{
    QPointer<BelgeDetayPage> ben(this);
    // Asks the stored state and not m_baslik, since the document may have been sent while this
    // page was open.
    if (kayitliGonderilmis()) {
        std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
        co_await d->snackBar(Static::getLangData("uyari"), Static::getLangData("senkronize_edilmis_belge_duzenlenemez"),
                             3000);
        co_return;
    }
    const std::optional<Json> cari = cariSatiri();
    if (!cari)
        co_return;
    const RecordRead<M_CLCARD> kart = M_CLCARD::fromJson(*cari);
    // Unlike printing, editing cannot go on without a readable card, because the editor is built
    // from it.
    if (!kart)
        co_return;
    const int tur = int(QevAlan::tamSayiMetinDahil(m_baslik, "M_TYPE").value_or(1));
    const std::optional<qint64> pk = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID");
    auto *editor = new FaturaFisIslemleriPage(*kart, tur, 1, pk);
    co_await Ortak::navPush(this, editor);
    // The editor may have changed the lines, so they are read again, provided this page outlived
    // it.
    if (ben)
        co_await ben->belgeDetayGetir();
}

QCoro::Task<void> BelgeDetayPage::belgeSil()
{
    QPointer<BelgeDetayPage> ben(this);
    std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    const bool evet = co_await d->showAlert(this, Static::getLangData("uyari"), Static::getLangData("kayit_silinecek"), true);
    // The check for the page comes first: if it was closed under the question, nothing is deleted
    // even when the answer was yes.
    if (!ben || !evet)
        co_return;
    const qint64 pk = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID").value_or(-1);
    const DbStatus s = BllSiparisBaslik().siparisVeDetaylariSil(pk);
    if (!s) {
        // After a failure the page stays open, so the user still sees the document and can try
        // again.
        co_await d->islemdeHataOlustu();
        co_return;
    }
    // Not awaited, so closing the page does not wait for the message.
    [[maybe_unused]] auto bilgi =
        d->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000);
    // The page can be shown in a modal route or on a navigator; the modal one is tried first, and
    // only one of them is closed.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(Json());
    else if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop(Json());
}

// Only fills the number field. Nothing is stored until fisNumarasiDuzenle() runs, so a fetched
// number can still be changed or dropped.
QCoro::Task<void> BelgeDetayPage::fisNumarasiGetir()
{
    QPointer<BelgeDetayPage> ben(this);
    const int tur = int(QevAlan::tamSayiMetinDahil(m_baslik, "M_TYPE").value_or(1));
    const int kod = int(QevAlan::tamSayiMetinDahil(m_baslik, "TRCODE").value_or(0));
    const int eFatura = int(QevAlan::tamSayiMetinDahil(m_baslik, "ACCEPTEINV").value_or(1));
    BllBelgeNumarasi numaralar;
    const QString no = co_await numaralar.belgeNumarasiGetir(tur, kod, eFatura);
    // An empty answer leaves the number that is already in the field.
    if (ben && !no.isEmpty())
        ben->m_numara->setText(no);
}

QCoro::Task<void> BelgeDetayPage::fisNumarasiDuzenle()
{
    QPointer<BelgeDetayPage> ben(this);
    std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    const bool evet = co_await d->showAlert(this, Static::getLangData("uyari"),
                                            Static::getLangData("belge_duzenlenecektir_devam_etmek_istiyor_musunuz"), true);
    if (!ben || !evet)
        co_return;
    const qint64 pk = QevAlan::tamSayiMetinDahil(m_baslik, "PK_ID").value_or(-1);
    BllSiparisBaslik basliklar;
    // The whole stored row is read and not built from m_baslik, so that writing it back changes
    // only the two fields set below and keeps everything else as the database has it.
    auto rows = basliklar.getAll({.entity = Json{{"PK_ID", pk}}});
    if (!rows || rows->empty()) {
        co_await d->islemdeHataOlustu();
        co_return;
    }
    // A document the upload sent meanwhile keeps its state: it is not sent twice.
    if (QevAlan::tamSayiMetinDahil((*rows)[0], "IS_SYNC") == 1) {
        co_await d->snackBar(Static::getLangData("uyari"), Static::getLangData("senkronize_edilmis_belge_duzenlenemez"),
                             3000);
        co_return;
    }
    Json satir = (*rows)[0];
    // State 0 puts the document back among those waiting for upload, so that it goes out with its
    // new number.
    satir["IS_SYNC"] = 0;
    // Read after the confirmation, so it is the text the field holds at that moment.
    satir["FICHENO"] = toStd(m_numara->text());
    const auto yazildi = basliklar.insertOrUpdate(satir);
    if (!yazildi) {
        co_await d->islemdeHataOlustu();
        co_return;
    }
    co_await d->snackBar(Static::getLangData("bilgi"), Static::getLangData("belge_basariyla_guncellendi"), 3000);
}
