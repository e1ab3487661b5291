#pragma once
// A row of components side by side with a gap of 4 between neighbours (none before the
// first or after the last), scrolling horizontally when it is wider than its space.
#include <QList>
#include <QScrollArea>

class QHBoxLayout;

class QwPadRow : public QScrollArea
{
    Q_OBJECT
public:
    explicit QwPadRow(const QList<QWidget *> &children = {}, QWidget *parent = nullptr);

    static constexpr int aralik = 4;

    // Replaces the components (the row takes them; the earlier ones are deleted).
    void setChildren(const QList<QWidget *> &children);
    QList<QWidget *> items() const { return m_ogeler; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget *m_icerik = nullptr;
    QHBoxLayout *m_satir = nullptr;
    QList<QWidget *> m_ogeler;
};
