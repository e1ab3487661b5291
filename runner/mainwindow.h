#pragma once
#include <QMainWindow>
#include <QMargins>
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
    // its place does not fit; shrunk to the free area when its size does not fit. The
    // rectangles are the window's inside; `kenar` is what the window manager draws
    // around it (title bar, borders), which must fit in the free area as well.
    static QRect acilisCercevesi(const QRect &serbestAlan, const std::optional<QRect> &kayitli,
                                 const QMargins &kenar = {});
    // The smallest inside the screens are laid out for; a smaller window scrolls.
    static QSize enKucukIcerik() { return {1024, 600}; }
    // Where the frame of the last run is kept.
    static QString cerceveDosyasi();

    explicit MainWindow(QWidget *parent = nullptr);
    QevEngineView *engineView() const { return m_view; }
    // The last run ended with the window maximised.
    bool buyutulmusAcilir() const { return m_buyutulmus; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // Once the window manager has framed the window, a frame that reaches past the
    // screen's free area is moved and shrunk into it.
    void cerceveyiSigdir();

    QevEngineView *m_view = nullptr;
    QMargins m_tahminiKenar;
    int m_sigdirmaDenemesi = 0;
    bool m_buyutulmus = false;
};
