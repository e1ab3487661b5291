#pragma once
// The managers' announcements on the server: one row each with its title, entry date and
// a bin that deletes it at once; a tap edits it, "Yeni" (or the empty list's box) adds
// one. The list is read again after a delete that succeeded and whenever the editor
// closes. A list that cannot be read keeps the rows shown and says so.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class DuyuruBack;
class QevDialogService;
class QPushButton;
class QVBoxLayout;

class DuyuruHaberYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit DuyuruHaberYonetimPage(QWidget *parent = nullptr);
    ~DuyuruHaberYonetimPage() override;

    QCoro::Task<void> duyurulariGetirMetod();
    QCoro::Task<void> duyuruEkleMetod(qint64 duyuruId = -1);
    QCoro::Task<void> duyuruSilMetod(qint64 id);

    const std::vector<Json> &duyurular() const { return m_duyurular; }
    QWidget *satir(int i) const;
    QPushButton *yeniButonu() const { return m_yeni; }
    // The empty list's box (null while there are rows).
    QWidget *bosKutu() const;
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    std::unique_ptr<DuyuruBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_duyurular;
    int m_yuklemeSayisi = 0;
    QPushButton *m_yeni = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
