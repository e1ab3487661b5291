#pragma once
// The ERP's recipes: searched on the server, narrowed by item category (a band of the top
// categories, a row of the chosen one's sub-categories), each row with its costs when the
// user may see them. A row starts a production run, works out the material needs, opens
// the recipe in the editor, copies it to another product or deletes it; the add button
// starts a recipe for a product picked from the item list.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;
class UretimBack;

class UretimReceteleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimReceteleriPage(QWidget *parent = nullptr);
    ~UretimReceteleriPage() override;

    // Loads the recipes of the search text and the chosen categories; a failed load keeps
    // the rows and says so once.
    QCoro::Task<void> receteleriGetir();
    // The categories from the local table: "Tümü" and the top categories.
    void kategoriListesiMetod();
    // A tap on a top category: it and its first sub-category are chosen, the list reloads.
    QCoro::Task<void> ustKategoriSec(Json kategori);
    QCoro::Task<void> altKategoriSec(Json kategori);
    // The action of a row by its `buttonID` ("btnHesapla", "btnKopyala", "btnSil").
    QCoro::Task<void> uretimActionClick(Json recete, QString buttonID);
    // A tap on a row: the editor, with the right to see recipes.
    QCoro::Task<void> receteAc(Json recete);
    // The "uret" button of a row: the production-run form, then a reload.
    QCoro::Task<void> uretAc(Json recete);
    // A new recipe for a picked product, starting from the given lines.
    QCoro::Task<void> yeniRecete(Json receteDetaylari = Json::array());

    const std::vector<Json> &receteler() const { return m_receteler; }
    const std::vector<Json> &ustKategoriler() const { return m_ustler; }
    const std::vector<Json> &altKategoriler() const { return m_altlar; }
    const Json &seciliUst() const { return m_seciliUst; }
    const Json &seciliAlt() const { return m_seciliAlt; }
    QwSlidableListView *satir(int i) const;
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();
    void kategorileriCiz();
    QWidget *satirCiz(const Json &recete, int i);

    std::unique_ptr<UretimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_receteler;
    std::vector<Json> m_tumKategoriler;
    std::vector<Json> m_ustler;
    std::vector<Json> m_altlar;
    Json m_seciliUst;
    Json m_seciliAlt;
    QString m_aranan;
    bool m_gosterildi = false;
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QHBoxLayout *m_ustBant = nullptr;
    QHBoxLayout *m_altBant = nullptr;
    QWidget *m_altSatir = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
