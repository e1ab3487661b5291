#pragma once
// The failed uploads kept on this computer (`M_REST_LOG`): the time and the ERP's message
// as it came (a JSON text, a plain message between its quotes), the newest `LIST_AMOUNT`
// rows first, read once when the screen opens. Nothing is changed here.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

class QwAdvancedTable;

class RestLogKayitlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RestLogKayitlariPage(QWidget *parent = nullptr);
    ~RestLogKayitlariPage() override;

    void restKayitlariGetirMetod();
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    QwAdvancedTable *m_tablo = nullptr;
};
