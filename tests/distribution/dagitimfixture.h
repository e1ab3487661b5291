#pragma once
// The machine of the distribution screens' tests: the document editor's machine (a real
// database, the REST double as the server, the test dialog service, a shown navigator,
// the page table) with helpers for the server's replies and for driving the lists.
#include "../editor/editorfixture.h"

#include "classes/qevsatirdeposu.h"
#include "pages/belge_islemleri/dagitim/dagitimlistesayfasi.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/qwalertdialog.h"
#include "ui/qwdialogs.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace dagitimtest {

inline const QString kHata = QStringLiteral("Uyarı/İşlem sırasında bir hata oluştu!");
inline const QString kBasarili = QStringLiteral("Bilgi/İşlem başarılı!");

inline QString api(const char *yol) { return QStringLiteral("/api") + QString::fromUtf8(yol); }

// A list page's rows after it loaded (it asks on opening).
inline bool yuklenmisBekle(DagitimListeSayfasi *p, int ms = 3000)
{
    QSignalSpy y(p, &DagitimListeSayfasi::yuklendi);
    return y.wait(ms);
}

// The texts of one column of the rows shown.
inline QStringList sutunMetinleri(DagitimListeSayfasi *p, const char *alan)
{
    QStringList l;
    for (const Json &r : p->satirlar())
        l << QevAlan::jsonMetni(QevAlan::deger(r, alan));
    return l;
}

inline QStringList basliklar(DagitimListeSayfasi *p)
{
    QStringList l;
    for (const QwCell &c : *p->tablo()->columns())
        l << c.header;
    return l;
}

// Types into a text field as a person does (the field's editor gets the keys).
inline void yaz(QWidget *alan, const QString &metin, bool enter = false)
{
    auto *e = alan->findChild<QLineEdit *>();
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, metin);
    if (enter)
        QTest::keyClick(e, Qt::Key_Return);
}

// Clicks the shown row of the list.
inline void satiraTikla(DagitimListeSayfasi *p, int satir)
{
    QTableView *v = p->tablo()->govde();
    QVERIFY(v);
    const QRect r = v->visualRect(v->model()->index(satir, 0));
    QVERIFY(r.isValid());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

// The same map whatever the order of its keys (a row of the table's store holds its keys
// in the store's column order).
inline bool ayniHarita(const Json &a, const Json &b)
{
    return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

// The action menu open on the screen, if any.
inline QwAlertDialog *acikMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (QwAlertDialog *a : w->findChildren<QwAlertDialog *>())
            if (a->isVisible() && a->findChild<QWidget *>("islemMenuBaslik"))
                return a;
    return nullptr;
}

struct DagitimMakinesi : EditorMachine
{
    bool ac()
    {
        if (!EditorMachine::ac())
            return false;
        sunucu->setFallback([](const RestRequest &) { return zarf(99, Json()); });
        return true;
    }

    void cevap(const char *yol, const RestReply &r) { sunucu->setDefault(api(yol), r); }
    void sirala(const char *yol, const RestReply &r) { sunucu->enqueue(api(yol), r); }
    QList<RestRequest> istekler(const char *yol) const { return sunucu->requestsTo(api(yol)); }
    bool istekBekle(const char *yol, int n, int ms = 3000) const
    {
        return QTest::qWaitFor([&] { return istekler(yol).size() >= n; }, ms);
    }
    // A form field of the last request to the path, read as JSON.
    Json sonJson(const char *yol, const char *alan) const
    {
        const auto l = istekler(yol);
        if (l.isEmpty())
            return Json();
        return Json::parse(l.last().field(QString::fromLatin1(alan)).toStdString(), nullptr, false);
    }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
    QStringList uyarilar() const
    {
        QStringList l;
        for (const auto &c : cagrilar("alert"))
            l << c.baslik + QStringLiteral("/") + c.metin;
        return l;
    }
    // The overlays handed out that are still open.
    int acikYuklemeler() const
    {
        int n = 0;
        for (const auto &c : cagrilar("loading"))
            if (c.yukleniyor && !c.yukleniyor->kapandi())
                ++n;
        return n;
    }

    template <class P>
    P *it(P *p)
    {
        [](QwNavigator *n, QWidget *w) -> QCoro::Task<void> { co_await n->push(w); }(nav.get(), p);
        QCoreApplication::processEvents();
        return p;
    }

    // A page in a real modal of the kit; `sonuc` gets what it closes with.
    void modalda(QWidget *p, std::shared_ptr<std::optional<Json>> sonuc)
    {
        [](QWidget *baglam, QWidget *w, std::shared_ptr<std::optional<Json>> s) -> QCoro::Task<void> {
            QwDialogs d;
            Json r = co_await d.showPageInModal(baglam, w, false);
            if (s)
                *s = std::move(r);
        }(nav.get(), p, std::move(sonuc));
        QCoreApplication::processEvents();
    }
};

// The reply of a failure of each kind the client meets.
inline RestReply hataYaniti(int tur)
{
    switch (tur) {
    case 0:
        return zarf(2, Json());                 // a code other than 1
    case 1:
        return RestReply(200, "<html>bakım</html>"); // no JSON
    case 2:
        return RestReply(500, "");             // refused
    default:
        return RestReply::dropped();            // the connection drops
    }
}

} // namespace dagitimtest
