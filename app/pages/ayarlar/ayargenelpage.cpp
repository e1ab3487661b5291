/*
 * Builds the rows of a settings tab straight over the map Static::ayarlarJson(): each control
 * takes its start value from there and writes its changes back there. AyarListesi calls kur() to
 * fill itself, and yenidenCiz() asks it to do so again. Two rows start actions instead: one calls
 * the function handed to the constructor, the other runs the backup coroutine, which asks, lets
 * the user pick a target, copies and reports a failure.
 */
#include "ayargenelpage.h"

#include "ayarlistesi.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevveritabaniyedegi.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"
#include "ui/qwinputfield.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <qcorosignal.h>

namespace {

// A number as the interval is shown: a real keeps its point ("20.0"); anything else as
// its plain text.
QString sayiMetni(const Json &v)
{
    // Only a number stored as a real gets the forced decimal: 20.0 gives "20.0", while the integer
    // 20 and the real 20.5 go to duzMetin(). The 1e15 bound keeps huge reals from being written
    // out as long rows of digits.
    const std::optional<double> d = v.is_number_float() ? QevAlan::ondalik(v) : std::nullopt;
    if (d && std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 1e15)
        return QString::number(*d, 'f', 1);
    return QevAlan::duzMetin(v);
}

const Json &cihazAyari(const char *anahtar) { return QevAlan::deger(Static::ayarlarJson(), anahtar); }

QToolButton *ikonDugmesi(const QString &ad, const QString &ikon, const QColor &renk)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24));
}

} // namespace

AyarGenelPage::AyarGenelPage(std::function<void()> sistemAyarlariSync, QWidget *parent)
    : QWidget(parent), m_sistemAyarlariSync(std::move(sistemAyarlariSync)), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("AyarGenelPage"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    // kur() fills the list it is handed, not m_liste, which is still null while the AyarListesi
    // constructor runs.
    m_liste = new AyarListesi([this](AyarListesi &l) { kur(l); });
    dis->addWidget(m_liste);
}

// Defined here because the header only forward declares QevDialogService, and the unique_ptr needs
// the full type to delete it.
AyarGenelPage::~AyarGenelPage() = default;

std::vector<std::pair<const char *, QString>> AyarGenelPage::anahtarlar()
{
    return {
        {"ONLINE_STOK_ISLEM", Static::getLangData("stoklari_online_getir")},
        {"OTOMATIK_DETAY_SONRASI_FOCUS", QStringLiteral("Detay Ekleme Sonrası Otomatik Focus")},
        {"OKUTMA_MIKTARI_GOSTER", QStringLiteral("Fiş işlemleri sayfasında okutma miktarını göster")},
        {"OTO_SYNC", Static::getLangData("oto_sync")},
        {"KAMPANYA_OTO_KALDIR", Static::getLangData("uyg_kampanyalari_oto_kaldir")},
        {"SON_SATIS_FIYATI_GETIR", Static::getLangData(QStringLiteral("Son Satış Fiyatını Uygula"))},
        {"SALE_MODAL", Static::getLangData("satis_onay_penceresi")},
    };
}

int AyarGenelPage::kaydiriciKonumu(double saniye)
{
    // NaN or infinity would pass through the arithmetic below into a cast to int that has no
    // defined result.
    if (!std::isfinite(saniye))
        return 0;
    // Rounds to the nearest step, then clamps: 50 seconds gives 1.5, so position 2 (60 seconds); 5
    // gives -1, so 0; 1000 gives 49, so 14. Clamping comes before the cast so that a huge value
    // cannot overflow int.
    const double adim = std::round((saniye - enAzSaniye) / adimSaniye);
    return int(std::clamp(adim, 0.0, double(adimSayisi)));
}

// Reads the map, not the slider, so a stored value between two steps is shown as it is: 50 stays
// 50 although the handle stands at the place for 60.
QString AyarGenelPage::aralikMetni() { return sayiMetni(cihazAyari("SYNC_TIMER")); }

bool AyarGenelPage::listeAdediYaz(const QString &metin)
{
    // Whole numbers above 0 only: 0 would empty every list and a negative limit lifts
    // the limit in SQLite.
    bool ok = false;
    // The whole text must be a number: " 25 " gives 25, while "2.5" and "25a" fail. The upper
    // bound below keeps the stored value within int.
    const qint64 n = metin.trimmed().toLongLong(&ok);
    if (metin.isEmpty() || !ok || n <= 0 || n > std::numeric_limits<int>::max())
        return false;
    Static::ayarlarJson()["LIST_AMOUNT"] = n;
    return true;
}

void AyarGenelPage::yenidenCiz() { m_liste->ciz(); }

void AyarGenelPage::kur(AyarListesi &l)
{
    Json &ayarlar = Static::ayarlarJson();
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);

    l.ekle(AyarListesi::baslik(QStringLiteral("settings"), Static::getLangData("genel_ayarlar")));
    for (const auto &[anahtar, etiket] : anahtarlar())
        l.ekle(AyarListesi::anahtar(ayarlar, anahtar, etiket));

    // The list size.
    {
        QwInputField::Secenekler s;
        s.value = sayiMetni(cihazAyari("LIST_AMOUNT"));
        s.labeltext = Static::getLangData("listeleme_adedi");
        s.keyboardType = QwKlavyeTuru::Sayi;
        // The result is dropped on purpose of the flow: rejected text changes nothing in the map,
        // which keeps the last accepted number, and the next kur() shows that number again.
        s.onChange = [](const QString &metin) { listeAdediYaz(metin); };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QStringLiteral("LIST_AMOUNT"));
        auto *kap = new QWidget;
        auto *v = new QVBoxLayout(kap);
        v->setContentsMargins(16, 8, 16, 8);
        v->addWidget(alan);
        l.ekle(kap);
    }

    // The synchronisation interval.
    {
        auto *kap = new QWidget;
        auto *v = new QVBoxLayout(kap);
        v->setContentsMargins(16, 8, 16, 8);
        auto *ust = new QHBoxLayout;
        auto *baslik = new QLabel(Static::getLangData("senk_zaman_araligi"));
        baslik->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
        ust->addWidget(baslik, 1);
        auto *deger = new QLabel(aralikMetni());
        deger->setObjectName(QStringLiteral("senkZamanDegeri"));
        ust->addWidget(deger);
        v->addLayout(ust);
        auto *kaydirici = new QSlider(Qt::Horizontal);
        kaydirici->setObjectName(QStringLiteral("SYNC_TIMER"));
        // The slider counts steps, not seconds: position 0 is 20 seconds and position 14 is 20 +
        // 20 * 14 = 300.
        kaydirici->setRange(0, adimSayisi);
        kaydirici->setSingleStep(1);
        kaydirici->setPageStep(1);
        kaydirici->setTickPosition(QSlider::TicksBelow);
        kaydirici->setTickInterval(1);
        const Json &zaman = cihazAyari("SYNC_TIMER");
        // A missing or non-numeric interval puts the handle at the lowest step without writing
        // anything.
        const double saniye = zaman.is_number() ? Ortak::inputFormatMoney(zaman) : double(enAzSaniye);
        // Set before the signal is connected. The other way round, merely drawing the tab would
        // round a stored 50 to 60 in the map.
        kaydirici->setValue(kaydiriciKonumu(saniye));
        // The label is the context object, so the connection ends with it. The value is written
        // first because aralikMetni() reads it back from the map, and written as a real so that
        // position 2 reads "60.0".
        QObject::connect(kaydirici, &QSlider::valueChanged, deger, [deger](int konum) {
            Static::ayarlarJson()["SYNC_TIMER"] = double(enAzSaniye + adimSaniye * konum);
            deger->setText(aralikMetni());
        });
        v->addWidget(kaydirici);
        l.ekle(kap);
    }

    // The system settings from the server, for every user.
    {
        auto *yenile = ikonDugmesi(QStringLiteral("sistemAyarlariYenile"), QStringLiteral("sync"), ana);
        yenile->setToolTip(QString::fromUtf8("Sistem ayarlarını sunucudan al"));
        connect(yenile, &QToolButton::clicked, this, [this] {
            // Calling an empty std::function would throw.
            if (m_sistemAyarlariSync)
                m_sistemAyarlariSync();
        });
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(8, 8, 16, 8);
        h->addWidget(yenile);
        auto *m = new QLabel(Static::getLangData("sistem_ayarlari"));
        m->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
        h->addWidget(m, 1);
        l.ekle(w);
    }

    // The backup.
    {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("dbYedekle"));
        b->setText(Static::getLangData("db_yedekle"));
        b->setIcon(QwEkranIkonu::ikon(QStringLiteral("description"), ana, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        b->setStyleSheet(QStringLiteral("QToolButton{font-size:15px;color:#212121;text-align:left;padding:8px;}"));
        // A QCoro task starts at once and runs on after its Task object is gone, so letting `g` go
        // at the end of the click does not stop the backup.
        connect(b, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = veritabaniYedekle(); });
        l.ekle(b);
    }
}

QFileDialog *AyarGenelPage::kayitYeriPenceresi() const
{
    // The dialog is a child of the top-level window, not of this page, so the search starts there.
    return window() ? window()->findChild<QFileDialog *>(QStringLiteral("yedekKayitYeri")) : nullptr;
}

QCoro::Task<QString> AyarGenelPage::kayitYeriSor()
{
    QPointer<AyarGenelPage> ben(this);
    const QString klasor = Platform::get<StandardDirectories>().documents();
    auto *d = new QFileDialog(window(), Static::getLangData("db_yedekle"), klasor);
    d->setObjectName(QStringLiteral("yedekKayitYeri"));
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    d->setNameFilter(QStringLiteral("SQLite (*.db)"));
    // A name typed without an extension gets one: "yedek" becomes "yedek.db".
    d->setDefaultSuffix(QStringLiteral("db"));
    d->selectFile(QDir(klasor).filePath(QStringLiteral("Lumar_V5.db")));
    // The dialog belongs to the window and can be destroyed during the wait, independently of the
    // page, hence a guard for each.
    QPointer<QFileDialog> pencere(d);
    // open() returns at once, unlike exec(), so no nested event loop runs; the coroutine waits for
    // finished() instead.
    d->open();
    const int sonuc = co_await qCoro(d, &QDialog::finished);
    QString secilen;
    if (pencere) {
        // A cancelled dialog leaves the path empty, which veritabaniYedekle() takes as the end of
        // the backup.
        if (sonuc == QDialog::Accepted && !pencere->selectedFiles().isEmpty())
            secilen = pencere->selectedFiles().constFirst();
        // Deleted later, not at once, because the coroutine is resumed by the dialog's own signal.
        pencere->deleteLater();
    }
    co_return ben ? secilen : QString();
}

QCoro::Task<void> AyarGenelPage::veritabaniYedekle()
{
    // The page can be destroyed during each wait below, so `ben` is checked before members are
    // used again.
    QPointer<AyarGenelPage> ben(this);
    const bool evet = co_await m_dialogs->showAlert(
        this, Static::getLangData("bilgi"), QStringLiteral("DB Sunucunuz üzerine yedeklenecektir. Onaylıyor musunuz?"), true);
    if (!ben || !evet)
        co_return;
    const QString hedef = co_await kayitYeriSor();
    if (!ben || hedef.isEmpty())
        co_return;
    auto yukleniyor = m_dialogs->showLoading(this);
    const DbStatus s = co_await QevVeritabaniYedegi::yedekle(hedef);
    // Closed before the page is checked, so that the loading display goes away even when the page
    // is already gone.
    if (yukleniyor)
        yukleniyor->kapat();
    // A true status means the copy was written, and the method then ends without a message.
    // error() is read only on the failure path.
    if (!ben || s)
        co_return;
    const QString metin = Static::getLangData("db_yedek_yazilamadi") + QStringLiteral("\n") + s.error();
    co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), metin, false);
}
