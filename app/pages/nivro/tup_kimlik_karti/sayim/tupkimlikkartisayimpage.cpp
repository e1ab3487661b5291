/*
 * Counts the cylinders at one place, a depot or a customer, showing the cards the server expects
 * there beside the lines scanned so far. A scan runs through tupStokAra(), detayEkle() and
 * satirYenile(): the card is found, stored as an order line and read back into m_toplamlar. The
 * expected cards come from tupListesiMetod(), which also fills m_seriler, the set a scan is judged
 * against. The database holds the lines and m_toplamlar is a copy for painting, so changes are
 * written first and then read again. sayimOnay() needs the expected list loaded, opens the
 * approval page and, when that reports success, deletes the lines of this place.
 */
#include "tupkimlikkartisayimpage.h"

#include "business/satiryerlestirme.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "models/m_clcard.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcorosignal.h>

namespace {
// Passed alike when a line is stored, when lines are read and when one is put into the list, so
// the three must keep using one value.
constexpr qint64 kSayimTrCode = 8;
constexpr qint64 kSayimModul = 2;

// The inspection step every counted cylinder carries.
Json sayimHareketModeli() { return Json{{"ID", 102}, {"KISA_KOD", "MUAYENE"}, {"FA_ICON", ""}, {"CSS_CLASS", ""}}; }

// A header or footer row: an icon and a bold black text.
QWidget *sayimSeridi(const QString &ikon, QLabel *&etiket, QWidget *bas = nullptr)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(8, 6, 8, 6);
    if (bas)
        h->addWidget(bas);
    auto *i = new QLabel;
    i->setPixmap(QwEkranIkonu::ikon(ikon, QColor(0x42, 0x42, 0x42)).pixmap(20, 20));
    h->addWidget(i);
    // The label goes back through the reference, so the caller can name it and change its text
    // later; whatever the pointer held before is overwritten.
    etiket = new QLabel;
    etiket->setStyleSheet(QStringLiteral("font-weight:bold;color:black;"));
    h->addWidget(etiket, 1);
    return w;
}
} // namespace

QWidget *TupKimlikKartiSayimPage::argumanlardan(const Json &a)
{
    std::optional<Json> depo, cari;
    if (a.is_object() && a.contains("depo") && a["depo"].is_object())
        depo = a["depo"];
    if (a.is_object() && a.contains("cari") && a["cari"].is_object())
        cari = a["cari"];
    return new TupKimlikKartiSayimPage(depo, cari);
}

TupKimlikKartiSayimPage::TupKimlikKartiSayimPage(std::optional<Json> depo, std::optional<Json> cari, QWidget *parent)
    : QWidget(parent), m_depo(depo.value_or(Json())), m_cari(cari.value_or(Json())), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("TupKimlikKartiSayimPage"));
    // A depot wins when both are given, and only the number of the chosen place is filled. m_tur
    // decides later which of the two numbers the queries use.
    if (depo) {
        m_baslik = QevAlan::duzMetin(*depo, "NAME");
        m_depoNr = QevAlan::tamSayiMetinDahil(*depo, "NR").value_or(-99);
    } else if (cari) {
        m_baslik = QevAlan::duzMetin(*cari, "DEFINITION_");
        m_cariRef = QevAlan::tamSayiMetinDahil(*cari, "LOGICALREF").value_or(-1);
        m_tur = 2;
    }
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, m_baslik));

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler as;
    as.controller = m_aranan;
    as.card = true;
    as.bottomMargin = 2;
    as.onSubmit = [this](const QString &) { QevGorev::baslat(tupStokAra()); };
    m_arama = new QwSearchBar(as);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    auto *paneller = new QHBoxLayout;
    paneller->setSpacing(0);
    // The expected cards.
    m_beklenenPanel = new QWidget;
    m_beklenenPanel->setObjectName(QStringLiteral("beklenenPaneli"));
    auto *bv = new QVBoxLayout(m_beklenenPanel);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->addWidget(sayimSeridi(QStringLiteral("info"), m_beklenenBaslik));
    m_beklenenBaslik->setObjectName(QStringLiteral("beklenenBasligi"));
    m_beklenenBaslik->setText(m_baslik + QStringLiteral(" ") + (m_tur == 1 ? QStringLiteral(" deposundaki") : QString::fromUtf8(" müşterisindeki")) +
                              QString::fromUtf8(" tüpler"));
    QwModelListesi::Secenekler bs;
    // Cards are looked up in m_beklenen at paint time, so a new list needs only ciz() to pass on
    // the row count. The bounds test covers a repaint asked for a row that is no longer there.
    bs.ciz = [this](QPainter &p, const QRect &alan, int i) {
        if (i >= 0 && i < int(m_beklenen.size()))
            TupKimlikKartiSayimBack::kartCiz(p, alan, m_beklenen[size_t(i)]);
    };
    bs.yukseklik = [](int, int) { return TupKimlikKartiSayimBack::kartYuksekligi; };
    bs.bosNot = QString();
    m_beklenenListe = new QwModelListesi(std::move(bs));
    m_beklenenListe->setObjectName(QStringLiteral("beklenenListesi"));
    m_beklenenListe->setUniformItemSizes(true);
    m_beklenenListe->setLayoutMode(QListView::SinglePass);
    bv->addWidget(m_beklenenListe, 1);
    bv->addWidget(sayimSeridi(QStringLiteral("format_list_numbered"), m_beklenenSayisi));
    m_beklenenSayisi->setObjectName(QStringLiteral("beklenenSayisi"));
    paneller->addWidget(m_beklenenPanel, 1);

    // The counted lines.
    auto *sayilan = new QWidget;
    auto *sv = new QVBoxLayout(sayilan);
    sv->setContentsMargins(0, 0, 0, 0);
    auto *menu = QwUI::ikonDugmesi(QStringLiteral("panelDugmesi"), QwEkranIkonu::ikon(QStringLiteral("menu"), QColor(0x21, 0x96, 0xF3)),
                                   QString::fromUtf8("Beklenen tüpleri göster / gizle"));
    connect(menu, &QToolButton::clicked, this, [this] { paneliDegistir(); });
    QLabel *sayilanBaslik = nullptr;
    sv->addWidget(sayimSeridi(QStringLiteral("info"), sayilanBaslik, menu));
    sayilanBaslik->setText(QString::fromUtf8("Kontrol edilecek tüpler"));
    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) {
        if (i >= 0 && i < int(m_toplamlar.DETAYLAR.size()))
            TupKimlikKartiSayimBack::satirCiz(p, alan, m_toplamlar.DETAYLAR[size_t(i)], m_tur, true);
    };
    ls.yukseklik = [](int, int) { return TupKimlikKartiSayimBack::satirYuksekligi; };
    ls.onTap = [this](int i, const QPoint &nokta) {
        if (i < 0 || i >= int(m_toplamlar.DETAYLAR.size()))
            return;
        // The delete button is painted and not a widget, so a tap is judged by its x: in a
        // viewport 400 wide, x from 352 on deletes. The line is passed as its own JSON copy,
        // because rows may shift or be replaced while the deletion runs.
        if (nokta.x() >= m_sayilanListe->viewport()->width() - TupKimlikKartiSayimBack::silGenisligi)
            QevGorev::baslat(detaySil(m_toplamlar.DETAYLAR[size_t(i)].toJson()));
    };
    ls.bosNot = QString();
    m_sayilanListe = new QwModelListesi(std::move(ls));
    m_sayilanListe->setObjectName(QStringLiteral("sayilanListesi"));
    // Every row of both lists has one height: a list of thousands is laid out in one short
    // pass, without asking each row again and without a turn of the loop for each hundred
    // rows after every scan.
    m_sayilanListe->setUniformItemSizes(true);
    m_sayilanListe->setLayoutMode(QListView::SinglePass);
    sv->addWidget(m_sayilanListe, 1);
    auto *bos = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::anaRenk()), Static::getLangData(QStringLiteral("urun_sec")));
    bos->setObjectName(QStringLiteral("urunSecDugmesi"));
    // Starts the same search as submitting the search bar, with whatever text the bar holds.
    connect(bos, &QPushButton::clicked, this, [this] { QevGorev::baslat(tupStokAra()); });
    // Takes the place of the counted list while that is empty; ciz() shows one or the other.
    m_bosDugme = new QWidget;
    auto *bh = new QHBoxLayout(m_bosDugme);
    bh->addStretch(1);
    bh->addWidget(bos);
    bh->addStretch(1);
    sv->addWidget(m_bosDugme, 1);
    sv->addWidget(sayimSeridi(QStringLiteral("format_list_numbered"), m_sayilanSayisi));
    m_sayilanSayisi->setObjectName(QStringLiteral("sayilanSayisi"));
    paneller->addWidget(sayilan, 1);
    v->addLayout(paneller, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 8);
    alt->addStretch(1);
    auto *onay = QwUI::ikonDugmesi(QStringLiteral("onayDugmesi"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 28),
                                   QStringLiteral("Onay"));
    onay->setFixedSize(56, 56);
    onay->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(sayimOnay()); });
    alt->addWidget(onay);
    v->addLayout(alt);

    // Only the starting state depends on the breakpoint value; afterwards paneliDegistir() flips
    // it.
    m_panel = Static::mediaBreakPointsValue() > 1;
    m_beklenenPanel->setVisible(m_panel);
    ciz();
    // Put off to the next turn of the event loop, so that loading starts after the constructor has
    // returned. The stored lines do not wait for the server's answer and can be shown before the
    // expected cards arrive.
    QTimer::singleShot(0, this, [this] {
        QevGorev::baslat(detayListele());
        QevGorev::baslat(tupListesiMetod());
    });
}

TupKimlikKartiSayimPage::~TupKimlikKartiSayimPage() = default;

// Together with yerParametreleri() this picks out the lines of one count: the condition has one
// placeholder and the other method supplies its value, both choosing by m_tur. With listeNo 5 a
// depot count gives "ORDFICHEREF = 5 and TUP_SAYIM_YENI_DEPO = ?". Change the two together, and
// detaylariSil() with them.
std::string TupKimlikKartiSayimPage::yerKosulu() const
{
    return "ORDFICHEREF = " + std::to_string(listeNo) + (m_tur == 1 ? " and TUP_SAYIM_YENI_DEPO = ?" : " and TUP_SAYIM_YENI_CARI = ?");
}

DbParams TupKimlikKartiSayimPage::yerParametreleri() const { return DbParams{Json(m_tur == 1 ? m_depoNr : m_cariRef)}; }

void TupKimlikKartiSayimPage::paneliDegistir()
{
    m_panel = !m_panel;
    m_beklenenPanel->setVisible(m_panel);
}

// Brings counts, row numbers and visibility in line with m_beklenen and m_toplamlar. It has to
// follow every change to either, since the lists are not told otherwise.
void TupKimlikKartiSayimPage::ciz()
{
    m_beklenenListe->setSatirSayisi(int(m_beklenen.size()));
    m_beklenenSayisi->setText(QString::number(m_beklenen.size()));
    const int n = int(m_toplamlar.DETAYLAR.size());
    m_sayilanListe->setSatirSayisi(n);
    m_sayilanListe->setVisible(n > 0);
    m_bosDugme->setVisible(n == 0);
    m_sayilanSayisi->setText(QString::number(n));
}

// Loads the expected cards and moves m_beklenenDurumu from yukleniyor to geldi or gelmedi. In both
// endings the state is set before beklenenlerYuklendi is emitted, because sayimOnay() may be
// waiting for the signal and reads the state when it wakes.
QCoro::Task<void> TupKimlikKartiSayimPage::tupListesiMetod()
{
    QPointer<TupKimlikKartiSayimPage> self(this);
    m_beklenenDurumu = Durum::yukleniyor;
    Json f = Json::object();
    f["aranan"] = "";
    f["aktif"] = "-1";
    // Both places are sent; the one not being counted goes with its default number.
    f["cariID"] = std::to_string(m_cariRef);
    f["depoNR"] = std::to_string(m_depoNr);
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiAra"), std::move(f));
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    if (!s.SonucJSON.is_array()) {
        // What was shown stays; the approval asks for the list again.
        m_beklenenDurumu = Durum::gelmedi;
        Q_EMIT beklenenlerYuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    // The old cards are dropped only now that a usable answer is here. An empty array is a valid
    // answer and leaves the place with no expected cards.
    m_beklenen.clear();
    m_beklenen.reserve(s.SonucJSON.size());
    for (const Json &k : s.SonucJSON)
        if (k.is_object())
            m_beklenen.push_back(k);
    // Has to be rebuilt before durumlariDuzelt(), which compares the lines with this set.
    m_seriler = TupKimlikKartiSayimBack::seriKumesi(m_beklenen);
    m_beklenenDurumu = Durum::geldi;
    durumlariDuzelt();
    ciz();
    Q_EMIT beklenenlerYuklendi();
    // durumlariDuzelt() writes to the database and not to m_toplamlar, so the lines are read again
    // for the corrected icons to show.
    auto listele = detayListele();
    co_await std::move(listele);
}

// Lines scanned before the expected list arrived were judged against an empty set and stored with
// status 2. Those whose serial turns out to be expected are raised to 1 here; lines already at 1
// are skipped, so a status is not lowered.
void TupKimlikKartiSayimPage::durumlariDuzelt()
{
    for (const M_ORDER_LINE &d : m_toplamlar.DETAYLAR) {
        if (d.getInt("TUP_SAYIM_DURUM").value_or(0) == 1 || !m_seriler.count(QevAlan::duzMetin(d.get("SPECODE2"))))
            continue;
        // A failed update is logged and the loop goes on, leaving that line with its old status.
        const auto r = m_siparisDetay.execRawQuery("update M_ORDER_LINE set TUP_SAYIM_DURUM = 1 where PK_ID = ?", DbParams{d.get("PK_ID")});
        if (!r)
            qWarning().noquote() << "Sayım satırı işaretlenemedi:" << r.error();
    }
}

// Reads all lines of this place anew. When the read fails, the lines on screen stay as they are
// and listelendi is not emitted.
QCoro::Task<void> TupKimlikKartiSayimPage::detayListele()
{
    QPointer<TupKimlikKartiSayimPage> self(this);
    BllSiparisDetay::ListeleArgs a;
    a.params = yerParametreleri();
    // Sorting by key gives the lines the same order at each load.
    auto oku = m_siparisDetay.detayListele(yerKosulu() + " ORDER BY PK_ID", kSayimTrCode, std::move(a));
    DbResult<LINE_DETAILS> r = co_await std::move(oku);
    if (!self)
        co_return;
    if (!r) {
        qWarning().noquote() << "Sayım listesi okunamadı:" << r.error();
        co_return;
    }
    m_toplamlar = std::move(*r);
    // m_tutarlar accompanies m_toplamlar when satirYenile() places a single line, so what it held
    // for the replaced lines must go.
    m_tutarlar.clear();
    ciz();
    Q_EMIT listelendi();
}

// Reads one line back after it was added or deleted, which spares a long count from loading every
// line at each scan.
QCoro::Task<void> TupKimlikKartiSayimPage::satirYenile(qint64 pkId)
{
    QPointer<TupKimlikKartiSayimPage> self(this);
    BllSiparisDetay::ListeleArgs a;
    a.params = DbParams{Json(pkId)};
    // The parameters must follow the order of the placeholders: PK_ID comes first in the
    // condition, then the place.
    for (const Json &p : yerParametreleri())
        a.params.push_back(p);
    auto oku = m_siparisDetay.detayListele("PK_ID = ? and " + yerKosulu(), kSayimTrCode, std::move(a));
    DbResult<LINE_DETAILS> r = co_await std::move(oku);
    if (!self)
        co_return;
    if (!r) {
        qWarning().noquote() << "Sayım satırı okunamadı:" << r.error();
        // Without the single line the list on screen may be out of date, so the whole list is read
        // instead.
        auto hepsi = detayListele();
        co_await std::move(hepsi);
        co_return;
    }
    // Stays empty when the line is no longer stored, as after a deletion; satiriYerlestir() gets
    // the key as well, so it knows which line is meant.
    std::optional<M_ORDER_LINE> okunan;
    if (!r->DETAYLAR.empty())
        okunan = std::move(r->DETAYLAR.front());
    satiriYerlestir(m_toplamlar, m_tutarlar, pkId, std::move(okunan), kSayimTrCode);
    ciz();
    Q_EMIT listelendi();
}

QCoro::Task<void> TupKimlikKartiSayimPage::tupStokAra()
{
    QPointer<TupKimlikKartiSayimPage> self(this);
    const QString metin = m_aranan->text();
    // Only the part before the first separator is searched. The separator is a character code from
    // the settings, 13 (carriage return) by default: "ABC", character 13, "45" gives "ABC", while
    // text without it is used whole.
    const int ayrac = int(QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), "NIVRO_BARKOD_AYRAC").value_or(13));
    QString kod = metin;
    if (const int yer = metin.indexOf(QChar(ayrac)); yer >= 0)
        kod = metin.left(yer);
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = TupKimlikKartlariPage::aramaAlanlari();
    const DbResult<Rows> kartlar = m_tupKimlikKarti.tupKimlikKartiAra(kod, s);
    std::optional<Json> kart;
    // A single hit is added without asking. Several are handed to the picker ready-made, so the
    // user chooses among exactly these; with no hit, or a failed search, kart stays empty and
    // nothing is added.
    if (kartlar && kartlar->size() == 1) {
        kart = kartlar->front();
    } else if (kartlar && kartlar->size() > 1) {
        Json hazir = Json::array();
        for (const Json &k : *kartlar)
            hazir.push_back(k);
        const Json a{{"secici", 1}, {"hazirKartlar", hazir}, {"listeTuru", "tupListesi"}};
        const auto dialogs = QevDialogService::olustur();
        auto sec = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupKimlikKartlariPage"), a);
        const Json secilen = co_await std::move(sec);
        if (!self)
            co_return;
        // Closing the picker without a choice returns no object and adds nothing.
        if (secilen.is_object())
            kart = secilen;
    }
    if (kart) {
        auto ekle = detayEkle(*kart);
        co_await std::move(ekle);
        if (!self)
            co_return;
    }
    // Cleared whether or not a card was added, so the next code does not run on from this one.
    m_aranan->clear();
}

// Stores one scanned card as an order line. The card is taken by value because the coroutine can
// outlive the caller's object.
QCoro::Task<void> TupKimlikKartiSayimPage::detayEkle(Json tkk)
{
    QPointer<TupKimlikKartiSayimPage> self(this);
    RepositoryGetAllArgs ga;
    // The line is built on the stock's main unit row. If that row cannot be read or does not
    // exist, the scan ends without storing anything.
    ga.entity = Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(tkk, "TUP_STOK_ID").value_or(0)}, {"MAINUNIT", 1}};
    const auto stoklar = m_viewStokKarti.getAll(ga);
    if (!stoklar || stoklar->empty())
        co_return;
    auto k = M_TUP_KIMLIK_KARTI::fromJson(tkk);
    if (!k) {
        qWarning().noquote() << "Tüp kartı okunamadı:" << k.error();
        co_return;
    }
    // Judged against the serials known at this moment. Before the server has answered the set is
    // empty and the result is 2, which durumlariDuzelt() may correct later.
    const Json durum = TupKimlikKartiSayimBack::kontrolSonuc(*k, m_seriler);
    M_CLCARD cari;
    // This customer, like depoID below, is where the card was last recorded; the place being
    // counted goes into tupSayimYeniDepo and tupSayimYeniCari.
    cari.set("LOGICALREF", QevAlan::tamSayiMetinDahil(tkk, "SON_DURUM_MUSTERI_ID").value_or(-1));
    BllSiparisDetay::EkleArgs e;
    e.mtype = kSayimModul;
    e.specode = "TUP";
    e.tkk = *k;
    e.tkkSonrakiAsamaJson = sayimHareketModeli();
    e.depoID = QevAlan::tamSayiMetinDahil(tkk, "SON_DURUM_DEPO_ID").value_or(0);
    e.tupSayimDurum = QevAlan::tamSayi(durum, "durum").value_or(2);
    e.tupSayimYapilanIslem = QevAlan::tamSayi(durum, "yapilanIslem").value_or(1);
    // yerKosulu() finds the line again by these two columns, so they must carry the same numbers
    // as yerParametreleri().
    e.tupSayimYeniDepo = m_depoNr;
    e.tupSayimYeniCari = m_cariRef;
    const std::string aciklama = toStd(QevAlan::duzMetin(tkk, m_tur == 1 ? "SON_DURUM_DEPO" : "SON_DURUM_MUSTERI"));
    const Json varyant{{"LOGICALREF", 0}};
    auto ekle = m_siparisDetay.siparisDetayEkle(stoklar->front(), cari, listeNo, 1.0, std::nullopt, 0, 0, 0, aciklama, -1,
                                                kSayimTrCode, 0, -1, 2, 0, varyant, 0, 0, 0, 0, e);
    const IslemSonucu sonuc = co_await std::move(ekle);
    if (!self || !sonuc.basarili() || !sonuc.SonucJSON.is_object())
        co_return;
    // Only the line the scan stored is read back; without its number the whole list.
    if (const std::optional<qint64> pk = QevAlan::tamSayi(sonuc.SonucJSON, "PK_ID")) {
        auto yenile = satirYenile(*pk);
        co_await std::move(yenile);
        co_return;
    }
    auto listele = detayListele();
    co_await std::move(listele);
}

QCoro::Task<void> TupKimlikKartiSayimPage::detaySil(Json satir)
{
    const std::optional<qint64> pk = QevAlan::tamSayiMetinDahil(satir, "PK_ID");
    if (!pk)
        co_return;
    const DbStatus silindi = m_siparisDetay.delete_(Json{{"PK_ID", *pk}});
    if (!silindi)
        qWarning().noquote() << "Sayım satırı silinemedi:" << silindi.error();
    // Read back even after a failed deletion: a line still stored stays in the list, and one that
    // is gone is taken as deleted.
    auto yenile = satirYenile(*pk);
    co_await std::move(yenile);
}

// Builds the same key as yerKosulu(), as a JSON condition. Lines counted at other places under the
// same listeNo are not matched and remain.
DbStatus TupKimlikKartiSayimPage::detaylariSil()
{
    Json kosul{{"ORDFICHEREF", listeNo}};
    if (m_tur == 1)
        kosul["TUP_SAYIM_YENI_DEPO"] = m_depoNr;
    else
        kosul["TUP_SAYIM_YENI_CARI"] = m_cariRef;
    return m_siparisDetay.delete_(kosul);
}

QCoro::Task<void> TupKimlikKartiSayimPage::sayimOnay()
{
    if (m_onayda)
        co_return;
    QPointer<TupKimlikKartiSayimPage> self(this);
    m_onayda = true;
    // Resets the flag however the coroutine ends, and through the QPointer leaves a destroyed page
    // alone.
    struct Bayrak
    {
        QPointer<TupKimlikKartiSayimPage> s;
        ~Bayrak()
        {
            if (s)
                s->m_onayda = false;
        }
    } bayrak{self};
    const auto dialogs = QevDialogService::olustur();
    // The approval is made against the expected list only: wait for it, load it once more
    // when it failed.
    if (m_beklenenDurumu == Durum::yukleniyor) {
        auto bekle = qCoro(this, &TupKimlikKartiSayimPage::beklenenlerYuklendi);
        co_await std::move(bekle);
        if (!self)
            co_return;
    }
    // Reached both when an earlier load had failed and when the one just waited for did.
    if (m_beklenenDurumu == Durum::gelmedi) {
        auto yukle = tupListesiMetod();
        co_await std::move(yukle);
        if (!self)
            co_return;
    }
    // Stops here after a second failure: without the expected list the approval could not tell
    // which cards are missing from the count.
    if (m_beklenenDurumu != Durum::geldi) {
        auto uyar = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), QString::fromUtf8("İşlem sırasında bir hata oluştu!"), false);
        co_await std::move(uyar);
        co_return;
    }
    Json satirlar = Json::array();
    for (const M_ORDER_LINE &d : m_toplamlar.DETAYLAR)
        satirlar.push_back(d.toJson());
    Json beklenen = Json::array();
    for (const Json &k : m_beklenen)
        beklenen.push_back(k);
    Json a{{"tupListesi", std::move(beklenen)}, {"detaylar", std::move(satirlar)}, {"sayimTuru", m_tur}};
    // The place that was not given is a null Json and is left out, so the approval page gets only
    // the one being counted.
    if (m_cari.is_object())
        a["cari"] = m_cari;
    if (m_depo.is_object())
        a["depo"] = m_depo;
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiSayimOnayPage"), std::move(a));
    const Json sonuc = co_await std::move(git);
    if (!self)
        co_return;
    // Going back gives neither 1 nor 2 and reads as 0: the lines stay stored and the count can go
    // on.
    const qint64 kod = QevAlan::tamSayiMetinDahil(sonuc).value_or(0);
    if (kod == 1) {
        // The server has taken the count, so its lines are removed; left in place, they would show
        // up again at the next count here and be sent a second time.
        const DbStatus silindi = detaylariSil();
        if (!silindi)
            qWarning().noquote() << "Sayım satırları silinemedi:" << silindi.error();
        // The page closes on the next turn of the event loop, after this coroutine has ended and
        // its guard has released the flag.
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            if (QevNavigatorState *nav = QevNavigatorState::of(self))
                nav->pop(Json());
        });
    } else if (kod == 2) {
        auto bilgi = dialogs->showAlert(this, QStringLiteral("Bilgi"), QString::fromUtf8("Düzeltilecek tüp bulunamadı"), false);
        co_await std::move(bilgi);
    }
}
