#include "bllsabit.h"

#include "classes/qevdialogservice.h"

#include <QDebug>

BllSabit::BllSabit() : BaseRepository("M_SABIT") {}

QCoro::Task<M_SABIT_MODEL> BllSabit::sabitleriGetir()
{
    QString hata;
    M_SABIT_MODEL model;
    auto rows = getAll();
    if (!rows)
        hata = rows.error();
    else
        model = M_SABIT_MODEL::doldur(*rows, &hata);
    if (!hata.isEmpty()) {
        qWarning().noquote() << hata;
        auto dialogs = QevDialogService::olustur();
        co_await dialogs->showAlert(nullptr, QStringLiteral("Uyarı"), hata, false);
    }
    co_return model;
}
