/*
 * Puts the confirmation form together in the constructor, which also starts both slip number
 * requests and fills the cash boxes and codes without waiting for a reply. The edit fields and the
 * chosen box are the state of the form, and the answer map is read from them only on confirmation.
 * Confirming may first ask about a box left unchosen, then advances both number series and closes
 * the page. After each await the page checks that it still exists, because the modal can be closed
 * while a request or question is open.
 */
#include "islemonaypage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "ui/qwmodalroute.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *alan(const char *ad, int uzunluk)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(ad));
    // Qt cuts longer text to this length when code sets it too, so a fetched number or code is
    // shortened just as a typed one is.
    e->setMaxLength(uzunluk);
    return e;
}

QToolButton *dugme(const char *ad, const QString &metin)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(ad));
    b->setText(metin);
    b->setAutoRaise(true);
    return b;
}

// Read from the storage at each call. With nobody stored it is an empty object, so callers can
// look up fields without testing for a user first.
Json kullanici()
{
    return QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
}

} // namespace

IslemOnayPage::IslemOnayPage(int accepteInv, const QString &tutarMetni, int odemeTuru, QWidget *parent)
    : QWidget(parent), m_accepteInv(accepteInv), m_odemeTuru(odemeTuru)
{
    setObjectName(QStringLiteral("IslemOnayPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *baslik = new QLabel(Static::getLangData("uyari"));
    baslik->setObjectName(QStringLiteral("baslik"));
    QFont bf = baslik->font();
    bf.setBold(true);
    baslik->setFont(bf);
    duzen->addWidget(baslik);
    auto *tutar = new QLabel(QStringLiteral("⚠  ") + tutarMetni + Static::getLangData("tutarindaki_islemi_sonlandirmak"));
    tutar->setObjectName(QStringLiteral("tutar"));
    tutar->setWordWrap(true);
    duzen->addWidget(tutar);

    auto *izgara = new QGridLayout;
    int satir = 0;
    // The row counter is captured by reference, so the order of the calls is the order of the rows
    // on the form.
    auto ekle = [&](const QString &etiket, QLineEdit *e, QWidget *yan) {
        izgara->addWidget(new QLabel(etiket), satir, 0);
        izgara->addWidget(e, satir, 1);
        if (yan)
            izgara->addWidget(yan, satir, 2);
        ++satir;
    };
    m_fisNo = alan("fisNo", fisNoUzunlugu);
    auto *fisAra = dugme("fisNoGetir", QStringLiteral("…"));
    ekle(Static::getLangData("fis_numarasi"), m_fisNo, fisAra);
    m_tahsilatFisNo = alan("tahsilatFisNo", fisNoUzunlugu);
    auto *tahsilatAra = dugme("tahsilatFisNoGetir", QStringLiteral("…"));
    ekle(Static::getLangData("tahsilat") + QStringLiteral(" ") + Static::getLangData("fis_numarasi"), m_tahsilatFisNo,
         tahsilatAra);
    m_belgeNo = alan("belgeNo", belgeNoUzunlugu);
    ekle(Static::getLangData("belge_numarasi"), m_belgeNo, dugme("tarayici", QStringLiteral("▥")));
    m_ozelKod = alan("ozelKod", kodUzunlugu);
    auto *ozelSec = dugme("ozelKodSec", QStringLiteral("…"));
    ekle(Static::getLangData("ozel_kod"), m_ozelKod, ozelSec);
    m_yetkiKodu = alan("yetkiKodu", kodUzunlugu);
    auto *yetkiSec = dugme("yetkiKoduSec", QStringLiteral("…"));
    ekle(Static::getLangData("yetki_kodu"), m_yetkiKodu, yetkiSec);
    // Until this call the grid has no widget behind it; adding it to the page's layout makes the
    // page the parent, and so the owner, of its labels, fields and buttons.
    duzen->addLayout(izgara);

    auto *kasaAlani = new QScrollArea;
    kasaAlani->setObjectName(QStringLiteral("kasalar"));
    kasaAlani->setWidgetResizable(true);
    kasaAlani->setFrameShape(QFrame::NoFrame);
    // The height is fixed, so many boxes scroll sideways instead of stretching the page.
    kasaAlani->setFixedHeight(56);
    auto *kasaIcerik = new QWidget;
    m_kasaSatiri = new QHBoxLayout(kasaIcerik);
    m_kasaSatiri->setContentsMargins(0, 0, 0, 0);
    kasaAlani->setWidget(kasaIcerik);
    duzen->addWidget(kasaAlani);

    auto *butonlar = new QHBoxLayout;
    m_evet = new QPushButton(QStringLiteral("✓ ") + Static::getLangData("evet"));
    m_evet->setObjectName(QStringLiteral("evet"));
    m_evet->setStyleSheet(QStringLiteral("QPushButton{background:#2e7d32;color:white;padding:8px;}"));
    m_hayir = new QPushButton(QStringLiteral("✕ ") + Static::getLangData("hayir"));
    m_hayir->setObjectName(QStringLiteral("hayir"));
    m_hayir->setStyleSheet(QStringLiteral("QPushButton{background:#c62828;color:white;padding:8px;}"));
    butonlar->addWidget(m_evet);
    butonlar->addWidget(m_hayir);
    duzen->addLayout(butonlar);
    duzen->addStretch(1);
    setMinimumWidth(520);

    connect(fisAra, &QToolButton::clicked, this, [this] { QevGorev::baslat(fisNumarasiGetir()); });
    connect(tahsilatAra, &QToolButton::clicked, this, [this] { QevGorev::baslat(tahsilatFisNumarasiGetir()); });
    connect(ozelSec, &QToolButton::clicked, this, [this] { QevGorev::baslat(kodSec(1)); });
    connect(yetkiSec, &QToolButton::clicked, this, [this] { QevGorev::baslat(kodSec(2)); });
    connect(m_evet, &QPushButton::clicked, this, [this] { QevGorev::baslat(islemOnayMetod()); });
    // A null value stands for refusal, and the number series stay where they are.
    connect(m_hayir, &QPushButton::clicked, this, [this] { kapat(Json()); });

    // These calls come last because they write into the fields and the box row created above.
    QevGorev::baslat(fisNumarasiGetir());
    QevGorev::baslat(tahsilatFisNumarasiGetir());
    personelYetkiIslem();
    kodBilgileriGetir();
}

IslemOnayPage::~IslemOnayPage() = default;

// The fetched number replaces whatever the field holds, typed text included, so the button beside
// it can ask again.
QCoro::Task<void> IslemOnayPage::fisNumarasiGetir()
{
    QPointer<IslemOnayPage> self(this);
    auto sor = m_belgeNumarasi.belgeNumarasiGetir(2, 7, m_accepteInv);
    const QString no = co_await std::move(sor);
    if (self)
        m_fisNo->setText(no);
}

// Works like fisNumarasiGetir, but the second key follows the payment kind. islemOnayMetod must
// advance the same pair that is asked for here.
QCoro::Task<void> IslemOnayPage::tahsilatFisNumarasiGetir()
{
    QPointer<IslemOnayPage> self(this);
    auto sor = m_belgeNumarasi.belgeNumarasiGetir(4, tahsilatTuru(), m_accepteInv);
    const QString no = co_await std::move(sor);
    if (self)
        m_tahsilatFisNo->setText(no);
}

// Filters the stored permission list, then adds the user's own box unless it is there already.
// Permitted boxes 3 and 5 with CS_REF 7 give 3, 5, 7; with CS_REF 5 they stay 3, 5.
Json IslemOnayPage::kasaListesi(int odemeTuru)
{
    Json liste = Json::array();
    if (odemeTuru != 1)
        return liste;
    const Json belgeYetki = Yetki::kayitliBolum("BELGE_YETKI");
    const Json &kayitli = QevAlan::deger(belgeYetki, "YETKILI_KASA_LISTESI");
    if (kayitli.is_array())
        for (const Json &k : kayitli)
            // A box whose reference is no whole number cannot be stored with a collection.
            if (k.is_object() && QevAlan::tamSayiMetinDahil(k, "LOGICALREF"))
                liste.push_back(k);
    const std::optional<qint64> kendi = QevAlan::tamSayiMetinDahil(kullanici(), "CS_REF");
    bool var = false;
    for (const Json &k : liste)
        var = var || QevAlan::tamSayiMetinDahil(k, "LOGICALREF") == kendi;
    // Without a CS_REF no listed box can equal it, as each kept one has a reference, so an entry
    // with a null reference is added. A cash list is therefore never empty.
    if (!var)
        liste.push_back(Json{{"LOGICALREF", kendi ? Json(*kendi) : Json()}, {"NAME", "Varsayılan"}});
    return liste;
}

void IslemOnayPage::personelYetkiIslem()
{
    m_kasalar = kasaListesi(m_odemeTuru);
    kasalariCiz();
}

// Only prefills the fields: a code picked or typed afterwards stands, since sonuc reads the fields
// and not the user.
void IslemOnayPage::kodBilgileriGetir()
{
    const Json k = kullanici();
    m_ozelKod->setText(QevAlan::duzMetin(k, "SPECODE"));
    m_yetkiKodu->setText(QevAlan::duzMetin(k, "CYPHCODE"));
}

// The choice lives in m_seciliKasa and the buttons mirror it; drawing the row again is what
// unchecks the box chosen before.
void IslemOnayPage::kasaSec(qint64 ref)
{
    m_seciliKasa = ref;
    kasalariCiz();
}

QWidget *IslemOnayPage::kasaButonu(int i) const
{
    // The test for a negative index comes before the cast, which would otherwise turn it into a
    // huge one.
    return i >= 0 && size_t(i) < m_kasaButonlari.size() ? m_kasaButonlari[size_t(i)] : nullptr;
}

void IslemOnayPage::kasalariCiz()
{
    // A click on one of these buttons may be what led here through kasaSec. Deleting it at once
    // would destroy the sender while its signal is still running.
    for (QPushButton *b : m_kasaButonlari)
        b->deleteLater();
    m_kasaButonlari.clear();
    for (const Json &k : m_kasalar) {
        const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(k, "LOGICALREF");
        auto *b = new QPushButton(QevAlan::duzMetin(k, "NAME"));
        b->setObjectName(QStringLiteral("kasa"));
        b->setCheckable(true);
        // Two empty optionals compare equal, so without the test of ref a box without reference
        // would look chosen while nothing is.
        b->setChecked(ref && m_seciliKasa == ref);
        connect(b, &QPushButton::clicked, this, [this, ref] {
            if (ref)
                kasaSec(*ref);
        });
        m_kasaSatiri->addWidget(b);
        m_kasaButonlari.push_back(b);
    }
}

// KASA_ID is the chosen box, else the user's CS_REF, else null. A card sale offers no boxes, so
// there it comes from CS_REF unless kasaSec was called.
Json IslemOnayPage::sonuc() const
{
    Json kasa = m_seciliKasa ? Json(*m_seciliKasa) : Json();
    if (!m_seciliKasa) {
        const std::optional<qint64> kendi = QevAlan::tamSayiMetinDahil(kullanici(), "CS_REF");
        kasa = kendi ? Json(*kendi) : Json();
    }
    return Json{{"BELGE_NO", toStd(m_belgeNo->text())},       {"FIS_NO", toStd(m_fisNo->text())},
                {"FIS_NO_TAHSILAT", toStd(m_tahsilatFisNo->text())}, {"KASA_ID", kasa},
                {"OZEL_KOD", toStd(m_ozelKod->text())},       {"YETKI_KOD", toStd(m_yetkiKodu->text())}};
}

QCoro::Task<void> IslemOnayPage::islemOnayMetod()
{
    QPointer<IslemOnayPage> self(this);
    // Asks only when there is a real choice: boxes 3 and 7 with none chosen bring the question, a
    // single box or a card sale goes straight on. Answering no leaves the page open and unchanged.
    if (m_kasalar.size() > 1 && !m_seciliKasa) {
        const QString baslik = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral(
            "Kasa seçimi yapmadınız. Tanımlı kasa otomatik olarak seçilecektir. Devam etmek istiyor musunuz?");
        const bool devam = co_await m_dialogs->showAlert(this, baslik, metin, true);
        if (!self || !devam)
            co_return;
    }
    const Json s = sonuc();
    // Reached on confirmation only, so a refused sale uses up no number in either series.
    m_belgeNumarasi.setLocalBelgeNumarasiIT(2, 7);
    m_belgeNumarasi.setLocalBelgeNumarasiIT(4, tahsilatTuru());
    kapat(s);
}

// Kind 1 fills the special code and any other kind the authority code; leaving the picker without
// a code keeps the field as it was.
QCoro::Task<void> IslemOnayPage::kodSec(int kodTuru)
{
    QPointer<IslemOnayPage> self(this);
    auto sec = BelgeKodTanimlariPage::sec(this, BelgeKodFiltresi::tahsilat(kodTuru));
    const std::optional<QString> kod = co_await std::move(sec);
    if (!self || !kod)
        co_return;
    (kodTuru == 1 ? m_ozelKod : m_yetkiKodu)->setText(*kod);
}

void IslemOnayPage::kapat(const Json &sonuc)
{
    // The page may stand outside a modal, in which case the signal alone carries the answer.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(sonuc);
    Q_EMIT kapandi(sonuc);
}
