#pragma once
// The last known positions of the staff on the map page: one marker per position once
// the page says it is ready and then every 20 seconds while the screen is open. A reply
// without a list keeps the map; the first failure of a run of failures shows the generic
// failure alert, the next ticks try again quietly. Without a usable web view the view's
// note stands there and no timer runs.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QTimer;
class QwWebGorunum;
class WebViewController;

class KonumTakibiPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int yenilemeMs = 20000;

    explicit KonumTakibiPage(QWidget *parent = nullptr);
    ~KonumTakibiPage() override;

    // The marker of a position row; none when it has no numeric coordinates.
    static std::optional<Json> isaret(const Json &konum, bool merkez);

    QCoro::Task<void> personelKonumListesiMetod(bool ilk);
    const std::vector<Json> &konumlar() const { return m_konumlar; }
    QTimer *zamanlayici() const { return m_zamanlayici; }
    QwWebGorunum *harita() const { return m_web; }

private:
    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_konumlar;
    QwWebGorunum *m_web = nullptr;
    QPointer<WebViewController> m_baglanti;
    QTimer *m_zamanlayici = nullptr;
    bool m_hataGosterildi = false;
};
