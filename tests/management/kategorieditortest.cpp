// The category editor: a new record and what its save sends, a stored one read with its
// parent and property set, the failed reads (the stored parent and set are kept), the
// parent choice (itself and the categories below it refused), the delete answers and the
// picture upload.
#include "../screens/screensfixture.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "pages/yonetim/kategori/kategoriekleguncellepage.h"
#include "platform/filepicker.h"
#include "platform/platform.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwresim.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfatablosu.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ekran;

namespace {

const QString kEdGetir = QStringLiteral("/api/Malzeme/KategoriGetirID");
const QString kEdSetGetir = QStringLiteral("/api/Malzeme/OzellikSetiGetirID");
const QString kEdKaydet = QStringLiteral("/api/Malzeme/KategoriEkleGuncelle");
const QString kEdSil = QStringLiteral("/api/Malzeme/KategoriSil");
const QString kEdListe = QStringLiteral("/api/Malzeme/KategoriListesi");

// Held as UTF-8 bytes, so it goes through QString::fromUtf8 before a comparison; the failed reads
// and the unusable delete answer both expect it.
const char *const kEdHata = "İşlem sırasında bir hata oluştu!";

// Stands in for the platform's picker. Only pickPicture counts its calls and gives a path;
// pickFile answers as if nothing was chosen.
struct SahteResimSecici final : FilePicker
{
    // Empty means the user chose nothing. It stays set, so later calls get the same path until a
    // test changes it.
    std::optional<QString> yol;
    int soruldu = 0;
    QCoro::Task<std::optional<QString>> pickFile(QWidget *) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickPicture(QWidget *) override
    {
        ++soruldu;
        co_return yol;
    }
};

// The stored category 7 "Siyah çay" under 3 "Çay", with the property set 12.
Json kayit7()
{
    // URUNLER is not a key of yeniKayit(), so finding it in a sent record shows that the editor
    // carries the whole stored record back, not just the fields it edits.
    return Json{{"ID", 7},          {"PARENT_ID", 3},    {"ADI", "Siyah çay"},    {"KISA_ACIKLAMA", "k"}, {"ACIKLAMA", "a"},
                {"CHARSET_REF", 12}, {"YETKI_KODU", "Y"}, {"CARI_KOD", "C"},      {"CARI_SPECODE", "S"},  {"CARI_YETKI_KODU", "CY"},
                {"URUNLER", "[1]"}};
}

} // namespace

// A test usually scripts the server with okumalar(), opens the editor with ac(), acts on it, then
// calls kaydet() and compares gonderilen(). QtTest runs all test functions on one object, so what
// init() does not reset carries over to the next test.
class KategoriEditorTest : public QObject
{
    Q_OBJECT
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    // Becomes null when the page is destroyed, which lets ac() notice an editor that closed
    // itself.
    QPointer<KategoriEkleGuncellePage> editor;
    // The running push; it is finished once the page has closed, and that is what kapandi() reads.
    std::optional<QCoro::Task<Json>> gorev;
    // The table of page builders as it was before init() replaced two of them; cleanup() puts it
    // back.
    std::map<QString, QwSayfaTablosu::SayfaKurucu> onceki;
    // What the category picker was last built with; null while it has not been opened in this
    // test.
    Json seciciArgumanlari;
    std::shared_ptr<SahteResimSecici> secici;

    // The editor pushed on a shown navigator; `hazir` once its record is read.
    void ac(const Json &kategori, const Json &ust = Json())
    {
        auto *kok = new QWidget;
        o.goster(kok);
        editor = new KategoriEkleGuncellePage(kategori, ust);
        // The push ends only when the page closes, so its task is stored instead of awaited;
        // waiting for it here would block while the editor is open.
        gorev.emplace(Ortak::navPush(kok, editor));
        // A gone editor also ends the wait: when the record cannot be read the page closes and
        // never has to report `hazir`.
        QVERIFY(QTest::qWaitFor([&] { return !editor || editor->hazir(); }, 5000));
    }
    bool kapandi() const { return gorev && gorev->isReady(); }
    Json gonderilen() const
    {
        // Reads the latest save, so at least one must have been sent. The record travels as JSON
        // text in a form field and is parsed, so null, 0 and "0" stay distinct in comparisons.
        return Json::parse(toStd(o.sv->requestsTo(kEdKaydet).back().field(QStringLiteral("kategoriJson"))));
    }
    void kaydet()
    {
        // Some tests save several times, so the check is on the growth by one, not on a total. It
        // says nothing of the server's answer; a refused save passes here too.
        const qsizetype once = o.sv->requestsTo(kEdKaydet).size();
        QCoro::waitFor(editor->kategoriEkleGuncelleMethod());
        QCOMPARE(o.sv->requestsTo(kEdKaydet).size(), once + 1);
    }
    QString satirMetni(const char *satir) const
    {
        // A row that was rebuilt may leave its old widgets waiting for deletion, and findChild
        // could return one of those with the old text. Delivering the pending deletions first
        // leaves the current row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *s = editor->findChild<QwDokunmaAlani *>(QString::fromLatin1(satir));
        auto *d = s ? s->findChild<QLabel *>(QStringLiteral("deger")) : nullptr;
        // "?" marks a missing row or label, so it cannot be mistaken for a row whose text is
        // empty.
        return d ? d->text() : QStringLiteral("?");
    }
    QString sonUyari() const
    {
        // Questions count as alerts too, so after a delete that was only confirmed this is the
        // confirmation text. Empty when nothing was shown.
        const auto l = dialogs->cagrilar(QStringLiteral("alert"));
        return l.empty() ? QString() : l.back().metin;
    }
    // The stored category's three reads, each of which may fail.
    void okumalar(bool kayitBozuk, bool ustBozuk, bool setBozuk)
    {
        // The category and its parent are read from the same address, so the reply depends on the
        // id: 7 gets the stored record, any other id the parent. The flags are captured by value
        // because the handler outlives this call.
        o.sv->setHandler(kEdGetir, [=](const RestRequest &r) {
            if (r.field(QStringLiteral("id")) == QLatin1String("7"))
                return kayitBozuk ? zarf(99, Json()) : zarf(1, kayit7());
            return ustBozuk ? zarf(99, Json()) : zarf(1, Json{{"ID", 3}, {"PARENT_ID", nullptr}, {"ADI", "Çay"}});
        });
        o.sv->setDefault(kEdSetGetir, setBozuk ? zarf(99, Json()) : zarf(1, Json{{"LOGICALREF", 12}, {"NAME", "Ambalaj"}}));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        dialogs = std::make_unique<QevTestDialogService>();
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 1}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        o.sv->setDefault(kEdKaydet, zarf(1));
        // The pickers are answered by the dialog script; their pages need not load.
        onceki = QwSayfaTablosu::kurucular();
        // Cleared because the value of an earlier test would otherwise still be here.
        seciciArgumanlari = Json();
        // The arguments are recorded so that a test can check the mode the picker was opened in.
        // The builder captures this object, one more reason for cleanup() to restore the table.
        QwSayfaTablosu::kurucular()[QStringLiteral("KategorilerPage")] = [this](const Json &a) -> QWidget * {
            seciciArgumanlari = a;
            return new QWidget;
        };
        QwSayfaTablosu::kurucular()[QStringLiteral("OzellikSetleriPage")] = [](const Json &) -> QWidget * { return new QWidget; };
        secici = std::make_shared<SahteResimSecici>();
        // The test keeps its own share of the picker, so it can set `yol` and read `soruldu` after
        // the install.
        Platform::install<FilePicker>(secici);
    }
    void cleanup()
    {
        // The picker and the page table outlast a single test, so both are put back. The dialog
        // service goes last and is still there while the fixture shuts down.
        Platform::install<FilePicker>(FilePicker::desktopDefault());
        QwSayfaTablosu::kurucular() = onceki;
        gorev.reset();
        o.kapat();
        dialogs.reset();
    }

    void aNewCategory()
    {
        QStringList anahtarlar;
        const Json yeni = KategoriEkleGuncellePage::yeniKayit();
        for (const auto &[a, d] : yeni.items())
            anahtarlar << QString::fromStdString(a);
        // The comparison covers the order of the keys as well as their names.
        QCOMPARE(anahtarlar, QStringList({"ID", "PARENT_ID", "ADI", "KISA_ACIKLAMA", "ACIKLAMA", "CHARSET_REF", "YETKI_KODU",
                                          "CARI_KOD", "CARI_SPECODE", "CARI_YETKI_KODU"}));
        ac(Json(), Json{{"ID", 4}, {"ADI", "Çay"}});
        // Without an ID there is nothing to read; the parent's name comes from the second
        // argument.
        QVERIFY(o.sv->requestsTo(kEdGetir).isEmpty());
        QCOMPARE(editor->baslik(), QStringLiteral("Yeni kayıt"));
        // Deleting and the picture belong to a stored category, so a new one offers neither.
        QVERIFY(!editor->silButonu());
        QVERIFY(!editor->findChild<QwDokunmaAlani *>(QStringLiteral("resim")));
        QCOMPARE(satirMetni("ustSatiri"), QStringLiteral("Çay"));
        QCOMPARE(satirMetni("ozellikSetiSatiri"), QStringLiteral("Özellik seti seçilmemiş"));
        auto *ad = editor->findChild<QwInputFieldV2 *>(QStringLiteral("ADI"));
        QVERIFY(ad);
        QVERIFY(ad->lineEdit());
        QTest::keyClicks(ad->lineEdit(), QStringLiteral("Yesil"));
        // Typing reaches the record at once, before any save.
        QCOMPARE(editor->kayit()["ADI"], Json("Yesil"));

        // Refused: the Part's alert, the editor open and its record as it was.
        o.sv->setDefault(kEdKaydet, zarf(2, Json(), "sunucunun metni"));
        kaydet();
        // The editor shows its own fixed text, not the "sunucunun metni" the server sent.
        QCOMPARE(sonUyari(), QStringLiteral("İşlem sırsaında hata oluştu."));
        QVERIFY(!kapandi());
        // The offered parent 4 is put only into what is sent; the editor's record keeps its null
        // PARENT_ID, also after the refused save.
        QCOMPARE(editor->kayit()["PARENT_ID"], Json());
        // A property set without LOGICALREF is 0; the parent's ID goes as PARENT_ID.
        dialogs->cevapla(Json{{"ozellikSeti", {{"NAME", "Adsız"}}}});
        // This call uses up the one queued answer, so the next call finds none and counts as
        // dismissed.
        QCoro::waitFor(editor->ozellikSetiSecModal());
        QCOMPARE(satirMetni("ozellikSetiSatiri"), QStringLiteral("Adsız"));
        // A dismissed picker changes nothing.
        QCoro::waitFor(editor->ozellikSetiSecModal());
        QCOMPARE(satirMetni("ozellikSetiSatiri"), QStringLiteral("Adsız"));
        o.sv->setDefault(kEdKaydet, zarf(1));
        kaydet();
        // Built from an empty record with two changes, so it also proves that the chosen set
        // "Adsız" left CHARSET_REF at its starting value.
        Json beklenen = KategoriEkleGuncellePage::yeniKayit();
        beklenen["PARENT_ID"] = 4;
        beklenen["ADI"] = "Yesil";
        QCOMPARE(gonderilen(), beklenen);
        // The page may need further turns of the event loop to close after the save has finished,
        // hence the retry.
        QTRY_VERIFY(kapandi());
    }

    void aTopLevelCategoryIsSentWithoutParentOrSet()
    {
        ac(Json(), Json());
        QCOMPARE(satirMetni("ustSatiri"), QStringLiteral("Bağlı kategori seçilmemiş"));
        kaydet();
        QCOMPARE(gonderilen(), KategoriEkleGuncellePage::yeniKayit());
    }

    // A stored category: its record, then its parent and its set; saved back whole with the
    // chosen parent cleared (top level) and the set as read.
    void aStoredCategory()
    {
        // No read fails here; the failing ones have their own test.
        okumalar(false, false, false);
        {
            // The fallback has to be a real, decodable image, or the picture widget could not
            // finish loading it.
            QImage yok(10, 10, QImage::Format_RGB32);
            yok.fill(Qt::gray);
            QByteArray png;
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            QVERIFY(yok.save(&b, "PNG"));
            o.sv->setDefault(QStringLiteral("/assets/img/stok-yok.png"), RestReply(200, png));
            o.sv->setDefault(QStringLiteral("/assets/images/kategori/7/v.jpg"), RestReply(404));
        }
        ac(Json{{"ID", 7}, {"ADI", "Siyah"}});
        // The title stays the name passed in, "Siyah", although the record read from the server
        // says "Siyah çay".
        QCOMPARE(editor->baslik(), QStringLiteral("Siyah"));
        QStringList idler;
        for (const auto &r : o.sv->requestsTo(kEdGetir))
            idler << r.field(QStringLiteral("id"));
        // The order is fixed by the data: the parent's id 3 is known only once record 7 has been
        // read. The list also rules out a repeated read.
        QCOMPARE(idler, QStringList({"7", "3"}));
        // 12 is the CHARSET_REF of the stored record.
        QCOMPARE(o.sv->requestsTo(kEdSetGetir).back().field(QStringLiteral("id")), QStringLiteral("12"));
        QCOMPARE(satirMetni("ustSatiri"), QStringLiteral("Çay"));
        QCOMPARE(satirMetni("ozellikSetiSatiri"), QStringLiteral("Ambalaj"));
        QCOMPARE(editor->findChild<QwInputFieldV2 *>(QStringLiteral("CARI_YETKI_KODU"))->text(), QStringLiteral("CY"));
        QVERIFY(editor->silButonu());
        QVERIFY(editor->findChild<QwDokunmaAlani *>(QStringLiteral("resim")));
        // The category has no picture on the server: the server's own fallback stands in.
        {
            auto *resim = editor->findChild<QwDokunmaAlani *>(QStringLiteral("resim"))->findChild<QwResim *>();
            QVERIFY(resim);
            QTRY_VERIFY(resim->hazir());
            QVERIFY(resim->adres() && resim->adres()->endsWith(QStringLiteral("/assets/img/stok-yok.png")));
            QVERIFY(!resim->yedekGosteriliyor());
            QVERIFY(!o.sv->requestsTo(QStringLiteral("/assets/img/stok-yok.png")).isEmpty());
        }
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).empty());
        editor->ustKategoriTemizle();
        QTRY_COMPARE(satirMetni("ustSatiri"), QStringLiteral("Bağlı kategori seçilmemiş"));
        kaydet();
        // Only PARENT_ID differs from the stored record; CHARSET_REF stays 12 and URUNLER goes
        // back untouched.
        Json beklenen = kayit7();
        beklenen["PARENT_ID"] = nullptr;
        QCOMPARE(gonderilen(), beklenen);

        // The picture: nothing chosen uploads nothing; a chosen file goes up as kind 3 of 7.
        const QString yukle = QStringLiteral("/api/DigerIslemler/ResimKaydet");
        // `yol` is still empty, so the picker is asked once and the upload ends there.
        QCoro::waitFor(editor->resimSec());
        QCOMPARE(secici->soruldu, 1);
        QVERIFY(o.sv->requestsTo(yukle).isEmpty());
        // Deletes its folder when it goes out of scope, so it has to live until the upload has
        // read the file.
        QTemporaryDir dizin;
        QImage resim(8, 8, QImage::Format_RGB32);
        resim.fill(Qt::red);
        QVERIFY(resim.save(dizin.filePath("k.png")));
        secici->yol = dizin.filePath("k.png");
        QCoro::waitFor(editor->resimSec());
        const auto y = o.sv->requestsTo(yukle);
        QCOMPARE(y.size(), qsizetype(1));
        QCOMPARE(y[0].field(QStringLiteral("image_type")), QStringLiteral("3"));
        QCOMPARE(y[0].field(QStringLiteral("source_ref")), QStringLiteral("7"));
    }

    void failedReads_data()
    {
        QTest::addColumn<bool>("kayitBozuk");
        QTest::addColumn<bool>("ustBozuk");
        QTest::addColumn<bool>("setBozuk");
        QTest::addColumn<QString>("ustSatiri");
        QTest::addColumn<QString>("setSatiri");
        // The two row texts stay empty because the test returns before it compares them.
        QTest::newRow("record: closes") << true << false << false << QString() << QString();
        QTest::newRow("parent: stored one kept") << false << true << false << "Bağlı kategori seçilmemiş" << "Ambalaj";
        QTest::newRow("set: stored one kept") << false << false << true << "Çay" << "Özellik seti seçilmemiş";
    }
    void failedReads()
    {
        QFETCH(bool, kayitBozuk);
        QFETCH(bool, ustBozuk);
        QFETCH(bool, setBozuk);
        QFETCH(QString, ustSatiri);
        QFETCH(QString, setSatiri);
        okumalar(kayitBozuk, ustBozuk, setBozuk);
        ac(Json{{"ID", 7}, {"ADI", "Siyah"}});
        // Retried because the alert may come only after ac() has returned.
        QTRY_COMPARE(sonUyari(), QString::fromUtf8(kEdHata));
        if (kayitBozuk) {
            QTRY_VERIFY(kapandi());
            // The set's id comes from the record, so without the record the set is never asked
            // for.
            QVERIFY(o.sv->requestsTo(kEdSetGetir).isEmpty());
            return;
        }
        QVERIFY(!kapandi());
        QCOMPARE(satirMetni("ustSatiri"), ustSatiri);
        QCOMPARE(satirMetni("ozellikSetiSatiri"), setSatiri);
        // What could not be read goes back as it was stored, not cleared.
        kaydet();
        // With the parent unread, the row says that none is chosen, yet PARENT_ID 3 is sent; with
        // the set unread, CHARSET_REF 12 is. The row text alone does not tell what will be saved.
        QCOMPARE(gonderilen(), kayit7());
        // Cleared by the user, it is cleared.
        editor->ustKategoriTemizle();
        editor->ozellikSetiTemizle();
        kaydet();
        // The two have different empty values: no parent is null, no set is 0.
        QCOMPARE(gonderilen()["PARENT_ID"], Json());
        QCOMPARE(gonderilen()["CHARSET_REF"], Json(0));
    }

    // The parent picked from the tree (mode 2): the category itself and one below it are
    // refused, any other taken; a new category takes any row without asking the list.
    void theParentChoice()
    {
        okumalar(false, false, false);
        // 9 lies below 7 through 8; 2 stands apart; 5 and 6 form a cycle.
        o.sv->setDefault(kEdListe, zarf(1, Json::array({Json{{"ID", 2}, {"PARENT_ID", nullptr}}, Json{{"ID", 7}, {"PARENT_ID", 3}},
                                                      Json{{"ID", 8}, {"PARENT_ID", 7}}, Json{{"ID", 9}, {"PARENT_ID", "8"}},
                                                      Json{{"ID", 5}, {"PARENT_ID", 6}}, Json{{"ID", 6}, {"PARENT_ID", 5}}})));
        ac(Json{{"ID", 7}, {"ADI", "Siyah"}});
        struct Adim
        {
            Json cevap;
            QString uyari; // empty: taken or dismissed without a word
            // The steps share one editor, so a refused or dismissed choice must leave the text of
            // the step before it.
            QString satir;
        };
        // For 9 the way up is 9, "8", 8, 7, so it is refused; its parent id is text, so ids must
        // match across text and number. For 5 it is 5, 6, 5 and never meets 7: the climb has to
        // stop at the cycle, and the row is taken.
        const std::vector<Adim> adimlar = {
            {Json{{"ID", 7}, {"ADI", "Siyah"}}, QString::fromUtf8("Bağlı kategori seçilen kategori ile aynı olamaz"), "Çay"},
            {Json{{"ID", 9}, {"ADI", "Alt alt"}}, QString::fromUtf8("Bağlı kategori, düzenlenen kategorinin alt kategorilerinden biri olamaz"), "Çay"},
            {Json(), QString(), "Çay"},
            {Json{{"ID", 5}, {"ADI", "Döngü"}}, QString(), "Döngü"},
            {Json{{"ID", 2}, {"ADI", "Başka"}}, QString(), "Başka"},
        };
        for (const Adim &a : adimlar) {
            // Forgets the calls of the previous step; otherwise an old warning would be read as
            // this step's and the page count would grow.
            dialogs->temizle();
            dialogs->cevapla(a.cevap);
            QCoro::waitFor(editor->ustKategoriSec());
            const auto sayfa = dialogs->cagrilar(QStringLiteral("page"));
            // A refusal does not open the picker again: one page for each step.
            QCOMPARE(sayfa.size(), size_t(1));
            QCOMPARE(sonUyari(), a.uyari);
            QCOMPARE(satirMetni("ustSatiri"), a.satir);
        }
        QCOMPARE(seciciArgumanlari, Json({{"deger", 2}}));
        kaydet();
        // The last accepted choice wins: 5 was taken first, then replaced by 2.
        QCOMPARE(gonderilen()["PARENT_ID"], Json(2));
        // A new category: any row, no list asked.
        const qsizetype listeler = o.sv->requestsTo(kEdListe).size();
        // Never pushed on a navigator, so the unique_ptr owns it.
        auto yeni = std::make_unique<KategoriEkleGuncellePage>();
        // The same row 9 was refused for category 7; a category without an ID has nothing below
        // it.
        dialogs->cevapla(Json{{"ID", 9}, {"ADI", "Alt alt"}});
        QCoro::waitFor(yeni->ustKategoriSec());
        QCOMPARE(QevAlan::duzMetin(yeni->ust(), "ADI"), QStringLiteral("Alt alt"));
        QCOMPARE(o.sv->requestsTo(kEdListe).size(), listeler);
        // An empty list gives no chain to follow, so the answer is no.
        QCOMPARE(KategoriEkleGuncellePage::altinda({}, 9, 7), false);
    }

    void deleteAnswers_data()
    {
        // `veri` holds the server's answer as JSON text, so a row can also carry null. Its sign
        // picks the outcome: 0 is deleted, -3 means 3 sub-categories, 5 means 5 products.
        QTest::addColumn<bool>("evet");
        QTest::addColumn<QByteArray>("veri");
        QTest::addColumn<bool>("kapanir");
        QTest::addColumn<QString>("uyari");
        QTest::newRow("no") << false << QByteArray("0") << false << QString();
        QTest::newRow("deleted") << true << QByteArray("0") << true << QString();
        QTest::newRow("sub-categories") << true << QByteArray("-3") << false
                                        << "Kategoriye ait 3 alt kategori bulunmaktadır. Lütfen önce ürün veya kategori bağlantılarını kaldırınız.";
        QTest::newRow("products") << true << QByteArray("5") << false
                                  << "Kategoriye ait 5 ürün bulunmaktadır. Lütfen önce ürün veya kategori bağlantılarını kaldırınız.";
        QTest::newRow("no whole number") << true << QByteArray("null") << false << QString::fromUtf8(kEdHata);
    }
    void deleteAnswers()
    {
        QFETCH(bool, evet);
        QFETCH(QByteArray, veri);
        QFETCH(bool, kapanir);
        QFETCH(QString, uyari);
        okumalar(false, false, false);
        o.sv->setDefault(kEdSil, zarf(1, Json::parse(veri.toStdString())));
        ac(Json{{"ID", 7}, {"ADI", "Siyah"}});
        // Queued before the call, because kategoriSil() asks its question first and goes on only
        // after a yes.
        dialogs->cevapla(evet);
        QCoro::waitFor(editor->kategoriSil());
        // The reads raised no alert, so the first one is the question.
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).front().metin,
                 QString::fromUtf8("Kayıt silinecektir. Devam etmek istiyor musunuz?"));
        QCOMPARE(o.sv->requestsTo(kEdSil).size(), qsizetype(evet ? 1 : 0));
        if (evet)
            QCOMPARE(o.sv->requestsTo(kEdSil).back().field(QStringLiteral("id")), QStringLiteral("7"));
        // The question is one alert, a reported outcome the second; a successful delete closes
        // without a word.
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(uyari.isEmpty() ? 1 : 2));
        if (!uyari.isEmpty())
            QCOMPARE(sonUyari(), uyari);
        // Closing may take more turns of the event loop and is retried; staying open is checked
        // once, after kategoriSil() has finished.
        if (kapanir)
            QTRY_VERIFY(kapandi());
        else
            QVERIFY(!kapandi());
    }
};

QEV_TEST_CLASS(KategoriEditorTest)
#include "kategorieditortest.moc"
