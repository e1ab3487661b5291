/*
 * Runs one movement report in several modes and shows it as a table with a column per month and a
 * grand total. The constructor fills m_filtre with defaults, builds the columns the mode needs and
 * the filter drawer, and ends by calling init(). The drawer's fields write into m_filtre or
 * m_depoNr, and init() turns these into the request, pivots the reply and hands the rows to the
 * table. ambarBilgisiGetir() then works on those rows, so it must follow a load that succeeded.
 */
#include "raporhizmetgelirgiderv2page.h"

#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "business/blldepo.h"
#include "business/bllslsman.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The order matters: m_filtre is filled before the drawer, whose fields take their first values
// from it, and init() comes last because it reads the search text and m_depoNr and later writes to
// the table and the footer label.
RaporHizmetGelirGiderV2Page::RaporHizmetGelirGiderV2Page(int mod, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, mod] {
              Secenekler s;
              s.baslik = getTitle(mod);
              s.arama = true;
              // The text passed in is ignored, since init() reads it from aramaMetni() itself.
              s.onArama = [this](const QString &) { [[maybe_unused]] auto g = init(); };
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = init(); };
              return s;
          }(),
          parent),
      m_mod(mod), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("RaporHizmetGelirGiderV2Page"));
    // A clock passed in replaces the current time, which makes the default period repeatable.
    const QDateTime simdi = saat ? saat() : QDateTime::currentDateTime();
    // The default period is the last 365 days: 31536000 seconds are 365 times 86400, so an opening
    // on 10 June 2025 starts it on 10 June 2024 at the same hour. The codes and line type here are
    // those of mode 0; init() overrides them for other modes.
    m_filtre = Json{{"aranan", ""},
                    {"trCodeArray", Json::array({1, 4})},
                    {"cancelled", 0},
                    {"lineType", 4},
                    {"itemSpecode", ""},
                    {"fisSpecode", ""},
                    {"tarih1", RaporlarBack::tarihSaat(simdi.addSecs(-31536000))},
                    {"tarih2", RaporlarBack::tarihSaat(simdi)},
                    {"sadeceSatisElemanlilar", 0}};

    // The warehouses ("Tümü" first) and the salesmen, as they read deciphered.
    m_depolar = Json::array({Json{{"NR", -1}, {"NAME", "Tümü"}}});
    // When the warehouses cannot be read, the list keeps just the "Tümü" entry and the page still
    // opens.
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            m_depolar.push_back(d);
    // A salesman without a readable LOGICALREF is left out, and for a repeated one the first name
    // stays, because try_emplace does not overwrite.
    for (const Json &s : BllSlsman().satisElemanlarininSifresiniCoz())
        if (auto ref = QevAlan::tamSayiMetinDahil(s, "LOGICALREF"))
            m_satisElemanlari.try_emplace(*ref, QevAlan::duzMetin(QevAlan::deger(s, "DEFINITION_")));

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    auto metin = [&sutunlar](const char *baslik, const char *alan, double enAz) {
        QwCell c = QwCell::sutun(QString::fromUtf8(baslik), alan);
        c.minWidth = enAz;
        sutunlar->push_back(std::move(c));
    };
    // The leading columns name what the mode groups by: the service, the salesman or the customer.
    // AMBAR is not filled by the pivot step; ambarBilgisiGetir() adds it afterwards.
    if (mod == 0 || mod == 1) {
        metin("Hizmet / Açıklama", "IS_DEFINITION", 300);
        metin("Depo", "AMBAR", 100);
        metin("Özel K.", "SPECODE", 100);
    } else if (mod == 3) {
        metin("Satış Elemanı", "SATIS_ELEMANI", 300);
    } else {
        metin("Cari", "CARI", 100);
    }
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Toplam T."), "LINENET", EnmCellType::money));
    // The month columns are built from the list that RaporSatirIslemleri keeps beside the pivot,
    // so the field names have a single source.
    for (const auto &[alan, ad] : RaporSatirIslemleri::aylar()) {
        QwCell c;
        c.header = ad;
        c.dataField = toQString(alan);
        c.cellType = EnmCellType::money;
        sutunlar->push_back(std::move(c));
    }
    m_toplamEtiketi = new QLabel(QStringLiteral("Toplam: ") + Ortak::formatMoney(0.0));
    m_toplamEtiketi->setObjectName(QStringLiteral("raporToplami"));
    m_toplamEtiketi->setStyleSheet(QStringLiteral("font-weight:700;"));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.footer = m_toplamEtiketi;
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("gelirGiderTablosu"));
    govde()->addWidget(m_tablo, 1);

    // The drawer.
    QVBoxLayout *p = filtreIcerigi();
    QwInputField::Secenekler a;
    // The drawer's field shares its controller with the search bar, so both edit one text, and
    // init() reads and clears it for both.
    a.controller = aramaMetni();
    a.labeltext = QStringLiteral("Aranacak kelimeyi giriniz.");
    auto *ikon = new QLabel;
    ikon->setPixmap(QwSearchBar::aramaIkonu(Qt::darkGray, 20).pixmap(20, 20));
    a.fieldIcon = ikon;
    auto *aranan = new QwInputField(a);
    aranan->setObjectName(QStringLiteral("drawerArama"));
    p->addWidget(aranan);
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("NR");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Depo");
    // The starting "-1" matches the "Tümü" entry and the initial m_depoNr. A choice that does not
    // read as a number also falls back to -1. Choosing sends nothing by itself.
    m_depo = new QwDropdownButtonFormField(QStringLiteral("-1"), m_depolar, [this](const QString &v) {
        depoSec(QevAlan::tamSayiMetinDahil(Json(toStd(v))).value_or(-1));
    }, ds);
    m_depo->setObjectName(QStringLiteral("depo"));
    p->addWidget(m_depo);
    // Builds a text field bound to one key of m_filtre. The key is captured by value because the
    // callback runs long after this lambda has returned.
    auto kodAlani = [this](const char *etiket, const char *anahtar, const char *ad) {
        const std::string k = anahtar;
        QwInputField::Secenekler o;
        o.labeltext = QString::fromUtf8(etiket);
        o.value = QevAlan::duzMetin(QevAlan::deger(m_filtre, anahtar));
        auto *i = new QLabel;
        i->setPixmap(QwEkranIkonu::ikon(QStringLiteral("abc"), Qt::darkGray, 20).pixmap(20, 20));
        o.fieldIcon = i;
        o.onChange = [this, k](const QString &m) { m_filtre[k] = toStd(m); };
        auto *f = new QwInputField(o);
        f->setObjectName(QString::fromLatin1(ad));
        return f;
    };
    p->addWidget(kodAlani("Malzeme özel kodu", "itemSpecode", "malzemeOzelKodu"));
    p->addWidget(kodAlani("Fiş özel kodu", "fisSpecode", "fisOzelKodu"));
    // Builds a day field bound to one date key. It shows the day already in m_filtre, or today if
    // that does not read; until a day is picked, the filter keeps the exact time of the page's
    // opening.
    auto tarih = [this](const char *baslik, const char *anahtar, const char *ad) {
        const std::string k = anahtar;
        const auto t = QevDateTime::fromIso(QevAlan::metin(m_filtre, anahtar).value_or(std::string()));
        auto *w = QwDateTime::gunAlani(QString::fromUtf8(baslik), t ? t->toQDateTime().date() : QDate::currentDate(),
                                       [this, k](const QDateTime &gun) { m_filtre[k] = RaporlarBack::tarihSaat(gun); });
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    p->addWidget(tarih("Başlangıç Tarihi", "tarih1", "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih("Bitiş Tarihi", "tarih2", "bitisTarihi"));
    m_ara = new QPushButton(QStringLiteral("Ara"));
    m_ara->setObjectName(QStringLiteral("araButonu"));
    m_ara->setFixedHeight(40);
    m_ara->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;}")
                             .arg(QColor::fromRgba(Static::renkGetir().value).name()));
    connect(m_ara, &QPushButton::clicked, this, [this] {
        filtrePaneli()->kapat();
        [[maybe_unused]] auto g = init();
    });
    p->addWidget(m_ara);
    p->addStretch(1);
    [[maybe_unused]] auto g = init();
}

RaporHizmetGelirGiderV2Page::~RaporHizmetGelirGiderV2Page() = default;

// A missing or unreadable mod counts as 0. The page is created without a parent, so the caller has
// to take it over.
RaporHizmetGelirGiderV2Page *RaporHizmetGelirGiderV2Page::argumanlardan(const Json &a)
{
    return new RaporHizmetGelirGiderV2Page(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(0)));
}

QString RaporHizmetGelirGiderV2Page::getTitle(int mod)
{
    switch (mod) {
    case 1: return QStringLiteral("Gelir Toplamları");
    case 3: return QStringLiteral("Çalışan Masrafları");
    case 4: return QStringLiteral("Aylık Satış Ciroları");
    case 5: return QStringLiteral("Aylık Satınalmalar");
    default: return QStringLiteral("Gider Toplamları");
    }
}

// Copies a fixed set of fields, so further keys in the filter are not sent. Missing or unreadable
// numbers become 0, and a number held as text is accepted: a lineType of "4" is read as 4. Being
// static, it also serves callers that have no page of this type.
Json RaporHizmetGelirGiderV2Page::formu(const Json &f)
{
    auto metin = [&f](const char *k) { return toStd(QevAlan::duzMetin(QevAlan::deger(f, k))); };
    auto tam = [&f](const char *k, qint64 yoksa) { return RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(f, k).value_or(yoksa)); };
    Json form = Json::object();
    form["aranan"] = metin("aranan");
    form["trCodeArray"] = RaporlarBack::liste(QevAlan::deger(f, "trCodeArray"));
    form["lineType"] = tam("lineType", 0);
    form["depoNr"] = tam("depoNr", 0);
    form["itemSpecode"] = metin("itemSpecode");
    form["fisSpecode"] = metin("fisSpecode");
    form["tarih1"] = metin("tarih1");
    form["tarih2"] = metin("tarih2");
    form["sadeceSatisElemanlilar"] = tam("sadeceSatisElemanlilar", 0);
    form["cancelled"] = tam("cancelled", 0);
    return form;
}

void RaporHizmetGelirGiderV2Page::depoSec(qint64 nr) { m_depoNr = nr; }

// An unknown reference gives an empty name.
QString RaporHizmetGelirGiderV2Page::satisElemaniGetir(qint64 ref) const
{
    const auto it = m_satisElemanlari.find(ref);
    return it == m_satisElemanlari.end() ? QString() : it->second;
}

QCoro::Task<void> RaporHizmetGelirGiderV2Page::init()
{
    QPointer<RaporHizmetGelirGiderV2Page> ben(this);
    // The mode's own values are written again at each run and win over the defaults. Mode 3 sets
    // just the salesman flag and keeps codes 1 and 4, while modes 4 and 5 also change the line
    // type to 0.
    if (m_mod == 1)
        m_filtre["trCodeArray"] = Json::array({9});
    if (m_mod == 3)
        m_filtre["sadeceSatisElemanlilar"] = 1;
    if (m_mod == 4) {
        m_filtre["lineType"] = 0;
        m_filtre["trCodeArray"] = Json::array({7, 8});
    }
    if (m_mod == 5) {
        m_filtre["lineType"] = 0;
        m_filtre["trCodeArray"] = Json::array({1});
    }
    // The text must be copied into the filter before the field is cleared below, or the run would
    // search for nothing.
    m_filtre["aranan"] = toStd(aramaMetni()->text());
    m_filtre["depoNr"] = m_depoNr;
    // The search text serves this one run.
    aramaMetni()->clear();
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/MalzemeHareketRaporlari");
    istek.form = formu(m_filtre);
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // The mode and the names are copied into the step, so that it never reads the page's members
    // from another thread.
    const int mod = m_mod;
    const auto adlar = m_satisElemanlari;
    const Hazirlik pivot = [mod, adlar](RaporCevabi &c) { c.satirlar = RaporSatirIslemleri::aylikPivot(*c.satirlar, mod, adlar); };
    auto yukle = raporIste(std::move(gonderim), pivot);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // On a closed page nothing may be touched; on a failed reply the former rows and total stay on
    // screen.
    if (!ben || !c || !c->tamam)
        co_return;
    // The rows are stored before ambarBilgisiGetir() is called, because it dereferences
    // m_satirlar. They are shown once without the warehouse names and again with them.
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
    ambarBilgisiGetir();
}

void RaporHizmetGelirGiderV2Page::ambarBilgisiGetir()
{
    std::unordered_map<qint64, QString> adlar;
    if (auto r = BllDepo().getAll())
        for (const Json &d : *r)
            if (auto nr = QevAlan::tamSayiMetinDahil(d, "NR"))
                adlar.try_emplace(*nr, QevAlan::duzMetin(QevAlan::deger(d, "NAME")));
    // d refers to the store that m_satirlar holds. It must not be used after m_satirlar is
    // assigned below, since that may free the old store.
    const QevSatirDeposu &d = *m_satirlar;
    const int tutar = d.sutun("LINENET"), kaynak = d.sutun("SOURCEINDEX");
    // The total starts from 0 at each run, so repeated runs do not add up. Rows of 100, 250.50 and
    // -50 give 300.50.
    m_toplam = 0;
    for (size_t i = 0; i < d.satirSayisi(); ++i)
        m_toplam += RaporSatirIslemleri::sayi(d, i, tutar);
    // Without a SOURCEINDEX column in the rows there is nothing to look up, and the store stays as
    // it is.
    if (kaynak >= 0) {
        m_satirlar = RaporSatirIslemleri::alanlarEkle(d, {"AMBAR"}, [&adlar, kaynak](const QevSatirDeposu &k, size_t i, QevSatirDeposu &h) {
            QString ad;
            // An empty or null source is tested first, so that it is not converted to a number and
            // matched to a warehouse. It gets an empty name, as does a number that is not in the
            // list.
            if (k.hucre(i, kaynak).var() && k.hucre(i, kaynak).tur != QevSatirDeposu::Tur::Null) {
                const auto it = adlar.find(qint64(RaporSatirIslemleri::sayi(k, i, kaynak)));
                if (it != adlar.end())
                    ad = it->second;
            }
            h.alanKoy("AMBAR", Json(toStd(ad)));
        });
        m_tablo->setDepo(m_satirlar);
    }
    m_toplamEtiketi->setText(QStringLiteral("Toplam: ") + Ortak::formatMoney(m_toplam));
}
