// demo-server: the stand-in for the maker's REST server with the demo company, on
// loopback. Usage:
//   demo-server [--port N] [--db FILE] [--cihaz]
// --cihaz also starts the local device service's stand-in (DemoCihaz) on 127.0.0.1:3010
// (display, scale, printer) and 127.0.0.1:3001 (cash register).
//   demo-server --prepare-deployment FILE [--sample FILE] [--port N]
// The second form only points the application's deployment configuration at this server
// (see DemoDagitimAyari) and exits.
#include "democihaz.h"
#include "demodagitimayari.h"
#include "demosunucu.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>

namespace {
void durdur(int) { QCoreApplication::quit(); }
} // namespace

int main(int argc, char **argv)
{
    // The PDF rendering lays out text: a window system is needed, the offscreen one will do.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumar"));
    QCoreApplication::setApplicationName(QStringLiteral("demo-server"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Üreticinin REST sunucusunun yerine geçen demo sunucusu (yalnız 127.0.0.1)."));
    p.addHelpOption();
    const QCommandLineOption portSecenek(QStringLiteral("port"), QStringLiteral("Dinlenecek port (varsayılan 32001)."),
                                         QStringLiteral("N"), QStringLiteral("32001"));
    const QCommandLineOption dbSecenek(QStringLiteral("db"), QStringLiteral("Demo firmanın SQLite dosyası."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption dagitimSecenek(QStringLiteral("prepare-deployment"),
                                            QStringLiteral("Uygulamanın dağıtım yapılandırmasına demo sunucusunun adresini yazar ve çıkar."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption ornekSecenek(QStringLiteral("sample"),
                                          QStringLiteral("Yeni yapılandırmanın başlayacağı örnek dosya."), QStringLiteral("FILE"));
    const QCommandLineOption cihazSecenek(QStringLiteral("cihaz"),
                                          QStringLiteral("Yerel cihaz servisinin yerine geçeni de başlatır (3010 ve 3001)."));
    p.addOptions({portSecenek, dbSecenek, dagitimSecenek, ornekSecenek, cihazSecenek});
    p.process(app);

    bool ok = false;
    const uint port = p.value(portSecenek).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "Geçersiz port: %s\n", qPrintable(p.value(portSecenek)));
        return 2;
    }

    if (p.isSet(dagitimSecenek)) {
        QString mesaj;
        const auto sonuc = DemoDagitimAyari::hazirla(p.value(dagitimSecenek), p.value(ornekSecenek),
                                                     QStringLiteral("http://127.0.0.1:%1").arg(port), &mesaj);
        std::fprintf(stderr, "%s\n", qPrintable(mesaj));
        return sonuc == DemoDagitimAyari::Sonuc::Hata ? 1 : 0;
    }

    DemoSunucu::Ayarlar ayarlar;
    ayarlar.port = quint16(port);
    ayarlar.kayitSiniri = 200;
    ayarlar.veritabani = p.isSet(dbSecenek)
                             ? p.value(dbSecenek)
                             : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/demo-sunucu.sqlite");
    DemoSunucu sunucu;
    QString hata;
    if (!sunucu.baslat(ayarlar, &hata)) {
        std::fprintf(stderr, "demo-server: %s\n", qPrintable(hata));
        return 1;
    }
    DemoCihaz cihaz;
    if (p.isSet(cihazSecenek)) {
        if (!cihaz.baslat(3010, 3001, &hata)) {
            std::fprintf(stderr, "demo-server: %s\n", qPrintable(hata));
            return 1;
        }
        std::fprintf(stderr, "demo-server: cihaz servisi 127.0.0.1:3010 ve yazarkasa 127.0.0.1:3001\n");
    }
    std::signal(SIGINT, durdur);
    std::signal(SIGTERM, durdur);
    std::fprintf(stderr, "demo-server: %s (veritabanı %s)\n", qPrintable(sunucu.adres()), qPrintable(ayarlar.veritabani));
    return app.exec();
}
