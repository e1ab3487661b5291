#pragma once
// The kit's button: filled (raised) or outlined, with an optional icon before its label,
// and an active input that makes it inert without greying it out. While inactive a
// press does nothing, so a guard (a confirmation already running) can be passed
// straight in and a second press is ignored.
#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QPushButton>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

// Colours, shape and padding of a button; what is not given keeps the kit's look. (A
// struct of its own, so that a button's default argument can use its member defaults.)
struct QwButtonStili
{
    std::optional<QColor> arkaPlan{};   // fill of a filled button
    std::optional<QColor> onPlan{};     // label and icon colour
    std::optional<QColor> kenar{};      // border of an outlined button
    std::optional<int> koseYaricapi{};
    std::optional<QMargins> dolgu{};
};

class QwButton : public QPushButton
{
    Q_OBJECT
public:
    using Stil = QwButtonStili;

    // Label as text.
    QwButton(bool filled, const QString &label, std::function<void()> onPress,
             const QIcon &icon = QIcon(), const Stil &style = Stil(), bool active = true,
             QWidget *parent = nullptr);
    // Label as any component (the button takes it; presses on it reach the button).
    QwButton(bool filled, QWidget *child, std::function<void()> onPress,
             const QIcon &icon = QIcon(), const Stil &style = Stil(), bool active = true,
             QWidget *parent = nullptr);

    bool filled() const { return m_filled; }
    bool active() const { return m_active; }
    QWidget *child() const { return m_child; }

    void setFilled(bool filled);
    void setActive(bool active) { m_active = active; }
    void setOnPress(std::function<void()> onPress) { m_onPress = std::move(onPress); }
    void setStil(const Stil &style);
    void setButtonIcon(const QIcon &icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void kur(const QIcon &icon, const Stil &style, std::function<void()> onPress);
    void bas();
    void yenidenCiz();

    bool m_filled;
    bool m_active;
    std::function<void()> m_onPress;
    Stil m_stil;
    QIcon m_ikon;
    QWidget *m_child = nullptr;
    QLabel *m_ikonEtiketi = nullptr;
    QHBoxLayout *m_icerik = nullptr;
};
