// The administrators' system tab inside the settings screen, against the REST double and a
// real database: the download on every showing and what a failed one does, the layout, the
// rows of the general section, the default customer, and the save that uploads the edits.
#include "ayarlarfixture.h"
#include "basma.h"
#include "classes/qevhttp.h"
#include "ekrangoruntusu.h"
#include "pages/ayarlar/aramaparametreleriwidget.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarlistesi.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/firmabilgileripage.h"
#include "models/m_clcard.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ayar;

namespace {

// The server's settings: a few edited keys over the defaults, the tolerance row shown.
Json sunucuAyarlari()
{
    // Several tests lean on these numbers. Card 506 is the one onTanimliCari stores or leaves out,
    // currency 20 is marked inactive in secimler, the tolerance 4 has to outlive its hidden row,
    // and depots 7 and 8 have to outlive an edit of a sibling key. A key that is absent here shows
    // its default.
    return Json{{"CARI_KOD_ONEK", "SRV-"},
                {"CEK_SENET_VADE_KONTROLU", true},
                {"CEK_SENET_TOLERANS_GUN_SAYISI", 4},
                {"PESIN_SATIS_CARISI", 506},
                {"URETIM_AYAR", Json{{"HAMMADDE_DEPOSU", 7}, {"URETIMDEN_GIRIS_DEPOSU", 8}, {"FIYAT_ATAMASI", 0},
                                     {"FIYAT_HESAPLAMA_TURU", 0}}},
                {"ISLEM_DOVIZ_TURU", 20}};
}

// Reads the row's title from whichever control it holds, trying the kinds in turn. A row with none
// of them must carry a label named satirBasligi, because the last lookup is dereferenced without a
// check.
QString satirEtiketi(QWidget *satir)
{
    if (auto *s = satir->findChild<QwSelectBox *>())
        return s->titleLabel()->text();
    if (auto *m = satir->findChild<QwMultipleSelectBox *>())
        return m->titleLabel()->text();
    // An input field can leave its label empty and name itself through the placeholder, so the
    // placeholder stands in when the label has no text.
    if (auto *g = satir->findChild<QwInputField *>())
        return g->labelTextLabel()->text().isEmpty() ? g->lineEdit()->placeholderText() : g->labelTextLabel()->text();
    return satir->findChild<QLabel *>("satirBasligi")->text();
}

// Names the kind of a row by the control found inside it, for comparison with the third column of
// genelBolum. The check box is looked for first, so a row holding one counts as a switch whatever
// else it contains.
QString satirTuru(QWidget *satir)
{
    if (satir->findChild<QCheckBox *>())
        return QStringLiteral("anahtar");
    if (satir->findChild<QwSelectBox *>())
        return QStringLiteral("secim");
    if (satir->findChild<QwMultipleSelectBox *>())
        return QStringLiteral("coklu");
    // Number and text rows use the same field class and differ here just by keyboard. That is why
    // the price limit, although an amount, is expected as "metin" in genelBolum.
    if (auto *g = satir->findChild<QwInputField *>())
        return g->klavyeTuru() == QwKlavyeTuru::OndalikSayi ? QStringLiteral("sayi") : QStringLiteral("metin");
    // What is left are the rows that open something else when clicked: the default customer's and
    // the one for the search fields.
    return QStringLiteral("acici");
}

} // namespace

// Each test gets its own environment, opened in init and closed in cleanup. A test first sets the
// server's reply with sunucu(), then opens the screen with sistemSekmesi(), because showing the
// tab already starts the download. Stored cards and static values that the first display depends
// on also have to be in place before that.
class AyarSistemPageTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;
    // Set by sistemSekmesi for the tests that need the outer screen's tab bar or save button.
    // Cleanup nulls it before closing the environment, so no pointer to a destroyed screen is
    // carried into the next test.
    AyarlarPage *ayarlar = nullptr;

    // The settings screen pushed over a first page, on its system tab.
    AyarSistemPage *sistemSekmesi(bool bekle = true)
    {
        // The settings screen needs a page beneath it: a failed download closes the screen, which
        // acilisBasarisiz sees as the route count going from 2 to 1.
        a.o.goster(new QWidget);
        ayarlar = new AyarlarPage;
        [[maybe_unused]] auto g = a.o.nav->push(ayarlar);
        // The Basma helpers return an empty string when the press worked and the reason when it
        // did not. The reason is logged here because the caller sees nothing but a null pointer.
        if (const QString neden = Basma::sekme(ayarlar->sekmeCubugu(), 2); !neden.isEmpty()) {
            qWarning("%s", qPrintable(neden));
            return nullptr;
        }
        // The cast yields null when the tab holds another kind of page. With bekle set, a download
        // still running when qWaitFor gives up after its default five seconds also ends in null,
        // so callers must check the result before using it.
        auto *s = qobject_cast<AyarSistemPage *>(ayarlar->sekmeIcerigi());
        if (s && bekle && !QTest::qWaitFor([s] { return !s->yukleniyor(); }))
            return nullptr;
        return s;
    }
    void sunucu(const Json &ayarlar = sunucuAyarlari())
    {
        // The settings travel as a string: the map is dumped and that text becomes the data of the
        // envelope, so the client has to parse twice. The broken-data rows of acilisBasarisiz_data
        // make use of that inner text.
        a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", zarf(1, Json(ayarlar.dump())));
    }
    // Lists the rows in layout order, the header first. Layout items without a widget, such as
    // spacers, are skipped, and so are the divider lines, which keeps the positions comparable
    // with a plain table of expected rows.
    static QList<QWidget *> satirlar(AyarSistemPage *s)
    {
        QList<QWidget *> l;
        QLayout *d = s->liste()->widget()->layout();
        for (int i = 0; i < d->count(); ++i)
            if (QWidget *w = d->itemAt(i)->widget()) {
                // Dividers are lines; the rows that open something are frames too.
                auto *f = qobject_cast<QFrame *>(w);
                if (!f || f->frameShape() != QFrame::HLine)
                    l << w;
            }
        return l;
    }
    static QWidget *satir(AyarSistemPage *s, const QString &ad)
    {
        // The search stops at the direct children, so a control deeper inside a row cannot be
        // taken for the row itself. Null means that the list has no such row at the moment, which
        // is how the tests notice that one has gone.
        return s->liste()->widget()->findChild<QWidget *>(ad, Qt::FindDirectChildrenOnly);
    }
    // Opens the box by a click, collects the texts of its entries and leaves the sheet with
    // Escape, so no entry is pressed. If the sheet does not appear, the marker text is returned
    // and shows up in the failed comparison.
    static QStringList acilanSecenekler(QwSelectBox *kutu)
    {
        QTest::mouseClick(kutu, Qt::LeftButton);
        if (!QTest::qWaitFor([kutu] { return kutu->sheet() != nullptr; }))
            return {QStringLiteral("<açılmadı>")};
        QStringList l;
        for (QRadioButton *r : kutu->sheet()->lines())
            l << r->text();
        QTest::keyClick(kutu->sheet(), Qt::Key_Escape);
        return l;
    }
    static bool cariEkle(qint64 ref, const char *ad)
    {
        // The code is built from the reference, so card 506 gets the code "K506".
        return satirEkle("M_CLCARD", Json{{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"DEFINITION_", ad}});
    }
    // Counts the downloads since the environment was opened. The cast to int lets QCOMPARE take a
    // plain literal, as both of its sides must have the same type.
    int getirSayisi() const { return int(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarGetir")).size()); }

private Q_SLOTS:
    void init() { QVERIFY(a.ac(1)); }
    void cleanup()
    {
        ayarlar = nullptr;
        a.kapat();
    }

    // Opening downloads the settings behind a progress; the list then shows the server's
    // values. Every showing makes the tab anew and downloads again.
    void acilis()
    {
        sunucu();
        // Not waiting here leaves the reply undelivered, so the loading state can still be checked
        // in the next lines.
        AyarSistemPage *s = sistemSekmesi(false);
        QVERIFY(s);
        QVERIFY(s->yukleniyor());
        // Page 0 of the stack is the progress and page 1 the list. The wait is shown inside the
        // tab, hence no "loading" call on the dialogs double further down.
        QCOMPARE(s->findChild<QStackedLayout *>()->currentIndex(), 0);
        QTRY_VERIFY(!s->yukleniyor());
        QCOMPARE(s->findChild<QStackedLayout *>()->currentIndex(), 1);
        // The download also reaches the database, where the settings are kept as a single row.
        QCOMPARE(satirSayisi("M_SETTINGS_SISTEM"), 1);
        QCOMPARE(s->findChild<QwInputField *>("CARI_KOD_ONEK")->text(), QStringLiteral("SRV-"));
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("loading")).empty());
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("snackBar")).empty());

        // Going to another tab and back must give a new page object. From here on the old pointer
        // serves as an address to compare with and is not dereferenced.
        QCOMPARE(Basma::sekme(ayarlar->sekmeCubugu(), 0), QString());
        QCOMPARE(Basma::sekme(ayarlar->sekmeCubugu(), 2), QString());
        auto *yeni = qobject_cast<AyarSistemPage *>(ayarlar->sekmeIcerigi());
        QVERIFY(yeni && yeni != s);
        QTRY_VERIFY(!yeni->yukleniyor());
        QCOMPARE(getirSayisi(), 2);
    }

    // A download that fails in any way: the warning, the settings screen closed, the stored
    // row and the map as they were.
    void acilisBasarisiz_data()
    {
        QTest::addColumn<RestReply>("yanit");
        // The rows fail at different depths: the envelope's code, the connection, the envelope's
        // text, then the inner string, once as valid JSON of the wrong type and once cut off in
        // the middle.
        QTest::newRow("refused") << zarf(99, Json(), "hata");
        QTest::newRow("connection dropped") << RestReply::dropped();
        QTest::newRow("unreadable reply") << RestReply::text(QStringLiteral("<html>bakım</html>"));
        QTest::newRow("data is no settings map") << zarf(1, Json("[1,2]"));
        QTest::newRow("data is broken JSON") << zarf(1, Json("{\"CARI_KOD_ONEK\":"));
        // The reply itself is good but comes after 3000 ms, while the test allows 300 ms, so it is
        // the timeout that fails the download.
        QTest::newRow("timed out") << zarf(1, Json(sunucuAyarlari().dump())).after(std::chrono::milliseconds(3000));
    }
    void acilisBasarisiz()
    {
        QFETCH(RestReply, yanit);
        const int oncekiSure = QevHttp::aktarimZamanAsimi();
        QevHttp::setAktarimZamanAsimi(300);
        // The timeout is a process-wide setting. A failing QVERIFY returns from the test early,
        // and the scope guard puts the old value back on that path too.
        auto geriAl = qScopeGuard([oncekiSure] { QevHttp::setAktarimZamanAsimi(oncekiSure); });
        a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", yanit);
        // The stored row says ESKI and the map in memory says BELLEKTE. With two different values
        // the test would notice both a reply written over either one and a map reloaded from the
        // database.
        QVERIFY(satirEkle("M_SETTINGS_SISTEM", Json{{"JSON_VALUE", "{\"CARI_KOD_ONEK\":\"ESKI\"}"}}));
        Static::ayarlarJsonSistem()["CARI_KOD_ONEK"] = "BELLEKTE";
        const Json onceki = Static::ayarlarJsonSistem();
        AyarSistemPage *s = sistemSekmesi(false);
        QVERIFY(s);
        QCOMPARE(a.o.nav->routeCount(), 2);
        // The screen is open at first with two routes; the failure then takes it off the stack and
        // leaves the first page.
        QTRY_COMPARE(a.o.nav->routeCount(), 1);
        QCOMPARE(snackler(*a.dialogs), QStringList{snack("uyari", "islem_hata", 2000)});
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("loading")).empty());
        QCOMPARE(Static::ayarlarJsonSistem(), onceki);
        auto r = QevSqlite::query("SELECT JSON_VALUE FROM M_SETTINGS_SISTEM");
        QVERIFY(r && r->size() == 1);
        QCOMPARE((*r)[0]["JSON_VALUE"], Json("{\"CARI_KOD_ONEK\":\"ESKI\"}"));
    }

    void yerlesim_data()
    {
        QTest::addColumn<bool>("webMagaza");
        QTest::newRow("web store not built") << false;
        QTest::newRow("web store built") << true;
    }
    void yerlesim()
    {
        QFETCH(bool, webMagaza);
        // A plain widget takes the place of the real web store page, so this test needs none of
        // that page's replies. Its object name is what identifies it once the tab is opened.
        a.kurucuDegistir(AyarSistemPage::webMagazaSayfasiSinifi(), [](const Json &) -> QWidget * {
            auto *w = new QWidget;
            w->setObjectName(QStringLiteral("AyarVantelPage"));
            return w;
        });
        // Left out of the build: `kapat` puts the page's maker back.
        if (!webMagaza)
            QwSayfaTablosu::kurucular().erase(AyarSistemPage::webMagazaSayfasiSinifi());
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // Without a registered maker the tab itself is missing, not merely empty: the bar has one
        // tab instead of two.
        QCOMPARE(s->sekmeCubugu()->count(), webMagaza ? 2 : 1);
        QCOMPARE(s->sekmeCubugu()->tabText(0), QStringLiteral("Lumar"));
        QCOMPARE(s->altSekmeButonu(0)->text(), QStringLiteral("Genel"));
        QCOMPARE(s->altSekmeButonu(1)->text(), QStringLiteral("Firma Bilgileri"));
        QVERIFY(s->liste()->isVisible());
        QTest::mouseClick(s->altSekmeButonu(1), Qt::LeftButton);
        QCOMPARE(s->seciliAltSekme(), 1);
        QVERIFY(s->firmaBilgileri()->isVisible());
        QVERIFY(!s->liste()->isVisible());
        QTest::mouseClick(s->altSekmeButonu(0), Qt::LeftButton);
        QVERIFY(s->liste()->isVisible());
        if (webMagaza) {
            // The page is made when its tab is first chosen, so it is still null here even though
            // the tab exists.
            QVERIFY(!s->webMagazaSayfasi());
            QCOMPARE(Basma::sekme(s->sekmeCubugu(), 1), QString());
            QVERIFY(s->webMagazaSayfasi() && s->webMagazaSayfasi()->isVisible());
            QCOMPARE(s->webMagazaSayfasi()->objectName(), QStringLiteral("AyarVantelPage"));
            QCOMPARE(Basma::sekme(s->sekmeCubugu(), 0), QString());
        }

        // The header row, and its sync button that runs the settings screen's refresh.
        QWidget *baslik = satirlar(s).first();
        QCOMPARE(baslik->findChild<QLabel *>("baslikMetni")->text(), Static::getLangData("sistem_ayarlari"));
        // The signal is counted straight after the click, before any waiting, so it has to be
        // emitted during the click. The refresh behind it is then polled for, and its request is
        // the second one after the opening's.
        QSignalSpy istek(s, &AyarSistemPage::sistemAyarlariSyncIstendi);
        QTest::mouseClick(baslik->findChild<QToolButton *>("sistemAyarlariSync"), Qt::LeftButton);
        QCOMPARE(istek.count(), 1);
        QTRY_COMPARE(snackler(*a.dialogs), QStringList{snack("bilgi", "sistem_ayarlari_senkronize_edildi", 2000)});
        QCOMPARE(getirSayisi(), 2);
    }

    // The general section: every row in order with its key, label and kind.
    void genelBolum()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QList<QWidget *> l = satirlar(s);
        // With the header gone, position i in the list corresponds to entry i of the table below.
        l.removeFirst(); // the header
        auto ceviri = [](const char *k) { return Static::getLangData(k); };
        // Each entry holds the row's object name, its label and the kind as satirTuru names it.
        // The tolerance row is part of the list because sunucuAyarlari has the cheque check
        // switched on.
        const std::vector<std::tuple<QString, QString, QString>> beklenen = {
            {"satir_PESIN_SATIS_CARISI", ceviri("on_tanimli_cari"), "acici"},
            {"satir_MUSTERI_AKTIFLIK_KAYIT", ceviri("cari_kayit_secenegi"), "secim"},
            {"satir_URETIM_AYAR.FIYAT_ATAMASI", "Stok Fişlerine Atanacak Maliyet Türü", "secim"},
            {"satir_URETIM_AYAR.FIYAT_HESAPLAMA_TURU", "Ön Maliyet Hesaplama Fiyat Türü", "secim"},
            {"satir_CARI_KOD_ONEK", "Cari kayıt ön eki", "metin"},
            {"satir_ROTA_SIRALAMA_TURU", "Rota Sıralama Türü", "secim"},
            {"satir_OTOMATIK_FIS_NO_GETIR", ceviri("otomatik_fis_numarasi_online"), "anahtar"},
            {"satir_OTOMATIK_KAMPANYA_KONTROLU", "Fiş işlemlerinde kampanya kontrolü", "anahtar"},
            {"satir_SATISTA_STOK_GUNCELLENSIN", ceviri("satista_stok_bilgileri_guncellensin"), "anahtar"},
            {"satir_BELGE_KAYDETMEDEN_YAZDIRMA", "Belge Kaydetmeden Yazdırma Yapabilsin", "anahtar"},
            {"satir_ZORUNLU_FIS_NUMARASI", ceviri("zorunlu_fis_numarasi"), "anahtar"},
            {"satir_SON_ISLEMLERDE_GUNCEL_FIYAT_GETIR", ceviri("son_islemlerde_guncel_fiyat"), "anahtar"},
            {"satir_FIYAT_INDIRIMI_YUZDE_OLARAK_YANSIT", ceviri("fiyat_duzeltmelerini_isk_bagla"), "anahtar"},
            {"satir_MUSTERI_EKRANINDA_VADE_GECEN_BAKIYE_GOSTER", "Müşteri Ekranında Vade Geçen Bakiye Göster", "anahtar"},
            {"satir_SEVKIYATTA_URUN_SECIMI", ceviri("sevkiyatta_urun_secimi"), "anahtar"},
            {"satir_LOGO_GITMEYEN_BELGELERI_SILME", ceviri("logoya_gitmeyen_belgelerde_silme"), "anahtar"},
            {"satir_TAHSILAT_BORC_KAPAMA_KONTROLU", ceviri("tahsilat_borc_kapama_kontrolu"), "anahtar"},
            {"satir_CEK_SENET_VADE_KONTROLU", ceviri("cek_senet_vade_kontrolu"), "anahtar"},
            {"satir_CEK_SENET_TOLERANS_GUN_SAYISI", ceviri("cek_senet_vade_tolerans_gun_sayisi"), "sayi"},
            {"satir_KULLANICI_CIHAZ_KONTROLU", ceviri("kullanici_cihaz_kontrolu"), "anahtar"},
            {"satir_SADECE_ANA_BIRIM_GELSIN", "Sadece ana birim gelsin", "anahtar"},
            {"satir_SIFIRLAMADA_BELGE_VARSA_DURDUR",
             ceviri("Sıfırlama yapıldığında gönderilmeyen belge varsa işlemi durdur"), "anahtar"},
            {"satir_SECILEN_BELGE_ISLEMI_PARAMETRELERI", ceviri("belge_isleminde_sor"), "coklu"},
            {"satir_ZORUNLU_BELGE_ISLEMI_PARAMETRELERI", ceviri("zorunlu_belge_islemi_parametreleri"), "coklu"},
            {"satir_EXTRE_GOSTERILECEK_SUTUNLAR", "Ekstrede Gösterilecek Sütunlar", "coklu"},
            {"satir_VARMI_FILTRELENECEK_SUTUNLAR", "Ek Satır Eklerken Filtrelenecek Alanlar", "coklu"},
            {"satir_OTO_SENK_YAPILACAK_ISLEMLER", ceviri("oto_senk_yapilacak_islemler"), "coklu"},
            {"satir_ISLEM_DOVIZ_TURU", ceviri("islem_doviz_turu"), "secim"},
            {"satir_LINEEXCTYP", ceviri("doviz_gosterimi"), "secim"},
            // The price limit takes the ordinary keyboard.
            {"satir_ALIS_SATIS_FIYAT_LIMIT", ceviri("fiyat_gosterim_limiti"), "metin"},
            {"satir_DIGER_MALZEME_FISLERI_BIRIM_FIYAT", ceviri("diger_malzeme_fisleri_fiyat_secenegi"), "secim"},
            {"satir_ONDALIK_HANE_SAYISI", ceviri("fiyat_hane_sayisi"), "sayi"},
            {"satir_ARAMA_PARAMETRELERINI_KISITLA", ceviri("arama_parametrelerini_kisitla"), "anahtar"},
            {"aramaParametreleri", "Arama Parametrelerinde Kullanılacak Alanlar", "acici"},
        };
        // The finance section follows the general one.
        QVERIFY(l.size() > qsizetype(beklenen.size()));
        // The table's size is also the index of the first row after the section. There a heading
        // must stand, which proves that the general section ends where the table does. The size
        // check before it keeps that index valid.
        QCOMPARE(l[qsizetype(beklenen.size())]->findChild<QLabel *>("baslikMetni")->text(), ceviri("finansal"));
        l = l.mid(0, qsizetype(beklenen.size()));
        for (size_t i = 0; i < beklenen.size(); ++i) {
            const auto &[ad, etiket, tur] = beklenen[i];
            // The name is compared before label and kind, so an inserted or missing row shows up
            // under its key rather than as a puzzling label.
            QCOMPARE(l[i]->objectName(), ad);
            QCOMPARE(satirEtiketi(l[i]), etiket);
            QCOMPARE(satirTuru(l[i]), tur);
        }
        QCOMPARE(l.last()->findChild<QLabel *>("satirAltBasligi")->text(), QStringLiteral("Seçmek için tıklayınız"));
    }

    // The entries each choice offers, and what shows for the stored value.
    void secimler_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QStringList>("girdiler");
        QTest::addColumn<QString>("gorunen");
        // Texts in angle brackets are language keys. They pass through gosterilecek in secimler
        // before being compared, so the table does not depend on the loaded translation.
        const QString seciniz = QStringLiteral("<seciniz>");
        auto t = [](std::initializer_list<const char *> k) {
            QStringList l;
            for (const char *x : k)
                l << QLatin1Char('<') + QString::fromLatin1(x) + QLatin1Char('>');
            return l;
        };
        // The server's map has no such key, so the text shown comes from the default value.
        QTest::newRow("customer activity without all") << "MUSTERI_AKTIFLIK_KAYIT" << QStringList{"Kullanımda", "Kullanım dışı"}
                                                        << "Kullanımda";
        // The stored 0 belongs to none of the entries, so the box shows the prompt to choose
        // rather than the first entry.
        QTest::newRow("stock-slip cost at 0")
            << "URETIM_AYAR.FIYAT_ATAMASI"
            << QStringList{"Son Satınalma", "Tanımlı Fiyat", "Ortalama Maliyet", "Cost Çalıştırılacak", "Karma Stok Maliyeti"}
            << seciniz;
        QTest::newRow("pre-costing, no 4, at 0")
            << "URETIM_AYAR.FIYAT_HESAPLAMA_TURU"
            << QStringList{"Son Satınalma", "Tanımlı Fiyat", "Ortalama Maliyet", "Karma Stok Maliyet"} << seciniz;
        QTest::newRow("route order")
            << "ROTA_SIRALAMA_TURU"
            << QStringList{"Cari Kodu", "Cari Adı", "Özel Kod 1", "Özel Kod 2", "Özel Kod 3", "Özel Kod 4", "Özel Kod 5",
                           "Yetki Kodu"}
            << "Cari Kodu";
        // Euro is stored but no longer active.
        QTest::newRow("active currencies") << "ISLEM_DOVIZ_TURU" << QStringList{"Yerel Para Birimi", "Amerikan Doları"}
                                           << seciniz;
        QTest::newRow("currency display") << "LINEEXCTYP"
                                          << t({"yerel_para_birimi", "islem_dovizi", "fiyatlandirma_dovizi"})
                                          << "<yerel_para_birimi>";
        QTest::newRow("other slips' price")
            << "DIGER_MALZEME_FISLERI_BIRIM_FIYAT"
            << QStringList{"Fiyatsız", "Satınalma fiyatı üzerinden", "Satış fiyatı üzerinden"} << "Fiyatsız";
    }
    void secimler()
    {
        QFETCH(QString, anahtar);
        QFETCH(QStringList, girdiler);
        QFETCH(QString, gorunen);
        gorunen = gosterilecek(gorunen);
        for (QString &g : girdiler)
            g = gosterilecek(g);
        // The currency list has to be set before the tab builds its rows. The server stores
        // currency 20, which is inactive here, so two entries are offered and the box falls back
        // to the prompt.
        Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"DovizAdi", "Yerel Para Birimi"}, {"Aktif", 1}},
                                              Json{{"DovizTipi", 1}, {"DovizAdi", "Amerikan Doları"}, {"Aktif", 1}},
                                              Json{{"DovizTipi", 20}, {"DovizAdi", "Euro"}, {"Aktif", 0}}});
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        auto *kutu = s->findChild<QwSelectBox *>(anahtar);
        QVERIFY(kutu);
        QCOMPARE(kutu->valueLabel()->text(), gorunen);
        QCOMPARE(acilanSecenekler(kutu), girdiler);
    }

    // A choice in a production row goes into the production map, its other keys kept.
    void uretimAyari()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        auto *kutu = s->findChild<QwSelectBox *>("URETIM_AYAR.FIYAT_HESAPLAMA_TURU");
        QTest::mouseClick(kutu, Qt::LeftButton);
        QTRY_VERIFY(kutu->sheet());
        // The fourth entry is pressed, and the map then holds 5 and not 4: an entry's position
        // does not tell its stored value.
        QCOMPARE(Basma::bas(kutu->sheet()->lines()[3]), QString());
        // The expected map stands in its own parentheses because the preprocessor would otherwise
        // split the macro's arguments at the commas between the braces.
        QTRY_COMPARE(Static::ayarlarJsonSistem()["URETIM_AYAR"],
                     (Json{{"HAMMADDE_DEPOSU", 7}, {"URETIMDEN_GIRIS_DEPOSU", 8}, {"FIYAT_ATAMASI", 0},
                           {"FIYAT_HESAPLAMA_TURU", 5}}));
        // The box is looked up by its key again instead of through the earlier pointer, since a
        // change may rebuild the rows.
        QTRY_COMPARE(s->findChild<QwSelectBox *>("URETIM_AYAR.FIYAT_HESAPLAMA_TURU")->valueLabel()->text(),
                     QStringLiteral("Karma Stok Maliyet"));
    }

    // The tolerance row shows only while the cheque check is on; hidden, its key stays.
    void toleransSatiri()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QVERIFY(satir(s, "satir_CEK_SENET_TOLERANS_GUN_SAYISI"));
        // The check starts switched on, so this press turns it off. The row then leaves the list
        // while its value 4 stays in the map, and the second press brings the row back with "4"
        // still in it.
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("CEK_SENET_VADE_KONTROLU")), QString());
        QTRY_VERIFY(!satir(s, "satir_CEK_SENET_TOLERANS_GUN_SAYISI"));
        QCOMPARE(Static::ayarlarJsonSistem()["CEK_SENET_VADE_KONTROLU"], Json(false));
        QCOMPARE(Static::ayarlarJsonSistem()["CEK_SENET_TOLERANS_GUN_SAYISI"], Json(4));
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("CEK_SENET_VADE_KONTROLU")), QString());
        QTRY_VERIFY(satir(s, "satir_CEK_SENET_TOLERANS_GUN_SAYISI"));
        QCOMPARE(s->findChild<QwInputField *>("CEK_SENET_TOLERANS_GUN_SAYISI")->text(), QStringLiteral("4"));
    }

    // The two document-parameter rows offer the same eleven entries; the statement columns
    // their ten.
    void cokluSecimler()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // Opens the dialog of one row, reads the entries and confirms without ticking anything. A
        // dialog that does not open gives an empty list, and a failed press on the confirm button
        // adds its reason to the list, so both break the comparison.
        auto girdiler = [s](const char *anahtar) {
            auto *k = s->findChild<QwMultipleSelectBox *>(anahtar);
            QTest::mouseClick(k, Qt::LeftButton);
            QStringList l;
            if (!QTest::qWaitFor([k] { return k->dialog() != nullptr; }))
                return l;
            for (QCheckBox *c : k->dialog()->lines())
                l << c->text();
            if (const QString neden = Basma::bas(k->dialog()->okButton()); !neden.isEmpty())
                l << neden;
            return l;
        };
        QStringList belge;
        for (const char *k : {"depo", "sevk_adresi", "doviz", "ticari_islem_grubu", "teslim_sekli", "odeme_plani",
                              "tasiyici_kodu", "odeme_sekli", "teslim_tarihi", "proje_kodu", "kur_guncelleme_turleri"})
            belge << Static::getLangData(k);
        QCOMPARE(girdiler("SECILEN_BELGE_ISLEMI_PARAMETRELERI"), belge);
        // Confirming the previous dialog may rebuild the list, so the next row is waited for
        // before it is used.
        QTRY_VERIFY(s->findChild<QwMultipleSelectBox *>("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI"));
        QCOMPARE(girdiler("ZORUNLU_BELGE_ISLEMI_PARAMETRELERI"), belge);
        QTRY_VERIFY(s->findChild<QwMultipleSelectBox *>("EXTRE_GOSTERILECEK_SUTUNLAR"));
        QCOMPARE(girdiler("EXTRE_GOSTERILECEK_SUTUNLAR").size(), qsizetype(10));
    }

    void aramaParametreleriAcilir()
    {
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QTest::mouseClick(satir(s, "aramaParametreleri"), Qt::LeftButton);
        // The dialogs double records the opening instead of showing the page, and the title it
        // keeps is the page's class name.
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page"))[0].baslik, QStringLiteral("AramaParametreleriWidget"));
    }

    // The default customer's row: the card of the lookup (the administrator's own
    // predefined customer first), else the invitation to choose.
    void onTanimliCari_data()
    {
        QTest::addColumn<qint64>("kendi");    // the user's own predefined customer, 0 for none
        QTest::addColumn<bool>("kartVar");    // card 506 is stored
        QTest::addColumn<QString>("gorunen");
        QTest::newRow("cash-sale customer") << qint64(0) << true << "Peşin Satış Müşterisi";
        QTest::newRow("own customer wins") << qint64(501) << true << "Kaya Market";
        QTest::newRow("no stored card") << qint64(0) << false << "Cari Seçmek İçin Tıklayınız.";
    }
    void onTanimliCari()
    {
        QFETCH(qint64, kendi);
        QFETCH(bool, kartVar);
        QFETCH(QString, gorunen);
        QVERIFY(cariEkle(501, "Kaya Market"));
        QVERIFY(cariEkle(502, "Yıldız Bakkaliye"));
        if (kartVar)
            QVERIFY(cariEkle(506, "Peşin Satış Müşterisi"));
        // The user's own customer is read from the stored permission record, nested under the root
        // and customer keys. With 0 nothing is written, so that lookup step finds no reference.
        if (kendi)
            QVERIFY(calistir(QevLocalStorage().setLocalStorageString(
                "yetki", toQString(Json{{"YETKI_ROOT", {{"CARI_YETKI", {{"ON_TANIMLI_CARI_ID", kendi}}}}}}.dump()))));
        // The map in memory and the server's reply name the same card, 506, so the row's text does
        // not depend on which of them was read.
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = 506;
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        // The row is searched for on every call, which keeps the reading valid after a pick has
        // rebuilt it.
        auto gosterilen = [s] { return satir(s, "satir_PESIN_SATIS_CARISI")->findChild<QLabel *>("cariAdi")->text(); };
        QCOMPARE(satir(s, "satir_PESIN_SATIS_CARISI")->findChild<QLabel *>("satirBasligi")->text(),
                 Static::getLangData("on_tanimli_cari"));
        QCOMPARE(gosterilen(), gorunen);

        // A dismissed picker changes nothing.
        QTest::mouseClick(satir(s, "satir_PESIN_SATIS_CARISI"), Qt::LeftButton);
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(1));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page"))[0].baslik, QStringLiteral("MusteriListePage"));
        // That something does not happen cannot be polled for. The short wait gives a wrong write
        // the chance to arrive before the value is checked.
        QTest::qWait(20);
        QCOMPARE(Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"], Json(506));

        // A pick stores the reference as a number and looks the card up again.
        a.dialogs->cevapla(Json{{"LOGICALREF", 502}, {"CODE", "K502"}, {"DEFINITION_", "Yıldız Bakkaliye"}});
        QTest::mouseClick(satir(s, "satir_PESIN_SATIS_CARISI"), Qt::LeftButton);
        QTRY_COMPARE(Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"], Json(502));
        // The pick is stored in both cases, but the display follows the lookup order. With own
        // customer 501 the map says 502 while the row still shows "Kaya Market"; without one it
        // shows the picked card.
        QTRY_COMPARE(gosterilen(), kendi ? QStringLiteral("Kaya Market") : QStringLiteral("Yıldız Bakkaliye"));
        QCOMPARE(s->onTanimliCari().getInt("LOGICALREF"), std::optional<qint64>(kendi ? kendi : 502));
    }

    // The screen's save uploads what the rows and the company page changed.
    void kaydet()
    {
        sunucu();
        // The save does not end with the settings. It also sends the user's record and reads the
        // users again, so these replies have to be ready as well.
        a.personelYanitlari(zarf(1, AyarOrtami::sunucuKaydi()), zarf(1));
        a.o.sv->setDefault("/api/Sistem/SistemAyarKaydet", zarf(1));
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QLineEdit *onek = s->findChild<QwInputField *>("CARI_KOD_ONEK")->lineEdit();
        // Selecting everything first makes the typing replace "SRV-" instead of adding to it.
        onek->selectAll();
        QTest::keyClicks(onek, "LMR-");
        QCOMPARE(Basma::bas(s->findChild<QCheckBox *>("CEK_SENET_VADE_KONTROLU")), QString());
        // The next field is looked up after the tolerance row has gone, so it is taken from the
        // list as it stands after that change.
        QTRY_VERIFY(!satir(s, "satir_CEK_SENET_TOLERANS_GUN_SAYISI"));
        QLineEdit *hane = s->findChild<QwInputField *>("ONDALIK_HANE_SAYISI")->lineEdit();
        hane->selectAll();
        QTest::keyClicks(hane, "3");
        QTest::mouseClick(s->altSekmeButonu(1), Qt::LeftButton);
        QLineEdit *tel = s->firmaBilgileri()->findChild<QwInputFieldV2 *>("FIRMA_TEL")->lineEdit();
        QTest::keyClicks(tel, "0312 555 66 77");

        QTest::mouseClick(ayarlar->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarKaydet")).size(), qsizetype(1));
        // The map is sent as text in one form field and has to be parsed before its values can be
        // compared.
        const Json gonderilen = Json::parse(
            toStd(a.o.sv->requestsTo(QStringLiteral("/api/Sistem/SistemAyarKaydet"))[0].field(QStringLiteral("ayar_json"))));
        QCOMPARE(gonderilen["CARI_KOD_ONEK"], Json("LMR-"));
        QCOMPARE(gonderilen["CEK_SENET_VADE_KONTROLU"], Json(false));
        // The row was hidden when the save ran, yet its value goes along unchanged.
        QCOMPARE(gonderilen["CEK_SENET_TOLERANS_GUN_SAYISI"], Json(4));
        // The field takes typed text, but the upload must carry the number 3 and not the string
        // "3".
        QCOMPARE(gonderilen["ONDALIK_HANE_SAYISI"], Json(3));
        QCOMPARE(gonderilen["FIRMA_BILGILERI"]["FIRMA_TEL"], Json("0312 555 66 77"));
        // Nobody typed this template and the server's map has no company section, so it comes from
        // the defaults, which are uploaded together with the edited phone number.
        QVERIFY(gonderilen["FIRMA_BILGILERI"]["BORC_BAKIYE_BILDIRIM_SABLONU"].get<std::string>().find("#Tutar#")
                != std::string::npos);
        // The save runs to its end: the user's record sent, the users read again.
        QTRY_VERIFY(snackler(*a.dialogs).contains(snack("bilgi", "kisisel_ayarlariniz_sisteme_gonderildi", 1500)));
        // Waiting for the last request keeps cleanup from closing the environment while the save
        // is still running.
        QTRY_COMPARE(a.o.sv->requestsTo(QStringLiteral("/api/NoAuth/Personeller")).size(), qsizetype(3));
    }

    // The tab, the search fields and the company page as pictures.
    void ekranGoruntusu()
    {
        QVERIFY(cariEkle(506, "Peşin Satış Müşterisi"));
        Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = 506;
        sunucu();
        AyarSistemPage *s = sistemSekmesi();
        QVERIFY(s);
        QTemporaryDir dizin;
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "sistem-ayarlari.png")));
        QTest::mouseClick(s->altSekmeButonu(1), Qt::LeftButton);
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "firma-bilgileri.png")));
        // The double would just record the call, so a real dialogs object is used here to put the
        // widget on the screen for the picture.
        QwDialogs dialogs;
        auto *w = new AramaParametreleriWidget;
        auto acilis = dialogs.showPageInModal(s, w);
        QTRY_VERIFY(w->isVisible());
        QVERIFY(ekrangoruntusu::kaydet(a.o.nav.get(), ekrangoruntusu::yol(dizin.path(), "arama-parametreleri.png")));
        QTest::mouseClick(w->onayButonu(), Qt::LeftButton);
        // The opening is a task that ends when the modal closes. It is run to its end after the
        // confirm click, while the local dialogs object still exists.
        calistir(std::move(acilis));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included after
// it; without that the meta-object code would be missing at link time.
QEV_TEST_CLASS(AyarSistemPageTest)
#include "ayarsistempagetest.moc"
