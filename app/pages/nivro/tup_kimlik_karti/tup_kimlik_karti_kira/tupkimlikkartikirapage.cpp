/*
 * Shows the cylinder rents of a date range in a table grouped by customer, lets the user set
 * payable days and prices, and sends the rows in two steps. Loading fills a new shared row vector,
 * runs the campaigns over its prices and then draws. Cell fields write straight into that vector,
 * while the bulk actions change it and call ciz. Input that is no valid number goes into the
 * shared m_girisHatalari and blocks approval. The first approval drops incomplete rows and turns
 * on a read-only review; the second sends them and reloads.
 */
#include "tupkimlikkartikirapage.h"

#include "business/bllkampanya.h"
#include "business/blltupkimlikkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsayibicimi.h"
#include "models/m_clcard.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <unordered_map>
#include <qcorotimer.h>

namespace {
const QColor kTuruncu(0xFF, 0x57, 0x22);
const QColor kKirmizi(0xF4, 0x43, 0x36);
const QColor kMavi(0x21, 0x96, 0xF3);

// A typed rent day count or price: empty is 0; otherwise a number of the field's rule
// (never negative, at most a hundred years of days or a billion), or the reason it is none.
Ortak::GirilenSayi kiraSayisi(const QString &metin, const QString &alan, double enFazla)
{
    // Clearing a field is therefore no input error: the row gets 0 and is left out at approval,
    // instead of blocking the whole list.
    if (metin.trimmed().isEmpty())
        return {0.0, QString()};
    Ortak::GirilenSayiKurali k;
    k.alanAdi = alan;
    k.enFazla = enFazla;
    return Ortak::girilenSayi(metin, k);
}

// Used for the start text of the day field and of the price field alike, so a change of format
// here shows in both.
QString gunMetni(const Json &satir, const char *alan) { return QevSayiBicimi::ondalik(Ortak::inputFormatMoney(QevAlan::deger(satir, alan))); }

QToolButton *kiraDugmesi(const QString &ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk), ipucu);
}

// A turn of the event loop between slices of work.
QCoro::Task<void> nefes()
{
    QTimer t;
    t.setSingleShot(true);
    // A timer of 0 ms fires once the event loop has control again, so waiting events get their
    // turn. The timer lives in the coroutine's frame and so exists until the wait is over.
    t.start(0);
    co_await t;
}
} // namespace

// Hands out a reference to one shared time. While it is invalid, as at the start, new pages use
// the current time; a valid value set through the reference becomes the end of their default
// range.
QDateTime &TupKimlikKartiKiraPage::sabitSaat()
{
    static QDateTime saat;
    return saat;
}

TupKimlikKartiKiraPage::TupKimlikKartiKiraPage(QWidget *parent)
    : QWidget(parent), m_satirlar(std::make_shared<std::vector<Json>>()), m_kampanya(std::make_shared<BllKampanya>())
{
    setObjectName(QStringLiteral("TupKimlikKartiKiraPage"));
    m_back.http = std::make_shared<QevHttp>();
    const QDateTime simdi = sabitSaat().isValid() ? sabitSaat() : QDateTime::currentDateTime();
    // The default range is the last 30 days: 30 * 24 * 3600 = 2592000 seconds before the end.
    m_tarih1 = simdi.addSecs(-2592000);
    m_tarih2 = simdi;
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Kira Uygula Genel")));

    // The top row: fill / empty all, the price for all, the filter.
    auto *ust = new QWidget;
    auto *uh = new QHBoxLayout(ust);
    uh->setContentsMargins(8, 8, 8, 8);
    auto *kutu = new QFrame;
    kutu->setObjectName(QStringLiteral("doldurKutusu"));
    kutu->setStyleSheet(QStringLiteral("#doldurKutusu{background:#EEEEEE;border:1px solid %1;border-radius:16px;}").arg(QwTema::anaRenk().name()));
    auto *kh = new QHBoxLayout(kutu);
    auto *doldur = kiraDugmesi(QStringLiteral("tumunuDoldur"), "arrow_circle_up", kKirmizi, QStringLiteral("Doldur"));
    auto *bosalt = kiraDugmesi(QStringLiteral("tumunuBosalt"), "sync", kTuruncu, QString::fromUtf8("Boşalt"));
    connect(doldur, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumunuDoldurBosal(false)); });
    connect(bosalt, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumunuDoldurBosal(true)); });
    kh->addWidget(doldur);
    kh->addWidget(bosalt);
    uh->addWidget(kutu);
    m_fiyat = new QwTextController(QString(), this);
    QwInputField::Secenekler fs;
    fs.controller = m_fiyat;
    fs.hintText = QString::fromUtf8("Tümüne fiyat uygula");
    auto *para = new QLabel;
    para->setPixmap(QwEkranIkonu::ikon(QStringLiteral("money"), QwTema::anaRenk()).pixmap(20, 20));
    fs.fieldIcon = para;
    auto *fiyat = new QwInputField(fs);
    fiyat->setObjectName(QStringLiteral("tumuneFiyat"));
    uh->addWidget(fiyat, 1);
    auto *uygula = kiraDugmesi(QStringLiteral("fiyatUygula"), "check", QwTema::anaRenk(), QStringLiteral("Uygula"));
    auto *geri = kiraDugmesi(QStringLiteral("fiyatGeriAl"), "recycling", kKirmizi, QStringLiteral("Eski"));
    connect(uygula, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumuneFiyatUygula(false)); });
    connect(geri, &QToolButton::clicked, this, [this] { QevGorev::baslat(tumuneFiyatUygula(true)); });
    uh->addWidget(uygula);
    uh->addWidget(geri);
    auto *filtre = kiraDugmesi(QStringLiteral("filtreDugmesi"), "filter", kTuruncu, QStringLiteral("Filtre"));
    connect(filtre, &QToolButton::clicked, this, [this] { filtreAc(); });
    uh->addWidget(filtre);
    v->addWidget(ust);

    // The title row with the approval buttons.
    auto *baslik = new QWidget;
    baslik->setStyleSheet(QStringLiteral("background:white;"));
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(12, 4, 12, 4);
    bh->addWidget(QwUI::etiket(QStringLiteral("listeBasligi"), QString::fromUtf8("Tüp Kira Listesi"),
                               QStringLiteral("color:%1;font-weight:600;").arg(kTuruncu.name())),
                  1);
    m_onayla = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check"), QwTema::anaRenk()), QStringLiteral("Onayla"));
    m_onayla->setObjectName(QStringLiteral("onaylaDugmesi"));
    connect(m_onayla, &QPushButton::clicked, this, [this] { QevGorev::baslat(onayla()); });
    bh->addWidget(m_onayla);
    m_iptal = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("close"), kKirmizi), QString::fromUtf8("İptal"));
    m_iptal->setObjectName(QStringLiteral("iptalDugmesi"));
    m_iptal->setStyleSheet(QStringLiteral("color:%1;").arg(kKirmizi.name()));
    m_iptal->hide();
    // Cancelling the review loads the list again. That brings back rows dropped by the first
    // approval and discards the days and prices entered, since the server's rows replace them.
    connect(m_iptal, &QPushButton::clicked, this, [this] { QevGorev::baslat(tupKiraGetir()); });
    bh->addWidget(m_iptal);
    v->addWidget(baslik);

    // The rows in the kit's report table, grouped by customer from the start; the payable
    // days and the price are fields in their cells.
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell cari = QwCell::sutun(QStringLiteral("Cari Kart"), "CARI_UNVAN");
    // The group header builder reads the customer title from the group's rows, and alanDoldurBosal
    // matches rows by the same CARI_UNVAN, so this column and that method belong together.
    cari.groupedAtStart = true;
    cari.groupTitleBuilder = QwGroupTitleBuilder{[this](const GroupItemModel &g) { return grupBasligi(g); }, true};
    sutunlar->push_back(std::move(cari));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tüp Stok"), "STOK_ADI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Seri Numarası"), "SERI_NO"));
    sutunlar->push_back(QwCell::sutun(QString::fromUtf8("Toplam Gün Sayısı"), "KIRA_GUN_SAYISI"));
    QwCell gunSutunu = QwCell::sutun(QString::fromUtf8("Ödenecek Gün"), "ODENECEK_GUN_SERI_BAZLI");
    gunSutunu.minWidth = 260;
    gunSutunu.cellBuilder = [this](const Json &r) { return gunHucresi(r); };
    sutunlar->push_back(std::move(gunSutunu));
    QwCell fiyatSutunu = QwCell::sutun(QStringLiteral("Fiyat"), "BIRIM_FIYAT");
    fiyatSutunu.minWidth = 180;
    fiyatSutunu.cellBuilder = [this](const Json &r) { return fiyatHucresi(r); };
    sutunlar->push_back(std::move(fiyatSutunu));
    QwAdvancedTable::Secenekler ts;
    // The table shares the vector instead of getting its own list. The cell builders depend on
    // that: sirasi finds a row by its address inside m_satirlar.
    ts.rows = m_satirlar;
    ts.columns = std::move(sutunlar);
    ts.onRow = [this](const Json &r) { QevGorev::baslat(tupDetayMetod(r)); };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("kiraListesi"));
    v->addWidget(m_tablo, 1);
    // The first load starts after the constructor has returned, so a caller can still connect to
    // yuklendi. With `this` as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(tupKiraGetir()); });
}

TupKimlikKartiKiraPage::~TupKimlikKartiKiraPage() = default;

// Builds the filter panel at the first opening and reuses it later. A picked day goes into
// m_tarih1 or m_tarih2 at once, but the list changes only with the next load. Closing the panel
// without "Listele" thus leaves the new dates for whatever loads next, such as a cancelled review.
void TupKimlikKartiKiraPage::filtreAc()
{
    if (!m_panel) {
        m_panel = new QwYanPanel(this);
        m_panel->setObjectName(QStringLiteral("filtrePaneli"));
        auto *ust = new QWidget;
        ust->setStyleSheet(QStringLiteral("background:%1;").arg(kTuruncu.name()));
        auto *h = new QHBoxLayout(ust);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white).pixmap(20, 20));
        h->addWidget(ikon);
        h->addWidget(QwUI::etiket(QStringLiteral("filtreBasligi"), QStringLiteral("Filtre"), QStringLiteral("color:white;font-weight:bold;")), 1);
        auto *tamam = kiraDugmesi(QStringLiteral("filtreTamam"), "check", Qt::white, QStringLiteral("Listele"));
        connect(tamam, &QToolButton::clicked, this, [this] {
            m_panel->kapat();
            QevGorev::baslat(tupKiraGetir());
        });
        h->addWidget(tamam);
        m_panel->icerik()->addWidget(ust);
        m_panel->icerik()->addWidget(QwDateTime::gunAlani(QString::fromUtf8("Başlangıç Tarihi"), m_tarih1.date(),
                                                          [this](const QDateTime &t) { m_tarih1 = t; }));
        m_panel->icerik()->addWidget(QwDateTime::gunAlani(QString::fromUtf8("Bitiş Tarihi"), m_tarih2.date(),
                                                          [this](const QDateTime &t) { m_tarih2 = t; }));
        m_panel->icerik()->addStretch(1);
    }
    m_panel->ac();
}

// Loads the rents of the date range and leaves review mode, even if the request then fails. The
// table keeps showing the earlier rows until ciz, which runs after the campaigns, so prices appear
// with the campaigns already worked in.
QCoro::Task<void> TupKimlikKartiKiraPage::tupKiraGetir()
{
    QPointer<TupKimlikKartiKiraPage> self(this);
    m_inceleme = false;
    auto getir = m_back.tupKiralariGetir(m_tarih1, m_tarih2);
    const std::optional<Json> liste = co_await std::move(getir);
    if (!self)
        co_return;
    if (!liste) {
        // What was shown stays.
        ciz();
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    // A new vector is made instead of refilling the old one. ciz sees by the changed pointer that
    // the table needs new rows, and cells still on screen go on writing into the old vector they
    // hold, not into the new rows.
    auto yeni = std::make_shared<std::vector<Json>>();
    for (const Json &r : *liste)
        if (r.is_object()) {
            Json s = r;
            // Each row starts with no days to pay. Approval drops rows with 0 days, so only
            // customers the user has filled in are charged.
            s["ODENECEK_GUN_SERI_BAZLI"] = 0;
            yeni->push_back(std::move(s));
        }
    m_satirlar = yeni;
    auto kampanya = kampanyaUygula();
    co_await std::move(kampanya);
    if (!self)
        co_return;
    ciz();
    Q_EMIT yuklendi();
}

// Fetches the rent campaigns and applies them to the rows just loaded. A failed fetch is reported
// without waiting for the dialog, so the load goes on and the rows are still drawn.
QCoro::Task<void> TupKimlikKartiKiraPage::kampanyaUygula()
{
    QPointer<TupKimlikKartiKiraPage> self(this);
    // Local shared pointers keep the campaign logic and these rows alive across the wait, and they
    // tie the work to this load's rows even if another load replaces m_satirlar meanwhile.
    const std::shared_ptr<BllKampanya> bll = m_kampanya;
    const std::shared_ptr<std::vector<Json>> satirlar = m_satirlar;
    auto getir = bll->kiraKampanyalariGetir();
    const std::optional<Json> kampanyalar = co_await std::move(getir);
    if (!self)
        co_return;
    if (!kampanyalar) {
        // The prices stay as loaded.
        const auto dialogs = QevDialogService::olustur();
        QevGorev::baslat(dialogs->islemdeHataOlustu());
        co_return;
    }
    auto uygula = kampanyalariUygula(bll, *kampanyalar, satirlar);
    co_await std::move(uygula);
}

// Works the campaigns into BIRIM_FIYAT row by row. It takes what it needs as parameters and
// touches no member of the page. Results are remembered at three levels, by day count, by campaign
// and price, and by entry and starting price, so a long list with few distinct values needs few
// condition checks and formula runs.
QCoro::Task<void> TupKimlikKartiKiraPage::kampanyalariUygula(std::shared_ptr<const BllKampanya> bll, Json kampanyalar,
                                                             std::shared_ptr<std::vector<Json>> satirlar)
{
    struct Kampanya
    {
        BllKampanya::SatirKosulu kosul;
        QString formul;
        std::unordered_map<double, double> oranlar; // the formula's share by price
    };
    auto bos = M_CLCARD::fromJson(Json{{"LOGICALREF", -1}});
    const M_CLCARD cari = bos ? *bos : M_CLCARD();
    const std::vector<Json> belgeSatirlari;
    // Each condition rewritten (and read) once: only the rent days change from row to row.
    const Json kiraSatiri = Json::object();
    std::vector<Kampanya> liste;
    if (kampanyalar.is_array())
        for (const Json &k : kampanyalar)
            if (QevAlan::tamSayiMetinDahil(k, "APPLYTYPE") == 0 && QevAlan::tamSayiMetinDahil(k, "LINETYPE") == 1)
                liste.push_back(Kampanya{bll->satirKosulu(QevAlan::duzMetin(QevAlan::deger(k, "CONDITION")), cari,
                                                          belgeSatirlari, kiraSatiri),
                                         QevAlan::duzMetin(QevAlan::deger(k, "FORMULA")), {}});
    if (liste.empty())
        co_return;
    // Which campaigns hold, by the rent days: every condition of a day count read once.
    // Day counts whose campaigns hold alike share one entry (`kumeler`), so a row's price
    // path is known by that entry and its starting price alone.
    std::unordered_map<double, size_t> gunKumesi;
    std::vector<std::vector<char>> kumeler;
    std::map<std::vector<char>, size_t> kumeNo;
    // The price a row ends with, by its entry and starting price.
    std::unordered_map<size_t, std::unordered_map<double, double>> sonFiyatlar;
    // Runs a starting price through the campaigns marked in `tutan`, each working on the price the
    // one before it left. Once the price is no longer above 0, the rest are skipped.
    const auto yol = [&](const std::vector<char> &tutan, double fiyat) {
        for (size_t i = 0; i < liste.size(); ++i) {
            if (!tutan[i] || !(fiyat > 0))
                continue;
            Kampanya &k = liste[i];
            auto oran = k.oranlar.find(fiyat);
            // The formula is run once for each campaign and price, for an amount of 1. Rows that
            // reach the same price take the remembered share.
            if (oran == k.oranlar.end())
                oran = k.oranlar.emplace(fiyat, bll->satirIndirimiHesapla(k.formul, Json{{"PRICE", fiyat}, {"AMOUNT", 1}})).first;
            const double p = oran->second;
            // A share above 100 is the new price in percent, and one up to 100 is a discount. A
            // price of 200 becomes 200 * 150 / 100 = 300 with a share of 150, and 200 - 200 * 10 /
            // 100 = 180 with a share of 10. A share of exactly 100 gives 0.
            fiyat = Ortak::inputFormatMoney(Json(p > 100 ? fiyat * p / 100 : fiyat - fiyat * p / 100));
        }
        return fiyat;
    };
    // Each rent row goes through the campaigns in their order: a row's price depends on
    // the earlier campaigns' work on that row alone, so the rows can be worked in turn.
    QElapsedTimer dilim;
    dilim.start();
    size_t sayac = 0;
    for (Json &satir : *satirlar) {
        const double gun = QevAlan::ondalik(satir, "KIRA_GUN_SAYISI").value_or(0);
        auto kume = gunKumesi.find(gun);
        // Seen for the first time, a day count is checked against each campaign. With two
        // campaigns, if 10 and 12 days meet only the first, both give {1, 0} and share entry 0; if
        // 40 days meet both, {1, 1} becomes entry 1.
        if (kume == gunKumesi.end()) {
            std::vector<char> t;
            t.reserve(liste.size());
            const BllKampanya::SatirKosulu::Miktar kg(gun);
            for (const Kampanya &k : liste)
                t.push_back(k.kosul.tutar(kg));
            auto no = kumeNo.find(t);
            if (no == kumeNo.end()) {
                no = kumeNo.emplace(t, kumeler.size()).first;
                kumeler.push_back(std::move(t));
            }
            kume = gunKumesi.emplace(gun, no->second).first;
        }
        const double once = QevAlan::ondalik(satir, "BIRIM_FIYAT").value_or(0);
        auto &sonlar = sonFiyatlar[kume->second];
        auto son = sonlar.find(once);
        // The campaign path is walked only for a new pair of entry and starting price. Two rows at
        // 200 with 10 and 12 days from the example above get their result from one walk.
        if (son == sonlar.end())
            son = sonlar.emplace(once, yol(kumeler[kume->second], once)).first;
        if (son->second != once)
            satir["BIRIM_FIYAT"] = son->second;
        // The clock looked at every 64 rows: so few rows stay far inside a slice.
        if ((++sayac & 63) == 0 && dilim.elapsed() > 30) {
            co_await nefes();
            dilim.restart();
        }
    }
}

// Sets the payable days of all rows after a question: to 0 when emptying, otherwise to the row's
// suggested total. The rows are read after the answer, so a list loaded while the dialog was open
// is the one that changes.
QCoro::Task<void> TupKimlikKartiKiraPage::tumunuDoldurBosal(bool bosalt)
{
    QPointer<TupKimlikKartiKiraPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const QString metin = QString::fromUtf8("Tüm Ödenecek Günler ") + (bosalt ? QString::fromUtf8("Boşaltılacak") : QStringLiteral("Doldurulacak")) +
                          QStringLiteral(" Onaylıyor musunuz ?");
    auto sor = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), metin, true);
    const bool evet = co_await std::move(sor);
    if (!self || !evet)
        co_return;
    for (Json &r : *m_satirlar)
        r["ODENECEK_GUN_SERI_BAZLI"] = bosalt ? Json(0) : QevAlan::deger(r, "ODENECEK_GUN_TOPLAMI_SERI_BAZLI");
    ciz();
}

// Does the same for one customer, without a question. Rows are matched by the title text, which is
// also what the table groups by, so the rows under the pressed header change.
void TupKimlikKartiKiraPage::alanDoldurBosal(const QString &cari, bool bosalt)
{
    for (Json &r : *m_satirlar)
        if (QevAlan::duzMetin(QevAlan::deger(r, "CARI_UNVAN")) == cari)
            r["ODENECEK_GUN_SERI_BAZLI"] = bosalt ? Json(0) : QevAlan::deger(r, "ODENECEK_GUN_TOPLAMI_SERI_BAZLI");
    ciz();
}

QCoro::Task<void> TupKimlikKartiKiraPage::tumuneFiyatUygula(bool bosalt)
{
    QPointer<TupKimlikKartiKiraPage> self(this);
    const QString metin = m_fiyat->text();
    const double fiyat = Ortak::inputFormatMoney(metin);
    // Written as a negated comparison so that a value that is not a number stops here too, not
    // just 0 and below.
    if (!(fiyat > 0))
        co_return;
    const auto dialogs = QevDialogService::olustur();
    const QString soru = QString::fromUtf8("Tüm Fiyatlara ₺(") + (bosalt ? QStringLiteral("Eski Fiyat") : metin) +
                         QString::fromUtf8(") Uygulanacaktır. Onaylıyor musunuz ?");
    auto sor = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), soru, true);
    const bool evet = co_await std::move(sor);
    if (!self || !evet)
        co_return;
    for (Json &r : *m_satirlar) {
        if (!bosalt) {
            // The price is set aside in the row before it is overwritten: a row at 120 with 150
            // applied holds TEMP_BIRIM_FIYAT 120 and BIRIM_FIYAT 150, and going back restores 120.
            // Only one earlier price is kept for a row.
            r["TEMP_BIRIM_FIYAT"] = QevAlan::deger(r, "BIRIM_FIYAT");
            r["BIRIM_FIYAT"] = fiyat;
        } else if (const Json *eski = QevAlan::bul(r, "TEMP_BIRIM_FIYAT"); eski && !eski->is_null()) {
            r["BIRIM_FIYAT"] = *eski;
        }
        // A row never applied keeps its price: there is no older one to go back to.
    }
    ciz();
}

// Works in two presses. The first keeps the rows that can be charged and shows them for review,
// and the second sends them. A send already under way ignores further presses.
QCoro::Task<void> TupKimlikKartiKiraPage::onayla()
{
    if (m_gonderiliyor)
        co_return;
    QPointer<TupKimlikKartiKiraPage> self(this);
    // The cells leave the row's last valid value in place when the input is bad. Without this
    // check, approval would send that older value while the field shows something else.
    if (!m_girisHatalari->empty()) {
        // A day count or a price that is no number: said, and nothing goes.
        const QString neden = m_girisHatalari->begin()->second;
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), neden, false);
        co_await std::move(uyar);
        co_return;
    }
    std::vector<Json> kalan;
    for (Json &r : *m_satirlar)
        if (QevAlan::ondalik(r, "ODENECEK_GUN_SERI_BAZLI").value_or(0) > 0 && QevAlan::ondalik(r, "BIRIM_FIYAT").value_or(0) > 0)
            kalan.push_back(std::move(r));
    *m_satirlar = std::move(kalan);
    if (!m_inceleme) {
        m_inceleme = true;
        ciz();
        co_return;
    }
    m_gonderiliyor = true;
    m_onayla->setEnabled(false);
    Json form = Json::object();
    // The rows go whole, as one JSON text in a single form field, together with the keys this page
    // has added to them.
    form["tup_kira_liste"] = Json(*m_satirlar).dump();
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    auto istek = TupKartYardimci::surecIstemcisi().httpPost(QStringLiteral("/NivroBelge/TopluTupKiraUygula"), std::move(form), s);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // Both locks are undone before the answer is judged. After a failure the page is still in
    // review mode with its rows, so the next press sends again; after a success the reload ends
    // the review.
    m_gonderiliyor = false;
    m_onayla->setEnabled(true);
    const auto dialogs = QevDialogService::olustur();
    if (TupKimlikKartiBack::sonucKodu(cevap) == 1) {
        QevGorev::baslat(dialogs->snackBar(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem Başarılı"), 1000, kMavi.rgba()));
        auto yenile = tupKiraGetir();
        co_await std::move(yenile);
        co_return;
    }
    auto uyar = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), QString::fromUtf8("Bir hata oluştu"), false);
    co_await std::move(uyar);
}

// Opens the detail page of the card with the row's serial number. The card is looked up in the
// card records because the rent row is not itself a card; if none is found, nothing opens, and if
// several are, the first is used.
QCoro::Task<void> TupKimlikKartiKiraPage::tupDetayMetod(Json satir)
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"SERI_NO", QevAlan::deger(satir, "SERI_NO")}};
    const auto kartlar = BllTupKimlikKarti().getAll(a);
    if (!kartlar || kartlar->empty())
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiDetayPage"), Json{{"tkk", kartlar->front()}, {"tab", 0}});
    co_await std::move(git);
}

// ---- Drawing ------------------------------------------------------------------------------

void TupKimlikKartiKiraPage::ciz()
{
    m_onayla->setText(m_inceleme ? QStringLiteral("Tamamla") : QStringLiteral("Onayla"));
    m_iptal->setVisible(m_inceleme);
    // The cells are about to show the stored values again, so rejected input disappears from the
    // screen. Its reasons must go with it, or approval would be refused for a field that now looks
    // right.
    m_girisHatalari->clear();
    // Other rows or another mode: the table takes the rows again (its group lines follow the
    // mode); values changed in place: the cells show them, the opened groups stay open.
    if (m_satirlar != m_cizilen || m_satirlar->size() != m_cizilenSayi || m_inceleme != m_cizilenInceleme) {
        m_cizilen = m_satirlar;
        m_cizilenSayi = m_satirlar->size();
        m_cizilenInceleme = m_inceleme;
        m_tablo->setRows(m_satirlar);
    } else {
        m_tablo->hucreleriYenile();
    }
}

// Finds a row's index from its address: a reference to the third element gives 2. A row outside
// the current vector, for example a copy, gives -1, and the cells then disable their fields
// because they have no place to write to.
int TupKimlikKartiKiraPage::sirasi(const Json &satir) const
{
    const std::vector<Json> &l = *m_satirlar;
    return !l.empty() && &satir >= l.data() && &satir < l.data() + l.size() ? int(&satir - l.data()) : -1;
}

// Builds a customer's header line from the group's first row; a group without rows gets an empty
// title. During review the fill and empty buttons are left out, because the days are fixed then.
QWidget *TupKimlikKartiKiraPage::grupBasligi(const GroupItemModel &g)
{
    const QString c = g.rows.empty() ? QString() : QevAlan::duzMetin(QevAlan::deger(g.rows.front(), "CARI_UNVAN"));
    auto *baslik = new QWidget;
    baslik->setObjectName(QStringLiteral("kiraGrubu"));
    auto *h = new QHBoxLayout(baslik);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(QwUI::etiket(QStringLiteral("grupBasligi"), c, QStringLiteral("color:black;font-weight:bold;")), 1);
    if (!m_inceleme) {
        auto *doldur = kiraDugmesi(QStringLiteral("grubuDoldur"), "arrow_circle_up", kMavi, QStringLiteral("Doldur"));
        auto *bosalt = kiraDugmesi(QStringLiteral("grubuBosalt"), "sync", kTuruncu, QString::fromUtf8("Boşalt"));
        connect(doldur, &QToolButton::clicked, this, [this, c] { alanDoldurBosal(c, false); });
        connect(bosalt, &QToolButton::clicked, this, [this, c] { alanDoldurBosal(c, true); });
        h->addWidget(doldur);
        h->addWidget(bosalt);
    }
    return baslik;
}

// Builds the day cell: the suggested days as a badge, the input field, and a button that takes the
// suggestion over. The handlers keep the row's index rather than the reference `r`, and they hold
// the vector itself, so it lives as long as the cell can still write to it.
QWidget *TupKimlikKartiKiraPage::gunHucresi(const Json &r)
{
    const int sira = sirasi(r);
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("kira_%1").arg(QevAlan::duzMetin(QevAlan::deger(r, "SERI_NO"))));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *rozet = QwUI::etiket(QStringLiteral("onerilenGun"), QevAlan::duzMetin(QevAlan::deger(r, "ODENECEK_GUN_TOPLAMI_SERI_BAZLI")),
                               QStringLiteral("background:%1;color:white;border-radius:8px;padding:2px 6px;").arg(kMavi.name()));
    rozet->setAlignment(Qt::AlignCenter);
    rozet->setFixedHeight(24);
    h->addWidget(rozet);
    const std::shared_ptr<std::vector<Json>> satirlar = m_satirlar;
    QwInputField::Secenekler gs;
    gs.labeltext = QString::fromUtf8("Ödenecek Gün");
    gs.value = gunMetni(r, "ODENECEK_GUN_SERI_BAZLI");
    gs.selectAll = true;
    gs.enabled = !m_inceleme && sira >= 0;
    gs.contentPadding = 1;
    const auto hatalar = m_girisHatalari;
    gs.onChange = [satirlar, sira, hatalar](const QString &t) {
        const Ortak::GirilenSayi g = kiraSayisi(t, QString::fromUtf8("Ödenecek Gün"), 36500);
        if (!g.deger) {
            (*hatalar)[{sira, 0}] = g.hata;
            return;
        }
        hatalar->erase({sira, 0});
        if (sira >= 0 && size_t(sira) < satirlar->size())
            (*satirlar)[size_t(sira)]["ODENECEK_GUN_SERI_BAZLI"] = *g.deger;
    };
    auto *gun = new QwInputField(gs);
    gun->setObjectName(QStringLiteral("odenecekGun"));
    h->addWidget(gun, 1);
    auto *al = kiraDugmesi(QStringLiteral("gunuAl"), "file_copy", kMavi, QStringLiteral("Al"));
    al->setEnabled(!m_inceleme && sira >= 0);
    connect(al, &QToolButton::clicked, this, [this, satirlar, sira] {
        // If a new list was loaded since this cell was built, the index would point at a different
        // rent, so the press is ignored.
        if (satirlar != m_satirlar || sira < 0 || size_t(sira) >= m_satirlar->size())
            return;
        Json &s = (*m_satirlar)[size_t(sira)];
        s["ODENECEK_GUN_SERI_BAZLI"] = QevAlan::deger(s, "ODENECEK_GUN_TOPLAMI_SERI_BAZLI");
        // The redraw waits until the click has been handled, because refreshing the cells could
        // remove the very button that is still sending its signal.
        QTimer::singleShot(0, this, [this] { ciz(); });
    });
    h->addWidget(al);
    return w;
}

// Builds the price cell on the same pattern as gunHucresi: the input goes into the shared row at
// once, and a refused one leaves the old price and records its reason under field 1.
QWidget *TupKimlikKartiKiraPage::fiyatHucresi(const Json &r)
{
    const int sira = sirasi(r);
    const std::shared_ptr<std::vector<Json>> satirlar = m_satirlar;
    QwInputField::Secenekler fs;
    fs.labeltext = QStringLiteral("Fiyat");
    fs.value = gunMetni(r, "BIRIM_FIYAT");
    fs.selectAll = true;
    fs.enabled = !m_inceleme && sira >= 0;
    fs.contentPadding = 1;
    auto *para = new QLabel;
    para->setPixmap(QwEkranIkonu::ikon(QStringLiteral("money"), kMavi).pixmap(18, 18));
    fs.fieldIcon = para;
    const auto hatalar = m_girisHatalari;
    fs.onChange = [satirlar, sira, hatalar](const QString &t) {
        const Ortak::GirilenSayi g = kiraSayisi(t, QStringLiteral("Fiyat"), 1e9);
        if (!g.deger) {
            (*hatalar)[{sira, 1}] = g.hata;
            return;
        }
        hatalar->erase({sira, 1});
        if (sira >= 0 && size_t(sira) < satirlar->size())
            (*satirlar)[size_t(sira)]["BIRIM_FIYAT"] = *g.deger;
    };
    auto *fiyat = new QwInputField(fs);
    fiyat->setObjectName(QStringLiteral("fiyat"));
    return fiyat;
}
