#pragma once
// A large outlined button with an icon and a label, border, icon and label all in one
// colour; inner padding 16 left and right and 24 above and below, and a margin of 5
// under it.
#include <QColor>
#include <QIcon>
#include <QWidget>
#include <functional>

class QPushButton;

class QwOutlineButtonPad : public QWidget
{
    Q_OBJECT
public:
    QwOutlineButtonPad(std::function<void()> onTap, const QIcon &icon, const QString &label,
                       const QColor &color, QWidget *parent = nullptr);

    static constexpr int yatayDolgu = 16;
    static constexpr int dikeyDolgu = 24;
    static constexpr int altBosluk = 5;

    QPushButton *button() const { return m_dugme; }
    void setLabel(const QString &label);
    void setColor(const QColor &color);
    void setIcon(const QIcon &icon);

private:
    void yenidenCiz();

    std::function<void()> m_onTap;
    QIcon m_icon;
    QColor m_color;
    QPushButton *m_dugme = nullptr;
};
