#pragma once
// The approval of a cylinder count: the counted lines not expected here (to be updated to
// this place), the expected cards not counted (to be moved to a depot the user picks) and
// the counted lines that were expected, in three tabs; the approval posts the first two to
// /TupKimlikKarti/TupKimlikKartiSayim. It closes with 1 after the server took the count,
// with 2 when there is nothing to change, with nothing when the user goes back.
//
// A counted serial is never among the cards to move away, whatever its line's status: a
// cylinder found here is not sent both here and elsewhere. One post at a time.
//
// Page table "TupKimlikKartiSayimOnayPage", arguments `tupListesi` (the expected cards),
// `detaylar` (the counted lines), `sayimTuru`, `cari`, `depo`.
#include "classes/qevjson.h"
#include "models/m_order_line.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QTabWidget;

class TupKimlikKartiSayimOnayPage : public QWidget
{
    Q_OBJECT
public:
    TupKimlikKartiSayimOnayPage(std::vector<Json> tupListesi, std::vector<M_ORDER_LINE> detaylar, int sayimTuru,
                                std::optional<Json> cari, std::optional<Json> depo, QWidget *parent = nullptr);
    ~TupKimlikKartiSayimOnayPage() override;
    static QWidget *argumanlardan(const Json &a);

    // The split of the lists (run once, when the page is made), as places in the counted
    // lines and in the expected list, in their order.
    struct Bolum
    {
        std::vector<int> yeniTupler;
        std::vector<int> sistemTupleri;
        std::vector<int> stabilTupler;
    };
    static Bolum init(const std::vector<Json> &tupListesi, const std::vector<M_ORDER_LINE> &detaylar);

    QCoro::Task<void> islemiTamamla();
    // The question before the approval: how many cylinders it updates here and moves away.
    QString onaySorusu() const;
    QCoro::Task<void> sayimKaydet(qint64 hedefDepo);

    const Bolum &bolum() const { return m_bolum; }
    const std::vector<Json> &tupListesi() const { return m_tupListesi; }
    const std::vector<M_ORDER_LINE> &detaylar() const { return m_detaylar; }
    qint64 cariRef() const { return m_cariRef; }
    qint64 depoNo() const { return m_depoNr; }
    QTabWidget *sekmeler() const { return m_sekmeler; }

private:
    QWidget *belgeListeOlustur(const std::vector<int> &satirlar, const QString &baslik, const QString &ad);
    QWidget *sistemListesi();
    void kapat(const Json &sonuc);

    int m_tur;
    std::vector<Json> m_tupListesi;
    std::vector<M_ORDER_LINE> m_detaylar;
    Bolum m_bolum;
    qint64 m_cariRef = -1;
    qint64 m_depoNr = -99;
    bool m_gonderiliyor = false;
    bool m_soruluyor = false;
    std::shared_ptr<QevHttp> m_http;
    QTabWidget *m_sekmeler = nullptr;
};
