#pragma once
// "Lab analiz raporları": the analysed cylinders of a period (POST
// /Gaz/GazLabAnalizRaporlari), optionally of one ramp, each with its purity, pressure and
// temperature as the lab saved them. A tapped row opens the gas analysis of its filling
// and the report is loaded again when it closes. The ramps are asked for first; when they
// cannot be had the first load is skipped (the ramp field then holds only "Seçiniz"), and
// the search bar or the filter panel's "Ara" loads.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class DolumBack;
class QevDialogService;
class QevSatirDeposu;
class QPushButton;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class RaporGazLabAnalizPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit RaporGazLabAnalizPage(Saat saat = {}, QWidget *parent = nullptr);
    ~RaporGazLabAnalizPage() override;

    // The ramps, then the rows (none when the ramps could not be had).
    QCoro::Task<void> init();
    QCoro::Task<void> raporListeMetod();
    // Opens the gas analysis of the row's filling, then loads again.
    QCoro::Task<void> dolumGazAnalizYonetim(Json satir);
    void rampaSec(qint64 id) { m_rampaId = id; }

    // The form of the request, fields in order.
    Json formu() const;
    // The three boxes of a row's analysis values (empty boxes when TEST_SONUC_JSON is
    // missing or does not read).
    static QWidget *sonucHucresi(const Json &satir);

    const QDateTime &tarih1() const { return m_tarih1; }
    const QDateTime &tarih2() const { return m_tarih2; }
    qint64 rampaId() const { return m_rampaId; }
    const Json &rampalar() const { return m_rampalar; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDropdownButtonFormField *rampaAlani() const { return m_rampa; }
    QPushButton *araButonu() const { return m_ara; }

Q_SIGNALS:
    // A load of the rows (or the skipped first one) has ended.
    void yuklendi();

private:
    void rampaAlaniKur();

    std::unique_ptr<RaporlarBack> m_back;
    std::unique_ptr<DolumBack> m_dolumBack;
    std::unique_ptr<QevDialogService> m_dialogs;
    QDateTime m_tarih1;
    QDateTime m_tarih2;
    qint64 m_rampaId = -1;
    Json m_rampalar = Json::array();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_rampa = nullptr;
    QPushButton *m_ara = nullptr;
};
