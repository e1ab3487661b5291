#pragma once
// The price window of the stock card ("fiyat_islemleri"): one price row of the item, a
// copy of the row given or a new row with its defaults, edited field by field. The check
// button closes the window with the edited row; nothing is validated. Closed any other
// way it yields nothing and the card's row stays as it was. With a unit given, the row's
// UOMREF becomes that unit's UNITLINEREF.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <map>
#include <string>

class QToolButton;
class QwDateTime;
class QwInputField;
class QwSelectBox;

class StokEkleGuncelleFiyatPage : public QWidget
{
    Q_OBJECT
public:
    // `birim`: the unit row or null; `fiyat`: the row to change or null for a new one;
    // `simdi`: the moment a new row's dates count from.
    StokEkleGuncelleFiyatPage(const Json &birim, const Json &fiyat, const QDateTime &simdi = QDateTime::currentDateTime(),
                              QWidget *parent = nullptr);
    ~StokEkleGuncelleFiyatPage() override;

    const Json &fiyat() const { return m_fiyat; }
    // The check button: closes the window with the edited row.
    void onayla();

    QwInputField *alan(const QString &kolon) const;
    QwSelectBox *secim(const QString &kolon) const;
    QwDateTime *tarih(const QString &kolon) const;
    QToolButton *onayButonu() const { return m_onay; }

private:
    QWidget *metin(const char *etiket, const char *kolon);
    QWidget *sayi(const char *etiket, const char *kolon, bool tamSayi);
    QWidget *secimKutusu(const char *etiket, const char *kolon, const Json &rows, const char *valueKey,
                         const char *textKey);
    QWidget *tarihAlani(const char *etiket, const char *kolon);

    Json m_fiyat;
    std::map<std::string, QwInputField *> m_alanlar;
    std::map<std::string, QwSelectBox *> m_secimler;
    std::map<std::string, QwDateTime *> m_tarihler;
    QToolButton *m_onay = nullptr;
};
