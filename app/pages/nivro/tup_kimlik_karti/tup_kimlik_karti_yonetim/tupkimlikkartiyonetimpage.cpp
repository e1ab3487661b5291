/*
 * Edits one cylinder card, blank or handed in, and saves it to the server. m_kart is the card
 * itself: text and date edits go straight into it, while the chosen stock, owner and maker are
 * held as separate records, and only their references are copied into it by kaydet. ciz clears
 * both tabs and builds all fields anew from these members, so a change made outside a text field
 * has to be followed by ciz to become visible. Which fields appear depends on whether the card was
 * new when the page opened and on the stored field rights.
 */
#include "tupkimlikkartiyonetimpage.h"

#include "business/bllcarikart.h"
#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using namespace TupKartYardimci;

// The first local row with the reference, or none.
Json ilkSatir(const BaseRepository &repo, const Json &deger)
{
    // A failed read and a read without rows both give a null value, so callers test the result
    // with is_object.
    RepositoryGetAllArgs a;
    a.entity = Json{{"LOGICALREF", deger}};
    auto r = repo.getAll(a);
    return r && !r->empty() ? r->front() : Json();
}

// A card's date field as a day; today when it holds none.
QDate kartGunu(const Json &kart, const char *alan)
{
    // The app's own date format is tried first, then ISO text such as 2024-05-01T00:00:00.000.
    // Today's date is only returned for display; the card's field is not changed here.
    const QString m = toQString(QevAlan::metin(kart, alan).value_or(std::string()));
    QDateTime t = QevLocalStorage::tarihOku(m);
    if (!t.isValid())
        t = QDateTime::fromString(m, Qt::ISODateWithMs);
    return t.isValid() ? t.date() : QDate::currentDate();
}
} // namespace

// Anything other than an object under "tkk" makes the constructor start a blank card.
QWidget *TupKimlikKartiYonetimPage::argumanlardan(const Json &a) { return new TupKimlikKartiYonetimPage(QevAlan::deger(a, "tkk")); }

Json TupKimlikKartiYonetimPage::yeniKart(const QDateTime &simdi)
{
    Json k = Json::object();
    // A non-positive ID is what marks a card as new for yeni(); the -1 references below likewise
    // stand for nothing chosen yet.
    k["ID"] = -1;
    k["HAREKET_DURUM_ID"] = 1;
    k["TUP_STOK_ID"] = -1;
    k["TUP_SAHIBI_ID"] = -1;
    k["URETICI_FIRMA_ID"] = -1;
    const std::string su = toStd(TupKimlikKartiBack::tarihMetni(simdi));
    k["URETIM_TARIHI"] = su;
    k["SON_TEST_TARIHI"] = su;
    k["GELECEK_TEST_TARIHI"] = toStd(TupKimlikKartiBack::tarihMetni(simdi.addSecs(onYil)));
    // The text fields start as empty strings rather than being absent, so a new card is sent with
    // all of these keys.
    for (const char *a : {"SERI_NO", "EK_BARKOD", "SERI_NO_ENT", "SERI_NO_SANBAK", "SERI_NO_URETICI", "URETICI",
                          "ISLETME_BASINCI", "TEST_BASINCI", "STANDART_NO", "PI_KONTROL", "TUP_ET_KALINLIGI",
                          "TUP_SU_HACMI", "TUP_AGIRLIK", "SON_TEST_YAPAN_KURULUS", "VANA_BAGLANTI"})
        k[a] = "";
    return k;
}

QDateTime TupKimlikKartiYonetimPage::gelecekTestTarihi(const QDate &sonTest)
{
    // Counts the days from the first of the month instead of building the date directly, which
    // would be invalid for 29 February in a common year. A test on 29.02.2024 gives 01.02.2034
    // plus 28 days, which is 01.03.2034.
    const QDate ilk(sonTest.year() + 10, sonTest.month(), 1);
    return QDateTime(ilk.addDays(sonTest.day() - 1), QTime(0, 0));
}

QStringList TupKimlikKartiYonetimPage::alanYetkileri()
{
    const Json bolum = Yetki::kayitliBolum("NIVRO");
    // The rights are stored as JSON text inside a string field. With exceptions turned off, broken
    // or empty text gives a discarded value, which is no array, so the list stays empty and an
    // existing card shows only the fields that need no right.
    const Json liste = Json::parse(QevAlan::metin(bolum, "TKK_ALAN_YETKI_LIST").value_or(std::string()), nullptr, false);
    QStringList l;
    if (liste.is_array())
        for (const Json &a : liste)
            if (a.is_string())
                l << toQString(a.get<std::string>());
    return l;
}

TupKimlikKartiYonetimPage::TupKimlikKartiYonetimPage(Json tkk, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TupKimlikKartiBack>()), m_stok(bosStok()), m_sahip(bosCari()),
      m_uretici(bosCari())
{
    setObjectName(QStringLiteral("TupKimlikKartiYonetimPage"));
    m_back->http = std::make_shared<QevHttp>();
    // Read before tkk is moved into m_kart, as the moved-from value can no longer tell.
    const bool mevcut = tkk.is_object();
    m_kart = mevcut ? std::move(tkk) : yeniKart(QDateTime::currentDateTime());
    // Fixed for the life of the page. After the first save the card has a real ID and yeni() turns
    // false, but the fields open to a new card must not vanish from the screen.
    m_yeniAcildi = yeni();

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Kimlik Kartı Yönetim"));
    auto *toplu = QwUI::ikonDugmesi(QStringLiteral("topluButonu"),
                                    QwEkranIkonu::ikon(QStringLiteral("production_quantity_limits"), Qt::white),
                                    QStringLiteral("Toplu Tüp Kayıt"));
    connect(toplu, &QToolButton::clicked, this, [this] { QevGorev::baslat(topluTupKimlikKartiOlustur()); });
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 QStringLiteral("Kaydet"));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(toplu);
        h->addWidget(m_kaydet);
    }
    v->addWidget(baslik);
    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    m_genel = new QWidget;
    m_genel->setObjectName(QStringLiteral("genelBilgiler"));
    // The layout installs itself on its tab. ciz casts layout() of both tabs to QVBoxLayout
    // without a test, so they must have this type and exist before the first ciz.
    new QVBoxLayout(m_genel);
    m_diger = new QWidget;
    m_diger->setObjectName(QStringLiteral("digerBilgiler"));
    new QVBoxLayout(m_diger);
    m_sekmeler->addTab(m_genel, QStringLiteral("Genel Bilgiler"));
    m_sekmeler->addTab(m_diger, QString::fromUtf8("Diğer Bilgiler"));
    v->addWidget(m_sekmeler, 1);

    if (mevcut) {
        // The extra barcode stays as the card has it: hidden without the right, it is
        // still the card's, and the save sends the whole card.
        m_alanYetkileri = alanYetkileri();
        seciminiOku();
    }
    // Runs after the rights and the three records are read, because both decide what is drawn.
    ciz();
}

// Defined in this file, where the type held by m_back is complete for unique_ptr to delete.
TupKimlikKartiYonetimPage::~TupKimlikKartiYonetimPage() = default;

void TupKimlikKartiYonetimPage::seciminiOku()
{
    // The local row when there is one; else the card's own reference under the name the
    // card carries (its number when none), so a save sends back what the card has.
    auto secim = [this](const BaseRepository &repo, const char *idAlani, const char *adAlani, const char *gosterilen,
                        Json &hedef) {
        const Json &ref = QevAlan::deger(m_kart, idAlani);
        if (const Json r = ilkSatir(repo, ref); r.is_object()) {
            hedef = r;
            return;
        }
        // A reference of zero or less leaves the blank record set by the constructor. For owner 57
        // with no local row and no name on the card, the result is LOGICALREF 57 shown as "57",
        // and kontrol accepts it.
        const qint64 id = QevAlan::tamSayiMetinDahil(ref).value_or(-1);
        if (id <= 0)
            return;
        QString ad = alanMetni(m_kart, adAlani).trimmed();
        if (ad.isEmpty())
            ad = QString::number(id);
        hedef = Json{{"LOGICALREF", id}, {gosterilen, toStd(ad)}};
    };
    secim(BllViewStokKarti(), "TUP_STOK_ID", "TUP_STOK_ADI", "NAME", m_stok);
    secim(BllCariKart(), "TUP_SAHIBI_ID", "TUP_SAHIBI", "DEFINITION_", m_sahip);
    secim(BllCariKart(), "URETICI_FIRMA_ID", "URETICI_FIRMA_UNVAN", "DEFINITION_", m_uretici);
}

// A missing or unreadable ID counts as -1, so such a card is new, as is one with ID 0.
bool TupKimlikKartiYonetimPage::yeni() const { return QevAlan::tamSayiMetinDahil(m_kart, "ID").value_or(-1) <= 0; }

bool TupKimlikKartiYonetimPage::alanKontrol(const QString &alan) const
{
    return m_yeniAcildi || m_alanYetkileri.contains(alan);
}

void TupKimlikKartiYonetimPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The rows of three come and go as the width passes the mark.
    if ((width() > genislikSiniri) != m_genis)
        ciz();
}

void TupKimlikKartiYonetimPage::metinDegisti(const char *alan, const QString &t)
{
    // No ciz here: the field already shows the text, and a rebuild at each key press would replace
    // the widget being typed in.
    m_kart[alan] = toStd(t);
    Q_EMIT kartDegisti(m_kart);
}

void TupKimlikKartiYonetimPage::tarihSecildi(const char *alan, const QDate &gun)
{
    m_kart[alan] = toStd(TupKimlikKartiBack::tarihMetni(QDateTime(gun, QTime(0, 0))));
    // Picking the last test date overwrites the next test date, even one chosen by hand. Picking
    // the next test date changes only itself, so it has to be set after the last test date.
    if (qstrcmp(alan, "SON_TEST_TARIHI") == 0)
        m_kart["GELECEK_TEST_TARIHI"] = toStd(TupKimlikKartiBack::tarihMetni(gelecekTestTarihi(gun)));
    Q_EMIT kartDegisti(m_kart);
    // Needed because the other date field may have received a new value too.
    ciz();
}

QStringList TupKimlikKartiYonetimPage::gosterilenAlanlar(int sekme) const
{
    QStringList l;
    const QWidget *w = sekme == 0 ? m_genel : m_diger;
    // Reads the labels really on the tab, so it reflects the rights and the last ciz. The title
    // inside a date picker has another object name and isn't counted.
    for (const QLabel *e : w->findChildren<QLabel *>(QStringLiteral("alanBasligi")))
        l << e->text();
    return l;
}

void TupKimlikKartiYonetimPage::ciz()
{
    // The field being typed in keeps the focus across the redraw.
    const QWidget *odak = QApplication::focusWidget();
    QString odakAlani;
    // The focus usually sits on an inner editor, so the search climbs the parents until it meets a
    // widget named alan_ plus the field. It has to happen before temizle removes the old widgets;
    // the name is what links the old field to its successor.
    for (const QWidget *w = odak; w && w != this; w = w->parentWidget())
        if (w->objectName().startsWith(QStringLiteral("alan_"))) {
            odakAlani = w->objectName();
            break;
        }
    temizle(m_genel);
    temizle(m_diger);
    QPointer<TupKimlikKartiYonetimPage> self(this);
    m_genis = width() > genislikSiniri;
    const bool genis = m_genis;
    QWidget *odakHedefi = nullptr;
    auto metinAlani = [&](const QString &baslik, const char *alan) -> QWidget * {
        auto *w = new QWidget;
        auto *c = new QVBoxLayout(w);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(QwUI::etiket(QStringLiteral("alanBasligi"), baslik, QStringLiteral("color:grey;")));
        QwInputField::Secenekler s;
        s.value = alanMetni(m_kart, alan);
        s.maxLength = 123;
        // The callback outlives this call, so it keeps its own copy of the field name and a
        // guarded pointer to the page.
        const std::string a = alan;
        s.onChange = [self, a](const QString &t) {
            if (self)
                self->metinDegisti(a.c_str(), t);
        };
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("alan_") + QLatin1String(alan));
        // Only text fields take the focus back; date fields bear the same name prefix but never
        // set odakHedefi.
        if (f->objectName() == odakAlani)
            odakHedefi = f;
        c->addWidget(f);
        return w;
    };
    auto tarihAlani = [&](const QString &baslik, const char *alan) -> QWidget * {
        auto *w = new QWidget;
        auto *c = new QVBoxLayout(w);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(QwUI::etiket(QStringLiteral("alanBasligi"), baslik, QStringLiteral("color:grey;")));
        QwDateTime::Secenekler s;
        s.date = kartGunu(m_kart, alan);
        s.title = QwUI::etiket(QStringLiteral("tarihBasligi"), baslik, QStringLiteral("font-weight:600;"));
        const std::string a = alan;
        s.onChange = [self, a](const QwTarihGirdisi &g) {
            // The picker's value can hold other kinds of input; those without a date and time are
            // ignored.
            if (self && std::holds_alternative<QDateTime>(g))
                self->tarihSecildi(a.c_str(), std::get<QDateTime>(g).date());
        };
        auto *d = new QwDateTime(s);
        d->setObjectName(QStringLiteral("alan_") + QLatin1String(alan));
        c->addWidget(d);
        return w;
    };
    auto secimAlani = [&](const QString &ad, const QString &baslik, const Json &kayit, const char *alan,
                          std::function<void()> sec) -> QWidget * {
        auto *w = new QWidget;
        auto *c = new QVBoxLayout(w);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(QwUI::etiket(QStringLiteral("alanBasligi"), baslik, QStringLiteral("color:grey;")));
        auto *b = new QPushButton(alanMetni(kayit, alan));
        b->setObjectName(ad);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align:left;font-weight:600;"));
        // The button's own container is the context, so the connection ends when ciz throws the
        // container away. The record is used only for the text; the picker updates the member and
        // calls ciz.
        connect(b, &QPushButton::clicked, w, [sec] { sec(); });
        c->addWidget(b);
        return w;
    };
    // Three to a row on a wide screen.
    auto satirlar = [genis](QVBoxLayout *v, const std::vector<QWidget *> &alanlar) {
        if (!genis) {
            for (QWidget *a : alanlar)
                v->addWidget(a);
            return;
        }
        auto *g = new QGridLayout;
        // Index 4 lands in row 1, column 1. Fields withheld for lack of a right are not in the
        // vector, so the others close up without a gap.
        for (int i = 0; i < int(alanlar.size()); ++i)
            g->addWidget(alanlar[size_t(i)], i / 3, i % 3);
        v->addLayout(g);
    };

    auto *g = static_cast<QVBoxLayout *>(m_genel->layout());
    if (alanKontrol(QStringLiteral("SERI_NO")))
        g->addWidget(metinAlani(QString::fromUtf8("Barkod Numarası"), "SERI_NO"));
    g->addWidget(metinAlani(QString::fromUtf8("Entegre Seri Numarası"), "SERI_NO_ENT"));
    if (alanKontrol(QStringLiteral("SERI_NO_URETICI")))
        g->addWidget(metinAlani(QString::fromUtf8("Üretici Seri No"), "SERI_NO_URETICI"));
    if (alanKontrol(QStringLiteral("TUP_CINSI")))
        g->addWidget(secimAlani(QStringLiteral("tupCinsi"), QString::fromUtf8("Tüp Cinsi"), m_stok, "NAME",
                                [self] { if (self) QevGorev::baslat(self->stokSec()); }));
    g->addWidget(secimAlani(QStringLiteral("ureticiFirma"), QString::fromUtf8("Üretici Firma"), m_uretici, "DEFINITION_",
                            [self] { if (self) QevGorev::baslat(self->cariSec(false)); }));
    // The owner can be chosen only on a page opened for a new card. For an existing card m_sahip
    // still comes from seciminiOku and kaydet sends it back unchanged.
    if (m_yeniAcildi)
        g->addWidget(secimAlani(QStringLiteral("tupSahibi"), QString::fromUtf8("Tüp Sahibi"), m_sahip, "DEFINITION_",
                                [self] { if (self) QevGorev::baslat(self->cariSec(true)); }));
    std::vector<QWidget *> tarihler;
    if (alanKontrol(QStringLiteral("URETIM_TARIHI")))
        tarihler.push_back(tarihAlani(QString::fromUtf8("Üretim Tarihi"), "URETIM_TARIHI"));
    if (alanKontrol(QStringLiteral("SON_TEST_TARIHI")))
        tarihler.push_back(tarihAlani(QStringLiteral("Son Test Tarihi"), "SON_TEST_TARIHI"));
    if (alanKontrol(QStringLiteral("GELECEK_TEST_TARIHI")))
        tarihler.push_back(tarihAlani(QStringLiteral("Gelecek Test Tarihi"), "GELECEK_TEST_TARIHI"));
    satirlar(g, tarihler);
    g->addStretch(1);

    auto *d = static_cast<QVBoxLayout *>(m_diger->layout());
    std::vector<QWidget *> diger;
    if (alanKontrol(QStringLiteral("EK_BARKOD")))
        diger.push_back(metinAlani(QStringLiteral("Ek Barkod"), "EK_BARKOD"));
    const std::vector<std::pair<const char *, const char *>> alanlar = {
        {"İşletme Basıncı", "ISLETME_BASINCI"}, {"Test Basıncı", "TEST_BASINCI"},       {"Standart No", "STANDART_NO"},
        {"Pi Kontrol", "PI_KONTROL"},           {"Et Kalınlığı", "TUP_ET_KALINLIGI"},   {"Su Hacmi", "TUP_SU_HACMI"},
        {"Tüp Ağırlık", "TUP_AGIRLIK"},         {"Son Test Kuruluş", "SON_TEST_YAPAN_KURULUS"},
        {"Vana Bağlantı", "VANA_BAGLANTI"}};
    // These nine need no right. With the extra barcode in front there are ten fields, so a wide
    // screen shows four rows with one field in the last; without it, three full rows.
    for (const auto &[baslik, alan] : alanlar)
        diger.push_back(metinAlani(QString::fromUtf8(baslik), alan));
    satirlar(d, diger);
    d->addStretch(1);
    if (odakHedefi) {
        // Typing goes into the QLineEdit inside the field, so that gets the focus when there is
        // one, and the field itself otherwise.
        auto *e = odakHedefi->findChild<QLineEdit *>();
        (e ? static_cast<QWidget *>(e) : odakHedefi)->setFocus();
    }
}

QCoro::Task<void> TupKimlikKartiYonetimPage::stokSec()
{
    QPointer<TupKimlikKartiYonetimPage> self(this);
    auto secim = TupKartYardimci::stokSec(this, true);
    const std::optional<Json> secilen = co_await std::move(secim);
    // The page can be closed while the picker waits, and an empty result means nothing was chosen;
    // in both cases the present stock stays.
    if (!self || !secilen)
        co_return;
    m_stok = *secilen;
    ciz();
}

QCoro::Task<void> TupKimlikKartiYonetimPage::cariSec(bool sahip)
{
    QPointer<TupKimlikKartiYonetimPage> self(this);
    auto secim = TupKartYardimci::cariSec(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self || !secilen)
        co_return;
    (sahip ? m_sahip : m_uretici) = *secilen;
    ciz();
}

// Only the stock and the owner are required; a card without a maker can be saved.
bool TupKimlikKartiYonetimPage::kontrol() const { return logicalRef(m_stok) > 0 && logicalRef(m_sahip) > 0; }

QCoro::Task<void> TupKimlikKartiYonetimPage::kaydet()
{
    if (m_kaydediliyor)
        co_return;
    QPointer<TupKimlikKartiYonetimPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    // Checked before m_kaydediliyor is set, so a refused press leaves nothing to undo.
    if (!kontrol()) {
        QevGorev::baslat(dialogs->snackBar(QString::fromUtf8("Uyarı"), QString::fromUtf8("Lütfen eksik alanları kontrol ediniz."), 1000));
        co_return;
    }
    m_kaydediliyor = true;
    // The pickers change only the held records, so their references enter the card here, before it
    // is announced and sent.
    m_kart["TUP_STOK_ID"] = logicalRef(m_stok);
    m_kart["TUP_SAHIBI_ID"] = logicalRef(m_sahip);
    m_kart["URETICI_FIRMA_ID"] = logicalRef(m_uretici);
    Q_EMIT kartDegisti(m_kart);
    auto istek = m_back->tupKimlikKartiEkleGuncelle(m_kart);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // Released as soon as the answer is in, so a failed save can be retried and the page isn't
    // locked while the print question is open.
    m_kaydediliyor = false;
    const int kod = TupKimlikKartiBack::sonucKodu(sonuc);
    if (kod == 1) {
        // The saved card's ID from now on, so a second save updates it.
        if (yeni())
            if (const auto id = QevAlan::tamSayiMetinDahil(sonuc.SonucJSON, "ID"); id && *id > 0) {
                m_kart["ID"] = *id;
                Q_EMIT kartDegisti(m_kart);
            }
        Q_EMIT kaydedildi(m_kart);
        kartlariIndir();
        auto soru = dialogs->showAlert(this, QString::fromUtf8("İşlem başarılı."), QString::fromUtf8("Barkod yazdırmak ister misiniz?"), true);
        const bool evet = co_await std::move(soru);
        if (!self || !evet)
            co_return;
        // The server's version of the card is preferred for printing; the page's own serves when
        // the answer holds no object.
        const Json a{{"kart", sonuc.SonucJSON.is_object() ? sonuc.SonucJSON : m_kart}};
        auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("BarkodYazdirPage"), a);
        co_await std::move(modal);
        co_return;
    }
    // After a failure m_kart keeps the edits, so the user can correct the number and save again.
    const QString mesaj = kod == 2 ? QString::fromUtf8("Seri Numarası Kullanımda") : QString::fromUtf8("Bir Hata Oluştu");
    QevGorev::baslat(dialogs->snackBar(QString::fromUtf8("Uyarı"), mesaj, 1000));
}

QCoro::Task<void> TupKimlikKartiYonetimPage::topluTupKimlikKartiOlustur()
{
    const auto dialogs = QevDialogService::olustur();
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TopluTupKimlikKartiOlusturPage"), Json::object());
    // Nothing of this page is used after the wait, so no check for its survival is needed.
    co_await std::move(git);
}
