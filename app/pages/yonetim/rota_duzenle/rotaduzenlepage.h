#pragma once
// The customers' order days and order frequency, customer by customer: the active local
// customers whose name or code contains the searched text, each row with seven day boxes
// (painted, not a widget each) and the period; every change updates the whole card on the
// server, downloads the changed customers and reads the list again, so the grid shows the
// stored state (a failed update shows the failure and the tick undone).
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <vector>

class QevDialogService;
class QevSatirDeposu;
class QTableView;
class QwSearchBar;
class QwTextController;
class RotaDuzenleModeli;

class RotaDuzenlePage : public QWidget
{
    Q_OBJECT
public:
    explicit RotaDuzenlePage(QWidget *parent = nullptr);
    ~RotaDuzenlePage() override;

    // The active customers whose DEFINITION_ or CODE contains the text (one bound value),
    // at most LIST_AMOUNT, in table order, as a row store; null when the query fails.
    static std::shared_ptr<const QevSatirDeposu> cariler(const QString &aranan);
    // That query: the shown columns and the key, the text bound as ?1.
    static std::string listeSorgusu();
    // The whole stored card of a listed row; nothing when it is gone.
    static std::optional<Json> kartOku(const Json &satir);
    // The period shown for a frequency: CLORDFREQ / 7, 1 when that is 0.
    static qint64 periyot(const Json &cari);
    static qint64 siklikPeriyodu(qint64 siklik);

    void carileriGetir();
    QCoro::Task<void> rotaSec(int satir, int gun);
    QCoro::Task<void> rotaSikligiDegistir(int satir, qint64 periyotId);

    size_t satirSayisi() const;
    // A listed row as a map (an empty map past the end).
    Json satir(int satir) const;
    QTableView *tablo() const { return m_tablo; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    // The rectangle of a row's day box (0 Monday) or of its period, in the viewport.
    QRect gunKutusu(int satir, int gun) const;
    QRect periyotAlani(int satir) const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> kaydet(Json cari);
    QCoro::Task<void> periyotSec(int satir);

    std::unique_ptr<QevDialogService> m_dialogs;
    RotaDuzenleModeli *m_model = nullptr;
    QTableView *m_tablo = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    bool m_calisiyor = false;
};
