#pragma once
// The rights of one user: the page rights (a tree of the server's pages with the four
// flags of each, switched per page or for all pages at once) and the operation-rights
// tree in five inner tabs (document, item, customer, cylinder rights and the numbering
// templates). The check mark saves both (once per opening; resetting this device when the
// signed-in user edited himself); the shield copies another user's page or operation
// rights onto this one. Save is offered only once the record, the page list and the tree
// are loaded, copy once the record is.
#include "classes/qevjson.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <string>
#include <unordered_map>
#include <vector>

class PersonelBack;
class QevDialogService;
class QevTabBar;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class YetkiIslemSayfasi;

class PersonelYetkiPage : public QWidget
{
    Q_OBJECT
public:
    // One control of the operation-rights tab.
    enum class Tur { Secim, Metin, Oran, Sayi, Telefon, CokluListe, CokluMetin, Kasa, Cari };
    struct Alan
    {
        const char *sekme;  // inner tab title
        const char *baslik; // section header (a translation key or a text)
        const char *bolum;  // "KULLANICI_OZELLIK", or a section under YETKI_ROOT
        const char *anahtar;
        Tur tur;
        const char *etiket;          // a translation key when `ceviri`, else the text itself
        bool ceviri = true;
        const char *ek = "";         // appended to the label
        const char *ekAnahtar = nullptr; // a translation key appended after `ek`, then ")"
        const char *liste = nullptr; // the lookup list, or one of the screen's own lists
        std::optional<qint64> haric = std::nullopt; // a row ID not offered
        std::optional<qint64> enAz = std::nullopt;  // only rows whose ID is at least this

        QString etiketMetni() const;
    };
    // Every edited key, in the order of the controls.
    static const std::vector<Alan> &alanlar();
    // The 28 document kinds of the numbering templates: code -> name, in order.
    static const std::vector<std::pair<const char *, const char *>> &belgeTurleri();

    PersonelYetkiPage(qint64 kullaniciId, Json kasalar, QWidget *parent = nullptr);
    ~PersonelYetkiPage() override;
    static PersonelYetkiPage *argumanlardan(const Json &a);

    const Json &kayit() const { return m_kayit; }
    const std::vector<Json> &sayfalar() const { return m_sayfalar; }
    const std::optional<Json> &agac() const { return m_agac; }
    Json &agacDuzenle() { return *m_agac; }
    const Json &kasaSecimleri() const { return m_kasaSecimleri; }
    bool kaydedilebilir() const;
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QToolButton *kopyalaButonu() const { return m_kopyala; }
    QevTabBar *ustSekmeler() const { return m_sekmeler; }
    YetkiIslemSayfasi *islemSayfasi() const { return m_islem; }
    QWidget *sayfaAgaci() const { return m_agacKutusu; }
    // Loads finished so far (the record and pages, the tree, the default customer).
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

    void sayfaTumunuGuncelle(const char *bayrak, bool deger);
    // The first page row of the id (null when none).
    Json *sayfa(const Json &pageId);
    QCoro::Task<void> personelYetkiGuncelle();
    QCoro::Task<void> yetkiKopyala();

Q_SIGNALS:
    void yuklendi();

private:
    QCoro::Task<void> personelAyarla();
    void ozellikAyarla();
    void onTanimliCariGetir();
    QCoro::Task<void> odemePlaniGetir();
    void ciz();
    void sayfaYetkileriCiz();
    void kapat();

    qint64 m_kullaniciId;
    Json m_kasalar;
    std::unique_ptr<PersonelBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_kayit = Json::object();
    bool m_kayitGeldi = false;
    bool m_sayfalarGeldi = false;
    std::vector<Json> m_sayfalar;
    // The place of each page id's first row in m_sayfalar (the id's JSON text).
    std::unordered_map<std::string, size_t> m_sayfaSirasi;
    std::optional<Json> m_agac;
    Json m_basliklar;
    Json m_kasaSecimleri = Json::array();
    Json m_depolar = Json::array();
    Json m_bankaHesaplari = Json::array();
    Json m_odemePlanlari = Json::array();
    Json m_onTanimliCari = Json{{"LOGICALREF", -1}};
    bool m_kaydediliyor = false;
    bool m_kaydedildi = false;
    // The rates and counts typed as no number of their rule, by key, with the reason.
    std::map<std::string, QString> m_girisHatalari;
    int m_yuklemeSayisi = 0;
    QLabel *m_baslik = nullptr;
    QToolButton *m_kaydet = nullptr;
    QToolButton *m_kopyala = nullptr;
    QStackedWidget *m_govde = nullptr;
    QevTabBar *m_sekmeler = nullptr;
    YetkiIslemSayfasi *m_islem = nullptr;
    QWidget *m_sayfaSekmesi = nullptr;
    QVBoxLayout *m_agacYeri = nullptr;
    QPointer<QWidget> m_agacKutusu;
    QWidget *m_basliklarKutusu = nullptr;

    friend class YetkiIslemSayfasi;
};

// The operation-rights tab: five inner tabs; the controls of a section in rows of three
// when the tab is wider than 800, else one a row.
class YetkiIslemSayfasi : public QWidget
{
    Q_OBJECT
public:
    explicit YetkiIslemSayfasi(PersonelYetkiPage *ekran, QWidget *parent = nullptr);
    QevTabBar *sekmeler() const { return m_sekmeler; }
    // The control of a key (its object name is the key).
    QWidget *kontrol(const char *anahtar) const;
    // The sections' control rows: for each section, the number of controls on each row.
    std::vector<std::vector<int>> satirlar() const;
    // Draws every control again from the tree.
    void yenile();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Bolum;
    QWidget *kontrolKur(const PersonelYetkiPage::Alan &a);
    void kontrolYenile(const PersonelYetkiPage::Alan &a);
    void yerlestir(bool zorla = false);
    Json &deger(const PersonelYetkiPage::Alan &a);
    Json satirlarOf(const PersonelYetkiPage::Alan &a) const;
    friend class PersonelYetkiPage;

    PersonelYetkiPage *m_ekran;
    QevTabBar *m_sekmeler = nullptr;
    std::vector<std::shared_ptr<Bolum>> m_bolumler;
    bool m_genis = false;
    bool m_yerlesti = false;
};
