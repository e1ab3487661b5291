#pragma once
// The choice of the cylinder a retail service line belongs to: one row per given cylinder
// line ("TUP", its item, "Seri No : " and its serial); a tap closes the page with that
// line, a dismissal with nothing.
//
// Page table "TupMuayenePerakendeIliskilendirmePage", argument `satirlar` (line maps).
#include "classes/qevjson.h"

#include <QWidget>

class TupMuayenePerakendeIliskilendirmePage : public QWidget
{
    Q_OBJECT
public:
    explicit TupMuayenePerakendeIliskilendirmePage(Json satirlar, QWidget *parent = nullptr);
    ~TupMuayenePerakendeIliskilendirmePage() override;
    static QWidget *argumanlardan(const Json &a);

    void sec(int sira);
    int satirSayisi() const { return int(m_satirlar.size()); }

Q_SIGNALS:
    void kapandi(const Json &satir);

private:
    Json m_satirlar;
};
