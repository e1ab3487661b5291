#pragma once
// The rules by which scale barcodes are read: each pairs a two-character prefix (`DEGER`,
// text) with the divisor of the quantity (`BOLUM`, a whole number, not 0), in the list
// `TERAZI_AYAR.BARKOD_ISLEMLERI` of the system settings map. Opened by the system settings
// tab in a modal dialog; rules are added and removed in the map at once, so the check
// button (or a tap outside) only closes it. A new rule whose prefix is already listed is
// refused: the item searches take the first matching rule, so it could never apply.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>

class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QwInputField;
class QwTextController;

class TeraziBarkodDegerPage : public QWidget
{
    Q_OBJECT
public:
    explicit TeraziBarkodDegerPage(QWidget *parent = nullptr);
    ~TeraziBarkodDegerPage() override;

    // Appends the rule to the list (a stored value that is no list becomes a list) and
    // redraws.
    void ekle(Json kural);
    // Removes the rule at that place of the list and redraws.
    void sil(size_t sira);
    // The "+" button: the two fields checked, the rule added and the fields cleared, or
    // "Kontrol ediniz." with everything left as it was.
    void ekleTiklandi();

    QwTextController *bolum() const { return m_bolum; }
    QwTextController *deger() const { return m_deger; }
    QToolButton *ekleButonu() const { return m_ekle; }
    QToolButton *onayButonu() const { return m_onay; }
    QWidget *kurallar() const { return m_kurallar; }

private:
    void ciz();

    std::unique_ptr<QevDialogService> m_dialogs;
    QwTextController *m_bolum = nullptr;
    QwTextController *m_deger = nullptr;
    QToolButton *m_ekle = nullptr;
    QToolButton *m_onay = nullptr;
    QWidget *m_kurallar = nullptr;
    QVBoxLayout *m_kuralDuzeni = nullptr;
};
