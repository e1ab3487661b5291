/*
 * Edits a copy of one recipe line, `m_satir`. A field's change runs its own writer, which puts the
 * value into `m_satir` or, for a refused number, the reason into `m_hatalar`; then `degisti` sends
 * the line out. `onayla` looks only at `m_hatalar`: when it is empty the window closes with the
 * line, otherwise a reason is shown and the window stays open.
 */
#include "uretimrecetekalemdetaypage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The kinds of a line with their translated names.
Json turler()
{
    Json l = Json::array();
    const Json &liste = QevAlan::deger(Static::staticListe(), "URETIM_DETAY_TURLERI");
    // Anything but an array gives an empty list of kinds.
    if (liste.is_array())
        for (const Json &t : liste) {
            // Changed in a copy, because the shared static list is const. Its NAME is a language
            // key, replaced here by the translated text.
            Json k = t;
            k["NAME"] = toStd(Static::getLangData(QevAlan::duzMetin(t, "NAME")));
            l.push_back(std::move(k));
        }
    return l;
}

// A number of the line as its field first shows it: the plain number, 0.0 when missing.
QString duzSayi(const Json &satir, const char *anahtar)
{
    const double d = QevAlan::ondalikMetinDahil(satir, anahtar).value_or(0.0);
    // Fifteen significant digits hide binary rounding: a stored 0.1 + 0.2 shows as 0.3.
    QString t = QString::number(d, 'g', 15);
    // A whole number gets a decimal part, so 3 becomes "3.0"; an exponent form such as "1e+20" is
    // left alone, as ".0" after it would be no number.
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e')))
        t += QStringLiteral(".0");
    return t;
}

} // namespace

// A value that is no object is replaced by an empty one, since the fields write into `m_satir` by
// key, which fails on an array or a plain value.
UretimReceteKalemDetayPage::UretimReceteKalemDetayPage(Json satir, QWidget *parent)
    : QWidget(parent), m_satir(satir.is_object() ? std::move(satir) : Json::object())
{
    setObjectName(QStringLiteral("UretimReceteKalemDetayPage"));
    setMinimumSize(420, 460);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    v->addWidget(SatirPenceresi::baslikCubugu(this, QevAlan::duzMetin(m_satir, "ITEM_NAME"), onay));
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(16, 12, 16, 12);
    g->setSpacing(10);
    m_tur = new QwSelectBox(Static::getLangData("satir_turu"), turler(), QevAlan::deger(m_satir, "LINETYPE"),
                            QStringLiteral("ID"), QStringLiteral("NAME"), [this](const Json &id) { satirTuruSec(id); });
    m_tur->setObjectName(QStringLiteral("satirTuru"));
    g->addWidget(m_tur);
    auto *ayrac = new QFrame;
    ayrac->setFrameShape(QFrame::HLine);
    ayrac->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    g->addWidget(ayrac);
    // A typed number goes into the line only when it is one of the field's rule.
    const auto sayiAlani = [this](const char *anahtar, const QString &ad, bool sifir, double enFazla) {
        // Captured by value because the writer outlives the constructor. `anahtar` is a bare
        // pointer, so it has to be a string literal, as in the calls below.
        return [this, anahtar, ad, sifir, enFazla](const QString &t) {
            // Empty text counts as no error: the field's old reason goes, and the line keeps the
            // number it last had.
            if (t.isEmpty()) {
                m_hatalar.erase(anahtar);
                return;
            }
            Ortak::GirilenSayiKurali k;
            k.alanAdi = ad;
            k.sifirOlabilir = sifir;
            k.enFazla = enFazla;
            const Ortak::GirilenSayi g = Ortak::girilenSayi(t, k);
            // The reason is stored under the field's key, which blocks `onayla`, while `m_satir`
            // keeps the last number that was accepted.
            if (!g.deger) {
                m_hatalar[anahtar] = g.hata;
                return;
            }
            m_hatalar.erase(anahtar);
            m_satir[anahtar] = *g.deger;
        };
    };
    g->addWidget(alan("miktar", Static::getLangData("miktar"), duzSayi(m_satir, "AMOUNT"),
                      sayiAlani("AMOUNT", Static::getLangData("miktar"), false, 1e9)));
    g->addWidget(alan("fire", Static::getLangData("fire"), duzSayi(m_satir, "SCRAPFACT"),
                      sayiAlani("SCRAPFACT", Static::getLangData("fire"), true, 100)));
    // The two text fields have no rule and add nothing to `m_hatalar`, so they cannot keep the
    // window open.
    g->addWidget(alan("aciklama", Static::getLangData("aciklama"), QevAlan::duzMetin(m_satir, "BOMLINEEXP"),
                      [this](const QString &t) { m_satir["BOMLINEEXP"] = toStd(t); }));
    g->addWidget(alan("ozelKod", Static::getLangData("ozel_kod"), QevAlan::duzMetin(m_satir, "SPECODE"),
                      [this](const QString &t) { m_satir["SPECODE"] = toStd(t); }));
    g->addStretch(1);
    // Only the body scrolls; the title bar with the check button was added above it and stays in
    // view.
    auto *kaydir = new QScrollArea;
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidgetResizable(true);
    kaydir->setWidget(govde);
    v->addWidget(kaydir, 1);
}

QwInputField *UretimReceteKalemDetayPage::alan(const char *nesne, const QString &etiket, const QString &deger,
                                               std::function<void(const QString &)> degisince)
{
    QwInputField::Secenekler s;
    s.value = deger;
    s.labeltext = etiket;
    s.maxLength = 123;
    // The writer runs before the signal, so listeners get the line with the new value. The signal
    // is also sent after a refused number, then with the last accepted one.
    s.onChange = [this, degisince = std::move(degisince)](const QString &t) {
        degisince(t);
        Q_EMIT degisti(m_satir);
    };
    auto *f = new QwInputField(s);
    f->setObjectName(QString::fromLatin1(nesne));
    return f;
}

void UretimReceteKalemDetayPage::satirTuruSec(const Json &id)
{
    // A null choice leaves the line's kind as it was.
    if (id.is_null())
        return;
    m_satir["LINETYPE"] = id;
    // The box is rebuilt with the new kind as its selection and is given the callback again.
    m_tur->yenidenKur(Static::getLangData("satir_turu"), turler(), id, QStringLiteral("ID"), QStringLiteral("NAME"),
                      [this](const Json &yeni) { satirTuruSec(yeni); });
    Q_EMIT degisti(m_satir);
}

void UretimReceteKalemDetayPage::onayla()
{
    if (m_hatalar.empty()) {
        SatirPenceresi::kapat(this, m_satir);
        return;
    }
    // The map is sorted by key, so with both numbers wrong the reason of AMOUNT is shown before
    // that of SCRAPFACT.
    const QString neden = m_hatalar.begin()->second;
    // The lambda captures nothing and takes parameters instead: those are copied into the
    // coroutine, while captures would vanish with the temporary lambda as soon as this statement
    // ends.
    QevGorev::baslat([](QPointer<UretimReceteKalemDetayPage> ben, QString neden) -> QCoro::Task<void> {
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->showAlert(ben, QString::fromUtf8("Uyarı"), neden, false);
        co_await std::move(uyar);
    }(QPointer<UretimReceteKalemDetayPage>(this), neden));
}
