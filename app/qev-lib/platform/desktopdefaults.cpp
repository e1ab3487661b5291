// What each facility answers on a machine where nothing was installed for it.
#include "audioplayer.h"
#include "audiosession.h"
#include "barcodescanner.h"
#include "cameracapture.h"
#include "deviceinfo.h"
#include "jsevaluator.h"
#include "locationservice.h"
#include "maplauncher.h"
#include "printingservice.h"
#include "pushservice.h"
#include "sharingservice.h"
#include "sqliteaccess.h"
#include "sqlitelibrary.h"
#include "standarddirectories.h"
#include "urllauncher.h"
#include "webview.h"
#ifdef QEV_WEBENGINE
#include "qtwebengine/qtwebengineview.h"
#endif

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <sqlite3.h>

namespace {

// There is no session to set up, so callers may call configure without asking for the platform
// first.
struct NoAudioSession final : AudioSession
{
    void configure() override {}
};

struct NoDeviceInfo final : DeviceInfo
{
    QString computerName() const override { return {}; }
};

struct NoJs final : JsEvaluator
{
    // The return type has no separate failure sign, so the failure arrives as text in place of a
    // script result.
    QString evaluate(const QString &) override { return QStringLiteral("Error: no evaluator"); }
};

// Answers as if location were switched off and refused. Asking for permission shows no prompt and
// is denied at once, so a caller that waits for it still goes on.
struct NoLocation final : LocationService
{
    bool serviceEnabled() override { return false; }
    QCoro::Task<Permission> checkPermission() override { co_return Permission::Denied; }
    QCoro::Task<Permission> requestPermission() override { co_return Permission::Denied; }
    QCoro::Task<std::optional<GeoPosition>> currentPosition() override { co_return std::nullopt; }
};

struct NoAudio final : AudioPlayer
{
    // False tells the caller that no sound was started, in line with isPlaying, which stays false.
    bool play(const QString &) override { return false; }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

struct NoMaps final : MapLauncher
{
    bool showCoordinates(double, double, const QString &) override { return false; }
    bool showQuery(const QString &) override { return false; }
};

// One of the defaults that does real work: it maps the app's directories to the places Qt names
// for the platform.
struct SystemDirectories final : StandardDirectories
{
    static QString ensure(QStandardPaths::StandardLocation l)
    {
        QString p = QStandardPaths::writableLocation(l);
        // Qt only names the location and does not create it. mkpath also makes missing parents and
        // accepts a directory that is already there, so repeated calls do no harm.
        QDir().mkpath(p);
        return p;
    }
    QString applicationSupport() const override { return ensure(QStandardPaths::AppDataLocation); }
    // This is the app's own local data directory, not the user's documents folder. On Linux Qt
    // gives the same path for it as for applicationSupport, so file names used in the two must not
    // clash.
    QString documents() const override { return ensure(QStandardPaths::AppLocalDataLocation); }
    // The system's temporary directory is shared with other programs, so names of files put there
    // should be unique.
    QString temporary() const override { return QDir::tempPath(); }
};

// Both tasks finish at once with false, so a caller waiting for them does not hang.
struct NoPrinting final : PrintingService
{
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray, QString) override { co_return false; }
};

struct NoSharing final : SharingService
{
    QCoro::Task<bool> shareFile(QString, QString) override { co_return false; }
};

struct SystemSqlite final : SqliteAccess
{
    // On success the caller gets the raw connection and has to close it with sqlite3_close; on
    // failure the answer is null and there is nothing to close.
    sqlite3 *open(const QString &path, QString *error) override
    {
        sqlite3 *db = nullptr;
        // SQLite expects the path in UTF-8. A missing file is created, but not a missing
        // directory. FULLMUTEX makes SQLite serialise calls, so threads may share the connection.
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite leaves db null when it cannot allocate the connection, and then only the code
            // can be turned into text. The message belongs to the connection, so it is copied
            // before the close below. Callers may pass a null error.
            if (error)
                *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
            // A failed open usually still hands out a connection that must be released; closing
            // null does nothing.
            sqlite3_close(db);
            return nullptr;
        }
        return db;
    }
};

struct SystemSqliteLibrary final : SqliteLibrary
{
    // The version of the library the program runs with, which can differ from that of the header
    // it was built with.
    QString version() const override { return QString::fromLatin1(sqlite3_libversion()); }
};

struct NoUrls final : UrlLauncher
{
    bool canLaunch(const QString &) override { return false; }
    bool launch(const QString &) override { return false; }
};

struct NoCamera final : CameraCapture
{
    QCoro::Task<CameraResult<std::vector<CameraDescription>>> availableCameras() override
    {
        // An empty list counts as a value, so the result is ok() and callers must check for
        // emptiness as well as for failure.
        co_return std::vector<CameraDescription>{};
    }
    std::shared_ptr<CameraController> open(const CameraDescription &, ResolutionPreset, ImageFormat) override
    {
        // Null is the agreed answer of a service that cannot make a camera, so callers check it
        // before initialize.
        return nullptr;
    }
};

struct NoScanner final : BarcodeScanner
{
    bool available() const override { return false; }
    QCoro::Task<std::optional<QString>> scan() override { co_return std::nullopt; }
};

// Remembers tags though no push service is there, so code that sets them can read them back. The
// list lives only in this object and is lost with it.
struct TagOnlyPush final : PushService
{
    QStringList m_tags;
    bool available() const override { return false; }
    void registerDevice(const QString &) override {}
    // Replaces the whole list; tags set earlier and not repeated are gone.
    void setTags(const QStringList &t) override { m_tags = t; }
    QStringList tags() const override { return m_tags; }
};

// A build without Qt WebEngine has no web view.
struct NoWebView final : WebView
{
    bool available() const override { return false; }
    WebViewController *create(const WebViewSettings &, QWidget *) override { return nullptr; }
};

} // namespace

QCoro::Task<bool> UrlLauncher::openFile(QString path) { co_return launch(QUrl::fromLocalFile(path).toString()); }

// Built on sharePdf, so a service that implements only that one gets this too. The arguments are
// taken by value and stay alive in the coroutine while it waits.
QCoro::Task<PrintingService::SharedPdf> PrintingService::sharePdfFile(QByteArray pdf, QString fileName)
{
    auto paylas = sharePdf(std::move(pdf), std::move(fileName));
    const bool ok = co_await std::move(paylas);
    // The first part is left empty, and only the outcome of sharePdf is passed on.
    co_return SharedPdf{QString(), ok};
}

// Each call makes a new object, here and in the functions below that use make_shared. State is
// therefore not shared: tags set on one default PushService do not show on the next, so callers
// have to keep the pointer they got.
std::shared_ptr<AudioSession> AudioSession::desktopDefault() { return std::make_shared<NoAudioSession>(); }
std::shared_ptr<DeviceInfo> DeviceInfo::desktopDefault() { return std::make_shared<NoDeviceInfo>(); }
std::shared_ptr<JsEvaluator> JsEvaluator::desktopDefault() { return std::make_shared<NoJs>(); }
std::shared_ptr<LocationService> LocationService::desktopDefault() { return std::make_shared<NoLocation>(); }
std::shared_ptr<AudioPlayer> AudioPlayer::desktopDefault() { return std::make_shared<NoAudio>(); }
std::shared_ptr<MapLauncher> MapLauncher::desktopDefault() { return std::make_shared<NoMaps>(); }
std::shared_ptr<StandardDirectories> StandardDirectories::desktopDefault() { return std::make_shared<SystemDirectories>(); }
std::shared_ptr<PrintingService> PrintingService::desktopDefault() { return std::make_shared<NoPrinting>(); }
std::shared_ptr<SharingService> SharingService::desktopDefault() { return std::make_shared<NoSharing>(); }
std::shared_ptr<SqliteAccess> SqliteAccess::desktopDefault() { return std::make_shared<SystemSqlite>(); }
std::shared_ptr<SqliteLibrary> SqliteLibrary::desktopDefault() { return std::make_shared<SystemSqliteLibrary>(); }
std::shared_ptr<UrlLauncher> UrlLauncher::desktopDefault() { return std::make_shared<NoUrls>(); }
std::shared_ptr<CameraCapture> CameraCapture::desktopDefault() { return std::make_shared<NoCamera>(); }
std::shared_ptr<BarcodeScanner> BarcodeScanner::desktopDefault() { return std::make_shared<NoScanner>(); }
std::shared_ptr<PushService> PushService::desktopDefault() { return std::make_shared<TagOnlyPush>(); }
// The choice is made when the program is built, not while it runs; without QEV_WEBENGINE,
// available() is false and create answers null.
std::shared_ptr<WebView> WebView::desktopDefault()
{
#ifdef QEV_WEBENGINE
    return qtWebEngineWebView();
#else
    return std::make_shared<NoWebView>();
#endif
}
