#pragma once
// A customer's recent items, shown in a modal by the document editor: the items of the
// recent movements ("Son Hareketler", kind 5, at first) or of the recent orders ("Son
// Siparişler", kind 7) of a date range (the 90 days before the screen opened, at first),
// with a quantity to add per item and, when the material rights allow the last sales
// prices (SON_SATIS_FIYATLARI), the item's past lines as chips to choose a price from.
//
// The title bar's check button closes the dialog with the rows whose quantity is above 0
// (the row maps with their DETAILS and SELECTED flags); closing it otherwise gives
// nothing. A date, a tab or a search reloads the list, and every load starts the
// quantities and choices afresh; a failed load keeps the rows shown, and a reply that
// comes after a newer load was asked for is dropped. The search field
// loses its text at every redraw of the screen, so a date or tab reload searches nothing.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class MusteriSonIslemlerBack;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QwAcilirSatir;
class QwDateTime;
class QwDokunmaAlani;
class QwInputField;
class QwSearchBar;
class QwTextController;

class MusteriSonIslemlerPage : public QWidget
{
    Q_OBJECT
public:
    // `simdi` is the moment the range counts back from (now when invalid).
    explicit MusteriSonIslemlerPage(qint64 cariRef, QDateTime simdi = {}, QWidget *parent = nullptr);
    ~MusteriSonIslemlerPage() override;

    // From {"cariRef"}.
    static MusteriSonIslemlerPage *argumanlardan(const Json &argumanlar);

    static constexpr qint64 aralikSaniye = 7776000; // 90 days

    QCoro::Task<void> sonIslemleriGetir(QString aranan = QString());
    void fisTuruDegistir(int tur);
    void tarihDegistir(bool baslangic, const QDateTime &tarih);
    // The check button: the rows with a quantity above 0 go back to the editor.
    void onayla();
    // A tap on a row's price chip.
    void detayaDokun(size_t satir, size_t detay);

    int tur() const { return m_tur; }
    const QDateTime &tarih1() const { return m_tarih1; }
    const QDateTime &tarih2() const { return m_tarih2; }
    const Json &satirlar() const { return m_satirlar; }
    bool yukleniyor() const { return m_bekleyen > 0; }
    int yuklemeSayisi() const { return m_yuklemeler; }

    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aranan() const { return m_aranan; }
    QwDateTime *baslangicAlani() const { return m_bas; }
    QwDateTime *bitisAlani() const { return m_bit; }
    QwDokunmaAlani *sekme(int tur) const;
    QToolButton *onayButonu() const { return m_onay; }
    // The row's tile, its quantity field and (once the tile was opened) its price chips.
    QwAcilirSatir *kutu(size_t satir) const;
    QwInputField *miktarAlani(size_t satir) const;
    std::vector<QwDokunmaAlani *> cipler(size_t satir) const;

private:
    struct Kutu
    {
        QPointer<QwAcilirSatir> satir;
        QPointer<QwInputField> miktar;
        QwTextController *metin = nullptr;
        std::vector<QPointer<QwDokunmaAlani>> cipler;
    };
    void sekmeleriCiz();
    void listeyiCiz();
    QWidget *kutuYap(size_t i);
    QWidget *getDetaylar(size_t i);
    void cipiBoya(QwDokunmaAlani *cip, const Json &detay) const;
    void yenile();

    qint64 m_cari;
    int m_tur = 5;
    QDateTime m_tarih1, m_tarih2;
    Json m_satirlar = Json::array();
    std::unique_ptr<MusteriSonIslemlerBack> m_back;
    int m_bekleyen = 0;
    int m_yuklemeler = 0;
    quint64 m_istek = 0; // the latest load; older replies are dropped

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwDateTime *m_bas = nullptr;
    QwDateTime *m_bit = nullptr;
    QwDokunmaAlani *m_sekme5 = nullptr;
    QwDokunmaAlani *m_sekme7 = nullptr;
    QToolButton *m_onay = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    std::vector<Kutu> m_kutular;
};
