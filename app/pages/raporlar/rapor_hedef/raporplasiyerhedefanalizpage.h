#pragma once
// Sales targets against what was achieved. The targets come as a tree (POST
// /PlasiyerHedef/PlasiyerHedef {plasiyerID: the signed-in user's SLSMAN_REF}); the root
// targets are tabs, and tapping a target opens a row of its children and closes the rows
// of its siblings. A selected target shows one section per module: a pie of the achieved
// share, a line chart of target against achievement over its sub-targets, and its items'
// quantities.
//
// A selection asks for the day's movements of its period (POST /Raporlar/GunSonu), then,
// one after another, for every item target's achieved quantity (POST
// /PlasiyerHedef/MalzemeBazliRapor), and draws once. The newest selection decides what is
// drawn; an item's quantity still lands in its own target. A failed run keeps what was
// shown and says so once.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QevHttp;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

class RaporPlasiyerHedefAnalizPage : public RaporCercevesi
{
    Q_OBJECT
public:
    explicit RaporPlasiyerHedefAnalizPage(QWidget *parent = nullptr);
    ~RaporPlasiyerHedefAnalizPage() override;

    QCoro::Task<void> plasiyerHedefleriMetod();
    // Selects the target and opens or closes its row of children.
    void getirParentID(qint64 id);
    // A root target chosen from the tabs: every row closes first.
    void kokSec(qint64 id);
    QCoro::Task<void> verileriGetir(quint64 secim);

    // ---- the figures ----------------------------------------------------------------------
    // The achieved total of a module in the day's movements: MODUL 1 → MODULENR 1 / TRCODE
    // -1, 2 → 4 / 37, 38, 3 → 3 / 7, 8, 4 → 4 / 1, another → 0. With days, a row counts
    // when the whole days from tarih1 to DATE_ are 0 or more and from tarih2 to DATE_ 0 or
    // less. AMOUNT read as money input.
    static double modulBazliToplamGetir(const Json &hareketler, qint64 modul, std::optional<QDateTime> tarih1 = std::nullopt,
                                        std::optional<QDateTime> tarih2 = std::nullopt);
    // Achieved / target × 100, at most 100; 0 with no selection or no target.
    static double hedeflenenYuzdeAyarla(bool secili, double hedef, double gerceklesen);

    struct Nokta
    {
        QString ad;
        double hedef = 0, gerceklesen = 0;
    };
    struct Malzeme
    {
        QString ad;
        double hedef = 0, gerceklesen = 0, yuzde = 0;
        bool tamam = false; // green: the target is reached
    };
    struct Bolum
    {
        QString modulAdi, hedefAdi;
        double hedef = 0, gerceklesen = 0, yuzde = 0;
        std::vector<Nokta> noktalar;
        std::vector<Malzeme> malzemeler;
    };
    // The sections of the selected target, in the order of its modules.
    std::vector<Bolum> bolumler() const;

    const Json &hedefler() const { return m_hedefler; }
    std::vector<qint64> kokler() const;
    std::optional<qint64> secili() const;
    // The open rows: the target whose children are open, and the children shown.
    const std::vector<std::pair<qint64, std::vector<qint64>>> &acikSeviyeler() const { return m_acik; }
    bool yukleniyor() const { return m_yukleniyor > 0; }
    QWidget *sekmeBandi() const { return m_bant; }
    QWidget *icerik() const { return m_icerik; }

private:
    void ciz();
    QWidget *bolumKarti(const Bolum &b);
    const Json *hedef(qint64 id) const;

    std::shared_ptr<QevHttp> m_http;
    Json m_hedefler = Json::array();
    std::optional<size_t> m_secili;
    std::vector<std::pair<qint64, std::vector<qint64>>> m_acik;
    Json m_hareketler = Json::array();
    quint64 m_secim = 0;
    int m_yukleniyor = 0;
    QWidget *m_bant = nullptr;
    QHBoxLayout *m_bantDuzeni = nullptr;
    QScrollArea *m_alan = nullptr;
    QWidget *m_icerik = nullptr;
};
