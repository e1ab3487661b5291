#pragma once
// A root component for screen tests that records the routes pushed by name and opens
// nothing; mounted for one test with `QevRotalar::setKok` and taken back with `kokuBirak`.
#include "classes/qevrotalar.h"
#include "ui/qwsayfatablosu.h"

#include <QStringList>

struct KayitliKok final : QevRotaKoku
{
    QStringList itilen;
    QCoro::Task<Json> pushNamed(QString ad) override
    {
        itilen << ad;
        co_return Json();
    }
    bool pushNamedAndRemoveAll(QString) override { return false; }
    std::vector<QString> rotaTablosu() const override { return QwSayfaTablosu::rotaTablosu(); }
    QCoro::Task<Json> pushSayfa(QString) override { co_return Json(); }
};
