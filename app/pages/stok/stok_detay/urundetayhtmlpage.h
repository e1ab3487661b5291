#pragma once
// The item's HTML description: the card record is fetched from the server when the page
// starts (POST /Malzeme/StokGetirByID); until it has come the page reads "Sunucu bağlantısı
// sağlanıyor..." (so it stays when the fetch fails). Then the record's EK_BILGI ITEM_DESCR
// fills the page: in the embedded web view where the platform has one (scripts allowed,
// media only on a user's action), else as rich text without scripts.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcorotask.h>

class QStackedLayout;
class QLabel;
class QTextBrowser;
class QwWebGorunum;

class UrunDetayHtmlPage : public QWidget
{
    Q_OBJECT
public:
    // `stok` the item row (null: nothing is fetched).
    explicit UrunDetayHtmlPage(Json stok, QWidget *parent = nullptr);

    QCoro::Task<void> stokGetir();
    const std::optional<Json> &kart() const { return m_kart; }
    // The description as it is shown (empty until the record has come).
    QString html() const;
    QLabel *bekleme() const { return m_bekleme; }
    // The web view that shows the description; null where the platform has none.
    QwWebGorunum *webGorunum() const { return m_web; }

private:
    Json m_stok;
    std::optional<Json> m_kart;
    QStackedLayout *m_yigin = nullptr;
    QLabel *m_bekleme = nullptr;
    QTextBrowser *m_metin = nullptr;
    QwWebGorunum *m_web = nullptr;
};
