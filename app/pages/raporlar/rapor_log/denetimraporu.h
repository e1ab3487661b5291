#pragma once
// The ERP's audit reports with the filters they share: the ERP system log
// (`RaporSistemLogPage`, POST /Raporlar/SistemLogRaporu) and the changed slips
// (`RaporDegistirilenFislerPage`, POST /Raporlar/DegistirilenFislerRaporu), each a search
// bar over a grid. The filters: "Başlangıç Tarihi" and "Bitiş Tarihi" (the last 30 days to
// the second at opening; a picked day is its midnight), "Kullanıcı" (the users, "Tümü"
// first), "Modül" and the special-code texts. The search bar and the filters' check mark
// ask; changing a filter alone sends nothing. The user and the special codes stay in the
// filter map: neither request carries them, their server names being unknown. A failed
// reply keeps the rows.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "ui/advancedtable/qwcell.h"

#include <QDateTime>
#include <memory>

class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;
class QwDropdownButtonFormField;

class DenetimRaporu : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    ~DenetimRaporu() override;

    QCoro::Task<void> raporGetir();
    virtual Json formu() const = 0;

    // The filter map: FIRMA "", TARIH1, TARIH2, SATIS_PERSONELI -1, MODUL -1, then the typed texts.
    Json &filtre() { return m_filtre; }
    const Json &filtre() const { return m_filtre; }
    void personelleriGetir();
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwDropdownButtonFormField *kullaniciAlani() const { return m_kullanici; }
    QwDropdownButtonFormField *modulAlani() const { return m_modul; }

protected:
    DenetimRaporu(const QString &baslik, const QString &yol, std::vector<QwCell> sutunlar, Saat saat, QWidget *parent);
    // The first request, after the users were read (call it at the end of the maker).
    void baslat();

private:
    void filtreleriKur();

    QString m_yol;
    std::shared_ptr<QevHttp> m_http;
    Json m_filtre;
    Json m_kullanicilar = Json::array();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_kullanici = nullptr;
    QwDropdownButtonFormField *m_modul = nullptr;
};

// The ERP system log: firma_adi (always ""), modul_id, tarih1, tarih2 (standard date-time
// texts) and aranan.
class RaporSistemLogPage : public DenetimRaporu
{
    Q_OBJECT
public:
    explicit RaporSistemLogPage(Saat saat = {}, QWidget *parent = nullptr);
    Json formu() const override;
};

// The changed slips: satis_elemani (FIRMA, always ""), modul_id, tarih1, tarih2
// ("yyyy-MM-dd HH:mm:ss.000"); the search text is not sent.
class RaporDegistirilenFislerPage : public DenetimRaporu
{
    Q_OBJECT
public:
    explicit RaporDegistirilenFislerPage(Saat saat = {}, QWidget *parent = nullptr);
    Json formu() const override;
};
