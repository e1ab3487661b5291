#pragma once
// A recipe in the editor: its header (code, name, authorisation code, the ten user-variable
// labels) and its lines (what goes in and comes out of production, with quantities, scrap
// and costs). A new recipe for a product gets a generated code and name and, half a second
// after opening, the product as its main line. The check saves to the ERP and closes with
// the server's answer; in manual mode it saves nothing and hands the edited lines back to
// the production run.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QwInputField;
class QwSlidableListView;
class UretimBack;

struct UretimReceteYonetimArgs
{
    Json recete;                                // a recipe record {BOMASTER, LINES, …}, or null
    Json urun;                                  // the product of a new recipe (when no recipe), or null
    Json kopyalanacakSatirlar = Json::array();  // lines of another recipe to start from
    bool manuel = false;                        // from the production-run form: hand the lines back
    double carpan = 1.0;                        // every line's quantity is multiplied by it

    static UretimReceteYonetimArgs argumanlardan(const Json &a);
};

class UretimReceteYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimReceteYonetimPage(UretimReceteYonetimArgs args, QWidget *parent = nullptr);
    ~UretimReceteYonetimPage() override;

    static constexpr int anaSatirGecikmesiMs = 500;

    const Json &baslik() const { return m_baslik; }
    const std::vector<Json> &satirlar() const { return m_satirlar; }
    // {master_json, detaylar_json}: the header and the lines as they stand.
    Json calismaHaritasi() const;

    // Adds lines: the given product alone (a new recipe's main line) or the items picked in
    // the item list; a configurable item adds one line per chosen variant.
    QCoro::Task<void> detayEkle(Json urun = Json());
    // The check of the title bar.
    QCoro::Task<void> kaydet();
    // The line's detail window; what it hands back takes the line's place.
    QCoro::Task<void> satirAc(int sira);
    void satirSil(int sira);
    QCoro::Task<void> kullaniciDegiskenleriModal();
    // The cost lookups of the lines present when the editor opened (one request at a time).
    QCoro::Task<void> receteDetayMaliyetleriHesapla();

    // The line's unit cost by the price basis of the production settings; 0 when unset.
    static double maliyetFiyatGetir(const Json &satir);
    // The new recipe's name and code for a product ("REC-[name]", "REC-[code half]-xxxx").
    static QString yeniReceteAdi(const QString &urunAdi);
    static QString yeniReceteKodu(const QString &urunKodu, const QString &guid);

    QwSlidableListView *satir(int i) const;
    QwInputField *kodAlani() const { return m_kod; }
    QwInputField *adAlani() const { return m_ad; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    bool maliyetlerHesaplandi() const { return m_maliyetlerHesaplandi; }

Q_SIGNALS:
    void satirlarDegisti();
    void maliyetlerBitti();

private:
    void ciz();
    QWidget *satirCiz(const Json &satir, int i);
    int siraBul(quint64 kimlik) const;
    void satirKoy(Json satir);

    UretimReceteYonetimArgs m_args;
    std::unique_ptr<UretimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_baslik = Json::object();
    std::vector<Json> m_satirlar;
    std::vector<quint64> m_kimlikler; // one per line, so a lookup finds its line after removals
    quint64 m_sonKimlik = 0;
    bool m_kaydediliyor = false;
    bool m_maliyetlerHesaplandi = false;
    QwInputField *m_kod = nullptr;
    QwInputField *m_ad = nullptr;
    QToolButton *m_kaydet = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
