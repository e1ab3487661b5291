#pragma once
// The count history of one item: every count record the server holds for it, as a plain
// table of state, code, name, unit, quantity and date. Shown inside the counting screen
// under the item being counted and inside the count list's item page.
//
// It loads when it is made and again whenever it is given another item; a failed load
// leaves the rows it showed.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QGridLayout;
class QevHttp;

class GecmisSayimListesiWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GecmisSayimListesiWidget(qint64 urunId, QWidget *parent = nullptr);
    ~GecmisSayimListesiWidget() override;

    qint64 urunId() const { return m_urunId; }
    // Another item: its history is loaded.
    void setUrunId(qint64 urunId);
    const Json &satirlar() const { return m_satirlar; }
    // POST "/Malzeme/SayimListesiUrunBazli" {urunID}; completes once the rows are set (or
    // the reply had none, or a newer load overtook it).
    QCoro::Task<void> sayimListesiMetod();

    // The texts of the table, headers first ("durum", "kodu", "malzeme", "birim",
    // "miktar", "tarih" translated), then one line per row.
    QList<QStringList> hucreMetinleri() const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    qint64 m_urunId;
    std::unique_ptr<QevHttp> m_http;
    Json m_satirlar = Json::array();
    QGridLayout *m_tablo = nullptr;
    int m_istek = 0;
};
