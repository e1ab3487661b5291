#pragma once
// The company's print designs on the server, one swipe row each: a print icon, the
// design's name and its paper width; the start side edits the design ("btnDuzenle"),
// the end side deletes it ("btnSil") after a question. The top bar's help button opens
// the spreadsheet of the data fields a design can use, its add button the editor for a
// new design. After a save in the editor the list is loaded again under a notice; a
// delete reloads it too. A list that cannot be loaded leaves the rows shown as they
// were; a save or delete the server refuses shows the failure.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwSlidableListView;
class YaziciTasarimlariBack;

class YaziciTasarimlariPage : public QWidget
{
    Q_OBJECT
public:
    explicit YaziciTasarimlariPage(QWidget *parent = nullptr);
    ~YaziciTasarimlariPage() override;

    const std::vector<Json> &tasarimlar() const { return m_tasarimlar; }
    // The row of the i-th design (null when there is none).
    QwSlidableListView *satir(int i) const;
    QToolButton *yardimButonu() const { return m_yardim; }
    QToolButton *ekleButonu() const { return m_ekle; }
    // Loads ended so far (whatever they answered), for whoever waits on the list.
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

    // Reads the list from the server and redraws it (a failed read keeps the rows).
    QCoro::Task<void> yaziciTasarimlariGetir();

Q_SIGNALS:
    void yuklendi();

private:
    QCoro::Task<void> duzenle(std::optional<Json> tasarim);
    QCoro::Task<void> sil(Json tasarim);
    QCoro::Task<void> yardim();
    void eylem(const Json &tasarim, const QString &buttonID);
    void ciz();
    QWidget *satirCiz(const Json &tasarim, int i);

    std::unique_ptr<YaziciTasarimlariBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_tasarimlar;
    int m_yuklemeSayisi = 0;
    int m_istek = 0;
    QToolButton *m_yardim = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
