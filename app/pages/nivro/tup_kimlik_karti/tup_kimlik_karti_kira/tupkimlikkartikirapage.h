#pragma once
// The rent of cylinders at customers (route "/TupKiraUygulaGenel"): the server's rent rows
// of a date range, one per serial, grouped by customer. The user sets each row's payable
// days and unit price (by hand, for all rows, per customer, or by the ERP's rent
// campaigns), reviews what remains and sends it in one request, after which the server
// applies the rent. A typed day count or price that is no sensible number (letters,
// below 0, beyond a hundred years of days or a billion) stops the approval with its reason.
//
// The rows stand in the kit's report table, grouped by customer, with its headers, search,
// sort and exports; the payable days and the price are live fields in their cells.
#include "classes/qevjson.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"

#include <QDateTime>
#include <QWidget>
#include <map>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BllKampanya;
struct GroupItemModel;
class QLabel;
class QwAdvancedTable;
class QPushButton;
class QVBoxLayout;
class QwTextController;
class QwYanPanel;

class TupKimlikKartiKiraPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiKiraPage(QWidget *parent = nullptr);
    ~TupKimlikKartiKiraPage() override;

    // The clock of the filter's start (tests set it; invalid: the real time).
    static QDateTime &sabitSaat();

    QCoro::Task<void> tupKiraGetir();
    QCoro::Task<void> kampanyaUygula();
    // The rent campaigns over the rows, in order (APPLYTYPE 0, LINETYPE 1 only): a
    // campaign whose condition holds for a row's rent days takes its formula's share of
    // the price off it (or, above 100 per cent, makes that the price). A condition is
    // read once per campaign and held against each number of rent days, a formula worked
    // once per campaign and price, and a row's way through the campaigns once per starting
    // price and set of campaigns that hold; the rows are worked in slices that leave the
    // window's thread free.
    static QCoro::Task<void> kampanyalariUygula(std::shared_ptr<const BllKampanya> bll, Json kampanyalar,
                                                std::shared_ptr<std::vector<Json>> satirlar);
    QCoro::Task<void> tumunuDoldurBosal(bool bosalt);
    // The rows of one customer (by CARI_UNVAN), without a question.
    void alanDoldurBosal(const QString &cari, bool bosalt);
    QCoro::Task<void> tumuneFiyatUygula(bool bosalt);
    QCoro::Task<void> onayla();
    QCoro::Task<void> tupDetayMetod(Json satir);

    const std::vector<Json> &satirlar() const { return *m_satirlar; }
    std::vector<Json> &satirlar() { return *m_satirlar; }
    bool inceleme() const { return m_inceleme; }
    const QDateTime &tarih1() const { return m_tarih1; }
    const QDateTime &tarih2() const { return m_tarih2; }
    void setTarihler(const QDateTime &t1, const QDateTime &t2)
    {
        m_tarih1 = t1;
        m_tarih2 = t2;
    }
    QwTextController *fiyatAlani() const { return m_fiyat; }
    QPushButton *onaylaDugmesi() const { return m_onayla; }
    QPushButton *iptalDugmesi() const { return m_iptal; }
    QwAdvancedTable *tablo() const { return m_tablo; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    // The place of a row of the table in the page's list (-1: not one of them).
    int sirasi(const Json &satir) const;
    QWidget *grupBasligi(const GroupItemModel &g);
    QWidget *gunHucresi(const Json &satir);
    QWidget *fiyatHucresi(const Json &satir);
    void filtreAc();

    std::shared_ptr<std::vector<Json>> m_satirlar;
    // The typed days and prices that are no sensible number, by row and field, with the
    // reason; the approval stops on the first. Emptied when the rows are drawn anew from
    // their values.
    std::shared_ptr<std::map<std::pair<int, int>, QString>> m_girisHatalari =
        std::make_shared<std::map<std::pair<int, int>, QString>>();
    std::shared_ptr<BllKampanya> m_kampanya;
    TupKimlikKartiBack m_back;
    bool m_inceleme = false;
    bool m_gonderiliyor = false;
    QDateTime m_tarih1, m_tarih2;
    QwTextController *m_fiyat = nullptr;
    QPushButton *m_onayla = nullptr;
    QPushButton *m_iptal = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    // What the table was last given.
    std::shared_ptr<std::vector<Json>> m_cizilen;
    size_t m_cizilenSayi = 0;
    bool m_cizilenInceleme = false;
    QwYanPanel *m_panel = nullptr;
};
