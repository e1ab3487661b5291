#pragma once
// The machine of the quote board's tests: the local-document machine (a real database
// with its views, the REST double as the server, the test dialog service, a shown
// navigator, customer 7 "Deniz Market" and unit 5) with a server that holds quotes and
// their lines, and helpers to drive the board and its dialogs as a user does.
#include "../localdocs/localdocsfixture.h"
#include "basma.h"

#include "classes/qevnavigatorstate.h"
#include "pages/teklif/tekliffisleriback.h"
#include "pages/teklif/tekliffislerianasayfapage.h"
#include "ui/qwalertdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace teklifpanosu {

// A server quote; `ek` is laid over the defaults.
inline Json sunucuTeklifi(qint64 ref, int status, int wfStatus, const Json &ek = Json::object())
{
    Json t{{"LOGICALREF", ref}, {"CLIENTREF", 7},          {"TRCODE", 8},
           {"STATUS", status},  {"WFSTATUS", wfStatus},    {"CLCARD_DEFINITION", "Deniz Market"},
           {"DATE_", "2024-03-05T00:00:00"}, {"NETTOTAL", 1180.5}};
    t.update(ek);
    return t;
}

struct QuotesMachine : LocalDocsMachine
{
    Json teklifler = Json::array();
    Json satirlar = Json::array(); // the lines the server gives for any quote

    bool ac(bool fiyatGor = true)
    {
        if (!LocalDocsMachine::ac(fiyatGor, true))
            return false;
        sunucu->setHandler(QStringLiteral("/api/belge/teklifListesi"), [this](const RestRequest &) { return zarf(1, teklifler); });
        sunucu->setHandler(QStringLiteral("/api/belge/TeklifDetayListesiTeklifID"),
                           [this](const RestRequest &) { return zarf(1, satirlar); });
        sunucu->setDefault(QStringLiteral("/api/Belge/TeklifDurumGuncelle"), zarf(1));
        sunucu->setDefault(QStringLiteral("/api/Belge/TeklifSil"), zarf(1, true));
        return true;
    }

    QList<RestRequest> istekler(const char *yol) const { return sunucu->requestsTo(QStringLiteral("/api") + QString::fromLatin1(yol)); }
    int listeIstekleri() const { return int(istekler("/belge/teklifListesi").size()); }

    // The board pushed and loaded once.
    TeklifFisleriAnasayfaPage *board()
    {
        auto *p = new TeklifFisleriAnasayfaPage;
        QSignalSpy yuklendi(p, &TeklifFisleriAnasayfaPage::yuklendi);
        nav->push(p);
        return yuklendi.wait(3000) ? p : nullptr;
    }

    // The modal route of that name on the window, when one is open.
    QwModalRoute *dialog(const char *ad) const
    {
        for (QwModalRoute *r : nav->window()->findChildren<QwModalRoute *>(QString::fromLatin1(ad)))
            if (!r->bitti())
                return r;
        return nullptr;
    }
    template <class T = QPushButton>
    T *dugme(QWidget *w, const char *ad) const
    {
        return w ? w->findChild<T *>(QString::fromLatin1(ad)) : nullptr;
    }
    static QString metin(QWidget *w, const char *ad)
    {
        QLabel *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
        return l ? l->text() : QStringLiteral("<yok>");
    }
    FaturaFisIslemleriPage *acikEditor() const { return nav->findChild<FaturaFisIslemleriPage *>(); }
    // Closes the open editor with the value it would close with.
    bool editorKapat(const Json &sonuc)
    {
        FaturaFisIslemleriPage *e = acikEditor();
        QevNavigatorState *n = e ? QevNavigatorState::of(e) : nullptr;
        return n && n->pop(sonuc);
    }
    // The actions dialog of the board's first card of a stage.
    QwModalRoute *islemleriAc(TeklifFisleriAnasayfaPage *p, qint64 asama)
    {
        const auto kartlar = p->kartlar(asama);
        if (kartlar.isEmpty())
            return nullptr;
        if (!Basma::bas(dugme(kartlar[0], "islemlerButonu")).isEmpty())
            return nullptr;
        bekle([this] { return dialog("teklifIslemleriDialog") != nullptr; });
        return dialog("teklifIslemleriDialog");
    }
};

} // namespace teklifpanosu
