#pragma once
// One distribution route in a modal ("DagitimRotaYonetimPage"): code, description and the
// vehicle that serves it. A stored route asks the server for its vehicle when it opens
// (a failure shows the generic alert and leaves `ARAC_ID` as it was, so a confirm without
// touching the vehicle keeps it). The vehicle line opens the vehicle list as a picker;
// its delete icon clears the choice and sets `ARAC_ID` to 0. The check writes the chosen
// vehicle's `LOGICALREF` into `ARAC_ID` and sends the route; the red button (a stored
// route only) deletes it without asking. A second tap while one runs sends nothing.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class DagitimBack;
class QPushButton;
class QwInputField;
class QwListTileSecim;

class DagitimRotaYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit DagitimRotaYonetimPage(std::optional<Json> rota = std::nullopt, QWidget *parent = nullptr);
    ~DagitimRotaYonetimPage() override;
    // From {"rota": the route row, or missing/null for a new one}.
    static DagitimRotaYonetimPage *argumanlardan(const Json &a);

    static Json yeniRota();

    QCoro::Task<void> alanlariDoldur();
    QCoro::Task<void> aracSecMetod();
    void aracTemizle();
    QCoro::Task<void> ekleGuncelle();
    QCoro::Task<void> sil();

    const Json &rota() const { return m_rota; }
    // The chosen vehicle (null: none).
    const Json &arac() const { return m_arac; }
    QString baslik() const { return m_baslik; }
    QwInputField *alan(const char *anahtar) const;
    QwListTileSecim *aracSatiri() const { return m_aracSatiri; }
    QPushButton *onayButonu() const { return m_onay; }
    QPushButton *silButonu() const { return m_sil; }

Q_SIGNALS:
    void aracGeldi();

private:
    QwInputField *getTextBox(const char *anahtar, const QString &etiket);

    Json m_rota;
    Json m_arac;
    bool m_yeni;
    bool m_gonderiliyor = false;
    QString m_baslik;
    std::shared_ptr<DagitimBack> m_back;
    QwListTileSecim *m_aracSatiri = nullptr;
    QPushButton *m_onay = nullptr;
    QPushButton *m_sil = nullptr;
};

// The editor's state is the page itself.
using DagitimRotaYonetimPageState = DagitimRotaYonetimPage;
