/*
 * Drives a camera page with simulated clicks, keys and touches and checks what it shows, what it
 * asks of the camera and what it returns when it closes. A fake service and an empty temporary
 * folder are set up before every case, and the default service is put back afterwards. Cases set
 * switches on the fake, open the page, wait until its camera is ready, then act and compare the
 * page's state with the fake's event log. Expected changes are awaited by polling, while things
 * that must not happen are checked after a short fixed wait.
 */
#include "classes/ortak.h"
#include "platform/cameracapture.h"
#include "platform/platform.h"
#include "qevtestregistry.h"
#include "sahtekamera.h"
#include "screens/screensfixture.h"
#include "ui/qwalertdialog.h"
#include "ui/qwcamera.h"
#include "ui/qwimageviewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace ekran;

namespace {

// Takes the task by value so that the coroutine's own frame keeps it alive while it waits. The
// target is written only once the task ends, so it must outlive the wait.
QCoro::Task<void> sonucaYaz(QCoro::Task<Json> t, std::optional<Json> *hedef)
{
    *hedef = co_await std::move(t);
}

// Reduces a page result to its file names, in order. An entry without a name becomes an empty
// string, so it still counts and makes a comparison fail instead of vanishing.
QStringList yollar(const Json &liste)
{
    QStringList s;
    for (const Json &r : liste)
        s << QString::fromStdString(r.value("name", std::string()));
    return s;
}

// The colour that marks the chosen mode's button, compared with the buttons' "renk" property.
const QString turuncu = QStringLiteral("#ff9800");

} // namespace

// The camera page over a fake camera service, driven with clicks, keys and touches.
class KameraTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // Where the fake is told to put its pictures. QTemporaryDir deletes the folder with its
    // content when it is destroyed, so cases can't see each other's files.
    std::unique_ptr<QTemporaryDir> klasor;
    // The same object that is installed in Platform, so a case can change its switches and read
    // its log while the page is using it.
    std::shared_ptr<SahteKameraServisi> servis;
    // Handed to the environment in init() and never deleted here; it is the page that the camera
    // page is pushed over.
    QWidget *kok = nullptr;
    // A QPointer, so it turns null by itself when the page is destroyed, which hazir() relies on.
    QPointer<QwCamera> sayfa;
    // Has three states: no value while the page is still open, a JSON null when the user went back
    // without keeping pictures, and an array, possibly empty, when the pictures were confirmed.
    std::optional<Json> sonuc;
    // Holds the wait for the page's result; replaced by each ac() and dropped first in cleanup().
    std::unique_ptr<QCoro::Task<void>> bekleyen;

    // Pushes a new camera page over the first page and keeps its result.
    void ac()
    {
        // Cleared before the push, so that a value seen later can only come from this page.
        sonuc.reset();
        sayfa = new QwCamera;
        bekleyen = std::make_unique<QCoro::Task<void>>(sonucaYaz(Ortak::navPush(kok, sayfa), &sonuc));
        QTRY_VERIFY(sayfa->isVisible());
    }
    // True only when nothing is being opened any more, not merely when some camera is initialized.
    // The order matters: the page and its camera can both be null, and each test guards the one
    // after it.
    bool hazir() const
    {
        return sayfa && sayfa->kamera() && sayfa->kamera()->value().isInitialized && !sayfa->aciliyor();
    }
    // Finds a button by name and clicks it. An unknown name fails with that name as the message
    // and returns before the click.
    void tikla(const char *ad)
    {
        QToolButton *b = sayfa->dugme(QString::fromLatin1(ad));
        QVERIFY2(b, ad);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Searches the whole window, because the viewer is not looked for inside the camera page. A
    // viewer that has finished is skipped even if it is still visible, so a closing one doesn't
    // count as open. Gives null when there is none.
    QwImageViewer *acikGoruntuleyici() const
    {
        for (QwImageViewer *v : o.nav->window()->findChildren<QwImageViewer *>())
            if (v->isVisible() && !v->bitti())
                return v;
        return nullptr;
    }
    // One picture with the shutter; the viewer that shows it is closed by a tap.
    void resimCek()
    {
        // The count before the shot, so the helper works for the first picture as well as for
        // later ones.
        const size_t once = sayfa->resimler().size();
        tikla("cekimDugmesi");
        QTRY_COMPARE(sayfa->resimler().size(), once + 1);
        QwImageViewer *v = nullptr;
        QTRY_VERIFY((v = acikGoruntuleyici()));
        auto *resim = v->findChild<QLabel *>(QStringLiteral("cekilenResim"));
        QVERIFY(resim);
        // The viewer has to show the picture just added, which is the last in the page's list.
        QCOMPARE(resim->property("yol").toString(), sayfa->resimler().back().path);
        QTest::mouseClick(resim, Qt::LeftButton);
        // Waits for the viewer to go, so that the caller's next click meets the camera page again.
        QTRY_VERIFY(!acikGoruntuleyici());
    }
    // Opens a control row with its button, as its buttons can be pressed only then.
    void satirAc(const char *dugmeAdi, QwCamera::Satir satir)
    {
        // The button toggles its row, so pressing it on an open row would close it. The value runs
        // from 0.0, closed, to 1.0, fully open.
        if (sayfa->satirDegeri(satir) < 1.0)
            tikla(dugmeAdi);
        QTRY_COMPARE(sayfa->satirDegeri(satir), 1.0);
    }
    // Lists the thumbnails that are not explicitly hidden. isHidden() ignores whether a parent is
    // on screen, so a thumbnail counts even while its strip is not shown.
    QList<QWidget *> kucukResimler() const
    {
        QList<QWidget *> s;
        for (QWidget *w : sayfa->kucukResimler()->findChildren<QWidget *>(QStringLiteral("kucukResim")))
            if (!w->isHidden())
                s << w;
        return s;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        klasor = std::make_unique<QTemporaryDir>();
        // Made after the folder, whose path it needs, and installed before any case can open the
        // page.
        servis = std::make_shared<SahteKameraServisi>(klasor->path());
        Platform::install<CameraCapture>(servis);
        kok = new QWidget;
        o.goster(kok);
    }
    void cleanup()
    {
        // The order matters: the wait is dropped first, then the window closes, and the event loop
        // runs for 20 ms so that pending work can end while the fake and its folder still exist.
        bekleyen.reset();
        o.kapat();
        QTest::qWait(20);
        // The installed service is shared state outside this class, so the default goes back in to
        // keep later tests off the fake.
        Platform::install<CameraCapture>(CameraCapture::desktopDefault());
        servis.reset();
        klasor.reset();
    }

    void withoutACamera_data()
    {
        QTest::addColumn<int>("durum");
        QTest::newRow("no camera") << 0;
        QTest::newRow("the list fails") << 1;
        QTest::newRow("the desktop's own service") << 2;
    }
    // Three ways to have no camera must look the same: the hint text is shown, the mode buttons
    // are disabled, and the shutter and the switch button do nothing.
    void withoutACamera()
    {
        QFETCH(int, durum);
        servis->kameralar.clear();
        servis->listeHatasi = durum == 1;
        // Replaces the fake that init() installed, and must happen before ac() creates the page.
        if (durum == 2)
            Platform::install<CameraCapture>(CameraCapture::desktopDefault());
        ac();
        QTest::qWait(50);
        QVERIFY(sayfa->kameraYokYazisi()->isVisible());
        QCOMPARE(sayfa->kameraYokYazisi()->text(), QStringLiteral("Kamera seçimi yapınız"));
        for (const char *ad : {"flashDugmesi", "pozlamaDugmesi", "odakDugmesi", "yonKilidiDugmesi"})
            QVERIFY2(!sayfa->dugme(QString::fromLatin1(ad))->isEnabled(), ad);
        tikla("cekimDugmesi");
        tikla("kameraDegistir");
        // Nothing is expected to happen, so there is no condition to poll for; a fixed wait gives
        // a wrong reaction time to appear.
        QTest::qWait(50);
        QVERIFY(sayfa->resimler().empty());
        QVERIFY(servis->olaylar.isEmpty());
        tikla("onayButonu");
        QTRY_VERIFY(sonuc.has_value());
        // Confirming without pictures gives an empty array, unlike going back, which gives null.
        QCOMPARE(*sonuc, Json::array());
    }

    void picturesInARowAndTheirRemoval()
    {
        ac();
        QTRY_VERIFY(hazir());
        QCOMPARE(sayfa->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Vazivi"));
        QCOMPARE(sayfa->dugme(QStringLiteral("cekimDugmesi"))->toolTip(), QStringLiteral("Fotoğraf çek"));
        QCOMPARE(sayfa->kamera()->description().name, QStringLiteral("arka"));
        // The first opening in the fake's list must have asked for medium resolution and JPEG.
        QCOMPARE(servis->acilisSecenekleri.front(), std::make_pair(ResolutionPreset::medium, ImageFormat::jpeg));
        QVERIFY(sayfa->vizor()->isVisible());
        QVERIFY(!sayfa->kameraYokYazisi()->isVisible());

        // The row has to be open before its mode buttons can be pressed in the loop.
        satirAc("flashDugmesi", QwCamera::Satir::flash);
        for (int i = 0; i < 3; ++i) {
            // Whatever the flash was, it is off after each picture.
            tikla("flashSurekli");
            QTRY_COMPARE(sayfa->kamera()->value().flashMode, FlashMode::always);
            resimCek();
            QTRY_COMPARE(sayfa->kamera()->value().flashMode, FlashMode::off);
        }
        QCOMPARE(kucukResimler().size(), 3);
        // Copied before the removal, since index 1 will mean another picture afterwards.
        const QString ikinci = sayfa->resimler()[1].path;
        QVERIFY(QFile::exists(ikinci));
        QTest::mouseClick(kucukResimler()[1]->findChild<QToolButton *>(QStringLiteral("resimSil")), Qt::LeftButton);
        // The file must be gone as soon as the click returns, while the thumbnail may take a
        // little longer.
        QVERIFY(!QFile::exists(ikinci));
        QTRY_COMPARE(kucukResimler().size(), 2);

        tikla("onayButonu");
        QTRY_VERIFY(sonuc.has_value());
        // With the second of three pictures removed, the first and third remain under their own
        // names; nothing is renumbered.
        QCOMPARE(yollar(*sonuc), (QStringList{"resim_1.jpg", "resim_3.jpg"}));
        QCOMPARE(QString::fromStdString((*sonuc)[1]["path"].get<std::string>()), QDir(klasor->path()).filePath("resim_3.jpg"));
        // Leaving releases the camera.
        QTRY_VERIFY(servis->olaylar.contains(QStringLiteral("birak:arka")));
    }

    void aFileThatCannotBeDeletedStays()
    {
        ac();
        QTRY_VERIFY(hazir());
        resimCek();
        // A folder with content where the picture was: the disk refuses to delete it.
        const QString yol = sayfa->resimler()[0].path;
        // The file has to go first, because a folder can't be created at a path that a file
        // occupies.
        QVERIFY(QFile::remove(yol));
        QVERIFY(QDir().mkpath(yol));
        QFile icerik(yol + QStringLiteral("/x"));
        QVERIFY(icerik.open(QIODevice::WriteOnly));
        icerik.close();
        QTest::mouseClick(kucukResimler()[0]->findChild<QToolButton *>(QStringLiteral("resimSil")), Qt::LeftButton);
        // A failed deletion must leave both the page's list and its thumbnail as they were, so the
        // two stay in step.
        QCOMPARE(sayfa->resimler().size(), size_t(1));
        QCOMPARE(kucukResimler().size(), 1);
    }

    void goingBackAsksAboutThePictures_data()
    {
        // The key of the dialog button to press, passed to button() below.
        QTest::addColumn<QString>("cevap");
        QTest::addColumn<QStringList>("beklenen"); // empty: the page leaves with nothing
        QTest::newRow("no") << "hayir" << QStringList{};
        QTest::newRow("yes") << "evet" << QStringList{"resim_1.jpg", "resim_2.jpg"};
    }
    void goingBackAsksAboutThePictures()
    {
        QFETCH(QString, cevap);
        QFETCH(QStringList, beklenen);
        ac();
        QTRY_VERIFY(hazir());
        resimCek();
        resimCek();
        // Escape stands for going back here; the case without pictures uses the back button
        // instead.
        QTest::keyClick(sayfa, Qt::Key_Escape);
        QwAlertDialog *soru = nullptr;
        QTRY_VERIFY((soru = o.nav->window()->findChild<QwAlertDialog *>()));
        QCOMPARE(soru->messageLabel()->text(), Static::getLangData("cekmis_oldugunuz_resimleri_kaydetmek_istermisiniz"));
        QCOMPARE(soru->titleLabel()->text(), Static::getLangData("uyari"));
        QTest::mouseClick(soru->button(cevap), Qt::LeftButton);
        QTRY_VERIFY(sonuc.has_value());
        // "No" must give null rather than an empty array, so the caller can tell it from a
        // confirmed empty list.
        if (beklenen.isEmpty())
            QVERIFY(sonuc->is_null());
        else
            QCOMPARE(yollar(*sonuc), beklenen);
        // The pictures stay where the camera wrote them either way.
        QVERIFY(QFile::exists(QDir(klasor->path()).filePath("resim_1.jpg")));
    }

    void goingBackWithoutPicturesLeavesAtOnce()
    {
        ac();
        QTRY_VERIFY(hazir());
        tikla("geriButonu");
        QTRY_VERIFY(sonuc.has_value());
        QVERIFY(sonuc->is_null());
        // Checked once the page has returned its result, so a question would have had its chance
        // to appear.
        QVERIFY(!o.nav->window()->findChild<QwAlertDialog *>());
    }

    void shutterIgnoredWhileAPictureIsTaken()
    {
        ac();
        QTRY_VERIFY(hazir());
        // Holds the fake's capture open, so the second click surely falls while the first picture
        // is still being taken.
        servis->cekimBeklesin = true;
        tikla("cekimDugmesi");
        tikla("cekimDugmesi");
        QTest::qWait(50);
        QCOMPARE(servis->olaylar.count(QStringLiteral("cek:arka")), 1);
        servis->cekimBeklesin = false;
        QTRY_COMPARE(sayfa->resimler().size(), size_t(1));
        // A second, wrongly queued picture would arrive only after the first one, so the count is
        // checked again after a pause.
        QTest::qWait(50);
        QCOMPARE(sayfa->resimler().size(), size_t(1));
    }

    void aPictureAfterThePageClosedIsNotAdded()
    {
        ac();
        QTRY_VERIFY(hazir());
        servis->cekimBeklesin = true;
        tikla("cekimDugmesi");
        // Makes sure the capture has begun before the page is left; otherwise the case would not
        // cover a late picture.
        QTRY_COMPARE(servis->olaylar.count(QStringLiteral("cek:arka")), 1);
        tikla("onayButonu");
        QTRY_VERIFY(sonuc.has_value());
        QCOMPARE(*sonuc, Json::array());
        servis->cekimBeklesin = false;
        // Shows that the fake did finish the picture after the page had closed. The wait that
        // follows lets the page's own follow-up run, which must not open a viewer.
        QTRY_COMPARE(servis->cekilen, 1);
        QTest::qWait(50);
        QVERIFY(!acikGoruntuleyici());
    }

    void cameraErrorsChangeNothing()
    {
        // Settings are kept by camera name and set before the page opens, so the camera still
        // starts normally and only its later calls fail.
        servis->ayarlar[QStringLiteral("arka")].ayarHatasi = true;
        servis->ayarlar[QStringLiteral("arka")].cekimHatasi = true;
        ac();
        QTRY_VERIFY(hazir());
        satirAc("flashDugmesi", QwCamera::Satir::flash);
        tikla("flashSurekli");
        tikla("yonKilidiDugmesi");
        tikla("cekimDugmesi");
        QTest::qWait(50);
        QCOMPARE(sayfa->kamera()->value().flashMode, FlashMode::off);
        // The highlight must follow the camera's real mode and not the click, so "off" stays
        // orange after the failed change.
        QCOMPARE(sayfa->dugme(QStringLiteral("flashKapali"))->property("renk").toString(), turuncu);
        QVERIFY(!sayfa->kamera()->value().lockedCaptureOrientation);
        QVERIFY(sayfa->resimler().empty());
        QVERIFY(!acikGoruntuleyici());
    }

    void aCameraThatCannotStartShowsNoPreview()
    {
        servis->ayarlar[QStringLiteral("arka")].hazirlikHatasi = true;
        ac();
        // Waiting for the attempt to start comes first, because "not opening" could also be true
        // before the page has begun.
        QTRY_VERIFY(servis->olaylar.contains(QStringLiteral("hazirla:arka")));
        QTRY_VERIFY(!sayfa->aciliyor());
        QVERIFY(sayfa->kameraYokYazisi()->isVisible());
        tikla("cekimDugmesi");
        QTest::qWait(50);
        QVERIFY(!servis->olaylar.contains(QStringLiteral("cek:arka")));
    }

    // Pressing a row's button toggles that row, and opening one closes the other. The mode buttons
    // are then checked row by row against the camera's value.
    void controlRowsOpenOneAtATime()
    {
        using S = QwCamera::Satir;
        ac();
        QTRY_VERIFY(hazir());
        tikla("pozlamaDugmesi");
        QTRY_COMPARE(sayfa->satirDegeri(S::pozlama), 1.0);
        QTRY_VERIFY(sayfa->findChild<QWidget *>(QStringLiteral("pozlamaSatiri"))->height() > 0);
        tikla("pozlamaDugmesi");
        QTRY_COMPARE(sayfa->satirDegeri(S::pozlama), 0.0);
        tikla("pozlamaDugmesi");
        QTRY_COMPARE(sayfa->satirDegeri(S::pozlama), 1.0);
        tikla("flashDugmesi");
        // Checked at once, without polling: the old row must already be heading for closed while
        // its value is still on the way to 0.0.
        QVERIFY(!sayfa->satirAciliyor(S::pozlama));
        QTRY_COMPARE(sayfa->satirDegeri(S::flash), 1.0);
        QTRY_COMPARE(sayfa->satirDegeri(S::pozlama), 0.0);
        QCOMPARE(sayfa->satirDegeri(S::odak), 0.0);

        // The current mode's button is orange.
        QCOMPARE(sayfa->dugme(QStringLiteral("flashKapali"))->property("renk").toString(), turuncu);
        tikla("flashOtomatik");
        QTRY_COMPARE(sayfa->kamera()->value().flashMode, FlashMode::auto_);
        QCOMPARE(sayfa->dugme(QStringLiteral("flashOtomatik"))->property("renk").toString(), turuncu);
        QVERIFY(sayfa->dugme(QStringLiteral("flashKapali"))->property("renk").toString() != turuncu);
        satirAc("pozlamaDugmesi", S::pozlama);
        QCOMPARE(sayfa->dugme(QStringLiteral("pozlamaOtomatik"))->property("renk").toString(), turuncu);
        tikla("pozlamaKilitli");
        QTRY_COMPARE(sayfa->kamera()->value().exposureMode, ExposureMode::locked);
        QCOMPARE(sayfa->dugme(QStringLiteral("pozlamaKilitli"))->property("renk").toString(), turuncu);
        QVERIFY(sayfa->dugme(QStringLiteral("pozlamaOtomatik"))->property("renk").toString() != turuncu);
        satirAc("odakDugmesi", S::odak);
        tikla("odakKilitli");
        QTRY_COMPARE(sayfa->kamera()->value().focusMode, FocusMode::locked);
        QCOMPARE(sayfa->dugme(QStringLiteral("odakKilitli"))->property("renk").toString(), turuncu);
        // A long press on "AUTO" takes the focus point back to the camera's default.
        auto *k = static_cast<SahteKamera *>(sayfa->kamera());
        // Pressed without a release, so the button stays held while the polling below runs the
        // event loop and lets the long press fire.
        QTest::mousePress(sayfa->dugme(QStringLiteral("odakOtomatik")), Qt::LeftButton);
        QTRY_VERIFY(k->odakNoktasiVerildi);
        QTest::mouseRelease(sayfa->dugme(QStringLiteral("odakOtomatik")), Qt::LeftButton);
        // The flag says that a focus point call was made, and the empty optional says that it
        // carried no point; both are needed to tell a reset from no call.
        QVERIFY(!k->odakNoktasi.has_value());
        // The release after a long press must not count as a click, which would have switched the
        // mode to automatic.
        QCOMPARE(sayfa->kamera()->value().focusMode, FocusMode::locked);
    }

    void exposureOffsetSlider_data()
    {
        QTest::addColumn<double>("enAz");
        QTest::addColumn<double>("enCok");
        QTest::addColumn<bool>("etkin");
        // With equal limits there is nothing to choose, so the slider must be disabled and the
        // case ends early.
        QTest::newRow("equal offsets") << 0.0 << 0.0 << false;
        QTest::newRow("a range") << -2.0 << 2.0 << true;
    }
    void exposureOffsetSlider()
    {
        QFETCH(double, enAz);
        QFETCH(double, enCok);
        QFETCH(bool, etkin);
        servis->ayarlar[QStringLiteral("arka")].minOfset = enAz;
        servis->ayarlar[QStringLiteral("arka")].maxOfset = enCok;
        ac();
        QTRY_VERIFY(hazir());
        QCOMPARE(sayfa->minOfset(), enAz);
        QCOMPARE(sayfa->maxOfset(), enCok);
        QCOMPARE(sayfa->ofsetKaydirici()->isEnabled(), etkin);
        if (!etkin)
            return;
        auto *k = static_cast<SahteKamera *>(sayfa->kamera());
        // The slider's steps map linearly onto the offset range. From -2 to 2, position 750 gives
        // 1.0 and position 500 gives 0.0, which fits 1000 steps: -2 + 4 * 750 / 1000 = 1.
        sayfa->ofsetKaydirici()->setValue(750);
        // The page's own value changes at once, while the camera gets it later and is therefore
        // polled.
        QCOMPARE(sayfa->mevcutOfset(), 1.0);
        QTRY_COMPARE(k->ofset, std::optional<double>(1.0));
        satirAc("pozlamaDugmesi", QwCamera::Satir::pozlama);
        tikla("ofsetSifirla");
        QTRY_COMPARE(k->ofset, std::optional<double>(0.0));
        QCOMPARE(sayfa->ofsetKaydirici()->value(), 500);
    }

    void pinchZoomsWithTwoFingersOnly_data()
    {
        QTest::addColumn<int>("parmak");
        QTest::addColumn<double>("zoom");
        QTest::newRow("one") << 1 << 1.0;
        // Doubling the distance asks for zoom 2.0, which is held to the maximum of 1.5 set below.
        QTest::newRow("two, held to the largest") << 2 << 1.5;
        QTest::newRow("three") << 3 << 1.0;
    }
    void pinchZoomsWithTwoFingersOnly()
    {
        QFETCH(int, parmak);
        QFETCH(double, zoom);
        servis->ayarlar[QStringLiteral("arka")].minZoom = 1.0;
        servis->ayarlar[QStringLiteral("arka")].maxZoom = 1.5;
        ac();
        QTRY_VERIFY(hazir());
        auto *k = static_cast<SahteKamera *>(sayfa->kamera());
        // Qt Test hands the device over; it goes with the case.
        const std::unique_ptr<QPointingDevice> cihaz(QTest::createTouchDevice());
        QPointingDevice *dokunmatik = cihaz.get();
        QWidget *v = sayfa->vizor();
        const QPoint m = v->rect().center();
        // The fingers on a circle of radius 20 round the centre, then of radius 40: scale 2.
        auto nokta = [&](int i, int r) {
            // Spreads the fingers evenly round the centre. Two fingers at radius 20 lie at +20 and
            // -20 on the x axis, 40 apart; at radius 40 they are 80 apart, hence the scale of 2.
            const double a = 2 * M_PI * i / parmak;
            return m + QPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a))));
        };
        {
            // The sequence is sent when it is destroyed at the end of the block, so all fingers
            // arrive in one event. The checks must therefore come after the block.
            auto t = QTest::touchEvent(v, dokunmatik);
            for (int i = 0; i < parmak; ++i)
                t.press(i, nokta(i, 20));
        }
        QCOMPARE(sayfa->parmakSayisi(), parmak);
        {
            auto t = QTest::touchEvent(v, dokunmatik);
            for (int i = 0; i < parmak; ++i)
                t.move(i, nokta(i, 40));
        }
        QCOMPARE(sayfa->mevcutZoom(), zoom);
        // With one or three fingers the camera must not be asked for any zoom at all, not even for
        // the unchanged 1.0.
        QCOMPARE(k->zoom.has_value(), parmak == 2);
        {
            auto t = QTest::touchEvent(v, dokunmatik);
            for (int i = 0; i < parmak; ++i)
                t.release(i, nokta(i, 40));
        }
        QCOMPARE(sayfa->parmakSayisi(), 0);
    }

    void aTapMetersAndFocusesThere()
    {
        ac();
        QTRY_VERIFY(hazir());
        auto *k = static_cast<SahteKamera *>(sayfa->kamera());
        QWidget *v = sayfa->vizor();
        const QPoint yer(v->width() / 4, v->height() / 2);
        QTest::mouseClick(v, Qt::LeftButton, {}, yer);
        QTRY_VERIFY(k->odakNoktasiVerildi);
        // The camera takes points as fractions of the preview. They are worked out from the whole
        // pixel that was clicked, as a width of 401 gives 100 / 401 and not exactly 0.25.
        const QPointF beklenen(double(yer.x()) / v->width(), double(yer.y()) / v->height());
        QCOMPARE(k->pozlamaNoktasi, std::optional<QPointF>(beklenen));
        QCOMPARE(k->odakNoktasi, std::optional<QPointF>(beklenen));
    }

    void changingCameras()
    {
        ac();
        QTRY_VERIFY(hazir());
        tikla("kameraDegistir");
        QTRY_VERIFY(hazir() && sayfa->kamera()->description().name == QStringLiteral("on"));
        // The old camera must be released before the next one is opened.
        QVERIFY(servis->olaylar.indexOf(QStringLiteral("birak:arka")) < servis->olaylar.indexOf(QStringLiteral("ac:on")));
        tikla("kameraDegistir");
        QTRY_VERIFY(hazir() && sayfa->kamera()->description().name == QStringLiteral("arka"));

        // Twice quickly: the second opening waits for the first; the last choice stays.
        servis->olaylar.clear();
        // Keeps the "on" camera in its preparation, so the second click falls in the middle of the
        // first change.
        servis->hazirlikBeklesin = true;
        tikla("kameraDegistir");
        tikla("kameraDegistir");
        QTest::qWait(50);
        QCOMPARE(servis->olaylar, (QStringList{"birak:arka", "ac:on", "hazirla:on"}));
        servis->hazirlikBeklesin = false;
        // The name is tested as well as hazir(), since the "on" camera becomes ready first and is
        // then released for the last choice.
        QTRY_VERIFY(hazir() && sayfa->kamera()->description().name == QStringLiteral("arka"));
        QCOMPARE(servis->olaylar, (QStringList{"birak:arka", "ac:on", "hazirla:on", "hazir:on", "birak:on", "ac:arka",
                                               "hazirla:arka", "hazir:arka"}));
    }

    void orientationLockFollowsTheCamera()
    {
        ac();
        QTRY_VERIFY(hazir());
        // The icon is checked right after the camera's value changes, so the page must update it
        // together with that value, both when locking and when unlocking.
        QToolButton *yon = sayfa->dugme(QStringLiteral("yonKilidiDugmesi"));
        QCOMPARE(yon->property("ikon").toString(), QStringLiteral("screen_rotation"));
        tikla("yonKilidiDugmesi");
        QTRY_VERIFY(sayfa->kamera()->value().lockedCaptureOrientation.has_value());
        QCOMPARE(yon->property("ikon").toString(), QStringLiteral("screen_lock_rotation"));
        tikla("yonKilidiDugmesi");
        QTRY_VERIFY(!sayfa->kamera()->value().lockedCaptureOrientation.has_value());
        QCOMPARE(yon->property("ikon").toString(), QStringLiteral("screen_rotation"));
    }

    void inactiveReleasesResumingReopens()
    {
        ac();
        QTRY_VERIFY(hazir());
        // Our own reference keeps the first camera readable after the page lets it go. It also
        // means a new camera can't reuse its address, so the comparison below is reliable.
        std::shared_ptr<SahteKamera> ilk = servis->son();
        // Emits the application's signal by name, which reaches the page as a state change without
        // the real window losing focus.
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
        QTRY_VERIFY(ilk->birakildi);
        QVERIFY(!sayfa->kamera());
        QVERIFY(sayfa->kameraYokYazisi()->isVisible());
        QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
        QTRY_VERIFY(hazir());
        QVERIFY(servis->son() != ilk);
        // Resuming makes a new camera object but must return to the same camera as before.
        QCOMPARE(sayfa->kamera()->description().name, QStringLiteral("arka"));
    }
};

QEV_TEST_CLASS(KameraTest)
#include "kameratest.moc"
