#pragma once
// A modal route drawn inside the main window: a barrier over the whole window with the
// dialog's panel on it. It opens without a nested event loop (`open`) and reports its
// end once through `finished`; `sonucBekle` awaits it. A click on the barrier closes it
// with the dismissal value only when the route is barrier-dismissible.
// A route closed from outside (its window, or a navigator closing or deleting it) ends
// with the dismissal value, so an awaiting caller always resumes.
#include "classes/qevjson.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

class QAbstractButton;

class QwModalRoute : public QWidget
{
    Q_OBJECT
public:
    enum class Yerlesim { orta, alt, tam };

    explicit QwModalRoute(QWidget *panel, QWidget *parent = nullptr);
    ~QwModalRoute() override;

    void setBarrierColor(const QColor &c);
    void setBarrierDismissible(bool b) { m_disariTiklaKapat = b; }
    bool barrierDismissible() const { return m_disariTiklaKapat; }
    // The value a dismissal (barrier click, Escape, the navigator closing the route
    // without a value) yields.
    void setDismissValue(const Json &v) { m_kapatmaDegeri = v; }
    void setYerlesim(Yerlesim y);
    // Insets of the panel from the window's edges (none by default).
    void setDisBosluk(const QMargins &m);

    QWidget *panel() const { return m_panel; }
    // Sets the panel (the route takes it).
    void setPanel(QWidget *panel);
    // The route a widget stands on, or null.
    static QwModalRoute *of(QWidget *w);
    bool bitti() const { return m_bitti; }
    const Json &sonuc() const { return m_sonuc; }

    // The window a context stands in: a widget's (or its nearest widget parent's)
    // window, else the active window. Null when there is none.
    static QWidget *pencere(QObject *context);

    // Shows the route over the window of the context. False (and the route closed with
    // the dismissal value) when there is no window to open on.
    bool open(QObject *context);
    // Closes the route with the value; later calls do nothing.
    void kapat(const Json &sonuc);
    void kapatDisari() { kapat(m_kapatmaDegeri); }

    // Makes the button the panel's default action: Enter anywhere in the panel clicks it.
    static void varsayilanYap(QAbstractButton *b);
    // The first button under the widget, shown and enabled, that the test accepts.
    static QAbstractButton *gorunenButon(QWidget *kok, const std::function<bool(QAbstractButton *)> &uyan);

    // Completes with the route's value when it closes (at once when it already did).
    // The route must be alive when this is called.
    QCoro::Task<Json> sonucBekle();

Q_SIGNALS:
    void finished(const Json &sonuc);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void yerlestir();

    QWidget *m_panel;
    QColor m_bariyer{0, 0, 0, 138};
    bool m_disariTiklaKapat = true;
    bool m_bitti = false;
    bool m_acildi = false;
    Json m_kapatmaDegeri;
    Json m_sonuc;
    Yerlesim m_yerlesim = Yerlesim::orta;
    QMargins m_dis{24, 24, 24, 24};
};
