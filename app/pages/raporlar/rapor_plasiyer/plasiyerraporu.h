#pragma once
// The salesman reports: a salesman field over one grid, titled "Raporlar". The salesmen
// come from the local table ("Seçiniz" first); a choice asks again at once. Each report
// posts its own form (its own client, no overlay) and takes the reply's rows whatever the
// result code; a failed reply keeps the rows.
//
//   RaporPlasiyerHakedisPage          the earnings per year and month
//   RaporPlasiyerTahsilatAyBazliPage  the collections of each month, per salesman; opened
//                                     with a salesman it has no salesman field
//   RaporPlasiyerZamanRaporuV2Page    the timed transactions of a period, whose days the
//                                     filters hold ("yyyy/MM/dd"); their check mark asks,
//                                     waits and closes only when the reply came
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "ui/advancedtable/qwcell.h"

#include <QDateTime>
#include <memory>
#include <optional>

class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class PlasiyerRaporu : public RaporCercevesi
{
    Q_OBJECT
public:
    ~PlasiyerRaporu() override;

    QCoro::Task<bool> raporListeMetod();
    void satisElemaniSec(qint64 ref);

    qint64 satisElemani() const { return m_satisElemani; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDropdownButtonFormField *satisElemaniAlani() const { return m_alan; }

protected:
    struct Tanim
    {
        QString yol;
        std::vector<QwCell> sutunlar;
        // Opened with a salesman: no salesman field.
        std::optional<qint64> sabitSatisElemani;
        bool tarihler = false;
    };
    PlasiyerRaporu(Secenekler s, Tanim t, QWidget *parent);
    // The form of the next request.
    virtual Json formu() const = 0;
    // The first request, after the salesmen were read (call it at the end of the maker).
    void baslat();

    qint64 m_satisElemani = -1;

private:
    std::shared_ptr<QevHttp> m_http;
    QString m_yol;
    Json m_satisElemanlari;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_alan = nullptr;
};

class RaporPlasiyerHakedisPage : public PlasiyerRaporu
{
    Q_OBJECT
public:
    explicit RaporPlasiyerHakedisPage(QWidget *parent = nullptr);
    Json formu() const override;
};

class RaporPlasiyerTahsilatAyBazliPage : public PlasiyerRaporu
{
    Q_OBJECT
public:
    explicit RaporPlasiyerTahsilatAyBazliPage(std::optional<qint64> satisElemani = std::nullopt, QWidget *parent = nullptr);
    // From the page table's map: satisElemani (missing or null: none).
    static RaporPlasiyerTahsilatAyBazliPage *argumanlardan(const Json &a);
    Json formu() const override;
};

class RaporPlasiyerZamanRaporuV2Page : public PlasiyerRaporu
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit RaporPlasiyerZamanRaporuV2Page(Saat saat = {}, QWidget *parent = nullptr);
    Json formu() const override;
    // A day picked in the filters.
    void baslangicSec(const QDate &gun);
    void bitisSec(const QDate &gun);
    const Json &filtre() const { return m_filtre; }

private:
    Json m_filtre;
};
