/*
 * The page keeps a small working map with the unit price and the VAT flag, and leaves the order
 * line it was given unchanged. Field callbacks write into that map or into the remembered foreign
 * price. Converting a currency or flipping the VAT toggle changes the map and then calls ciz(),
 * which carries it back to the unit-price field and the button. Confirming adjusts a copy, stores
 * it, emits it through kapandi and hands the same map to SatirPenceresi::kapat.
 */
#include "birimfiyathesappage.h"

#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "models/m_firma.h"
#include "satirpenceresi.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

BirimFiyatHesapPage::BirimFiyatHesapPage(const M_ORDER_LINE &satir, int belgeTuru, QWidget *parent)
    : QWidget(parent), m_satir(satir), m_belgeTuru(belgeTuru)
{
    setObjectName(QStringLiteral("BirimFiyatHesapPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(340);

    // The line's price seeds both the foreign price and the unit price; a line without PRICE
    // starts both at 0.
    const double fiyat = SatirPenceresi::sonlu(satir.getReal("PRICE").value_or(0.0));
    m_dovizFiyati = fiyat;
    m_sonuc = Json{{"birimFiyat", fiyat}, {"kdvDahil", satir.getInt("VATINC").value_or(0)}};
    for (const Json &d : Static::dovizListesi())
        if (QevAlan::tamSayi(d, "Aktif") == 1)
            m_dovizler.push_back(d);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 16);
    dis->setSpacing(12);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, satir.getQString("STOCK_NAME")));

    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(16, 8, 16, 0);
    govde->setSpacing(12);

    // The drop-down has to exist before ds.suffix can take it, so it starts without callback or
    // column names; yenidenKur below supplies both.
    m_dovizSecimi = new QwDropdownButtonFormField(QStringLiteral("0"), m_dovizler, {}, {});
    m_dovizSecimi->setObjectName(QStringLiteral("dovizSecimi"));
    m_dovizSecimi->setFixedWidth(120);
    QwInputField::Secenekler ds;
    ds.labeltext = QStringLiteral("Döviz fiyatı");
    ds.selectAll = true;
    ds.keyboardType = QwKlavyeTuru::OndalikSayi;
    ds.value = SatirPenceresi::sayiMetni(m_dovizFiyati);
    ds.fieldIcon = new QLabel;
    static_cast<QLabel *>(ds.fieldIcon)->setPixmap(QwEkranIkonu::ikon(QStringLiteral("payment"), Qt::gray, 22).pixmap(22, 22));
    ds.suffix = m_dovizSecimi;
    // Typing only remembers the amount. An emptied field keeps the last one, so choosing a
    // currency afterwards still converts that amount.
    ds.onChange = [this](const QString &t) {
        if (!t.isEmpty())
            m_dovizFiyati = Ortak::inputFormatMoney(t);
    };
    ds.onSubmit = [this](const QString &t) {
        if (t.isEmpty())
            return;
        m_dovizFiyati = Ortak::inputFormatMoney(t);
        dovizCinsHesapla(m_dovizFiyati, m_dovizTipi);
    };
    m_dovizAlani = new QwInputField(ds);
    m_dovizAlani->setObjectName(QStringLiteral("dovizFiyati"));
    govde->addWidget(m_dovizAlani);
    m_dovizSecimi->yenidenKur(QStringLiteral("0"), m_dovizler,
                              [this](const QString &deger) {
                                  m_dovizTipi = deger.toLongLong();
                                  dovizCinsHesapla(m_dovizFiyati, m_dovizTipi);
                              },
                              [] {
                                  QwDropdownButtonFormField::Secenekler s;
                                  s.dataItemValue = QStringLiteral("DovizTipi");
                                  s.dataItemText = QStringLiteral("DovizKodu");
                                  return s;
                              }());

    m_kdvButonu = new QToolButton;
    m_kdvButonu->setObjectName(QStringLiteral("kdvButonu"));
    m_kdvButonu->setCheckable(true);
    connect(m_kdvButonu, &QToolButton::clicked, this, [this] { kdvDahilHaricToggle(); });
    QwInputField::Secenekler bs;
    bs.labeltext = QStringLiteral("Birim fiyat");
    bs.selectAll = true;
    bs.keyboardType = QwKlavyeTuru::OndalikSayi;
    bs.value = SatirPenceresi::sayiMetni(fiyat);
    bs.fieldIcon = new QLabel;
    static_cast<QLabel *>(bs.fieldIcon)->setPixmap(QwEkranIkonu::ikon(QStringLiteral("money"), Qt::gray, 22).pixmap(22, 22));
    bs.suffix = m_kdvButonu;
    // The typed price goes into the map without ciz(), which would rewrite the text of the field
    // being typed in.
    bs.onChange = [this](const QString &t) { m_sonuc["birimFiyat"] = Ortak::inputFormatMoney(t); };
    m_birimAlani = new QwInputField(bs);
    m_birimAlani->setObjectName(QStringLiteral("birimFiyat"));
    govde->addWidget(m_birimAlani);
    dis->addLayout(govde);
    dis->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 0, 16, 0);
    alt->addStretch(1);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    alt->addWidget(onay);
    dis->addLayout(alt);
    // This call must stay after both m_kdvButonu and m_birimAlani are built, because ciz() uses
    // them without a null check.
    ciz();
}

void BirimFiyatHesapPage::dovizCinsHesapla(double tutar, qint64 tip)
{
    // The firm's own currency code needs no conversion.
    if (tip == Static::firma().getInt("LOCALCTYP").value_or(160))
        return;
    m_sonuc["birimFiyat"] = SatirPenceresi::sonlu(BllDovizCins::dovizHesapla(tip, tutar, false).tutar);
    ciz();
}

// Only the flag changes here, not the price; VAT is first taken out in onayla(). Any flag other
// than 1 counts as exclusive and becomes 1.
void BirimFiyatHesapPage::kdvDahilHaricToggle()
{
    m_sonuc["kdvDahil"] = QevAlan::tamSayi(m_sonuc, "kdvDahil") == 1 ? 0 : 1;
    ciz();
}

void BirimFiyatHesapPage::onayla()
{
    // For example, kind 2 with an inclusive price of 120 and VAT 20 gives a divisor of 1.2, so the
    // result is 100 with kdvDahil 0. Kind 1 keeps 120 and kdvDahil 1. The copy is stored before
    // the signal goes out, so sonuc() already agrees with what a slot receives.
    Json sonuc = m_sonuc;
    if (QevAlan::tamSayi(sonuc, "kdvDahil") == 1 && m_belgeTuru > 1) {
        const double kdv = m_satir.getReal("VAT").value_or(0.0);
        const double bolen = (100.0 + kdv) / 100.0;
        // A rate of -100 would divide by zero: the price then stays as it is.
        if (bolen != 0.0)
            sonuc["birimFiyat"] = SatirPenceresi::sonlu(QevAlan::ondalik(sonuc, "birimFiyat").value_or(0.0) / bolen);
        sonuc["kdvDahil"] = 0;
    }
    sonuc["birimFiyat"] = SatirPenceresi::sonlu(QevAlan::ondalik(sonuc, "birimFiyat").value_or(0.0));
    m_sonuc = sonuc;
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}

void BirimFiyatHesapPage::ciz()
{
    const bool dahil = QevAlan::tamSayi(m_sonuc, "kdvDahil") == 1;
    m_kdvButonu->setText(dahil ? QStringLiteral("Kdv Dahil") : QStringLiteral("Kdv hariç"));
    // A click has already flipped the checkable button, and this sets it from the map again.
    // setChecked does not emit clicked, so the toggle is not called a second time.
    m_kdvButonu->setChecked(dahil);
    m_birimAlani->controller()->setText(SatirPenceresi::sayiMetni(QevAlan::ondalik(m_sonuc, "birimFiyat").value_or(0.0)));
}
