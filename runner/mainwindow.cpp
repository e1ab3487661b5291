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
#include <QScrollArea>
#include <QSettings>
#include <QTimer>

QRect MainWindow::initialFrame() { return QRect(100, 80, 1280, 800); }

QRect MainWindow::acilisCercevesi(const QRect &serbestAlan, const std::optional<QRect> &kayitli,
                                  const QMargins &kenar)
{
    const QRect aday = kayitli && kayitli->isValid() ? *kayitli : initialFrame();
    if (serbestAlan.isEmpty())
        return aday;
    // Fitted as the whole frame, the window manager's part included.
    QRect r = aday.marginsAdded(kenar);
    if (serbestAlan.contains(r))
        return aday;
    r.setWidth(std::min(r.width(), serbestAlan.width()));
    r.setHeight(std::min(r.height(), serbestAlan.height()));
    r.moveLeft(std::clamp(r.left(), serbestAlan.left(), serbestAlan.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), serbestAlan.top(), serbestAlan.bottom() - r.height() + 1));
    return r.marginsRemoved(kenar);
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
    // The view scrolls inside a window smaller than the screens are laid out for (a
    // screen below the smallest supported one), so every part of it stays reachable.
    m_view = new QevEngineView;
    m_view->setMinimumSize(enKucukIcerik());
    auto *kaydirma = new QScrollArea;
    kaydirma->setObjectName(QStringLiteral("pencereKaydirma"));
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setWidgetResizable(true);
    kaydirma->setWidget(m_view);
    const QRect frame = geometry();
    setCentralWidget(kaydirma);
    setGeometry(frame);
    RegisterGeneratedPlugins(m_view);

    // The frame the last run left, now that the directories are the runner's, fitted to
    // the free area of the screen it lies on.
    const QSettings ayar(cerceveDosyasi(), QSettings::IniFormat);
    std::optional<QRect> kayitli;
    if (ayar.contains(QStringLiteral("pencere/cerceve")))
        kayitli = ayar.value(QStringLiteral("pencere/cerceve")).toRect();
    m_buyutulmus = ayar.value(QStringLiteral("pencere/buyutulmus"), false).toBool();
    // Until the window manager has framed the window its frame is not known: the one of
    // the last run, else room for a title bar and thin borders.
    const QRect kenar = ayar.value(QStringLiteral("pencere/kenar"), QRect(4, 32, 4, 4)).toRect();
    m_tahminiKenar = QMargins(kenar.x(), kenar.y(), kenar.width(), kenar.height());
    const QRect aday = kayitli.value_or(initialFrame());
    QScreen *ekran = QGuiApplication::screenAt(aday.center());
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    setGeometry(acilisCercevesi(ekran ? ekran->availableGeometry() : QRect(), kayitli, m_tahminiKenar));
    if (m_buyutulmus)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The frame arrives a moment after the window is shown, and later still on a slow
    // window manager: looked at a few times, each look moving the window only when its
    // frame reaches past the free area.
    m_sigdirmaDenemesi = 0;
    for (const int ms : {0, 150, 600, 1500})
        QTimer::singleShot(ms, this, &MainWindow::cerceveyiSigdir);
}

void MainWindow::cerceveyiSigdir()
{
    if (!isVisible() || isMaximized() || isFullScreen() || isMinimized() || ++m_sigdirmaDenemesi > 8)
        return;
    QScreen *ekran = screen();
    if (!ekran)
        return;
    const QRect serbest = ekran->availableGeometry();
    const QRect ic = geometry();
    const QRect dis = frameGeometry();
    if (serbest.isEmpty() || serbest.contains(dis))
        return;
    const QMargins kenar(ic.left() - dis.left(), ic.top() - dis.top(), dis.right() - ic.right(),
                         dis.bottom() - ic.bottom());
    const QRect yeni = acilisCercevesi(serbest, ic, kenar);
    if (yeni != ic)
        setGeometry(yeni);
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The frame of a maximised or minimised window is the one it comes back to.
    QSettings ayar(cerceveDosyasi(), QSettings::IniFormat);
    const bool tam = isMaximized() || isFullScreen() || isMinimized();
    ayar.setValue(QStringLiteral("pencere/cerceve"), tam ? normalGeometry() : geometry());
    ayar.setValue(QStringLiteral("pencere/buyutulmus"), isMaximized());
    // The window manager's frame, for placing the next run's window before it is framed.
    const QRect ic = geometry();
    const QRect dis = frameGeometry();
    if (dis.contains(ic))
        ayar.setValue(QStringLiteral("pencere/kenar"), QRect(ic.left() - dis.left(), ic.top() - dis.top(),
                                                             dis.right() - ic.right(), dis.bottom() - ic.bottom()));
    ayar.sync();
    QMainWindow::closeEvent(e);
}
