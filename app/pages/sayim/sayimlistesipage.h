#pragma once
// The count list ("SayimListesiPage"): the count records that the server lists as the
// current count, in the report table. A row opens the item's count history in a modal;
// the check icon saves the count list of a warehouse on the server; "S/L" opens the
// serial/lot count report.
//
// Opened by the route "/SayimListesiPage" (no arguments).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QToolButton;
class QevHttp;
class QwAdvancedTable;

class SayimListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit SayimListesiPage(QWidget *parent = nullptr);
    ~SayimListesiPage() override;

    // GET "/Malzeme/SayimListesiGetir": the reply's list becomes the rows; a reply
    // without one leaves them.
    QCoro::Task<void> sayimListesiGetir();
    // The warehouse (the user's own, or the "sayilacak_depo" choice among two or more
    // authorised ones), POST "/Malzeme/SayimListesiKaydet" {depoNr}, then a reload.
    QCoro::Task<void> sayimListesiKaydet();
    // The row's item history in a modal.
    QCoro::Task<void> satirAc(Json satir);
    QCoro::Task<void> seriLotRaporu();

    const Json &satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QToolButton *kaydetButonu() const { return m_kaydetButonu; }
    QToolButton *seriLotButonu() const { return m_seriLotButonu; }

    static QString gecmisSayfasi() { return QStringLiteral("GecmisSayimListesiPage"); }
    static QString seriLotRaporSayfasi() { return QStringLiteral("SerilotSayimRaporu"); }

Q_SIGNALS:
    void yuklendi();

private:
    std::shared_ptr<QevHttp> m_http;
    Json m_satirlar = Json::array();
    QwAdvancedTable *m_tablo = nullptr;
    QToolButton *m_kaydetButonu = nullptr;
    QToolButton *m_seriLotButonu = nullptr;
};
