#pragma once
// The gas-cylinder identity cards of the local table, in the report table: all of them
// grouped by cylinder stock, or those whose last test date comes within 90 days grouped by
// that date. A text (serial, and the fields ticked in the search-field menu) and the
// filters of the end drawer (stock, customer, owner, depot, movement, fullness) narrow the
// search; a row opens the card's detail, or, as a picker, closes the page with the card.
//
// Arguments (page table "TupKimlikKartlariPage"): `secici` (0 the screen, else a picker),
// `hazirKartlar` (cards a scanning screen found; shown without a search and without the
// title bar), `listeTuru` ("tupListesi" or "testTarihiYaklasanTupListesi").
//
// The search fields are the one map of the lookup list `NIVRO_STOK_ARAMA_KRITERLERI`,
// shared by every card search of the module.
#include "business/blltupkimlikkarti.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include <qcorotask.h>

class QLabel;
class QevSatirDeposu;
class QToolButton;
class QVBoxLayout;
class QwAdvancedTable;
class QwSearchBar;
class QwTextController;
class QwYanPanel;

enum class TupKimlikKartlariPageEnum { tupListesi, testTarihiYaklasanTupListesi };

class TupKimlikKartlariPage : public QWidget
{
    Q_OBJECT
public:
    TupKimlikKartlariPage(int secici, Json hazirKartlar, TupKimlikKartlariPageEnum tur, QWidget *parent = nullptr);
    ~TupKimlikKartlariPage() override;
    static QWidget *argumanlardan(const Json &a);

    // The shared search-field map.
    static Json &aramaAlanlari();
    // The places of the cards whose last test lies less than a day past `simdi` + 90 days
    // (a card without one, or with a text that is no date, counts as 1 January 1970),
    // earliest first (equal dates in the cards' order).
    static std::vector<int> testTarihiYerleri(const QevSatirDeposu &kartlar, const QDateTime &simdi);
    // A date-time text as milliseconds on a day count that ignores the time zone (the
    // Julian day); nothing when the text is not a date.
    static std::optional<qint64> tarihMilisaniyesi(std::string_view metin);
    // A card's date-time text ("2024-02-29 00:00:00.000" or with a "T"); 1970 when none.
    static QDateTime kartTarihi(const Json &kart, const char *alan);
    // The text of the test-date group and whether it is orange (at least a day ahead).
    static QString testGrupMetni(const QDateTime &tarih);
    static bool testGrupTuruncu(const QDateTime &tarih, const QDateTime &simdi);

    // Starts the card search with the text and the filters; its rows are read on a worker
    // and shown when they come (`arandi`). A newer search wins over one still running.
    void tupKimlikKartiAra();
    bool aramaSuruyor() const { return m_suren > 0; }
    QCoro::Task<void> filtreAc();
    void filtreKapatVeAra();
    // The drawer's pickers.
    QCoro::Task<void> stokSec();
    QCoro::Task<void> cariSec(bool sahip);
    void stokTemizle();
    void cariTemizle(bool sahip);
    void setDepo(int nr);
    void setHareket(int id);
    void setDoluluk(int d);

    QCoro::Task<void> satirAc(Json kart);
    QCoro::Task<void> barkodAc(Json kart);
    QCoro::Task<void> gazKullanimAc(Json kart);
    QCoro::Task<void> yeniKart();

    // For the tests and the pictures.
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QWidget *baslikCubugu() const { return m_baslik; }
    QwYanPanel *filtrePaneli() const { return m_panel; }
    const Json &depolar() const { return m_depolar; }
    const Json &hareketler() const { return m_hareketler; }
    const Json &stok() const { return m_stok; }
    const Json &cari() const { return m_cari; }
    const Json &sahip() const { return m_sahip; }
    // The options of the last search.
    const TupKimlikKartiAraSecenekleri &sonSecenekler() const { return m_sonSecenekler; }
    QString sonAranan() const { return m_sonAranan; }
    static QDateTime &simdiSaati(); // invalid: the real clock

Q_SIGNALS:
    void kapandi(const Json &kart);
    void arandi();

private:
    void filtreCiz();
    QCoro::Task<void> aramaYap(QString aranan, TupKimlikKartiAraSecenekleri secenekler);
    void kartlariGoster(std::shared_ptr<const QevSatirDeposu> kartlar, std::optional<std::vector<int>> yerler);
    QWidget *stokGrupBasligi(const Json &ilk);
    static QDateTime simdi();

    int m_secici;
    TupKimlikKartlariPageEnum m_tur;
    bool m_hazir = false;
    BllTupKimlikKarti m_bll;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QWidget *m_baslik = nullptr;
    QwYanPanel *m_panel = nullptr;
    QWidget *m_filtreIcerik = nullptr;
    Json m_depolar = Json::array();
    Json m_hareketler = Json::array();
    Json m_cari;
    Json m_sahip;
    Json m_stok;
    int m_depoNr = -1;
    int m_hareketId = -1;
    int m_doluluk = -1;
    TupKimlikKartiAraSecenekleri m_sonSecenekler;
    QString m_sonAranan;
    int m_aramaNo = 0;
    int m_suren = 0;
};
