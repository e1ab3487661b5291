#pragma once
// The three list reports of the cylinder control reports: cylinder types without a gas
// definition, gases without a price, customers without a rent price. The server computes
// each list; a search bar reloads it with its text, and each row's button opens the
// screen where the missing data is entered (the list reloads when it returns).
#include "classes/qevjson.h"

#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QVBoxLayout;
class QwTextController;
class QwSearchBar;

class KontrolListesiPage : public QWidget
{
    Q_OBJECT
public:
    ~KontrolListesiPage() override;

    // Posts the search text as `aranan`; a reply with a list replaces the rows, any other
    // keeps them and shows the generic failure alert.
    QCoro::Task<void> listeGetir();
    // The row's button.
    virtual QCoro::Task<void> dugmeBasildi(Json satir) = 0;

    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

Q_SIGNALS:
    void listelendi();

protected:
    struct Tanim
    {
        const char *sinif;
        const char *yol;
        const char *baslikAlani;
        const char *dugme;
    };
    KontrolListesiPage(const Tanim &tanim, QWidget *parent);
    // Reloads once it was opened for a row (whatever it closed with).
    QCoro::Task<void> acVeYenile(QString sinif, Json argumanlar, bool modal);

private:
    void ciz();

    Tanim m_tanim;
    std::vector<Json> m_satirlar;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
};

class GazTanimiOlmayanTupCinsleriPage : public KontrolListesiPage
{
    Q_OBJECT
public:
    explicit GazTanimiOlmayanTupCinsleriPage(QWidget *parent = nullptr);
    QCoro::Task<void> gazTanimiOlmayanTupCinsleriMetod() { return listeGetir(); }
    // The gas usage of the cylinder type in a modal.
    QCoro::Task<void> gazTanimlamaModal(Json satir);
    QCoro::Task<void> dugmeBasildi(Json satir) override { return gazTanimlamaModal(std::move(satir)); }
};

class FiyatiOlmayanGazCinsleriPage : public KontrolListesiPage
{
    Q_OBJECT
public:
    explicit FiyatiOlmayanGazCinsleriPage(QWidget *parent = nullptr);
    QCoro::Task<void> fiyatiOlmayanGazListesiMetod() { return listeGetir(); }
    // The item card editor for the gas.
    QCoro::Task<void> urunDetay(Json satir);
    QCoro::Task<void> dugmeBasildi(Json satir) override { return urunDetay(std::move(satir)); }
};

class KiraFiyatiOlmayanCariListesiPage : public KontrolListesiPage
{
    Q_OBJECT
public:
    explicit KiraFiyatiOlmayanCariListesiPage(QWidget *parent = nullptr);
    QCoro::Task<void> kiraFiyatiOlmayanCariListesiMetod() { return listeGetir(); }
    // The item card editor for the rent item (special code KIRA), whose prices hold the
    // customers' rent prices; an alert when there is none.
    QCoro::Task<void> kiraFiyatTanimalamaModal();
    QCoro::Task<void> dugmeBasildi(Json) override { return kiraFiyatTanimalamaModal(); }
};
