/*
 * Turns the customer list's filters into a parameterised SQL condition, builds the action entries
 * that the user's rights and the registered pages permit, and takes a chosen action through its
 * checks to a page. `cariClick` shows the menu, a tapped entry runs `secenekCalistir`, and pages
 * open through `sayfaAc`. These flows are coroutines: several hold `shared_from_this` so the
 * object survives the waits, and watch the asking screen with a `QPointer`. The object must
 * therefore already be owned by a `shared_ptr` when they are called.
 */
#include "musterilisteback.h"


#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_clcard.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

const char *const kTurkceKatlama[][2] = {{"İ", "i"}, {"Ö", "ö"}, {"Ç", "ç"}, {"I", "ı"}, {"Ğ", "ğ"}, {"Ü", "ü"}, {"Ş", "ş"}};

// The column with its Turkish capitals folded to lower case, in the order of
// `Ortak::trLowerCase`.
std::string katlanmisKolon(const std::string &kolon)
{
    // Each pass wraps the expression built so far, so the first pair ends up innermost: `CITY`
    // becomes `replace(CITY,'İ','i')`, then `replace(replace(CITY,'İ','i'),'Ö','ö')`. The name
    // goes into the SQL as text, so it must be a column name fixed in the code, not user input.
    std::string s = kolon;
    for (const auto &k : kTurkceKatlama)
        s = std::string("replace(") + s + ",'" + k[0] + "','" + k[1] + "')";
    return s;
}

// The comparison of an "ESITLIK_TURLERI" entry; none for an unknown id or an operator
// outside the fixed set.
std::optional<std::string> esitlikOperatoru(qint64 id)
{
    const Json &liste = QevAlan::deger(Static::staticListe(), "ESITLIK_TURLERI");
    if (!liste.is_array())
        return std::nullopt;
    for (const Json &e : liste) {
        // An entry without a readable ID gives an empty optional, which differs from every id and
        // is passed over.
        if (QevAlan::tamSayiMetinDahil(e, "ID") != id)
            continue;
        const std::string op = QevAlan::metin(e, "OPERATOR").value_or("");
        // An operator cannot be bound as a parameter and is pasted into the SQL text, so it has to
        // equal one of these five exactly. An entry holding `<>` would yield no operator, and the
        // caller then leaves the balance filter out.
        for (const char *izinli : {">", ">=", "<", "<=", "="})
            if (op == izinli)
                return op;
        return std::nullopt;
    }
    return std::nullopt;
}

// A missing right counts as not granted, because an empty optional does not equal 1.0.
bool hakBir(const Json &haklar, const char *anahtar) { return QevAlan::ondalikMetinDahil(haklar, anahtar) == 1.0; }

// `buttonID` is what `secenekCalistir` later dispatches on: a number for documents and dynamic
// pages, a `btn...` name for the other actions.
Json giris(const char *id, const char *etiket, const QString &metin, const char *renk, const char *ikon)
{
    return Json{{"buttonID", id}, {"label", etiket}, {"text", toStd(metin)}, {"color", renk}, {"icon", ikon}};
}

constexpr const char *kTuruncu = "#FF9800";
constexpr const char *kYesil = "#4CAF50";
constexpr const char *kKirmizi = "#F44336";
constexpr const char *kMavi = "#2196F3";

// A function rather than a constant like the colours above, because the application colour is read
// from `Static` at the time of the call.
std::string anaRenk() { return toStd(QColor::fromRgba(Static::renkGetir().value).name()); }

} // namespace

MusteriListeBack::MusteriListeBack() : m_dialogs(QevDialogService::olustur()) {}

MusteriListeBack::~MusteriListeBack() = default;

// ---- search -------------------------------------------------------------------------------

std::pair<std::string, DbParams> MusteriListeBack::aramaKosulu(const MusteriAramaKosulu &k)
{
    // Each filter appends its fragment and its value together, so the placeholders and `degerler`
    // stay in the same order; adding one without the other would shift the later values. Every
    // fragment starts with " and", so the text has to follow an existing condition. With no filter
    // set, both results are empty.
    std::string kosul;
    DbParams degerler;
    if (k.bakiye && *k.bakiye > 0 && k.operatorId != 0) {
        if (const auto op = esitlikOperatoru(k.operatorId)) {
            kosul += " and (ifnull(DEBIT,0) - ifnull(CREDIT,0)) " + *op + " ?";
            // The amount is cut to a whole number: a filter of 1500.75 binds 1500, so with `>` a
            // balance of 1500.50 is still found.
            degerler.push_back(qint64(std::trunc(*k.bakiye)));
        }
    }
    // A status of 2 or more adds no condition, so customers of any status are returned.
    if (k.statu && *k.statu < 2) {
        kosul += " and ACTIVE = ?";
        degerler.push_back(*k.statu);
    }
    // The column names are literals from this table and only the values are bound. These codes are
    // compared as whole values, unlike the city and town below, which match on any part.
    const std::pair<const char *, const QString *> kodlar[] = {{"SPECODE", &k.ozelKod},   {"CYPHCODE", &k.yetkiKod},
                                                               {"SPECODE2", &k.ozelKod2}, {"SPECODE3", &k.ozelKod3},
                                                               {"SPECODE4", &k.ozelKod4}, {"SPECODE5", &k.ozelKod5}};
    for (const auto &[kolon, deger] : kodlar)
        if (!deger->isEmpty()) {
            kosul += std::string(" and ") + kolon + " = ?";
            degerler.push_back(toStd(*deger));
        }
    if (k.kartTipi && *k.kartTipi > 0) {
        kosul += " and CARDTYPE = ?";
        degerler.push_back(*k.kartTipi);
    }
    const std::pair<const char *, const QString *> yerler[] = {{"CITY", &k.sehir}, {"TOWN", &k.ilce}};
    for (const auto &[kolon, deger] : yerler)
        if (!deger->isEmpty()) {
            kosul += " and " + katlanmisKolon(kolon) + " like ?";
            // Both sides are folded the same way: a search for "İZMİR" binds "%izmir%" and is
            // compared with the folded column.
            degerler.push_back(toStd(QStringLiteral("%") + Ortak::trLowerCase(*deger) + QStringLiteral("%")));
        }
    return {kosul, degerler};
}

Rows MusteriListeBack::musteriAra(const QString &aranan, const MusteriAramaKosulu &kosul) const
{
    const auto [ek, degerler] = aramaKosulu(kosul);
    return m_cariKart.cariAra(aranan, ek, degerler);
}

// ---- entries ------------------------------------------------------------------------------

bool MusteriListeBack::sayfaVar(const QString &sinif) { return QwSayfaTablosu::kurucular().count(sinif) > 0; }

// The ids are document types as well as button ids: `secenekCalistir` passes 1 to 4 on as
// `belgeTuru`, so they must not be renumbered to follow the display order. An offer needs the
// order right too; a user with `Siparis` alone gets just entry 1.
Json MusteriListeBack::endActionListAyarla() const
{
    const Json &haklar = Yetki::ekleGuncelleYetkiAyarlari();
    const std::string ana = anaRenk();
    Json liste = Json::array();
    if (hakBir(haklar, "Siparis") && hakBir(haklar, "Teklif"))
        liste.push_back(giris("4", "Tek.", Static::getLangData("teklif"), kTuruncu, "description"));
    if (hakBir(haklar, "Siparis"))
        liste.push_back(giris("1", "Sip.", Static::getLangData("siparis"), ana.c_str(), "description"));
    if (hakBir(haklar, "Irsaliye"))
        liste.push_back(giris("3", "İrs.", Static::getLangData("irsaliye"), kYesil, "description"));
    if (hakBir(haklar, "Fatura"))
        liste.push_back(giris("2", "Fat.", Static::getLangData("fatura"), kKirmizi, "description"));
    return liste;
}

Json MusteriListeBack::startActionListAyarla() const
{
    const Json &haklar = Yetki::ekleGuncelleYetkiAyarlari();
    const Json tahsilat = Yetki::tahsilatOdemeYetkiGetir();
    // Collection and payment open the same page, so one lookup serves both entries. Entries for
    // unregistered pages are left out because `sayfaAc` could only answer them with an error.
    const bool tahsilatSayfasi = sayfaVar(QStringLiteral("MusteriTahsilatOdemePage"));
    Json liste = Json::array();
    if (hakBir(haklar, "MusteriRaporlar") && sayfaVar(QStringLiteral("MusteriAnaRaporlarPage")))
        liste.push_back(giris("btnRapor", "Rap.", Static::getLangData("AnaRaporlarPage"), kYesil, "pie_chart"));
    if (tahsilatSayfasi && QevAlan::bayrak(tahsilat, "tahsilat").value_or(false))
        liste.push_back(giris("btnTahsilat", "Tah.", Static::getLangData("tahsilat"), anaRenk().c_str(), "money"));
    if (tahsilatSayfasi && QevAlan::bayrak(tahsilat, "odeme").value_or(false))
        liste.push_back(giris("btnOdeme", "Öde.", Static::getLangData("odeme"), kKirmizi, "money"));
    return liste;
}

Json MusteriListeBack::menuListesi() const
{
    Json liste = endActionListAyarla();
    for (Json &g : startActionListAyarla())
        liste.push_back(std::move(g));
    liste.push_back(giris("btnKonumaGit", "Konum", QStringLiteral("Konuma git"), kYesil, "map"));
    if (sayfaVar(QStringLiteral("MusteriDetayPage")))
        liste.push_back(giris("btnCrmKayitlari", "Crm", QStringLiteral("Crm Kayıtları"), kYesil, "phone"));
    if (sayfaVar(QStringLiteral("DinamikSayfaPage"))) {
        RepositoryGetAllArgs a;
        a.entity = Json{{"PARENT_ID", kDinamikSayfa}};
        a.takeDahil = false;
        const auto sayfalar = m_dinamikSayfa.getAll(a);
        // A failed read is only logged, and the menu still opens with the entries gathered so far.
        if (!sayfalar)
            qWarning().noquote() << "Dinamik sayfalar okunamadı:" << sayfalar.error();
        else
            for (const Json &s : *sayfalar) {
                // All dynamic pages share one `buttonID`, so the page's own id travels in
                // `dynPageID`. `secenekCalistir` reads the page record by it, and
                // `simpleDialogOptions` uses it to tell the rows' object names apart.
                Json g = giris("3145", "", QevAlan::duzMetin(s, "PAGE_NAME"), kMavi, "pages");
                g["dynPageID"] = QevAlan::deger(s, "ID");
                liste.push_back(std::move(g));
            }
    }
    return liste;
}

// ---- pages ------------------------------------------------------------------------------

QCoro::Task<std::optional<Json>> MusteriListeBack::sayfaAc(QObject *context, QString sinif, Json argumanlar)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, argumanlar);
    // A page that cannot be built ends in the general error message and an empty result, which
    // callers can treat as "nothing was opened".
    if (!sayfa) {
        qWarning().noquote() << "Sayfa yapılmamış:" << sinif;
        const auto dialogs = QevDialogService::olustur();
        co_await dialogs->islemdeHataOlustu();
        co_return std::nullopt;
    }
    co_return co_await Ortak::navPush(context, sayfa);
}

// Passing the row through `M_CLCARD` gives the opened page a map in the record's own shape. A row
// that cannot be parsed is handed on unchanged, so the page still opens.
Json MusteriListeBack::kartHaritasi(const Json &cari)
{
    const RecordRead<M_CLCARD> kart = M_CLCARD::fromJson(cari);
    if (!kart) {
        qWarning().noquote() << "Cari kartı okunamadı:" << kart.error();
        return cari;
    }
    return kart->toJson();
}

// Looks the customer up again by `LOGICALREF`, because the list's row may be older than the stored
// card. If the read fails or finds nothing, the caller's row is returned and the entry goes on
// with it; `tupBelgesiPage` stops in the same situation.
Json MusteriListeBack::tazeSatir(const Json &cari) const
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", QevAlan::deger(cari, "LOGICALREF")}};
    a.take = 1;
    const auto rows = m_cariKart.getAll(a);
    // The repository gives the stored card deciphered: the editor shows it and writes it
    // into the document (SHPAGNCOD is the card's DELIVERYFIRM).
    if (rows && !rows->empty())
        return rows->front();
    return cari;
}

QCoro::Task<void> MusteriListeBack::tahsilatOdemePage(QObject *context, int tur, Json cari)
{
    // Kept in the coroutine frame, this reference holds the object alive until the call finishes,
    // even if its other owners let go meanwhile.
    auto ben = shared_from_this();
    const QString sinif = QStringLiteral("MusteriTahsilatOdemePage");
    // The page starts with a blank entry: no amount, slip number or explanation. `tur` is 1 for a
    // collection and 2 for a payment, as set in `secenekCalistir`.
    Json argumanlar{{"cari", kartHaritasi(cari)}, {"tur", tur},     {"tutar", 0.0}, {"fisNo", ""},
                    {"aciklama", ""},             {"turKodu", 0}, {"mod", 0}};
    co_await sayfaAc(context, sinif, std::move(argumanlar));
}

// `tab` selects where the detail opens: the menu's title line passes 0 and the Crm entry passes 1.
QCoro::Task<void> MusteriListeBack::musteriDetayPage(Json cari, QObject *context, int tab)
{
    const QString sinif = QStringLiteral("MusteriDetayPage");
    Json argumanlar{{"cari", cari}, {"tab", tab}};
    co_await sayfaAc(context, sinif, std::move(argumanlar));
}

QCoro::Task<void> MusteriListeBack::musteriRaporlarPage(QObject *context, Json cari)
{
    const QString sinif = QStringLiteral("MusteriAnaRaporlarPage");
    Json argumanlar{{"cari", kartHaritasi(cari)}};
    co_await sayfaAc(context, sinif, std::move(argumanlar));
}

QCoro::Task<void> MusteriListeBack::tupBelgesiPage(QObject *context, Json cari)
{
    auto ben = shared_from_this();
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", QevAlan::deger(cari, "LOGICALREF")}};
    a.take = 1;
    const auto rows = m_cariKart.getAll(a);
    if (!rows || rows->empty()) {
        qWarning().noquote() << "Tüp belgesi için cari kartı bulunamadı.";
        co_return;
    }
    Json kart = rows->front();
    QPointer<QObject> ctx(context);
    // A negative answer is not final here, unlike in `faturaSiparisIrsaliyePage`: the user may
    // choose to go on. The answer is then passed to the page as `vadeKontrol`, so false there
    // means that the warning was shown and accepted.
    const bool izin = co_await m_tahsilatOdeme.cariVadeKontrol(kart, -1, 1);
    if (!ctx)
        co_return;
    if (!izin) {
        const QString baslik = QStringLiteral("Uyarı");
        const QString soru = QStringLiteral("Carinin vadesi geçmiş borcu bulunmaktadır. İşleme devam ederseniz sadece "
                                            "tüp girişi yapabilirsiniz.");
        const bool devam = co_await m_dialogs->showAlert(context, baslik, soru, true);
        // The screen can close while the question is open, so it is tested again along with the
        // answer before anything is opened on it.
        if (!devam || !ctx)
            co_return;
    }
    const QString sinif = QStringLiteral("FaturaFisIslemleriTupPage");
    Json argumanlar{{"cari", kartHaritasi(kart)}, {"modul", "MU"}, {"vadeKontrol", izin}};
    co_await sayfaAc(context, sinif, std::move(argumanlar));
}

// ---- document entry -------------------------------------------------------------------------

bool MusteriListeBack::kartTipiUyumsuz(const Json &cari, int yon)
{
    // `yon` is 1 for a sale and 2 for a purchase. Type 1 cards refuse purchases and type 2 cards
    // refuse sales; any other type fits both. A card without a type counts as 3, so it passes in
    // either direction.
    const qint64 tip = QevAlan::tamSayiMetinDahil(cari, "CARDTYPE").value_or(3);
    return (tip == 1 && yon == 2) || (tip == 2 && yon == 1);
}

std::optional<QString> MusteriListeBack::konumKuraliMesaji(const std::vector<double> &nokta, double enlem,
                                                           double boylam, double yaricap)
{
    // A customer without a two-number position is refused outright, before the device's
    // coordinates are looked at.
    if (nokta.size() != 2)
        return QStringLiteral("Müşteri konum bilgisi bulunamadığı için işleme devam edilemiyor.");
    // The factor of 1000 brings the distance to the unit of `yaricap`. With a radius of 500, a
    // computed distance of 0.6 becomes 600 and is refused, while exactly 500 is still accepted.
    const double metre = Ortak::calculateDistance(nokta[0], nokta[1], enlem, boylam) * 1000.0;
    if (metre > yaricap)
        return QStringLiteral("Müşteri konumu dışından bu işlemin yapılması engellenmiştir.");
    return std::nullopt;
}

// Runs the checks in order and returns false at the first one that refuses. The direction has to
// be settled first, because the card type and the debt check both depend on it. The result is true
// only if the editor page came back with a value.
QCoro::Task<bool> MusteriListeBack::faturaSiparisIrsaliyePage(QObject *context, Json cari, int belgeTuru)
{
    auto ben = shared_from_this();
    // The screen that asked may be gone after any wait: then nothing more is opened.
    QPointer<QObject> ctx(context);
    // This has to be a local copy that lives in the coroutine frame: `kok`, `belgeYetki` and
    // `cariYetki` are references into it, and `cariYetki` is still read after several waits.
    const Json agac = Yetki::kayitliAgac();
    const Json &kok = QevAlan::deger(agac, "YETKI_ROOT");
    const Json &belgeYetki = QevAlan::deger(kok, "BELGE_YETKI");
    const Json &cariYetki = QevAlan::deger(kok, "CARI_YETKI");

    // 1. The direction: fixed by the user's right, or asked each time. A question left
    // without a choice ends the entry.
    int yon = int(QevAlan::tamSayiMetinDahil(belgeYetki, "OP_TYPE").value_or(1));
    // An `OP_TYPE` of 0 means that the user is asked. When the right is absent the default of 1
    // applies, so the entry is a sale and no question appears.
    if (yon == 0) {
        const QString baslik = Static::getLangData("satis_alis_secim_text");
        Json secenekler = Json::array({Json{{"ID", 1}, {"NAME", toStd(Static::getLangData("satis"))}},
                                       Json{{"ID", 2}, {"NAME", toStd(Static::getLangData("alis"))}}});
        const int cevap = co_await m_dialogs->showRadioAlert(context, baslik, std::move(secenekler));
        if (!ctx || (cevap != 1 && cevap != 2))
            co_return false;
        yon = cevap;
    }

    // 2. The card type.
    if (kartTipiUyumsuz(cari, yon)) {
        const QString baslik = QStringLiteral("Uyarı");
        const QString mesaj = Static::getLangData("kart_tipi_yon_uyarisi");
        co_await m_dialogs->showAlert(context, baslik, mesaj, false);
        co_return false;
    }

    // 3. The customer as stored now.
    const Json taze = tazeSatir(cari);

    // 4. The overdue debt (the check shows its own alert or question).
    const bool vadeUygun = co_await m_tahsilatOdeme.cariVadeKontrol(taze, belgeTuru, yon);
    if (!vadeUygun || !ctx)
        co_return false;

    // 5. The location rule: only at the customer's place.
    if (QevAlan::tamSayiMetinDahil(cariYetki, "KONUM_DISI_ISLEM").value_or(1) == 0) {
        // Reached only when the right is explicitly 0; a missing one counts as 1 and skips the
        // rule. The device's position is requested only here, so users without the restriction do
        // not wait for it.
        const std::optional<GeoPosition> konum = co_await m_ortakNative.onPlanKonumBilgisiGetir();
        if (!ctx)
            co_return false;
        const std::vector<double> nokta = MusteriDetayBack::cariKoordinatGetir(taze);
        // Without a configured radius, 500 metres apply.
        const double yaricap = QevAlan::ondalikMetinDahil(cariYetki, "KONUM_YARICAPI").value_or(500.0);
        std::optional<QString> mesaj;
        // A customer with a known place but no device position gets a message of its own. The
        // zeros passed below are therefore not measured: without a device position, that branch
        // runs only when the customer has no usable point, and `konumKuraliMesaji` returns before
        // computing a distance.
        if (nokta.size() == 2 && !konum)
            mesaj = Static::getLangData("cihaz_konumu_okunamadi");
        else
            mesaj = konumKuraliMesaji(nokta, konum ? konum->latitude : 0.0, konum ? konum->longitude : 0.0, yaricap);
        if (mesaj) {
            const QString baslik = QStringLiteral("Uyarı");
            co_await m_dialogs->showAlert(context, baslik, *mesaj, false);
            co_return false;
        }
    }

    // 7. The editor, for the fresh card.
    const QString sinif = QStringLiteral("FaturaFisIslemleriPage");
    Json argumanlar{{"cari", kartHaritasi(taze)}, {"belgeTuru", belgeTuru}, {"yon", yon}};
    const std::optional<Json> acildi = co_await sayfaAc(context, sinif, std::move(argumanlar));
    co_return acildi.has_value();
}

// ---- the action menu ----------------------------------------------------------------------

QWidget *MusteriListeBack::simpleDialogOptions(QWidget *menu, QObject *context, const Json &cari, const Json &g,
                                               int sayfa)
{
    const QString id = QevAlan::duzMetin(g, "buttonID");
    auto *satir = new QwDokunmaAlani;
    // A dynamic page with id 12 gives `secenek_3145_12`, while the invoice entry is simply
    // `secenek_2`.
    satir->setObjectName(QStringLiteral("secenek_") + id
                         + (QevAlan::bul(g, "dynPageID") ? QStringLiteral("_") + QevAlan::duzMetin(g, "dynPageID")
                                                         : QString()));
    auto *yatay = new QHBoxLayout(satir);
    yatay->setContentsMargins(16, 10, 16, 10);
    yatay->setSpacing(12);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QevAlan::duzMetin(g, "icon"), QColor(QevAlan::duzMetin(g, "color")), 24)
                        .pixmap(24, 24));
    yatay->addWidget(ikon);
    auto *metin = new QLabel(QevAlan::duzMetin(g, "text"));
    metin->setObjectName(QStringLiteral("metin"));
    yatay->addWidget(metin, 1);
    // The row holds only weak links to the back object, the menu and the screen, so an open menu
    // does not prolong their lives. A tap after the object or the menu has gone does nothing.
    std::weak_ptr<MusteriListeBack> zayif = weak_from_this();
    QPointer<QWidget> menuGuard(menu);
    QPointer<QObject> ctx(context);
    satir->setOnTap([zayif, menuGuard, ctx, cari, g, sayfa] {
        auto ben = zayif.lock();
        if (!ben || !menuGuard)
            return;
        // The task is started without being awaited. `secenekCalistir` takes the customer and the
        // entry by value, so closing the menu, which owns this row and its captures, does not pull
        // them away.
        [[maybe_unused]] auto t = ben->secenekCalistir(menuGuard, ctx, cari, g, sayfa);
    });
    return satir;
}

QCoro::Task<void> MusteriListeBack::secenekCalistir(QWidget *menu, QObject *context, Json cari, Json g, int sayfa)
{
    auto ben = shared_from_this();
    QPointer<QwModalRoute> rota(QwModalRoute::of(menu));
    QPointer<QObject> ctx(context);
    const QString id = QevAlan::duzMetin(g, "buttonID");
    const auto kapat = [&rota](const Json &sonuc) {
        if (rota)
            rota->kapat(sonuc);
    };
    // While a page opened from the menu is shown the menu waits under it, out of sight.
    const auto gizle = [&rota] {
        if (rota)
            rota->hide();
    };
    bool sayiMi = false;
    // Separates the two kinds of id: "2" gives 2 with `sayiMi` true, while "btnRapor" leaves it
    // false.
    const int no = id.toInt(&sayiMi);

    if (sayfa == 3) {
        if (!sayiMi)
            co_return;
        if (no != kDinamikSayfa) {
            // In this mode the menu only reports the choice: the number becomes the route's
            // result, and `cariClick` returns it to its caller, which acts on it.
            kapat(Json(no));
            co_return;
        }
        RepositoryGetAllArgs a;
        a.entity = Json{{"ID", QevAlan::tamSayiMetinDahil(g, "dynPageID").value_or(-1)}};
        a.take = 1;
        const auto rows = m_dinamikSayfa.getAll(a);
        if (!rows || rows->empty())
            co_return;
        const QString sinif = QStringLiteral("DinamikSayfaPage");
        // The customer's reference is handed over as text, "-1" when the row has none.
        Json argumanlar{{"sayfa", rows->front()},
                        {"kaynak", toStd(QString::number(QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1)))}};
        gizle();
        co_await sayfaAc(context, sinif, std::move(argumanlar));
        // The menu returns after the page closes, unless its route was destroyed or finished while
        // it was hidden.
        if (rota && !rota->bitti()) {
            rota->show();
            rota->raise();
        }
        co_return;
    }

    // The number is passed on directly as the document type. The menu stays hidden during the
    // questions and the editor, and then closes whatever the outcome, since the returned flag is
    // not used.
    if (sayiMi && no >= 1 && no <= 4) {
        gizle();
        co_await faturaSiparisIrsaliyePage(context, cari, no);
        kapat(Json());
    } else if (id == QLatin1String("btnTahsilat") || id == QLatin1String("btnOdeme")) {
        gizle();
        const int tur = id == QLatin1String("btnTahsilat") ? 1 : 2;
        co_await tahsilatOdemePage(context, tur, cari);
        kapat(Json());
    } else if (id == QLatin1String("btnRapor")) {
        // Unlike the document and payment entries, this one closes the menu before opening its
        // page. The screen is then read again through `ctx`, and nothing opens if it has gone.
        kapat(Json());
        QObject *hedef = ctx;
        if (hedef)
            co_await musteriRaporlarPage(hedef, cari);
    } else if (id == QLatin1String("btnKonumaGit")) {
        kapat(Json());
        // The position is read from the row the menu was opened with, not from a freshly loaded
        // card.
        MusteriDetayBack::konumaGit(MusteriDetayBack::cariKoordinatGetir(cari), cari);
    } else if (id == QLatin1String("btnCrmKayitlari")) {
        kapat(Json());
        QObject *hedef = ctx;
        if (hedef)
            co_await musteriDetayPage(cari, hedef, 1);
    }
}

namespace {
// The menu's entries ask for all the height they need: the dialog takes the room the
// window has, and scrolls only when that is too little.
class CariMenuKaydirmasi : public QScrollArea
{
public:
    // The stock `QScrollArea` hint is capped at a modest size, which would make a long menu scroll
    // even in a tall window. The scroll bar's width is added so that, when the bar does appear, it
    // does not narrow the entries below their preferred width.
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const QMargins m = contentsMargins();
        return widget()->sizeHint() + QSize(m.left() + m.right() + verticalScrollBar()->sizeHint().width(),
                                            m.top() + m.bottom());
    }
};
} // namespace

// Builds the menu, waits for its route to end and returns the chosen number when `sayfa` is 3. In
// other modes the entry's action is run by `secenekCalistir` and the result is null.
QCoro::Task<Json> MusteriListeBack::cariClick(QObject *context, Json cari, int sayfa)
{
    auto ben = shared_from_this();
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("cariMenu"));
    panel->setStyleSheet(QStringLiteral("#cariMenu{background:white;border-radius:8px;}"));
    panel->setMinimumWidth(320);
    auto *dikey = new QVBoxLayout(panel);
    dikey->setContentsMargins(0, 8, 0, 8);
    dikey->setSpacing(0);
    auto *rota = new QwModalRoute(panel);
    rota->setObjectName(QStringLiteral("cariMenuRota"));
    rota->setBarrierDismissible(true);
    // Dismissing the menu by a tap outside gives the same null as closing it without a number, so
    // the caller needs only one test for "nothing chosen".
    rota->setDismissValue(Json());

    // The title line: picture, title, the question and "incele"; it opens the detail.
    const bool detayVar = sayfaVar(QStringLiteral("MusteriDetayPage"));
    QPointer<QObject> ctx(context);
    std::weak_ptr<MusteriListeBack> zayif = weak_from_this();
    QPointer<QwModalRoute> rotaGuard(rota);
    // Shared by the title line and the "incele" button. It closes the menu before opening the
    // detail, and does nothing when no detail page is registered.
    const auto detayAc = [zayif, rotaGuard, ctx, cari, detayVar] {
        auto b = zayif.lock();
        if (!b || !detayVar)
            return;
        if (rotaGuard)
            rotaGuard->kapat(Json());
        [[maybe_unused]] auto t = b->musteriDetayPage(cari, ctx, 0);
    };
    auto *baslik = new QwDokunmaAlani(detayAc);
    baslik->setObjectName(QStringLiteral("menuBasligi"));
    auto *yatay = new QHBoxLayout(baslik);
    yatay->setContentsMargins(16, 8, 16, 8);
    // When no widget comes back, the title line is laid out without a picture.
    if (auto *resim = qobject_cast<QWidget *>(
            BllResim::resimGetirWidget(QevAlan::deger(cari, "LOGICALREF"), 2, 150))) {
        resim->setFixedSize(40, 40);
        yatay->addWidget(resim);
    }
    auto *metinler = new QVBoxLayout;
    auto *unvan = new QLabel(QevAlan::duzMetin(cari, "DEFINITION_"));
    unvan->setObjectName(QStringLiteral("unvan"));
    unvan->setWordWrap(true);
    unvan->setStyleSheet(QStringLiteral("font-weight:600;"));
    metinler->addWidget(unvan);
    auto *soru = new QLabel(Static::getLangData("hangi_islemi_yapmak_istersiniz"));
    soru->setStyleSheet(QStringLiteral("color:#757575;"));
    metinler->addWidget(soru);
    yatay->addLayout(metinler, 1);
    if (detayVar) {
        auto *incele = new QPushButton(Static::getLangData("incele"));
        incele->setObjectName(QStringLiteral("inceleButonu"));
        incele->setStyleSheet(QStringLiteral("border-radius:12px;padding:4px 12px;background:#EEEEEE;"));
        // Using the title line as the connection's context ends the connection with it, so the
        // captured values are not used afterwards.
        QObject::connect(incele, &QPushButton::clicked, baslik, detayAc);
        yatay->addWidget(incele);
    }
    dikey->addWidget(baslik);

    auto *alan = new CariMenuKaydirmasi;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *secenekler = new QVBoxLayout(icerik);
    secenekler->setContentsMargins(0, 0, 0, 0);
    secenekler->setSpacing(0);
    for (const Json &g : menuListesi()) {
        // Dynamic pages are forced into mode 3, because `secenekCalistir` opens them only in that
        // branch. The other entries keep the caller's mode, so the same menu can either run an
        // action or just report it.
        const bool dinamik = QevAlan::duzMetin(g, "buttonID") == QString::number(kDinamikSayfa);
        secenekler->addWidget(QwUI::ayrac());
        secenekler->addWidget(simpleDialogOptions(panel, context, cari, g, dinamik ? 3 : sayfa));
    }
    // The stretch takes up spare height, so a short list stays at the top instead of spreading
    // out.
    secenekler->addStretch(1);
    alan->setWidget(icerik);
    dikey->addWidget(alan, 1);

    const Json sonuc = co_await QwDialogs::ac(context, rota);
    // The route's value is passed on only in mode 3; elsewhere it is dropped, even if the menu was
    // closed with one.
    co_return sayfa == 3 ? sonuc : Json();
}
