#pragma once
// The companion of the synchronisation screen: the tiles of its two tabs and the
// dispatcher that starts the download of a tile.
//
// It holds one business object for each kind of data it can download. A started
// download keeps its object alive until it has finished, so a download without an
// indicator may go on after the screen (and this companion) is gone.
#include <QColor>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class BllMiktarBirimDetay;
class BllBanka;
class BllDovizCins;
class BllSayfa;
class BllFirma;
class BllDepo;
class BllSlsman;
class BllSabit;
class BllResim;
class BllStokKartiHs;
class BllStokKarti;
class BllCariKart;
class BllDinamikSayfa;
class BllSevkAdresleri;
class BllKullanici;
class BllBildirim;
class BllTupKimlikKarti;
class BllTupGazKullanim;
class BllSbtTupHareket;
class BllKategori;

// One tile of the screen.
struct SyncMenuOge
{
    QString ADI;               // the translated name
    QString ICON;              // the icon's name
    QColor RENK;               // the icon's colour
    QString ID;                // the code handed to the dispatcher
    std::optional<int> MODUL;  // the server module whose records can be asked for again
};

class SyncPageBack
{
public:
    SyncPageBack();
    ~SyncPageBack();
    SyncPageBack(const SyncPageBack &) = delete;
    SyncPageBack &operator=(const SyncPageBack &) = delete;

    // The first tab ("sabitler", master data): 12 tiles, made once with the companion.
    const std::vector<SyncMenuOge> &syncMenuSabit() const { return m_syncMenuSabit; }
    // The second tab ("degiskenler", variable data): 6 tiles, built afresh on every read.
    std::vector<SyncMenuOge> syncMenuDegisken() const;

    // Starts the download of the tile code and returns at once; the download is not
    // waited for. `sayfa` is the screen on which the downloads that take a screen show
    // their indicator. An unknown code does nothing.
    void senkIslemi(const QString &kod, QObject *sayfa);

private:
    std::vector<SyncMenuOge> m_syncMenuSabit;

    std::shared_ptr<BllMiktarBirimDetay> m_birim;
    std::shared_ptr<BllBanka> m_banka;
    std::shared_ptr<BllDovizCins> m_doviz;
    std::shared_ptr<BllSayfa> m_sayfa;
    std::shared_ptr<BllFirma> m_firma;
    std::shared_ptr<BllDepo> m_depo;
    std::shared_ptr<BllSlsman> m_slsman;
    std::shared_ptr<BllSabit> m_sabit;
    std::shared_ptr<BllResim> m_resim;
    std::shared_ptr<BllStokKartiHs> m_stokKartiHs;
    std::shared_ptr<BllStokKarti> m_stokKarti;
    std::shared_ptr<BllCariKart> m_cariKart;
    std::shared_ptr<BllDinamikSayfa> m_dinamikSayfa;
    std::shared_ptr<BllSevkAdresleri> m_sevkAdresleri;
    std::shared_ptr<BllKullanici> m_kullanici;
    std::shared_ptr<BllBildirim> m_bildirim;
    std::shared_ptr<BllTupKimlikKarti> m_tupKimlikKarti;
    std::shared_ptr<BllTupGazKullanim> m_tupGazKullanim;
    std::shared_ptr<BllSbtTupHareket> m_sbtTupHareket;
    std::shared_ptr<BllKategori> m_kategori;
};
