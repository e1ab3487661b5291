/*
 * Shows a form for printing cylinder labels and talks to the label service over one shared web
 * socket channel. The constructor drops the old channel, asks for designs and printers, and
 * attaches the listener; the answer reaches mesajIsle, which stores the lists, picks the first
 * entries and lets ciz reveal the form. Printing sends the current choices over the same channel.
 * streamAc needs an open channel, so baglan has to run before it, directly or through
 * yaziciTasarimlariGetir.
 */
#include "barkodyazdirpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevwebsocket.h"
#include "classes/qevwskanal.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr auto kKanal = QevWebSocket::Kanal::TupBarkodu;

// A missing text gives an empty string, which the title and the design choice both rely on.
QString etiketMetni(const Json &m, const char *alan) { return toQString(QevAlan::metin(m, alan).value_or(std::string())); }
} // namespace

// Either argument may be missing or of the wrong kind; the constructor then keeps null in its
// place, and the other methods test for that with is_object and is_array.
QWidget *BarkodYazdirPage::argumanlardan(const Json &a)
{
    return new BarkodYazdirPage(QevAlan::deger(a, "kart"), QevAlan::deger(a, "kartlar"));
}

BarkodYazdirPage::BarkodYazdirPage(Json kart, Json kartlar, QWidget *parent)
    : QWidget(parent), m_kart(kart.is_object() ? std::move(kart) : Json()),
      m_kartlar(kartlar.is_array() ? std::move(kartlar) : Json())
{
    setObjectName(QStringLiteral("BarkodYazdirPage"));
    setMinimumWidth(360);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikSatiri"));
    bar->setStyleSheet(QStringLiteral("#baslikSatiri{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *bh = new QHBoxLayout(bar);
    m_baslikEtiketi = QwUI::etiket(QStringLiteral("baslik"), QString(), QStringLiteral("color:white;font-weight:600;"));
    bh->addWidget(m_baslikEtiketi, 1);
    m_yenile = QwUI::ikonDugmesi(QStringLiteral("yenileButonu"), QwEkranIkonu::ikon(QStringLiteral("sync"), Qt::white),
                                 QStringLiteral("Yenile"));
    // The request goes first because it may open a new channel, and streamAc can only attach to a
    // channel that exists.
    connect(m_yenile, &QToolButton::clicked, this, [this] {
        yaziciTasarimlariGetir();
        streamAc();
    });
    bh->addWidget(m_yenile);
    v->addWidget(bar);

    // This text and the form exclude each other; ciz decides which of the two is visible.
    m_bos = QwUI::etiket(QStringLiteral("bosMetin"), QStringLiteral("Barkod tasarımı bulunamadı"));
    m_bos->setAlignment(Qt::AlignCenter);
    v->addWidget(m_bos);

    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("form"));
    auto *f = new QVBoxLayout(m_form);
    QwDropdownButtonFormField::Secenekler ts;
    ts.dataItemValue = QStringLiteral("FullPath");
    ts.dataItemText = QStringLiteral("OriginalPath");
    ts.labelText = QString::fromUtf8("Tasarım");
    ts.prefixIcon = QwUI::ikonDugmesi(QStringLiteral("tasarimIkonu"),
                                      QwEkranIkonu::ikon(QStringLiteral("document_scanner"), QwTema::anaRenk()));
    // The list starts empty and is filled by ciz once the service has answered, which is why the
    // options are built a second time there.
    m_tasarimAlani = new QwDropdownButtonFormField(QString(), Json::array(), [this](const QString &t) { setTasarim(t); }, ts);
    m_tasarimAlani->setObjectName(QStringLiteral("tasarimAlani"));
    f->addWidget(m_tasarimAlani);
    // The field starts from the member's own default, so text and quantity agree before the user
    // types.
    m_miktarMetni = new QwTextController(QString::number(m_miktar), this);
    QwInputField::Secenekler ms;
    ms.controller = m_miktarMetni;
    ms.labeltext = QStringLiteral("Miktar");
    ms.keyboardType = QwKlavyeTuru::Sayi;
    ms.fieldIcon = QwUI::ikonDugmesi(QStringLiteral("miktarIkonu"),
                                     QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::anaRenk()));
    ms.onChange = [this](const QString &t) { miktarDegisti(t); };
    auto *miktar = new QwInputField(ms);
    miktar->setObjectName(QStringLiteral("miktarAlani"));
    f->addWidget(miktar);
    QwDropdownButtonFormField::Secenekler ys;
    // The printers arrive as a plain list of names, not as objects with a value and a text key
    // like the designs.
    ys.notObjectList = true;
    ys.labelText = QString::fromUtf8("Yazıcılar");
    ys.prefixIcon = QwUI::ikonDugmesi(QStringLiteral("yaziciIkonu"), QwEkranIkonu::ikon(QStringLiteral("print"), QwTema::anaRenk()));
    m_yaziciAlani = new QwDropdownButtonFormField(QString(), Json::array(), [this](const QString &t) { setYazici(t); }, ys);
    m_yaziciAlani->setObjectName(QStringLiteral("yaziciAlani"));
    f->addWidget(m_yaziciAlani);
    v->addWidget(m_form);
    v->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    m_yazdir = QwUI::ikonDugmesi(QStringLiteral("yazdirButonu"), QwEkranIkonu::ikon(QStringLiteral("print"), Qt::white, 28),
                                 QString::fromUtf8("Yazdır"));
    m_yazdir->setFixedSize(56, 56);
    m_yazdir->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    connect(m_yazdir, &QToolButton::clicked, this, [this] { barkodYazdir(); });
    alt->addWidget(m_yazdir);
    alt->setContentsMargins(16, 16, 16, 16);
    v->addLayout(alt);

    // An earlier connection is used by nobody any more.
    QevWebSocket::kanalBosalt(kKanal);
    // The order matters: the request opens the channel, streamAc listens to it, and ciz then hides
    // the form because no list has come yet.
    yaziciTasarimlariGetir();
    streamAc();
    baslikAyarla();
    ciz();
}

BarkodYazdirPage::~BarkodYazdirPage() = default;

// Opens the channel only when none is registered, so it can be called before each send without
// replacing a live connection.
void BarkodYazdirPage::baglan()
{
    if (!QevWebSocket::kanal(kKanal))
        QevWebSocket().wsConnectTupBarkodu();
}

void BarkodYazdirPage::yaziciTasarimlariGetir()
{
    baglan();
    // The channel is looked up again after connecting; if there still is none, nothing is sent and
    // the page stays as it is.
    if (QevWsKanal *k = QevWebSocket::kanal(kKanal))
        k->gonder(toQString(Json{{"ISLEM", 601}}.dump()));
}

void BarkodYazdirPage::streamAc()
{
    QevWsKanal *k = QevWebSocket::kanal(kKanal);
    // A channel already listened to is skipped, since a second connection would handle each frame
    // twice and show the print notice twice.
    if (!k || k == m_dinlenen)
        return;
    m_dinlenen = k;
    connect(k, &QevWsKanal::mesajGeldi, this, [this](const QString &t) { mesajIsle(t); });
    // The closing channel is compared with the registered one, so a late close of an old
    // connection does not drop the newer one that took its place. The weak pointer covers a
    // channel object that is already gone.
    QPointer<QevWsKanal> kanal(k);
    connect(k, &QevWsKanal::kapandi, this, [kanal] {
        if (kanal && QevWebSocket::kanal(kKanal) == kanal)
            QevWebSocket::kanalBosalt(kKanal);
    });
}

// A single card wins over a list. A card with stock name "Tank" and serial 12 gives "Tank - 12", a
// list with serials 12 and 13 gives "12,13", and with neither the title is empty.
void BarkodYazdirPage::baslikAyarla()
{
    if (m_kart.is_object()) {
        QString stok = etiketMetni(m_kart, "TUP_STOK_ADI");
        if (stok.isEmpty())
            stok = QStringLiteral("Yeni kayıt");
        m_baslik = stok + QStringLiteral(" - ") + QevAlan::duzMetin(QevAlan::deger(m_kart, "SERI_NO"));
    } else if (m_kartlar.is_array()) {
        QStringList seriler;
        for (const Json &k : m_kartlar)
            seriler << QevAlan::duzMetin(QevAlan::deger(k, "SERI_NO"));
        m_baslik = seriler.join(QLatin1Char(','));
    } else {
        m_baslik.clear();
    }
    m_baslikEtiketi->setText(m_baslik);
}

Json BarkodYazdirPage::yazdirmaMesaji() const
{
    Json m = Json::object();
    m["ISLEM"] = 600;
    // The ID may be stored as a number or as text; -1 stands for no single card or no readable ID.
    // The list of cards travels separately in TUP_LISTESI, empty when the page has none.
    m["ID"] = m_kart.is_object() ? QevAlan::tamSayiMetinDahil(m_kart, "ID").value_or(-1) : -1;
    m["TASARIM"] = toStd(m_tasarim);
    m["MIKTAR"] = m_miktar;
    m["YAZICI"] = toStd(m_yazici);
    m["TUP_LISTESI"] = m_kartlar.is_array() ? m_kartlar : Json::array();
    return m;
}

void BarkodYazdirPage::barkodYazdir()
{
    baglan();
    // A connection opened by the print is listened to as well, so its answer shows.
    streamAc();
    if (QevWsKanal *k = QevWebSocket::kanal(kKanal))
        k->gonder(toQString(yazdirmaMesaji().dump()));
}

void BarkodYazdirPage::mesajIsle(const QString &metinYazi)
{
    // Parsing runs without exceptions: broken text gives a discarded value, which is no object and
    // is dropped on the next check.
    const Json j = Json::parse(toStd(metinYazi), nullptr, false);
    if (!j.is_object())
        return;
    const qint64 islem = QevAlan::tamSayi(j, "ISLEM").value_or(0);
    if (islem == 601) {
        const Json *t = QevAlan::bul(j, "YAZICI_TASARIMLARI");
        const Json *y = QevAlan::bul(j, "YAZICI_LISTESI");
        // A missing or wrongly typed list becomes an empty array, so the emptiness tests here and
        // in ciz hold for it too.
        m_tasarimlar = t && t->is_array() ? *t : Json::array();
        m_yazicilar = y && y->is_array() ? *y : Json::array();
        // Each list answer selects the first design and printer again, so a refresh replaces the
        // user's choice. An empty list leaves the earlier choice untouched.
        if (!m_tasarimlar.empty())
            m_tasarim = etiketMetni(m_tasarimlar[0], "FullPath");
        if (!m_yazicilar.empty())
            m_yazici = QevAlan::duzMetin(m_yazicilar[0]);
        ciz();
    } else if (islem == 600) {
        const auto dialogs = QevDialogService::olustur();
        QevGorev::baslat(dialogs->snackBar(QStringLiteral("Bilgi"),
                                           QString::fromUtf8("Yazıcıya gönderildi. Çıktıyı kontrol ediniz."), 4000));
    }
    // Emitted for any frame that is a JSON object, also one whose ISLEM matches neither branch.
    Q_EMIT guncellendi();
}

void BarkodYazdirPage::miktarDegisti(const QString &t)
{
    bool ok = false;
    // Text that is no whole number keeps the last quantity: after "12", an emptied field or "2,5"
    // still prints 12.
    const int n = t.trimmed().toInt(&ok);
    if (ok)
        m_miktar = n;
}

// The field shows the choice already; only the choice is kept.
void BarkodYazdirPage::setTasarim(const QString &fullPath) { m_tasarim = fullPath; }

void BarkodYazdirPage::setYazici(const QString &ad) { m_yazici = ad; }

void BarkodYazdirPage::ciz()
{
    // The form needs a design, a printer and a registered channel together; if one is missing, the
    // empty text shows instead.
    const bool goster = !m_tasarimlar.empty() && !m_yazicilar.empty() && QevWebSocket::kanal(kKanal);
    m_form->setVisible(goster);
    m_bos->setVisible(!goster);
    if (!goster)
        return;
    QwDropdownButtonFormField::Secenekler ts;
    ts.dataItemValue = QStringLiteral("FullPath");
    ts.dataItemText = QStringLiteral("OriginalPath");
    ts.labelText = QString::fromUtf8("Tasarım");
    m_tasarimAlani->yenidenKur(m_tasarim, m_tasarimlar, [this](const QString &t) { setTasarim(t); }, ts);
    QwDropdownButtonFormField::Secenekler ys;
    ys.notObjectList = true;
    ys.labelText = QString::fromUtf8("Yazıcılar");
    m_yaziciAlani->yenidenKur(m_yazici, m_yazicilar, [this](const QString &t) { setYazici(t); }, ys);
}
