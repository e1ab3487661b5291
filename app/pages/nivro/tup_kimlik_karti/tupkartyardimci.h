#pragma once
// What the cylinder-card screens share: the empty choices of their pickers, the reads of a
// card's reference and texts, the ten years of a test period, their accent colour, the
// background card download after a save, and the clearing of a redrawn part.
#include "classes/qevalan.h"
#include "classes/qevjson.h"

#include <QColor>
#include <QString>
#include <optional>
#include <qcorotask.h>
#include <string>

class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class QevHttp;

namespace TupKartYardimci {

// 3,650 days of 24 hours: a cylinder's test period.
constexpr qint64 onYil = 315360000;

inline QColor turuncu() { return QColor(0xFF, 0x57, 0x22); }

// A customer or item choice not made yet, showing the hint.
inline Json bosCari(const char *ipucu = "Seçmek için tıklayınız.") { return Json{{"LOGICALREF", -1}, {"DEFINITION_", ipucu}}; }
inline Json bosStok(const char *ipucu = "Seçmek için tıklayınız.") { return Json{{"LOGICALREF", -1}, {"NAME", ipucu}}; }

// A row's LOGICALREF, -1 when it has none.
inline qint64 logicalRef(const Json &m) { return QevAlan::tamSayiMetinDahil(m, "LOGICALREF").value_or(-1); }
// A field as a screen shows it (the empty text when missing).
inline QString alanMetni(const Json &m, const char *alan) { return QevAlan::duzMetin(QevAlan::deger(m, alan)); }
// A whole number as a form field carries it.
inline std::string sayiMetni(qint64 n) { return std::to_string(n); }

// Starts the incremental card download and lets it run on by itself (it holds its own
// business object until it ends).
void kartlariIndir();

// The item list as a single-item picker in a modal over `ust` (with `tupFiltresi` preset to
// the cylinder items, special code TUP), and the customer list in its picking mode: the
// chosen row, none when closed without a choice (the generic failure alert when the list
// is not built).
QCoro::Task<std::optional<Json>> stokSec(QObject *ust, bool tupFiltresi);
QCoro::Task<std::optional<Json>> cariSec(QObject *ust);
// The item picker with a preset filter (a map of the list's filter keys; null: none).
QCoro::Task<std::optional<Json>> stokSecFiltreyle(QObject *ust, Json filtre);

// The one client of the process that some cylinder screens post through (the card
// delete, the label list of the inspection); never destroyed, it may still be answering
// when the process ends.
QevHttp &surecIstemcisi();

// Removes every item of the widget's layout (its widgets are deleted later).
void temizle(QWidget *w);

// A frameless scrolling column of rows, ending in a stretch that keeps them at the top;
// `liste` receives its layout, whose rows go before the stretch.
QScrollArea *kaydirilanListe(QVBoxLayout *&liste);
// Removes the rows of such a column (deleted at once), keeping its stretch.
void satirlariSil(QVBoxLayout *liste);
// Adds a row before the stretch, with the thin line under it when asked.
void satirEkle(QVBoxLayout *liste, QWidget *satir, bool ayracli = true);
// A notice at the bottom of the window, left to run by itself.
void bildir(const QString &baslik, const QString &metin, int sureMs);

} // namespace TupKartYardimci
