#pragma once
// The gas types: the local items of special code GAZ (their main-unit rows) with the
// quantity issued and remaining (page table "GazCinsleriPage", argument `deger`: 0 the
// list of the route "/GazListesiPage", 1 the gas picker of the filling ramps, which closes
// with the chosen gas entry). In the list a tap opens the gas's dangerous-goods (ADR) data,
// `AdrYonetimPage`, loaded from and saved to the server.
#include "classes/qevjson.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"

#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QVBoxLayout;
class QwInputField;
class QwSearchBar;
class QwTextController;

class GazCinsleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit GazCinsleriPage(int mod, QWidget *parent = nullptr);
    ~GazCinsleriPage() override;
    static QWidget *argumanlardan(const Json &a);

    // The filter of the list, as the item picker's filters are shaped (only OZEL_KOD counts).
    static Json filtre();
    // The gas entries of the text (grouped by item).
    void stokAra(const QString &aranan = QString());
    // A tap on an entry: the picker closes with it, the list opens its ADR data.
    QCoro::Task<void> sec(int sira);

    int mod() const { return m_mod; }
    const Json &girdiler() const { return m_girdiler; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

private:
    void ciz();

    int m_mod;
    Json m_filtre;
    Json m_girdiler = Json::array();
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
};

class AdrYonetimPage : public QWidget
{
    Q_OBJECT
public:
    // `stok`: the first unit row of the gas entry.
    explicit AdrYonetimPage(Json stok, QWidget *parent = nullptr);
    ~AdrYonetimPage() override;
    static QWidget *argumanlardan(const Json &a);

    struct Alan
    {
        const char *etiket;
        const char *anahtar;
    };
    static const std::vector<Alan> &alanlar();

    QCoro::Task<void> gazAdrBilgileriGetir();
    QCoro::Task<void> kaydet();
    const Json &adr() const { return m_adr; }
    QwInputField *alan(const char *anahtar) const;

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    Json m_stok;
    Json m_adr = Json::object();
    TupKimlikKartiBack m_back;
    QVBoxLayout *m_alanlar = nullptr;
    std::vector<std::pair<std::string, QwInputField *>> m_girdiler;
    bool m_kaydediliyor = false;
};
