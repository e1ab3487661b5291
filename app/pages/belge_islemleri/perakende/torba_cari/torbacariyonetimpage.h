#pragma once
// The buyer behind a walk-in customer card (ISPERCURR 1) on an e-archive invoice
// ("torba_cari"): name, surname, identity or tax number, tax office, address and contact,
// two fields to a row, or a buyer entered before, picked from the server's list
// ("Eski Kayıtlardan Çağır"). The check mark closes the modal with the record once a
// name, a surname and one of the two numbers are there; otherwise one "Uyarı" lists
// what is missing and the form stays open.
#include "classes/qevdialogservice.h"
#include "classes/qevjson.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

class TorbaCariYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TorbaCariYonetimPage(QWidget *parent = nullptr);
    ~TorbaCariYonetimPage() override;

    static constexpr int enUzun = 123;
    // A new record: the keys in order, COUNTRY "TÜRKİYE", the others empty.
    static Json yeniKayit();
    // (key, label) of the form's fields, in the order they are shown.
    static const std::vector<std::pair<const char *, const char *>> &alanlar();
    // The alert text of the missing fields, empty when the record may be used.
    static QString eksikler(const Json &kayit);

    const Json &kayit() const { return m_kayit; }
    QLineEdit *alan(const char *anahtar) const;
    QPushButton *eskiKayitlar() const { return m_eski; }
    QToolButton *onayButonu() const { return m_onay; }

    QCoro::Task<void> torbaCariSec();
    QCoro::Task<void> onayla();

Q_SIGNALS:
    void kapandi(const Json &sonuc);

private:
    void formuCiz();

    Json m_kayit = yeniKayit();
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    QGridLayout *m_izgara = nullptr;
    std::vector<std::pair<std::string, QLineEdit *>> m_alanlar;
    QPushButton *m_eski = nullptr;
    QToolButton *m_onay = nullptr;
};
