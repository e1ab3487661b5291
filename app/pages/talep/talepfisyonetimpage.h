#pragma once
// The request slip editor ("Talep fişi yönetimi"): a new material request slip, or one of
// the request slip list, with its lines in the advanced table. Lines come from the item
// entry (search bar, camera, the "urun_ekle" tile); a line's status and fulfilment type
// switch from its buttons, the line detail edits the rest, lines are deleted one by one
// or all at once, and "Onayla" in the side panel sends the header with every line.
//
// Nothing is stored locally. For a slip that exists on the server, switching a line of
// the server and deleting lines act on the server at once, and the local list changes
// only when the server took it (anything but code 1 shows the generic failure alert).
// Everything else reaches the server with the confirmation.
//
// Pushed as a page with the slip row, or none for a new slip; it closes itself after a
// successful confirmation and returns nothing.
#include "classes/qevjson.h"
#include "models/islemsonucu.h"
#include "talepfisdurumu.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QevDialogService;
class QwAdvancedTable;
class QwButton;
class QwSearchBar;
class QwTextController;
class QwTextFormField;
class QwYanPanel;
class TalepFisleriBack;
class TalepUrunGirisi;

class TalepFisYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TalepFisYonetimPage(std::optional<Json> fis = std::nullopt, QWidget *parent = nullptr);
    ~TalepFisYonetimPage() override;

    TalepFisDurumu &durum() { return m_durum; }
    const TalepFisDurumu &durum() const { return m_durum; }
    TalepUrunGirisi *urunGirisi() const { return m_giris.get(); }

    // ---- Operations ------------------------------------------------------------------
    // The lines of a slip from the list ("/Belge/FisbazliTalepHareketleri"), before the
    // lines added meanwhile; started when the page is made.
    QCoro::Task<void> hareketleriDoldur();
    // The line detail in a modal on a copy of the row; a returned line replaces its line.
    QCoro::Task<void> kalemDetay(Json satir);
    // Status 0 <-> 1 and fulfilment type 0 <-> 2; any other value shows its alert.
    QCoro::Task<void> durumDegistir(Json satir);
    QCoro::Task<void> karsilamaTuruDegistir(Json satir);
    // A changed line: sent to the server first when it is a line of the server.
    QCoro::Task<void> talepHareketGuncelle(M_TALEP_FIS_HAREKET satir);
    // Deletes the line, or every line, after the question.
    QCoro::Task<void> detaySil(Json satir);
    QCoro::Task<void> tumunuSil();
    // "Onayla": the header with every line to "/Belge/TalepFisiOlustur".
    QCoro::Task<void> fisOnayla();

    void panelAc();
    void panelKapat();
    // Draws the lines, the search text and the total from the state.
    void ciz();

    // ---- Parts, for the tests --------------------------------------------------------
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    QToolButton *kameraButonu() const { return m_kamera; }
    QWidget *urunEkleSatiri() const { return m_urunEkle; }
    QWidget *bosListeButonu() const { return m_bosListe; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QLabel *toplamEtiketi() const { return m_toplam; }
    QToolButton *tumunuSilButonu() const { return m_tumunuSil; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QWidget *panel() const;
    QwTextFormField *panelAlani(const char *anahtar) const;
    QwButton *onaylaButonu() const { return m_onayla; }
    bool onaylaniyor() const { return m_onaylaniyor; }

Q_SIGNALS:
    void hareketlerGeldi();

private:
    void kur();
    void panelKur();
    void kapat();
    void satirYerineKoy(const M_TALEP_FIS_HAREKET &satir);
    // Awaits a change on the server: true when it took it (code 1); otherwise the generic
    // failure alert and false. False as well when the page went meanwhile.
    QCoro::Task<bool> sunucuKabulEtti(QCoro::Task<IslemSonucu> istek);
    // The field switches between the two values; any other value shows the alert.
    QCoro::Task<void> ikiDegerArasinda(Json satir, const char *alan, qint64 bir, qint64 iki, QString uyari);

    TalepFisDurumu m_durum;
    std::unique_ptr<TalepFisleriBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<TalepUrunGirisi> m_giris;
    bool m_onaylaniyor = false;

    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_kamera = nullptr;
    QWidget *m_urunEkle = nullptr;
    QWidget *m_bosListe = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QLabel *m_toplam = nullptr;
    QToolButton *m_tumunuSil = nullptr;
    QToolButton *m_kaydet = nullptr;
    QwYanPanel *m_panel = nullptr;
    std::vector<std::pair<std::string, QwTextFormField *>> m_panelAlanlari;
    QwButton *m_onayla = nullptr;
};
