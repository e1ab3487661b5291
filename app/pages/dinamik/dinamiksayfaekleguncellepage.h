#pragma once
// The editor of one dynamic page ("dinamik_sayf"), shown in a modal: its name, its icon
// name, the automatic-design switch, its authorised users and its HTML design. A new page
// starts as {PAGE_NAME "", ID -1, ICON "", PARENT_ID null, HTML_DESIGN ""}; a page given
// by its row is read from the server first, and every key it comes with is sent back.
//
// The switch is on when `PARENT_ID` is below 0 (empty counts as 1): on writes -1, off 1.
// A user picked from the personnel list is added as {ID -1, CLIENT_ID, CLIENT_NAME,
// DYN_PAGE_ID (the page's ID, -1 for a new page)}; removing a user stored on the server
// deletes it there at once and reads the page again, removing one added here only drops
// it from the list.
//
// The check button saves the page with its users; on success a notice shows and the
// editor closes, on failure an alert shows and the editor stays open. A page that cannot
// be read for editing is reported and the editor closes (it never saves as a new page);
// until it is read the check button does nothing.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class DinamikSayfaBack;
class QCheckBox;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwInputField;
class QwTextController;

class DinamikSayfaEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    explicit DinamikSayfaEkleGuncellePage(std::optional<Json> satir, QWidget *parent = nullptr);
    ~DinamikSayfaEkleGuncellePage() override;

    // Reads the given page from the server into the editor.
    QCoro::Task<void> dinamikSayfaGetirByID();
    // Picks a user from the personnel list and adds it.
    QCoro::Task<void> yetkiliPersonelEkle();
    // Removes the i-th authorised user.
    QCoro::Task<void> yetkiliPersonelSil(int i);
    // Saves the page and its users.
    QCoro::Task<void> dinamikSayfaEkleGuncelle();

    // ---- state and parts, for the tests ------------------------------------------
    const Json &kayit() const { return m_kayit; }
    const Json &kullanicilar() const { return m_kullanicilar; }
    bool yukleniyor() const { return m_yukleniyor; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QwInputField *sayfaAdiAlani() const { return m_adAlani; }
    QwInputField *simgeAlani() const { return m_simgeAlani; }
    QwInputField *tasarimAlani() const { return m_tasarimAlani; }
    QCheckBox *otomatikTasarim() const { return m_otomatik; }
    QToolButton *kullaniciEkleButonu() const { return m_kullaniciEkle; }
    QToolButton *kullaniciSilButonu(int i) const;

private:
    void alanlariDoldur();
    void kullanicilariCiz();
    void kapat();

    std::optional<Json> m_satir;
    qint64 m_sayfaId = -1;
    Json m_kayit;
    Json m_kullanicilar = Json::array();
    bool m_yukleniyor = false;
    bool m_kaydediliyor = false;
    std::unique_ptr<DinamikSayfaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    QToolButton *m_kaydet = nullptr;
    QwTextController *m_ad = nullptr;
    QwTextController *m_simge = nullptr;
    QwTextController *m_tasarim = nullptr;
    QwInputField *m_adAlani = nullptr;
    QwInputField *m_simgeAlani = nullptr;
    QwInputField *m_tasarimAlani = nullptr;
    QCheckBox *m_otomatik = nullptr;
    QToolButton *m_kullaniciEkle = nullptr;
    QWidget *m_kullaniciAlani = nullptr;
    QVBoxLayout *m_kullaniciSatirlari = nullptr;
};
