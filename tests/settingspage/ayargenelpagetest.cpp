// The general tab: the switches write the device settings at once, the list size and
// the interval by their rules, and the backup writes a consistent owner-only copy of
// the open database where the save dialog says.
#include "ayarlarfixture.h"
#include "basma.h"
#include "classes/qevveritabaniyedegi.h"
#include "pages/ayarlar/ayargenelpage.h"
#include "pages/ayarlar/ayarlistesi.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace ayar;

namespace {
// The rows of a table in a database file, read by a connection of its own.
int dosyadakiSatirlar(const QString &dosya, const char *tablo)
{
    // -1 stands for a failed open or query, so a failure can't be mistaken for an empty table,
    // which gives 0.
    sqlite3 *db = nullptr;
    int n = -1;
    // Read-only mode never creates a file, so a backup that is missing gives -1 and not a new
    // empty database.
    if (sqlite3_open_v2(dosya.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // SQLite can't bind a table name as a parameter, so it is joined into the text; the caller
        // passes a fixed name.
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + tablo;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // The statement has to be finalized before the close, which would otherwise report the
        // connection as busy. Both calls accept null, so they also run after a failed open or
        // prepare.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}
} // namespace

// Drives the real page with clicks and key presses, then reads the outcome from Static's settings,
// from the recorded dialogs or from the disk. Dialog answers are queued before the click that asks
// for them.
class AyarGenelPageTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;
    // Counts the calls of the callback that ac hands to the page.
    int yenilemeler = 0;

    // Builds the page on the environment that init has opened and shows it. Tests that need stored
    // rows add them before calling this.
    AyarGenelPage *ac()
    {
        auto *p = new AyarGenelPage([this] { ++yenilemeler; });
        a.o.goster(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        // A failure here makes Qt skip the test function, so no test runs on an environment that
        // didn't open.
        QVERIFY(a.ac());
        // One test object serves all functions and rows, so the count would otherwise carry over.
        yenilemeler = 0;
    }
    void cleanup() { a.kapat(); }

    void anahtarlar()
    {
        AyarGenelPage *p = ac();
        const std::vector<std::pair<const char *, QString>> beklenen = {
            {"ONLINE_STOK_ISLEM", Static::getLangData("stoklari_online_getir")},
            {"OTOMATIK_DETAY_SONRASI_FOCUS", QStringLiteral("Detay Ekleme Sonrası Otomatik Focus")},
            {"OKUTMA_MIKTARI_GOSTER", QStringLiteral("Fiş işlemleri sayfasında okutma miktarını göster")},
            {"OTO_SYNC", Static::getLangData("oto_sync")},
            {"KAMPANYA_OTO_KALDIR", Static::getLangData("uyg_kampanyalari_oto_kaldir")},
            {"SON_SATIS_FIYATI_GETIR", QStringLiteral("Son Satış Fiyatını Uygula")},
            {"SALE_MODAL", Static::getLangData("satis_onay_penceresi")},
        };
        // In order, each under its label, showing and writing its key.
        const QList<QCheckBox *> kutular = p->findChildren<QCheckBox *>();
        // Checked before the loop, which pairs boxes and expectations by index and would run past
        // the end if a switch were missing.
        QCOMPARE(kutular.size(), qsizetype(beklenen.size()));
        for (size_t i = 0; i < beklenen.size(); ++i) {
            QCheckBox *k = kutular[qsizetype(i)];
            QCOMPARE(k->objectName(), QString::fromLatin1(beklenen[i].first));
            QCOMPARE(k->parentWidget()->findChild<QLabel *>("satirBasligi")->text(), beklenen[i].second);
            // Read before the press, so the test works for a switch that starts on as well as for
            // one that starts off.
            const bool once = Static::ayarlarJson()[beklenen[i].first].get<bool>();
            QCOMPARE(k->isChecked(), once);
            QCOMPARE(Basma::bas(k), QString());
            QCOMPARE(Static::ayarlarJson()[beklenen[i].first], Json(!once));
        }
        // The presses changed the settings in memory only; no row has reached M_SETTINGS.
        QCOMPARE(satirSayisi("M_SETTINGS"), 0);
    }

    // Empty, zero and negative input all end at 100. For "2.5" the first key writes 2, and the
    // texts "2." and "2.5" are no whole numbers, so 2 remains.
    void listeAdedi_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<int>("beklenen");
        QTest::newRow("whole number") << "250" << 250;
        QTest::newRow("emptied") << "" << 100;
        // Typed key by key: each whole number on the way is written, the rest ignored.
        QTest::newRow("letters") << "25a" << 25;
        QTest::newRow("fraction") << "2.5" << 2;
        QTest::newRow("zero") << "0" << 100;
        QTest::newRow("negative") << "-5" << 100;
    }
    void listeAdedi()
    {
        QFETCH(QString, yazilan);
        QFETCH(int, beklenen);
        AyarGenelPage *p = ac();
        QLineEdit *alan = p->findChild<QwInputField *>("LIST_AMOUNT")->lineEdit();
        QCOMPARE(alan->text(), QStringLiteral("100"));
        // Real key events are sent because setText would not emit the line edit's textEdited
        // signal. Removing the old text first keeps the typed digits from being appended to 100.
        alan->selectAll();
        QTest::keyClick(alan, Qt::Key_Backspace);
        QTest::keyClicks(alan, yazilan);
        QCOMPARE(Static::ayarlarJson()["LIST_AMOUNT"], Json(beklenen));
    }

    // Each slider position stands for 20 more than the one before, starting at 20: position 3
    // gives 20 + 3 * 20 = 80 and position 14 gives 300.
    void aralik()
    {
        AyarGenelPage *p = ac();
        auto *k = p->findChild<QSlider *>("SYNC_TIMER");
        QCOMPARE(k->minimum(), 0);
        QCOMPARE(k->maximum(), 14);
        QCOMPARE(k->value(), 0);
        QCOMPARE(p->findChild<QLabel *>("senkZamanDegeri")->text(), QStringLiteral("20.0"));
        k->setValue(3);
        QCOMPARE(Static::ayarlarJson()["SYNC_TIMER"], Json(80.0));
        // JSON equality accepts 80 for 80.0, so the real kind needs a check of its own.
        QVERIFY(Static::ayarlarJson()["SYNC_TIMER"].is_number_float());
        QCOMPARE(p->findChild<QLabel *>("senkZamanDegeri")->text(), QStringLiteral("80.0"));
        k->setValue(14);
        QCOMPARE(Static::ayarlarJson()["SYNC_TIMER"], Json(300.0));
        // A stored value between the steps shows at the nearest one.
        QCOMPARE(AyarGenelPage::kaydiriciKonumu(45), 1);
        // 5 lies below the lowest step and 900 above the highest, so both are held at the ends of
        // the slider. The 45 above is 1.25 steps from 20 and rounds to 1.
        QCOMPARE(AyarGenelPage::kaydiriciKonumu(5), 0);
        QCOMPARE(AyarGenelPage::kaydiriciKonumu(900), 14);
    }

    // The button does no more here than call the function given to the constructor, once per
    // click.
    void sistemAyarlariSatiri()
    {
        AyarGenelPage *p = ac();
        QTest::mouseClick(p->findChild<QToolButton *>("sistemAyarlariYenile"), Qt::LeftButton);
        QCOMPARE(yenilemeler, 1);
    }

    void yedekReddedilir()
    {
        AyarGenelPage *p = ac();
        // The refusal is queued first, since the question is answered without a person as soon as
        // the click raises it.
        a.dialogs->cevapla(false);
        QTest::mouseClick(p->findChild<QToolButton *>("dbYedekle"), Qt::LeftButton);
        const auto soru = a.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(soru.size(), size_t(1));
        QCOMPARE(soru[0].baslik, Static::getLangData("bilgi"));
        QCOMPARE(soru[0].metin, QStringLiteral("DB Sunucunuz üzerine yedeklenecektir. Onaylıyor musunuz?"));
        QCOMPARE(soru[0].butonlar, (QStringList{"evet", "hayir"}));
        // The page goes on after the answer through the event loop. Without this wait the check
        // below would pass simply because nothing had had time to open.
        QTest::qWait(20);
        QVERIFY(!p->kayitYeriPenceresi());
    }

    void yedek()
    {
        // A known number of rows lets the copy be checked by content and not just by its
        // existence.
        for (int i = 0; i < 30; ++i)
            QVERIFY(satirEkle("M_LOG", Json{{"KULLANICI_ID", 7}, {"LOG_TURU", 1}, {"MIKTAR", 2.0}}));
        AyarGenelPage *p = ac();
        a.dialogs->cevapla(true);
        QTest::mouseClick(p->findChild<QToolButton *>("dbYedekle"), Qt::LeftButton);
        // The save dialog opens some time after the click, so it is waited for and not expected at
        // once.
        QTRY_VERIFY(p->kayitYeriPenceresi());
        QFileDialog *d = p->kayitYeriPenceresi();
        QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("Lumar_V5.db"));
        const QString hedef = QDir(a.o.env->root()).filePath(QStringLiteral("yedek.db"));
        d->selectFile(hedef);
        // QFileDialog declares accept as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(d)->accept();
        QTRY_VERIFY(QFileInfo::exists(hedef));
        // The target may exist before the work is over, so the test also waits for the loading
        // window to close. The size is tested first, which keeps the index from reaching into an
        // empty list.
        QTRY_VERIFY(a.dialogs->cagrilar(QStringLiteral("loading")).size() == 1
                    && a.dialogs->cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
        // Counting through a separate connection shows that the copy is a complete database by
        // itself, with all 30 rows.
        QCOMPARE(dosyadakiSatirlar(hedef, "M_LOG"), 30);
        QCOMPARE(QFileInfo(hedef).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFileDevice::Permissions());
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(hedef).constData(), &st), 0);
        // The exact mode is read from the system: 0600 lets the owner read and write and gives
        // nobody else access.
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // No work file is left beside it and no message follows success.
        QCOMPARE(QDir(a.o.env->root()).entryList(QStringList{QStringLiteral(".yedek.db*")}, QDir::Hidden | QDir::Files).size(), 0);
        // The one alert is the question asked at the start; a finished backup adds none.
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
    }

    void yedekYazilamazsa_data()
    {
        QTest::addColumn<QString>("hedef"); // relative to the test root; "<db>" the live file
        QTest::newRow("folder missing") << "yok/yedek.db";
        QTest::newRow("the open database itself") << "<db>";
        QTest::newRow("its write-ahead log") << "<db>-wal";
    }
    // Calls the backup directly, without page or dialog, for targets that can't or mustn't be
    // written. It has to fail with an error text and leave the open database at its old size.
    void yedekYazilamazsa()
    {
        QFETCH(QString, hedef);
        const QString canli = QevVeritabaniYedegi::acikVeritabaniDosyasi();
        // With an empty path the "<db>" rows would point at something other than the live files
        // and prove nothing.
        QVERIFY(!canli.isEmpty());
        const qint64 boyut = QFileInfo(canli).size();
        // mid(4) cuts off the four characters of "<db>", so "<db>-wal" becomes the live path
        // followed by "-wal".
        const QString yol = hedef.startsWith(QLatin1String("<db>")) ? canli + hedef.mid(4)
                                                                   : QDir(a.o.env->root()).filePath(hedef);
        const DbStatus s = calistir(QevVeritabaniYedegi::yedekle(yol));
        QVERIFY(!s);
        QVERIFY(!s.error().isEmpty());
        // The size was taken before the attempt, so a target that was truncated or overwritten
        // with other content of a different length shows up here.
        QCOMPARE(QFileInfo(canli).size(), boyut);
    }

    // The failure reaches the user in an alert.
    void yedekHatasiGosterilir()
    {
        AyarGenelPage *p = ac();
        a.dialogs->cevapla(true);
        QTest::mouseClick(p->findChild<QToolButton *>("dbYedekle"), Qt::LeftButton);
        QTRY_VERIFY(p->kayitYeriPenceresi());
        // The dialog's own question about replacing a file is not what is tested here.
        p->kayitYeriPenceresi()->setOption(QFileDialog::DontConfirmOverwrite);
        // Choosing the live database makes the backup fail for certain, without depending on disk
        // space or folder permissions.
        p->kayitYeriPenceresi()->selectFile(QevVeritabaniYedegi::acikVeritabaniDosyasi());
        static_cast<QDialog *>(p->kayitYeriPenceresi())->accept();
        // The first alert is the question and the second the failure, so index 1 below is valid
        // only once two have been counted.
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(2));
        const auto uyari = a.dialogs->cagrilar(QStringLiteral("alert"))[1];
        QCOMPARE(uyari.baslik, Static::getLangData("uyari"));
        // Only the beginning is compared, which leaves room for a detail after the translated
        // sentence.
        QVERIFY(uyari.metin.startsWith(Static::getLangData("db_yedek_yazilamadi")));
        QCOMPARE(uyari.butonlar, QStringList{"tamam"});
    }
};

QEV_TEST_CLASS(AyarGenelPageTest)
#include "ayargenelpagetest.moc"
