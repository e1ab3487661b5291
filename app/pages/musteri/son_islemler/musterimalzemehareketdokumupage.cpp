#include "musterimalzemehareketdokumupage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "musterisonislemlerback.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <functional>

namespace {

constexpr std::array<const char *, 12> kAylar{"OCAK",   "SUBAT", "MART",  "NISAN", "MAYIS",  "HAZIRAN",
                                              "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM",  "KASIM", "ARALIK"};
constexpr std::array<const char *, 12> kAyAnahtarlari{"ocak",   "subat",   "mart",  "nisan", "mayis", "haziran",
                                                      "temmuz", "agustos", "eylul", "ekim",  "kasim", "aralik"};

QString para(const Json &satir, const char *alan)
{
    return Ortak::formatMoney(QevAlan::ondalikMetinDahil(satir, alan).value_or(0.0));
}

// A table over rows whose cells are written when they are shown.
class MetinTablosu final : public QAbstractTableModel
{
public:
    using Hucreler = std::function<QStringList(const Json &)>;
    MetinTablosu(std::shared_ptr<const Json> satirlar, QStringList basliklar, Hucreler hucreler, int vurgulu,
                 QObject *parent)
        : QAbstractTableModel(parent), m_satirlar(std::move(satirlar)), m_basliklar(std::move(basliklar)),
          m_hucreler(std::move(hucreler)), m_vurgulu(vurgulu)
    {
    }
    int rowCount(const QModelIndex &p = {}) const override
    {
        return p.isValid() || !m_satirlar->is_array() ? 0 : int(m_satirlar->size());
    }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_basliklar.size()); }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        if (rol == Qt::DisplayRole) {
            if (m_onbellekSatir != i.row()) {
                m_onbellek = m_hucreler((*m_satirlar)[size_t(i.row())]);
                m_onbellekSatir = i.row();
            }
            return i.column() < m_onbellek.size() ? m_onbellek[i.column()] : QString();
        }
        if (i.column() == m_vurgulu) {
            if (rol == Qt::ForegroundRole)
                return QColor(0xE6, 0x4A, 0x19); // deep orange
            if (rol == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
        }
        return {};
    }
    QVariant headerData(int bolum, Qt::Orientation yon, int rol) const override
    {
        if (yon == Qt::Horizontal && rol == Qt::DisplayRole && bolum < m_basliklar.size())
            return m_basliklar[bolum];
        if (yon == Qt::Horizontal && rol == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    std::shared_ptr<const Json> m_satirlar;
    QStringList m_basliklar;
    Hucreler m_hucreler;
    int m_vurgulu;
    mutable int m_onbellekSatir = -1;
    mutable QStringList m_onbellek;
};

QTableView *tabloGorunumu(QAbstractTableModel *model, int ilkGenislik, int genislik)
{
    auto *t = new QTableView;
    t->setModel(model);
    model->setParent(t);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setWordWrap(false);
    t->setAlternatingRowColors(true);
    QHeaderView *h = t->horizontalHeader();
    h->setDefaultSectionSize(genislik);
    h->setStretchLastSection(true);
    t->setColumnWidth(0, ilkGenislik);
    return t;
}

} // namespace

MusteriMalzemeHareketDokumuPage::MusteriMalzemeHareketDokumuPage(Json cari, int tur, QDateTime simdi, QWidget *parent)
    : QWidget(parent), m_cari(std::move(cari)), m_tur(tur), m_satirlar(std::make_shared<Json>(Json::array())),
      m_back(std::make_unique<MusteriSonIslemlerBack>())
{
    setObjectName(QStringLiteral("MusteriMalzemeHareketDokumuPage"));
    m_tarih2 = simdi.isValid() ? simdi : QDateTime::currentDateTime();
    m_tarih1 = m_tarih2.addSecs(-aralikSaniye);

    auto *dis = QwUI::beyazSayfa(this);
    const QString baslik =
        Static::getLangData(m_tur == 5 ? "malzeme_hareket_dokumu" : "aylara_gore_satinalma_ozeti");
    QWidget *cubuk = QwUI::sayfaBasligi(this, baslik, &m_baslik);
    // The customer's title in a smaller, paler line under the page's title.
    if (auto *kolon = m_baslik->parentWidget() ? m_baslik->parentWidget()->layout() : nullptr) {
        auto *iki = new QWidget;
        auto *v = new QVBoxLayout(iki);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        const int yer = kolon->indexOf(m_baslik);
        kolon->removeWidget(m_baslik);
        v->addWidget(m_baslik);
        m_altBaslik = QwUI::etiket(QStringLiteral("altBaslik"), QevAlan::duzMetin(m_cari, "DEFINITION_"),
                                   QStringLiteral("color:rgba(255,255,255,180);font-size:12px;"));
        v->addWidget(m_altBaslik);
        if (auto *box = qobject_cast<QBoxLayout *>(kolon))
            box->insertWidget(yer, iki, 1);
        else
            kolon->addWidget(iki);
    }
    dis->addWidget(cubuk);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler ara;
    ara.controller = m_aranan;
    QPointer<MusteriMalzemeHareketDokumuPage> ben(this);
    ara.onSubmit = [ben](const QString &) {
        if (ben)
            [[maybe_unused]] auto t = ben->malzemeHareketDokumuGetir();
    };
    m_arama = new QwSearchBar(ara);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    m_govde = new QVBoxLayout;
    m_govde->setContentsMargins(0, 0, 0, 0);
    dis->addLayout(m_govde, 1);
    govdeyiCiz();

    [[maybe_unused]] auto t = malzemeHareketDokumuGetir();
}

MusteriMalzemeHareketDokumuPage::~MusteriMalzemeHareketDokumuPage() = default;

MusteriMalzemeHareketDokumuPage *MusteriMalzemeHareketDokumuPage::argumanlardan(const Json &a)
{
    const Json &cari = QevAlan::deger(a, "cari");
    return new MusteriMalzemeHareketDokumuPage(cari.is_object() ? cari : Json::object(),
                                               int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(5)));
}

QwAcilirSatir *MusteriMalzemeHareketDokumuPage::kutu(int i) const
{
    return i >= 0 && i < int(m_kutular.size()) ? m_kutular[size_t(i)].data() : nullptr;
}

MusteriMalzemeHareketDokumuPage::Toplam MusteriMalzemeHareketDokumuPage::toplamlar(const Json &satir)
{
    Toplam t;
    const Json &detaylar = QevAlan::deger(satir, "DETAILS");
    if (!detaylar.is_array())
        return t;
    for (const Json &d : detaylar) {
        const double miktar = Ortak::inputFormatMoney(QevAlan::deger(d, "AMOUNT"));
        t.miktar += miktar;
        t.tutar += QevAlan::ondalikMetinDahil(d, "PRICE").value_or(0.0) * miktar;
    }
    return t;
}

QString MusteriMalzemeHareketDokumuPage::baslikMetni(const Json &satir)
{
    const Toplam t = toplamlar(satir);
    return QevAlan::duzMetin(satir, "NAME") + QStringLiteral("  (") + Ortak::formatMoney(t.miktar)
           + QStringLiteral(" - ") + QevAlan::duzMetin(satir, "UNITLINE_NAME") + QStringLiteral(")  (")
           + Ortak::formatMoney(t.tutar) + QLatin1Char(')');
}

QStringList MusteriMalzemeHareketDokumuPage::detayHucreleri(const Json &d)
{
    QString tarih;
    if (const auto gun = Ortak::shortDate(QevAlan::duzMetin(d, "DATE_")))
        tarih = Ortak::formatDatetime(*gun, QStringLiteral("dd/MM/yyyy"));
    const double miktar = QevAlan::ondalikMetinDahil(d, "AMOUNT").value_or(0.0);
    const double fiyat = QevAlan::ondalikMetinDahil(d, "PRICE").value_or(0.0);
    const double iskonto = QevAlan::ondalikMetinDahil(d, "DISCOUNT").value_or(0.0);
    const double indirimli = fiyat * (1 - iskonto / 100);
    return {tarih, Ortak::formatMoney(miktar) + QStringLiteral(" x ") + Ortak::formatMoney(fiyat),
            QStringLiteral("%") + Ortak::formatMoney(iskonto), Ortak::formatMoney(indirimli),
            Ortak::formatMoney(indirimli * miktar)};
}

QStringList MusteriMalzemeHareketDokumuPage::ozetHucreleri(const Json &satir)
{
    QStringList h;
    h.reserve(14);
    h << QevAlan::duzMetin(satir, "NAME") + QStringLiteral(" / ") + QevAlan::duzMetin(satir, "UNITLINE_NAME");
    for (const char *ay : kAylar)
        h << para(satir, ay);
    h << para(satir, "AY_TOPLAMLARI");
    return h;
}

QStringList MusteriMalzemeHareketDokumuPage::detayBasliklari()
{
    return {Static::getLangData("tarih"), Static::getLangData("miktar") + QLatin1Char('/') + Static::getLangData("fiyat"),
            Static::getLangData("indirim"), Static::getLangData("indirimli_fiyat"), Static::getLangData("genel_toplam")};
}

QStringList MusteriMalzemeHareketDokumuPage::ozetBasliklari()
{
    QStringList b{Static::getLangData("aciklama") + QLatin1Char('/') + Static::getLangData("bitim")};
    for (const char *ay : kAyAnahtarlari)
        b << Static::getLangData(ay);
    b << Static::getLangData("toplam");
    return b;
}

QCoro::Task<void> MusteriMalzemeHareketDokumuPage::malzemeHareketDokumuGetir()
{
    QPointer<MusteriMalzemeHareketDokumuPage> self(this);
    const quint64 no = ++m_istek;
    const qint64 cari = QevAlan::tamSayiMetinDahil(m_cari, "LOGICALREF").value_or(-1);
    auto istek = m_back->malzemeHareketDokumuGetir(m_tur, cari, m_aranan->text(), m_tarih1, m_tarih2);
    std::optional<Json> gelen = co_await std::move(istek);
    if (!self)
        co_return;
    ++m_yuklemeler;
    // A search asked again meanwhile shows the newer answer.
    if (gelen && no == m_istek)
        satirlariKoy(std::move(*gelen));
}

void MusteriMalzemeHareketDokumuPage::satirlariKoy(Json satirlar)
{
    m_satirlar = std::make_shared<Json>(satirlar.is_array() ? std::move(satirlar) : Json::array());
    m_basliklar.clear();
    if (m_tur == 5) {
        m_basliklar.reserve(qsizetype(m_satirlar->size()));
        for (const Json &s : *m_satirlar)
            m_basliklar << baslikMetni(s);
    }
    govdeyiCiz();
}

void MusteriMalzemeHareketDokumuPage::govdeyiCiz()
{
    if (m_icerik) {
        m_govde->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    m_kutular.clear();
    m_kaydirma = nullptr;
    m_kolon = nullptr;
    m_ozet = nullptr;

    if (m_tur == 5) {
        m_kaydirma = new QScrollArea;
        m_kaydirma->setObjectName(QStringLiteral("kutular"));
        m_kaydirma->setFrameShape(QFrame::NoFrame);
        m_kaydirma->setWidgetResizable(true);
        auto *kolon = new QWidget;
        m_kolon = new QVBoxLayout(kolon);
        m_kolon->setContentsMargins(0, 0, 0, 0);
        m_kolon->setSpacing(0);
        m_kolon->addStretch(1);
        m_kaydirma->setWidget(kolon);
        connect(m_kaydirma->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { kutulariGerekirseEkle(); });
        connect(m_kaydirma->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { kutulariGerekirseEkle(); });
        m_icerik = m_kaydirma;
        sonrakiKutular();
    } else if (m_tur == 6) {
        auto *model = new MetinTablosu(m_satirlar, ozetBasliklari(), &ozetHucreleri, 13, nullptr);
        m_ozet = tabloGorunumu(model, 220, 110);
        m_ozet->setObjectName(QStringLiteral("ozetTablosu"));
        m_icerik = m_ozet;
    } else {
        m_icerik = QwUI::etiket(QStringLiteral("bekleyin"), Static::getLangData("lutfen_bekleyiniz"));
        static_cast<QLabel *>(m_icerik.data())->setAlignment(Qt::AlignCenter);
    }
    m_govde->addWidget(m_icerik);
}

void MusteriMalzemeHareketDokumuPage::sonrakiKutular()
{
    if (!m_kolon)
        return;
    const int ilk = int(m_kutular.size());
    const int son = std::min<int>(ilk + kutuGrubu, int(m_basliklar.size()));
    for (int i = ilk; i < son; ++i) {
        QwAcilirSatir::Secenekler s;
        s.title = QwUI::etiket(QStringLiteral("baslik"), m_basliklar[i]);
        s.content = [this, i] { return detayTablosu(i); };
        s.divider = true;
        auto *k = new QwAcilirSatir(s);
        k->setObjectName(QStringLiteral("kutu%1").arg(i));
        m_kolon->insertWidget(m_kolon->count() - 1, k);
        m_kutular.emplace_back(k);
    }
}

void MusteriMalzemeHareketDokumuPage::kutulariGerekirseEkle()
{
    if (!m_kaydirma || m_kutular.size() >= size_t(m_basliklar.size()))
        return;
    QScrollBar *b = m_kaydirma->verticalScrollBar();
    // Near the end of what is made (or nothing to scroll yet): the next batch.
    if (b->maximum() - b->value() < m_kaydirma->viewport()->height())
        sonrakiKutular();
}

QWidget *MusteriMalzemeHareketDokumuPage::detayTablosu(int i)
{
    const Json &satir = (*m_satirlar)[size_t(i)];
    const Json &detaylar = QevAlan::deger(satir, "DETAILS");
    auto satirlar = std::make_shared<const Json>(detaylar.is_array() ? detaylar : Json::array());
    auto *model = new MetinTablosu(satirlar, detayBasliklari(), &detayHucreleri, -1, nullptr);
    QTableView *t = tabloGorunumu(model, 100, 120);
    t->setObjectName(QStringLiteral("detayTablosu"));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int satirYuksekligi = t->verticalHeader()->defaultSectionSize();
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + satirYuksekligi * model->rowCount() + 4
                      + t->horizontalScrollBar()->sizeHint().height());
    return t;
}
