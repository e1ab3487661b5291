#pragma once
// "Dolum Raporları": the fillings of a period, one row per filling (its first cylinder),
// grouped by batch number from the start. A batch's line opens the gas analysis of its
// first filling (grey while it has no analysis rows, blue once it has some; the report is
// loaded again when the analysis closes) and prints that filling on the local printer
// service. The search bar (enter) and the filter panel's check mark load again; the panel's
// fields ("Dolum Numarası", "Başlangıç Tarihi", "Bitiş Tarihi") alone send nothing.
//
// The reply goes from its bytes to the table's row store on a worker; a filling becomes a
// map only when its analysis or its print is asked for. A reply without a list keeps what
// was shown; a failed call says so once.
#include "pages/nivro/dolum/dolumback.h"
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevDialogService;
class QwAdvancedTable;
class QwInputField;
class QToolButton;

class DolumRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit DolumRaporlariPage(Saat saat = {}, QWidget *parent = nullptr);
    ~DolumRaporlariPage() override;

    // Loads the fillings of the filter (the search bar's text as "aranan").
    QCoro::Task<void> init();
    // The first filling, in reply order, of the batch; none when no filling has it.
    std::optional<Json> grupluDolumGetir(const QString &partiNo) const;
    // Hands the filling to the printer service and says so; does not wait for the printer.
    void yazdir(const Json &dolum);
    // Opens the gas analysis of the filling and loads the report again when it closes.
    QCoro::Task<void> analizAc(Json dolum);

    // The filter: aranan, dolumNumarasi, tarih1, tarih2 (local date-time texts).
    Json &filtre() { return m_filtre; }
    const DolumRaporu &rapor() const { return *m_rapor; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwInputField *drawerTextFormField() const { return m_numara; }

Q_SIGNALS:
    // A load has ended (whatever came of it).
    void yuklendi();

private:
    QWidget *grupSatiri(const QString &partiNo);

    std::unique_ptr<DolumBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_filtre = Json::object();
    std::shared_ptr<const DolumRaporu> m_rapor;
    QwAdvancedTable *m_tablo = nullptr;
    QwInputField *m_numara = nullptr;
};
