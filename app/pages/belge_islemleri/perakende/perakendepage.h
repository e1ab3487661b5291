#pragma once
// The point of sale (route "/PerakendeIslemleriPage"): a title bar with the sale's number,
// the salesman and the register's actions; on the left the search bar where typed and
// scanned codes arrive, the lines of the sale (newest first), the total with the invoice
// kind and the payment row; on the right the category bar and the product tiles; the held
// sales in a drawer. What it holds and does is its state's (`PerakendeDurumu`); the page
// draws it and passes on the keys: F1 to F11 and Delete are the point of sale's shortcuts
// wherever the focus is.
//
// Lines and tiles are painted lists: a scan repaints the lines alone, and the tiles are
// set again only when the hit list has changed.
#include "classes/qevjson.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QWidget>

class M_ORDER_LINE;
class PerakendeDurumu;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QwDropdownButtonFormField;
class QwModelListesi;
class QwPadRow;
class QwSearchBar;
class QwTextController;
class QwYanPanel;

class PerakendePage : public QWidget
{
    Q_OBJECT
public:
    explicit PerakendePage(QWidget *parent = nullptr);
    ~PerakendePage() override;

    static constexpr int solGenislik = 650, kenar = 8;
    static constexpr int satirYuksekligi = 64, karoYuksekligi = 270;

    PerakendeDurumu *durum() const { return m_durum; }
    QLineEdit *aramaAlani() const;
    QwSearchBar *aramaCubugu() const { return m_aramaCubugu; }
    QwModelListesi *satirListesi() const { return m_satirlar; }
    QwModelListesi *urunListesi() const { return m_urunler; }
    QLabel *baslikEtiketi() const { return m_baslik; }
    QLabel *toplamEtiketi() const { return m_toplam; }
    QLabel *adetEtiketi() const { return m_adet; }
    QLabel *faturaLogosu() const { return m_logo; }
    QLabel *agirlikEtiketi() const { return m_agirlik; }
    // The customer panel (another customer than the cash-sale one), its name and its
    // "cari_hesaba_aktar".
    QWidget *cariPaneli() const { return m_cariPaneli; }
    QLabel *cariEtiketi() const { return m_cari; }
    // The selected customer's balance (DEBIT − CREDIT) beside its name.
    QLabel *cariBakiyeEtiketi() const { return m_cariBakiye; }
    QToolButton *cariHesabaAktarDugmesi() const { return m_cariHesabaAktar; }
    QToolButton *slvDugmesi() const { return m_slv; }
    QWidget *solPanel() const { return m_sol; }
    QWidget *satirKarti() const { return m_satirKarti; }
    QWidget *toplamKarti() const { return m_toplamKarti; }
    QWidget *odemeSatiri() const { return m_odemeSatiri; }
    QScrollArea *sagPanel() const { return m_sag; }
    QWidget *yuklemeKatmani() const { return m_katman; }
    QwDropdownButtonFormField *islemTuruAlani() const { return m_islemTuru; }
    QList<QToolButton *> odemeDugmeleri() const { return m_odemeDugmeleri; }
    QToolButton *iadeDugmesi() const { return m_iadeDugmesi; }
    QToolButton *digerDugmesi() const { return m_diger; }
    QMenu *digerMenusu() const { return m_digerMenu; }
    QWidget *kurSeridi() const { return m_kurlar; }
    QWidget *kategoriCubugu() const { return m_kategoriCubugu; }
    QList<QPushButton *> kategoriDugmeleri() const { return m_kategoriDugmeleri; }
    QList<QPushButton *> altKategoriDugmeleri() const { return m_altKategoriDugmeleri; }
    QwYanPanel *cekmece() const { return m_cekmece; }
    QLabel *cekmeceBasligi() const { return m_cekmeceBaslik; }
    // The drawer's cards, one per held sale, in list order.
    QList<QFrame *> cekmeceKartlari() const { return m_cekmeceKartlari; }

    // The held sales read again, then the drawer opened on them.
    void cekmeceAc();

    // The texts of a line's row: the code line, the amount ("2,00 AD X 5,00 = ₺10,00"),
    // the foreign price ("(…)" when TRRATE is above 1, else empty) and the discount line
    // ("( %10,00 + %5,00 ) ₺ 8,55", empty without a discount).
    static QString satirKodMetni(const M_ORDER_LINE &s);
    static QString satirTutarMetni(const M_ORDER_LINE &s);
    static QString satirDovizMetni(const M_ORDER_LINE &s);
    static QString satirIskontoMetni(const M_ORDER_LINE &s);
    // The symbol of a currency type, a blank when it has none.
    QString dovizSimgesi(qint64 tip) const;
    // The amount strips of the lines on screen (the amount and the foreign price side by
    // side, scrolling sideways when wider than their room), each over its row; the row of
    // each, in order. Rows out of view have none.
    QList<QwPadRow *> tutarSeritleri() const;
    int tutarSeridiSatiri(QwPadRow *serit) const;

    // Where a tile's unit rows and its "iptal" sit in the tile (in the tile's own
    // coordinates, at the current tile width).
    QRect karoBirimAlani(int birim) const;
    QRect karoIptalAlani(int birimSayisi) const;
    // A tile is still in its 100 ms change between main view and unit chooser.
    static constexpr int karoGecisiMs = 100;
    bool karoGecisiSuruyor(int i) const;

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void keyPressEvent(QKeyEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;

private:
    QWidget *baslikCubugunuKur();
    QWidget *solPaneliKur();
    QWidget *sagPaneliKur();
    QWidget *cariPaneliniKur();
    bool cariPaneliOlayi(QEvent *olay);
    void odemeSatiriniKur(QHBoxLayout *satir);
    void aramaSecenekleriniKur();
    void yerlesim();
    void ciz();
    void satirlariCiz();
    void urunleriCiz();
    void kategorileriCiz();
    void kurlariCiz();
    void cekmeceyiCiz();
    void satirBoya(QPainter &p, const QRect &alan, int i);
    // The amount strip's room in a row (`alan`, the row's rectangle) and its content width.
    QRect tutarSeridiAlani(const QRect &alan, const M_ORDER_LINE &s) const;
    void tutarSeritleriniYerlestir();
    void karoIzgarasiYuksekligi();
    void karoBoya(QPainter &p, const QRect &alan, int i);
    void karoIcerikBoya(QPainter &p, const QRect &alan, int i);
    void karoGecisiBaslat(int i);
    void karoDokunuldu(int i, const QPoint &nokta);
    void kapat();

    PerakendeDurumu *m_durum = nullptr;
    QwTextController *m_metin = nullptr;
    QwSearchBar *m_aramaCubugu = nullptr;
    QVBoxLayout *m_solDuzen = nullptr;
    QWidget *m_aramaSonu = nullptr;
    QToolButton *m_slv = nullptr;
    QWidget *m_teraziKutusu = nullptr;
    QLabel *m_agirlik = nullptr;
    QWidget *m_sol = nullptr;
    QWidget *m_kutu = nullptr;
    QWidget *m_satirKarti = nullptr;
    QwDropdownButtonFormField *m_islemTuru = nullptr;
    QwModelListesi *m_satirlar = nullptr;
    // The pool of amount strips over the rows on screen, and the row each stands over.
    QList<QwPadRow *> m_seritler;
    QHash<QwPadRow *, int> m_seritSatirlari;
    QWidget *m_toplamKarti = nullptr;
    QWidget *m_cariPaneli = nullptr; // a QFrame
    QLabel *m_cari = nullptr;
    QLabel *m_cariBakiye = nullptr;
    QToolButton *m_cariHesabaAktar = nullptr;
    QPoint m_cariBasilan;
    bool m_cariBasili = false;
    QLabel *m_toplam = nullptr;
    QLabel *m_adet = nullptr;
    QLabel *m_logo = nullptr;
    QWidget *m_odemeSatiri = nullptr;
    QFrame *m_segmentler = nullptr;
    QList<QToolButton *> m_odemeDugmeleri;
    QToolButton *m_iadeDugmesi = nullptr;
    QToolButton *m_diger = nullptr;
    QMenu *m_digerMenu = nullptr;
    QScrollArea *m_sag = nullptr;
    QWidget *m_kategoriCubugu = nullptr;
    QHBoxLayout *m_kategoriSatiri = nullptr;
    QHBoxLayout *m_altKategoriSatiri = nullptr;
    QList<QPushButton *> m_kategoriDugmeleri;
    QList<QPushButton *> m_altKategoriDugmeleri;
    QwModelListesi *m_urunler = nullptr;
    QLabel *m_baslik = nullptr;
    QToolButton *m_tahsilat = nullptr;
    QWidget *m_kurlar = nullptr;
    QHBoxLayout *m_kurSatiri = nullptr;
    QWidget *m_katman = nullptr;
    QwYanPanel *m_cekmece = nullptr;
    QLabel *m_cekmeceBaslik = nullptr;
    QVBoxLayout *m_cekmeceListesi = nullptr;
    QList<QFrame *> m_cekmeceKartlari;

    // What was drawn last, so a redraw sets again only what changed.
    Json m_cizilenKarolar;
    Json m_cizilenKategori;
    Json m_cizilenAltKategori;
    QString m_cizilenKurlar;
    mutable QHash<qint64, QString> m_simgeler;
    // The tiles changing view, with the moment their change began.
    QHash<int, QElapsedTimer> m_karoGecisleri;
    QTimer *m_karoGecisZamanlayici = nullptr;
};
