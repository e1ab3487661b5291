#pragma once
// The panel that comes in from the end side over a page (filter and header panels): white,
// a thin line on its start side, a bar on top (the caller's, else an empty one in the
// application colour) and the caller's content in a scrolling column under it. It covers
// four fifths of the page (at least 300 pixels, at most the page) and follows the page's
// size. Hidden until opened.
#include <QFrame>

class QVBoxLayout;

class QwYanPanel : public QFrame
{
    Q_OBJECT
public:
    explicit QwYanPanel(QWidget *sayfa, QWidget *bar = nullptr);

    // The column of the content (margins 12, spacing 10); the caller ends it.
    QVBoxLayout *icerik() const { return m_icerik; }
    void ac();
    void kapat() { hide(); }
    // A narrower panel (a list of a few cards): at most this wide; 0 goes back to the
    // four fifths.
    void setEnFazlaGenislik(int genislik) { m_enFazla = genislik; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void yerlestir();

    QVBoxLayout *m_icerik = nullptr;
    int m_enFazla = 0;
};
