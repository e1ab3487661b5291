#pragma once
// The ERP's approved orders still to ship, for controlled dispatch ("KontrolluSevkSiparisPage";
// mode 1 checks an order, 2 invoices it, 3 makes a dispatch note of it). The orders of the
// last ten days (the span fixed when the screen opens, changed in the filter drawer) stand
// under "Satış" (code 1) and "Satınalma" (every other code); an order shipped in full is
// left out. A tap opens the order's check and the list loads again when it closes. A
// reply without a list leaves the rows; one that a newer load replaced is dropped. The
// rows are painted as they come into view, so a thousand orders cost no more to show
// than the few on screen.
#include "classes/qevjson.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QButtonGroup;
class QLabel;
class QPainter;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwDateTime;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class QwYanPanel;
class SevkIslemleriBack;

class KontrolluSevkSiparisPage : public QWidget
{
    Q_OBJECT
public:
    KontrolluSevkSiparisPage(int mod, QString sayfaAnahtari, QWidget *parent = nullptr);
    ~KontrolluSevkSiparisPage() override;

    // From {"mod", "sayfaAnahtari", "deger3", "deger4"}.
    static KontrolluSevkSiparisPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> sistemSiparisleriGetir();
    // Opens the order's check (direction 1 sales, 2 purchase); loads again when it closes.
    QCoro::Task<void> siparisAc(Json siparis, int yon);

    // The shipping state of an order: its text and colour.
    static QString aciklamaGetir(double sevkEdilen, double kalan, bool kapali);
    static QColor durumRengi(double sevkEdilen, double kalan);

    int mod() const { return m_mod; }
    const QDateTime &tarih1() const { return m_tarih1; }
    const QDateTime &tarih2() const { return m_tarih2; }
    const Json &siparisler() const { return m_siparisler; }
    QString baslik() const;
    // 0 "Satış", 1 "Satınalma".
    int sekme() const { return m_sekme; }
    void setSekme(int sekme);
    QToolButton *sekmeButonu(int sekme) const;
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *arama() const { return m_arama; }
    QwYanPanel *filtrePaneli() const { return m_panel; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QToolButton *filtreOnayButonu() const { return m_filtreOnay; }
    QwDateTime *baslangic() const { return m_baslangic; }
    QwDateTime *bitis() const { return m_bitis; }
    // The orders of the shown tab, in the list's order.
    const std::vector<Json> &gosterilen() const { return m_gosterilen; }
    QwModelListesi *liste() const { return m_liste; }

    // What a row says: the customer (green when the order is "ONAYLI"), the salesman,
    // number and warehouse, the document number (none: no such line), the shipping state
    // in the state's colour, the total, and "Kontrol sağlandı" for an approved order.
    struct SatirGorunumu
    {
        QString baslik;
        QColor baslikRengi;
        QString altBaslik;
        QString belgeNo;
        QString durum;
        QColor renk;
        QString tutar;
        bool kontrolSaglandi = false;
    };
    static SatirGorunumu gorunum(const Json &siparis);
    SatirGorunumu satirGorunumu(int i) const;

Q_SIGNALS:
    void yuklendi();
    void siparisKapandi();

private:
    void ciz();
    void satirCiz(QPainter &p, const QRect &alan, int i) const;
    int satirYuksekligi(int i) const;

    int m_mod;
    QString m_sayfaAnahtari;
    Json m_sayfa;
    QDateTime m_tarih1;
    QDateTime m_tarih2;
    Json m_siparisler = Json::array();
    std::vector<Json> m_gosterilen;
    int m_sekme = 0;
    quint64 m_istek = 0;

    std::shared_ptr<SevkIslemleriBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;

    QLabel *m_baslik = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwModelListesi *m_liste = nullptr;
    QButtonGroup *m_sekmeler = nullptr;
    QwYanPanel *m_panel = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QToolButton *m_filtreOnay = nullptr;
    QwDateTime *m_baslangic = nullptr;
    QwDateTime *m_bitis = nullptr;
};
