#pragma once
// The ERP's sales slips of one day by stage, for the scan checks
// ("KontrolluSevkStokFisIrsaliyeKontrolPage"): mode 3 dispatch notes ("İrsaliye kontrol"),
// mode 2 invoices ("Fatura kontrol"). Segment 0 "Hazırlanacaklar" shows the slips not yet
// prepared (SPECODE "" or "WEB"; a slip without a code counts as ""), segment 1 "Hazırlar"
// the prepared ones ("HAZIR"); finished slips ("OK") and other codes are never shown. A
// tap opens the scan check; switching the segment loads again.
#include "kontrollusevkstokfispage.h"

class QToolButton;

class KontrolluSevkStokFisIrsaliyeKontrolPage : public KontrolluSevkStokFisPage
{
    Q_OBJECT
public:
    explicit KontrolluSevkStokFisIrsaliyeKontrolPage(int mod, QWidget *parent = nullptr);

    // From {"mod"}.
    static KontrolluSevkStokFisIrsaliyeKontrolPage *argumanlardan(const Json &argumanlar);

    int segment() const { return m_segment; }
    void setSegment(int segment);
    QToolButton *segmentButonu(int segment) const { return segment == 0 ? m_hazirlanacaklar : m_hazirlar; }

    // Whether a slip of that stage code is shown in the segment.
    static bool segmenteUyar(const Json &fis, int segment);

protected:
    Json suz(const Json &gelen) const override;
    QWidget *fisSayfasi(const Json &fis) override;

private:
    int m_segment = 0;
    QToolButton *m_hazirlanacaklar = nullptr;
    QToolButton *m_hazirlar = nullptr;
};
