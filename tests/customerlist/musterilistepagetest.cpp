// The customer list as a person uses it: the rows it draws, the debtor switch, the sort
// kept for the next opening, the filter panel, the five modes, the action menu and the
// swipe actions.
#include "business/bllcarikart.h"
#include "basma.h"
#include "customerlistfixture.h"
#include "pages/musteri/musterilistepage.h"
#include "qevtestregistry.h"
#include "ui/qwimageviewer.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace cari;
#include "sifreliekran.h"
#include <QScopeGuard>
#include "classes/sifrelimusteridizini.h"

namespace {

// Gives the references in the order of the rows, so sorting can be checked with one comparison. A
// row without a readable reference shows as -1.
QList<qint64> listeRefleri(const Rows &rows)
{
    QList<qint64> l;
    for (const Json &r : rows)
        l << QevAlan::tamSayi(r, "LOGICALREF").value_or(-1);
    return l;
}

// The dialog helper lives in the coroutine's frame until the page closes. The caller holds the
// task in a Sonuc and reads there what the page was closed with.
QCoro::Task<Json> modalda(QObject *context, QWidget *sayfa)
{
    QwDialogs d;
    co_return co_await d.showPageInModal(context, sayfa);
}

// An absent label gives <yok> and an empty one gives an empty string. The cases need that
// difference: a card without town and city still has its place label, while a customer without a
// second title has no label at all.
QString etiket(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QLatin1String(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

// The click lands on the title inside the row's sliding content, so it goes the way of a real tap
// and does not call the page's handler directly.
void dokun(QwSlidableListView *satir)
{
    QVERIFY(satir);
    QTest::mouseClick(satir->child()->findChild<QLabel *>(QStringLiteral("unvan")), Qt::LeftButton);
}

// Clears the field with real keys and then types. Without Enter the list stays as it was, so a
// case can leave a text in the bar that differs from the last search and later see which of the
// two a reload used.
void yaz(MusteriListePage *p, const QString &metin, bool enter)
{
    QLineEdit *e = p->aramaCubugu()->field()->lineEdit();
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, metin);
    if (enter)
        QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

class MusteriListePageTest : public QObject
{
    Q_OBJECT
    CariOrtami a;

    // The page pushed on the navigator (modes 0 and 2).
    MusteriListePage *ac(int mod)
    {
        // The push is not awaited, since its task would end only with the page. The rows are
        // already loaded when this returns, and the cases read them without waiting.
        auto *p = new MusteriListePage(mod);
        [[maybe_unused]] auto t = a.s.o.nav->push(p);
        return p;
    }
    // Other modal routes can be open as well, so only the one named as the customer menu counts.
    // Null means that no menu is showing, which the cases use to wait for it to close.
    QwModalRoute *menu() const
    {
        QwModalRoute *r = a.s.acik<QwModalRoute>();
        return r && r->objectName() == QLatin1String("cariMenuRota") ? r : nullptr;
    }
    // The name is the entry's own key: a number for a document kind, a btn name for a fixed
    // action, or parent and page id for a dynamic page, as in 3145_31.
    static void secenek(QwModalRoute *r, const QString &ad)
    {
        QVERIFY(r);
        auto *s = r->findChild<QwDokunmaAlani *>(QStringLiteral("secenek_") + ad);
        QVERIFY2(s, qPrintable(ad));
        QTest::mouseClick(s, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(a.ac());
        const auto kart = [](Json k) { return CariOrtami::kart(k); };
        // Balance 300 - 100 = 200, with 50 overdue. The position is latitude and longitude joined
        // by #. Codes run against the references, C-2 for 1 and C-1 for 2, so a sort by code
        // cannot pass for table order.
        QVERIFY(kart({{"LOGICALREF", 1}, {"CODE", "C-2"}, {"DEFINITION_", "Beta"}, {"DEFINITION2", "Beta Şube"},
                      {"TOWN", "Kadıköy"}, {"CITY", "İstanbul"}, {"CLCARD_LOCATION", "41.0#29.0"}, {"ACTIVE", 0},
                      {"DEBIT", 300.0}, {"CREDIT", 100.0}, {"PAYTOTAL", 50.0}}));
        // A balance of 0.5 is a debt, but below the debtor switch's limit of 1. Town and position
        // are present and empty, unlike Gama's, which are absent.
        QVERIFY(kart({{"LOGICALREF", 2}, {"CODE", "C-1"}, {"DEFINITION_", "Alfa"}, {"TOWN", ""}, {"CITY", "Ankara"},
                      {"CLCARD_LOCATION", ""}, {"ACTIVE", 0}, {"DEBIT", 0.5}}));
        QVERIFY(kart({{"LOGICALREF", 3}, {"CODE", "C-3"}, {"DEFINITION_", "Gama"}, {"ACTIVE", 0}, {"DEBIT", 1000.0},
                      {"CREDIT", 0.0}}));
        // The only card not in use. It appears once the filter's status is set to all, and its
        // city in capitals checks the folding against Alfa's Ankara.
        QVERIFY(kart({{"LOGICALREF", 4}, {"CODE", "C-4"}, {"DEFINITION_", "Delta"}, {"CITY", "ANKARA"}, {"ACTIVE", 1}}));
    }
    void cleanup() { a.kapat(); }

    void satirlar()
    {
        auto *p = ac(0);
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(etiket(p->satir(0), "unvan"), QStringLiteral("Beta"));
        QCOMPARE(etiket(p->satir(0), "kod"), QStringLiteral("C-2"));
        QCOMPARE(etiket(p->satir(0), "unvan2"), QStringLiteral("Beta Şube"));
        // The separator is drawn between two names only. With an empty town, as in the next row,
        // the city stands alone.
        QCOMPARE(etiket(p->satir(0), "yer"), QStringLiteral("Kadıköy | İstanbul"));
        QVERIFY(p->satir(0)->findChild<QLabel *>(QStringLiteral("konumVar")));
        QCOMPARE(etiket(p->satir(1), "unvan2"), QStringLiteral("<yok>"));
        QCOMPARE(etiket(p->satir(1), "yer"), QStringLiteral("Ankara"));
        QVERIFY(p->satir(1)->findChild<QLabel *>(QStringLiteral("konumYok"))); // an empty position is none
        // The label is there with no text. An absent one would give <yok>.
        QCOMPARE(etiket(p->satir(2), "yer"), QString());
        QVERIFY(p->satir(2)->findChild<QLabel *>(QStringLiteral("konumYok")));
        QCOMPARE(etiket(p->satir(0), "bakiye"), QStringLiteral("₺ 200,00"));
        QCOMPARE(etiket(p->satir(0), "vadeGecen"), QStringLiteral("₺ 50,00"));
        // Gama has no PAYTOTAL, and a missing amount is drawn as zero, not hidden.
        QCOMPARE(etiket(p->satir(2), "vadeGecen"), QStringLiteral("₺ 0,00"));

        // Without the right no balance is drawn; without the setting no overdue amount.
        Static::ayarlarJsonSistem()["MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER"] = false;
        // The rows already drawn do not follow the setting. They have to be loaded again to be
        // built without the overdue amount.
        p->getMusteriler();
        QCOMPARE(etiket(p->satir(0), "bakiye"), QStringLiteral("₺ 200,00"));
        QCOMPARE(etiket(p->satir(0), "vadeGecen"), QStringLiteral("<yok>"));
        // The right is read from the stored tree at the next load, so no new page is needed. The
        // fixture's empty tree sections had left the balance visible.
        QVERIFY(CariOrtami::agac(Json::object(), Json{{"CARI_BAKIYELERINI_GOREBILSIN", 0}}));
        p->getMusteriler();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(etiket(p->satir(i), "bakiye"), QStringLiteral("<yok>"));
    }

    // A long list goes in by parts; a new search drops the parts the old one had left.
    void satirlarParcaParca()
    {
        // Thirty new cards and the three in use from init() make 33 rows, the last of them at
        // index 32 with code K-39.
        for (int i = 10; i < 40; ++i)
            QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", i}, {"CODE", "K-" + std::to_string(i)},
                                          {"DEFINITION_", "Kart " + std::to_string(i)}, {"ACTIVE", 0}}));
        auto *p = ac(0);
        // The data is complete at once, but the row widgets are not. The first can be asked for
        // immediately and the last has to be waited for.
        QCOMPARE(p->rows().size(), size_t(33));
        QVERIFY(p->satir(0));
        QTRY_VERIFY(p->satir(32));
        QCOMPARE(etiket(p->satir(32), "kod"), QStringLiteral("K-39"));
        // Starts a long fill again, so that the search on the next line arrives while parts of it
        // are still waiting.
        p->getMusteriler();
        yaz(p, QStringLiteral("C-3"), true);
        // Gives parts left over from the old fill time to arrive. The count then takes in every
        // row widget under the page, so a single late one would show.
        QTest::qWait(50);
        QCOMPARE(p->findChildren<QwSlidableListView *>().size(), 1);
        QCOMPARE(etiket(p->satir(0), "kod"), QStringLiteral("C-3"));
    }

    // The picture asks the server for the customer's pictures and shows them; a failed
    // request shows an empty viewer.
    void resimler()
    {
        const QString yol = QStringLiteral("/api/DigerIslemler/ResimListele");
        // The replies are taken in order: the first tap gets two pictures, the second an
        // unsuccessful result code. Both must be queued before the page asks.
        a.s.o.sv->enqueue(yol, zarf(1, Json::array({"v.jpg", "on.jpg"})));
        a.s.o.sv->enqueue(yol, zarf(99));
        auto *p = ac(0);
        for (int beklenen : {2, 0}) {
            QTest::mouseClick(p->satir(0)->findChild<QwDokunmaAlani *>(QStringLiteral("resim")), Qt::LeftButton);
            QwImageViewer *v = nullptr;
            QTRY_VERIFY((v = a.s.acik<QwImageViewer>()));
            QCOMPARE(int(v->images().size()), beklenen);
            // The last request belongs to this tap. Its source_ref is the LOGICALREF of the tapped
            // card, sent as text.
            const RestRequest istek = a.s.o.sv->requestsTo(yol).last();
            QCOMPARE(istek.field("image_type"), QStringLiteral("2"));
            QCOMPARE(istek.field("source_ref"), QStringLiteral("1"));
            v->kapat(Json());
            // The old viewer must be gone before the next round, or the search for an open viewer
            // would find it again and compare its two pictures with 0.
            QTRY_VERIFY(!a.s.acik<QwImageViewer>());
        }
    }

    void borcluAnahtari()
    {
        auto *p = ac(0);
        yaz(p, QStringLiteral("C-"), false); // typing alone does not search
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3}));
        auto *dugme = p->findChild<QToolButton *>(QStringLiteral("borcluButonu"));
        // The press helper returns an empty text when the press went through, so any other text it
        // returns appears in the failure message.
        QCOMPARE(Basma::bas(dugme), QString());
        QVERIFY(p->borclu());
        // The switch searches at once and asks for a balance above 1. Beta with 200 and Gama with
        // 1000 stay, Alfa with 0.5 goes.
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 3}));
        QCOMPARE(p->filtre()["OPERATOR"], Json(1));
        // A submitted text is joined to the switch and does not turn it off.
        yaz(p, QStringLiteral("C-3"), true);
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{3}));
        yaz(p, QStringLiteral("C-"), false);
        // Switching off searches too, with the text now in the bar. Had it used the last submitted
        // C-3, only card 3 would be listed.
        QCOMPARE(Basma::bas(dugme), QString());
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(p->filtre()["OPERATOR"], Json(0));
        // Only the operator goes back to 0. The amount 1 stays behind without effect, because
        // operator 0 adds no balance condition to the search.
        QCOMPARE(p->filtre()["BAKIYE"], Json(1.0));
    }

    void siralamaKodlari_data()
    {
        QTest::addColumn<int>("kod");
        QTest::addColumn<QList<qint64>>("sira");
        // The balances are -3, 4, 50 and 900 for cards 13, 10, 12 and 11. Card 13 has only a
        // credit, and its missing debit counts as 0.
        QTest::newRow("balance ascending, missing as 0") << 1 << QList<qint64>{13, 10, 12, 11};
        QTest::newRow("balance descending") << 2 << QList<qint64>{11, 12, 10, 13};
        // The missing title sorts as empty and comes first. Çay comes after Zeytin because the
        // code of Ç is higher than that of Z; an alphabetical Turkish sort would put it second
        // among the titles.
        QTest::newRow("title A-Z by character codes") << 3 << QList<qint64>{13, 11, 12, 10};
        QTest::newRow("title Z-A") << 4 << QList<qint64>{10, 12, 11, 13};
        QTest::newRow("code 0-9") << 5 << QList<qint64>{11, 12, 10, 13};
        QTest::newRow("code 9-0") << 6 << QList<qint64>{13, 10, 12, 11};
        // A code outside 1 to 6 is not an error and does not leave the rows as they came.
        QTest::newRow("another code: LOGICALREF") << 7 << QList<qint64>{10, 11, 12, 13};
    }
    void siralamaKodlari()
    {
        QFETCH(int, kod);
        QFETCH(QList<qint64>, sira);
        // The starting order 12, 10, 13, 11 is none of the expected ones, so a sort that did
        // nothing would fail every row.
        Rows rows{Json{{"LOGICALREF", 12}, {"CODE", "B1"}, {"DEFINITION_", "Zeytin"}, {"DEBIT", 50.0}},
                  Json{{"LOGICALREF", 10}, {"CODE", "B2"}, {"DEFINITION_", "Çay"}, {"DEBIT", 5.0}, {"CREDIT", 1.0}},
                  Json{{"LOGICALREF", 13}, {"CODE", "C"}, {"CREDIT", 3.0}},
                  Json{{"LOGICALREF", 11}, {"CODE", "A"}, {"DEFINITION_", "Armut"}, {"DEBIT", 900.0}}};
        MusteriListePage::sirala(rows, kod);
        QCOMPARE(listeRefleri(rows), sira);
    }

    // The chosen sort is stored and the next opening sorts at once; the default entry,
    // a confirm without a choice and a dismissal change nothing.
    void siralamaSaklanir()
    {
        QevTestDialogService dlg;
        auto *p = ac(0);
        QCOMPARE(p->findChild<QLabel *>(QStringLiteral("siralamaAdi"))->text(), Static::getLangData("varsayilan_siralama"));
        auto *dugme = p->findChild<QToolButton *>(QStringLiteral("siralamaButonu"));
        // Answer 6 is the sort by code from high to low: C-3, C-2, C-1, which are cards 3, 1 and
        // 2.
        dlg.cevapla(6);
        QCOMPARE(Basma::bas(dugme), QString());
        QTRY_COMPARE(listeRefleri(p->rows()), (QList<qint64>{3, 1, 2}));
        // The sort is kept under the list's own key. Reading it from the storage shows that it was
        // really written, not just applied to this page.
        QCOMPARE(m_depo.getSiralama(QStringLiteral("musteri")), std::optional<int>(6));
        const auto radyo = dlg.cagrilar(QStringLiteral("radio"));
        QCOMPARE(radyo.size(), size_t(1));
        QCOMPARE(radyo[0].baslik, Static::getLangData("siralama"));
        QCOMPARE(radyo[0].alan, QStringLiteral("ADI"));
        QCOMPARE(radyo[0].anahtar, QStringLiteral("ID"));
        // The dialog opens without a preselected entry, though the list has a current sort.
        QVERIFY(!radyo[0].secili);
        for (int cevap : {-1, 0}) {
            dlg.cevapla(cevap);
            QCOMPARE(Basma::bas(dugme), QString());
            // The list must stay as it is, so there is no change to wait for. The pause gives a
            // wrong reload time to happen before the check.
            QTest::qWait(20);
            QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{3, 1, 2}));
            QCOMPARE(m_depo.getSiralama(QStringLiteral("musteri")), std::optional<int>(6));
        }
        // One dialog for the first choice and one for each of the two answers after it. This shows
        // that the dialog did open both times and the list stayed sorted because of the answer.
        QCOMPARE(dlg.cagrilar(QStringLiteral("radio")).size(), size_t(3));
        a.geri();
        auto *yeni = ac(0);
        // Compared without waiting: the stored sort is applied in the first load, before the page
        // is used.
        QCOMPARE(listeRefleri(yeni->rows()), (QList<qint64>{3, 1, 2}));
        QCOMPARE(yeni->findChild<QLabel *>(QStringLiteral("siralamaAdi"))->text(), Static::getLangData("kod_9_0"));
    }

    void filtrePaneli()
    {
        // Two codes of different types are stored. The picker opened further down must offer only
        // the first.
        QVERIFY(SeciciOrtami::ozelKodlar(Json::array({kod("C1", "cari özel 1", 26, 1, {1, 0, 0, 0, 0}),
                                                       kod("CY", "cari yetki", 26, 2, {0, 0, 0, 0, 0})})));
        auto *p = ac(0);
        yaz(p, QStringLiteral("C-"), true);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("filtreButonu"))), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        auto *statu = p->filtrePaneli()->findChild<QwDropdownButtonFormField *>(QStringLiteral("statu"));
        // The entry is looked up by its translated text, so a change in the order of the statuses
        // does not break the case.
        const int tumu = statu->comboBox()->findText(Static::getLangData("tumu"));
        QCOMPARE(Basma::sec(statu->comboBox(), tumu), QString());
        // The choice goes into the filter immediately, but the list is not searched before the
        // apply button is pressed.
        QCOMPARE(p->filtre()["STATU"], Json(2));
        QLineEdit *sehir = p->filtrePaneli()->findChild<QwInputField *>(QStringLiteral("sehir"))->lineEdit();
        QTest::keyClicks(sehir, QStringLiteral("ank"));
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3})); // nothing until applied
        QCOMPARE(Basma::bas(p->filtrePaneli()->findChild<QToolButton *>(QStringLiteral("uygulaButonu"))), QString());
        QVERIFY(!p->filtrePaneli()->isVisible());
        // Applied with an empty search text; the bar keeps its text for the next submit.
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{2, 4}));
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("C-"));
        // The applied filter stays in force for the next submit. Card 4 is not in use and would
        // not be found if the status had gone back to its start value.
        yaz(p, QStringLiteral("C-4"), true);
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{4}));

        // The special code comes from the picker of customer special codes 1.
        p->filtrePaneliniAc();
        QCOMPARE(Basma::bas(p->filtrePaneli()->findChild<QToolButton *>(QStringLiteral("ozelKodSecici"))), QString());
        BelgeKodTanimlariPage *secici = nullptr;
        // The picker is open before its codes have arrived. Counting them while it still loads
        // could see an empty list.
        QTRY_VERIFY((secici = a.s.acik<BelgeKodTanimlariPage>()) && !secici->yukleniyor());
        QCOMPARE(int(secici->kodlar().size()), 1);
        QTest::mouseClick(secici->satir(0), Qt::LeftButton);
        QTRY_COMPARE(p->filtre()["OZEL_KOD"], Json("C1"));
        // The code has to reach both places: the filter, which the search uses, and the field,
        // which the person reads.
        QCOMPARE(p->filtrePaneli()->findChild<QwInputField *>(QStringLiteral("ozelKod"))->lineEdit()->text(),
                 QStringLiteral("C1"));
    }

    void secimModu()
    {
        // In mode 1 a tap opens no menu. It closes the modal, and the card itself is the result.
        auto *p = new MusteriListePage(1);
        Sonuc<Json> sonuc(modalda(a.s.ilk, p));
        QTRY_VERIFY(p->isVisible());
        dokun(p->satir(1));
        QTRY_VERIFY(sonuc.deger.has_value());
        QCOMPARE((*sonuc.deger)["LOGICALREF"], Json(2));

        // Every customer picker is this list.
        BllCariKart kart;
        // The result has two layers: the outer one is empty until the call has ended, the inner
        // one is the card picked. The comparison below opens both.
        Sonuc<std::optional<Json>> secilen(kart.cariSecModal(a.s.ilk));
        MusteriListePage *liste = nullptr;
        QTRY_VERIFY((liste = a.s.acik<MusteriListePage>()));
        QCOMPARE(liste->mod(), 1);
        dokun(liste->satir(2));
        QTRY_VERIFY(secilen.deger.has_value());
        QCOMPARE((**secilen.deger)["LOGICALREF"], Json(3));
    }

    void cokluSecim()
    {
        auto *p = new MusteriListePage(4);
        Sonuc<Json> sonuc(modalda(a.s.ilk, p));
        QTRY_VERIFY(p->isVisible());
        auto *rozet = p->findChild<QLabel *>(QStringLiteral("rozet"));
        QCOMPARE(rozet->text(), QStringLiteral("0"));
        // Ticking is the only action in this mode, so the rows have no swipe buttons on either
        // side.
        QVERIFY(p->satir(0)->startButtons().isEmpty() && p->satir(0)->endButtons().isEmpty());
        // The box and the row do the same: Gama is ticked by its box, Beta by a tap on its title.
        // Gama comes first on purpose, for the order checked at the end.
        QCOMPARE(Basma::bas(p->satir(2)->findChild<QCheckBox *>(QStringLiteral("secim"))), QString());
        QTRY_COMPARE(rozet->text(), QStringLiteral("1"));
        dokun(p->satir(0));
        QTRY_COMPARE(rozet->text(), QStringLiteral("2"));
        dokun(p->satir(1));
        QTRY_COMPARE(rozet->text(), QStringLiteral("3"));
        dokun(p->satir(1)); // ticked twice: not selected
        QTRY_COMPARE(rozet->text(), QStringLiteral("2"));
        // The row is looked up again at each try, with a null check, instead of holding on to a
        // widget from before the taps.
        QTRY_VERIFY(p->satir(0) && p->satir(0)->findChild<QCheckBox *>(QStringLiteral("secim"))->isChecked());
        QVERIFY(!p->satir(1)->findChild<QCheckBox *>(QStringLiteral("secim"))->isChecked());
        // A new search keeps the selection.
        yaz(p, QStringLiteral("C-3"), true);
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{3}));
        // The row was built anew by the search, so its tick comes from the page's selection and
        // not from the old widget.
        QVERIFY(p->satir(0)->findChild<QCheckBox *>(QStringLiteral("secim"))->isChecked());
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("onayButonu"))), QString());
        QTRY_VERIFY(sonuc.deger.has_value());
        // The result follows the order of ticking, 3 before 1, not the order of the list. Card 1
        // is part of it although the current search does not show it.
        QCOMPARE(listeRefleri(Rows(sonuc.deger->begin(), sonuc.deger->end())), (QList<qint64>{3, 1}));
    }

    void menuIleSecim()
    {
        auto *p = new MusteriListePage(3);
        Sonuc<Json> sonuc(modalda(a.s.ilk, p));
        QTRY_VERIFY(p->isVisible());
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        secenek(menu(), QStringLiteral("1"));
        QTRY_VERIFY(sonuc.deger.has_value());
        // In mode 3 the menu only answers: the page closes with the card and the number of the
        // entry chosen, and leaves the opening of the document to its caller.
        QCOMPARE((*sonuc.deger)["cari"]["LOGICALREF"], Json(1));
        QCOMPARE((*sonuc.deger)["islem"], Json(1));
        QCOMPARE(a.acilmaSayisi(QStringLiteral("FaturaFisIslemleriPage")), 0);

        auto *q = new MusteriListePage(3);
        Sonuc<Json> ikinci(modalda(a.s.ilk, q));
        QTRY_VERIFY(q->isVisible());
        dokun(q->satir(1));
        QTRY_VERIFY(menu());
        // Dismissing the menu does not cancel the choice of the customer. The page still closes
        // with the card, and the action is null.
        SeciciOrtami::disariTikla(menu());
        QTRY_VERIFY(ikinci.deger.has_value());
        QCOMPARE((*ikinci.deger)["cari"]["LOGICALREF"], Json(2));
        QVERIFY((*ikinci.deger)["islem"].is_null());
        QVERIFY((*ikinci.deger).contains("islem"));
    }

    void tupModu_data()
    {
        QTest::addColumn<bool>("devam");
        QTest::newRow("go on with cylinder intake") << true;
        QTest::newRow("stop") << false;
    }
    void tupModu()
    {
        QFETCH(bool, devam);
        a.vekil(QStringLiteral("FaturaFisIslemleriTupPage"));
        // The overdue check depends on this setting, so it is switched on before the tap that runs
        // it.
        Static::ayarlarJsonSistem()["VADE_KONTROL_DURUMU"] = true;
        // Card 3 is replaced by one with an old unpaid debt of 500 and no allowance in days or
        // amount. The old row goes first, so the reference stays single.
        QVERIFY(QevSqlite::exec("DELETE FROM M_CLCARD WHERE LOGICALREF = 3"));
        QVERIFY(CariOrtami::kart(Json{{"LOGICALREF", 3}, {"CODE", "C-3"}, {"DEFINITION_", "Gama"}, {"ACTIVE", 0},
                                      {"ENESKIBORC", "2020-01-01T00:00:00"}, {"PAYTOTAL", 500.0}, {"DUEDATECOUNT", 0},
                                      {"DUEDATELIMIT", 0}, {"DUEDATECONTROL2", 1}, {"DUEDATETRACK", 1}}));
        QevTestDialogService dlg;
        // Answers are used in the order they are queued. The first refuses the ordinary sale, and
        // only that refusal leads to the second question, which this case varies.
        dlg.cevapla(false); // the card's own question: no sale
        dlg.cevapla(devam);
        auto *p = ac(2);
        dokun(p->satir(2));
        const QString soru = QStringLiteral("Carinin vadesi geçmiş borcu bulunmaktadır. İşleme devam ederseniz sadece "
                                            "tüp girişi yapabilirsiniz.");
        QTRY_COMPARE(dlg.cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QCOMPARE(dlg.cagrilar(QStringLiteral("alert"))[1].metin, soru);
        QCOMPARE(dlg.cagrilar(QStringLiteral("alert"))[1].baslik, QStringLiteral("Uyarı"));
        if (devam) {
            QTRY_VERIFY(a.ustte(QStringLiteral("FaturaFisIslemleriTupPage")));
            const Json arg = *a.acilan(QStringLiteral("FaturaFisIslemleriTupPage"));
            QCOMPARE(arg["cari"]["LOGICALREF"], Json(3));
            QCOMPARE(arg["modul"], Json("MU"));
            // The cylinder page is told not to run the overdue check again, since the person has
            // just answered for it.
            QCOMPARE(arg["vadeKontrol"], Json(false));
        } else {
            // Nothing is expected to open, so the case waits a moment and then counts.
            QTest::qWait(20);
            QCOMPARE(a.acilmaSayisi(QStringLiteral("FaturaFisIslemleriTupPage")), 0);
        }
    }

    // With the customer fields stored enciphered, the card found by a search opens its
    // detail as a person reads it: the title, address and phone plain, no cipher text on the
    // list's row or anywhere on the detail.
    void theDetailOfAnEncipheredCard()
    {
        SifreliEkran::SifrelemeAcik acik;
        QVERIFY(acik.hazir);
        QStringList sifreli;
        // The plain fields and those to be enciphered are given apart. The list sifreli goes in
        // empty and is handed on to both screen checks below, as the texts that must not be seen.
        QVERIFY(CariOrtami::kart(SifreliEkran::sifreliKart(
            Json{{"LOGICALREF", 5}, {"CODE", "C-5"}, {"ACTIVE", 0}, {"CITY", "İzmir"}},
            Json{{"DEFINITION_", "Deniz Kırtasiye"}, {"ADDR1", "Kordon Boyu 12"}, {"TELNRS1", "05324445566"},
                 {"EMAILADDR", "deniz@ornek.com"}},
            sifreli)));
        // The index comes after the card is stored: with the cipher on, the search goes by the
        // index's titles, and the card has to be among them.
        auto dizin = SifreliMusteriDizini::kur(QevAlanSifreleyici::cihazSifreleyici());
        QVERIFY(dizin);
        SifreliMusteriDizini::etkin() = *dizin;
        // A failed check returns early from the case. The guard clears the program-wide index on
        // that path too.
        auto unut = qScopeGuard([] { SifreliMusteriDizini::etkin().reset(); });
        // The fixture took the real detail page out of the table and kept its builder. It is
        // checked before it is put back, because indexing the map with a missing key would insert
        // an empty builder.
        QVERIFY(a.oncekiSayfalar.count(QStringLiteral("MusteriDetayPage")));
        QwSayfaTablosu::kurucular()[QStringLiteral("MusteriDetayPage")] = a.oncekiSayfalar[QStringLiteral("MusteriDetayPage")];
        auto *p = ac(0);
        yaz(p, QStringLiteral("Deniz"), true);
        QTRY_COMPARE(listeRefleri(p->rows()), (QList<qint64>{5}));
        QTRY_VERIFY(p->satir(0));
        QCOMPARE(etiket(p->satir(0), "unvan"), QStringLiteral("Deniz Kırtasiye"));
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        QTest::mouseClick(menu()->findChild<QwDokunmaAlani *>(QStringLiteral("menuBasligi")), Qt::LeftButton);
        QWidget *detay = nullptr;
        QTRY_VERIFY((detay = a.s.o.nav->window()->findChild<QWidget *>(QStringLiteral("MusteriDetayPage"))));
        // Lets the detail finish filling its fields, so that both the plain texts and any cipher
        // text would be on screen when it is examined.
        QTest::qWait(100);
        const QString hata = SifreliEkran::denetle(
            detay, sifreli,
            {QStringLiteral("Deniz Kırtasiye"), QStringLiteral("Kordon Boyu 12"), QStringLiteral("05324445566")});
        // The check returns an empty text when the screen is right, and otherwise what it found,
        // which becomes the failure message.
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        const QString liste = SifreliEkran::denetle(p, sifreli, {QStringLiteral("Deniz Kırtasiye")});
        QVERIFY2(liste.isEmpty(), qPrintable(liste));
        a.geri();
    }

    void eylemMenusu()
    {
        a.vekiller({QStringLiteral("MusteriDetayPage"), QStringLiteral("DinamikSayfaPage")});
        // The parent id and the page's own id form the key of its menu entry, 3145_31, used below.
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 31}, {"PARENT_ID", 3145}, {"PAGE_NAME", "Saha anketi"}}));
        auto *p = ac(0);

        // The title line opens the detail on its first tab.
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        QCOMPARE(etiket(menu(), "unvan"), QStringLiteral("Beta"));
        QVERIFY(menu()->findChild<QPushButton *>(QStringLiteral("inceleButonu")));
        QTest::mouseClick(menu()->findChild<QwDokunmaAlani *>(QStringLiteral("menuBasligi")), Qt::LeftButton);
        QTRY_VERIFY(a.ustte(QStringLiteral("MusteriDetayPage")));
        QCOMPARE((*a.acilan(QStringLiteral("MusteriDetayPage")))["tab"], Json(0));
        QCOMPARE((*a.acilan(QStringLiteral("MusteriDetayPage")))["cari"]["LOGICALREF"], Json(1));
        // Opening the detail ends the menu, unlike the dynamic page further down, which leaves it
        // open underneath.
        QVERIFY(!menu());
        a.geri();

        // The CRM records: the detail on its visits.
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        secenek(menu(), QStringLiteral("btnCrmKayitlari"));
        QTRY_VERIFY(a.ustte(QStringLiteral("MusteriDetayPage")));
        QCOMPARE((*a.acilan(QStringLiteral("MusteriDetayPage")))["tab"], Json(1));
        a.geri();

        // A dynamic page opens over the menu, which is there again when it closes.
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        // The guarded pointer becomes null if the menu is deleted. After the page closes it proves
        // that the same menu is back, not a new one.
        QPointer<QwModalRoute> rota = menu();
        secenek(rota, QStringLiteral("3145_31"));
        QTRY_VERIFY(a.ustte(QStringLiteral("DinamikSayfaPage")));
        const Json arg = *a.acilan(QStringLiteral("DinamikSayfaPage"));
        QCOMPARE(arg["sayfa"]["ID"], Json(31));
        // The source is handed over as text, not as a number.
        QCOMPARE(arg["kaynak"], Json("1"));
        QVERIFY(rota && !rota->bitti());
        a.geri();
        QTRY_VERIFY(menu() == rota);

        // Dismissed, the menu reloads the list with the bar's text.
        yaz(p, QStringLiteral("C-3"), false);
        SeciciOrtami::disariTikla(rota);
        QTRY_COMPARE(listeRefleri(p->rows()), (QList<qint64>{3}));

        // The map: at the stored point; without point and address nothing opens.
        yaz(p, QString(), true);
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        // Beta's stored 41.0#29.0 reaches the map as 41,29. The menu closes here, and also for
        // Gama, which has neither point nor address.
        secenek(menu(), QStringLiteral("btnKonumaGit"));
        QTRY_VERIFY(!menu());
        dokun(p->satir(2));
        QTRY_VERIFY(menu());
        secenek(menu(), QStringLiteral("btnKonumaGit"));
        QTRY_VERIFY(!menu());
        // One entry for two taps: the second one, on Gama, added nothing.
        QCOMPARE(a.harita->acilan, QStringList{"41,29"});
    }

    // A document or a collection from the menu: the menu waits out of sight while the
    // page is open and closes with it; the list then reloads.
    void menudenBelgeVeTahsilat()
    {
        a.vekiller({QStringLiteral("FaturaFisIslemleriPage"), QStringLiteral("MusteriTahsilatOdemePage")});
        auto *p = ac(0);
        // Left unsubmitted, so row 0 is still Beta in the tap that follows. The text takes effect
        // only with the reload after the document closes.
        yaz(p, QStringLiteral("Gam"), false);
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        QPointer<QwModalRoute> rota = menu();
        secenek(rota, QStringLiteral("2"));
        QTRY_VERIFY(a.ustte(QStringLiteral("FaturaFisIslemleriPage")));
        const Json belge = *a.acilan(QStringLiteral("FaturaFisIslemleriPage"));
        QCOMPARE(belge["belgeTuru"], Json(2));
        QCOMPARE(belge["yon"], Json(1));
        QCOMPARE(belge["cari"]["LOGICALREF"], Json(1));
        // Hidden but neither finished nor deleted. The menu has to outlast the document page,
        // since its end is what reloads the list.
        QVERIFY(rota && !rota->bitti() && !rota->isVisible());
        // No reload happens while the document is open; the list still shows all three although
        // the bar says Gam.
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3}));
        a.geri();
        // Waits until the menu is deleted, not just finished, so that the next menu found is
        // certainly a new one.
        QTRY_VERIFY(!rota);
        QTRY_COMPARE(listeRefleri(p->rows()), (QList<qint64>{3}));

        // After the reload row 0 is Gama, which is why the collection below is for card 3.
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        QPointer<QwModalRoute> ikinci = menu();
        secenek(ikinci, QStringLiteral("btnTahsilat"));
        QTRY_VERIFY(a.ustte(QStringLiteral("MusteriTahsilatOdemePage")));
        const Json tahsilat = *a.acilan(QStringLiteral("MusteriTahsilatOdemePage"));
        QCOMPARE(tahsilat["tur"], Json(1));
        QCOMPARE(tahsilat["cari"]["LOGICALREF"], Json(3));
        // Started from the menu, the collection has no amount yet, and the page gets 0 instead of
        // a missing key.
        QCOMPARE(tahsilat["tutar"], Json(0.0));
        QCOMPARE(tahsilat["mod"], Json(0));
        QVERIFY(ikinci && !ikinci->isVisible());
        a.geri();
        QTRY_VERIFY(!ikinci);
    }

    // The window goes while a customer's menu is open: the menu ends with it and the
    // list, going too, is not reloaded.
    void menuAcikkenPencereKapanir()
    {
        auto *p = ac(0);
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        QPointer<MusteriListePage> liste(p);
        // The global key must let go of the navigator before it is destroyed, or it would keep
        // pointing at freed memory.
        navigatorKey().detach(a.s.o.nav.get());
        a.s.o.nav.reset();
        // The page belongs to the navigator and is deleted along with it, so nothing may touch it
        // from here on.
        QVERIFY(!liste);
        // Runs the event loop once more. A continuation of the menu that still tried to reload the
        // list would do so now, on a deleted page.
        QTest::qWait(20);
    }

    // The quote's swipe button starts the document entry with kind 4; when the editor
    // closes the list reloads with an empty text.
    void kaydirmaEylemi()
    {
        a.vekil(QStringLiteral("FaturaFisIslemleriPage"));
        auto *p = ac(0);
        // Three texts give three results: the submitted C-3 shows card 3, xyz would show nothing,
        // and an empty text shows all. The list after closing therefore tells which one the reload
        // used.
        yaz(p, QStringLiteral("C-3"), true);
        yaz(p, QStringLiteral("xyz"), false);
        QwSlidableListView *satir = p->satir(0);
        // The buttons belong to the side that is slid open, so the end side is opened before its
        // first button is pressed.
        satir->ac(QwSlidableListView::Taraf::Son);
        const auto dugmeler = satir->endButtons();
        QCOMPARE(dugmeler.size(), 4);
        QCOMPARE(dugmeler[0]->text(), QStringLiteral("Tek."));
        QCOMPARE(satir->startButtons().size(), 0); // report and collection pages are not built
        QCOMPARE(Basma::bas(dugmeler[0]), QString());
        QTRY_VERIFY(a.ustte(QStringLiteral("FaturaFisIslemleriPage")));
        QCOMPARE((*a.acilan(QStringLiteral("FaturaFisIslemleriPage")))["belgeTuru"], Json(4));
        // Still the old search: the reload waits for the editor to close.
        QCOMPARE(listeRefleri(p->rows()), (QList<qint64>{3}));
        a.geri();
        QTRY_COMPARE(listeRefleri(p->rows()), (QList<qint64>{1, 2, 3}));
        // The reload ignores the bar but does not clear it. The action menu differs here, as it
        // reloads with the bar's text.
        QCOMPARE(p->aramaMetni()->text(), QStringLiteral("xyz"));
    }

    void rotalarVeEkleButonu()
    {
        // The route table returns a page without a parent, so the case owns it and deletes it at
        // the end.
        std::unique_ptr<QWidget> menuSayfasi(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/MusteriListePage")));
        QCOMPARE(qobject_cast<MusteriListePage *>(menuSayfasi.get())->mod(), 0);
        std::unique_ptr<QWidget> tup(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/MusteriListeTupPage")));
        QCOMPARE(qobject_cast<MusteriListePage *>(tup.get())->mod(), 2);
        QVERIFY(menuSayfasi->findChild<QToolButton *>(QStringLiteral("musteriEkleButonu"))); // the card form is built

        a.vekil(QStringLiteral("MusteriYonetimPage"));
        // The value 2 withholds the right, where 1 grants it. The button is decided while the page
        // is built, so each setting gets a page of its own.
        Yetki::ekleGuncelleYetkiAyarlari() = CariOrtami::haklar(Json{{"MusteriEkle", 2}});
        QVERIFY(!ac(0)->findChild<QToolButton *>(QStringLiteral("musteriEkleButonu")));
        Yetki::ekleGuncelleYetkiAyarlari() = CariOrtami::haklar(Json::object());
        auto *p = ac(0);
        QCOMPARE(Basma::bas(p->findChild<QToolButton *>(QStringLiteral("musteriEkleButonu"))), QString());
        QTRY_VERIFY(a.ustte(QStringLiteral("MusteriYonetimPage")));
        // A null card asks the form for a new customer, not for a change to an existing one.
        QVERIFY((*a.acilan(QStringLiteral("MusteriYonetimPage")))["cari"].is_null());
    }

    // The list, its action menu and its filter panel as pictures (to the folder of
    // QEV_EKRAN_GORUNTUSU_DIZINI, else a temporary one).
    void ekranGoruntusu()
    {
        // The temporary folder is deleted when the case ends, so the pictures remain only if the
        // environment variable names another folder.
        QTemporaryDir gecici;
        const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI", gecici.path());
        QVERIFY(QDir().mkpath(d));
        a.vekiller({QStringLiteral("MusteriDetayPage"), QStringLiteral("MusteriTahsilatOdemePage")});
        auto *p = ac(0);
        QTest::qWait(100);
        const auto kaydet = [&](const QString &ad) {
            const QImage img = a.s.o.nav->grab().toImage();
            QVERIFY(!img.isNull());
            QVERIFY(img.save(d + QLatin1Char('/') + ad, "PNG"));
        };
        kaydet(QStringLiteral("musteri-listesi.png"));
        dokun(p->satir(0));
        QTRY_VERIFY(menu());
        // The menu is open but may not be drawn yet; the pause lets it paint before the picture is
        // taken.
        QTest::qWait(50);
        kaydet(QStringLiteral("musteri-menusu.png"));
        SeciciOrtami::disariTikla(menu());
        QTRY_VERIFY(!menu());
        p->filtrePaneliniAc();
        QTest::qWait(50);
        kaydet(QStringLiteral("musteri-filtresi.png"));
    }

private:
    // Reads the same storage the page writes its sort to, so the cases can check what was saved
    // without asking the page.
    QevLocalStorage m_depo;
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc include after this line is
// required.
QEV_TEST_CLASS(MusteriListePageTest)
#include "musterilistepagetest.moc"
