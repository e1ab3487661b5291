/*
 * Shows an item's sales price and gathers the quantity, price, discounts, VAT and note for one
 * document line. The constructor builds the fields from the item row and the user's rights, then
 * starts fiyatGetir. Its answer and a row picked in digerFiyatlar both pass through fiyatSatiriAl,
 * which replaces the price row and redraws the header and fields. Typing writes into that row and
 * a few members, while m_ciziliyor tells the handlers to ignore text the window sets itself.
 * onayla works only after the look-up has answered; it emits the result and then closes the
 * window.
 */
#include "satisonaypenceresipage.h"

#include "business/bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_currency_type.h"
#include "satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The price-list picker of the item pages, when it is built.
const QString kFiyatSecici = QStringLiteral("StokLocalFiyatlar");

// Builds a decimal input field with its object name. It has no parent here: the layout the caller
// adds it to takes it over. The callback may be empty, as it is for the quantity.
QwInputField *alan(const QString &ad, const QString &etiket, const QString &deger, bool etkin,
                   std::function<void(const QString &)> degisti, bool tumunuSec = true)
{
    QwInputField::Secenekler s;
    s.labeltext = etiket;
    s.value = deger;
    s.enabled = etkin;
    s.selectAll = tumunuSec;
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.onChange = std::move(degisti);
    auto *a = new QwInputField(s);
    a->setObjectName(ad);
    return a;
}
} // namespace

SatisOnayPenceresiPage::SatisOnayPenceresiPage(const Json &urun, std::optional<M_CLCARD> cari, int belgeTuru,
                                               QWidget *parent)
    : QWidget(parent), m_urun(urun), m_cari(std::move(cari)), m_belgeTuru(belgeTuru),
      m_stokFiyat(std::make_shared<BllStokFiyat>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("SatisOnayPenceresiPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(360);

    // A right that is missing from this map counts as not granted, because each reading of it
    // falls back to false.
    m_haklar = Yetki::belgeYetkiAyarlari(belgeTuru);
    const bool fiyatDegistir = QevAlan::bayrak(m_haklar, "BIRIM_FIYAT_DEGISTIR").value_or(false);
    m_kdv = QevAlan::ondalik(urun, "VAT").value_or(0.0);
    // The local currency stands in until a price row brings its own, so the first basligiCiz
    // already has a symbol to show.
    m_doviz = Static::yerelParaBirimiDovizObje().toJson();

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 12);
    dis->setSpacing(8);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, QevAlan::duzMetin(urun, "NAME")));

    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(16, 4, 16, 0);
    govde->setSpacing(8);

    auto *baslik = new QHBoxLayout;
    m_digerFiyatlar = new QToolButton;
    m_digerFiyatlar->setObjectName(QStringLiteral("digerFiyatlarButonu"));
    m_digerFiyatlar->setToolTip(QString::fromUtf8("Diğer fiyatlar"));
    m_digerFiyatlar->setIcon(QwEkranIkonu::ikon(QStringLiteral("money"), QColor::fromRgba(Static::renkGetir().value)));
    m_digerFiyatlar->setAutoRaise(true);
    // The picker lives with the item pages: until they bring it the button stays hidden.
    m_digerFiyatlar->setVisible(QwSayfaTablosu::kurucular().count(kFiyatSecici) > 0);
    connect(m_digerFiyatlar, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = digerFiyatlar(); });
    baslik->addWidget(m_digerFiyatlar);
    m_baslikFiyat = new QLabel;
    m_baslikFiyat->setObjectName(QStringLiteral("baslikFiyat"));
    m_baslikFiyat->setStyleSheet(QStringLiteral("font-size:26px;font-weight:700;"));
    baslik->addWidget(m_baslikFiyat);
    m_baslikBirim = new QLabel;
    m_baslikBirim->setObjectName(QStringLiteral("baslikBirim"));
    baslik->addWidget(m_baslikBirim, 1);
    govde->addLayout(baslik);

    // No change handler is needed: sonuc reads the quantity straight from the field, so no member
    // has to be kept in step with it.
    m_miktar = alan(QStringLiteral("miktar"), Static::getLangData("miktar"), QStringLiteral("1.0"), true, {});
    govde->addWidget(m_miktar);

    m_birimFiyat = alan(QStringLiteral("birimFiyat"), Static::getLangData("birim_fiyat"), QString(), fiyatDegistir,
                        [this](const QString &t) {
                            // alanlariCiz sets this text too. Without the check, a redraw could
                            // count as typing and run the percentage rule or overwrite PRICE.
                            if (m_ciziliyor)
                                return;
                            const double deger = Ortak::calculateFormatMoney(t);
                            if (QevAlan::sistemAyariAcik("FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT"))
                                fiyatIndirimiIskontoKontrol(deger);
                            else
                                m_fiyat.set("PRICE", Ortak::inputFormatMoney(t));
                            // Only the header is redrawn. Redrawing the fields here would rewrite
                            // the text under the user's cursor while they type.
                            basligiCiz();
                        });
    govde->addWidget(m_birimFiyat);

    // For other document kinds the three pointers stay null, so code that touches the discount
    // fields must test them first. The discounts themselves stay 0 and still go into the result.
    if (belgeTuru > 0) {
        auto *iskontolar = new QHBoxLayout;
        static const char *haklar[3] = {"ISKONTO1_DEGISTIR", "ISKONTO2_DEGISTIR", "ISKONTO3_DEGISTIR"};
        for (int i = 0; i < 3; ++i) {
            m_iskontoAlani[i] = alan(QStringLiteral("iskonto%1").arg(i + 1), QStringLiteral("İsk. %1").arg(i + 1),
                                     SatirPenceresi::sayiMetni(0), QevAlan::bayrak(m_haklar, haklar[i]).value_or(false),
                                     [this, i](const QString &t) {
                                         // An emptied field leaves the last discount in place, so
                                         // clearing the text before typing a new number does not
                                         // pass through 0.
                                         if (!m_ciziliyor && !t.isEmpty())
                                             m_iskonto[i] = Ortak::inputFormatMoney(t);
                                     });
            iskontolar->addWidget(m_iskontoAlani[i]);
        }
        govde->addLayout(iskontolar);
    }

    // Changing the VAT rate is a right of its own: the field is there only for a user who
    // holds it.
    auto *kdvSatiri = new QHBoxLayout;
    if (SatirPenceresi::izinVar("BELGE_YETKI", "KDV_ORANI_DEGISTIRME")) {
        m_kdvAlani = alan(QStringLiteral("kdv"), Static::getLangData("kdv"), SatirPenceresi::sayiMetni(m_kdv), true,
                          [this](const QString &t) {
                              if (!m_ciziliyor && !t.isEmpty())
                                  m_kdv = Ortak::inputFormatMoney(t);
                          });
        kdvSatiri->addWidget(m_kdvAlani, 1);
    }
    // The box is made only for document kind 1 and a user who may change the price; otherwise
    // m_kdvDahil stays null, and alanlariCiz checks for that.
    if (belgeTuru == 1 && fiyatDegistir) {
        m_kdvDahil = new QCheckBox;
        m_kdvDahil->setObjectName(QStringLiteral("kdvDahil"));
        connect(m_kdvDahil, &QCheckBox::toggled, this, [this](bool acik) {
            if (m_ciziliyor)
                return;
            // The choice is kept in the price row itself, so it reaches the caller inside
            // "fiyatObje". The amount in PRICE is not recalculated.
            m_fiyat.set("INCVAT", acik ? 1 : 0);
            kdvDahilHaricYaziAyarla();
            basligiCiz();
            alanlariCiz();
        });
        kdvSatiri->addWidget(m_kdvDahil);
    }
    govde->addLayout(kdvSatiri);

    QwInputField::Secenekler as;
    as.labeltext = Static::getLangData("aciklama");
    as.onChange = [this](const QString &t) { m_aciklama = t; };
    m_aciklamaAlani = new QwInputField(as);
    m_aciklamaAlani->setObjectName(QStringLiteral("aciklama"));
    govde->addWidget(m_aciklamaAlani);
    dis->addLayout(govde);
    dis->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 0, 16, 0);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    // Stays disabled until fiyatGetir has a price row, so that a line can't be confirmed with an
    // empty price.
    m_onay->setEnabled(false);
    connect(m_onay, &QToolButton::clicked, this, [this] { onayla(); });
    alt->addWidget(m_onay);
    dis->addLayout(alt);

    basligiCiz();
    alanlariCiz();
    // The quantity is what is typed first: "1.0" selected, with the focus.
    m_miktar->controller()->selectAll();
    // Runs from the event loop after the constructor has returned, since focus set during
    // construction would come before the window is placed and shown. The pointer covers a field
    // deleted in the meantime.
    QTimer::singleShot(0, m_miktar, [m = QPointer<QwInputField>(m_miktar)] {
        if (m && m->lineEdit()) {
            m->lineEdit()->setFocus();
            m->controller()->selectAll();
        }
    });
    // The task runs on after its handle is dropped, which is why fiyatGetir checks that the window
    // still exists.
    [[maybe_unused]] auto g = fiyatGetir();
}

SatisOnayPenceresiPage::~SatisOnayPenceresiPage() = default;

SatisOnayPenceresiPage *SatisOnayPenceresiPage::argumanlardan(const Json &a)
{
    // A missing "belgeTuru" counts as 1, so such a window gets the discount fields. The window has
    // no parent yet; the caller has to place it.
    return new SatisOnayPenceresiPage(QevAlan::deger(a, "urun"), SatirPenceresi::cari(QevAlan::deger(a, "cari")),
                                      int(QevAlan::tamSayi(a, "belgeTuru").value_or(1)));
}

QCoro::Task<void> SatisOnayPenceresiPage::fiyatGetir()
{
    // The window can be closed while the answer is pending. After the co_await, no member may be
    // touched before this pointer is tested.
    QPointer<SatisOnayPenceresiPage> self(this);
    // Without a customer the look-up gets an empty card and no payment plan, so it still runs and
    // the window can become ready.
    const M_CLCARD cari = m_cari.value_or(M_CLCARD());
    std::optional<qint64> odemePlani;
    if (m_cari)
        odemePlani = m_cari->getInt("PAYMENTREF");
    const qint64 stokRef = QevAlan::tamSayi(m_urun, "LOGICALREF").value_or(-1);
    const qint64 birimRef = QevAlan::tamSayi(m_urun, "UNITLINEREF").value_or(-1);
    // The look-up may wait on the server: it keeps its repository alive by itself.
    const std::shared_ptr<BllStokFiyat> stokFiyat = m_stokFiyat;
    auto istek = stokFiyat->stokFiyatGetir(cari, stokRef, 2, birimRef, 1.0, std::nullopt, odemePlani);
    M_ITEM_PRICE_LIST satir = co_await std::move(istek);
    if (!self)
        co_return;
    // No price-list row on an order: the price counts as VAT-inclusive.
    if (satir.isNull("LOGICALREF") && m_belgeTuru == 1)
        satir.set("INCVAT", 1);
    // The row is taken before the ready flag is set and fiyatGeldi is emitted, so a listener finds
    // the price, the header and the check button already up to date.
    fiyatSatiriAl(std::move(satir));
    m_fiyatHazir = true;
    m_onay->setEnabled(true);
    Q_EMIT fiyatGeldi();
}

// Compares the typed price with the list price. With a list price of 200 and 150 typed, PRICE
// stays 200 and discount 1 becomes (200 - 150) * 100 / 200 = 25. A price at or above the list
// price is taken as typed and sets discount 1 to 0, and so is any price when the list price is 0,
// which also avoids dividing by zero.
void SatisOnayPenceresiPage::fiyatIndirimiIskontoKontrol(double x)
{
    const double l = m_listeFiyati;
    if (x < l && l > 0) {
        m_iskonto[0] = Ortak::inputFormatMoney(Json((l - x) * 100.0 / l));
        m_fiyat.set("PRICE", l);
    } else {
        m_fiyat.set("PRICE", SatirPenceresi::sonlu(x));
        m_iskonto[0] = 0;
    }
    if (m_iskontoAlani[0]) {
        // The field shows a rounded percentage. The flag keeps its handler from reading that text
        // back over the value just calculated.
        m_ciziliyor = true;
        m_iskontoAlani[0]->controller()->setText(SatirPenceresi::sayiMetni(m_iskonto[0]));
        m_ciziliyor = false;
    }
}

// Sets only the word; basligiCiz has to follow for it to appear in the header.
void SatisOnayPenceresiPage::kdvDahilHaricYaziAyarla()
{
    m_kdvYazi = m_fiyat.getInt("INCVAT") == 0 ? QStringLiteral("hariç") : QStringLiteral("dahil");
}

QCoro::Task<void> SatisOnayPenceresiPage::digerFiyatlar()
{
    // The button's visibility depends only on whether a picker is registered, so the right to
    // change the price is tested here.
    if (!QevAlan::bayrak(m_haklar, "BIRIM_FIYAT_DEGISTIR").value_or(false))
        co_return;
    QPointer<SatisOnayPenceresiPage> self(this);
    const Json argumanlar{{"stokRef", QevAlan::tamSayi(m_urun, "LOGICALREF").value_or(-1)},
                          {"birimRef", QevAlan::tamSayi(m_urun, "UNITLINEREF").value_or(-1)},
                          {"cari", m_cari ? m_cari->toJson() : Json()}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(kFiyatSecici, argumanlar);
    if (!sayfa)
        co_return;
    const Json secilen = co_await m_dialogs->showPageInModal(this, sayfa);
    // Closing the picker without a choice yields no object, and the current price row stays.
    if (!self || !secilen.is_object())
        co_return;
    // The chosen row becomes the price row (and the list price), so the line is added at
    // the chosen price; adding the line converts its currency.
    auto okunan = M_ITEM_PRICE_LIST::fromJson(secilen);
    if (!okunan) {
        qWarning().noquote() << "Seçilen fiyat satırı okunamadı:" << okunan.error();
        co_return;
    }
    fiyatSatiriAl(std::move(*okunan));
}

void SatisOnayPenceresiPage::fiyatSatiriAl(M_ITEM_PRICE_LIST satir)
{
    m_fiyat = std::move(satir);
    // The percentage rule measures typed prices against this value, so it changes only with a
    // whole new row and not while typing. A row without a price gives 0, which switches the rule
    // off.
    m_listeFiyati = SatirPenceresi::sonlu(m_fiyat.getReal("PRICE").value_or(0.0));
    // The header shows the symbol of the row's currency (the local one when it is not
    // listed).
    const std::optional<qint64> doviz = m_fiyat.getInt("CURRENCY");
    for (const Json &d : Static::dovizListesi())
        if (doviz && QevAlan::tamSayi(d, "DovizTipi") == *doviz) {
            m_doviz = d;
            break;
        }
    // The word must be set before basligiCiz, which puts it into the unit text.
    kdvDahilHaricYaziAyarla();
    basligiCiz();
    alanlariCiz();
}

void SatisOnayPenceresiPage::basligiCiz()
{
    m_baslikFiyat->setText(QevAlan::duzMetin(m_doviz, "DovizSimge") + QStringLiteral(" ")
                           + Ortak::formatMoney(m_fiyat.get("PRICE")).value_or(Ortak::formatMoney(0.0)));
    m_baslikBirim->setText(QStringLiteral("/ ") + QevAlan::duzMetin(m_urun, "UNITLINE_NAME") + QStringLiteral(" (Kdv ")
                           + m_kdvYazi + QStringLiteral(")"));
}

// Writes the price, discounts and VAT choice back into their fields. Quantity, VAT rate and note
// are left out, so what the user typed there survives a new price row.
void SatisOnayPenceresiPage::alanlariCiz()
{
    m_ciziliyor = true;
    m_birimFiyat->controller()->setText(SatirPenceresi::sayiMetni(m_fiyat.getReal("PRICE").value_or(0.0)));
    for (int i = 0; i < 3; ++i)
        if (m_iskontoAlani[i])
            m_iskontoAlani[i]->controller()->setText(SatirPenceresi::sayiMetni(m_iskonto[i]));
    if (m_kdvDahil) {
        const bool dahil = m_fiyat.getInt("INCVAT") == 1;
        m_kdvDahil->setChecked(dahil);
        m_kdvDahil->setText(dahil ? QStringLiteral("Dahil") : QStringLiteral("Hariç"));
    }
    m_ciziliyor = false;
}

// The discounts and VAT rate come from members, so they are present even when their fields were
// never made. The numbers pass through sonlu, so none of these amounts is infinite or NaN.
Json SatisOnayPenceresiPage::sonuc() const
{
    return Json{{"ekle", true},
                {"miktar", SatirPenceresi::sonlu(Ortak::inputFormatMoney(m_miktar->text()))},
                {"fiyatObje", m_fiyat.toJson()},
                {"iskonto1", SatirPenceresi::sonlu(m_iskonto[0])},
                {"iskonto2", SatirPenceresi::sonlu(m_iskonto[1])},
                {"iskonto3", SatirPenceresi::sonlu(m_iskonto[2])},
                {"kdv", SatirPenceresi::sonlu(m_kdv)},
                {"aciklama", toStd(m_aciklama)}};
}

void SatisOnayPenceresiPage::onayla()
{
    // The method is public and can be called without the button, so the disabled button alone
    // would not keep an early call out.
    if (!m_fiyatHazir)
        return;
    const Json s = sonuc();
    // Listeners get the result before the window closes, and both ways out carry the same object.
    Q_EMIT kapandi(s);
    SatirPenceresi::kapat(this, s);
}
