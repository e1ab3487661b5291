#pragma once
// The machine of the collection list and approval tests: the screen fixture (real
// database with its views, the REST double as the server, translations, a shown
// navigator), the test dialog service, a signed-in user and a printer that records
// what it is asked to print; helpers store collections and customers.
#include "business/bllyazici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"
#include "ui/qwgirdikutusu.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QTest>


namespace tahsilatlistesi {

using namespace ekran;

inline void enter(QwGirdiKutusu *alan) { QTest::keyClick(alan->lineEdit(), Qt::Key_Return); }

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::vector<Baski> baskilar;
    QWidget *kok = nullptr;

    bool ac()
    {
        if (!o.ac())
            return false;
        kok = new QWidget;
        o.goster(kok);
        dialogs = std::make_unique<QevTestDialogService>();
        baskilar.clear();
        BllYazici::setYazdirici([this](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            baskilar.push_back({id, std::move(a)});
            co_return;
        });
        return o.servisSec()
               && Ortam::kullaniciGir(Json{{"ID", 4}, {"AUTH_ID", 1}, {"SLSMAN_REF", 9}, {"CLIENT_SLSMAN_REF", 12}});
    }
    void kapat()
    {
        BllYazici::setYazdirici({});
        dialogs.reset();
        o.kapat();
        Static::ayarlarJsonSistem()["LOGO_GITMEYEN_BELGELERI_SILME"] = true;
    }

    // A stored customer card.
    static bool cari(qint64 ref, const char *unvan, const char *kod)
    {
        return satirEkle("M_CLCARD", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"DEFINITION_", unvan}});
    }
    // A stored collection; `ek` is laid over the defaults.
    static qint64 tahsilat(const Json &ek)
    {
        Json r{{"CP_TYPE", 1},   {"FICHE_NO", "T-1"}, {"CLCARD_ID", 1},    {"TOTAL", 100.0},
               {"M_TYPE", 1},    {"STATUS", 1},       {"IS_SYNC", 0},      {"SPEC_FIELD3", "g-1"},
               {"CREATED_DATE", QevDateTime::now().toIso()}};
        for (const auto &[k, v] : ek.items())
            r[k] = v;
        auto id = BaseRepository("M_COLLECTION_PAYMENT").insertOrUpdate(r, {.insert = true});
        return id && *id ? **id : -1;
    }
    static Json kayit(qint64 pk)
    {
        auto r = QevSqlite::query("SELECT * FROM M_COLLECTION_PAYMENT WHERE PK_ID = ?", {Json(pk)});
        return r && !r->empty() ? r->front() : Json();
    }
    static std::string gunOnce(int gun, const char *saat = "10:00:00")
    {
        return toStd(QDate::currentDate().addDays(-gun).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
                     + QString::fromLatin1(saat));
    }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
};

} // namespace tahsilatlistesi
