#pragma once
// The editor of one campaign line, shown in a modal: how it applies (to the line or the
// whole document), the item condition code with an item pick, the condition and the
// formula with the templates' help box, the line type and the promotion item. Every
// control is usable whatever the types hold. The condition and formula are stored as
// typed, never checked or run here. The check mark sends the whole line; the editor
// closes when the server confirms it and keeps the edits otherwise.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BllViewStokKarti;
class KampanyaBack;
class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;

class KampanyaDetayEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // The campaign's `LOGICALREF` and the line's list row, or none for a new line.
    KampanyaDetayEkleGuncellePage(qint64 kampanyaRef, std::optional<Json> satir, QWidget *parent = nullptr);
    ~KampanyaDetayEkleGuncellePage() override;

    // A new line of the campaign: the eight keys in their order.
    static Json yeniSatir(qint64 kampanyaRef);

    const Json &kayit() const { return m_kayit; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    // The promotion row's second line as shown.
    QString promosyonMetni() const;

    QCoro::Task<void> kampanyaDetayEkleGuncelle();
    // The item pick: mode 1 the promotion item, mode 2 the item condition code.
    QCoro::Task<void> urunSec(int mod);
    // The promotion item's name from the local item view (removed when it is not there).
    void promosyonDetayGetir();
    // The templates' help box; a chosen template sets condition, formula and both types.
    QCoro::Task<void> kosulFormulGoster();

private:
    void ciz();
    QWidget *listTileTextField(const char *anahtar, const QString &etiket, QWidget *buton);
    QToolButton *dugme(const char *ad, const char *ikon, const QString &ipucu, std::function<void()> tik);

    qint64 m_kampanyaRef;
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<KampanyaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<BllViewStokKarti> m_stoklar;
    Json m_kayit;
    bool m_kaydediliyor = false;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
