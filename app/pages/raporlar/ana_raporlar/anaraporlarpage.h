#pragma once
// The report menu: four tabs ("Cari", "Malzeme", "Denetim", "Yönetim"), each a grid of
// tiles three to a row, one tile per report. A tile opens its report screen from the page
// table with the tile's fixed arguments (a report not built here gives the generic
// failure alert). Every user who reaches the menu sees every tile: no right or setting
// hides one. Translated captions are looked up once, when the menu is made.
#include "classes/qevjson.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QevTabBar;
class QwDokunmaAlani;

struct RaporMenuGirdisi
{
    int PARENT_INDEX = 0;
    QString ICON;
    QString NAME;
    // The report screen: its page class and its arguments.
    QString sinif;
    Json argumanlar = Json::object();
};

class AnaRaporlarPage : public QWidget
{
    Q_OBJECT
public:
    explicit AnaRaporlarPage(QWidget *parent = nullptr);
    ~AnaRaporlarPage() override;

    static QStringList sekmeAdlari();
    // The menu table as written: the tabs 1 to 4.
    static std::vector<RaporMenuGirdisi> menuTablosu();
    // The table of this menu, its tabs lowered to 0 to 3.
    const std::vector<RaporMenuGirdisi> &menu() const { return m_menu; }

    // Opens the entry's report.
    QCoro::Task<void> ac(RaporMenuGirdisi girdi);

    QevTabBar *sekmeler() const { return m_sekmeler; }
    // The tiles of a tab, in order.
    QList<QwDokunmaAlani *> kutucuklar(int sekme) const;

private:
    void nivroRaporlariGetir();
    QWidget *getGridView(int index);

    std::vector<RaporMenuGirdisi> m_menu;
    QevTabBar *m_sekmeler = nullptr;
    std::vector<QList<QwDokunmaAlani *>> m_kutucuklar;
};
