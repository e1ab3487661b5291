#pragma once
// The serial/lot picker ("SeriLotListePage"), always shown in a modal. The user says how
// much of each serial number or lot is to be used:
//   mode 1  the entries of one item (optionally of given variants) in the user's
//           warehouse, with a quantity on each row (the line add makes one line per row);
//   mode 2  the same entries in every warehouse, to look at only (no quantity fields);
//   mode 3  the hits of a scanned code given by the caller, with quantities; a search
//           asks the server again and replaces the rows.
// In the other modes a search filters the loaded rows by their code (case-sensitive).
//
// A quantity is at most the row's maximum (what entered less what went out). A tap on a
// serial row adds 1, or takes 1 away when that would pass the maximum; lot rows ignore
// taps. The check button closes with the rows whose quantity is above 0 (filtered-out
// rows included), in list order, as the server's maps with `KULLANILACAK_MIKTAR`; any
// other close gives nothing.
//
// The rows are painted as they come into view, so thousands of serial numbers cost no
// more than the rows on screen; the one quantity field being edited is a real field over
// its row.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QPainter;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwInputField;
class QwModelListesi;
class QwSearchBar;
class QwTextController;
class SeriLotSatirlari;

class SeriLotListePage : public QWidget
{
    Q_OBJECT
public:
    // `stok` the item row (LOGICALREF, TRACKTYPE, NAME; null in mode 3), `varyantIdleri`
    // the variant references to narrow to, `hitler` the rows of mode 3.
    SeriLotListePage(int mod, Json stok, Json varyantIdleri, Json hitler, QWidget *parent = nullptr);
    ~SeriLotListePage() override;

    // From {"mod", "stok", "varyantIdleri", "liste"}.
    static SeriLotListePage *argumanlardan(const Json &argumanlar);

    // ---- Operations --------------------------------------------------------------------
    // Loads the item's entries (modes other than 3) or filters them by the search text.
    QCoro::Task<void> seriLotListesiMetodUrunBazli(bool yukle);
    // Mode 3: asks the server for the search text and replaces the rows.
    QCoro::Task<void> seriLotListesiMetodAramaBazli();
    // The search field was submitted.
    void ara();
    // The field's text for a row: the rule of the quantity field.
    void miktarDegisti(int satir, const QString &metin);
    // A tap on a row (outside its field).
    void dokunuldu(int satir);
    // Opens the quantity field over a row; null in mode 2 or without such a row.
    QwInputField *miktarDuzenle(int satir);
    // The check button.
    void onayla();
    // New rows as the full and the shown list (a load or a search answered).
    void goster(std::shared_ptr<SeriLotSatirlari> satirlar);
    // Opens the item's serial/lot definitions.
    QCoro::Task<void> tanimlariAc();

    // ---- State and parts ---------------------------------------------------------------
    int mod() const { return m_mod; }
    // The full list.
    const SeriLotSatirlari &satirlar() const { return *m_satirlar; }
    // The shown rows: places in the full list.
    const std::vector<int> &gosterilen() const { return m_gosterilen; }
    // The texts of a shown row as painted: code, item name (mode 3), "SKT: ...",
    // "G: ...", "K: ...", and the field's text and "Max: ..." outside mode 2.
    QStringList satirMetinleri(int gosterilenSira) const;
    // Whether the code of a shown row is painted red (a quantity above 0).
    bool kirmizi(int gosterilenSira) const;
    QString baslik() const;
    QToolButton *listeButonu() const { return m_listeButonu; }
    QToolButton *onayButonu() const { return m_onay; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwModelListesi *liste() const { return m_liste; }

    // The quantity as a field holds it ("2", "0.5").
    static QString miktarMetni(double miktar);

Q_SIGNALS:
    // The page closed itself with its result.
    void kapandi(const Json &sonuc);
    // Rows came in (a load or a search answered, whatever it held).
    void yuklendi();

private:
    // Posts the request (with the loading overlay) and shows the rows of its answer.
    QCoro::Task<void> satirlariIste(QString yol, Json form);
    void satirCiz(QPainter &p, const QRect &alan, int gosterilenSira) const;
    int satirYuksekligi() const;
    QRect miktarKutusu(const QRect &alan) const;
    void yenile(int satir);

    int m_mod;
    Json m_stok;
    Json m_varyantIdleri;
    std::shared_ptr<SeriLotSatirlari> m_satirlar;
    std::vector<int> m_gosterilen;
    quint64 m_istek = 0;

    std::unique_ptr<QevDialogService> m_dialogs;
    std::shared_ptr<QevHttp> m_http;

    QLabel *m_baslik = nullptr;
    QToolButton *m_listeButonu = nullptr;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwModelListesi *m_liste = nullptr;
    QToolButton *m_onay = nullptr;
};
