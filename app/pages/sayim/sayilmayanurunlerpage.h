#pragma once
// The uncounted items ("SayilmayanUrunlerPage"): what the server's report of uncounted
// items returns for a period and a warehouse, one expandable entry per item (its stock
// and counted quantity summed over the warehouses) with one line per warehouse. "Say" on
// a line opens the counting screen for that item and warehouse; the history icon opens
// the ungrouped count list.
//
// A report can hold a hundred thousand rows: the entries are made as they scroll into
// view, and each entry's lines when it is first opened.
//
// Opened by the route "/SayilmayanUrunlerPage" (no arguments).
#include "classes/qevjson.h"
#include "sayimback.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QevHttp;
class QwAcilirSatir;
class QwSearchBar;
class QwTextController;

class SayilmayanUrunlerPage : public QWidget
{
    Q_OBJECT
public:
    explicit SayilmayanUrunlerPage(QWidget *parent = nullptr);
    ~SayilmayanUrunlerPage() override;

    // POST "/Raporlar/SayilmayanUrunlerListesi" with the filter and the search text; a
    // reply with a list replaces the entries, any other leaves them.
    QCoro::Task<void> sayilmayanUrunleriGetir();
    // Every stored warehouse (at most the row limit), for the filter.
    void depolariGetir();
    // The filter dialog; its check icon runs the report.
    QCoro::Task<void> filtre();
    // The counting screen for a report row's item and warehouse.
    QCoro::Task<void> sayimIslemi(Json satir);

    // The report's rows as the entries (grouped by CODE).
    void sonuclariGoster(std::vector<Json> satirlar);

    // The filter: tarih1 and tarih2 (as the server takes dates), depoNr, tersIslem.
    const Json &filtreHaritasi() const { return m_filtre; }
    Json &filtreHaritasi() { return m_filtre; }
    const Json &depolar() const { return m_depolar; }
    const std::vector<SayimBack::SayilmayanGrup> &gruplar() const;
    // The entries made so far and the entry of a group (made up to it when needed).
    int yapilanGirdi() const { return int(m_girdiler.size()); }
    QwAcilirSatir *girdi(int i);

    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *gecmisButonu() const { return m_gecmisButonu; }
    QScrollArea *liste() const { return m_liste; }

    static QString sayimSayfasi() { return QStringLiteral("SayimPage"); }
    static QString grupsuzListeSayfasi() { return QStringLiteral("SayimListesiGrupsuzPage"); }

Q_SIGNALS:
    void yuklendi();

private:
    struct Rapor;
    void yenidenCiz();
    void dahaFazlaYap();
    QwAcilirSatir *girdiYap(int i);
    QWidget *satirlarYap(int i);

    std::shared_ptr<QevHttp> m_http;
    Json m_filtre;
    Json m_depolar = Json::array();
    std::shared_ptr<Rapor> m_rapor;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_gecmisButonu = nullptr;
    QScrollArea *m_liste = nullptr;
    QWidget *m_icerik = nullptr;
    QVBoxLayout *m_duzen = nullptr;
    std::vector<QwAcilirSatir *> m_girdiler;
};
