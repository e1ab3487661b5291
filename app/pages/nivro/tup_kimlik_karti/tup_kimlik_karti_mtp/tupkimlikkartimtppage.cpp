/*
 * Shows the cylinders tied to bundles as a grouped table, and lets the user release a cylinder,
 * open its detail, add one to a bundle, or start a bundle on a separate page. Each action is a
 * coroutine that opens a modal, waits for the choice, saves one card through the back end and then
 * reloads the list, or on the creation page closes the modal. Membership is nothing but the card's
 * PARENT_ID, so releasing and adding are both ordinary saves of a card with that field changed.
 * Before a cylinder is added, its gas records are compared with those of the bundle side. Pages
 * may be destroyed while a coroutine waits, so each checks a guarded pointer to itself before
 * touching members again.
 */
#include "tupkimlikkartimtppage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtable.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kMtpTuruncu(0xFF, 0x57, 0x22);

// The card picker in a modal (no preloaded cards): the chosen card, none without a choice.
QCoro::Task<std::optional<Json>> mtpKartSec(QObject *ust)
{
    const auto dialogs = QevDialogService::olustur();
    const Json a{{"secici", 1}, {"hazirKartlar", Json::array()}, {"listeTuru", "tupListesi"}};
    auto sec = QwSayfaModali::ac(*dialogs, ust, QStringLiteral("TupKimlikKartlariPage"), a);
    const Json k = co_await std::move(sec);
    // A picker closed without a choice yields something other than an object, which callers
    // receive as no value and treat as a silent cancel.
    if (!k.is_object())
        co_return std::nullopt;
    co_return k;
}

// Both texts come in by reference and callers pass temporaries to a task they do not await, so
// they may be read only before the first co_await. After that suspension the caller's strings are
// gone.
QCoro::Task<void> mtpBilgi(const QString &baslik, const QString &metin)
{
    const auto dialogs = QevDialogService::olustur();
    auto n = dialogs->snackBar(baslik, metin, 1000);
    co_await std::move(n);
}

// A save that got no answer (no connection, time-out, malformed reply): the generic
// failure alert; a refusal shows nothing.
QCoro::Task<void> mtpBasarisiz(int kod)
{
    // Callers come here with any code other than 1, unfiltered; the choice of which failures
    // deserve an alert is made only at this point.
    if (kod != 99)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto uyar = dialogs->islemdeHataOlustu();
    co_await std::move(uyar);
}

} // namespace

// True when, for each gas row of the bundle, the candidate has a row with the same GAZ_STOK_ID and
// a row with the same GAZ_BIRIM_DETAY_ID. The two are looked for separately: a bundle row (5, 1)
// is met by candidate rows (5, 2) and (7, 1). The test runs one way, so extra gases of the
// candidate do not matter. A bundle without rows passes, while a candidate without rows fails
// against any bundle row.
bool TupMtp::gazUyumlu(const std::vector<Json> &demet, const std::vector<Json> &aday)
{
    for (const Json &a : demet) {
        bool gaz = false, birim = false;
        for (const Json &b : aday) {
            // The compared values are optionals, so a field that cannot be read on either side
            // counts as equal, and one readable on one side only counts as different.
            gaz = gaz || QevAlan::tamSayiMetinDahil(b, "GAZ_STOK_ID") == QevAlan::tamSayiMetinDahil(a, "GAZ_STOK_ID");
            birim = birim || QevAlan::tamSayiMetinDahil(b, "GAZ_BIRIM_DETAY_ID") == QevAlan::tamSayiMetinDahil(a, "GAZ_BIRIM_DETAY_ID");
        }
        if (!gaz || !birim)
            return false;
    }
    return true;
}

// Reads the gas rows of both stocks and hands them to gazUyumlu; the order of the arguments
// matters because that test is one way. If either read gives no result the answer is false, so
// callers show the same mismatch notice as for different gases.
bool TupMtp::gazKontrol(const BllTupGazKullanim &bll, qint64 demetStokId, qint64 adayStokId)
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"TUP_STOK_ID", demetStokId}};
    RepositoryGetAllArgs b;
    b.entity = Json{{"TUP_STOK_ID", adayStokId}};
    const auto ra = bll.getAll(a);
    const auto rb = bll.getAll(b);
    if (!ra || !rb)
        return false;
    return gazUyumlu(*ra, *rb);
}

// Builds the table's rows from the server's list, leaving the list itself unchanged.
// TUP_STOK_ADI_MTP is the key the table groups by, so adding the serial keeps apart rows that
// share only the name: name "A" with serial "12" becomes "A  (12)". Anything that is not an array
// gives no rows, and elements that are not objects are dropped.
std::vector<Json> TupMtp::gruplanmis(const Json &liste)
{
    std::vector<Json> r;
    if (!liste.is_array())
        return r;
    for (const Json &k : liste) {
        if (!k.is_object())
            continue;
        Json s = k;
        s["TUP_STOK_ADI_MTP"] = toStd(QevAlan::duzMetin(k, "TUP_STOK_ADI_MTP") + QStringLiteral("  (") + QevAlan::duzMetin(k, "SERI_NO") +
                                      QLatin1Char(')'));
        r.push_back(std::move(s));
    }
    return r;
}

// ---- The list ---------------------------------------------------------------------------

TupKimlikKartiMtpPage::TupKimlikKartiMtpPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TupKimlikKartiMtpPage"));
    // The back end needs its HTTP client before the first load, which is queued at the end of this
    // constructor.
    m_back.http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, QStringLiteral("Tüp Mtp Liste"));
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("mtpOlusturDugmesi"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                                   QString::fromUtf8("Tüp Demeti Oluştur"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(mtpGrupOnTap()); });
    QwUI::basligaDugmeler(ust, {ekle});
    v->addWidget(ust);

    QwTable::Secenekler s;
    s.titles = {QString::fromUtf8("Tüp Stok Adı"), QStringLiteral("Seri No"), QString::fromUtf8("Son Durum Müşteri"),
                QString::fromUtf8("Hareket Durum Adı")};
    s.keys = {QStringLiteral("TUP_STOK_ADI"), QStringLiteral("!SERI_NO"), QStringLiteral("SON_DURUM_MUSTERI"),
              QStringLiteral("HAREKET_DURUM_ADI")};
    s.rows = std::make_shared<std::vector<Json>>();
    s.defaultGroupKeys = {QStringLiteral("TUP_STOK_ADI_MTP")};
    // Puts an add button on each group. The row given for the group is copied into the click
    // handler, so the button does not depend on the table's row list staying as it is.
    s.trailingItems.emplace_back(QStringLiteral("TUP_STOK_ADI_MTP"), [this](const Json &ilk) -> QWidget * {
        auto *b = new QPushButton(QStringLiteral("Yeni Tüp Ekle"));
        b->setObjectName(QStringLiteral("yeniTupEkle"));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("font-weight:600;"));
        connect(b, &QPushButton::clicked, this, [this, ilk] { QevGorev::baslat(mtpYeniTupEkle(ilk)); });
        return b;
    });
    s.columnWidths = {{0, 150}, {1, 120}, {2, 120}, {3, 120}};
    s.onRowTap = [this](const Json &r) { QevGorev::baslat(mtpClick(r)); };
    m_tablo = new QwTable(s);
    m_tablo->setObjectName(QStringLiteral("mtpTablosu"));
    v->addWidget(m_tablo, 1);
    // The first load waits for the event loop, so it starts after construction is over; with the
    // page as context, it is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(mtpListesiGetir()); });
}

TupKimlikKartiMtpPage::~TupKimlikKartiMtpPage() = default;

// Fetches the list and replaces the rows. It is run on opening and again after each change, so the
// table always shows what the server returned rather than a local edit. The listelendi signal is
// sent on success and on failure alike.
QCoro::Task<void> TupKimlikKartiMtpPage::mtpListesiGetir()
{
    QPointer<TupKimlikKartiMtpPage> self(this);
    auto getir = m_back.mtpListesiGetir(QString());
    const std::optional<Json> liste = co_await std::move(getir);
    if (!self)
        co_return;
    if (!liste) {
        // What was shown stays.
        Q_EMIT listelendi();
        // The signal has already gone out, so whoever waits for it is not held up until the user
        // closes this alert.
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    m_satirlar = TupMtp::gruplanmis(*liste);
    // The table gets its own copy of the rows, separate from the one the page keeps in m_satirlar.
    m_tablo->setRows(std::make_shared<std::vector<Json>>(m_satirlar));
    Q_EMIT listelendi();
}

// ---- The action dialog ----------------------------------------------------------------------

MtpIslemPenceresi::MtpIslemPenceresi(const QString &stokAdi, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MtpIslemPenceresi"));
    setMinimumWidth(360);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 8);
    v->setSpacing(0);
    auto *baslik = new QwDokunmaAlani([this] { sec(QStringLiteral("btnDetay")); });
    baslik->setObjectName(QStringLiteral("baslikSatiri"));
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(16, 12, 16, 12);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), kMtpTuruncu).pixmap(28, 28));
    bh->addWidget(ikon);
    auto *yazi = new QVBoxLayout;
    yazi->addWidget(QwUI::etiket(QStringLiteral("stokAdi"), stokAdi, QStringLiteral("font-weight:600;")));
    yazi->addWidget(QwUI::etiket(QStringLiteral("soru"), Static::getLangData(QStringLiteral("hangi_islemi_yapmak_istersiniz")),
                                 QStringLiteral("color:#757575;")));
    bh->addLayout(yazi, 1);
    auto *incele = new QPushButton(Static::getLangData(QStringLiteral("incele")));
    incele->setObjectName(QStringLiteral("inceleDugmesi"));
    incele->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 14px;color:%1;}")
                              .arg(kMtpTuruncu.name()));
    connect(incele, &QPushButton::clicked, this, [this] { sec(QStringLiteral("detay")); });
    bh->addWidget(incele);
    v->addWidget(baslik);
    v->addWidget(QwUI::ayrac());
    v->addWidget(simpleDialogOptions(QwEkranIkonu::ikon(QStringLiteral("info"), QColor(0x4C, 0xAF, 0x50)), QStringLiteral("Detay"),
                                     QStringLiteral("detay")));
    v->addWidget(QwUI::ayrac());
    v->addWidget(simpleDialogOptions(QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), QColor(0xF4, 0x43, 0x36)),
                                     QString::fromUtf8("Manifold Bağ Çöz"), QStringLiteral("sil")));
    v->addWidget(QwUI::ayrac());
}

// Builds one tappable option line. The action text serves twice: as the dialog's result and as the
// end of the object name, so "sil" gives "secenek_sil". The widget is made without a parent and
// gets one when the caller adds it to the layout.
QWidget *MtpIslemPenceresi::simpleDialogOptions(const QIcon &ikon, const QString &metin, const QString &eylem)
{
    auto *s = new QwDokunmaAlani([this, eylem] { sec(eylem); });
    s->setObjectName(QStringLiteral("secenek_") + eylem);
    auto *h = new QHBoxLayout(s);
    h->setContentsMargins(16, 10, 16, 10);
    auto *i = new QLabel;
    i->setPixmap(ikon.pixmap(24, 24));
    h->addWidget(i);
    h->addWidget(QwUI::etiket(QStringLiteral("secenekMetni"), metin), 1);
    return s;
}

// Closes the dialog with the action as a JSON string, which tupClick turns back into text. The
// strings must match those compared in mtpClick, which acts on "sil" and "detay" and does nothing
// for other text.
void MtpIslemPenceresi::sec(const QString &eylem) { qwSayfayiKapat(this, Json(toStd(eylem))); }

QCoro::Task<QString> TupKimlikKartiMtpPage::tupClick(Json satir)
{
    const auto dialogs = QevDialogService::olustur();
    auto *pencere = new MtpIslemPenceresi(QevAlan::duzMetin(QevAlan::deger(satir, "TUP_STOK_ADI")));
    auto sec = dialogs->showPageInModal(this, pencere);
    const Json secim = co_await std::move(sec);
    // A dialog closed without an action gives no string; the empty text returned then matches no
    // branch in mtpClick.
    co_return secim.is_string() ? toQString(secim.get<std::string>()) : QString();
}

// Asks for the action on a tapped row and carries it out. Release needs a second confirmation,
// then saves the card and reloads the list; detail only opens the other page and does not reload.
// The row is taken by value so that it lives in the coroutine across the waits.
QCoro::Task<void> TupKimlikKartiMtpPage::mtpClick(Json satir)
{
    QPointer<TupKimlikKartiMtpPage> self(this);
    Json kopya = satir;
    auto sor = tupClick(kopya);
    const QString secim = co_await std::move(sor);
    if (!self)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    if (secim == QLatin1String("sil")) {
        auto onay = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), QString::fromUtf8("Tüp manifoldan çıkarılacaktır, Onaylıyor musunuz?"),
                                       true);
        const bool evet = co_await std::move(onay);
        if (!self || !evet)
            co_return;
        // This field holds the group label made by gruplanmis, not the server's own value, so it
        // must not be sent back with the card.
        kopya.erase("TUP_STOK_ADI_MTP");
        kopya["PARENT_ID"] = "";
        auto kaydet = m_back.tupKimlikKartiEkleGuncelle(kopya);
        const IslemSonucu s = co_await std::move(kaydet);
        if (!self)
            co_return;
        // Only code 1 counts as saved. With any other code the list is not reloaded and the row
        // stays where it was.
        if (TupKimlikKartiBack::sonucKodu(s) != 1) {
            QevGorev::baslat(mtpBasarisiz(TupKimlikKartiBack::sonucKodu(s)));
            co_return;
        }
        // The notice is started without being awaited, so the reload below does not wait for it to
        // disappear.
        QevGorev::baslat(mtpBilgi(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı")));
        auto yenile = mtpListesiGetir();
        co_await std::move(yenile);
    } else if (secim == QLatin1String("detay")) {
        auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiDetayPage"), Json{{"tkk", kopya}, {"tab", 0}});
        co_await std::move(git);
    }
}

// Opens the creation page and reloads once it closes. The page's result is ignored, so the reload
// also happens when the user backed out.
QCoro::Task<void> TupKimlikKartiMtpPage::mtpGrupOnTap()
{
    QPointer<TupKimlikKartiMtpPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("TupKimlikKartiMtpOlusturPage"), Json::object());
    co_await std::move(ac);
    if (!self)
        co_return;
    auto yenile = mtpListesiGetir();
    co_await std::move(yenile);
}

// Adds a picked cylinder to the group whose button was pressed: pick, compare gases, set the
// parent, save, reload. A cancelled pick or a failed gas comparison ends it before anything is
// saved.
QCoro::Task<void> TupKimlikKartiMtpPage::mtpYeniTupEkle(Json grupSatiri)
{
    QPointer<TupKimlikKartiMtpPage> self(this);
    auto sec = mtpKartSec(this);
    const std::optional<Json> secilen = co_await std::move(sec);
    if (!self || !secilen)
        co_return;
    Json kart = *secilen;
    // A stock id that is missing or unreadable is passed on as -1 rather than stopping here.
    if (!TupMtp::gazKontrol(m_gaz, QevAlan::tamSayiMetinDahil(grupSatiri, "TUP_STOK_ID").value_or(-1),
                            QevAlan::tamSayiMetinDahil(kart, "TUP_STOK_ID").value_or(-1))) {
        QevGorev::baslat(mtpBilgi(QString::fromUtf8("Uyarı"), QString::fromUtf8("Eşleşmeyen gaz kayıtları!")));
        co_return;
    }
    // The group's row is itself a member, so its PARENT_ID, not its ID, is the bundle the new
    // cylinder must point to. The creation page differs: there the bundle card is at hand and its
    // own ID is used.
    kart["PARENT_ID"] = QevAlan::deger(grupSatiri, "PARENT_ID");
    auto kaydet = m_back.tupKimlikKartiEkleGuncelle(kart);
    const IslemSonucu s = co_await std::move(kaydet);
    if (!self)
        co_return;
    if (TupKimlikKartiBack::sonucKodu(s) != 1) {
        QevGorev::baslat(mtpBasarisiz(TupKimlikKartiBack::sonucKodu(s)));
        co_return;
    }
    QevGorev::baslat(mtpBilgi(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı")));
    auto yenile = mtpListesiGetir();
    co_await std::move(yenile);
}

// ---- Bundle creation --------------------------------------------------------------------

TupKimlikKartiMtpOlusturPage::TupKimlikKartiMtpOlusturPage(QWidget *parent)
    : QWidget(parent), m_demet(Json{{"ID", -1}, {"PARENT_ID", -1}, {"TUP_STOK_ADI", "Tüp demeti seçiniz"}})
{
    // Until a bundle is picked, m_demet is a placeholder with ID -1. Its name fills the label, and
    // its ID keeps mtpYeniTupEkle from going on.
    setObjectName(QStringLiteral("TupKimlikKartiMtpOlusturPage"));
    m_back.http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Demeti Oluştur")));
    auto *ilk = new QwDokunmaAlani;
    ilk->setObjectName(QStringLiteral("demetSatiri"));
    ilk->setStyleSheet(QStringLiteral("#demetSatiri{background:#F5F5F5;border-bottom:1px solid #E0E0E0;}"));
    auto *iv = new QVBoxLayout(ilk);
    m_demetAdi = QwUI::etiket(QStringLiteral("demetAdi"), QevAlan::duzMetin(m_demet, "TUP_STOK_ADI"));
    iv->addWidget(m_demetAdi);
    iv->addWidget(QwUI::etiket(QStringLiteral("demetAlt"), QString::fromUtf8("Tüp Demeti"),
                               QStringLiteral("color:%1;").arg(kMtpTuruncu.name())));
    ilk->setOnTap([this] { QevGorev::baslat(mtpSecModal()); });
    v->addWidget(ilk);
    auto *ikinci = new QFrame;
    ikinci->setObjectName(QStringLiteral("bagliSatiri"));
    ikinci->setStyleSheet(QStringLiteral("#bagliSatiri{background:#E0E0E0;}"));
    auto *ih = new QHBoxLayout(ikinci);
    ih->addWidget(QwUI::etiket(QStringLiteral("bagliTupler"), QString::fromUtf8("Bağlı Tüpler"),
                               QStringLiteral("color:%1;font-weight:600;").arg(kMtpTuruncu.name())),
                  1);
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("bagliEkle"), QwEkranIkonu::ikon(QStringLiteral("add"), kMtpTuruncu),
                                   QString::fromUtf8("Tüp ekle"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(mtpYeniTupEkle()); });
    ih->addWidget(ekle);
    v->addWidget(ikinci);
    v->addStretch(1);
}

TupKimlikKartiMtpOlusturPage::~TupKimlikKartiMtpOlusturPage() = default;

// Replaces the whole bundle card with the picked one, since later steps read both its ID and its
// TUP_STOK_ID. A cancelled pick leaves the earlier bundle in place. Nothing is saved here.
QCoro::Task<void> TupKimlikKartiMtpOlusturPage::mtpSecModal()
{
    QPointer<TupKimlikKartiMtpOlusturPage> self(this);
    auto sec = mtpKartSec(this);
    const std::optional<Json> k = co_await std::move(sec);
    if (!self || !k)
        co_return;
    m_demet = *k;
    const QString ad = QevAlan::duzMetin(m_demet, "TUP_STOK_ADI");
    m_demetAdi->setText(ad.isEmpty() ? QStringLiteral("Seçiniz.") : ad);
}

// Attaches one picked cylinder to the chosen bundle and closes the page after a successful save,
// so each opening of the page attaches at most one by this path. After a gas mismatch or a failed
// save the page stays open with the bundle still chosen, and the user can try again.
QCoro::Task<void> TupKimlikKartiMtpOlusturPage::mtpYeniTupEkle()
{
    QPointer<TupKimlikKartiMtpOlusturPage> self(this);
    const qint64 demetId = QevAlan::tamSayiMetinDahil(m_demet, "ID").value_or(-1);
    // Without a real bundle the button does nothing and shows no message; an unreadable ID becomes
    // -1 and ends here just as the placeholder does.
    if (demetId <= 0)
        co_return;
    auto sec = mtpKartSec(this);
    const std::optional<Json> secilen = co_await std::move(sec);
    if (!self || !secilen)
        co_return;
    Json kart = *secilen;
    if (!TupMtp::gazKontrol(m_gaz, QevAlan::tamSayiMetinDahil(m_demet, "TUP_STOK_ID").value_or(-1),
                            QevAlan::tamSayiMetinDahil(kart, "TUP_STOK_ID").value_or(-1))) {
        QevGorev::baslat(mtpBilgi(QString::fromUtf8("Uyarı"), QString::fromUtf8("Eşleşmeyen gaz kayıtları!")));
        co_return;
    }
    kart["PARENT_ID"] = demetId;
    auto kaydet = m_back.tupKimlikKartiEkleGuncelle(kart);
    const IslemSonucu s = co_await std::move(kaydet);
    if (!self)
        co_return;
    if (TupKimlikKartiBack::sonucKodu(s) != 1) {
        QevGorev::baslat(mtpBasarisiz(TupKimlikKartiBack::sonucKodu(s)));
        co_return;
    }
    QevGorev::baslat(mtpBilgi(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı")));
    // The close is put off to the next turn of the event loop, so the page is not taken down while
    // this coroutine is still running in it. The route is looked up only then, and a page that is
    // not shown in a modal simply stays.
    QTimer::singleShot(0, this, [self] {
        if (self)
            if (QwModalRoute *r = QwModalRoute::of(self))
                r->kapat(Json());
    });
}
