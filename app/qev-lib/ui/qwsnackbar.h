#pragma once
// The floating notice at the bottom of the main window: the title in bold white on one
// line, a white divider and, when there is one, the message in white on at most two
// lines, on a rounded panel. It stays for its time and can be swiped away towards the
// end of the line. At most one is on screen: showing a notice removes the one shown
// before at once.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class QLabel;
class QFrame;
class QTimer;

class QwSnackBar : public QWidget
{
    Q_OBJECT
public:
    QwSnackBar(const QString &title, const QString &message, int durationMs, const QColor &color,
               QWidget *window);
    ~QwSnackBar() override;

    // Removes the notice on screen (and anything waiting), then shows this one.
    void goster();
    // Takes the notice off the screen now.
    void kaldir();

    // The notice on screen, or null.
    static QwSnackBar *gosterilen();

    QString titleText() const;
    QString messageText() const;
    bool hasMessageLine() const;
    int durationMs() const { return m_sure; }
    QColor color() const { return m_renk; }
    QLabel *titleLabel() const { return m_baslik; }
    QLabel *messageLabel() const { return m_mesaj; }
    QFrame *divider() const { return m_cizgi; }
    bool kalkti() const { return m_kalkti; }

    // Completes when the notice has left the screen.
    QCoro::Task<void> kaybolmasiniBekle();

    // A text cut to fit the width with an ellipsis, on at most `satir` lines.
    static QString kisalt(const QString &metin, const QFontMetrics &fm, int genislik, int satir);

Q_SIGNALS:
    void kayboldu();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void yerlestir();
    void metinleriYaz();

    QString m_title, m_message;
    int m_sure;
    QColor m_renk;
    bool m_kalkti = false;
    QTimer *m_zaman;
    QLabel *m_baslik;
    QFrame *m_cizgi;
    QLabel *m_mesaj;
    QPoint m_basla;
    int m_kayma = 0;
    bool m_surukleniyor = false;
};
