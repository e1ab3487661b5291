#pragma once
// The ERP route: the customers whose ERP visit weekdays and visit frequency fall on the
// day shown, computed on the device from the local customer cards. The arrows step one
// day back or forward; the rows are ordered by the column of the setting
// ROTA_SIRALAMA_TURU or, for "CODE", by the customer sort choice, which this screen
// shares with the customer list (key "musteri"). A tap checks in at the customer, the
// check button completes the customer's route; both reload the rows.
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QVBoxLayout;
class RotaBack;
class RotaCariListesi;

class LogoRotaPage : public QWidget
{
    Q_OBJECT
public:
    explicit LogoRotaPage(QWidget *parent = nullptr);
    ~LogoRotaPage() override;

    // Loads the day's route customers, shows them and applies the first order. An answer
    // for a day no longer shown (or overtaken by a newer load) is dropped.
    QCoro::Task<void> rotaGetir();
    // The order of a fresh load: the setting's column, or the sort choice for "CODE".
    void ilkSiralama();
    // A given value becomes the sort choice; a choice above 0 is stored under "musteri"
    // and orders the rows by the customer sort codes; -1 and 0 keep the order.
    void setSiralama(std::optional<int> value = std::nullopt);
    // Moves the day shown by whole days (24-hour steps) and reloads.
    void tarihArttirAzalt(int gun);
    // The sort choice dialog.
    QCoro::Task<void> siralamaSor();

    const Rows &rows() const { return m_rows; }
    const QDateTime &gun() const { return m_gun; }
    int siralama() const { return m_siralama; }
    // Loads finished since the screen was made.
    int yuklenen() const { return m_yuklenen; }
    std::shared_ptr<RotaBack> back() const { return m_back; }
    // The rows as shown.
    RotaCariListesi *liste() const;

private:
    void gunuCiz();
    void satirlariCiz();

    std::shared_ptr<RotaBack> m_back;
    QevLocalStorage m_localStorage;
    QDateTime m_gun;
    int m_siralama = -1;
    Rows m_rows;
    int m_istek = 0;
    int m_yuklenen = 0;

    QLabel *m_gunAdi = nullptr;
    QLabel *m_tarih = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<RotaCariListesi> m_icerik;
};
