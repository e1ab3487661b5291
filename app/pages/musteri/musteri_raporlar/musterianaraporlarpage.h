#pragma once
// The hub of a customer's reports. When it opens it loads the customer's account
// statement and then the monthly debit and credit from the ERP, and shows the totals per
// currency, the line chart "Aylık Bakiye" of each month's balance, the monthly figures in
// a table (its PDF headed by the statement header of the system settings) and the
// customer's risk panel. Seven buttons lead to the statement, the collections list, the
// 360 view (unclosed invoices first), the material movement listing, the monthly purchase
// summary, the 360 view (cheques and notes first) and the account summary, each with the
// statement held at the tap (the empty one before it has arrived). The three dots open
// the customer's action menu.
//
// No message is shown on a failed load: without a statement the cards stay empty, without
// the monthly report the chart and the table do.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>
#include <vector>

struct CariExtre;
class MusteriAnaRaporlarBack;
class MusteriListeBack;
class QLineSeries;
class QChartView;
class QToolButton;
class QVBoxLayout;
class QwAdvancedTable;
class QwCariRiskBilgileri;

class MusteriAnaRaporlarPage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;

    explicit MusteriAnaRaporlarPage(M_CLCARD kart, Saat saat = {}, QWidget *parent = nullptr);
    ~MusteriAnaRaporlarPage() override;

    // From the route's arguments {"cari": the card's map}.
    static MusteriAnaRaporlarPage *argumanlardan(const Json &argumanlar);

    // The page class and arguments of the material movement listing: {"cari": the card's
    // map, "tur": 5 movements, 6 monthly purchase summary}.
    static QString malzemeHareketSayfasi() { return QStringLiteral("MusteriMalzemeHareketDokumuPage"); }

    const M_CLCARD &kart() const { return m_kart; }
    // The statement held now (the empty start statement until it has arrived).
    const std::shared_ptr<CariExtre> &extre() const { return m_extre; }
    const std::vector<Json> &aylikSatirlar() const { return m_aylik; }
    bool yuklendi() const { return m_yuklendi; }

    // The button of the bar by its name: "extre", "tahsilatlar", "musteri360",
    // "malzemeHareket", "aylikAlim", "cekSenet", "hesapOzeti".
    QToolButton *dugme(const QString &ad) const;
    QToolButton *menuDugmesi() const { return m_menu; }
    QWidget *toplamKartlari() const { return m_kartlar; }
    QChartView *grafik() const { return m_grafik; }
    QLineSeries *seri() const { return m_seri; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwCariRiskBilgileri *riskPaneli() const { return m_risk; }
    // The text before the monthly table in its PDF.
    QString pdfBasligi() const;

    // The collection and payment lines of the statement in the collections list, in a
    // modal page.
    QCoro::Task<void> tahsilatlarPage();

private:
    QCoro::Task<void> extreListesiMetot();
    QCoro::Task<void> ac(QWidget *sayfa);
    QCoro::Task<void> sayfaAc(QString sinif, Json argumanlar);
    void kartlariCiz();
    void grafikCiz();
    void tabloCiz();

    M_CLCARD m_kart;
    Saat m_saat;
    std::unique_ptr<MusteriAnaRaporlarBack> m_back;
    std::shared_ptr<MusteriListeBack> m_musteriBack;
    std::shared_ptr<CariExtre> m_extre;
    std::vector<Json> m_aylik;
    bool m_yuklendi = false;

    QToolButton *m_menu = nullptr;
    QVBoxLayout *m_kartAlani = nullptr;
    QPointer<QWidget> m_kartlar;
    QChartView *m_grafik = nullptr;
    QLineSeries *m_seri = nullptr;
    QVBoxLayout *m_tabloAlani = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QwCariRiskBilgileri *m_risk = nullptr;
};
