/*
 * Loads request lines from the server, keeps the places of those with STATUS 1 or 2 and shows them
 * in a table grouped by FICHENO. talepFisleriMetod awaits the row store, lets a worker run
 * acikYerler over it and then hands store and places to the table. A group's link collects that
 * slip's open lines with grupSatirlari, opens the next page with them and loads the list again
 * afterwards. m_istek numbers the loads, and a load that is no longer the newest stops without
 * touching the table. The dates and the search text are read when a load starts.
 */
#include "karislanacaktalepfislerispage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "sevkislemleriback.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "talepkarsilamapage.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {

// The text carries milliseconds but no time zone, so the server gets the plain clock time of the
// value.
std::string talepTarihi(const QDateTime &t) { return toStd(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))); }

} // namespace

KarislanacakTalepFisleriPage::KarislanacakTalepFisleriPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("KarislanacakTalepFisleriPage"));
    const QDateTime simdi = QDateTime::currentDateTime();
    // 864000 seconds are ten days of 86400 seconds, so the first load covers ten days back and ten
    // days ahead.
    m_tarih1 = simdi.addSecs(-864000);
    m_tarih2 = simdi.addSecs(864000);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QStringLiteral("Talep fişleri"));
    auto *filtre = QwUI::ikonDugmesi(QStringLiteral("filtreButonu"), QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24),
                                     Static::getLangData("filtre"));
    connect(filtre, &QToolButton::clicked, this, [this] { m_panel->ac(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(filtre);
    dis->addWidget(bas);

    // The text goes with the next load; submitting it starts nothing.
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [](const QString &) {};
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    dis->addWidget(m_arama);

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell fisNo = QwCell::sutun(QStringLiteral("Fiş no"), "FICHENO");
    fisNo.groupedAtStart = true;
    fisNo.groupTitleParts = [this](const GroupItemModel &g) { return grupSatiri(g); };
    sutunlar->push_back(std::move(fisNo));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Karşılanan Miktar"), "MEETAMNT", EnmCellType::money));
    // The cell shows the formatted AMOUNT, a blank and the unit's name, so this text comes from
    // two other fields of the row.
    QwCell miktar = QwCell::sutun(QStringLiteral("Miktar"), "MIKTAR_METNI");
    miktar.cellText = [](const Json &r) {
        return Ortak::formatMoney(Ortak::inputFormatMoney(QevAlan::deger(r, "AMOUNT"))) + QLatin1Char(' ') +
               QevAlan::duzMetin(r, "UNITLINE_NAME");
    };
    sutunlar->push_back(std::move(miktar));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Ürün"), "STOCK_NAME"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Talep Edilen Ambar"), "MEET_WAREHOUSE"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Talep Eden Ambar"), "TALEP_EDEN_AMBAR"));
    QwAdvancedTable::Secenekler ts;
    // The table starts with an empty store and no places; talepFisleriMetod swaps in the real ones
    // through setDepo.
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.depo = std::make_shared<const QevSatirDeposu>();
    ts.places = std::vector<int>();
    ts.columns = std::move(sutunlar);
    ts.rememberHiddenColumns = false;
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("talepTablosu"));
    dis->addWidget(m_tablo, 1);

    // The filter drawer.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("filtreCubugu"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#filtreCubugu{background:%1;}").arg(QwTema::anaRenk().name()));
    bar->setFixedHeight(56);
    m_panel = new QwYanPanel(this, bar);
    m_panel->setObjectName(QStringLiteral("filtrePaneli"));
    auto *t1 = QwDateTime::gunAlani(QStringLiteral("Tarih1"), m_tarih1.date(), [this](const QDateTime &t) { m_tarih1 = t; });
    t1->setObjectName(QStringLiteral("tarih1"));
    auto *t2 = QwDateTime::gunAlani(QStringLiteral("Tarih2"), m_tarih2.date(), [this](const QDateTime &t) { m_tarih2 = t; });
    t2->setObjectName(QStringLiteral("tarih2"));
    m_panel->icerik()->addWidget(t1);
    m_panel->icerik()->addWidget(t2);
    m_listele = new QPushButton(QStringLiteral("Listele"));
    m_listele->setObjectName(QStringLiteral("listeleButonu"));
    m_listele->setFixedHeight(40);
    m_listele->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;font-weight:bold;}")
                                 .arg(QwTema::anaRenk().name()));
    connect(m_listele, &QPushButton::clicked, this, [this] {
        // The page goes in as a parameter and not as a capture: parameters are copied into the
        // coroutine's frame, while captures belong to the lambda object, which is gone once the
        // click handler returns.
        auto yukle = [](QPointer<KarislanacakTalepFisleriPage> self) -> QCoro::Task<void> {
            auto t = self->talepFisleriMetod();
            co_await std::move(t);
            if (self)
                self->m_panel->kapat();
        };
        QevGorev::baslat(yukle(QPointer<KarislanacakTalepFisleriPage>(this)));
    });
    m_panel->icerik()->addWidget(m_listele);
    m_panel->icerik()->addStretch(1);

    // Started last, because the answer is written into m_tablo, which has to exist by then.
    QevGorev::baslat(talepFisleriMetod());
}

KarislanacakTalepFisleriPage::~KarislanacakTalepFisleriPage() = default;

// Sets the range for the next load without starting one, and leaves the two day fields in the
// drawer as they are.
void KarislanacakTalepFisleriPage::setTarihler(const QDateTime &t1, const QDateTime &t2)
{
    m_tarih1 = t1;
    m_tarih2 = t2;
}

// Returns row numbers of the store in ascending order. A store without a STATUS column gives none,
// so an empty store from a failed call ends as an empty table.
std::vector<int> KarislanacakTalepFisleriPage::acikYerler(const QevSatirDeposu &satirlar)
{
    std::vector<int> l;
    const int durum = satirlar.sutun("STATUS");
    if (durum < 0)
        return l;
    Json deger;
    const size_t n = satirlar.satirSayisi();
    for (size_t i = 0; i < n; ++i) {
        const QevSatirDeposu::Hucre h = satirlar.hucre(i, durum);
        qint64 d = 0;
        if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            d = h.tamsayi;
        else if (h.tur != QevSatirDeposu::Tur::Yok) {
            // A status sent as a text or a real reads as the field readers read it.
            satirlar.degerYaz(i, durum, deger);
            // A status that cannot be read as a whole number becomes 0 and so counts as not open.
            d = QevAlan::tamSayiMetinDahil(deger).value_or(0);
        }
        // Of four rows with STATUS 0, 1, 2 and 3, places 1 and 2 are kept.
        if (d > 0 && d < 3)
            l.push_back(int(i));
    }
    return l;
}

QString KarislanacakTalepFisleriPage::grupBasligi(const Json &ilkSatir) { return SevkTaramaSayfasi::baslikMetni(ilkSatir); }

QCoro::Task<void> KarislanacakTalepFisleriPage::talepFisleriMetod()
{
    QPointer<KarislanacakTalepFisleriPage> self(this);
    const quint64 istek = ++m_istek;
    Json form{{"tarih1", talepTarihi(m_tarih1)},
              {"tarih2", talepTarihi(m_tarih2)},
              {"aranan", toStd(m_aranan->text())},
              {"talepEdenAmbar", "-1"},
              {"karsilayanAmbar", "-1"},
              {"karsilamaTuru", "2"}};
    // The lines go into the store in the reply decoder's own pass, on its worker; no list
    // (a failed call) shows an empty table, without a message.
    auto cagri = SevkIslemleriBack::satirDeposunaOku(m_http, QStringLiteral("/Belge/TalepListele"), std::move(form));
    std::shared_ptr<const QevSatirDeposu> depo = co_await std::move(cagri);
    // A reply overtaken by a newer load is dropped.
    if (!self || istek != m_istek)
        co_return;
    // The closure owns a reference to the store and calls a static method, so the worker touches
    // no member of the page and the store stays alive even if the page goes away meanwhile.
    const auto is = [depo] { return acikYerler(*depo); };
    QFuture<std::vector<int>> f = QtConcurrent::run(is);
    std::vector<int> acik = co_await f;
    // The second wait is a second chance for the page to close or a newer load to start, so both
    // are tested again.
    if (!self || istek != m_istek)
        co_return;
    // The places are row numbers of exactly this store; replacing one without the other would make
    // them point at unrelated lines.
    m_depo = std::move(depo);
    m_acik = std::move(acik);
    m_tablo->setDepo(m_depo, m_acik);
    Q_EMIT yuklendi();
}

// Searches the open places alone, so a slip's lines with another STATUS are left out. Before the
// first load, or without a FICHENO column, the result is empty.
std::vector<Json> KarislanacakTalepFisleriPage::grupSatirlari(const QString &fisNo) const
{
    std::vector<Json> l;
    if (!m_depo)
        return l;
    const int sutun = m_depo->sutun("FICHENO");
    if (sutun < 0)
        return l;
    const std::string aranan = toStd(fisNo);
    for (const int yer : m_acik) {
        const QevSatirDeposu::Hucre h = m_depo->hucre(size_t(yer), sutun);
        // A text cell is compared directly, without building a value for each line. Any other kind
        // of cell is first turned into text, so the number 1001 matches the slip number "1001".
        if ((h.tur == QevSatirDeposu::Tur::Metin && h.metin == aranan) ||
            (h.tur != QevSatirDeposu::Tur::Metin && QevAlan::duzMetin(m_depo->deger(size_t(yer), sutun)) == fisNo))
            l.push_back(m_depo->satir(size_t(yer)));
    }
    return l;
}

QwGrupBasligi KarislanacakTalepFisleriPage::grupSatiri(const GroupItemModel &g)
{
    const Json ilk = g.rows.empty() ? Json::object() : g.rows.front();
    QwGrupBasligi b;
    b.ikon = QwEkranIkonu::ikon(QStringLiteral("description"), QwTema::anaRenk(), 20);
    b.metin = grupBasligi(ilk);
    b.baglanti = QStringLiteral("Karşıla  →");
    b.baglantiRengi = QwTema::anaRenk();
    // The link keeps the slip number and not the rows: they are looked up when it is used, in the
    // store shown at that moment. The guarded pointer makes it do nothing once the page is gone.
    const QString fisNo = QevAlan::duzMetin(ilk, "FICHENO");
    QPointer<KarislanacakTalepFisleriPage> self(this);
    b.eylem = [self, fisNo] {
        if (self)
            QevGorev::baslat(self->talepKarsilamaSayfasi(self->grupSatirlari(fisNo)));
    };
    return b;
}

QCoro::Task<void> KarislanacakTalepFisleriPage::talepKarsilamaSayfasi(std::vector<Json> satirlar)
{
    // A slip whose open lines have disappeared since the link was drawn opens nothing.
    if (satirlar.empty())
        co_return;
    QPointer<KarislanacakTalepFisleriPage> self(this);
    auto *sayfa = new TalepKarsilamaPage(std::move(satirlar));
    auto ac = Ortak::navPush(this, sayfa);
    co_await std::move(ac);
    if (!self)
        co_return;
    auto yukle = talepFisleriMetod();
    co_await std::move(yukle);
}
