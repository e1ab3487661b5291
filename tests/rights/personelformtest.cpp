// The user form: the new record, the choices it offers, the telephone field, the
// required-field check, the save and its answers, and an existing record that cannot be
// read.
#include "pages/yonetim/personel_yonetimi/personelekleguncellepage.h"
#include "personelfixture.h"
#include "basma.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace personeltest;

namespace {
// The keys come in the order in which the record iterates. The expected list of the new-record
// test is not alphabetical, so the comparison also fixes the order in which the fields are
// written.
std::vector<std::string> anahtarlar(const Json &j)
{
    std::vector<std::string> l;
    for (auto it = j.begin(); it != j.end(); ++it)
        l.push_back(it.key());
    return l;
}

} // namespace

// Drives the form in a real modal. Typed texts and choices go into form->kayit(), which is sent
// whole on saving, and acilan->deger stays empty until the modal closes, so it tells a closed form
// from an open one. Fields are looked up by key at each use, because a choice makes the form draw
// new widgets.
class PersonelFormTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    PersonelEkleGuncellePage *form = nullptr;
    Acilan *acilan = nullptr;

    // Without a row the form starts a new record; with one it reads the user from the server by
    // ID. This helper waits for hazir, so a test whose record cannot be read opens the form by
    // itself and waits for the closing instead.
    void ac(std::optional<Json> satir = std::nullopt)
    {
        form = new PersonelEkleGuncellePage(std::move(satir));
        acilan = t.modaldaAc(form);
        QVERIFY(bekle([&] { return form->hazir(); }));
    }
    // The fields as the form drew them last: it draws them anew after a choice.
    QwInputField *alan(const char *ad) const { return Basma::bul<QwInputField>(form, QString::fromLatin1(ad)); }
    QwSelectBox *secim(const char *ad) const { return Basma::bul<QwSelectBox>(form, QString::fromLatin1(ad)); }
    // Opens the choice's sheet: the texts of its lines; `sec` >= 0 clicks that line.
    QStringList secenekler(const char *ad, int sec = -1)
    {
        QStringList l;
        // A box that cannot be pressed, or a sheet that does not open with lines, gives an empty
        // list, which then fails in the caller's comparison.
        if (!Basma::bas(secim(ad)).isEmpty())
            return l;
        QwSelectBoxSheet *sayfa = nullptr;
        if (!bekle([&] { return (sayfa = secim(ad)->sheet()) && !sayfa->lines().isEmpty(); }))
            return l;
        // The texts are copied before a line is clicked, because the click may close the sheet and
        // take its lines with it.
        for (auto *r : sayfa->lines())
            l << r->text();
        // A failed click adds one more text to the result. The caller compares texts or their
        // number, so the failure shows there without a separate check.
        if (sec >= 0 && !Basma::bas(sayfa->lines()[sec]).isEmpty())
            l << QStringLiteral("<the line cannot be pressed>");
        return l;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        t.o.sv->setDefault(yol("/Tanimlamalar/Departmanlar"), zarf(1, Json::array({Json{{"NR", 0}, {"NAME", "Merkez"}}})));
        t.o.sv->setDefault(yol("/Kullanici/SatisPersonelleriTablo"),
                           zarf(1, Json::array({Json{{"LOGICALREF", 701}, {"DEFINITION_", "Elif Demir"}}})));
        t.o.sv->setDefault(yol("/Kullanici/PersonelEkleGuncelle"), zarf(1));
    }
    void cleanup()
    {
        t.kapat();
        form = nullptr;
    }

    void newRecordHasTheTwentyKeysAndNoParentChoice()
    {
        ac();
        const std::vector<std::string> beklenen = {
            "ID", "AUTH_ID", "DEPARTMENT_ID", "CLIENT_NAME", "CLIENT_SLSMAN_REF", "PARENT_ID", "SLSMAN_PASSWORD",
            "SLSMAN_USERNAME", "SLS_PASSWORD", "SLS_USER_NAME", "OZELLIK_JSON", "TELNUMBER", "WAREHOUSE_REF", "CYPHCODE",
            "SPECODE", "CS_REF", "USER_TYPE", "CLIENT_APP_CODE", "CARI_YETKI_KODLARI", "MALZEME_YETKI_KODLARI"};
        // Both names and order are compared, so adding, dropping or moving a field of the new
        // record needs a change here too.
        QCOMPARE(anahtarlar(form->kayit()), beklenen);
        QCOMPARE(form->kayit()["ID"], Json(-1));
        QCOMPARE(form->kayit()["MALZEME_YETKI_KODLARI"], Json(""));
        // The "Seçiniz" entry has the new user's own id: it is not offered.
        QCOMPARE(secenekler("PARENT_ID", 1), QStringList({"Elif Demir", "IŞIL Kaya", ""}));
        QVERIFY(bekle([&] { return form->kayit()["PARENT_ID"] == Json(2); }));
        QVERIFY(!alan("SPECODE")->isEnabled() || !alan("SPECODE")->lineEdit()->isEnabled());
        QVERIFY(!alan("CYPHCODE")->lineEdit()->isEnabled());
        QCOMPARE(alan("SLS_PASSWORD")->lineEdit()->echoMode() == QLineEdit::Normal, false);
    }

    void existingUserOffersSeciniz()
    {
        // The server's record is deliberately partial, with four keys. Its CS_REF of 1 must be
        // used in place of the 9 in the list row the form was opened with.
        t.o.sv->setDefault(yol("/Kullanici/PersonelGetirByID"),
                           zarf(1, Json{{"ID", 2}, {"PARENT_ID", nullptr}, {"SLS_USER_NAME", "isil"}, {"CS_REF", 1}}));
        ac(personeller()[1]);
        QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/Kullanici/PersonelGetirByID"))[0]), QStringList{"kullanici_id=2"});
        QCOMPARE(secim("PARENT_ID")->valueLabel()->text(), QStringLiteral("Seçiniz"));
        QCOMPARE(secim("CS_REF")->valueLabel()->text(), QStringLiteral("Merkez Kasa"));
        QCOMPARE(alan("SLS_USER_NAME")->lineEdit()->text(), QStringLiteral("isil"));
        // Every other user and "Seçiniz", which clears the attachment.
        QCOMPARE(secenekler("PARENT_ID", 1), QStringList({"Seçiniz", "Elif Demir", ""}));
        QVERIFY(bekle([&] { return form->kayit()["PARENT_ID"] == Json(1); }));
        // Position 0 is "Seçiniz". The record must then hold null, not the id that the entry
        // carries in the list.
        secenekler("PARENT_ID", 0);
        QVERIFY(bekle([&] { return form->kayit()["PARENT_ID"].is_null() && form->kayit().contains("PARENT_ID"); }));
    }

    void unreadableRecordClosesWithTheFailure_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("99") << zarf(99);
        // The server sends a text of its own here, yet the expected alert is the same general
        // message as for the other failures.
        QTest::newRow("bulunamadı") << zarf(2, nullptr, "Kullanıcı bulunamadı.");
        QTest::newRow("kopuk") << RestReply::dropped();
        // The status is 200 but the JSON is cut off, so a successful status alone must not be
        // taken for a readable record.
        QTest::newRow("bozuk") << RestReply(200, "{\"Sonuc\":");
    }
    void unreadableRecordClosesWithTheFailure()
    {
        QFETCH(RestReply, cevap);
        t.o.sv->setDefault(yol("/Kullanici/PersonelGetirByID"), cevap);
        form = new PersonelEkleGuncellePage(personeller()[1]);
        acilan = t.modaldaAc(form);
        // The form must close by itself. The single alert and the absence of a save request are
        // read after that, when the failure has been handled.
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle")).size(), 0);
    }

    void telephoneTakesTenDigitsOnly()
    {
        ac();
        // Letters, dashes and spaces are dropped and the first ten digits kept: the digits are
        // 0532111223344, of which 0532111223 remains.
        yaz(alan("TELNUMBER"), QStringLiteral("05a32-1112233 44"));
        QCOMPARE(form->kayit()["TELNUMBER"], Json("0532111223"));
        yaz(alan("CLIENT_NAME"), QStringLiteral(" Ayşe "));
        // The name keeps its outer spaces; cleaning of the text applies to the telephone field.
        QCOMPARE(form->kayit()["CLIENT_NAME"], Json(" Ayşe "));
    }

    void requiredFields_data()
    {
        QTest::addColumn<Json>("degisiklik");
        QTest::addColumn<QString>("mesaj");
        const QString s = QStringLiteral("\n\r");
        // An untouched new record fails all five checks. The messages are joined in this fixed
        // order, each with its own line ending, into one alert.
        QTest::newRow("hepsi boş") << Json::object()
                                   << "- Lütfen kullanıcı adı giriniz " + s + "- Lütfen şifre giriniz " + s
                                          + "- Lütfen kasa seçiniz " + s + "- Lütfen bölüm seçiniz " + s
                                          + "- Lütfen depo seçiniz " + s;
        // Zero is a missing cash box but a valid department and depot, so one message remains. A
        // single space passes as a user name.
        QTest::newRow("sıfırlar") << Json{{"SLS_USER_NAME", " "}, {"SLS_PASSWORD", "x"}, {"CS_REF", 0},
                                          {"DEPARTMENT_ID", 0}, {"WAREHOUSE_REF", 0}}
                                  << "- Lütfen kasa seçiniz " + s;
        // Null counts as missing for a text and for a choice alike, while the depot with number 1
        // passes.
        QTest::newRow("null") << Json{{"SLS_USER_NAME", nullptr}, {"SLS_PASSWORD", "x"}, {"CS_REF", 2},
                                      {"DEPARTMENT_ID", nullptr}, {"WAREHOUSE_REF", 1}}
                              << "- Lütfen kullanıcı adı giriniz " + s + "- Lütfen bölüm seçiniz " + s;
        QTest::newRow("tamam") << Json{{"SLS_USER_NAME", "a"}, {"SLS_PASSWORD", "x"}, {"CS_REF", 2},
                                       {"DEPARTMENT_ID", 0}, {"WAREHOUSE_REF", 0}}
                               << "";
    }
    void requiredFields()
    {
        QFETCH(Json, degisiklik);
        QFETCH(QString, mesaj);
        Json kayit = PersonelEkleGuncellePage::yeniKayit();
        kayit.update(degisiklik);
        // The ID is set after the changes are merged in, so the form treats the record as an
        // existing one and takes these values from the server's answer.
        kayit["ID"] = 5;
        t.o.sv->setDefault(yol("/Kullanici/PersonelGetirByID"), zarf(1, kayit));
        ac(Json{{"ID", 5}});
        QCOMPARE(Basma::bas(form->kaydetButonu()), QString());
        // The valid row ends here: the form closes, one save goes out and no alert appears. The
        // other rows must leave the form open with nothing sent.
        if (mesaj.isEmpty()) {
            QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
            QCOMPARE(t.cagrilar("alert").size(), size_t(0));
            QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle")).size(), 1);
            return;
        }
        QVERIFY(bekle([&] { return !t.cagrilar("alert").empty(); }));
        QCOMPARE(t.cagrilar("alert")[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(t.cagrilar("alert")[0].metin, mesaj);
        QCOMPARE(t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle")).size(), 0);
        QVERIFY(!acilan->deger);
    }

    // A choice writes the record; the save sends it whole and closes with its notice.
    void saveSendsTheRecordAndCloses_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("sure");
        QTest::newRow("1") << zarf(1) << "Bilgi" << "İşlem başarıyla tamamlandı." << 1000;
        QTest::newRow("2") << zarf(2, nullptr, "Kullanıcı adı kullanımda!") << "Uyarı" << "Kullanıcı adı kullanımda!" << 2500;
        // With a dropped connection there is no server text, so the notice has the warning title
        // and an empty body, and stays for 2500 like the refusal above.
        QTest::newRow("kopuk") << RestReply::dropped() << "Uyarı" << "" << 2500;
    }
    void saveSendsTheRecordAndCloses()
    {
        QFETCH(RestReply, cevap);
        QFETCH(QString, baslik);
        QFETCH(QString, metin);
        QFETCH(int, sure);
        t.o.sv->setDefault(yol("/Kullanici/PersonelEkleGuncelle"), cevap);
        ac();
        yaz(alan("SLS_USER_NAME"), QStringLiteral("ayse"));
        yaz(alan("SLS_PASSWORD"), QStringLiteral("s3cret"));
        // Two lines are expected, the two cash boxes. A failed click would add a third text and
        // break the count.
        QCOMPARE(secenekler("CS_REF", 1).size(), 2);
        QVERIFY(bekle([&] { return form->kayit()["CS_REF"] == Json(2); }));
        QVERIFY(bekle([&] { return secim("CS_REF") && secim("CS_REF")->valueLabel()->text() == QStringLiteral("Araç Kasası"); }));
        // The typed texts survive the redraw.
        QCOMPARE(alan("SLS_USER_NAME")->lineEdit()->text(), QStringLiteral("ayse"));
        // The expected record is a copy taken after the cash box was chosen, with the two values
        // still to be picked written in by hand. The sheets below must bring the form's own record
        // to the same state.
        Json kayit = form->kayit();
        kayit["DEPARTMENT_ID"] = 0;
        kayit["WAREHOUSE_REF"] = 1;
        // The two remaining choices through their sheets as well.
        for (const char *ad : {"DEPARTMENT_ID", "WAREHOUSE_REF"}) {
            QCOMPARE(Basma::bas(secim(ad)), QString());
            QwSelectBoxSheet *sayfa = nullptr;
            QVERIFY(bekle([&] { return (sayfa = secim(ad)->sheet()) && !sayfa->lines().isEmpty(); }));
            // The last line is department 0, the single one offered, and then depot 1, the second
            // of the two in the local table. These match the values written into the expected
            // copy.
            QCOMPARE(Basma::bas(sayfa->lines().last()), QString());
            QVERIFY(bekle([&] { return form->kayit()[ad] == kayit[ad]; }));
        }
        QCOMPARE(Basma::bas(form->kaydetButonu()), QString());
        // The form closes in all three rows, also when the server refuses or the connection drops.
        // The outcome is told by the notice alone.
        QVERIFY(bekle([&] { return acilan->deger.has_value(); }));
        const auto istekler = t.o.sv->requestsTo(yol("/Kullanici/PersonelEkleGuncelle"));
        // A dropped connection is tried again by the client: every try carries the record.
        QVERIFY(!istekler.isEmpty());
        // The record travels as JSON text in the single field "kullanici". It is parsed before
        // comparing, so spacing in the text does not matter.
        for (const auto &r : istekler)
            QCOMPARE(Json::parse(r.field("kullanici").toStdString()), kayit);
        QCOMPARE(t.cagrilar("snackBar").size(), size_t(1));
        QCOMPARE(t.cagrilar("snackBar")[0].baslik, baslik);
        QCOMPARE(t.cagrilar("snackBar")[0].metin, metin);
        QCOMPARE(t.cagrilar("snackBar")[0].sure, sure);
        // The local user table is refreshed whatever the answer.
        QVERIFY(bekle([&] { return t.o.sv->requestsTo(yol("/NoAuth/Personeller")).size() == 1; }));
    }
};

QEV_TEST_CLASS(PersonelFormTest)
#include "personelformtest.moc"
