#pragma once
// The frame the report screens share: the title bar with the report's title (and, when
// the report has filters, a filter button at its end), an optional search bar that asks
// again on the enter key, the filters in a panel at the end side titled "Filtreler" whose
// check mark closes it and asks again, and the body under them. Changing a filter alone
// sends nothing.
//
// Requests are not serialised, but a reply overtaken by a newer request of the same
// screen is dropped: `yeniIstek()` numbers a request, `guncel(no)` says whether its reply
// still counts.
#include "classes/qevjson.h"
#include "raporlarback.h"
#include "ui/qwsearchbar.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwDropdownButtonFormField;
class QwSelectBox;
class QwTextController;
class QwYanPanel;

struct RaporCercevesiSecenekleri
{
    QString baslik;
    bool arama = false;
    // The search bar's magnifier asks too.
    bool aramaDugmesi = false;
    // At the search bar's end: a component, or icon items whose id goes to `onAramaIkonu`.
    QWidget *aramaSonu = nullptr;
    QList<QwSearchIconItem> aramaIkonlari;
    std::function<void(const QString &)> onAramaIkonu;
    // The search card's bottom margin (none: the bar's own).
    std::optional<double> aramaAltBoslugu;
    // A second line under the title, in small print (`altBaslikEtiketi`).
    bool altBaslik = false;
    bool filtre = false;
    QString filtreBasligi = QStringLiteral("Filtreler");
    // The search text on the enter key; the check mark of the filters.
    std::function<void(const QString &)> onArama;
    std::function<void()> onFiltreOnay;
    // In place of `onFiltreOnay`: the check mark waits for it and closes the filters only
    // when it answers true.
    std::function<QCoro::Task<bool>()> onFiltreOnayBekle;
};

class RaporCercevesi : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = RaporCercevesiSecenekleri;
    explicit RaporCercevesi(const Secenekler &s, QWidget *parent = nullptr);
    ~RaporCercevesi() override;

    // The column under the title bar (the search bar first, when there is one).
    QVBoxLayout *govde() const { return m_govde; }
    // The column of the filter panel (null without filters).
    QVBoxLayout *filtreIcerigi() const;

    QLabel *baslikEtiketi() const { return m_baslik; }
    QLabel *altBaslikEtiketi() const { return m_altBaslik; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QToolButton *filtreOnayButonu() const { return m_filtreOnay; }
    QwYanPanel *filtrePaneli() const { return m_panel; }

    quint64 yeniIstek() { return ++m_istek; }
    bool guncel(quint64 no) const { return no == m_istek; }

    // A report's road: the request (sent already: `gonderim`), then `hazirla` over the
    // reply on a worker (it may replace the rows and put its figures into `ekler`), then
    // the reply for the screen. None when the screen is gone or a newer request overtook
    // this one; a failed reply comes back with `tamam` false, after the generic failure
    // alert when `hataUyarisi`.
    using Hazirlik = std::function<void(RaporCevabi &)>;
    QCoro::Task<std::optional<RaporCevabi>> raporIste(QCoro::Task<RaporCevabi> gonderim, Hazirlik hazirla = {},
                                                      bool hataUyarisi = true);
    // Requests sent and not answered yet.
    int bekleyen() const { return m_bekleyen; }

    // The salesman box of the reports (title `satis_elemanlari`, a person icon, the users'
    // SLSMAN_REF and CLIENT_NAME): a new one, or `kutu` drawn again with these values.
    static QwSelectBox *satisElemaniKutusu(QwSelectBox *kutu, const Json &liste, const Json &secili,
                                           std::function<void(const Json &)> secildi);

    // The salesmen of the salesman fields: {LOGICALREF -1, DEFINITION_ "Seçiniz"} first, then
    // the local salesman rows with their names deciphered.
    static Json satisElemaniListesi();
    // The drop-down "Satış elemanı" with a person icon over such a list (LOGICALREF,
    // DEFINITION_), showing `secili`: a new one, or `alan` drawn again. A choice gives the
    // LOGICALREF read as a number (-1 when it does not read).
    static QwDropdownButtonFormField *satisElemaniAlani(QwDropdownButtonFormField *alan, const Json &liste, qint64 secili,
                                                        std::function<void(qint64)> secildi);

    // The generic failure alert, once per failed request.
    static QCoro::Task<void> hataGoster();

protected:
    // Makes the fields of the filter panel on the next turn of the event loop. The panel is
    // closed when a screen opens: the screen is shown and its request sent first, and the
    // window is not held for fields nobody sees yet.
    void filtreleriSonraKur(std::function<void()> kur);

private:
    QLabel *m_baslik = nullptr;
    QLabel *m_altBaslik = nullptr;
    QVBoxLayout *m_govde = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwTextController *m_aramaMetni = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QToolButton *m_filtreOnay = nullptr;
    QwYanPanel *m_panel = nullptr;
    quint64 m_istek = 0;
    int m_bekleyen = 0;
};
