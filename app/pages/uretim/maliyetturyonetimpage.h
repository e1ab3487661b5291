#pragma once
// The cost type of each item ("Malzeme Maliyet Seçimi"): the items of the local item view
// with the cost basis the server holds for each (1 last purchase, 2 defined price, 3
// average cost, 4 cost to be run), four boxes per line; a tap (with the recipe right)
// sets the line's type and sends it at once. The units of an item with a stored row share
// that one row, so a choice on one shows on all.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <unordered_map>
#include <vector>

class QevDialogService;
class QevHttp;
class QwAdvancedTable;
class QwTextController;

class MaliyetTurYonetimPage : public QWidget
{
    Q_OBJECT
public:
    explicit MaliyetTurYonetimPage(QWidget *parent = nullptr);
    ~MaliyetTurYonetimPage() override;

    // The cost types, in the order of the boxes: {ID, ADI}.
    static const Json &maliyetTurleri();
    // The display row of an item: the first stored row of its ITEMREF (found through
    // `dizin`, ITEMREF → place in `kayitli`) with KODU and ADI written in, else a new row
    // {ID 0, ITEMREF, KODU, ADI, COSTTYPE 1}. `yer` gets the stored row's place (-1: new).
    static Json maliyetTuruGetir(const Json &stok, std::vector<Json> &kayitli,
                                 const std::unordered_map<qint64, size_t> &dizin, int *yer = nullptr);
    // ITEMREF → the place of its first stored row.
    static std::unordered_map<qint64, size_t> dizinKur(const std::vector<Json> &kayitli);

    // The local items of the search text, then the stored types from the server.
    QCoro::Task<void> stoklariGetir();
    QCoro::Task<void> maliyetTurleriniGetir();
    // A tap on the box of cost type `tur` of the line at `sira`.
    QCoro::Task<void> maliyetTuruSec(int sira, int tur);

    const std::vector<Json> &satirlar() const { return *m_satirlar; }
    const std::vector<Json> &kayitli() const { return m_kayitli; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

private:
    void ciz();
    // Writes the type into the line (and the lines sharing its stored row); the line.
    Json turuYaz(int sira, const Json &tur);
    QWidget *secimCiz(const Json &satir);

    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_stoklar;
    std::vector<Json> m_kayitli;
    std::shared_ptr<std::vector<Json>> m_satirlar = std::make_shared<std::vector<Json>>();
    std::vector<int> m_yerler; // each line's stored row, -1 for a row of its own
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
