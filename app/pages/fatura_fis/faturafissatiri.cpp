/*
 * Draws one line of a document in a list, in one of three forms fixed at construction: a reading
 * form with prices and discounts, an editing form with a quantity field and step buttons, and an
 * empty strip for a promotion line while editing. `doldur` passes the line's column map to
 * `metinler`, which turns it into finished texts and visibility flags, and then puts these into
 * the labels. User input goes the other way, through callbacks the owner sets. Most labels of the
 * reading form show rich text, so values from the data have to be escaped before they are joined
 * into markup.
 */
#include "faturafissatiri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsayibicimi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {


// The text goes in as markup, so callers escape data first. Both values are given in one arg call,
// so a percent sign in the text, as in the discount list, is not taken for a placeholder.
QString renkli(const QString &metin, const QColor &renk)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(renk.name(), metin);
}
QString cizili(const QString &metin, bool ciz)
{
    return ciz ? QStringLiteral("<s>") + metin + QStringLiteral("</s>") : metin;
}
QString kacis(const QString &s) { return s.toHtmlEscaped(); }
// Changes a copy of the widget's own palette, so its other colours stay as they were.
void renkVer(QWidget *w, const QColor &renk)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, renk);
    w->setPalette(p);
}
QString duz(const QLabel *l)
{
    // Asks isHidden rather than isVisible: a label that `doldur` has set visible still gives its
    // text while the row itself is not on screen. A null label, one this form does not have, gives
    // an empty text.
    if (!l || l->isHidden())
        return QString();
    // Strips the markup and turns the non-breaking spaces used before the discounted price into
    // ordinary ones, so the result can be compared with plain text.
    return QTextDocumentFragment::fromHtml(l->text()).toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

// A missing amount reads as 0, which the callers treat as nothing to show or no discount.
double tutar(const Json &satir, const char *alan) { return QevAlan::ondalik(satir, alan).value_or(0.0); }

QLabel *etiket(const char *ad, QWidget *ust)
{
    auto *l = new QLabel(ust);
    l->setObjectName(QString::fromLatin1(ad));
    // Rich text is the default here. Labels that take raw data, the name and the code, are
    // switched to plain text by their builders.
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    return l;
}

QToolButton *ikonDugme(const char *ad, const QIcon &ikon, const QString &ipucu, QWidget *ust)
{
    auto *b = new QToolButton(ust);
    b->setObjectName(QString::fromLatin1(ad));
    b->setAutoRaise(true);
    b->setIcon(ikon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

FaturaFisSatiri::FaturaFisSatiri(bool duzenlemeModu, bool promosyon, QWidget *parent)
    : QWidget(parent), m_duzen(duzenlemeModu), m_promosyon(promosyon)
{
    setObjectName(QStringLiteral("faturaFisSatiri"));
    setAutoFillBackground(true);
    // The form decides which child widgets exist; the others are not created. `doldur` and the
    // text getters have to respect that.
    if (!m_duzen)
        normalKur();
    else if (!m_promosyon)
        duzenKur();
    else
        setMinimumHeight(8); // a promotion line keeps an empty place between the dividers
}

QString FaturaFisSatiri::miktarYazisi(double miktar)
{
    return QevSayiBicimi::miktar(miktar);
}

void FaturaFisSatiri::normalKur()
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(12, 6, 12, 6);
    duzen->setSpacing(8);
    m_hediye = new QLabel(this);
    m_hediye->setObjectName(QStringLiteral("promosyonIkonu"));
    // Static, so the icon is drawn once and shared by the rows of a long list.
    static const QPixmap hediye = QwEkranIkonu::ikon(QStringLiteral("card_giftcard"), QwUI::pembe(), 24).pixmap(24, 24);
    m_hediye->setPixmap(hediye);
    m_hediye->setFixedWidth(24);
    // A hidden icon takes no room in the layout, so the text of ordinary lines starts further left
    // than that of promotion lines.
    m_hediye->setVisible(m_promosyon);
    duzen->addWidget(m_hediye, 0, Qt::AlignTop);

    auto *govde = new QVBoxLayout;
    govde->setSpacing(2);
    m_ad = etiket("satirAdi", this);
    // Plain text, because `metinler` gives the name unescaped; a name holding < or & is then shown
    // as it is.
    m_ad->setTextFormat(Qt::PlainText);
    QFont kalin = m_ad->font();
    kalin.setWeight(QFont::DemiBold);
    m_ad->setFont(kalin);
    renkVer(m_ad, m_promosyon ? QwUI::pembe() : QColor(Qt::black));
    m_kod = etiket("satirKodu", this);
    m_kod->setTextFormat(Qt::PlainText);
    QFont kucuk = m_kod->font();
    kucuk.setPixelSize(13);
    m_kod->setFont(kucuk);
    renkVer(m_kod, QColor(0x61, 0x61, 0x61));
    auto *fiyatSatiri = new QHBoxLayout;
    m_miktarFiyat = etiket("satirMiktarFiyat", this);
    m_toplam = etiket("satirToplam", this);
    m_toplam->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The total stays on one line at its natural width, and the quantity and price text beside it
    // takes the remaining room and wraps.
    m_toplam->setWordWrap(false);
    fiyatSatiri->addWidget(m_miktarFiyat, 1);
    fiyatSatiri->addWidget(m_toplam, 0);
    m_iskontolar = etiket("satirIskontolari", this);
    m_seriLot = etiket("satirSeriLot", this);
    m_varyant = etiket("satirVaryant", this);
    govde->addWidget(m_ad);
    govde->addWidget(m_kod);
    govde->addLayout(fiyatSatiri);
    govde->addWidget(m_iskontolar);
    govde->addWidget(m_seriLot);
    govde->addWidget(m_varyant);
    duzen->addLayout(govde, 1);
}

void FaturaFisSatiri::duzenKur()
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(4, 4, 12, 4);
    duzen->setSpacing(4);
    // Static like the gift icon: built with the first editing row and shared by later ones.
    static const QIcon arti = QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::kMavi, 24);
    static const QIcon eksi = QwEkranIkonu::ikon(QStringLiteral("remove"), QwTema::kKirmizi, 24);
    m_arti = ikonDugme("miktarArttir", arti, QStringLiteral("+1"), this);
    m_eksi = ikonDugme("miktarAzalt", eksi, QStringLiteral("-1"), this);
    // The callback is looked up at the click, so the owner may set it after construction; an unset
    // one makes the button do nothing.
    connect(m_arti, &QToolButton::clicked, this, [this] {
        if (miktarAdim)
            miktarAdim(true);
    });
    connect(m_eksi, &QToolButton::clicked, this, [this] {
        if (miktarAdim)
            miktarAdim(false);
    });
    QwInputFieldV2::Secenekler s;
    s.selectAll = true;
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.onChanged = [this](const QString &metin) {
        // Set while `doldur` rebuilds the field; without this test a value filled in by the
        // program would come back to the owner as the user's edit.
        if (m_dolduruluyor)
            return;
        const double miktar = Ortak::inputFormatMoney(metin);
        // An amount of 0 or less is not passed on, so a half-typed or cleared field does not set
        // the line to zero.
        if (miktar > 0 && miktarDegisti)
            miktarDegisti(miktar);
    };
    // Saving carries no value: the amount has already gone out through miktarDegisti. Submit and
    // focus change both ask for it, so the owner should expect more than one call for the same
    // edit.
    s.onSubmit = [this](const QString &) {
        if (miktarKaydet)
            miktarKaydet();
    };
    s.onFocusChange = [this](const QString &) {
        if (miktarKaydet)
            miktarKaydet();
    };
    m_miktarAlani = new QwInputFieldV2(s, this);
    m_miktarAlani->setObjectName(QStringLiteral("miktarAlani"));
    auto *on = new QWidget(this);
    // A fixed width makes the names line up from row to row.
    on->setFixedWidth(150);
    auto *onDuzen = new QHBoxLayout(on);
    onDuzen->setContentsMargins(0, 0, 0, 0);
    onDuzen->setSpacing(0);
    onDuzen->addWidget(m_arti);
    onDuzen->addWidget(m_miktarAlani, 1);
    onDuzen->addWidget(m_eksi);
    duzen->addWidget(on);
    m_ad = etiket("satirAdi", this);
    m_ad->setTextFormat(Qt::PlainText);
    duzen->addWidget(m_ad, 1);
}

QString FaturaFisSatirMetinleri::anahtar() const
{
    // A control character between the texts keeps neighbours apart: "ab" and "c" give another key
    // than "a" and "bc". The two flags are packed into one number, 1 for the total and 2 for the
    // discounts, so 3 means both are shown.
    const QChar ayrac(0x1F);
    return QStringList{ad, kod, miktarFiyat, toplam, iskontolar, seriLot, varyant, miktar, birim,
                       QString::number(int(toplamGorunur) + 2 * int(iskontoGorunur))}
        .join(ayrac);
}

FaturaFisSatirMetinleri FaturaFisSatiri::metinler(const Json &satir, const FaturaFisSatirGorunumu &g, bool duzen,
                                                  bool promosyon)
{
    FaturaFisSatirMetinleri m;
    // Matches the empty strip of the constructor, which has no labels to fill.
    if (duzen && promosyon)
        return m;
    m.ad = QevAlan::duzMetin(satir, "STOCK_NAME");
    // The editing form shows just the name, the quantity and its unit, so the price work below is
    // skipped.
    if (duzen) {
        m.miktar = miktarYazisi(tutar(satir, "AMOUNT"));
        m.birim = QevAlan::duzMetin(satir, "UNITLINE_NAME");
        return m;
    }

    m.kod = QevAlan::duzMetin(satir, "STOCK_CODE");
    const QString not_ = QevAlan::duzMetin(satir, "LINEEXP");
    // The note is appended unescaped, because the code label is plain text.
    if (!not_.isEmpty())
        m.kod += QStringLiteral(" | ") + not_;

    const double miktar = tutar(satir, "AMOUNT");
    const double fiyat = tutar(satir, "PRICE");
    const double araToplam = tutar(satir, "SATIR_ARA_TOPLAM");
    const double genelToplam = tutar(satir, "SATIR_GENELTOPLAM");
    const double iskontoToplam = tutar(satir, "SATIR_ISKONTO_TOPLAM");
    // Two separate conditions: this one adds the discounted figures in red, while a positive
    // discount total strikes out the undiscounted ones.
    const bool iskontoSatiri = tutar(satir, "ISKONTO_SATIRI") > 0;
    const bool iskontolu = iskontoToplam > 0;
    // Escaped once here, since both symbols are put into markup several times below.
    const QString secilenSimge = kacis(QevAlan::duzMetin(g.secilenDoviz, "DovizSimge"));
    const QString yerelSimge = kacis(g.yerelSimge);

    QString grup;
    if (g.okutmaMiktariGoster) {
        const qint64 okutma = QevAlan::tamKismi(satir, "OKUTMA_MIKTARI").value_or(0);
        // A scanned amount below 1 is left out; 3 would appear as "(3) " before the quantity.
        if (okutma >= 1)
            grup += QStringLiteral("(") + QString::number(okutma) + QStringLiteral(") ");
    }
    grup += kacis(miktarYazisi(miktar) + QStringLiteral(" ") + QevAlan::duzMetin(satir, "UNITLINE_NAME"));
    if (g.fiyatGor) {
        grup += QStringLiteral(" X ");
        QString fiyatMetni = yerelSimge + QStringLiteral(" ") + kacis(Ortak::formatMoney(fiyat));
        // The price in the document's currency, unless the rate says nothing (missing, 1,
        // or 0, which would divide by zero) or the line is in the local currency anyway.
        const std::optional<double> kur = QevAlan::ondalik(g.secilenDoviz, "EfektifSatis");
        const std::optional<qint64> satirDoviz = QevAlan::tamKismi(satir, "TRCURR");
        // A local price of 350 at a rate of 35 adds 10 in the document's currency, in brackets
        // after the local price.
        if (kur && *kur != 1.0 && *kur != 0.0 && satirDoviz != g.yerelDovizTipi)
            fiyatMetni += QStringLiteral(" (") + secilenSimge + QStringLiteral(" ") +
                          kacis(Ortak::formatMoney(fiyat / *kur)) + QStringLiteral(")");
        grup += cizili(fiyatMetni, iskontolu);
        if (iskontoSatiri) {
            // The unit price after discount is the subtotal spread over the quantity: 90 over 3
            // gives 30. A missing quantity divides by 1, and a quantity of 0 shows 0 instead of
            // dividing.
            const double bolen = QevAlan::ondalik(satir, "AMOUNT").value_or(1.0);
            grup += renkli(QStringLiteral("&nbsp;&nbsp;(") + secilenSimge + QStringLiteral(" ") +
                               kacis(Ortak::formatMoney(bolen != 0 ? araToplam / bolen : 0.0)) + QStringLiteral(")"),
                           QwTema::kKirmizi);
        }
    }
    m.miktarFiyat = grup;

    m.toplamGorunur = g.fiyatGor;
    if (g.fiyatGor) {
        // The discount is added back to get the figure before it: a subtotal of 90 with a discount
        // of 10 shows 100 struck out, and 90 in red below when the line is marked as a discount
        // line. With VAT included, the line's grand total takes the place of the subtotal.
        const double t = g.kdvDahil ? genelToplam : araToplam;
        m.toplam = cizili(yerelSimge + QStringLiteral(" ") + kacis(Ortak::formatMoney(t + iskontoToplam)), iskontolu);
        if (iskontoSatiri)
            m.toplam += QStringLiteral("<br>") +
                        renkli(secilenSimge + QStringLiteral(" ") + kacis(Ortak::formatMoney(t)), QwTema::kKirmizi);
    }

    m.iskontoGorunur = iskontolu;
    if (iskontolu) {
        QStringList oranlar;
        for (const char *alan : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"}) {
            const double oran = tutar(satir, alan);
            // Rates of 0 or less are left out, so 10, 0 and 5 give two entries joined by a plus
            // sign.
            if (oran > 0)
                oranlar << QStringLiteral("%") + Ortak::formatMoney(oran);
        }
        m.iskontolar = renkli(kacis(QStringLiteral("( ") + oranlar.join(QStringLiteral(" + ")) + QStringLiteral(" ) ")),
                              QwTema::kKirmizi);
    }

    const QString seriLot = QevAlan::duzMetin(satir, "SERI_LOT_NO");
    // An empty text is the sign for `doldur` to hide the label; the variant works the same way,
    // and its code appears only together with a description.
    if (!seriLot.isEmpty())
        m.seriLot = renkli(kacis(seriLot), QwTema::kMor);
    const QString varyant = QevAlan::duzMetin(satir, "VARIANT_ACIKLAMA");
    if (!varyant.isEmpty())
        m.varyant = renkli(kacis(varyant) + QStringLiteral("<br>") + kacis(QevAlan::duzMetin(satir, "VARIANT_KODU")),
                           QwTema::kTuruncu);
    return m;
}

void FaturaFisSatiri::doldur(const Json &satir, const FaturaFisSatirGorunumu &g)
{
    // Kept before the early return, so an empty promotion strip still holds the line it stands
    // for.
    m_satir = satir;
    if (m_duzen && m_promosyon)
        return;
    const FaturaFisSatirMetinleri m = metinler(satir, g, m_duzen, m_promosyon);
    m_ad->setText(m.ad);

    if (m_duzen) {
        // Never overwrite what the user is typing.
        if (!m_miktarAlani->hasFocus() && !m_miktarAlani->isAncestorOf(QApplication::focusWidget())) {
            // The flag has to enclose the rebuild, so that a change reported during it is ignored
            // by the field's handler.
            m_dolduruluyor = true;
            // Starts from the field's present options, which keeps the handlers and the keyboard
            // type set when the row was built; just the value and the unit are replaced.
            QwInputFieldV2::Secenekler s = m_miktarAlani->secenekler();
            s.initialValue = m.miktar;
            s.labeltext = m.birim;
            m_miktarAlani->yenidenKur(s);
            m_dolduruluyor = false;
        }
        return;
    }

    m_kod->setText(m.kod);
    m_miktarFiyat->setText(m.miktarFiyat);
    // A hidden label keeps its former text when the row is filled again. That does no harm,
    // because the getters for these labels return an empty text for a hidden one.
    m_toplam->setVisible(m.toplamGorunur);
    if (m.toplamGorunur)
        m_toplam->setText(m.toplam);
    m_iskontolar->setVisible(m.iskontoGorunur);
    if (m.iskontoGorunur)
        m_iskontolar->setText(m.iskontolar);
    m_seriLot->setVisible(!m.seriLot.isEmpty());
    if (!m.seriLot.isEmpty())
        m_seriLot->setText(m.seriLot);
    m_varyant->setVisible(!m.varyant.isEmpty());
    if (!m.varyant.isEmpty())
        m_varyant->setText(m.varyant);
}

// The name and code labels hold plain text and are read directly; the code label does not exist in
// the editing form, nor does either in the promotion strip.
QString FaturaFisSatiri::baslikMetni() const { return m_ad ? m_ad->text() : QString(); }
QString FaturaFisSatiri::kodMetni() const { return m_kod ? m_kod->text() : QString(); }
// These labels hold markup, so they are read through `duz`, which also covers the forms that lack
// them.
QString FaturaFisSatiri::miktarFiyatMetni() const { return duz(m_miktarFiyat); }
QString FaturaFisSatiri::toplamMetni() const { return duz(m_toplam); }
QString FaturaFisSatiri::iskontoMetni() const { return duz(m_iskontolar); }
QString FaturaFisSatiri::seriLotMetni() const { return duz(m_seriLot); }
QString FaturaFisSatiri::varyantMetni() const { return duz(m_varyant); }
