/*
 * Lists either the best-selling or the unsold items of a period, one page class serving both by
 * its mode. The filter fields write straight into the page's members, and the check mark sends
 * them. The server gets the two dates and the mode; the search text stays here and thins out the
 * reply's rows before they are shown. The total columns depend on a flag, and changing it builds a
 * new grid over the rows already held, without another request.
 */
#include "malzemeraporlaripage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

MalzemeRaporlariPage::MalzemeRaporlariPage(int mod, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, mod] {
              Secenekler s;
              s.baslik = mod == 1 ? QStringLiteral("En Çok Satan Ürünler") : QStringLiteral("Satılmayan Ürünler");
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = malzemeRaporuGetir(); };
              return s;
          }(),
          parent),
      m_mod(mod == 1 ? 1 : 0), m_toplamlar(mod == 1), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("MalzemeRaporlariPage"));
    m_bit = saat ? saat() : QDateTime::currentDateTime();
    // 2,592,000 seconds are 30 days of 86,400. The range is fixed when the page opens and doesn't
    // move with the clock; only a picked day changes it.
    m_bas = m_bit.addSecs(-2592000);
    // Mode 1 gets no box because its totals can't be hidden.
    if (m_mod == 0) {
        m_kutu = new QCheckBox(QStringLiteral("Toplam Alanları Göster"));
        m_kutu->setObjectName(QStringLiteral("toplamKutusu"));
        connect(m_kutu, &QCheckBox::toggled, this, [this](bool b) { toplamlariGoster(b); });
        govde()->addWidget(m_kutu);
    }
    QVBoxLayout *p = filtreIcerigi();
    QwInputField::Secenekler a;
    a.hintText = QStringLiteral("Aranacak Metin");
    auto *ikon = new QLabel;
    ikon->setPixmap(QwSearchBar::aramaIkonu(Qt::darkGray, 20).pixmap(20, 20));
    a.fieldIcon = ikon;
    a.border = QwInputBorder::yok();
    a.enabledBorder = QwInputBorder::yok();
    a.focusedBorder = QwInputBorder::yok();
    a.onChange = [this](const QString &m) { m_aranan = m; };
    auto *aranan = new QwInputField(a);
    aranan->setObjectName(QStringLiteral("arananMetin"));
    p->addWidget(aranan);
    p->addWidget(QwUI::ayrac());
    // Each field keeps a pointer to the member it sets, so a picked day lands in m_bas or m_bit
    // with no further step. The pointers hold only while the page lives.
    auto tarih = [](const QString &baslik, QDateTime *hedef, const char *ad) {
        auto *t = QwDateTime::gunAlani(baslik, hedef->date(), [hedef](const QDateTime &gun) { *hedef = gun; });
        t->setObjectName(QString::fromLatin1(ad));
        return t;
    };
    p->addWidget(tarih(QStringLiteral("Başlangıç Tarihi"), &m_bas, "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih(QStringLiteral("Bitiş Tarihi"), &m_bit, "bitisTarihi"));
    p->addStretch(1);
    // The grid must exist before the request, whose reply goes into m_tablo.
    tabloyuKur();
    [[maybe_unused]] auto g = malzemeRaporuGetir();
}

MalzemeRaporlariPage::~MalzemeRaporlariPage() = default;

MalzemeRaporlariPage *MalzemeRaporlariPage::argumanlardan(const Json &a)
{
    return new MalzemeRaporlariPage(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(0)));
}

// Builds the grid with 6 columns, or 8 when the totals are on. It can be called at any time: the
// old grid is dropped first and the new one takes over the last rows, or an empty store before the
// first reply.
void MalzemeRaporlariPage::tabloyuKur()
{
    if (m_tablo) {
        // Deleted from the event loop rather than at once, so events still under way for the old
        // grid don't meet a destroyed object.
        m_tablo->deleteLater();
        m_tablo = nullptr;
    }
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    const std::vector<std::pair<const char *, const char *>> l = {
        {"Kodu", "ITEM_CODE"},           {"Malzeme / Açıklama", "IS_DEFINITION"}, {"Grup Kodu", "ITEM_GRPCODE"},
        {"Uretici Kodu", "ITEM_PRODUCERCODE"}, {"Ozel Kodu", "ITEM_SPECODE"},        {"Yetki Kodu", "ITEM_CYPHCODE"}};
    for (const auto &[baslik, alan] : l)
        sutunlar->push_back(QwCell::sutun(QString::fromUtf8(baslik), alan));
    if (m_toplamlar) {
        sutunlar->push_back(QwCell::sutun(QStringLiteral("T.S. Miktarı"), "AMOUNT", EnmCellType::money));
        sutunlar->push_back(QwCell::sutun(QStringLiteral("T.S. Tutarı"), "TOTAL", EnmCellType::money));
    }
    QwAdvancedTable::Secenekler s;
    s.depo = m_satirlar ? m_satirlar : std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("malzemeTablosu"));
    govde()->addWidget(m_tablo, 1);
}

void MalzemeRaporlariPage::toplamlariGoster(bool goster)
{
    // A call that changes nothing would rebuild the grid for no gain; in mode 1 the totals stay
    // on.
    if (m_mod == 1 || goster == m_toplamlar)
        return;
    m_toplamlar = goster;
    tabloyuKur();
}

// Keeps the rows whose code or name contains the text, whatever the case: both sides go through
// the same lowering. With " vida " the text becomes "vida" and a row named "Vida 5 mm" stays. A
// blank text or a null store gives back the same pointer, without a copy; no match gives a store
// built from an empty list.
std::shared_ptr<const QevSatirDeposu> MalzemeRaporlariPage::suzulmus(const std::shared_ptr<const QevSatirDeposu> &d,
                                                                      const QString &metin)
{
    const QString aranan = Ortak::trLowerCase(metin.trimmed()).toLower();
    if (!d || aranan.isEmpty())
        return d;
    // The columns are looked up once, not per row. A negative index means the column isn't there,
    // and the test below then counts it as no match.
    const int kod = d->sutun("ITEM_CODE"), ad = d->sutun("IS_DEFINITION");
    std::vector<Json> kalan;
    for (size_t i = 0; i < d->satirSayisi(); ++i) {
        const auto icerir = [&](int s) {
            return s >= 0 && Ortak::trLowerCase(QevAlan::duzMetin(d->deger(i, s))).toLower().contains(aranan);
        };
        if (icerir(kod) || icerir(ad))
            kalan.push_back(d->satir(i));
    }
    return QevSatirDeposu::haritalardan(kalan);
}

QCoro::Task<void> MalzemeRaporlariPage::malzemeRaporuGetir()
{
    QPointer<MalzemeRaporlariPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/SatilmayanVeCokSatilanUrunler");
    istek.form = Json{{"tarih1", RaporlarBack::tarihSaat(m_bas)}, {"tarih2", RaporlarBack::tarihSaat(m_bit)},
                      {"tur", RaporlarBack::sayi(m_mod)}};
    istek.showLoading = true;
    auto gonderim = m_back->raporGetir(std::move(istek));
    // The field's present text wins over what onChange last stored, so the filter uses what the
    // person sees.
    if (auto *f = findChild<QwInputField *>(QStringLiteral("arananMetin")))
        m_aranan = f->text();
    // The copy is what the filter captures: it needs no page and isn't changed by typing during
    // the wait.
    const QString aranan = m_aranan;
    const Hazirlik suz = [aranan](RaporCevabi &c) { c.satirlar = suzulmus(c.satirlar, aranan); };
    auto yukle = raporIste(std::move(gonderim), suz);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam)
        co_return;
    // Holds only the rows that passed the filter. A shorter search text therefore needs a new
    // request to bring the others back.
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}
