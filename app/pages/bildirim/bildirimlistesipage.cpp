/*
 * Shows the signed-in person's notifications of the last seven days and opens the page that
 * belongs to a tapped one. The constructor draws the still empty list and starts
 * bildirimListesiMetod, which fills m_bildirimler and has ciz rebuild the rows. A strip of
 * shortcut cards to report pages appears above the list only when smsBildirimHakki allows it. Rows
 * and shortcuts both open their target through QwSayfaModali, by page name and a Json of
 * arguments.
 */
#include "bildirimlistesipage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimislemleripage.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one entry in the shape the constructor reads back: TITLE and ICON for the card, PAGE and
// ARGS for opening it.
Json kisayol(const char *baslik, const char *sayfa, Json argumanlar)
{
    return Json{{"TITLE", baslik}, {"ICON", "pages"}, {"PAGE", sayfa}, {"ARGS", std::move(argumanlar)}};
}

} // namespace

// Every entry passes bildirimModu true. The two balance entries open the same page and differ only
// in tur, 0 for debt and 1 for credit.
Json BildirimListesiPage::bildirimModulList()
{
    return Json::array(
        {kisayol("Borç Bakiye Bildirimi", "CariBorcAlacakRaporlariPage", Json{{"tur", 0}, {"bildirimModu", true}}),
         kisayol("Alacak Bakiye Bildirimi", "CariBorcAlacakRaporlariPage", Json{{"tur", 1}, {"bildirimModu", true}}),
         kisayol("Vade Bildirimi", "VadeRaporlariPage", Json{{"bildirimModu", true}}),
         kisayol("Cari Hareket Bildirimi", "CariRaporlariPage", Json{{"satisElemani", -1}, {"bildirimModu", true}}),
         kisayol("Kapanmayan Fatura Bildirimi", "AyrintiliTahsilatPage",
                 Json{{"satisElemani", -1}, {"isaret", 0}, {"bildirimModu", true}})});
}

bool BildirimListesiPage::smsBildirimHakki()
{
    // Only the tree stored at sign-in counts, not the defaults laid under it.
    const QString metin = QevLocalStorage().getLocalStorage(QStringLiteral("yetki"));
    // With exceptions off, text that is not valid JSON gives a discarded value instead of
    // throwing.
    const Json agac = Json::parse(toStd(metin), nullptr, false);
    const Json &bolum = QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "CARI_YETKI");
    // Only exactly 1 grants the right. A missing value is an empty optional, which never equals
    // 1.0, so it refuses.
    return QevAlan::ondalik(bolum, "BILGILENDIRME_SMS_GONDEREBILSIN") == 1.0;
}

BildirimListesiPage::BildirimListesiPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("BildirimListesiPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("bildirimPage"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"),
                               QwEkranIkonu::ikon(QStringLiteral("notifications_active"), Qt::white),
                               Static::getLangData("bildirim_islemleri"));
    connect(m_ekle, &QToolButton::clicked, this, [this] {
        auto *composer = new BildirimIslemleriPage(std::nullopt, true);
        QevGorev::baslat(m_dialogs->showPageInModal(this, composer));
    });
    // The button joins the title bar's own row, which works only while that bar is laid out by a
    // QHBoxLayout.
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);
    if (smsBildirimHakki()) {
        m_kisayollar = new QWidget;
        m_kisayollar->setObjectName(QStringLiteral("kisayollar"));
        m_kisayollar->setFixedHeight(150);
        auto *h = new QHBoxLayout(m_kisayollar);
        h->setContentsMargins(8, 8, 8, 8);
        h->setSpacing(8);
        for (const Json &k : bildirimModulList()) {
            // Page name and arguments are copied out because the click handler outlives both the
            // loop and the temporary list.
            const QString sayfa = QevAlan::duzMetin(k, "PAGE");
            const Json argumanlar = QevAlan::deger(k, "ARGS");
            auto *kart = new QwSmallCard(QevAlan::duzMetin(k, "TITLE"),
                                         QwEkranIkonu::ikon(QevAlan::duzMetin(k, "ICON"), QwTema::anaRenk(),
                                                            QwSmallCard::ikonBoyu),
                                         QwTema::anaRenk(), [this, sayfa, argumanlar](const QString &) {
                                             QevGorev::baslat(QwSayfaModali::it(*m_dialogs, this, sayfa, argumanlar));
                                         });
            // Named after the target page, so the two balance cards carry the same object name.
            kart->setObjectName(sayfa);
            h->addWidget(kart, 1);
        }
        dis->addWidget(m_kisayollar);
    }
    // Sets m_liste, which the stretch below and ciz need. The stretch keeps a short list at the
    // top.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    QevGorev::baslat(bildirimListesiMetod());
}

BildirimListesiPage::~BildirimListesiPage() = default;

QCoro::Task<void> BildirimListesiPage::bildirimListesiMetod()
{
    QPointer<BildirimListesiPage> self(this);
    // Without a stored person an empty object is used, and the request then goes out with
    // client_id "-1".
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Seven days in seconds: 7 * 24 * 3600 = 604800.
    const qint64 saniye = 604800;
    const QevDateTime an = QevDateTime::now();
    // QDateTime holds milliseconds only, so the microseconds are handed over separately. Opened on
    // 15 March at 10:00, the list starts from 8 March at 10:00, barring a clock change in between.
    const QevDateTime once = QevDateTime::fromQDateTime(an.toQDateTime().addSecs(-saniye), an.microsecond());
    Json alanlar = Json::object();
    alanlar["client_id"] = std::to_string(QevAlan::tamSayi(personel, "ID").value_or(-1));
    // Only the lower limit is sent; the request names no end date.
    alanlar["tarih1"] = once.toSqlText();
    auto istek = m_http->httpPost(QStringLiteral("/bildirim/bildirimListesi"), std::move(alanlar));
    const IslemSonucu cevap = co_await std::move(istek);
    // The page may have been closed during the request; nothing of it may be touched then.
    if (!self)
        co_return;
    // Counts failed loads too, and goes up before yuklendi is sent, so a listener already reads
    // the new number.
    ++m_yuklemeSayisi;
    // No list in the answer means failure. The earlier m_bildirimler and its rows then stay as
    // they are.
    if (auto liste = PersonelBack::listeVerisi(cevap)) {
        m_bildirimler = std::move(*liste);
        ciz();
        // Sent after the redraw, so a listener finds the new rows in place.
        Q_EMIT yuklendi();
        co_return;
    }
    // Sent before the error dialog, so whoever waits for the load is not held up until the user
    // closes it.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

// Builds all rows afresh from m_bildirimler and puts them in the place of the content tracked by
// m_icerik. It also works on an empty list, as in the constructor.
void BildirimListesiPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_bildirimler.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &s = m_bildirimler[size_t(i)];
            // The row keeps a copy of its record, because a later load replaces m_bildirimler and
            // would leave a reference dangling.
            auto *kutu = new QwDokunmaAlani([this, s] { QevGorev::baslat(bildirimAc(s)); });
            // satir(i) finds the row by this name, so the two patterns must stay the same.
            kutu->setObjectName(QStringLiteral("satir%1").arg(i));
            auto *h = new QHBoxLayout(kutu);
            h->setContentsMargins(16, 10, 16, 10);
            h->setSpacing(16);
            auto *ikon = new QLabel;
            ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("notifications_active"), QwTema::anaRenk(), 28).pixmap(28, 28));
            h->addWidget(ikon);
            auto *v = new QVBoxLayout;
            v->setSpacing(2);
            auto *b = QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(s, "BASLIK"), QStringLiteral("font-weight:600;"));
            auto *a = QwUI::etiket(QStringLiteral("adi"), QevAlan::duzMetin(s, "ADI"), QStringLiteral("color:#757575;"));
            // By default a QLabel guesses the format and would render text that looks like HTML;
            // titles and names are shown exactly as received.
            b->setTextFormat(Qt::PlainText);
            a->setTextFormat(Qt::PlainText);
            v->addWidget(b);
            v->addWidget(a);
            h->addLayout(v, 1);
            return kutu;
        },
        QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *BildirimListesiPage::satir(int i) const
{
    // Null before the first drawing and for an index that has no row, so callers have to test the
    // result.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

QCoro::Task<void> BildirimListesiPage::bildirimAc(Json satir)
{
    // MODUL_ID chooses the target: 1 to 3 open the document list with that number as modul, and 6
    // opens the order approval without arguments. Any other value, such as 4 or the 0 used for a
    // missing one, makes the tap do nothing.
    const qint64 modul = QevAlan::tamSayiMetinDahil(satir, "MODUL_ID").value_or(0);
    QString sayfa;
    Json a = Json::object();
    if (modul >= 1 && modul <= 3) {
        sayfa = QStringLiteral("BelgeListesiPage");
        a = Json{{"modul", modul}, {"ilkSekme", 0}, {"sayfaTuru", "standart"}};
    } else if (modul == 6) {
        sayfa = QStringLiteral("SiparisOnaylamaPage");
    } else {
        co_return;
    }
    auto git = QwSayfaModali::it(*m_dialogs, this, std::move(sayfa), std::move(a));
    co_await std::move(git);
}
