#pragma once
// The queries of one dynamic page ("Query(<page name>)"), read from the server at opening,
// after each save and deletion made here and when the add form closes. Each query is a
// line that opens to its type (the query types of `DINAMIK_QUERY_TURLERI`), its SQL text
// and the buttons "kaydet" and, in red, "sil"; a tap on the opened line outside its
// controls saves it too. Edits stay in the line until it is saved or the list is read
// again. Saving sends the line's whole record; deleting sends only its id, without a
// question. Either tells the user how it went (a notice on success, an alert otherwise).
//
// The SQL text is the server's to run: it is stored as typed, never run here.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class DinamikSayfaBack;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwAcilirSatir;
class QwInputField;
class QwSelectBox;

class DinamikSayfaQueryListesi : public QWidget
{
    Q_OBJECT
public:
    // The page's row of the page list (its `ID` and `PAGE_NAME`).
    explicit DinamikSayfaQueryListesi(Json sayfa, QWidget *parent = nullptr);
    ~DinamikSayfaQueryListesi() override;

    // Reads the page's queries again (unsaved edits go).
    QCoro::Task<void> dinamikSayfaQueryListesiGetir();
    // The add form for the page, in a modal; the list is read again when it closes.
    QCoro::Task<void> dinamikSayfaQueryEkle();
    // The i-th line's buttons: "btnDuzenle" saves it, "btnSil" deletes it.
    QCoro::Task<void> dinamikSayfaQueryClick(int i, QString buttonID);

    // ---- state and parts, for the tests --------------------------------------------
    qint64 sayfaId() const { return m_sayfaId; }
    QLabel *baslik() const { return m_baslik; }
    QToolButton *ekleButonu() const { return m_ekle; }
    const std::vector<Json> &sorgular() const { return m_sorgular; }
    QwAcilirSatir *satir(int i) const;
    // Parts of an opened line (null while it is closed).
    QwSelectBox *turSecimi(int i) const;
    QwInputField *sorguAlani(int i) const;
    QPushButton *kaydetButonu(int i) const;
    QPushButton *silButonu(int i) const;
    QLabel *durumMetni() const;

private:
    void listeyiCiz(const std::optional<QString> &durum);
    QWidget *icerikKur(int i);
    // The type line of the i-th query over its current type.
    void turuCiz(int i, QwSelectBox *tur);

    qint64 m_sayfaId = -1;
    std::unique_ptr<DinamikSayfaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_sorgular;
    int m_istek = 0;
    QLabel *m_baslik = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
