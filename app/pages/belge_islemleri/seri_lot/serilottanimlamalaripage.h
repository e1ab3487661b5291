#pragma once
// The serial/lot definitions of one item ("SeriLotTanimlamalariPage"), shown in a modal:
// the ERP's defined serial numbers and lot codes found by a search on the server. Mode 1
// only browses (the picker's list button); mode 2 picks one, and a tap closes the page
// with that row as the server sent it (the serial/lot count). The plus button opens the
// bulk add for the same item.
//
// Opened through the page table from {"mod", "stok", "aranan"}: the start search text
// goes into the search field and is searched at once.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QPainter;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

class SeriLotTanimlamalariPage : public QWidget
{
    Q_OBJECT
public:
    // `stok` the item row (LOGICALREF, NAME; the count passes LOGICALREF -1).
    SeriLotTanimlamalariPage(int mod, Json stok, QString aranan, QWidget *parent = nullptr);
    ~SeriLotTanimlamalariPage() override;

    static SeriLotTanimlamalariPage *argumanlardan(const Json &argumanlar);

    // Searches the search field's text; a failed or empty answer shows no rows.
    QCoro::Task<void> serilotListeMetod();
    // A tap on a row: mode 2 closes with it, mode 1 does nothing.
    void dokunuldu(int satir);
    // The plus button: the bulk add for the item.
    QCoro::Task<void> topluEkleAc();

    int mod() const { return m_mod; }
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwModelListesi *liste() const { return m_liste; }
    QToolButton *ekleButonu() const { return m_ekle; }

Q_SIGNALS:
    void kapandi(const Json &sonuc);
    void yuklendi();

private:
    void satirCiz(QPainter &p, const QRect &alan, int satir) const;

    int m_mod;
    Json m_stok;
    std::vector<Json> m_satirlar;
    quint64 m_istek = 0;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::shared_ptr<QevHttp> m_http;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwModelListesi *m_liste = nullptr;
    QToolButton *m_ekle = nullptr;
};
