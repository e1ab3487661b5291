#pragma once
// A frame that reports a tap: a left press and its release inside the frame (a release
// outside, after dragging away, is no tap). List lines and cards that open or choose
// something are built on it; the pointer shows a hand over it.
#include <QFrame>
#include <functional>

class QwDokunmaAlani : public QFrame
{
    Q_OBJECT
public:
    explicit QwDokunmaAlani(std::function<void()> onTap = {}, QWidget *parent = nullptr);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

Q_SIGNALS:
    void dokunuldu();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onTap;
    bool m_basili = false;
};
