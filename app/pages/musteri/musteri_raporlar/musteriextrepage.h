#pragma once
// The account statement of one customer: the movements with date, slip number, kind of
// transaction, debit, credit and a running balance, the optional due-date,
// line-explanation and currency columns, and the totals per currency.
//
// The statement arrives loaded (the analysis screen's, shared): the screen makes no
// request of its own for it. When the account holds several currencies the user chooses
// one as the screen opens; a start date and two switches (rows that are not accounting
// movements, the currency columns) narrow what is shown, and every change rebuilds the
// balances, the rows and a fresh table. The totals cards always show the whole
// statement. A tap on an invoice, cheque/note, order or return movement opens its lines.
// The two PDF exports (the table's own action and "Detaylı extre") go through `pdfIste`.
#include "musteriextreback.h"

#include "models/m_clcard.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QwAdvancedTable;
class QwDateTime;

class MusteriExtrePage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;

    // The statement (shared with its owner, whose rows take the balances) and the
    // customer's card.
    MusteriExtrePage(std::shared_ptr<CariExtre> extre, M_CLCARD kart, Saat saat = {}, QWidget *parent = nullptr);
    ~MusteriExtrePage() override;

    // From the route's arguments {"extre": the statement map, "cari": the card's map}.
    static MusteriExtrePage *argumanlardan(const Json &argumanlar);

    // ---- what the statement PDF reads ------------------------------------------------
    struct PdfDurumu
    {
        int dovizTipi = -1;          // the chosen currency type (below 0: all)
        bool tumSatirlar = false;    // the all-rows switch
        bool dovizSutunlari = false; // the currency-columns switch
        QDate baslangic;             // the start date
        Json kart;                   // the customer's card as its map
        // The shared statement, whose rows carry `BAKIYE` (and, for the chosen currency,
        // `DOVIZLI_BAKIYE`) of the last rebuild.
        std::shared_ptr<const CariExtre> extre;
        // The places in the statement's rows of the source rows (all rows, or the chosen
        // currency's), in order.
        std::vector<size_t> kaynakSatirlar;
    };
    PdfDurumu pdfDurumu() const;
    // The rows of the detailed statement, kept by the screen; the detailed export fills
    // them. Empty at start.
    std::vector<Json> &detayliSatirlar() { return m_detayliSatirlar; }

    // Starts an export: the plain statement (false, the table's PDF action) or the
    // detailed one (true, "Detaylı extre"), through the statement PDF.
    void pdfIste(bool detayli);
    // Tests put an exporter of their own in its place; an empty one restores the PDF.
    using PdfCikarici = std::function<QCoro::Task<void>(MusteriExtrePage &sayfa, bool detayli)>;
    static void setPdfCikarici(PdfCikarici cikarici);

    // ---- the user's actions ---------------------------------------------------------
    const MusteriExtreSecimi &secim() const { return m_secim; }
    const MusteriExtreSatirlari &satirlar() const { return m_satirlar; }
    const std::shared_ptr<CariExtre> &extre() const { return m_extre; }
    const M_CLCARD &kart() const { return m_kart; }
    void setBaslangic(QDate gun);
    void tumSatirlarDegistir();
    void dovizSutunlariDegistir();
    // True once the currency choice has run (at once when there is nothing to choose).
    bool dovizSecildi() const { return m_dovizSecildi; }

    // Opens the lines of the tapped row in a modal page when it has them.
    QCoro::Task<void> musteriExtreDetay(Json satir);

    // ---- parts, for the screen's tests ----------------------------------------------
    QwAdvancedTable *tablo() const;
    QLabel *bosMetin() const;
    QwDateTime *tarihAlani() const { return m_tarih; }
    QToolButton *tumSatirlarButonu() const { return m_tumButon; }
    QToolButton *dovizSutunlariButonu() const { return m_dovizButon; }
    QToolButton *detayliExtreButonu() const { return m_detayliButon; }
    QWidget *toplamKartlari() const { return m_kartlar; }

    static QString bosMetni() { return QStringLiteral("Gösterilecek kayıt bulunamdı"); }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<void> dovizKontrolu();
    // The rebuild: balances, visible rows, switches' colours, a fresh table.
    void ekstreListesiGetir();
    void tabloYuksekligi();

    std::shared_ptr<CariExtre> m_extre;
    M_CLCARD m_kart;
    Saat m_saat;
    MusteriExtreSecimi m_secim;
    MusteriExtreSatirlari m_satirlar;
    // The table's rows of the statement as a row store, without balances (made again when
    // the due-date column comes or goes); each rebuild's table shows its visible rows
    // copied from it with the rebuild's balances.
    std::shared_ptr<QevSatirDeposu> m_tabloDeposu;
    bool m_tabloVadeli = false;
    std::vector<Json> m_detayliSatirlar;
    bool m_dovizSecildi = false;

    QwDateTime *m_tarih = nullptr;
    QToolButton *m_tumButon = nullptr;
    QToolButton *m_dovizButon = nullptr;
    QToolButton *m_detayliButon = nullptr;
    QVBoxLayout *m_alan = nullptr;
    QWidget *m_icerik = nullptr;
    QWidget *m_kartlar = nullptr;
};
