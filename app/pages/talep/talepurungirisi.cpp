/*
 * Turns a search text, a scanned barcode or picks from the stock list into lines of the request
 * slip. The text is split into a code and a quantity and then goes to the serial and variant
 * lookup or to the plain stock search; a single hit is added directly, several open a selection
 * list. These paths meet in detayEkle, which builds the line, waits for its price, and merges it
 * into the shared state or appends it. The state belongs to the page, so after a wait the
 * coroutines check that the page still exists before they use it.
 */
#include "talepurungirisi.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_clcard.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "talepfisdurumu.h"

#include <QDebug>
#include <QWidget>
#include "classes/qevgorev.h"

namespace {

const char *const kBelirtilmemis = "Belirtilmemiş";

// Copies a column of the item row into the line; a value the line's field does not take
// leaves the field as it was.
void kopyala(M_TALEP_FIS_HAREKET &satir, const char *hedef, const Json &urun, const char *kaynak)
{
    // A column missing from the item row leaves the line's field at its initial value, without a
    // log entry.
    const Json *v = QevAlan::bul(urun, kaynak);
    if (!v)
        return;
    QString hata;
    if (!satir.set(hedef, *v, &hata))
        qWarning().noquote() << "Talep satırına ürün alanı yazılamadı:" << hedef << hata;
}

// Reads a reference given as a number or as text; -1 stands for a missing one.
int referans(const Json &hit, const char *alan) { return int(QevAlan::tamKismiMetinDahil(hit, alan).value_or(-1)); }

} // namespace

// The state is not owned: it has to outlive this object, and ciz is called after changes to it so
// that the page redraws.
TalepUrunGirisi::TalepUrunGirisi(TalepFisDurumu *durum, QObject *sayfa, std::function<void()> ciz)
    : m_durum(durum), m_sayfa(sayfa), m_ciz(std::move(ciz)), m_faturaBack(std::make_unique<FaturaFisIslemleriBack>()),
      m_dialogs(QevDialogService::olustur())
{
}

TalepUrunGirisi::~TalepUrunGirisi() = default;

QCoro::Task<void> TalepUrunGirisi::stokAra(QString metin)
{
    // A copy local to the coroutine. This object is owned by the page, so after a wait m_sayfa
    // itself may be gone, while the copy can still be tested.
    const QPointer<QObject> sayfa = m_sayfa;
    const Json terazi = QevAlan::sistemAyari("TERAZI_AYAR");
    const FaturaFisIslemleriPage::AramaCozumu c =
        FaturaFisIslemleriPage::aramaMetniCoz(metin, m_durum->aramaSecenegi("MIKTAR_KATSAYI"), terazi);
    // The entry goes on without waiting for the notice.
    if (c.hataliBarkod)
        QevGorev::baslat(m_dialogs->showAlert(sayfa, QStringLiteral("Uyarı"), QStringLiteral("Hatalı barkod"), false));

    // With this option on, the serial and variant lookup replaces the stock search; the two are
    // not combined.
    if (m_durum->aramaSecenegi("SERI_VARYANT_ARAMA")) {
        auto gorev = seriVaryantAra(c.kod, c.miktar);
        co_await std::move(gorev);
        co_return;
    }

    FisStokAraArgs args;
    args.aramaParametreleri = m_durum->aramaParametreleri;
    auto arama = m_faturaBack->stokAra(c.kod, 0, args);
    Json satirlar = co_await std::move(arama);
    if (!sayfa)
        co_return;
    if (!satirlar.is_array() || satirlar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("urun_bulunamadi"), 2000));
        co_return;
    }
    if (satirlar.size() == 1) {
        Json tek = satirlar.front();
        // The quantity read from the text goes with the item: a quantity of 3 adds 3, and a text
        // without one adds 1.
        auto ekle = detayEkle(std::move(tek), c.miktar.value_or(1.0));
        co_await std::move(ekle);
        co_return;
    }
    // The search ends here; the picks are added when the list closes.
    QevGorev::baslat(cokluSecimAc(std::move(satirlar)));
}

QCoro::Task<void> TalepUrunGirisi::cokluSecimAc(Json satirlar)
{
    const QPointer<QObject> sayfa = m_sayfa;
    Json arg = Json::object();
    arg["cokluSecimModu"] = true;
    arg["sayfaModu"] = 1;
    arg["belgeTuru"] = 0;
    // The rows already found are handed over to the list page in its arguments.
    arg["hazirSonuclar"] = std::move(satirlar);
    arg["fiyatCarisi"] = nullptr;
    arg["haricUrunler"] = Json::array();
    QWidget *liste = QwSayfaTablosu::sayfa(stokListeSayfasi(), arg);
    if (!liste) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    const Json secilenler = co_await Ortak::navPush(sayfa, liste);
    if (!sayfa || !secilenler.is_array())
        co_return;
    // Each pick is added on its own; each merges or appends when its price has come.
    for (const Json &satir : secilenler)
        if (satir.is_object())
            QevGorev::baslat(detayEkle(satir, QevAlan::ondalik(satir, "EKLENEN_MIKTAR").value_or(1.0)));
}

QCoro::Task<void> TalepUrunGirisi::seriVaryantAra(QString kod, std::optional<double> miktar)
{
    const QPointer<QObject> sayfa = m_sayfa;
    const double adet = miktar.value_or(1.0);
    const QString depoNr = m_viewStokKarti.kullaniciDepoNr();
    auto secimGorevi = m_viewStokKarti.seriLotVaryantSec(sayfa, true, kod, depoNr);
    const std::optional<BllViewStokKarti::SeriLotSecimi> secim = co_await std::move(secimGorevi);
    // A lookup that failed ends here, the text kept.
    if (!sayfa || !secim)
        co_return;
    // Each hit is added completely before the next is looked up.
    for (const bool seri : {true, false}) {
        for (const Json &hit : seri ? secim->seriLotlar : secim->varyantlar) {
            // A serial or lot hit names its unit, so the item is looked up in that unit. A variant
            // hit passes none and leaves the unit to the lookup.
            const std::optional<int> birim = seri ? std::optional<int>(referans(hit, "UOMREF")) : std::nullopt;
            const DbResult<Rows> rows = m_viewStokKarti.stokGetirIDBazli(referans(hit, "ITEMREF"), birim);
            if (!rows || rows->empty()) {
                const QString baslik = Static::getLangData("uyari");
                const QString metin = Static::getLangData(seri ? "seri_lot_bilgisine_ulasildi_urun_bilgisine_ulasilmadi"
                                                               : "varyant_bilgisine_ulasildi_urun_bilgisine_ulasilmadi");
                co_await m_dialogs->showAlert(sayfa, baslik, metin, false);
            } else {
                Json urun = rows->front();
                auto ekle = detayEkle(std::move(urun), adet);
                co_await std::move(ekle);
            }
            // Checked on every turn, because both branches wait and the next turn uses members
            // again.
            if (!sayfa)
                co_return;
        }
    }
    // The text is cleared even when some hits had no item row. The extra draw is needed to empty
    // the search field, since detayEkle drew before the text was cleared.
    m_durum->aramaMetni.clear();
    if (m_ciz)
        m_ciz();
}

QCoro::Task<void> TalepUrunGirisi::barkodOkut()
{
    const QPointer<QObject> sayfa = m_sayfa;
    const QString kod = co_await Ortak::barcodeScanner();
    if (!sayfa || kod.isEmpty())
        co_return;
    auto ara = stokAra(kod);
    co_await std::move(ara);
}

QCoro::Task<void> TalepUrunGirisi::detayEkle(Json urun, double miktar)
{
    const QPointer<QObject> sayfa = m_sayfa;
    // The default fulfilment warehouse: the one numbered 0, when the list has it.
    qint64 depoNr = -1;
    std::string depoAdi = kBelirtilmemis;
    for (const Json &d : m_durum->depolar)
        if (QevAlan::tamSayi(d, "NR") == 0) {
            // Number and name are taken from the same warehouse row. Without a match the line
            // keeps -1 together with the "Belirtilmemiş" text.
            depoNr = 0;
            depoAdi = toStd(QevAlan::duzMetin(d, "NAME"));
            break;
        }

    M_TALEP_FIS_HAREKET satir;
    satir.set("AMOUNT", miktar);
    kopyala(satir, "ITEMREF", urun, "LOGICALREF");
    kopyala(satir, "UOMREF", urun, "UNITLINEREF");
    kopyala(satir, "USREF", urun, "UNITSETREF");
    kopyala(satir, "UINFO1", urun, "ITEMUNIT_CONVFACT1");
    kopyala(satir, "UINFO2", urun, "ITEMUNIT_CONVFACT2");
    kopyala(satir, "STOCK_NAME", urun, "NAME");
    kopyala(satir, "UNITLINE_NAME", urun, "UNITLINE_NAME");
    kopyala(satir, "IMAGE_URL", urun, "RESIM_URL");
    satir.set("CLCARD_DEF", kBelirtilmemis);
    satir.set("SOURCEINDEX", depoNr);
    satir.set("MEET_WAREHOUSE", depoAdi);

    const qint64 stokRef = satir.getInt("ITEMREF").value_or(-1);
    const qint64 birimRef = satir.getInt("UOMREF").value_or(-1);
    // The shared pointer keeps the price lookup alive during the wait, even if the page and this
    // object are destroyed meanwhile.
    const std::shared_ptr<BllStokFiyat> fiyatci = m_stokFiyat;
    auto fiyatGorevi = fiyatci->stokFiyatGetir(M_CLCARD(), stokRef, 2, birimRef);
    const M_ITEM_PRICE_LIST fiyat = co_await std::move(fiyatGorevi);
    if (!sayfa)
        co_return;
    // An item without a price is still added, at 0.
    satir.set("PRICE", fiyat.getReal("PRICE").value_or(0.0));

    // Merged against the list as it is now, after the price has come.
    bool birlesti = false;
    for (M_TALEP_FIS_HAREKET &s : m_durum->satirlar) {
        // Item and unit must both match. Adding 3 to a line of 2 in the same unit gives 5 and
        // keeps that line's price; the same item in another unit becomes a line of its own.
        // Nothing waits between this loop and the append, so overlapping additions of one item
        // can't create two lines.
        if (s.get("ITEMREF") != satir.get("ITEMREF") || s.get("UOMREF") != satir.get("UOMREF"))
            continue;
        s.set("AMOUNT", s.getReal("AMOUNT").value_or(0.0) + satir.getReal("AMOUNT").value_or(0.0));
        birlesti = true;
        break;
    }
    if (!birlesti)
        m_durum->satirlar.push_back(std::move(satir));
    // The total is recalculated before drawing, because the page shows the stored total and
    // doesn't work it out itself.
    m_durum->fiyatHesapla();
    if (m_ciz)
        m_ciz();
}
