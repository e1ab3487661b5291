// The template picker against the central design service (a REST double of its own):
// the file list and its fallback, the cards and their previews, the choice, and the page
// renderer of the previews.
#include "pages/yonetim/yazici_tasarim/tasarimonizlemekarti.h"
#include "basma.h"
#include "pages/yonetim/yazici_tasarim/tasarimsablonsecpage.h"
#include "pages/yonetim/yazici_tasarim/tasarimsayfaonizleme.h"
#include "qevtestregistry.h"
#include "tasarimfixture.h"

#include <QGridLayout>
#include <QToolButton>

using namespace tasarimtest;

namespace {
// The black block gives every rendered page a dark area, which enKoyu can tell from an empty white
// page.
const char *kHtml = "<html><body><h1>Şablon</h1><div style=\"background:#000000\">blok</div></body></html>";

// A reply of the design service: the data only, as the service need not send a code.
RestReply merkezYaniti(const Json &veri) { return RestReply::json(Json{{"SonucJSON", veri}}); }

// The darkest pixel of the image (0 black, 255 white).
int enKoyu(const QImage &r)
{
    // Starts at white, so an image without pixels also gives 255. Only every second row and column
    // is read, which is enough for a block but can miss a line one pixel wide.
    int en = 255;
    for (int y = 0; y < r.height(); y += 2)
        for (int x = 0; x < r.width(); x += 2)
            en = std::min(en, qGray(r.pixel(x, y)));
    return en;
}
} // namespace

// Two servers are in play: t.merkez answers as the design service, and t.o.sv is the company
// server, which must receive neither requests nor its token here. A test scripts the replies first
// and then calls ac(), because the page asks for its list when it opens.
class TasarimSablonSecTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    // Not owned here; it is valid only while its modal is open.
    TasarimSablonSecPage *page = nullptr;
    // Points into t.acilanlar, which kapat() empties. Its deger stays unset until the modal has
    // closed.
    Acilan *acilan = nullptr;

    // Opens a new picker and returns once the list is settled, from the service or from the
    // built-in names. The previews may still be loading then.
    void ac()
    {
        page = new TasarimSablonSecPage;
        acilan = t.modaldaAc(page);
        QVERIFY(bekle([&] { return page->listeGeldi(); }));
    }
    QStringList adlar() const
    {
        QStringList l;
        for (const Json &g : page->girdiler())
            l << QString::fromStdString(g["DOSYA_ADI"].get<std::string>());
        return l;
    }
    // Counts the downloads of one template; the comparison adds 1 for each request with that name.
    int getirmeler(const QString &ad) const
    {
        int n = 0;
        for (const RestRequest &r : t.merkez->requestsTo(TasarimOrtami::dosyaYolu))
            n += r.field("dosyaAdi") == ad;
        return n;
    }

private Q_SLOTS:
    void init() { QVERIFY(t.ac()); }
    void cleanup()
    {
        // The machine closes first, as that ends the modal and frees the entry; afterwards both
        // pointers would dangle, so they are cleared.
        t.kapat();
        page = nullptr;
        acilan = nullptr;
    }

    void cardsFollowTheServiceListInTwoColumnsAndRenderHere()
    {
        t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"a.html", "b.html", "c.html"})));
        t.merkez->setDefault(TasarimOrtami::dosyaYolu, merkezYaniti(kHtml));
        ac();
        const RestRequest liste = t.merkez->requestsTo(TasarimOrtami::dosyalarYolu)[0];
        QCOMPARE(liste.method, QByteArray("POST"));
        QVERIFY(liste.body.isEmpty());
        // Only the address of the service: no client id, and no token of the company server.
        QVERIFY(!liste.hasQuery);
        QVERIFY(!liste.header("Authorization").contains("sirket-tokeni"));
        // The header may be missing or be a bare "Bearer" without a token; both mean that nothing
        // was disclosed.
        QVERIFY(liste.header("Authorization").isEmpty() || liste.header("Authorization") == "Bearer");
        QCOMPARE(adlar(), QStringList({"a.html", "b.html", "c.html"}));

        const auto kartlar = page->kartlar();
        QCOMPARE(kartlar.size(), 3);
        auto *izgara = kartlar[0]->parentWidget()->findChild<QGridLayout *>();
        QVERIFY(izgara);
        int satir = 0, sutun = 0, a = 0, b = 0;
        // The third card has index 2, which in two columns is row 1, column 0.
        izgara->getItemPosition(izgara->indexOf(kartlar[2]), &satir, &sutun, &a, &b);
        QCOMPARE(std::pair(satir, sutun), std::pair(1, 0));
        // The size is final only after the layout has run; the minimum of 80 keeps a card not yet
        // laid out from passing as square.
        QVERIFY(bekle([&] { return kartlar[0]->height() == kartlar[0]->width() && kartlar[0]->width() > 80; }));
        QVERIFY(kartlar[0]->width() < page->width() / 2);
        // All previews have to be finished before the downloads are counted, or a late second one
        // would be missed.
        QVERIFY(bekle([&] {
            return std::all_of(kartlar.begin(), kartlar.end(),
                               [](auto *k) { return k->durum() == TasarimOnizlemeKarti::Durum::Hazir; });
        }));
        for (const char *ad : {"a.html", "b.html", "c.html"})
            QCOMPARE(getirmeler(ad), 1);
        for (const RestRequest &r : t.merkez->requestsTo(TasarimOrtami::dosyaYolu))
            QVERIFY(!r.header("Authorization").contains("sirket-tokeni"));
        // The limit is 60 and not 0, which leaves room for smoothing when the block is drawn.
        QVERIFY(enKoyu(kartlar[0]->sayfa()) < 60);
        QVERIFY(!kartlar[0]->gorunum()->pixmap().isNull());
        QCOMPARE(t.o.sv->requestCount(), 0); // rendered here: no PDF request to the company server
    }

    void aListThatCannotBeHadGivesTheFiveBuiltInNames_data()
    {
        QTest::addColumn<int>("tur");
        QTest::newRow("unreachable") << 0;
        QTest::newRow("not a list") << 1;
        QTest::newRow("a name that is no text") << 2;
        QTest::newRow("no address deployed") << 3;
        QTest::newRow("server error page") << 4;
    }
    void aListThatCannotBeHadGivesTheFiveBuiltInNames()
    {
        QFETCH(int, tur);
        // The cases are a broken connection, a text in place of a list, a list with a number in
        // it, an empty address and an HTTP 500. In case 2 one bad entry discards the whole list,
        // so "a.html" does not appear among the names.
        switch (tur) {
        case 0: t.merkez->setDefault(TasarimOrtami::dosyalarYolu, RestReply::dropped()); break;
        case 1: t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti("tasarim1.html")); break;
        case 2: t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"a.html", 3}))); break;
        case 3: QVERIFY(Ortam::dagitimaEkle(Json{{"MERKEZI_SERVIS_ADRESI", ""}})); break;
        default: t.merkez->setDefault(TasarimOrtami::dosyalarYolu, RestReply(500, "<html>hata</html>")); break;
        }
        ac();
        QCOMPARE(adlar(), QStringList({"tasarim1.html", "tasarim2.html", "tasarim3.html", "tasarim4.html",
                                       "tasarim5.html"}));
        QCOMPARE(page->kartlar().size(), 5);
        // Their previews fail alike while the service stays away.
        QVERIFY(bekle([&] {
            // Fetched anew on each poll; it is enough that no card is left waiting, whichever way
            // it ended.
            const auto k = page->kartlar();
            return std::all_of(k.begin(), k.end(), [](auto *x) { return x->durum() != TasarimOnizlemeKarti::Durum::Bekliyor; });
        }));
        // A definite error is required only for the broken connection and the empty address; the
        // other cases just have to leave the waiting state.
        if (tur == 0 || tur == 3)
            for (auto *k : page->kartlar()) {
                QCOMPARE(k->durum(), TasarimOnizlemeKarti::Durum::Hata);
                QCOMPARE(k->gorunum()->text(), QStringLiteral("Önizleme oluşturulamadı."));
            }
    }

    void oneNameGivesOneCardAndNoneAnEmptyGrid()
    {
        t.merkez->setDefault(TasarimOrtami::dosyaYolu, merkezYaniti(kHtml));
        // The two openings need different lists, so each one is queued just before its opening.
        t.merkez->enqueue(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"tek.html"})));
        ac();
        QCOMPARE(page->kartlar().size(), 1);
        t.merkez->enqueue(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array()));
        // Closing from outside is a cancel: the caller gets null instead of an entry.
        QwModalRoute::of(page)->kapatDisari();
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QVERIFY(acilan->deger->is_null());
        // Opens a second picker; page and acilan now refer to the new one.
        ac();
        // An empty list is a valid answer and does not bring in the five built-in names, unlike a
        // failed one.
        QVERIFY(page->girdiler().empty());
        QCOMPARE(page->kartlar().size(), 0);
    }

    void choosingFetchesAgainAndClosesWithTheEntry_data()
    {
        QTest::addColumn<bool>("dugmeyle");
        QTest::addColumn<Json>("veri");
        QTest::addColumn<QString>("html");
        QTest::newRow("tap on the card") << false << Json(kHtml) << QString::fromUtf8(kHtml);
        QTest::newRow("choose button") << true << Json(kHtml) << QString::fromUtf8(kHtml);
        // A reply without HTML does not block the choice; the entry closes the page with an empty
        // HTML_DESIGN.
        QTest::newRow("no HTML") << false << Json() << QString();
    }
    void choosingFetchesAgainAndClosesWithTheEntry()
    {
        QFETCH(bool, dugmeyle);
        QFETCH(Json, veri);
        QFETCH(QString, html);
        t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"tasarim1.html", "tasarim3.html"})));
        t.merkez->setDefault(TasarimOrtami::dosyaYolu, merkezYaniti(veri));
        ac();
        // Takes the second card, so a picker that returned its first entry would be noticed.
        TasarimOnizlemeKarti *kart = page->kartlar()[1];
        // Waits for any end state and not for Hazir, as the row without HTML need not produce a
        // picture.
        QVERIFY(bekle([&] { return kart->durum() != TasarimOnizlemeKarti::Durum::Bekliyor; }));
        if (dugmeyle)
            QCOMPARE(Basma::bas(kart->secButonu()), QString());
        else
            QTest::mouseClick(kart, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        // The dump also shows that the entry holds these two fields and nothing else.
        QCOMPARE(acilan->deger->dump(), (Json{{"DOSYA_ADI", "tasarim3.html"}, {"HTML_DESIGN", toStd(html)}}).dump());
        // One download was for the preview and one for the choice, so the caller gets the file as
        // it is when chosen.
        QCOMPARE(getirmeler(QStringLiteral("tasarim3.html")), 2);
    }

    void aTemplateThatCannotBeFetchedShowsItsErrorAndCannotBeChosen()
    {
        // Records the alert for the checks below. The picker still opens in a real modal, since
        // modaldaAc does not use the registered service.
        t.kayitliDialog();
        t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"kayip.html"})));
        t.merkez->setDefault(TasarimOrtami::dosyaYolu, RestReply::dropped());
        ac();
        TasarimOnizlemeKarti *kart = page->kartlar()[0];
        QVERIFY(bekle([&] { return kart->durum() == TasarimOnizlemeKarti::Durum::Hata; }));
        // The button stays pressable after a failed preview; the press tries the download again
        // and ends in the alert.
        QCOMPARE(Basma::bas(kart->secButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // Gives a wrong, delayed close the time to happen; checking at once could miss it.
        QTest::qWait(50);
        QVERIFY(!acilan->deger);
    }

    void fullScreenShowsThePageLargeWithoutActions()
    {
        t.kayitliDialog();
        t.merkez->setDefault(TasarimOrtami::dosyalarYolu, merkezYaniti(Json::array({"a.html"})));
        t.merkez->setDefault(TasarimOrtami::dosyaYolu, merkezYaniti(kHtml));
        ac();
        TasarimOnizlemeKarti *kart = page->kartlar()[0];
        QVERIFY(bekle([&] { return kart->durum() == TasarimOnizlemeKarti::Durum::Hazir; }));
        QCOMPARE(Basma::bas(kart->tamEkranButonu()), QString());
        QVERIFY(bekle([&] { return !t.cagrilar("page").empty(); }));
        QCOMPARE(t.cagrilar("page")[0].baslik, QStringLiteral("TasarimOnizlemeKarti"));
        // The flag asks the dialog service for a large modal.
        QCOMPARE(t.cagrilar("page")[0].veri["big"], Json(true));

        // Builds the full-screen card straight from the small one, and the pointer frees it at the
        // end of the test.
        std::unique_ptr<TasarimOnizlemeKarti> tam(TasarimOnizlemeKarti::tamEkran(*kart));
        QVERIFY(!tam->secButonu() && !tam->tamEkranButonu());
        QCOMPARE(tam->durum(), TasarimOnizlemeKarti::Durum::Hazir);
        // The picture is taken over from the small card, so it is ready at once.
        QCOMPARE(tam->sayfa(), kart->sayfa());
        QCOMPARE(getirmeler(QStringLiteral("a.html")), 1); // it fetches nothing of its own
    }

    void pagesFollowTheDevicePageSettings_data()
    {
        QTest::addColumn<int>("boyut");
        QTest::addColumn<int>("yon");
        QTest::addColumn<QSize>("beklenen");
        // The sizes are millimetres at 96 dots per inch: 210/25.4*96 is 793.7 and 297/25.4*96 is
        // 1122.5. Size 0 gives A4 like size 1, and orientation 0 gives portrait like 2.
        QTest::newRow("default: A4 portrait") << 0 << 0 << QSize(794, 1123);
        QTest::newRow("A4 landscape") << 1 << 1 << QSize(1123, 794);
        QTest::newRow("A3") << 2 << 2 << QSize(1123, 1587);
        QTest::newRow("Letter") << 3 << 0 << QSize(816, 1056);
    }
    void pagesFollowTheDevicePageSettings()
    {
        QFETCH(int, boyut);
        QFETCH(int, yon);
        QFETCH(QSize, beklenen);
        // The settings have to be in place before the drawing starts, because arkaPlandaCiz is
        // given only the HTML.
        Static::ayarlarJson()["PDF_SAYFA_TIPI"] = boyut;
        Static::ayarlarJson()["PDF_SAYFA_YONU"] = yon;
        const QImage dolu = calistir(TasarimSayfaOnizleme::arkaPlandaCiz(QString::fromUtf8(kHtml)));
        // A page of whole pixels: the millimetres rounded either way.
        auto yakin = [&](const QSize &a) {
            // One pixel either way is accepted: 1122.5 may come out as 1122 or 1123.
            return qAbs(a.width() - beklenen.width()) <= 1 && qAbs(a.height() - beklenen.height()) <= 1;
        };
        QVERIFY2(yakin(dolu.size()), qPrintable(QStringLiteral("%1x%2").arg(dolu.width()).arg(dolu.height())));
        QVERIFY(enKoyu(dolu) < 60);
        // The margins stay white.
        QCOMPARE(qGray(dolu.pixel(5, 5)), 255);
        // ciz gets size and orientation as arguments instead. Without HTML it still gives a full
        // page, of the same size and white throughout, which shows that the dark pixels above came
        // from the content.
        const QImage bos = TasarimSayfaOnizleme::ciz(QString(), boyut, yon);
        QCOMPARE(bos.size(), dolu.size());
        QCOMPARE(enKoyu(bos), 255);
    }
};

QEV_TEST_CLASS(TasarimSablonSecTest)
#include "tasarimsablonsectest.moc"
