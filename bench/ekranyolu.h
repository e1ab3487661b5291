#pragma once
// A screen's road measured in a shown window (1000 × 800, as a person sees it): the page
// is made and put in the window, the event loop turns until the page says it is ready (at
// most `sinirMs`), then the views named are painted. The wall time of the whole road and
// the longest gap of the event loop during it (`BoslukOlcer`) are what the benchmarks of
// the list and report screens report; the window and the page live until the measure is
// dropped, so the caller can check what the page shows first.
//
//     EkranYolu yol;
//     auto *p = yol.olc([] { return new AdresListesiPage(...); },
//                       [](AdresListesiPage *p) { return yuklendi(p); },
//                       [](AdresListesiPage *p) { return QList<QWidget *>{p->tablo()->govde()->viewport()}; });
//     program += yol.ns; enUzun = std::max(enUzun, yol.enUzunDurakMs);
//
// The floor of such a road paints the same views over rows already read: `boya` alone.
//
// The first measure of a process starts as the program's screens do, after its home
// screen: the fonts read from the system, the style and a drawn icon made and painted
// once (`programAcildi`), so a benchmark's first road is not the process's first widget.
#include "benchcalistir.h"
#include "boslukolcer.h"

#include "ui/qwekranikonu.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <QList>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

class EkranYolu
{
public:
    EkranYolu()
    {
        programAcildi();
        m_pencere = std::make_unique<QWidget>();
        m_pencere->resize(1000, 800);
        m_duzen = new QVBoxLayout(m_pencere.get());
        m_pencere->show();
        QCoreApplication::processEvents();
    }

    QWidget *pencere() const { return m_pencere.get(); }

    // What the program has done before any screen of it opens, once per process: a window
    // of texts (bold and plain), a field and a button with a drawn icon, shown and painted.
    static void programAcildi()
    {
        static bool acildi = false;
        if (acildi)
            return;
        acildi = true;
        QWidget w;
        w.resize(400, 300);
        auto *d = new QVBoxLayout(&w);
        auto *kalin = new QLabel(QStringLiteral("Çalışılan firma"));
        kalin->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
        d->addWidget(kalin);
        d->addWidget(new QLabel(QStringLiteral("Günaydın, İşte bugünkü özet")));
        d->addWidget(new QLineEdit(QStringLiteral("Ara")));
        auto *b = new QToolButton;
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("person"), Qt::darkGray, 24));
        b->setToolTip(QStringLiteral("Kişi"));
        d->addWidget(b);
        w.show();
        QCoreApplication::processEvents();
        w.repaint();
    }

    // Makes the page, shows it, waits until `hazir` holds and paints `boyanacak`. The page
    // (or null when it did not get ready in time) is the window's.
    template <class P>
    P *olc(const std::function<P *()> &kur, const std::function<bool(P *)> &hazir,
           const std::function<QList<QWidget *>(P *)> &boyanacak, int sinirMs = 60000)
    {
        BoslukOlcer olcer;
        P *p = nullptr;
        bool geldi = false;
        const auto t0 = std::chrono::steady_clock::now();
        p = kur();
        m_duzen->addWidget(p);
        p->show();
        geldi = bekle([&] { return hazir(p); }, sinirMs);
        if (geldi)
            boya(boyanacak(p));
        ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enUzunDurakMs = olcer.durdur();
        return geldi ? p : nullptr;
    }

    // Shows a widget in the window and paints the views now; the wall time in ns.
    double gosterVeBoya(QWidget *w, const QList<QWidget *> &boyanacak)
    {
        const auto t0 = std::chrono::steady_clock::now();
        m_duzen->addWidget(w);
        w->show();
        boya(boyanacak);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }

    // Turns the event loop until the condition holds or the time is up (`olayBekle`: it
    // never sleeps while an event is due, so it adds no gap of its own).
    static bool bekle(const std::function<bool()> &kosul, int sinirMs) { return olayBekle(kosul, sinirMs); }

    // Lets pending layouts run, then paints each view at once.
    static void boya(const QList<QWidget *> &boyanacak)
    {
        QCoreApplication::processEvents();
        for (QWidget *v : boyanacak)
            if (v)
                v->repaint();
    }

    // The figures of a road measured over the iterations: the mean road, and with a floor
    // its mean and the ratio under `oranAdi` against the goal `hedef`; the longest gap
    // against its bound of 100 ms.
    static void sayaclar(benchmark::State &state, double programNs, double enUzunMs, double tabanNs = 0,
                         double hedef = 0, const char *oranAdi = "x_floor")
    {
        const double n = double(state.iterations());
        state.counters["ilk_boyama_ms"] = programNs / n / 1e6;
        if (tabanNs > 0) {
            state.counters["taban_ms"] = tabanNs / n / 1e6;
            state.counters[oranAdi] = programNs / tabanNs;
        }
        if (hedef > 0)
            state.counters["hedef"] = hedef;
        state.counters["en_uzun_durak_ms"] = enUzunMs;
        state.counters["en_uzun_durak_ms_siniri"] = 100;
    }

    // Opens a page `state.iterations()` times, each in a window of its own (`hazirla` runs
    // before each), and adds the roads' time and longest gap; false (the benchmark's error
    // set) when a page did not get ready.
    template <class P>
    static bool yollar(benchmark::State &state, const std::function<P *()> &kur, const std::function<bool(P *)> &hazir,
                       const std::function<QList<QWidget *>(P *)> &boyanacak, double &programNs, double &enUzunMs,
                       const std::function<void()> &hazirla = {}, int sinirMs = 120000)
    {
        for (auto _ : state) {
            if (hazirla)
                hazirla();
            EkranYolu yol;
            if (!yol.olc<P>(kur, hazir, boyanacak, sinirMs)) {
                state.SkipWithError("the page did not show the reply's rows");
                return false;
            }
            programNs += yol.ns;
            enUzunMs = std::max(enUzunMs, yol.enUzunDurakMs);
        }
        return true;
    }

    double ns = 0;
    double enUzunDurakMs = 0;

private:
    std::unique_ptr<QWidget> m_pencere;
    QVBoxLayout *m_duzen = nullptr;
};
