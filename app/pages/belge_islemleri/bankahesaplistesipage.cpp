/*
 * Turns bank accounts into the Json list that the base card page displays, and turns the tapped
 * card back into an account for the caller of sec.
 */
#include "bankahesaplistesipage.h"

#include "classes/static.h"
#include "ui/qwdialogs.h"

#include <QDebug>

BankaHesapListesiPage::BankaHesapListesiPage(const std::vector<M_BANK_ACC> &hesaplar, QWidget *parent)
    : KartListesiPage(Static::getLangData("banka_hesap_listesi"), listesi(hesaplar), kartYuksekligi, satirSayisi,
                      parent)
{
    setObjectName(QStringLiteral("BankaHesapListesiPage"));
}

Json BankaHesapListesiPage::listesi(const std::vector<M_BANK_ACC> &hesaplar)
{
    Json l = Json::array();
    for (const M_BANK_ACC &h : hesaplar)
        l.push_back(h.toJson());
    return l;
}

// The accounts are taken by value so that the coroutine holds its own copy while it is suspended.
QCoro::Task<std::optional<M_BANK_ACC>> BankaHesapListesiPage::sec(QObject *context, std::vector<M_BANK_ACC> hesaplar)
{
    // Through the dialog service, so a test's service answers for the picker.
    const auto dialogs = QevDialogService::olustur();
    auto *sayfa = new BankaHesapListesiPage(hesaplar);
    const Json secilen = co_await dialogs->showPageInModal(context, sayfa);
    // Closing without a choice yields no object and ends as no account.
    if (!secilen.is_object())
        co_return std::nullopt;
    // A card that cannot be read back is logged and then looks to the caller just like no choice.
    auto hesap = M_BANK_ACC::fromJson(secilen);
    if (!hesap) {
        qWarning().noquote() << "Seçilen banka hesabı okunamadı:" << hesap.error();
        co_return std::nullopt;
    }
    co_return *hesap;
}
