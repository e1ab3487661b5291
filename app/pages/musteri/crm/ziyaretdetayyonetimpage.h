#pragma once
// The activity form: adds an activity to a visit record or edits one. The fields are the
// template, the status, the subject, the text (six lines) and the date; every edit goes
// into the activity at once. The check mark saves: subject and text must be filled; a
// saved activity closes the form, a refused one stays. One save at a time. The templates
// are loaded when the form opens.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class CrmBack;
class QLabel;
class QToolButton;
class QVBoxLayout;

class ZiyaretDetayYonetimPage : public QWidget
{
    Q_OBJECT
public:
    // The visit's ID and the activity to edit (none: a new one).
    ZiyaretDetayYonetimPage(qint64 ziyaretId, std::optional<Json> aktivite, QWidget *parent = nullptr);
    ~ZiyaretDetayYonetimPage() override;

    // A new activity of the visit: ID -1, subject and text empty, SABLON_ID 0,
    // DURUM_ID 1 (open), the signed-in user's salesman, LAT and LNG 0, TARIH now.
    static Json yeniAktivite(qint64 ziyaretId);

    QCoro::Task<void> sablonlariGetir();
    QCoro::Task<void> kaydet();

    const Json &aktivite() const { return m_aktivite; }
    const Json &sablonlar() const { return m_sablonlar; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

private:
    void ciz();

    Json m_aktivite;
    Json m_sablonlar = Json::array();
    std::unique_ptr<CrmBack> m_back;
    bool m_kaydediliyor = false;
    QLabel *m_baslik = nullptr;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
