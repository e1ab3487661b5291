#pragma once
// The list area of the document editor: one sliding row per line of the last reload,
// newest first, separated by dividers, or — for a document without lines — a centred
// "urun_ekle" button that starts an item search.
//
// A row slides open to its start actions (the item's prices, the item card; shown once
// those pages are in the page table) and its end action (delete the line, no question);
// a tap opens the line detail editor. In edit mode a row is a quantity field between a
// plus and a minus button; a promotion line leaves an empty place there.
//
// Rows are kept between redraws and filled again with their new line, so a reload of a
// long document does not build the list anew; a row is made only when the list grows or
// the row's shape (edit mode, promotion) changes.
#include "faturafissatiri.h"
#include "ui/qwslidablelistview.h"

#include <QWidget>
#include <optional>
#include <unordered_map>
#include <vector>

class FaturaFisIslemleriPage;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QwSlidableListView;

class FaturaFisSatirListesi : public QWidget
{
    Q_OBJECT
public:
    explicit FaturaFisSatirListesi(FaturaFisIslemleriPage *sayfa, QWidget *parent = nullptr);

    // Redraws from the editor's state.
    void ciz();

    int satirSayisi() const { return int(m_satirlar.size()); }
    FaturaFisSatiri *satir(int i) const;
    QwSlidableListView *kayanSatir(int i) const;
    QPushButton *bosEkleButonu() const { return m_bosEkle; }
    QScrollArea *kaydirma() const { return m_kaydirma; }
    // False while rows of a long list are still being made (a batch per turn).
    bool tamamlandi() const { return !m_devamBekliyor; }
    static constexpr int kParti = 40;

private:
    struct Yer
    {
        QWidget *kap = nullptr; // the sliding row and its divider
        QwSlidableListView *kayan = nullptr;
        FaturaFisSatiri *satir = nullptr;
    };
    Yer yerYap(bool duzen, bool promosyon);
    void satirBagla(FaturaFisSatiri *s);

    FaturaFisIslemleriPage *m_sayfa;
    QScrollArea *m_kaydirma = nullptr;
    QWidget *m_icerik = nullptr;
    QVBoxLayout *m_icerikDuzeni = nullptr;
    QWidget *m_bos = nullptr;
    QPushButton *m_bosEkle = nullptr;
    std::vector<Yer> m_satirlar;
    std::unordered_map<qint64, Yer> m_havuz; // rows of lines the drawing has not reached yet
    bool m_devamBekliyor = false;
    int m_turdaYapilan = 0; // rows made in this turn of the event loop
    bool m_sayacSifirlanacak = false;
    std::optional<FaturaFisSatirGorunumu> m_gorunum; // of the last drawing
    QList<QwSlidableAction> m_basEylemleri, m_sonEylemleri;
};
