#pragma once
// The day-end figures of the salesman chosen on the point of sale ("GunSonuPage"): the
// server's summary in a table (operation, salesman, amount, with Excel and PDF), and a
// print button that sends the summary and the item totals to the local printer service
// as the day-end message {ISLEM 400, YETKI_ID, SATIS_ELEMANI_ID, GUNSONU_TARIHI,
// STOK_HAREKETLERI, GUNSONU_RAPORU}. Printing changes nothing stored.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

class QPushButton;
class QwTable;

class PerakendeGunsonuPage : public QWidget
{
    Q_OBJECT
public:
    // `gunSonu`: the end-of-day date the figures were asked from.
    PerakendeGunsonuPage(Json rapor, Json stokHareketleri, QDateTime gunSonu, QWidget *parent = nullptr);

    // The message the print button sends; none when it cannot be built (an empty
    // summary among them).
    std::optional<Json> yazdirmaMesaji() const;
    // Sends it on the printer channel; a failure is logged, not shown.
    void gunSonuYazdir();

    QwTable *tablo() const { return m_tablo; }
    QPushButton *yazdirButonu() const { return m_yazdir; }

private:
    Json m_rapor;
    Json m_stokHareketleri;
    QDateTime m_gunSonu;
    QwTable *m_tablo = nullptr;
    QPushButton *m_yazdir = nullptr;
};
