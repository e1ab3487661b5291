#pragma once
// The root component's route table: which page classes are built, and how each is made
// from the fixed arguments of its routes. A route of the named-route list opens only when
// its page class is here; a page that lands adds its one line to the table in
// lumarsayfalari.cpp and every route to it opens from then on.
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QWidget;

class LumarSayfalari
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
