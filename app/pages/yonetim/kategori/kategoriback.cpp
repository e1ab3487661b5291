/*
 * Sends one POST and judges the reply by the shape of its data, not by a success flag: an empty
 * array is a valid empty list, while anything but an array gives the alert and std::nullopt.
 */
#include "kategoriback.h"

#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

QCoro::Task<std::optional<std::vector<Json>>> KategoriBack::liste(std::shared_ptr<QevHttp> http,
                                                                  std::shared_ptr<QevDialogService> dialogs, QString yol,
                                                                  Json alanlar)
{
    auto istek = http->httpPost(yol, std::move(alanlar));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!cevap.SonucJSON.is_array()) {
        co_await dialogs->islemdeHataOlustu();
        co_return std::nullopt;
    }
    co_return std::vector<Json>(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
}
