/*
 * Runs the filling list from scan to posting. A text from the camera or the search field goes
 * through tupStokAra, which settles on one card, and detayEkle, which checks it and stores its
 * lines. Reads of the list, whole in detayListele or partial in satirlariYenile, end in
 * listeyiKur, which takes over the lines and redraws through ciz. The chosen ramp and the groups
 * are shared state: the ramp can be chosen only while there are no groups, and onayla posts only
 * with both in hand. After a wait, members are touched only once a QPointer shows the page still
 * exists.
 */
#include "dolumoperasyonupage.h"

#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/tup_belge/tupsatirsutunu.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <unordered_set>
#include <unordered_map>

namespace {

QString opMetin(const char *s) { return QString::fromUtf8(s); }
QString opDil(const char *anahtar) { return Static::getLangData(anahtar); }

constexpr quint32 kKirmizi = 0xFFF44336u;

M_CLCARD dolumCarisi()
{
    M_CLCARD c;
    c.set("LOGICALREF", -1);
    return c;
}

// Stands for "no ramp chosen": rampaSec refuses IDs of zero or less, so -1 can never come from the
// chooser.
Json secilmemisRampa() { return Json{{"ID", -1}}; }

Json dolumAyarlari() { return QevAlan::sistemAyari("NIVRO_AYARLARI"); }

} // namespace

DolumOperasyonuPage::DolumOperasyonuPage(QWidget *parent)
    : QWidget(parent), m_dolum(std::make_unique<DolumBack>()), m_dialogs(QevDialogService::olustur()),
      m_rampa(secilmemisRampa())
{
    setObjectName(QStringLiteral("DolumOperasyonuPage"));
    // Has to exist before the first ciz below, which asks it for the bottom bar, and before
    // detayListele, which reads the list through it.
    m_back = std::make_unique<FaturaFisIslemleriTupBack>(this, QStringLiteral("DLM"), dolumCarisi());

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, opDil("dolum"));
    auto *onay = QwUI::ikonDugmesi(QStringLiteral("onaylaButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24),
                                   QStringLiteral("Onayla"));
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(onayla()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(onay);
    }
    v->addWidget(baslik);

    // The search line: the search options in front, the camera and the depot's cylinders
    // after the field.
    m_aranan = new QwTextController(QString(), this);
    auto *sonrasi = new QWidget;
    auto *sh = new QHBoxLayout(sonrasi);
    sh->setContentsMargins(0, 0, 0, 0);
    auto *kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"), QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk()),
                                     QStringLiteral("Barkod okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkod()); });
    auto *depo = QwUI::ikonDugmesi(QStringLiteral("depoTupleriButonu"),
                                   QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QColor(0xFF, 0x57, 0x22)),
                                   QStringLiteral("Depo Tüplerim"));
    connect(depo, &QToolButton::clicked, this, [this] { QevGorev::baslat(depoTupleri()); });
    sh->addWidget(kamera);
    sh->addWidget(depo);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.bottomMargin = 0;
    s.leading = qobject_cast<QWidget *>(m_tupKimlikKarti.aramaParametre(TupKimlikKartlariPage::aramaAlanlari()));
    s.trailing = sonrasi;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(tupStokAra()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    auto *secici = new QWidget;
    m_secici = new QVBoxLayout(secici);
    m_secici->setContentsMargins(8, 4, 8, 4);
    v->addWidget(secici);

    auto *alan = new QScrollArea;
    alan->setObjectName(QStringLiteral("tupListesi"));
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    m_sutun = new TupSatirSutunu;
    alan->setWidget(m_sutun);
    v->addWidget(alan, 1);

    auto *alt = new QWidget;
    m_alt = new QVBoxLayout(alt);
    m_alt->setContentsMargins(0, 0, 0, 0);
    v->addWidget(alt);

    // Draws the empty page at once, so the chooser and the bar are there while the two reads run.
    // The reads are not ordered: each one redraws and emits yuklendi when it finishes, so a
    // listener gets the signal more than once. The three layouts and the row column must be set by
    // now, as ciz uses them without a check.
    ciz();
    QevGorev::baslat(rampalariGetir());
    QevGorev::baslat(detayListele());
}

DolumOperasyonuPage::~DolumOperasyonuPage() = default;

// Takes the smaller index of the first carriage return and the first line feed, so any line ending
// works: in "ABC\r\nDEF" the return at 3 beats the feed at 4 and "ABC" is left. A text without a
// break comes back whole.
QString DolumOperasyonuPage::ilkSatir(const QString &t)
{
    qsizetype n = t.size();
    for (QChar ayrac : {QChar(13), QChar(10)})
        if (const qsizetype i = t.indexOf(ayrac); i >= 0 && i < n)
            n = i;
    return t.left(n);
}

// Starts the message without waiting for it, so the caller goes on at once. A null `ses` means no
// sound, and without `kirmizi` the message bar gets no colour of its own.
void DolumOperasyonuPage::notGoster(const char *m, int ms, const char *ses, bool kirmizi)
{
    std::optional<quint32> renk;
    if (kirmizi)
        renk = kKirmizi;
    QevGorev::baslat(m_dialogs->snackBar(opMetin("Uyarı"), opMetin(m), ms, renk));
    if (ses)
        OrtakNative().sesCal(QString::fromLatin1(ses));
}

QCoro::Task<void> DolumOperasyonuPage::rampalariGetir()
{
    // The page may be closed while the request runs. The pointer turns null then, and no member
    // may be touched after the wait before it has been checked.
    QPointer<DolumOperasyonuPage> self(this);
    auto istek = m_dolum->getDolumRampalari();
    std::optional<std::vector<Json>> l = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed read keeps the ramps already in hand; the page is drawn and yuklendi emitted either
    // way, so a listener is not left waiting.
    if (l)
        m_rampalar = std::move(*l);
    ciz();
    Q_EMIT yuklendi();
}

// Reads the whole list anew. Used at the start and wherever the ids of the changed lines are not
// known, such as after a deletion, the depot panel or a posting.
QCoro::Task<void> DolumOperasyonuPage::detayListele()
{
    QPointer<DolumOperasyonuPage> self(this);
    auto istek = m_back->getGrupluGirisCikisDetaylari(FaturaFisIslemleriTupBack::dolumTrCode);
    DbResult<TupGazGrupluDetaylar> g = co_await std::move(istek);
    if (!self)
        co_return;
    listeyiKur(std::move(g));
}

TupGazGrupluDetaylar DolumOperasyonuPage::listeyiAl()
{
    TupGazGrupluDetaylar g;
    g.detaylar = std::move(*m_detaylar);
    g.gruplar = std::move(m_gruplar);
    g.anahtarlar = std::move(m_anahtarlar);
    g.toplamlar = std::move(m_toplamlar);
    // A moved-from container has no promised content, so the groups, keys and totals are emptied
    // explicitly. Until listeyiKur puts a list back, the page holds no groups.
    m_gruplar.clear();
    m_anahtarlar.clear();
    m_toplamlar = {};
    return g;
}

QCoro::Task<void> DolumOperasyonuPage::satirlariYenile(std::vector<qint64> pkIdleri)
{
    QPointer<DolumOperasyonuPage> self(this);
    // The list moves into the step and comes back brought up to date; the bar under the
    // list shares the lines and is drawn again with them.
    TupGazGrupluDetaylar onceki = listeyiAl();
    auto istek = m_back->getGrupluGirisCikisDetaylari(FaturaFisIslemleriTupBack::dolumTrCode, std::move(onceki),
                                                      std::move(pkIdleri));
    DbResult<TupGazGrupluDetaylar> g = co_await std::move(istek);
    if (!self)
        co_return;
    listeyiKur(std::move(g));
}

void DolumOperasyonuPage::listeyiKur(DbResult<TupGazGrupluDetaylar> g)
{
    // Stays empty when the read failed, which sends ciz down the path that compares all the
    // groups.
    std::optional<size_t> basaEklenen;
    if (g) {
        // The groups hold indexes into these lines, not the lines themselves, so both must be
        // replaced together from the same result; old groups over new lines would show the wrong
        // cylinders.
        m_detaylar = std::make_shared<LINE_DETAILS>(std::move(g->detaylar));
        m_gruplar = std::move(g->gruplar);
        m_anahtarlar = std::move(g->anahtarlar);
        m_toplamlar = std::move(g->toplamlar);
        basaEklenen = g->basaEklenenGrup;
    } else {
        qWarning().noquote() << "Dolum listesi okunamadı:" << g.error();
        // Nothing drawn of lines that are not in hand.
        if (m_detaylar->DETAYLAR.empty())
            m_gruplar.clear();
    }
    ciz(basaEklenen);
    Q_EMIT yuklendi();
}

void DolumOperasyonuPage::rampaSec(const Json &id)
{
    // The chooser is disabled as well while there are groups, but the rule is kept here too for a
    // call that comes from elsewhere.
    if (!m_gruplar.empty())
        return;
    const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(id);
    if (!n || *n <= 0)
        return;
    for (const Json &r : m_rampalar)
        if (QevAlan::tamSayiMetinDahil(r, "ID") == n) {
            m_rampa = r;
            break;
        }
    // Runs even when no ramp has that ID: m_rampa is unchanged then, and the rebuilt chooser goes
    // back to showing it.
    ciz();
}

QWidget *DolumOperasyonuPage::grupSatiri(const TupGazGrubu &g, std::unordered_map<std::string, QPointer<QWidget>> &eskiler)
{
    std::string anahtar = toStd(g.SPECODE2);
    for (size_t i : g.DETAYLAR)
        if (i < m_detaylar->DETAYLAR.size())
            anahtar += ':' + std::to_string(m_detaylar->DETAYLAR[i].getInt("PK_ID").value_or(0));
    QWidget *satir = nullptr;
    if (auto it = eskiler.find(anahtar); it != eskiler.end() && it->second) {
        satir = it->second;
        // A row taken is removed from the old ones, so a second group with the same key cannot be
        // given the same widget.
        eskiler.erase(it);
    } else {
        satir = new QWidget;
        auto *sv = new QVBoxLayout(satir);
        sv->setContentsMargins(0, 0, 0, 0);
        sv->setSpacing(0);
        auto *kutu = new QWidget;
        auto *kv = new QVBoxLayout(kutu);
        kv->setContentsMargins(0, 0, 0, 0);
        kv->setSpacing(0);
        for (size_t i : g.DETAYLAR) {
            if (i >= m_detaylar->DETAYLAR.size())
                continue;
            const M_ORDER_LINE &s = m_detaylar->DETAYLAR[i];
            kv->addWidget(m_back->getTupGazListItem(s.getQString("SPECODE"), s.toJson(), false, {}, false));
        }
        // The row's buttons outlive this call, so they hold a guarded pointer and do nothing once
        // the page is gone.
        QPointer<DolumOperasyonuPage> self(this);
        QwSlidableListView::Secenekler ls;
        ls.rows = {Json{{"SPECODE2", toStd(g.SPECODE2)}}};
        ls.child = kutu;
        ls.endActions = FaturaFisIslemleriTupBack::getActionList(1);
        ls.onButton = [self](const Json &grup, const QString &id) {
            if (self)
                QevGorev::baslat(self->onSlidableActionTap(grup, id));
        };
        auto *kayan = new QwSlidableListView(std::move(ls));
        kayan->setObjectName(QStringLiteral("tupGrubu"));
        sv->addWidget(kayan);
        sv->addWidget(QwUI::ayrac());
    }
    m_satirOnbellegi.emplace(std::move(anahtar), satir);
    return satir;
}

void DolumOperasyonuPage::ciz(std::optional<size_t> basaEklenen)
{
    TupKartYardimci::temizle(m_secici->parentWidget());
    Json rampalar = Json::array();
    for (const Json &r : m_rampalar)
        rampalar.push_back(r);
    QwSelectBox::Secenekler so;
    // The ramp is fixed as soon as the list holds a group, because scanned cylinders are checked
    // against the gases of the ramp chosen at that time.
    so.active = m_gruplar.empty();
    QPointer<DolumOperasyonuPage> self(this);
    auto *secim = new QwSelectBox(opDil("dolum_rampasi"), rampalar, QevAlan::deger(m_rampa, "ID"), QStringLiteral("ID"),
                                  QStringLiteral("RAMPA_ADI"),
                                  [self](const Json &deger) {
                                      if (self)
                                          self->rampaSec(deger);
                                  },
                                  so);
    secim->setObjectName(QStringLiteral("rampaSecici"));
    secim->setEnabled(m_gruplar.empty());
    m_secici->addWidget(secim);

    // The rows: a group whose lines are the same as at the last drawing keeps its row, so a
    // scan draws one new row, not the whole batch; new groups in front of the rows drawn
    // are the only ones looked at.
    if (basaEklenen && *basaEklenen <= m_gruplar.size()) {
        std::unordered_map<std::string, QPointer<QWidget>> yok;
        std::vector<QWidget *> yeniler;
        for (size_t i = 0; i < *basaEklenen; ++i)
            yeniler.push_back(grupSatiri(m_gruplar[i], yok));
        m_sutun->basaEkle(yeniler);
    } else {
        std::vector<QWidget *> istenen;
        istenen.reserve(m_gruplar.size());
        // The old cache is moved aside and filled again from the groups present, so keys of
        // vanished groups drop out of it.
        std::unordered_map<std::string, QPointer<QWidget>> eskiler = std::move(m_satirOnbellegi);
        m_satirOnbellegi.clear();
        for (const TupGazGrubu &g : m_gruplar)
            istenen.push_back(grupSatiri(g, eskiler));
        // The rows of groups no longer there leave the column, which deletes them.
        m_sutun->kur(istenen);
    }

    TupKartYardimci::temizle(m_alt->parentWidget());
    // The bar is built again at each drawing, with the current lines and not-added cards. When it
    // reports cards as added, they are taken off the not-added list before the lines are read
    // again, so the drawing that follows shows both changes.
    m_alt->addWidget(m_back->getBottomBar(
        -1, m_eklenemeyenler, m_detaylar,
        [self](std::vector<M_TUP_KIMLIK_KARTI> eklenenler) {
            if (!self)
                return;
            FaturaFisIslemleriTupBack::eklenenleriCikar(self->m_eklenemeyenler, eklenenler);
            QevGorev::baslat(self->detayListele());
        },
        FaturaFisIslemleriTupBack::dolumTrCode));
}

QCoro::Task<void> DolumOperasyonuPage::barkod()
{
    QPointer<DolumOperasyonuPage> self(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    // An empty scan has to stop here: tupStokAra takes an empty text to mean the search field and
    // would look up whatever is typed there.
    if (!self || kod.isEmpty())
        co_return;
    auto ara = tupStokAra(kod);
    co_await std::move(ara);
}

QCoro::Task<void> DolumOperasyonuPage::tupStokAra(QString barkodMetni)
{
    QPointer<DolumOperasyonuPage> self(this);
    const QString aranan = barkodMetni.isEmpty() ? ilkSatir(m_aranan->text()) : barkodMetni;
    // Readies the field for the next scan by clearing it and taking the focus back. It is called
    // on the failed search and at the normal end; the checks after the waits leave without it when
    // the page is gone.
    auto bitir = [&] {
        if (!self)
            return;
        m_aranan->clear();
        if (m_arama->textEditor())
            m_arama->textEditor()->setFocus();
    };
    TupKimlikKartiAraSecenekleri sec;
    sec.parametreler = TupKimlikKartlariPage::aramaAlanlari();
    const DbResult<Rows> kartlar = m_tupKimlikKarti.tupKimlikKartiAra(aranan, sec);
    if (!kartlar) {
        qWarning().noquote() << "Tüp kartları aranamadı:" << kartlar.error();
        bitir();
        co_return;
    }
    // Stays null when no card is found or the picker returns nothing, and then only the field is
    // cleared. One card is taken without asking; with several, the cards already found are handed
    // to the picker page.
    Json secilen;
    if (kartlar->size() == 1) {
        secilen = kartlar->front();
    } else if (kartlar->size() > 1) {
        Json hazir = Json::array();
        for (const Json &k : *kartlar)
            hazir.push_back(k);
        const Json a{{"secici", 1}, {"hazirKartlar", hazir}, {"listeTuru", "tupListesi"}};
        auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("TupKimlikKartlariPage"), a);
        secilen = co_await std::move(modal);
        if (!self)
            co_return;
    }
    if (secilen.is_object()) {
        auto kart = M_TUP_KIMLIK_KARTI::fromJson(secilen);
        if (kart) {
            auto ekle = detayEkle(*kart);
            co_await std::move(ekle);
            if (!self)
                co_return;
        } else {
            qWarning().noquote() << "Tüp kartı okunamadı:" << kart.error();
        }
    }
    bitir();
}

// The card's stock item in its main unit, first row only. A failed query and an empty result both
// give nullopt, which detayEkle reports as a missing gas stock.
std::optional<Json> DolumOperasyonuPage::tupStogu(const M_TUP_KIMLIK_KARTI &kart) const
{
    BaseRepository::GetAllArgs a;
    a.entity = Json{{"LOGICALREF", kart.get("TUP_STOK_ID")}, {"MAINUNIT", 1}};
    const DbResult<Rows> r = m_viewStokKarti.getAll(a);
    if (!r || r->empty())
        return std::nullopt;
    return r->front();
}

// The line with the lowest PK_ID sets the gas of the batch. An empty list gives -1, and detayEkle
// then has nothing to compare the first cylinder with.
qint64 DolumOperasyonuPage::listeninGazi() const
{
    const DbResult<Rows> r = m_siparisDetay.getAllWithSpecificQuery(
        "ORDFICHEREF = ? AND TRCODE = ? AND SPECODE = 'GAZ' ORDER BY PK_ID LIMIT 1",
        {Json(DolumBack::siparisId), Json(DolumBack::dolumTrCode)}, false);
    if (!r || r->empty())
        return -1;
    return QevAlan::tamSayiMetinDahil(r->front(), "STOCKREF").value_or(-1);
}

// The checks run in a fixed order and the first that fails ends the add with its own message:
// ramp, manifold, stock item, test date, gas of the list, gases of the ramp. Only a card that
// passes them all reaches detayEkleTupGaz.
QCoro::Task<void> DolumOperasyonuPage::detayEkle(M_TUP_KIMLIK_KARTI kart)
{
    QPointer<DolumOperasyonuPage> self(this);
    if (!DolumBack::rampaSecili(m_rampa)) {
        if (!QevAlan::bayrak(dolumAyarlari(), "DOLUMDA_OTOMATIK_RAMPA_SECIMI").value_or(false)) {
            QevGorev::baslat(m_dialogs->snackBar(opDil("uyari"), opDil("rampa_secimi_yapmadiniz"), 1000));
            co_return;
        }
        const std::optional<Json> stok = tupStogu(kart);
        if (!stok) {
            notGoster("Tüp Gaz Stoğu Bulunamadı.", 1000);
            co_return;
        }
        const Rows kullanimlar = m_back->getTupGazKullanimlari(QevAlan::tamSayi(*stok, "LOGICALREF").value_or(-1),
                                                               QevAlan::tamSayi(*stok, "UNITLINEREF").value_or(0));
        const QString gaz =
            QString::number(QevAlan::tamSayiMetinDahil(kullanimlar.front(), "GAZ_STOK_ID").value_or(-1));
        // Takes the first ramp whose gas list names this gas. The list is split at the commas and
        // whole entries are compared, so gas 12 matches "5,12" but not "5,112".
        for (const Json &r : m_rampalar)
            if (DolumBack::rampaSecili(r)
                && QevAlan::duzMetin(r, "DOLDURULAN_GAZ_ID_ARRAY").split(QLatin1Char(',')).contains(gaz)) {
                m_rampa = r;
                ciz();
                // Starts over with the ramp now set. That ramp has passed rampaSecili, so the
                // second run skips this block and the call nests only once.
                auto yeniden = detayEkle(std::move(kart));
                co_await std::move(yeniden);
                co_return;
            }
        notGoster("Rampa Bulunamadı.", 1000);
        co_return;
    }

    // A cylinder with a parent belongs to a manifold and is not added on its own; the message
    // names the manifold's number.
    if (const std::optional<qint64> ust = kart.getInt("PARENT_ID"); ust && *ust > 0) {
        const QString mesaj = opDil("tup") + QLatin1Char(' ') + QString::number(*ust) + QLatin1Char(' ')
                              + opDil("numarali_manifolda_baglidir");
        auto uyari = m_dialogs->showAlert(this, opDil("uyari"), mesaj, false);
        co_await std::move(uyari);
        co_return;
    }

    const std::optional<Json> stok = tupStogu(kart);
    if (!stok) {
        notGoster("Tüp Gaz Stoğu Bulunamadı.", 1000);
        co_return;
    }
    // Starts as the present moment, so a card without a readable test date has zero days left and
    // is refused below.
    QDateTime test = QDateTime::currentDateTime();
    if (const std::optional<std::string> t = kart.getText("GELECEK_TEST_TARIHI"))
        if (const std::optional<QevDateTime> d = QevDateTime::fromIso(*t); d && d->isValid())
            test = d->toQDateTime();
    // Whole days count, as the division drops the rest: 90000 seconds left give 1 and pass, 80000
    // give 0 and are refused although the date is still ahead.
    if (QDateTime::currentDateTime().secsTo(test) / 86400 <= 0) {
        notGoster("Test Tarihi Bitmiş Tüp", 2000, "test_sonucu_negatif_tup.mp3", true);
        co_return;
    }
    const Rows kullanimlar = m_back->getTupGazKullanimlari(QevAlan::tamSayi(*stok, "LOGICALREF").value_or(-1),
                                                           QevAlan::tamSayi(*stok, "UNITLINEREF").value_or(0));
    const Json &gaz = kullanimlar.front();
    const qint64 gazId = QevAlan::tamSayiMetinDahil(gaz, "GAZ_STOK_ID").value_or(-1);
    if (const qint64 listeGazi = listeninGazi(); listeGazi >= 0 && listeGazi != gazId) {
        notGoster("Farklı cinsten gaz listeye ekleyemezsiniz. Lütfen listeyi temizleyip tekrar deneyiniz.", 5000,
                  "barkod-hata.mp3", true);
        co_return;
    }
    const std::optional<std::vector<qint64>> rampaGazlari = DolumBack::gazIdleri(m_rampa);
    const bool rampadaVar =
        rampaGazlari && std::find(rampaGazlari->begin(), rampaGazlari->end(), gazId) != rampaGazlari->end();
    const bool kontrolYok = QevAlan::tamSayiMetinDahil(m_rampa, "TGK_KONTROLU").value_or(0) != 1;
    const bool uydurma = QevAlan::deger(gaz, "GAZ_STOK_ADI") == QevAlan::deger(gaz, "TUP_STOK_ADI");
    // Refuses only when all three hold: the ramp's gases do not include this one, the ramp has
    // TGK_KONTROLU set to 1, and the gas name differs from the cylinder's stock name. A ramp
    // without that setting takes a gas outside its list.
    if (!rampadaVar && !kontrolYok && !uydurma) {
        notGoster("Rampada seçilen gazın dolumu yapılamamaktadır.", 5000, "barkod-hata.mp3", true);
        co_return;
    }

    FaturaFisIslemleriTupBack::EkleArgs e;
    e.trCode = FaturaFisIslemleriTupBack::dolumTrCode;
    // The page plays the sound itself, according to the result below.
    e.ses = false;
    e.tupGazKullanimlari = kullanimlar;
    std::vector<qint64> saklanan;
    // The add writes the stored line ids through this pointer, so the vector must stay in place
    // until the add has been awaited; it is moved on only afterwards.
    e.saklananSatirlar = &saklanan;
    auto ekle = m_back->detayEkleTupGaz(kart, false, std::move(e));
    const int r = co_await std::move(ekle);
    if (!self)
        co_return;
    // A positive result is the reason the card was parked, 0 is success and a negative one is an
    // error. The two sounds belong to the last two; a parked card gets none here.
    if (r > 0)
        eklenemeyenTupListesineKayitEkle(kart, r);
    else
        OrtakNative().sesCal(r == 0 ? QStringLiteral("barkod-basarili.mp3") : QStringLiteral("barkod-hata.mp3"));
    // Only the lines the add stored are read again.
    auto liste = satirlariYenile(std::move(saklanan));
    co_await std::move(liste);
}

void DolumOperasyonuPage::eklenemeyenTupListesineKayitEkle(M_TUP_KIMLIK_KARTI kart, int neden)
{
    FaturaFisIslemleriTupBack::eklenemeyenlereEkle(m_eklenemeyenler, std::move(kart), neden);
}

QCoro::Task<void> DolumOperasyonuPage::onSlidableActionTap(Json grup, QString islem)
{
    if (islem == QLatin1String("sil")) {
        // The row carries only its group's SPECODE2, so the deletion goes by that serial and not
        // by single line ids.
        const DbStatus d = m_back->detaySilTupGaz(QevAlan::duzMetin(grup, "SPECODE2"));
        if (!d)
            qWarning().noquote() << "Tüp satırları silinemedi:" << d.error();
    }
    // Reads the list again whatever the action was or how it ended, so the page shows what is
    // really stored.
    auto liste = detayListele();
    co_await std::move(liste);
}

QCoro::Task<void> DolumOperasyonuPage::depoTupleri()
{
    QPointer<DolumOperasyonuPage> self(this);
    auto panel = m_back->tupKalemleri(3, -1, {}, LINE_DETAILS(), FaturaFisIslemleriTupBack::dolumTrCode);
    co_await std::move(panel);
    if (!self)
        co_return;
    auto liste = detayListele();
    co_await std::move(liste);
}

QCoro::Task<void> DolumOperasyonuPage::onayla()
{
    if (m_gonderiliyor)
        co_return;
    QPointer<DolumOperasyonuPage> self(this);
    // Set before the question is shown, so a second tap while it is open does nothing. Each way
    // out that leaves the page open has to reset it, or confirming would stay blocked.
    m_gonderiliyor = true;
    auto soru = m_dialogs->showAlert(this, opDil("uyari"), opDil("islem_devam_text"), true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    // Checked after the answer, so it sees the ramp and the list as they are when the question
    // closes. A missing ramp or an empty list ends quietly, as a "no" does.
    if (!evet || !DolumBack::rampaSecili(m_rampa) || m_gruplar.empty()) {
        m_gonderiliyor = false;
        co_return;
    }
    const QevDateTime baslangic = QevDateTime::now();
    const QevDateTime bitis = QevDateTime::now();
    auto islem = m_dolum->dolumIslemi(m_rampa, baslangic, bitis);
    const IslemSonucu sonuc = co_await std::move(islem);
    if (!self)
        co_return;
    m_gonderiliyor = false;
    // The list is read again whatever the result, and before the message, so the user sees the
    // outcome over the current lines.
    auto liste = detayListele();
    co_await std::move(liste);
    if (!self)
        co_return;
    // A result without a code becomes 99, which is neither 1 (done) nor 2 (cancelled) and so shows
    // the general error.
    const qint64 kod = sonuc.Sonuc.value_or(99);
    if (kod == 1)
        QevGorev::baslat(m_dialogs->snackBar(opDil("bilgi"), opDil("islem_basarili"), 1000));
    else if (kod == 2)
        QevGorev::baslat(m_dialogs->snackBar(opDil("uyari"), opMetin("İşlem kullanıcı tarafından iptal edildi."), 1000));
    else
        QevGorev::baslat(m_dialogs->snackBar(opDil("uyari"), opDil("islem_hata"), 1000));
}
