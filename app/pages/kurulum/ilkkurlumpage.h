#pragma once
// The first set-up screen: binds a fresh installation to a server. Its first tab embeds
// the server settings form (the company's own server); its second asks for four contact
// details, registers a demo request with the maker's demo server (DEMO_SUNUCU_ADRESI of
// the deployment), takes the demo user it returns, fills the database from the demo
// server and leads to the login screen alone.
#include "demobilgi.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLineEdit;
class QTabWidget;
class QwButton;
class QwServisAyar;

class IlkKurlumPage : public QWidget
{
    Q_OBJECT
public:
    explicit IlkKurlumPage(QWidget *parent = nullptr);
    ~IlkKurlumPage() override;

    // Registers the demo request and prepares the device for the demo. A press while
    // one is under way does nothing.
    QCoro::Task<void> demoTalebiOlustur();

    // The demo server record: the deployment's demo address, "Demo", the record's
    // defaults otherwise; nothing when the deployment names no demo server.
    static std::optional<Json> demoServisKaydi();

    // True while a demo set-up started here is under way.
    bool demoSuruyor() const { return m_demoSuruyor; }
    const DemoBilgi &demoBilgi() const { return m_demoBilgi; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QwServisAyar *servisAyar() const { return m_servisAyar; }
    QLineEdit *ePostaInput() const { return m_ePosta; }
    QLineEdit *firmaUnvaniInput() const { return m_firma; }
    QLineEdit *yetkiliInput() const { return m_yetkili; }
    QLineEdit *telefonInput() const { return m_telefon; }
    QwButton *onaylaButonu() const { return m_onayla; }

    struct Durum;

private:
    std::shared_ptr<Durum> d;
    DemoBilgi m_demoBilgi;
    bool m_demoSuruyor = false;
    QTabWidget *m_sekmeler = nullptr;
    QwServisAyar *m_servisAyar = nullptr;
    QLineEdit *m_ePosta = nullptr;
    QLineEdit *m_firma = nullptr;
    QLineEdit *m_yetkili = nullptr;
    QLineEdit *m_telefon = nullptr;
    QwButton *m_onayla = nullptr;
};
