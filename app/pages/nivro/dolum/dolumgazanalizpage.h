#pragma once
// "Dolum Gaz Analiz": the gas analysis of a filled batch: the batch's number, count and
// date, a row that applies purity, filling pressure and temperature to every cylinder of
// the batch, and a table of its cylinders, each with its own values once it has some.
// Saves go one after another, each followed by a reload of the filling.
//
// Opened with a filling record (shown at once) or with filling ids (loaded from the
// server; "Veri bekleniyor" until one comes). Page table "DolumGazAnalizPage"
// {dolumRaporu, dolumIslemIdArray}.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class DolumBack;
class QevDialogService;
class QVBoxLayout;

class DolumGazAnalizPage : public QWidget
{
    Q_OBJECT
public:
    DolumGazAnalizPage(std::optional<Json> dolum, std::vector<qint64> idler, QWidget *parent = nullptr);
    ~DolumGazAnalizPage() override;
    static QWidget *argumanlardan(const Json &a);

    QCoro::Task<void> dolumIslemGetir(std::vector<qint64> idler);
    // Saves the values for the movements (none: every cylinder of the filling), one after
    // another; a second call while one runs does nothing.
    QCoro::Task<void> dolumAnalizDegeriEkleGuncelle(Json analiz, std::optional<Json> dolumHareket = std::nullopt);

    const std::optional<Json> &dolum() const { return m_dolum; }
    bool kaydediliyor() const { return m_kaydediliyor; }
    // The analysis values as TEST_SONUC_JSON holds them: guid, saflik, dolumBasinci,
    // sicaklik in that order, null for a missing one.
    static Json analizDegerleri(const Json &kaynak);
    // The filling's analysis rows of one cylinder.
    static std::vector<Json> kartinAnalizleri(const Json &dolum, const Json &kartId);

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    QWidget *getListTile(const QString &deger, const QString &etiket, const QString &ikon);
    // The three fields and "Uygula" over the values `analiz` (changed as typed).
    QWidget *getFlexAnalizDeger(std::shared_ptr<Json> analiz, std::optional<Json> dolumHareket);

    std::optional<Json> m_dolum;
    std::unique_ptr<DolumBack> m_dolumBack;
    std::unique_ptr<QevDialogService> m_dialogs;
    bool m_kaydediliyor = false;
    QVBoxLayout *m_icerik = nullptr;
};
