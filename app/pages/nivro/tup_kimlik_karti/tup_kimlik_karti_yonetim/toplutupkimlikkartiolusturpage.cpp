/*
 * Builds a batch of cylinder cards from one owner, one stock, two start numbers and a count, then
 * sends them to the server one by one. uret makes a template card and, on a worker thread, a list
 * of number pairs; kartMap joins the template with a pair when a full card is needed. The painted
 * rows, kartSil and kaydet all work on that list of pairs, and ciz has to follow each change of it
 * so that the list widget learns the new row count. The pickers and the two long tasks are
 * coroutines that check after a wait whether the page still exists.
 */
#include "toplutupkimlikkartiolusturpage.h"

#include "business/bllcarikart.h"
#include "business/blltupkimlikkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevnavigatorstate.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcorofuture.h>

namespace {
using namespace TupKartYardimci;
constexpr int kSatirYuksekligi = 64;
constexpr int kSilGenisligi = 48; // the remove cross at the row's end

// A row that shows a choice and opens the picker on a tap.
QWidget *secimSatiri(const QString &ad, const QString &baslik, QLabel *&deger, std::function<void()> dokun)
{
    auto *w = new QwDokunmaAlani(std::move(dokun));
    w->setObjectName(ad);
    auto *c = new QVBoxLayout(w);
    c->addWidget(QwUI::etiket(ad + QStringLiteral("Baslik"), baslik,
                              QStringLiteral("color:%1;font-weight:600;").arg(turuncu().name())));
    // The value label goes back to the caller through deger, so ciz can change its text later
    // without searching for the widget.
    deger = QwUI::etiket(ad + QStringLiteral("Deger"), QString());
    c->addWidget(deger);
    return w;
}
} // namespace

QDateTime &TopluTupKimlikKartiOlusturPage::simdiSaati()
{
    // Starts invalid and is shared by all instances of the page. The caller gets a reference, so
    // assigning a valid time here fixes the dates that uret writes.
    static QDateTime s;
    return s;
}

qint64 TopluTupKimlikKartiOlusturPage::rastgeleNumara()
{
    // bounded leaves out its upper limit, so the result runs from 10000000 to 10000000 + 999999998
    // = 1009999998.
    return 10000000 + qint64(QRandomGenerator::global()->bounded(quint32(999999999)));
}

// A count of zero or less gives an empty list, any other count exactly adet entries; uret relies
// on this when it pairs two lists by index. The random source is a parameter, so a caller can
// supply predictable numbers.
QStringList TopluTupKimlikKartiOlusturPage::numaralar(const QString &baslangic, int adet,
                                                    const std::function<qint64()> &rastgele)
{
    QStringList l;
    QString n;
    for (int i = 0; i < adet; ++i) {
        // The start itself is the first number and each later one is derived from the one before
        // it, so the loop can't be split or reordered.
        n = i == 0 ? baslangic : Ortak::setStringNumber(n);
        // Tested on each turn, not just the first: wherever the number comes out empty, a random
        // one takes its place and the count continues from there.
        if (n.isEmpty())
            n = QString::number(rastgele());
        l << n;
    }
    return l;
}

TopluTupKimlikKartiOlusturPage::TopluTupKimlikKartiOlusturPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<TupKimlikKartiBack>()), m_sahip(bosCari()), m_stok(bosStok())
{
    setObjectName(QStringLiteral("TopluTupKimlikKartiOlusturPage"));
    m_back->http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Toplu Tüp Kayıt"));
    auto *kaydetB = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                      QStringLiteral("Kaydet"));
    // The click only starts the coroutine; kaydet itself turns away a second press while a save is
    // running.
    connect(kaydetB, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(kaydetB);
    }
    v->addWidget(baslik);
    v->addWidget(secimSatiri(QStringLiteral("tupSahibi"), QString::fromUtf8("Tüp Sahibi"), m_sahipMetni,
                             [this] { QevGorev::baslat(firmaSecModal()); }));
    v->addWidget(QwUI::ayrac());
    v->addWidget(secimSatiri(QStringLiteral("tupCinsi"), QString::fromUtf8("Tüp Cinsi"), m_stokMetni,
                             [this] { QevGorev::baslat(tupCinsiSecModal()); }));
    auto *kalin = new QFrame;
    kalin->setFixedHeight(3);
    kalin->setStyleSheet(QStringLiteral("background:%1;").arg(turuncu().name()));
    v->addWidget(kalin);

    auto *girdiler = new QHBoxLayout;
    girdiler->setContentsMargins(8, 8, 8, 8);
    // Creates a controller with its first text, stores it in the member passed as c and returns
    // the field bound to it. The controllers are children of the page, so the pointers given out
    // by the getters hold as long as the page does.
    auto alan = [&](const QString &ad, const QString &etiket, QwTextController *&c, const QString &ilk) {
        c = new QwTextController(ilk, this);
        QwInputField::Secenekler s;
        s.controller = c;
        s.labeltext = etiket;
        auto *f = new QwInputField(s);
        f->setObjectName(ad);
        return f;
    };
    girdiler->addWidget(alan(QStringLiteral("barkodBaslangici"), QString::fromUtf8("Barkod Numara Başlangıçı"), m_barkod, QString()), 1);
    girdiler->addWidget(alan(QStringLiteral("seriBaslangici"), QString::fromUtf8("Seri Numara Başlangıcı"), m_seri, QString()), 1);
    auto *adet = alan(QStringLiteral("adet"), QStringLiteral("Adet"), m_adetMetni, QStringLiteral("0"));
    adet->setFixedWidth(128);
    // m_adet follows the text on each change: " 12 " gives 12, while "12a" or an empty field gives
    // 0. A negative number is kept here and raised to 0 in uret.
    connect(m_adetMetni, &QwTextController::changed, this, [this] {
        bool ok = false;
        const int n = m_adetMetni->text().trimmed().toInt(&ok);
        m_adet = ok ? n : 0;
    });
    girdiler->addWidget(adet);
    auto *uretB = new QPushButton(QString::fromUtf8("Tüpleri Üret"));
    uretB->setObjectName(QStringLiteral("uretButonu"));
    connect(uretB, &QPushButton::clicked, this, [this] { QevGorev::baslat(uret()); });
    girdiler->addWidget(uretB);
    v->addLayout(girdiler);
    v->addWidget(QwUI::ayrac());

    // Thousands of generated cards: the rows are painted as they come into view.
    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [](int, int) { return kSatirYuksekligi; };
    // The cross is painted, not a widget, so a tap is judged by its x position. In a viewport 400
    // wide, x from 352 on removes the row and anything to the left does nothing.
    ls.onTap = [this](int i, const QPoint &nokta) {
        if (m_liste && nokta.x() >= m_liste->viewport()->width() - kSilGenisligi)
            kartSil(i);
    };
    ls.bosNot = QString();
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("kartListesi"));
    v->addWidget(m_liste, 1);
    // Has to come last, since it writes to both value labels and to m_liste, which must exist by
    // then.
    ciz();
}

// Defined here because the header only forward-declares TupKimlikKartiBack, and unique_ptr needs
// the complete type to delete it.
TopluTupKimlikKartiOlusturPage::~TopluTupKimlikKartiOlusturPage() = default;

QString TopluTupKimlikKartiOlusturPage::satirMetni(const QString &barkod, const QString &seri)
{
    return QStringLiteral("Barkod : ") + barkod + QStringLiteral("     |    Seri No : ") + seri;
}

QStringList TopluTupKimlikKartiOlusturPage::satirMetinleri() const
{
    QStringList l;
    l.reserve(m_numaralar.size());
    for (const Numara &n : m_numaralar)
        l << satirMetni(n.barkod, n.seri);
    return l;
}

// Works on a copy, so the template keeps its empty numbers and can serve the next pair.
Json TopluTupKimlikKartiOlusturPage::kartMap(const Json &sablon, const Numara &n)
{
    Json kart = sablon;
    // Always a new card: the server updates the card whose ID it is given.
    kart["ID"] = -1;
    kart["SERI_NO"] = toStd(n.barkod);
    kart["SERI_NO_URETICI"] = toStd(n.seri);
    return kart;
}

Json TopluTupKimlikKartiOlusturPage::kartlar() const
{
    Json l = Json::array();
    // The JSON value has no reserve of its own, so the space is reserved on the array inside it,
    // which saves repeated moves of the cards in a large batch.
    l.get_ref<Json::array_t &>().reserve(size_t(m_numaralar.size()));
    for (const Numara &n : m_numaralar)
        l.push_back(kartMap(m_sablon, n));
    return l;
}

void TopluTupKimlikKartiOlusturPage::ciz()
{
    m_sahipMetni->setText(alanMetni(m_sahip, "DEFINITION_"));
    m_stokMetni->setText(alanMetni(m_stok, "NAME"));
    m_liste->setSatirSayisi(int(m_numaralar.size()));
}

void TopluTupKimlikKartiOlusturPage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    // Keeps an index that no longer matches the list from reading past its end.
    if (i < 0 || i >= int(m_numaralar.size()))
        return;
    const Numara &n = m_numaralar[i];
    // Both pixmaps are made at the first painted row and reused for all later ones, so scrolling
    // doesn't render the icons again.
    static const QPixmap ikon = QwEkranIkonu::ikon(QStringLiteral("category"), QColor(0x21, 0x96, 0xF3)).pixmap(24, 24);
    static const QPixmap sil = QwEkranIkonu::ikon(QStringLiteral("close"), Qt::red).pixmap(24, 24);
    p.save();
    const int orta = alan.top() + alan.height() / 2;
    p.drawPixmap(alan.left() + 12, orta - 12, ikon);
    // The text area leaves 48 pixels on each side for the icon and the cross. In a row 64 high it
    // is 52 high, giving 26 to the stock name and 26 to the numbers.
    const QRect metin(alan.left() + 48, alan.top() + 6, alan.width() - 48 - kSilGenisligi, alan.height() - 12);
    p.setPen(turuncu());
    p.drawText(QRect(metin.left(), metin.top(), metin.width(), metin.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
               alanMetni(m_sablon, "TUP_STOK_ADI"));
    p.setPen(QColor(0x21, 0x21, 0x21));
    p.drawText(QRect(metin.left(), metin.top() + metin.height() / 2, metin.width(), metin.height() / 2),
               Qt::AlignLeft | Qt::AlignVCenter, satirMetni(n.barkod, n.seri));
    // Centres the 24 pixel cross in the strip that the tap handler treats as the remove area; the
    // two must change together.
    p.drawPixmap(alan.right() - kSilGenisligi / 2 - 12, orta - 12, sil);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.bottomLeft(), alan.bottomRight());
    p.restore();
}

void TopluTupKimlikKartiOlusturPage::kartSil(int sira)
{
    if (sira < 0 || sira >= int(m_numaralar.size()))
        return;
    // Later rows move up by one, so a row index held from before the removal no longer points to
    // the same card.
    m_numaralar.removeAt(sira);
    ciz();
}

QCoro::Task<void> TopluTupKimlikKartiOlusturPage::firmaSecModal()
{
    QPointer<TopluTupKimlikKartiOlusturPage> self(this);
    auto secim = TupKartYardimci::cariSec(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    // The page may be destroyed while the picker is open, so self is tested before any member is
    // touched. A picker closed without a choice leaves the old owner. Cards already generated keep
    // the owner in m_sablon; the new one counts from the next uret.
    if (!self || !secilen)
        co_return;
    m_sahip = *secilen;
    ciz();
}

QCoro::Task<void> TopluTupKimlikKartiOlusturPage::tupCinsiSecModal()
{
    QPointer<TopluTupKimlikKartiOlusturPage> self(this);
    auto secim = TupKartYardimci::stokSec(this, true);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self || !secilen)
        co_return;
    m_stok = *secilen;
    ciz();
}

QCoro::Task<void> TopluTupKimlikKartiOlusturPage::uret()
{
    if (logicalRef(m_stok) <= 0 || logicalRef(m_sahip) <= 0) {
        const auto dialogs = QevDialogService::olustur();
        QevGorev::baslat(dialogs->snackBar(QString::fromUtf8("Uyarı"), QString::fromUtf8("Tüp Sahibi ve Tüp Cinsi zorunlu kılınmıştır."),
                                           2000, 0xFFF44336u));
        co_return;
    }
    // One generation at a time: a press while the cards are being made does nothing.
    if (m_uretiliyor)
        co_return;
    // Set before the first co_await, because from there on the event loop runs again and a second
    // press can arrive.
    m_uretiliyor = true;
    QPointer<TopluTupKimlikKartiOlusturPage> self(this);
    const QDateTime simdi = simdiSaati().isValid() ? simdiSaati() : QDateTime::currentDateTime();
    const qint64 uretici = BllCariKart().onTanimliCariId();
    // The cards differ only in their two numbers: the card of the generation is made once
    // through the record, the numbers of each card beside it.
    M_TUP_KIMLIK_KARTI k;
    // The ID and the two numbers are placeholders that kartMap overwrites for each card. The owner
    // goes into both TUP_SAHIBI_ID and DEGISIM_FIRMA_ID.
    k.set("ID", -1);
    k.set("SERI_NO", std::string());
    k.set("SERI_NO_URETICI", std::string());
    k.set("TUP_STOK_ID", logicalRef(m_stok));
    k.set("TUP_STOK_ADI", toStd(alanMetni(m_stok, "NAME")));
    k.set("TUP_SAHIBI_ID", logicalRef(m_sahip));
    k.set("TUP_SAHIBI", toStd(alanMetni(m_sahip, "DEFINITION_")));
    k.set("DEGISIM_FIRMA_ID", logicalRef(m_sahip));
    k.set("DEGISIM_TUPU", 1);
    k.set("HAREKET_DURUM_ID", 9);
    k.set("HAREKET_MODUL_KODU", "MU");
    k.set("SON_DURUM_DEPO_ID", -99);
    k.set("URETICI_FIRMA_ID", uretici);
    k.setDateTime("URETIM_TARIHI", QevDateTime::fromQDateTime(simdi));
    k.setDateTime("SON_TEST_TARIHI", QevDateTime::fromQDateTime(simdi));
    k.setDateTime("GELECEK_TEST_TARIHI", QevDateTime::fromQDateTime(simdi.addSecs(onYil)));
    Json sablon = k.toJson();
    // Thousands of numbers at one press are counted on a worker, the loading overlay over
    // the screen meanwhile.
    const auto dialogs = QevDialogService::olustur();
    const auto yukleniyor = dialogs->showLoading(this);
    // The old rows go before the wait, so none of them can be shown or saved alongside the new
    // template.
    m_numaralar.clear();
    ciz();
    // The field texts and the count are copied here on the GUI thread, since the worker must not
    // touch widgets. A count of -5 becomes 0 and yields no cards.
    auto yap = [barkod = m_barkod->text(), seri = m_seri->text(), adet = std::max(0, m_adet)] {
        const QStringList barkodlar = numaralar(barkod, adet, rastgeleNumara);
        const QStringList seriler = numaralar(seri, adet, rastgeleNumara);
        QList<Numara> l;
        l.reserve(adet);
        for (int i = 0; i < adet; ++i)
            l.append(Numara{barkodlar[i], seriler[i]});
        return l;
    };
    QFuture<QList<Numara>> is = QtConcurrent::run(std::move(yap));
    QList<Numara> uretilen = co_await std::move(is);
    // Closed before the test of self, so the overlay goes away even when the page is already gone.
    yukleniyor->kapat();
    if (!self)
        co_return;
    m_uretiliyor = false;
    // The template and its numbers are replaced together, with no wait between them, so a row is
    // never joined with the template of another generation.
    m_sablon = std::move(sablon);
    m_numaralar = std::move(uretilen);
    ciz();
}

QCoro::Task<void> TopluTupKimlikKartiOlusturPage::kaydet()
{
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    QPointer<TopluTupKimlikKartiOlusturPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const auto yukleniyor = dialogs->showLoading(this);
    // Each card is saved before the next is sent; the refused ones stay on the screen.
    const Json sablon = m_sablon;
    // The loop runs on copies, so a change to the page's list or template during a wait can't
    // disturb the cards being sent.
    const QList<Numara> gonderilecek = m_numaralar;
    QList<Numara> kalan;
    QStringList refler;
    for (const Numara &n : gonderilecek) {
        auto istek = m_back->tupKimlikKartiEkleGuncelle(kartMap(sablon, n));
        const IslemSonucu s = co_await std::move(istek);
        // When the page is gone the loop stops: cards already sent stay saved, the rest are not
        // sent.
        if (!self) {
            yukleniyor->kapat();
            co_return;
        }
        const int kod = TupKimlikKartiBack::sonucKodu(s);
        // 1 means saved, 2 a number already in use, anything else a general error. If the second
        // of three cards returns 2, only that card stays in kalan, and the next save sends it
        // alone.
        if (kod != 1) {
            kalan.append(n);
            refler << n.barkod + QStringLiteral(": ")
                          + (kod == 2 ? QString::fromUtf8("Seri Numarası Kullanımda") : QString::fromUtf8("Bir Hata Oluştu"));
        }
    }
    m_kaydediliyor = false;
    // Called after a partly refused batch too, since some of its cards may have been saved.
    kartlariIndir();
    yukleniyor->kapat();
    if (kalan.isEmpty()) {
        QevGorev::baslat(dialogs->snackBar(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem Başarılı"), 2000, 0xFF4CAF50u));
        // The signal goes out before the page is closed, while its listeners can still use it. A
        // page inside a modal closes that modal; otherwise the navigator removes it.
        Q_EMIT kapandi(Json(true));
        if (QwModalRoute *r = QwModalRoute::of(this))
            r->kapat(Json(true));
        else if (QevNavigatorState *nav = QevNavigatorState::of(this))
            nav->removeRoute(this, Json(true));
        co_return;
    }
    // Puts back the template the refused cards were made with, so a retry sends the same cards.
    m_sablon = sablon;
    m_numaralar = kalan;
    ciz();
    auto uyari = dialogs->showAlert(this, QString::fromUtf8("Uyarı"), refler.join(QLatin1Char('\n')), false);
    co_await std::move(uyari);
}
