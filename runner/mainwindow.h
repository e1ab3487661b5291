#pragma once
#include <QMainWindow>
#include <optional>

class QevEngineView;

// The main window. It keeps the frame it was given before App's view was attached,
// not the size of that view. The frame is the one of the last run when there was one
// (kept in "pencere.ini" of the application-support directory when the window closes),
// else the interface's; either only where the screen's free area holds it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The window's frame as the interface defines it.
    static QRect initialFrame();
    // The frame the window opens with on a screen with this free area: the restored
    // frame (else the interface's) where the free area holds it; moved inside when only
    // its place does not fit; the free area itself when its size does not fit.
    static QRect acilisCercevesi(const QRect &serbestAlan, const std::optional<QRect> &kayitli);
    // Where the frame of the last run is kept.
    static QString cerceveDosyasi();

    explicit MainWindow(QWidget *parent = nullptr);
    QevEngineView *engineView() const { return m_view; }
    // The last run ended with the window maximised.
    bool buyutulmusAcilir() const { return m_buyutulmus; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QevEngineView *m_view = nullptr;
    bool m_buyutulmus = false;
};
