#pragma once
// The serial/lot counting screen ("SeriLotSayimPage"): stock is counted by serial and lot
// numbers in one of the user's warehouses. A typed or scanned code is matched against the
// ERP's serial/lot definitions; its count record is added to the server's count, or the
// record counted before is updated; a code the ERP does not know is counted as a
// temporary record of the type and item the user gives. The screen lists every counted
// record the server returns (real ones in black, temporary ones in red) and removes one on
// request. All data lives on the server; the screen keeps only the list it last received.
//
// The list is painted row by row as it scrolls into view, so a count of thousands of
// records reloads after every add without building a widget per record.
//
// Opened by the route "/seriLotSayimPage" (no arguments).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QevDialogService;
class QevHttp;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

class SeriLotSayimPage : public QWidget
{
    Q_OBJECT
public:
    explicit SeriLotSayimPage(QWidget *parent = nullptr);
    ~SeriLotSayimPage() override;

    // ---- Operations --------------------------------------------------------------------
    // The warehouse choice of the start, then the counted list; without a warehouse the
    // screen says why and closes.
    QCoro::Task<void> depoSec();
    QCoro::Task<void> depoYoksaKapat(QString mesaj);
    // Loads the counted list; a reply without a list leaves the one shown.
    QCoro::Task<void> seriNoSayimListesiMetod();
    // Looks up the search field's text.
    QCoro::Task<void> seriLotAra();
    // Counts a known serial/lot definition ({CODE, SLTYPE, ITEMREF}).
    QCoro::Task<void> listeyeEkle(Json tanim);
    // Sends one count record, then loads the counted list again (whatever the reply).
    QCoro::Task<void> seriLotEkle(Json kayit);
    // Removes the counted record at this place, after asking.
    QCoro::Task<void> listedenKaldir(int satir);
    QCoro::Task<void> barkodOkut();

    // The counted records as the screen shows them (the work of a reload on the window's
    // thread: the list becomes the content, its rows are painted when seen).
    void listeyiGoster(Json liste);
    // Opens the quantity field of a lot row; nothing for a serial row.
    QLineEdit *miktarDuzenle(int satir);

    // ---- State and parts ---------------------------------------------------------------
    const Json &secilenDepo() const { return m_depo; }
    const std::vector<Json> &sayilanlar() const { return m_sayilanlar; }
    bool kapandi() const { return m_kapandi; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QLabel *depoEtiketi() const { return m_depoEtiketi; }
    QToolButton *kameraButonu() const { return m_kamera; }
    QwModelListesi *liste() const { return m_liste; }

    // The texts of one row, as painted: code, item, warehouse, "Gerçek" / "Temp".
    QStringList satirMetinleri(int satir) const;

    // Pages of the page table the screen opens.
    static QString tanimSayfasi() { return QStringLiteral("SeriLotTanimlamalariPage"); }
    static QString stokListeSayfasi() { return QStringLiteral("StokListePage"); }

Q_SIGNALS:
    // A load of the counted list has answered (with a list or not).
    void yuklendi();

private:
    // The counted records of one code; nullopt (after the failure notice) when the server
    // could not be asked.
    QCoro::Task<std::optional<Json>> sayilanKayitlar(QString kod, QString slTip);
    QCoro::Task<void> tanimsizKod(QString kod);
    void depoCiz();
    void satirCiz(QPainter &p, const QRect &alan, int satir) const;
    void dokunuldu(int satir, const QPoint &nokta);

    Json m_depo;
    std::vector<Json> m_sayilanlar;
    bool m_kapandi = false;

    std::unique_ptr<QevDialogService> m_dialogs;
    // Shared with the requests under way, which may outlive the screen.
    std::shared_ptr<QevHttp> m_http;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QWidget *m_depoKutusu = nullptr;
    QLabel *m_depoEtiketi = nullptr;
    QToolButton *m_kamera = nullptr;
    QwModelListesi *m_liste = nullptr;
};
