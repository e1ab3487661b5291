#pragma once
// The working area the dispatch screens share (the slip check, the warehouse transfer,
// the request fulfilment): the lines of their working list painted as they come into
// view, each with "incele" on its start side and "sil" on its end side, a tap editing it;
// and, while there are none, the centred "urun_sec" button. The lines are drawn again at
// every change of the list, and only the lines that changed are laid out and painted. Also the pieces of their side panel: the bar "Malzeme fişleri" with its close
// button and the "Kaydet" entry, a one-line text field of the header map, and the item
// detail of a line.
#include "classes/qevjson.h"
#include "models/m_order_line.h"
#include "sevksatircizimi.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_map>
#include <qcorotask.h>
#include <vector>

class QPushButton;
class QToolButton;
class QVBoxLayout;
class QwModelListesi;
class QwYanPanel;
class SevkCalismaListesi;

class SevkCalismaAlani : public QWidget
{
    Q_OBJECT
public:
    struct Secenekler
    {
        // The lines shown (required).
        SevkCalismaListesi *liste = nullptr;
        // What a line shows; none: `fiyatliGorunum`.
        std::function<SevkSatirCizimi(const M_ORDER_LINE &)> gorunum;
        // A tap, "incele", "sil" on a line (its map).
        std::function<void(Json satir)> onTap;
        std::function<void(Json satir)> onIncele;
        std::function<void(Json satir)> onSil;
        std::function<void()> onUrunSec;
        QColor urunSecRengi;   // the button's text (and, when no border colour, its border)
        QColor urunSecCercevesi;
        // The texts of a line that make its key (a change of any repaints it).
        std::vector<const char *> anahtarAlanlari{"AMOUNT", "PRICE", "STOCK_NAME", "UNITLINE_NAME"};
    };

    explicit SevkCalismaAlani(Secenekler s, QWidget *parent = nullptr);

    QwModelListesi *liste() const { return m_liste; }
    // What the i-th line shows, and the line as a map (empty beyond the lines).
    SevkSatirCizimi gorunum(int i) const;
    Json satir(int i) const;
    // The name in bold; "quantity unit X price"; the amount on the right.
    static SevkSatirCizimi fiyatliGorunum(const M_ORDER_LINE &l);
    // The key the i-th line is painted under (0 beyond the lines).
    size_t satirAnahtari(int i) const;
    // The row keys of lines, each with its line's PK_ID, in the lines' order.
    using AnahtarOnbellegi = std::vector<std::pair<qint64, size_t>>;
    // The row keys of `satirlar` by `anahtar`, kept in `onbellek`: after a reading of some
    // lines (`okunanlar`) only theirs are made again, after a whole one all. The lines are
    // newest first (PK_ID down), as the working list holds them: a line kept is found by a
    // walk beside the lines before (a line out of that order has its key made again).
    static std::vector<size_t> satirAnahtarlari(const std::vector<M_ORDER_LINE> &satirlar,
                                                const std::optional<std::vector<qint64>> &okunanlar,
                                                AnahtarOnbellegi &onbellek,
                                                const std::function<size_t(const M_ORDER_LINE &)> &anahtar);
    // The "urun_sec" button while there are no lines, else null.
    QPushButton *urunSecButonu() const;

    // The side panel of a page: the bar, its content column (`kolon`) and the "Kaydet"
    // entry, which closes the panel and runs `kaydet`.
    static QwYanPanel *cekmece(QWidget *sayfa, QVBoxLayout *&kolon, std::function<void()> kaydet);
    // A one-line field of at most 123 characters writing `map[anahtar]` at every change.
    static void metinAlani(QVBoxLayout *v, const char *ad, const QString &ipucu, Json &map, const char *anahtar,
                           const QString &ikon);
    // The side panel of the lines to meet (a slip's, a request's): white, `genislik` wide,
    // a grey bar with the title and the picture button ("resimButonu", blue), then a
    // scrolling column (`kolon`) for the tiles.
    static QWidget *yanPanel(const QString &nesneAdi, const QString &baslik, int genislik, QToolButton *&resimButonu,
                             QVBoxLayout *&kolon);
    // The item detail of a working line (its STOCKREF in the item view); nothing when the
    // item is not local.
    static QCoro::Task<void> urunDetay(QWidget *sayfa, Json satir);

private:
    void ciz();
    size_t anahtar(const M_ORDER_LINE &l) const;
    // The number of text rows the i-th line shows.
    int metinSatirlari(int i) const;
    const M_ORDER_LINE *satirKaydi(int i) const;

    Secenekler m_s;
    QwModelListesi *m_liste = nullptr;
    QWidget *m_bos = nullptr;
    QPushButton *m_urunSec = nullptr;
    bool m_satirVar = false;
    // The key of each line shown: a reading of some lines makes theirs again only.
    AnahtarOnbellegi m_anahtarlar;
    // The text rows of a line by its key.
    mutable std::unordered_map<size_t, int> m_metinSatirlari;
};
