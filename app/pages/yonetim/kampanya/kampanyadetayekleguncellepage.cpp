/*
 * Edits one campaign line as a single JSON record, m_kayit, which the controls read from and write
 * back to. Typing updates the record without a redraw, while the select boxes, the item pick and
 * the template box change it and then have ciz rebuild the form. The constructor copies the given
 * row or takes yeniSatir, builds the frame and calls promosyonDetayGetir, which looks up the
 * promotion item's name and draws the form for the first time. Saving posts a copy of the record.
 * The coroutines test a QPointer to the page after waiting, as the page may be gone by then.
 */
#include "kampanyadetayekleguncellepage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "kampanyaback.h"
#include "kosulformulsecimi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// ITEMREF 0 means no promotion item, since promosyonMetni treats anything up to 0 that way.
// APPLYTYPE 0 and LINETYPE 1 are also the values kosulFormulGoster falls back to when a template
// lacks them, so the two places should stay in step.
Json KampanyaDetayEkleGuncellePage::yeniSatir(qint64 kampanyaRef)
{
    Json s = Json::object();
    s["LOGICALREF"] = -1;
    s["CONDITEMCODE"] = "*";
    s["CAMPCARDREF"] = kampanyaRef;
    s["APPLYTYPE"] = 0;
    s["CONDITION"] = "";
    s["FORMULA"] = "";
    s["LINETYPE"] = 1;
    s["ITEMREF"] = 0;
    return s;
}

// A missing row, or one that is not a JSON object, is replaced by yeniSatir, so m_kayit is an
// object from the start and can be assigned by key. m_http is declared before m_back in the class:
// the client exists when KampanyaBack takes its reference and is destroyed after it.
KampanyaDetayEkleGuncellePage::KampanyaDetayEkleGuncellePage(qint64 kampanyaRef, std::optional<Json> satir,
                                                             QWidget *parent)
    : QWidget(parent), m_kampanyaRef(kampanyaRef), m_http(std::make_unique<QevHttp>()),
      m_back(std::make_unique<KampanyaBack>(*m_http)), m_dialogs(QevDialogService::olustur()),
      m_stoklar(std::make_unique<BllViewStokKarti>()),
      m_kayit(satir && satir->is_object() ? *satir : yeniSatir(kampanyaRef))
{
    setObjectName(QStringLiteral("KampanyaDetayEkleGuncellePage"));
    setMinimumSize(420, 520);
    auto *dis = QwUI::beyazSayfa(this);
    QLabel *baslik = QwUI::baslikCubugu(Static::getLangData("kampanya_detay"));
    // The title bar is a QLabel, so the button is placed on it by a layout of its own; the stretch
    // pushes it to the right edge.
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 QStringLiteral("Kaydet"));
    cubuk->addWidget(m_kaydet);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kampanyaDetayEkleGuncelle()); });
    dis->addWidget(baslik);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_liste = new QVBoxLayout(govde);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
    // Comes last because it ends in ciz, which needs m_liste. No separate first draw is needed.
    promosyonDetayGetir();
}

KampanyaDetayEkleGuncellePage::~KampanyaDetayEkleGuncellePage() = default;

// The page is the connection's context object, so tik is no longer called once the page is
// destroyed.
QToolButton *KampanyaDetayEkleGuncellePage::dugme(const char *ad, const char *ikon, const QString &ipucu,
                                                  std::function<void()> tik)
{
    QToolButton *b = QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), QwTema::anaRenk()),
                                       ipucu);
    connect(b, &QToolButton::clicked, this, std::move(tik));
    return b;
}

// Builds a complete new form from m_kayit and puts it in place of the one in m_icerik. Typed text
// survives this because listTileTextField has already stored it in the record. The text fields do
// not call ciz themselves, since a redraw would replace the field being typed in.
void KampanyaDetayEkleGuncellePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(6);
    auto secim = [this, v](const char *anahtar, const char *liste, const QString &etiket) {
        const std::string k = anahtar;
        // A null choice leaves the key as it was. Any other choice is stored and the form redrawn,
        // so the new box starts from the record. The key is held as a std::string because the
        // callback runs long after secim has returned.
        auto yaz = [this, k](const Json &secilen) {
            if (secilen.is_null())
                return;
            m_kayit[k] = secilen;
            ciz();
        };
        auto *kutu = new QwSelectBox(etiket, Static::staticListe()[liste], QevAlan::deger(m_kayit, anahtar),
                                     QStringLiteral("ID"), QStringLiteral("NAME"), yaz);
        kutu->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(kutu);
    };
    secim("APPLYTYPE", "KAMPANYA_DETAY_TURLERI", Static::getLangData("kampanya_tipi"));
    v->addWidget(QwUI::ayrac());
    // Mode 2 writes the picked item's code into this field only; the promotion row further down
    // uses mode 1.
    v->addWidget(listTileTextField("CONDITEMCODE", Static::getLangData("malzeme_kodu_grupkodu_ozelkod4"),
                                   dugme("kodSecButonu", "shopping_basket", Static::getLangData("malzeme_kodu_grupkodu_ozelkod4"),
                                         [this] { QevGorev::baslat(urunSec(2)); })));
    // The condition and formula buttons open the same box, because a template fills both fields at
    // once.
    v->addWidget(listTileTextField("CONDITION", Static::getLangData("kosul"),
                                   dugme("kosulYardimButonu", "help", Static::getLangData("kosul"),
                                         [this] { QevGorev::baslat(kosulFormulGoster()); })));
    v->addWidget(listTileTextField("FORMULA", Static::getLangData("formul"),
                                   dugme("formulYardimButonu", "help", Static::getLangData("formul"),
                                         [this] { QevGorev::baslat(kosulFormulGoster()); })));
    secim("LINETYPE", "KAMPANYA_TURLERI", Static::getLangData("tur"));
    v->addWidget(QwUI::ayrac());
    auto *promosyon = new QwDokunmaAlani([this] { QevGorev::baslat(urunSec(1)); });
    promosyon->setObjectName(QStringLiteral("promosyon"));
    auto *pv = new QVBoxLayout(promosyon);
    pv->setContentsMargins(0, 8, 0, 8);
    pv->setSpacing(2);
    pv->addWidget(QwUI::etiket(QStringLiteral("baslik"), Static::getLangData("promosyon"), QStringLiteral("font-size:15px;")));
    pv->addWidget(QwUI::metinEtiketi(QStringLiteral("alt"), promosyonMetni(), QStringLiteral("color:#757575;")));
    v->addWidget(promosyon);
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

// The field starts with the key's value as text, and each change is written back as a string. A
// key that held the number 5 therefore holds the text "56" once a 6 is typed after it.
QWidget *KampanyaDetayEkleGuncellePage::listTileTextField(const char *anahtar, const QString &etiket, QWidget *buton)
{
    QwInputField::Secenekler s;
    s.labeltext = etiket;
    s.controller = new QwTextController(QevAlan::duzMetin(m_kayit, anahtar), this);
    const std::string k = anahtar;
    s.onChange = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
    s.suffix = buton;
    auto *alan = new QwInputField(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return alan;
}

// The name wins over the number. ITEMREF 42 with PROMOSYON_URUN "Kalem" gives "Ürün : Kalem", the
// same line without a name gives "Ürün : 42", and an ITEMREF that is 0, negative or unreadable
// gives the add prompt.
QString KampanyaDetayEkleGuncellePage::promosyonMetni() const
{
    const qint64 urun = QevAlan::tamSayiMetinDahil(m_kayit, "ITEMREF").value_or(0);
    if (urun <= 0)
        return Static::getLangData("promosyon_ekle");
    if (const std::optional<std::string> ad = QevAlan::metin(m_kayit, "PROMOSYON_URUN"))
        return QStringLiteral("Ürün : ") + toQString(*ad);
    return QStringLiteral("Ürün : ") + QString::number(urun);
}

void KampanyaDetayEkleGuncellePage::promosyonDetayGetir()
{
    const std::optional<qint64> urun = QevAlan::tamSayiMetinDahil(m_kayit, "ITEMREF");
    // Starts as a successful empty result, so a line without a readable ITEMREF skips the query
    // and goes straight on to the redraw.
    DbResult<Rows> satirlar = Rows{};
    if (urun) {
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"LOGICALREF", *urun}};
        satirlar = m_stoklar->getAll(a);
    }
    // An item the view does not hold keeps the name the line has (the server's, or the
    // picked row's).
    if (satirlar && !satirlar->empty()) {
        const std::optional<std::string> ad = QevAlan::metin(satirlar->front(), "NAME");
        m_kayit["PROMOSYON_URUN"] = ad.value_or(std::string());
    }
    // Reached whether or not the item was found or the query failed; callers rely on it to show
    // what they changed in m_kayit.
    ciz();
}

// Fetches the items first and hands them to the StokListePage modal as ready results. A null
// answer shows the error dialog, an empty one ends quietly, and a modal closed without an item
// leaves the record untouched.
QCoro::Task<void> KampanyaDetayEkleGuncellePage::urunSec(int mod)
{
    QPointer<KampanyaDetayEkleGuncellePage> self(this);
    auto arama = m_stoklar->onlineStokAra(QString(), QString(), -1);
    const Json satirlar = co_await std::move(arama);
    if (!self)
        co_return;
    if (satirlar.is_null()) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    if (!satirlar.is_array() || satirlar.empty())
        co_return;
    Json a = Json::object();
    // Single choice is needed because the result is read as one object; an array would be dropped
    // by the is_object test below.
    a["cokluSecimModu"] = false;
    a["onlineArama"] = true;
    a["sayfaModu"] = 1;
    a["hazirSonuclar"] = satirlar;
    a["belgeTuru"] = 1;
    a["haricUrunler"] = Json::array();
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("StokListePage"), std::move(a));
    const Json urun = co_await std::move(modal);
    if (!self || !urun.is_object())
        co_return;
    // References go as whole numbers, however the picked row holds them.
    auto sayi = [&urun](const char *k) {
        // A reference that comes as the text "125" is stored as the number 125; one that is no
        // whole number is taken over as it is.
        const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(urun, k);
        return n ? Json(*n) : QevAlan::deger(urun, k);
    };
    if (mod == 1) {
        // The unit references change together with the item, so the line does not pair a new item
        // with the former item's units.
        m_kayit["UOMREF"] = sayi("UNITLINEREF");
        m_kayit["USREF"] = sayi("UNITSETREF");
        m_kayit["ITEMREF"] = sayi("LOGICALREF");
        // No earlier item's name travels with the new one: the picked row's own, if any.
        if (const std::optional<std::string> ad = QevAlan::metin(urun, "NAME"))
            m_kayit["PROMOSYON_URUN"] = *ad;
        else
            m_kayit.erase("PROMOSYON_URUN");
    } else if (mod == 2) {
        // Only the condition code changes; the promotion item and its name stay.
        m_kayit["CONDITEMCODE"] = QevAlan::deger(urun, "CODE");
    }
    // After mode 1 the local view's name, if it holds the item, replaces the picked row's. After
    // mode 2 the call serves to redraw the new code.
    promosyonDetayGetir();
}

// A chosen template overwrites all four keys. Parts it lacks become empty text, type 0 or line
// type 1, so nothing of the earlier condition is mixed in. Without a choice the record stays as it
// was.
QCoro::Task<void> KampanyaDetayEkleGuncellePage::kosulFormulGoster()
{
    QPointer<KampanyaDetayEkleGuncellePage> self(this);
    auto *kutu = new KosulFormulSecimi;
    const Json sablon = co_await m_dialogs->showPageInModal(this, kutu);
    if (!self || !sablon.is_object())
        co_return;
    m_kayit["CONDITION"] = QevAlan::metin(sablon, "KOSUL").value_or(std::string());
    m_kayit["FORMULA"] = QevAlan::metin(sablon, "FORMUL").value_or(std::string());
    m_kayit["APPLYTYPE"] = QevAlan::tamSayiMetinDahil(sablon, "TIPI").value_or(0);
    m_kayit["LINETYPE"] = QevAlan::tamSayiMetinDahil(sablon, "TUR").value_or(1);
    ciz();
}

// m_kaydediliyor is set before the first wait, so a second click during the request returns at
// once and the line is not posted twice.
QCoro::Task<void> KampanyaDetayEkleGuncellePage::kampanyaDetayEkleGuncelle()
{
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    QPointer<KampanyaDetayEkleGuncellePage> self(this);
    // A copy is sent because the form stays in use during the request; an edit made meanwhile
    // changes m_kayit but not what was posted.
    Json satir = m_kayit;
    auto istek = m_back->kampanyaDetayEkleGuncelle(std::move(satir));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // Released before the answer is judged, so the user can try again after a refusal.
    m_kaydediliyor = false;
    if (!cevap.basarili()) {
        // A refused or failed save keeps the editor open with the edits.
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
    // Closing is the last step, so nothing here uses the page once it is going away.
    qwSayfayiKapat(this);
}
