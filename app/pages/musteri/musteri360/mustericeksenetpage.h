#pragma once
// The details of a cheque or a promissory note taken in a collection: due date,
// endorsement, identity or tax number, serial number, debtor, place of payment, bank,
// branch, account, IBAN, correspondent branch and guarantor.
//
// The form works on the caller's details map: every edit lands in it at once, so what
// was typed stays there even when the form is left without confirming. Only the confirm
// button closes it with the map; closed any other way it yields nothing.
//
// While the cheque is not endorsed ("ciro" 0) the identity number is the card's TCKNO, or
// its TAXNR when TCKNO is empty; an endorsed cheque starts with an empty one. Each change
// of the endorsement fills it again, over what was typed.
//
// Confirming checks the due date: with the system setting CEK_SENET_VADE_KONTROLU, a due
// date a whole day or more after now plus CEK_SENET_TOLERANS_GUN_SAYISI days is refused
// with the latest allowed date; a due date that falls on today asks to go on.
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "musteri360back.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QwInputField;
class QwSelectBox;
class QevDialogService;

class MusteriCekSenetPage : public QWidget
{
    Q_OBJECT
public:
    // The text fields, in form order: key, hint key and character limit (none: no limit).
    struct Alan
    {
        const char *anahtar;
        const char *ipucu;
        std::optional<int> sinir;
    };
    static const std::vector<Alan> &alanlar();

    MusteriCekSenetPage(std::shared_ptr<Json> detaylar, M_CLCARD kart, Musteri360Back::Saat saat = {},
                        QWidget *parent = nullptr);
    ~MusteriCekSenetPage() override;

    // From {"detaylar": the details map, "kart": the customer card map}; the form then
    // works on its own copy of the map, which it yields when confirmed.
    static MusteriCekSenetPage *argumanlardan(const Json &argumanlar);

    // Shows the form in a modal over the context's page: the caller's map when it was
    // confirmed, none otherwise.
    static QCoro::Task<std::optional<Json>> ac(QObject *context, std::shared_ptr<Json> detaylar, M_CLCARD kart);

    // Fills the identity number from the card by the endorsement, and shows it.
    void cekSenetTckDoldur();
    // The confirm button.
    QCoro::Task<void> islemiTamamla();
    // The due-date line: the picker, then the chosen day's midnight into "vadeTarihi".
    QCoro::Task<void> vadeTarihiSec();

    // The latest due date that the tolerance allows.
    QDateTime toleransSiniri() const;

    const std::shared_ptr<Json> &detaylar() const { return m_detaylar; }
    QwInputField *alan(const QString &anahtar) const;
    QwSelectBox *ciroSecimi() const { return m_ciro; }
    QLabel *vadeTarihiMetni() const { return m_vadeMetni; }
    QWidget *vadeSatiri() const { return m_vadeSatiri; }
    QToolButton *onayButonu() const { return m_onay; }

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    void vadeCiz();
    void ciroCiz();
    // The due date of the map; now when it is missing or no date.
    QDateTime vadeTarihi() const;

    std::shared_ptr<Json> m_detaylar;
    M_CLCARD m_kart;
    Musteri360Back::Saat m_saat;
    std::unique_ptr<QevDialogService> m_dialogs;
    bool m_calisiyor = false;

    QWidget *m_vadeSatiri = nullptr;
    QLabel *m_vadeMetni = nullptr;
    QwSelectBox *m_ciro = nullptr;
    QToolButton *m_onay = nullptr;
};
