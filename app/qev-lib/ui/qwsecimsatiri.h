#pragma once
// What the choice fields and their pickers share: the list line's face (an eliding label,
// the leading icon, the outline) and the centred panel of a title, a scrolling list of
// lines and one "tamam" button.
#include "classes/qevjson.h"
#include "qwgirdikutusu.h"

#include <QLabel>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

class QFrame;
class QPushButton;
class QwSearchBar;
class QwTextController;
class QScrollArea;
class QVBoxLayout;

// A label that cuts its one line with an ellipsis; `text()` keeps the whole text.
class QwKisaEtiket : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A row's entry under the key; null when the row is no map or lacks it.
Json qwSatirDegeri(const Json &row, const std::string &key);

// Puts `yeni` at the start of the line's horizontal layout in place of `ikon` (the line
// takes it; the old one is deleted later). Nothing changes when they are the same.
void qwSatirIkonuKoy(QWidget *satir, QPointer<QWidget> &ikon, QWidget *yeni);

// Draws the outline of a line on it: a rounded frame or a bottom line; nothing for none.
void qwSatirKenariCiz(QWidget *satir, const std::optional<QwInputBorder> &kenar);

// A transparent, frameless scroll area around a column of lines; `satirlar` receives the
// column's layout.
QScrollArea *qwKayanListe(QVBoxLayout *&satirlar, int dikeyBosluk);

// Puts `yeni` at the top of a scrolling list (or any column) in place of `icerik`, which
// goes (deleted later), and keeps it as the content; `esneklik` is its stretch there.
void qwListeIcerigiKoy(QVBoxLayout *liste, QPointer<QWidget> &icerik, QWidget *yeni, int esneklik = 0);

// The content of such a list: the lines that `satir` makes for 0 … adet − 1, each followed
// by a divider, without margins or spacing; named `ad` when one is given, and ending in a
// stretch when `esnek`.
QWidget *qwAyracliSatirlar(qsizetype adet, const std::function<QWidget *(qsizetype)> &satir, const QString &ad = {},
                           bool esnek = false);

// The frame of a searching picker shown in a modal: white, at least 380 × 480, the title
// bar, a search bar ("aramaCubugu") whose Enter runs `ara`, and below it the scrolling
// list whose layout `liste` receives (ending in a stretch). `ara` also runs once the
// picker stands in its modal.
QwSearchBar *qwAramaliSecici(QWidget *sayfa, const QString &baslik, QwTextController *aranan, QVBoxLayout *&liste,
                             const std::function<void()> &ara);

// The white panel of a picker dialog: the title (larger, semi-bold, wrapping), the
// scrolling list and a flat "tamam" button at the lower right.
struct QwListePaneli
{
    QFrame *panel = nullptr;
    QLabel *baslik = nullptr;
    QVBoxLayout *satirlar = nullptr;
    QPushButton *tamam = nullptr;
};
QwListePaneli qwListePaneli(const QString &title, const QString &panelAdi);
