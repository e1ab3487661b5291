#pragma once
// The page table: which page classes are built, and how each is made from the fixed
// arguments of its routes. The program's entry fills it with one maker per page class
// (app/main/lumarsayfalari.cpp); screens and the kit open pages through it by class or
// route name, so no screen depends on the entry. A route of the named-route list opens
// only when its page class is here.
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QWidget;

class QwSayfaTablosu
{
public:
    // Makes the page from the fixed arguments of the route (an empty map for a home
    // screen or a route without arguments).
    using SayfaKurucu = std::function<QWidget *(const Json &argumanlar)>;

    // Page class -> its maker.
    static std::map<QString, SayfaKurucu> &kurucular();

    // The route names whose page is built, in the order of the named-route list.
    static std::vector<QString> rotaTablosu();
    // A new page for the route; null when the route is unknown or its page is not built.
    static QWidget *rotaSayfasi(const QString &rotaAdi);
    // A new page of the class; null when it is not built.
    static QWidget *sayfa(const QString &sinif, const Json &argumanlar = Json::object());
};
