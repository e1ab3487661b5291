#pragma once
// How much material a quantity of a recipe needs against the stock: the user types the
// quantity to produce, every line of the recipe is multiplied by it, and each material's
// stock in every warehouse is asked of the server (one item after the other), converted to
// the line's unit and shown beside the need, with the stock in all and what is left.
// Nothing is saved.
#include "classes/qevjson.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class BllStokKarti;
class QevDialogService;
class QToolButton;
class QVBoxLayout;
class QwInputField;
class QwTable;

class UretimIhtiyacPage : public QWidget
{
    Q_OBJECT
public:
    // `recete`: a recipe record {BOMASTER, LINES, …} of the recipe list.
    explicit UretimIhtiyacPage(Json recete, QWidget *parent = nullptr);
    ~UretimIhtiyacPage() override;

    // The check button: the needs and stocks of every line for the typed quantity.
    QCoro::Task<void> ihtiyacHesapla();

    // A warehouse row's stock in the line's unit: AMOUNT × CONVFACT2 ÷ CONVFACT1 (a missing
    // AMOUNT or CONVFACT2 counts 0, a missing CONVFACT1 1; a CONVFACT1 of 0 gives 0).
    static double depoStogu(const Json &depoSatiri);

    const Json &recete() const { return m_recete; }
    const QStringList &sutunAnahtarlari() const { return m_anahtarlar; }
    const QStringList &sutunBasliklari() const { return m_basliklar; }
    QwTable *tablo() const { return m_tablo; }
    QwInputField *miktarAlani() const { return m_miktar; }
    QToolButton *hesaplaButonu() const { return m_hesapla; }
    int hesaplamaSayisi() const { return m_hesaplamaSayisi; }

Q_SIGNALS:
    void hesaplandi();

private:
    void tabloyuKur();

    std::unique_ptr<BllStokKarti> m_stok;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_recete;
    Json m_anaSatir;
    QStringList m_anahtarlar;
    QStringList m_basliklar;
    bool m_hesaplaniyor = false;
    int m_hesaplamaSayisi = 0;
    QwInputField *m_miktar = nullptr;
    QToolButton *m_hesapla = nullptr;
    QVBoxLayout *m_tabloYeri = nullptr;
    QwTable *m_tablo = nullptr;
};
