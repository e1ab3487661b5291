#pragma once
// The customer list: finds customers in the local customer table and starts work on one
// of them. One screen serves five callers, told apart by the mode it is made with:
//   0 the customer menu (a tap opens the action menu; the list reloads when it closes),
//   1 every customer picker (a tap closes the screen with the customer row),
//   2 the gas-cylinder module (a tap starts a cylinder document for the customer),
//   3 the copy of a document to another customer (a tap opens the menu in its choosing
//     form, then the screen closes with {"cari": row, "islem": the kind or null}),
//   4 the salesman's customers (a tap or the check box selects; the confirm button
//     closes the screen with the selected rows, in the order they were selected).
// Any other mode behaves as 0. In a modal the screen closes its modal; pushed on a
// navigator it pops itself.
//
// The search runs when the text is submitted (Enter); the filter panel at the right edge
// applies with its check button, the debtor switch lists the customers whose balance is
// above 1. The sort choice (codes 1 to 6) is kept in the local store under "musteri" and
// used at the next opening.
#include "classes/qevjson.h"
#include "musterilisteback.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QwInputField;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;

class MusteriListePage : public QWidget
{
    Q_OBJECT
public:
    explicit MusteriListePage(int mod = 0, QWidget *parent = nullptr);
    ~MusteriListePage() override;

    // The page from the page table's arguments {"mod"}.
    static MusteriListePage *argumanlardan(const Json &argumanlar);

    int mod() const { return m_mod; }

    // Loads the rows for the text and the filter, then sorts them by the sort code.
    void getMusteriler(const QString &aranan = QString());
    // Sets the sort code when given and applies it: a code above 0 is stored under
    // "musteri" and orders the rows; any other leaves the order of the search.
    void setSiralama(std::optional<int> value = std::nullopt);
    // The rows sorted by the code (1 to 6 as the sort list names them, any other value
    // by LOGICALREF ascending).
    static void sirala(Rows &rows, int kod);

    // Selection of mode 4.
    bool cokluSecimListesindeVarmi(const Json &logicalRef) const;
    void cokluSecimListesiAyarla(bool secili, const Json &row);

    // State, for the screen's own parts and for tests.
    const Rows &rows() const { return m_rows; }
    const Rows &secilenler() const { return m_secilenler; }
    Json &filtre() { return m_filtre; }
    int siralama() const { return m_siralama; }
    bool borclu() const { return m_borclu; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aramaMetni() const { return m_aranan; }
    // The row widget of the i-th row (null when there is none, or not drawn yet: the rows
    // after the first part follow on later turns of the event loop).
    QwSlidableListView *satir(int i) const;
    QFrame *filtrePaneli() const { return m_panel; }
    void filtrePaneliniAc();
    std::shared_ptr<MusteriListeBack> back() const { return m_back; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void satirlariCiz();
    struct SatirOrtaklari;
    QWidget *satirKur(const Json &row, int i, const SatirOrtaklari &o);
    void satirParcasiCiz(int cizim, size_t bas, std::shared_ptr<SatirOrtaklari> o);
    static constexpr size_t kParcaSatiri = 10;
    void basligiCiz();
    void panelKur();
    void yerlestir();
    void kapat(const Json &sonuc);
    void sonra(std::function<void()> is);
    void dokunuldu(const Json &row);
    void eylem(const Json &row, const QString &buttonID);
    QCoro::Task<void> menuAc(Json row);
    QCoro::Task<void> menuSec(Json row);
    QCoro::Task<void> eylemCalistir(Json row, QString buttonID);
    QCoro::Task<void> siralamaSor();
    QCoro::Task<void> resimleriGoster(Json ref);
    QCoro::Task<void> kodSec(QString anahtar, int alan, QwTextController *metin);
    QCoro::Task<void> musteriEkle();

    int m_mod = 0;
    std::shared_ptr<MusteriListeBack> m_back;
    QevLocalStorage m_localStorage;
    Rows m_rows;
    Rows m_secilenler;
    bool m_borclu = false;
    int m_siralama = -1;
    int m_cizim = 0; // the newest drawing of the rows
    Json m_filtre;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QLabel *m_siralamaAdi = nullptr;
    QToolButton *m_borcluButonu = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_listeIcerik;
    QFrame *m_panel = nullptr;
    QWidget *m_panelArka = nullptr;
    QToolButton *m_onay = nullptr;
    QLabel *m_rozet = nullptr;
    QVBoxLayout *m_panelDuzen = nullptr;
};
