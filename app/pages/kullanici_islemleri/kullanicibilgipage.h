#pragma once
// The signed-in user's account details, read only: the home screen shows it in a modal.
// Six rows with an icon, a title and the value under it (left out when the value is
// missing); the password is shown masked, never in clear.
#include "classes/qevjson.h"

#include <QWidget>

#include "models/m_user.h"
class QVBoxLayout;

class KullaniciBilgiPage : public QWidget
{
    Q_OBJECT
public:
    explicit KullaniciBilgiPage(const M_USER &kullanici, QWidget *parent = nullptr);
    // The same from the user map of the key-value store.
    explicit KullaniciBilgiPage(const Json &kullanici, QWidget *parent = nullptr);

    // The mask that stands for any password (its length tells nothing).
    static QString sifreMaskesi() { return QStringLiteral("••••••••"); }

    // One row: {baslik, deger (null when left out)}, in display order.
    struct Satir
    {
        QString ikon;
        QString baslik;
        std::optional<QString> deger;
    };
    static std::vector<Satir> satirlar(const Json &kullanici);

private:
    void kur(const Json &kullanici);
};
