/*
 * Gathers products into m_urunler and hands those with a recipe to a confirmation modal. Search,
 * scan and the empty list's button all lead to stokAra(), which sends its hits through ekle() for
 * the recipe check and on to detayEkle(), where rows of the same product merge. ciz() then
 * rebuilds the row widgets from m_urunler. Those widgets hold plain indices into the list, so the
 * two must stay in step. The coroutines keep a QPointer to the page, because it can be gone when a
 * wait ends.
 */
#include "topluuretimpage.h"

#include "business/bllresim.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "topluuretimback.h"
#include "topluuretimonaypage.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"
#include "uretimreceteyonetimpage.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTopluUyari = QString::fromUtf8("Uyarı");

// A recipe counts as present once BOMMASTERREF is there and not null; the value itself is not
// looked at. The red text in satirCiz() and the selection for the confirmation both rest on this
// test, so they agree.
bool receteli(const Json &satir)
{
    const Json *r = QevAlan::bul(satir, "BOMMASTERREF");
    return r && !r->is_null();
}

// The quantity as the field shows it: "1", "2,5".
QString miktarMetni(const Json &satir)
{
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 is held as
    // 0.30000000000000004 and shows as "0,3". A missing quantity shows as "0".
    return QString::number(QevAlan::ondalikMetinDahil(satir, "EKLENEN_MIKTAR").value_or(0.0), 'g', 15)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QToolButton *miktarDugmesi(const QString &ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 20), ipucu);
}

} // namespace

TopluUretimPage::TopluUretimPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TopluUretimBack>()), m_uretim(std::make_unique<UretimBack>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TopluUretimPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Toplu üretim")));

    m_aramaMetni = new QwTextController(QString(), this);
    QToolButton *kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"),
                                            QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk(), 24),
                                            QString::fromUtf8("Barkod okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.searchButton = true;
    s.trailing = kamera;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(stokAra()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    m_kayan = qwKayanListe(m_liste, 0);
    m_liste->addStretch(1);
    v->addWidget(m_kayan, 1);

    m_bos = new QWidget;
    m_bos->setObjectName(QStringLiteral("bosListe"));
    auto *bh = new QHBoxLayout(m_bos);
    bh->addStretch(1);
    auto *ekle = new QwButton(true, Static::getLangData("urun_ekle"), [this] { bosListedenAra(); },
                              QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24));
    ekle->setObjectName(QStringLiteral("bosListeButonu"));
    bh->addWidget(ekle);
    bh->addStretch(1);
    v->addWidget(m_bos, 1);

    auto *alt = new QFrame;
    alt->setObjectName(QStringLiteral("altCubuk"));
    alt->setStyleSheet(QStringLiteral("#altCubuk{border-top:1px solid #E0E0E0;}"));
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(12, 6, 12, 6);
    QwButton::Stil st;
    st.onPlan = QColor(0xD3, 0x2F, 0x2F);
    auto *temizle = new QwButton(false, QStringLiteral("Listeyi temizle"), [this] { QevGorev::baslat(listeyiTemizle()); },
                                 QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xD3, 0x2F, 0x2F), 20), st);
    temizle->setObjectName(QStringLiteral("temizleButonu"));
    ah->addWidget(temizle);
    ah->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    m_onay->setToolTip(Static::getLangData("uret"));
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(topluUretimOnaySayfasi()); });
    ah->addWidget(m_onay);
    v->addWidget(alt);
    // Comes last because it uses m_bos, m_kayan and m_liste, which are set up above.
    ciz();
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them.
TopluUretimPage::~TopluUretimPage() = default;

// Clears the text first, so that stokAra() reads an empty search. m_araniyor goes up before the
// coroutine starts and comes down when it ends, so a second click in between starts no second
// search.
void TopluUretimPage::bosListedenAra()
{
    m_aramaMetni->clear();
    if (m_araniyor)
        return;
    m_araniyor = true;
    QevGorev::baslat(stokAra());
}

// Reads the text, searches and clears the field before the first wait, so the field is free while
// a picker or the recipe check is under way. A failed search is logged and then handled like zero
// hits.
QCoro::Task<void> TopluUretimPage::stokAra()
{
    QPointer<TopluUretimPage> self(this);
    const QString aranan = m_aramaMetni->text();
    const DbResult<Rows> bulunan = BllViewStokKarti().stokAra(aranan, StokAraEkKosul{}, 1);
    if (!bulunan)
        qWarning().noquote() << "Ürün aranamadı:" << bulunan.error();
    m_aramaMetni->clear();
    const qsizetype adet = bulunan ? qsizetype(bulunan->size()) : 0;
    if (adet == 1) {
        Json satir = bulunan->front();
        // Set before the merge, because detayEkle() adds up EKLENEN_MIKTAR: three scans of the
        // same item give 1 + 1 + 1 = 3 in one row.
        satir["EKLENEN_MIKTAR"] = 1.0;
        std::vector<Json> tek;
        tek.push_back(std::move(satir));
        co_await ekle(std::move(tek));
    } else if (adet == 0) {
        QevGorev::baslat(m_dialogs->snackBar(kTopluUyari, QString::fromUtf8("Ürün bulunamadı"), 1500));
    } else {
        Json a = Json::object();
        a["cokluSecimModu"] = true;
        a["sayfaModu"] = 1;
        a["belgeTuru"] = 1;
        a["hazirSonuclar"] = Json(*bulunan);
        a["haricUrunler"] = Json::array();
        auto git = QwSayfaModali::it(*m_dialogs, this, QStringLiteral("StokListePage"), a);
        const Json secilen = co_await std::move(git);
        if (!self)
            co_return;
        std::vector<Json> satirlar;
        // A result that is not an array, such as null, leaves satirlar empty and nothing is added;
        // elements that are not objects are skipped.
        if (secilen.is_array())
            for (const Json &s : secilen)
                if (s.is_object())
                    satirlar.push_back(s);
        if (!satirlar.empty())
            co_await ekle(std::move(satirlar));
    }
    if (self)
        m_araniyor = false;
}

// Adds the rows that the recipe check returns, not the ones that went in. An empty optional means
// the check failed, whereas an empty list simply adds nothing.
QCoro::Task<void> TopluUretimPage::ekle(std::vector<Json> satirlar)
{
    QPointer<TopluUretimPage> self(this);
    auto kontrol = m_back->urunReceteKontrol(this, std::move(satirlar));
    const std::optional<std::vector<Json>> eklenecek = co_await std::move(kontrol);
    if (!self)
        co_return;
    if (!eklenecek) {
        // The recipes could not be looked up: nothing of this search is added.
        m_araniyor = false;
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    for (const Json &s : *eklenecek)
        detayEkle(s);
}

QCoro::Task<void> TopluUretimPage::barkodOkut()
{
    QPointer<TopluUretimPage> self(this);
    const QString kod = co_await Ortak::barcodeScanner();
    // Without the test for an empty code, the empty text would run the search for all items.
    if (!self || kod.isEmpty())
        co_return;
    m_aramaMetni->setText(kod);
    co_await stokAra();
}

// Compares by TopluUretimBack::ayniUrun(). On a match only the quantity is taken over, so 2 and an
// incoming 1,5 become 3,5, and the other fields of the new row are dropped. Without a match the
// row goes to the end.
void TopluUretimPage::detayEkle(Json satir)
{
    for (Json &u : m_urunler)
        if (TopluUretimBack::ayniUrun(u, satir)) {
            u["EKLENEN_MIKTAR"] = QevAlan::ondalikMetinDahil(u, "EKLENEN_MIKTAR").value_or(0.0)
                                  + QevAlan::ondalikMetinDahil(satir, "EKLENEN_MIKTAR").value_or(0.0);
            ciz();
            return;
        }
    m_urunler.push_back(std::move(satir));
    ciz();
}

// Steps are whole units even on a fractional quantity: 1,5 goes down to 0,5, and the next step
// gives -0,5, which removes the product. An index outside the list is ignored.
void TopluUretimPage::miktarArttirAzalt(bool artir, int sira)
{
    if (sira < 0 || size_t(sira) >= m_urunler.size())
        return;
    Json &u = m_urunler[size_t(sira)];
    const double yeni = QevAlan::ondalikMetinDahil(u, "EKLENEN_MIKTAR").value_or(0.0) + (artir ? 1.0 : -1.0);
    u["EKLENEN_MIKTAR"] = yeni;
    if (yeni <= 0) {
        // u must not be used after this call, since the erase shifts or destroys the element it
        // refers to. kayitSil() also redraws, hence the return before ciz().
        kayitSil(sira);
        return;
    }
    ciz();
}

void TopluUretimPage::kayitSil(int sira)
{
    if (sira < 0 || size_t(sira) >= m_urunler.size())
        return;
    // A copy, not a reference: erase_if shifts rows while it compares, and a reference into
    // m_urunler could then show a different product halfway through.
    const Json silinen = m_urunler[size_t(sira)];
    std::erase_if(m_urunler, [&](const Json &u) { return TopluUretimBack::ayniUrun(u, silinen); });
    ciz();
}

QCoro::Task<void> TopluUretimPage::listeyiTemizle()
{
    QPointer<TopluUretimPage> self(this);
    auto soru = m_dialogs->showAlert(this, kTopluUyari, QString::fromUtf8("Liste temizlenecektir. Devam etmek istiyor musunuz?"),
                                     true);
    const bool evet = co_await std::move(soru);
    if (!self || !evet)
        co_return;
    m_urunler.clear();
    ciz();
}

// Works on a copy of the row, because the list can change while the request or the editor is open.
// An empty optional from the request shows the error; an existing recipe opens for editing and the
// editor's result is ignored; an empty list opens a new recipe for the product.
QCoro::Task<void> TopluUretimPage::receteYonetmiPage(int sira)
{
    if (sira < 0 || size_t(sira) >= m_urunler.size())
        co_return;
    QPointer<TopluUretimPage> self(this);
    const Json satir = m_urunler[size_t(sira)];
    auto istek = m_uretim->getReceteler(QevAlan::tamSayiMetinDahil(satir, "LOGICALREF").value_or(-1));
    const UretimBack::Liste receteler = co_await std::move(istek);
    if (!self)
        co_return;
    if (!receteler) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    UretimReceteYonetimArgs a;
    if (!receteler->empty()) {
        a.recete = receteler->front();
        auto git = Ortak::navPush(this, new UretimReceteYonetimPage(std::move(a)));
        co_await std::move(git);
        co_return;
    }
    a.urun = satir;
    auto git = Ortak::navPush(this, new UretimReceteYonetimPage(std::move(a)));
    const Json sonuc = co_await std::move(git);
    if (!self)
        co_return;
    const Json *ref = QevAlan::bul(sonuc, "LOGICALREF");
    if (!ref || ref->is_null())
        co_return;
    // Finds the row again by product, since sira may point to another row by now. If the product
    // was removed meanwhile, nothing changes. Setting BOMMASTERREF makes receteli() true, so the
    // redraw shows the name in black.
    for (Json &u : m_urunler)
        if (TopluUretimBack::ayniUrun(u, satir)) {
            u["BOMMASTERREF"] = *ref;
            ciz();
            break;
        }
}

// The modal gets copies of the rows with a recipe: of three rows with one in red, it receives two.
// Only the result islem 1 empties the list, and then the red rows go as well; otherwise the list
// stays as it was.
QCoro::Task<void> TopluUretimPage::topluUretimOnaySayfasi()
{
    QPointer<TopluUretimPage> self(this);
    std::vector<Json> uretilecek;
    for (const Json &u : m_urunler)
        if (receteli(u))
            uretilecek.push_back(u);
    if (uretilecek.empty()) {
        co_await m_dialogs->showAlert(this, kTopluUyari, QString::fromUtf8("Üretilecek ürün bulunamadı"), false);
        co_return;
    }
    auto modal = m_dialogs->showPageInModal(this, new TopluUretimOnayPage(std::move(uretilecek)));
    const Json sonuc = co_await std::move(modal);
    if (!self || QevAlan::tamSayiMetinDahil(sonuc, "islem") != 1)
        co_return;
    m_urunler.clear();
    ciz();
}

QwSlidableListView *TopluUretimPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// Must follow each change in the number of rows, because the widgets call back with the index they
// were built with: once row 0 of three is removed, the old widget for row 2 would address a row
// that no longer exists.
void TopluUretimPage::ciz()
{
    const bool bos = m_urunler.empty();
    m_bos->setVisible(bos);
    m_kayan->setVisible(!bos);
    auto *icerik = qwAyracliSatirlar(qsizetype(m_urunler.size()), [this](qsizetype i) { return satirCiz(int(i)); },
                                     QStringLiteral("urunler"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// The callbacks capture i and not u, because u refers into m_urunler and would dangle after an
// erase or a reallocation. The object names carry i too, which is how satir() finds a row.
QWidget *TopluUretimPage::satirCiz(int i)
{
    const Json &u = m_urunler[size_t(i)];
    const bool recete = receteli(u);
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(12, 6, 12, 6);
    h->setSpacing(10);
    if (auto *resim = qobject_cast<QWidget *>(BllResim::resimGetirWidget(QevAlan::deger(u, "LOGICALREF"), 1, 40))) {
        resim->setFixedWidth(40);
        h->addWidget(resim);
    }
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(u, "NAME"),
                                     QStringLiteral("font-weight:600;color:%1;").arg(recete ? QStringLiteral("black")
                                                                                            : QStringLiteral("red"))));
    metinler->addWidget(QwUI::etiket(QStringLiteral("kod"), QString::fromUtf8("Ürün Kodu: ") + QevAlan::duzMetin(u, "CODE")));
    if (!recete)
        metinler->addWidget(QwUI::etiket(QStringLiteral("receteYok"),
                                         QString::fromUtf8("Reçete bulunamadı. Ürün üretime sokulmayacak. İşlemler menüsünden "
                                                           "ürüne hızlı reçete tanımı yapabilirsiniz."),
                                         QStringLiteral("color:red;")));
    if (QevAlan::tamSayiMetinDahil(u, "VARIANTREF").value_or(0) > 0)
        metinler->addWidget(QwUI::etiket(QStringLiteral("varyant"), QStringLiteral("Varyant: ") + QevAlan::duzMetin(u, "VARIANT_NAME"),
                                         QStringLiteral("font-weight:700;")));
    h->addLayout(metinler, 1);

    QToolButton *arti = miktarDugmesi(QStringLiteral("arti%1").arg(i), "add", QColor(0x2E, 0x7D, 0x32), QString::fromUtf8("Bir artır"));
    connect(arti, &QToolButton::clicked, this, [this, i] { miktarArttirAzalt(true, i); });
    QToolButton *eksi = miktarDugmesi(QStringLiteral("eksi%1").arg(i), "remove", QColor(0xD3, 0x2F, 0x2F), QString::fromUtf8("Bir azalt"));
    connect(eksi, &QToolButton::clicked, this, [this, i] { miktarArttirAzalt(false, i); });
    QwInputFieldV2::Secenekler m;
    m.initialValue = miktarMetni(u);
    m.keyboardType = QwKlavyeTuru::OndalikSayi;
    m.textAlign = Qt::AlignCenter;
    m.prefixIcon = arti;
    m.suffixIcon = eksi;
    // Stored as typed, without a redraw: the field keeps its focus.
    m.onChanged = [this, i](const QString &t) {
        // The zero check of the buttons is not made here, so a row survives while its field is
        // being retyped; it goes when a later minus step ends at 0 or less.
        if (size_t(i) < m_urunler.size())
            m_urunler[size_t(i)]["EKLENEN_MIKTAR"] = Ortak::inputFormatMoney(t);
    };
    auto *alan = new QwInputFieldV2(m);
    alan->setObjectName(QStringLiteral("miktar%1").arg(i));
    alan->setFixedWidth(120);
    h->addWidget(alan);
    h->addWidget(QwUI::etiket(QStringLiteral("birim"), QevAlan::duzMetin(u, "UNITLINE_NAME"), QStringLiteral("font-weight:700;")));

    QwSlidableListView::Secenekler s;
    s.rows = {u};
    s.child = kutu;
    s.endActions = {QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                     QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(0xC6, 0x28, 0x28)}};
    // Both callbacks ignore the row they are handed and go by i, so they act on the current entry
    // of m_urunler and not on the copy in s.rows.
    s.onButton = [this, i](const Json &, const QString &) { kayitSil(i); };
    s.onTap = [this, i](const Json &) { QevGorev::baslat(receteYonetmiPage(i)); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}
