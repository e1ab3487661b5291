#pragma once
// The salesman's end-of-day screen (route "/GunSonuPage"): for a date range and a
// salesman, the server's operations of the day ("/Raporlar/GunSonu") totalled per kind of
// operation (bar chart, or a table) and per customer (blocks of lines per operation and
// currency, or a table). A manager (AUTH_ID 1) chooses among every user, others among
// themselves and the users under them. The drawer ("İşlemler") opens nine report pages
// for the chosen salesman. Nothing local is read or written but the user table.
//
// Every change (search, a date, the salesman) asks again; the two view switches only
// redraw. A reply without a list changes nothing.
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevjson.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QwSelectBox;

class GunSonuPage : public QWidget
{
    Q_OBJECT
public:
    explicit GunSonuPage(QWidget *parent = nullptr);
    ~GunSonuPage() override;

    // The day's rows grouped: operation totals {NAME, TOTAL} per ISLEM_ADI; customer groups
    // {CL_DEFINITION, SATIRLAR} per CL_DEFINITION, each line per ISLEM_ADI + "-" + TRCURR
    // {NAME, CL_DEFINITION, TOTAL, TRCODE, TRCURR}; and those lines flat. All in the order
    // of first appearance; amounts read as typed money.
    struct Gruplar
    {
        Json islemToplamlari = Json::array();
        Json cariGruplari = Json::array();
        Json cariSatirlari = Json::array();
    };
    static Gruplar grupla(const Json &satirlar);
    // The same rule row by row, the amounts rounded to `ondalikHane` places read before on
    // the window's thread: it reads no settings, so the reply's decoder runs it on its
    // worker as it reads the rows.
    class Toplayici
    {
    public:
        explicit Toplayici(int ondalikHane);
        void ekle(const Json &satir);
        // A row by the five values the rule reads (null when missing).
        void ekle(const Json &islemAdi, const Json &tutar, const Json &cari, const Json &trCode, const Json &trCurr);
        void temizle();
        // The groups so far, with the customers' lines flat in their order.
        Gruplar gruplar() const;

    private:
        struct Satir
        {
            Json ad, cari, trCode, trCurr;
            double toplam = 0;
        };
        struct Cari
        {
            Json ad;
            std::vector<Satir> satirlar;
            std::map<QString, size_t> sira;
        };
        struct Islem
        {
            Json ad;
            double toplam = 0;
        };
        QString m_desen; // the typed-amount pattern of the places ("##0.00")
        std::vector<Islem> m_islemler;
        std::vector<Cari> m_cariler;
        std::map<QString, size_t> m_islemSira, m_cariSira;
    };
    // The request of the day's rows ("/Raporlar/GunSonu") with `form`, its reply grouped as
    // it is read, never built as one tree; none when the reply holds no list (a refusal,
    // a time-out, a body that is not JSON, a broken row).
    static QCoro::Task<std::optional<Gruplar>> raporGetir(QevHttp &http, Json form, int ondalikHane);
    // The users the signed-in user may choose.
    static Json satisElemanlari();
    // The PDF header of the tables for the salesman ("" when he is not in the list).
    static QString pdfBasligi(const Json &elemanlar, qint64 slsmanRef);
    // The icon of a line by its TRCODE: (name, colour).
    static std::pair<QString, QColor> getIcon(qint64 trCode);
    // The drawer's entries in order: (title, page class of the page table).
    static const std::vector<std::pair<QString, QString>> &cekmeceGirdileri();
    // The icon names of the drawer's entries, in the same order.
    static const QStringList &cekmeceIkonlari();
    // Slides the drawer in from the right or back out.
    void cekmeceyiAcKapat();
    // The page and its arguments the drawer's i-th entry opens; none when it opens nothing
    // (the salesman's row is needed and missing).
    std::optional<std::pair<QString, Json>> cekmeceHedefi(int i) const;
    void cekmeceAc(int i);

    QCoro::Task<void> gunSonuGetir();
    void aramaYap(const QString &metin);
    void tarihSec(int hangisi, const QDateTime &t);
    void satisElemaniSec(const Json &deger);
    void toplamDegistir();
    void listeDegistir();

    const Json &form() const { return m_form; }
    const Gruplar &gruplar() const { return m_gruplar; }
    const Json &elemanlar() const { return m_elemanlar; }
    const QString &pdfBasligi() const { return m_pdfBasligi; }
    bool toplam() const { return m_toplam; }
    bool liste() const { return m_liste; }
    int istekSayisi() const { return m_istekSayisi; }
    QWidget *islemAlani() const { return m_islemAlani; }
    QWidget *cariAlani() const { return m_cariAlani; }
    QListWidget *cekmece() const { return m_cekmece; }
    QToolButton *geriButonu() const { return m_geri; }

Q_SIGNALS:
    void yuklendi();

private:
    // Back: the drawer closes first on Esc, else the page goes.
    void geriGit(bool escape);
    void ciz();
    void elemanKutusunuCiz();
    qint64 seciliEleman() const;
    Json seciliElemanSatiri() const;

    QevHttp m_http;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    Json m_form;
    Gruplar m_gruplar;
    Json m_elemanlar = Json::array();
    QString m_pdfBasligi;
    bool m_toplam = false;
    bool m_liste = false;
    int m_istekSayisi = 0;
    QLineEdit *m_arama = nullptr;
    QPushButton *m_tarih1 = nullptr;
    QPushButton *m_tarih2 = nullptr;
    QwSelectBox *m_eleman = nullptr;
    QToolButton *m_toplamButonu = nullptr;
    QToolButton *m_listeButonu = nullptr;
    QVBoxLayout *m_islemDuzeni = nullptr;
    QVBoxLayout *m_cariDuzeni = nullptr;
    QWidget *m_islemAlani = nullptr;
    QWidget *m_cariAlani = nullptr;
    QListWidget *m_cekmece = nullptr;
    QToolButton *m_geri = nullptr;
};
