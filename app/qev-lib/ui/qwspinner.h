/*
 * The side is fixed at construction; the colour can change later and repaints at once.
 */
#pragma once
// A small turning progress spinner.
#include <QColor>
#include <QWidget>

class QTimer;

class QwSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit QwSpinner(int size = 18, QWidget *parent = nullptr);
    void setColor(const QColor &c) { m_renk = c; update(); }
    QSize sizeHint() const override { return {m_boy, m_boy}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    int m_boy;
    // Degrees, 0 to 330; kept while hidden, so turning resumes where it stopped.
    int m_aci = 0;
    QColor m_renk;
    QTimer *m_zaman;
};
