#pragma once
// The gases a cylinder stock holds, and how much of each (page table "TupGazKullanimPage",
// arguments TUP_STOK_ID and, optionally, TUP_STOK_BIRIM_SET_ID). The rows come from the
// server; the user adds gases from the item picker, edits the quantity, the two
// multipliers and the ERP-multiplier flag, deletes a row (with the right; each delete goes
// to the server at once) and saves the whole list, which closes the page.
#include "classes/qevjson.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"

#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QVBoxLayout;

class TupGazKullanimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupGazKullanimPage(Json arguman, QWidget *parent = nullptr);
    ~TupGazKullanimPage() override;
    static QWidget *argumanlardan(const Json &a) { return new TupGazKullanimPage(a); }

    // A new row for a gas picked from the item view, under the cylinder stock's unit.
    static Json yeniSatir(const Json &tupStok, const Json &gaz);

    QCoro::Task<void> tupStokGetir();
    QCoro::Task<void> gazKullanimOraniSecModal();
    QCoro::Task<void> gazKullanimSil(int sira);
    QCoro::Task<void> kaydet();

    std::vector<Json> &satirlar() { return m_satirlar; }
    const Json &tupStok() const { return m_tupStok; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    Json m_arguman;
    Json m_tupStok;
    std::vector<Json> m_satirlar;
    TupKimlikKartiBack m_back;
    QVBoxLayout *m_liste = nullptr;
    bool m_kaydediliyor = false;
};
