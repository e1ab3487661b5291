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
// The rows are painted by the kit's long list: one row of each shape is filled with a
// line and drawn where that line's row comes into view, so a reload of a long document
// lays out no widgets at all. The row a person works in (in edit mode the tapped one) is
// a live row over its painted place.
#include "faturafissatiri.h"
#include "ui/qwslidablelistview.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class FaturaFisIslemleriPage;
class QPushButton;
class QPainter;
class QwModelListesi;
class QwSlidableListView;

class FaturaFisSatirListesi : public QWidget
{
    Q_OBJECT
public:
    explicit FaturaFisSatirListesi(FaturaFisIslemleriPage *sayfa, QWidget *parent = nullptr);
    ~FaturaFisSatirListesi() override;

    // Redraws from the editor's state.
    void ciz();

    int satirSayisi() const;
    // The live row over the row at this place (scrolled into view and made live when it
    // is not); null when there is no such row.
    FaturaFisSatiri *satir(int i);
    QwSlidableListView *kayanSatir(int i);
    QPushButton *bosEkleButonu() const { return m_bosEkle; }
    QwModelListesi *liste() const { return m_liste; }
    // False while the rows of a long list are still being laid out (a part per turn).
    bool tamamlandi() const;

private:
    // A row as the list paints it: of this shape, filled with the line.
    FaturaFisSatiri *cizici(bool duzen, bool promosyon);
    const Json &harita(int i);
    bool promosyon(int i) const;
    int yukseklik(int i, int genislik);
    void satirCiz(QPainter &p, const QRect &alan, int i);
    void dokunuldu(int i, const QPoint &nokta);
    void eylem(int i, const QString &id);
    void satirBagla(FaturaFisSatiri *s);
    // Puts the live row over the row at this place.
    FaturaFisSatiri *canliYap(int i);

    FaturaFisIslemleriPage *m_sayfa;
    QwModelListesi *m_liste = nullptr;
    QWidget *m_bos = nullptr;
    QPushButton *m_bosEkle = nullptr;
    FaturaFisSatirGorunumu m_gorunum; // of the last drawing
    // The maps of the lines, made when a row is first painted or measured.
    std::vector<std::optional<Json>> m_haritalar;
    // Heights by line key, kept while the line and the drawing stay the same.
    struct Olcu
    {
        Json harita;
        int genislik = 0;
        int yukseklik = 0;
    };
    std::unordered_map<qint64, Olcu> m_olculer;
    // Heights by what a row shows, its shape and width: a line re-added with new keys
    // but the same texts is not filled and laid out again.
    QHash<QString, int> m_metinOlculeri;
    std::unique_ptr<FaturaFisSatiri> m_ciziciler[2][2];
    // The live row: its sliding wrapper over the list, its line's key.
    QPointer<QwSlidableListView> m_canli;
    FaturaFisSatiri *m_canliSatir = nullptr;
    qint64 m_canliPk = 0;
    bool m_canliDuzen = false, m_canliPromosyon = false;
    QList<QwSlidableAction> m_basEylemleri, m_sonEylemleri;
};
