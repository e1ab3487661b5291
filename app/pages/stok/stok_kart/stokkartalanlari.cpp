/*
 * Builds the widgets that the stock card's forms are put together from. The two field builders
 * turn a plain description into the options of a ui widget, and the layout function takes finished
 * fields and sets them in a grid or a column. Nothing is kept between calls: what a widget needs
 * later, such as its text controller or the select's callback, is tied to that widget's own
 * lifetime.
 */
#include "stokkartalanlari.h"

#include "classes/qevalan.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace StokKartAlanlari {

QwInputField *listTileTextField(const MetinAlani &a)
{
    QwInputField::Secenekler s;
    s.controller = new QwTextController(a.deger);
    s.labeltext = a.etiket;
    s.suffix = a.trailing;
    s.enabled = a.passible;
    s.keyboardType = a.keyboardType;
    s.onChange = a.degisti;
    auto *f = new QwInputField(s);
    // The text goes with its field when a tab is drawn anew.
    s.controller->setParent(f);
    if (!a.nesneAdi.isEmpty())
        f->setObjectName(a.nesneAdi);
    if (f->lineEdit())
        f->lineEdit()->setMaxLength(kMetinSiniri);
    return f;
}

QwSelectBox *listTileSelectBox(const QString &etiket, const Json &rows, const Json &deger, const QString &valueKey,
                               const QString &textKey, std::function<void(const Json &)> degisti, bool active,
                               const QString &nesneAdi)
{
    QwSelectBox::Secenekler sec;
    sec.active = active;
    auto *kutu = new QwSelectBox(etiket, rows, deger, valueKey, textKey, {}, sec);
    if (!nesneAdi.isEmpty())
        kutu->setObjectName(nesneAdi);
    // The select keeps no choice of its own: it is drawn again with the value chosen.
    // The callback is held by the line's own connection, so it lives as long as the line.
    auto kur = std::make_shared<std::function<void(const Json &)>>();
    QObject::connect(kutu, &QObject::destroyed, [kur] {});
    QPointer<QwSelectBox> k(kutu);
    // The function hands itself on at each redraw, so it has to refer to itself; a shared pointer
    // captured here would keep it alive for good.
    std::weak_ptr<std::function<void(const Json &)>> zayif = kur;
    *kur = [=](const Json &v) {
        if (degisti)
            degisti(v);
        auto yeniden = zayif.lock();
        if (k && yeniden)
            k->yenidenKur(etiket, rows, v, valueKey, textKey, *yeniden, sec);
    };
    // The constructor above was given no callback, so this first redraw is what connects the
    // select to degisti.
    kutu->yenidenKur(etiket, rows, deger, valueKey, textKey, *kur, sec);
    return kutu;
}

QWidget *screenResolutionCheck(int width, const QList<QWidget *> &alanlar, int divide)
{
    auto *kutu = new QWidget;
    if (width > 800) {
        // A divide of 0 or less would break the division below, so it counts as one column. With 3
        // columns the fifth field (i = 4) lands in row 1, column 1.
        const int n = std::max(1, divide);
        auto *g = new QGridLayout(kutu);
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(12);
        g->setVerticalSpacing(8);
        for (int i = 0; i < alanlar.size(); ++i)
            g->addWidget(alanlar[i], i / n, i % n);
        // All n columns stretch alike, even those without a field, so a short last row keeps its
        // fields as wide as those above.
        for (int c = 0; c < n; ++c)
            g->setColumnStretch(c, 1);
    } else {
        auto *v = new QVBoxLayout(kutu);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        for (QWidget *a : alanlar)
            v->addWidget(a);
    }
    return kutu;
}

QString sayiMetni(const Json &v)
{
    if (v.is_number_float()) {
        // Fifteen digits hide the binary rounding: 0.1 + 0.2 reads "0.3". A whole 12.0 comes out
        // as "12" and gets ".0" added, while "1e+20", "inf" and "nan" are left alone by the tests
        // for 'e' and 'n'.
        QString m = QString::number(v.get<double>(), 'g', 15);
        if (!m.contains(QLatin1Char('.')) && !m.contains(QLatin1Char('e')) && !m.contains(QLatin1Char('n')))
            m += QStringLiteral(".0");
        return m;
    }
    return QevAlan::duzMetin(v);
}

QWidget *baslik(const QString &metin)
{
    auto *l = new QLabel(metin);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    l->setFont(f);
    l->setContentsMargins(0, 8, 0, 4);
    return l;
}

} // namespace StokKartAlanlari
