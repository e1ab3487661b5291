#pragma once
// One ERP vehicle card in a modal ("AracYonetimPage"): a new card starts with every key
// of the card and its default; a card from the list keeps every key the server sent, the
// unknown ones too, and goes back whole. The six measures hold numbers (the typed text
// read as an amount with the system's decimal places; what is no number is 0). The check
// sends the card, the red button (a stored card only) deletes it without asking; on
// success the "Bilgi" alert, then the editor closes; on failure the generic alert and the
// editor stays with what was typed. A second tap while one runs sends nothing.
#include "classes/qevjson.h"
#include "classes/staticenums.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QwInputField;

class AracYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit AracYonetimPage(std::optional<Json> arac = std::nullopt, QWidget *parent = nullptr);
    ~AracYonetimPage() override;
    // From {"arac": the vehicle row, or missing/null for a new one}.
    static AracYonetimPage *argumanlardan(const Json &a);

    // The card of a new vehicle, its keys in the ERP's order.
    static Json yeniArac();

    QCoro::Task<void> ekleGuncelle();
    QCoro::Task<void> sil();

    const Json &arac() const { return m_arac; }
    QString baslik() const { return m_baslik; }
    QwInputField *alan(const char *anahtar) const;
    QPushButton *onayButonu() const { return m_onay; }
    QPushButton *silButonu() const { return m_sil; }

private:
    QwInputField *getTextBox(const char *anahtar, const QString &etiket, EnmCellType cellType = EnmCellType::string);

    Json m_arac;
    bool m_yeni;
    bool m_gonderiliyor = false;
    QString m_baslik;
    std::shared_ptr<DagitimBack> m_back;
    QPushButton *m_onay = nullptr;
    QPushButton *m_sil = nullptr;
};
