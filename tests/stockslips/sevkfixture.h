#pragma once
// The machine of the controlled-dispatch screens' tests: the document editor's machine (a
// real database with the item view and prices, the REST double as the server, the test
// dialog service, a signed-in user of warehouse 2, a shown navigator, the page table)
// with a sound player that records, and ERP slips and slip lines as the server sends them.
#include "../editor/editorfixture.h"

#include "platform/audioplayer.h"
#include "platform/platform.h"
#include "ui/qwinputfield.h"
#include "ui/qwtema.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace sevktest {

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

// An ERP slip of the lists: customer `cari` (none: no CLIENTREF) in the stage `kod`.
inline Json fis(qint64 ref, std::optional<qint64> cari, const char *kod, const Json &ekler = Json::object())
{
    Json f{{"LOGICALREF", ref},          {"CARIUNVAN", "Kaya Market"},    {"FICHENO", "IRS-" + std::to_string(ref)},
           {"DATE_", "2026-12-16 10:30:00.000"}, {"SPECODE", kod},        {"GROSSTOTAL", 120.0},
           {"TOTALDISCOUNTS", 20.0},     {"TOTALVAT", 18.0},              {"NETTOTAL", 118.0}};
    if (cari)
        f["CLIENTREF"] = *cari;
    f.update(ekler);
    return f;
}

// A line of an ERP slip: item `stok` in unit `birim`.
inline Json fisSatiri(qint64 stok, qint64 birim, double miktar, const char *aciklama, const Json &ekler = Json::object())
{
    Json s{{"LINETYPE", 0},     {"STOCKREF", stok},       {"UOMREF", birim},  {"AMOUNT", miktar},
           {"PRICE", 10.0},     {"LINENET", miktar * 10}, {"LINEEXP", aciklama}, {"CODE", "K" + std::to_string(stok)},
           {"IS_DEFINITION", std::string("Ürün ") + aciklama}, {"UNIT_NAME", "ADET"}};
    s.update(ekler);
    return s;
}

struct SevkMakinesi : EditorMachine
{
    std::shared_ptr<KayitliSes> ses = std::make_shared<KayitliSes>();

    bool ac()
    {
        if (!EditorMachine::ac())
            return false;
        ses->calinan.clear();
        Platform::install<AudioPlayer>(ses);
        // No picture server and no unscripted call in these tests.
        sunucu->setFallback([](const RestRequest &) { return zarf(99, Json()); });
        return true;
    }
    void kapat()
    {
        Platform::install<AudioPlayer>(AudioPlayer::desktopDefault());
        EditorMachine::kapat();
    }

    void cevap(const char *yol, const RestReply &r) { sunucu->setDefault(api(yol), r); }
    QList<RestRequest> istekler(const char *yol) const { return sunucu->requestsTo(api(yol)); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
    // The texts of the alerts shown, in order.
    QStringList uyariMetinleri() const
    {
        QStringList l;
        for (const auto &c : cagrilar("alert"))
            l << c.metin;
        return l;
    }

    // A page pushed on the navigator.
    template <class P>
    P *it(P *p)
    {
        [](QwNavigator *n, QWidget *w) -> QCoro::Task<void> { co_await n->push(w); }(nav.get(), p);
        QCoreApplication::processEvents();
        return p;
    }

    // The signed-in user of warehouse 2 with the given extra fields.
    static bool personel(const Json &ekler)
    {
        Json u{{"ID", 4}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 2}};
        u.update(ekler);
        return runTask(QevLocalStorage().setLocalStorageString("personel", toQString(u.dump())));
    }

    // The working lines under -99 of a customer, oldest first.
    static Rows kontrolSatirlari(qint64 cari)
    {
        return satirlarNerede("ORDFICHEREF = -99 and CLIENTREF = ? order by PK_ID", {cari});
    }
};

// The label's text under an object name in a row.
inline QString etiketMetni(QWidget *satir, const char *ad)
{
    auto *l = satir ? satir->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QString();
}

} // namespace sevktest
