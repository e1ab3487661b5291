#pragma once
// The image viewer: the pictures over the whole window on a translucent white
// background, in one row that scrolls horizontally, with a close button in the top
// right corner. The close button or a click anywhere closes it.
#include "qwmodalroute.h"

class QToolButton;
class QScrollArea;

class QwImageViewer : public QwModalRoute
{
    Q_OBJECT
public:
    // `images`: the picture components in order, each followed by `gap` pixels.
    QwImageViewer(const QList<QWidget *> &images, int gap, QWidget *parent = nullptr);
    // One picture, centred.
    explicit QwImageViewer(QWidget *image, QWidget *parent = nullptr);

    QToolButton *closeButton() const { return m_kapat; }
    QList<QWidget *> images() const { return m_resimler; }
    QScrollArea *row() const { return m_satir; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void kur(QWidget *icerik);

    QToolButton *m_kapat = nullptr;
    QScrollArea *m_satir = nullptr;
    QList<QWidget *> m_resimler;
};
