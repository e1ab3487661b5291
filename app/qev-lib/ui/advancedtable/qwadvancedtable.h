#pragma once
// The report grid: a header row over the rows, with grouping by headers dragged onto the
// grouping bar, search words per column, sort, display patterns, hidden columns
// (remembered per report when asked) and the two exports of what is shown.
//
//   - Rows shown: the filtered rows when a filter is in force, else all the caller's rows.
//     Words on one column are alternatives, words on several columns must all match, a
//     search that leaves no row shows all rows. The filter is made again when the words or
//     the caller's rows change, or after a sort.
//   - Sort: one flag for every column (the first sort descending, the next ascending, ...);
//     the caller's own list is reordered; a missing value counts as the number 0, numbers
//     come before texts, texts compare by their character codes, equal values keep their
//     order.
//   - The grouping: columns in the order they were dropped; the outer groups follow the
//     first column, each holding groups by the next; groups in the order their values
//     first occur in the rows shown, collapsed at first.
//   - Widths: fixed widths as given (a larger minimum is lowered to them); the others
//     share what is left, never below their minimum; a table wider than its space scrolls.
// The body is a view over a model (texts made once per shown cell), so it stays quick
// with a hundred thousand rows. Headers are dragged with the table's own mouse handling.
#include "aramakelime.h"
#include "qwadvgrupgovdesi.h"
#include "qwadvtableback.h"
#include "qwcell.h"

#include "ui/qwsearchbar.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QFrame;
class QLabel;
class QScrollArea;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QwAdvHeaderCell;
class QwAdvancedTableModel;
class QevLocalStorage;
class QevSatirDeposu;
class QwSearchBar;

struct QwAdvancedTableSecenekler
{
    QwRowList rows;                 // always given
    QwCellList columns;             // always given; taken once
    QString pdfTextBefore;          // HTML before the table in the built-in PDF
    QString pdfTextAfter;           // HTML after it
    bool rememberHiddenColumns = false;
    std::optional<QString> reportName;
    QWidget *footer = nullptr;      // before the row count (the table takes it)
    std::function<void(const Json &row)> onRow;
    std::function<void()> onPdf;    // replaces the built-in PDF
    // The places in `rows` of the rows the table holds, in order (none: every row). A
    // screen that shows a changing part of one long list hands the list once and the part
    // by places; search, count and exports stay within them, and a sort reorders the
    // places, never the list.
    std::optional<std::vector<int>> places;
    // The rows as a row store (a server list filled from the reply's bytes): when given,
    // `rows` is not read and the table holds no map per row. A sort reorders the table's
    // places, never the store; the row actions get the tapped row as a map.
    std::shared_ptr<const QevSatirDeposu> depo;
    // A row's background in place of the alternating grey and white (none: the alternation).
    std::function<std::optional<QColor>(const Json &row)> rowColor;
    // The plain table: no grouping bar, search words, exports, hidden columns, sort or
    // footer; the rows stay as given and a tap still runs the row action.
    bool sade = false;
};

class QwAdvancedTable : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwAdvancedTableSecenekler;

    explicit QwAdvancedTable(const Secenekler &secenekler, QWidget *parent = nullptr);
    ~QwAdvancedTable() override;

    static constexpr int basliksatiriYuksekligi = 60;
    static constexpr int menuAraligi = 56;
    static constexpr int genisEkran = 770;
    static QString bosGrupMetni() { return QString::fromUtf8("Gruplamak istediğiniz sütunları buraya bırakın"); }
    static QString toplamMetni() { return QString::fromUtf8("Toplam Kayıt : "); }

    // New rows from the caller (the filter is applied to them); every row of them is held.
    void setRows(QwRowList rows);
    const QwRowList &rows() const { return m_s.rows; }
    // New rows as a row store (the places start as every row in its order, or as given).
    void setDepo(std::shared_ptr<const QevSatirDeposu> depo, std::optional<std::vector<int>> places = std::nullopt);
    // The same for a long list (a quarter of a million rows): the search words' filter and
    // the first grouping are made on a worker, the rows shown when it ends (the window's
    // loop runs meanwhile). Rows given again before it ends win over these.
    QCoro::Task<void> setDepoIscide(std::shared_ptr<const QevSatirDeposu> depo,
                                    std::optional<std::vector<int>> places = std::nullopt);
    const std::shared_ptr<const QevSatirDeposu> &depo() const { return m_s.depo; }
    // The number of the caller's rows (in the list or the store), and one as a map.
    size_t satirSayisi() const;
    Json satirHaritasi(int yer) const;
    const QwCellList &columns() const { return m_s.columns; }
    bool sade() const { return m_s.sade; }

    // ---- what is shown -------------------------------------------------------------
    // Places, in the caller's list, of the rows shown.
    std::vector<int> getDataSource() const;
    // Places of the rows held: the given places, else every row.
    std::vector<int> tutulanYerler() const;
    std::vector<Json> gosterilenSatirlar() const;
    std::vector<int> aktifSutunlar() const;
    std::vector<int> pasifSutunlar() const;
    // Data fields of the grouping columns, in order.
    QStringList gruplama() const;
    const std::vector<AramaKelime> &aramaKelimeleri() const { return m_kelimeler; }
    bool siralamaBayragi() const { return m_siralama; }
    QString siraliSutun() const { return m_siraliAlan; }

    // ---- actions -------------------------------------------------------------------
    void aramaKelimesiEkle(const AramaKelime &kelime);
    void aramaKelimesiSil(const AramaKelime &kelime);
    void setTBSort(const QString &dataField);
    // Adds the column to the grouping unless a column of its data field is there.
    void grubaEkle(int column);
    void gruptanCikar(const QString &dataField);
    void sutunuGizle(int column);
    void sutunuGoster(int column);
    void setPanelAcik(bool acik);
    void setFormat(int column, const QString &pattern);
    // The cells shown are made again from the rows, whose values the caller changed in
    // place; the grouping, the opened groups and the scroll stay as they are.
    void hucreleriYenile();
    // Widths for an available width W; the table width after.
    void setCellsWidth(double W);
    double getTableWidth() const;

    // A header released at a point of the screen: grouped on the bar, hidden on the
    // panel, nothing elsewhere.
    void basligiBirak(int column, const QPoint &globalPos);
    // Opens the column menu under the header cell.
    void sutunMenusuAc(int column);

    // ---- parts, for the screens' tests ---------------------------------------------
    QWidget *grupCubugu() const { return m_grupCubugu; }
    QLabel *bosGrupEtiketi() const { return m_bosGrup; }
    QList<QWidget *> grupCipleri() const { return m_grupCipleri; }
    QList<QWidget *> aramaCipleri() const { return m_aramaCipleri; }
    QToolButton *pdfButonu() const { return m_pdfButon; }
    QToolButton *excelButonu() const { return m_excelButon; }
    QToolButton *sutunlarButonu() const { return m_sutunButon; }
    QWidget *baslikSatiri() const { return m_baslikSatiri; }
    QList<QwAdvHeaderCell *> baslikHucreleri() const { return m_baslikHucreleri; }
    QwAdvHeaderCell *baslikHucresi(const QString &dataField) const;
    QTableView *govde() const { return m_govde; }
    QwAdvancedTableModel *model() const { return m_model; }
    QWidget *grupluGovde() const { return m_grupluGovde; }
    // The group lines when grouped (null otherwise).
    QwAdvGrupGovdesi *grupGovdesi() const { return m_grupGovdesi; }
    QFrame *gizliPanel() const { return m_panel; }
    QLabel *toplamEtiketi() const { return m_toplam; }
    QLabel *imzaEtiketi() const { return m_imza; }
    QFrame *sutunMenusu() const { return m_menu; }
    QwSearchBar *menuAramaCubugu() const { return m_menuArama; }
    QToolButton *menuFormatButonu() const { return m_menuFormat; }
    QList<QWidget *> menuCipleri() const { return m_menuCipleri; }
    QScrollArea *tabloAlani() const { return m_alan; }
    QLabel *imlecEtiketi() const { return m_surukleEtiketi; }

    // Shows the dragged header's text at the point (none: hides it).
    void surukleGoster(const QString &metin, std::optional<QPoint> globalPos);

    // The key of the stored hidden columns: report name + "gizlenenRapor".
    QString saklamaAnahtari() const;
    void gizlenenSutunlariSabitle();
    void gizlenenSutunlariGetir();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void sutunBazliArama();
    void ciz();
    void grupCubuguCiz();
    void baslikCiz();
    void govdeCiz();
    void altBilgiCiz();
    void panelCiz();
    void genislikleriUygula();
    void menuCipleriniCiz(int column);
    std::vector<QwAdvGrup> gruplariKur(const std::vector<int> &satirlar, int derinlik);
    // The groups of a depth given their title (or the maker of their title component).
    std::vector<QwAdvGrup> gruplariTamamla(std::vector<QwAdvGrup> gruplar, int derinlik);
    QWidget *grupBasligiYap(int sutun, QwAdvGrup &grup);
    struct Hazirlik;
    QTableView *grupTablosuKur(const std::vector<int> &satirlar);
    QTableView *tabloKur(QWidget *parent);
    void panelYeri();

    Secenekler m_s;
    QwAdvTableBack m_back;
    std::unique_ptr<QevLocalStorage> m_depo;
    std::vector<int> m_gruplama;
    std::vector<AramaKelime> m_kelimeler;
    std::vector<int> m_filtre;
    double m_genislik = 0;
    bool m_panelAcik = false;
    bool m_siralama = false;
    QString m_siraliAlan;
    int m_kurulum = 0;                                 // rows given so far
    std::optional<std::vector<QwAdvGrup>> m_hazirGruplar; // a worker's groups of the rows given

    QVBoxLayout *m_duzen = nullptr;
    QWidget *m_grupCubugu = nullptr;
    QHBoxLayout *m_grupBasligi = nullptr;
    QLabel *m_bosGrup = nullptr;
    QList<QWidget *> m_grupCipleri;
    QWidget *m_aramaSatiri = nullptr;
    QList<QWidget *> m_aramaCipleri;
    // What the bar's chips show (made again only when it changes).
    bool m_cubukCizili = false;
    std::vector<int> m_ciziliGruplama;
    std::vector<AramaKelime> m_ciziliKelimeler;
    QToolButton *m_pdfButon = nullptr;
    QToolButton *m_excelButon = nullptr;
    QToolButton *m_sutunButon = nullptr;
    QScrollArea *m_alan = nullptr;
    QWidget *m_icerik = nullptr;
    QVBoxLayout *m_icerikDuzeni = nullptr;
    QWidget *m_baslikSatiri = nullptr;
    QList<QwAdvHeaderCell *> m_baslikHucreleri;
    QTableView *m_govde = nullptr;
    QwAdvancedTableModel *m_model = nullptr;
    QWidget *m_grupluGovde = nullptr;
    QPointer<QwAdvGrupGovdesi> m_grupGovdesi;
    QList<QPointer<QTableView>> m_grupTablolari;
    QLabel *m_imza = nullptr;
    QLabel *m_toplam = nullptr;
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_panelSatirlari = nullptr;
    QPointer<QFrame> m_menu;
    QPointer<QwSearchBar> m_menuArama;
    QPointer<QToolButton> m_menuFormat;
    QWidget *m_menuCipAlani = nullptr;
    QList<QWidget *> m_menuCipleri;
    int m_menuSutunu = -1;
    QLabel *m_surukleEtiketi = nullptr;
};
