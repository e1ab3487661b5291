#pragma once
// The pictures of one record kept on the server (an item, kind 1, or a customer, kind 2):
// a row with the add-from-file and camera buttons, the title "resimler" and a grid of two
// columns with one card per picture, in the server's order. Each card shows the picture
// (tap: the one-image dialog at width 500), its default marker at the top left — filled
// with a white check for the default picture ("v.jpg" in any case), which does nothing,
// outlined with a blue check for any other, which makes it the default — and the delete
// button at the top right, which asks first.
//
// The list is loaded when the panel is made and again after every upload, default change
// and deletion (the camera page left without pictures too); the picture cache is emptied
// before each load. Without the edit flag the panel only shows and makes defaults: no
// add, camera or delete buttons.
#include "classes/qevjson.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

class QVBoxLayout;

struct ResimPaneliAyari
{
    int tur = 1;                 // picture kind: 1 item, 2 customer
    Json kaynakRef;              // the owner's LOGICALREF (integer or its text)
    bool duzenlenebilir = true;  // add, camera and delete offered
    QString silmeSorusu;         // the question before a deletion (translated text)
};

class ResimPaneli : public QWidget
{
    Q_OBJECT
public:
    explicit ResimPaneli(ResimPaneliAyari ayar, QWidget *parent = nullptr);

    const QStringList &resimler() const { return m_resimler; }
    // The drawn content (the buttons' row, the title and the grid).
    QWidget *icerik() const { return m_icerik; }
    qint64 kaynak() const;

    // Runs after every load, once the names are there.
    void setYuklendi(std::function<void()> f) { m_yuklendi = std::move(f); }

    QCoro::Task<void> resimleriGetir();
    QCoro::Task<void> varsayilanResimYap(QString ad);
    QCoro::Task<void> dosyadanEkle();
    QCoro::Task<void> kameradanEkle();
    QCoro::Task<void> resimSil(QString ad);

private:
    void ciz();
    QWidget *kart(const QString &ad);

    ResimPaneliAyari m_ayar;
    QStringList m_resimler;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    std::function<void()> m_yuklendi;
};
