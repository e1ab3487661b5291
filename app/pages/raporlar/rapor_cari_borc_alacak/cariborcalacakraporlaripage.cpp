/*
 * Shows customer balances for a chosen salesman and search text, with a total in the footer. The
 * constructor settles the starting salesman, collects the users that may be offered, builds the
 * box and the table, and then sends the first request. A search or a new salesman leads back to
 * getRaporlar, which builds the form from m_filtre and prepares the rows and their total before
 * the page shows both. A tapped row matters only in notice mode, where it is handed on to
 * RaporBildirimi.
 */
#include "cariborcalacakraporlaripage.h"

#include "pages/raporlar/raporlar.back/raporbildirimi.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "business/bllkullanici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

CariBorcAlacakRaporlariPage::CariBorcAlacakRaporlariPage(int tur, std::optional<Json> satisElemani, bool bildirimModu,
                                                         Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, tur] {
              Secenekler s;
              s.baslik = baslikMetni(tur);
              s.arama = true;
              // The callback ignores the text it is given, because getRaporlar reads the search
              // field itself.
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = getRaporlar(); };
              return s;
          }(),
          parent),
      m_tur(tur), m_bildirimModu(bildirimModu), m_saat(std::move(saat)), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("CariBorcAlacakRaporlariPage"));
    m_filtre = Json{{"aranan", ""}, {"cariID", -1}, {"cariTuru", -1}, {"tur", -1},
                    {"sehir", ""},  {"yetkiKodu", ""}, {"ozelKod", ""}};
    // A stand-by choice with the keys used later, so the box can be built when no user row was
    // passed.
    m_secili = Json{{"SLSMAN_REF", -1}, {"CLIENT_NAME", ""}, {"CYPHCODE", ""}};
    // Anything but a map is ignored. A given row brings its CYPHCODE into the filter, so the first
    // request is already narrowed to that salesman.
    if (satisElemani && satisElemani->is_object()) {
        m_secili = *satisElemani;
        m_filtre["yetkiKodu"] = toStd(QevAlan::duzMetin(QevAlan::deger(m_secili, "CYPHCODE")));
    }
    // The users are local; their names as they read deciphered.
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json liste = Json::array();
    const Json &cozulmus = Static::sifresiCozulmusKullaniciListesi();
    // The deciphered list has precedence; the local table is read only when that list is empty or
    // no array. If the read fails too, the list stays empty and the box has no users to offer.
    if (cozulmus.is_array() && !cozulmus.empty()) {
        liste = cozulmus;
    } else if (auto r = m_back->kullanicilar().getAll()) {
        for (const Json &u : *r)
            liste.push_back(u);
    }
    // Must come before kutuyuKur, which hands m_satisElemanlari to the box.
    m_satisElemanlari = satisElemanlariGetir(kullanici, liste);
    kutuyuKur();
    govde()->addWidget(m_kutu);

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const auto &[baslik, alan] : std::vector<std::pair<const char *, const char *>>{
             {"Kod", "CODE"}, {"Ünvan", "DEFINITION_"}, {"Şehir", "CITY"}, {"Özel Kod", "SPECODE"},
             {"Yetki Kodu", "CYPHCODE"}, {"Telefon", "TELNRS1"}}) {
        QwCell c = QwCell::sutun(QString::fromUtf8(baslik), alan);
        // Only these text columns get parts for a group title; the three money columns below are
        // added without them.
        c.groupTitleParts = RaporSatirIslemleri::bakiyeGrupOzeti(c.dataField);
        sutunlar->push_back(std::move(c));
    }
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Borç"), "DEBIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Alacak"), "CREDIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Bakiye"), "BAKIYE", EnmCellType::money));
    // The label is made before the table because the table takes it as its footer. It starts with
    // a zero amount, so the footer is readable until the first reply.
    m_toplamEtiketi = new QLabel;
    m_toplamEtiketi->setObjectName(QStringLiteral("raporToplami"));
    m_toplamEtiketi->setStyleSheet(QStringLiteral("font-weight:700;"));
    m_toplamEtiketi->setText(QStringLiteral("Toplam: ") + Ortak::formatMoney(0.0));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.footer = m_toplamEtiketi;
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = satiraDokun(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("bakiyeTablosu"));
    govde()->addWidget(m_tablo, 1);

    [[maybe_unused]] auto g = getRaporlar();
}

CariBorcAlacakRaporlariPage::~CariBorcAlacakRaporlariPage() = default;

// A missing "tur" counts as 2, the report of both kinds. A "satisElemani" that is not a map is
// passed as none, which leaves the constructor's own starting choice in place.
CariBorcAlacakRaporlariPage *CariBorcAlacakRaporlariPage::argumanlardan(const Json &a)
{
    const Json &s = QevAlan::deger(a, "satisElemani");
    return new CariBorcAlacakRaporlariPage(int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(2)),
                                           s.is_object() ? std::optional<Json>(s) : std::nullopt,
                                           QevAlan::bayrakSayiDahil(a, "bildirimModu").value_or(false));
}

// Every value other than 0 and 1 takes the general title, so an unexpected 5 reads like 2.
QString CariBorcAlacakRaporlariPage::baslikMetni(int tur)
{
    if (tur == 0)
        return QStringLiteral("Borçlu Cariler");
    if (tur == 1)
        return QStringLiteral("Alacaklı Cariler");
    return QStringLiteral("Borç Alacak Raporu");
}

// Only one level is followed: for user 5, the rows with ID 5 or PARENT_ID 5 are kept, but not a
// row whose PARENT_ID is one of those users. A user who is no manager and has no readable ID gets
// an empty list.
Json CariBorcAlacakRaporlariPage::satisElemanlariGetir(const Json &kullanici, const Json &kullanicilar)
{
    const bool yonetici = QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID") == 1;
    const auto id = QevAlan::tamSayiMetinDahil(kullanici, "ID");
    Json l = Json::array();
    if (!kullanicilar.is_array())
        return l;
    // The test of `id` must come first. Two empty optionals compare equal, so without it a row
    // lacking PARENT_ID would match a user lacking ID.
    for (const Json &u : kullanicilar)
        if (yonetici || (id && (QevAlan::tamSayiMetinDahil(u, "PARENT_ID") == id || QevAlan::tamSayiMetinDahil(u, "ID") == id)))
            l.push_back(u);
    return l;
}

// Brings the filter into the shape of the request: a number that is missing or unreadable becomes
// -1, and the other fields are sent as text.
Json CariBorcAlacakRaporlariPage::formu(const Json &f)
{
    auto metin = [&f](const char *k) { return QevAlan::duzMetin(QevAlan::deger(f, k)); };
    auto tam = [&f](const char *k) { return RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(f, k).value_or(-1)); };
    Json form = Json::object();
    form["aranan"] = RaporlarBack::kucukHarf(metin("aranan"));
    form["cariID"] = tam("cariID");
    form["cariTuru"] = tam("cariTuru");
    form["tur"] = tam("tur");
    form["sehir"] = toStd(metin("sehir"));
    form["yetkiKodu"] = toStd(metin("yetkiKodu"));
    form["ozelKod"] = toStd(metin("ozelKod"));
    return form;
}

// Serves both the first build and each rebuild: the present box goes in and the box to use from
// now on comes back, so m_kutu must be taken from the result.
void CariBorcAlacakRaporlariPage::kutuyuKur()
{
    const Json secili = QevAlan::deger(m_secili, "SLSMAN_REF");
    m_kutu = RaporCercevesi::satisElemaniKutusu(m_kutu, m_satisElemanlari, secili, [this](const Json &v) { satisElemaniSec(v); });
}

// The references are compared as text, so a number and the same number kept as text match. The
// first match wins. An unknown reference leaves the choice and the filter as they were, yet the
// report is still asked for again.
void CariBorcAlacakRaporlariPage::satisElemaniSec(const Json &ref)
{
    for (const Json &u : m_satisElemanlari)
        if (QevAlan::duzMetin(QevAlan::deger(u, "SLSMAN_REF")) == QevAlan::duzMetin(ref)) {
            m_secili = u;
            m_filtre["yetkiKodu"] = toStd(QevAlan::duzMetin(QevAlan::deger(u, "CYPHCODE")));
            break;
        }
    // This runs inside the box's own change callback, so the rebuild is queued until that callback
    // has returned; replacing the box now could pull it away under its own code. The QPointer
    // covers a page destroyed in between.
    QPointer<CariBorcAlacakRaporlariPage> ben(this);
    QMetaObject::invokeMethod(this, [ben] { if (ben) ben->kutuyuKur(); }, Qt::QueuedConnection);
    [[maybe_unused]] auto g = getRaporlar();
}

QCoro::Task<void> CariBorcAlacakRaporlariPage::getRaporlar()
{
    QPointer<CariBorcAlacakRaporlariPage> ben(this);
    // Read afresh each time, so a change of salesman also picks up search text that was typed but
    // not entered.
    m_filtre["aranan"] = toStd(aramaMetni()->text());
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CariBorcAlacakRaporlari");
    istek.form = formu(m_filtre);
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // Works on the reply alone and stores the total in `ekler`, so that rows and total reach the
    // page together. With balances 100, 0 and -30 two rows are listed and the total is 70.
    const Hazirlik bakiyeler = [](RaporCevabi &c) {
        RaporSatirIslemleri::Bakiyeler b = RaporSatirIslemleri::bakiyeler(std::move(c.satirlar));
        c.satirlar = std::move(b.satirlar);
        c.yerler = std::move(b.yerler);
        c.ekler["toplam"] = b.toplam;
    };
    auto yukle = raporIste(std::move(gonderim), bakiyeler);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // `ben` is tested first because the page can vanish during the wait. On failure the old rows
    // and the old total both stay, so they still belong together.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->gorunum();
    m_toplam = QevAlan::ondalik(c->ekler, "toplam").value_or(0);
    m_toplamEtiketi->setText(QStringLiteral("Toplam: ") + Ortak::formatMoney(m_toplam));
    // The table gets the store together with the positions of the rows to show, so the rows left
    // out need no second copy of the data.
    m_tablo->setDepo(m_satirlar->depo(), m_satirlar->yerler());
}

// Outside notice mode a tap does nothing. The row is taken by value because the coroutine can
// outlive the reference that the table's callback received.
QCoro::Task<void> CariBorcAlacakRaporlariPage::satiraDokun(Json satir)
{
    if (!m_bildirimModu)
        co_return;
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    RaporBildirimTuru tur = RaporBildirimi::borcAlacak(m_tur);
    co_await RaporBildirimi::bildirimGonder(this, std::move(satir), std::move(tur), simdi);
}
