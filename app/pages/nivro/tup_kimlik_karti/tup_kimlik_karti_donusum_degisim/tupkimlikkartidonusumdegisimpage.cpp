/*
 * Builds a screen where cylinder cards are gathered in a list and sent to the server together with
 * one reference: a stock item in conversion mode, a customer in owner-change mode. The constructor
 * lays out the widgets and then loads the stored job into m_kartlar, m_tupStok and m_tupSahibi.
 * Handlers change these members first, redraw through ciz and then write the job, so screen and
 * store follow the same state. Sending asks first, and a server result of 1 empties the list and
 * deletes the job. The handlers are coroutines, so those that use the page after a wait check a
 * QPointer first.
 */
#include "tupkimlikkartidonusumdegisimpage.h"

#include "business/blltupkimlikkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevdonusumisi.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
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
#include <QToolButton>
#include <QVBoxLayout>

using TupKartYardimci::alanMetni;

const char *const TupKimlikKartiDonusumDegisimPage::isAnahtari = "donusumDetayJson";

namespace {
// Width in pixels of the strip at a row's right edge. satirCiz keeps text out of it and draws the
// delete icon there, and the tap handler removes a card for taps inside it, so drawing and hit
// test must share this value.
constexpr int kDonusumSilGenisligi = 48;
constexpr int kDonusumSatirYuksekligi = 88;
const char *const kDonusumIpucu = "Seçmek için tıklayınız..";
QString donusumUyari() { return QString::fromUtf8("Uyarı"); }

// The job kept after a change of its cards: the card alone when the stored job keeps its
// cards in rows and the row was taken; otherwise (no job stored yet, a job in one text, a
// refused row) the whole job.
QCoro::Task<void> kartDegisikliginiYaz(TupKimlikKartiDonusumDegisimPage *sayfa, bool yazildi)
{
    if (yazildi)
        co_return;
    auto yaz = sayfa->jsonDetayEkleGuncelle();
    co_await std::move(yaz);
}
} // namespace

// Chooses the mode from the argument `tur`: the text "degisim" gives owner change, and whatever
// else it reads as falls back to conversion.
QWidget *TupKimlikKartiDonusumDegisimPage::argumanlardan(const Json &a)
{
    const bool degisim = QevAlan::jsonMetni(QevAlan::deger(a, "tur")) == QLatin1String("degisim");
    return new TupKimlikKartiDonusumDegisimPage(degisim ? TupKimlikKartiDonusumDegisimPageEnum::degisim
                                                        : TupKimlikKartiDonusumDegisimPageEnum::donusum);
}

// Both references start as placeholders made with the hint text, so the reference row has an
// object to read from before anything is chosen or loaded.
TupKimlikKartiDonusumDegisimPage::TupKimlikKartiDonusumDegisimPage(TupKimlikKartiDonusumDegisimPageEnum tur, QWidget *parent)
    : QWidget(parent), m_tur(tur), m_tupSahibi(TupKartYardimci::bosCari(kDonusumIpucu)), m_tupStok(TupKartYardimci::bosStok(kDonusumIpucu)),
      m_back(std::make_unique<TupKimlikKartiBack>())
{
    setObjectName(QStringLiteral("TupKimlikKartiDonusumDegisimPage"));
    m_back->http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, baslik());
    auto *onay = QwUI::ikonDugmesi(QStringLiteral("onayButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                   QString::fromUtf8("İşlemi gerçekleştir"));
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(donusturDegistir()); });
    QwUI::basligaDugmeler(ust, {onay});
    v->addWidget(ust);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler as;
    as.controller = m_aranan;
    as.card = true;
    as.bottomMargin = 0;
    as.onSubmit = [this](const QString &) { QevGorev::baslat(tupKimlikKartiAra()); };
    as.leading = qobject_cast<QWidget *>(BllTupKimlikKarti().aramaParametre(TupKimlikKartlariPage::aramaAlanlari()));
    // The bar is asked for its own search button when the parameter object is no widget and the
    // cast gave null; otherwise that widget takes the leading place.
    as.searchButton = as.leading == nullptr;
    m_arama = new QwSearchBar(as);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    const bool donusum = m_tur == TupKimlikKartiDonusumDegisimPageEnum::donusum;
    // One tap row serves both modes. `donusum` is captured by value because the handler runs long
    // after this local of the constructor is gone.
    auto *ref = new QwDokunmaAlani([this, donusum] {
        QevGorev::baslat(donusum ? referansTupStokSec() : referansTupSahibiSec());
    });
    ref->setObjectName(QStringLiteral("referansSatiri"));
    auto *rv = new QVBoxLayout(ref);
    rv->setContentsMargins(16, 8, 16, 8);
    m_referans = QwUI::etiket(QStringLiteral("referansMetni"), QString(), donusum ? QStringLiteral("font-weight:700;") : QString());
    rv->addWidget(m_referans);
    auto *alt = new QLabel(donusum ? QString::fromUtf8("Dönüştürülecek Tüp Kimlik Kartı") : QStringLiteral("Yeni Tüp Sahibi"));
    if (donusum)
        alt->setStyleSheet(QStringLiteral("color:%1;").arg(TupKartYardimci::turuncu().name()));
    rv->addWidget(alt);
    v->addWidget(ref);
    if (donusum) {
        auto *cizgi = new QFrame;
        cizgi->setFixedHeight(2);
        cizgi->setStyleSheet(QStringLiteral("background:#FF9800;"));
        v->addWidget(cizgi);
    }

    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [](int, int) { return kDonusumSatirYuksekligi; };
    // A tap removes a card when it falls in the delete strip: with a viewport 400 pixels wide that
    // is x = 352 and beyond. Taps further left do nothing.
    ls.onTap = [this](int i, const QPoint &nokta) {
        if (m_liste && nokta.x() >= m_liste->viewport()->width() - kDonusumSilGenisligi)
            QevGorev::baslat(detayCikar(i));
    };
    ls.bosNot = QString();
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("kartListesi"));
    v->addWidget(m_liste, 1);

    // Comes last because loading ends in ciz, which needs m_referans and m_liste. The cizildi
    // signal of this first draw goes out before a caller can connect to it.
    donusumDetayGetir();
}

TupKimlikKartiDonusumDegisimPage::~TupKimlikKartiDonusumDegisimPage() = default;

QString TupKimlikKartiDonusumDegisimPage::baslik() const
{
    return QStringLiteral("Tup ") + (m_tur == TupKimlikKartiDonusumDegisimPageEnum::donusum ? QString::fromUtf8("Dönüşüm")
                                                                                            : QString::fromUtf8("Değişim"));
}

// Takes the stored job over into the members. A store that holds no object counts as an empty job,
// and a job with neither reference key leaves the placeholders and the card list as they are.
// Entries of "detaylar" that are no objects are dropped.
void TupKimlikKartiDonusumDegisimPage::donusumDetayGetir()
{
    const std::optional<Json> is = m_localStorage.getLocalStorageJson();
    m_is = is && is->is_object() ? *is : Json::object();
    if (m_is.contains("tupSahibi") || m_is.contains("tupStok")) {
        if (const Json &s = QevAlan::deger(m_is, "tupSahibi"); s.is_object())
            m_tupSahibi = s;
        if (const Json &s = QevAlan::deger(m_is, "tupStok"); s.is_object())
            m_tupStok = s;
        m_kartlar = Json::array();
        for (const Json &k : QevAlan::deger(m_is, "detaylar"))
            if (k.is_object())
                m_kartlar.push_back(k);
    }
    // From here the cards live in m_kartlar alone. m_is keeps the remaining keys, so that writing
    // the job back does not lose them.
    m_is.erase("detaylar");
    ciz();
}

// Puts the members on screen: the reference text of the current mode and the row count. The rows
// themselves are read from m_kartlar when satirCiz paints them, so this must follow each change of
// the list.
void TupKimlikKartiDonusumDegisimPage::ciz()
{
    m_referans->setText(m_tur == TupKimlikKartiDonusumDegisimPageEnum::donusum ? alanMetni(m_tupStok, "NAME")
                                                                              : alanMetni(m_tupSahibi, "DEFINITION_"));
    m_liste->setSatirSayisi(int(m_kartlar.size()));
    Q_EMIT cizildi();
}

void TupKimlikKartiDonusumDegisimPage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || i >= int(m_kartlar.size()))
        return;
    const Json &k = m_kartlar[size_t(i)];
    // Made when the first row is painted and then reused, so the icon is not rendered again for
    // each row.
    static const QPixmap sil = QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::red).pixmap(24, 24);
    p.save();
    // Four text lines share the height left after 4 pixels above and below: an 88 pixel row gives
    // (88 - 8) / 4 = 20 pixels a line. The three lines under the title are the same rectangle
    // moved down by 20, 40 and 60.
    const int satir = (alan.height() - 8) / 4;
    const QRect metin(alan.left() + 16, alan.top() + 4, alan.width() - 16 - kDonusumSilGenisligi, satir);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(TupKartYardimci::turuncu());
    p.drawText(metin, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("(") + alanMetni(k, "SERI_NO") + QStringLiteral(")  | ") + alanMetni(k, "TUP_STOK_ADI"));
    f.setBold(false);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0x42, 0x42, 0x42));
    const QString satirlar[] = {QString::fromUtf8("Müşteri : ") + alanMetni(k, "SON_DURUM_MUSTERI"),
                                QStringLiteral("Depo : ") + alanMetni(k, "SON_DURUM_DEPO"),
                                QStringLiteral("Son Hareket : ") + alanMetni(k, "HAREKET_DURUM_ADI")};
    for (int n = 0; n < 3; ++n)
        p.drawText(metin.translated(0, satir * (n + 1)), Qt::AlignLeft | Qt::AlignVCenter, satirlar[n]);
    // Centres the 24 pixel icon in the 48 pixel strip, which leaves 12 pixels on each side.
    p.drawPixmap(alan.right() - kDonusumSilGenisligi + 12, alan.top() + alan.height() / 2 - 12, sil);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    p.restore();
}

// Writes the whole job: the references go into m_is, while the cards are handed over separately,
// which is why "detaylar" must not also sit in m_is. A failed write is only logged; the members
// keep the state, and the next full write tries again.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::jsonDetayEkleGuncelle()
{
    m_is["tupSahibi"] = m_tupSahibi;
    m_is["tupStok"] = m_tupStok;
    m_is.erase("detaylar");
    auto yaz = QevDonusumIsi::yaz(m_is, m_kartlar);
    const bool yazildi = co_await std::move(yaz);
    if (!yazildi)
        qWarning().noquote() << "Dönüşüm işi saklanamadı";
}

// Looks the typed text up and passes what it finds to detayEkle: a single match goes in at once,
// several open a picker page, and none changes nothing. The text is read before the field is
// cleared, so the field is ready for the next card.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::tupKimlikKartiAra()
{
    QPointer<TupKimlikKartiDonusumDegisimPage> self(this);
    const QString metin = m_aranan->text();
    m_aranan->clear();
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = TupKimlikKartlariPage::aramaAlanlari();
    const DbResult<Rows> kartlar = BllTupKimlikKarti().tupKimlikKartiAra(metin, s);
    if (kartlar && kartlar->size() == 1) {
        auto ekle = detayEkle(kartlar->front());
        co_await std::move(ekle);
    } else if (kartlar && kartlar->size() > 1) {
        const auto dialogs = QevDialogService::olustur();
        const Json a{{"secici", 1}, {"hazirKartlar", nullptr}, {"listeTuru", "tupListesi"}};
        auto sec = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupKimlikKartlariPage"), a);
        const Json kart = co_await std::move(sec);
        if (self && kart.is_object()) {
            auto ekle = detayEkle(kart);
            co_await std::move(ekle);
        }
    }
    // The page may have gone while the picker or the write was awaited, so it is checked before
    // the search field is touched.
    if (self && QevAlan::bayrak(Static::ayarlarJson(), "OTOMATIK_DETAY_SONRASI_FOCUS").value_or(false))
        m_arama->field()->setFocus();
}

// Adds a card if the rules allow it. A card already in the list is not added twice, and it is also
// spared the depot check.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::detayEkle(Json kart)
{
    QPointer<TupKimlikKartiDonusumDegisimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const qint64 durum = QevAlan::tamSayiMetinDahil(kart, "HAREKET_DURUM_ID").value_or(-1);
    const Json id = QevAlan::deger(kart, "ID");
    bool listede = false;
    for (const Json &k : m_kartlar)
        listede = listede || QevAlan::tamSayiMetinDahil(k, "ID") == QevAlan::tamSayiMetinDahil(id);
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    const qint64 depo = QevAlan::tamSayiMetinDahil(personel, "WAREHOUSE_REF").value_or(0);
    const std::optional<qint64> kartDepo = QevAlan::tamSayiMetinDahil(kart, "SON_DURUM_DEPO_ID");
    QString mesaj;
    // The customer message comes first, even for a listed card. After it, a new card must lie in
    // the user's depot: with user depot 3, a card in depot 5 or one without a depot is refused. A
    // user without a depot counts as depot 0.
    if (durum == 8 || durum == 9)
        mesaj = QString::fromUtf8("Müşterideki tüplere bu işlemi uygulayamazsınız.");
    else if (!listede && (!kartDepo || *kartDepo != depo))
        mesaj = QString::fromUtf8("Sadece deponuzda ki tüplere bu işlemi uygulayabilirsiniz.");
    if (!mesaj.isEmpty()) {
        auto uyar = dialogs->showAlert(this, donusumUyari(), mesaj, false);
        co_await std::move(uyar);
        if (!self)
            co_return;
    } else if (!listede) {
        // Kept in the record's JSON form, as the server call and the job carry it.
        auto k = M_TUP_KIMLIK_KARTI::fromJson(kart);
        // If the model cannot read the card, the card is kept just as it came, so it is not lost.
        m_kartlar.push_back(k ? k->toJson() : kart);
        ciz();
        auto yaz = kartDegisikliginiYaz(this, QevDonusumIsi::kartEkle(m_kartlar.back()));
        co_await std::move(yaz);
        co_return;
    }
    // Reached after a refusal or for a card already listed. The list is unchanged, but the job is
    // written whole if the store does not hold its cards in rows.
    auto yaz = kartDegisikliginiYaz(this, QevDonusumIsi::satirlarda());
    co_await std::move(yaz);
}

// Removes the card at this position from the list and from the store. The same index is used for
// both, so the stored rows must stand in the order of m_kartlar.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::detayCikar(int sira)
{
    if (sira < 0 || sira >= int(m_kartlar.size()))
        co_return;
    m_kartlar.erase(m_kartlar.begin() + sira);
    ciz();
    auto yaz = kartDegisikliginiYaz(this, QevDonusumIsi::kartCikar(sira));
    co_await std::move(yaz);
}

QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::referansTupStokSec()
{
    QPointer<TupKimlikKartiDonusumDegisimPage> self(this);
    auto sec = TupKartYardimci::stokSec(this, true);
    const std::optional<Json> stok = co_await std::move(sec);
    if (!self)
        co_return;
    // Leaving the picker without a choice keeps the earlier stock item; the job is drawn and
    // written either way.
    if (stok)
        m_tupStok = *stok;
    ciz();
    auto yaz = jsonDetayEkleGuncelle();
    co_await std::move(yaz);
}

// The owner-change counterpart of referansTupStokSec: it sets m_tupSahibi and keeps the earlier
// owner when none is picked.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::referansTupSahibiSec()
{
    QPointer<TupKimlikKartiDonusumDegisimPage> self(this);
    auto sec = TupKartYardimci::cariSec(this);
    const std::optional<Json> cari = co_await std::move(sec);
    if (!self)
        co_return;
    if (cari)
        m_tupSahibi = *cari;
    ciz();
    auto yaz = jsonDetayEkleGuncelle();
    co_await std::move(yaz);
}

// Asks, sends the list with the reference of the current mode, and clears the job on success. On
// another result the list and the stored job stay, so the user can send again.
QCoro::Task<void> TupKimlikKartiDonusumDegisimPage::donusturDegistir()
{
    if (m_gonderiliyor)
        co_return;
    // Set before the question is shown, so a second tap while the dialog is open returns at once.
    // The later exits on a living page must reset it, or no further send could start.
    m_gonderiliyor = true;
    QPointer<TupKimlikKartiDonusumDegisimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto soru = dialogs->showAlert(this, donusumUyari(), QString::fromUtf8("İşlemi gerçekleştirmek istiyor musunuz ?"), true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    const bool donusum = m_tur == TupKimlikKartiDonusumDegisimPageEnum::donusum;
    const qint64 referans = TupKartYardimci::logicalRef(donusum ? m_tupStok : m_tupSahibi);
    // A "no", a reference of 0 or less, or an empty list ends here without a message, and the
    // button works again.
    if (!evet || referans <= 0 || m_kartlar.empty()) {
        m_gonderiliyor = false;
        co_return;
    }
    const auto yukleniyor = dialogs->showLoading(this);
    const QString sonek = donusum ? QStringLiteral("/TupDonusumIslemi") : QStringLiteral("/TupSahibiDegistir");
    const Json kartlar = m_kartlar;
    auto istek = m_back->tupDonusumDegisimIslemi(kartlar, referans, sonek);
    const int sonuc = co_await std::move(istek);
    // Closed before the page is checked, so the loading display also goes away when the page was
    // closed during the request.
    yukleniyor->kapat();
    if (!self)
        co_return;
    if (sonuc == 1) {
        // Done on the server: the job is no longer owed.
        m_kartlar = Json::array();
        ciz();
        auto sil = QevDonusumIsi::sil();
        co_await std::move(sil);
        if (!self)
            co_return;
        m_is = Json::object();
        // Reset before the signal, so a listener that asks gonderiliyor() or starts another send
        // finds the page idle.
        m_gonderiliyor = false;
        Q_EMIT gonderildi(sonuc);
        auto bildir = dialogs->snackBar(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı"), 1000);
        QevGorev::baslat(std::move(bildir));
        co_return;
    }
    m_gonderiliyor = false;
    Q_EMIT gonderildi(sonuc);
    auto bildir = dialogs->snackBar(donusumUyari(), QString::fromUtf8("Bir hata oluştu"), 1000);
    QevGorev::baslat(std::move(bildir));
}
