#pragma once
// The price check ("FiyatKontrolPage"): one item found on the server by a typed or
// scanned text shows its picture, current price, barcode and stock with all its ERP
// price-list rows; a user with the item-update right changes the prices of those rows
// and sends them to the ERP in one request. Nothing local is written.
//
// Opened by the route "/FiyatKontrolPage" (no arguments, no result).
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllViewStokKarti;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwSearchBar;
class QwTextController;

class FiyatKontrolPage : public QWidget
{
    Q_OBJECT
public:
    explicit FiyatKontrolPage(QWidget *parent = nullptr);
    ~FiyatKontrolPage() override;

    // ---- Operations --------------------------------------------------------------------
    // Finds an item for the text on the server (under the loading overlay) and shows it;
    // no hit leaves the item shown before.
    QCoro::Task<void> stokAra(QString aranan);
    // Makes the unit row the shown item.
    void detayEkle(Json satir);
    // Sends the shown item's price-list rows, as edited, in one request.
    QCoro::Task<void> fiyatGuncelle();
    QCoro::Task<void> barkodOkut();

    // ---- State and parts ---------------------------------------------------------------
    const std::optional<Json> &urun() const { return m_urun; }
    // The shown item's price-list rows (an empty list when it has none).
    Json fiyatListesi() const;
    bool guncellemeYetkisi() const;
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QWidget *urunSecButonu() const { return m_urunSecButonu; }
    QWidget *detay() const { return m_detay; }
    // The price fields of the table, one per row; the "guncelle" link (null without the right).
    QList<QLineEdit *> fiyatAlanlari() const;
    QToolButton *guncelleButonu() const { return m_guncelle; }
    Json &aramaParametreleri() { return m_aramaParametreleri; }

    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }
    static QString depoDurumSayfasi() { return QStringLiteral("StokDepoDurumPage"); }

    // The texts of a price-list row's cells: durum, tur, yetki_kodu, the two dates.
    static QString durumMetni(const Json &fiyat);
    static QString turMetni(const Json &fiyat);
    static QString tarihMetni(const Json &deger);
    // The unit line: UNITLINE_NAME, "  /  %" and the VAT rate.
    static QString birimSatiri(const Json &urun);

private:
    void ciz();
    QWidget *fiyatTablosu(bool yetkili);
    QCoro::Task<void> depoDurumuAc();

    std::unique_ptr<BllViewStokKarti> m_bll;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::shared_ptr<QevHttp> m_http;
    Json m_aramaParametreleri;
    std::optional<Json> m_urun;
    // Prices typed into the table, by row, until they are sent: a text that is no price
    // stops the update with a message instead of going up as 0.
    std::map<size_t, QString> m_girilenFiyatlar;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QStackedWidget *m_govde = nullptr;
    QWidget *m_urunSecButonu = nullptr;
    QScrollArea *m_detayAlani = nullptr;
    QPointer<QWidget> m_detay;
    QToolButton *m_guncelle = nullptr;
};
