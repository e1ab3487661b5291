#pragma once
// The label printing of cylinder cards through the label-printer service beside the
// application (ws://<NIVRO_BARKOD_YAZICI_ADRESI>:3420/tupBarkod). The page asks the
// service for its label designs and printers ({"ISLEM":601}), lets the user choose a
// design, a quantity and a printer, and sends the print job ({"ISLEM":600, ID, TASARIM,
// MIKTAR, YAZICI, TUP_LISTESI}); each job the service accepts shows a notice.
//
// Arguments (page table "BarkodYazdirPage"): `kart` (one card map) and/or `kartlar` (a
// list of card maps). The channel outlives the page; opening the page drops the earlier
// connection and opens a new one.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QevWsKanal;
class QwDropdownButtonFormField;
class QwTextController;

class BarkodYazdirPage : public QWidget
{
    Q_OBJECT
public:
    BarkodYazdirPage(Json kart, Json kartlar, QWidget *parent = nullptr);
    ~BarkodYazdirPage() override;
    static QWidget *argumanlardan(const Json &a);

    void baglan();
    void yaziciTasarimlariGetir();
    void streamAc();
    void baslikAyarla();
    void barkodYazdir();
    // The print message with the current choices.
    Json yazdirmaMesaji() const;
    // A frame of the service.
    void mesajIsle(const QString &metin);
    // The quantity field's text: a whole number replaces the quantity.
    void miktarDegisti(const QString &metin);
    void setTasarim(const QString &fullPath);
    void setYazici(const QString &ad);

    const Json &tasarimlar() const { return m_tasarimlar; }
    const Json &yazicilar() const { return m_yazicilar; }
    QString secilenTasarim() const { return m_tasarim; }
    QString secilenYazici() const { return m_yazici; }
    int miktar() const { return m_miktar; }
    QString baslik() const { return m_baslik; }
    QLabel *bosMetin() const { return m_bos; }
    QWidget *form() const { return m_form; }
    QToolButton *yazdirButonu() const { return m_yazdir; }
    QToolButton *yenileButonu() const { return m_yenile; }

Q_SIGNALS:
    void guncellendi();

private:
    void ciz();

    Json m_kart;
    Json m_kartlar;
    Json m_tasarimlar = Json::array();
    Json m_yazicilar = Json::array();
    QString m_tasarim;
    QString m_yazici;
    int m_miktar = 1;
    QString m_baslik;
    QPointer<QevWsKanal> m_dinlenen;
    QLabel *m_baslikEtiketi = nullptr;
    QLabel *m_bos = nullptr;
    QWidget *m_form = nullptr;
    QwDropdownButtonFormField *m_tasarimAlani = nullptr;
    QwDropdownButtonFormField *m_yaziciAlani = nullptr;
    QwTextController *m_miktarMetni = nullptr;
    QToolButton *m_yazdir = nullptr;
    QToolButton *m_yenile = nullptr;
};
