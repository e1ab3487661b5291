#pragma once
// One matching of an integration code to an own item: the code and the item are edited
// and the whole record goes back to the server (POST /NivroFirmaEntegrasyon/EslestirmeEkle).
// Given a list row, the record is loaded first (FirmaEslestirmeGetirID); a record that
// could not be loaded is not saved, so a failed load never adds a second matching.
//
// Page table "TarloYonetimPage", argument `satir` (a list row, or none for a new record).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QevHttp;
class QwTextController;

class TarloYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit TarloYonetimPage(Json satir, QWidget *parent = nullptr);
    ~TarloYonetimPage() override;
    static QWidget *argumanlardan(const Json &a);

    static Json varsayilanKayit();

    QCoro::Task<void> bilgileriDoldur();
    QCoro::Task<void> urunSecmeSayfasi();
    QCoro::Task<void> tarloYonetimMetod();

    const Json &kayit() const { return m_kayit; }
    const Json &urun() const { return m_urun; }
    QString baslik() const;
    QwTextController *kodMetni() const { return m_kod; }
    QLabel *urunAdi() const { return m_urunAdi; }
    QLabel *urunKodu() const { return m_urunKodu; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

Q_SIGNALS:
    void yuklendi();
    void kapandi(const Json &sonuc);

private:
    void urunCiz();

    std::shared_ptr<QevHttp> m_http;
    Json m_satir;
    Json m_kayit;
    Json m_urun;
    bool m_yuklenemedi = false;
    bool m_kaydediliyor = false;
    QwTextController *m_kod = nullptr;
    QLabel *m_urunAdi = nullptr;
    QLabel *m_urunKodu = nullptr;
    QToolButton *m_kaydet = nullptr;
};
