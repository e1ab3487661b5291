#pragma once
// The item list's machine: the screen fixture (real database with the item view, REST
// double, translations, a shown navigator with an empty first page), a signed-in user,
// items with their units, the recording dialog service and the list opened as a page
// whose result is kept.
#include "../screens/screensfixture.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "pages/stok/stoklistepage.h"
#include "qevtestdialogservice.h"

#include <QWidget>

namespace stokliste {

using namespace ekran;

// A task started at once and awaited on its own; `deger` holds its value once it ended.
struct Acilan
{
    std::optional<Json> deger;
    QCoro::Task<void> gorev;
    explicit Acilan(QCoro::Task<Json> t) : gorev(bekle(std::move(t))) {}
    QCoro::Task<void> bekle(QCoro::Task<Json> t) { deger = co_await std::move(t); }
};

// A page of another part of the program, standing in for it: it keeps its arguments.
class SahteSayfa : public QWidget
{
public:
    SahteSayfa(const QString &sinif, const Json &a) : argumanlar(a) { setObjectName(sinif); }
    Json argumanlar;
};

struct StokOrtami
{
    Ortam o;
    QWidget *ilk = nullptr;
    std::unique_ptr<QevTestDialogService> dialog;
    // Every list opened in the test (one may stay open under another); `acilan` the last.
    std::vector<std::unique_ptr<Acilan>> acilanlar;
    Acilan *acilan = nullptr;
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    bool ac(const Json &kullanici = Json{{"ID", 7}, {"AUTH_ID", 2}, {"WAREHOUSE_REF", 3}, {"CYPHCODE", "Y1"}})
    {
        if (!o.ac())
            return false;
        ilk = new QWidget;
        o.goster(ilk);
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeEkle"] = 1;
        Yetki::ekleGuncelleYetkiAyarlari()["MalzemeGuncelle"] = 1;
        return o.servisSec() && calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("t"))) &&
               Ortam::kullaniciGir(kullanici);
    }
    void kapat()
    {
        // The navigator goes first: whoever awaits a page of it resumes into `acilan`.
        o.kapat();
        auto bekleyen = [this] {
            return std::any_of(acilanlar.begin(), acilanlar.end(), [](const auto &x) { return !x->deger; });
        };
        for (int i = 0; i < 100 && bekleyen(); ++i)
            QTest::qWait(5);
        acilan = nullptr;
        acilanlar.clear();
        dialog.reset();
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        BllViewStokKarti::setSeriLotListePageKurucu({});
        BllViewStokKarti::setBulunanSeriLotVaryantListesiPageKurucu({});
    }
    void kayitliDialog() { dialog = std::make_unique<QevTestDialogService>(); }

    // Stand-ins for the pages of the item detail, prices, card, status and stock report.
    void sahteSayfalar()
    {
        for (const char *s : {"StokDetayPage", "StokFiyatListesiPage", "StokEkleGuncellePage", "MalzemeDurumPage",
                              "StokRaporlariPage"}) {
            const QString sinif = QString::fromLatin1(s);
            QwSayfaTablosu::kurucular()[sinif] = [sinif](const Json &a) -> QWidget * { return new SahteSayfa(sinif, a); };
        }
    }

    // A unit line: reference, code and name, main unit or not.
    static bool birim(int ref, const char *kod, int ana)
    {
        return satirEkle("M_UNITSETL", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", kod}, {"MAINUNIT", ana}});
    }
    // An item (CODE "K<ref>", NAME "Ürün <ref>" unless given) with its units
    // {unit line, barcode}; stock per unit is its KALAN × 1.
    static bool urun(int ref, const Json &alanlar, const std::vector<std::pair<int, std::string>> &birimler)
    {
        Json row = Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"NAME", "Ürün " + std::to_string(ref)}};
        if (alanlar.is_object())
            row.update(alanlar);
        if (!satirEkle("M_ITEMS", row))
            return false;
        int i = 0;
        for (const auto &[satir, barkod] : birimler) {
            const Json u{{"LOGICALREF", ref * 100 + i++}, {"ITEMREF", ref}, {"UNITLINEREF", satir}, {"CONVFACT1", 1},
                         {"CONVFACT2", 1}, {"UNIT_BARCODE", barkod}};
            if (!satirEkle("M_ITEM_UNIT", u))
                return false;
        }
        return true;
    }

    // The list opened on the navigator as a page; its result lands in `acilan`.
    StokListePage *listeAc(StokListeArgumanlari a = {})
    {
        auto *p = new StokListePage(std::move(a));
        acilanlar.push_back(std::make_unique<Acilan>(Ortak::navPush(ilk, p)));
        acilan = acilanlar.back().get();
        return p;
    }
    bool kapandi() const { return acilan && acilan->deger.has_value(); }

    // The codes of the entries in the list's order.
    static QStringList kodlar(const Json &girdiler)
    {
        QStringList l;
        for (const Json &g : girdiler)
            l << QevAlan::duzMetin(g, "CODE");
        return l;
    }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialog ? dialog->cagrilar(QString::fromLatin1(tur)) : std::vector<QevTestDialogService::Cagri>{};
    }
};

} // namespace stokliste
