#pragma once
// The count history of one row of the count list, shown in a modal: the row's item name
// over the item's history list (scrolling vertically).
//
// Opened through the page table as "GecmisSayimListesiPage" with {satir: the row}.
#include "classes/qevjson.h"

#include <QWidget>

class GecmisSayimListesiWidget;

class GecmisSayimListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit GecmisSayimListesiPage(Json satir, QWidget *parent = nullptr);
    static GecmisSayimListesiPage *argumanlardan(const Json &argumanlar);

    const Json &satir() const { return m_satir; }
    GecmisSayimListesiWidget *liste() const { return m_liste; }

private:
    Json m_satir;
    GecmisSayimListesiWidget *m_liste = nullptr;
};
