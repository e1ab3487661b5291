/*
 * Builds the starting filter, turns its stored choices into plain numbers and shows the sheet that
 * edits it. The sheet works on the filter itself: the dates through pointers to its members, the
 * statuses and kinds through shared arrays, the user through this. The filter must therefore stay
 * alive and at the same address while the sheet is open.
 */
#include "ziyaretfiltresi.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwdatetime.h"
#include "ui/qwdialogs.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ZiyaretFiltresi ZiyaretFiltresi::varsayilan()
{
    ZiyaretFiltresi f;
    f.tarih2 = QevDateTime::now();
    // The clock is read once, so both ends share the same time of day. 365 days are not always a
    // calendar year: from 10 March of a leap year this goes back to 11 March of the year before.
    f.tarih1 = QevDateTime(f.tarih2.date().addDays(-365), f.tarih2.microsecondOfDay());
    return f;
}

// Anything but an array gives an empty list. Entries that yield no whole number are left out;
// order and repeats are kept.
std::vector<qint64> ZiyaretFiltresi::liste(const Json &degerler)
{
    std::vector<qint64> l;
    if (degerler.is_array())
        for (const Json &d : degerler)
            if (const auto v = QevAlan::tamSayiMetinDahil(d))
                l.push_back(*v);
    return l;
}

QWidget *ZiyaretFiltresi::icerik(const QString &durumBasligi, const Json &kullanicilar)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("ziyaretFiltresi"));
    w->setMinimumWidth(360);
    auto *kolon = new QVBoxLayout(w);
    auto tarih = [&](const char *ad, const char *baslik, QevDateTime *hedef) {
        auto *alan = QwDateTime::gunAlani(
            Static::getLangData(baslik), hedef->date(),
            [hedef](const QDateTime &gun) { *hedef = QevDateTime::fromQDateTime(gun); },
            QStringLiteral("font-weight:600;"));
        alan->setObjectName(QString::fromLatin1(ad));
        kolon->addWidget(alan);
        kolon->addWidget(QwUI::ayrac());
    };
    tarih("tarih1", "baslangic_tarihi", &tarih1);
    tarih("tarih2", "bitis_tarihi", &tarih2);
    auto *durum = new QwMultipleSelectBox(durumBasligi, QStringLiteral("ID"), QStringLiteral("NAME"), nullptr,
                                          QevAlan::deger(Static::staticListe(), "ZIYARET_DURUM_TURLERI"), durumlar,
                                          [](const Json &) {});
    durum->setObjectName(QStringLiteral("durumlar"));
    kolon->addWidget(durum);
    kolon->addWidget(QwUI::ayrac());
    // Null, not emptiness, picks the kinds: an empty array still gives the user box.
    if (kullanicilar.is_null()) {
        auto *tur = new QwMultipleSelectBox(Static::getLangData("ziyaret_turu"), QStringLiteral("ID"), QStringLiteral("NAME"),
                                            nullptr, QevAlan::deger(Static::staticListe(), "ZIYARET_TURLERI"), turler,
                                            [](const Json &) {});
        tur->setObjectName(QStringLiteral("turler"));
        kolon->addWidget(tur);
    } else {
        auto *secim = new QwSelectBox(QStringLiteral("Kullanıcı"), kullanicilar, kullanici, QStringLiteral("LOGICALREF"),
                                      QStringLiteral("DEFINITION_"), {});
        // The line keeps no choice: it is drawn again with the new one.
        QPointer<QwSelectBox> s(secim);
        const Json satirlar = kullanicilar;
        // The callback has to hand itself on to each rebuilt box. It holds itself only weakly,
        // since a strong pointer would be a cycle that is never freed; the box's own callback
        // keeps it alive.
        auto geri = std::make_shared<std::function<void(const Json &)>>();
        *geri = [this, s, satirlar, zayif = std::weak_ptr<std::function<void(const Json &)>>(geri)](const Json &deger) {
            kullanici = deger;
            // The rebuild replaces the callback that is running now, so g keeps the function alive
            // until it ends.
            const auto g = zayif.lock();
            if (s && g)
                s->yenidenKur(QStringLiteral("Kullanıcı"), satirlar, deger, QStringLiteral("LOGICALREF"),
                              QStringLiteral("DEFINITION_"), [g](const Json &d) { (*g)(d); });
        };
        // The box needs this second build because the callback needs a pointer to it, which did
        // not exist when it was constructed.
        secim->yenidenKur(QStringLiteral("Kullanıcı"), satirlar, kullanici, QStringLiteral("LOGICALREF"),
                          QStringLiteral("DEFINITION_"), [geri](const Json &d) { (*geri)(d); });
        secim->setObjectName(QStringLiteral("kullanici"));
        kolon->addWidget(secim);
    }
    kolon->addWidget(QwUI::ayrac());
    return w;
}

QCoro::Task<void> ZiyaretFiltresi::ac(QObject *context, QString durumBasligi, Json kullanicilar)
{
    QwDialogs dialogs;
    QWidget *w = icerik(durumBasligi, kullanicilar);
    const std::optional<QString> baslik = QStringLiteral("Filtre");
    auto sayfa = dialogs.showBottomModal(context, w, nullptr, baslik);
    co_await std::move(sayfa);
}
