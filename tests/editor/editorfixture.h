#pragma once
// The machine of the document editor's tests: the document-line machine (a real database
// with the item view, the REST double as the server, the test dialog service, a signed-in
// user of warehouse 2) with the translation map, a currency list with symbols, items of
// the item view with their prices, and the editor pushed on a shown navigator.
#include "../documentback/docbackfixture.h"

#include "classes/qevnavigatorkey.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_currency_type.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/fatura_fis/faturafissatiri.h"
#include "pages/fatura_fis/faturafissatirlistesi.h"
#include "ui/qwnavigator.h"
#include "ui/qwtextcontroller.h"

#include <QPushButton>

#include <QPointer>
#include <QTest>
#include <map>

struct EditorMachine : DocBackMachine
{
    std::unique_ptr<QwNavigator> nav;
    // Pages a test put into the page table, taken out again when it ends.
    std::optional<std::map<QString, QwSayfaTablosu::SayfaKurucu>> oncekiSayfalar;

    bool ac()
    {
        if (!DocBackMachine::ac() || !Static::dilDosyasiYukle(QStringLiteral("tr")))
            return false;
        M_CURRENCY_TYPE yerel;
        yerel.set("DovizAdi", "Yerel Para Birimi");
        yerel.set("Aktif", 1);
        yerel.set("DovizTipi", 0);
        yerel.set("DovizSimge", "₺");
        yerel.set("EfektifSatis", 1.0);
        Static::yerelParaBirimiDovizObje() = yerel;
        Static::dovizListesi() = Json::array({
            yerel.toJson(),
            Json{{"DovizTipi", 1}, {"DovizSimge", "$"}, {"Aktif", 1}, {"EfektifSatis", 32.5}},
            Json{{"DovizTipi", 20}, {"DovizSimge", "€"}, {"Aktif", 0}, {"EfektifSatis", 35.0}},
        });
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QWidget);
        nav->resize(480, 900);
        nav->show();
        if (!QTest::qWaitForWindowExposed(nav.get()))
            return false;
        navigatorKey().attach(nav.get());
        return koy("M_UNITSETL", Json{{"LOGICALREF", 5}, {"CODE", "AD"}, {"NAME", "ADET"}, {"MAINUNIT", 1}}) && cariKoy(kart(7, Json{{"DEFINITION_", "Deniz Market"}}));
    }
    void kapat()
    {
        // The page table as it was before the test changed it.
        if (oncekiSayfalar)
            QwSayfaTablosu::kurucular() = std::move(*oncekiSayfalar);
        oncekiSayfalar.reset();
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        // The pages' waits the navigator ended as it went resume from the event queue.
        QCoreApplication::processEvents();
        DocBackMachine::kapat();
    }

    // A page of the page table for the test's life.
    void sayfaKoy(const QString &ad, QwSayfaTablosu::SayfaKurucu k)
    {
        if (!oncekiSayfalar)
            oncekiSayfalar = QwSayfaTablosu::kurucular();
        QwSayfaTablosu::kurucular()[ad] = std::move(k);
    }
    // A page of the program left out of the page table for the test's life.
    void sayfaKaldir(const QString &ad)
    {
        if (!oncekiSayfalar)
            oncekiSayfalar = QwSayfaTablosu::kurucular();
        QwSayfaTablosu::kurucular().erase(ad);
    }

    // An item of the item view with a sales price of `fiyat` in unit 5 (of that weight).
    static bool urunVeFiyat(int ref, const char *kod, double fiyat, const Json &cikis = 10.0,
                            const Json &agirlik = Json())
    {
        return koy("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 100 + 5}, {"ITEMREF", ref}, {"UNITLINEREF", 5},
                                       {"CONVFACT1", 1}, {"CONVFACT2", 1}, {"WEIGHT", agirlik}}) &&
               koy("M_ITEMS", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", std::string("Ürün ") + kod},
                                   {"UNITSETREF", 3}, {"CIKIS", cikis}, {"VAT", 18.0}, {"CARDTYPE", 1},
                                   {"TRACKTYPE", 0}, {"CANCONFIGURE", 0}}) &&
               fiyatKoy(ref * 10, ref, fiyat);
    }

    // The editor for customer 7, pushed on the navigator; `sonuc` gets what it closes with.
    FaturaFisIslemleriPage *editor(int belgeTuru = 2, int yon = 1, std::optional<qint64> localId = {},
                                   std::shared_ptr<std::optional<Json>> sonuc = nullptr,
                                   const Json &cariAlanlari = Json::object())
    {
        Json alanlar{{"DEFINITION_", "Deniz Market"}};
        alanlar.update(cariAlanlari);
        auto *p = new FaturaFisIslemleriPage(kart(7, alanlar), belgeTuru, yon, localId);
        [](QwNavigator *n, QWidget *w, std::shared_ptr<std::optional<Json>> s) -> QCoro::Task<void> {
            Json r = co_await n->push(w);
            if (s)
                *s = std::move(r);
        }(nav.get(), p, sonuc);
        QCoreApplication::processEvents();
        return p;
    }

    // Lets the editor's steps run until the condition holds.
    template <class F>
    static bool bekle(F kosul, int ms = 3000)
    {
        return QTest::qWaitFor(kosul, ms);
    }
};

// Runs a task of the editor to its end, the event loop turning meanwhile.
template <typename T> void calistir(QCoro::Task<T> &&t)
{
    QCoro::waitFor(std::move(t));
}

// The stored lines of customer 7's working list, oldest first.
inline Rows calismaSatirlari() { return DocBackMachine::satirlarNerede("ORDFICHEREF = -1 and CLIENTREF = 7 order by PK_ID"); }
