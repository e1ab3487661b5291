#pragma once
// The movement-order check of the last-status control report: which movement types may
// follow a movement of a type, and which cards of the server's list have a last movement
// that may not follow the one before it. No state; safe to run on a worker.
#include "classes/qevjson.h"
#include "classes/qevsatirdeposu.h"

#include <memory>
#include <optional>
#include <vector>

class KontrolRaporlariBack
{
public:
    // The movement types that may follow one of type `tip`: the first entry's `id` of each
    // module list of its SONRAKI_ASAMA_JSON (DT, MU, DLM, BKM), and the inspection (102)
    // after the types that an inspection may follow. Empty when the type is not among the
    // types or its text decodes to null. None when the type's data cannot be read (no
    // text, not JSON, an empty module list, an id that is no integer).
    static std::optional<std::vector<qint64>> izinliSonrakiler(qint64 tip, const std::vector<Json> &hareketTurleri);
    // The same, a failure read as no successor at all.
    static std::vector<qint64> oncekiOlmasiGerekenHareketIDList(qint64 tip, const std::vector<Json> &hareketTurleri);

    // The reader of the server's cards for the call (POST
    // /TupKimlikKarti/SonHareketleriIleTupKimlikKarti): the cards go into a row store inside
    // the decode's own pass, on its worker; an element that is no card's map is logged and
    // left out. `depo()` is none when the reply holds no list.
    static QevSatirDeposu::Dolum kartOkuyucu();
    // The cards of the server's list whose later movement (of the two in SON_2_HAREKET_JSON,
    // ordered by ID) is not an allowed successor of the earlier one, in the list's order,
    // each as its map with SON_HAREKETLER (the two movements ordered by ID). A card that
    // cannot be checked is logged and left out. Any thread.
    static std::vector<Json> sonDurumKontrol(const QevSatirDeposu &kartlar, const std::vector<Json> &hareketTurleri);

    // The report's reading of the call: the same check as `sonDurumKontrol`, made on each
    // card as the decode reaches it (on the decoding worker), so only the listed cards are
    // kept and no second pass nor worker is needed. Give `okuyucu` to the call; once it
    // answered, `listelenenler()` are the listed cards, none when the reply held no list of
    // cards or was refused.
    //
    //   auto okuma = KontrolRaporlariBack::sonDurumOkuyucu(turler);
    //   secenekler.listeOkuyucu = okuma.okuyucu;
    //   co_await http->httpPost(yol, alanlar, secenekler);
    //   std::shared_ptr<std::vector<Json>> kartlar = okuma.listelenenler();
    struct SonDurumOkumasi
    {
        std::shared_ptr<QevHttpYuku::ListeOkuyucu> okuyucu;
        std::shared_ptr<std::vector<Json>> sonuc;
        std::shared_ptr<std::vector<Json>> listelenenler() const;
    };
    static SonDurumOkumasi sonDurumOkuyucu(std::vector<Json> hareketTurleri);
};
