#pragma once
// The customer 360 view: one customer's open business as the ERP sees it. A strip of five
// cards chooses the table: unclosed invoices, cheques and notes, cheques and notes with
// partial payments (the embedded report, which loads its own data), pending orders and
// dispatch notes not yet invoiced. A fetched table is shown in the report grid with its
// grouping, search, sort and exports; a tapped row opens its statement detail.
//
// Under every table the summary line shows the average maturity of the unclosed
// invoices, its day difference (dark green when above 0, red otherwise) and their
// remaining total, as of the last unclosed-invoice reply (the moment the screen was made,
// 0 and 0 before one).
//
// A table is requested when the screen starts and each time a card is tapped; a reply for
// a table no longer shown is dropped. A failure, or a reply whose SonucJSON is no list,
// shows its text in the table area; the strip and the summary stay usable.
#include "musteri360back.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;

class Musteri360Page : public QWidget
{
    Q_OBJECT
public:
    // The customer's LOGICALREF (-1 for none) and the ID of the table shown first.
    Musteri360Page(qint64 cari, int ilkTablo, Musteri360Back::Saat saat = {}, QWidget *parent = nullptr);
    ~Musteri360Page() override;

    // From the route's arguments {"cari", "ilkTablo"}.
    static Musteri360Page *argumanlardan(const Json &argumanlar);

    // The page class and the arguments {"cari": the reference} of the embedded report.
    static QString parcaliRaporSayfasi() { return QStringLiteral("CekSenetRaporlariParcaliPage"); }
    // The page class of a row's statement detail, made from {"ref", "trCode", "cari": null}.
    static QString detaySayfasi() { return QStringLiteral("MusteriExtreDetayPage"); }

    static QColor artiRenk() { return QColor(0x00, 0x64, 0x00); }
    static QColor eksiRenk() { return QColor(0xF4, 0x43, 0x36); }

    // Shows the table: the card turns to the main colour and the table is requested anew
    // (table 3 embeds its report and sends nothing of its own).
    void tabloGoster(int id);

    qint64 cari() const { return m_cari; }
    int gosterilenTablo() const { return m_tablo; }
    const std::optional<Json> &cariSatiri() const { return m_cariSatiri; }
    const Musteri360Vade &vade() const { return m_vade; }
    // The unclosed-invoice rows as last received (null before any).
    const std::shared_ptr<const QevSatirDeposu> &faturaSatirlari() const { return m_faturalar; }
    bool yukleniyor() const { return m_yukleniyor; }

    QLabel *baslik() const { return m_baslik; }
    QWidget *kart(int id) const;
    // What the table area shows now (the grid, the embedded report, the waiting or the
    // error text).
    QWidget *alanIcerigi() const { return m_icerik; }
    // The grid of the table shown, or null.
    QwAdvancedTable *tablo() const;

private:
    QCoro::Task<void> tabloYukle(int id, int istek);
    void alaniDoldur(QWidget *icerik);
    void seritCiz();
    void ozetCiz();
    QCoro::Task<void> satirAc(Json row);
    QWidget *tabloKur(int id, std::shared_ptr<const QevSatirDeposu> satirlar);

    qint64 m_cari;
    int m_tablo = 1;
    Musteri360Back::Saat m_saat;
    std::optional<Json> m_cariSatiri;
    Musteri360Vade m_vade;
    std::shared_ptr<const QevSatirDeposu> m_faturalar;
    std::shared_ptr<QevHttp> m_http;
    int m_istek = 0;
    bool m_yukleniyor = false;

    QLabel *m_baslik = nullptr;
    QHBoxLayout *m_serit = nullptr;
    QVBoxLayout *m_alan = nullptr;
    QPointer<QWidget> m_icerik;
    QLabel *m_ortalamaVade = nullptr;
    QLabel *m_gunFarkiEtiketi = nullptr;
    QLabel *m_gunFarki = nullptr;
    QLabel *m_kalanTutar = nullptr;
};
