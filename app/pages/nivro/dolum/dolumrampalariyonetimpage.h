#pragma once
// The editor of one filling ramp (in a modal): its name, cylinder count, serial, the
// depot it stands in, whether only its own gases may be filled on it, and those gases.
// A new ramp starts as `DolumBack::yeniRampa`; a stored one is the list's row with the
// name being edited in ADI. Saved and deleted on the server; closes after either.
#include "business/blldepo.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class DolumBack;
class QevDialogService;
class QLabel;
class QVBoxLayout;

class DolumRampalariYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit DolumRampalariYonetimPage(std::optional<Json> rampa, QWidget *parent = nullptr);
    ~DolumRampalariYonetimPage() override;

    void depolariGetir();
    // The item rows (main unit) of the ramp's gas ids, one per item.
    void gazlariGetir();
    QCoro::Task<void> gazEkle();
    // Appends the id (`tersIslem`, even when it is there) or removes its first occurrence;
    // an unreadable gas text counts as no gas.
    void gazEkleSil(qint64 gazId, bool tersIslem = false);
    QCoro::Task<void> rampaSil();
    QCoro::Task<void> onayla();

    // The fields as typed (the integer fields null when not an integer).
    void setAlan(const char *anahtar, const QString &metin);
    void setDepo(const Json &nr);
    void setGazKontrolu(bool acik);

    const Json &kayit() const { return m_kayit; }
    const std::vector<Json> &depolar() const { return m_depolar; }
    const std::vector<Json> &gazlar() const { return m_gazlar; }

private:
    void ciz();

    Json m_kayit;
    std::vector<Json> m_depolar;
    std::vector<Json> m_gazlar;
    std::unique_ptr<QevDialogService> m_dialogs;
    BllDepo m_depo;
    std::unique_ptr<DolumBack> m_dolum;
    BllViewStokKarti m_viewStokKarti;
    bool m_kaydediliyor = false;

    QLabel *m_baslik = nullptr;
    QVBoxLayout *m_depoYeri = nullptr;
    QVBoxLayout *m_gazYeri = nullptr;
};
