#pragma once
// What the scan screens of dispatch have in common (the stock-slip check, the order check,
// the warehouse transfer, the request fulfilment): the services they use, the scan field
// and the camera, the working list and its painted area, the side panel of the lines to
// meet with its picture switch, the steps on a working line (edit, item detail, delete),
// the lookup's outcome (one item added, none told, several picked), the refusal of a
// check (the error sound and an alert), and the transfer's save (sent, the list read
// again, the notice, the page closed).
//
// A screen derives from it, builds its own layout from the parts made here and answers
// the few steps that are its own (`kodAra`, `detayGuncelle`, `panelCiz`).
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "sevkcalismaalani.h"
#include "sevkislemleriback.h"
#include "sevksatircizimi.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class BllViewStokKarti;
class FaturaFisIslemleriBack;
class OrtakNative;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class SevkCalismaListesi;

class SevkTaramaSayfasi : public QWidget
{
    Q_OBJECT
public:
    ~SevkTaramaSayfasi() override;

    static constexpr qint64 kListe = -99;
    static QString hataSesi() { return QStringLiteral("barkod-hata.mp3"); }
    // A slip's title: its number, " - " and the day of its date.
    static QString baslikMetni(const Json &fis);
    // Whether the window is narrow (xs or sm): the side panel starts closed there.
    static bool darPencere();

    // ---- Steps on the working lines ----------------------------------------------------
    QCoro::Task<void> detayListele();
    QCoro::Task<void> barkodOkut();
    // The line's editor; what it gives back is stored through `detayGuncelle`.
    QCoro::Task<void> satirAc(Json satir);
    virtual QCoro::Task<void> detayGuncelle(Json satir) = 0;
    QCoro::Task<void> detaySil(Json satir);
    QCoro::Task<void> urunDetay(Json satir);

    // ---- State and parts ---------------------------------------------------------------
    const LINE_DETAILS &toplamlar() const;
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *kameraButonu() const { return m_kameraButonu; }
    // The side panel of the lines to meet (null on a screen without one).
    QWidget *panel() const { return m_panel; }
    QToolButton *resimButonu() const { return m_resimButonu; }
    bool panelGosteriliyor() const { return m_panelAcik; }
    bool resimlerGosteriliyor() const { return m_resimler; }
    void setPanelGosteriliyor(bool acik);
    void setResimlerGosteriliyor(bool acik);
    // The panel's tiles.
    QList<QWidget *> panelSatirlari() const;
    // The painted working lines, what the i-th shows, and the empty list's "urun_sec"
    // button (null while the list has lines); none on a screen that paints its own.
    QwModelListesi *calismaListesi() const;
    SevkSatirCizimi calismaGorunumu(int i) const;
    QPushButton *urunSecButonu() const;

Q_SIGNALS:
    // After every reading of the working list.
    void listelendi();
    // A lookup of the field ended (its add may still run).
    void aramaBitti();
    // A transfer was sent (true) or refused.
    void kaydedildi(bool basarili);

protected:
    explicit SevkTaramaSayfasi(QWidget *parent = nullptr);

    // A code the camera read.
    virtual QCoro::Task<void> kodAra(QString kod) = 0;
    // Draws the panel's tiles again (the picture switch changed).
    virtual void panelCiz() {}
    // The customer the line editor is opened with.
    virtual Json duzenlemeCarisi() const;

    // ---- Parts -------------------------------------------------------------------------
    // The camera button (`m_kameraButonu`), reading a code into `kodAra`.
    QToolButton *kameraKur(const QString &ipucu = {});
    // The scan field (`m_arama`): a submitted text goes to `araniyor`.
    QwSearchBar *aramaKur(QWidget *once, QWidget *sonra, std::function<void(const QString &)> araniyor);
    // The body under the title: the side panel (`m_panel`, its column, the picture switch;
    // its tiles named `satirAdi`) beside the working column, which is returned.
    QVBoxLayout *panelliGovde(QVBoxLayout *dis, const QString &nesneAdi, const QString &baslik, int genislik,
                              const QString &satirAdi);
    // The button that opens and closes the side panel.
    QToolButton *panelDugmesiKur(const QString &ipucu = {});
    // The panel's tiles, one made by `kutu` for each line, with lines between them, in
    // place of the old ones (the list named `listeAdi`).
    void panelDoldur(const std::vector<Json> &satirlar, const QString &listeAdi, const std::function<QWidget *(const Json &)> &kutu);
    // A tile of the panel: a tap runs `dokun`; the item's picture of `stokAlani` (`boyut`
    // square, rounded corners when `yuvarlak`: the local one, then the downloaded; a tap
    // shows the server's pictures) while pictures are on, then the column of the texts.
    QWidget *panelKutusu(const Json &satir, const char *stokAlani, int boyut, bool yuvarlak, std::function<void()> dokun,
                         QVBoxLayout *&metinler);
    // The painted working area of `m_liste`: a tap edits a line, "incele" shows the item,
    // "sil" deletes, unless the options say otherwise.
    SevkCalismaAlani *alanKur(SevkCalismaAlani::Secenekler s);
    // A flat white button of the title bar.
    static QPushButton *baslikDugmesi(QWidget *baslik, const char *ad, const QString &metin);

    // ---- Steps -------------------------------------------------------------------------
    // What a lookup found: one item goes to `ekle` at the quantity read (awaited when
    // `bekle`), none says "urun_bulunamadi", several open the multi-pick of kind 1.
    QCoro::Task<void> bulunanlar(SevkIslemleriBack::Tarama t, std::function<QCoro::Task<void>(Json)> ekle, bool bekle);
    // The multi-pick of `tur`: each pick goes to `ekle`, in its turn.
    QCoro::Task<void> cokluSecim(Json satirlar, int tur, bool online, std::function<QCoro::Task<void>(Json)> ekle);
    // The item of a line to meet, found on the server by its reference (the item card,
    // with the quantity added when the search gave one); null when none.
    QCoro::Task<Json> onlineStok(qint64 stokRef);
    // The check of an item against lines to meet (a slip's, a request's; their items in
    // `kalemler`): the item's quantity, with `kontrol` plus the first working line's of the
    // same item and unit, may not pass `acik` of the first line to meet of that item and
    // unit (its place into `bulunan`). The refusal's message, none when it may be added.
    std::optional<QString> karsilamaKontrolu(const Json &urun, bool kontrol,
                                             const std::vector<std::optional<SevkIslemleriBack::Kalem>> &kalemler,
                                             const std::function<double(size_t)> &acik, size_t *bulunan = nullptr) const;
    // A refused check: the error sound and the alert, awaited.
    QCoro::Task<void> reddet(QString mesaj);
    // The start of an approval: false while one runs, or after the "Uyarı" alert of
    // `bosluk` (the differences from the document; "" when none or not checked); else
    // `m_onaylaniyor` is set until the approval ends.
    QCoro::Task<bool> onayaBasla(QString bosluk);
    // Sends the working list as one transfer slip from `kaynak` to `hedef` with the
    // header's texts (FIS_NO, BELGE_NO, ACIKLAMA1, ACIKLAMA2, SPECODE); the list is read
    // again, then a success tells "islem_basarili" and closes the page, a failure tells
    // "islem_hata" and keeps everything. One at a time.
    QCoro::Task<void> transferiKaydet(qint64 kaynak, qint64 hedef, Json baslik, QDateTime tarih, Json cari);

    std::shared_ptr<FaturaFisIslemleriBack> m_faturaBack;
    std::shared_ptr<BllViewStokKarti> m_viewStokKarti;
    std::shared_ptr<SevkIslemleriBack> m_sevk;
    std::unique_ptr<OrtakNative> m_native;
    std::unique_ptr<QevDialogService> m_dialogs;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_kameraButonu = nullptr;
    SevkCalismaListesi *m_liste = nullptr;
    SevkCalismaAlani *m_alan = nullptr;
    // The working list the line editor is opened for.
    qint64 m_duzenlemeListesi = kListe;
    bool m_kaydediliyor = false;
    bool m_onaylaniyor = false;

private:
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelKolonu = nullptr;
    QPointer<QWidget> m_panelIcerik;
    QToolButton *m_resimButonu = nullptr;
    QString m_panelSatirAdi;

    QToolButton *resimDugmesi(const Json &stokRef, int boyut, bool yuvarlak);
    bool m_panelAcik = true;
    bool m_resimler = true;
};
