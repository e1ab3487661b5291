// The two filling reports against the REST double: the traceability report (its request at
// the screen's moment, one row per filling, the batches grouped from the start with their
// analysis and print buttons, a filling without cylinders, a batch that names no filling,
// the filter panel, a reply without a list, a failed call) and the lab-analysis report
// (ramps first, its request, the result boxes, the ramp choice and "Ara", a row opening the
// analysis, a failed ramp list); the filling home's two report tiles; the pictures.
#include "basma.h"
#include "dolumfixture.h"
#include "ekrangoruntusu.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevwebsocket.h"
#include "classes/qevwskanal.h"
#include "pages/nivro/dolum/dolumoperasyonuanasayfapage.h"
#include "pages/nivro/dolum/dolumraporlaripage.h"
#include "pages/raporlar/rapor_gaz_lab/raporgazlabanalizpage.h"
#include "qevtestregistry.h"
#include "tablotiklama.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwyanpanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace dolum;

namespace dolumraporu {
const QString kIzlemeYolu = QStringLiteral("/api/TupGazRaporlar/DolumIzlenebilirlik");
const QString kLabYolu = QStringLiteral("/api/Gaz/GazLabAnalizRaporlari");
const QString kRampaYolu = QStringLiteral("/api/NivroDolum/DolumRampaListele");
const QDateTime kAn(QDate(2026, 12, 17), QTime(9, 5, 1, 250));

Json izHareket(int kart, const char *parti, const char *seri)
{
    return Json{{"TUP_KIMLIK_KART_ID", kart}, {"ISLEM_TARIHI", "2026-12-17T09:05:00.000"}, {"DOLUM_PARTI_NO", parti},
                {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"}, {"TUP_SERI_NO_URETICI", seri}, {"TUP_SAHIBI_UNVAN", "Kaya Market"}};
}

Json dolumKaydi(int id, const char *parti, Json hareketler, Json analizler)
{
    Json d{{"DOLUM_ISLEM", Json{{"ID", id}, {"PARTI_NO", parti}, {"ISLEM_TARIHI", "2026-12-16T18:00:00.000"}}},
           {"DOLUM_HAREKETLERI", std::move(hareketler)}};
    if (!analizler.is_null())
        d["DOLUM_ANALIZ_DEGERLERI"] = std::move(analizler);
    return d;
}

// Filling 7 (P-1, two cylinders, no analysis rows), filling 8 (P-1 too, analysed), filling
// 9 (P-2, no cylinders, analysed), filling 10 (its cylinder names batch X-9, no filling has).
Json izDolumlar(bool ilkiAnalizli = false)
{
    const Json analiz = Json::array({Json{{"ID", 1}, {"TUP_KIMLIK_KART_ID", 101}}});
    return Json::array({dolumKaydi(7, "P-1", Json::array({izHareket(101, "P-1", "MK-101"), izHareket(102, "P-1", "MK-102")}),
                                   ilkiAnalizli ? analiz : Json::array()),
                        dolumKaydi(8, "P-1", Json::array({izHareket(103, "P-1", "MK-103")}), analiz),
                        dolumKaydi(9, "P-2", Json::array(), analiz),
                        dolumKaydi(10, "P-3", Json::array({izHareket(104, "X-9", "MK-104")}), nullptr)});
}

QWidget *grupCizgisi(QWidget *sayfa, const QString &parti)
{
    for (QWidget *w : sayfa->findChildren<QWidget *>(QStringLiteral("dolumGrubu")))
        if (w->property("partiNo").toString() == parti)
            return w;
    return nullptr;
}

QStringList kutuDegerleri(QWidget *hucre)
{
    QStringList l;
    for (const char *k : {"saflik", "basinc", "sicaklik"})
        l << hucre->findChild<QWidget *>(QString::fromLatin1(k))->findChild<QLabel *>(QStringLiteral("deger"))->text();
    return l;
}
} // namespace dolumraporu

using namespace dolumraporu;

class DolumRaporlariTest : public QObject
{
    Q_OBJECT
    Ortam o;
    QTemporaryDir dizin;

    template <class P>
    P *ac(std::function<P *()> kur)
    {
        P *p = kur();
        QSignalSpy y(p, &P::yuklendi);
        o.m.goster(p);
        if (!bekle(y))
            return nullptr;
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        o.dialogs->temizle();
    }
    void cleanup()
    {
        o.m.nav.reset();
        QevWebSocket::unut();
        Static::ayarlarJson().erase("YAZICI_SERVIS_ADRESI");
        o.kapat();
    }

    void izlenebilirlik()
    {
        o.m.sv->setDefault(kIzlemeYolu, zarf(1, izDolumlar()));
        auto *p = ac<DolumRaporlariPage>([] { return new DolumRaporlariPage([] { return kAn; }); });
        QVERIFY(p);
        // Opened as it is: the range starts and ends at the screen's moment.
        const RestRequest r = o.m.sv->requestsTo(kIzlemeYolu).front();
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "dolumNumarasi", "dolumIslemIdArray"}));
        QCOMPARE(r.field("tarih1"), QStringLiteral("2026-12-17 09:05:01.250"));
        QCOMPARE(r.field("tarih2"), QStringLiteral("2026-12-17 09:05:01.250"));
        QCOMPARE(r.field("aranan"), QString());
        QCOMPARE(r.field("dolumIslemIdArray"), QStringLiteral("[]"));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("loading")).empty());

        // One row per filling: its first cylinder; a filling without cylinders its batch and date.
        const QevSatirDeposu &s = *p->rapor().satirlar;
        QCOMPARE(s.satirSayisi(), size_t(4));
        QCOMPARE(s.satir(0)["TUP_SERI_NO_URETICI"], Json("MK-101"));
        QCOMPARE(s.satir(1)["TUP_SERI_NO_URETICI"], Json("MK-103"));
        QCOMPARE(s.satir(2), (Json{{"ISLEM_TARIHI", "2026-12-16T18:00:00.000"}, {"DOLUM_PARTI_NO", "P-2"}}));
        QStringList basliklar;
        for (const QwCell &c : *p->tablo()->columns())
            basliklar << c.header;
        QCOMPARE(basliklar, (QStringList{QString::fromUtf8("İşlem Tarihi"), "Dolum Parti No", QString::fromUtf8("Tüp Stok Adı"),
                                         "Seri No", QString::fromUtf8("Tüp Sahibi")}));
        // Grouped by batch from the start: the two fillings of P-1 under one line.
        QCOMPARE(p->tablo()->gruplama(), QStringList{QStringLiteral("DOLUM_PARTI_NO")});
        const auto gruplar = p->tablo()->grupGovdesi()->gorunenGruplar();
        QCOMPARE(gruplar.size(), size_t(3));
        QCOMPARE(gruplar[0]->sayi, 2);
        // The line acts on the batch's first filling: 7 has no analysis rows (grey), though 8 has.
        QWidget *p1 = grupCizgisi(p, QStringLiteral("P-1"));
        QVERIFY(p1);
        QCOMPARE(p1->property("analizli").toBool(), false);
        QCOMPARE(grupCizgisi(p, QStringLiteral("P-2"))->property("analizli").toBool(), true);
        QCOMPARE(p->grupluDolumGetir(QStringLiteral("P-1")).value()["DOLUM_ISLEM"]["ID"], Json(7));
        // A batch that names no filling: nothing to open or print.
        QWidget *x9 = grupCizgisi(p, QStringLiteral("X-9"));
        QVERIFY(x9);
        QVERIFY(!x9->findChild<QToolButton *>(QStringLiteral("analizButonu"))->isEnabled());
        QVERIFY(!x9->findChild<QToolButton *>(QStringLiteral("yazdirButonu"))->isEnabled());
        QVERIFY(!p->grupluDolumGetir(QStringLiteral("X-9")));

        // The analysis opens with the filling and the report loads again when it closes;
        // the values saved meanwhile turn the button blue.
        SahteSayfa analiz(QStringLiteral("DolumGazAnalizPage"));
        o.dialogs->sayfaAcilinca([this](const QevTestDialogService::Cagri &) {
            o.m.sv->setDefault(kIzlemeYolu, zarf(1, izDolumlar(true)));
        });
        QSignalSpy y(p, &DolumRaporlariPage::yuklendi);
        QCOMPARE(Basma::bas(p1->findChild<QToolButton *>(QStringLiteral("analizButonu"))), QString());
        QVERIFY(bekle(y));
        QCOMPARE(analiz.argumanlar->size(), size_t(1));
        QCOMPARE(analiz.argumanlar->front()["dolumRaporu"], izDolumlar()[0]);
        QCOMPARE(o.m.sv->requestsTo(kIzlemeYolu).size(), 2);
        QCOMPARE(grupCizgisi(p, QStringLiteral("P-1"))->property("analizli").toBool(), true);

        // Printing hands the first filling to the printer channel and says so at once.
        Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = "127.0.0.2"; // nothing listens there
        QCOMPARE(Basma::bas(grupCizgisi(p, QStringLiteral("P-1"))->findChild<QToolButton *>(QStringLiteral("yazdirButonu"))), QString());
        QevWsKanal *kanal = QevWebSocket::kanal(QevWebSocket::Kanal::Yazici);
        QVERIFY(kanal);
        QCOMPARE(kanal->bekleyenSayisi(), 1);
        const auto notlar = o.notlar();
        QCOMPARE(notlar.size(), size_t(1));
        QCOMPARE(notlar[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(notlar[0].metin, QStringLiteral("Belge yazdırılıyor.."));
        QCOMPARE(notlar[0].sure, 1000);
        QCOMPARE(notlar[0].renk, std::optional<quint32>(0xFF4CAF50u));
    }

    void izlenebilirlikFiltresi()
    {
        o.m.sv->setDefault(kIzlemeYolu, zarf(1, izDolumlar()));
        auto *p = ac<DolumRaporlariPage>([] { return new DolumRaporlariPage([] { return kAn; }); });
        QVERIFY(p);
        QCOMPARE(p->filtre(), (Json{{"aranan", ""}, {"dolumNumarasi", ""}, {"tarih1", "2026-12-17 09:05:01.250"},
                                    {"tarih2", "2026-12-17 09:05:01.250"}}));
        // The panel's fields alone send nothing; its check mark loads and closes it.
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QVERIFY(p->filtrePaneli()->isVisible());
        auto *numara = p->drawerTextFormField()->findChild<QLineEdit *>();
        QVERIFY(numara);
        QCOMPARE(numara->maxLength(), 123);
        QCOMPARE(Basma::yaz(numara, QStringLiteral("P-1")), QString());
        QTest::qWait(20);
        QCOMPARE(o.m.sv->requestsTo(kIzlemeYolu).size(), 1);
        QSignalSpy y(p, &DolumRaporlariPage::yuklendi);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QVERIFY(bekle(y));
        QVERIFY(!p->filtrePaneli()->isVisible());
        QCOMPARE(o.m.sv->requestsTo(kIzlemeYolu).back().field("dolumNumarasi"), QStringLiteral("P-1"));
        // The search text goes as "aranan" on enter.
        p->aramaMetni()->setText(QStringLiteral("MK-1"));
        QTest::keyClick(p->aramaCubugu()->findChild<QLineEdit *>(), Qt::Key_Return);
        QTRY_COMPARE(o.m.sv->requestsTo(kIzlemeYolu).size(), 3);
        QCOMPARE(o.m.sv->requestsTo(kIzlemeYolu).back().field("aranan"), QStringLiteral("MK-1"));
        QTRY_COMPARE(p->filtre()["aranan"], Json("MK-1"));

        // A reply without a list keeps the rows and says nothing; a failed call says so once.
        o.m.sv->setDefault(kIzlemeYolu, zarf(1));
        calistir(p->init());
        QCOMPARE(p->rapor().satirlar->satirSayisi(), size_t(4));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("alert")).empty());
        o.m.sv->setDefault(kIzlemeYolu, RestReply(200, QByteArray("{bozuk")));
        calistir(p->init());
        QCOMPARE(p->rapor().satirlar->satirSayisi(), size_t(4));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(grupCizgisi(p, QStringLiteral("P-1")));
        // A list holding an element that is no filling's map is a broken reply as well.
        o.m.sv->setDefault(kIzlemeYolu, zarf(1, Json::array({dolumKaydi(11, "P-4", Json::array(), nullptr), 5})));
        calistir(p->init());
        QCOMPARE(p->rapor().satirlar->satirSayisi(), size_t(4));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(2));
        QVERIFY(!grupCizgisi(p, QStringLiteral("P-4")));
    }

    void labAnaliz()
    {
        const Json rampalar = Json::array({Json{{"ID", 5}, {"RAMPA_ADI", "Oksijen Rampası"}}});
        const Json satirlar = Json::array(
            {Json{{"ISLEM_TARIHI", "2026-12-17T09:30:00.000"}, {"TUP_CINSI", "Oksijen Tüpü 40 L"}, {"TUP_BARKOD", "OX-1"},
                  {"DOLUM_PARTI_NO", "P-1"}, {"DOLUM_ISLEM_ID", 7},
                  {"TEST_SONUC_JSON", R"({"guid":"g","saflik":"99,5","sicaklik":"21"})"}},
             Json{{"ISLEM_TARIHI", "2026-12-17T09:31:00.000"}, {"TUP_CINSI", "Oksijen Tüpü 40 L"}, {"TUP_BARKOD", "OX-2"},
                  {"DOLUM_PARTI_NO", "P-1"}, {"DOLUM_ISLEM_ID", 7}, {"TEST_SONUC_JSON", "{bozuk"}},
             Json{{"TUP_BARKOD", "OX-3"}, {"DOLUM_ISLEM_ID", 8}}});
        o.m.sv->setDefault(kRampaYolu, zarf(1, rampalar));
        o.m.sv->setDefault(kLabYolu, zarf(1, satirlar));
        auto *p = ac<RaporGazLabAnalizPage>([] { return new RaporGazLabAnalizPage([] { return kAn; }); });
        QVERIFY(p);
        // The ramps first, then the rows of all ramps at the screen's moment.
        QCOMPARE(o.m.sv->requestsTo(kRampaYolu).size(), 1);
        const RestRequest r = o.m.sv->requestsTo(kLabYolu).front();
        QStringList yollar;
        for (const RestRequest &q : o.m.sv->requests())
            yollar << q.pathText();
        QVERIFY(yollar.indexOf(kRampaYolu) < yollar.indexOf(kLabYolu));
        QCOMPARE(r.fieldNames(), (QStringList{"aranan", "tarih1", "tarih2", "rampaID"}));
        QCOMPARE(r.field("tarih1"), QStringLiteral("2026-12-17 09:05:01.250"));
        QCOMPARE(r.field("tarih2"), QStringLiteral("2026-12-17 09:05:01.250"));
        QCOMPARE(r.field("rampaID"), QStringLiteral("-1"));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QCOMPARE(p->tablo()->model()->index(0, 0).data().toString(), QStringLiteral("17.12.2026"));
        // The values as they came; a missing or unreadable one shows an empty box.
        std::unique_ptr<QWidget> h0(RaporGazLabAnalizPage::sonucHucresi(p->satirlar()->satir(0)));
        QCOMPARE(kutuDegerleri(h0.get()), (QStringList{"99,5", "", "21"}));
        std::unique_ptr<QWidget> h1(RaporGazLabAnalizPage::sonucHucresi(p->satirlar()->satir(1)));
        QCOMPARE(kutuDegerleri(h1.get()), (QStringList{"", "", ""}));
        std::unique_ptr<QWidget> h2(RaporGazLabAnalizPage::sonucHucresi(p->satirlar()->satir(2)));
        QCOMPARE(kutuDegerleri(h2.get()), (QStringList{"", "", ""}));
        // The same boxes stand in the table's cells.
        QWidget *cizili = TabloTiklama::hucre(p->tablo()->govde(), 0, 4);
        QVERIFY(cizili);
        QCOMPARE(kutuDegerleri(cizili), (QStringList{"99,5", "", "21"}));

        // A ramp chosen sends nothing; "Ara" loads with it and closes the panel.
        const auto girdiler = p->rampaAlani()->entries();
        QCOMPARE(girdiler.size(), 2);
        QCOMPARE(girdiler[0], (std::pair<QString, QString>{"-1", QString::fromUtf8("Seçiniz")}));
        QCOMPARE(girdiler[1], (std::pair<QString, QString>{"5", QString::fromUtf8("Oksijen Rampası")}));
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(Basma::sec(p->rampaAlani()->comboBox(), 1), QString());
        QTest::qWait(20);
        QCOMPARE(o.m.sv->requestsTo(kLabYolu).size(), 1);
        QSignalSpy y(p, &RaporGazLabAnalizPage::yuklendi);
        QCOMPARE(Basma::bas(p->araButonu()), QString());
        QVERIFY(bekle(y));
        QCOMPARE(o.m.sv->requestsTo(kLabYolu).back().field("rampaID"), QStringLiteral("5"));
        QTRY_VERIFY(!p->filtrePaneli()->isVisible());

        // A row opens the analysis of its filling by id, and the report loads again after.
        // A press on the boxes of its results is a press on the row.
        SahteSayfa analiz(QStringLiteral("DolumGazAnalizPage"));
        TabloTiklama::hucreyeTikla(p->tablo()->govde(), 2, 4);
        QTRY_COMPARE(analiz.argumanlar->size(), size_t(1));
        QCOMPARE(analiz.argumanlar->front(), (Json{{"dolumIslemIdArray", Json::array({8})}}));
        QTRY_COMPARE(o.m.sv->requestsTo(kLabYolu).size(), 3);

        // A reply without a list keeps the rows, silently; a failed call says so once.
        o.m.sv->setDefault(kLabYolu, zarf(1));
        calistir(p->raporListeMetod());
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("alert")).empty());
        o.m.sv->setDefault(kLabYolu, RestReply(200, QByteArray("{bozuk")));
        calistir(p->raporListeMetod());
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
    }

    void labRampalarGelmezse()
    {
        o.m.sv->setDefault(kRampaYolu, zarf(99));
        o.m.sv->setDefault(kLabYolu, zarf(1, Json::array({Json{{"TUP_BARKOD", "OX-1"}, {"DOLUM_ISLEM_ID", 7}}})));
        auto *p = ac<RaporGazLabAnalizPage>([] { return new RaporGazLabAnalizPage; });
        QVERIFY(p);
        // The first load is skipped; the field holds only "Seçiniz"; "Ara" loads.
        QCOMPARE(o.dialogs->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QVERIFY(o.m.sv->requestsTo(kLabYolu).empty());
        QCOMPARE(p->rampaAlani()->entries().size(), 1);
        QSignalSpy y(p, &RaporGazLabAnalizPage::yuklendi);
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QCOMPARE(Basma::bas(p->araButonu()), QString());
        QVERIFY(bekle(y));
        QCOMPARE(o.m.sv->requestsTo(kLabYolu).size(), 1);
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
    }

    void anasayfaRaporlari()
    {
        o.m.sv->setDefault(kIzlemeYolu, zarf(1, Json::array()));
        o.m.sv->setDefault(kRampaYolu, zarf(1, Json::array()));
        o.m.sv->setDefault(kLabYolu, zarf(1, Json::array()));
        auto *ana = new DolumOperasyonuAnasayfaPage;
        o.m.goster(ana);
        QevGorev::baslat(ana->click(3));
        QTRY_VERIFY(o.m.nav->findChild<DolumRaporlariPage *>());
        QevGorev::baslat(ana->click(4));
        QTRY_VERIFY(o.m.nav->findChild<RaporGazLabAnalizPage *>());
        QTRY_COMPARE(o.m.sv->requestsTo(kLabYolu).size(), 1);
        QVERIFY(o.dialogs->cagrilar(QStringLiteral("alert")).empty());
    }

    void resimler()
    {
        const Json analiz = Json::array({Json{{"ID", 1}, {"TUP_KIMLIK_KART_ID", 101},
                                              {"TEST_SONUC_JSON", R"({"saflik":"99,5","dolumBasinci":"150","sicaklik":"21"})"}}});
        o.m.sv->setDefault(kIzlemeYolu,
                           zarf(1, Json::array({dolumKaydi(7, "DLM-0001", Json::array({izHareket(101, "DLM-0001", "MK-77020"),
                                                                                        izHareket(102, "DLM-0001", "MK-77028")}),
                                                           analiz),
                                                dolumKaydi(8, "DLM-0002", Json::array({izHareket(103, "DLM-0002", "MK-77031")}),
                                                           Json::array())})));
        auto *p = ac<DolumRaporlariPage>([] { return new DolumRaporlariPage; });
        QVERIFY(p);
        o.m.nav->resize(1000, 640);
        p->tablo()->grupGovdesi()->setAcik(p->tablo()->grupGovdesi()->gorunenGruplar().front(), true);
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "dolum-raporlari.png")));

        o.m.sv->setDefault(kRampaYolu, zarf(1, Json::array({Json{{"ID", 1}, {"RAMPA_ADI", "Oksijen Rampası"}}})));
        o.m.sv->setDefault(kLabYolu, zarf(1, Json::array({Json{{"ISLEM_TARIHI", "2026-12-17T09:30:00.000"},
                                                           {"TUP_CINSI", "Oksijen Tüpü 40 L"}, {"TUP_BARKOD", "OX-0020"},
                                                           {"DOLUM_PARTI_NO", "DLM-0001"}, {"DOLUM_ISLEM_ID", 7},
                                                           {"TEST_SONUC_JSON", analiz[0]["TEST_SONUC_JSON"]}},
                                                      Json{{"ISLEM_TARIHI", "2026-12-17T09:32:00.000"},
                                                           {"TUP_CINSI", "Oksijen Tüpü 40 L"}, {"TUP_BARKOD", "OX-0028"},
                                                           {"DOLUM_PARTI_NO", "DLM-0001"}, {"DOLUM_ISLEM_ID", 7},
                                                           {"TEST_SONUC_JSON", R"({"saflik":"99,2","sicaklik":"22"})"}}})));
        auto *l = ac<RaporGazLabAnalizPage>([] { return new RaporGazLabAnalizPage; });
        QVERIFY(l);
        o.m.nav->resize(1100, 480);
        QTest::qWait(50);
        QVERIFY(ekrangoruntusu::kaydet(o.m.nav.get(), ekrangoruntusu::yol(dizin.path(), "lab-analiz-raporlari.png")));
    }
};

QEV_TEST_CLASS(DolumRaporlariTest)
#include "dolumraporlaritest.moc"
