#pragma once
// The form of one production run of a recipe: the run type (normal, manual, dismantling,
// manual dismantling), the slip's number and date, the quantity (per application of the
// recipe or per unit of product), the production-entry and raw-material warehouses, the
// sub-recipes, and, with the transfer right, produce and dispatch, which after the run
// opens the warehouse transfer with the produced product. A manual run first lets the user
// adjust the recipe's lines in the editor; they are sent with the run, never saved.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllDepo;
class QevDialogService;
class QToolButton;
class QVBoxLayout;
class QwTextController;
class UretimBack;

class UretimParametrePage : public QWidget
{
    Q_OBJECT
public:
    // `recete`: a recipe record {BOMASTER, LINES, …} of the recipe list.
    explicit UretimParametrePage(Json recete, QWidget *parent = nullptr);
    ~UretimParametrePage() override;

    enum class Baz { Recete, Urun };

    // The checks before a run; shows what is wrong and answers whether the run may start.
    bool kontrol();
    // The check-mark button: the run.
    QCoro::Task<void> uret();
    // After a successful run with produce and dispatch: closes the form and opens the
    // transfer with the lines, their AMOUNT multiplied by the factor.
    void depoTransferi(Json satirlar, double carpan);

    // The quantity the run sends for the typed one, by the basis.
    double uretimMiktari() const;
    // The main line's AMOUNT can carry the product basis (a main line whose AMOUNT is
    // neither 0 nor 1).
    bool bazSecilebilir() const;

    const Json &parametreler() const { return m_param; }
    Json &parametreler() { return m_param; }
    const Json &turler() const { return m_turler; }
    const Json &depolar() const { return m_depolar; }
    bool altUretim() const { return m_altUretim; }
    void setAltUretim(bool a);
    Baz baz() const { return m_baz; }
    void setBaz(Baz b);
    QWidget *alan(const char *ad) const;

private:
    void ciz();
    // The main line's AMOUNT, none when there is no main line.
    std::optional<double> anaMiktar() const;
    QObject *navigatorBaglami();

    std::unique_ptr<BllDepo> m_depo;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<UretimBack> m_back;
    Json m_recete;
    Json m_anaSatir;
    Json m_param = Json::object();
    QDateTime m_tarih;
    Json m_turler = Json::array();
    Json m_depolar = Json::array();
    bool m_altUretim = false;
    Baz m_baz = Baz::Recete;
    bool m_calisiyor = false;
    QwTextController *m_belgeNo = nullptr;
    QwTextController *m_miktar = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    QToolButton *m_onay = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
};
