/*
 * Turns a fixed table of reports into tabs of tiles and opens the chosen report. The constructor
 * copies the table into m_menu, lowers its tab numbers to start at zero, and has getGridView build
 * one grid for each tab name by picking the entries with that tab's number. Each tile carries a
 * copy of its entry, and a tap passes it to ac, which asks the page table for the screen by class
 * name and pushes it. The tab numbers must be lowered and m_kutucuklar sized before the first grid
 * is built.
 */
#include "anaraporlarpage.h"

#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qevtabbar.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fills one table row. sekme counts from 1 here, and arg stays an empty object for a report that
// takes no arguments.
RaporMenuGirdisi girdi(int sekme, const char *ikon, const QString &ad, const char *sinif, Json arg = Json::object())
{
    RaporMenuGirdisi g;
    g.PARENT_INDEX = sekme;
    g.ICON = QString::fromLatin1(ikon);
    g.NAME = ad;
    g.sinif = QString::fromLatin1(sinif);
    g.argumanlar = std::move(arg);
    return g;
}

// Looks up a caption by its language key; yazi below takes the caption itself, read as UTF-8
// because the fixed texts hold Turkish letters.
QString dil(const char *k) { return Static::getLangData(QString::fromLatin1(k)); }
QString yazi(const char *t) { return QString::fromUtf8(t); }

} // namespace

// The position of a name is its tab's index, and the entries refer to it by number, so reordering
// these names moves the reports to other tabs unless the table is changed with them.
QStringList AnaRaporlarPage::sekmeAdlari()
{
    return {QStringLiteral("Cari"), QStringLiteral("Malzeme"), QStringLiteral("Denetim"), QStringLiteral("Yönetim")};
}

// The order of the rows is the order of the tiles within a tab, whatever lies between them. For
// tab 4 the first four rows are "kasa", "alim_satim", "cek_senet" and "Çek-Senet (Parçalı)", so
// the first three fill the top row and the fourth starts the second. The class names and argument
// keys are plain text that the compiler does not check against the report screens.
std::vector<RaporMenuGirdisi> AnaRaporlarPage::menuTablosu()
{
    const Json bildirimYok = false;
    std::vector<RaporMenuGirdisi> t;
    t.push_back(girdi(1, "person_outline", dil("cari_hareket"), "CariRaporlariPage",
                      Json{{"satisElemani", -1}, {"tarih1", nullptr}, {"tarih2", nullptr}, {"bildirimModu", bildirimYok}}));
    // One page serves three tiles and is told apart by "tur": 1 for creditors, 0 for debtors, 2
    // for both together.
    t.push_back(girdi(1, "person_remove", dil("alacakli_cariler"), "CariBorcAlacakRaporlariPage",
                      Json{{"tur", 1}, {"satisElemani", nullptr}, {"bildirimModu", bildirimYok}}));
    t.push_back(girdi(1, "person_add", dil("borclu_cariler"), "CariBorcAlacakRaporlariPage",
                      Json{{"tur", 0}, {"satisElemani", nullptr}, {"bildirimModu", bildirimYok}}));
    t.push_back(girdi(1, "personal_injury", dil("borc_alacak"), "CariBorcAlacakRaporlariPage",
                      Json{{"tur", 2}, {"satisElemani", nullptr}, {"bildirimModu", bildirimYok}}));
    t.push_back(girdi(3, "person_pin", yazi("Plasiyer Zaman R."), "RaporPlasiyerZamanRaporuV2Page"));
    t.push_back(girdi(3, "person_pin", yazi("Plasiyer Hakediş R."), "RaporPlasiyerHakedisPage"));
    t.push_back(girdi(2, "document_scanner", dil("stok_hareket"), "StokRaporlariPage",
                      Json{{"aranan", ""}, {"tarih1", nullptr}, {"tarih2", nullptr}, {"satisElemani", nullptr},
                           {"stokId", nullptr}}));
    t.push_back(girdi(2, "production_quantity_limits", yazi("Malzeme Envanter Raporu"), "RaporMalzemeEnvanterPage"));
    t.push_back(girdi(4, "money", dil("kasa"), "KasaRaporlariPage"));
    t.push_back(girdi(1, "credit_card", dil("vade_raporlari"), "VadeRaporlariPage", Json{{"bildirimModu", bildirimYok}}));
    // AlimSatimRaporlariPage::argumanlardan reads this same key, "satisElemani", and also falls
    // back to -1 when it finds no number there.
    t.push_back(girdi(4, "bar_chart", dil("alim_satim"), "AlimSatimRaporlariPage", Json{{"satisElemani", -1}}));
    t.push_back(girdi(1, "receipt_long", dil("ayrintili_tahsilat"), "AyrintiliTahsilatPage",
                      Json{{"satisElemani", -1}, {"isaret", 0}, {"bildirimModu", bildirimYok}}));
    t.push_back(girdi(1, "receipt", dil("ayrintili_odeme"), "AyrintiliTahsilatPage",
                      Json{{"satisElemani", -1}, {"isaret", 1}, {"bildirimModu", bildirimYok}}));
    t.push_back(girdi(4, "recent_actors", dil("cek_senet"), "CekSenetRaporlariPage"));
    t.push_back(girdi(4, "recent_actors", yazi("Çek-Senet (Parçalı)"), "CekSenetRaporlariParcaliPage", Json{{"cari", -1}}));
    t.push_back(girdi(2, "no_stroller", dil("satilmayan_urunler"), "MalzemeRaporlariPage", Json{{"mod", 0}}));
    t.push_back(girdi(2, "production_quantity_limits", dil("cok_satilan_urunler"), "MalzemeRaporlariPage", Json{{"mod", 1}}));
    t.push_back(girdi(2, "production_quantity_limits", yazi("Malzeme Ekstresi"), "RaporMalzemeEkstresiPage"));
    t.push_back(girdi(2, "production_quantity_limits", yazi("Malzeme Durum Raporu"), "RaporMalzemeDurumPage"));
    t.push_back(girdi(2, "watch_later", dil("plasiyer_bazli_bekleyen_siparisler"), "RaporPlasiyerBazliBekleyenSiparislerPage"));
    t.push_back(girdi(3, "calendar_month", yazi("Plasiyer Aylık Tahsilat R."), "RaporPlasiyerTahsilatAyBazliPage"));
    // The profitability page is used four times in this table, with "tur" 1 for items, 2 for
    // customers, 3 for invoices and 4 here for salesmen; the tiles lie in different tabs.
    t.push_back(girdi(3, "calendar_month", yazi("Plasiyer Karlılık"), "KarlilikAnaliziRaporlariPage", Json{{"tur", 4}}));
    t.push_back(girdi(3, "gps_fixed", yazi("Konum Raporları"), "KonumRaporlariPage"));
    t.push_back(girdi(3, "apartment", yazi("Banka Durum"), "BankaRaporlari", Json{{"tur", 1}}));
    t.push_back(girdi(3, "account_balance", yazi("Banka Hareket"), "BankaRaporlari", Json{{"tur", 2}}));
    // The "mod" value alone decides what this page reports: 0, 1 and 3 are used in this tab, 4 and
    // 5 in the first one.
    t.push_back(girdi(4, "production_quantity_limits", yazi("Aylara Göre Giderler"), "RaporHizmetGelirGiderV2Page", Json{{"mod", 0}}));
    t.push_back(girdi(4, "production_quantity_limits", yazi("Aylara Göre Gelirler"), "RaporHizmetGelirGiderV2Page", Json{{"mod", 1}}));
    t.push_back(girdi(4, "production_quantity_limits", yazi("Çalışan Masrafları"), "RaporHizmetGelirGiderV2Page", Json{{"mod", 3}}));
    t.push_back(girdi(1, "production_quantity_limits", yazi("Aylara Göre Satış Toplamları"), "RaporHizmetGelirGiderV2Page",
                      Json{{"mod", 4}}));
    t.push_back(girdi(1, "production_quantity_limits", yazi("Aylara Göre Satınalma Toplamları"), "RaporHizmetGelirGiderV2Page",
                      Json{{"mod", 5}}));
    t.push_back(girdi(4, "production_quantity_limits", yazi("Gider Gruplarına Göre Toplamlar"), "HizmetGelirGiderPage",
                      Json{{"mod", 0}}));
    t.push_back(girdi(1, "person_pin", yazi("Satış Ciroları"), "CariAlimSatimRaporPage", Json{{"yon", 1}}));
    t.push_back(girdi(1, "person_pin", yazi("Alım Ciroları "), "CariAlimSatimRaporPage", Json{{"yon", 0}}));
    t.push_back(girdi(2, "money", yazi("Malzeme Karlılık"), "KarlilikAnaliziRaporlariPage", Json{{"tur", 1}}));
    t.push_back(girdi(1, "money", yazi("Müşteri Karlılık"), "KarlilikAnaliziRaporlariPage", Json{{"tur", 2}}));
    t.push_back(girdi(1, "person_pin", yazi("Aylık Cari Satışı"), "AylikCariSatisRaporPage"));
    t.push_back(girdi(4, "money", yazi("Fatura Karlılık"), "KarlilikAnaliziRaporlariPage", Json{{"tur", 3}}));
    t.push_back(girdi(4, "account_balance", yazi("Genel Durum"), "GenelDurumRaporu"));
    t.push_back(girdi(4, "edit_document", yazi("Satış Analizi"), "RaporSatisAnalizPage"));
    t.push_back(girdi(3, "data_array", yazi("Lumar Log kayıtları"), "RaporLumarLogPage"));
    t.push_back(girdi(3, "data_array", yazi("Sistem Log kayıtları"), "RaporSistemLogPage"));
    t.push_back(girdi(3, "data_array", yazi("Değiştirilen Fiş Kayıtları"), "RaporDegistirilenFislerPage"));
    return t;
}

AnaRaporlarPage::AnaRaporlarPage(QWidget *parent) : QWidget(parent), m_menu(menuTablosu())
{
    setObjectName(QStringLiteral("AnaRaporlarPage"));
    // Has to run before the grids are made, because getGridView compares the lowered numbers with
    // the tab index.
    nivroRaporlariGetir();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("raporlar")));
    QList<QevTabItem> sekmeler;
    const QStringList adlar = sekmeAdlari();
    // getGridView appends to m_kutucuklar[index] without growing it, so there must be a list for
    // each tab beforehand.
    m_kutucuklar.resize(size_t(adlar.size()));
    for (int i = 0; i < adlar.size(); ++i)
        sekmeler << QevTabItem{adlar[i], getGridView(i)};
    m_sekmeler = new QevTabBar(sekmeler);
    m_sekmeler->setObjectName(QStringLiteral("raporSekmeleri"));
    v->addWidget(m_sekmeler, 1);
}

AnaRaporlarPage::~AnaRaporlarPage() = default;

// Lowers the numbers in place, so it may run only once for a menu: a second run would turn tab 0
// into -1 and its tiles would show nowhere.
void AnaRaporlarPage::nivroRaporlariGetir()
{
    for (RaporMenuGirdisi &g : m_menu)
        g.PARENT_INDEX -= 1;
}

// An index outside the tabs, negative ones included, gives an empty list.
QList<QwDokunmaAlani *> AnaRaporlarPage::kutucuklar(int sekme) const
{
    return sekme >= 0 && size_t(sekme) < m_kutucuklar.size() ? m_kutucuklar[size_t(sekme)] : QList<QwDokunmaAlani *>();
}

// Builds the scrollable grid of one tab and records its tiles in m_kutucuklar. An entry whose
// number matches no tab, such as 5 in the table (4 once lowered), is skipped by each call and gets
// no tile.
QWidget *AnaRaporlarPage::getGridView(int index)
{
    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("raporIzgarasi%1").arg(index));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *izgara = new QGridLayout(icerik);
    izgara->setContentsMargins(0, 0, 0, 0);
    izgara->setSpacing(0);
    const QColor renk = QwTema::anaRenk();
    int n = 0;
    for (const RaporMenuGirdisi &g : m_menu) {
        if (g.PARENT_INDEX != index)
            continue;
        QPointer<AnaRaporlarPage> ben(this);
        // The handler keeps its own copy of the entry, so it does not depend on m_menu, and
        // reaches the page through a QPointer, so it does nothing once the page is gone.
        auto *kart = new QwDokunmaAlani([ben, g] {
            if (ben)
                [[maybe_unused]] auto t = ben->ac(g);
        });
        kart->setObjectName(QStringLiteral("raporKutucugu"));
        kart->setFixedHeight(130);
        // The rule names the object because QLabel is a QFrame too: a bare QFrame rule would also
        // put a border around the icon and the caption.
        kart->setStyleSheet(QStringLiteral("QFrame#raporKutucugu{background:white;border:1px solid #E0E0E0;"
                                           "border-radius:6px;margin:2px;}"));
        auto *kv = new QVBoxLayout(kart);
        kv->setContentsMargins(4, 25, 4, 6);
        kv->setSpacing(6);
        auto *ikon = new QLabel;
        ikon->setObjectName(QStringLiteral("raporIkonu"));
        ikon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ikon->setPixmap(QwEkranIkonu::ikon(g.ICON, renk, 40).pixmap(40, 40));
        kv->addWidget(ikon);
        auto *ad = new QLabel(g.NAME);
        ad->setObjectName(QStringLiteral("raporAdi"));
        ad->setAlignment(Qt::AlignCenter);
        ad->setWordWrap(true);
        ad->setStyleSheet(QStringLiteral("font-weight:600;"));
        kv->addWidget(ad, 1);
        // n counts only this tab's tiles: the fifth one has n = 4 and goes to row 1, column 1.
        izgara->addWidget(kart, n / 3, n % 3);
        m_kutucuklar[size_t(index)] << kart;
        ++n;
    }
    for (int c = 0; c < 3; ++c)
        izgara->setColumnStretch(c, 1);
    // An empty row below the last tile takes the spare height, so a short tab stays at the top.
    // With 13 tiles the last is in row 4 and row 5 stretches.
    izgara->setRowStretch(n / 3 + 1, 1);
    alan->setWidget(icerik);
    return alan;
}

// Takes the entry by value, since the coroutine may still be waiting after the caller's copy is
// gone.
QCoro::Task<void> AnaRaporlarPage::ac(RaporMenuGirdisi g)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(g.sinif, g.argumanlar);
    // A null page means the table has no screen for that class name; the alert is awaited inside
    // this block so that the dialog service lives until it is closed.
    if (!sayfa) {
        std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    auto git = Ortak::navPush(this, sayfa);
    co_await std::move(git);
}
