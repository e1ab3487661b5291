#include "mainwindow.h"

#include "generatedpluginregistrant.h"
#include "main/qevengineview.h"

QRect MainWindow::initialFrame() { return QRect(100, 80, 1280, 800); }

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
}
