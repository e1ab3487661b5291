#pragma once
// The user's agenda: a month calendar whose days with notes are marked, and below it the
// notes of the chosen day (the year is not compared). A note opens for editing in a
// modal, the add button opens one for a new note; every close of that modal reads the
// notes again. The notes live on the server only.
#include "ajandagundizini.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QCalendarWidget;
class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;

class AjandaPage : public QWidget
{
    Q_OBJECT
public:
    explicit AjandaPage(QWidget *parent = nullptr);
    ~AjandaPage() override;

    QCoro::Task<void> verileriGetir();
    // The positions of the notes of that month and day.
    const std::vector<uint32_t> &getVeriler(QDate gun) const { return m_dizin.gun(gun); }
    // A chosen day: the focused day becomes the selected date (at midnight) and its notes are listed.
    void tarihSec(QDate secilen, QDate odak);
    QCoro::Task<void> ajandaKayitEkleGuncelle(qint64 dataId = -1);

    const AjandaGunDizini &dizin() const { return m_dizin; }
    QDateTime seciliTarih() const { return m_secili; }
    // The notes listed under the calendar (positions in the loaded notes).
    const std::vector<uint32_t> &listelenen() const { return m_listelenen; }
    QCalendarWidget *takvim() const { return m_takvim; }
    QWidget *satir(int i) const;
    QToolButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void gunleriIsaretle();
    void listeyiCiz();

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    AjandaGunDizini m_dizin;
    QDateTime m_secili;
    std::vector<uint32_t> m_listelenen;
    std::vector<QDate> m_isaretli;
    int m_yuklemeSayisi = 0;
    QCalendarWidget *m_takvim = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
