#pragma once
// The customer movement report: the account movements of customers in a period with the
// totals of debit, credit and balance, from POST /Raporlar/CariHareketRaporlari.
//
// Opened with all salesmen and today's movements, or with a salesman (which then fixes the
// filter and hides its control) and two dates. A search text (enter) and the filter panel
// (its check mark) send the request; nothing else does. The rows are coloured by their
// transaction code; a tap opens a movement's lines, or, in notice mode, sends the row to
// its customer as an SMS. A failed request keeps what was shown and says so.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include "classes/qevjson.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QVBoxLayout;
class QevSatirDeposu;
class QwAdvancedTable;
class QwDropdownButtonFormField;
class QwDateTime;

struct CariRaporlariArgumanlari
{
    qint64 satisElemani = -1;
    std::optional<QDate> tarih1;
    std::optional<QDate> tarih2;
    bool bildirimModu = false;
};

class CariRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    using Argumanlar = CariRaporlariArgumanlari;

    explicit CariRaporlariPage(Argumanlar a = {}, Saat saat = {}, QWidget *parent = nullptr);
    ~CariRaporlariPage() override;
    // From {"satisElemani", "tarih1", "tarih2" (day texts or null), "bildirimModu"}.
    static CariRaporlariPage *argumanlardan(const Json &argumanlar);

    // ---- what the cells and rows show (for any row map) --------------------------------
    static QString tutarMetni(const Json &satir);
    static QString bolgeMetni(const Json &satir);
    static QColor satirRengi(const Json &satir);
    // The movement a tap opens: (KAYNAK_REF, TR_CODE) when KAYNAK_REF is above 0 and
    // TR_CODE is 30 to 40, 61 to 64, below 0, 81 or 82.
    static std::optional<std::pair<qint64, qint64>> detayHedefi(const Json &satir);
    // "(A)" when the balance at the configured decimals is above 0, else "(B)".
    static QString bakiyeIsareti(double bakiye);
    // The transaction types offered for a module: MODUL_NR equal to it, or -1.
    static Json islemTurleri(qint64 modul);

    // ---- state --------------------------------------------------------------------------
    Json &filtre() { return m_filtre; }
    const Json &filtre() const { return m_filtre; }
    const Json &satisElemanlari() const { return m_satisElemanlari; }
    double toplamAlacak() const { return m_alacak; }
    double toplamBorc() const { return m_borc; }
    double toplamBakiye() const { return m_alacak - m_borc; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    bool bildirimModu() const { return m_arg.bildirimModu; }

    // ---- actions --------------------------------------------------------------------------
    QCoro::Task<void> raporGetir();
    QCoro::Task<void> satiraDokun(Json satir);
    // A filter control's choice, as the panel's controls make it.
    void modulSec(qint64 modul);

    // ---- parts, for the screen's tests --------------------------------------------------
    QwAdvancedTable *tablo() const { return m_tablo; }
    QLabel *borcEtiketi() const { return m_borcEtiketi; }
    QLabel *alacakEtiketi() const { return m_alacakEtiketi; }
    QLabel *bakiyeEtiketi() const { return m_bakiyeEtiketi; }
    QwDropdownButtonFormField *satisElemaniAlani() const { return m_satisElemani; }
    QwDropdownButtonFormField *modulAlani() const { return m_modul; }
    QwDropdownButtonFormField *islemTuruAlani() const { return m_islemTuru; }

private:
    void filtreleriKur();
    void islemTuruKur();
    void toplamlariYaz();
    void tabloyuKur();

    Argumanlar m_arg;
    Saat m_saat;
    std::unique_ptr<RaporlarBack> m_back;
    Json m_filtre = Json::object();
    Json m_satisElemanlari = Json::array();
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    double m_alacak = 0;
    double m_borc = 0;

    QLabel *m_borcEtiketi = nullptr;
    QLabel *m_alacakEtiketi = nullptr;
    QLabel *m_bakiyeEtiketi = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QwDropdownButtonFormField *m_satisElemani = nullptr;
    QwDropdownButtonFormField *m_modul = nullptr;
    QwDropdownButtonFormField *m_islemTuru = nullptr;
    QWidget *m_islemTuruKutusu = nullptr;
};
