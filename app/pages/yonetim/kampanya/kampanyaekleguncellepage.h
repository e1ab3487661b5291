#pragma once
// The editor of one campaign header, shown in a modal: codes, name, begin and end dates,
// the customer conditions (code with a customer pick, five special codes), priority and
// how often it applies. A new campaign starts from the ERP card's defaults, an edited
// one from a copy of its list row (keys without a control go back as they came). The
// check mark sends the whole header as it stands; the editor closes when the server
// confirms it and keeps the edits otherwise. Closed any other way, nothing is sent.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class KampanyaBack;
class QevDateTime;
class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;

class KampanyaEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // The campaign's list row, or none for a new campaign.
    explicit KampanyaEkleGuncellePage(std::optional<Json> satir, QWidget *parent = nullptr);
    ~KampanyaEkleGuncellePage() override;

    // A new campaign: the 31 keys of the ERP card in their order, both dates the moment given.
    static Json yeniKampanya(const QevDateTime &an);

    const Json &kayit() const { return m_kayit; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

    QCoro::Task<void> kampanyaEkleGuncelle();
    // The customer picker; the chosen customer's `CODE` goes into `CLIENTCODE`.
    QCoro::Task<void> cariSecModal();
    // The calendar of a date row; the chosen day goes into the key as date-time text.
    QCoro::Task<void> tarihSec(std::string anahtar);

private:
    void ciz();
    QWidget *listTileDateTime(const char *anahtar, const QString &etiket);
    QWidget *listTileTextField(const char *anahtar, const QString &etiket, bool sayi, QWidget *buton = nullptr);

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<KampanyaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_kayit;
    bool m_kaydediliyor = false;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
