#pragma once
// The bulk add of serial numbers or lot codes for one item ("TopluSeriLotEklePage"),
// shown in a modal: a pasted list, one code per line, becomes one definition per line on
// the server, sent one after the other after the user confirms. Empty lines are skipped;
// a line is sent exactly as it stands (blanks kept). What the server answers for a line
// is listed in red under the field; a line that could not be sent is listed as its code
// with the generic failure text, and the run goes on. When the page closes during a run,
// the run stops after the request under way.
#include "classes/qevjson.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QevDialogService;
class QevHttp;
class QwInputField;

class TopluSeriLotEklePage : public QWidget
{
    Q_OBJECT
public:
    // `stok` the item row (LOGICALREF, TRACKTYPE, NAME).
    explicit TopluSeriLotEklePage(Json stok, QWidget *parent = nullptr);
    ~TopluSeriLotEklePage() override;

    static TopluSeriLotEklePage *argumanlardan(const Json &argumanlar);

    // The check button: asks, then sends every non-empty line.
    QCoro::Task<void> topluSeriLotEkle();

    // The record sent for one code, as its JSON text ({ITEMREF, SLTYPE, CODE, NAME}).
    static std::string seriLotJson(const Json &stok, const QString &kod);

    const QStringList &mesajlar() const { return m_mesajlar; }
    bool calisiyor() const { return m_calisiyor; }
    QwInputField *girdi() const { return m_girdi; }
    QToolButton *onayButonu() const { return m_onay; }

Q_SIGNALS:
    // A run is over (or was not started).
    void bitti();

private:
    void mesajlariCiz();

    Json m_stok;
    QStringList m_mesajlar;
    bool m_calisiyor = false;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::shared_ptr<QevHttp> m_http;
    QwInputField *m_girdi = nullptr;
    QWidget *m_mesajKutusu = nullptr;
    QVBoxLayout *m_mesajDuzeni = nullptr;
    QToolButton *m_onay = nullptr;
};
