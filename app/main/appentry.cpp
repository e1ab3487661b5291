#include "appentry.h"

#include "classes/baslangic.h"
#include "classes/static.h"
#include "lumar.h"
#include "business/bllyazici.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

namespace App {

namespace {
// The logical width of the main window, for the width classes of the screens.
std::optional<double> mainWindowWidth()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible())
            return double(w->width());
    return std::nullopt;
}
} // namespace

QCoro::Task<std::unique_ptr<Lumar>> init(QString *hata) { return init(Baslangic::cihazDili(), hata); }

QCoro::Task<std::unique_ptr<Lumar>> init(QString cihazDili, QString *hata)
{
    Static::setPencereGenisligiKaynagi(&mainWindowWidth);
    // Every print goes through the print dispatcher.
    BllYazici::dagiticiyiKur();
    const Baslangic::Sonuc sonuc = co_await Baslangic::calistir(cihazDili);
    if (!sonuc.ilkEkran) {
        qWarning().noquote() << "Başlangıç durdu:" << sonuc.hata;
        if (hata)
            *hata = sonuc.hata;
        co_return std::unique_ptr<Lumar>();
    }
    // The root component reads the first-set-up flag to choose its home screen.
    co_return std::make_unique<Lumar>();
}

} // namespace App
