#pragma once
// The lines of one campaign on the server, one swipe row each: the item condition code in
// bold over the condition. The end side edits or deletes the line (at once, without a
// question); a tap edits; the title bar's add button opens the editor for a new line.
// The list is read again at every build: on opening, after the editor closes and after
// a delete.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class KampanyaBack;
class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;
class QwSlidableListView;

class KampanyaDetaylarPage : public QWidget
{
    Q_OBJECT
public:
    // The campaign's `LOGICALREF`.
    explicit KampanyaDetaylarPage(qint64 kampanyaRef, QWidget *parent = nullptr);
    ~KampanyaDetaylarPage() override;
    // From the page table's arguments ({"LOGICALREF": the campaign}).
    static KampanyaDetaylarPage *argumanlardan(const Json &a);

    qint64 kampanyaRef() const { return m_kampanyaRef; }
    QCoro::Task<void> kampanyaDetaylariGetir();
    QCoro::Task<void> kampanyaDetayClick(Json satir, QString buttonID);
    QCoro::Task<void> kampanyaDetayEkle();

    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwSlidableListView *satir(int i) const;
    QToolButton *ekleButonu() const { return m_ekle; }
    // The centred text of the list area while waiting or after a failure (empty otherwise).
    QString durumMetni() const;
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void durumGoster(const QString &metin);
    void ciz();
    QWidget *satirCiz(const Json &satir, int i);

    qint64 m_kampanyaRef;
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<KampanyaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_satirlar;
    int m_yuklemeSayisi = 0;
    int m_istek = 0;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
