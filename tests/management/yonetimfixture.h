#pragma once
// What the management screens' tests share: the print-design screens' machine (real
// database, REST double, translations, a shown navigator, a signed-in manager, screens in
// a real modal or pushed) and small readers of requests and redrawn screens.
#include "../printdesigns/tasarimfixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

namespace yonetimtest {

using namespace tasarimtest;

inline QString yol(const char *p) { return QStringLiteral("/api") + QString::fromLatin1(p); }

// A redraw replaces a screen's rows and drops the old ones later: they go first.
inline void eskileriSil() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The current child of that name (after a redraw).
template <class T = QWidget>
T *parca(QWidget *p, const char *ad)
{
    eskileriSil();
    return p ? p->findChild<T *>(QString::fromLatin1(ad)) : nullptr;
}

// Types into a field of several lines as a person does.
inline void yazCok(QwGirdiKutusu *alan, const QString &metin)
{
    QVERIFY(alan && alan->plainTextEdit());
    QPlainTextEdit *e = alan->plainTextEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, metin);
}

inline QString metin(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

// The form fields of a request as "name=value", in order.
inline QStringList form(const RestRequest &r)
{
    QStringList l;
    for (const auto &[ad, deger] : r.form)
        l << ad + QLatin1Char('=') + deger;
    return l;
}

inline QStringList anahtarlar(const Json &j)
{
    QStringList l;
    for (const auto &[k, _] : j.items())
        l << QString::fromStdString(k);
    return l;
}

// The JSON text a field of the last request to the path carried (null when none).
inline Json gonderilen(const RestDouble &sv, const char *p, const char *alan)
{
    const auto r = sv.requestsTo(yol(p));
    return r.isEmpty() ? Json() : Json::parse(r.back().field(QString::fromLatin1(alan)).toStdString(), nullptr, false);
}

} // namespace yonetimtest
