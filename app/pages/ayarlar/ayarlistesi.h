#pragma once
// The scrolling list of the settings tabs: rows one under the other with a divider
// between neighbours, built by the tab's own function and built again from the settings
// maps on every redraw (the scroll position kept). The row kinds the tabs share are
// made here: a heading, a switch over one key of a settings map, a titled row with a
// control at its end.
#include "classes/qevjson.h"

#include <QScrollArea>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;
class QToolButton;
class QLayout;
class QVBoxLayout;

class AyarListesi : public QScrollArea
{
    Q_OBJECT
public:
    using Kurucu = std::function<void(AyarListesi &liste)>;

    explicit AyarListesi(Kurucu kurucu, QWidget *parent = nullptr);

    // Builds the rows again. The old rows are deleted once control is back in the event
    // loop, so a row may redraw the list from its own signal.
    void ciz();
    // Adds a row (a divider goes before every row but the first).
    void ekle(QWidget *satir);

    // A heading: an icon and the text, both in the application colour.
    static QWidget *baslik(const QString &ikon, const QString &metin, QWidget *son = nullptr);
    // A row with the title at its start and `kontrol` (when given) at its end.
    static QWidget *satir(const QString &baslik, QWidget *kontrol = nullptr);
    // A switch row: on when the key holds true; toggling stores true or false under the
    // key of `harita` at once. The switch is named after the key.
    static QWidget *anahtar(Json &harita, const char *anahtar, const QString &etiket);
    // The switch of a switch row.
    static QCheckBox *anahtarKutusu(QWidget *satir);
    // The bottom bar of a settings tab: one checkable item per (text, icon) in order, named
    // "altSekme<i>"; a tap calls `secildi` with the item's index. The items go to `dugmeler`.
    static QWidget *altCubuk(const std::vector<std::pair<QString, QString>> &ogeler, std::function<void(int)> secildi,
                             std::vector<QToolButton *> &dugmeler);
    // The round floating check of a page (56 × 56, white check on the application colour,
    // grey while disabled), a child of `ust` that the page places itself.
    static QPushButton *yuzenOnay(QWidget *ust, const QString &nesneAdi, const QString &ipucu);

    // Takes every widget out of the layout and off its parent; each is deleted once
    // control is back in the event loop, so a widget may empty its own layout.
    static void bosalt(QLayout *duzen);

private:
    Kurucu m_kurucu;
    QWidget *m_icerik = nullptr;
    QVBoxLayout *m_duzen = nullptr;
    int m_satirSayisi = 0;
};
