/*
 * Reads the stored constants into a model for the screens and refreshes them from the server.
 * Reading reports its own errors to the user, whereas the download returns its status to the
 * caller.
 */
#include "bllsabit.h"

#include "classes/qevhttp.h"
#include "tabloindirme.h"

#include "classes/qevdialogservice.h"

#include <QDebug>

BllSabit::BllSabit() : BaseRepository("M_SABIT") {}

QCoro::Task<M_SABIT_MODEL> BllSabit::sabitleriGetir()
{
    // An empty text means success; both the table read and the filling of the lists report through
    // it.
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
        // The model is returned only after the alert's task has finished; the local `dialogs`
        // keeps the service alive until then.
        co_await dialogs->showAlert(nullptr, QStringLiteral("Uyarı"), hata, false);
    }
    co_return model;
}

// ---- master-data download -----------------------------------------------------------------

QevHttp &BllSabit::http()
{
    // Never destroyed: it may still be answering a call when the process ends.
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

QCoro::Task<DbStatus> BllSabit::syncSabitler(bool showLoading)
{
    // Copied before the wait, after which no member of this object is used.
    const std::string tablo = tableName();
    QevHttp::GetSecenekleri secenekler;
    secenekler.showLoading = showLoading;
    auto istek = http().httpGet(QStringLiteral("/belge/sabitler"), secenekler);
    const IslemSonucu yanit = co_await std::move(istek);
    co_return TabloIndirme::listeyiSakla(yanit, TabloIndirme::Kosul::Kod99Degil, tablo, QStringLiteral("sabitler"));
}
