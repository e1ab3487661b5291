#pragma once
// The distribution menu ("SevkVeDagitimPage"): ten fixed tiles, three to a row, each
// opening its screen by the named route "/" + its page name. Every user who can open the
// menu sees all ten; two of them ("AracYuklemePage", "AracKonumPage") name routes that no
// screen has, and the navigation answers them with its generic failure alert.
#include "classes/qevjson.h"

#include <QList>
#include <QWidget>

class QwSmallCard;

class SevkveDagitimPage : public QWidget
{
    Q_OBJECT
public:
    explicit SevkveDagitimPage(QWidget *parent = nullptr);

    struct Girdi
    {
        const char *sayfa;
        const char *ikon;
    };
    static const std::vector<Girdi> &girdiler();
    static constexpr int kutuYuksekligi = 130;

    QList<QwSmallCard *> kartlar() const;
};
