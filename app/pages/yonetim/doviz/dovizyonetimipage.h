#pragma once
// The ERP currencies switched on and off for the company: a copy of the process-wide
// currency list (the local and the reporting currency included, which are never sent),
// each with its symbol, name and effective rates; the check button sends the currencies
// with a server id and then downloads the currencies again. A save the server refuses
// shows the failure and the list is read again from the downloaded currencies.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class QPushButton;
class QVBoxLayout;

class DovizYonetimiPage : public QWidget
{
    Q_OBJECT
public:
    explicit DovizYonetimiPage(QWidget *parent = nullptr);
    ~DovizYonetimiPage() override;

    const Json &dovizler() const { return m_dovizler; }
    QWidget *satir(int i) const;
    QPushButton *kaydetButonu() const { return m_kaydet; }
    void aktifYap(int i, bool aktif);
    QCoro::Task<void> dovizCinsleriKaydet();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();

    Json m_dovizler = Json::array();
    QPushButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    bool m_kaydediliyor = false;
};
