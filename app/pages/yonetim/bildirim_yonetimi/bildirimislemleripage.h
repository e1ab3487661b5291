#pragma once
// The editor of one notification template, shown in a modal: title, message, period of
// validity, kind, the modules whose events send it and the users who receive it. With the
// send-now flag it is the composer of a one-off message instead: no dates or modules, and
// the check mark sends at once (module 5) and stores nothing. A template is saved whole
// and the editor closes when the server confirms; a stored one can be deleted after a
// question.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class BildirimYonetimiBack;
class QevDialogService;
class QToolButton;
class QVBoxLayout;

class BildirimIslemleriPage : public QWidget
{
    Q_OBJECT
public:
    // The template's row (none: a new one) and the send-now flag.
    BildirimIslemleriPage(std::optional<Json> kayit, bool hemenGonder, QWidget *parent = nullptr);
    ~BildirimIslemleriPage() override;
    // From the page table's arguments ({"kayit": the row, "hemenGonder": the flag}).
    static BildirimIslemleriPage *argumanlardan(const Json &a);

    // A new template: the nine keys in order, both dates now, the signed-in user's id.
    static Json yeniKayit();

    const Json &kayit() const { return m_kayit; }
    const Json &turler() const { return m_turler; }
    const Json &moduller() const { return m_moduller; }
    const Json &kullanicilar() const { return m_kullanicilar; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QToolButton *silButonu() const { return m_sil; }
    // Lists loaded (whatever they held).
    bool hazir() const { return m_hazir; }

    QCoro::Task<void> getTemeller();
    // The required fields: false, with its notice, when the title or the message is empty.
    bool kontrol();
    QCoro::Task<void> kaydet();
    QCoro::Task<void> sil();

Q_SIGNALS:
    void hazirlandi();

private:
    void ciz();

    bool m_hemenGonder;
    std::unique_ptr<BildirimYonetimiBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_kayit;
    Json m_turler = Json::array();
    Json m_moduller = Json::array();
    Json m_kullanicilar = Json::array();
    bool m_hazir = false;
    bool m_calisiyor = false;
    QToolButton *m_kaydet = nullptr;
    QToolButton *m_sil = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
