#pragma once
// Production costing ("Üretim maliyetlendirme"): the production-entry slips of a date
// range, narrowed to those without an amount, with one or all, and one action that asks
// the server to cost every listed slip. Nothing is stored locally.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QPushButton;
class QToolButton;
class QwAdvancedTable;
class QwDropdownButtonFormField;
class QwTextController;
class UretimBack;

class UretimMaliyetlendirmePage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimMaliyetlendirmePage(QWidget *parent = nullptr);
    ~UretimMaliyetlendirmePage() override;

    // Loads the slips of the range and keeps those the amount filter lets through.
    QCoro::Task<void> uretimdenGirisFisleriMetod();
    // True when there are slips; otherwise the alert.
    QCoro::Task<bool> boslukKontrol();
    // Asks, then has every listed slip costed.
    QCoro::Task<void> uretimMaliyetlendirme();
    // The filter: -1 all, 1 without an amount, 2 with one; reloads.
    void filtreSec(int filtre);
    // A date button: the chosen day replaces the first (`ilk`) or last date and reloads.
    QCoro::Task<void> tarihSec(bool ilk);

    // The rows the amount filter lets through: 1 NETTOTAL at most 0, 2 above 0, else all.
    static std::vector<Json> suz(const std::vector<Json> &fisler, int filtre);

    const std::vector<Json> &fisler() const { return m_fisler; }
    int filtre() const { return m_filtre; }
    const QDateTime &ilkTarih() const { return m_tarih1; }
    const QDateTime &sonTarih() const { return m_tarih2; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDropdownButtonFormField *filtreAlani() const { return m_filtreAlani; }
    QPushButton *tarihButonu(bool ilk) const { return ilk ? m_ilk : m_son; }
    QToolButton *onayButonu() const { return m_onay; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    std::unique_ptr<UretimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    QDateTime m_tarih1;
    QDateTime m_tarih2;
    int m_filtre = 1;
    std::vector<Json> m_fisler;
    bool m_calisiyor = false;
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_filtreAlani = nullptr;
    QPushButton *m_ilk = nullptr;
    QPushButton *m_son = nullptr;
    QToolButton *m_onay = nullptr;
};
