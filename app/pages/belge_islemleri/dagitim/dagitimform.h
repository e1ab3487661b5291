#pragma once
// What the distribution editors share: the button row under the form (a red delete
// button for a stored record, then the confirm button) and the answer to a send (code 1:
// the "Bilgi" alert, and the editor closes when it is closed; any other code: the generic
// alert, the editor stays).
#include "classes/qevjson.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QwInputField;
class QObject;
class QWidget;

namespace DagitimForm {

struct Dugmeler
{
    QWidget *satir = nullptr;
    QPushButton *onay = nullptr;
    QPushButton *sil = nullptr; // only with `silVar`
};
// `onay` and `sil` run on a tap of their button.
Dugmeler dugmeler(QWidget *sayfa, bool silVar, std::function<void()> onay, std::function<void()> sil);

// The scrolling form of an editor: the scroll area (to `kaydirma`) and the column of its
// fields.
QVBoxLayout *kaydirmaliForm(QScrollArea **kaydirma);

// A single-line field named after the key that shows the record's value as text and
// writes the typed text back on every change (with `para`, the number read as an amount
// with the system's decimal places, 0 for what is no number). `kayit` belongs to `sahip`.
QwInputField *metinAlani(QObject *sahip, Json *kayit, const char *anahtar, const QString &etiket, bool para = false);

// With `notla` the success is the snack bar "Bilgi" / "İşlem başarılı!" (2000 ms) and the
// editor closes at once.
QCoro::Task<void> sonucuGoster(QWidget *sayfa, qint64 kod, bool notla = false);

// An editor's send: nothing while `mesgul` is set (a send of the page still runs); else
// the post, then its answer as above. `mesgul` belongs to the page and is touched only
// while the page lives.
// With `notla` no waiting overlay is shown and the success is the snack bar.
QCoro::Task<void> gonder(QWidget *sayfa, std::shared_ptr<DagitimBack> back, QString yol, Json alanlar, bool *mesgul,
                         bool notla = false);

// One entry of a row's action menu: a flat button named `ad` in the link colour.
QToolButton *menuGirdisi(const char *ad, const QString &metin);

// The action menu of a row, titled `baslik`: "Detaylar" (the menu closes, then `detay`
// runs: a full page cannot stand over a dialog) above "Düzenle" (`duzenle` runs, and the
// menu closes when it ends). A tap on the title does nothing.
QCoro::Task<void> detayMenusu(QString baslik, std::function<void()> detay, std::function<QCoro::Task<void>()> duzenle);

} // namespace DagitimForm
