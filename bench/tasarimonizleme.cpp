// The previews of the template picker. `BM_SayfaCizimi` lays out the first page of a
// template of 400 table rows on the calling thread: the floor, what one card would hold
// the window for if it drew there. `BM_SablonIzgarasi` opens the picker over six such
// templates served by the REST double in a thread of its own and waits until every card
// shows its page; it reports the longest gap of a 10 ms timer meanwhile as
// `en_uzun_bosluk_ms` (goal: under 100, the pages are laid out in workers) and that gap
// against the floor as `cizime_orani`.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "pages/yonetim/yazici_tasarim/tasarimonizlemekarti.h"
#include "pages/yonetim/yazici_tasarim/tasarimsablonsecpage.h"
#include "pages/yonetim/yazici_tasarim/tasarimsayfaonizleme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

double g_cizimMs = 0;

QString sablon()
{
    QString html = QStringLiteral("<html><body><h2>#FirmaBaslik#</h2><table width=\"100%\" border=\"1\">");
    for (int i = 0; i < 400; ++i)
        html += QStringLiteral("<tr><td>K%1</td><td>Ürün adı %1 uzun bir açıklama</td><td align=\"right\">%1,00</td></tr>")
                    .arg(i);
    return html + QStringLiteral("</table></body></html>");
}

bool hazirla(QTemporaryDir &dir)
{
    return benchVeritabaniKur(dir.path());
}

void BM_SayfaCizimi(benchmark::State &state)
{
    const QString html = sablon();
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TasarimSayfaOnizleme::ciz(html, 1, 0));
        ++n;
    }
    g_cizimMs = double(t.elapsed()) / double(std::max<qint64>(n, 1));
    state.counters["cizim_ms"] = g_cizimMs;
}
BENCHMARK(BM_SayfaCizimi)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SablonIzgarasi(benchmark::State &state)
{
    const std::string html = toStd(sablon());
    BenchSunucu sunucu([&](RestDouble &sv) {
        Json adlar = Json::array();
        for (int i = 1; i <= 6; ++i)
            adlar.push_back("tasarim" + std::to_string(i) + ".html");
        sv.setDefault(QStringLiteral("/api/Tanimlamalar/TasarimDosyalari"),
                      RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", adlar}}));
        sv.setDefault(QStringLiteral("/api/Tanimlamalar/TasarimDosyasiGetirID"),
                      RestReply::json(Json{{"Sonuc", 1}, {"SonucJSON", html}}));
    });
    {
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("the deployment could not be written");
        f.write(QByteArray::fromStdString(Json{{"MERKEZI_SERVIS_ADRESI", toStd(sunucu.adres())}}.dump()));
        f.close();
        QevDeployment::yukle();
    }
    double enUzunMs = 0;
    for (auto _ : state) {
        QWidget pencere;
        pencere.resize(480, 800);
        auto *sayfa = new TasarimSablonSecPage(&pencere);
        sayfa->resize(pencere.size());
        BoslukOlcer olcer;
        pencere.show();
        const bool bitti = olayBekle(
            [&] {
                const auto k = sayfa->kartlar();
                return sayfa->listeGeldi() && k.size() == 6
                       && std::all_of(k.begin(), k.end(),
                                      [](auto *x) { return x->durum() == TasarimOnizlemeKarti::Durum::Hazir; });
            },
            30000);
        enUzunMs = std::max(enUzunMs, olcer.durdur());
        if (!bitti)
            state.SkipWithError("the previews did not all come");
    }
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    if (g_cizimMs > 0)
        state.counters["cizime_orani"] = enUzunMs / g_cizimMs;
}
BENCHMARK(BM_SablonIzgarasi)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
