#pragma once
// The item categories of the server as a tree ("Kategoriler"). Mode 1 manages them: each
// node opens its products, adds a category under it or edits it; mode 2 picks one ("Seç"
// closes the page with the row). The floating add makes a top-level category in both.
// The list is loaded at opening, at each submitted search and after each editor closes;
// the expansion is kept while the page is open. A node's line is made when the node is
// first seen (its parent opened).
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <set>
#include <unordered_map>
#include <vector>

class QevDialogService;
class QevHttp;
class QLabel;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QwTextController;

class KategorilerPage : public QWidget
{
    Q_OBJECT
public:
    explicit KategorilerPage(int mod, QWidget *parent = nullptr);
    ~KategorilerPage() override;

    // The rows under each parent ID, in list order: the key -1 holds the top level
    // (PARENT_ID missing or null; 0 is a parent ID like any other).
    using Cocuklar = std::unordered_map<qint64, std::vector<size_t>>;
    static Cocuklar cocuklariIndeksle(const std::vector<Json> &kategoriler);
    static constexpr qint64 ustSeviye = -1;
    // The number of entries of a row's URUNLER (a JSON list as text; missing: 0); none when
    // it is not a JSON list (`hata` gets the reason).
    static std::optional<int> urunSayisi(const Json &satir, QString *hata = nullptr);
    // The tree's items under `kok`, by the parents (children indexed once): each item holds
    // the row's ID, its place in the list and, as its accessible text, its name.
    static void agacKur(QStandardItem *kok, const std::vector<Json> &kategoriler);

    QCoro::Task<void> kategoriListesiMetod();
    // The editor in a modal for the row (or a new one, under `ust` when given); reloads after.
    QCoro::Task<void> kategoriEkleGuncelleSayfasi(Json kategori, Json ust);
    void urunleriAc(const Json &kategori);

    int mod() const { return m_mod; }
    const std::vector<Json> &kategoriler() const { return m_kategoriler; }
    QTreeView *agac() const { return m_agac; }
    QStandardItemModel *model() const { return m_model; }
    QLabel *hataEtiketi() const { return m_hata; }
    QwTextController *aramaMetni() const { return m_aramaMetni; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

private:
    void ciz();
    static void dugumleriEkle(QStandardItem *ust, qint64 ustId, const Cocuklar &cocuklar, const std::vector<Json> &kategoriler,
                              int derinlik);
    void satirlariCiz(const QModelIndex &ust);
    QWidget *dugumCiz(const Json &satir);

    int m_mod;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_kategoriler;
    std::set<qint64> m_acik; // the IDs of the expanded nodes
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QTreeView *m_agac = nullptr;
    QStandardItemModel *m_model = nullptr;
    QLabel *m_hata = nullptr;
};
