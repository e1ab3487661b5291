#pragma once
// An ERP sales order under approval ("Belge Detay"), as the order approval lists it: the
// header, each line with its defined and actual prices, discounts, cost and profit, the
// order's totals with its cost and profit, the customer's risk and the order's
// commercial data. The lines come from the server when the screen opens, the names of
// the payment plan, trading group, carrier and shipping address from the local tables.
// A user who may approve orders approves, rejects or sends the order on from here; the
// screen then closes. Others see it read-only. The person button opens the customer's
// reports, a line the item's last prices for this customer.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class BelgeDetaySistemBack;
class MusteriListeBack;
class QevSatirDeposu;
class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;
class SiparisOnaylamaBack;

class BelgeDetaySistemPage : public QWidget
{
    Q_OBJECT
public:
    explicit BelgeDetaySistemPage(Json siparis, QWidget *parent = nullptr);
    ~BelgeDetaySistemPage() override;

    // From {"siparis": the order row}.
    static BelgeDetaySistemPage *argumanlardan(const Json &argumanlar);

    // The decision of the bar's button (4 approve, 5 send for approval, 2 reject); the
    // screen closes when it is done, whatever its outcome.
    QCoro::Task<void> karar(int kod);
    // The customer's reports; nothing when the customer has no local card.
    QCoro::Task<void> musteriRaporlari();
    // The last sales and purchase prices of the line's item for this customer, in a modal.
    QCoro::Task<void> fiyatGecmisi(int satir);

    const Json &siparis() const { return m_siparis; }
    const Json &maliyet() const { return m_maliyet; }
    // The order's lines as the server sent them (none until they arrived or when the
    // reply held none).
    const QevSatirDeposu &satirlar() const;
    const Json &belgeBilgileri() const { return m_bilgiler; }
    bool kararVerebilir() const { return m_kararVerebilir; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QTableWidget *tablo() const { return m_tablo; }
    QWidget *kararCubugu() const { return m_kararCubugu; }
    QToolButton *kisiButonu() const { return m_kisi; }
    // The symbol and the value of a totals row by its label key.
    QLabel *toplamSimgesi(const QString &anahtar) const;
    QLabel *toplamDegeri(const QString &anahtar) const;

Q_SIGNALS:
    void satirlarGeldi();
    void kararBitti();

private:
    QWidget *detaylarSekmesi();
    QWidget *belgeSekmesi();
    QWidget *kararCubuguKur();
    QWidget *toplamSatiri(QVBoxLayout *kolon, const QString &anahtar, const QString &etiket, bool buyuk = false);
    void toplamlariCiz();
    void tabloyuCiz();
    void belgeSekmesiniCiz();
    QCoro::Task<void> satirlariGetir();
    QCoro::Task<void> bilgileriGetir();
    void baslat(QCoro::Task<void> &&t);

    Json m_siparis;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    Json m_maliyet;
    Json m_bilgiler;
    bool m_kararVerebilir = false;
    std::shared_ptr<BelgeDetaySistemBack> m_back;
    std::shared_ptr<SiparisOnaylamaBack> m_siparisBack;
    std::shared_ptr<MusteriListeBack> m_musteriBack;
    QTabWidget *m_sekmeler = nullptr;
    QTableWidget *m_tablo = nullptr;
    QWidget *m_kararCubugu = nullptr;
    QToolButton *m_kisi = nullptr;
    QWidget *m_toplamlar = nullptr;
    QVBoxLayout *m_belgeKolonu = nullptr;
};
