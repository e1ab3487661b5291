#pragma once
// "Mal teslim fişleri": the goods delivery slips the server holds for one day (the
// customers' cylinder deliveries and returns, and the depot transfers), searched by a
// text; a row opens the slip with its cylinders and gas, its print icon prints it as a
// goods delivery slip or an "Adr" document.
//
// Page table "MalTeslimFisleriPage" {bayrak}: true lists the depot transfers only (the
// cylinder transfer screen's past transfers), false every slip (route
// "/MalTeslimFisleriPage").
#include "classes/qevjson.h"
#include "models/islemsonucu.h"

#include <vector>

#include <QDate>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;
class QPushButton;
class QVBoxLayout;
class QwSearchBar;
class QwTextController;

class MalTeslimFisleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit MalTeslimFisleriPage(bool bayrak, QWidget *parent = nullptr);
    ~MalTeslimFisleriPage() override;
    static QWidget *argumanlardan(const Json &a);

    // POST /NivroBelge/MalTeslimFisleriFisBazli {aranan, islemTuru, tarih1, tarih2}: the
    // slips with a DOCODE; a failed call shows the failure and leaves the list empty.
    QCoro::Task<void> malTeslimFisleriMetod();
    void getDepolar();
    QString getDepoAdi(const Json &nr) const;
    // The caption of a slip: "source -> destination" for a transfer, else its customer.
    QString aciklama(const Json &fis) const;
    QCoro::Task<void> detaylarPage(Json fis);
    QCoro::Task<void> yazdirmaIslemleri(Json fis);
    QCoro::Task<void> tarihSec();
    // The detail rows of the slip, none when the call failed (the failure was shown).
    QCoro::Task<std::optional<Json>> getDetaylar(QString docode);
    QCoro::Task<std::optional<Json>> getYazdirilacakDetaylar(QString docode);

    void setTarih(const QDate &gun);
    QDate tarih() const { return m_tarih; }
    const std::vector<Json> &fisler() const { return m_fisler; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QPushButton *tarihButonu() const { return m_tarihButonu; }

    // The first line of a slip (an empty map when it has none).
    static Json ilkSatir(const Json &fis);
    // A date-time text of the server in the format; empty when it does not read as one.
    static QString tarihMetni(const Json &v, const QString &bicim);

Q_SIGNALS:
    void yuklendi();

private:
    QCoro::Task<std::optional<Json>> liste(QString yol, Json form);
    void ciz();

    bool m_bayrak;
    QDate m_tarih;
    std::shared_ptr<QevHttp> m_http;
    std::vector<Json> m_depolar;
    std::vector<Json> m_fisler;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QPushButton *m_tarihButonu = nullptr;
    QVBoxLayout *m_satirlar = nullptr;
};
