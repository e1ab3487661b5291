#pragma once
// One dynamic page, as a report grid of the rows the server returns for it (table mode)
// or as the page the server renders, in the embedded web view (web mode).
//
// Opened with a page record (a home-menu entry, a stored `M_DYN_PAGE` row or a row of the
// server's page list) and a parameter text. The page id is the record's `PAGE_ID` when it
// holds a value, else its `ID`; `PAGE_NAME` is the title.
//
// At opening the mode is chosen once: table mode when this device holds no `M_DYN_PAGE`
// row of that id, or its `SISTEM_SAYFASI` is 1; web mode otherwise. Table mode asks
// "/DinamikSonKullanici/GetBaseTableWithDynamicQuery" for the table with the page id
// alone; a reply that fails, or whose data is not a map of lists, shows the page in web
// mode instead, without a message.
//
// The grid has one text column per `PROPERTIES` entry (header and field `Name`), in the
// reply's order, over the `ITEMS` rows; a cell shows its value by the column's
// `TypeName` (see `hucreMetni`), always as plain text.
//
// The web address is the service address + "/Orvanta/Dyn?sayfa_id=<id>&z=<access
// number>&client_id=<signed-in user, -1 for none>&parametre=<parameter>", outside "/api"
// and sent without the REST token. The access number is the deployment value
// `DINAMIK_SAYFA_ERISIM_NUMARASI`; the parameter is percent-encoded, so it stays one
// value whatever it holds. Scripts run; sound and video wait for a click of the user; the
// page gets no callbacks of the application.
#include "classes/qevjson.h"
#include "ui/advancedtable/qwcell.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class IslemSonucu;
class QevSatirDeposu;
class QLabel;
class QVBoxLayout;
class QevHttp;
class QwAdvancedTable;
class QwWebGorunum;

class DinamikSayfaPage : public QWidget
{
    Q_OBJECT
public:
    // The deployment key of the access number sent with every web address.
    static constexpr const char *erisimNumarasiAnahtari = "DINAMIK_SAYFA_ERISIM_NUMARASI";

    DinamikSayfaPage(Json sayfa, QString parametre, QWidget *parent = nullptr);
    ~DinamikSayfaPage() override;

    // From {"sayfa": the page record, "kayitRef": the parameter} (the customer list names
    // the parameter "kaynak"); a number stands as its text. Null without a page record.
    static DinamikSayfaPage *argumanlardan(const Json &argumanlar);

    // `PAGE_ID` when it holds a value, else `ID`; -1 when neither is a whole number.
    static qint64 sayfaKimligi(const Json &sayfa);

    // The initial load, started once by the constructor.
    QCoro::Task<void> init();
    // The mode choice over the local `M_DYN_PAGE`: true for table mode.
    bool ozelRaporKontrol() const;

    // The grid's rows and columns out of a table reply; none when the call failed (a
    // code other than 1), its data is neither null nor a map whose values are all lists,
    // or a list does not read (cut short, broken, an `ITEMS` element that is no map).
    // The rows go from the reply's bytes straight into a row store: run it on a worker
    // for a large reply. `okunanSatirlar`: the rows of `ITEMS` when they were read while
    // the reply was decoded (`QevSatirDeposu::dolum`), every other value then checked by
    // the decoder.
    struct TabloVerisi
    {
        std::shared_ptr<const QevSatirDeposu> satirlar;
        QwCellList sutunlar;
    };
    static std::optional<TabloVerisi> tabloVerisi(IslemSonucu &&sonuc,
                                                  std::shared_ptr<const QevSatirDeposu> okunanSatirlar = nullptr);
    // A new grid over the data: no report name, empty texts around its PDF export.
    static QwAdvancedTable *tabloKur(const TabloVerisi &veri);
    // The text of a cell by its column's `TypeName` (exact case):
    //   "datetime"           the date as "dd.MM.yyyy" (an empty value is 01.01.1970);
    //   "float", "decimal"   the amount by `Ortak::formatMoney` (an empty value is 0);
    //   any other            the value's text ("" for an empty value).
    // A date or number that does not read shows its text as it came.
    static QString hucreMetni(const QString &typeName, const Json &deger);

    // The web address of the page; none when no service address is stored or the
    // deployment has no access number (`eksik` then receives what to show instead).
    static std::optional<QUrl> webAdresi(qint64 sayfaId, const QString &parametre, QString *eksik = nullptr);

    // ---- state, for the tests ------------------------------------------------------
    qint64 sayfaId() const { return m_sayfaId; }
    const QString &parametre() const { return m_parametre; }
    bool yukleniyor() const { return m_yukleniyor; }
    bool tabloModu() const { return m_tabloModu; }
    QLabel *baslik() const { return m_baslik; }
    // The grid in table mode, the web view in web mode (null otherwise).
    QwAdvancedTable *tablo() const;
    QwWebGorunum *webGorunum() const;
    // What the body shows in place of the page: the progress indicator while loading, or
    // the note of a web mode that cannot open.
    QWidget *govde() const { return m_icerik.data(); }

private:
    void govdeKoy(QWidget *yeni);
    void ciz();

    Json m_sayfa;
    QString m_parametre;
    qint64 m_sayfaId = -1;
    bool m_yukleniyor = false;
    bool m_tabloModu = false;
    std::optional<TabloVerisi> m_veri;
    std::unique_ptr<QevHttp> m_http;
    QLabel *m_baslik = nullptr;
    QVBoxLayout *m_alan = nullptr;
    QPointer<QWidget> m_icerik;
};
