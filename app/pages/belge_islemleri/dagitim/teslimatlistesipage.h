#pragma once
// The dispatch notes of the distribution orders still waiting to be delivered
// ("TeslimatListesiPage"), read from the server in the waiting state only, for one order or
// for every order (-1).
//
//   - Without the menu (the menu's plain list over all orders) the table starts grouped by
//     the order ("Fiş Açıklama"), each group titled "<order description> - <order date
//     dd.MM.yyyy> - <order slip number>"; a row opens its dispatch note.
//   - With the menu (the working list of one order, see `UrunTeslimatPage`) the table
//     starts ungrouped and a row opens its action menu, titled with the customer: "Yazdır"
//     (closes), "Konuma Git" (the customer's stored position or address on the map),
//     "Teslim Et" (the detail editor, delivered preset, then the list again: a delivered
//     note drops out), and the title ("İncele") opens the dispatch note.
//
// A row whose customer or dispatch-note reference is no whole number cannot be located
// or opened: those entries do nothing. A dispatch note that cannot be fetched opens
// nothing.
#include "dagitimlistesayfasi.h"

class TeslimatListesiPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    TeslimatListesiPage(bool islemMenuVar, qint64 dagitimEmri, QWidget *parent = nullptr);
    static TeslimatListesiPage *argumanlardan(const Json &a);

    QCoro::Task<void> teslimatListesiGetir() { return listeyiGetir(); }
    QCoro::Task<void> islemMenu(Json satir);
    // The detail editor for the row in a modal, then the list again.
    QCoro::Task<void> teslimEtMetod(Json satir);
    // Fetches the row's dispatch note and opens it; false when nothing opened.
    QCoro::Task<bool> belgeDetayMetod(Json satir);
    // The map at the row's customer (the local card by `CARI_ID`).
    static void konumaGit(const Json &satir);

    bool islemMenuVar() const { return m_islemMenuVar; }
    qint64 dagitimEmri() const { return m_dagitimEmri; }
    // The title of the group a row opens: "<BASLIK_ACIKLAMA> - <BASLIK_TARIH dd.MM.yyyy,
    // 01.01.1970 when missing or unreadable> - <BASLIK_FIS_NO>".
    static QString grupBasligi(const Json &satir);

Q_SIGNALS:
    void belgeAcildi();

protected:
    Json formAlanlari() const override;
    void satiraDokun(const Json &satir) override;

private:
    bool m_islemMenuVar;
    qint64 m_dagitimEmri;
};
