#pragma once
// The filter of the order approval, shown over it as a dialog: the two days (each from
// the date picker), the order status, the salesman and the special code. Every change
// is written into the screen's filter at once; the check mark closes the dialog.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QwDropdownButtonFormField;
class QwDokunmaAlani;
class QwInputField;

class SiparisOnaylamaFiltre : public QWidget
{
    Q_OBJECT
public:
    // `personeller`: the users of the salesman choice, "Tümü" first.
    SiparisOnaylamaFiltre(std::shared_ptr<Json> filtre, Json personeller, QWidget *parent = nullptr);

    // Asks the picker for the day of "tarih1" or "tarih2"; a cancel changes nothing.
    QCoro::Task<void> tarihSec(std::string alan);

    QwDokunmaAlani *tarihSatiri(int i) const { return m_tarihSatirlari[i]; }
    QLabel *tarihMetni(int i) const { return m_tarihMetinleri[i]; }
    QwDropdownButtonFormField *durumSecimi() const { return m_durum; }
    QwDropdownButtonFormField *personelSecimi() const { return m_personel; }
    QwInputField *ozelKod() const { return m_ozelKod; }
    QToolButton *kapatButonu() const { return m_kapat; }

private:
    void tarihleriCiz();

    std::shared_ptr<Json> m_filtre;
    QwDokunmaAlani *m_tarihSatirlari[2] = {};
    QLabel *m_tarihMetinleri[2] = {};
    QwDropdownButtonFormField *m_durum = nullptr;
    QwDropdownButtonFormField *m_personel = nullptr;
    QwInputField *m_ozelKod = nullptr;
    QToolButton *m_kapat = nullptr;
};
