/*
 * Turns a reference, a kind and an optional name into a picture address and follows what becomes
 * of the picture behind it. BllResim makes the address from the stored service and sends the list,
 * upload and delete calls; the QwResim it returns loads the address, decodes at its own width and
 * shows a fallback on failure. Decoded pictures go into a cache shared between QwResim objects, so
 * request counts tell a cache hit from a load. Loading is asynchronous: QTRY_VERIFY waits for it,
 * while a plain QVERIFY on hazir() demands the picture at once.
 */
#include "business/bllresim.h"
#include "catalogfixture.h"
#include "classes/qevnavigatorkey.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwimageviewer.h"
#include "ui/qwnavigator.h"
#include "ui/qwresim.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>


namespace {

// Sets kapandi only when showImageDetails finishes, which tells the test that closing the viewer
// ended the wait. adlar is taken by value, so the coroutine frame keeps its own copy while
// suspended; dialogs and kapandi are pointers and must outlive the task.
QCoro::Task<void> goruntule(QwDialogs *dialogs, QStringList adlar, bool *kapandi)
{
    // Reference 7 and kind 2 lead to the /assets/images/cari/7/ addresses checked in the viewer
    // test.
    co_await dialogs->showImageDetails(nullptr, adlar, 7, 2);
    *kapandi = true;
}

// Encodes a real PNG in memory through a QBuffer, so a test chooses the natural size and can work
// out the scaled one.
QByteArray png(int w, int h, QColor renk = Qt::red)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(renk);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Takes ownership of what resimGetirWidget returns. An object that is not a QwResim is deleted
// here, and the null result then tells the test about the wrong type.
std::unique_ptr<QwResim> resim(const Json &ref, int tur, int genislik, std::optional<QString> ad = std::nullopt)
{
    auto *o = BllResim::resimGetirWidget(ref, tur, genislik, std::move(ad));
    auto *r = qobject_cast<QwResim *>(o);
    if (!r)
        delete o;
    return std::unique_ptr<QwResim>(r);
}

} // namespace

// Picture addresses, the picture list, upload and delete calls against the REST double,
// and the picture components with their cache and fallback.
class ResimTest : public QObject
{
    Q_OBJECT
    CatalogMachine m;

private Q_SLOTS:
    // The cache belongs to the class and not to a test's machine, so it needs emptying of its own;
    // otherwise a picture from one test could upset the request counts of the next. Registering
    // once is enough, as initTestCase runs a single time before the first init.
    void initTestCase()
    {
        QevTestEnvironment::addResetHook([] { QwResim::onbellegiBosalt(); });
    }
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    // Kind 1 gives stok, 2 cari and 3 kategori, and an unlisted kind such as 9 falls back to stok.
    // Without a name the picture is v.jpg.
    void addresses_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<Json>("ref");
        QTest::addColumn<std::optional<QString>>("ad");
        QTest::addColumn<QString>("yol");
        const std::optional<QString> yok;
        QTest::newRow("item default") << 1 << Json(15) << yok << "/assets/images/stok/15/v.jpg";
        QTest::newRow("customer") << 2 << Json(7) << std::optional<QString>("a.jpg") << "/assets/images/cari/7/a.jpg";
        QTest::newRow("category") << 3 << Json(4) << yok << "/assets/images/kategori/4/v.jpg";
        QTest::newRow("another kind") << 9 << Json(4) << yok << "/assets/images/stok/4/v.jpg";
        QTest::newRow("reference as text") << 1 << Json("12") << yok << "/assets/images/stok/12/v.jpg";
        // Only a whole number counts as a reference: "12" and 7.0 are accepted, while "abc", 5.5
        // and null become -1, which keeps the address well formed.
        QTest::newRow("reference not a number") << 1 << Json("abc") << yok << "/assets/images/stok/-1/v.jpg";
        QTest::newRow("reference a real") << 1 << Json(5.5) << yok << "/assets/images/stok/-1/v.jpg";
        QTest::newRow("reference a whole real") << 1 << Json(7.0) << yok << "/assets/images/stok/7/v.jpg";
        QTest::newRow("no reference") << 2 << Json() << yok << "/assets/images/cari/-1/v.jpg";
        // A name from the server stays one path segment.
        QTest::newRow("name with blank") << 1 << Json(3) << std::optional<QString>("ön yüz.jpg")
                                         << "/assets/images/stok/3/%C3%B6n%20y%C3%BCz.jpg";
        // Each slash becomes %2F, so the dots stay inside one segment and cannot lead out of
        // stok/3. In the next row ? and # are encoded as well, or the rest of the name would be
        // read as a query and a fragment.
        QTest::newRow("name with folders") << 1 << Json(3) << std::optional<QString>("../../cari/1/v.jpg")
                                           << "/assets/images/stok/3/..%2F..%2Fcari%2F1%2Fv.jpg";
        QTest::newRow("name with query") << 1 << Json(3) << std::optional<QString>("a.jpg?x=1#y")
                                         << "/assets/images/stok/3/a.jpg%3Fx%3D1%23y";
    }
    void addresses()
    {
        QFETCH(int, tur);
        QFETCH(Json, ref);
        QFETCH(std::optional<QString>, ad);
        QFETCH(QString, yol);
        QCOMPARE(BllResim::resimAdresi(ref, tur, ad), std::optional<QString>(m.adres() + yol));
    }

    void noServerNoAddress()
    {
        // The double keeps running without being the selected service, so the request count of 0
        // below means that nothing was sent to it.
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString(QStringLiteral("servisBilgisi"), std::nullopt)));
        QVERIFY(!BllResim::resimAdresi(Json(1), 1));
        auto r = resim(Json(1), 1, 40);
        QVERIFY(r);
        // There is no wait: without an address to load, the fallback is in place as soon as the
        // object exists, already at the requested width.
        QVERIFY(r->hazir() && r->yedekGosteriliyor());
        QCOMPARE(r->pixmap().width(), 40);
        QCOMPARE(m.sunucu->requestCount(), 0);
        // A service chosen again is the one the next address names.
        QVERIFY(runTask(QevLocalStorage().setLocalStorageString(QStringLiteral("servisBilgisi"),
                                                                QStringLiteral("{\"Adres\":\"http://baska.example:81\"}"))));
        QCOMPARE(BllResim::resimAdresi(Json(1), 1),
                 std::optional<QString>(QStringLiteral("http://baska.example:81/assets/images/stok/1/v.jpg")));
    }

    void pictureList_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<QStringList>("adlar");
        // The number 7 becomes the text "7" and does not void the list.
        QTest::newRow("listed") << zarf(1, Json::array({"v.jpg", "b c.png", 7})) << QStringList{"v.jpg", "b c.png", "7"};
        // Result 2 gives no names although the reply carries one, while the currency download
        // stores its rows on the same code.
        QTest::newRow("warning") << zarf(2, Json::array({"v.jpg"})) << QStringList{};
        QTest::newRow("no list") << zarf(1, Json{{"v.jpg", 1}}) << QStringList{};
        QTest::newRow("server down") << RestReply(500) << QStringList{};
    }
    void pictureList()
    {
        QFETCH(RestReply, yanit);
        QFETCH(QStringList, adlar);
        m.sunucu->setDefault("/api/DigerIslemler/ResimListele", yanit);
        // The reference comes first and the kind second: 15 must arrive as source_ref and 2 as
        // image_type. The two values differ, so a swap would show.
        QCOMPARE(runTask(BllResim().stokCariResimleriGetir(15, 2)), adlar);
        const RestRequest r = m.sunucu->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.fieldNames(), (QStringList{"image_type", "source_ref"}));
        QCOMPARE(r.field("image_type"), QStringLiteral("2"));
        QCOMPARE(r.field("source_ref"), QStringLiteral("15"));
    }

    void uploadAndDelete()
    {
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("resim.png"));
        const QByteArray bytes = png(3, 2);
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        m.sunucu->setDefault("/api/DigerIslemler/ResimKaydet", zarf(0, Json())); // the reply is not examined
        m.sunucu->setDefault("/api/DigerIslemler/ResimSil", zarf(1, Json()));
        m.sunucu->setDefault("/api/DigerIslemler/ResimSync", zarf(1, Json()));

        // The arguments are path, reference and kind. The bytes of the picture are sent unchanged
        // as base64, while title, descr and default_image are fixed texts that the caller cannot
        // set.
        runTask(BllResim().resimEkleGuncelle(yol, 42, 2));
        auto kayit = m.sunucu->requestsTo(QStringLiteral("/api/DigerIslemler/ResimKaydet"));
        QCOMPARE(kayit.size(), 1);
        QCOMPARE(kayit[0].fieldNames(),
                 (QStringList{"image_type", "default_image", "source_ref", "title", "descr", "base64", "image_name"}));
        QCOMPARE(kayit[0].field("image_type"), QStringLiteral("2"));
        QCOMPARE(kayit[0].field("default_image"), QStringLiteral("false"));
        QCOMPARE(kayit[0].field("source_ref"), QStringLiteral("42"));
        QCOMPARE(kayit[0].field("title"), QStringLiteral("title"));
        QCOMPARE(kayit[0].field("descr"), QStringLiteral("desc"));
        QCOMPARE(QByteArray::fromBase64(kayit[0].field("base64").toLatin1()), bytes);
        // The name is made for the upload and not taken from resim.png. Its value is not known
        // beforehand, so only its bounds are checked: not empty and at most 15 characters.
        const QString guid = kayit[0].field("image_name");
        QVERIFY(!guid.isEmpty() && guid.size() <= 15);
        // The server's picture synchronisation follows the upload.
        const auto &hepsi = m.sunucu->requests();
        // Exactly two requests, the upload first, even though the upload was answered with result
        // 0. The synchronisation does not repeat the upload's values: it sends 255 and -1 where
        // the upload sent 2 and 42.
        QCOMPARE(hepsi.size(), 2);
        QCOMPARE(hepsi[1].pathText(), QStringLiteral("/api/DigerIslemler/ResimSync"));
        QCOMPARE(hepsi[1].field("image_type"), QStringLiteral("255"));
        QCOMPARE(hepsi[1].field("source_ref"), QStringLiteral("-1"));

        // A file that cannot be read sends nothing.
        m.sunucu->clearRequests();
        // Neither the upload nor the synchronisation may go out, hence a count of 0 after the
        // requests were cleared.
        runTask(BllResim().resimEkleGuncelle(dir.filePath(QStringLiteral("yok.png")), 42, 2));
        QCOMPARE(m.sunucu->requestCount(), 0);

        // resimSil is given no kind, and image_type goes out as 1.
        runTask(BllResim().resimSil(QStringLiteral("ön.jpg"), 42));
        const auto sil = m.sunucu->requestsTo(QStringLiteral("/api/DigerIslemler/ResimSil"));
        QCOMPARE(sil.size(), 1);
        QCOMPARE(sil[0].fieldNames(), (QStringList{"resim_adi", "image_type", "source_ref"}));
        QCOMPARE(sil[0].field("resim_adi"), QStringLiteral("ön.jpg"));
        QCOMPARE(sil[0].field("image_type"), QStringLiteral("1"));
        QCOMPARE(sil[0].field("source_ref"), QStringLiteral("42"));
    }

    // The served picture is 200 x 100, and the height follows the width: 40 * 100 / 200 = 20, and
    // 150 * 100 / 200 = 75.
    void picturesDecodedAtTheirWidthAndCached()
    {
        m.sunucu->setDefault("/assets/images/stok/5/v.jpg", RestReply(200, png(200, 100)).withHeader("Content-Type", "image/png"));
        auto a = resim(Json(5), 1, 40);
        QVERIFY(a);
        QTRY_VERIFY(a->hazir());
        QVERIFY(!a->yedekGosteriliyor());
        QCOMPARE(a->pixmap().size(), QSize(40, 20));
        QCOMPARE(m.sunucu->lastRequest().method, QByteArray("GET"));
        QCOMPARE(m.sunucu->lastRequest().path, QByteArray("/assets/images/stok/5/v.jpg"));

        // Shown again from the cache; another width is decoded on its own.
        auto b = resim(Json(5), 1, 40);
        // Ready without a wait and with the count still at 1, so b took the picture that a had
        // loaded.
        QVERIFY(b->hazir());
        QCOMPARE(b->pixmap().size(), QSize(40, 20));
        QCOMPARE(m.sunucu->requestCount(), 1);
        // "5" and 5 name the same address, so the width is what makes this a new load: the entry
        // for 40 does not serve 150, and the server is asked again.
        auto c = resim(Json("5"), 1, 150);
        QTRY_VERIFY(c->hazir());
        QCOMPARE(c->pixmap().size(), QSize(150, 75));
        QCOMPARE(m.sunucu->requestCount(), 2);

        // Emptying the cache loads every picture again.
        BllResim().deleteCacheDir();
        QCOMPARE(QwResim::onbellekteki(), 0);
        auto d = resim(Json(5), 1, 40);
        // Not ready right after creation, although a and b still show the same picture at this
        // width: a new object finds pictures through the cache, not through other objects.
        QVERIFY(!d->hazir());
        QTRY_VERIFY(d->hazir());
        QCOMPARE(m.sunucu->requestCount(), 3);
    }

    void fallbackPicture_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::newRow("missing") << RestReply(404);
        // Status 200 alone is not enough: a body that cannot be decoded counts as a failure too.
        QTest::newRow("not a picture") << RestReply(200, "<html>yok</html>");
        QTest::newRow("connection dropped") << RestReply::dropped();
    }
    void fallbackPicture()
    {
        QFETCH(RestReply, yanit);
        m.sunucu->setDefault("/assets/images/cari/8/a.jpg", yanit);
        auto r = resim(Json(8), 2, 150, QStringLiteral("a.jpg"));
        QTRY_VERIFY(r->hazir());
        QVERIFY(r->yedekGosteriliyor());
        // Compared as QImage, because QPixmap has no comparison of its content. The fallback has
        // to match at the width asked for, 150.
        const QImage beklenen = QwResim::yedekResim(150).toImage();
        QCOMPARE(r->pixmap().width(), 150);
        QCOMPARE(r->pixmap().toImage(), beklenen);
        QCOMPARE(QwResim::onbellekteki(), 0); // a failure is tried again next time
    }

    // The viewer opens inside the navigator attached to navigatorKey(), so the window, its root
    // page and the attachment have to be ready before the dialog is called.
    void imageViewerShowsTheServerPictures()
    {
        m.sunucu->setDefault("/assets/images/cari/7/a.jpg", RestReply(200, png(100, 50)));
        QWidget pencere;
        // A child of pencere, which deletes it; the raw pointer owns nothing.
        auto *nav = new QwNavigator(&pencere);
        nav->setRootPage(new QLabel(QStringLiteral("ana")));
        pencere.resize(1000, 600);
        nav->resize(1000, 600);
        navigatorKey().attach(nav);
        pencere.show();
        // The layout and visible region checked further down need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));

        QwDialogs dialogs;
        bool kapandi = false;
        // Kept in gorev and not waited for: the task ends only when the viewer closes, so waiting
        // here would never get as far as the click.
        auto gorev = goruntule(&dialogs, {QStringLiteral("a.jpg"), QStringLiteral("b c.jpg")}, &kapandi);
        QwImageViewer *v = nullptr;
        // The assignment is part of the condition and runs again on each try, so v is set as soon
        // as the viewer exists.
        QTRY_VERIFY((v = pencere.findChild<QwImageViewer *>()));
        const auto resimler = v->images();
        QCOMPARE(resimler.size(), 2);
        auto *a = qobject_cast<QwResim *>(resimler[0]);
        auto *b = qobject_cast<QwResim *>(resimler[1]);
        QVERIFY(a && b);
        QCOMPARE(a->genislik(), 700);
        QCOMPARE(*a->adres(), m.adres() + "/assets/images/cari/7/a.jpg");
        QCOMPARE(*b->adres(), m.adres() + "/assets/images/cari/7/b%20c.jpg");
        QTRY_VERIFY(a->hazir() && b->hazir());
        QVERIFY(!a->yedekGosteriliyor());
        // The 100 x 50 picture is scaled up to the viewer's width: 700 * 50 / 100 = 350.
        QCOMPARE(a->pixmap().size(), QSize(700, 350));
        // The row fills the viewer, so a picture that arrives after the layout shows whole.
        QTRY_COMPARE(a->height(), 350);
        // The height alone would also be right for a widget cut off by its parent; the visible
        // region shows that no part is hidden.
        QVERIFY(a->visibleRegion().boundingRect().size() == QSize(700, 350));
        QVERIFY(b->yedekGosteriliyor()); // the double has no such picture
        // Closing lets showImageDetails return, after which goruntule sets kapandi; the wait below
        // covers the time between.
        QTest::mouseClick(v->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(kapandi);
        // Done before pencere goes out of scope and deletes nav, so the key is not left with a
        // navigator that no longer exists.
        navigatorKey().detach(nav);
    }
};

QEV_TEST_CLASS(ResimTest)
#include "resimtest.moc"
