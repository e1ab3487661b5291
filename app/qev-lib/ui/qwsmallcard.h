#pragma once
// A tile of a menu grid: the icon (size 40) over the title in semi-bold and, when
// given, a grey subtitle, all centred on a card. A tap anywhere on the card calls the
// tap callback with the empty text.
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <functional>
#include <optional>

class QLabel;

class QwSmallCard : public QFrame
{
    Q_OBJECT
public:
    QwSmallCard(const QString &title, const QIcon &icon, const QColor &iconColor,
                std::function<void(const QString &)> onTap,
                const std::optional<QString> &subtitle = std::nullopt,
                const std::optional<QColor> &cardColor = std::nullopt, QWidget *parent = nullptr);

    static constexpr int ikonBoyu = 40;

    void setTitle(const QString &title);
    void setSubtitle(const std::optional<QString> &subtitle);
    void setIcon(const QIcon &icon, const QColor &iconColor);
    void setCardColor(const std::optional<QColor> &cardColor);

    QLabel *titleLabel() const { return m_baslik; }
    QLabel *subtitleLabel() const { return m_altBaslik; }
    QLabel *iconLabel() const { return m_ikon; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void yenidenCiz();

    QString m_title;
    QIcon m_icon;
    QColor m_iconColor;
    std::function<void(const QString &)> m_onTap;
    std::optional<QString> m_subtitle;
    std::optional<QColor> m_cardColor;
    bool m_basili = false;

    QLabel *m_ikon = nullptr;
    QLabel *m_baslik = nullptr;
    QLabel *m_altBaslik = nullptr;
};
