#pragma once
// The cash report: the cash boxes with their balances (POST /Tanimlamalar/KasaListesi),
// then the cash movements of the filter's days (POST /Raporlar/KasaHareketleri), each
// section showing "Lütfen Bekleyin.." while it waits and the failure's text when it fails.
// Both load when the screen opens and again after the filter dialog "Filtre" has closed
// (not on every redraw); Enter in the search field sets ARANAN and loads both again.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QevSatirDeposu;
class QVBoxLayout;
class QwAdvancedTable;

class KasaRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit KasaRaporlariPage(Saat saat = {}, QWidget *parent = nullptr);
    ~KasaRaporlariPage() override;

    // Sends both requests afresh; each section shows its reply when it comes.
    void yukle();
    QCoro::Task<void> kasalariGetir();
    QCoro::Task<void> hareketleriGetir();
    // The filter action of the search field.
    QCoro::Task<void> filtreAc(QString id);

    // A cash box's balance text: GIRIS - CIKIS as money (missing counts as 0).
    static QString bakiyeMetni(const Json &kasa);

    const std::shared_ptr<Json> &filtre() const { return m_filtre; }
    RaporlarBack &back() { return *m_back; }
    QWidget *kasaBolumu() const { return m_kasaBolumu; }
    QWidget *hareketBolumu() const { return m_hareketBolumu; }
    // The movements grid (null while its section waits or has failed).
    QwAdvancedTable *tablo() const { return m_tablo; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }

private:
    void bolumuDoldur(QWidget *bolum, QWidget *icerik);

    std::unique_ptr<RaporlarBack> m_back;
    std::shared_ptr<Json> m_filtre;
    QWidget *m_kasaBolumu = nullptr;
    QWidget *m_hareketBolumu = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    quint64 m_kasaNo = 0, m_hareketNo = 0;
};
