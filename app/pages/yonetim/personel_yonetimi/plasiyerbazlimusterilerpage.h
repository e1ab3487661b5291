#pragma once
// The server's links between a user's ERP salesman and customer accounts: listed by
// customer title, a link deleted at once with its button, and links added for the
// customers chosen in the customer list (its salesman mode) with the floating button.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QPushButton;
class QVBoxLayout;

class PlasiyerBazliMusterilerPage : public QWidget
{
    Q_OBJECT
public:
    explicit PlasiyerBazliMusterilerPage(Json personel, QWidget *parent = nullptr);
    ~PlasiyerBazliMusterilerPage() override;
    static PlasiyerBazliMusterilerPage *argumanlardan(const Json &a);

    QCoro::Task<void> tanimliMusterilerMetod();
    QCoro::Task<void> tanimliMusteriSecModal();
    QCoro::Task<void> tanimliMusteriSil(Json baglanti);

    const std::vector<Json> &baglantilar() const { return m_baglantilar; }
    QWidget *satir(int i) const;
    QPushButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();
    QString salesmanRef() const;

    Json m_personel;
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_baglantilar;
    int m_yuklemeSayisi = 0;
    QPushButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
