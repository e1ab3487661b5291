#pragma once
// Production of what was sold on a day: the day's sold products, each with the quantity
// sold and the recipes that make it. The user ticks recipes (a product's box ticks all of
// its recipes), may change the quantities, and the check runs one production per ticked
// recipe, one after the other, then reloads the list with every tick cleared.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QCheckBox;
class QevDialogService;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QwAcilirSatir;
class QwSearchBar;
class QwTextController;
class UretimBack;

class UretimSatistanPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimSatistanPage(QWidget *parent = nullptr);
    ~UretimSatistanPage() override;

    // One production of a ticked recipe.
    struct Uretim
    {
        qint64 receteId = -1;
        double miktar = 0.0;
        QString ad;           // the recipe's BOMNAME
        bool gecerli = true;  // false: the recipe's unit gives no quantity (UINFO1 0 or missing)
    };
    // The productions of the ticked recipes, products and recipes in list order:
    // quantity = the product's MIKTAR × the recipe's UINFO2 ÷ its UINFO1.
    static std::vector<Uretim> uretimler(const std::vector<Json> &urunler);

    // Loads the day's sold products; every tick cleared. A failed load keeps the rows and
    // says so once.
    QCoro::Task<void> satisReceteleriGetir();
    void ara(const QString &metin);
    QCoro::Task<void> gunSec();
    void tumunuSec();
    // The check of the title bar: asks, then runs the ticked recipes in order.
    QCoro::Task<void> kaydet();

    void urunSec(int urun, bool secili);
    void receteSec(int urun, int recete, bool secili);

    const std::vector<Json> &urunler() const { return m_urunler; }
    const QDateTime &tarih() const { return m_tarih; }
    bool tumuSecili() const { return m_tumu; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }
    QwAcilirSatir *urunSatiri(int i) const;
    QPushButton *gunButonu() const { return m_gun; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QCheckBox *tumunuSecKutusu() const { return m_tumuKutusu; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

private:
    void ciz();
    // The boxes shown take the ticks of the list.
    void isaretleriGuncelle();

    std::unique_ptr<UretimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    QString m_aranan;
    QDateTime m_tarih;
    std::vector<Json> m_urunler;
    bool m_tumu = false;
    bool m_calisiyor = false;
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QPushButton *m_gun = nullptr;
    QCheckBox *m_tumuKutusu = nullptr;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
