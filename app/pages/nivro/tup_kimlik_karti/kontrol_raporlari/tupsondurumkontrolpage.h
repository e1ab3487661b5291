#pragma once
// The last-status control report: the server's cards with their last two movements,
// checked here against the local movement types (KontrolRaporlariBack); the cards whose
// later movement may not follow the earlier one are shown grouped by cylinder stock, with
// the two movements in red. A tap opens the card's detail.
#include "classes/qevjson.h"

#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QwAdvancedTable;
class QwTextController;
class QwSearchBar;

class TupSonDurumKontrolPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupSonDurumKontrolPage(QWidget *parent = nullptr);
    ~TupSonDurumKontrolPage() override;

    // Every movement type of the local table (no row limit).
    void satirHareketTurleriMetod();
    // The cards of the search text, checked off the window's thread.
    QCoro::Task<void> tupListesiMetod();
    // A tap on a row: the card's detail.
    QCoro::Task<void> detayAc(Json kart);

    const std::vector<Json> &hareketTurleri() const { return m_hareketTurleri; }
    const std::vector<Json> &kartlar() const { return *m_kartlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

Q_SIGNALS:
    void listelendi();

private:
    std::vector<Json> m_hareketTurleri;
    std::shared_ptr<std::vector<Json>> m_kartlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
};
