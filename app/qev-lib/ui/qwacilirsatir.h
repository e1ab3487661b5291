#pragma once
// A collapsible line, collapsed at first: a title line (an arrow at its start, or the
// given trailing component, else an arrow, at its end) and under it a content made when
// the line is first opened. A press on the title line or on the arrow opens and closes it.
#include <QFrame>
#include <QMargins>
#include <functional>

class QHBoxLayout;
class QToolButton;

struct QwAcilirSatirSecenekler
{
    QWidget *title = nullptr;            // the line takes it
    QWidget *trailing = nullptr;         // at the end; none: the arrow (unless at the start)
    bool arrowAtStart = false;
    QMargins padding{8, 4, 8, 4};        // of the title line
    std::function<QWidget *()> content;  // made at the first opening
    bool divider = false;                // a thin line under the title line
};

class QwAcilirSatir : public QFrame
{
    Q_OBJECT
public:
    using Secenekler = QwAcilirSatirSecenekler;
    explicit QwAcilirSatir(Secenekler secenekler, QWidget *parent = nullptr);

    bool acik() const { return m_acik; }
    void setAcik(bool acik);
    // The content, made on the first opening (null before).
    QWidget *icerik() const { return m_icerik; }
    QWidget *baslikSatiri() const { return m_ust; }
    QWidget *baslik() const { return m_s.title; }
    QToolButton *okButonu() const { return m_ok; }
    int solBosluk() const { return m_s.padding.left(); }
    int sagBosluk() const { return m_s.padding.right(); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Secenekler m_s;
    QWidget *m_ust = nullptr;
    QToolButton *m_ok = nullptr;
    QWidget *m_icerik = nullptr;
    bool m_acik = false;
};
