#pragma once
// The ERP's summary of one item's quantities and amounts, pushed as a page titled with the
// item's name: reserved, ordered, shipped, produced, consumed, bought, sold, counted,
// warehouse in and out, remaining stock, average cost and the last movement date.
//
// It asks once (POST /Malzeme/MalzemeDurum {malzemeID}); until a reply with code 1 and a
// non-empty list has come the page reads "Veri bekleniyor" (so it does on any failure).
// Then 22 tiles, each with its label and the value as money (0 when the key is missing),
// the last movement date as the text the server sent.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <qcorotask.h>

class QVBoxLayout;

class MalzemeDurumPage : public QWidget
{
    Q_OBJECT
public:
    explicit MalzemeDurumPage(Json stok, QWidget *parent = nullptr);

    // From {"stok": the item row}.
    static MalzemeDurumPage *argumanlardan(const Json &argumanlar);

    struct Kutucuk
    {
        const char *etiket;
        const char *anahtar;
    };
    // The tiles in their order; the last movement date is the only one not shown as money.
    static const std::array<Kutucuk, 22> &kutucuklar();
    static constexpr const char *sonHareketAnahtari = "LASTTRDATE";

    QCoro::Task<void> malzemeDurumRaporuMetod();
    const std::optional<Json> &durum() const { return m_durum; }
    // The value text of a tile for the status record.
    static QString deger(const Json &durum, const char *anahtar);

private:
    void ciz();

    Json m_stok;
    std::optional<Json> m_durum;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
