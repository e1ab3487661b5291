#pragma once
// The machine of the report tests: the screen fixture (a real database with its views,
// the REST double as the server and as the SMS gateway, translations, a shown navigator),
// the test dialog service, a signed-in manager and the clock of the screens.
#include "basma.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/qwdropdownbuttonformfield.h"

#include <QComboBox>

#include <QDateTime>
#include <QTest>

namespace rapor {

using namespace ekran;

inline const QDateTime kSimdi(QDate(2024, 3, 5), QTime(14, 7, 9));
inline std::function<QDateTime()> saat() { return [] { return kSimdi; }; }
inline QString api(const char *yol) { return QStringLiteral("/api") + QString::fromLatin1(yol); }

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    QWidget *kok = nullptr;

    bool ac()
    {
        if (!o.ac())
            return false;
        kok = new QWidget;
        o.goster(kok);
        dialogs = std::make_unique<QevTestDialogService>();
        // The SMS gateway is the double too.
        return o.servisSec() && Ortam::dagitimaEkle(Json{{"SMS_GECIDI_ADRESI", toStd(o.sv->baseUrl() + "/sms")}})
               && Ortam::kullaniciGir(Json{{"ID", 4}, {"AUTH_ID", 1}, {"SLSMAN_REF", 9}, {"CLIENT_SLSMAN_REF", 12},
                                           {"PARENT_ID", 1}, {"WAREHOUSE_REF", 0}});
    }
    void kapat()
    {
        dialogs.reset();
        o.kapat();
    }
    // Pushes the page on the shown navigator.
    template <class P>
    P *ac(P *p)
    {
        [[maybe_unused]] auto g = o.nav->push(p);
        return p;
    }
    QList<RestRequest> istekler(const char *yol) const { return o.sv->requestsTo(api(yol)); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
};

// The form of a request as (field, value) pairs in their order.
inline QStringList alanlar(const RestRequest &r)
{
    QStringList l;
    for (const QString &ad : r.fieldNames())
        l << ad + QLatin1Char('=') + r.field(ad);
    return l;
}

// The texts of a grid's cells, one line per row: the cells joined by " | ".
inline QStringList hucreler(const QwAdvancedTable *t)
{
    QStringList satirlar;
    const QwAdvancedTableModel *m = t->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList h;
        for (int c = 0; c < m->columnCount(); ++c)
            h << m->data(m->index(r, c), Qt::DisplayRole).toString();
        satirlar << h.join(QStringLiteral(" | "));
    }
    return satirlar;
}

// Picks the entry of a drop-down as a person does (false when there is none such).
inline bool secim(QwDropdownButtonFormField *f, const QString &deger)
{
    const auto girdiler = f->entries();
    for (int i = 0; i < girdiler.size(); ++i)
        if (girdiler[i].first == deger) {
            const QString neden = Basma::sec(f->comboBox(), i);
            if (!neden.isEmpty())
                qWarning("%s", qPrintable(neden));
            return neden.isEmpty();
        }
    return false;
}

// Opens a report's filter panel as a person does, by its button in the title bar, when it
// is shut (empty: open).
template <class P>
QString filtreleriAc(P *p)
{
    Basma::dinlen();
    if (p->filtrePaneli()->isVisible())
        return {};
    if (QString neden = Basma::bas(p->filtreButonu()); !neden.isEmpty())
        return neden;
    if (!QTest::qWaitFor([p] { return p->filtrePaneli()->isVisible(); }))
        return QStringLiteral("the filter button opens no panel");
    return {};
}

// A golden file of the area, its lines.
inline QStringList altin(const char *ad)
{
    QFile f(QStringLiteral(":/golden/") + QString::fromLatin1(ad));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<yok: ") + QString::fromLatin1(ad) + QLatin1Char('>')};
    QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace rapor
