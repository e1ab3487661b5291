#pragma once
// What the distribution editors share: the button row under the form (a red delete
// button for a stored record, then the confirm button) and the answer to a send (code 1:
// the "Bilgi" alert, and the editor closes when it is closed; any other code: the generic
// alert, the editor stays).
#include "classes/qevjson.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QWidget;

namespace DagitimForm {

struct Dugmeler
{
    QWidget *satir = nullptr;
    QPushButton *onay = nullptr;
    QPushButton *sil = nullptr; // only with `silVar`
};
Dugmeler dugmeler(QWidget *sayfa, bool silVar);

QCoro::Task<void> sonucuGoster(QWidget *sayfa, qint64 kod);

// An editor's send: nothing while `mesgul` is set (a send of the page still runs); else
// the post, then its answer as above. `mesgul` belongs to the page and is touched only
// while the page lives.
QCoro::Task<void> gonder(QWidget *sayfa, std::shared_ptr<DagitimBack> back, QString yol, Json alanlar, bool *mesgul);

} // namespace DagitimForm
