#pragma once
// A customer's item figures of the last year (the 365 days before the screen opened; no
// control changes the range), in one of two forms:
//   - kind 5, the item movement listing: one tile per item titled with its name, the sum
//     of its quantities and unit, and the sum of price × quantity (without discounts);
//     opened, the tile shows the item's lines: date, quantity × price, discount,
//     discounted price and line total;
//   - kind 6, the monthly summary: one table, an item per row with the twelve months and
//     the year total (bold, deep orange);
// any other kind only says "lutfen_bekleyiniz". The search bar asks again with its text.
// A failed load keeps what is shown, and the reply of a search overtaken by a newer one
// is dropped.
//
// A load of thousands of items stays quick on the window's thread: the reply's rows go
// into a row store in its decode and every item's lines into one store of lines in the
// same pass (no map per row or line, no list read twice), the titles are summed on a
// worker, tiles are made a batch at a
// time as the list scrolls towards its end (each tile's table only when it is first
// opened), and the summary and the lines' tables are views over the stores whose cells
// are written when they are painted.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class MusteriSonIslemlerBack;
class QevSatirDeposu;
class QLabel;
class QScrollArea;
class QTableView;
class QVBoxLayout;
class QwAcilirSatir;
class QwSearchBar;
class QwTextController;

class MusteriMalzemeHareketDokumuPage : public QWidget
{
    Q_OBJECT
public:
    // `cari` is the card's map (LOGICALREF, DEFINITION_); `simdi` the end of the range
    // (now when invalid).
    MusteriMalzemeHareketDokumuPage(Json cari, int tur, QDateTime simdi = {}, QWidget *parent = nullptr);
    ~MusteriMalzemeHareketDokumuPage() override;

    // From {"cari": the card's map, "tur": 5 or 6}.
    static MusteriMalzemeHareketDokumuPage *argumanlardan(const Json &argumanlar);

    static constexpr qint64 aralikSaniye = 31536000; // 365 days
    static constexpr int kutuGrubu = 40;             // tiles made at a time

    QCoro::Task<void> malzemeHareketDokumuGetir();

    // A load as the screen shows it, made off the window's thread.
    struct Yukleme
    {
        std::shared_ptr<const QevSatirDeposu> urunler; // the reply's rows
        // Kind 5: every item's lines, one item after another; item i's are the rows
        // [ilkDetay[i], ilkDetay[i + 1]).
        std::shared_ptr<const QevSatirDeposu> detaylar;
        std::vector<uint32_t> ilkDetay;
        QStringList basliklar; // kind 5: the tiles' titles
    };
    // The titles summed, for the rows of a reply (on any thread); the lines are the rows'
    // nested rows when their decode read them, else read here from each item's list text.
    static Yukleme hazirla(std::shared_ptr<const QevSatirDeposu> urunler, int tur);
    // A load becomes what is shown (the window thread's part).
    void satirlariKoy(Yukleme yukleme);
    // The rows of a load (maps) become what is shown, all on the calling thread.
    void satirlariKoy(const Json &satirlar);

    // The figures of an item's title: the quantities summed (each read as a typed amount)
    // and price × quantity summed, without the discounts.
    struct Toplam
    {
        double miktar = 0;
        double tutar = 0;
    };
    static Toplam toplamlar(const Json &satir);
    // NAME + "  (" quantity " - " unit ")  (" amount ")".
    static QString baslikMetni(const Json &satir);
    // The five cells of an item's line.
    static QStringList detayHucreleri(const Json &detay);
    static QStringList detayHucreleri(const QevSatirDeposu &detaylar, size_t satir);
    // The fourteen cells of a summary row.
    static QStringList ozetHucreleri(const Json &satir);
    static QStringList ozetHucreleri(const QevSatirDeposu &satirlar, size_t satir);
    static QStringList detayBasliklari();
    static QStringList ozetBasliklari();

    int tur() const { return m_tur; }
    // The rows of the last load.
    const std::shared_ptr<const QevSatirDeposu> &satirlar() const { return m_yukleme.urunler; }
    const QStringList &basliklar() const { return m_yukleme.basliklar; }
    int yuklemeSayisi() const { return m_yuklemeler; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aranan() const { return m_aranan; }
    QLabel *baslik() const { return m_baslik; }
    QLabel *altBaslik() const { return m_altBaslik; }
    // Kind 5: the tiles made so far; the scrolling list.
    int kutuSayisi() const { return int(m_kutular.size()); }
    QwAcilirSatir *kutu(int i) const;
    QScrollArea *liste() const { return m_kaydirma; }
    // Kind 6: the summary table (null before the first load).
    QTableView *ozetTablosu() const { return m_ozet; }
    // Makes the next batch of tiles (nothing when all are made).
    void sonrakiKutular();

private:
    void govdeyiCiz();
    void kutulariGerekirseEkle();
    QWidget *detayTablosu(int i);

    Json m_cari;
    int m_tur;
    QDateTime m_tarih1, m_tarih2;
    Yukleme m_yukleme;
    std::unique_ptr<MusteriSonIslemlerBack> m_back;
    int m_yuklemeler = 0;
    quint64 m_istek = 0; // the latest load; older replies are dropped

    QLabel *m_baslik = nullptr;
    QLabel *m_altBaslik = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_govde = nullptr;
    QPointer<QWidget> m_icerik;
    QScrollArea *m_kaydirma = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    std::vector<QPointer<QwAcilirSatir>> m_kutular;
    QTableView *m_ozet = nullptr;
};
