/*
 * Counts stock by serial or lot code through a chain of coroutines: a warehouse is settled first,
 * then a submitted or scanned code is looked up, and the size of the answer decides whether it is
 * counted, picked from several definitions or treated as undefined. Both counting paths end in
 * seriLotEkle, which posts the record and reloads the list. m_depo and m_sayilanlar are the state
 * they share. The page may be deleted while a coroutine waits, so each one checks its QPointer
 * before using members again. Rows are painted rather than built from widgets, and painting and
 * hit-testing use the same rectangle helpers.
 */
#include "serilotsayimpage.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/sayim/sayimback.h"
#include "serilotsayimback.h"
#include "serilotsecimpaneli.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"
#include "classes/qevgorev.h"

namespace {

const QColor kKirmizi(0xD3, 0x2F, 0x2F);
const QColor kGri(0x75, 0x75, 0x75);
const QColor kCizgi(0xE0, 0xE0, 0xE0);

// The row's measures: the quantity box at the start, the delete icon at the end.
constexpr int kSatirYuksekligi = 84;
constexpr int kMiktarGenisligi = 100;
constexpr int kKenar = 12;
constexpr int kSilGenisligi = 48;

// Painting, tapping and placing the edit field all take the box from here, so they cannot drift
// apart. In a row at 0,0 that is 84 high, the top is (84 - 36) / 2 = 24 and the box covers x 12 to
// 111.
QRect miktarKutusu(const QRect &alan)
{
    return QRect(alan.left() + kKenar, alan.top() + (alan.height() - 36) / 2, kMiktarGenisligi, 36);
}

// The strip takes the row's full height, a larger target than the 24 pixel icon drawn in it.
// QRect::right() is left + width - 1, so a row 400 wide from 0 gives a strip from 351 to 398.
QRect silAlani(const QRect &alan)
{
    return QRect(alan.right() - kSilGenisligi, alan.top(), kSilGenisligi, alan.height());
}

// Turns null or any other value that is not a list into an empty array, so callers can rely on
// size() and front() meaning list entries.
Json bosListe(const Json &v) { return v.is_array() ? v : Json::array(); }

} // namespace

// Builds the fixed parts and wires the signals. The handlers are plain lambdas that cannot
// co_await, so they hand the coroutines to QevGorev::baslat. Nothing is loaded here; the first
// load waits for the warehouse.
SeriLotSayimPage::SeriLotSayimPage(QWidget *parent)
    : QWidget(parent), m_dialogs(QevDialogService::olustur()), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SeriLotSayimPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Seri-lot sayım ekranı")));

    m_aranan = new QwTextController(QString(), this);
    // Once a warehouse is chosen: its name, then the camera.
    m_depoKutusu = new QWidget;
    auto *dk = new QHBoxLayout(m_depoKutusu);
    dk->setContentsMargins(0, 0, 0, 0);
    dk->setSpacing(4);
    m_depoEtiketi = new QLabel;
    m_depoEtiketi->setObjectName(QStringLiteral("depoAdi"));
    QFont kalin = m_depoEtiketi->font();
    kalin.setBold(true);
    m_depoEtiketi->setFont(kalin);
    QPalette siyah = m_depoEtiketi->palette();
    siyah.setColor(QPalette::WindowText, Qt::black);
    m_depoEtiketi->setPalette(siyah);
    dk->addWidget(m_depoEtiketi);
    m_kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"), QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk()),
                                 Static::getLangData("barkod_okut"));
    connect(m_kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    dk->addWidget(m_kamera);
    // Stays hidden, the camera button with it, until depoCiz has a warehouse to show.
    m_depoKutusu->hide();

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    // The submitted text is ignored because seriLotAra reads m_aranan itself; barkodOkut relies on
    // the same thing when it fills the field and starts the search.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(seriLotAra()); };
    s.trailing = m_depoKutusu;
    s.bottomMargin = 0;
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    QwModelListesi::Secenekler ls;
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    // The height must not depend on the row: dokunuldu and miktarDuzenle rebuild a row's rectangle
    // from this constant alone.
    ls.yukseklik = [](int, int) { return kSatirYuksekligi; };
    ls.onTap = [this](int i, const QPoint &nokta) { dokunuldu(i, nokta); };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("sayilanListe"));
    QPalette lp = m_liste->palette();
    lp.setColor(QPalette::Base, Qt::white);
    m_liste->setPalette(lp);
    v->addWidget(m_liste, 1);

    // The warehouse is asked for once the screen stands on its navigator.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(depoSec()); });
}

// Defined here and not in the header, where QevDialogService is only declared: the unique_ptr
// needs the complete type to delete it.
SeriLotSayimPage::~SeriLotSayimPage() = default;

// ---- Warehouse -----------------------------------------------------------------------------

QCoro::Task<void> SeriLotSayimPage::depoSec()
{
    QPointer<SeriLotSayimPage> self(this);
    const Rows depolar = BllDepo().yetkiliDepolariGetir();
    if (depolar.empty()) {
        auto kapat = depoYoksaKapat(QStringLiteral("Depo tanımı bulunamadı. Ekran kapatılacak"));
        co_await std::move(kapat);
        co_return;
    }
    if (depolar.size() == 1) {
        m_depo = depolar.front();
    } else {
        // A dismissal, or confirming the preselected 0 that names no warehouse, leaves the
        // screen without a warehouse: it closes.
        auto soru = SayimBack::depoSor(this, Static::getLangData("depo_seciniz"), depolar);
        const std::optional<Json> secilen = co_await std::move(soru);
        // The page can be destroyed while the question is open, so this test comes before the
        // answer is even looked at.
        if (!self)
            co_return;
        if (!secilen) {
            auto kapat = depoYoksaKapat(QStringLiteral("Depo seçimi yapmalısınız."));
            co_await std::move(kapat);
            co_return;
        }
        m_depo = *secilen;
    }
    // Drawn before the load, so the name and the camera appear without waiting for the server.
    depoCiz();
    auto yukle = seriNoSayimListesiMetod();
    co_await std::move(yukle);
}

// Warns, waits until the notice is dismissed and then closes the page with a null result.
QCoro::Task<void> SeriLotSayimPage::depoYoksaKapat(QString mesaj)
{
    QPointer<SeriLotSayimPage> self(this);
    auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
    co_await std::move(uyari);
    if (!self)
        co_return;
    // Set before closing, so nothing has to be written to the page once it has been told to go.
    m_kapandi = true;
    SatirPenceresi::kapat(this, Json());
}

// Works for a missing warehouse too: m_depo starts as null, which is no object, and the box stays
// hidden.
void SeriLotSayimPage::depoCiz()
{
    m_depoEtiketi->setText(QevAlan::duzMetin(m_depo, "NAME"));
    m_depoKutusu->setVisible(m_depo.is_object());
}

// ---- The counted list -----------------------------------------------------------------------

QCoro::Task<void> SeriLotSayimPage::seriNoSayimListesiMetod()
{
    QPointer<SeriLotSayimPage> self(this);
    Json form = Json::object();
    form["aranan"] = "";
    form["depoId"] = "-1";
    form["slType"] = "-1";
    // This copy lives in the coroutine's frame and keeps the QevHttp object alive until the reply
    // is in, even if the page and its m_http are gone by then.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SayilanSeriNumaralar"), form);
    IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // The presence of a list decides, not the success flag. An empty array is a valid answer and
    // empties the screen; without an array the search text also stays as typed.
    if (sonuc.SonucJSON.is_array()) {
        listeyiGoster(std::move(sonuc.SonucJSON));
        m_aranan->clear();
    }
    Q_EMIT yuklendi();
}

void SeriLotSayimPage::listeyiGoster(Json liste)
{
    // An open quantity field belongs to a row of the old list; left in place, it would sit over
    // another record.
    m_liste->usttekiniKaldir();
    std::vector<Json> satirlar;
    if (liste.is_array()) {
        satirlar.reserve(liste.size());
        for (Json &r : liste)
            satirlar.push_back(std::move(r));
    }
    // The records are replaced before the row count changes, so a repaint caused by the new count
    // already draws from the new vector.
    m_sayilanlar = std::move(satirlar);
    m_liste->setSatirSayisi(int(m_sayilanlar.size()));
}

// The order matters to satirCiz, which paints the first two texts bold and in the row's colour. A
// place outside the list gives no texts.
QStringList SeriLotSayimPage::satirMetinleri(int i) const
{
    if (i < 0 || size_t(i) >= m_sayilanlar.size())
        return {};
    const Json &r = m_sayilanlar[size_t(i)];
    return {QevAlan::duzMetin(r, "SERI_LOT_CODE"), QevAlan::duzMetin(r, "URUN_ADI"), QevAlan::duzMetin(r, "DEPO_ADI"),
            SeriLotSayimBack::gercek(r) ? QStringLiteral("Gerçek") : QStringLiteral("Temp")};
}

// Paints one row inside the given rectangle, using positions derived from the two area helpers. A
// place outside the list paints nothing.
void SeriLotSayimPage::satirCiz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || size_t(i) >= m_sayilanlar.size())
        return;
    const Json &r = m_sayilanlar[size_t(i)];
    const bool lot = SeriLotSayimBack::lot(r);
    const QColor renk = SeriLotSayimBack::gercek(r) ? QColor(Qt::black) : kKirmizi;
    p.setRenderHint(QPainter::Antialiasing);

    // The quantity, in a field that only lots may edit.
    const QRect kutu = miktarKutusu(alan);
    p.setPen(QPen(lot ? kGri : kCizgi, 1));
    p.setBrush(lot ? QColor(Qt::white) : QColor(0xF5, 0xF5, 0xF5));
    // A one pixel outline extends a pixel past the rectangle's width and height, so the rectangle
    // is shrunk by one to keep the line inside the box.
    p.drawRoundedRect(kutu.adjusted(0, 0, -1, -1), 4, 4);
    p.setPen(lot ? QColor(Qt::black) : kGri);
    p.drawText(kutu.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               SayimBack::sayiMetni(QevAlan::deger(r, "MIKTAR"), QString()));

    const QStringList metinler = satirMetinleri(i);
    // The texts get what lies between the box and the delete strip. In a row 400 wide from 0, x is
    // 111 + 12 = 123 and the width is 351 - 123 = 228.
    const int x = kutu.right() + kKenar;
    const int genislik = silAlani(alan).left() - x;
    const QFontMetrics fm(p.font());
    const int satirH = fm.height();
    // Centres the four lines as one block: with a font height of 16 the block is 64 high and
    // starts (84 - 64) / 2 = 10 below the row's top.
    int y = alan.top() + (alan.height() - 4 * satirH) / 2;
    QFont kalin = p.font();
    kalin.setBold(true);
    const QFont duz = p.font();
    for (int k = 0; k < metinler.size(); ++k) {
        p.setFont(k < 2 ? kalin : duz);
        p.setPen(k < 2 ? renk : kGri);
        // Measured with the font just set, since bold text is wider than plain and would otherwise
        // be cut too late.
        const QString m = QFontMetrics(p.font()).elidedText(metinler[k], Qt::ElideRight, genislik);
        p.drawText(QRect(x, y, genislik, satirH), Qt::AlignVCenter | Qt::AlignLeft, m);
        y += satirH;
    }
    p.setFont(duz);

    // Made when the first row is painted and reused for every later one. It cannot be a namespace
    // constant, because a QPixmap needs the running application.
    static const QPixmap sil = QwEkranIkonu::ikon(QStringLiteral("delete"), kKirmizi, 24).pixmap(24, 24);
    const QRect s = silAlani(alan);
    p.drawPixmap(s.left() + (s.width() - 24) / 2, s.top() + (s.height() - 24) / 2, sil);

    p.setPen(QPen(kCizgi, 1));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}

// The point is compared with a row rectangle starting at 0,0, so it has to be relative to the row.
// At a width of 400, (360, 10) asks for removal, (50, 40) opens the quantity, and (50, 10) lies
// above the box and does nothing.
void SeriLotSayimPage::dokunuldu(int i, const QPoint &nokta)
{
    const QRect alan(0, 0, m_liste->viewport()->width(), kSatirYuksekligi);
    if (silAlani(alan).contains(nokta)) {
        QevGorev::baslat(listedenKaldir(i));
        return;
    }
    if (miktarKutusu(alan).contains(nokta))
        miktarDuzenle(i);
}

// Lays an edit field over the painted quantity box and returns it; a place outside the list or a
// row that is no lot gives null.
QLineEdit *SeriLotSayimPage::miktarDuzenle(int i)
{
    if (i < 0 || size_t(i) >= m_sayilanlar.size() || !SeriLotSayimBack::lot(m_sayilanlar[size_t(i)]))
        return nullptr;
    auto *alan = new QLineEdit(SayimBack::sayiMetni(QevAlan::deger(m_sayilanlar[size_t(i)], "MIKTAR"), QString()));
    alan->setObjectName(QStringLiteral("miktarAlani"));
    // The edit is the screen's only: nothing is sent, the next load shows the server's.
    const Json id = QevAlan::deger(m_sayilanlar[size_t(i)], "ID");
    // The list may be replaced while the field is open, so the index alone does not identify the
    // record. The ID copied beforehand must still match, otherwise the typed text is dropped.
    // textEdited reports only the user's typing, not text set by code.
    connect(alan, &QLineEdit::textEdited, this, [this, i, id](const QString &metin) {
        if (size_t(i) < m_sayilanlar.size() && QevAlan::deger(m_sayilanlar[size_t(i)], "ID") == id)
            m_sayilanlar[size_t(i)]["MIKTAR"] = Ortak::inputFormatMoney(metin);
    });
    // Qt may send editingFinished on Return and again when the focus is lost. Testing that the
    // field still lies on this row makes the second signal harmless. The row is then repainted to
    // show the new quantity.
    connect(alan, &QLineEdit::editingFinished, this, [this, i] {
        if (m_liste->usttekiSatir() == i) {
            m_liste->usttekiniKaldir();
            m_liste->satirlariYenile(i, i);
        }
    });
    const QRect satir(0, 0, m_liste->viewport()->width(), kSatirYuksekligi);
    m_liste->ustuneKoy(i, alan, miktarKutusu(satir));
    alan->setFocus();
    alan->selectAll();
    return alan;
}

// ---- Look-up and counting ---------------------------------------------------------------------

QCoro::Task<void> SeriLotSayimPage::seriLotAra()
{
    QPointer<SeriLotSayimPage> self(this);
    // Copied before the request: the field can change while the server answers, and the later
    // steps must work on the text that was searched.
    const QString aranan = m_aranan->text();
    Json form = Json::object();
    form["aranan"] = toStd(aranan);
    form["urunID"] = "-1";
    form["slType"] = "-1";
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/malzeme/SeriLotAraHamKayitlar"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed look-up is no answer that the code is undefined: nothing is counted.
    if (!sonuc.SonucJSON.is_array() && !sonuc.basarili()) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return;
    }
    const Json tanimlar = bosListe(sonuc.SonucJSON);
    // One definition is counted without a question, two or more go to the definitions page, and an
    // empty answer falls through to tanimsizKod.
    if (tanimlar.size() == 1) {
        auto ekle = listeyeEkle(tanimlar.front());
        co_await std::move(ekle);
        co_return;
    }
    if (tanimlar.size() >= 2) {
        Json a = Json::object();
        a["mod"] = 2;
        a["stok"] = Json{{"LOGICALREF", -1}, {"NAME", ""}};
        a["aranan"] = toStd(aranan);
        QWidget *sayfa = QwSayfaTablosu::sayfa(tanimSayfasi(), a);
        if (!sayfa) {
            auto uyari = m_dialogs->islemdeHataOlustu();
            co_await std::move(uyari);
            co_return;
        }
        auto modal = m_dialogs->showPageInModal(this, sayfa);
        const Json secilen = co_await std::move(modal);
        // Leaving the page without a selection gives no object, and nothing is counted.
        if (!self || !secilen.is_object())
            co_return;
        auto ekle = listeyeEkle(secilen);
        co_await std::move(ekle);
        co_return;
    }
    auto tanimsiz = tanimsizKod(aranan);
    co_await std::move(tanimsiz);
}

// Callers must tell three results apart: nullopt means stop, since the answer is unknown or the
// page is gone; an empty array means not counted yet; a filled one holds the earlier records.
QCoro::Task<std::optional<Json>> SeriLotSayimPage::sayilanKayitlar(QString kod, QString slTip)
{
    QPointer<SeriLotSayimPage> self(this);
    Json form = Json::object();
    form["aranan"] = toStd(kod);
    form["depoId"] = "-1";
    form["slType"] = toStd(slTip);
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SayilanSeriNumaralar"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!self)
        co_return std::nullopt;
    if (!sonuc.SonucJSON.is_array() && !sonuc.basarili()) {
        // Not knowing what was counted, the screen counts nothing twice.
        const auto dialogs = QevDialogService::olustur();
        auto uyari = dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        co_return std::nullopt;
    }
    // A successful reply without a list also ends here and reads as not counted yet.
    co_return bosListe(sonuc.SonucJSON);
}

// Checks earlier counts, asks for the type, then for the item, and sends only when both were
// given; leaving either question ends without a record.
QCoro::Task<void> SeriLotSayimPage::tanimsizKod(QString kod)
{
    QPointer<SeriLotSayimPage> self(this);
    // A blank code is no code to count.
    if (kod.trimmed().isEmpty())
        co_return;
    auto sorgu = sayilanKayitlar(kod, QStringLiteral("-1"));
    const std::optional<Json> sayilanlar = co_await std::move(sorgu);
    if (!self || !sayilanlar)
        co_return;
    // Unlike listeyeEkle, this path offers no choice for a code that was already counted: it
    // informs and stops.
    if (!sayilanlar->empty()) {
        auto bilgi = m_dialogs->showAlert(this, QStringLiteral("Bilgi"), QStringLiteral("Temp olarak kayıt bulunmaktadır"),
                                          false);
        co_await std::move(bilgi);
        co_return;
    }
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Prepared before the questions, so TARIH is the moment ahead of them and not the moment of
    // the last answer. The URUN_ID of -1 is replaced by the chosen item before sending.
    Json kayit = SeriLotSayimBack::sayimKaydi(kod, m_depo, personel, Json(-1), QevDateTime::now());

    std::vector<SeriLotSayimBack::Secenek> turler{{QStringLiteral("Seri"), 2}, {QStringLiteral("Lot"), 1}};
    auto *turPaneli = new SeriLotSecimPaneli(QStringLiteral("Seri-lot numarası bulunamadı."),
                                             QStringLiteral("Lütfen tür belirtiniz."), std::move(turler));
    auto turSorusu = m_dialogs->showPageInModal(this, turPaneli);
    const Json tur = co_await std::move(turSorusu);
    if (!self)
        co_return;
    const std::optional<qint64> slTip = QevAlan::tamSayi(tur);
    // An empty optional differs from both numbers, so a dialog closed without a choice lands here
    // too. Past this test slTip is known to hold 1 or 2.
    if (slTip != 1 && slTip != 2) {
        auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("Tür seçimi yapmadınız."), false);
        co_await std::move(uyari);
        co_return;
    }

    Json a = Json::object();
    a["sayfaModu"] = 1;
    a["cokluSecimModu"] = false;
    a["belgeTuru"] = 1;
    a["hazirSonuclar"] = Json::array();
    a["haricUrunler"] = Json::array();
    QWidget *secici = QwSayfaTablosu::sayfa(stokListeSayfasi(), a);
    Json urun;
    if (secici) {
        auto modal = m_dialogs->showPageInModal(this, secici);
        urun = co_await std::move(modal);
        if (!self)
            co_return;
    }
    // urun is still null if the item page could not be opened, so that case, a dismissal and an
    // item without a LOGICALREF all get the same warning.
    const Json *ref = urun.is_object() ? QevAlan::bul(urun, "LOGICALREF") : nullptr;
    if (!ref || ref->is_null()) {
        auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QStringLiteral("Ürün seçimi yapmadınız."), false);
        co_await std::move(uyari);
        co_return;
    }
    kayit["URUN_ID"] = *ref;
    // Only records of undefined codes carry this key; sayimKaydi does not set it.
    kayit["SANAL_SERI_LOT_SLTYPE"] = *slTip;
    auto ekle = seriLotEkle(std::move(kayit));
    co_await std::move(ekle);
}

// Counts one definition, asking first what to do if the code was counted before. The code comes
// from the definition, so clearing the search field loses nothing.
QCoro::Task<void> SeriLotSayimPage::listeyeEkle(Json tanim)
{
    QPointer<SeriLotSayimPage> self(this);
    m_aranan->clear();
    const QString kod = QevAlan::duzMetin(tanim, "CODE");
    const Json *tip = QevAlan::bul(tanim, "SLTYPE");
    // A definition without a type asks with "-1", the same value tanimsizKod sends.
    const QString slTip = tip && !tip->is_null() ? QevAlan::duzMetin(*tip) : QStringLiteral("-1");
    auto sorgu = sayilanKayitlar(kod, slTip);
    const std::optional<Json> sayilanlar = co_await std::move(sorgu);
    if (!self || !sayilanlar)
        co_return;
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json kayit = SeriLotSayimBack::sayimKaydi(kod, m_depo, personel, QevAlan::deger(tanim, "ITEMREF"), QevDateTime::now());
    if (!sayilanlar->empty()) {
        auto *panel = new SeriLotSecimPaneli(QStringLiteral("Uyarı"), SeriLotSayimBack::tekrarSorusu(*sayilanlar),
                                             SeriLotSayimBack::tekrarSecenekleri(tanim, m_depo, *sayilanlar));
        auto soru = m_dialogs->showPageInModal(this, panel);
        const Json secim = co_await std::move(soru);
        if (!self)
            co_return;
        // Closing with "tamam" gives null, which becomes 0, and nothing is sent. For a lot counted
        // with MIKTAR 4, choice 2 sends that record's ID with 5.0.
        if (!SeriLotSayimBack::secimUygula(kayit, int(QevAlan::tamSayi(secim).value_or(0)), m_depo, *sayilanlar))
            co_return;
    }
    auto ekle = seriLotEkle(std::move(kayit));
    co_await std::move(ekle);
}

QCoro::Task<void> SeriLotSayimPage::seriLotEkle(Json kayit)
{
    QPointer<SeriLotSayimPage> self(this);
    Json form = Json::object();
    // The record travels as JSON text in a single form field, not as a nested object.
    form["sayimJSON"] = kayit.dump();
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SeriLotSayimEkleGuncelle"), form);
    co_await std::move(istek);
    if (!self)
        co_return;
    auto yukle = seriNoSayimListesiMetod();
    co_await std::move(yukle);
}

// Asks, deletes by ID and reloads; the reload shows whether the server really removed the record.
QCoro::Task<void> SeriLotSayimPage::listedenKaldir(int satir)
{
    QPointer<SeriLotSayimPage> self(this);
    if (satir < 0 || size_t(satir) >= m_sayilanlar.size())
        co_return;
    // A copy, because the list may be reloaded while the question is open. The record deleted is
    // then still the one the question named, whatever now stands at this place.
    const Json kayit = m_sayilanlar[size_t(satir)];
    auto soru = m_dialogs->showAlert(this, QStringLiteral("Bilgi"), SeriLotSayimBack::kaldirmaSorusu(kayit), true);
    const bool evet = co_await std::move(soru);
    if (!self || !evet)
        co_return;
    Json form = Json::object();
    form["id"] = toStd(QevAlan::duzMetin(kayit, "ID"));
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/SeriNoSayimSil"), form);
    co_await std::move(istek);
    if (!self)
        co_return;
    auto yukle = seriNoSayimListesiMetod();
    co_await std::move(yukle);
}

// Puts the scanned code into the search field, since that is where seriLotAra reads it. An empty
// scan leaves the field alone.
QCoro::Task<void> SeriLotSayimPage::barkodOkut()
{
    QPointer<SeriLotSayimPage> self(this);
    auto okuma = Ortak::barcodeScanner();
    const QString kod = co_await std::move(okuma);
    if (!self || kod.isEmpty())
        co_return;
    m_aranan->setText(kod);
    auto ara = seriLotAra();
    co_await std::move(ara);
}
