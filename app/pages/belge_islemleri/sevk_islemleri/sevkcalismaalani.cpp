/*
 * Paints the lines of a shared SevkCalismaListesi and builds side-panel pieces for the screens
 * that use it. The list's degisti signal runs ciz, which gives QwModelListesi one key per line;
 * the model list asks back by index for heights, painting and taps, and those callbacks find the
 * line again through satirKaydi. Taps and actions leave as JSON maps through the functions in
 * Secenekler, so this widget changes no line itself. The caches m_anahtarlar and m_metinSatirlari
 * depend on those keys covering what a row shows.
 */
#include "sevkcalismaalani.h"

#include "sevkcalismalistesi.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QHashFunctions>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor kCalismaKoyuKirmizi(0xB7, 0x1C, 0x1C);
}

SevkCalismaAlani::SevkCalismaAlani(Secenekler s, QWidget *parent) : QWidget(parent), m_s(std::move(s))
{
    setObjectName(QStringLiteral("calismaAlani"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_bos = new QWidget;
    m_bos->setObjectName(QStringLiteral("bosListe"));
    auto *bv = new QVBoxLayout(m_bos);
    bv->setContentsMargins(0, 48, 0, 0);
    m_urunSec = new QPushButton(QStringLiteral("+  ") + Static::getLangData("urun_sec"));
    m_urunSec->setObjectName(QStringLiteral("urunSecButonu"));
    m_urunSec->setCursor(Qt::PointingHandCursor);
    // The text colour is settled first because the border falls back to it: with only urunSecRengi
    // set, both take that colour; with neither set, both take the main colour.
    const QColor yazi = m_s.urunSecRengi.isValid() ? m_s.urunSecRengi : QwTema::anaRenk();
    const QColor cerceve = m_s.urunSecCercevesi.isValid() ? m_s.urunSecCercevesi : yazi;
    m_urunSec->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;color:%2;background:white;border-radius:4px;"
                                            "padding:8px 16px;}")
                                 .arg(cerceve.name(), yazi.name()));
    connect(m_urunSec, &QPushButton::clicked, this, [this] {
        if (m_s.onUrunSec)
            m_s.onUrunSec();
    });
    bv->addWidget(m_urunSec, 0, Qt::AlignHCenter);
    bv->addStretch(1);
    v->addWidget(m_bos, 1);

    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &r, int i) { gorunum(i).ciz(p, r); };
    ls.yukseklik = [this](int i, int) { return SevkSatirCizimi::yukseklik(m_liste->font(), metinSatirlari(i)); };
    ls.onTap = [this](int i, const QPoint &) {
        if (m_s.onTap && satirKaydi(i))
            m_s.onTap(satir(i));
    };
    ls.eylemler = [](int, bool bas) -> QList<QwSlidableAction> {
        if (bas)
            return {QwSlidableAction{QStringLiteral("btnIncele"), Static::getLangData("incele"),
                                     QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white, 24), QwTema::anaRenk()}};
        return {QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                 QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::white, 24), kCalismaKoyuKirmizi}};
    };
    // The ids must match those given in eylemler, since an unknown id does nothing.
    ls.onButton = [this](int i, const QString &id) {
        if (!satirKaydi(i))
            return;
        if (id == QLatin1String("btnIncele") && m_s.onIncele)
            m_s.onIncele(satir(i));
        else if (id == QLatin1String("btnSil") && m_s.onSil)
            m_s.onSil(satir(i));
    };
    ls.bosNot = QString();
    ls.satirZeminiCizilir = true;
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("calismaListesi"));
    m_liste->setVisible(false);
    v->addWidget(m_liste, 1);
    if (m_s.liste)
        connect(m_s.liste, &SevkCalismaListesi::degisti, this, [this] { ciz(); });
    // The first drawing comes last because ciz needs both m_bos and m_liste; it also settles which
    // of them is visible when no list was set.
    ciz();
}

// The pointer goes into the working list's own vector, so use it at once and do not keep it across
// a change of that list. A missing list, a negative index and an index past the end all give null.
const M_ORDER_LINE *SevkCalismaAlani::satirKaydi(int i) const
{
    if (!m_s.liste || i < 0 || size_t(i) >= m_s.liste->satirlar().size())
        return nullptr;
    return &m_s.liste->satirlar()[size_t(i)];
}

SevkSatirCizimi SevkCalismaAlani::gorunum(int i) const
{
    const M_ORDER_LINE *l = satirKaydi(i);
    if (!l)
        return {};
    return m_s.gorunum ? m_s.gorunum(*l) : fiyatliGorunum(*l);
}

Json SevkCalismaAlani::satir(int i) const
{
    const M_ORDER_LINE *l = satirKaydi(i);
    return l ? l->toJson() : Json::object();
}

// An AMOUNT or PRICE that gives no number counts as 0. With AMOUNT 3 and PRICE 2.5 the second row
// begins with 3 and ends with 2.5 in money format, and the right side shows 7.5 in the same
// format.
SevkSatirCizimi SevkCalismaAlani::fiyatliGorunum(const M_ORDER_LINE &l)
{
    SevkSatirCizimi g;
    const double adet = QevAlan::ondalikMetinDahil(l.get("AMOUNT")).value_or(0.0);
    const double fiyat = QevAlan::ondalikMetinDahil(l.get("PRICE")).value_or(0.0);
    g.satirlar = {{QevAlan::duzMetin(l.get("STOCK_NAME")), Qt::black, true},
                  {QString::number(adet) + QLatin1Char(' ') + QevAlan::duzMetin(l.get("UNITLINE_NAME")) + QStringLiteral(" X ") +
                       Ortak::formatMoney(fiyat),
                   QColor(0x61, 0x61, 0x61), false}};
    g.sag = Ortak::formatMoney(adet * fiyat);
    return g;
}

int SevkCalismaAlani::metinSatirlari(int i) const
{
    // A row's key is made of what it shows: a row laid out again under the same key (every
    // row after a scan above it) takes the count known, with no texts made.
    const size_t k = satirAnahtari(i);
    // Key 0 means that no key is known for the row, so a count is neither taken nor stored under
    // it; otherwise unrelated rows would share one height.
    if (const auto it = m_metinSatirlari.find(k); k && it != m_metinSatirlari.end())
        return it->second;
    const int n = int(gorunum(i).satirlar.size());
    if (k)
        m_metinSatirlari.emplace(k, n);
    return n;
}

// PK_ID seeds the hash, which keeps lines with equal texts apart, and the texts are then mixed in
// one after another. A field that a custom gorunum draws must be listed in anahtarAlanlari;
// otherwise a change of it leaves the key, and so the painted row, as it was.
size_t SevkCalismaAlani::anahtar(const M_ORDER_LINE &l) const
{
    size_t h = qHash(l.getInt("PK_ID").value_or(0));
    for (const char *alan : m_s.anahtarAlanlari)
        h = qHashMulti(h, QevAlan::duzMetin(l.get(alan)));
    return h;
}

// Runs at each degisti and once from the constructor. The count cache is bounded by the number of
// lines: with 100 lines it is emptied once it holds more than 264 entries, and refills as heights
// are asked for.
void SevkCalismaAlani::ciz()
{
    static const std::vector<M_ORDER_LINE> hic;
    const std::vector<M_ORDER_LINE> &satirlar = m_s.liste ? m_s.liste->satirlar() : hic;
    // One key a line, from what it shows: only a line added, dropped or changed is laid
    // out and painted again.
    std::vector<size_t> anahtarlar = satirAnahtarlari(satirlar, m_s.liste ? m_s.liste->sonOkunanlar() : std::nullopt,
                                                      m_anahtarlar, [this](const M_ORDER_LINE &l) { return anahtar(l); });
    // Counts of keys no longer shown are let go now and then.
    if (m_metinSatirlari.size() > 2 * anahtarlar.size() + 64)
        m_metinSatirlari.clear();
    m_liste->setSatirAnahtarlari(std::move(anahtarlar));
    // urunSecButonu reads this flag because isVisible would be false for as long as the page
    // itself is not shown.
    m_satirVar = !satirlar.empty();
    m_bos->setVisible(!m_satirVar);
    m_liste->setVisible(m_satirVar);
}

// Walks the old keys and the new lines side by side, both with PK_ID falling. With old 9, 7, 5,
// new 10, 9, 5 and only 10 read, the key of 10 is made, 9 keeps its key, 7 is passed over and 5
// keeps its key. okunanlar must be sorted upwards, as binary_search requires.
std::vector<size_t> SevkCalismaAlani::satirAnahtarlari(const std::vector<M_ORDER_LINE> &satirlar,
                                                       const std::optional<std::vector<qint64>> &okunanlar,
                                                       AnahtarOnbellegi &onbellek,
                                                       const std::function<size_t(const M_ORDER_LINE &)> &anahtar)
{
    static const size_t pkAlani = size_t(M_ORDER_LINE::schema().fieldIndex("PK_ID"));
    // A line changes only through a reading of it: the others keep their keys.
    AnahtarOnbellegi eski;
    if (okunanlar)
        eski.swap(onbellek);
    onbellek.clear();
    onbellek.reserve(satirlar.size());
    std::vector<size_t> anahtarlar;
    anahtarlar.reserve(satirlar.size());
    size_t j = 0;
    for (const M_ORDER_LINE &l : satirlar) {
        const Json &pkDegeri = l.at(pkAlani);
        const qint64 pk = pkDegeri.is_number_integer() ? pkDegeri.get<qint64>() : 0;
        while (j < eski.size() && eski[j].first > pk)
            ++j;
        // The size test stands first: eski has entries only when okunanlar holds a value, so after
        // a whole reading okunanlar is not dereferenced and each key is made again.
        const bool kalan = j < eski.size() && eski[j].first == pk && !std::binary_search(okunanlar->begin(), okunanlar->end(), pk);
        const size_t h = kalan ? eski[j].second : anahtar(l);
        onbellek.emplace_back(pk, h);
        anahtarlar.push_back(h);
    }
    return anahtarlar;
}

// m_anahtarlar is renewed only in ciz, so between a change of the list and the redraw index i can
// name another line. Comparing PK_ID catches that and gives 0, which metinSatirlari treats as no
// key.
size_t SevkCalismaAlani::satirAnahtari(int i) const
{
    const M_ORDER_LINE *l = satirKaydi(i);
    if (!l || size_t(i) >= m_anahtarlar.size() || m_anahtarlar[size_t(i)].first != l->getInt("PK_ID").value_or(0))
        return 0;
    return m_anahtarlar[size_t(i)].second;
}

QPushButton *SevkCalismaAlani::urunSecButonu() const { return m_satirVar ? nullptr : m_urunSec; }

// kolon is set here for the caller to fill; it sits above the Kaydet button, which is added after
// it. kaydet is called without a test, so it must hold a function.
QwYanPanel *SevkCalismaAlani::cekmece(QWidget *sayfa, QVBoxLayout *&kolon, std::function<void()> kaydet)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("cekmeceCubugu"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#cekmeceCubugu{background:%1;}").arg(QwTema::anaRenk().name()));
    bar->setFixedHeight(56);
    auto *bh = new QHBoxLayout(bar);
    bh->setContentsMargins(12, 0, 8, 0);
    bh->addWidget(QwUI::etiket(QStringLiteral("cekmeceBasligi"), QStringLiteral("Malzeme fişleri"),
                               QStringLiteral("color:white;font-weight:600;")),
                  1);
    auto *kapat = QwUI::ikonDugmesi(QStringLiteral("cekmeceKapat"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::white, 24),
                                    Static::getLangData("kapat"));
    bh->addWidget(kapat);
    auto *panel = new QwYanPanel(sayfa, bar);
    panel->setObjectName(QStringLiteral("malzemeFisleri"));
    QObject::connect(kapat, &QToolButton::clicked, panel, [panel] { panel->kapat(); });
    auto *ckap = new QWidget;
    kolon = new QVBoxLayout(ckap);
    kolon->setContentsMargins(0, 0, 0, 0);
    panel->icerik()->addWidget(ckap);
    auto *kaydetSatiri = new QPushButton(QStringLiteral("Kaydet"));
    kaydetSatiri->setObjectName(QStringLiteral("cekmeceKaydet"));
    kaydetSatiri->setIcon(QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 20));
    kaydetSatiri->setMinimumHeight(44);
    kaydetSatiri->setCursor(Qt::PointingHandCursor);
    kaydetSatiri->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;font-weight:bold;}")
                                    .arg(QwTema::kMavi.name()));
    QObject::connect(kaydetSatiri, &QPushButton::clicked, panel, [panel, kaydet] {
        panel->kapat();
        kaydet();
    });
    panel->icerik()->addWidget(kaydetSatiri);
    return panel;
}

// The field keeps a pointer to map and writes through it, so map must outlive the field and stay
// at the same address. The key text is copied into k, so anahtar needs to last only for this call.
void SevkCalismaAlani::metinAlani(QVBoxLayout *v, const char *ad, const QString &ipucu, Json &map, const char *anahtar,
                                  const QString &ikon)
{
    QwInputField::Secenekler s;
    s.value = QevAlan::duzMetin(map, anahtar);
    s.hintText = ipucu;
    s.labeltext = ipucu;
    s.maxLength = 123;
    s.maxLines = 1;
    s.fieldIcon = new QLabel;
    static_cast<QLabel *>(s.fieldIcon)->setPixmap(QwEkranIkonu::ikon(ikon, QwTema::anaRenk(), 20).pixmap(20, 20));
    const std::string k = anahtar;
    Json *hedef = &map;
    s.onChange = [hedef, k](const QString &t) { (*hedef)[k] = toStd(t); };
    auto *alan = new QwInputField(s);
    alan->setObjectName(QString::fromLatin1(ad));
    v->addWidget(alan);
}

QCoro::Task<void> SevkCalismaAlani::urunDetay(QWidget *sayfa, Json satir)
{
    const int ref = int(QevAlan::tamSayiMetinDahil(satir, "STOCKREF").value_or(0));
    // A failed query and an item with no rows both end as an empty array, so either way nothing
    // opens. A line without STOCKREF is looked up as 0.
    const DbResult<Rows> rows = BllViewStokKarti().stokGetirIDBazli(ref);
    const Json gruplar = rows ? BllViewStokKarti::groupItems(*rows) : Json::array();
    if (gruplar.empty())
        co_return;
    QWidget *detay = QwSayfaTablosu::sayfa(QStringLiteral("StokDetayPage"), Json{{"stok", gruplar.front()}});
    if (!detay)
        co_return;
    auto ac = Ortak::navPush(sayfa, detay);
    co_await std::move(ac);
}

QWidget *SevkCalismaAlani::yanPanel(const QString &nesneAdi, const QString &baslik, int genislik, QToolButton *&resimButonu,
                                    QVBoxLayout *&kolon)
{
    auto *panel = new QWidget;
    panel->setObjectName(nesneAdi);
    panel->setFixedWidth(genislik);
    panel->setAttribute(Qt::WA_StyledBackground);
    // nesneAdi is spliced into an id selector, which keeps the border off the child widgets; it
    // must be a name a selector can hold, without spaces.
    panel->setStyleSheet(QStringLiteral("#%1{background:white;border-right:1px solid #E0E0E0;}").arg(nesneAdi));
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    auto *pbas = new QWidget;
    pbas->setObjectName(QStringLiteral("panelBasligi"));
    pbas->setAttribute(Qt::WA_StyledBackground);
    pbas->setStyleSheet(QStringLiteral("#panelBasligi{background:#EEEEEE;}"));
    auto *ph = new QHBoxLayout(pbas);
    ph->setContentsMargins(12, 8, 8, 8);
    ph->addWidget(QwUI::etiket(QStringLiteral("panelBaslik"), baslik, QStringLiteral("color:black;font-weight:600;")), 1);
    resimButonu = QwUI::ikonDugmesi(QStringLiteral("resimButonu"), QwEkranIkonu::ikon(QStringLiteral("image"), QwTema::kMavi, 24),
                                    QStringLiteral("Resimler"));
    ph->addWidget(resimButonu);
    pv->addWidget(pbas);
    pv->addWidget(qwKayanListe(kolon, 0), 1);
    // This stretch is the column's last item and holds the tiles at the top, so tiles must be
    // inserted before it, not appended.
    kolon->addStretch(1);
    return panel;
}
