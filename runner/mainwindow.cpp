#include "mainwindow.h"

#include "generatedpluginregistrant.h"
#include "main/qevengineview.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCloseEvent>
#include <algorithm>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

QRect MainWindow::initialFrame() { return QRect(100, 80, 1280, 800); }

QRect MainWindow::acilisCercevesi(const QRect &serbestAlan, const std::optional<QRect> &kayitli)
{
    const QRect aday = kayitli && kayitli->isValid() ? *kayitli : initialFrame();
    if (serbestAlan.isEmpty() || serbestAlan.contains(aday))
        return aday;
    if (aday.width() > serbestAlan.width() || aday.height() > serbestAlan.height())
        return serbestAlan;
    QRect r = aday;
    r.moveLeft(std::clamp(r.left(), serbestAlan.left(), serbestAlan.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), serbestAlan.top(), serbestAlan.bottom() - r.height() + 1));
    return r;
}

QString MainWindow::cerceveDosyasi()
{
    return QDir(Platform::get<StandardDirectories>().applicationSupport()).filePath(QStringLiteral("pencere.ini"));
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Lumar"));
    setGeometry(initialFrame());

    // 1. the view that runs App; 2. the frame before it is attached; 3. attach it;
    // 4. the frame back as it was; 5. the plug-ins; App's entry runs on the next turn.
    m_view = new QevEngineView;
    const QRect frame = geometry();
    setCentralWidget(m_view);
    setGeometry(frame);
    RegisterGeneratedPlugins(m_view);

    // The frame the last run left, now that the directories are the runner's, fitted to
    // the free area of the screen it lies on.
    const QSettings ayar(cerceveDosyasi(), QSettings::IniFormat);
    std::optional<QRect> kayitli;
    if (ayar.contains(QStringLiteral("pencere/cerceve")))
        kayitli = ayar.value(QStringLiteral("pencere/cerceve")).toRect();
    m_buyutulmus = ayar.value(QStringLiteral("pencere/buyutulmus"), false).toBool();
    const QRect aday = kayitli.value_or(initialFrame());
    QScreen *ekran = QGuiApplication::screenAt(aday.center());
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    setGeometry(acilisCercevesi(ekran ? ekran->availableGeometry() : QRect(), kayitli));
    if (m_buyutulmus)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The frame of a maximised or minimised window is the one it comes back to.
    QSettings ayar(cerceveDosyasi(), QSettings::IniFormat);
    const bool tam = isMaximized() || isFullScreen() || isMinimized();
    ayar.setValue(QStringLiteral("pencere/cerceve"), tam ? normalGeometry() : geometry());
    ayar.setValue(QStringLiteral("pencere/buyutulmus"), isMaximized());
    ayar.sync();
    QMainWindow::closeEvent(e);
}
