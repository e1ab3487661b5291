/*
 * Prepares chosen product rows for bulk production. urunReceteKontrol fetches the recipes of all
 * rows in one request, then passes the rows one by one through varyantKontrol and gives each
 * resulting row its recipe through receteBul. An empty optional means the whole step was given up,
 * while an empty list means that no row came out of it.
 */
#include "topluuretimback.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "uretimback.h"

#include <QDebug>
#include <QPointer>

TopluUretimBack::TopluUretimBack() : m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur()) {}
TopluUretimBack::~TopluUretimBack() = default;

bool TopluUretimBack::ayniUrun(const Json &a, const Json &b)
{
    for (const char *k : {"LOGICALREF", "VARIANTREF", "UNITLINEREF"}) {
        const Json *x = QevAlan::bul(a, k);
        const Json *y = QevAlan::bul(b, k);
        if (!x || !y) {
            // At least one pointer is null here, so they are equal only when the field is missing
            // on both sides.
            if (x != y)
                return false;
            continue;
        }
        // Values are compared as stored, so the number 5 and the text "5" differ here, although
        // receteBul reads both as 5.
        if (*x != *y)
            return false;
    }
    return true;
}

Json TopluUretimBack::receteBul(const Json &satir, const std::vector<Json> &receteler)
{
    const auto urun = QevAlan::tamSayiMetinDahil(satir, "LOGICALREF");
    const auto birim = QevAlan::tamSayiMetinDahil(satir, "UNITLINEREF");
    const qint64 varyant = QevAlan::tamSayiMetinDahil(satir, "VARIANTREF").value_or(0);
    for (const Json &r : receteler) {
        // Two missing values would compare equal as empty optionals; the extra test keeps a row
        // without a unit from matching a recipe without one. The item test below does the same.
        if (QevAlan::tamSayiMetinDahil(r, "UOMREF") != birim || !birim)
            continue;
        if (QevAlan::tamSayiMetinDahil(r, "VARIANTREF").value_or(0) != varyant)
            continue;
        if (QevAlan::tamSayiMetinDahil(r, "ITEMREF") != urun || !urun)
            continue;
        return r;
    }
    return Json();
}

QCoro::Task<std::vector<Json>> TopluUretimBack::varyantKontrol(QObject *context, Json satir)
{
    // A missing or unreadable CANCONFIGURE also differs from 1, so such a row passes through
    // unchanged.
    if (QevAlan::tamSayiMetinDahil(satir, "CANCONFIGURE") != 1)
        co_return std::vector<Json>{std::move(satir)};
    const BllViewStokKarti::UrunEklemeOnayPageKurucu kurucu = BllViewStokKarti::urunEklemeOnayPageKurucu();
    QObject *sayfa = kurucu ? kurucu(satir, false) : nullptr;
    if (!sayfa) {
        qWarning().noquote() << "Varyant seçim sayfası bu programda yok.";
        co_return std::vector<Json>{};
    }
    auto modal = m_dialogs->showPageInModal(context, sayfa);
    const Json secilen = co_await std::move(modal);
    std::vector<Json> sonuc;
    if (!secilen.is_array())
        co_return sonuc;
    for (const Json &v : secilen) {
        if (!v.is_object())
            continue;
        Json s = satir;
        s["VARIANTREF"] = QevAlan::deger(v, "LOGICALREF");
        s["VARIANT_NAME"] = QevAlan::deger(v, "NAME");
        s["EKLENEN_MIKTAR"] = QevAlan::ondalikMetinDahil(v, "GIRILEN_MIKTAR").value_or(1.0);
        sonuc.push_back(std::move(s));
    }
    co_return sonuc;
}

QCoro::Task<std::optional<std::vector<Json>>> TopluUretimBack::urunReceteKontrol(QObject *context,
                                                                                  std::vector<Json> satirlar)
{
    const QPointer<QObject> ekran(context);
    Json idler = Json::array();
    // The ids are gathered before the loop below moves the rows away. An unreadable id is sent as
    // 0, which keeps one entry per row.
    for (const Json &s : satirlar)
        idler.push_back(QevAlan::tamSayiMetinDahil(s, "LOGICALREF").value_or(0));
    const Json alanlar{{"anaUrunIDList", idler.dump()}};
    auto istek = m_http->httpPost(QStringLiteral("/Malzeme/ReceteDetayGetirAnaUrunIDList"), alanlar);
    const IslemSonucu cevap = co_await std::move(istek);
    const UretimBack::Liste receteler = UretimBack::listeVerisi(cevap);
    // A null context is allowed and skips the check; a context that was given and has since been
    // destroyed ends the work.
    if (!receteler || (context && !ekran))
        co_return std::nullopt;
    std::vector<Json> sonuc;
    // Each row is awaited before the next, so variant choosers open one after another and the
    // result keeps the row order.
    for (Json &s : satirlar) {
        auto varyantlar = varyantKontrol(context, std::move(s));
        std::vector<Json> satirlari = co_await std::move(varyantlar);
        if (context && !ekran)
            co_return std::nullopt;
        for (Json &v : satirlari) {
            const Json r = receteBul(v, *receteler);
            // A row without a matching recipe is still returned, its BOMMASTERREF left as it came.
            if (!r.is_null())
                v["BOMMASTERREF"] = QevAlan::deger(r, "BOMMASTERREF");
            sonuc.push_back(std::move(v));
        }
    }
    co_return sonuc;
}
