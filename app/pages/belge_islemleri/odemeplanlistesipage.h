#pragma once
// The payment-plan picker ("odeme_plani"): the given plans as cards 96 high, the
// DEFINITION_ on at most three lines. A tap closes it with the plan itself.
#include "kartlistesipage.h"

#include <optional>
#include <qcorotask.h>

class OdemePlanListesiPage : public KartListesiPage
{
    Q_OBJECT
public:
    explicit OdemePlanListesiPage(const Json &planlar, QWidget *parent = nullptr);

    static constexpr int kartYuksekligi = 96;
    static constexpr int satirSayisi = 3;

    // Shows the picker in a modal over the context's page: the tapped plan, or none when
    // it was closed without a choice.
    static QCoro::Task<std::optional<Json>> sec(QObject *context, Json planlar);
};
