#pragma once
// What the program writes to its log (warnings and worse) while one of these lives; every
// message still goes on to the handler that was there before.
#include <QStringList>
#include <QtGlobal>

class GunlukYakalayici
{
public:
    GunlukYakalayici()
    {
        liste().clear();
        s_onceki = qInstallMessageHandler(&yakala);
    }
    ~GunlukYakalayici() { qInstallMessageHandler(s_onceki); }
    GunlukYakalayici(const GunlukYakalayici &) = delete;
    GunlukYakalayici &operator=(const GunlukYakalayici &) = delete;

    static const QStringList &satirlar() { return liste(); }
    // A line of the test's own among them (a landmark for the reader).
    static void ekle(const QString &satir) { liste() << satir; }

private:
    static QStringList &liste()
    {
        static QStringList l;
        return l;
    }
    static void yakala(QtMsgType tur, const QMessageLogContext &baglam, const QString &mesaj)
    {
        if (tur != QtDebugMsg)
            liste() << mesaj;
        if (s_onceki)
            s_onceki(tur, baglam, mesaj);
    }
    static inline QtMessageHandler s_onceki = nullptr;
};
