#pragma once
// The category line above an item or warehouse list: on the left the path from "Tümü"
// (all) down to the chosen category, on the right one button for each child of it, all
// in one line that scrolls horizontally. Each choice loads the chosen category's
// children and path again and tells the owning screen which category was chosen and
// which items belong to it: the category and its `URUNLER` as integers, or nothing for
// "Tümü". The first loading, when the line is first shown, tells nothing.
#include "business/bllkategori.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

class QwKategori : public QWidget
{
    Q_OBJECT
public:
    using SecimGeriCagrisi = std::function<void(const Json &kategori, const std::optional<std::vector<qint64>> &urunler)>;

    explicit QwKategori(SecimGeriCagrisi secildi, QWidget *parent = nullptr);

    // The entry of all categories: {ID: -1, ADI: "Tümü"}.
    static Json tumu();

    const Json &secili() const { return m_secili; }
    // The path shown, "Tümü" first.
    const Rows &yol() const { return m_yol; }
    const Rows &altKategoriler() const { return m_altlar; }

    // A choice of the user (a path entry or a child).
    void kategoriSec(const Json &kategori);

    // The item references of a category: its `URUNLER` decoded; [] when missing.
    static std::vector<qint64> urunler(const Json &kategori);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void yukle();
    void ciz();

    SecimGeriCagrisi m_secildi;
    BllKategori m_bll;
    Json m_secili;
    Rows m_yol;
    Rows m_altlar;
    bool m_yuklendi = false;
    QScrollArea *m_satir = nullptr;
};
