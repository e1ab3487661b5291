#pragma once
// Customer cards stored under the device cipher (SIFRELEME_KULLAN on) and what a screen
// shows of them: every text a person can read on it (labels, fields, buttons, lists, the
// cells of its tables), so a check finds a cipher text wherever it leaks.
#include "classes/qevalansifreleyici.h"
#include "classes/static.h"
#include "qevtestenvironment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace SifreliEkran {

// The setting on for the life of the value, the deployment's test keys written so the
// device cipher works; off again at the end.
struct SifrelemeAcik
{
    bool hazir = false;
    SifrelemeAcik()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
        hazir = QevTestEnvironment::dagitimYaz(QevTestEnvironment::testAnahtarlari());
    }
    ~SifrelemeAcik() { Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false; }
    SifrelemeAcik(const SifrelemeAcik &) = delete;
    SifrelemeAcik &operator=(const SifrelemeAcik &) = delete;
};

// A card's fields as the server sends them under the cipher: each plain value enciphered.
// `sifreliler` gets the cipher texts, for the check.
inline Json sifreliKart(Json kart, const Json &duzAlanlar, QStringList &sifreliler)
{
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    for (const auto &[alan, deger] : duzAlanlar.items()) {
        const QString c = s.sifrele(QString::fromStdString(deger.get<std::string>()));
        sifreliler << c;
        kart[alan] = c.toStdString();
    }
    return kart;
}

// Every text shown under `kok`: labels, line and text fields, buttons, drop-downs (each
// entry) and the display text of every cell of every list and table.
inline QStringList metinler(const QWidget *kok)
{
    QStringList l;
    if (!kok)
        return l;
    for (const QLabel *w : kok->findChildren<QLabel *>())
        l << w->text();
    for (const QLineEdit *w : kok->findChildren<QLineEdit *>())
        l << w->text() << w->placeholderText();
    for (const QTextEdit *w : kok->findChildren<QTextEdit *>())
        l << w->toPlainText();
    for (const QPlainTextEdit *w : kok->findChildren<QPlainTextEdit *>())
        l << w->toPlainText();
    for (const QAbstractButton *w : kok->findChildren<QAbstractButton *>())
        l << w->text();
    for (const QComboBox *w : kok->findChildren<QComboBox *>())
        for (int i = 0; i < w->count(); ++i)
            l << w->itemText(i);
    for (const QAbstractItemView *v : kok->findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *m = v->model();
        if (!m)
            continue;
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                l << m->data(m->index(r, c)).toString();
    }
    l.removeAll(QString());
    return l;
}

// Empty when no shown text holds a cipher text and each plain value is shown; else what
// is wrong, with the texts shown.
inline QString denetle(const QWidget *kok, const QStringList &sifreliler, const QStringList &duzler)
{
    const QStringList l = metinler(kok);
    const QString hepsi = l.join(QLatin1Char('|'));
    for (const QString &c : sifreliler)
        if (hepsi.contains(c))
            return QStringLiteral("cipher text shown: %1 in %2").arg(c, hepsi);
    for (const QString &d : duzler)
        if (!hepsi.contains(d))
            return QStringLiteral("not shown: %1 in %2").arg(d, hepsi);
    return {};
}

} // namespace SifreliEkran
