/*
 * Turns the sales of one day into production requests. Loading, ticking and running all work on
 * m_urunler: satisReceteleriGetir() fills it for m_tarih and m_aranan, the check boxes write
 * SELECTED into it by index, and kaydet() passes it to uretimler(), which works out what to send.
 * ciz() builds widgets for a new list, while isaretleriGuncelle() only copies ticks into boxes
 * already there. The indices held by the widgets belong to the list they were drawn from, so
 * changing its length or order needs a ciz() afterwards. Coroutines here take a QPointer to the
 * page before their first wait and stop if the page is gone.
 */
#include "uretimsatistanpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Without a readable SELECTED flag a record counts as not ticked.
bool satisSecili(const Json &m) { return QevAlan::bayrak(m, "SELECTED").value_or(false); }

// Every product and every recipe of it ticked or cleared.
void satislariIsaretle(std::vector<Json> &urunler, bool deger)
{
    // Products must be JSON objects here, since writing a key into a string or number would throw;
    // satisReceteleriGetir() drops other entries before calling.
    for (Json &u : urunler) {
        u["SELECTED"] = deger;
        // contains() goes first because operator[] on a non-const object adds a missing key as
        // null, which would leave a stray RECETE_BASLIK in products without recipes.
        if (u.contains("RECETE_BASLIK") && u["RECETE_BASLIK"].is_array())
            for (Json &r : u["RECETE_BASLIK"])
                if (r.is_object())
                    r["SELECTED"] = deger;
    }
}

} // namespace

// Goes by the recipes' ticks; the product's own tick is not looked at. A product with two ticked
// recipes gives two productions, each for the full quantity, as it is not shared out between them.
// Example: MIKTAR 10 with UINFO1 2 and UINFO2 5 gives 10 × 5 ÷ 2 = 25.
std::vector<UretimSatistanPage::Uretim> UretimSatistanPage::uretimler(const std::vector<Json> &urunler)
{
    std::vector<Uretim> l;
    for (const Json &u : urunler) {
        const Json &receteler = QevAlan::deger(u, "RECETE_BASLIK");
        if (!receteler.is_array())
            continue;
        const double miktar = QevAlan::ondalikMetinDahil(u, "MIKTAR").value_or(0.0);
        for (const Json &r : receteler) {
            if (!satisSecili(r))
                continue;
            Uretim x;
            x.receteId = QevAlan::tamSayiMetinDahil(r, "BOMREF").value_or(-1);
            x.ad = QevAlan::duzMetin(r, "BOMNAME");
            // The two defaults work differently: a missing UINFO2 becomes 1 and leaves the
            // quantity undisturbed, while a missing UINFO1 becomes 0 and marks the production
            // invalid. MIKTAR 12 with UINFO1 4 and no UINFO2 gives 12 × 1 ÷ 4 = 3.
            const double u1 = QevAlan::ondalikMetinDahil(r, "UINFO1").value_or(0.0);
            const double u2 = QevAlan::ondalikMetinDahil(r, "UINFO2").value_or(1.0);
            // Tested before the division, because a double divided by 0 gives infinity or NaN
            // instead of an error. The invalid entry stays in the list so that kaydet() can report
            // the recipe by name.
            x.gecerli = u1 != 0.0;
            x.miktar = x.gecerli ? miktar * u2 / u1 : 0.0;
            l.push_back(std::move(x));
        }
    }
    return l;
}

// Draws the empty list at once and then starts the first load, for today and without a search
// text, so the page does not wait for the answer to appear.
UretimSatistanPage::UretimSatistanPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<UretimBack>()), m_dialogs(QevDialogService::olustur()),
      m_tarih(QDate::currentDate().startOfDay())
{
    setObjectName(QStringLiteral("UretimSatistanPage"));
    auto *dis = QwUI::beyazSayfa(this);
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    m_kaydet->setToolTip(Static::getLangData("uret"));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("satisa_gore_uretim"), m_kaydet));

    m_gun = new QPushButton(Ortak::formatDatetime(m_tarih, QStringLiteral("dd.MM.yyyy")));
    m_gun->setObjectName(QStringLiteral("gunButonu"));
    m_gun->setFlat(true);
    m_gun->setCursor(Qt::PointingHandCursor);
    m_gun->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:700;border:none;padding:4px 8px;}")
                             .arg(QwTema::anaRenk().name()));
    connect(m_gun, &QPushButton::clicked, this, [this] { QevGorev::baslat(gunSec()); });
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.trailing = m_gun;
    s.onSubmit = [this](const QString &t) { ara(t); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    m_tumuKutusu = new QCheckBox(Static::getLangData("tumunu_sec"));
    m_tumuKutusu->setObjectName(QStringLiteral("tumunuSec"));
    m_tumuKutusu->setStyleSheet(QStringLiteral("QCheckBox{margin:4px 16px;font-weight:600;}"));
    // clicked is emitted for a click but not for setChecked(), so the updates in
    // isaretleriGuncelle() do not run tumunuSec() again.
    connect(m_tumuKutusu, &QCheckBox::clicked, this, [this] { tumunuSec(); });
    dis->addWidget(m_tumuKutusu);

    // qwKayanListe sets m_liste, which is null until then, so it has to come before the stretch
    // and before ciz().
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    QevGorev::baslat(satisReceteleriGetir());
}

UretimSatistanPage::~UretimSatistanPage() = default;

// The text is kept in m_aranan, so a later change of day searches with it again.
void UretimSatistanPage::ara(const QString &metin)
{
    m_aranan = metin;
    QevGorev::baslat(satisReceteleriGetir());
}

// Closing the picker without a choice leaves day, button and list as they are. Otherwise the new
// day must be in m_tarih before the load starts, as the load reads it from there.
QCoro::Task<void> UretimSatistanPage::gunSec()
{
    QPointer<UretimSatistanPage> self(this);
    auto secim = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    if (!self || !gun)
        co_return;
    m_tarih = *gun;
    m_gun->setText(Ortak::formatDatetime(m_tarih, QStringLiteral("dd.MM.yyyy")));
    co_await satisReceteleriGetir();
}

// A good answer replaces m_urunler as a whole, so quantities typed into the old rows go with it.
QCoro::Task<void> UretimSatistanPage::satisReceteleriGetir()
{
    QPointer<UretimSatistanPage> self(this);
    auto istek = m_back->getSatisReceteleri(m_aranan, m_tarih);
    UretimBack::Liste liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts the loads that came back, failed ones included.
    ++m_yuklemeSayisi;
    if (!liste) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // Entries that are not objects are left out, so an index is a position in m_urunler and may
    // differ from the position in the answer.
    m_urunler.clear();
    for (Json &u : *liste)
        if (u.is_object())
            m_urunler.push_back(std::move(u));
    // Overwrites whatever SELECTED values the answer carries. It has to come before ciz(), which
    // reads the ticks.
    satislariIsaretle(m_urunler, false);
    ciz();
}

// Flips m_tumu instead of reading the box; isaretleriGuncelle() then sets the box from the flag,
// so the two agree even when this is called from code. Ticking single products or recipes does not
// touch m_tumu.
void UretimSatistanPage::tumunuSec()
{
    m_tumu = !m_tumu;
    satislariIsaretle(m_urunler, m_tumu);
    isaretleriGuncelle();
}

// Takes the recipes along in both directions, so clearing a product also drops recipes that were
// ticked one by one. An index outside the list is ignored.
void UretimSatistanPage::urunSec(int urun, bool deger)
{
    if (urun < 0 || size_t(urun) >= m_urunler.size())
        return;
    Json &u = m_urunler[size_t(urun)];
    u["SELECTED"] = deger;
    if (u.contains("RECETE_BASLIK") && u["RECETE_BASLIK"].is_array())
        for (Json &r : u["RECETE_BASLIK"])
            if (r.is_object())
                r["SELECTED"] = deger;
    isaretleriGuncelle();
}

// Leaves the product's own tick as it is; uretimler() goes by the recipe ticks, so this one
// decides whether the recipe runs.
void UretimSatistanPage::receteSec(int urun, int recete, bool deger)
{
    if (urun < 0 || size_t(urun) >= m_urunler.size())
        return;
    Json &u = m_urunler[size_t(urun)];
    // The order of the tests matters: the key must exist and hold an array before its size is
    // asked, and a negative index must be refused before the cast to size_t turns it into a huge
    // number.
    if (!u.contains("RECETE_BASLIK") || !u["RECETE_BASLIK"].is_array() || recete < 0
        || size_t(recete) >= u["RECETE_BASLIK"].size() || !u["RECETE_BASLIK"][size_t(recete)].is_object())
        return;
    u["RECETE_BASLIK"][size_t(recete)]["SELECTED"] = deger;
    isaretleriGuncelle();
}

// Copies the ticks into the existing boxes without rebuilding the rows, so typed quantities and
// opened rows stay as they are.
void UretimSatistanPage::isaretleriGuncelle()
{
    {
        const QSignalBlocker b(m_tumuKutusu);
        m_tumuKutusu->setChecked(m_tumu);
    }
    if (!m_icerik)
        return;
    for (QCheckBox *k : m_icerik->findChildren<QCheckBox *>()) {
        // ciz() stores the position on the box: urun is the product and recete the recipe, with -1
        // for the product's own box. Box (2, -1) shows the tick of the third product, box (2, 0)
        // that of its first recipe.
        const int urun = k->property("urun").toInt();
        const int recete = k->property("recete").toInt();
        if (urun < 0 || size_t(urun) >= m_urunler.size())
            continue;
        const Json &u = m_urunler[size_t(urun)];
        bool deger = satisSecili(u);
        if (recete >= 0) {
            const Json &receteler = QevAlan::deger(u, "RECETE_BASLIK");
            deger = receteler.is_array() && size_t(recete) < receteler.size() && satisSecili(receteler[size_t(recete)]);
        }
        const QSignalBlocker b(k);
        k->setChecked(deger);
    }
}

// Needed whenever the list itself changes; for ticks alone isaretleriGuncelle() is enough.
void UretimSatistanPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_urunler.size()),
        [this](qsizetype i) -> QWidget * {
            const int urun = int(i);
            const Json &u = m_urunler[size_t(i)];
            auto *baslik = new QWidget;
            auto *h = new QHBoxLayout(baslik);
            h->setContentsMargins(4, 2, 4, 2);
            auto *kutu = new QCheckBox;
            kutu->setObjectName(QStringLiteral("urun%1").arg(i));
            kutu->setProperty("urun", urun);
            kutu->setProperty("recete", -1);
            kutu->setToolTip(QevAlan::duzMetin(u, "NAME"));
            kutu->setChecked(satisSecili(u));
            connect(kutu, &QCheckBox::clicked, this, [this, urun](bool b) { urunSec(urun, b); });
            h->addWidget(kutu);
            h->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(u, "NAME"), QStringLiteral("font-weight:700;")), 1);
            QwInputField::Secenekler m;
            const double miktar = QevAlan::ondalikMetinDahil(u, "MIKTAR").value_or(0.0);
            // Fifteen significant digits in 'g' form drop trailing zeros and rounding noise: 2.50
            // shows as 2.5, and 0.1 + 0.2 as 0.3.
            m.value = QString::number(miktar, 'g', 15);
            m.labeltext = Static::getLangData("miktar");
            m.selectAll = true;
            m.keyboardType = QwKlavyeTuru::OndalikSayi;
            m.onChange = [this, urun](const QString &t) {
                // An emptied field keeps the last quantity in the list. A typed one goes straight
                // into MIKTAR, where uretimler() finds it at the next run without a redraw.
                if (!t.isEmpty() && size_t(urun) < m_urunler.size())
                    m_urunler[size_t(urun)]["MIKTAR"] = Ortak::inputFormatMoney(t);
            };
            auto *alan = new QwInputField(m);
            alan->setObjectName(QStringLiteral("miktar%1").arg(i));
            alan->setFixedWidth(75);
            h->addWidget(alan);
            QwAcilirSatir::Secenekler s;
            s.title = baslik;
            // Looks the recipes up when the callback runs, not when the row is set up, so the
            // boxes get the ticks as they stand at that moment.
            s.content = [this, urun]() -> QWidget * {
                const Json &receteler = QevAlan::deger(m_urunler[size_t(urun)], "RECETE_BASLIK");
                const qsizetype n = receteler.is_array() ? qsizetype(receteler.size()) : 0;
                return qwAyracliSatirlar(n, [this, urun, &receteler](qsizetype j) -> QWidget * {
                    const Json &r = receteler[size_t(j)];
                    auto *satir = new QWidget;
                    auto *rh = new QHBoxLayout(satir);
                    rh->setContentsMargins(24, 4, 8, 4);
                    auto *rk = new QCheckBox;
                    rk->setObjectName(QStringLiteral("recete%1_%2").arg(urun).arg(j));
                    rk->setProperty("urun", urun);
                    rk->setProperty("recete", int(j));
                    rk->setToolTip(QevAlan::duzMetin(r, "BOMNAME"));
                    rk->setChecked(satisSecili(r));
                    const int recete = int(j);
                    connect(rk, &QCheckBox::clicked, this, [this, urun, recete](bool b) { receteSec(urun, recete, b); });
                    rh->addWidget(rk);
                    auto *v = new QVBoxLayout;
                    v->setSpacing(0);
                    v->addWidget(QwUI::etiket(QStringLiteral("receteAdi"), QevAlan::duzMetin(r, "BOMNAME")));
                    v->addWidget(QwUI::etiket(QStringLiteral("receteKodu"), QevAlan::duzMetin(r, "BOMCODE"),
                                              QStringLiteral("color:#757575;")));
                    rh->addLayout(v, 1);
                    return satir;
                }, QStringLiteral("receteler"));
            };
            auto *w = new QwAcilirSatir(std::move(s));
            w->setObjectName(QStringLiteral("urunSatiri%1").arg(i));
            return w;
        },
        QStringLiteral("urunler"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// Finds the row by the object name ciz() gave it; null when there is no content or no such row.
QwAcilirSatir *UretimSatistanPage::urunSatiri(int i) const
{
    return m_icerik ? m_icerik->findChild<QwAcilirSatir *>(QStringLiteral("urunSatiri%1").arg(i)) : nullptr;
}

QCoro::Task<void> UretimSatistanPage::kaydet()
{
    if (m_calisiyor)
        co_return;
    // The productions are worked out before the question, so ticks and quantities changed while it
    // is open or while requests run do not alter this run.
    const std::vector<Uretim> liste = uretimler(m_urunler);
    if (liste.empty())
        co_return;
    QPointer<UretimSatistanPage> self(this);
    // Set before the first wait, so a second click during the question or the requests returns at
    // once. Every way out with the page still alive has to clear it.
    m_calisiyor = true;
    QStringList hatalar;
    int gecerli = 0;
    for (const Uretim &u : liste)
        if (u.gecerli)
            ++gecerli;
    // The number asked about leaves out invalid recipes: three ticked, one of them without UINFO1,
    // asks about 2. If only invalid ones are ticked there is nothing to confirm, and the run goes
    // straight to the report that names them.
    if (gecerli > 0) {
        auto soru = m_dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                         QString::number(gecerli) + QString::fromUtf8(" ' tane reçete üretime girecek, onaylıyor musunuz?"),
                                         true);
        const bool evet = co_await std::move(soru);
        if (!self)
            co_return;
        if (!evet) {
            m_calisiyor = false;
            co_return;
        }
    }
    for (const Uretim &u : liste) {
        // A recipe whose unit gives no quantity is not run: it would send an endless one.
        if (!u.gecerli) {
            hatalar << u.ad;
            continue;
        }
        // The next request starts only after the answer to this one. A failure is noted by name
        // and does not stop the rest, and nothing already produced is taken back.
        auto istek = m_back->uret(u.miktar, QDateTime::currentDateTime(), u.receteId, QString());
        const bool basarili = co_await std::move(istek);
        if (!self)
            co_return;
        if (!basarili)
            hatalar << u.ad;
    }
    if (hatalar.isEmpty()) {
        co_await m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 750);
    } else {
        auto uyari = m_dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                          QString::fromUtf8("Aşağıdaki ürünlerin üretiminde hatalar meydana geldi") + QStringLiteral("\r\n")
                                              + hatalar.join(QStringLiteral("\r\n")),
                                          false);
        co_await std::move(uyari);
    }
    // Covers the waits of both branches above.
    if (!self)
        co_return;
    m_calisiyor = false;
    // A successful reload clears the ticks, so pressing the check again does not repeat the same
    // recipes.
    co_await satisReceteleriGetir();
}
