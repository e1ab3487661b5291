/*
 * Splits a finished count into lines to update, cards to move away and lines already right, shows
 * the three groups in tabs and posts the first two once the user agrees. The split is made in the
 * constructor and holds indices, so the painters, the question and the post read the same
 * m_detaylar and m_tupListesi, which must keep their order afterwards. The approve button starts
 * islemiTamamla(), which asks, lets a depot be picked when cards have to move, and hands its
 * number to sayimKaydet(). Both are coroutines that the page may not outlive, so they test a
 * QPointer before touching members after a wait.
 */
#include "tupkimlikkartisayimonaypage.h"

#include "tupkimlikkartisayimback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevnavigatorstate.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QWidget *onayBasligi(const QString &metin, size_t adet)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(8, 6, 8, 6);
    auto *i = new QLabel;
    i->setPixmap(QwEkranIkonu::ikon(QStringLiteral("info"), QwTema::anaRenk()).pixmap(20, 20));
    h->addWidget(i);
    h->addWidget(new QLabel(metin), 1);
    auto *t = new QLabel(QStringLiteral("Toplam: ") + QString::number(adet));
    t->setObjectName(QStringLiteral("toplam"));
    t->setStyleSheet(QStringLiteral("font-weight:bold;"));
    h->addWidget(t);
    return w;
}
} // namespace

// Rebuilds the typed lists from the page arguments. Entries that are not objects, or that do not
// parse as a line, are left out, so the indices in Bolum count places in these filtered lists and
// not in the arrays that were passed.
QWidget *TupKimlikKartiSayimOnayPage::argumanlardan(const Json &a)
{
    std::vector<Json> liste;
    std::vector<M_ORDER_LINE> detaylar;
    if (a.is_object() && a.contains("tupListesi") && a["tupListesi"].is_array())
        for (const Json &k : a["tupListesi"])
            if (k.is_object())
                liste.push_back(k);
    if (a.is_object() && a.contains("detaylar") && a["detaylar"].is_array())
        for (const Json &d : a["detaylar"])
            if (auto s = M_ORDER_LINE::fromJson(d))
                detaylar.push_back(std::move(*s));
    std::optional<Json> cari, depo;
    if (a.is_object() && a.contains("cari") && a["cari"].is_object())
        cari = a["cari"];
    if (a.is_object() && a.contains("depo") && a["depo"].is_object())
        depo = a["depo"];
    // An explicit sayimTuru wins; without one, a depot in the arguments means 1 and its absence
    // means 2.
    const int tur = int(QevAlan::tamSayiMetinDahil(a, "sayimTuru").value_or(depo ? 1 : 2));
    return new TupKimlikKartiSayimOnayPage(std::move(liste), std::move(detaylar), tur, cari, depo);
}

// Example: expected serials A, B, C and counted lines A (status 1), D (status 2), B (status 2).
// stabilTupler becomes {0}, yeniTupler {1, 2} and sistemTupleri {2}, because B was counted and
// only C was not.
TupKimlikKartiSayimOnayPage::Bolum TupKimlikKartiSayimOnayPage::init(const std::vector<Json> &tupListesi,
                                                                     const std::vector<M_ORDER_LINE> &detaylar)
{
    Bolum b;
    SayimSeriKumesi sayilan;
    sayilan.reserve(detaylar.size());
    for (int i = 0; i < int(detaylar.size()); ++i) {
        const M_ORDER_LINE &d = detaylar[size_t(i)];
        sayilan.insert(QevAlan::duzMetin(d.get("SPECODE2")));
        // A line without a status reads as 0 and lands among the new ones, like any status other
        // than 1.
        if (d.getInt("TUP_SAYIM_DURUM").value_or(0) == 1)
            b.stabilTupler.push_back(i);
        else
            b.yeniTupler.push_back(i);
    }
    // Runs after the loop above has gathered every counted serial; merged with it, a card could be
    // listed for moving before its line was seen.
    for (int i = 0; i < int(tupListesi.size()); ++i)
        if (!sayilan.count(QevAlan::duzMetin(tupListesi[size_t(i)], "SERI_NO")))
            b.sistemTupleri.push_back(i);
    return b;
}

// Members are initialised in the order of their declaration, so init() reads the lists already
// moved into m_tupListesi and m_detaylar. Declaring m_bolum before them in the class would split
// lists that do not exist yet.
TupKimlikKartiSayimOnayPage::TupKimlikKartiSayimOnayPage(std::vector<Json> tupListesi, std::vector<M_ORDER_LINE> detaylar,
                                                         int sayimTuru, std::optional<Json> cari, std::optional<Json> depo,
                                                         QWidget *parent)
    : QWidget(parent), m_tur(sayimTuru), m_tupListesi(std::move(tupListesi)), m_detaylar(std::move(detaylar)),
      m_bolum(init(m_tupListesi, m_detaylar)), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("TupKimlikKartiSayimOnayPage"));
    // At most one of the two numbers is filled, the depot winning when both are given. The other
    // keeps its default, -1 for the customer or -99 for the depot, and is posted as such.
    if (depo)
        m_depoNr = QevAlan::tamSayiMetinDahil(*depo, "NR").value_or(-99);
    else if (cari)
        m_cariRef = QevAlan::tamSayiMetinDahil(*cari, "LOGICALREF").value_or(-1);

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Onay")));
    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QwTema::anaRenk());
    m_sekmeler->addTab(belgeListeOlustur(m_bolum.yeniTupler, QString::fromUtf8("Güncellenecek yeni tüp listesi"), QStringLiteral("yeniTupler")),
                       ikon, QString::fromUtf8("Güncellenecek Yeni Tüpler"));
    m_sekmeler->addTab(sistemListesi(), ikon, QString::fromUtf8("Düzeltilecek Eski Tüpler"));
    m_sekmeler->addTab(belgeListeOlustur(m_bolum.stabilTupler, QString::fromUtf8("Durumu stabil olan tüp listesi"),
                                         QStringLiteral("stabilTupler")),
                       ikon, QString::fromUtf8("Durumu Stabil tüpler"));
    v->addWidget(m_sekmeler, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 8);
    alt->addStretch(1);
    auto *onay = QwUI::ikonDugmesi(QStringLiteral("tamamlaDugmesi"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 28),
                                   QStringLiteral("Onay"));
    onay->setFixedSize(56, 56);
    onay->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(islemiTamamla()); });
    alt->addWidget(onay);
    v->addLayout(alt);

    // Nothing to update or correct: closed on the next turn, never from inside its own making.
    if (m_bolum.yeniTupler.empty() && m_bolum.sistemTupleri.empty())
        QTimer::singleShot(0, this, [this] { kapat(Json(2)); });
}

TupKimlikKartiSayimOnayPage::~TupKimlikKartiSayimOnayPage() = default;

// Hands the result to the navigator that holds the page and does nothing when there is none.
void TupKimlikKartiSayimOnayPage::kapat(const Json &sonuc)
{
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop(sonuc);
}

// The painter keeps a reference to satirlar, so the caller must pass a vector that lives as long
// as the page, as the members of m_bolum do; a temporary would dangle at the first repaint.
QWidget *TupKimlikKartiSayimOnayPage::belgeListeOlustur(const std::vector<int> &satirlar, const QString &baslik,
                                                         const QString &ad)
{
    auto *w = new QWidget;
    w->setObjectName(ad);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(onayBasligi(baslik, satirlar.size()));
    l->addWidget(QwUI::ayrac());
    QwModelListesi::Secenekler s;
    const int tur = m_tur;
    // Two steps lead from the row to the line: with satirlar {0, 3}, row 1 paints m_detaylar[3].
    // The closing false leaves out the room for a delete button, since lines cannot be removed
    // here.
    s.ciz = [this, &satirlar, tur](QPainter &p, const QRect &alan, int i) {
        if (i >= 0 && i < int(satirlar.size()))
            TupKimlikKartiSayimBack::satirCiz(p, alan, m_detaylar[size_t(satirlar[size_t(i)])], tur, false);
    };
    s.yukseklik = [](int, int) { return TupKimlikKartiSayimBack::satirYuksekligi; };
    s.bosNot = QString();
    auto *liste = new QwModelListesi(std::move(s));
    liste->setSatirSayisi(int(satirlar.size()));
    l->addWidget(liste, 1);
    return w;
}

// Separate from belgeListeOlustur() because these rows are the server's cards and not order lines:
// they index m_tupListesi and are drawn lower, by kartCiz().
QWidget *TupKimlikKartiSayimOnayPage::sistemListesi()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("sistemTupleri"));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(onayBasligi(QString::fromUtf8("Güncellenecek sistem tüp listesi."), m_bolum.sistemTupleri.size()));
    l->addWidget(QwUI::ayrac());
    QwModelListesi::Secenekler s;
    s.ciz = [this](QPainter &p, const QRect &alan, int i) {
        if (i >= 0 && i < int(m_bolum.sistemTupleri.size()))
            TupKimlikKartiSayimBack::kartCiz(p, alan, m_tupListesi[size_t(m_bolum.sistemTupleri[size_t(i)])]);
    };
    s.yukseklik = [](int, int) { return TupKimlikKartiSayimBack::kartYuksekligi; };
    s.bosNot = QString();
    auto *liste = new QwModelListesi(std::move(s));
    liste->setSatirSayisi(int(m_bolum.sistemTupleri.size()));
    l->addWidget(liste, 1);
    return w;
}

// With no counted line yeniTupler is empty and sistemTupleri covers the whole expected list, so
// the first wording needs one number. Otherwise %1 takes the new and %2 the old count, in the
// order of the arg() calls.
QString TupKimlikKartiSayimOnayPage::onaySorusu() const
{
    const size_t yeni = m_bolum.yeniTupler.size(), eski = m_bolum.sistemTupleri.size();
    QString ne;
    if (m_detaylar.empty())
        // Nothing was scanned: the approval would move every cylinder recorded here.
        ne = QString::fromUtf8("Hiç tüp okutulmadı. Bu yerde kayıtlı %1 tüpün tamamı seçeceğiniz depoya taşınacaktır.").arg(eski);
    else
        ne = QString::fromUtf8("%1 yeni tüp bu yere güncellenecek, %2 eski tüp seçeceğiniz depoya taşınacaktır.").arg(yeni).arg(eski);
    return QString::fromUtf8("Sayım işlemi gerçekleşecektir. ") + ne + QString::fromUtf8(" Devam etmek istiyor musunuz?");
}

QCoro::Task<void> TupKimlikKartiSayimOnayPage::islemiTamamla()
{
    // m_gonderiliyor covers a running post and m_soruluyor the dialogs before it; a press during
    // either ends here.
    if (m_gonderiliyor || m_soruluyor)
        co_return;
    QPointer<TupKimlikKartiSayimOnayPage> self(this);
    // One approval at a time: a press while its question or the depot picker is open does
    // nothing.
    m_soruluyor = true;
    // Clears the flag on every way out, the early co_returns included. It holds a QPointer because
    // the coroutine may end after the page is gone.
    struct Bayrak
    {
        QPointer<TupKimlikKartiSayimOnayPage> s;
        ~Bayrak()
        {
            if (s)
                s->m_soruluyor = false;
        }
    } bayrak{self};
    const auto dialogs = QevDialogService::olustur();
    const QString soru = onaySorusu();
    auto sor = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), soru, true);
    const bool evet = co_await std::move(sor);
    if (!self || !evet)
        co_return;
    // Stays -99 when no card has to move: the picker is skipped and the post carries that number
    // as the target depot.
    qint64 hedef = -99;
    if (!m_bolum.sistemTupleri.empty()) {
        auto sec = QwSayfaModali::ac(*dialogs, this, QStringLiteral("DepoSecimListesiPage"), Json::object());
        const Json depo = co_await std::move(sec);
        if (!self)
            co_return;
        // Leaving the picker without a choice, or with an answer that has no readable NR, gives no
        // number. The user is told and nothing is posted, so cards are not sent off without a
        // target.
        const std::optional<qint64> nr = depo.is_object() ? QevAlan::tamSayiMetinDahil(depo, "NR") : std::nullopt;
        if (!nr) {
            auto uyar = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), QString::fromUtf8("Depo seçimi yapmalısınız."), false);
            co_await std::move(uyar);
            co_return;
        }
        hedef = *nr;
    }
    // The post has its own flag from here on. sayimKaydet() sets it before it first waits, so no
    // turn of the event loop lies between the two in which a second press could start another
    // approval.
    m_soruluyor = false;
    auto kaydet = sayimKaydet(hedef);
    co_await std::move(kaydet);
}

QCoro::Task<void> TupKimlikKartiSayimOnayPage::sayimKaydet(qint64 hedefDepo)
{
    // Tested again because the method is public and can be called without islemiTamamla().
    if (m_gonderiliyor)
        co_return;
    QPointer<TupKimlikKartiSayimOnayPage> self(this);
    m_gonderiliyor = true;
    Json yeni = Json::array();
    for (int i : m_bolum.yeniTupler)
        yeni.push_back(m_detaylar[size_t(i)].toJson());
    Json eski = Json::array();
    for (int i : m_bolum.sistemTupleri)
        eski.push_back(m_tupListesi[size_t(i)]);
    Json f = Json::object();
    // Both lists travel as JSON text inside a field, not as nested arrays; an empty group is sent
    // as "[]".
    f["yeniGuncellenecekTuplerJson"] = yeni.dump();
    f["eskiTasinacakTuplerJson"] = eski.dump();
    // Numbers go as text and both places are sent. A count at depot 7 posts customer "-1" and
    // depot "7".
    f["sayimYapilanCariID"] = std::to_string(m_cariRef);
    f["sayimYapilanDepoID"] = std::to_string(m_depoNr);
    f["eskiTuplerIcinYeniDepo"] = std::to_string(hedefDepo);
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    // Own share of the client: it stays alive until the answer arrives even if the page is
    // destroyed meanwhile.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/TupKimlikKarti/TupKimlikKartiSayim"), std::move(f), s);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Released before the result is shown, so that a failed post can be tried again.
    m_gonderiliyor = false;
    const auto dialogs = QevDialogService::olustur();
    // A missing result code counts as a failure, like any code but 1.
    if (sonuc.Sonuc && *sonuc.Sonuc == 1) {
        auto bilgi = dialogs->showAlert(this, QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı"), false);
        co_await std::move(bilgi);
        // The page can go while the message is open, so it is tested once more before closing.
        if (self)
            kapat(Json(1));
        co_return;
    }
    // The page stays open with its lists unchanged, and the approval can be repeated from the
    // button.
    auto hata = dialogs->showAlert(this, QStringLiteral("Hata"), QString::fromUtf8("İşlem sırasında hata oluştu."), false);
    co_await std::move(hata);
}
