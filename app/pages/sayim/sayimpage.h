#pragma once
// The counting screen ("SayimPage"): stock is counted one item at a time for the chosen
// warehouse. A barcode (typed or scanned into the search field, or read by the camera),
// part of a code or name, or a pick from the item list finds the item on the server; the
// count form shows its picture, stock and quantity, and saving sends one count record.
// A scale barcode is split into code and quantity by the scale rules of the document
// editor. In serial-read mode every single hit is saved at once, so a run of scans needs
// no key presses. Counts live on the server only.
//
// Opened through the page table as "SayimPage" with {sayimListesi: the LOGICALREF of an
// item to show at once (-1 none), depo: the NR of the warehouse to preselect (-1 none)}.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class FaturaFisIslemleriBack;
class GecmisSayimListesiWidget;
class OrtakNative;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QevHttp;
class QwInputField;
class QwSearchBar;
class QwTextController;

class SayimPage : public QWidget
{
    Q_OBJECT
public:
    explicit SayimPage(qint64 stokRef = -1, qint64 depoNr = -1, QWidget *parent = nullptr);
    ~SayimPage() override;

    static SayimPage *argumanlardan(const Json &argumanlar);

    // ---- Operations --------------------------------------------------------------------
    // The lookup of the text given (else the search field's), completes when it is done
    // (a multiple pick: once its saves have been sent).
    QCoro::Task<void> stokAra(std::optional<QString> aranan = std::nullopt);
    // A found item: made the current item, or saved at once in serial-read mode.
    QCoro::Task<void> detayEkle(Json urun);
    // Sends the current item as one count record; true when the server took it.
    QCoro::Task<bool> kaydet();
    // The save button: the quantity field's text is checked (a number above 0, or an
    // arithmetic text computing to one) and becomes the quantity, then `kaydet`.
    QCoro::Task<bool> kaydetDugmesi();
    QCoro::Task<void> seriMode();
    QCoro::Task<void> barkodOkut();
    QCoro::Task<void> depoSec();
    // "urun_sec": a lookup of the field's text unless one started here still runs.
    void urunSec();
    // "iptal": drops the current item.
    void iptal();

    // ---- State -------------------------------------------------------------------------
    const Json &secilenDepo() const { return m_depo; }
    const std::optional<Json> &urun() const { return m_urun; }
    bool seriOkuma() const { return m_seriOkuma; }
    bool metinKlavyesi() const { return m_metinKlavyesi; }
    bool aramaSuruyor() const { return m_aramaSuruyor; }

    // ---- Parts of the screen -----------------------------------------------------------
    QwTextController *aramaMetni() const { return m_aranan; }
    QwTextController *aciklamaMetni() const { return m_aciklama; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *seriButonu() const { return m_seriButonu; }
    QToolButton *depoButonu() const { return m_depoButonu; }
    QWidget *urunSecButonu() const { return m_urunSecButonu; }
    // The count form's parts; null without a current item.
    QwInputField *miktarAlani() const { return m_miktarAlani; }
    QToolButton *klavyeButonu() const { return m_klavyeButonu; }
    QWidget *kaydetButonu() const { return m_kaydetButonu; }
    QWidget *iptalButonu() const { return m_iptalButonu; }
    QLabel *stokEtiketi() const { return m_stokEtiketi; }
    GecmisSayimListesiWidget *gecmis() const { return m_gecmis; }

    // Pages of the page table the screen opens.
    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }
    static QString hataSesi() { return QStringLiteral("barkod-hata.mp3"); }

private:
    void formuKur();
    void ustCubukCiz();
    void seriButonuCiz();
    void aramaOdakla();
    QCoro::Task<void> cokluSecim(Json satirlar);

    qint64 m_stokRef;
    qint64 m_depoNr;
    Json m_depo;
    std::optional<Json> m_urun;
    bool m_seriOkuma = false;
    bool m_metinKlavyesi = false;
    bool m_aramaSuruyor = false;

    std::unique_ptr<QevDialogService> m_dialogs;
    // Shared with the requests under way, which may outlive the screen.
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<FaturaFisIslemleriBack> m_back;
    std::unique_ptr<OrtakNative> m_ortakNative;

    QwTextController *m_aranan = nullptr;
    QwTextController *m_aciklama = nullptr;
    QwTextController *m_miktar = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_seriButonu = nullptr;
    QToolButton *m_depoButonu = nullptr;
    QStackedWidget *m_govde = nullptr;
    QWidget *m_urunSecButonu = nullptr;
    QScrollArea *m_formAlani = nullptr;
    QPointer<QWidget> m_form;
    QwInputField *m_miktarAlani = nullptr;
    QToolButton *m_klavyeButonu = nullptr;
    QWidget *m_kaydetButonu = nullptr;
    QWidget *m_iptalButonu = nullptr;
    QLabel *m_stokEtiketi = nullptr;
    GecmisSayimListesiWidget *m_gecmis = nullptr;
};
