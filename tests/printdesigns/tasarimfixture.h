#pragma once
// The machine of the print-design screens: the screen fixture (real database, REST double
// of the company server, translations, a shown navigator), a second REST double standing
// for the maker's central design service (its address in the deployment), a signed-in
// user with a token, and helpers to open a screen in a real modal and wait on it.
#include "../itemlist/itemlistfixture.h"
#include "classes/ortak.h"
#include "qevtestdialogservice.h"
#include "ui/qwdialogs.h"
#include "ui/qwmodalroute.h"

#include <QLabel>
#include <QWidget>
#include <functional>


namespace tasarimtest {

using namespace ekran;

// A task started at once and awaited on its own (the item list's): `deger` holds its value
// once it ended.
using stokliste::Acilan;

inline bool bekle(const std::function<bool()> &kosul, int ms = 5000)
{
    return QTest::qWaitFor(kosul, ms);
}

inline Json tasarimSatiri(int id, const char *ad, const char *kagit, const char *modul = "-1")
{
    return Json{{"ID", id},
                {"NAME", ad},
                {"SPEC_FIELD1", modul},
                {"PAPER_WITH", kagit},
                {"STATIC_CONTENT", false},
                {"CONTENT_HEIGHT", 80},
                {"CUSTOM_DESIGN", "<p>#FisNo#</p>"}};
}

struct TasarimOrtami
{
    Ortam o;
    std::unique_ptr<RestDouble> merkez;
    QWidget *ilk = nullptr;
    std::unique_ptr<QevTestDialogService> dialog;
    std::vector<std::unique_ptr<Acilan>> acilanlar;

    static constexpr const char *listeYolu = "/api/Kullanici/YaziciTasarimListesi";
    static constexpr const char *kaydetYolu = "/api/Kullanici/TasarimKaydet";
    static constexpr const char *silYolu = "/api/Kullanici/YaziciTasarimiSil";
    static constexpr const char *indirYolu = "/api/Firma/YaziciTasarimlari";
    static constexpr const char *dosyalarYolu = "/api/Tanimlamalar/TasarimDosyalari";
    static constexpr const char *dosyaYolu = "/api/Tanimlamalar/TasarimDosyasiGetirID";

    bool ac()
    {
        if (!o.ac())
            return false;
        merkez = std::make_unique<RestDouble>();
        if (!merkez->isListening())
            return false;
        ilk = new QWidget;
        o.goster(ilk);
        return o.servisSec() && calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("sirket-tokeni")))
               && Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 1}})
               && Ortam::dagitimaEkle(Json{{"MERKEZI_SERVIS_ADRESI", toStd(merkez->baseUrl() + "/")}});
    }
    void kapat()
    {
        o.kapat();
        for (int i = 0; i < 100 && std::any_of(acilanlar.begin(), acilanlar.end(), [](auto &a) { return !a->deger; }); ++i)
            QTest::qWait(5);
        acilanlar.clear();
        dialog.reset();
        merkez.reset();
    }
    void kayitliDialog() { dialog = std::make_unique<QevTestDialogService>(); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialog ? dialog->cagrilar(QString::fromLatin1(tur)) : std::vector<QevTestDialogService::Cagri>{};
    }

    // The page in a real modal over the navigator's window, whatever dialog service is
    // registered; its value lands in the returned entry.
    Acilan *modaldaAc(QWidget *sayfa)
    {
        QwDialogs d;
        acilanlar.push_back(std::make_unique<Acilan>(d.showPageInModal(ilk, sayfa)));
        return acilanlar.back().get();
    }
    // The page pushed on the navigator.
    Acilan *sayfaAc(QWidget *sayfa)
    {
        acilanlar.push_back(std::make_unique<Acilan>(Ortak::navPush(ilk, sayfa)));
        return acilanlar.back().get();
    }
};

inline QString etiket(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

} // namespace tasarimtest
