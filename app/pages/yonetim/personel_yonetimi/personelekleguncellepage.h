#pragma once
// The form of one user, shown in a modal: salesman, attached user, rights type, login,
// password, name, telephone, codes, cash box, department and depot, saved whole with the
// title bar's check mark after the required fields are checked. A new user starts from
// the empty record; an existing one from the server's record, and the form closes with
// the failure alert when that cannot be read. After a save attempt that passed the check
// the form closes whatever the server answered.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class PersonelBack;
class QevDialogService;
class QToolButton;
class QVBoxLayout;

class PersonelEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // The user's list row, or none for a new user.
    explicit PersonelEkleGuncellePage(std::optional<Json> satir, QWidget *parent = nullptr);
    ~PersonelEkleGuncellePage() override;

    // The record of a new user: the 20 keys in their order.
    static Json yeniKayit();

    const Json &kayit() const { return m_kayit; }
    bool hazir() const { return m_hazir; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    // The required-field check: the message of the missing fields, empty when none.
    QString boslukMesaji() const;
    // The check with its alert; true when the record may be sent.
    QCoro::Task<bool> boslukKontrol();
    QCoro::Task<void> personelEkleGuncelle();

Q_SIGNALS:
    void hazirlandi();

private:
    QCoro::Task<void> init();
    QCoro::Task<void> dinamikleriGetir();
    void ciz();

    std::optional<Json> m_satir;
    std::unique_ptr<PersonelBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_kayit;
    std::vector<Json> m_kasalar, m_depolar, m_kullanicilar, m_departmanlar, m_saticilar;
    bool m_hazir = false;
    bool m_kaydediliyor = false;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
