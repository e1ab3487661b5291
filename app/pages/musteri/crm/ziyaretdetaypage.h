#pragma once
// One visit record with its activities: the customer's title over the user who recorded
// it, the contact spoken to, the visit's date, subject and text, "aktivite_ekle", and the
// activities in the server's order beside a timeline, each with its status colour and an
// edit entry. The pencil opens the visit form on this very record (what is typed there
// shows here after it closes, saved or not). The activities are loaded when the page
// opens and again whenever a form opened from it closes; an answer without a list leaves
// them as they were.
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

class ZiyaretDetayPage : public QWidget
{
    Q_OBJECT
public:
    explicit ZiyaretDetayPage(Json ziyaret, QWidget *parent = nullptr);
    ~ZiyaretDetayPage() override;

    QCoro::Task<void> aktiviteleriGetir();
    // The visit form on the record, in a modal; the page redraws and reloads after.
    QCoro::Task<void> duzenle();
    // The activity form for a new activity (none) or the given one, in a modal.
    QCoro::Task<void> aktiviteFormu(std::optional<Json> aktivite);

    const Json &ziyaret() const { return *m_ziyaret; }
    const Json &aktiviteler() const { return m_aktiviteler; }
    QToolButton *duzenleButonu() const { return m_duzenle; }
    QWidget *icerik() const { return m_icerik; }

private:
    void ciz();
    QWidget *aktiviteKarti(const Json &aktivite, int sira);

    std::shared_ptr<Json> m_ziyaret;
    std::unique_ptr<CrmBack> m_back;
    Json m_aktiviteler = Json::array();
    QLabel *m_baslik = nullptr;
    QLabel *m_kullanici = nullptr;
    QToolButton *m_duzenle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
