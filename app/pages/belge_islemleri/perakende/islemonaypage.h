#pragma once
// The last question before a retail sale is stored (with PER_SON_ISLEM_DOGRULUK_KONTROL):
// the amount, the slip, collection slip and document numbers, the special and authority
// codes and, for cash, the cash box. "evet" closes the modal with the fiche-numbers map
// {BELGE_NO, FIS_NO, FIS_NO_TAHSILAT, KASA_ID, OZEL_KOD, YETKI_KOD} and advances the
// local number series of the invoice (2, 7) and the collection (4, 1 for cash or 70);
// "hayir" closes it with nothing.
//
// On opening it fills, without one waiting for another, the slip number (2, 7), the
// collection slip number (4, 1/70), the cash boxes (the permission tree's
// YETKILI_KASA_LISTESI, the user's CS_REF added as "Varsayılan" when missing; none for a
// card) and the user's special and authority codes.
#include "business/bllbelgenumarasi.h"
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class IslemOnayPage : public QWidget
{
    Q_OBJECT
public:
    // `odemeTuru`: 1 cash, 4 card.
    IslemOnayPage(int accepteInv, const QString &tutarMetni, int odemeTuru, QWidget *parent = nullptr);
    ~IslemOnayPage() override;

    static constexpr int fisNoUzunlugu = 16, belgeNoUzunlugu = 30, kodUzunlugu = 11;

    QCoro::Task<void> fisNumarasiGetir();
    QCoro::Task<void> tahsilatFisNumarasiGetir();
    void personelYetkiIslem();
    void kodBilgileriGetir();
    QCoro::Task<void> islemOnayMetod();
    // The boxes the cashier may choose from ({LOGICALREF, NAME}); empty for a card.
    static Json kasaListesi(int odemeTuru);
    // The map "evet" closes with.
    Json sonuc() const;

    const Json &kasalar() const { return m_kasalar; }
    std::optional<qint64> seciliKasa() const { return m_seciliKasa; }
    void kasaSec(qint64 ref);
    QLineEdit *fisNo() const { return m_fisNo; }
    QLineEdit *tahsilatFisNo() const { return m_tahsilatFisNo; }
    QLineEdit *belgeNo() const { return m_belgeNo; }
    QLineEdit *ozelKod() const { return m_ozelKod; }
    QLineEdit *yetkiKodu() const { return m_yetkiKodu; }
    QPushButton *evet() const { return m_evet; }
    QPushButton *hayir() const { return m_hayir; }
    QWidget *kasaButonu(int i) const;

Q_SIGNALS:
    // What the page closed with (null for "hayir").
    void kapandi(const Json &sonuc);

private:
    QCoro::Task<void> kodSec(int kodTuru);
    void kasalariCiz();
    void kapat(const Json &sonuc);
    int tahsilatTuru() const { return m_odemeTuru == 1 ? 1 : 70; }

    int m_accepteInv;
    int m_odemeTuru;
    BllBelgeNumarasi m_belgeNumarasi;
    QevLocalStorage m_localStorage;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    Json m_kasalar = Json::array();
    std::optional<qint64> m_seciliKasa;
    QLineEdit *m_fisNo = nullptr;
    QLineEdit *m_tahsilatFisNo = nullptr;
    QLineEdit *m_belgeNo = nullptr;
    QLineEdit *m_ozelKod = nullptr;
    QLineEdit *m_yetkiKodu = nullptr;
    QPushButton *m_evet = nullptr;
    QPushButton *m_hayir = nullptr;
    QHBoxLayout *m_kasaSatiri = nullptr;
    std::vector<QPushButton *> m_kasaButonlari;
};
