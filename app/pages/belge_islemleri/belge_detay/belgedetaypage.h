#pragma once
// One stored document: its header, its lines in the simple table and its totals, with
// what can still be done to it: print, a new number (fetched or typed) saved back for a
// resend, edit in the document editor, delete.
//
// Mode 0 shows the document it is given. Mode 1 walks the retail receipts (retail
// invoices, codes 7 and 2) from the newest, one step back or forward at a time.
//
// Edit and number save read the stored header's send state first: a document the
// background upload sent meanwhile is not set back to waiting.
#include "classes/qevjson.h"
#include "models/line_details.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllYazici;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QwTable;

class BelgeDetayPage : public QWidget
{
    Q_OBJECT
public:
    BelgeDetayPage(int mod, std::optional<Json> belge = std::nullopt, QWidget *parent = nullptr);
    ~BelgeDetayPage() override;
    // From the page table's map {"mod", "belge"}.
    static BelgeDetayPage *argumanlardan(const Json &a);

    // Reads the lines (in mode 1 after choosing the receipt: none given the newest, "<"
    // the one before `fisID`, ">" the one after) and redraws.
    QCoro::Task<void> belgeDetayGetir(std::optional<qint64> fisID = std::nullopt, QString op = QString());
    // The receipt the walk finds: the newest, or the nearest before ("<") or after (">")
    // the reference; none at either end.
    static std::optional<Json> belgeIDGetir(std::optional<qint64> fisID, const QString &op);
    QCoro::Task<void> oncekiSonrakiBelge(QString op);
    QCoro::Task<void> belgeYazdir();
    QCoro::Task<void> fisKalemDuzenle();
    QCoro::Task<void> belgeSil();
    QCoro::Task<void> fisNumarasiGetir();
    QCoro::Task<void> fisNumarasiDuzenle();

    int mod() const { return m_mod; }
    const Json &baslik() const { return m_baslik; }
    const LINE_DETAILS &detaylar() const { return m_detaylar; }
    QLineEdit *numaraAlani() const { return m_numara; }
    QToolButton *numaraGetirButonu() const { return m_numaraGetir; }
    QToolButton *numaraKaydetButonu() const { return m_numaraKaydet; }
    QToolButton *yazdirButonu() const { return m_yazdir; }
    QPushButton *duzenleButonu() const { return m_duzenle; }
    QPushButton *silButonu() const { return m_sil; }
    QwTable *tablo() const { return m_tablo; }
    QWidget *toplamlar() const { return m_toplamlar; }
    QLabel *altBilgi() const { return m_alt; }
    QLabel *cariAdiEtiketi() const { return m_cariAdi; }

    // The rows the table shows: the lines' shown fields, prices 0.0 without the price right.
    static std::vector<Json> tabloSatirlari(const LINE_DETAILS &d, bool fiyatGor);

private:
    void kur();
    void ciz();
    // The stored customer card of the header; none when it is not stored.
    std::optional<Json> cariSatiri() const;
    // The stored header's send state is 1 (sent).
    bool kayitliGonderilmis() const;

    int m_mod;
    Json m_baslik;
    bool m_baslikVar = true;
    LINE_DETAILS m_detaylar;
    bool m_fiyatGor = false;
    std::unique_ptr<BllYazici> m_yazici;
    QLabel *m_cariAdi = nullptr;
    QLineEdit *m_numara = nullptr;
    QToolButton *m_numaraGetir = nullptr;
    QToolButton *m_numaraKaydet = nullptr;
    QToolButton *m_yazdir = nullptr;
    QPushButton *m_duzenle = nullptr;
    QPushButton *m_sil = nullptr;
    QwTable *m_tablo = nullptr;
    QVBoxLayout *m_toplamKolonu = nullptr;
    QWidget *m_toplamlar = nullptr;
    QLabel *m_alt = nullptr;
};
