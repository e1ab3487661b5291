#pragma once
// The dynamic pages of the server ("/DinamikSayfalarPage"): a search line over the list
// of pages whose name holds the searched text (any letter case), read from the server
// anew at opening, at every change of the text, after a deletion and whenever the page
// editor closes. A reply overtaken by a newer read is dropped.
//
// Each row slides open: its start side holds the query list ("btnQuery"), its end side
// the editor ("btnDuzenle") and the deletion ("btnSil", asked first). A tap opens the
// page in the viewer with an empty parameter; the "+" of the title bar opens the editor
// for a new page.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class DinamikSayfaBack;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;

class DinamikSayfalarPage : public QWidget
{
    Q_OBJECT
public:
    explicit DinamikSayfalarPage(QWidget *parent = nullptr);
    ~DinamikSayfalarPage() override;

    // Reads the list again and shows the pages that match the search text.
    QCoro::Task<void> dinamikSayfaListesiGetir();
    // A row's action (none: the "+" button) by its button id.
    QCoro::Task<void> dinamikSayfaClick(std::optional<Json> satir, QString buttonID);
    // The page of a row in the viewer.
    QCoro::Task<void> sayfaAc(Json satir);

    // ---- parts, for the tests --------------------------------------------------------
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *arananMetin() const { return m_aranan; }
    QToolButton *ekleButonu() const { return m_ekle; }
    // The rows shown, in order.
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwSlidableListView *satir(int i) const;
    // The text shown in place of the list (waiting or failed); null while the list shows.
    QLabel *durumMetni() const;

private:
    void listeyiCiz(const std::optional<QString> &durum);

    std::unique_ptr<DinamikSayfaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_satirlar;
    int m_istek = 0;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
