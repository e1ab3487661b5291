#pragma once
// The ERP's sales slips of one day for controlled handling ("KontrolluSevkStokFisPage"):
// mode 1 turns a dispatch note into an invoice, mode 4 checks a transfer. Every slip of
// the day is listed (customer over slip number); a tap opens its approval, and the list
// loads again when that closes. The title is the name of the user's page entry.
//
// A search (Enter) or a day picked with the date button loads again; the first load asks
// for this moment, a picked day for its midnight. A reply without a list leaves the rows
// as they were; a reply of a load that a newer one replaced is dropped.
//
// `KontrolluSevkStokFisIrsaliyeKontrolPage` is the same list by stage for the scan checks.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QevDialogService;
class QwSearchBar;
class QwTextController;
class SevkIslemleriBack;

class KontrolluSevkStokFisPage : public QWidget
{
    Q_OBJECT
public:
    KontrolluSevkStokFisPage(int mod, QString sayfaAnahtari, QWidget *parent = nullptr);
    ~KontrolluSevkStokFisPage() override;

    // From {"mod", "sayfaAnahtari"}.
    static KontrolluSevkStokFisPage *argumanlardan(const Json &argumanlar);

    // ---- Operations --------------------------------------------------------------------
    QCoro::Task<void> fisleriGetir();
    // The date button: a picked day becomes the filter and the list loads again.
    QCoro::Task<void> tarihSec();
    // Opens the slip's page; the list loads again when it closes.
    QCoro::Task<void> fisAc(Json fis);

    // ---- State and parts ---------------------------------------------------------------
    int mod() const { return m_mod; }
    const QDateTime &tarih() const { return m_tarih; }
    const Json &fisler() const { return m_fisler; }
    QString baslik() const;
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *arama() const { return m_arama; }
    QPushButton *tarihButonu() const { return m_tarihButonu; }
    // The slip rows as drawn ("fisSatiri"), with their "baslik" and "altBaslik" labels.
    QList<QWidget *> satirlar() const;

Q_SIGNALS:
    // A load ended (whatever its reply).
    void yuklendi();
    // A slip's page closed.
    void fisKapandi();

protected:
    // The stage list's start: no load yet, the caller starts it.
    KontrolluSevkStokFisPage(int mod, QString sayfaAnahtari, bool asamaListesi, QWidget *parent);

    // The rows of a reply that are shown.
    virtual Json suz(const Json &gelen) const { return gelen; }
    // The page a tapped slip opens.
    virtual QWidget *fisSayfasi(const Json &fis);
    // Where a subclass puts what stands between the search bar and the rows.
    QVBoxLayout *kolon() const { return m_sayfaKolonu; }
    void setBaslik(const QString &metin);
    void ciz();

private:
    QWidget *satir(const Json &fis);
    void tarihButonunuYaz();

    int m_mod;
    QString m_sayfaAnahtari;
    Json m_sayfa;
    QDateTime m_tarih;
    Json m_fisler = Json::array();
    quint64 m_istek = 0;

    std::shared_ptr<SevkIslemleriBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;

    QVBoxLayout *m_sayfaKolonu = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    QPointer<QWidget> m_icerik;
    QWidget *m_baslikCubugu = nullptr;
    QLabel *m_baslik = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QPushButton *m_tarihButonu = nullptr;
};
