/*
 * Shows sales and purchases as two sections, each a table by period with three total cards below
 * it. One request brings the rows of both kinds; bolum then picks out one kind at a time and adds
 * up its totals, and the results go into the widgets kept in m_tablolar and m_kartlar, where index
 * 0 is sales and 1 is purchases. m_satisElemani holds the salesman asked for, and choosing another
 * one runs the same request again. The sections must therefore be built before the first load
 * starts.
 */
#include "alimsatimraporlaripage.h"

#include "business/bllkullanici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

AlimSatimRaporlariPage::AlimSatimRaporlariPage(qint64 satisElemani, QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = Static::getLangData("alim_satim");
              return s;
          }(),
          parent),
      m_satisElemani(satisElemani), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("AlimSatimRaporlariPage"));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Only a user whose AUTH_ID is 1 gets the salesman box. For the others m_kutu stays null,
    // which the later methods check, and the report keeps the salesman it was opened with.
    if (QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID") == 1) {
        m_kutu = RaporCercevesi::satisElemaniKutusu(nullptr, m_kullanicilar, Json(m_satisElemani),
                                                    [this](const Json &d) { satisElemaniSec(d); });
        v->addWidget(m_kutu);
        v->addWidget(QwUI::ayrac());
    }
    bolumKur(0, v);
    auto *bosluk = new QWidget;
    bosluk->setFixedHeight(24);
    v->addWidget(bosluk);
    v->addWidget(QwUI::ayrac());
    bolumKur(1, v);
    v->addStretch(1);
    alan->setWidget(icerik);
    govde()->addWidget(alan, 1);
    // Started after both bolumKur calls, since the reply is written straight into the tables and
    // labels they store.
    [[maybe_unused]] auto g = alimSatimRaporlariGetir();
    satisElemanlariGetir();
}

AlimSatimRaporlariPage::~AlimSatimRaporlariPage() = default;

// Accepts the salesman either as an object, read from its SLSMAN_REF, or as a plain value:
// {"SLSMAN_REF": 7} and 7 both give 7. Anything without a readable number gives -1. The page is
// made without a parent, so the caller has to place or delete it.
AlimSatimRaporlariPage *AlimSatimRaporlariPage::argumanlardan(const Json &a)
{
    const Json &s = QevAlan::deger(a, "satisElemani");
    const auto ref = s.is_object() ? QevAlan::tamSayiMetinDahil(s, "SLSMAN_REF") : QevAlan::tamSayiMetinDahil(s);
    return new AlimSatimRaporlariPage(ref.value_or(-1));
}

// Builds the heading, table and cards of one kind and stores the table and the card labels under
// tur, which must be 0 or 1. The column keys have to match the ones bolum writes into its rows.
QWidget *AlimSatimRaporlariPage::bolumKur(int tur, QVBoxLayout *v)
{
    auto *baslik = new QLabel((tur == 0 ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) +
                              (tur == 0 ? QStringLiteral("Satışlar") : QStringLiteral("Alışlar")));
    baslik->setObjectName(tur == 0 ? QStringLiteral("satislarBasligi") : QStringLiteral("alislarBasligi"));
    baslik->setStyleSheet(QStringLiteral("color:#FF5722;font-weight:700;padding:6px 12px;"));
    v->addWidget(baslik);
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Dönem"), "DONEM"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Toplam"), "TOPLAM", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Indirim Toplam"), "INDIRIM_TOPLAM", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("KDV Toplam"), "KDV_TOPLAM", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Genel Toplam"), "GENEL_TOPLAM", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Toplam İade"), "IADE_TOPLAM", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.rows = std::make_shared<std::vector<Json>>();
    s.columns = std::move(sutunlar);
    auto *t = new QwAdvancedTable(s);
    t->setObjectName(tur == 0 ? QStringLiteral("satisTablosu") : QStringLiteral("alisTablosu"));
    // The page itself scrolls, so the table gets a fixed height instead of sharing out the
    // window's.
    t->setFixedHeight(500);
    v->addWidget(t);
    m_tablolar[tur] = t;
    auto *kartlar = new QWidget;
    auto *h = new QHBoxLayout(kartlar);
    h->setContentsMargins(8, 4, 8, 4);
    // This order is also the order of the indexes in m_kartlar: 0 discount, 1 VAT, 2 grand total.
    // The load writes its sums by the same indexes.
    const QString etiketler[3] = {QStringLiteral("İndirim Toplam"), QStringLiteral("KDV Toplam"), QStringLiteral("Genel Toplam")};
    for (int k = 0; k < 3; ++k) {
        auto *kart = new QFrame;
        kart->setObjectName(QStringLiteral("toplamKarti"));
        kart->setStyleSheet(QStringLiteral("QFrame#toplamKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
        auto *kv = new QVBoxLayout(kart);
        kv->setContentsMargins(6, 4, 6, 4);
        auto *deger = new QLabel(Ortak::formatMoney(0.0));
        deger->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(QwTema::anaRenk().name()));
        kv->addWidget(deger);
        auto *etiket = new QLabel(etiketler[k]);
        etiket->setStyleSheet(QStringLiteral("color:black;font-weight:700;"));
        kv->addWidget(etiket);
        h->addWidget(kart, 1);
        m_kartlar[tur][k] = deger;
    }
    v->addWidget(kartlar);
    return t;
}

// Makes the table rows and the three sums for one kind from the reply. With tur 0, two rows whose
// GENEL_TOPLAM is 100 and 50 give two table rows and genel = 150, while rows of kind 1 are passed
// over. A kind without rows gives an empty table and zero sums.
AlimSatimRaporlariPage::Bolum AlimSatimRaporlariPage::bolum(const QevSatirDeposu &d, int tur)
{
    Bolum b;
    const int turSutunu = d.sutun("TUR_ID"), ay = d.sutun("AY"), yil = d.sutun("YIL");
    auto para = [&d](size_t i, const char *alan) {
        const int s = d.sutun(alan);
        // A column the reply does not have counts as 0, so its card shows zero instead of failing.
        return s >= 0 ? Ortak::inputFormatMoney(d.deger(i, s)) : 0.0;
    };
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        // A TUR_ID that cannot be read is an empty optional, which differs from any number, so
        // such a row lands in neither section.
        if (turSutunu < 0 || QevAlan::tamSayiMetinDahil(d.deger(i, turSutunu)) != tur)
            continue;
        const Json r = d.satir(i);
        // DONEM is not read from the reply but put together here: month 3 of year 2024 becomes
        // "3/2024".
        const QString donem = QevAlan::duzMetin(ay >= 0 ? d.deger(i, ay) : Json()) + QLatin1Char('/')
                              + QevAlan::duzMetin(yil >= 0 ? d.deger(i, yil) : Json());
        Json p = Json::object();
        p["DONEM"] = toStd(donem);
        for (const char *a : {"GENEL_TOPLAM", "INDIRIM_TOPLAM", "TOPLAM", "KDV_TOPLAM", "IADE_TOPLAM"})
            p[a] = QevAlan::deger(r, a);
        b.satirlar.push_back(std::move(p));
        // The sums use the amounts read as numbers, while the table rows above keep the values as
        // they came.
        b.indirim += para(i, "INDIRIM_TOPLAM");
        b.kdv += para(i, "KDV_TOPLAM");
        b.genel += para(i, "GENEL_TOPLAM");
    }
    return b;
}

QStringList AlimSatimRaporlariPage::kartlar(int tur) const
{
    QStringList l;
    for (QLabel *k : m_kartlar[tur])
        l << k->text();
    return l;
}

QCoro::Task<void> AlimSatimRaporlariPage::alimSatimRaporlariGetir()
{
    QPointer<AlimSatimRaporlariPage> ben(this);
    auto gonderim = m_back->getAlimSatimRaporlari(m_satisElemani);
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // Leaves before touching any widget when the page is gone or the reply is absent or not
    // complete, so the figures of the last good load stay on screen.
    if (!ben || !c || !c->tamam)
        co_return;
    for (int tur = 0; tur < 2; ++tur) {
        Bolum b = bolum(*c->satirlar, tur);
        // Only the rows are moved out of b; its three sums are still read below.
        m_tablolar[tur]->setRows(std::make_shared<std::vector<Json>>(std::move(b.satirlar)));
        m_kartlar[tur][0]->setText(Ortak::formatMoney(b.indirim));
        m_kartlar[tur][1]->setText(Ortak::formatMoney(b.kdv));
        m_kartlar[tur][2]->setText(Ortak::formatMoney(b.genel));
    }
}

void AlimSatimRaporlariPage::satisElemanlariGetir()
{
    // The users are local; their names as they read deciphered.
    Json liste = Json::array();
    const Json &cozulmus = Static::sifresiCozulmusKullaniciListesi();
    // The deciphered list is preferred, and the local table is read only when that list is empty
    // or not an array. If neither gives anything, the box is left with an empty list.
    if (cozulmus.is_array() && !cozulmus.empty()) {
        liste = cozulmus;
    } else if (auto r = m_back->kullanicilar().getAll()) {
        for (const Json &u : *r)
            liste.push_back(u);
    }
    m_kullanicilar = std::move(liste);
    // The box was made in the constructor before this list was filled, so it is given the list
    // now, along with the current choice.
    if (m_kutu)
        RaporCercevesi::satisElemaniKutusu(m_kutu, m_kullanicilar, Json(m_satisElemani),
                                           [this](const Json &d) { satisElemaniSec(d); });
}

// Takes the new choice, shows it in the box and loads the report for it.
void AlimSatimRaporlariPage::satisElemaniSec(const Json &deger)
{
    // A choice that does not read as a number keeps the former salesman, and the report is then
    // simply loaded again for that one.
    m_satisElemani = QevAlan::tamSayiMetinDahil(deger).value_or(m_satisElemani);
    if (m_kutu)
        RaporCercevesi::satisElemaniKutusu(m_kutu, m_kullanicilar, Json(m_satisElemani),
                                           [this](const Json &d) { satisElemaniSec(d); });
    [[maybe_unused]] auto g = alimSatimRaporlariGetir();
}
