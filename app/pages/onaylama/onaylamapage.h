#pragma once
// The approvals: a grid of tiles, one for each kind of approval the signed-in user may
// do (orders, warehouse transfers, temporary collections), each opening that approval's
// screen. The tiles are chosen once, when the screen is made, from the stored operation
// rights and the user's rights type; rights changed while it is open count the next time.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

class QwSmallCard;

class OnaylamaPage : public QWidget
{
    Q_OBJECT
public:
    explicit OnaylamaPage(QWidget *parent = nullptr);

    // One tile: the page class it opens (made without arguments), its label, icon and
    // colour.
    struct Kutu
    {
        QString sayfa;
        QString ad;
        QString ikon;
        QColor renk;
    };

    // Whether the user may do an approval: the right under YETKI_ROOT / BELGE_YETKI
    // equals the number 1, or the user is a manager (AUTH_ID 1). The approval screens
    // ask the same when they open.
    static bool onayYetkisi(const char *hak);
    // The tiles the signed-in user gets, in their order.
    static std::vector<Kutu> kutulariKur();

    const std::vector<Kutu> &kutular() const { return m_kutular; }
    QList<QwSmallCard *> kartlar() const;

private:
    void ac(const QString &sayfa);

    std::vector<Kutu> m_kutular;
};
