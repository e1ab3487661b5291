#pragma once
// One gas-cylinder identity card ("Tüp Kimlik Kartı Detay"): its identity and technical
// data (a tapped value goes to the clipboard) and its life cycle from the server, one
// table per serial number. A movement row opens its inspection values (type 102) or its
// filling's gas analysis (type 12). The title bar edits the card and, with the right,
// deletes it on the server.
//
// Page table "TupKimlikKartiDetayPage", arguments `tkk` (the card map) and `tab` (the tab
// shown first, 0 "Genel Bilgiler").
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QCheckBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QwTable;
class TupYasamDongusuRaporlarBack;

class TupKimlikKartiDetayPage : public QWidget
{
    Q_OBJECT
public:
    TupKimlikKartiDetayPage(Json tkk, int sekme, QWidget *parent = nullptr);
    ~TupKimlikKartiDetayPage() override;
    static QWidget *argumanlardan(const Json &a);

    // (label, value) of the first tab, in order; rows of three are given one by one.
    static std::vector<std::pair<QString, QString>> genelBilgiler(const Json &kart);

    QCoro::Task<void> tupHareketleriGetir();
    // The movement groups of the life cycle shown, a table per group.
    void hareketleriGoster(Json gruplar);
    void setSeriBazli(bool acik);
    QCoro::Task<void> hareketAc(Json satir);
    QCoro::Task<void> tupSilMetod();
    QCoro::Task<void> duzenle();
    // Copies an entry's value to the clipboard.
    void kopyala(const QString &deger);

    const Json &kart() const { return m_kart; }
    bool seriBazli() const { return m_seriBazli; }
    QTabWidget *sekmeler() const { return m_sekmeler; }
    QToolButton *silButonu() const { return m_sil; }
    QToolButton *duzenleButonu() const { return m_duzenle; }
    QCheckBox *seriBazliKutusu() const;
    QList<QwTable *> tablolar() const;

    // The client of the delete, one for the process.
    static class QevHttp &silmeIstemcisi();

Q_SIGNALS:
    void hareketlerYuklendi();

private:
    void genelCiz();
    // A table per group, the groups' movements moved into the tables.
    void hareketlerCiz(Json gruplar);

    std::unique_ptr<TupYasamDongusuRaporlarBack> m_rapor;
    Json m_kart;
    bool m_seriBazli = true;
    bool m_siliniyor = false;
    QTabWidget *m_sekmeler = nullptr;
    QWidget *m_genel = nullptr;
    QWidget *m_hareketler = nullptr;
    QToolButton *m_sil = nullptr;
    QToolButton *m_duzenle = nullptr;
};

// The gas analysis of one filling of a cylinder (a movement row of type 12).
class TkkDolumIzlenebilirlikPage : public QWidget
{
    Q_OBJECT
public:
    explicit TkkDolumIzlenebilirlikPage(Json satir, QWidget *parent = nullptr);
    QCoro::Task<void> dolumIzlenebilirlikRaporu();
    const Json &analiz() const { return m_analiz; }
    // The texts of the entries (title, subtitle), in order.
    std::vector<std::pair<QString, QString>> girisler() const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    std::shared_ptr<class QevHttp> m_http;
    Json m_satir;
    Json m_analiz = Json::object();
    QWidget *m_govde = nullptr;
};

// The inspection values of one movement row of type 102.
class TupKimlikKartiMuayeneDetay : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiMuayeneDetay(Json satir, QWidget *parent = nullptr);
    ~TupKimlikKartiMuayeneDetay() override;
    QCoro::Task<void> muayeneDetayGetir();
    static QString deger(const Json &m, const char *alan);
    const Json &degerler() const { return m_degerler; }
    const Json &perakendeSatirlari() const { return m_perakende; }
    std::vector<std::pair<QString, QString>> girisler() const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    std::unique_ptr<class TupKimlikKartiBack> m_back;
    Json m_satir;
    Json m_degerler;
    Json m_perakende = Json::array();
    QWidget *m_govde = nullptr;
};
