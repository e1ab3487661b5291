#pragma once
// Drawing helpers shared by many screens: the page tree of the permission editor, the
// placeholder of a screen that waits for an asynchronous result and the divider line.
#include "classes/qevjson.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The state of an awaited result: waiting, failed with a text, or done with a component.
struct QwBeklenenSonuc
{
    bool bekliyor = true;
    std::optional<QString> hata;
    QWidget *sonuc = nullptr;
};

class QwUI
{
public:
    QwUI() = delete;

    // (a page's "PAGE_ID" value, the text "PAGE_ID") → the component at the end of its line.
    using SonKurucu = std::function<QWidget *(const Json &pageId, const QString &key)>;

    // The tree of the pages: top-level pages ("PARENT_PAGE_ID" 0 or missing) in list
    // order, each a collapsible line (collapsed) holding its children (pages of the whole
    // list whose parent it is) one level deeper, indented 16 per level. A page with
    // children shows the icon, one without the pink pages icon. A page whose parent is
    // not in the list is not shown; a page is shown once even where parents loop.
    // The shape comes from one index of the rows by parent; a level's lines are made when
    // its parent first opens.
    static QWidget *treeView(const std::vector<Json> &pages, const QIcon &icon, SonKurucu trailing = {},
                             int indexPage = 0, const std::vector<Json> *original = nullptr, bool parentPage = false);
    static constexpr int girinti = 16;
    static QColor pembe() { return QColor(0xE9, 0x1E, 0x63); }

    // "Lütfen Bekleyin.." centred with a padding of 32 while waiting; the error's text
    // centred; else the result itself.
    static QWidget *bekleyen(const QwBeklenenSonuc &durum);

    // The title bar of a page shown in a modal: the text white and semi-bold on the
    // application colour, named "baslikCubugu".
    static QLabel *baslikCubugu(const QString &metin);
    // A wrapping text with its object name and, when given, its style sheet.
    static QLabel *etiket(const QString &nesneAdi, const QString &metin, const QString &stil = {});
    // The title bar of a page pushed on a navigator: a white back button ("geriButonu")
    // that pops the page's navigator, then the title ("baslik", white and semi-bold), on
    // the application colour. `baslik` receives the title label when given. With `geri`
    // the back button calls it instead (a page that asks before it goes).
    static QWidget *sayfaBasligi(QWidget *sayfa, const QString &metin, QLabel **baslik = nullptr,
                                 std::function<void()> geri = {});
    // Puts these buttons at the right end of a title bar made by `sayfaBasligi`, in order.
    static void basligaDugmeler(QWidget *baslikCubugu, std::initializer_list<QWidget *> dugmeler);
    // A thin light-grey horizontal line between rows (object name "ayrac").
    static QFrame *ayrac();
    // Makes `sayfa` a page on white and answers its column layout, without margins or
    // spacing.
    static QVBoxLayout *beyazSayfa(QWidget *sayfa);
    // The tiles of a menu screen: a frameless scrolling area (object name "kutular") over a
    // grid of `sutun` equal columns, whose layout `izgara` receives; `kutuEkle` fills it.
    static QScrollArea *kutuIzgarasi(QGridLayout *&izgara, int kenar = 0, int bosluk = 0, int sutun = 3);
    // Puts the tile in the grid's next cell, row by row, and keeps the height below the last
    // row empty (the tiles stay at the top).
    static void kutuEkle(QGridLayout *izgara, QWidget *kutu, int sutun = 3);
    // A flat icon button of 24 pixels with the pointing cursor; `ipucu`, when given, is
    // its tooltip and accessible name.
    static QToolButton *ikonDugmesi(const QString &nesneAdi, const QIcon &ikon, const QString &ipucu = {});

    // For the destructor of a component whose children take input: the child leaves the
    // component silenced (no signals, no events through the component's filter) and goes
    // at the next turn of the event loop. A form may so delete the component from any
    // signal or event of the child — Enter, the end of an edit, the focus leaving — while
    // the child is still in the middle of delivering it.
    static void sonraBirak(QWidget *cocuk, QObject *filtre = nullptr);
};
