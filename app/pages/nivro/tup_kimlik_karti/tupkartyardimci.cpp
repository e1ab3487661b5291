/*
 * Holds helpers shared by several screens: modal pickers, background jobs and the upkeep of row
 * lists. The pickers are coroutines that open a list page in a modal, wait for it to close and
 * turn any result that is not a map into no value. The download and the notice are started through
 * QevGorev and not awaited by their callers. The list helpers share one rule, that the last item
 * of the column is a stretch, so a column must come from kaydirilanListe() before rows are added
 * or removed.
 */
#include "tupkartyardimci.h"

#include "classes/qevhttp.h"

#include "business/blltupkimlikkarti.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace {
QCoro::Task<void> arkaPlandaIndir()
{
    // The shared pointer lives in the coroutine frame, so the business object lasts until the
    // awaited download has finished.
    const auto bll = std::make_shared<BllTupKimlikKarti>();
    auto indir = bll->syncTupKimlikKarti();
    co_await std::move(indir);
}

// Empties a layout from the front, going down into nested layouts. Widgets are deleted later
// because the call may come from a handler of one of them.
void katmaniBosalt(QLayout *l)
{
    while (QLayoutItem *it = l->takeAt(0)) {
        if (QWidget *c = it->widget())
            c->deleteLater();
        else if (QLayout *alt = it->layout())
            katmaniBosalt(alt);
        // Frees the item itself; for a nested layout the item is that layout, already emptied by
        // the recursive call.
        delete it;
    }
}
} // namespace

void TupKartYardimci::kartlariIndir() { QevGorev::baslat(arkaPlandaIndir()); }

void TupKartYardimci::temizle(QWidget *w)
{
    if (w && w->layout())
        katmaniBosalt(w->layout());
}

QCoro::Task<std::optional<Json>> TupKartYardimci::stokSec(QObject *ust, bool tupFiltresi)
{
    // Stays null without the cylinder filter, and stokSecFiltreyle() then leaves the filter
    // argument out altogether.
    Json filtre;
    if (tupFiltresi)
        filtre = Json{{"MIKTAR", 0},      {"OPERATOR", 0},   {"KATEGORI", "Tümü"}, {"YETKI_KOD", ""},
                      {"OZEL_KOD", "TUP"}, {"OZEL_KOD2", ""}, {"OZEL_KOD3", ""}, {"OZEL_KOD4", ""},
                      {"OZEL_KOD5", ""}};
    auto secim = stokSecFiltreyle(ust, std::move(filtre));
    co_return co_await std::move(secim);
}

// The dialog service is a local of the coroutine, so it stays alive while the modal that uses it
// is open.
QCoro::Task<std::optional<Json>> TupKartYardimci::stokSecFiltreyle(QObject *ust, Json filtre)
{
    const auto dialogs = QevDialogService::olustur();
    Json a{{"cokluSecimModu", false}, {"sayfaModu", 1}, {"belgeTuru", -1}};
    if (filtre.is_object())
        a["filtreParametreleri"] = std::move(filtre);
    auto modal = QwSayfaModali::ac(*dialogs, ust, QStringLiteral("StokListePage"), a);
    const Json secilen = co_await std::move(modal);
    if (!secilen.is_object())
        co_return std::nullopt;
    co_return secilen;
}

QCoro::Task<std::optional<Json>> TupKartYardimci::cariSec(QObject *ust)
{
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"mod", 1}};
    auto modal = QwSayfaModali::ac(*dialogs, ust, QStringLiteral("MusteriListePage"), a);
    const Json secilen = co_await std::move(modal);
    if (!secilen.is_object())
        co_return std::nullopt;
    co_return secilen;
}

QevHttp &TupKartYardimci::surecIstemcisi()
{
    static QevHttp *istemci = new QevHttp();
    return *istemci;
}

// An empty column has a count of 1, the stretch alone. satirlariSil() and satirEkle() both count
// on that.
QScrollArea *TupKartYardimci::kaydirilanListe(QVBoxLayout *&liste)
{
    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *icerik = new QWidget;
    liste = new QVBoxLayout(icerik);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(0);
    liste->addStretch(1);
    alan->setWidget(icerik);
    return alan;
}

// Takes items from the front until only the stretch is left. Since rows are deleted at once, a row
// must not trigger this from inside its own event handler.
void TupKartYardimci::satirlariSil(QVBoxLayout *liste)
{
    while (liste->count() > 1) {
        QLayoutItem *o = liste->takeAt(0);
        delete o->widget();
        delete o;
    }
}

void TupKartYardimci::satirEkle(QVBoxLayout *liste, QWidget *satir, bool ayracli)
{
    // The index is that of the stretch, which moves down by one. In an empty column the row goes
    // to 0, then the line to 1, and the stretch ends at 2.
    liste->insertWidget(liste->count() - 1, satir);
    if (ayracli)
        liste->insertWidget(liste->count() - 1, QwUI::ayrac());
}

namespace {
// The texts are taken by value because the notice outlives the call to bildir(), whose references
// may be gone by then.
QCoro::Task<void> bildirim(QString baslik, QString metin, int sure)
{
    const auto dialogs = QevDialogService::olustur();
    auto n = dialogs->snackBar(baslik, metin, sure);
    co_await std::move(n);
}
} // namespace

void TupKartYardimci::bildir(const QString &baslik, const QString &metin, int sureMs)
{
    QevGorev::baslat(bildirim(baslik, metin, sureMs));
}
