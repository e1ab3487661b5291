#pragma once
// The special-code picker ("Belge Kod Tanımları"): the ERP special codes (list 7 of the
// constants, sorted by DEFINITION_) that fit the caller's document or record kind, one
// line each: "n -) ", the code in bold and under it "Açıklama : " with its description.
// A tap closes the modal with the code text; closed any other way it yields nothing.
//
// The list is read when the picker opens and again each time the search text is
// submitted (Enter): only codes whose SPECODE contains the text, characters and case as
// typed, are kept; typing alone changes nothing. "Lütfen Bekleyin.." stands in while the
// constants are read.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <qcorotask.h>

class QVBoxLayout;
class QwSearchBar;
class QwTextController;

// What a caller asks of the codes. A SPETYP filter of 0 or more asks for codes whose
// column (SPETYP1 for the first, and so on) has that value, -1 gives no filter; a code
// passes the sub-type filters when none of them is 0 or more, or when one of those that
// are equals its column. A code-type filter of 0 or more asks for codes of that
// CODETYPE (1 special code, 2 authorisation code, 10 price-list group code).
struct BelgeKodFiltresi
{
    int modulNo = 0; // the caller's kind, made a special-code type by getSpecodeType
    int yon = -1;    // 2 purchase; anything else sales or none
    std::array<int, 5> spetyp{-1, -1, -1, -1, -1};
    int kodTuru = -1;

    // The callers' sets.
    // Document editor, the header's special code: the document kind (1 order, 2 invoice,
    // 3 dispatch note, 4 quote) and direction, SPETYP1 0.
    static BelgeKodFiltresi belgeBasligi(int belgeTuru, int yon);
    // Bulk line edit, the price-list group code: 7, -1, SPETYP1 0, code type 10.
    static BelgeKodFiltresi topluGrupKodu();
    // Customer list filter, special code n (1 to 5): 6, -1, SPETYPn 1.
    static BelgeKodFiltresi cariFiltreOzelKodu(int n);
    // Customer list filter, authorisation code: 6, -1, SPETYP1 0, code type 2.
    static BelgeKodFiltresi cariFiltreYetkiKodu();
    // Customer add and edit form: 26, -1, code type 2 (authorisation) or 1 (special).
    static BelgeKodFiltresi cariKarti(int kodTuru);
    // Collection entry and the point-of-sale payment: 44, -1, code type 2 or 1.
    static BelgeKodFiltresi tahsilat(int kodTuru);
    // Item add and update (n 1) and the item list filter (n 1 to 5): 5, 2, SPETYPn 1.
    static BelgeKodFiltresi stokOzelKodu(int n);
    // Item list filter, authorisation code: 5, 2, SPETYP1 0, code type 2.
    static BelgeKodFiltresi stokFiltreYetkiKodu();
    // Stock report filter: 5, 2.
    static BelgeKodFiltresi stokRaporu();
    // Warehouse transfer and other material slips: 5, -1.
    static BelgeKodFiltresi malzemeFisi();
};

class BelgeKodTanimlariPage : public QWidget
{
    Q_OBJECT
public:
    explicit BelgeKodTanimlariPage(const BelgeKodFiltresi &filtre, QWidget *parent = nullptr);
    ~BelgeKodTanimlariPage() override;

    // Shows the picker in a modal over the context's page: the chosen SPECODE (empty when
    // the code has none), or none when it was closed without a choice.
    static QCoro::Task<std::optional<QString>> sec(QObject *context, BelgeKodFiltresi filtre);

    // The ERP special-code type of a caller's kind: 0 or less itself; 1 → 15, 2 → 23,
    // 3 → 19, 4 → 4, 5 → 2, 6 → 26, 7 → 2, 8 and above itself; with direction 2 one
    // less (0 or less still itself).
    static int getSpecodeType(int modulNo, int yon);
    // The codes of the list that pass the filter and the search text, in list order.
    static Json filtrele(const Json &kodlar, const BelgeKodFiltresi &filtre, const QString &aranan);

    // Reads the constants and fills the list anew with the present search text.
    QCoro::Task<void> sabitleriGetir();

    const BelgeKodFiltresi &filtre() const { return m_filtre; }
    // The codes shown.
    const Json &kodlar() const { return m_kodlar; }
    bool yukleniyor() const { return m_yukleniyor; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    // The line of the i-th code shown (null when there is none).
    QWidget *satir(int i) const;

private:
    void listeyiCiz();
    void sec(int i);

    BelgeKodFiltresi m_filtre;
    Json m_kodlar = Json::array();
    bool m_yukleniyor = true; // the first read waits for the modal
    int m_okuma = 0; // the newest read; an older one that ends later is dropped
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
