/*
 * Gives the general card picker the payment-plan title and card sizes, and wraps showing it in a
 * coroutine that returns the choice.
 */
#include "odemeplanlistesipage.h"

#include "classes/static.h"
#include "ui/qwdialogs.h"

OdemePlanListesiPage::OdemePlanListesiPage(const Json &planlar, QWidget *parent)
    : KartListesiPage(Static::getLangData("odeme_plani"), planlar, kartYuksekligi, satirSayisi, parent)
{
    setObjectName(QStringLiteral("OdemePlanListesiPage"));
}

QCoro::Task<std::optional<Json>> OdemePlanListesiPage::sec(QObject *context, Json planlar)
{
    // Through the dialog service, so a test's service answers for the picker.
    const auto dialogs = QevDialogService::olustur();
    auto *sayfa = new OdemePlanListesiPage(planlar);
    const Json secilen = co_await dialogs->showPageInModal(context, sayfa);
    // Null is how a modal closed without a tap is told apart from a choice, so a plan must not
    // itself be null.
    if (secilen.is_null())
        co_return std::nullopt;
    co_return secilen;
}
