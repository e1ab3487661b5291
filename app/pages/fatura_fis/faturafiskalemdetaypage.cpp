/*
 * Edits one document line in a form and closes with the changed line as a map; storing it is left
 * to whoever opened the page. The line lives in m_satir: kur builds the controls once, their
 * handlers write what is entered into m_satir, and ciz copies m_satir back into the controls.
 * While ciz runs, m_ciziliyor is set so that its own writes are not taken for user input. Number
 * texts that cannot be accepted are kept by column in m_sayiHatalari, and onayla refuses to close
 * while any remain. The price calculator, the price lists and the date picker are coroutines that
 * wait for a dialog and then change m_satir.
 */
#include "faturafiskalemdetaypage.h"

#include "birimfiyathesappage.h"
#include "business/blldovizcins.h"
#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevaritmetik.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsekmesirasi.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_currency_type.h"
#include "satirpenceresi.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The page table name of the price list picker. kur looks it up to decide whether the price list
// buttons are made, and digerFiyatlar opens the page by it, so both must use the same name.
const QString kFiyatSecici = QStringLiteral("StokLocalFiyatlar");
// Indexed like m_iskontoMetni: entry i is the column that discount field i+1 reads and writes.
const char *const kIskontolar[6] = {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"};

// A button with an icon shows the icon alone, so its tooltip also becomes the accessible name;
// without a tooltip the text serves. The button has no parent until a layout or an input field
// takes it.
QToolButton *dugme(const QString &ad, const QString &metin, const QIcon &ikon = QIcon(), const QString &ipucu = {})
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    b->setText(metin);
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu.isEmpty() ? metin : ipucu);
    if (!ikon.isNull())
        b->setIcon(ikon);
    b->setToolButtonStyle(ikon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    b->setMinimumSize(40, 40);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A plain container for one row of controls; the object name lets the row be found from outside.
QWidget *satirKutusu(const QString &ad)
{
    auto *w = new QWidget;
    w->setObjectName(ad);
    return w;
}
} // namespace

// m_haklar and m_rezerve must be set before kur, which reads both while it decides what to build;
// ciz then fills the controls. Movement types that are not an array become an empty one, and kur
// then leaves the movement type box out.
FaturaFisKalemDetayPage::FaturaFisKalemDetayPage(const M_ORDER_LINE &satir, int belgeTuru, bool iade,
                                                 const QString &satirIsareti, const Json &hareketTurleri,
                                                 int hareketTuru, std::optional<M_CLCARD> cari, QWidget *parent)
    : QWidget(parent), m_satir(satir), m_belgeTuru(belgeTuru), m_iade(iade), m_satirIsareti(satirIsareti),
      m_hareketTurleri(hareketTurleri.is_array() ? hareketTurleri : Json::array()), m_hareketTuru(hareketTuru),
      m_cari(std::move(cari)), m_rezerveTarihi(QevDateTime::now()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("FaturaFisKalemDetayPage"));
    // Tab walks the fields in the order they are read.
    QwSekmeSirasi::uygula(this);
    m_haklar = Yetki::belgeYetkiAyarlari(belgeTuru);
    // A line without DORESERVE compares unequal to 1 and so starts as not reserved.
    m_rezerve = m_satir.getInt("DORESERVE") == 1;
    kur();
    ciz();
}

FaturaFisKalemDetayPage::~FaturaFisKalemDetayPage() = default;

// Builds the page from the page table's map. Only an unreadable line makes it fail, with a warning
// and null; the other values fall back to document kind 1, no return and movement type -1. The
// page comes back without a parent, so the caller has to place or delete it.
FaturaFisKalemDetayPage *FaturaFisKalemDetayPage::argumanlardan(const Json &a)
{
    auto satir = M_ORDER_LINE::fromJson(QevAlan::deger(a, "satir"));
    if (!satir) {
        qWarning().noquote() << "Satır detayı açılamadı:" << satir.error();
        return nullptr;
    }
    return new FaturaFisKalemDetayPage(*satir, int(QevAlan::tamSayi(a, "belgeTuru").value_or(1)),
                                       QevAlan::bayrak(a, "iade").value_or(false),
                                       QevAlan::duzMetin(a, "satirIsareti"), QevAlan::deger(a, "hareketTurleri"),
                                       int(QevAlan::tamSayi(a, "hareketTuru").value_or(-1)),
                                       SatirPenceresi::cari(QevAlan::deger(a, "cari")));
}

// Makes a labelled input whose change handler is silent while ciz writes the texts. The submit
// handler is passed on unguarded.
QwInputField *FaturaFisKalemDetayPage::alan(const QString &ad, const QString &etiket, QwTextController *tutucu,
                                            bool etkin, std::function<void(const QString &)> degisti,
                                            std::function<void(const QString &)> gonder)
{
    QwInputField::Secenekler s;
    s.labeltext = etiket;
    s.controller = tutucu;
    s.enabled = etkin;
    s.onChange = [this, degisti = std::move(degisti)](const QString &t) {
        if (!m_ciziliyor && degisti)
            degisti(t);
    };
    s.onSubmit = std::move(gonder);
    auto *a = new QwInputField(s);
    a->setObjectName(ad);
    return a;
}

// The change handler of the quantity, discount and VAT fields; the price has its own in kur
// because a lower price may have to become a discount. It does not redraw, so the text is not
// rewritten while the user is still typing.
void FaturaFisKalemDetayPage::sayiAlaniDegisti(const char *sutun, const QString &metin)
{
    // An emptied field leaves its column as it was; so does a text that is no number,
    // which then keeps the line from being confirmed.
    if (metin.isEmpty()) {
        // Typing "abc" and then clearing the field must also drop the error of "abc", or onayla
        // would go on refusing a line whose column was never changed.
        m_sayiHatalari.erase(sutun);
        return;
    }
    if (const std::optional<double> deger = girilenDeger(sutun, metin))
        m_satir.set(sutun, SatirPenceresi::sonlu(*deger));
}

// Reads a typed number for a column and keeps m_sayiHatalari in step: a valid text removes the
// column's error, any other records the message that onayla shows. The value is only returned, so
// the caller decides how it enters m_satir.
std::optional<double> FaturaFisKalemDetayPage::girilenDeger(const char *sutun, const QString &metin)
{
    // Wrapped as a string_view so that the comparisons below look at the characters and not at the
    // pointers.
    const std::string_view ad(sutun);
    Ortak::GirilenSayiKurali kural;
    kural.alanAdi = ad == "AMOUNT"  ? Static::getLangData("miktar")
                    : ad == "PRICE" ? Static::getLangData("fiyat")
                    : ad == "VAT"   ? QStringLiteral("KDV")
                                    : QStringLiteral("İskonto");
    // A price, a discount or a VAT rate may be 0; a quantity may not.
    kural.sifirOlabilir = ad != "AMOUNT";
    // A plain arithmetic text ("2*3,5") computes; its result is held to the same range.
    const Ortak::GirilenSayi sayi = QevAritmetik::girilenSayiVeyaIslem(metin, kural);
    if (sayi.deger) {
        m_sayiHatalari.erase(sutun);
        return sayi.deger;
    }
    m_sayiHatalari[sutun] = sayi.hata;
    return std::nullopt;
}

// Builds the form once, from top to bottom. Which controls exist depends on the document kind, the
// user's rights and the line's sign; the ones left out keep a null pointer, which ciz tests before
// use. A control made optional here needs the same test there.
void FaturaFisKalemDetayPage::kur()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(360);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);

    const bool tup = m_satirIsareti == QLatin1String("TUP");
    const bool isaretsiz = m_satirIsareti.isEmpty();
    const bool fiyatDegistir = QevAlan::bayrak(m_haklar, "BIRIM_FIYAT_DEGISTIR").value_or(false);
    // SITEID 1 marks a promotion line, the value promosyonEkle sets. Its discounts and VAT rate
    // are locked below.
    const bool promosyonSatiri = m_satir.getInt("SITEID") == 1;
    // Without the picker in the page table its buttons are not made at all.
    const bool fiyatSecici = QwSayfaTablosu::kurucular().count(kFiyatSecici) > 0;

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
    onay->setFocusPolicy(Qt::StrongFocus);
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    QWidget *bar = SatirPenceresi::baslikCubugu(this, m_satir.getQString("STOCK_NAME").left(16), onay);
    m_baslik = bar->findChild<QLabel *>(QStringLiteral("baslik"));
    dis->addWidget(bar);

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *liste = new QVBoxLayout(icerik);
    liste->setContentsMargins(16, 12, 16, 16);
    liste->setSpacing(10);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    // Movement type of a cylinder line.
    if (tup && !m_hareketTurleri.empty()) {
        // Created without a change handler; hareketTuruKur installs it, along with the right that
        // makes the box active.
        m_hareketTuruSecimi = new QwSelectBox(QStringLiteral("Hareket Türü"), m_hareketTurleri, m_hareketTuru,
                                              QStringLiteral("ID"), QStringLiteral("ADI"), {});
        m_hareketTuruSecimi->setObjectName(QStringLiteral("hareketTuru"));
        hareketTuruKur();
        liste->addWidget(m_hareketTuruSecimi);
    }

    // Quantity.
    {
        auto *satir = satirKutusu(QStringLiteral("miktarSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        QToolButton *eksi = dugme(QStringLiteral("eksiButonu"), QStringLiteral("−"), QIcon(), QString::fromUtf8("Miktarı azalt"));
        // The handler cannot await, so the task is dropped. A QCoro task starts at once and runs
        // on to its end without its Task object.
        connect(eksi, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = miktarArttirAzalt(-1); });
        h->addWidget(eksi);
        m_miktarMetni = new QwTextController(QString(), this);
        QwInputField::Secenekler s;
        s.hintText = Static::getLangData("miktar");
        s.controller = m_miktarMetni;
        // Typing is closed for cylinder and tracked lines, but the minus and plus buttons stay
        // enabled: miktarArttirAzalt does the refusing and tells the user why when the line is
        // tracked.
        s.enabled = !tup && m_satir.getInt("TRACK_TYPE").value_or(0) < 1;
        s.textAlign = Qt::AlignCenter;
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        QFont buyuk = font();
        buyuk.setPixelSize(24);
        s.style.font = buyuk;
        s.onChange = [this](const QString &t) {
            if (!m_ciziliyor)
                sayiAlaniDegisti("AMOUNT", t);
        };
        // Enter redraws after storing, so an arithmetic text gives way to its result: "2*3,5" is
        // stored as 7 and the field then shows 7.
        s.onSubmit = [this](const QString &t) {
            if (const std::optional<double> deger = girilenDeger("AMOUNT", t))
                m_satir.set("AMOUNT", SatirPenceresi::sonlu(*deger));
            ciz();
        };
        m_miktar = new QwInputField(s);
        m_miktar->setObjectName(QStringLiteral("miktar"));
        h->addWidget(m_miktar, 1);
        QToolButton *arti = dugme(QStringLiteral("artiButonu"), QStringLiteral("+"), QIcon(), QString::fromUtf8("Miktarı artır"));
        connect(arti, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = miktarArttirAzalt(1); });
        h->addWidget(arti);
        liste->addWidget(satir);
    }

    // Price: money amounts are shown only with the right to see them.
    if (SatirPenceresi::izinVar("BELGE_YETKI", "BELGE_FIYAT_GOR")) {
        auto *satir = satirKutusu(QStringLiteral("fiyatSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        if (!fiyatDegistir && fiyatSecici) {
            // The field is read-only: the price lists stay reachable from here.
            QToolButton *ikinci = dugme(QStringLiteral("digerFiyatlarButonu2"), QString(),
                                        QwEkranIkonu::ikon(QStringLiteral("money"), ana), QString::fromUtf8("Diğer fiyatlar"));
            connect(ikinci, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = digerFiyatlar(); });
            h->addWidget(ikinci);
        }
        m_fiyatMetni = new QwTextController(QString(), this);
        QwInputField::Secenekler s;
        s.controller = m_fiyatMetni;
        s.enabled = fiyatDegistir;
        s.selectAll = true;
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        // The label carries the line's TPRICE for comparison while PRICE is edited; a missing one
        // is shown as zero.
        s.labeltext = Static::getLangData("fiyat") + QStringLiteral(" (")
                      + Ortak::formatMoney(m_satir.get("TPRICE")).value_or(Ortak::formatMoney(0.0)) + QStringLiteral(")");
        if (fiyatSecici) {
            QToolButton *diger = dugme(QStringLiteral("digerFiyatlarButonu"), QString(),
                                       QwEkranIkonu::ikon(QStringLiteral("money"), fiyatDegistir ? ana : QColor(Qt::gray)),
                                       QString::fromUtf8("Diğer fiyatlar"));
            connect(diger, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = digerFiyatlar(); });
            s.fieldIcon = diger;
        }
        // An empty text is ignored here, so clearing the field to type a new price does not set
        // the price to 0.
        s.onChange = [this](const QString &t) {
            if (m_ciziliyor || t.isEmpty())
                return;
            const std::optional<double> girilen = girilenDeger("PRICE", t);
            if (!girilen)
                return;
            const double deger = SatirPenceresi::sonlu(*girilen);
            // With this system setting on, a price below TPRICE is not stored as the price but
            // turned into the first discount.
            if (QevAlan::sistemAyariAcik("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"))
                fiyatIndirimiIskontoKontrol(deger);
            else
                m_satir.set("PRICE", deger);
        };
        // With the setting on, the change handler has already stored the figures. A redraw here
        // would swap the typed price for the stored one: after typing 80 on a TPRICE of 100, PRICE
        // holds 100 and the 20 percent sits in DISCOUNT1.
        s.onSubmit = [this](const QString &t) {
            if (QevAlan::sistemAyariAcik("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"))
                return;
            if (const std::optional<double> girilen = girilenDeger("PRICE", t))
                m_satir.set("PRICE", SatirPenceresi::sonlu(*girilen));
            ciz();
        };
        m_fiyat = new QwInputField(s);
        m_fiyat->setObjectName(QStringLiteral("fiyat"));
        h->addWidget(m_fiyat, 1);
        if (m_belgeTuru > 0 && fiyatDegistir) {
            QToolButton *hesap = dugme(QStringLiteral("hesapButonu"), QStringLiteral("="));
            hesap->setToolTip(QStringLiteral("Birim fiyat hesapla"));
            connect(hesap, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = birimFiyatIslem(); });
            h->addWidget(hesap);
        }
        // Made inside the price block, so without the right to see prices there is no keyboard
        // switch and m_klavye stays null.
        m_klavye = dugme(QStringLiteral("klavyeButonu"), QStringLiteral("abc"), QIcon(),
                         QString::fromUtf8("Sayı yerine harf de yazılsın"));
        m_klavye->setCheckable(true);
        connect(m_klavye, &QToolButton::clicked, this, [this] { klavyeDegistir(); });
        h->addWidget(m_klavye);
        liste->addWidget(satir);
    }

    // Discounts: never on the working lists; a promotion line keeps its own.
    if (m_belgeTuru > 0) {
        static const char *haklar[3] = {"ISKONTO1_DEGISTIR", "ISKONTO2_DEGISTIR", "ISKONTO3_DEGISTIR"};
        // This right adds a second row with discounts 4 to 6; without it their entries in
        // m_iskontoMetni stay null.
        const bool genis = SatirPenceresi::izinVar("BELGE_YETKI", "GENISLETILMIS_ISKONTO");
        for (int grup = 0; grup < (genis ? 2 : 1); ++grup) {
            auto *satir = satirKutusu(QStringLiteral("iskontoSatiri%1").arg(grup + 1));
            auto *h = new QHBoxLayout(satir);
            h->setContentsMargins(0, 0, 0, 0);
            for (int j = 0; j < 3; ++j) {
                // Row and column give the field index: row 1, column 2 is 1*3+2 = 5, which is
                // DISCOUNT6.
                const int i = grup * 3 + j;
                m_iskontoMetni[i] = new QwTextController(QString(), this);
                // Only the first three discounts have a right each. The others exist only under
                // the extended discount right, so they need no further check; the i < 3 test also
                // keeps the index inside haklar.
                const bool hak = i < 3 ? QevAlan::bayrak(m_haklar, haklar[i]).value_or(false) : true;
                QwInputField *a = alan(QStringLiteral("iskonto%1").arg(i + 1), QStringLiteral("İsk. %1").arg(i + 1),
                                       m_iskontoMetni[i], hak && !promosyonSatiri,
                                       [this, i](const QString &t) { sayiAlaniDegisti(kIskontolar[i], t); });
                // alan has no parameters for these two settings, so its options are read back,
                // extended and applied again. Starting from fresh options would lose the
                // controller and the guarded change handler.
                QwInputField::Secenekler s = a->secenekler();
                s.selectAll = true;
                s.keyboardType = QwKlavyeTuru::OndalikSayi;
                a->yenidenKur(s);
                h->addWidget(a);
            }
            liste->addWidget(satir);
        }
    }

    // Reservation and delivery date of an order line.
    if (m_belgeTuru == 1) {
        m_rezerveAnahtari = new QCheckBox(Static::getLangData("rezerve_durumu"));
        m_rezerveAnahtari->setObjectName(QStringLiteral("rezerveAnahtari"));
        // Set before the signal is connected, so opening a reserved line does not run
        // rezerveDurumDegistir and overwrite its reservation date.
        m_rezerveAnahtari->setChecked(m_rezerve);
        connect(m_rezerveAnahtari, &QCheckBox::toggled, this, [this](bool acik) {
            if (m_ciziliyor)
                return;
            m_rezerve = acik;
            rezerveDurumDegistir();
        });
        liste->addWidget(m_rezerveAnahtari);
        m_rezerveTarihiButonu = dugme(QStringLiteral("rezerveTarihi"), QString());
        m_rezerveTarihiButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), ana));
        m_rezerveTarihiButonu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        connect(m_rezerveTarihiButonu, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = rezerveTarihiSec(); });
        liste->addWidget(m_rezerveTarihiButonu);

        QwDateTime::Secenekler ts;
        const std::optional<QevDateTime> teslim = m_satir.getDateTime("DUEDATE");
        // A missing or invalid DUEDATE makes the control start at today; the line's own column is
        // written only by the change handler below.
        ts.date = teslim && teslim->isValid() ? teslim->date() : QDate::currentDate();
        auto *tb = new QLabel(QStringLiteral("Teslim Tarihi"));
        tb->setStyleSheet(QStringLiteral("font-weight:600;"));
        ts.title = tb;
        ts.onChange = [this](const QwTarihGirdisi &g) {
            // The input is a variant; anything but a valid date-time leaves DUEDATE as it was.
            if (const QDateTime *d = std::get_if<QDateTime>(&g); d && d->isValid())
                m_satir.setDateTime("DUEDATE", QevDateTime::fromQDateTime(*d));
        };
        m_teslimTarihi = new QwDateTime(ts);
        m_teslimTarihi->setObjectName(QStringLiteral("teslimTarihi"));
        liste->addWidget(m_teslimTarihi);
    }

    // Codes and note; a cylinder line keeps those of its slip.
    m_ozelKodMetni = new QwTextController(QString(), this);
    m_ozelKod2Metni = new QwTextController(QString(), this);
    m_aciklamaMetni = new QwTextController(QString(), this);
    // Makes the change handler for a text column. The inner lambda keeps only the pointer, so the
    // name passed in must outlive the field, as the string literals below do. Unlike a number
    // field, an emptied text field does store the empty text.
    auto metinAlani = [this](const char *sutun) {
        return [this, sutun](const QString &t) { m_satir.set(sutun, toStd(t)); };
    };
    liste->addWidget(alan(QStringLiteral("ozelKod"), Static::getLangData("hareket_ozel_kodu"), m_ozelKodMetni,
                          isaretsiz, metinAlani("SPECODE")));
    liste->addWidget(alan(QStringLiteral("ozelKod2"), Static::getLangData("hareket_ozel_kodu") + QStringLiteral(" 2"),
                          m_ozelKod2Metni, isaretsiz, metinAlani("SPECODE2")));
    liste->addWidget(alan(QStringLiteral("satirAciklama"), Static::getLangData("satir_aciklama"), m_aciklamaMetni,
                          isaretsiz, metinAlani("LINEEXP")));

    // VAT rate and whether the price includes it.
    {
        auto *satir = satirKutusu(QStringLiteral("kdvSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 0, 0, 0);
        m_kdvMetni = new QwTextController(QString(), this);
        h->addWidget(alan(QStringLiteral("kdv"), Static::getLangData("kdv"), m_kdvMetni,
                          !promosyonSatiri && SatirPenceresi::izinVar("BELGE_YETKI", "KDV_ORANI_DEGISTIRME"),
                          [this](const QString &t) { sayiAlaniDegisti("VAT", t); }),
                     1);
        // The switch exists only for document kind 1 and with the right to change prices, the same
        // kind for which birimFiyatIslem writes VATINC.
        if (m_belgeTuru == 1 && fiyatDegistir) {
            m_kdvDahil = new QCheckBox;
            m_kdvDahil->setObjectName(QStringLiteral("kdvDahil"));
            connect(m_kdvDahil, &QCheckBox::toggled, this, [this](bool acik) {
                if (m_ciziliyor)
                    return;
                // Stored as 1 or 0; the redraw then brings the caption next to the box in line
                // with it.
                m_satir.set("VATINC", acik ? 1 : 0);
                ciz();
            });
            h->addWidget(m_kdvDahil);
        }
        liste->addWidget(satir);
    }

    // Offered only on a line without a sign and on document kinds above 0, and only with the
    // promotion right.
    if (SatirPenceresi::izinVar("BELGE_YETKI", "PROMOSYON_VEREBILSIN") && isaretsiz && m_belgeTuru > 0) {
        auto *promosyon = new QPushButton(Static::getLangData("promosyon_ekle"));
        promosyon->setObjectName(QStringLiteral("promosyonButonu"));
        connect(promosyon, &QPushButton::clicked, this, [this] { promosyonEkle(); });
        liste->addWidget(promosyon);
    }
    liste->addStretch(1);
}

// Rebuilds the box around the current choice. The change handler stores the new choice and calls
// this method again, so the box is always built from m_hareketTuru.
void FaturaFisKalemDetayPage::hareketTuruKur()
{
    QwSelectBox::Secenekler ss;
    ss.active = SatirPenceresi::izinVar("NIVRO", "TUP_DURUMUNU_MANUEL_DEGISTIREBILSIN");
    m_hareketTuruSecimi->yenidenKur(QStringLiteral("Hareket Türü"), m_hareketTurleri, m_hareketTuru, QStringLiteral("ID"),
                                    QStringLiteral("ADI"),
                                    [this](const Json &deger) {
                                        m_hareketTuru = deger;
                                        // A choice without a whole-number id leaves the line's
                                        // movement type unchanged.
                                        if (auto id = QevAlan::tamSayi(deger))
                                            m_satir.set("TUP_HAREKET_TUR_ID", *id);
                                        hareketTuruKur();
                                    },
                                    ss);
}

// Copies the line into the controls, and has to be called after a change to m_satir that the user
// should see. It replaces texts still being typed with the stored values, which is why the change
// handlers of the number fields do not call it. Handlers added to these controls must test
// m_ciziliyor, or the writes below would come back as input.
void FaturaFisKalemDetayPage::ciz()
{
    m_ciziliyor = true;
    auto sayi = [this](const char *sutun) { return SatirPenceresi::sayiMetni(m_satir.getReal(sutun).value_or(0.0)); };
    // A missing quantity leaves the field empty, whereas the other numbers show a missing value as
    // 0.
    const std::optional<double> miktar = m_satir.getReal("AMOUNT");
    m_miktarMetni->setText(miktar ? SatirPenceresi::sayiMetni(*miktar) : QString());
    if (m_fiyatMetni)
        m_fiyatMetni->setText(sayi("PRICE"));
    for (int i = 0; i < 6; ++i)
        if (m_iskontoMetni[i])
            m_iskontoMetni[i]->setText(sayi(kIskontolar[i]));
    m_kdvMetni->setText(sayi("VAT"));
    m_ozelKodMetni->setText(m_satir.getQString("SPECODE"));
    m_ozelKod2Metni->setText(m_satir.getQString("SPECODE2"));
    m_aciklamaMetni->setText(m_satir.getQString("LINEEXP"));
    // The date button is created together with the check box, so one test covers both. It is
    // visible only while the line is reserved.
    if (m_rezerveAnahtari) {
        m_rezerveAnahtari->setChecked(m_rezerve);
        m_rezerveTarihiButonu->setVisible(m_rezerve);
        m_rezerveTarihiButonu->setText(Ortak::formatDatetime(m_rezerveTarihi.toQDateTime(), QStringLiteral("dd/MM/yyyy")));
    }
    if (m_kdvDahil) {
        const bool dahil = m_satir.getInt("VATINC") == 1;
        m_kdvDahil->setChecked(dahil);
        m_kdvDahil->setText(dahil ? QStringLiteral("Dahil") : QStringLiteral("Hariç"));
    }
    if (m_klavye)
        m_klavye->setChecked(m_tamKlavye);
    m_ciziliyor = false;
}

// Closes with the line only after two checks: no number error is left, and the discount check
// accepts the line. Either failure leaves the page open with m_satir untouched by this method.
void FaturaFisKalemDetayPage::onayla()
{
    // One message is enough even if several fields are wrong; the next attempt shows what remains.
    if (!m_sayiHatalari.empty()) {
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), m_sayiHatalari.begin()->second, false);
        [[maybe_unused]] auto g = std::move(uyari);
        return; // the line stays open for correction
    }
    if (!BllSiparisDetay().iskontoOranKontrol(m_satir, m_iade, m_belgeTuru))
        return; // the check has shown why; the line stays open for correction
    // The signal's listeners and the window's opener receive the same map, taken once before
    // closing.
    const Json sonuc = m_satir.toJson();
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}

// Turns the line into a promotion by SITEID 1 and closes with it in the same two ways as onayla.
// When such a line is opened again, kur locks its discounts and VAT rate.
void FaturaFisKalemDetayPage::promosyonEkle()
{
    m_satir.set("SITEID", 1);
    const Json sonuc = m_satir.toJson();
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}

// Steps the quantity by adim, +1 or -1 from the buttons. A cylinder line is left alone without a
// message; a tracked line gets an explanation.
QCoro::Task<void> FaturaFisKalemDetayPage::miktarArttirAzalt(int adim)
{
    if (m_satirIsareti == QLatin1String("TUP"))
        co_return;
    if (m_satir.getInt("TRACK_TYPE").value_or(0) >= 1) {
        // A serial- or lot-tracked quantity follows its numbers.
        co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("urun_takip_turu_miktar"),
                                      false);
        co_return;
    }
    // A missing quantity counts as 0, so plus makes it 1. The result must stay above 0: from 1.5
    // minus gives 0.5, but from 1 it would give 0 and the press is ignored.
    const double yeni = m_satir.getReal("AMOUNT").value_or(0.0) + adim;
    if (yeni > 0) {
        m_satir.set("AMOUNT", yeni);
        ciz();
    }
}

// Expresses a price cut as a discount on TPRICE. With TPRICE 200 and x 150, DISCOUNT1 becomes
// (200-150)*100/200 = 25 and PRICE goes back to 200. With x 220 the price is raised to 220 and
// DISCOUNT1 is cleared, so a discount from an earlier keystroke does not linger. A missing TPRICE
// counts as 1.
void FaturaFisKalemDetayPage::fiyatIndirimiIskontoKontrol(double x)
{
    const std::optional<double> tp = m_satir.getReal("TPRICE");
    const double t = tp.value_or(1.0);
    // The test on t also keeps the division below from running with a zero TPRICE; such a line
    // takes x as its price.
    if (x < t && t > 0) {
        m_satir.set("DISCOUNT1", Ortak::inputFormatMoney(Json((t - x) * 100.0 / t)));
        m_satir.set("PRICE", t);
    } else {
        m_satir.set("PRICE", x);
        m_satir.set("DISCOUNT1", 0.0);
    }
    // Only the discount field is refreshed. This runs on each accepted keystroke in the price
    // field, and a full ciz would overwrite the price being typed. Kinds without discount fields
    // have nothing to refresh.
    if (m_iskontoMetni[0]) {
        m_ciziliyor = true;
        m_iskontoMetni[0]->setText(SatirPenceresi::sayiMetni(m_satir.getReal("DISCOUNT1").value_or(0.0)));
        m_ciziliyor = false;
    }
}

// Opens the unit price calculator for the line and takes over its price, plus the VAT-inclusive
// flag for document kind 1.
QCoro::Task<void> FaturaFisKalemDetayPage::birimFiyatIslem()
{
    QPointer<FaturaFisKalemDetayPage> self(this);
    auto *sayfa = new BirimFiyatHesapPage(m_satir, m_belgeTuru);
    const Json sonuc = co_await m_dialogs->showPageInModal(this, sayfa);
    // The page may have been destroyed while the modal was open, so self is tested before any
    // member is touched. A result that is no map means nothing was chosen, and the line stays as
    // it is.
    if (!self || !sonuc.is_object())
        co_return;
    m_satir.set("PRICE", SatirPenceresi::sonlu(QevAlan::ondalik(sonuc, "birimFiyat").value_or(0.0)));
    if (m_belgeTuru == 1)
        m_satir.set("VATINC", QevAlan::tamSayi(sonuc, "kdvDahil").value_or(0));
    ciz();
}

// Lets the user pick a price from the item's price lists. The item and unit references go out as
// -1 when the line lacks them, and the customer as null when none is known.
QCoro::Task<void> FaturaFisKalemDetayPage::digerFiyatlar()
{
    QPointer<FaturaFisKalemDetayPage> self(this);
    const Json argumanlar{{"stokRef", m_satir.getInt("STOCKREF").value_or(-1)},
                          {"birimRef", m_satir.getInt("UOMREF").value_or(-1)},
                          {"cari", m_cari ? m_cari->toJson() : Json()}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(kFiyatSecici, argumanlar);
    if (!sayfa)
        co_return;
    const Json satir = co_await m_dialogs->showPageInModal(this, sayfa);
    if (!self || !satir.is_object())
        co_return;
    const qint64 doviz = QevAlan::tamSayi(satir, "CURRENCY").value_or(0);
    const double fiyat = QevAlan::ondalik(satir, "PRICE").value_or(0.0);
    // The chosen price may be in another currency, so dovizHesapla's amount is stored instead of
    // the raw PRICE. TRRATE is taken for the same currency, with 1 when no rate is found.
    m_satir.set("PRICE", SatirPenceresi::sonlu(BllDovizCins::dovizHesapla(doviz, fiyat, false).tutar));
    m_satir.set("TRRATE", SatirPenceresi::sonlu(BllDovizCins::dovizBilgiGetirDovizCins(doviz).getReal("EfektifSatis").value_or(1.0)));
    ciz();
}

// Writes the state of the switch into the line. Turning it on sets the date, the flag and the
// reserved quantity together, the last from AMOUNT as it stands at this moment; turning it off
// clears the flag and sets the date to now.
void FaturaFisKalemDetayPage::rezerveDurumDegistir()
{
    if (m_rezerve) {
        m_satir.setDateTime("RESERVEDATE", m_rezerveTarihi);
        m_satir.set("DORESERVE", 1);
        m_satir.set("RESERVEAMOUNT", m_satir.getReal("AMOUNT").value_or(0.0));
    } else {
        m_satir.setDateTime("RESERVEDATE", QevDateTime::now());
        m_satir.set("DORESERVE", 0);
    }
    ciz();
}

QCoro::Task<void> FaturaFisKalemDetayPage::rezerveTarihiSec()
{
    QPointer<FaturaFisKalemDetayPage> self(this);
    const std::optional<QDateTime> tarih = co_await m_dialogs->dateTimePicker(this);
    if (!self || !tarih)
        co_return;
    m_rezerveTarihi = QevDateTime::fromQDateTime(*tarih);
    // The date button is visible only while the reservation is on, so this takes the reserving
    // branch and writes the new date into the line.
    rezerveDurumDegistir();
}

// Switches the quantity and price fields between the number keyboard and the full one.
void FaturaFisKalemDetayPage::klavyeDegistir()
{
    m_tamKlavye = !m_tamKlavye;
    const QwKlavyeTuru tur = m_tamKlavye ? QwKlavyeTuru::Metin : QwKlavyeTuru::OndalikSayi;
    for (QwInputField *a : {m_miktar, m_fiyat}) {
        if (!a)
            continue;
        // The current options are read back first, so the rebuild changes the keyboard type alone
        // and keeps the handlers, controller and enabled state.
        QwInputField::Secenekler s = a->secenekler();
        s.keyboardType = tur;
        a->yenidenKur(s);
    }
    if (m_fiyat && m_fiyat->lineEdit() && m_fiyat->lineEdit()->hasFocus())
        m_fiyat->lineEdit()->clearFocus();
    ciz();
}
