#pragma once
// The visit list ("Crm"): the visit records of every customer in three tabs — visits,
// opportunities, support — under one search text and one filter (dates, statuses,
// user). Closed records (status 3) stay out until the filter takes them in. The list
// button exports the shown tab's records to a spreadsheet (Başlık, İçerik, Yetkili,
// Tarih, Cari); the add button opens the visit form for a new record.
//
// The shown tab asks the server when the screen opens, when another tab is chosen, and
// after a submitted search, a closed filter or form, a deleted record or a left detail;
// nothing else starts a request.
//
// A manager (`AUTH_ID` 1) may see every user's records ("Tümü") or one salesman's; any
// other user is offered only himself.
#include "classes/qevjson.h"
#include "ziyaretfiltresi.h"

#include <QList>
#include <QWidget>
#include <qcorotask.h>

class QToolButton;
class QwSearchBar;
class QwTextController;
class QevTabBar;
class ZiyaretListesi;

class ZiyaretlerPage : public QWidget
{
    Q_OBJECT
public:
    explicit ZiyaretlerPage(QWidget *parent = nullptr);
    ~ZiyaretlerPage() override;

    // The user choices of the signed-in user (see above).
    static Json kullaniciSecenekleri();

    // Asks the server for the shown tab's list with the filter and the search text.
    void yenile();
    QCoro::Task<void> filtreAc();
    QCoro::Task<void> yeniKayit();
    // The shown tab's records into the spreadsheet; true when it was handed over.
    QCoro::Task<bool> disaAktar();
    static std::vector<struct QwCell> disaAktarimSutunlari();

    ZiyaretFiltresi &filtre() { return m_filtre; }
    const Json &kullanicilar() const { return m_kullanicilar; }
    QevTabBar *sekmeler() const { return m_sekmeler; }
    ZiyaretListesi *liste(int sekme) const { return m_listeler.value(sekme); }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aranan() const { return m_aranan; }
    QToolButton *disaAktarButonu() const { return m_disaAktar; }
    QToolButton *ekleButonu() const { return m_ekle; }

private:
    ZiyaretFiltresi m_filtre = ZiyaretFiltresi::varsayilan();
    Json m_kullanicilar;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QevTabBar *m_sekmeler = nullptr;
    QList<ZiyaretListesi *> m_listeler;
    QToolButton *m_disaAktar = nullptr;
    QToolButton *m_ekle = nullptr;
};
