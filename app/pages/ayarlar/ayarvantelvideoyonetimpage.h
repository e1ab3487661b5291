#pragma once
// One video of the web store's home page, entered in a modal: its frame address and its
// position number. The floating check closes the page with {frameUrl, siraNumarasi} as
// they stand (nothing is checked: an empty address is handed back like any other); a
// dismissed dialog hands back nothing. The page talks to no server and stores nothing.
#include "classes/qevjson.h"

#include <QWidget>

class QPushButton;
class QwTextFormField;

class AyarVantelVideoYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit AyarVantelVideoYonetimPage(QWidget *parent = nullptr);

    const Json &kayit() const { return m_kayit; }
    QwTextFormField *frameUrlAlani() const { return m_adres; }
    QwTextFormField *siraNumarasiAlani() const { return m_sira; }
    QPushButton *onayButonu() const { return m_onay; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    Json m_kayit;
    QwTextFormField *m_adres = nullptr;
    QwTextFormField *m_sira = nullptr;
    QPushButton *m_onay = nullptr;
};
