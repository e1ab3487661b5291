#pragma once
// One customer's card in five tabs: 0 information, 1 the customer's visit records on the
// server, 2 pictures, 3 risk status, 4 the location map. It opens on the tab it is given;
// tabs change only through the tab bar.
//
// The title bar shows the customer's default picture (tap: enlarged), the title and,
// with the right "MusteriGuncelle", the pencil that opens the card form for the local
// card.
//
// Information rows: shipping addresses; title and code; contact; the address (tap: the
// map application, at the stored point once the map tab has read it, else by the
// address); the two telephones (tap: a call after a question); e-mail; authority code;
// payment plan; tax number and identity number; special codes 1 and 2.
//
// The visits tab asks the server for the customer's records when it opens and after a
// submitted search, a closed filter or form, a deleted record or a left detail.
#include "classes/qevjson.h"
#include "pages/musteri/crm/ziyaretfiltresi.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class MusteriHaritaSekmesi;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QwTextController;
class ResimPaneli;
class ZiyaretListesi;

class MusteriDetayPage : public QWidget
{
    Q_OBJECT
public:
    MusteriDetayPage(Json cari, int ilkSekme, QWidget *parent = nullptr);
    ~MusteriDetayPage() override;

    // From {"cari": the customer row, "tab": the first tab (0 when missing)}.
    static MusteriDetayPage *argumanlardan(const Json &argumanlar);

    // One information row: its title and subtitle as shown.
    struct BilgiSatiri
    {
        QString baslik;
        QString alt;
    };
    // Rows 2 to 11 of the information tab for a customer and a payment plan.
    static std::vector<BilgiSatiri> bilgiSatirlari(const Json &cari, const Json &odemePlani);

    // Looks up the customer's payment plan among the constants.
    QCoro::Task<void> odemePlanBilgisiAyarla();
    // Asks about and calls a number; nothing for an empty one.
    QCoro::Task<void> telefonAra(QString numara);
    void adreseGit();
    QCoro::Task<void> duzenle();
    QCoro::Task<void> sevkAdresleri();
    void ziyaretleriGetir();
    QCoro::Task<void> ziyaretFiltresi();
    QCoro::Task<void> yeniZiyaret();

    const Json &cari() const { return *m_cari; }
    const Json &odemePlani() const { return m_odemePlani; }
    const std::vector<double> &cariKoordinatlari() const { return m_koordinatlar; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *duzenleButonu() const { return m_duzenle; }
    QWidget *bilgiler() const { return m_bilgiIcerik; }
    ZiyaretListesi *ziyaretler() const { return m_ziyaretler; }
    QwTextController *aranan() const { return m_aranan; }
    ResimPaneli *resimler() const { return m_resimler; }
    MusteriHaritaSekmesi *harita() const { return m_harita; }
    ZiyaretFiltresi &filtre() { return m_filtre; }

private:
    void bilgileriCiz();
    QWidget *ziyaretSekmesi();

    std::shared_ptr<Json> m_cari;
    Json m_odemePlani = Json{{"CODE", "--"}, {"DEFINITION_", "--"}};
    std::vector<double> m_koordinatlar;
    ZiyaretFiltresi m_filtre = ZiyaretFiltresi::varsayilan();
    QTabWidget *m_sekmeler = nullptr;
    QToolButton *m_duzenle = nullptr;
    QVBoxLayout *m_bilgiListe = nullptr;
    QPointer<QWidget> m_bilgiIcerik;
    QwTextController *m_aranan = nullptr;
    ZiyaretListesi *m_ziyaretler = nullptr;
    ResimPaneli *m_resimler = nullptr;
    MusteriHaritaSekmesi *m_harita = nullptr;
};
