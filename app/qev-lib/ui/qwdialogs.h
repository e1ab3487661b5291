#pragma once
// The dialog service of the component kit: every screen, companion and business class
// makes its own. It holds the 18 rows of the synchronisation progress list
// ({TAMAMLANDI 0, ADI the translated module name, KOD}, in display order).
//
// It is also the core's dialog service (qevdialogservice.h): loading it registers it as
// the maker of dialog services, so code without widgets opens its overlays and alerts
// through it.
//
// Dialogs are the kit's modal routes (qwmodalroute.h) drawn over the window of the given
// context, and are recorded as modal routes of that page's navigator. Without a context
// they open on the root navigator (`dContext`).
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;
class QwModalRoute;
class QwSifirlaModal;

class QwDialogs : public QevDialogService
{
public:
    QwDialogs();

    // The 18 progress rows, in display order.
    const Json &modulListesi() const { return m_moduller; }

    // The loading overlay: a round frame of 160 by 160 with the looping loading picture
    // in the middle of the window, over a white backdrop at 54 per cent. It opens on the
    // next turn of the event loop, cannot be dismissed by the user, and is closed by the
    // caller through the returned handle (exactly this overlay, whatever lies above it).
    std::shared_ptr<Yukleniyor> showLoading(QObject *context) override;

    // A modal alert ("tamam") or question ("evet" / "hayir"); see qevdialogservice.h.
    // It cannot be dismissed by a click outside; the empty title shows no title line.
    QCoro::Task<bool> showAlert(QObject *context, QString title, QString message, bool question) override;
    // The same with a component under the message (the dialog takes it) and insets of
    // the body in place of the default ones.
    QCoro::Task<bool> showAlert(QObject *context, QString title, QString message, bool question,
                                QWidget *customDesing, std::optional<QMargins> padding = std::nullopt);
    // Title line and body given as components, one "tamam" (true); a click outside
    // dismisses it (false).
    QCoro::Task<bool> showAlertW(QObject *context, QWidget *title, QWidget *body);

    QCoro::Task<void> snackBar(QString title, QString message, int durationMs,
                               std::optional<quint32> renk = std::nullopt) override;
    QCoro::Task<Json> showPageInModal(QObject *context, QObject *page, bool barierDismissible = true,
                                      bool big = false) override;
    QCoro::Task<std::optional<QDateTime>> dateTimePicker(QObject *context) override;
    QCoro::Task<int> showRadioAlert(QObject *context, QString title, Json rows, std::optional<int> data = std::nullopt,
                                    QString field = QStringLiteral("NAME"), QString key = QStringLiteral("ID")) override;

    // The bottom sheet: true from its check mark, none when dragged down or dismissed.
    // Without `leading` a filter icon leads the header; without a title it reads "Filtre".
    QCoro::Task<std::optional<bool>> showBottomModal(QObject *context, QWidget *content,
                                                     QWidget *leading = nullptr,
                                                     std::optional<QString> title = std::nullopt);

    // The pictures of one item (type 1) or customer (type 2) in a row that scrolls, each
    // 70 % of the window wide followed by a gap of 30 %.
    QCoro::Task<void> showImageDetails(QObject *context, QStringList names, int kaynakRef, int resimTuru);
    // Asks for the names of the pictures stored for that item or customer, then shows them as
    // above; nothing when the context is gone by the time the names arrive.
    static QCoro::Task<void> showStoredImages(QPointer<QObject> context, qint64 kaynakRef, int resimTuru);
    QCoro::Task<void> showImageDetail(QObject *context, QWidget *image);
    // Builds the picture component of one image (reference, type, decode width, name).
    using ResimKurucu = std::function<QWidget *(int kaynakRef, int resimTuru, int genislik, const QString &ad)>;
    static void setResimKurucu(ResimKurucu kurucu);

    // The action menu of one record on the root navigator: the tappable title line
    // (reports `bilgi`), the content and, with `duzenle`, the "Düzenle" button (reports
    // `duzenle`). The callback does not close the menu.
    QCoro::Task<void> islemMenu(QString title, QWidget *content, bool detay,
                                std::function<void(enmIslemMenu)> islem, bool duzenle = true);

    // The server-address choice (qwservisadressecim.h).
    QCoro::Task<Json> servisAdresiSec(QObject *context, Json rows) override;

    void showSifirlaModal(QObject *context) override;
    void modulGuncelle(const QString &kod) override;
    void sifirlaModalKapat() override;
    // One line of the progress list: a spinner while pending, a green check once done.
    static QWidget *sifirlaElement(const QString &adi, int tamamlandi);
    // The progress modal built last on this instance (null before, or once it is gone).
    QwSifirlaModal *sifirlaModal() const;

    // The context of the root navigator (null before it is mounted).
    static QObject *dContext();

    // Opens a route over the page of the context (the root navigator's without one),
    // records it on that page's navigator and awaits its value.
    static QCoro::Task<Json> ac(QObject *context, QwModalRoute *route);

private:
    Json m_moduller;
    QPointer<QwSifirlaModal> m_sifirlaModal;
};
