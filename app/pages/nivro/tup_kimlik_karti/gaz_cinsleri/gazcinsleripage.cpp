/*
 * Lists the gas items of the local database and edits the dangerous-goods fields of one of them. A
 * search groups the rows into m_girdiler and redraws the list; a tap passes the entry's index on,
 * which closes the page with that entry or opens the second page with its first unit row. The
 * second page starts with empty fields, loads the gas's values from the server once the event loop
 * runs, and collects edits in m_adr, which is what a save posts.
 */
#include "gazcinsleripage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const Json &ilkDetay(const Json &girdi)
{
    // The shared empty object lets callers read fields of an entry that has no detail rows without
    // a check of their own.
    static const Json bos = Json::object();
    const Json &d = QevAlan::deger(girdi, "DETAYLAR");
    return d.is_array() && !d.empty() ? d.front() : bos;
}

QString miktar(const Json &satir, const char *alan)
{
    // Where formatMoney gives no text the label is left blank.
    return Ortak::formatMoney(QevAlan::deger(satir, alan)).value_or(QString());
}

} // namespace

// ---- The list -----------------------------------------------------------------------------

QWidget *GazCinsleriPage::argumanlardan(const Json &a)
{
    // Without a readable `deger` the page opens in mode 0, the list.
    return new GazCinsleriPage(int(QevAlan::tamSayiMetinDahil(a, "deger").value_or(0)));
}

Json GazCinsleriPage::filtre()
{
    return Json{{"MIKTAR", 0},     {"OPERATOR", 0},   {"KATEGORI", "Tümü"}, {"OZEL_KOD", "GAZ"},
                {"OZEL_KOD2", ""}, {"OZEL_KOD3", ""}, {"OZEL_KOD4", ""},    {"OZEL_KOD5", ""}};
}

GazCinsleriPage::GazCinsleriPage(int mod, QWidget *parent) : QWidget(parent), m_mod(mod), m_filtre(filtre())
{
    setObjectName(QStringLiteral("GazCinsleriPage"));
    setMinimumWidth(420);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Gaz Cinsleri")));
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.bottomMargin = 0;
    s.onSubmit = [this](const QString &t) { stokAra(t); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);
    v->addWidget(TupKartYardimci::kaydirilanListe(m_liste), 1);
    // The first search runs here, not from a timer, so it has to follow kaydirilanListe, which
    // sets the m_liste that ciz draws into.
    stokAra();
}

GazCinsleriPage::~GazCinsleriPage() = default;

void GazCinsleriPage::stokAra(const QString &aranan)
{
    StokAraEkKosul kosul;
    // Each clause begins with AND because it extends a condition stokAra already has, and each ?
    // needs its value pushed in the same order. The default filter gives " AND MAINUNIT = 1  AND
    // SPECODE = ? " with "GAZ" as the one value.
    kosul.metin = " AND MAINUNIT = 1 ";
    const QString ozelKod = QevAlan::duzMetin(QevAlan::deger(m_filtre, "OZEL_KOD"));
    if (!ozelKod.isEmpty()) {
        // The code goes in as a bound value, never into the statement's text.
        kosul.metin += " AND SPECODE = ? ";
        kosul.degerler.push_back(toStd(ozelKod));
    }
    const DbResult<Rows> rows = BllViewStokKarti().stokAra(aranan, kosul, 1);
    // A failed query ends as an empty list, without an alert.
    m_girdiler = rows ? BllViewStokKarti::groupItems(*rows) : Json::array();
    ciz();
}

void GazCinsleriPage::ciz()
{
    TupKartYardimci::satirlariSil(m_liste);
    for (int i = 0; i < int(m_girdiler.size()); ++i) {
        const Json &g = m_girdiler[size_t(i)];
        const Json &d = ilkDetay(g);
        // The handler holds an index, not the entry. That stays right because m_girdiler changes
        // only in stokAra, which redraws the rows at once.
        auto *satir = new QwDokunmaAlani([this, i] { QevGorev::baslat(sec(i)); });
        satir->setObjectName(QStringLiteral("gaz_%1").arg(i));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(16, 8, 16, 8);
        auto *yazi = new QVBoxLayout;
        yazi->addWidget(QwUI::etiket(QStringLiteral("gazAdi"), QevAlan::duzMetin(QevAlan::deger(g, "NAME"))));
        yazi->addWidget(QwUI::etiket(QStringLiteral("cikis"), miktar(d, "CIKIS"), QStringLiteral("color:#757575;")));
        h->addLayout(yazi, 1);
        h->addWidget(QwUI::etiket(QStringLiteral("kalan"), miktar(d, "KALAN")));
        TupKartYardimci::satirEkle(m_liste, satir);
    }
}

QCoro::Task<void> GazCinsleriPage::sec(int sira)
{
    if (sira < 0 || sira >= int(m_girdiler.size()))
        co_return;
    // Copied out, so the rest does not depend on m_girdiler, which the next search replaces.
    const Json girdi = m_girdiler[size_t(sira)];
    if (m_mod == 1) {
        qwSayfayiKapat(this, girdi);
        co_return;
    }
    const auto dialogs = QevDialogService::olustur();
    auto ac = QwSayfaModali::ac(*dialogs, this, QStringLiteral("AdrYonetimPage"), Json{{"stok", ilkDetay(girdi)}});
    co_await std::move(ac);
}

// ---- The ADR data ---------------------------------------------------------------------------

const std::vector<AdrYonetimPage::Alan> &AdrYonetimPage::alanlar()
{
    // The second text is at once the key in m_adr, the input's object name and the name alan()
    // looks up, so changing it here changes all three.
    static const std::vector<Alan> a = {
        {"Un Numarası", "UN_NUMARASI"},
        {"Sınıfı", "SINIFI"},
        {"Etiketler", "ETIKETLER"},
        {"Paketleme Grubu", "PAKETLEME_GRUBU"},
        {"Tünel Kısıtalama Kodu", "TUNEL_KISITLAMA_KODU"},
        {"Sınıflandırma Kodu", "SINIFLANDIRMA_KODU"},
        {"Sanbak Gaz Numarası", "SANBAK_GAZ_ID"},
    };
    return a;
}

QWidget *AdrYonetimPage::argumanlardan(const Json &a) { return new AdrYonetimPage(QevAlan::deger(a, "stok")); }

// Anything but an object becomes an empty one; with no LOGICALREF to read, load and save then send
// -1 as the item.
AdrYonetimPage::AdrYonetimPage(Json stok, QWidget *parent) : QWidget(parent), m_stok(stok.is_object() ? std::move(stok) : Json::object())
{
    setObjectName(QStringLiteral("AdrYonetimPage"));
    setMinimumWidth(420);
    m_back.http = std::make_shared<QevHttp>();
    // Until a load replaces m_adr it holds every key with empty text, so a field the user never
    // touched is still in what a save sends.
    for (const Alan &a : alanlar())
        m_adr[a.anahtar] = "";
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, QStringLiteral("ADR (") + QevAlan::duzMetin(QevAlan::deger(m_stok, "NAME")) + QLatin1Char(')'));
    auto *kaydetDugmesi = QwUI::ikonDugmesi(QStringLiteral("kaydetDugmesi"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                            QStringLiteral("Kaydet"));
    connect(kaydetDugmesi, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    QwUI::basligaDugmeler(ust, {kaydetDugmesi});
    v->addWidget(ust);
    auto *icerik = new QWidget;
    m_alanlar = new QVBoxLayout(icerik);
    m_alanlar->setContentsMargins(16, 12, 16, 12);
    m_alanlar->setSpacing(10);
    v->addWidget(icerik, 1);
    ciz();
    // Started from the event loop, so the creator can connect to yuklendi first; with the page as
    // context the call is dropped if the page is destroyed before it.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(gazAdrBilgileriGetir()); });
}

AdrYonetimPage::~AdrYonetimPage() = default;

void AdrYonetimPage::ciz()
{
    // Deletes the inputs of the previous drawing, which m_girdiler tracks; the list must be
    // cleared with them, or alan() would return dead pointers.
    for (auto &[ad, f] : m_girdiler)
        delete f;
    m_girdiler.clear();
    for (const Alan &a : alanlar()) {
        QwInputField::Secenekler s;
        s.labeltext = QString::fromUtf8(a.etiket);
        s.value = QevAlan::duzMetin(QevAlan::deger(m_adr, a.anahtar));
        // Points at a string literal, so the handler may keep it for as long as the input lives.
        const char *anahtar = a.anahtar;
        // Each reported change goes straight into m_adr, so kaydet never reads the inputs.
        s.onChange = [this, anahtar](const QString &t) { m_adr[anahtar] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(a.anahtar));
        m_alanlar->addWidget(f);
        m_girdiler.emplace_back(a.anahtar, f);
    }
    m_alanlar->addStretch(1);
}

QwInputField *AdrYonetimPage::alan(const char *anahtar) const
{
    // Null for an unknown key. A pointer found here is good only until the next ciz, which deletes
    // the inputs.
    for (const auto &[ad, f] : m_girdiler)
        if (ad == anahtar)
            return f;
    return nullptr;
}

QCoro::Task<void> AdrYonetimPage::gazAdrBilgileriGetir()
{
    // The page can be closed while the reply is awaited, so no member may be touched after the
    // wait until this pointer has been checked.
    QPointer<AdrYonetimPage> self(this);
    auto getir = m_back.tupGazAdrBilgileriGetir(QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1));
    const std::optional<Json> adr = co_await std::move(getir);
    if (!self)
        co_return;
    if (!adr) {
        // The fields stay empty.
        Q_EMIT yuklendi();
        // yuklendi has gone out before this wait, so its listeners are not held up until the user
        // closes the alert. Nothing of the page is used afterwards, so self needs no second check.
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    m_adr = *adr;
    // takeAt gives up the layout item, not its widget: this removes the old stretch, which would
    // otherwise pile up with each drawing, while the inputs themselves are deleted in ciz.
    while (m_alanlar->count() > 0) {
        QLayoutItem *o = m_alanlar->takeAt(0);
        delete o;
    }
    ciz();
    Q_EMIT yuklendi();
}

QCoro::Task<void> AdrYonetimPage::kaydet()
{
    // A second tap while a save is under way does nothing. The flag is set before the first wait
    // and cleared when the reply is in, also after a failure, so the user can try again.
    if (m_kaydediliyor)
        co_return;
    QPointer<AdrYonetimPage> self(this);
    m_kaydediliyor = true;
    auto gonder = m_back.tupGazAdrBilgiEkleGuncelle(m_adr, QevAlan::tamSayiMetinDahil(m_stok, "LOGICALREF").value_or(-1));
    const int kod = co_await std::move(gonder);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    // Only code 1 is success; any other leaves the page open with its edits.
    if (kod != 1) {
        TupKartYardimci::bildir(QString::fromUtf8("Uyarı"), QString::fromUtf8("Bir Hata Oluştu"), 1000);
        co_return;
    }
    TupKartYardimci::bildir(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem Başarılı"), 1000);
    QPointer<QWidget> p(this);
    // Closes from the event loop, so that this coroutine is not still running inside the page when
    // it goes away.
    QTimer::singleShot(0, this, [p] {
        if (p)
            qwSayfayiKapat(p);
    });
}
