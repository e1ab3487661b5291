#pragma once
// The open order lines of one salesman, source warehouse and date range (POST
// /Belge/PlasiyerBazliBekleyenSiparisler {salesmanRef, depoNR, tarih1, tarih2}, its own
// client, no overlay), one row per line, the discount lines (LINETYPE 2) left out.
//
// Opened from the menu (no salesman) it offers a salesman field above the grid, and a
// choice there asks again; opened with a salesman that salesman stays for the screen's
// life. The filters hold the dates and the source warehouse: changing them alone asks
// nothing, the check mark asks, waits for the reply and closes only when it came. Dates not
// picked are those the filters show: a year (31,536,000 s) back and now.
//
// The shown texts of the computed cells are written into the rows when they arrive, so
// search, sort, grouping and exports read them. The "i" button opens the order movements
// of the salesman.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"

#include <QDateTime>
#include <memory>
#include <optional>

class QevSatirGorunumu;
class QevHttp;
class QevSatirDeposu;
class QToolButton;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class RaporPlasiyerBazliBekleyenSiparislerPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit RaporPlasiyerBazliBekleyenSiparislerPage(std::optional<qint64> satisElemani = std::nullopt, Saat saat = {},
                                                      QWidget *parent = nullptr);
    ~RaporPlasiyerBazliBekleyenSiparislerPage() override;
    // From the page table's map: satisElemani (missing or null: none).
    static RaporPlasiyerBazliBekleyenSiparislerPage *argumanlardan(const Json &a);

    void plasiyerListeGetir();
    void depoListesiGetir();
    // Asks and replaces the rows; false when the reply failed (the rows stay).
    QCoro::Task<bool> bekleyenSiparislerMetod();
    // The form of the next request.
    Json formu() const;
    // The order movements of the salesman (-1 when none).
    QCoro::Task<void> siparisHareketleriniAc();

    // The filters as a person changes them.
    void satisElemaniSec(qint64 ref);
    void depoSec(qint64 nr);
    void baslangicSec(const QDateTime &t) { m_baslangic = t; }
    void bitisSec(const QDateTime &t) { m_bitis = t; }

    std::optional<qint64> satisElemani() const { return m_satisElemani; }
    const Json &satisElemanlari() const { return m_satisElemanlari; }
    const Json &depolar() const { return m_depolar; }
    // The rows shown: the reply's lines but the discount lines, with their texts.
    std::shared_ptr<const QevSatirGorunumu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDropdownButtonFormField *satisElemaniAlani() const { return m_satisElemaniAlani; }
    QwDropdownButtonFormField *depoAlani() const { return m_depoAlani; }
    QToolButton *bilgiButonu() const { return m_bilgi; }

    static QString raporAdi() { return QStringLiteral("plasiyerBazliBekleyenSiparisler"); }

private:
    QDateTime simdi() const;
    void depoAlaniniKur();

    bool m_sabitSatisElemani;
    Saat m_saat;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<const QevSatirGorunumu> m_satirlar;
    Json m_satisElemanlari = Json::array();
    Json m_depolar = Json::array();
    std::optional<qint64> m_satisElemani;
    qint64 m_depoNr = -1;
    std::optional<QDateTime> m_baslangic, m_bitis;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_satisElemaniAlani = nullptr;
    QwDropdownButtonFormField *m_depoAlani = nullptr;
    QToolButton *m_bilgi = nullptr;
};
