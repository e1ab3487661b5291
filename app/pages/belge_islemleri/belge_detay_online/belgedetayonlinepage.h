#pragma once
// One document as the ERP holds it, read from the server: its header, its lines in a
// table that scrolls sideways and, for users who may see prices, its totals. It prints,
// approves a warehouse transfer (when its caller asks for that) and, for an order, opens
// the revision in the document editor.
//
// Modules: 1 order, 2 invoice, 3 dispatch note, 4 warehouse transfer (only the outgoing
// lines, the two warehouses, no totals).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BelgeDetayOnlineBack;
class BllYazici;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class BelgeDetayOnlinePage : public QWidget
{
    Q_OBJECT
public:
    BelgeDetayOnlinePage(int modul, Json kayit, bool onay = false, QWidget *parent = nullptr);
    ~BelgeDetayOnlinePage() override;
    // From the page table's map {"modul", "kayit", "onay"}.
    static BelgeDetayOnlinePage *argumanlardan(const Json &a);

    // The lines from the server (a transfer keeps its outgoing ones), then the customer's
    // tax and address fields copied into the record for the print.
    QCoro::Task<void> fisDetaylariGetir();
    void depolariGetir();
    QCoro::Task<void> depoTransferiOnayla();
    QCoro::Task<void> yazdir();
    QCoro::Task<void> siparisGuncelle();

    int modul() const { return m_modul; }
    const Json &kayit() const { return m_kayit; }
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QLabel *baslik() const { return m_baslik; }
    QLabel *altBaslik() const { return m_altBaslik; }
    QLabel *depolar() const { return m_depolar; }
    QPushButton *onaylaButonu() const { return m_onayla; }
    QToolButton *yazdirButonu() const { return m_yazdir; }
    QToolButton *duzenleButonu() const { return m_duzenle; }
    QWidget *toplamlar() const { return m_toplamlar; }
    // The cell texts of the table, row by row (the item cell as code, a line break and
    // the name).
    QList<QStringList> tabloMetinleri() const;

Q_SIGNALS:
    void yuklendi();

private:
    // The page's parts, each drawn when what it shows changes: the table's heading row
    // and the totals once, the header with the record, the warehouse names when the
    // warehouses are read, the line rows when the lines arrive.
    void kur();
    QWidget *toplamlariKur() const;
    void basligiCiz();
    void depolariCiz();
    void tabloyuCiz();
    QString depoAdi(const char *alan) const;

    int m_modul;
    Json m_kayit;
    bool m_onay;
    bool m_fiyatGor = false;
    bool m_calisiyor = false; // an approval or a revision under way; a second press waits for it
    std::vector<Json> m_satirlar;
    std::vector<Json> m_depoListesi;
    std::unique_ptr<BelgeDetayOnlineBack> m_back;
    std::unique_ptr<BllYazici> m_yazici;
    QLabel *m_baslik = nullptr;
    QLabel *m_altBaslik = nullptr;
    QLabel *m_depolar = nullptr;
    QPushButton *m_onayla = nullptr;
    QToolButton *m_yazdir = nullptr;
    QToolButton *m_duzenle = nullptr;
    QGridLayout *m_tablo = nullptr;
    QWidget *m_toplamlar = nullptr;
};
