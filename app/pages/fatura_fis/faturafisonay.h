#pragma once
// The confirmation of the document editor: the checks the company's settings and the
// user's rights ask for, then the header written and the working lines bound to it, the
// local number series advanced, printing offered, and the editor closed with
// {"islem": 1} — or, for a cash sale that is not an order, the collection entry opened
// for the grand total while the editor stays.
//
// It works on the editor's state (FaturaFisDurumu) and uses the editor page as the place
// its questions open over. The save guard of the state (`kaydetKilidi`) is false while a
// confirmation runs, so a second press does nothing; it is released on every way out.
// Nothing resumes into an editor that has closed meanwhile.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <qcorotask.h>
#include <string_view>

class BllYazici;
class FaturaFisDurumu;
class LINE_DETAILS;
class QWidget;

class FaturaFisOnay : public QObject
{
    Q_OBJECT
public:
    // `sayfa`: the editor page (questions open over it; "on screen" means it is shown).
    FaturaFisOnay(FaturaFisDurumu *durum, QWidget *sayfa);
    ~FaturaFisOnay() override;

    // The whole confirmation; returns when it is done or refused.
    QCoro::Task<void> siparisOnayla();

    // All checks; true when the document may be stored. The chain (risk, empty
    // document, ship address, reserve, discount ceiling, delivery date, slip number)
    // stops at its first refusal; the description and the mandatory fields are checked
    // whatever the chain gave.
    QCoro::Task<bool> onayKontrol();

    QCoro::Task<bool> riskKontrol();
    bool boslukKontrol();
    bool parametreKontrol();
    bool rezerveKontrol();
    bool iskontoKontrol();
    bool teslimTarihiKontrol();
    bool fisNumarasiKontrol();
    QCoro::Task<bool> aciklamaKontrol();
    bool zorunluAlanKontrol();

    // The step after a stored document, on the next turn of the event loop.
    void tahsilat(double tutar);

    // The next slip number into FIS_NO; `kesinlik` asks the server even when automatic
    // numbering is off.
    QCoro::Task<void> fisNumarasiGetir(bool kesinlik = false);

    // The share of the own (non-campaign) discounts in the grand total, in per cent. A
    // grand total of 0 gives infinity when there is any own discount, else 0: never NaN.
    static double iskontoOrani(const LINE_DETAILS &toplamlar);
    // Whether a document-parameter list of the system settings
    // (SECILEN_/ZORUNLU_BELGE_ISLEMI_PARAMETRELERI) holds the number.
    static bool parametreListede(std::string_view ayar, int no);
    // A date the editor's state keeps as ISO text (VADE_TARIHI, the reservation's
    // TARIH) read back; now when it is missing or unreadable.
    static QDateTime isoTarih(const Json &v);

Q_SIGNALS:
    // A confirmation has ended, stored (true) or not.
    void bitti(bool kaydedildi);

private:
    bool sayfaAcik() const;
    void uyar(const QString &metin, int sureMs);
    QCoro::Task<void> tahsilatAc(double tutar);

    QPointer<FaturaFisDurumu> m_durum;
    QPointer<QWidget> m_sayfa;
    std::unique_ptr<BllYazici> m_yazici;
};
