#pragma once
// A dialog service for tests: while an instance lives, every dialog service the code
// makes (`QevDialogService::olustur`) records what it was asked to show — the kind,
// title, text, buttons and a notice's duration — and answers from a script instead of
// opening anything. Unscripted dialogs answer as if dismissed (false, -1, none, null).
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QevTestDialogService
{
public:
    struct Cagri
    {
        QString tur;       // "alert", "snackBar", "radio", "date", "page", "servisAdres", "loading", "sifirla", "sifirlaKapat", "modul"
        QString baslik;    // a page in a modal: the class of the page
        QString metin;
        QStringList butonlar; // translation keys of the buttons, in order
        int sure = -1;        // notice duration in milliseconds
        std::optional<quint32> renk;
        Json veri;            // rows of a choice, the module code, ...
        std::optional<int> secili; // a choice's initial selection
        QString alan, anahtar;     // a choice's label and value keys
        QObject *context = nullptr;
        // The overlay handed out for a "loading" call (closed once its caller is done).
        std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor;
    };

    QevTestDialogService();
    ~QevTestDialogService();
    QevTestDialogService(const QevTestDialogService &) = delete;
    QevTestDialogService &operator=(const QevTestDialogService &) = delete;

    // The next dialog's answer: a flag for alerts, an integer for choices, a date text
    // ("yyyy-MM-dd") or null for the date picker, any value for a page in a modal.
    void cevapla(const Json &cevap);

    // Called while a page is being shown in a modal, before its answer is given: the
    // test sees the state of the code as it is while the page stands open.
    void sayfaAcilinca(std::function<void(const Cagri &)> f);

    const std::vector<Cagri> &cagrilar() const;
    // The calls of one kind.
    std::vector<Cagri> cagrilar(const QString &tur) const;
    void temizle();

    struct Durum;

private:
    std::shared_ptr<Durum> m_durum;
    std::function<std::unique_ptr<QevDialogService>()> m_onceki;
};
