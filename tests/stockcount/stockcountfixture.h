#pragma once
// The machine of the counting tests: the screen machine (real database, the REST double as
// the server, the translation map, a shown navigator), the test dialog service, a sound
// player that records, a signed-in user with his warehouse rights and the warehouses of
// `M_WAREHOUSE`, and the page table with test pages put in for one test.
#include "../screens/screensfixture.h"

#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "ui/qwsayfatablosu.h"
#include "platform/audioplayer.h"
#include "platform/platform.h"
#include "qevtestdialogservice.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <optional>

namespace sayimtest {

using namespace ekran;

struct KayitliSes final : AudioPlayer
{
    QStringList calinan;
    bool play(const QString &path) override
    {
        calinan << path;
        return true;
    }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

inline QString api(const char *yol) { return QStringLiteral("/api") + QString::fromUtf8(yol); }

// An online hit as "/Malzeme/OnlineStokAra" gives it.
inline Json hit(int ref, const char *kod, const Json &ekler = Json::object())
{
    Json kart{{"LOGICALREF", ref},  {"CODE", kod},           {"NAME", std::string("Ürün ") + kod},
              {"NAME2", "ikinci"},   {"NAME3", ""},           {"CIKIS", 40.0},
              {"ITEMUNIT_CONVFACT1", 1.0}, {"ITEMUNIT_CONVFACT2", 1.0}, {"VARIANTREF", 0}};
    kart.update(ekler);
    return Json{{"STOK_KARTI", kart}, {"FIYAT_OBJ", {{"PRICE", 1.0}, {"CURRENCY", 160}}}, {"STOK_FIYAT_JSON", Json::array()}};
}

struct SayimMakinesi
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::shared_ptr<KayitliSes> ses = std::make_shared<KayitliSes>();
    std::optional<std::map<QString, QwSayfaTablosu::SayfaKurucu>> oncekiSayfalar;

    bool ac(const Json &kullanici = Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 1}},
            const std::string &yetkiliDepolar = "")
    {
        if (!o.ac() || !Ortam::kullaniciGir(kullanici) || !o.servisSec())
            return false;
        dialogs = std::make_unique<QevTestDialogService>();
        ses->calinan.clear();
        Platform::install<AudioPlayer>(ses);
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        // No picture server in these tests.
        o.sv->setFallback([](const RestRequest &) { return zarf(1, Json::array()); });
        return yetki(yetkiliDepolar) && satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}) &&
               satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 1}, {"NAME", "Araç"}}) &&
               satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 3}, {"NR", 2}, {"NAME", "Şube"}});
    }
    void kapat()
    {
        if (oncekiSayfalar)
            QwSayfaTablosu::kurucular() = std::move(*oncekiSayfalar);
        oncekiSayfalar.reset();
        dialogs.reset();
        Platform::install<AudioPlayer>(AudioPlayer::desktopDefault());
        o.kapat();
    }

    // The user's authorised warehouses ("[0,2]"; empty: none beyond his own).
    static bool yetki(const std::string &depolar)
    {
        const Json agac{{"YETKI_ROOT", {{"AMBAR_YETKI", {{"YETKILI_DEPOLAR", depolar}}}}}};
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
    }

    // A page of the page table for the test's life.
    void sayfaKoy(const QString &ad, QwSayfaTablosu::SayfaKurucu k)
    {
        if (!oncekiSayfalar)
            oncekiSayfalar = QwSayfaTablosu::kurucular();
        QwSayfaTablosu::kurucular()[ad] = std::move(k);
    }
    void sayfaKaldir(const QString &ad)
    {
        if (!oncekiSayfalar)
            oncekiSayfalar = QwSayfaTablosu::kurucular();
        QwSayfaTablosu::kurucular().erase(ad);
    }

    // The navigator shown with the page as its first page.
    template <class P>
    P *goster(P *p)
    {
        o.goster(p);
        return p;
    }

    QList<RestRequest> istekler(const char *yol) const { return o.sv->requestsTo(api(yol)); }
    void cevap(const char *yol, const RestReply &r) { o.sv->setDefault(api(yol), r); }

    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }

    template <class F>
    static bool bekle(F kosul, int ms = 3000)
    {
        return QTest::qWaitFor(kosul, ms);
    }
};

// Screens written to PNG into the folder of QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary
// one); each picture must be a whole window with content.
struct EkranGoruntusu
{
    QTemporaryDir gecici;

    QString yol(const char *ad) const
    {
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        return QDir(d.isEmpty() ? gecici.path() : d).filePath(QString::fromLatin1(ad));
    }
    static void kaydet(QWidget *w, const QString &dosya)
    {
        QTest::qWait(300);
        const QImage img = w->window()->grab().toImage();
        QVERIFY(img.save(dosya, "PNG"));
        QSet<QRgb> renkler;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                renkler.insert(img.pixel(x, y));
        QVERIFY(renkler.size() > 8);
    }
};

} // namespace sayimtest
