#pragma once
// Many gas-cylinder identity cards at once ("Toplu Tüp Kayıt"): an owner and a cylinder
// stock, a start for the card number ("Barkod") and for the maker's serial ("Seri No")
// and a count make the cards on the screen, numbered on from the starts; the unwanted
// ones are removed and the rest saved on the server one after another. The next card
// download brings them into the local table.
//
// Page table "TopluTupKimlikKartiOlusturPage" (no arguments).
#include "classes/qevjson.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QPainter;
class QwModelListesi;
class QToolButton;
class QVBoxLayout;
class QwTextController;
class TupKimlikKartiBack;

class TopluTupKimlikKartiOlusturPage : public QWidget
{
    Q_OBJECT
public:
    explicit TopluTupKimlikKartiOlusturPage(QWidget *parent = nullptr);
    ~TopluTupKimlikKartiOlusturPage() override;

    // The numbers of `adet` cards from a start (an empty start: a random number of eight
    // to ten digits from `rastgele`, then counted on).
    static QStringList numaralar(const QString &baslangic, int adet, const std::function<qint64()> &rastgele);
    static qint64 rastgeleNumara();

    QCoro::Task<void> firmaSecModal();
    QCoro::Task<void> tupCinsiSecModal();
    // Makes the cards of the starts and the count (on a worker, the loading overlay over
    // the screen meanwhile) and shows them; without an owner and a stock it says so.
    QCoro::Task<void> uret();
    QCoro::Task<void> kaydet();
    void kartSil(int sira);

    // The cards on the screen as they are saved (each one made from the generation's card
    // and its two numbers).
    Json kartlar() const;
    int kartSayisi() const { return int(m_numaralar.size()); }
    const Json &sahip() const { return m_sahip; }
    const Json &stok() const { return m_stok; }
    int adet() const { return m_adet; }
    QwTextController *barkodBaslangici() const { return m_barkod; }
    QwTextController *seriBaslangici() const { return m_seri; }
    QwTextController *adetMetni() const { return m_adetMetni; }
    // The text of each card's line.
    QStringList satirMetinleri() const;
    static QString satirMetni(const QString &barkod, const QString &seri);
    QwModelListesi *liste() const { return m_liste; }
    static QDateTime &simdiSaati(); // invalid: the real clock

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    // A card's two numbers: its "Barkod" (SERI_NO) and its maker's serial (SERI_NO_URETICI).
    struct Numara
    {
        QString barkod;
        QString seri;
    };
    static Json kartMap(const Json &sablon, const Numara &n);
    void ciz();
    void satirCiz(QPainter &p, const QRect &alan, int satir) const;

    std::unique_ptr<TupKimlikKartiBack> m_back;
    Json m_sahip;
    Json m_stok;
    int m_adet = 0;
    // The generated cards differ only in their two numbers: the screen keeps the card of
    // the generation (its numbers empty) and each card's numbers, and makes a card's map
    // when it is saved.
    Json m_sablon;
    QList<Numara> m_numaralar;
    bool m_kaydediliyor = false;
    bool m_uretiliyor = false;
    QwTextController *m_barkod = nullptr;
    QwTextController *m_seri = nullptr;
    QwTextController *m_adetMetni = nullptr;
    QLabel *m_sahipMetni = nullptr;
    QLabel *m_stokMetni = nullptr;
    QwModelListesi *m_liste = nullptr;
};
