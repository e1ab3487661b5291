#pragma once
// The header drawer of the document editor: it slides in over the editor from the
// trailing edge and holds the document's numbers, texts, dates, order and reservation
// state, the return and cash flags, the ship address, the ERP constants (payment plan,
// carrier, delivery method, trade group), the currency, the warehouse, the special code,
// the project, the totals (with the price right) and at its foot "onayla".
//
// Which optional fields show is decided by SECILEN_BELGE_ISLEMI_PARAMETRELERI, by the
// document kind and by the user's rights. Every field writes into the editor's state or,
// for the four ERP constants, into the customer card the editor holds (not the customer
// table). Pickers and check boxes redraw the drawer; typed text is stored as it is typed
// without a redraw. The drawer closes when a confirmation it started has ended.
#include "classes/qevjson.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QPoint>
#include <functional>
#include <optional>
#include <qcorotask.h>

class FaturaFisDurumu;
class FaturaFisOnay;
class QScrollArea;
class QVBoxLayout;
class QwInputField;
class QwSelectBox;

class FaturaFisBaslik : public QWidget
{
    Q_OBJECT
public:
    // Made over the editor page (its parent), hidden until opened.
    FaturaFisBaslik(FaturaFisDurumu *durum, FaturaFisOnay *onay, QWidget *sayfa);
    ~FaturaFisBaslik() override;

    // Opens the drawer; a swipe from the trailing edge of the page opens it as well.
    void ac();
    void kapat();
    bool acik() const { return isVisible(); }
    // A press this close to the trailing edge, dragged this far inwards, opens it.
    static constexpr int kenarGenisligi = 20;
    static constexpr int kaydirmaMesafesi = 40;

    // The drawer's field builders.
    // A choice over the rows: the label (under `labelKey`) of the row whose `valueKey`
    // value equals `current`; the chosen row's value goes to `onChange` (the current one
    // again when the sheet is dismissed).
    static QwSelectBox *drawerSelectItem(const QString &title, const QString &valueKey, const QString &labelKey,
                                         const Json &current, const QString &icon, const Json &list,
                                         std::function<void(const Json &)> onChange);
    // A borderless one-line text field; `maxLength` 123 (the default) leaves it unlimited;
    // every change of the text goes to `onChange`.
    static QwInputField *drawerTextFormField(const QString &text, const QString &hint,
                                             std::function<void(const QString &)> onChange,
                                             const QString &icon = QStringLiteral("chat"), int maxLength = 123,
                                             QWidget *suffix = nullptr);

    // Whether the user may make a return document of the editor's direction: always
    // for users whose AUTH_ID is not 3; for AUTH_ID 3 only when SATIS_IADE (sales) or
    // SATIN_ALMA_IADE (purchases) of the document rights is 1.
    static bool iadeYetkiKontrol(int yon);

    // The field (or section, tile, button) of that name in the drawer, null when it is
    // not shown.
    QWidget *alan(const QString &ad) const;
    // The names of the fields shown, top to bottom.
    QStringList alanlar() const;

    // The payment-plan change: the plan becomes the card's PAYMENTREF at once, then
    // "uyari" / "birim_fiyat_guncellenecektir": yes re-prices every working line for the
    // new plan and lists the lines again; no keeps every price.
    QCoro::Task<void> odemePlaniDegisti(Json deger);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void ciz();
    void konumla();
    QWidget *uygulamaCubugu();
    void siparisAlanlari(QVBoxLayout *l);
    void faturaIrsaliyeAlanlari(QVBoxLayout *l);
    void sevkAlanlari(QVBoxLayout *l);
    void drawerSabitItems(QVBoxLayout *l);
    void dovizAlani(QVBoxLayout *l);
    void toplamAlanlari(QVBoxLayout *l);
    void ekle(QVBoxLayout *l, QWidget *w, const QString &ad);

    QCoro::Task<void> musteriDetayAc();
    QCoro::Task<void> yazdir();
    QCoro::Task<void> sevkAdresiSec();
    QCoro::Task<void> musteriSecModal();
    QCoro::Task<void> ozelKodSec();

    QPointer<FaturaFisDurumu> m_durum;
    QPointer<FaturaFisOnay> m_onay;
    QPointer<QWidget> m_sayfa;
    QWidget *m_panel = nullptr;
    QScrollArea *m_kaydirma = nullptr;
    QPointer<QWidget> m_icerik;
    QWidget *m_ayakYeri = nullptr; // the fixed footer with "Onayla"
    QStringList m_alanlar;
    std::optional<QPoint> m_kaydirmaBasi; // a press at the page's trailing edge
};
