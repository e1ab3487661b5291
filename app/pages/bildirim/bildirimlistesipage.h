#pragma once
// The user's notifications of the last seven days, as the server sends them: the title
// over a second line. A notification of orders, invoices or dispatch notes opens that
// document list, one of an approved order the order approvals. Users who may notify
// customers by SMS get five shortcuts to the reports that do it; the add button opens
// the composer of a one-off message for everyone. Read once, when the page opens.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;

class BildirimListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit BildirimListesiPage(QWidget *parent = nullptr);
    ~BildirimListesiPage() override;

    // The five shortcuts {TITLE, ICON, PAGE, ARGS}.
    static Json bildirimModulList();
    // Whether the stored permission tree grants `BILGILENDIRME_SMS_GONDEREBILSIN` (a
    // missing or unreadable tree does not).
    static bool smsBildirimHakki();

    QCoro::Task<void> bildirimListesiMetod();
    // What a tapped notification opens, by its `MODUL_ID`.
    QCoro::Task<void> bildirimAc(Json satir);

    const std::vector<Json> &bildirimler() const { return m_bildirimler; }
    QWidget *satir(int i) const;
    QWidget *kisayollar() const { return m_kisayollar; }
    QToolButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_bildirimler;
    int m_yuklemeSayisi = 0;
    QWidget *m_kisayollar = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
