#pragma once
// A customer's shipping addresses ("sevk_adresleri"): the active addresses of the
// customer (`ACTIVE` 0, `CLIENTREF` its `LOGICALREF`), read from the local table anew at
// every drawing: on opening, after a submitted search (only those whose NAME holds the
// text) and after the address form closes. Each line shows a city icon, NAME, under it
// ADDR1, and a map button that searches the address in the map application.
//
// In mode 2 the list is a picker: a tap closes it with the tapped row (the table's
// columns). In any other mode a tap opens the address form for that address. The "+"
// button opens the form for a new address in every mode.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllSevkAdresleri;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwTextController;
class QevDialogService;

class MusteriSevkAdresleriPage : public QWidget
{
    Q_OBJECT
public:
    // The customer row (ERP customer columns or the JSON form of a card) and the mode.
    MusteriSevkAdresleriPage(Json cari, int mod, QWidget *parent = nullptr);
    ~MusteriSevkAdresleriPage() override;

    // From {"cari": the customer row, "mod": the mode (1 when missing)}.
    static MusteriSevkAdresleriPage *argumanlardan(const Json &argumanlar);

    // Reads the addresses with the search field's text and draws them.
    void getSevkAdresleri();
    // Opens the address form in a modal for the row (none: a new address); the list is
    // drawn again when it closes, whatever its result.
    QCoro::Task<void> sevkAdresiEkleGuncelle(std::optional<Json> adres);
    // The map button of a row.
    void konumaGit(const Json &adres) const;

    const Json &cari() const { return m_cari; }
    int mod() const { return m_mod; }
    const Json &adresler() const { return m_adresler; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *ekleButonu() const { return m_ekle; }
    // The line of the i-th address and its map button (null when there is none).
    QWidget *satir(int i) const;
    QToolButton *haritaButonu(int i) const;
    // The text shown in place of the list (waiting or failed); null while the list shows.
    QLabel *durumMetni() const;

private:
    void listeyiCiz(const std::optional<QString> &durum);
    void sec(int i);

    Json m_cari;
    int m_mod;
    std::shared_ptr<BllSevkAdresleri> m_bll;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_adresler = Json::array();
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
