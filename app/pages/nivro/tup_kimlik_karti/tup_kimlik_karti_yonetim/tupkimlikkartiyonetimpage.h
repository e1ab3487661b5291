#pragma once
// A gas-cylinder identity card made or edited ("Tüp Kimlik Kartı Yönetim") and saved on
// the server; the local table learns of it through the next card download. On an existing
// card the controlled fields show only for the names of the user's
// `YETKI_ROOT`.`NIVRO`.`TKK_ALAN_YETKI_LIST`; a new card shows every field. After a save
// the user may print the card's label. The title bar also leads to the bulk creation.
//
// Page table "TupKimlikKartiYonetimPage", argument `tkk` (a card map, or null for a new
// card). Each change of the card is also announced (`kartDegisti`), so the screen that
// opened the form with its card sees the same values.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TupKimlikKartiBack;

class TupKimlikKartiYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiYonetimPage(Json tkk, QWidget *parent = nullptr);
    ~TupKimlikKartiYonetimPage() override;
    static QWidget *argumanlardan(const Json &a);

    // The map of a new card at the moment given.
    static Json yeniKart(const QDateTime &simdi);
    // The next test date of a last test: the same day ten years later, 00:00 (a day the
    // year lacks rolls over into the next month).
    static QDateTime gelecekTestTarihi(const QDate &sonTest);
    // The field names of the stored right (empty when missing or no list).
    static QStringList alanYetkileri();

    bool yeni() const;
    bool alanKontrol(const QString &alan) const;
    bool kontrol() const;
    QCoro::Task<void> kaydet();
    QCoro::Task<void> topluTupKimlikKartiOlustur();
    QCoro::Task<void> stokSec();
    QCoro::Task<void> cariSec(bool sahip);
    // A date chosen in a date field.
    void tarihSecildi(const char *alan, const QDate &gun);
    // A text typed into a field.
    void metinDegisti(const char *alan, const QString &metin);

    const Json &kart() const { return m_kart; }
    const Json &stok() const { return m_stok; }
    const Json &sahip() const { return m_sahip; }
    const Json &uretici() const { return m_uretici; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    // The labels of the fields shown, tab by tab.
    QStringList gosterilenAlanlar(int sekme) const;

Q_SIGNALS:
    void kartDegisti(const Json &kart);
    void kaydedildi(const Json &kart);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Wider than this, the fields of rows stand three to a row.
    static constexpr int genislikSiniri = 800;
    void ciz();
    void seciminiOku();

    std::unique_ptr<TupKimlikKartiBack> m_back;
    Json m_kart;
    Json m_stok;
    Json m_sahip;
    Json m_uretici;
    QStringList m_alanYetkileri;
    // Opened for a new card: every field stays shown, the owner too, also after the first
    // save has given the card its ID.
    bool m_yeniAcildi = true;
    bool m_genis = false;
    bool m_kaydediliyor = false;
    QTabWidget *m_sekmeler = nullptr;
    QWidget *m_genel = nullptr;
    QWidget *m_diger = nullptr;
    QToolButton *m_kaydet = nullptr;
};
