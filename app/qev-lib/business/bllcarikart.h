#pragma once
// The customers of `M_CLCARD`. Its filtered read is the repository's: with no filter it
// answers at most the row limit (`LIST_AMOUNT`), in the table's natural order.
#include "artimliindirme.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "models/islemsonucu.h"
#include "models/m_clcard.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QObject;
class QevHttp;
class QevDialogService;
class QevSatirDeposu;

// A customer's account statement: the totals per currency and the statement's rows in a
// row store (one column per field, no map per row). The customer analysis holds it and
// hands the same statement to the statement screen, the summary and the collections
// list; only the statement screen writes into its rows (the columns `BAKIYE` and
// `DOVIZLI_BAKIYE`, during its own rebuilds).
struct CariExtre
{
    CariExtre();
    // {ID, DovizAdi, DovizKisaltma, DovizSimge, Alacak, Borc, AlacakYpb, BorcYpb,
    // ToplamBakiye, BorcAlacakBilgi} per currency, and the grand total after them when
    // there are several.
    Json Toplamlar;
    // The rows; never null (no rows: an empty store).
    std::shared_ptr<QevSatirDeposu> ExtreListesi;

    // A statement given as its map {"Toplamlar", "ExtreListesi"} (a route's argument),
    // taken as it stands; an entry of the list that is no map is left out.
    static CariExtre haritadan(const Json &extre);
};

class BllCariKart : public BaseRepository
{
public:
    BllCariKart();
    ~BllCariKart() override;
    BllCariKart(BllCariKart &&) noexcept;
    BllCariKart &operator=(BllCariKart &&) noexcept;

    // ---- Customer card services ----------------------------------------------------

    // The keystroke search of the customer lists. With the system setting
    // `SIFRELEME_KULLAN` on: the cards of the customer search index
    // (`SifreliMusteriDizini`) whose title, folded to Turkish lower case, holds the folded
    // text, in table order up to the row limit, read whole and deciphered (the extra
    // condition does not apply; nothing before the index is made). Otherwise the stored cards whose folded title, code,
    // second title or second special code hold the text, followed by the extra
    // condition and the row limit.
    //
    // `kosulEki` is condition text that the caller builds only from fixed column names,
    // operators and sort clauses (" and ACTIVE = ? order by DEFINITION_"); every value
    // goes into `kosulDegerleri`, bound to its "?" marks in order. The typed text is
    // always bound. A read that fails gives an empty list.
    Rows cariAra(const QString &aranan, const std::string &kosulEki = {}, const DbParams &kosulDegerleri = {}) const;
    // The condition of the table search without the extra condition, and its four
    // bound patterns.
    static std::string cariAraKosulu();
    static DbParams cariAraDegerleri(const QString &aranan);
    // A text of three characters or more is answered from the customers' trigram index:
    // its condition goes before the search's, with the index's query text (empty when
    // the text has no such run or the index is not there) bound first.
    static std::string cariAraDizinKosulu();
    static std::string cariAraEslesmesi(const QString &aranan);
    // A text of one or two characters is answered from the index's vocabulary: `adaylar`
    // gives the keys of the cards having a piece that begins with the text (folded, and as
    // typed), with its bound range ends; none when the text is of another length, holds
    // LIKE's wildcards, or the index is not there. The search reads the candidates (at
    // most `kisaAdaySiniri`, each once) and checks their cards; with more of them it walks
    // the table as without the index, for at most `kisaAdimSiniri` steps of the database
    // engine, and then checks every candidate. The same cards, in the same order.
    struct KisaDizin
    {
        std::string adaylar;
        DbParams degerler;
    };
    static std::optional<KisaDizin> cariAraKisaDizin(const QString &aranan);
    static int kisaAdaySiniri();
    static void setKisaAdaySiniri(int aday);
    static int kisaAdimSiniri();
    static void setKisaAdimSiniri(int adim);

    // The customer's account statement: the totals and the server's rows, normalised,
    // read into the row store as the reply is decoded. A failed call or a reply without
    // a whole list of maps (not JSON, cut short, an entry that is no map) gives both
    // empty.
    QCoro::Task<CariExtre> cariExtre(qint64 logicalRef);
    // The statement of the server's rows (the work of `cariExtre` after the call): a
    // missing or 0 `TRCURR` becomes the local currency, `DEBIT_CURSTR` and
    // `CREDIT_CURSTR` are written for every row, and the totals are made per currency.
    static CariExtre depodanExtre(const QevSatirDeposu &satirlar);
    // The same from a list of maps; an entry that is no map is left out.
    static CariExtre extreHesapla(const Json &satirlar);

    // The e-invoice taxpayer check of the card's tax identifier, with the loading
    // overlay: the card as the service's answer changes it, unchanged when the service
    // gives no usable answer. Its request ({"IdentifierList": [identifier]}) and what an
    // answer does to the card.
    QCoro::Task<M_CLCARD> mukellefKontrol(M_CLCARD kart);
    static Json mukellefIstegi(const M_CLCARD &kart);
    static M_CLCARD mukellefCevabiniUygula(M_CLCARD kart, const Json &cevap);

    // Saves the card on the server (with the loading overlay) and then, whatever the
    // answer, downloads the changed customers with the overlay on the context, so the
    // saved card (with the reference the ERP gave it) is in the local table. Answers the
    // save's reply unchanged.
    QCoro::Task<IslemSonucu> cariEkleGuncelleOnline(M_CLCARD kart, QObject *context, bool kullaniciSecimli = false);
    // The card as it is saved on the server: country set to Türkiye; with
    // `kullaniciSecimli` the card keeps its own `ACTIVE`, otherwise a new card takes the
    // system setting `MUSTERI_AKTIFLIK_KAYIT`.
    static M_CLCARD kayitIcinHazirla(M_CLCARD kart, bool kullaniciSecimli);

    // The next free customer code after the last one the server used with the prefix;
    // the empty text when the server gives none.
    QCoro::Task<QString> cariSonEklenenKodGetir(QString kodOnEki, int kartTipi);

    // The default customer of a sale: the user's `ON_TANIMLI_CARI_ID` when above 0, else
    // the system setting `PESIN_SATIS_CARISI` (-1 when neither is set).
    qint64 onTanimliCariId() const;
    // The stored card of that reference; nothing when it is not stored.
    std::optional<M_CLCARD> onTanimliCariGetir() const;
    // The stored card with the reference; a new, empty card when none (or unreadable).
    M_CLCARD cariKartGetirID(qint64 logicalRef) const;

    // The customer picker: the customer list page in its selection mode (1) in a modal
    // page; the chosen customer's row, or nothing when the page was closed.
    QCoro::Task<std::optional<Json>> cariSecModal(QObject *context);
    // The screen layer gives how the customer list page is made for a mode.
    using MusteriListeSayfasiKurucu = std::function<QObject *(int mod)>;
    static void setMusteriListeSayfasiKurucu(MusteriListeSayfasiKurucu kurucu);

    // The risk report rows of the customer (the reply's data, whatever its code).
    QCoro::Task<Json> cariRiskBilgisi(qint64 logicalRef);

    // ---- Incremental download ------------------------------------------------------

    // The changed and not yet acknowledged customer cards into `M_CLCARD`
    // (POST /Musteri/Cariler with `specode_2` empty), then the acknowledgement
    // (POST /Musteri/CariJvrOperations: `jvr_add_clcards`, `jvr_update_clcards`); see
    // artimliindirme.h. An error only when the reply lacks its lists or the database
    // fails.
    QCoro::Task<DbStatus> cariKartSunucudanGetir(ArtimliIndirmeSecenekleri secenekler = {});
    static ArtimliIndirmeIstegi cariKartIstegi();

private:
    DbResult<Rows> kisaAra(const KisaDizin &kisa, const std::string &kosulEki, const DbParams &params) const;

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
    Ortak m_ortak;
};
