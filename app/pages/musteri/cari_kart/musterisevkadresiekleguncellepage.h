#pragma once
// The shipping-address form ("Sevk Adresi"): code, description, title, two address
// lines, district, town, city, country, tax office and number, e-mail, telephone and
// postcode of one address. Every edit lands in the address at once (the caller's record
// when one is given). The check mark saves it on the server; after a successful save the
// addresses are downloaded again and the form closes. Code and description must be
// filled; a refused save keeps the form open with what was typed.
#include "classes/qevjson.h"
#include "models/m_clcard.h"
#include "models/m_shipinfo.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class BllSevkAdresleri;
class QToolButton;
class QwInputField;
class QevDialogService;

class MusteriSevkAdresiEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // The fields in screen order: label, column, and the row's parts out of 12.
    struct Alan
    {
        const char *etiket;
        const char *kolon;
        int satir;
        int pay;
    };
    static const std::vector<Alan> &alanlar();

    // The address to edit (none: a new one) and the customer it belongs to.
    MusteriSevkAdresiEkleGuncellePage(std::shared_ptr<M_SHIPINFO> adres, M_CLCARD kart, QWidget *parent = nullptr);
    ~MusteriSevkAdresiEkleGuncellePage() override;

    // From {"adres": the address map or null, "cari": the customer card map}.
    static MusteriSevkAdresiEkleGuncellePage *argumanlardan(const Json &argumanlar);

    // The save: checks the code and the description, sets the customer and sends it.
    QCoro::Task<void> sevkAdresiEkleGuncelle();

    const std::shared_ptr<M_SHIPINFO> &adres() const { return m_adres; }
    QwInputField *alan(const QString &kolon) const;
    QToolButton *kaydetButonu() const { return m_kaydet; }

private:
    std::shared_ptr<M_SHIPINFO> m_adres;
    M_CLCARD m_kart;
    std::shared_ptr<BllSevkAdresleri> m_bll;
    std::unique_ptr<QevDialogService> m_dialogs;
    bool m_kaydediliyor = false;
    QToolButton *m_kaydet = nullptr;
};
