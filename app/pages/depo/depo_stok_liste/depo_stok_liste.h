#pragma once
// The stock of one warehouse ("DepoListePage" of the route "/DepoStoklariPage"): every
// item's stock there as the server reports it, for a category of the category bar; the
// search text narrows the answer by name (lower case) and is never sent. The warehouse
// starts as the user's own (0 without one) and is changed among the warehouses he may
// use; the rows shown go to a spreadsheet; users allowed to transfer between warehouses
// find the way into the transfer here. A warehouse holds tens of thousands of items: the
// reply goes into a row store while it is decoded, the narrowing runs on a worker, and the
// rows are painted as they come into view.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QPainter;
class QToolButton;
class QevDialogService;
class QevHttp;
class QevSatirDeposu;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

namespace depo_stok_liste {

class DepoListePage : public QWidget
{
    Q_OBJECT
public:
    explicit DepoListePage(QWidget *parent = nullptr);
    ~DepoListePage() override;

    QCoro::Task<void> stokAra();
    QCoro::Task<void> barkodOkut();
    QCoro::Task<bool> exceleAktar();
    QCoro::Task<void> depoSec();
    void kategoriSec(const Json &kategori);
    void transferAc();

    // The places of the rows whose NAME in lower case holds the text ("" keeps all).
    static std::vector<int> suz(const QevSatirDeposu &satirlar, const QString &metin);
    // Whether the user may open the warehouse transfer.
    static bool transferYetkisi();

    qint64 depoNo() const { return m_depoNo; }
    const Json &kategori() const { return m_kategori; }
    // The rows shown: their places in the answer's store.
    const std::vector<int> &gosterilen() const { return m_gosterilen; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *transferButonu() const { return m_transfer; }
    QToolButton *depoButonu() const { return m_depoButonu; }
    QToolButton *listeButonu() const { return m_listeButonu; }
    QwModelListesi *liste() const { return m_liste; }
    // The three texts of a shown row: name, code, quantity and unit.
    QStringList satirMetinleri(int i) const;

Q_SIGNALS:
    void yuklendi();

private:
    void satirCiz(QPainter &p, const QRect &alan, int i) const;
    void goster(std::shared_ptr<const QevSatirDeposu> depo, std::vector<int> yerler);

    qint64 m_depoNo = 0;
    Json m_kategori;
    std::shared_ptr<const QevSatirDeposu> m_depo;
    std::vector<int> m_gosterilen;
    quint64 m_istek = 0;

    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QWidget *m_kayanArama = nullptr;
    QToolButton *m_transfer = nullptr;
    QToolButton *m_depoButonu = nullptr;
    QToolButton *m_listeButonu = nullptr;
    QwModelListesi *m_liste = nullptr;
};

} // namespace depo_stok_liste
