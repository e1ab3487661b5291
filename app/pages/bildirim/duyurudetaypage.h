#pragma once
// One announcement to read, in a modal: a title bar with its title and a close button,
// then the title again in large type, a divider and the text.
#include "classes/qevjson.h"

#include <QWidget>

class QToolButton;

class DuyuruDetayPage : public QWidget
{
    Q_OBJECT
public:
    explicit DuyuruDetayPage(const Json &duyuru, QWidget *parent = nullptr);
    QToolButton *kapatButonu() const { return m_kapat; }

private:
    QToolButton *m_kapat = nullptr;
};
