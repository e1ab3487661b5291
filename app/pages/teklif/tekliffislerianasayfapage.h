#pragma once
// "Teklif fişleri": the user's quotes as five stage columns side by side, in a row that
// scrolls sideways: the quotes taken here and not yet sent, then the server's quotes by
// their approval stage. A server quote is moved to another stage, deleted, edited (as a
// new quote that replaces it) or converted into an order, invoice or dispatch note in
// the document editor; the send button uploads what waits on this computer.
//
// Editing or converting turns the quote's lines into working lines of its customer
// while the editor is open. A customer who already has working lines (a document left
// unfinished) is asked first, and "no" leaves everything as it is.
//
// The server's quotes stay in the row store the reply was read into (on the decoder's
// worker); each column is the places of its quotes in it. A card is made when it first
// comes in sight in its column, its texts read from the store then, and a quote becomes a
// map only when one of its buttons is used.
#include "classes/qevjson.h"
#include "classes/qevsatirgorunumu.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QwTembelListe;
class Sync;
class TeklifFisleriBack;

class TeklifFisleriAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TeklifFisleriAnasayfaPage(QWidget *parent = nullptr);
    ~TeklifFisleriAnasayfaPage() override;

    // Reads the server's quotes (status 1 and 2) and the pending local ones, then
    // redraws. A reply that comes after a later reload's is dropped.
    QCoro::Task<void> listeleriOlustur();
    // Edits (kind 4) or converts (1 order, 2 invoice, 3 dispatch note) the quote.
    QCoro::Task<void> teklifDuzenle(Json teklif, int belgeTuru);
    // Uploads every unsent document, collection, position and log entry, then reloads.
    QCoro::Task<void> gonder();

    const std::vector<Json> &bekleyenler() const { return *m_bekleyenler; }
    // The server's quotes of status 1 and of status 2, in the reply's order.
    const QevSatirGorunumu &durum1() const { return m_durum1; }
    const QevSatirGorunumu &durum2() const { return m_durum2; }
    // The column of a stage id (objectName "kolon<id>"), its summary labels "adet" and
    // "toplam" and its quote cards "teklifKarti" (labels "cari", "tarih", "tutar";
    // buttons "islemlerButonu", "duzenleButonu") made so far, top to bottom: those in
    // sight and those that have been (a column beside the view makes its cards in sight
    // when the window has been painted, or at once when they are asked for here).
    // `kartSayisi` is the number of its quotes.
    QWidget *kolon(qint64 asamaId) const;
    QList<QWidget *> kartlar(qint64 asamaId) const;
    qsizetype kartSayisi(qint64 asamaId) const;
    QToolButton *gonderButonu() const { return m_gonder; }
    TeklifFisleriBack *back() const { return m_back; }

    // The card's date: a quote's DATE_ as dd.MM.yyyy, 01.01.1970 when absent.
    static QString tarihMetni(const Json &tarih);

Q_SIGNALS:
    // After every reload has redrawn the board.
    void yuklendi();

private:
    struct Kolon
    {
        QWidget *kutu = nullptr;
        QLabel *adet = nullptr;
        QLabel *toplam = nullptr;
        QVBoxLayout *liste = nullptr;
        QPointer<QWidget> icerik;
    };
    QWidget *kolonKur(const Json &asama, Kolon &k);
    // A quote's card in the column's list; `teklif` gives a server quote as a map for its
    // buttons, a pending quote (none given) has no buttons.
    QWidget *kart(QWidget *liste, const QString &cari, const QString &tarih, double tutar, std::function<Json()> teklif);
    void ciz();
    QwTembelListe *kartListesi(qint64 asamaId) const;
    QCoro::Task<void> islemler(Json teklif);
    // After the editor stored the edited quote or the document it became: the old quote
    // leaves the ERP (kind 4), else the quote is marked converted.
    QCoro::Task<void> teklifiKapat(Json teklif, int belgeTuru);

    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<Sync> m_sync;
    TeklifFisleriBack *m_back = nullptr;
    std::shared_ptr<const std::vector<Json>> m_bekleyenler = std::make_shared<const std::vector<Json>>();
    QevSatirGorunumu m_durum1, m_durum2;
    std::array<Kolon, 5> m_kolonlar;
    QToolButton *m_gonder = nullptr;
    bool m_fiyatGor = true;
    quint64 m_yukleme = 0; // the reload whose reply is waited for
};
