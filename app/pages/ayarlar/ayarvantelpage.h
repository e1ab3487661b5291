#pragma once
// The web store's settings (the system settings screen's second tab). The page loads the
// store's settings map from the server and lays it over the defaults, and lets the user
// edit it in the sections "Genel", "Anasayfa" and "Sanal Pos"; the floating check posts
// the whole map back. The fourth section, "Katalog", is the catalogue's own page.
//
// On creation four loads start, none awaited: the settings, the store's page list (a
// plain file of the service), the print designs of the local table whose `SPEC_FIELD1`
// is "-1", and the ERP constant lists (payment plans, delivery methods). The three map
// sections and the check stay disabled behind a progress mark until the settings have
// loaded: a save before that would write the defaults over the server's map, and a late
// reply would overwrite edits. A failed load says so and keeps them disabled.
//
// The map and the credentials in it are never logged.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class AyarKatalogaUrunAtamasiPage;
class AyarListesi;
class AyarVantelAlanlari;
class AyarVantelBack;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwSpinner;

class AyarVantelPage : public QWidget
{
    Q_OBJECT
public:
    explicit AyarVantelPage(QWidget *parent = nullptr);
    ~AyarVantelPage() override;

    // The loads (each redraws when it has taken its data).
    QCoro::Task<void> ayarGetirMetod();
    QCoro::Task<void> sayfalariGetir();
    void yaziciTasarimlariGetir();
    QCoro::Task<void> sabitleriGetir();

    // The check: the whole map to the server; a snack bar says how it went.
    QCoro::Task<void> ayarKaydetMetod();
    // The "Aktif sayfalar" chooser closed with these page ids: flags set, whole list
    // posted, the reply's list taken over (on failure the alert, the flags kept).
    QCoro::Task<void> sayfaGuncelle(Json secilenIdler);
    // "Yeni": the video entry in a modal; a record handed back is appended.
    QCoro::Task<void> videoEkleMetod();
    // Removes every video with this `frameUrl`, no question.
    void videoSil(const QString &frameUrl);

    // Selects a section: 0 "Genel", 1 "Anasayfa", 2 "Sanal Pos", 3 "Katalog".
    void onItemTapped(int index);
    void yenidenCiz();

    const Json &ayarlar() const { return *m_ayarlar; }
    const Json &sayfaListesi() const { return m_sayfalar; }
    const Json &yaziciTasarimlari() const { return m_tasarimlar; }
    const Json &odemePlanlari() const { return m_odemePlanlari; }
    const Json &teslimSekilleri() const { return m_teslimSekilleri; }
    // True once the settings load has ended, whatever its outcome.
    bool ayarlarYuklendi() const { return m_yuklemeBitti; }
    // True while editing is allowed (the settings were loaded).
    bool duzenlenebilir() const { return m_duzenlenebilir; }
    int seciliBolum() const { return m_bolum; }
    QToolButton *altSekmeButonu(int index) const;
    QPushButton *kaydetButonu() const { return m_kaydet; }
    QwSpinner *yuklemeIsareti() const { return m_isaret; }
    // The scrolling column of a map section (0 to 2).
    AyarListesi *bolum(int index) const;
    // The catalogue page, once its section was first shown.
    AyarKatalogaUrunAtamasiPage *katalog() const { return m_katalog; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void genelBolumu(AyarListesi &l);
    void anasayfaBolumu(AyarListesi &l);
    void sanalPosBolumu(AyarListesi &l);
    QWidget *videoListesi();
    QWidget *yanYana(QWidget *sol, QWidget *sag);
    void duzenlemeDurumu();

    std::shared_ptr<Json> m_ayarlar;
    std::unique_ptr<AyarVantelAlanlari> m_alanlar;
    std::unique_ptr<AyarVantelBack> m_back;
    std::unique_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    Json m_sayfalar = Json::array();
    Json m_tasarimlar = Json::array();
    Json m_odemePlanlari = Json::array();
    Json m_teslimSekilleri = Json::array();
    int m_bolum = 0;
    bool m_yuklemeBitti = false;
    bool m_duzenlenebilir = false;
    QStackedWidget *m_govde = nullptr;
    AyarListesi *m_listeler[3] = {nullptr, nullptr, nullptr};
    AyarKatalogaUrunAtamasiPage *m_katalog = nullptr;
    QToolButton *m_altSekmeler[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton *m_kaydet = nullptr;
    QwSpinner *m_isaret = nullptr;
};
