#pragma once
// The request slip list ("Talep fişleri", route "/TalepFisleriPage"): the material request
// slips of a date range as the server returns them, each with its status badge (pressing
// it asks the server to change the slip's status), its number and its date. A tap opens
// the slip in the request slip editor, the plus button a new slip; the list is fetched
// again when the editor closes. The side panel holds the two dates and "Listele".
//
// Nothing of the list is stored locally. Takes no arguments.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwButton;
class QwDateTime;
class QwYanPanel;
class TalepFisleriBack;

class TalepFisListePage : public QWidget
{
    Q_OBJECT
public:
    explicit TalepFisListePage(QWidget *parent = nullptr);
    ~TalepFisListePage() override;

    // "/Belge/TalepFisleri" with the two dates; a reply with a list replaces the rows.
    QCoro::Task<void> talepFisleriMetod();
    // "/Belge/TalepFisDurumDegistir" for the row at that place: on code 1 its STATUS
    // becomes the reply's; otherwise the generic failure alert.
    QCoro::Task<void> talepDurumGuncelle(int yer);
    // The editor on the row at that place (none: a new slip); fetches again when it closes.
    QCoro::Task<void> fisAc(std::optional<int> yer);

    const QString &tarih1() const { return m_tarih1; }
    const QString &tarih2() const { return m_tarih2; }
    const Json &satirlar() const { return m_satirlar; }

    // ---- Parts, for the tests --------------------------------------------------------
    // The rows drawn, in order (each a tap area with "rozet", "baslik" and "altBaslik").
    QList<QWidget *> satirWidgetlari() const;
    QToolButton *panelButonu() const { return m_panelButonu; }
    QToolButton *ekleButonu() const { return m_ekle; }
    QWidget *panel() const;
    QwDateTime *tarih1Alani() const { return m_tarih1Alani; }
    QwDateTime *tarih2Alani() const { return m_tarih2Alani; }
    QwButton *listeleButonu() const { return m_listele; }
    void panelAc();
    void panelKapat();

Q_SIGNALS:
    void listelendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void panelKur();
    void ciz();
    void tarihleriCiz();

    std::unique_ptr<TalepFisleriBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    QString m_tarih1;
    QString m_tarih2;
    Json m_satirlar = Json::array();
    int m_sonFetch = 0;

    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    QToolButton *m_panelButonu = nullptr;
    QToolButton *m_ekle = nullptr;
    QwYanPanel *m_panel = nullptr;
    QwDateTime *m_tarih1Alani = nullptr;
    QwDateTime *m_tarih2Alani = nullptr;
    QwButton *m_listele = nullptr;
};
