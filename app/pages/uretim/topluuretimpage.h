#pragma once
// Bulk production ("Toplu üretim"): products gathered by search, scan or the item picker,
// each with a quantity and the recipe the server knows for it, and produced all at once
// from the confirmation. A product without a recipe is shown in red and left out; a tap
// opens its recipe (or a new one, whose save turns the row black). Nothing is stored:
// the list lives as long as the screen.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QToolButton;
class QVBoxLayout;
class QwButton;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;
class TopluUretimBack;
class UretimBack;

class TopluUretimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TopluUretimPage(QWidget *parent = nullptr);
    ~TopluUretimPage() override;

    // Searches the local items with the search text; one hit is added with quantity 1,
    // several open the item picker, none says so.
    QCoro::Task<void> stokAra();
    // A code from the camera scanner put into the search text and searched.
    QCoro::Task<void> barkodOkut();
    // Adds a row, or adds its quantity to the row of the same product.
    void detayEkle(Json satir);
    // One up or down; at 0 or less the product is removed.
    void miktarArttirAzalt(bool artir, int sira);
    // Removes every row of the same product as the row at `sira`.
    void kayitSil(int sira);
    QCoro::Task<void> listeyiTemizle();
    // The recipe editor for the row's product: its first recipe, or a new one.
    QCoro::Task<void> receteYonetmiPage(int sira);
    // The check mark: the rows with a recipe in the confirmation.
    QCoro::Task<void> topluUretimOnaySayfasi();
    // The empty list's button: every item (the empty text), unless a search runs.
    void bosListedenAra();

    const std::vector<Json> &urunler() const { return m_urunler; }
    bool araniyor() const { return m_araniyor; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwSlidableListView *satir(int i) const;
    QWidget *bosListe() const { return m_bos; }
    QToolButton *onayButonu() const { return m_onay; }

private:
    void ciz();
    QWidget *satirCiz(int i);
    QCoro::Task<void> ekle(std::vector<Json> satirlar);

    std::unique_ptr<TopluUretimBack> m_back;
    std::unique_ptr<UretimBack> m_uretim;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_urunler;
    bool m_araniyor = false;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    QWidget *m_bos = nullptr;
    QWidget *m_kayan = nullptr;
    QToolButton *m_onay = nullptr;
};
