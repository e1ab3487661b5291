#pragma once
// The screen side of a test against the demo server: the test dialog service and a shown
// root navigator, attached as the program's navigator. A test class takes it as a base
// beside DemoOturumu, calls `ekranAc` once the application is signed in and `ekranKapat`
// before the session closes.
#include "classes/qevnavigatorkey.h"
#include "qevtestdialogservice.h"
#include "ui/qwnavigator.h"

#include <QWidget>
#include <memory>

struct DemoEkrani
{
    std::unique_ptr<QevTestDialogService> dialogs;
    std::unique_ptr<QwNavigator> nav;

    void ekranAc()
    {
        dialogs = std::make_unique<QevTestDialogService>();
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QWidget);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }
    void ekranKapat()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        dialogs.reset();
    }
};
