/*
 * Shows stock movement lines for a set of filters, with m_filtre as the one state that everything
 * shares. The constructor fills it from defaults and arguments; the search bar, the filter widgets
 * and the two pickers write to it afterwards. raporGetir turns it into the request through formu
 * and puts the returned rows in the table. The filter panel is built separately from the page, so
 * code that touches its widgets has to allow for them being null. When a salesman is given, the
 * panel is not built at all.
 */
#include "stokraporlaripage.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "models/m_user.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/stok/stoklistepage.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives nullopt for a text that fromIso cannot read, which lets the constructor keep its own
// default for that end of the period.
std::optional<QDateTime> tarihArgumani(const Json &a, const char *k)
{
    const auto t = QevDateTime::fromIso(QevAlan::metin(a, k).value_or(std::string()));
    if (!t)
        return std::nullopt;
    return t->toQDateTime();
}

QString dil(const char *k) { return Static::getLangData(QString::fromLatin1(k)); }

} // namespace

StokRaporuArgumanlari StokRaporuArgumanlari::argumanlardan(const Json &a)
{
    StokRaporuArgumanlari s;
    s.aranan = QevAlan::duzMetin(QevAlan::deger(a, "aranan"));
    s.tarih1 = tarihArgumani(a, "tarih1");
    s.tarih2 = tarihArgumani(a, "tarih2");
    const Json &se = QevAlan::deger(a, "satisElemani");
    // The salesman may come as an object or as a bare value: {"CLIENT_SLSMAN_REF": 7} and 7 both
    // give 7. A value that is present but unreadable becomes -1 and still counts as given, so the
    // page opens in the salesman's view.
    if (!se.is_null())
        s.satisElemani = QevAlan::tamSayiMetinDahil(se.is_object() ? QevAlan::deger(se, "CLIENT_SLSMAN_REF") : se).value_or(-1);
    // The key is accepted in two spellings, and stokID wins when both are filled. With neither,
    // stokId stays unset, which the constructor turns into -1.
    Json stok = QevAlan::deger(a, "stokID");
    if (stok.is_null())
        stok = QevAlan::deger(a, "stokId");
    if (!stok.is_null())
        s.stokId = QevAlan::tamSayiMetinDahil(stok).value_or(-1);
    return s;
}

// The options lambda may take arg by reference because it runs at once, inside this call. The
// handlers it stores run later, so they capture this alone.
StokRaporlariPage::StokRaporlariPage(StokRaporuArgumanlari arg, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, &arg] {
              Secenekler s;
              s.baslik = dil("stok_hareket");
              s.arama = true;
              s.onArama = [this](const QString &metin) {
                  // The text has to be in m_filtre before the run, since formu reads it from there
                  // and not from the search bar. STOK_ID is left as it is, so an item picked
                  // earlier is still sent.
                  m_filtre["ARANAN"] = toStd(metin);
                  [[maybe_unused]] auto g = raporGetir();
              };
              s.filtre = !arg.satisElemani.has_value();
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = raporGetir(); };
              return s;
          }(),
          parent),
      m_satisElemaniGorunumu(arg.satisElemani.has_value()), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("StokRaporlariPage"));
    const QDateTime simdi = saat ? saat() : QDateTime::currentDateTime();
    const std::string bugun = RaporlarBack::tarihSaat(simdi);
    // Both ends of the period start as today. DEPO_NR and CARI_ID are not among these keys, so
    // formu sends its fallback of 0 for them.
    m_filtre = Json{{"ARANAN", ""},     {"TARIH1", bugun},  {"TARIH2", bugun},       {"SATIS_PERSONELI", -1},
                    {"SPECODE1", ""},   {"SPECODE2", ""},   {"HAREKET_KODU", ""},    {"STOK_ID", -1}};
    // The order matters: a search text first moves the start back, then an explicit tarih1
    // overrides that. With aranan "ABC" alone the period runs from 1 January 2023 to today; with
    // tarih1 of 1 May 2024 as well, it starts on that day.
    if (!arg.aranan.isEmpty()) {
        m_filtre["TARIH1"] = RaporlarBack::tarihSaat(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
        m_filtre["ARANAN"] = toStd(arg.aranan);
    }
    if (arg.tarih1)
        m_filtre["TARIH1"] = RaporlarBack::tarihSaat(*arg.tarih1);
    if (arg.tarih2)
        m_filtre["TARIH2"] = RaporlarBack::tarihSaat(*arg.tarih2);
    m_filtre["STOK_ID"] = arg.stokId.value_or(-1);
    if (arg.satisElemani)
        m_filtre["SATIS_PERSONELI"] = *arg.satisElemani;

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    const std::vector<std::tuple<QString, const char *, EnmCellType>> l = {
        {dil("tarih"), "DATE_", EnmCellType::dateTime},
        {dil("islem"), "TR_NAME", EnmCellType::string},
        {dil("cari"), "CLCARD_DEFINITION", EnmCellType::string},
        {dil("kaynak_depo"), "KAYNAK_DEPO", EnmCellType::string},
        {dil("kodu"), "ITEM_CODE", EnmCellType::string},
        {dil("stok"), "ITEM_NAME", EnmCellType::string},
        {QStringLiteral("Grup Kodu"), "ITEM_GRPCODE", EnmCellType::string},
        {dil("miktar"), "AMOUNT", EnmCellType::money},
        {dil("birim"), "BIRIM_ADI", EnmCellType::string},
        {dil("tutar"), "LINENET", EnmCellType::money},
        {dil("satis_personeli"), "SLSMAN_NAME", EnmCellType::string}};
    for (const auto &[baslik, alan, tur] : l)
        sutunlar->push_back(QwCell::sutun(baslik, alan, tur));
    if (!m_satisElemaniGorunumu) {
        sutunlar->push_back(QwCell::sutun(dil("kar"), "KAR_ORANI", EnmCellType::money));
        sutunlar->push_back(QwCell::sutun(dil("kar") + QStringLiteral(" (T)"), "KAR_TUTARI", EnmCellType::money));
    }
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("stokHareketTablosu"));
    govde()->addWidget(m_tablo, 1);
    // The panel is built through a callback, so m_malzeme, m_personel and m_ozelKod can still be
    // null after this line. In the salesman's view they stay null.
    if (!m_satisElemaniGorunumu)
        filtreleriSonraKur([this] { filtreyiKur(); });
    // Started after the table exists, because the reply is written to m_tablo.
    [[maybe_unused]] auto g = raporGetir();
    personelleriGetir();
}

StokRaporlariPage::~StokRaporlariPage() = default;

// Each widget takes its starting value from m_filtre or starts empty, and its handler writes back
// to m_filtre. Changing a date, the salesman or a text does not send a request; the item row does,
// both when it is cleared and after the picker closes.
void StokRaporlariPage::filtreyiKur()
{
    QVBoxLayout *p = filtreIcerigi();
    auto tarih = [this](const char *baslik, const char *anahtar, const char *ad) {
        const std::string a = anahtar;
        const auto t = QevDateTime::fromIso(QevAlan::metin(m_filtre, anahtar).value_or(std::string()));
        // A stored date that cannot be read shows as today, but m_filtre changes only once the
        // user picks a day.
        auto *w = QwDateTime::gunAlani(dil(baslik), t ? t->toQDateTime().date() : QDate::currentDate(),
                                       [this, a](const QDateTime &gun) { m_filtre[a] = RaporlarBack::tarihSaat(gun); });
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    p->addWidget(tarih("baslangic_tarihi", "TARIH1", "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih("bitis_tarihi", "TARIH2", "bitisTarihi"));
    p->addWidget(QwUI::ayrac());
    // The first callback clears the item and the second opens the picker. Clearing resets ARANAN
    // together with STOK_ID, because stokKartiSec sets the two as a pair and a leftover code would
    // still narrow the request.
    m_malzeme = new QwListTileSecim(
        Json(), QStringLiteral("NAME"), QStringLiteral("Seçmek için tıklayınız."),
        [this] {
            m_filtre["ARANAN"] = "";
            m_filtre["STOK_ID"] = -1;
            m_malzeme->setSelected(Json());
            [[maybe_unused]] auto g = raporGetir();
        },
        [this] { [[maybe_unused]] auto g = stokKartiSec(); }, QStringLiteral("Malzeme"));
    m_malzeme->setObjectName(QStringLiteral("malzemeSatiri"));
    p->addWidget(m_malzeme);
    p->addWidget(QwUI::ayrac());
    m_personel = new QwSelectBox(QStringLiteral("Personel"), m_personeller, QevAlan::deger(m_filtre, "SATIS_PERSONELI"),
                                 QStringLiteral("CLIENT_SLSMAN_REF"), QStringLiteral("CLIENT_NAME"), [this](const Json &v) {
                                     // A choice that does not read as a whole number is ignored,
                                     // and the previous salesman stays in the filter.
                                     if (auto n = QevAlan::tamSayiMetinDahil(v))
                                         m_filtre["SATIS_PERSONELI"] = *n;
                                 });
    m_personel->setObjectName(QStringLiteral("personel"));
    p->addWidget(m_personel);
    p->addWidget(QwUI::ayrac());
    // Builds a text field bound to one key of m_filtre. The key is copied into a std::string so
    // that the handler owns it; son is an optional widget at the end of the field and may be null.
    auto metinAlani = [this](const QString &ipucu, const char *anahtar, const char *ad, QWidget *son) {
        const std::string a = anahtar;
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(QevAlan::deger(m_filtre, anahtar));
        s.hintText = ipucu;
        s.maxLength = 123;
        s.onChange = [this, a](const QString &m) { m_filtre[a] = toStd(m); };
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("abc"), Qt::darkGray, 20).pixmap(20, 20));
        s.fieldIcon = ikon;
        s.suffix = son;
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(ad));
        return f;
    };
    auto *kodSec = QwUI::ikonDugmesi(QStringLiteral("ozelKodSec"), QIcon(),
                                     dil("ozel_kod"));
    kodSec->setText(QStringLiteral("⋮"));
    connect(kodSec, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = ozelKodSec(); });
    m_ozelKod = metinAlani(dil("ozel_kod"), "SPECODE1", "ozelKod", kodSec);
    p->addWidget(m_ozelKod);
    p->addWidget(metinAlani(dil("ozel_kod") + QStringLiteral(" 2"), "SPECODE2", "ozelKod2", nullptr));
    p->addWidget(metinAlani(dil("ozel_hareket_kodu") + QStringLiteral(" 2"), "HAREKET_KODU", "hareketKodu", nullptr));
    p->addStretch(1);
}

// Translates the filter keys into the names of the request without using the page itself, so the
// result depends on f alone. A missing number gets its own fallback: 0 for the warehouse, customer
// and salesman, -1 for the item. The fields with constant values cannot be changed from the filter
// panel.
Json StokRaporlariPage::formu(const Json &f)
{
    auto metin = [&f](const char *k) { return toStd(QevAlan::duzMetin(QevAlan::deger(f, k))); };
    auto tam = [&f](const char *k, qint64 yoksa) { return RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(f, k).value_or(yoksa)); };
    Json form = Json::object();
    form["aranan"] = metin("ARANAN");
    form["specode"] = metin("SPECODE1");
    form["specode2"] = metin("SPECODE2");
    form["specode3"] = "";
    form["specode4"] = "";
    form["specode5"] = "";
    form["hareketOzelKodu"] = metin("HAREKET_KODU");
    form["malzemeGrupKodu"] = "";
    form["tarih1"] = RaporlarBack::gun(RaporlarBack::filtreGunu(f, "TARIH1"));
    form["tarih2"] = RaporlarBack::gun(RaporlarBack::filtreGunu(f, "TARIH2"));
    form["tr_code"] = "-1";
    form["iptal"] = "0";
    form["aktiflik"] = "-1";
    form["depoNr"] = tam("DEPO_NR", 0);
    form["cariId"] = tam("CARI_ID", 0);
    form["satis_personel_id"] = tam("SATIS_PERSONELI", 0);
    form["stok_id"] = tam("STOK_ID", -1);
    return form;
}

QCoro::Task<void> StokRaporlariPage::raporGetir()
{
    QPointer<StokRaporlariPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/DetayliStokHareketleri");
    // The form is a snapshot taken before the wait, so a filter changed during loading counts from
    // the next run.
    istek.form = formu(m_filtre);
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // A deleted page must not be touched, and a reply that did not complete leaves the rows
    // already shown.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

void StokRaporlariPage::personelleriGetir()
{
    // The users' names as they read deciphered, "Tümü" first.
    Json liste = Json::array({BllKullanici::tumuKullanicisi().toJson()});
    // With a filled deciphered list, its users follow the seeded entry, so three users make four
    // choices.
    const Json &cozulmus = Static::sifresiCozulmusKullaniciListesi();
    if (cozulmus.is_array() && !cozulmus.empty()) {
        for (const Json &u : cozulmus)
            liste.push_back(u);
    } else {
        // Starts over without the seeded entry, so the choices are exactly what personellerDDList
        // returns.
        liste = Json::array();
        for (const M_USER &u : m_back->kullanicilar().personellerDDList())
            liste.push_back(u.toJson());
    }
    m_personeller = std::move(liste);
    // The box is null until the panel is built; filtreyiKur then reads m_personeller itself. If it
    // already exists, it is rebuilt with the current salesman selected. The handler repeats the
    // one in filtreyiKur, so a change to one belongs in both.
    if (m_personel)
        m_personel->yenidenKur(QStringLiteral("Personel"), m_personeller, QevAlan::deger(m_filtre, "SATIS_PERSONELI"),
                               QStringLiteral("CLIENT_SLSMAN_REF"), QStringLiteral("CLIENT_NAME"), [this](const Json &v) {
                                   if (auto n = QevAlan::tamSayiMetinDahil(v))
                                       m_filtre["SATIS_PERSONELI"] = *n;
                               });
}

// Puts the picked item in the filter as a pair, CODE in ARANAN and LOGICALREF in STOK_ID: an item
// with code "A-10" and reference 42 gives "A-10" and 42. The report runs afterwards in either
// case, so the table follows a cleared item too.
QCoro::Task<void> StokRaporlariPage::stokKartiSec()
{
    QPointer<StokRaporlariPage> ben(this);
    StokListeArgumanlari a;
    a.sayfaModu = 1;
    // The result is read as a single object. An array would take the clearing branch below.
    a.cokluSecimModu = false;
    auto *sayfa = new StokListePage(a);
    // The service is a local of the coroutine, so it lives until the modal has returned its
    // result.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const Json secilen = co_await dialogs->showPageInModal(this, sayfa, true, true);
    if (!ben)
        co_return;
    if (secilen.is_object()) {
        m_filtre["ARANAN"] = toStd(QevAlan::duzMetin(QevAlan::deger(secilen, "CODE")));
        m_filtre["STOK_ID"] = QevAlan::tamSayiMetinDahil(secilen, "LOGICALREF").value_or(-1);
        if (m_malzeme)
            m_malzeme->setSelected(secilen);
    } else {
        m_filtre["ARANAN"] = "";
        m_filtre["STOK_ID"] = -1;
        if (m_malzeme)
            m_malzeme->setSelected(Json());
    }
    co_await raporGetir();
}

// Unlike stokKartiSec, this neither clears anything on a cancelled choice nor runs the report. A
// result that is not a string leaves SPECODE1 unchanged.
QCoro::Task<void> StokRaporlariPage::ozelKodSec()
{
    QPointer<StokRaporlariPage> ben(this);
    BelgeKodFiltresi filtre;
    filtre.modulNo = 5;
    filtre.yon = 2;
    auto *sayfa = new BelgeKodTanimlariPage(filtre);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const Json kod = co_await dialogs->showPageInModal(this, sayfa, true);
    if (!ben || !kod.is_string())
        co_return;
    // Written here and not left to the field's onChange, so the filter holds the code even when
    // the field has not been built.
    m_filtre["SPECODE1"] = kod;
    if (m_ozelKod)
        m_ozelKod->controller()->setText(toQString(kod.get<std::string>()));
}
