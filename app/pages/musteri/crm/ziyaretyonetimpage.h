#pragma once
// The visit form: adds a visit record or edits one, in place. The fields are the
// customer (a tap opens the customer picker), the kind, the subject, the text (five
// lines), the contact spoken to, his mobile number and the date; every edit goes into
// the record at once. The check mark saves: subject, text, contact and mobile number
// must be filled (checked in this order, the first missing one said in an alert), the
// record takes the form's customer (-1 without one) and is sent; a saved record closes
// the form, a refused one stays for another try. One save at a time.
#include "classes/qevjson.h"
#include "ui/qwdatetime.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class CrmBack;
class QLabel;
class QToolButton;
class QVBoxLayout;

class ZiyaretYonetimPage : public QWidget
{
    Q_OBJECT
public:
    // `ziyaret`: the record to edit, changed in place (null: a new record); `cari`: a
    // customer row that the new record is for.
    ZiyaretYonetimPage(std::shared_ptr<Json> ziyaret, std::optional<Json> cari, QWidget *parent = nullptr);
    ~ZiyaretYonetimPage() override;

    // A new record: ID -1, CARI_ID -1, TUR_ID 1, the texts empty, the signed-in user's
    // salesman as JVR_CLIENT_ID, LAT and LNG 0, TARIH now.
    static Json yeniZiyaret();
    // The first missing field's message, or none.
    static std::optional<QString> eksikAlan(const Json &kayit, bool ziyaretMi);
    // The title bar of a form in a modal: the title and a white check button.
    static QWidget *formBasligi(const QString &metin, QLabel *&baslik, QToolButton *&kaydet);
    // A date-time text of the date field's answer: the chosen day, or now when cleared.
    static std::string tarihDegeri(const QwTarihGirdisi &secilen);
    // The forms' fields: a text field (a text area of `satir` lines) labelled `baslik`,
    // and the date field of a record's TARIH (today when it holds none); each hands every
    // change to `degisti`.
    static QWidget *metinAlani(const QString &ad, const QString &deger, const QString &baslik, int satir,
                               std::function<void(const QString &)> degisti);
    static QWidget *tarihAlani(const Json &kayit, std::function<void(const std::string &)> degisti);
    // Closes a form: its modal, else its page.
    static void formuKapat(QWidget *form);

    QCoro::Task<void> kaydet();
    QCoro::Task<void> musteriSec();

    const Json &ziyaret() const { return *m_ziyaret; }
    const Json &cari() const { return m_cari; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QLabel *baslik() const { return m_baslik; }
    bool kaydediliyor() const { return m_kaydediliyor; }

private:
    void ciz();

    std::shared_ptr<Json> m_ziyaret;
    Json m_cari;
    std::unique_ptr<CrmBack> m_back;
    bool m_kaydediliyor = false;
    QLabel *m_baslik = nullptr;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
