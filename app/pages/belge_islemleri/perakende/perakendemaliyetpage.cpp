/*
 * Works out and lists what each sale line earns over its last purchase price. The constructor
 * builds an empty list and starts maliyetleriGetir, which finds the stored unit reference of each
 * line, asks PerakendeBack for the costs of those references and waits. The answer goes through
 * satirlariHesapla, which pairs costs and lines, and the resulting rows fill the list before
 * yuklendi is emitted. If the page is destroyed during the wait, nothing is drawn or emitted.
 */
#include "perakendemaliyetpage.h"

#include "business/bllstokbirim.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "perakendeback.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

PerakendeMaliyetPage::PerakendeMaliyetPage(std::vector<M_ORDER_LINE> satirlar, QWidget *parent)
    : QWidget(parent), m_satirlar(std::move(satirlar)), m_back(std::make_unique<PerakendeBack>())
{
    setObjectName(QStringLiteral("PerakendeMaliyetPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *baslik = new QLabel(Static::getLangData("maliyet"));
    QFont f = baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslik->setFont(f);
    duzen->addWidget(baslik);
    m_liste = new QListWidget;
    m_liste->setObjectName(QStringLiteral("liste"));
    m_liste->setStyleSheet(QStringLiteral("QListWidget::item{border-bottom:1px solid #ddd;padding:6px;}"));
    duzen->addWidget(m_liste, 1);
    setMinimumSize(560, 420);
    QevGorev::baslat(maliyetleriGetir());
}

PerakendeMaliyetPage::~PerakendeMaliyetPage() = default;

std::vector<qint64> PerakendeMaliyetPage::getStokBirimIDList() const
{
    BllStokBirim birimler;
    std::vector<qint64> refler;
    for (const M_ORDER_LINE &s : m_satirlar) {
        RepositoryGetAllArgs args;
        // A line without a reference searches with -1.
        args.entity = Json{{"ITEMREF", s.getInt("STOCKREF").value_or(-1)}, {"UNITLINEREF", s.getInt("UOMREF").value_or(-1)}};
        args.take = 1;
        const DbResult<Rows> r = birimler.getAll(args);
        // A failed query and an empty result both skip the line, so the result can be shorter than
        // m_satirlar and its positions must not be used to find a line.
        if (r && !r->empty())
            if (const auto ref = QevAlan::tamSayiMetinDahil(r->front(), "LOGICALREF"))
                refler.push_back(*ref);
    }
    return refler;
}

Json PerakendeMaliyetPage::satirlariHesapla(const std::vector<M_ORDER_LINE> &satirlar, const Json &maliyetler)
{
    Json gosterilen = Json::array();
    for (const M_ORDER_LINE &s : satirlar) {
        const qint64 urun = s.getInt("STOCKREF").value_or(-1), birim = s.getInt("UOMREF").value_or(-1);
        const Json *maliyet = nullptr;
        // The first cost row with the same item and unit wins. A line without one is left out of
        // the result instead of being shown with a zero cost.
        if (maliyetler.is_array())
            for (const Json &m : maliyetler)
                if (QevAlan::tamSayiMetinDahil(m, "ITEMREF") == urun && QevAlan::tamSayiMetinDahil(m, "UNITLINEREF") == birim) {
                    maliyet = &m;
                    break;
                }
        if (!maliyet)
            continue;
        // With amount 3, price 50 and purchase price 40 the row holds 150, 120, a total margin of
        // 30 and a unit margin of 10. A missing purchase price counts as 0.
        const double miktar = s.getReal("AMOUNT").value_or(0), fiyat = s.getReal("PRICE").value_or(0);
        const double alis = QevAlan::ondalikMetinDahil(*maliyet, "SON_SATIN_ALMA_FIYAT").value_or(0);
        gosterilen.push_back(Json{{"STOCK_NAME", s.get("STOCK_NAME")},
                                  {"PRICE", fiyat * miktar},
                                  {"SON_SATIN_ALMA_FIYAT", alis * miktar},
                                  {"FARK", (fiyat - alis) * miktar},
                                  {"B_FARK", fiyat - alis}});
    }
    return gosterilen;
}

QCoro::Task<void> PerakendeMaliyetPage::maliyetleriGetir()
{
    // Must be taken before the wait, since the page can be closed while the request runs; no
    // member may be touched after co_await until it is tested.
    QPointer<PerakendeMaliyetPage> self(this);
    auto istek = m_back->maliyetGetir(getStokBirimIDList());
    const Json maliyetler = co_await std::move(istek);
    if (!self)
        co_return;
    m_gosterilen = satirlariHesapla(m_satirlar, maliyetler);
    m_liste->clear();
    for (const Json &r : m_gosterilen) {
        auto para = [&](const char *k) { return Ortak::formatMoney(QevAlan::ondalik(r, k).value_or(0)); };
        m_liste->addItem(QevAlan::duzMetin(r, "STOCK_NAME") + QStringLiteral("\n") + QStringLiteral("SF : (") + para("PRICE") +
                         QStringLiteral(")  |  ") + QStringLiteral("SA : (") + para("SON_SATIN_ALMA_FIYAT") +
                         QStringLiteral(")") + QStringLiteral("\n") + para("FARK") + QStringLiteral("  (TF)    ") +
                         para("B_FARK") + QStringLiteral("  (BF)"));
    }
    Q_EMIT yuklendi();
}
