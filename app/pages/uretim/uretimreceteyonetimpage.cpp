/*
 * Edits one recipe: a header object and its lines, held as JSON and shown as fields and a redrawn
 * list. The constructor fills both from an existing recipe, copied lines or a product, then starts
 * a cost lookup that runs while the page is already usable. Each line has an id in a second list
 * kept parallel to the first, so work that waits on the server or a window can find its line again
 * after others were added or deleted. Edits change only this state; saving sends header and lines
 * together, or in manual mode hands them back to the opener.
 */
#include "uretimreceteyonetimpage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "recetekullanicidegiskenleripage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"
#include "uretimback.h"
#include "uretimrecetekalemdetaypage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The cost lookup writes the same total into all four fields, so maliyetFiyatGetir finds it
// whichever of them the system setting selects.
const char *const kMaliyetAlanlari[] = {"SON_SATIN_ALMA_FIYATI", "TANIMLI_SATINALMA", "ORTALAMA_MALIYET", "KARMA_MALIYET"};

double sayi(const Json &m, const char *anahtar, double varsayilan = 0.0)
{
    // A field that yields no number gives the default, so callers choose what absence means: 1 for
    // an amount being loaded, 0 for a cost or a scrap rate.
    return QevAlan::ondalikMetinDahil(m, anahtar).value_or(varsayilan);
}

// A new recipe's header, in the ERP's column order.
Json yeniBaslik()
{
    Json b = Json::object();
    b["LOGICALREF"] = -1;
    b["MAINPRODREF"] = -1;
    b["CODE"] = "";
    b["NAME"] = "";
    b["SPECODE"] = "";
    b["CYPHCODE"] = "";
    // Creates VARIABLEDEFS1 to VARIABLEDEFS10 as empty strings, so a new header has all ten keys
    // from the start.
    for (int n = 1; n <= 10; ++n)
        b["VARIABLEDEFS" + std::to_string(n)] = "";
    return b;
}

// The chosen variant rows of the chooser's answer (a list, or one row).
std::vector<Json> varyantlar(const Json &donen)
{
    // Anything that is neither a list nor an object, such as the null of a dismissed window, gives
    // an empty list. detayEkle uses this for picked products as well as for variants.
    std::vector<Json> l;
    if (donen.is_array()) {
        for (const Json &v : donen)
            if (v.is_object())
                l.push_back(v);
    } else if (donen.is_object()) {
        l.push_back(donen);
    }
    return l;
}

} // namespace

UretimReceteYonetimArgs UretimReceteYonetimArgs::argumanlardan(const Json &a)
{
    UretimReceteYonetimArgs r;
    r.recete = QevAlan::deger(a, "recete");
    r.urun = QevAlan::deger(a, "urun");
    // The lines are taken over only when they really are an array; otherwise the member keeps its
    // default.
    if (const Json *k = QevAlan::bul(a, "kopyalanacakSatirlar"); k && k->is_array())
        r.kopyalanacakSatirlar = *k;
    r.manuel = QevAlan::bayrakSayiDahil(a, "manuel").value_or(false);
    // Without a usable multiplier the amounts stay as they are, because the default is 1.
    r.carpan = QevAlan::ondalikMetinDahil(a, "carpan").value_or(1.0);
    return r;
}

QString UretimReceteYonetimPage::yeniReceteAdi(const QString &urunAdi)
{
    // The result never exceeds 49 characters, within the 51 that kaydet accepts. A 43-character
    // product name fits whole (5 + 43 + 1 = 49); with 44 the text would be 50, so it is cut to 48
    // and closed again, leaving 43 characters of the name.
    QString ad = QStringLiteral("REC-[") + urunAdi + QLatin1Char(']');
    if (ad.size() > 49)
        ad = ad.left(48) + QLatin1Char(']');
    return ad;
}

QString UretimReceteYonetimPage::yeniReceteKodu(const QString &urunKodu, const QString &guid)
{
    // The document id begins with the clock's milliseconds, whose leading digits stay the
    // same for days: the four that change between two recipes made close together are the
    // last four of the milliseconds (positions 9 to 12).
    const QString dort = guid.size() >= 13 ? guid.mid(9, 4) : guid.right(4);
    // Only the second half of the product code is used, with the middle character of an odd length
    // included: "ABC1234" gives "REC-[1234]-" and the four digits. The length is 11 plus that
    // half, so product codes of up to 28 characters stay within the 25 that kaydet allows.
    return QStringLiteral("REC-[") + urunKodu.mid(urunKodu.size() / 2) + QStringLiteral("]-") + dort;
}

double UretimReceteYonetimPage::maliyetFiyatGetir(const Json &satir)
{
    // The setting is read on each call, so a changed choice shows at the next redraw. A missing
    // setting, or a number without a case here, prices the line at 0.
    const Json &ayar = QevAlan::deger(QevAlan::deger(Static::ayarlarJsonSistem(), "URETIM_AYAR"), "FIYAT_HESAPLAMA_TURU");
    switch (QevAlan::tamSayiMetinDahil(ayar).value_or(0)) {
    case 1: return sayi(satir, "SON_SATIN_ALMA_FIYATI");
    case 2: return sayi(satir, "TANIMLI_SATINALMA");
    case 3: return sayi(satir, "ORTALAMA_MALIYET");
    case 5: return sayi(satir, "KARMA_MALIYET");
    default: return 0.0;
    }
}

UretimReceteYonetimPage::UretimReceteYonetimPage(UretimReceteYonetimArgs args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_back(std::make_unique<UretimBack>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("UretimReceteYonetimPage"));
    setAutoFillBackground(true);
    bool yeniUrun = false;
    // Copied lines go in first; they survive only when no recipe object was given, since the
    // branch below clears them.
    if (m_args.kopyalanacakSatirlar.is_array())
        for (const Json &l : m_args.kopyalanacakSatirlar)
            if (l.is_object())
                satirKoy(l);
    if (m_args.recete.is_object()) {
        // Lines and ids are cleared together because they must keep the same length and order. The
        // id counter is not reset, so the recipe's lines get fresh numbers.
        m_satirlar.clear();
        m_kimlikler.clear();
        const Json &b = QevAlan::deger(m_args.recete, "BOMASTER");
        m_baslik = b.is_object() ? b : yeniBaslik();
        const Json &l = QevAlan::deger(m_args.recete, "LINES");
        if (l.is_array())
            for (const Json &s : l)
                if (s.is_object())
                    satirKoy(s);
    } else {
        m_baslik = yeniBaslik();
        if (m_args.urun.is_object()) {
            // Only a new recipe for a product gets its main product line added later; an opened
            // recipe is expected to bring its own lines.
            yeniUrun = true;
            m_baslik["MAINPRODREF"] = QevAlan::deger(m_args.urun, "LOGICALREF");
            m_baslik["NAME"] = toStd(yeniReceteAdi(QevAlan::duzMetin(m_args.urun, "NAME")));
            m_baslik["CODE"] = toStd(yeniReceteKodu(QevAlan::duzMetin(m_args.urun, "CODE"), Ortak::createGuid()));
        }
    }
    // Scales every line loaded so far, from a recipe or copied, and stores the amount as a number:
    // 2.5 with a multiplier of 4 becomes 10, and a line without an amount counts as 1. The main
    // product line comes later through detayEkle and is not scaled.
    for (Json &s : m_satirlar)
        s["AMOUNT"] = sayi(s, "AMOUNT", 1.0) * m_args.carpan;

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    v->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("recete_yonetim"), m_kaydet));

    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(16, 12, 16, 12);
    g->setSpacing(8);
    g->addWidget(QwUI::etiket(QStringLiteral("receteBilgileri"), Static::getLangData("recete_bilgileri"),
                              QStringLiteral("font-weight:700;")));
    auto alan = [&](const char *nesne, const QString &etiket, const char *anahtar, int uzunluk) {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(m_baslik, anahtar);
        s.labeltext = etiket;
        s.maxLength = uzunluk;
        // The handler outlives this constructor, so it captures the key pointer by value; the keys
        // passed must therefore be string literals. Typing writes straight into the header, which
        // means saving never has to read the fields.
        s.onChange = [this, anahtar](const QString &t) { m_baslik[anahtar] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(nesne));
        g->addWidget(f);
        return f;
    };
    // The field takes more characters than a recipe code may have; the limit of 25 is enforced in
    // kaydet.
    m_kod = alan("receteKodu", Static::getLangData("recete_kodu"), "CODE", 123);
    m_ad = alan("receteAdi", Static::getLangData("recete_adi"), "NAME", 51);
    alan("yetkiKodu", QString::fromUtf8("Reçete Yetki Kodu"), "CYPHCODE", 123);
    auto *degiskenler = new QPushButton(QString::fromUtf8("Kullanıcı değişkenleri"));
    degiskenler->setObjectName(QStringLiteral("degiskenlerButonu"));
    connect(degiskenler, &QPushButton::clicked, this, [this] { QevGorev::baslat(kullaniciDegiskenleriModal()); });
    g->addWidget(degiskenler);

    auto *kalemBasligi = new QWidget;
    auto *kh = new QHBoxLayout(kalemBasligi);
    kh->setContentsMargins(0, 8, 0, 0);
    kh->addWidget(QwUI::etiket(QStringLiteral("receteKalemleri"), Static::getLangData("recete_kalemleri"),
                               QStringLiteral("font-weight:700;color:%1;").arg(QwTema::anaRenk().name())),
                  1);
    auto *yeni = new QPushButton(Static::getLangData("yeni_urun"));
    yeni->setObjectName(QStringLiteral("yeniUrunButonu"));
    connect(yeni, &QPushButton::clicked, this, [this] { QevGorev::baslat(detayEkle()); });
    kh->addWidget(yeni);
    g->addWidget(kalemBasligi);
    auto *kaydir = new QScrollArea;
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidgetResizable(true);
    kaydir->setWidget(govde);
    v->addWidget(kaydir, 1);
    auto *listeKutusu = new QWidget;
    m_liste = new QVBoxLayout(listeKutusu);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    g->addWidget(listeKutusu, 1);
    ciz();

    if (yeniUrun) {
        const Json urun = m_args.urun;
        // The timer is bound to the page, so nothing runs if the page is gone by then. The product
        // is captured by value, and passing it to detayEkle skips the item chooser and marks the
        // line as the main product.
        QTimer::singleShot(anaSatirGecikmesiMs, this, [this, urun] { QevGorev::baslat(detayEkle(urun)); });
    }
    QevGorev::baslat(receteDetayMaliyetleriHesapla());
}

UretimReceteYonetimPage::~UretimReceteYonetimPage() = default;

void UretimReceteYonetimPage::satirKoy(Json satir)
{
    // The one place where lines are added: line and id are pushed together, and the counter only
    // goes up, so the id of a deleted line is not given out again.
    m_satirlar.push_back(std::move(satir));
    m_kimlikler.push_back(++m_sonKimlik);
}

int UretimReceteYonetimPage::siraBul(quint64 kimlik) const
{
    // Turns an id into the line's present position; -1 means the line was deleted. Call it again
    // after every wait, as an earlier position may now belong to another line.
    for (size_t i = 0; i < m_kimlikler.size(); ++i)
        if (m_kimlikler[i] == kimlik)
            return int(i);
    return -1;
}

Json UretimReceteYonetimPage::calismaHaritasi() const
{
    // Holds header and lines as real JSON values, unlike the request in kaydet, which carries them
    // as serialized text.
    return Json{{"master_json", m_baslik}, {"detaylar_json", Json(m_satirlar)}};
}

QCoro::Task<void> UretimReceteYonetimPage::receteDetayMaliyetleriHesapla()
{
    QPointer<UretimReceteYonetimPage> self(this);
    // The ids are collected before the first wait because lines can be added or deleted while the
    // server answers. Lines of type 4, the main product, are left out; a line without a type is
    // included.
    std::vector<quint64> bakilacak;
    for (size_t i = 0; i < m_satirlar.size(); ++i)
        if (QevAlan::tamSayiMetinDahil(m_satirlar[i], "LINETYPE") != 4)
            bakilacak.push_back(m_kimlikler[i]);
    bool hataGosterildi = false;
    for (quint64 kimlik : bakilacak) {
        const int sira = siraBul(kimlik);
        if (sira < 0)
            continue; // removed meanwhile
        const qint64 urun = QevAlan::tamSayiMetinDahil(m_satirlar[size_t(sira)], "ITEMREF").value_or(-1);
        auto istek = m_back->getReceteler(urun);
        UretimBack::Liste receteler = co_await std::move(istek);
        if (!self)
            co_return;
        if (!receteler) {
            // The lines not yet looked up keep what they came with; the failure is told once.
            if (!hataGosterildi) {
                hataGosterildi = true;
                QevGorev::baslat(m_dialogs->islemdeHataOlustu());
            }
            // Leaves only the loop: the costs found so far are still drawn and the end is still
            // signalled, so listeners are not left waiting after a failure.
            break;
        }
        // The position is looked up again since the wait may have moved or removed the line. An
        // item without a recipe keeps the prices it came with.
        const int simdi = siraBul(kimlik);
        if (simdi < 0 || receteler->empty())
            continue;
        // Only the first recipe returned counts; if it has no total, the cost becomes 0.
        const double toplam = sayi(receteler->front(), "TOPLAM_MAALIYET");
        for (const char *alan : kMaliyetAlanlari)
            m_satirlar[size_t(simdi)][alan] = toplam;
    }
    m_maliyetlerHesaplandi = true;
    ciz();
    Q_EMIT maliyetlerBitti();
}

QCoro::Task<void> UretimReceteYonetimPage::detayEkle(Json urun)
{
    QPointer<UretimReceteYonetimPage> self(this);
    // A given product means the main product line (type 4); without one the user picks items,
    // which become type 0 lines.
    const bool anaUrun = urun.is_object();
    std::vector<Json> urunler;
    if (anaUrun) {
        urunler.push_back(urun);
    } else {
        const Json a{{"cokluSecimModu", true}, {"onlineArama", true}, {"sayfaModu", 1},
                     {"hazirSonuclar", Json::array()}, {"belgeTuru", 2}, {"haricUrunler", Json::array()}};
        auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("StokListePage"), a);
        const Json secilen = co_await std::move(modal);
        if (!self)
            co_return;
        urunler = varyantlar(secilen);
    }
    for (const Json &u : urunler) {
        // An item without variants goes through the same loop as the others by way of one
        // placeholder variant with reference 0 and no name, which yields exactly one line.
        std::vector<Json> secilenVaryantlar{Json{{"LOGICALREF", 0}, {"NAME", ""}}};
        if (QevAlan::tamSayiMetinDahil(u, "CANCONFIGURE") == 1) {
            // The placeholder is dropped for a configurable item, so a dismissed window, or no
            // page to show, leaves the list empty and leads to the warning below instead of a line
            // without a variant.
            secilenVaryantlar.clear();
            const BllViewStokKarti::UrunEklemeOnayPageKurucu kurucu = BllViewStokKarti::urunEklemeOnayPageKurucu();
            if (QObject *sayfa = kurucu ? kurucu(u, anaUrun) : nullptr) {
                auto modal = m_dialogs->showPageInModal(this, sayfa);
                const Json donen = co_await std::move(modal);
                if (!self)
                    co_return;
                secilenVaryantlar = varyantlar(donen);
            }
        }
        if (secilenVaryantlar.empty()) {
            auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                              QString::fromUtf8("Varyant seçimi yapmalısınız"), false);
            co_await std::move(uyari);
            if (!self)
                co_return;
            // Skips only this product; the remaining picked ones are still handled.
            continue;
        }
        // AMOUNT has precedence and EKLENEN_MIKTAR is read only when it is missing or null. With
        // neither, or with an unreadable value, the quantity is 1.
        const Json *miktar = QevAlan::bul(u, "AMOUNT");
        if (!miktar || miktar->is_null())
            miktar = QevAlan::bul(u, "EKLENEN_MIKTAR");
        const double adet = miktar ? QevAlan::ondalikMetinDahil(*miktar).value_or(1.0) : 1.0;
        // Each chosen variant gets its own line with the full quantity: an amount of 3 with two
        // variants gives two lines of 3.
        for (const Json &v : secilenVaryantlar) {
            Json s = Json::object();
            s["ITEMREF"] = QevAlan::deger(u, "LOGICALREF");
            s["AMOUNT"] = adet;
            s["BOMLINEEXP"] = toStd(QevAlan::duzMetin(v, "NAME"));
            s["LINETYPE"] = anaUrun ? 4 : 0;
            s["SCRAPFACT"] = 0.0;
            s["UINFO1"] = QevAlan::deger(u, "ITEMUNIT_CONVFACT1");
            s["UINFO2"] = QevAlan::deger(u, "ITEMUNIT_CONVFACT2");
            s["UOMREF"] = QevAlan::deger(u, "UNITLINEREF");
            s["USREF"] = QevAlan::deger(u, "UNITSETREF");
            s["UNITLINE_NAME"] = QevAlan::deger(u, "UNITLINE_NAME");
            s["ITEM_NAME"] = QevAlan::deger(u, "NAME");
            s["ITEM_CODE"] = QevAlan::deger(u, "CODE");
            s["VARIANTREF"] = QevAlan::tamSayiMetinDahil(v, "LOGICALREF").value_or(0);
            satirKoy(std::move(s));
        }
        // Drawn after each product, because the next one may open a window and wait.
        ciz();
    }
    Q_EMIT satirlarDegisti();
}

QCoro::Task<void> UretimReceteYonetimPage::satirAc(int sira)
{
    if (sira < 0 || size_t(sira) >= m_satirlar.size())
        co_return;
    QPointer<UretimReceteYonetimPage> self(this);
    // The id, not the position, is kept for the time the window is open, so a late edit cannot
    // land on a neighbouring line.
    const quint64 kimlik = m_kimlikler[size_t(sira)];
    auto *sayfa = new UretimReceteKalemDetayPage(m_satirlar[size_t(sira)]);
    // The line is edited as it is typed: what was typed stays even when the window is
    // dismissed.
    connect(sayfa, &UretimReceteKalemDetayPage::degisti, this, [this, kimlik](const Json &satir) {
        if (const int i = siraBul(kimlik); i >= 0)
            m_satirlar[size_t(i)] = satir;
    });
    auto modal = m_dialogs->showPageInModal(this, sayfa);
    const Json donen = co_await std::move(modal);
    if (!self)
        co_return;
    // A returned object replaces the line as the final state; without one, the last change
    // reported through the signal stands. The list is redrawn only now, not while typing.
    if (donen.is_object())
        if (const int i = siraBul(kimlik); i >= 0)
            m_satirlar[size_t(i)] = donen;
    ciz();
}

void UretimReceteYonetimPage::satirSil(int sira)
{
    if (sira < 0 || size_t(sira) >= m_satirlar.size())
        return;
    // Both lists lose the same position, and the redraw is required because every row widget
    // carries its position as drawn.
    m_satirlar.erase(m_satirlar.begin() + sira);
    m_kimlikler.erase(m_kimlikler.begin() + sira);
    ciz();
    Q_EMIT satirlarDegisti();
}

QCoro::Task<void> UretimReceteYonetimPage::kullaniciDegiskenleriModal()
{
    QPointer<UretimReceteYonetimPage> self(this);
    auto *sayfa = new ReceteKullaniciDegiskenleriPage(m_baslik);
    // The whole header is replaced, not just the variables, so the object the window sends must
    // still hold the code, the name and the other keys.
    connect(sayfa, &ReceteKullaniciDegiskenleriPage::degisti, this, [this](const Json &b) { m_baslik = b; });
    auto modal = m_dialogs->showPageInModal(this, sayfa);
    const Json donen = co_await std::move(modal);
    if (!self)
        co_return;
    if (donen.is_object())
        m_baslik = donen;
}

QCoro::Task<void> UretimReceteYonetimPage::kaydet()
{
    // Manual mode returns the working data to the opener without contacting the server, and the
    // length checks below do not apply to it.
    if (m_args.manuel) {
        qwSayfayiKapat(this, calismaHaritasi());
        co_return;
    }
    // Ignores further taps while a save is under way, so one recipe is not sent twice.
    if (m_kaydediliyor)
        co_return;
    QPointer<UretimReceteYonetimPage> self(this);
    if (QevAlan::duzMetin(m_baslik, "CODE").size() > 25) {
        co_await m_dialogs->snackBar(QStringLiteral("Uyarı"), QString::fromUtf8("Reçete kodu max 25 karakter olmalıdır."), 1000);
        co_return;
    }
    if (QevAlan::duzMetin(m_baslik, "NAME").size() > 51) {
        co_await m_dialogs->snackBar(QStringLiteral("Uyarı"), QString::fromUtf8("Reçete adı max 51 karakter olmalıdır."), 1000);
        co_return;
    }
    // Set only after the length checks, so their early returns cannot leave the page locked.
    m_kaydediliyor = true;
    Json satirlar = Json::array();
    for (const Json &s : m_satirlar) {
        Json k = s;
        // Works on a copy so the page's lines stay untouched; the amount is sent as a number even
        // if it was held as text, and as 0 when absent.
        k["AMOUNT"] = sayi(s, "AMOUNT");
        satirlar.push_back(std::move(k));
    }
    const Json govde{{"master_json", m_baslik.dump()}, {"detaylar_json", satirlar.dump()}};
    auto istek = m_back->receteEkleGuncelle(govde);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // Released before the answer is examined, so a failed save can be tried again.
    m_kaydediliyor = false;
    if (cevap.basarili()) {
        auto bilgi = m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 1000);
        // The message is started without waiting for it, which lets the page close at once with
        // the server's result.
        QevGorev::baslat(std::move(bilgi));
        qwSayfayiKapat(this, cevap.SonucJSON);
        co_return;
    }
    // On failure the page stays open with everything typed.
    co_await m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_hata"), 1000);
}

void UretimReceteYonetimPage::ciz()
{
    // Rebuilds all rows from the current lines, so any change to the lines shows only after this
    // call.
    auto *icerik = qwAyracliSatirlar(qsizetype(m_satirlar.size()),
                                     [this](qsizetype i) { return satirCiz(m_satirlar[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *UretimReceteYonetimPage::satirCiz(const Json &satir, int i)
{
    const bool maliyet = Yetki::hakVar("URETIM_YETKI", "MALIYET_GOREBILSIN");
    // Type 0 is an input and gets the green down arrow; any other type, including the main
    // product's 4, gets the up arrow in the theme colour.
    const bool giren = QevAlan::tamSayiMetinDahil(satir, "LINETYPE") == 0;
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(8, 8, 8, 8);
    h->setSpacing(12);
    auto *ok = QwUI::etiket(QStringLiteral("yon"), giren ? QString::fromUtf8("↓") : QString::fromUtf8("↑"),
                            QStringLiteral("font-size:22px;font-weight:700;color:%1;")
                                .arg(giren ? QStringLiteral("#43A047") : QwTema::anaRenk().name()));
    h->addWidget(ok);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("ad"),
                                     QevAlan::duzMetin(satir, "ITEM_CODE") + QStringLiteral(" - ")
                                         + QevAlan::duzMetin(satir, "ITEM_NAME"),
                                     QStringLiteral("font-weight:700;")));
    const double fiyat = maliyetFiyatGetir(satir);
    QString miktar = Ortak::formatMoney(sayi(satir, "AMOUNT")) + QLatin1Char(' ') + QevAlan::duzMetin(satir, "UNITLINE_NAME");
    if (maliyet)
        miktar += QStringLiteral(" x ") + Ortak::formatMoney(fiyat);
    metinler->addWidget(QwUI::etiket(QStringLiteral("miktar"), miktar, QStringLiteral("color:#616161;")));
    const bool varyant = QevAlan::tamSayiMetinDahil(satir, "VARIANTREF").value_or(0) > 0;
    // The label is rich text for the bold prefix, so the description is escaped; otherwise a "<"
    // in it would be read as markup.
    auto *aciklama = QwUI::etiket(QStringLiteral("aciklama"),
                                  (varyant ? QStringLiteral("<b>Varyant: </b>") : QString())
                                      + QevAlan::duzMetin(satir, "BOMLINEEXP").toHtmlEscaped());
    aciklama->setTextFormat(Qt::RichText);
    metinler->addWidget(aciklama);
    h->addLayout(metinler, 1);
    auto *sag = new QVBoxLayout;
    sag->setSpacing(2);
    const double fire = sayi(satir, "SCRAPFACT");
    if (fire > 0)
        sag->addWidget(QwUI::etiket(QStringLiteral("fire"), QStringLiteral("% ") + Ortak::formatMoney(fire),
                                    QStringLiteral("color:red;")));
    // Scrap raises the total as a percentage: an amount of 10 at a price of 5 with 4 percent scrap
    // gives 10 * 5 * 104 / 100 = 52. Unit price and total are both shown only to users with the
    // cost right.
    if (maliyet)
        sag->addWidget(QwUI::etiket(QStringLiteral("toplamMaliyet"),
                                    QStringLiteral("T.M: ")
                                        + Ortak::formatMoney(sayi(satir, "AMOUNT") * fiyat * (fire + 100.0) / 100.0),
                                    QStringLiteral("font-weight:700;")));
    h->addLayout(sag);

    QwSlidableListView::Secenekler s;
    // The row carries its position, which the button and tap handlers receive back and pass to
    // satirSil and satirAc.
    s.rows = {Json(i)};
    s.child = kutu;
    s.endActions = {QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                     QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(Qt::red)}};
    s.onButton = [this](const Json &r, const QString &id) {
        if (id == QLatin1String("btnSil"))
            satirSil(int(r.get<qint64>()));
    };
    s.onTap = [this](const Json &r) { QevGorev::baslat(satirAc(int(r.get<qint64>()))); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

QwSlidableListView *UretimReceteYonetimPage::satir(int i) const
{
    // Finds the row by the object name given in satirCiz; the result is null when nothing is drawn
    // or no row has that number. Do not keep the pointer across a redraw.
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}
