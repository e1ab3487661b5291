/*
 * Builds a list of variant rows from JSON and, in pick mode, turns the quantities entered there
 * into a result. The constructor fills m_satirlar once; after that miktarGirildi() writes each
 * quantity into its row and onayla() reads them back, so the fields are not queried on confirming.
 * m_satirlar, m_basliklar and m_satirGorunumleri run in parallel: the index captured when a row is
 * built addresses all three. The swipe action goes its own way, reshaping a row's warehouse
 * figures for a second modal without changing the row.
 */
#include "bulunanserilotvaryantlistesipage.h"

#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/fatura_fis/uruneklemeonaypage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kVaryantTuruncu(0xFF, 0x98, 0x00);
const QColor kVaryantGri(0x75, 0x75, 0x75);

// A row with no usable GIRILEN_MIKTAR counts as 0, which leaves it unpicked and its title grey.
double varyantGirilen(const Json &satir) { return QevAlan::ondalikMetinDahil(satir, "GIRILEN_MIKTAR").value_or(0.0); }

// The warehouse figures of a row; a missing value is an empty list.
Json varyantDepoMiktarlari(const Json &satir)
{
    const Json *m = QevAlan::bul(satir, "VARYANT_MIKTAR_JSON");
    // The figures may arrive as encoded JSON, hence the decoding; anything that does not end up a
    // list becomes an empty one, so callers can loop without checking.
    const Json l = m && !m->is_null() ? Ortak::qevJsonDecode(*m) : Json::array();
    return l.is_array() ? l : Json::array();
}

} // namespace

BulunanSeriLotVaryantListesiPage::BulunanSeriLotVaryantListesiPage(Json satirlar, int goruntule, QWidget *parent)
    : QWidget(parent), m_goruntule(goruntule != 0), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("BulunanSeriLotVaryantListesiPage"));
    setMinimumSize(420, 520);
    // Entries that are no objects are dropped before any row is built, so later code can read
    // fields by key and the indexes have no gaps: an object, a null and another object give rows 0
    // and 1.
    if (satirlar.is_array())
        for (Json &s : satirlar)
            if (s.is_object())
                m_satirlar.push_back(std::move(s));

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->setContentsMargins(0, 0, 0, 12);
    dis->addWidget(SatirPenceresi::baslikCubugu(
        this, Static::getLangData("seri_lot") + QStringLiteral(" & ") + Static::getLangData("varyant_listesi")));

    // The band with its one tab.
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bant = new QWidget;
    bant->setObjectName(QStringLiteral("sekmeBandi"));
    bant->setAttribute(Qt::WA_StyledBackground);
    bant->setStyleSheet(QStringLiteral("#sekmeBandi{background:%1;}").arg(ana.name()));
    auto *bd = new QVBoxLayout(bant);
    bd->setContentsMargins(0, 4, 0, 6);
    bd->setSpacing(2);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("group_work"), Qt::white, 22).pixmap(22, 22));
    ikon->setAlignment(Qt::AlignHCenter);
    bd->addWidget(ikon);
    auto *sekme = new QLabel(Static::getLangData("varyant_listesi"));
    sekme->setObjectName(QStringLiteral("sekme"));
    sekme->setAlignment(Qt::AlignHCenter);
    sekme->setStyleSheet(QStringLiteral("color:white;"));
    bd->addWidget(sekme);
    dis->addWidget(bant);

    QVBoxLayout *liste = nullptr;
    dis->addWidget(qwKayanListe(liste, 0), 1);
    // Rows must be built in ascending order, because satirKur() appends to the vectors that are
    // later indexed with i. A divider goes before each row but the first: 3 rows get 2.
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        if (i > 0)
            liste->addWidget(QwUI::ayrac());
        liste->addWidget(satirKur(int(i)));
    }
    liste->addStretch(1);

    // In view mode m_onay stays null, so onayButonu() returns null there.
    if (!m_goruntule) {
        auto *alt = new QHBoxLayout;
        alt->setContentsMargins(12, 8, 12, 0);
        alt->addStretch(1);
        m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
        // A QCoro task starts at once and runs on after its Task object is destroyed, so g may go
        // out of scope while an alert is still open.
        connect(m_onay, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = onayla(); });
        alt->addWidget(m_onay);
        dis->addLayout(alt);
    }
}

BulunanSeriLotVaryantListesiPage::~BulunanSeriLotVaryantListesiPage() = default;

BulunanSeriLotVaryantListesiPage *BulunanSeriLotVaryantListesiPage::argumanlardan(const Json &a)
{
    // A missing mod becomes 0, which is pick mode.
    return new BulunanSeriLotVaryantListesiPage(QevAlan::deger(a, "liste"),
                                                int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(0)));
}

double BulunanSeriLotVaryantListesiPage::stok(const Json &satir) { return UrunEklemeOnayPage::toplamStok(satir); }

Json BulunanSeriLotVaryantListesiPage::depoSatirlari(const Json &satir)
{
    Json l = Json::array();
    const BaseRepository depolar("M_WAREHOUSE");
    for (const Json &g : varyantDepoMiktarlari(satir)) {
        Json r = Json::object();
        r["WAREHOUSE_NAME"] = QevAlan::deger(g, "WAREHOUSE_NAME");
        const Json *m = QevAlan::bul(g, "TOPLAM_MIKTAR");
        // A warehouse without a total is still listed, with its amount formatted from "0".
        r["AMOUNT"] = Ortak::inputFormatMoney(m && !m->is_null() ? *m : Json("0"));
        // The figures name their warehouse only; the warehouse page keeps a user who is no
        // manager to his own warehouses by number.
        const QString ad = QevAlan::duzMetin(g, "WAREHOUSE_NAME");
        if (!ad.isEmpty()) {
            // When the query fails or finds nothing, the row is kept and just lacks
            // WAREHOUSE_NUMBER.
            const DbResult<Rows> nr =
                depolar.execRawQuerySelect("SELECT NR FROM M_WAREHOUSE WHERE NAME = ? LIMIT 1", {Json(toStd(ad))});
            if (nr && !nr->empty())
                r["WAREHOUSE_NUMBER"] = QevAlan::deger(nr->front(), "NR");
        }
        l.push_back(std::move(r));
    }
    return l;
}

QWidget *BulunanSeriLotVaryantListesiPage::satirKur(int i)
{
    const Json &s = m_satirlar[size_t(i)];
    auto *govde = new QWidget;
    govde->setAttribute(Qt::WA_StyledBackground);
    govde->setStyleSheet(QStringLiteral("background:white;"));
    auto *h = new QHBoxLayout(govde);
    h->setContentsMargins(16, 8, 16, 8);
    auto *sol = new QVBoxLayout;
    sol->setSpacing(2);
    auto *baslik = new QLabel(QevAlan::duzMetin(s, "NAME"));
    baslik->setObjectName(QStringLiteral("ad"));
    // Kept so that baslikRengi() can recolour the title after each change of quantity.
    m_basliklar.push_back(baslik);
    sol->addWidget(baslik);
    auto *malzeme = new QLabel(QevAlan::duzMetin(s, "MALZEME_ADI"));
    malzeme->setObjectName(QStringLiteral("malzemeAdi"));
    QFont kalin = malzeme->font();
    kalin.setBold(true);
    malzeme->setFont(kalin);
    sol->addWidget(malzeme);
    auto *kod = new QLabel(QevAlan::duzMetin(s, "CODE"));
    kod->setObjectName(QStringLiteral("kod"));
    sol->addWidget(kod);
    auto *stokSatiri = new QHBoxLayout;
    auto *bina = new QLabel;
    bina->setPixmap(QwEkranIkonu::ikon(QStringLiteral("home_work"), kVaryantGri, 16).pixmap(16, 16));
    stokSatiri->addWidget(bina);
    auto *stokEtiketi = new QLabel(Ortak::formatMoney(stok(s)));
    stokEtiketi->setObjectName(QStringLiteral("stok"));
    stokSatiri->addWidget(stokEtiketi, 1);
    sol->addLayout(stokSatiri);
    h->addLayout(sol, 1);
    if (!m_goruntule) {
        QwInputField::Secenekler ms;
        ms.value = QString::number(varyantGirilen(s));
        ms.labeltext = Static::getLangData("miktar");
        ms.selectAll = true;
        // Captures the index rather than the row, so the new quantity lands in m_satirlar itself.
        ms.onFocusChange = [this, i](const QString &t) { miktarGirildi(i, t); };
        auto *miktar = new QwInputField(ms);
        miktar->setObjectName(QStringLiteral("miktar"));
        miktar->setFixedWidth(150);
        h->addWidget(miktar);
    }

    QwSlidableListView::Secenekler ss;
    // The view gets this one row, hence index 0; its callback ignores the row it is handed and
    // uses i, so varyantDepoDurum() reads m_satirlar.
    ss.rows = {s};
    ss.index = 0;
    ss.child = govde;
    ss.endActions = {QwSlidableAction{QStringLiteral("btnDepo"), QString(),
                                      QwEkranIkonu::ikon(QStringLiteral("home_work"),
                                                         QColor::fromRgba(Static::renkGetir().value), 24),
                                      QColor(Qt::white)}};
    ss.onButton = [this, i](const Json &, const QString &) { [[maybe_unused]] auto g = varyantDepoDurum(i); };
    auto *satir = new QwSlidableListView(std::move(ss));
    satir->setObjectName(QStringLiteral("varyant%1").arg(i));
    m_satirGorunumleri.push_back(satir);
    // Has to come after the title was appended above, since baslikRengi() reads m_basliklar[i].
    baslikRengi(i);
    return satir;
}

QwSlidableListView *BulunanSeriLotVaryantListesiPage::satir(int i) const
{
    return i >= 0 && size_t(i) < m_satirGorunumleri.size() ? m_satirGorunumleri[size_t(i)] : nullptr;
}

void BulunanSeriLotVaryantListesiPage::baslikRengi(int i)
{
    // No range check here: both callers pass an index whose label exists.
    QLabel *l = m_basliklar[size_t(i)];
    l->setStyleSheet(QStringLiteral("color:%1;").arg(
        (varyantGirilen(m_satirlar[size_t(i)]) > 0 ? kVaryantTuruncu : kVaryantGri).name()));
}

void BulunanSeriLotVaryantListesiPage::miktarGirildi(int i, const QString &metin)
{
    if (i < 0 || size_t(i) >= m_satirlar.size())
        return;
    // An emptied field is stored as "0.0", so clearing a quantity of 3 takes the variant out of
    // the pick and turns its title grey again. The store comes first because baslikRengi() reads
    // the stored value.
    m_satirlar[size_t(i)]["GIRILEN_MIKTAR"] = Ortak::inputFormatMoney(metin.isEmpty() ? QStringLiteral("0.0") : metin);
    baslikRengi(i);
}

QCoro::Task<void> BulunanSeriLotVaryantListesiPage::onayla()
{
    if (m_goruntule)
        co_return;
    QPointer<BulunanSeriLotVaryantListesiPage> self(this);
    Json secilen = Json::array();
    // Copies the rows, so m_satirlar keeps its quantities. Quantities 0, 2 and 5 give the second
    // and third row, in that order.
    for (const Json &s : m_satirlar)
        if (varyantGirilen(s) > 0)
            secilen.push_back(s);
    if (secilen.empty()) {
        auto uyari =
            m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("islem_varyant_sec"), false);
        co_await std::move(uyari);
        co_return;
    }
    Json sonuc = Json::object();
    sonuc["VARYANT_LISTESI"] = std::move(secilen);
    // Always empty from here; it is present so that the result carries both lists.
    sonuc["SERILOT_LISTESI"] = Json::array();
    // Listeners get the result before the window is asked to close; both calls carry the same
    // object.
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}

QCoro::Task<void> BulunanSeriLotVaryantListesiPage::varyantDepoDurum(int i)
{
    if (i < 0 || size_t(i) >= m_satirlar.size())
        co_return;
    // Worked out afresh at each swipe action, with a local query for each named warehouse.
    const Json depolar = depoSatirlari(m_satirlar[size_t(i)]);
    if (depolar.empty()) {
        auto bilgi = m_dialogs->snackBar(QStringLiteral("Bilgi"),
                                         QStringLiteral("Seçilen varyanta ait miktar bilgisi bulunamadı"), 2000);
        co_await std::move(bilgi);
        co_return;
    }
    Json a = Json::object();
    a["stok"] = Json();
    a["liste"] = depolar;
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("StokDepoDurumPage"), std::move(a));
    co_await std::move(modal);
}
