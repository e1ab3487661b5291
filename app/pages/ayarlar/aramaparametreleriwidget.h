#pragma once
// The item-search fields for every user at once: six yes/no choices over the system
// setting `ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR`, which the item searches use instead
// of each user's own search options while `ARAMA_PARAMETRELERINI_KISITLA` is on. Opened
// by the system settings tab in a modal dialog; each choice is written into the map at
// once, so the check button (or a tap outside) only closes it.
#include "classes/qevjson.h"

#include <QWidget>
#include <vector>

class QToolButton;
class QVBoxLayout;
class QwDropdownButtonFormField;

class AramaParametreleriWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AramaParametreleriWidget(QWidget *parent = nullptr);

    // The options in display order: {key, label}.
    static std::vector<std::pair<const char *, QString>> secenekler();
    // The two choices: {ID 1, "Evet"}, {ID 0, "Hayır"}.
    static Json evetHayir();

    QwDropdownButtonFormField *alan(const char *anahtar) const;
    QToolButton *onayButonu() const { return m_onay; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();

    QVBoxLayout *m_alanlar = nullptr;
    QToolButton *m_onay = nullptr;
};
