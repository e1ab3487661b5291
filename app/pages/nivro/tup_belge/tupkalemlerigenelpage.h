#pragma once
// The cylinder picker of a document: the document's not-added cylinders (kind 1), the
// cylinders at a customer (2) or those in a depot (3). The user ticks cards ("Tümünü
// Seç" takes the whole list, also what the owner filter hides) and confirms; the page
// closes with the ticked cards in the order they were ticked.
//
// A customer's cylinders can be ticked only with the right NIVRO →
// MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN (0 denies, anything else allows). The depot's
// right DEPOMDAKI_TUPLER_LISTEYE_EKLEYEBILSIN restricts nothing: its cylinders can always
// be ticked.
#include "classes/qevjson.h"
#include "models/m_tup_kimlik_karti.h"

#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QVBoxLayout;

class TupKalemleriGenelPage : public QWidget
{
    Q_OBJECT
public:
    // `hedef`: the customer (kind 2) or the depot number (kind 3) whose cards are listed;
    // `cariRef`: the document's customer, the owner the filter keeps.
    TupKalemleriGenelPage(int tur, qint64 hedef, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler, qint64 cariRef,
                          QWidget *parent = nullptr);
    ~TupKalemleriGenelPage() override;

    static QString getTitle(int tur);
    bool tumunuSecCheckbox() const;
    bool kutuVar() const; // the cards have check boxes
    // "(" + reason + ")" for kind 1, else empty.
    QString durum(const Json &kart) const;

    void sec(const Json &kart, bool secili);
    void tumunuSec(bool secili);
    void sahipFiltresi(bool acik);
    // Closes the page with the selection (a list of card maps).
    Json onayla();

    const std::vector<Json> &tumListe() const { return m_liste; }
    const std::vector<Json> &gorunenListe() const { return m_filtre ? m_sahipListesi : m_liste; }
    const std::vector<Json> &secim() const { return m_secim; }
    QCheckBox *tumunuSecKutusu() const { return m_tumu; }
    QCheckBox *sahipKutusu() const { return m_sahip; }

Q_SIGNALS:
    void kapandi(const Json &secim);

private:
    void init(qint64 hedef, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler);
    void ciz();
    bool secili(const Json &kart) const;

    int m_tur;
    qint64 m_cariRef;
    bool m_filtre = false;
    std::vector<Json> m_liste;
    std::vector<Json> m_sahipListesi;
    std::vector<Json> m_secim;
    QCheckBox *m_tumu = nullptr;
    QCheckBox *m_sahip = nullptr;
    QVBoxLayout *m_satirlar = nullptr;
    QLabel *m_toplam = nullptr;
};
