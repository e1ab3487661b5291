// The web store's settings page against the REST double and a real database: the four
// loads and the guard that keeps editing off until the settings have come, the controls of
// the sections writing into the map, the save, the store's page list, the videos, the
// payment accounts, and the catalogue's showcases.
#include "ayarlarfixture.h"
#include "basma.h"
#include "ekrangoruntusu.h"
#include "pages/ayarlar/ayarkatalogaurunatamasipage.h"
#include "pages/ayarlar/ayarlarpage.h"
#include "pages/ayarlar/ayarlistesi.h"
#include "pages/ayarlar/ayarsistempage.h"
#include "pages/ayarlar/ayarvantelpage.h"
#include "pages/ayarlar/ayarvantelvideoyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwresim.h"
#include "ui/qwselectbox.h"
#include "ui/qwspinner.h"
#include "ui/qwtextformfield.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ayar;

namespace {

// The paths the tests set replies for and count requests by. The menu list is the odd one: a
// static file outside "/api", answered with bare JSON and no envelope.
const char *const ayarYolu = "/api/VantelGenel/VantelAyarGetir";
const char *const kaydetYolu = "/api/VantelGenel/VantelAyarKaydet";
const char *const menuYolu = "/assets/static/menu.listesi.json";
const char *const menuGuncelleYolu = "/api/VantelGenel/MenuListesiGuncelle";
const char *const listeYolu = "/api/VantelMalzeme/KatalogUrunleriGetir";
const char *const ekleSilYolu = "/api/VantelMalzeme/KatalogaUrunEkleSil";

// The server's map: an edited text, a text where a number belongs, an unknown key and a
// topic without its width.
Json sunucuHaritasi()
{
    // Each oddity has its check in acilisYuklemeleri: "abc" gives way to the default 100, 35 is
    // taken over, the unknown key disappears, and topic2 gets the default width 1500 beside its
    // own height.
    return Json{{"genel", {{"firmaAdi", "Anadolu Gıda"}, {"listelemeAdedi", "abc"}, {"riskLimit", 0}}},
                {"malzeme", {{"stokGostermeLimit", 35}, {"bilinmeyen", 1}}},
                {"anasayfa", {{"topic2", {{"height", "300"}}}}},
                {"sanalPos", {{"sipay", {{"merchantKey", "mk-1"}}}}}};
}

Json menu()
{
    // The middle page has its flag at 0, so it is the one entry that starts unticked. Two pages
    // have no "yol", which makes sure that a posted list keeps the entries as they came.
    return Json::array({Json{{"id", "urunler"}, {"adi", "Ürünler"}, {"anasayfadaGoster", 1}, {"yol", "/urunler"}},
                        Json{{"id", "kampanyalar"}, {"adi", "Kampanyalar"}, {"anasayfadaGoster", 0}},
                        Json{{"id", "iletisim"}, {"adi", "İletişim"}, {"anasayfadaGoster", 1}}});
}

// Gives the map of the latest save. It is null when nothing was saved, and text that cannot be
// parsed gives a discarded value instead of an exception, so a bad upload fails the comparison and
// not the whole run.
Json gonderilenHarita(const RestDouble &sv)
{
    const auto istekler = sv.requestsTo(QString::fromLatin1(kaydetYolu));
    if (istekler.isEmpty())
        return Json();
    return Json::parse(toStd(istekler.last().field(QStringLiteral("ayarJson"))), nullptr, false);
}

} // namespace

// Each test prepares the replies with sunucu(), may override one of them, and then shows the page
// with sayfa(), which starts the loads. Controls are addressed by their dotted path in the
// settings map, and the tests look them up again after a change, because a section may rebuild its
// controls.
class AyarVantelPageTest : public QObject
{
    Q_OBJECT
    AyarOrtami a;

    AyarVantelPage *sayfa(bool bekle = true)
    {
        auto *p = new AyarVantelPage;
        a.o.goster(p);
        // The flag awaited here says that the settings load has ended, not that it went well: it
        // is also set after a failure. Whether the page can be edited is a separate question,
        // answered by duzenlenebilir().
        if (bekle && !QTest::qWaitFor([p] { return p->ayarlarYuklendi(); }))
            return nullptr;
        return p;
    }
    void sunucu(const Json &harita = sunucuHaritasi())
    {
        // The map is text inside the reply's AYAR_JSON field, so an envelope in good order can
        // still carry an unreadable map.
        a.o.sv->setDefault(ayarYolu, zarf(1, Json{{"AYAR_JSON", harita.dump()}}));
        a.o.sv->setDefault(menuYolu, RestReply::json(menu()));
        a.o.sv->setDefault(kaydetYolu, zarf(1));
    }
    template <class T>
    static T *alan(QWidget *p, const char *ad)
    {
        // The object name is the key's path, such as "genel.firmaAdi". A null result means that
        // the control does not exist at the moment, and some tests check for just that.
        return p->findChild<T *>(QString::fromLatin1(ad));
    }
    // Chooses an entry by its text. The checks return from this helper and not from the calling
    // test, so a missing entry is recorded as a failure while the caller goes on.
    static void sec(QwDropdownButtonFormField *f, const QString &metin)
    {
        const int i = f->comboBox()->findText(metin);
        QVERIFY2(i >= 0, qPrintable(metin));
        QCOMPARE(Basma::sec(f->comboBox(), i), QString());
    }
    static QStringList comboMetinleri(QwDropdownButtonFormField *f)
    {
        QStringList l;
        for (int i = 0; i < f->comboBox()->count(); ++i)
            l << f->comboBox()->itemText(i);
        return l;
    }
    // Opens the check list, ticks the entries given by text, closes it.
    static QStringList isaretle(QwMultipleSelectBox *k, const QStringList &metinler = {})
    {
        QTest::mouseClick(k, Qt::LeftButton);
        QStringList l;
        if (!QTest::qWaitFor([k] { return k->dialog() != nullptr; }))
            return {QStringLiteral("<açılmadı>")};
        for (QCheckBox *c : k->dialog()->lines()) {
            l << c->text() + (c->isChecked() ? QStringLiteral(" ✓") : QString());
            if (metinler.contains(c->text()))
                if (const QString neden = Basma::bas(c); !neden.isEmpty())
                    l << neden;
        }
        // The dialog is confirmed even when no entry was named. Several tests depend on this,
        // because confirming alone already stores or posts the list.
        if (const QString neden = Basma::bas(k->dialog()->okButton()); !neden.isEmpty())
            l << neden;
        return l;
    }
    static void bolumSec(AyarVantelPage *p, int i) { QTest::mouseClick(p->altSekmeButonu(i), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        // The two payment addresses have to be in place before a page is made: sanalPos finds them
        // as the values of fields for which the server's map has nothing.
        QVERIFY(a.ac(1));
        QVERIFY(Ortam::dagitimaEkle(Json{{"SIPAY_ODEME_ADRESI", "https://odeme.example.test/ccpayment/api/paySmart3D"},
                                         {"AKBANK_3D_ADRESI", "https://banka.example.test/fim/est3Dgate"}}));
        // Short enough for the reply delayed by 4000 ms to time out, long enough for the one
        // delayed by 400 ms to arrive.
        QevHttp::setAktarimZamanAsimi(1500);
    }
    void cleanup()
    {
        // The timeout is shared by the whole process, so Qt's own default is set again for the
        // test classes that follow.
        QevHttp::setAktarimZamanAsimi(QNetworkRequest::DefaultTransferTimeoutConstant);
        a.kapat();
    }

    // Four loads start at once; editing waits behind a progress mark for the settings,
    // which are then laid over the defaults. The page list comes as a plain file.
    void acilisYuklemeleri()
    {
        QVERIFY(satirEkle("M_SABIT", Json{{"TYPE", 1}, {"CODE", "ODEME_PLANLARI"},
                                          {"JSON_OBJECT", Json::array({Json{{"LOGICALREF", 1}, {"DEFINITION_", "Peşin"}}}).dump()}}));
        sunucu();
        // Replaces the reply set by sunucu() with a slower one. The 400 ms open a window in which
        // the other loads are finished and the settings are not, and the guard is checked inside
        // that window.
        a.o.sv->setDefault(ayarYolu, zarf(1, Json{{"AYAR_JSON", sunucuHaritasi().dump()}}).after(std::chrono::milliseconds(400)));
        AyarVantelPage *p = sayfa(false);
        // The list is requested while the settings are still on their way, so the loads do not
        // wait for one another.
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(menuYolu)).size(), qsizetype(1));
        // All the signs of the guard are checked together: the page's own state, the save button,
        // a field and the progress mark. They have to change over together below.
        QVERIFY(!p->ayarlarYuklendi());
        QVERIFY(!p->duzenlenebilir());
        QVERIFY(!p->kaydetButonu()->isEnabled());
        QVERIFY(!alan<QwInputField>(p, "genel.firmaAdi")->isEnabled());
        QVERIFY(p->yuklemeIsareti()->isVisible());
        // The page list and the constants came meanwhile, without the settings.
        QTRY_COMPARE(p->sayfaListesi(), menu());
        QCOMPARE(p->odemePlanlari().size(), size_t(1));

        QTRY_VERIFY(p->duzenlenebilir());
        QVERIFY(p->kaydetButonu()->isEnabled());
        QVERIFY(alan<QwInputField>(p, "genel.firmaAdi")->isEnabled());
        QVERIFY(!p->yuklemeIsareti()->isVisible());
        QCOMPARE(alan<QwInputField>(p, "genel.firmaAdi")->text(), QStringLiteral("Anadolu Gıda"));
        // The server sent "abc" for this number, so the default is kept for this key while its
        // neighbours take the server's values.
        QCOMPARE(alan<QwInputField>(p, "genel.listelemeAdedi")->text(), QStringLiteral("100"));
        QCOMPARE(alan<QwInputField>(p, "malzeme.stokGostermeLimit")->text(), QStringLiteral("35"));
        QCOMPARE(alan<QwDropdownButtonFormField>(p, "genel.riskLimit")->shownText(), QStringLiteral("Hayır"));
        // The wheel over a closed drop-down changes nothing (the page scrolls instead).
        {
            auto *risk = alan<QwDropdownButtonFormField>(p, "genel.riskLimit");
            const Json once = p->ayarlar();
            QComboBox *kutu = risk->comboBox();
            // The events are sent straight to the box, two notches one way and one the other, so
            // that the steps of a box that did react would not simply cancel out.
            for (int yon : {-120, 120, -120}) {
                QWheelEvent tekerlek(QPointF(kutu->width() / 2, kutu->height() / 2), kutu->mapToGlobal(QPointF(5, 5)),
                                     QPoint(), QPoint(0, yon), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(kutu, &tekerlek);
            }
            QCOMPARE(risk->shownText(), QStringLiteral("Hayır"));
            // The map is compared as well as the text, since a passing change could be stored and
            // then undone on the screen.
            QCOMPARE(p->ayarlar(), once);
        }
        // Keys that the defaults do not know are dropped, and keys that the server lacks are
        // filled in. The defaults thus decide the shape of the map.
        QVERIFY(!p->ayarlar()["malzeme"].contains("bilinmeyen"));
        QCOMPARE(p->ayarlar()["anasayfa"]["topic2"]["width"], Json("1500"));

        // The file: outside "/api", no client id, no Authorization header.
        const RestRequest dosya = a.o.sv->requestsTo(QString::fromLatin1(menuYolu)).first();
        QCOMPARE(dosya.method, QByteArray("GET"));
        QVERIFY(!dosya.hasQuery);
        QVERIFY(dosya.header("Authorization").isEmpty());
        // An empty header value and an absent header look alike in the line before; the empty list
        // of values shows that the header was not sent at all. The settings request, in contrast,
        // must carry one.
        QVERIFY(dosya.headerValues("Authorization").isEmpty());
        QVERIFY(!a.o.sv->requestsTo(QString::fromLatin1(ayarYolu)).first().header("Authorization").isEmpty());
        QCOMPARE(snackler(*a.dialogs), QStringList());
    }

    // A failed, refused, unreadable or timed-out load says so and keeps editing off: a save
    // cannot write the defaults over the server's map.
    void basarisizYukleme_data()
    {
        QTest::addColumn<RestReply>("cevap");
        // The map in this reply would be readable, so the refusal has to come from the code alone.
        QTest::newRow("code 99") << zarf(99, Json{{"AYAR_JSON", "{}"}});
        // Here the envelope is fine and the text inside it breaks off, which fails at the second
        // parse.
        QTest::newRow("unreadable map") << zarf(1, Json{{"AYAR_JSON", "{bozuk"}});
        QTest::newRow("no reply") << RestReply::dropped();
        QTest::newRow("timed out") << zarf(1, Json{{"AYAR_JSON", "{}"}}).after(std::chrono::milliseconds(4000));
    }
    void basarisizYukleme()
    {
        QFETCH(RestReply, cevap);
        sunucu();
        a.o.sv->setDefault(ayarYolu, cevap);
        AyarVantelPage *p = sayfa(false);
        // The wait is longer than the usual five seconds because the slowest case first has to run
        // into the request's own timeout.
        QTRY_VERIFY_WITH_TIMEOUT(p->ayarlarYuklendi(), 8000);
        QTRY_COMPARE(snackler(*a.dialogs), QStringList{QStringLiteral("Uyarı|İşlem sırasında hata oluştu|3000")});
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("snackBar")).front().renk, std::optional<quint32>(0xFFF44336));
        // The load has ended but editing stays off. Those two states differ just after a failure,
        // and the disabled controls below follow the second one.
        QVERIFY(!p->duzenlenebilir());
        QVERIFY(!p->kaydetButonu()->isEnabled());
        QVERIFY(!alan<QwInputField>(p, "genel.firmaAdi")->isEnabled());
        QVERIFY(!alan<QwDropdownButtonFormField>(p, "genel.riskLimit")->isEnabled());
        QVERIFY(!p->yuklemeIsareti()->isVisible());
        // The save is called directly, past the disabled button, to show that the method itself
        // refuses. No request may leave, or the defaults would replace the server's map.
        calistir(p->ayarKaydetMetod());
        QCOMPARE(a.o.sv->requestsTo(QString::fromLatin1(kaydetYolu)).size(), qsizetype(0));
        // The store's active pages do not touch the settings map: they stay open and go.
        QTRY_COMPARE(p->sayfaListesi(), menu());
        // The box may be missing for a moment while the section is rebuilt, so the condition tests
        // the pointer first and then the state.
        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "aktifSayfalar") && alan<QwMultipleSelectBox>(p, "aktifSayfalar")->isEnabled());
        a.o.sv->setDefault(menuGuncelleYolu, zarf(1, Json(menu().dump())));
        // The page list has its own address and does not depend on the settings, so a change here
        // still goes out after the failed load.
        isaretle(alan<QwMultipleSelectBox>(p, "aktifSayfalar"), {"Kampanyalar"});
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(menuGuncelleYolu)).size(), qsizetype(1));
    }

    // The general section's controls in their order, their kinds and what each stores.
    void genelBolum()
    {
        QVERIFY(satirEkle("M_SABIT",
                          Json{{"TYPE", 1},
                               {"CODE", "ODEME_PLANLARI"},
                               {"JSON_OBJECT", Json::array({Json{{"LOGICALREF", 1}, {"DEFINITION_", "Peşin"}},
                                                            Json{{"LOGICALREF", 2}, {"DEFINITION_", "30 Gün"}},
                                                            Json{{"LOGICALREF", 3}, {"DEFINITION_", "60 Gün"}}})
                                                   .dump()}}));
        QVERIFY(satirEkle("M_SABIT", Json{{"TYPE", 4},
                                          {"CODE", "TESLIM_SEKILLERI"},
                                          {"JSON_OBJECT", Json::array({Json{{"LOGICALREF", 7}, {"SDEF", "Adrese Teslim"}}}).dump()}}));
        Json harita = sunucuHaritasi();
        // A stored plan that is no longer among the constants.
        harita["siparisIslemleri"] = {{"kullanilacakOdemePlanlari",
                                       Json::array({Json{{"LOGICALREF", 3}, {"DEFINITION_", "60 Gün"}},
                                                    Json{{"LOGICALREF", 9}, {"DEFINITION_", "Eski"}}})}};
        sunucu(harita);
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        // sayfa() waits for the settings only, and the constants come by another load, so they
        // need a wait of their own.
        QTRY_COMPARE(p->odemePlanlari().size(), size_t(3));

        // Headings and labels in order.
        QStringList basliklar;
        for (QLabel *l : p->bolum(0)->findChildren<QLabel *>(QStringLiteral("baslikMetni")))
            basliklar << l->text();
        QCOMPARE(basliklar, QStringList({"Malzeme ayarları", "Kullanıcı ayarları", "Genel ayarlar", "Yazdırma ayarları"}));
        QStringList etiketler;
        // The rows are direct children of the section, and findChildren returns them in the order
        // they were added, so the list also checks the order. An obscured field gets a star after
        // its label to check the password fields in the same pass.
        for (QWidget *w : p->bolum(0)->widget()->findChildren<QWidget *>(QRegularExpression("^satir_"),
                                                                         Qt::FindDirectChildrenOnly)) {
            if (auto *f = w->findChild<QwInputField *>())
                etiketler << f->labelTextLabel()->text() + (f->lineEdit()->echoMode() == QLineEdit::Password ? "*" : "");
            else if (auto *d = w->findChild<QwDropdownButtonFormField *>())
                etiketler << d->labelTextLabel()->text();
            else if (auto *m = w->findChild<QwMultipleSelectBox *>())
                etiketler << m->titleLabel()->text();
            else if (auto *s = w->findChild<QwSelectBox *>())
                etiketler << s->titleLabel()->text();
            else
                etiketler << w->findChild<QLabel *>("satirBasligi")->text();
        }
        QCOMPARE(etiketler,
                 QStringList({"Stok miktarı gösterme limiti", "Stok listeleme adedi", "Fiyat gösterme seçenekleri",
                              "Ürün gösterim şekli", "Dövizli fiyat gösterim şekli", "Kullanılacak Ödeme Planları",
                              "Kullanılacak Teslim Şekilleri", "Sipariş sayfası tasarımı", "Liste sütunlar",
                              "Belge işleminde gösterilecek alanlar", "Zorunlu belge işlemi alanları",
                              "Sadece ana birim gelsin", "Sadece e-iş ortamında geçerli olan birimler gelsin",
                              "Kullanıcı adı alan adı", "Şifre alan adı", "Üyelik", "Sevkedilemez sipariş onaylanabilsin",
                              "Mobil Girişe İzin Ver", "Aktif sayfalar", "Firma Ünvanı", "Whatsapp iletişim numarası",
                              "İletişim numarası", "Adres", "E-posta", "Facebook", "İnstagram", "Youtube", "Twitter",
                              "Linkedin", "Yandex Mail", "Yandex Mail Şifresi*", "Telsam Kullanıcı Adı",
                              "Telsam Kullanıcı Şifresi*", "Kayan Yazı Şeklinde Duyuruları Göster", "Sol Menüyü Göster",
                              "Ön bilgilendirme koşulları url", "Mesfeli satış sözleşmesi url", "Sanal pos url",
                              "Kullanım sözleşmesi url", "Gizlilik Taahhüdü url", "Footer alt görsel url",
                              "One signal app id", "Sipariş tamamlama seçeneği", "Risk limiti uygulanacak",
                              "Vade kriteri dikkate alınacak"}));
        QCOMPARE(comboMetinleri(alan<QwDropdownButtonFormField>(p, "malzeme.urunFiyatGostermeSecenegi")),
                 QStringList({"Herkes görebilir", "Sadece bayiler", "Fiyat gösterme"}));
        QCOMPARE(comboMetinleri(alan<QwDropdownButtonFormField>(p, "genel.siparisTuru")),
                 QStringList({"Hiçbiri", "Sipariş", "Teklif (Sevkedilemez sipariş)", "Teklif-sipariş"}));

        // Number fields keep their number on a text that is not one.
        alanaYaz(alan<QwInputField>(p, "malzeme.stokGostermeLimit"), QStringLiteral("12a"));
        QCOMPARE(p->ayarlar()["malzeme"]["stokGostermeLimit"], Json(12));
        alanaYaz(alan<QwInputField>(p, "malzeme.stokGostermeLimit"), QString());
        QCOMPARE(p->ayarlar()["malzeme"]["stokGostermeLimit"], Json(12));
        // Drop-downs store whole numbers; texts stored as typed, obscured ones too.
        sec(alan<QwDropdownButtonFormField>(p, "malzeme.urunFiyatGostermeSecenegi"), QStringLiteral("Fiyat gösterme"));
        // The third entry stores 99, so the value comes from the entry and not from its position.
        QCOMPARE(p->ayarlar()["malzeme"]["urunFiyatGostermeSecenegi"], Json(99));
        alanaYaz(alan<QwInputField>(p, "genel.yandex_sifre"), QStringLiteral(" Gizli 1 "));
        // The blanks at both ends are kept: a password must not be trimmed.
        QCOMPARE(p->ayarlar()["genel"]["yandex_sifre"], Json(" Gizli 1 "));
        alanaYaz(alan<QwInputField>(p, "genel.firmaAdi"), QString());
        QCOMPARE(p->ayarlar()["genel"]["firmaAdi"], Json(""));
        // The columns: the order of choosing.
        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "malzeme.gosterilecekSutunlar"));
        isaretle(alan<QwMultipleSelectBox>(p, "malzeme.gosterilecekSutunlar"), {QStringLiteral("Özel Kod 2")});
        // The new column, 3, is added after the earlier choices 0, 1, 2, 10, 8, 9 and not sorted
        // in between them.
        QTRY_COMPARE(p->ayarlar()["malzeme"]["gosterilecekSutunlar"], Json::array({0, 1, 2, 10, 8, 9, 3}));
        // The plans: ticked by reference, stored whole in the constants' order; the stale one dropped.
        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "siparisIslemleri.kullanilacakOdemePlanlari"));
        // (The constants' lists come sorted by their text.)
        QCOMPARE(isaretle(alan<QwMultipleSelectBox>(p, "siparisIslemleri.kullanilacakOdemePlanlari"), {"Peşin"}),
                 QStringList({"30 Gün", "60 Gün ✓", "Peşin"}));
        QTRY_COMPARE(p->ayarlar()["siparisIslemleri"]["kullanilacakOdemePlanlari"],
                     Json::array({Json{{"LOGICALREF", 3}, {"DEFINITION_", "60 Gün"}},
                                  Json{{"LOGICALREF", 1}, {"DEFINITION_", "Peşin"}}}));
        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "siparisIslemleri.kullanilacakTeslimSekilleri"));
        isaretle(alan<QwMultipleSelectBox>(p, "siparisIslemleri.kullanilacakTeslimSekilleri"), {"Adrese Teslim"});
        QTRY_COMPARE(p->ayarlar()["siparisIslemleri"]["kullanilacakTeslimSekilleri"],
                     Json::array({Json{{"LOGICALREF", 7}, {"SDEF", "Adrese Teslim"}}}));
        // Switches and the single choice.
        QTRY_VERIFY(alan<QCheckBox>(p, "malzeme.anaBirimGelsin"));
        QCOMPARE(Basma::bas(alan<QCheckBox>(p, "malzeme.anaBirimGelsin")), QString());
        QCOMPARE(p->ayarlar()["malzeme"]["anaBirimGelsin"], Json(true));

        // The save sends the whole map as edited, in the sections' order, unknown keys gone.
        QTRY_VERIFY(p->kaydetButonu()->isEnabled());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(snackler(*a.dialogs), QStringList{QStringLiteral("Bilgi|İşlem başarılı|3000")});
        const Json g = gonderilenHarita(*a.o.sv);
        // The upload must equal the page's map as a whole, which also covers the keys that this
        // test did not touch.
        QCOMPARE(g, p->ayarlar());
        QStringList bolumler;
        // The sections come in the order of the defaults and not of the alphabet, so this also
        // checks that the JSON type keeps the order of insertion.
        for (auto it = g.begin(); it != g.end(); ++it)
            bolumler << QString::fromStdString(it.key());
        QCOMPARE(bolumler, QStringList({"anasayfa", "malzeme", "genel", "footer", "kullanici", "yazdirma", "sanalPos",
                                        "siparisIslemleri"}));
        QVERIFY(!g["malzeme"].contains("bilinmeyen"));
        QCOMPARE(g["malzeme"]["stokGostermeLimit"], Json(12));
        QCOMPARE(g["genel"]["yandex_sifre"], Json(" Gizli 1 "));

        // A refused save: the red notice, the map stays as edited.
        a.o.sv->setDefault(kaydetYolu, zarf(99));
        // The copy is taken before the refused save, to show that the reply neither resets nor
        // reloads what was edited.
        const Json once = p->ayarlar();
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(snackler(*a.dialogs).size(), qsizetype(2));
        QCOMPARE(snackler(*a.dialogs).last(), QStringLiteral("Uyarı|İşlem sırasında hata oluştu|3000"));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("snackBar")).back().renk, std::optional<quint32>(0xFFF44336));
        QCOMPARE(p->ayarlar(), once);
    }

    // Closed before the constants came (none stored), a record choice stores an empty list.
    void sabitlerYokkenKayitSecimi()
    {
        Json harita = sunucuHaritasi();
        harita["siparisIslemleri"] = {{"kullanilacakTeslimSekilleri", Json::array({Json{{"LOGICALREF", 7}}})}};
        sunucu(harita);
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        // The dialog has no lines to read, but it is still confirmed, and that is enough to
        // replace the stored record 7 with an empty list.
        QCOMPARE(isaretle(alan<QwMultipleSelectBox>(p, "siparisIslemleri.kullanilacakTeslimSekilleri")), QStringList());
        QTRY_COMPARE(p->ayarlar()["siparisIslemleri"]["kullanilacakTeslimSekilleri"], Json::array());
    }

    // The print designs: only those of every kind ("-1"), after "Seçiniz"; none stored
    // leaves the heading alone.
    void yaziciTasarimlari_data()
    {
        QTest::addColumn<QString>("tasarimlar");
        QTest::addColumn<QStringList>("secenekler");
        // The empty text means that no design row is written at all, and the empty list of choices
        // means that the drop-downs must not exist.
        QTest::newRow("none stored") << QString() << QStringList();
        // Designs 1 and 5 have the kind "-1" and are offered. Design 2 belongs to "FT" and must be
        // missing from the list.
        QTest::newRow("every kind and others")
            << QStringLiteral(R"([{"ID":1,"NAME":"Genel Belge","SPEC_FIELD1":"-1"},{"ID":2,"NAME":"Fatura","SPEC_FIELD1":"FT"},)"
                              R"({"ID":5,"NAME":"Genel Fiş","SPEC_FIELD1":"-1"}])")
            << QStringList({"Seçiniz", "Genel Belge", "Genel Fiş"});
    }
    void yaziciTasarimlari()
    {
        QFETCH(QString, tasarimlar);
        QFETCH(QStringList, secenekler);
        if (!tasarimlar.isEmpty())
            QVERIFY(satirEkle("M_PRINT_DESIGN", Json{{"DESIGN_JSON", toStd(tasarimlar)}}));
        sunucu();
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        QStringList basliklar;
        for (QLabel *l : p->bolum(0)->findChildren<QLabel *>(QStringLiteral("baslikMetni")))
            basliklar << l->text();
        QCOMPARE(basliklar.last(), QStringLiteral("Yazdırma ayarları"));
        for (const char *k : {"yazdirma.siparisFisTasarimi", "yazdirma.teklifFisiTasarimi", "yazdirma.tahsilatFisTasarimi"}) {
            auto *f = alan<QwDropdownButtonFormField>(p, k);
            // Ties the existence of the field to the data row: with no design stored, all three
            // fields have to be absent while the heading checked above remains.
            QCOMPARE(f != nullptr, !secenekler.isEmpty());
            if (!f)
                continue;
            QCOMPARE(comboMetinleri(f), secenekler);
            QCOMPARE(f->shownText(), QStringLiteral("Seçiniz"));
        }
        if (secenekler.isEmpty())
            return;
        sec(alan<QwDropdownButtonFormField>(p, "yazdirma.teklifFisiTasarimi"), QStringLiteral("Genel Fiş"));
        // The design's ID is stored, here 5, although the entry stands third in the list. Going
        // back to "Seçiniz" stores -1 and does not remove the key.
        QCOMPARE(p->ayarlar()["yazdirma"]["teklifFisiTasarimi"], Json(5));
        QTRY_VERIFY(alan<QwDropdownButtonFormField>(p, "yazdirma.teklifFisiTasarimi"));
        sec(alan<QwDropdownButtonFormField>(p, "yazdirma.teklifFisiTasarimi"), QStringLiteral("Seçiniz"));
        QCOMPARE(p->ayarlar()["yazdirma"]["teklifFisiTasarimi"], Json(-1));
    }

    // "Aktif sayfalar": ticked by the flags; every close posts the whole list (with the
    // overlay) and takes the reply's; a refusal alerts and keeps the flags as chosen.
    void aktifSayfalar()
    {
        sunucu();
        Json yeni = menu();
        yeni[1]["adi"] = "Fırsatlar";
        // The replies are queued in the order of the two posts: the first is accepted and returns
        // the list with a renamed page, the second is refused.
        a.o.sv->enqueue(menuGuncelleYolu, zarf(1, Json(yeni.dump())));
        a.o.sv->enqueue(menuGuncelleYolu, zarf(99));
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        QTRY_COMPARE(p->sayfaListesi(), menu());
        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "aktifSayfalar"));
        // Unchanged, it still posts.
        QCOMPARE(isaretle(alan<QwMultipleSelectBox>(p, "aktifSayfalar")),
                 QStringList({"Ürünler ✓", "Kampanyalar", "İletişim ✓"}));
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(menuGuncelleYolu)).size(), qsizetype(1));
        QCOMPARE(Json::parse(toStd(a.o.sv->requestsTo(QString::fromLatin1(menuGuncelleYolu))[0].field("menuJson"))), menu());
        // The renamed page shows that the list is taken from the reply; keeping the posted one
        // would leave the old name.
        QTRY_COMPARE(p->sayfaListesi(), yeni);
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("loading")).size(), size_t(1));

        QTRY_VERIFY(alan<QwMultipleSelectBox>(p, "aktifSayfalar"));
        // One call turns "Ürünler" off and "Fırsatlar" on. The second text exists just in the
        // reply's list, so the box must have been rebuilt from it.
        isaretle(alan<QwMultipleSelectBox>(p, "aktifSayfalar"), {"Ürünler", "Fırsatlar"});
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(menuGuncelleYolu)).size(), qsizetype(2));
        Json beklenen = yeni;
        beklenen[0]["anasayfadaGoster"] = 0;
        beklenen[1]["anasayfadaGoster"] = 1;
        QCOMPARE(Json::parse(toStd(a.o.sv->requestsTo(QString::fromLatin1(menuGuncelleYolu))[1].field("menuJson"))),
                 beklenen);
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("alert"))[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // After the refusal the page keeps the flags as chosen, not those from before the post, so
        // the display still matches what the user ticked.
        QCOMPARE(p->sayfaListesi(), beklenen);
        // The overlay has to close after the refused post as well as after the accepted one, or
        // the page would stay blocked.
        for (const auto &y : a.dialogs->cagrilar(QStringLiteral("loading")))
            QTRY_VERIFY(y.yukleniyor->kapandi());
    }

    // The page list file missing or not a list keeps the list empty, with no message.
    void menuDosyasiYok_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("404") << RestReply(404, "yok");
        // The reply is valid JSON but an object, so a successful parse is not enough to accept it.
        QTest::newRow("not a list") << RestReply::json(Json{{"id", "x"}});
        QTest::newRow("no reply") << RestReply::dropped();
    }
    void menuDosyasiYok()
    {
        QFETCH(RestReply, cevap);
        sunucu();
        a.o.sv->setDefault(menuYolu, cevap);
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        QTRY_VERIFY(!a.o.sv->requestsTo(QString::fromLatin1(menuYolu)).isEmpty());
        // The list is empty both before and after the failed load, so there is nothing to poll
        // for. The pause lets a late reply or notice arrive before the checks.
        QTest::qWait(200);
        QCOMPARE(p->sayfaListesi(), Json::array());
        QCOMPARE(isaretle(alan<QwMultipleSelectBox>(p, "aktifSayfalar")), QStringList());
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("snackBar")).empty());
    }

    // Home page: the empty box, videos added from the entry page (a dismissed one adds
    // nothing), a bin removes every video of the address; the topics' fields.
    void anasayfaVideolari()
    {
        Json harita = sunucuHaritasi();
        // The server may send null where a list belongs. The page must show its empty box and
        // still be able to add to the list.
        harita["anasayfa"]["videoListesi"] = nullptr;
        sunucu(harita);
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        bolumSec(p, 1);
        QCOMPARE(p->seciliBolum(), 1);
        QVERIFY(p->bolum(1)->isVisible());
        QStringList basliklar;
        for (QLabel *l : p->bolum(1)->findChildren<QLabel *>(QStringLiteral("baslikMetni")))
            basliklar << l->text();
        QCOMPARE(basliklar, QStringList({"Anasayfa ayarları", "Video listesi"}));
        QVERIFY(alan<QWidget>(p, "videoYok"));
        QCOMPARE(alan<QLabel>(p, "videoYokMetni")->text(), QStringLiteral("Henüz video eklenmemiş"));
        QCOMPARE(alan<QPushButton>(p, "videoEkleDokun")->text(), QStringLiteral("Video eklemek için dokunun"));
        QCOMPARE(alan<QWidget>(p, "videoYok")->height(), 100);

        // The answer is queued before the click, because the double hands it to the next page that
        // is opened. A click without a queued answer counts as dismissed.
        a.dialogs->cevapla(Json{{"frameUrl", "https://video.example/a"}, {"siraNumarasi", 1}});
        QTest::mouseClick(alan<QPushButton>(p, "videoEkleDokun"), Qt::LeftButton);
        QTRY_VERIFY(alan<QWidget>(p, "videoSatiri"));
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("AyarVantelVideoYonetimPage"));
        QVERIFY(!alan<QWidget>(p, "videoYok"));
        a.dialogs->cevapla(Json{{"frameUrl", "https://video.example/b"}, {"siraNumarasi", 2}});
        QTest::mouseClick(alan<QPushButton>(p, "videoYeni"), Qt::LeftButton);
        QTRY_COMPARE(p->findChildren<QLabel *>("videoAdresi").size(), qsizetype(2));
        // The first address is entered a second time with another order number. It is accepted, so
        // the list holds a, b, a.
        a.dialogs->cevapla(Json{{"frameUrl", "https://video.example/a"}, {"siraNumarasi", 3}});
        QTest::mouseClick(alan<QPushButton>(p, "videoYeni"), Qt::LeftButton);
        QTRY_COMPARE(p->ayarlar()["anasayfa"]["videoListesi"].size(), size_t(3));
        // Dismissed: nothing added.
        QTest::mouseClick(alan<QPushButton>(p, "videoYeni"), Qt::LeftButton);
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("page")).size(), size_t(4));
        QTest::qWait(50);
        QCOMPARE(p->ayarlar()["anasayfa"]["videoListesi"].size(), size_t(3));
        QTRY_COMPARE(p->findChildren<QLabel *>("videoAdresi").size(), qsizetype(3));
        QCOMPARE(p->findChildren<QLabel *>("videoAdresi")[0]->text(), QStringLiteral("https://video.example/a"));
        // The bin of the third row is pressed, and the first row goes too, since entries are
        // removed by address: a, b, a becomes b.
        QCOMPARE(Basma::bas(p->findChildren<QToolButton *>("videoSil")[2]), QString());
        QTRY_COMPARE(p->ayarlar()["anasayfa"]["videoListesi"],
                     Json::array({Json{{"frameUrl", "https://video.example/b"}, {"siraNumarasi", 2}}}));

        // The topics: content beside web content (5 to 10 lines), width beside height.
        auto *icerik = alan<QwInputFieldV2>(p, "anasayfa.topic2.content");
        // A non-null plain text editor shows that this field is of the multi-line sort.
        QVERIFY(icerik && icerik->plainTextEdit());
        QCOMPARE(alan<QwInputField>(p, "anasayfa.topic2.width")->text(), QStringLiteral("1500"));
        QCOMPARE(alan<QwInputField>(p, "anasayfa.topic2.height")->text(), QStringLiteral("300"));
        QCOMPARE(alan<QwInputField>(p, "anasayfa.topic4.height")->labelTextLabel()->text(), QStringLiteral("Topic 4 yükseklik"));
        QCOMPARE(p->bolum(1)->findChildren<QFrame *>("kalinAyrac").size(), qsizetype(3));
        alanaYaz(alan<QwInputField>(p, "anasayfa.topic3.width"), QStringLiteral("80%"));
        // The width is stored as text, so a value such as "80%" is kept as typed and not cut to a
        // number.
        QCOMPARE(p->ayarlar()["anasayfa"]["topic3"]["width"], Json("80%"));
        alanaYaz(icerik, QStringLiteral("<b>Yeni</b>"));
        QCOMPARE(p->ayarlar()["anasayfa"]["topic2"]["content"], Json("<b>Yeni</b>"));
    }

    // The entry page hands back what was typed ("12a" keeps 12), or both starting values.
    void videoGirisi_data()
    {
        QTest::addColumn<QString>("adres");
        // The texts are entered one after the other in the same field, so a row can describe
        // typing a number and then clearing it.
        QTest::addColumn<QStringList>("sira");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("confirmed at once") << QString() << QStringList() << R"({"frameUrl":"","siraNumarasi":0})";
        QTest::newRow("letter after digits")
            << "https://v.example/x" << QStringList({"12a"}) << R"({"frameUrl":"https://v.example/x","siraNumarasi":12})";
        // First 7 is stored; the empty text that follows is no number and leaves it, so the result
        // holds 7 and not the starting 0.
        QTest::newRow("cleared keeps the number")
            << QString() << QStringList({"7", ""}) << R"({"frameUrl":"","siraNumarasi":7})";
    }
    void videoGirisi()
    {
        QFETCH(QString, adres);
        QFETCH(QStringList, sira);
        QFETCH(QString, beklenen);
        // The double is removed first, since this test needs the entry page to be really shown and
        // closed by a real dialogs object.
        a.dialogs.reset();
        a.o.goster(new QWidget);
        QwDialogs dialogs;
        auto *w = new AyarVantelVideoYonetimPage;
        auto acilis = dialogs.showPageInModal(a.o.nav.get(), w);
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(w->findChild<QLabel *>("baslikCubugu")->text(), QStringLiteral("Video"));
        QCOMPARE(w->siraNumarasiAlani()->text(), QStringLiteral("0"));
        if (!adres.isEmpty())
            alanaYaz(w->frameUrlAlani(), adres);
        for (const QString &s : sira)
            alanaYaz(w->siraNumarasiAlani(), s);
        QTest::mouseClick(w->onayButonu(), Qt::LeftButton);
        // Comparing the dumped text checks the order of the keys and the types as well: the order
        // number must appear as 12, without quotes.
        QCOMPARE(calistir(std::move(acilis)).dump(), toStd(beklenen));
    }

    // Virtual POS: the topic, the default system, the three services; "Alt bayi" swaps
    // "Bayi No" and the upper dealer's address, the hidden one kept. Secrets are hidden.
    void sanalPos()
    {
        sunucu();
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        bolumSec(p, 2);
        QVERIFY(p->bolum(2)->isVisible());
        QStringList basliklar;
        for (QLabel *l : p->bolum(2)->findChildren<QLabel *>(QStringLiteral("baslikMetni")))
            basliklar << l->text();
        QCOMPARE(basliklar, QStringList({"Nettahsilat", "Sipay", "Akbank"}));
        QCOMPARE(comboMetinleri(alan<QwDropdownButtonFormField>(p, "sanalPos.aktifOdemeSistemi")),
                 QStringList({"Nettahsilat", "Sipay", "Akbank"}));
        QCOMPARE(alan<QwInputField>(p, "sanalPos.topic1.width")->text(), QStringLiteral("max"));
        // The server's map has no such entry, so this is the address that init added to the
        // distribution's settings.
        QCOMPARE(alan<QwInputField>(p, "sanalPos.akbank.odemeUrl")->text(),
                 QStringLiteral("https://banka.example.test/fim/est3Dgate"));
        QCOMPARE(alan<QwInputField>(p, "sanalPos.akbank.odemeYontemi")->text(), QStringLiteral("3d"));
        // Keys and passwords must be obscured, while user names and ids stay readable. The second
        // loop makes sure that the page does not simply hide everything.
        for (const char *k : {"sanalPos.netTahsilat.apiSifre", "sanalPos.sipay.merchantKey", "sanalPos.sipay.appSecret",
                              "sanalPos.akbank.clientSifre", "sanalPos.akbank.storeKey"})
            QCOMPARE(alan<QwInputField>(p, k)->lineEdit()->echoMode(), QLineEdit::Password);
        for (const char *k : {"sanalPos.netTahsilat.apiKullaniciAdi", "sanalPos.sipay.appId", "sanalPos.akbank.clientCode"})
            QCOMPARE(alan<QwInputField>(p, k)->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(alan<QwInputField>(p, "sanalPos.sipay.merchantKey")->text(), QStringLiteral("mk-1"));

        sec(alan<QwDropdownButtonFormField>(p, "sanalPos.aktifOdemeSistemi"), QStringLiteral("Akbank"));
        // The third entry stores 3, so the value is not the zero-based position in the list.
        QCOMPARE(p->ayarlar()["sanalPos"]["aktifOdemeSistemi"], Json(3));
        QTRY_VERIFY(alan<QwInputField>(p, "sanalPos.netTahsilat.bayiID"));
        QVERIFY(!alan<QwInputField>(p, "sanalPos.netTahsilat.ustBayiServisAdresi"));
        QCOMPARE(alan<QwInputField>(p, "sanalPos.netTahsilat.bayiID")->labelTextLabel()->text(), QStringLiteral("Bayi No"));
        alanaYaz(alan<QwInputField>(p, "sanalPos.netTahsilat.bayiID"), QString());
        // An emptied dealer number becomes -1. The stock limit in genelBolum behaves differently
        // and keeps its last number, so the two fields must not share one rule.
        QCOMPARE(p->ayarlar()["sanalPos"]["netTahsilat"]["bayiID"], Json(-1));
        alanaYaz(alan<QwInputField>(p, "sanalPos.netTahsilat.bayiID"), QStringLiteral("7"));
        QCOMPARE(p->ayarlar()["sanalPos"]["netTahsilat"]["bayiID"], Json(7));
        sec(alan<QwDropdownButtonFormField>(p, "sanalPos.netTahsilat.altBayi"), QStringLiteral("Evet"));
        // The swap is done by creating one field and removing the other, hence the lookups by
        // pointer and not by visibility. The 7 entered before has to stay in the map although its
        // field is gone.
        QTRY_VERIFY(alan<QwInputField>(p, "sanalPos.netTahsilat.ustBayiServisAdresi"));
        QVERIFY(!alan<QwInputField>(p, "sanalPos.netTahsilat.bayiID"));
        alanaYaz(alan<QwInputField>(p, "sanalPos.netTahsilat.ustBayiServisAdresi"), QStringLiteral("https://ust.example"));
        alanaYaz(alan<QwInputField>(p, "sanalPos.sipay.merchantKey"), QStringLiteral("MK 2"));
        alanaYaz(alan<QwInputField>(p, "sanalPos.sipay.appSecret"), QStringLiteral("s3cr3t"));
        alanaYaz(alan<QwInputField>(p, "sanalPos.sipay.appId"), QStringLiteral("app-9"));

        // Two videos added, one deleted, a topic edited: all go in the one save.
        bolumSec(p, 1);
        a.dialogs->cevapla(Json{{"frameUrl", "https://video.example/1"}, {"siraNumarasi", 1}});
        QTest::mouseClick(alan<QPushButton>(p, "videoEkleDokun"), Qt::LeftButton);
        // The first video replaces the empty box with a list that has its own add button, so the
        // button for the second video is waited for.
        QTRY_VERIFY(alan<QPushButton>(p, "videoYeni") && alan<QWidget>(p, "videoSatiri"));
        a.dialogs->cevapla(Json{{"frameUrl", "https://video.example/2"}, {"siraNumarasi", 2}});
        QTest::mouseClick(alan<QPushButton>(p, "videoYeni"), Qt::LeftButton);
        QTRY_COMPARE(p->findChildren<QToolButton *>("videoSil").size(), qsizetype(2));
        // The first of two rows with different addresses is removed, leaving the second to appear
        // in the upload.
        QCOMPARE(Basma::bas(p->findChildren<QToolButton *>("videoSil")[0]), QString());
        QTRY_COMPARE(p->findChildren<QToolButton *>("videoSil").size(), qsizetype(1));
        alanaYaz(alan<QwInputFieldV2>(p, "anasayfa.topic1.webContent"), QStringLiteral("<p>Web</p>"));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(kaydetYolu)).size(), qsizetype(1));
        const Json g = gonderilenHarita(*a.o.sv);
        QCOMPARE(g["anasayfa"]["videoListesi"], Json::array({Json{{"frameUrl", "https://video.example/2"}, {"siraNumarasi", 2}}}));
        QCOMPARE(g["anasayfa"]["topic1"]["webContent"], Json("<p>Web</p>"));
        const Json &n = g["sanalPos"]["netTahsilat"];
        QCOMPARE(n["altBayi"], Json(1));
        // The dealer number is sent with its last value even though "Alt bayi" has hidden its
        // field.
        QCOMPARE(n["bayiID"], Json(7));
        QCOMPARE(n["ustBayiServisAdresi"], Json("https://ust.example"));
        // The whole object is compared, so a missing key or an extra one would fail too. The two
        // addresses were not edited and go out as the defaults gave them.
        QCOMPARE(g["sanalPos"]["sipay"],
                 Json({{"merchantKey", "MK 2"}, {"odemeUrl", "https://odeme.example.test/ccpayment/api/paySmart3D"},
                       {"returnUrl", ""}, {"appSecret", "s3cr3t"}, {"appId", "app-9"}}));
        QCOMPARE(g["sanalPos"]["aktifOdemeSistemi"], Json(3));
    }

    // The showcases: three list requests in order on first showing; cards with code, name
    // and picture; "+" posts one request per picked item in order, a bin one at once, and
    // each is followed by the three list requests; a picker left posts nothing but reloads.
    void katalog()
    {
        sunucu();
        // The memberships of the showcases live in a shared map that both handlers capture, so a
        // post changes what the next list request returns. The third showcase is not filled here
        // and begins empty when it is first asked for.
        auto uyeler = std::make_shared<std::map<std::string, std::vector<qint64>>>();
        (*uyeler)["O;"] = {1001, 1003};
        (*uyeler)["K;"] = {1002};
        const std::map<qint64, std::pair<const char *, const char *>> urunler = {
            {1001, {"URN-001-COK-UZUN-BIR-KOD-1234567890", "Rize Çayı"}}, {1002, {"URN-002", "Türk Kahvesi"}},
            {1003, {"URN-003", "Zeytinyağı"}}, {1004, {"URN-004", "Peynir"}}};
        a.o.sv->setHandler(listeYolu, [uyeler, urunler](const RestRequest &r) {
            Json l = Json::array();
            for (qint64 ref : (*uyeler)[toStd(r.field("katalogTur"))])
                l.push_back(Json{{"LOGICALREF", ref}, {"CODE", urunler.at(ref).first}, {"NAME", urunler.at(ref).second}});
            return zarf(1, l);
        });
        // One address serves for adding and removing: an item the showcase holds is taken out, any
        // other is appended. This is why picking an item that is already there removes it.
        a.o.sv->setHandler(ekleSilYolu, [uyeler](const RestRequest &r) {
            auto &l = (*uyeler)[toStd(r.field("katalogTur"))];
            const qint64 ref = r.field("urunID").toLongLong();
            auto it = std::find(l.begin(), l.end(), ref);
            if (it != l.end())
                l.erase(it);
            else
                l.push_back(ref);
            return zarf(1);
        });
        const QImage resim = [] {
            QImage i(60, 60, QImage::Format_RGB32);
            i.fill(QColor(0x55, 0x8B, 0x2F));
            return i;
        }();
        QByteArray png;
        {
            // The inner block ends the buffer's life before the bytes are used as a reply.
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            resim.save(&b, "PNG");
        }
        // Item 1003 is the one with a picture. The card of item 1001 therefore has to fall back to
        // the substitute image, and the test compares the two.
        a.o.sv->setDefault("/assets/images/stok/1003/v.jpg", RestReply(200, png).withHeader("Content-Type", "image/png"));

        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        // The catalogue is made when its section is first shown, so up to here neither the page
        // nor a list request may exist.
        QVERIFY(!p->katalog());
        QCOMPARE(a.o.sv->requestsTo(QString::fromLatin1(listeYolu)).size(), qsizetype(0));
        bolumSec(p, 3);
        AyarKatalogaUrunAtamasiPage *k = p->katalog();
        QVERIFY(k && k->isVisible());
        // The count goes up when a round of the three lists is through, which makes it the signal
        // to wait for before reading cards.
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 1);
        auto turler = [this] {
            QStringList l;
            for (const RestRequest &r : a.o.sv->requestsTo(QString::fromLatin1(listeYolu)))
                l << r.field("katalogTur");
            return l;
        };
        // The order proves that the lists are requested in a fixed sequence, the same one as the
        // headings below.
        QCOMPARE(turler(), QStringList({"O;", "K;", "I;"}));
        QStringList basliklar;
        for (QLabel *l : k->findChildren<QLabel *>("vitrinBasligi"))
            basliklar << l->text();
        QCOMPARE(basliklar, QStringList({"Öne Çıkan Ürünler", "Kampanyalı Ürünler", "İndirimdeki Ürünler"}));
        QCOMPARE(k->urunler(0).size(), size_t(2));
        QCOMPARE(k->yapilanKartSayisi(0), 2);
        QCOMPARE(k->yapilanKartSayisi(2), 0);
        QWidget *kart = k->kart(0, 0);
        QCOMPARE(kart->size(), QSize(200, 250));
        QCOMPARE(kart->findChild<QLabel *>("urunAdi")->text(), QStringLiteral("Rize Çayı"));
        const QString kod = kart->findChild<QLabel *>("urunKodu")->text();
        // The full code has 35 characters. A shorter text that ends in the ellipsis character
        // shows that it was cut to the width of the card.
        QVERIFY2(kod.endsWith(QChar(0x2026)) && kod.size() < 35, qPrintable(kod));
        QCOMPARE(kart->findChild<QWidget *>("urunResmi")->size(), QSize(140, 140));
        auto *yedek = qobject_cast<QwResim *>(kart->findChild<QWidget *>("urunResmi"));
        auto *gercek = qobject_cast<QwResim *>(k->kart(0, 1)->findChild<QWidget *>("urunResmi"));
        QVERIFY(yedek && gercek);
        // Both pictures must have finished loading before the fallback is judged, because a
        // picture still on its way is not yet a missing one.
        QTRY_VERIFY(yedek->hazir() && gercek->hazir());
        QVERIFY(yedek->yedekGosteriliyor());
        QVERIFY(!gercek->yedekGosteriliyor());
        QCOMPARE(gercek->genislik(), 200);

        // A bin: the request at once, then the reload.
        QCOMPARE(Basma::bas(kart->findChild<QToolButton *>("urunSil")), QString());
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 2);
        auto ekleSil = [this] {
            QStringList l;
            for (const RestRequest &r : a.o.sv->requestsTo(QString::fromLatin1(ekleSilYolu)))
                l << r.field("katalogTur") + r.field("urunID");
            return l;
        };
        QCOMPARE(ekleSil(), QStringList({"O;1001"}));
        QCOMPARE(k->urunler(0).size(), size_t(1));
        // Two rounds of three lists: the one on opening and the one after the removal.
        QCOMPARE(turler().size(), 6);

        // "+" on the third showcase: the picker picks several; one request each, in order.
        a.dialogs->cevapla(Json::array({Json{{"LOGICALREF", 1004}, {"CODE", "URN-004"}},
                                        Json{{"LOGICALREF", 1001}, {"CODE", "URN-001"}}}));
        QTest::mouseClick(k->ekleButonu(2), Qt::LeftButton);
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 3);
        QCOMPARE(a.dialogs->cagrilar(QStringLiteral("page")).back().baslik, QStringLiteral("StokListePage"));
        // The texts join showcase and item, so this shows one post for each picked item, in the
        // order of picking. The nine list requests checked next mean that the reload ran once
        // after both posts and not after each.
        QCOMPARE(ekleSil(), QStringList({"O;1001", "I;1004", "I;1001"}));
        QCOMPARE(turler(), QStringList({"O;", "K;", "I;", "O;", "K;", "I;", "O;", "K;", "I;"}));
        QCOMPARE(k->urunler(2).size(), size_t(2));
        QCOMPARE(k->yapilanKartSayisi(2), 2);
        // Picking an item the showcase holds removes it; a picker left sends nothing.
        a.dialogs->cevapla(Json::array({Json{{"LOGICALREF", 1002}}}));
        QTest::mouseClick(k->ekleButonu(1), Qt::LeftButton);
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 4);
        QCOMPARE(k->urunler(1), Json::array());
        // No answer is queued, so the picker counts as left. The number of loads still goes from 4
        // to 5, while the posts stay at four.
        QTest::mouseClick(k->ekleButonu(0), Qt::LeftButton);
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 5);
        QCOMPARE(ekleSil().size(), 4);
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("alert")).empty());
        // The check saves the map on this section too.
        QVERIFY(p->kaydetButonu()->isVisible());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(a.o.sv->requestsTo(QString::fromLatin1(kaydetYolu)).size(), qsizetype(1));
    }

    // A showcase whose list fails keeps what it showed while the others load; one alert
    // per reload. A failed add-or-remove alerts once and the reload follows.
    void katalogHatalari()
    {
        sunucu();
        auto sayac = std::make_shared<int>(0);
        a.o.sv->setHandler(listeYolu, [sayac](const RestRequest &r) {
            const QString tur = r.field("katalogTur");
            // The counter goes up on the second showcase's request only. In the first round it
            // reaches 1 and everything succeeds. In the second it reaches 2, so this list is
            // refused, and the third showcase's request that follows finds it above 1 and is
            // dropped.
            if (tur == QLatin1String("K;") && ++*sayac > 1)
                return zarf(99);
            if (tur == QLatin1String("I;") && *sayac > 1)
                return RestReply::dropped();
            return zarf(1, Json::array({Json{{"LOGICALREF", 1}, {"CODE", "A"}, {"NAME", toStd(tur)}}}));
        });
        a.o.sv->setDefault(ekleSilYolu, zarf(99));
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        bolumSec(p, 3);
        AyarKatalogaUrunAtamasiPage *k = p->katalog();
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 1);
        QVERIFY(a.dialogs->cagrilar(QStringLiteral("alert")).empty());
        // The removal itself is refused, and the reload that runs anyway is the round in which two
        // lists fail.
        QCOMPARE(Basma::bas(k->kart(1, 0)->findChild<QToolButton *>("urunSil")), QString());
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 2);
        // Three things went wrong but two alerts are expected: one for the refused removal and one
        // for the whole reload, however many of its lists failed.
        QTRY_COMPARE(a.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(2));
        for (const auto &c : a.dialogs->cagrilar(QStringLiteral("alert")))
            QCOMPARE(c.metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // The two failed showcases still hold their item from the first round; a failure must not
        // empty them.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(k->urunler(i).size(), size_t(1));
        QCOMPARE(k->yapilanKartSayisi(1), 1);
        // (The transport asks again once on a dropped connection.)
        QStringList turler;
        for (const RestRequest &r : a.o.sv->requestsTo(QString::fromLatin1(listeYolu)))
            if (turler.isEmpty() || turler.last() != r.field("katalogTur"))
                turler << r.field("katalogTur");
        QCOMPARE(turler, QStringList({"O;", "K;", "I;", "O;", "K;", "I;"}));
    }

    // Cards are made as they scroll into view.
    void katalogKartlariGorundukce()
    {
        sunucu();
        Json l = Json::array();
        for (int i = 0; i < 60; ++i)
            l.push_back(Json{{"LOGICALREF", 5000 + i}, {"CODE", "K" + std::to_string(i)}, {"NAME", "Ürün " + std::to_string(i)}});
        // The reply does not look at the showcase asked for, so all three get the same 60 items.
        // The test looks at the first one.
        a.o.sv->setDefault(listeYolu, zarf(1, l));
        AyarVantelPage *p = sayfa();
        QVERIFY(p);
        bolumSec(p, 3);
        AyarKatalogaUrunAtamasiPage *k = p->katalog();
        QTRY_COMPARE(k->tamamlananYuklemeSayisi(), 1);
        const int ilk = k->yapilanKartSayisi(0);
        // The cards are 200 wide, so just a few fit into view. The range leaves room for the
        // window's width and for a card cut by the edge, but not for all 60.
        QVERIFY2(ilk >= 2 && ilk <= 4, qPrintable(QString::number(ilk)));
        QVERIFY(!k->kart(0, 59));
        QScrollBar *b = k->serit(0)->horizontalScrollBar();
        b->setValue(b->maximum());
        // The card is checked right after the scroll bar is moved, without waiting, so it has to
        // be made while the scrolling is handled.
        QVERIFY(k->kart(0, 59));
        QCOMPARE(k->kart(0, 59)->findChild<QLabel *>("urunAdi")->text(), QStringLiteral("Ürün 59"));
        // Jumping to the end must make the cards there and not those passed over. With 3 cards at
        // first, at most 7 may exist now, the extra one being for a card cut by the edge.
        QVERIFY(k->yapilanKartSayisi(0) <= 2 * ilk + 1);
    }

    // The system tab hosts the page as its web-store tab; the bottom bar's four sections.
    void sistemSekmesindeki()
    {
        sunucu();
        // The system tab has to load successfully or it would close the screen. An empty map is
        // enough, as the missing keys are not looked at here.
        a.o.sv->setDefault("/api/Sistem/SistemAyarGetir", zarf(1, Json(Json::object().dump())));
        a.o.goster(new QWidget);
        auto *ayarlar = new AyarlarPage;
        [[maybe_unused]] auto g = a.o.nav->push(ayarlar);
        QCOMPARE(Basma::sekme(ayarlar->sekmeCubugu(), 2), QString());
        auto *s = qobject_cast<AyarSistemPage *>(ayarlar->sekmeIcerigi());
        QVERIFY(s);
        QTRY_VERIFY(!s->yukleniyor());
        QCOMPARE(s->sekmeCubugu()->count(), 2);
        QCOMPARE(s->sekmeCubugu()->tabText(1), QStringLiteral("Vantel"));
        QCOMPARE(Basma::sekme(s->sekmeCubugu(), 1), QString());
        // Unlike in the system tab's own test, the registered maker is left in place, so the tab
        // must produce the real page.
        auto *p = qobject_cast<AyarVantelPage *>(s->webMagazaSayfasi());
        QVERIFY(p);
        QTRY_VERIFY(p->isVisible() && p->duzenlenebilir());
        QStringList alt;
        for (int i = 0; i < 4; ++i)
            alt << p->altSekmeButonu(i)->text();
        QCOMPARE(alt, QStringList({"Genel", "Anasayfa", "Sanal Pos", "Katalog"}));
        // The first section is already selected on opening, so it comes last, where choosing it is
        // a real change. The save button has to stay visible in each of the four.
        for (int i : {1, 2, 3, 0}) {
            bolumSec(p, i);
            QCOMPARE(p->seciliBolum(), i);
            QVERIFY(p->kaydetButonu()->isVisible());
        }
    }
};

// As Q_OBJECT is used in a source file, the moc output included below must come after the class.
QEV_TEST_CLASS(AyarVantelPageTest)
#include "ayarvantelpagetest.moc"
