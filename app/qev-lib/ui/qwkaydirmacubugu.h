#pragma once
// The scroll bar of a long list. A list that changes its content repaints its bar (the
// handle follows the new length), and the bar's track — a gradient as tall as the list —
// is the dearest part of it. Under the standard style the track is drawn once per size
// and colours and kept; the handle and the arrows are drawn over it as the style draws
// them. A bar under the pointer or being dragged, and any other style, is drawn by the
// style alone. Either way it looks the same, pixel for pixel.
#include <QImage>
#include <QScrollBar>

class QwKaydirmaCubugu : public QScrollBar
{
    Q_OBJECT
public:
    explicit QwKaydirmaCubugu(Qt::Orientation yon, QWidget *parent = nullptr);

    // Whether the last painting drew the track from what was kept.
    bool izKullanildi() const { return m_izKullanildi; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    // The track as last drawn, and what it was drawn for.
    struct Iz
    {
        qint64 palet = 0;
        int durum = 0;
        int renkGrubu = 0;
        int yon = 0;
        QSize boy;
        qreal oran = 0;
        bool operator==(const Iz &) const = default;
    };
    QImage m_iz;
    Iz m_izIcin;
    bool m_izKullanildi = false;
};
