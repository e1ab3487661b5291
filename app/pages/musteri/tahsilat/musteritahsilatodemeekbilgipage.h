#pragma once
// The card-terminal details of a credit-card collection or payment ("Ek Bilgiler"):
// receipt, batch, card, approval and POS terminal numbers and the payment plan.
//
// The form works on the caller's extra-information map: every keystroke and every choice
// lands in it at once, so what was typed stays even when the dialog is left without the
// check button. The check button closes it with the map; closed any other way it yields
// nothing. The payment plans offered are those of the constants that the user's document
// rights list (`YETKILI_ODEME_PLANLARI_TAHSILAT_ODEME`); an empty list offers none.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QToolButton;
class QwInputField;
class QwSelectBox;

class MusteriTahsilatOdemeEkBilgiPage : public QWidget
{
    Q_OBJECT
public:
    // The text fields, in form order: key, label, icon and character limit (none: no limit).
    struct Alan
    {
        const char *anahtar;
        const char *etiket;
        const char *ikon;
        std::optional<int> sinir;
    };
    static const std::vector<Alan> &alanlar();

    explicit MusteriTahsilatOdemeEkBilgiPage(std::shared_ptr<Json> ekBilgi, QWidget *parent = nullptr);
    ~MusteriTahsilatOdemeEkBilgiPage() override;

    // From {"ekBilgi": the map}; the form then works on its own copy.
    static MusteriTahsilatOdemeEkBilgiPage *argumanlardan(const Json &argumanlar);

    // Shows the form in a modal over the context's page: the map when it was confirmed,
    // none otherwise (the map holds what was typed either way).
    static QCoro::Task<std::optional<Json>> ac(QObject *context, std::shared_ptr<Json> ekBilgi);

    // Reads the payment plans that the rights allow, in the constants' order.
    QCoro::Task<void> sabitleriGetir();
    // The plans of `planlar` whose LOGICALREF is among `izinli`, in `planlar`' order.
    static Json izinliPlanlar(const Json &planlar, const Json &izinli);

    const std::shared_ptr<Json> &ekBilgi() const { return m_ekBilgi; }
    const Json &odemePlanlari() const { return m_planlar; }
    QwInputField *alan(const QString &anahtar) const;
    QwSelectBox *odemePlani() const { return m_plan; }
    QToolButton *onayButonu() const { return m_onay; }

private:
    void planCiz();

    std::shared_ptr<Json> m_ekBilgi;
    Json m_planlar = Json::array();
    QwSelectBox *m_plan = nullptr;
    QToolButton *m_onay = nullptr;
};
