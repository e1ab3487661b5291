// The production-run form: the run types by right, the fields and their first values, the
// checks, what each run type sends, the manual run through the editor, success, failure,
// and produce and dispatch into the warehouse transfer.
#include "pages/uretim/uretimparametrepage.h"
#include "basma.h"
#include "pages/uretim/uretimreceteyonetimpage.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "ui/qwbutton.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwselectbox.h"
#include "uretimfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

using namespace uretimtest;

namespace {

Json uretimRecetesi(Json anaMiktar)
{
    Json ana{{"ITEMREF", 5}, {"LINETYPE", 4}, {"ITEM_CODE", "VD-1"}, {"ITEM_NAME", "Vida"}, {"UNITLINE_NAME", "ADET"},
             {"UOMREF", 3}, {"USREF", 2}, {"UINFO1", 1}, {"UINFO2", 1}};
    // A null leaves the quantity out of the main line.
    if (!anaMiktar.is_null())
        ana["AMOUNT"] = anaMiktar;
    Json satirlar = Json::array({Json{{"ITEMREF", 8}, {"LINETYPE", 0}, {"AMOUNT", 2.0}, {"ITEM_NAME", "Çelik"}}});
    // The string "yok" leaves out the whole main line. Otherwise it is added after the material,
    // so the main line is at index 1 and not first.
    if (!anaMiktar.is_string() || anaMiktar.get<std::string>() != "yok")
        satirlar.push_back(ana);
    return recete(31, 5, "Vida Reçetesi", "REC-VD", satirlar);
}

} // namespace

class UretimParametreTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    UretimParametrePage *form = nullptr;
    // Gets a value when the modal closes, with or without a result; kapandi() reads it.
    Acilan *acilan = nullptr;

    void ac(const Json &recete, const Json &uretim = Json::object(), Json ambar = Json::object())
    {
        // The permitted warehouses are added to whatever rights the test passes, which is why this
        // argument is taken by value. They become the two entries of depolar().
        ambar["YETKILI_DEPOLAR"] = "[0,1]";
        QVERIFY(t.ac(uretim, ambar));
        // Must follow t.ac(), which replaces the whole URETIM_AYAR object and would drop these two
        // warehouses.
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["HAMMADDE_DEPOSU"] = 1;
        Static::ayarlarJsonSistem()["URETIM_AYAR"]["URETIMDEN_GIRIS_DEPOSU"] = 0;
        t.kayitliDialog();
        t.sahteSayfa("DepoTransferiPage");
        t.o.sv->setDefault(yol(kUret), zarf(1));
        form = qobject_cast<UretimParametrePage *>(QwSayfaTablosu::sayfa(QStringLiteral("UretimParametrePage"),
                                                                         Json{{"recete", recete}}));
        QVERIFY(form);
        acilan = t.modaldaAc(form);
        QVERIFY(bekle([&] { return form->isVisible(); }));
    }
    // Null when the field is not drawn or is not a text input, because qobject_cast passes a null
    // through.
    QLineEdit *satir(const char *ad) const
    {
        auto *f = qobject_cast<QwGirdiKutusu *>(form->alan(ad));
        return f ? f->lineEdit() : nullptr;
    }
    // Sends real key presses, so the length limit and the reading of commas take part. Tests that
    // write to parametreler() go round both.
    void yaz(const char *ad, const QString &metin)
    {
        QLineEdit *e = satir(ad);
        QVERIFY(e);
        e->selectAll();
        QTest::keyClicks(e, metin);
    }
    bool kapandi() const { return acilan->deger.has_value(); }
    // The editor on screen, none while none is.
    static UretimReceteYonetimPage *editorAcik()
    {
        // Unlike bul(), this asks for visibility, so a test can wait for one editor to leave the
        // screen before it looks for the next.
        for (QWidget *w : QApplication::topLevelWidgets())
            for (auto *e : w->findChildren<UretimReceteYonetimPage *>())
                if (e->isVisible())
                    return e;
        return nullptr;
    }

private Q_SLOTS:
    // Closes without a condition, since each test in this class opens the environment.
    void cleanup()
    {
        t.kapat();
        form = nullptr;
    }

    // Both rights change together in these rows: with both there are four run types, without them
    // types 2 and 4 are gone.
    void fieldsFollowTheRights_data()
    {
        QTest::addColumn<int>("gorebilir");
        QTest::addColumn<int>("transfer");
        QTest::addColumn<QString>("turler");
        QTest::newRow("all") << 1 << 1 << "1 2 3 4";
        QTest::newRow("no recipe right, no transfer") << 0 << 0 << "1 3";
    }
    void fieldsFollowTheRights()
    {
        QFETCH(int, gorebilir);
        QFETCH(int, transfer);
        QFETCH(QString, turler);
        ac(uretimRecetesi(4.0), Json{{"RECETE_GOREBILSIN", gorebilir}}, Json{{"DEPO_TRANSFERI", transfer}});
        QStringList idler;
        for (const Json &tur : form->turler())
            idler << QString::number(tur["ID"].get<int>());
        QCOMPARE(idler.join(' '), turler);
        QCOMPARE(form->turler()[0]["NAME"], Json(toStd(Static::getLangData("normal_uretim"))));
        QCOMPARE(etiket(form, "baslikCubugu"), Static::getLangData("uret"));
        QCOMPARE(satir("miktar")->text(), QStringLiteral("0.0"));
        QCOMPARE(satir("belgeNo")->maxLength(), 16);
        QCOMPARE(int(form->depolar().size()), 2);
        auto *hammadde = qobject_cast<QwSelectBox *>(form->alan("hammaddeDeposu"));
        // This is the name of warehouse 1, which ac() stored as HAMMADDE_DEPOSU, so the first
        // choice comes from the settings and not from the list order.
        QCOMPARE(hammadde->valueLabel()->text(), QString::fromUtf8("Araç Deposu"));
        QVERIFY(form->alan("altReceteler"));
        QVERIFY(form->alan("urunBazli"));
        // The dispatch warehouse is not drawn until the dispatch box is ticked.
        QVERIFY(!form->alan("sevkAmbari"));
        auto *sevk = qobject_cast<QCheckBox *>(form->alan("uretVeSevket"));
        // The box itself exists only with the transfer right; the rest of the check is skipped
        // without it.
        QCOMPARE(sevk != nullptr, transfer == 1);
        if (sevk) {
            QCOMPARE(Basma::bas(sevk), QString());
            // The form is redrawn after the tick, so the new field is polled for. The "(*)" in its
            // title marks it as required.
            QVERIFY(bekle([&] { return form->alan("sevkAmbari") != nullptr; }));
            QCOMPARE(qobject_cast<QwSelectBox *>(form->alan("sevkAmbari"))->titleLabel()->text(),
                     Static::getLangData("sevk_ambari") + "(*)");
        }
    }

    void quantityReadsCommasAndKeepsItsLastValue()
    {
        ac(uretimRecetesi(4.0));
        yaz("miktar", QStringLiteral("12,5"));
        QCOMPARE(form->parametreler()["MIKTAR"], Json(12.5));
        satir("miktar")->selectAll();
        // Emptying the field leaves the parameter at 12.5: text that holds no number does not
        // overwrite the last value.
        QTest::keyClick(satir("miktar"), Qt::Key_Delete);
        // The "?" keeps a missing field from passing as an empty one.
        QCOMPARE(form->alan("miktar") ? qobject_cast<QwGirdiKutusu *>(form->alan("miktar"))->text() : "?", QString());
        QCOMPARE(form->parametreler()["MIKTAR"], Json(12.5));
        // Twenty digits are typed and the field stops at 16, so the parameter holds the first
        // sixteen.
        yaz("belgeNo", QStringLiteral("12345678901234567890"));
        QCOMPARE(form->parametreler()["BELGE_NO"], Json("1234567890123456"));
        // The basis buttons: the chosen one filled.
        auto *urun = qobject_cast<QwButton *>(form->alan("urunBazli"));
        QVERIFY(!urun->filled());
        QTest::mouseClick(urun, Qt::LeftButton);
        QVERIFY(bekle([&] { return form->baz() == UretimParametrePage::Baz::Urun; }));
        // The buttons are looked up again because changing the basis redraws the form, and the
        // earlier pointer may no longer be the one on screen.
        QVERIFY(qobject_cast<QwButton *>(form->alan("urunBazli"))->filled());
        QVERIFY(!qobject_cast<QwButton *>(form->alan("receteBazli"))->filled());
        QCOMPARE(satir("miktar")->text(), QString()); // a redraw keeps what was typed
    }

    // The product basis divides by the main line's quantity. With 1 the division would change
    // nothing and with 0 or no main line it is impossible, so the buttons are shown for 4 only.
    void basisButtonsOnlyWithAMainLineToDivideBy_data()
    {
        QTest::addColumn<Json>("anaMiktar");
        QTest::addColumn<bool>("butonlar");
        QTest::newRow("4") << Json(4.0) << true;
        QTest::newRow("1") << Json(1) << false;
        QTest::newRow("0") << Json(0) << false;
        QTest::newRow("no main line") << Json("yok") << false;
    }
    void basisButtonsOnlyWithAMainLineToDivideBy()
    {
        QFETCH(Json, anaMiktar);
        QFETCH(bool, butonlar);
        ac(uretimRecetesi(anaMiktar));
        QCOMPARE(form->alan("urunBazli") != nullptr, butonlar);
        // Sets the basis even where no button offers it, so the calculation itself is tested and
        // not only the buttons.
        form->setBaz(UretimParametrePage::Baz::Urun);
        form->parametreler()["MIKTAR"] = 8.0;
        // With a main quantity of 4, 8 / 4 = 2 runs. In the other rows the typed 8 is used
        // unchanged.
        QCOMPARE(form->uretimMiktari(), butonlar ? 2.0 : 8.0);
        QVERIFY(std::isfinite(form->uretimMiktari()));
    }

    // The second row fails two checks and expects both notices, so a failed quantity does not hide
    // the missing number. The last row uses a main quantity of 0, which leaves dispatch nothing to
    // multiply.
    void checksStopTheRun_data()
    {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<bool>("zorunlu");
        QTest::addColumn<bool>("sevket");
        QTest::addColumn<QStringList>("uyarilar");
        QTest::addColumn<int>("snack");
        QTest::newRow("zero") << 0.0 << false << false << QStringList{"miktar_hata"} << 0;
        QTest::newRow("zero, number required") << 0.0 << true << false << QStringList{"miktar_hata"} << 1;
        QTest::newRow("number required") << 5.0 << true << false << QStringList{} << 1;
        QTest::newRow("dispatch without main quantity") << 5.0 << false << true
                                                        << QStringList{QString::fromUtf8("Reçetede miktarı olan bir ana ürün satırı bulunmadığından üret ve sevket yapılamaz.")} << 0;
    }
    void checksStopTheRun()
    {
        QFETCH(double, miktar);
        QFETCH(bool, zorunlu);
        QFETCH(bool, sevket);
        QFETCH(QStringList, uyarilar);
        QFETCH(int, snack);
        ac(uretimRecetesi(sevket ? Json(0) : Json(2.0)), Json::object(), Json{{"DEPO_TRANSFERI", 1}});
        // This setting is held in static state that other tests share, so it is put back to false
        // at the end.
        Static::ayarlarJsonSistem()["ZORUNLU_FIS_NUMARASI"] = zorunlu;
        form->parametreler()["MIKTAR"] = miktar;
        form->parametreler()["URET_SEVKET"] = sevket;
        QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("uretButonu")), Qt::LeftButton);
        // Gives the event loop time to show any notice before they are counted; there is no event
        // to wait for when nothing is sent.
        QTest::qWait(20);
        QStringList gorulen;
        // The data rows hold the translation key, because they are built before ac() has run for
        // them. It is replaced by the text here.
        for (QString &u : uyarilar)
            if (u == QLatin1String("miktar_hata"))
                u = Static::getLangData("miktar_hata");
        for (const auto &c : t.cagrilar("alert")) {
            QCOMPARE(c.baslik, Static::getLangData("uyari"));
            gorulen << c.metin;
        }
        QCOMPARE(gorulen, uyarilar);
        const auto snackler = t.cagrilar("snackBar");
        QCOMPARE(int(snackler.size()), snack);
        if (snack) {
            QCOMPARE(snackler[0].metin, QString::fromUtf8("Fiş / Belge Numarası girilmeniz zorunlu kılınmıştır."));
            QCOMPARE(snackler[0].sure, 1000);
        }
        // A stopped run sends no request and leaves the form open.
        QVERIFY(t.istekler(kUret).isEmpty());
        QVERIFY(!kapandi());
        Static::ayarlarJsonSistem()["ZORUNLU_FIS_NUMARASI"] = false;
    }

    // Quantities go out with a comma and eight decimals. On the product basis 10 is divided by the
    // main line's 4 and 2,50000000 is sent. Type 3 sends its quantity unchanged and differs by
    // tersIslem = 1.
    void runTypesSendTheirQuantities_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<bool>("urunBazli");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("gonderilen");
        QTest::addColumn<QString>("ters");
        QTest::newRow("normal") << 1 << false << 10.0 << "10,00000000" << "0";
        QTest::newRow("product basis") << 1 << true << 10.0 << "2,50000000" << "0";
        QTest::newRow("dismantle") << 3 << false << 2.0 << "2,00000000" << "1";
    }
    void runTypesSendTheirQuantities()
    {
        QFETCH(int, tur);
        QFETCH(bool, urunBazli);
        QFETCH(double, miktar);
        QFETCH(QString, gonderilen);
        QFETCH(QString, ters);
        ac(uretimRecetesi(4.0));
        form->parametreler()["URETIM_TURU"] = tur;
        form->parametreler()["MIKTAR"] = miktar;
        form->parametreler()["BELGE_NO"] = "UF-9";
        // These two values are the reverse of the settings made in ac(), so the request can pass
        // only by reading the form's own choice.
        form->parametreler()["HAMMADDE_DEPOSU"] = 0;
        form->parametreler()["URETIMDEN_GIRIS_DEPOSU"] = 1;
        form->setAltUretim(true);
        if (urunBazli)
            form->setBaz(UretimParametrePage::Baz::Urun);
        calistir(form->uret());
        const auto istekler = t.istekler(kUret);
        QCOMPARE(istekler.size(), qsizetype(1));
        QCOMPARE(alan(istekler[0], "miktar"), gonderilen);
        QCOMPARE(alan(istekler[0], "tersIslem"), ters);
        QCOMPARE(alan(istekler[0], "master_ref"), QStringLiteral("31"));
        QCOMPARE(alan(istekler[0], "belge_no"), QStringLiteral("UF-9"));
        QCOMPARE(alan(istekler[0], "kaynakDepo"), QStringLiteral("0"));
        QCOMPARE(alan(istekler[0], "hedefDepo"), QStringLiteral("1"));
        QCOMPARE(alan(istekler[0], "altUretim"), QStringLiteral("true"));
        // The detail field is absent, not empty, when the run did not go through the editor.
        QCOMPARE(alan(istekler[0], "manuel_uretim_detaylari"), QStringLiteral("<yok>"));
        // Success: the awaited notice, then the form closes.
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(t.cagrilar("alert")[0].baslik, Static::getLangData("bilgi"));
        QCOMPARE(t.cagrilar("alert")[0].metin, Static::getLangData("islem_basariyla_tamamlandi"));
        QVERIFY(bekle([&] { return kapandi(); }));
        // Without dispatch no further page is opened.
        QCOMPARE(t.cagrilar("page").size(), size_t(0));
    }

    void aFailedRunKeepsTheForm()
    {
        ac(uretimRecetesi(4.0));
        // Replaces the success reply that ac() installed.
        t.o.sv->setDefault(yol(kUret), zarf(2));
        form->parametreler()["MIKTAR"] = 3.0;
        calistir(form->uret());
        QCOMPARE(t.cagrilar("alert").back().metin,
                 QString::fromUtf8("İşlem sırasında hata oluştu. Lütfen Erp sisteminizdeki malzeme yönetim fişlerini kontrol ediniz."));
        QTest::qWait(20);
        QVERIFY(!kapandi());
        // The typed quantity survives the failure, so the user can start again without filling in
        // the form.
        QCOMPARE(form->parametreler()["MIKTAR"], Json(3.0));
        // A dropped connection is a failure too; the form can run again.
        t.o.sv->setDefault(yol(kUret), RestReply::dropped());
        // Also shows that the first failure left the form ready: a run that was still held as busy
        // would not add the second alert.
        calistir(form->uret());
        QCOMPARE(t.cagrilar("alert").size(), size_t(2));
        QVERIFY(!kapandi());
    }

    void manualRunsGoThroughTheEditorOnACopy()
    {
        ac(uretimRecetesi(4.0), Json::object(), Json{{"DEPO_TRANSFERI", 1}});
        // The refusal keeps the form open, which the second round needs.
        t.o.sv->setDefault(yol(kUret), zarf(2));
        form->parametreler()["URETIM_TURU"] = 4;
        form->parametreler()["MIKTAR"] = 3.0;
        // Twice after a failure: the editor multiplies the recipe's own amounts each time.
        for (int tur = 0; tur < 2; ++tur) {
            // Started without waiting, because the run pauses until the editor is closed.
            QevGorev::baslat(form->uret());
            UretimReceteYonetimPage *editor = nullptr;
            QVERIFY(bekle([&] { return (editor = editorAcik()) != nullptr; }));
            QCOMPARE(editor->satirlar()[0]["AMOUNT"], Json(6.0));
            QCOMPARE(editor->satirlar()[1]["AMOUNT"], Json(12.0));
            calistir(editor->kaydet());
            // One more request per round; none is sent before the editor is saved.
            QVERIFY(bekle([&] { return t.istekler(kUret).size() == tur + 1; }));
            const RestRequest r = t.istekler(kUret).back();
            // The amounts in the details are already multiplied, so the quantity goes out as 1;
            // sending 3 as well would count it twice.
            QCOMPARE(alan(r, "miktar"), QStringLiteral("1,00000000"));
            QCOMPARE(alan(r, "tersIslem"), QStringLiteral("1"));
            const Json detay = Json::parse(alan(r, "manuel_uretim_detaylari").toStdString());
            QCOMPARE(detay.size(), size_t(2));
            QCOMPARE(detay[1]["AMOUNT"], Json(12.0));
            QVERIFY(bekle([&] { return t.cagrilar("alert").size() == size_t(tur + 1); }));
            // Without this wait the next round could find the editor that is still closing.
            QVERIFY(bekle([&] { return editorAcik() == nullptr; }));
        }
        QVERIFY(!kapandi());
        // Leaving the editor without a result closes the form and sends nothing.
        QevGorev::baslat(form->uret());
        UretimReceteYonetimPage *editor = nullptr;
        QVERIFY(bekle([&] { return (editor = editorAcik()) != nullptr; }));
        // Closed without saving, so the run receives no lines to send. The request count stays at
        // the two from the loop.
        qwSayfayiKapat(editor);
        QVERIFY(bekle([&] { return kapandi(); }));
        QCOMPARE(t.istekler(kUret).size(), qsizetype(2));
    }

    void produceAndDispatchOpensTheTransfer()
    {
        ac(uretimRecetesi(2.0), Json::object(), Json{{"DEPO_TRANSFERI", 1}});
        // The main line holds 2, so 3 runs make 2 * 3 = 6 pieces to transfer.
        form->parametreler()["MIKTAR"] = 3.0;
        form->parametreler()["URET_SEVKET"] = true;
        form->parametreler()["DEPO"] = 1;
        form->parametreler()["URETIMDEN_GIRIS_DEPOSU"] = 0;
        form->parametreler()["BELGE_NO"] = "B-7";
        calistir(form->uret());
        QVERIFY(bekle([&] { return kapandi(); }));
        SahteSayfa *transfer = nullptr;
        QVERIFY(bekle([&] {
            return (transfer = t.o.nav->findChild<SahteSayfa *>(QStringLiteral("DepoTransferiPage"))) != nullptr;
        }));
        const Json &a = transfer->argumanlar;
        // Only the produced main product is handed over, not the material line.
        QCOMPARE(a["uretimSatirlari"].size(), size_t(1));
        QCOMPARE(a["uretimSatirlari"][0]["AMOUNT"], Json(6.0));
        QCOMPARE(a["uretimSatirlari"][0]["ITEMREF"], Json(5));
        QCOMPARE(a["uretimSatirlari"][0]["UNITLINE_NAME"], Json("ADET"));
        // The target comes from DEPO, while the warehouse the goods entered is passed separately.
        // Using 1 and 0 makes a swap of the two visible.
        QCOMPARE(a["hedefDepo"], Json(1));
        QCOMPARE(a["uretimGirisDepo"], Json(0));
        QCOMPARE(a["uretimBelgeNo"], Json("B-7"));
    }
};

QEV_TEST_CLASS(UretimParametreTest)
#include "uretimparametretest.moc"
