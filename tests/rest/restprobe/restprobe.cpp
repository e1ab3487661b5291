// A program that makes one server call in a process of its own, for what a test cannot
// watch from inside: the end of the program on the reset code, and the memory and the
// event loop while a large reply is decoded.
//
//   rest_probe sifirla <root>   POST "/sistem/sifirla"; prints "DONDU" if the call returned
//   rest_probe buyuk <root>     GET a bulk reply, stream its rows, print what was measured
// <root>/support and <root>/documents are the application-support and documents folders.
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsqlite.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

namespace {

struct Klasorler final : StandardDirectories
{
    QString kok;
    QString applicationSupport() const override { return kok + QStringLiteral("/support"); }
    QString documents() const override { return kok + QStringLiteral("/documents"); }
    QString temporary() const override { return kok + QStringLiteral("/tmp"); }
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long durum(const char *ad)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray anahtar = QByteArray(ad) + ':';
    for (const QByteArray &satir : f.readAll().split('\n'))
        if (satir.startsWith(anahtar))
            return satir.mid(anahtar.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

QCoro::Task<void> sifirla()
{
    QevHttp http;
    const IslemSonucu r = co_await http.httpPost(QString::fromUtf8("/sistem/sifirla"));
    std::printf("DONDU %lld\n", static_cast<long long>(r.Sonuc.value_or(-1)));
    std::fflush(stdout);
    QCoreApplication::exit(3);
}

QCoro::Task<void> buyuk()
{
    // The peak is measured from here on.
    QFile temizle(QStringLiteral("/proc/self/clear_refs"));
    if (temizle.open(QIODevice::WriteOnly))
        temizle.write("5");
    temizle.close();
    const long taban = durum("VmRSS");

    int tiklar = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&tiklar] {
        if (QThreadPool::globalInstance()->activeThreadCount() > 0)
            ++tiklar;
    });
    saat.start(2);

    QevHttp http;
    QevHttp::GetSecenekleri secenekler; // a named value: GCC 12 mishandles an aggregate built inside co_await
    secenekler.akis = true;
    const IslemSonucu r = co_await http.httpGet(QString::fromUtf8("/malzeme/StokKartlari"), secenekler);
    saat.stop();

    long long satirlar = 0, toplam = 0, metinler = 0;
    QString hata = QString::fromUtf8("yük yok");
    if (r.yuk) {
        hata = r.yuk->akit(QevHttpYuku::Alan::SonucJSON, "/SP_ITEMS_LIST_UPDATED", [&](QevHttpYuku::Satir &s) {
            ++satirlar;
            return s
                .alanlar([&](std::string_view ad, const QevHttpYuku::Deger &d) {
                    if (ad == "LOGICALREF" && d.tur == QevHttpYuku::Deger::Tur::Tamsayi)
                        toplam += d.tamsayi;
                    if (d.tur == QevHttpYuku::Deger::Tur::Metin)
                        ++metinler;
                    return true;
                })
                .isEmpty();
        });
    }
    std::printf("sonuc=%lld jsonbos=%d satir=%lld toplam=%lld metin=%lld tik=%d taban=%ld tepe=%ld hata=%s\n",
                static_cast<long long>(r.Sonuc.value_or(-1)), r.SonucJSON.is_null() ? 1 : 0, satirlar, toplam,
                metinler, tiklar, taban, durum("VmHWM"), hata.isEmpty() ? "yok" : qPrintable(hata));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    auto klasorler = std::make_shared<Klasorler>();
    klasorler->kok = QString::fromLocal8Bit(argv[2]);
    Platform::install<StandardDirectories>(klasorler);
    const QByteArray kip = argv[1];
    if (kip == "sifirla") {
        if (!QevSqlite::createAndOpenDatabase())
            return 4;
        QTimer::singleShot(0, [] { sifirla(); });
    } else if (kip == "buyuk") {
        QTimer::singleShot(0, [] { buyuk(); });
    } else {
        return 2;
    }
    return app.exec();
}
