#pragma once
// A visit list as the screens show it: "lutfen_bekleyiniz" while its records are being
// fetched, then the drawn rows. Each `yukle` asks the server once; an answer that comes
// after a newer request was made is dropped, so the list always shows the last request's
// records.
#include "crmback.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QVBoxLayout;

class ZiyaretListesi : public QWidget
{
    Q_OBJECT
public:
    // `context`: the page the rows open pages over.
    explicit ZiyaretListesi(QObject *context, QWidget *parent = nullptr);
    ~ZiyaretListesi() override;

    QCoro::Task<void> yukle(CrmListeArgs args);

    bool bekliyor() const { return m_bekliyor; }
    // The records drawn by the last answer.
    const std::vector<Json> &kayitlar() const { return m_kayitlar; }
    QWidget *icerik() const { return m_icerik; }
    // Requests made so far.
    int istekSayisi() const { return m_nesil; }

private:
    QPointer<QObject> m_context;
    std::unique_ptr<CrmBack> m_back;
    std::vector<Json> m_kayitlar;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    int m_nesil = 0;
    bool m_bekliyor = false;
};
