#pragma once
// The customer list's machine: the pickers' screen machine (real database, REST double
// chosen as the server, translations, a shown navigator) with a signed-in user, the
// rights tree and add/update rights of each case, customer cards in the real table, a
// position source and a map application that record, and stand-ins for the pages that
// other parts of the system build, each recording the arguments it was opened with.
#include "../pickers/pickersfixture.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "platform/locationservice.h"
#include "kayitliharita.h"

#include <QLabel>

namespace cari {

using namespace secici;

struct KayitliKonum final : LocationService
{
    std::optional<GeoPosition> konum;
    int okuma = 0;
    bool serviceEnabled() override { return true; }
    QCoro::Task<Permission> checkPermission() override { co_return Permission::Always; }
    QCoro::Task<Permission> requestPermission() override { co_return Permission::Always; }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override
    {
        ++okuma;
        co_return konum;
    }
};

// A page that another part of the system builds: it shows its class name and keeps its
// arguments.
struct VekilSayfa : QLabel
{
    Json argumanlar;
    VekilSayfa(const QString &sinif, const Json &a) : QLabel(sinif), argumanlar(a) { setObjectName(sinif); }
};

struct CariOrtami
{
    SeciciOrtami s;
    std::shared_ptr<KayitliKonum> konum = std::make_shared<KayitliKonum>();
    std::shared_ptr<KayitliHarita> harita = std::make_shared<KayitliHarita>();
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;
    std::vector<std::pair<QString, Json>> acilanlar; // class and arguments, in order

    bool ac()
    {
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        // The screens the list opens are stood in for by `vekil`; one not stood in for is
        // not built here.
        QwSayfaTablosu::kurucular().erase(QStringLiteral("MusteriTahsilatOdemePage"));
        QwSayfaTablosu::kurucular().erase(QStringLiteral("MusteriDetayPage"));
        QwSayfaTablosu::kurucular().erase(QStringLiteral("DinamikSayfaPage"));
        QwSayfaTablosu::kurucular().erase(QStringLiteral("MusteriAnaRaporlarPage"));
        if (!s.ac() || !s.o.servisSec()
            || !calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("gecerli"))))
            return false;
        konum->konum.reset();
        konum->okuma = 0;
        harita->acilan.clear();
        acilanlar.clear();
        Platform::install<LocationService>(konum);
        Platform::install<MapLauncher>(harita);
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        Yetki::ekleGuncelleYetkiAyarlari() = haklar(Json::object());
        return true;
    }
    void kapat()
    {
        s.kapat();
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        Platform::install<LocationService>(LocationService::desktopDefault());
        Platform::install<MapLauncher>(MapLauncher::desktopDefault());
        Yetki::unut();
    }

    // The ten add/update rights, all allowed but those given.
    static Json haklar(const Json &farklar)
    {
        Json h{{"Fatura", 1},      {"Siparis", 1},         {"Irsaliye", 1},   {"Tahsilat", 1},        {"Teklif", 1},
               {"MusteriEkle", 1}, {"MusteriGuncelle", 1}, {"MalzemeEkle", 1}, {"MalzemeGuncelle", 1}, {"MusteriRaporlar", 1}};
        h.update(farklar);
        return h;
    }
    // The stored rights tree: the document and customer sections given.
    static bool agac(const Json &belge, const Json &cari = Json::object())
    {
        const Json a{{"YETKI_ROOT", {{"BELGE_YETKI", belge}, {"CARI_YETKI", cari}}}};
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(a.dump())));
    }
    static bool kart(const Json &satir) { return satirEkle("M_CLCARD", satir); }

    // The page class becomes one that records how it was opened.
    void vekil(const QString &sinif)
    {
        QwSayfaTablosu::kurucular()[sinif] = [this, sinif](const Json &a) -> QWidget * {
            acilanlar.emplace_back(sinif, a);
            return new VekilSayfa(sinif, a);
        };
    }
    void vekiller(const QStringList &siniflar)
    {
        for (const QString &c : siniflar)
            vekil(c);
    }
    // The arguments the class was last opened with (none when it was not).
    std::optional<Json> acilan(const QString &sinif) const
    {
        for (auto it = acilanlar.rbegin(); it != acilanlar.rend(); ++it)
            if (it->first == sinif)
                return it->second;
        return std::nullopt;
    }
    int acilmaSayisi(const QString &sinif) const
    {
        int n = 0;
        for (const auto &p : acilanlar)
            n += p.first == sinif;
        return n;
    }
    // The page on top, when it stands for the class.
    VekilSayfa *ustte(const QString &sinif) const
    {
        auto *p = qobject_cast<QWidget *>(s.o.nav->topPage());
        return p && p->objectName() == sinif ? static_cast<VekilSayfa *>(p) : nullptr;
    }
    // Closes the page on top of the navigator.
    void geri() { s.o.nav->pop(); }
};

} // namespace cari
