/*
 * Shows one order in three tabs (lines with totals, customer risk, commercial data) and lets a
 * permitted user decide on it. The constructor first fills the members with empty values and
 * builds the widgets from them, then starts two loads: one replaces the lines and cost figures and
 * redraws the table and totals, the other fills the labels of the commercial tab. Both are
 * coroutines, so each checks after its wait that the page still exists before it touches a member.
 * The buttons and the table rows start further coroutines through the same launcher.
 */
#include "belgedetaysistempage.h"

#include "belgedetaysistemback.h"
#include "business/bllcarikart.h"
#include "business/bllsabit.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevnavigatorstate.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "models/m_sabit_model.h"
#include "onaylamapage.h"
#include "pages/musteri/musterilisteback.h"
#include "pages/stok/stok_fiyat_listesi/stokfiyatlistesipage.h"
#include "siparisonaylamaback.h"
#include "ui/qwcaririskbilgileri.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {


QString metin(const Json &s, const char *alan) { return QevAlan::duzMetin(s, alan); }

// A field that shortDate cannot turn into a date gives an empty text, so the header then shows its
// label with nothing below.
QString satirGunu(const Json &s, const char *alan)
{
    const auto t = Ortak::shortDate(QevAlan::duzMetin(s, alan));
    return t ? Ortak::formatDatetime(*t) : QString();
}

// When formatMoney gets no amount from the field, the text for 0 is used, so a totals row is not
// left blank while the cost is unknown.
QString satirParasi(const Json &s, const char *alan)
{
    return Ortak::formatMoney(QevAlan::deger(s, alan)).value_or(Ortak::formatMoney(0.0));
}

// A label over its value, the header's way.
QWidget *baslikBilgisi(const QString &etiket, const QString &deger, const QString &ad)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 4);
    v->setSpacing(0);
    v->addWidget(QwUI::etiket(QString(), etiket, QStringLiteral("color:#757575;font-size:12px;")));
    // The name goes on the value label, not on the surrounding widget, because belgeSekmesiniCiz
    // looks up the label itself to set its text later.
    v->addWidget(QwUI::etiket(ad, deger, QStringLiteral("font-weight:600;")));
    return w;
}

} // namespace

BelgeDetaySistemPage::BelgeDetaySistemPage(Json siparis, QWidget *parent)
    : QWidget(parent), m_siparis(std::move(siparis)), m_back(std::make_shared<BelgeDetaySistemBack>()),
      m_siparisBack(std::make_shared<SiparisOnaylamaBack>()), m_musteriBack(std::make_shared<MusteriListeBack>())
{
    setObjectName(QStringLiteral("BelgeDetaySistemPage"));
    // The same test as the approvals hub: without it the order is only shown.
    m_kararVerebilir = OnaylamaPage::onayYetkisi("SIPARIS_ONAYLAMA");
    // detaylarSekmesi draws the table and the totals while it builds them, so the store and the
    // cost map must be set before it is called. An empty store also keeps m_satirlar non-null,
    // which satirlar(), tabloyuCiz and fiyatGecmisi rely on when they dereference it.
    m_satirlar = std::make_shared<const QevSatirDeposu>();
    m_maliyet = BelgeDetaySistemBack::maliyetHesapla(*m_satirlar);
    // The keys are those that belgeBilgileri delivers later, so a caller of the getter finds the
    // same shape before and after the load.
    m_bilgiler = Json{{"SEVK_ADRESI", ""}, {"ODEME_PLANI", ""}, {"TICARI_ISLEM_GRUBU", ""}, {"TASIYICI_KODU", ""},
                      {"ACIKLAMA1", ""},   {"ACIKLAMA2", ""},    {"ACIKLAMA3", ""}};

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QStringLiteral("Belge Detay"));
    m_kisi = QwUI::ikonDugmesi(QStringLiteral("kisiButonu"), QwEkranIkonu::ikon(QStringLiteral("person"), Qt::white, 24),
                               QStringLiteral("Müşteri raporları"));
    connect(m_kisi, &QToolButton::clicked, this, [this] { baslat(musteriRaporlari()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(m_kisi);
    v->addWidget(bas);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_sekmeler->setDocumentMode(true);
    m_sekmeler->addTab(detaylarSekmesi(), QStringLiteral("Detaylar"));
    {
        // qwKayanListe takes this pointer by reference and sets it to the column inside the scroll
        // area it returns; widgets go into that column, while the scroll area becomes the tab.
        QVBoxLayout *risk = nullptr;
        QScrollArea *kayan = qwKayanListe(risk, 0);
        // An order without a customer reference asks for -1 here, the same substitute the other
        // reference lookups of this page use.
        risk->addWidget(new QwCariRiskBilgileri(QevAlan::tamSayiMetinDahil(m_siparis, "CLIENTREF").value_or(-1)));
        risk->addStretch(1);
        m_sekmeler->addTab(kayan, QStringLiteral("Risk bilgileri"));
    }
    m_sekmeler->addTab(belgeSekmesi(), QStringLiteral("Belge"));
    v->addWidget(m_sekmeler, 1);

    // Two loads side by side, neither waiting for the other.
    baslat(satirlariGetir());
    // The tabs must exist by now: what these loads end in writes to m_tablo, m_toplamlar and
    // m_belgeKolonu without a null check.
    baslat(bilgileriGetir());
}

BelgeDetaySistemPage::~BelgeDetaySistemPage() = default;

// Returns null when "siparis" is missing or not an object, so the caller has to check before it
// shows the page. The page gets its own copy of the order.
BelgeDetaySistemPage *BelgeDetaySistemPage::argumanlardan(const Json &a)
{
    const Json &s = QevAlan::deger(a, "siparis");
    return s.is_object() ? new BelgeDetaySistemPage(s) : nullptr;
}

// QCoro tasks start running when they are called, not when they are awaited. Destroying the task
// object here does not cancel the coroutine; it runs on to its end by itself, and its result or
// end is seen by nobody. This is why the coroutines must guard themselves against a deleted page.
void BelgeDetaySistemPage::baslat(QCoro::Task<void> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

QWidget *BelgeDetaySistemPage::detaylarSekmesi()
{
    QVBoxLayout *k = nullptr;
    QScrollArea *kayan = qwKayanListe(k, 8);
    kayan->setObjectName(QStringLiteral("detaylar"));
    k->setContentsMargins(12, 12, 12, 12);
    const Json &s = m_siparis;

    auto *bas = new QWidget;
    auto *g = new QGridLayout(bas);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(16);
    g->addWidget(baslikBilgisi(QStringLiteral("Müşteri"),
                               metin(s, "CLCARD_DEFINITION") + QStringLiteral("\r\n") + metin(s, "CLCARD_CITY")
                                   + QStringLiteral(" / ") + metin(s, "CLCARD_TOWN"),
                               QStringLiteral("musteri")),
                 0, 0);
    g->addWidget(baslikBilgisi(QStringLiteral("Açıklamalar"),
                               QStringLiteral("1. ") + metin(s, "GENEXP1") + QStringLiteral("\r\n2. ")
                                   + metin(s, "GENEXP2") + QStringLiteral("\r\n3. ") + metin(s, "GENEXP3"),
                               QStringLiteral("aciklamalar")),
                 1, 0);
    auto *sag = new QWidget;
    auto *sv = new QVBoxLayout(sag);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->addWidget(baslikBilgisi(QStringLiteral("Fiş / Belge No"),
                                metin(s, "FICHENO") + QStringLiteral("  |  ") + metin(s, "DOCODE"),
                                QStringLiteral("fisNo")));
    sv->addWidget(baslikBilgisi(QStringLiteral("Tarih"), satirGunu(s, "DATE_"), QStringLiteral("tarih")));
    sv->addWidget(baslikBilgisi(QStringLiteral("Satış Elemanı"), metin(s, "SLSMAN_DEFINITION"),
                                QStringLiteral("satisElemani")));
    // The right-hand block spans both rows, so it stands beside the customer and the descriptions
    // and its height does not push them apart.
    g->addWidget(sag, 0, 1, 2, 1, Qt::AlignTop);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    k->addWidget(bas);

    auto *ambar = new QWidget;
    auto *ah = new QHBoxLayout(ambar);
    ah->setContentsMargins(0, 0, 0, 0);
    auto *kamyon = new QLabel;
    kamyon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("home_work"), QwTema::anaRenk(), 20).pixmap(20, 20));
    ah->addWidget(kamyon);
    ah->addWidget(QwUI::etiket(QStringLiteral("ambar"), BelgeDetaySistemBack::depoAdi(s)), 1);
    k->addWidget(ambar);

    // Without the right the bar is not built, and kararCubugu() returns null. The constructor must
    // therefore set m_kararVerebilir before it builds this tab.
    if (m_kararVerebilir) {
        m_kararCubugu = kararCubuguKur();
        k->addWidget(m_kararCubugu);
    }

    m_tablo = new QTableWidget(0, int(BelgeDetaySistemBack::sutunBasliklari().size()));
    m_tablo->setObjectName(QStringLiteral("satirlar"));
    m_tablo->setHorizontalHeaderLabels(BelgeDetaySistemBack::sutunBasliklari());
    m_tablo->verticalHeader()->hide();
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->setSelectionMode(QAbstractItemView::NoSelection);
    // tabloyuCiz fixes the height to fit the rows, so a vertical bar inside the table would have
    // nothing to scroll.
    m_tablo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tablo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tablo->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The column is ignored: a click anywhere in a row opens the price history of that row's item.
    // The row number is used as an index into m_satirlar, so the table must keep the store's order
    // and must not be sorted by itself.
    connect(m_tablo, &QTableWidget::cellClicked, this, [this](int r, int) { baslat(fiyatGecmisi(r)); });
    k->addWidget(m_tablo);
    tabloyuCiz();

    m_toplamlar = new QWidget;
    auto *tk = new QVBoxLayout(m_toplamlar);
    tk->setContentsMargins(0, 8, 0, 0);
    tk->setSpacing(4);
    const auto t = [](const char *a) { return Static::getLangData(a); };
    toplamSatiri(tk, QStringLiteral("toplam"), t("toplam"));
    toplamSatiri(tk, QStringLiteral("indirim_toplam"), t("indirim_toplam"));
    toplamSatiri(tk, QStringLiteral("ara_toplam"), t("ara_toplam"));
    toplamSatiri(tk, QStringLiteral("kdv_toplam"), t("kdv_toplam"));
    toplamSatiri(tk, QStringLiteral("genel_toplam"), t("genel_toplam"), true);
    toplamSatiri(tk, QStringLiteral("maliyet_toplam"), t("maliyet_toplam"));
    toplamSatiri(tk, QStringLiteral("kar_toplam"), t("kar_toplam"));
    toplamSatiri(tk, QStringLiteral("ort_kar"), QStringLiteral("Ort") + t("kar"));
    k->addWidget(m_toplamlar);
    // Needs the eight rows above to exist, since it looks each of them up by its key. A new totals
    // row has to be added both here and in toplamlariCiz, or its value stays blank.
    toplamlariCiz();
    k->addStretch(1);
    return kayan;
}

QWidget *BelgeDetaySistemPage::kararCubuguKur()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("kararCubugu"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 4, 0, 4);
    // The code is captured by value for the click, because the parameter is gone by the time the
    // button is pressed. The same code travels through karar to belgeKaydetPratik, which picks the
    // request by it.
    auto dugme = [this](const char *ad, const QString &yazi, const char *ikon, const QColor &renk, int kod) {
        auto *b = new QPushButton(QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 20), yazi);
        b->setObjectName(QString::fromLatin1(ad));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(renk.name()));
        connect(b, &QPushButton::clicked, this, [this, kod] { baslat(karar(kod)); });
        return b;
    };
    h->addWidget(dugme("onaylaButonu", QStringLiteral("Onayla"), "check_circle", QwTema::kYesil, 4));
    h->addWidget(dugme("onayaGonderButonu", QStringLiteral("Onaya gönder"), "read_more", QwTema::kTuruncu, 5));
    h->addStretch(1);
    h->addWidget(dugme("reddetButonu", QStringLiteral("Reddet"), "cancel", QwTema::kKirmizi, 2));
    return bar;
}

// Builds one row of label, symbol and value, the last two still empty. The row is named "toplam_"
// plus the key, for example "toplam_kar_toplam", while the labels inside have the same names in
// each row, so a lookup must find the row first and then the label.
QWidget *BelgeDetaySistemPage::toplamSatiri(QVBoxLayout *kolon, const QString &anahtar, const QString &etiket,
                                            bool buyuk)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("toplam_") + anahtar);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    const QString boy = buyuk ? QStringLiteral("font-size:18px;font-weight:600;") : QString();
    h->addWidget(QwUI::etiket(QStringLiteral("etiket"), etiket, boy), 1);
    const QString simgeRengi = buyuk ? QStringLiteral("color:%1;").arg(QwTema::anaRenk().name()) : QString();
    h->addWidget(QwUI::etiket(QStringLiteral("simge"), QString(), boy + simgeRengi));
    auto *deger = QwUI::etiket(QStringLiteral("deger"), QString(), boy);
    deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(deger);
    kolon->addWidget(w);
    return w;
}

// Gives null before the totals are built or for an unknown key, so outside callers should check
// the result.
QLabel *BelgeDetaySistemPage::toplamSimgesi(const QString &anahtar) const
{
    QWidget *w = m_toplamlar ? m_toplamlar->findChild<QWidget *>(QStringLiteral("toplam_") + anahtar) : nullptr;
    return w ? w->findChild<QLabel *>(QStringLiteral("simge")) : nullptr;
}

QLabel *BelgeDetaySistemPage::toplamDegeri(const QString &anahtar) const
{
    QWidget *w = m_toplamlar ? m_toplamlar->findChild<QWidget *>(QStringLiteral("toplam_") + anahtar) : nullptr;
    return w ? w->findChild<QLabel *>(QStringLiteral("deger")) : nullptr;
}

void BelgeDetaySistemPage::toplamlariCiz()
{
    const QString tl = QStringLiteral("₺");
    // Dereferences both lookups unchecked: a key passed here must be one that detaylarSekmesi gave
    // to toplamSatiri.
    auto koy = [&](const char *anahtar, const QString &simge, const QString &deger) {
        toplamSimgesi(QString::fromLatin1(anahtar))->setText(simge);
        toplamDegeri(QString::fromLatin1(anahtar))->setText(deger);
    };
    koy("toplam", tl, satirParasi(m_siparis, "GROSSTOTAL"));
    // The discount rate stands in front of the currency sign in the symbol label: a discount of 10
    // per cent reads "(% 10,00) ₺", and an order without a discount shows the sign alone.
    koy("indirim_toplam", BelgeDetaySistemBack::indirimOraniMetni(m_siparis) + tl, satirParasi(m_siparis, "TOTALDISCOUNTS"));
    koy("ara_toplam", tl, satirParasi(m_siparis, "TOTALDISCOUNTED"));
    koy("kdv_toplam", tl, satirParasi(m_siparis, "TOTALVAT"));
    koy("genel_toplam", tl, satirParasi(m_siparis, "NETTOTAL"));
    // The last three rows come from m_maliyet and change when the lines arrive; the rows above
    // come from the order itself and stay the same on each redraw.
    koy("maliyet_toplam", tl, satirParasi(m_maliyet, "ToplamMaliyet"));
    koy("kar_toplam", tl, satirParasi(m_maliyet, "ToplamKarTutari"));
    koy("ort_kar", QStringLiteral("%"), satirParasi(m_maliyet, "OrtalamaKar"));
}

// The reference belongs to the current store and may not be kept across satirlarGeldi, because the
// load swaps in another store and can free this one.
const QevSatirDeposu &BelgeDetaySistemPage::satirlar() const { return *m_satirlar; }

void BelgeDetaySistemPage::tabloyuCiz()
{
    const int n = int(m_satirlar->satirSayisi());
    // The rows must exist before setItem is called, as the table does not accept an item outside
    // its range. Setting an item in a used cell deletes the old one, so a redraw does not leak.
    m_tablo->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        // The line as a map while its cells are made; the table keeps only their texts.
        const Json s = m_satirlar->satir(size_t(r));
        const QColor renk = QColor::fromRgba(BelgeDetaySistemBack::satirRengi(s));
        const QString ikonAdi = BelgeDetaySistemBack::durumIkonu(BelgeDetaySistemBack::durum(s));
        // The colour follows the icon name: red for "cancel", orange for "error" and green for
        // whatever else durumIkonu returns. A renamed icon there would quietly turn green here.
        const QColor ikonRengi = ikonAdi == QLatin1String("cancel")  ? QwTema::kKirmizi
                                 : ikonAdi == QLatin1String("error") ? QwTema::kTuruncu
                                                                     : QwTema::kYesil;
        auto *durum = new QTableWidgetItem(QwEkranIkonu::ikon(ikonAdi, ikonRengi, 20), QString());
        // The status cell has no text, so the icon name is stored with it as the readable form of
        // the state.
        durum->setData(Qt::UserRole, ikonAdi);
        durum->setBackground(renk);
        m_tablo->setItem(r, 0, durum);
        const QStringList hucreler = BelgeDetaySistemBack::hucreler(s);
        for (int c = 0; c < hucreler.size(); ++c) {
            auto *h = new QTableWidgetItem(hucreler[c]);
            h->setBackground(renk);
            // Column 0 holds the status icon, so cell c goes to column c + 1: the first text lands
            // in column 1.
            m_tablo->setItem(r, c + 1, h);
        }
    }
    // The table grows with its lines; the tab scrolls it up and down, the table sideways.
    int yukseklik = m_tablo->horizontalHeader()->height() + 2;
    // The height is the header plus 2, the row heights and room for the horizontal bar. With a
    // header of 30, three rows of 30 and a bar of 15 it is 30 + 2 + 90 + 15 = 137, and an empty
    // table gets 47.
    for (int r = 0; r < m_tablo->rowCount(); ++r)
        yukseklik += m_tablo->rowHeight(r);
    yukseklik += m_tablo->horizontalScrollBar()->sizeHint().height();
    m_tablo->setFixedHeight(yukseklik);
}

QWidget *BelgeDetaySistemPage::belgeSekmesi()
{
    QVBoxLayout *k = nullptr;
    QScrollArea *kayan = qwKayanListe(k, 8);
    kayan->setObjectName(QStringLiteral("belge"));
    k->setContentsMargins(12, 12, 12, 12);
    m_belgeKolonu = k;
    // Each pair is the visible label and a key of m_bilgiler. The key also becomes the name of the
    // value label, so it has to match the key in belgeBilgileri exactly for the text to arrive.
    const std::pair<const char *, const char *> alanlar[] = {
        {"Ödeme Planı", "ODEME_PLANI"},         {"Sevk Adresi", "SEVK_ADRESI"},
        {"Ticari İşlem Grubu", "TICARI_ISLEM_GRUBU"}, {"Taşıyıcı Kodu", "TASIYICI_KODU"},
        {"Açıklama 1", "ACIKLAMA1"},            {"Açıklama 2", "ACIKLAMA2"},
        {"Açıklama 3", "ACIKLAMA3"}};
    for (const auto &[etiket, anahtar] : alanlar)
        k->addWidget(baslikBilgisi(QString::fromUtf8(etiket), QString(), QString::fromLatin1(anahtar)));
    k->addStretch(1);
    return kayan;
}

void BelgeDetaySistemPage::belgeSekmesiniCiz()
{
    // Labels are searched below the widget that holds the column. A key without a label is
    // skipped, so extra keys in the map do no harm.
    for (const auto &[anahtar, deger] : m_bilgiler.items())
        if (auto *l = m_belgeKolonu->parentWidget()->findChild<QLabel *>(QString::fromStdString(anahtar)))
            l->setText(QevAlan::duzMetin(deger));
}

QCoro::Task<void> BelgeDetaySistemPage::satirlariGetir()
{
    // The page can be closed while the reply is on its way; the guarded pointer then becomes null
    // and the coroutine leaves before it uses a member. The local copy of the back object keeps
    // that one alive for as long as the request runs.
    QPointer<BelgeDetaySistemPage> self(this);
    const std::shared_ptr<BelgeDetaySistemBack> back = m_back;
    auto istek = back->detayListele(QevAlan::tamSayiMetinDahil(m_siparis, "LOGICALREF").value_or(-1));
    BelgeDetaySistemBack::Detay sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Cost and lines are replaced together with no wait in between, so the totals and the table
    // cannot show different replies. The signal comes after both are drawn, and a listener finds
    // the finished screen.
    m_maliyet = std::move(sonuc.maliyet);
    m_satirlar = std::move(sonuc.Detaylar);
    tabloyuCiz();
    toplamlariCiz();
    Q_EMIT satirlarGeldi();
}

// Works like satirlariGetir but reads the constants, then makes the texts from them and the order.
// The two loads write different members, so it does not matter which ends first.
QCoro::Task<void> BelgeDetaySistemPage::bilgileriGetir()
{
    QPointer<BelgeDetaySistemPage> self(this);
    auto sabit = BllSabit().sabitleriGetir();
    const M_SABIT_MODEL sabitler = co_await std::move(sabit);
    if (!self)
        co_return;
    m_bilgiler = BelgeDetaySistemBack::belgeBilgileri(m_siparis, sabitler);
    belgeSekmesiniCiz();
}

QCoro::Task<void> BelgeDetaySistemPage::karar(int kod)
{
    // The method is public and can be called without the bar, so the right is tested here again.
    if (!m_kararVerebilir)
        co_return;
    QPointer<BelgeDetaySistemPage> self(this);
    const std::shared_ptr<SiparisOnaylamaBack> back = m_siparisBack;
    const Json siparis = m_siparis;
    // The call gets its own copy of the order and writes the status into that copy, so m_siparis
    // keeps what the list delivered. The result is dropped because the screen closes either way.
    auto k = back->belgeKaydetPratik(kod, siparis, this);
    co_await std::move(k);
    if (!self)
        co_return;
    // Sent while the page is still in place, before removeRoute takes it away.
    Q_EMIT kararBitti();
    // Whatever the outcome, the detail goes and the list that opened it fetches again.
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->removeRoute(this);
}

QCoro::Task<void> BelgeDetaySistemPage::musteriRaporlari()
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(m_siparis, "CLIENTREF").value_or(-1)}};
    a.take = 1;
    const auto kartlar = BllCariKart().getAll(a);
    // A failed query and a customer without a card end the same way: nothing opens and no message
    // is shown.
    if (!kartlar || kartlar->empty())
        co_return;
    const std::shared_ptr<MusteriListeBack> back = m_musteriBack;
    const Json kart = kartlar->front();
    auto ac = back->musteriRaporlarPage(this, kart);
    co_await std::move(ac);
}

QCoro::Task<void> BelgeDetaySistemPage::fiyatGecmisi(int satir)
{
    // Guards against a row that the current store does not hold, which also covers callers other
    // than the table.
    if (satir < 0 || size_t(satir) >= m_satirlar->satirSayisi())
        co_return;
    const Json s = m_satirlar->satir(size_t(satir));
    // A missing item or customer reference is passed on as -1. The line is a local copy, so the
    // page being built does not depend on the store staying the same.
    auto *sayfa = new StokFiyatListesiPage(BelgeDetaySistemBack::malzemeAdi(s),
                                           QevAlan::tamSayiMetinDahil(s, "STOCKREF").value_or(-1),
                                           QevAlan::tamSayiMetinDahil(s, "CLIENTREF").value_or(-1));
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, sayfa);
    co_await std::move(modal);
}
