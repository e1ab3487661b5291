#pragma once
// The documents of one module (orders, invoices or dispatch notes): the "Local" tab lists
// the stored ones with their send states, filtered by state and day range and searched by
// customer or number; a document opens its detail, a long press copies it for another
// customer; the title bar sends every unsent document ("arrow") and has the server confirm
// the states of the listed ones ("Kontrol"). The "Logo Erp" tab shares the search text.
#include "belgelistesiback.h"
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BelgeListesiErpSekmesi;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QevTabBar;
class QwSearchBar;
class QwTextController;
class Sync;

struct BelgeListesiArgumanlari
{
    int modul = 1;
    int ilkSekme = 0;
    QString sayfaTuru = QStringLiteral("standart"); // standart, tekliSecim, cokluSecim
    std::optional<qint64> ambarNo{};
    std::optional<qint64> saticiRef{};
    std::optional<QDateTime> tarih1{};
    std::optional<QDateTime> tarih2{};

    // From the page table's map {"modul", "ilkSekme", "sayfaTuru", "ambarNo", "saticiRef",
    // "tarih1", "tarih2" (ISO texts)}.
    static BelgeListesiArgumanlari argumanlardan(const Json &a);
};

class BelgeListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit BelgeListesiPage(const BelgeListesiArgumanlari &args = {}, QWidget *parent = nullptr);
    ~BelgeListesiPage() override;
    static BelgeListesiPage *argumanlardan(const Json &a);

    // Loads the local rows (then the currency symbols) and redraws; a failed query keeps
    // the rows shown.
    void belgeListesiGetir();
    // The filter sheet, for the filter icon only; its check icon reloads.
    QCoro::Task<void> filtre(QString iconID);
    // The action choice of a row ("Belge Kopyala").
    QCoro::Task<void> longPress(Json row);
    // A row opened in the detail; the list is reloaded when the detail closes.
    QCoro::Task<void> belgeAc(Json row);
    // The server check of the listed documents' states, then a reload.
    QCoro::Task<void> kontrol();
    // Every unsent document up, with the loading overlay, then a reload.
    QCoro::Task<void> gonder();

    // The filter sheet's content over the filter (the sheet takes it).
    QWidget *filtreIcerigi();

    int modul() const { return m_args.modul; }
    BelgeFiltresi &filtreDegerleri() { return m_filtre; }
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QList<QWidget *> satirlarWidget() const;
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QevTabBar *sekmeler() const { return m_sekmeler; }
    // The "Logo Erp" tab, fetched anew at every drawing of the screen.
    BelgeListesiErpSekmesi *erpSekmesi() const { return m_erp; }
    QPushButton *kontrolButonu() const { return m_kontrolButonu; }
    QToolButton *gonderButonu() const { return m_gonderButonu; }

private:
    // Redraws the local rows; the ERP tab fetches its list again.
    void ciz();
    // A picking screen closes with the chosen server row (or rows).
    void secimleKapat(const Json &secim);

    BelgeListesiArgumanlari m_args;
    BelgeFiltresi m_filtre;
    BelgeListesiBack m_back;
    std::unique_ptr<Sync> m_sync;
    std::vector<Json> m_satirlar;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QevTabBar *m_sekmeler = nullptr;
    BelgeListesiErpSekmesi *m_erp = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    QPushButton *m_kontrolButonu = nullptr;
    QToolButton *m_gonderButonu = nullptr;
    bool m_fiyatGor = false;
};
