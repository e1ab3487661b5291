#pragma once
// Which items the web store shows in its three showcases (featured, on campaign,
// discounted). The assignments live on the server: the page lists them, adds items picked
// from the item list and removes items, each change going to the server at once, and then
// lists all three showcases again. The fourth section of the web store's settings.
//
// A showcase is a sideways row of cards; a card is made when it scrolls into view, so a
// showcase of hundreds of items costs only its visible cards. A showcase whose list cannot
// be had keeps what it showed; one failure alert tells of any list of a reload that
// failed, and one of any add-or-remove that failed.
#include "classes/qevjson.h"

#include <QWidget>
#include <array>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QScrollArea;
class QToolButton;
class QevDialogService;
class QevHttp;

class AyarKatalogaUrunAtamasiPage : public QWidget
{
    Q_OBJECT
public:
    struct Vitrin
    {
        const char *baslik;
        const char *katalogTur;
    };
    // "Öne Çıkan Ürünler" "O;", "Kampanyalı Ürünler" "K;", "İndirimdeki Ürünler" "I;".
    static const std::array<Vitrin, 3> &vitrinler();

    explicit AyarKatalogaUrunAtamasiPage(QWidget *parent = nullptr);
    ~AyarKatalogaUrunAtamasiPage() override;

    // The three list requests, one after the other, then the redraw.
    QCoro::Task<void> katalogUrunleriniGetir();
    // With `urunSil` the add-or-remove request for `urunId`; else the item picker and one
    // request per picked item, in the picked order, each awaited. Then the reload.
    QCoro::Task<void> katalogaUrunEkleSilMetod(QString katalogTur, bool urunSil = false, QString urunId = QStringLiteral("-1"));

    const Json &urunler(int vitrin) const { return m_urunler[size_t(vitrin)]; }
    QToolButton *ekleButonu(int vitrin) const { return m_ekle[size_t(vitrin)]; }
    QScrollArea *serit(int vitrin) const { return m_seritler[size_t(vitrin)]; }
    // The cards made so far in a showcase (those that came into view).
    int yapilanKartSayisi(int vitrin) const;
    // The card of the i-th item once made, else null.
    QWidget *kart(int vitrin, int i) const;
    // Makes the cards that stand in view of a showcase's row.
    void gorunenKartlariYap(int vitrin);
    // Reloads that have ended.
    int tamamlananYuklemeSayisi() const { return m_tamamlanan; }

    static constexpr int kartGenisligi = 200;
    static constexpr int kartAraligi = 8;
    static constexpr int seritYuksekligi = 250;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QWidget *katalogGetirWidget(int vitrin);
    QWidget *kartYap(int vitrin, const Json &urun);
    void vitrinCiz(int vitrin);

    std::unique_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    std::array<Json, 3> m_urunler;
    std::array<std::vector<QWidget *>, 3> m_kartlar;
    std::array<QScrollArea *, 3> m_seritler{};
    std::array<QWidget *, 3> m_seritIcerikleri{};
    std::array<QToolButton *, 3> m_ekle{};
    bool m_gosterildi = false;
    int m_yuklemeNo = 0;
    int m_tamamlanan = 0;
};
