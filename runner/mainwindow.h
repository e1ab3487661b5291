#pragma once
#include <QMainWindow>

class QevEngineView;

// The main window. It keeps the frame it was given before App's view was attached,
// not the size of that view.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The window's frame as the interface defines it.
    static QRect initialFrame();

    explicit MainWindow(QWidget *parent = nullptr);
    QevEngineView *engineView() const { return m_view; }

private:
    QevEngineView *m_view = nullptr;
};
