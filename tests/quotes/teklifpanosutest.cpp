#include "quotesfixture.h"
#include "basma.h"

#include "classes/qevlocalstorage.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "ekrangoruntusu.h"
#include "qevtestregistry.h"

#include <QPointer>
#include <QTemporaryDir>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace teklifpanosu;

// The quote board as a user sees and works it: the five stage columns filled from the
// server and the local documents, the stage change, the delete, and the edit or
// conversion of a quote through the document editor.
class TeklifPanosuTest : public QObject
{
    Q_OBJECT
    QuotesMachine m;

    // The server quotes of the board test: one per column, one in no column, one
    // converted (never asked for, but sent anyway by a careless server).
    void ornekTeklifler()
    {
        m.teklifler = Json::array({sunucuTeklifi(11, 1, -1), sunucuTeklifi(12, 1, -1, {{"NETTOTAL", "19.5"}, {"DATE_", nullptr}}),
                                   sunucuTeklifi(13, 1, 1), sunucuTeklifi(14, 1, 2, {{"NETTOTAL", nullptr}}), sunucuTeklifi(15, 1, 7),
                                   sunucuTeklifi(16, 2, 3), sunucuTeklifi(17, 2, 1), sunucuTeklifi(18, 4, -101)});
    }
    // Two lines of a quote as the server gives them; the first carries the PK_ID of a
    // line of this computer's stored document.
    void ornekSatirlar(qint64 yerelPk)
    {
        m.satirlar = Json::array({Json{{"PK_ID", yerelPk}, {"CLIENTREF", 7}, {"STOCKREF", 10}, {"UOMREF", 5}, {"USREF", 3},
                                       {"AMOUNT", 3.0}, {"PRICE", 50.0}, {"VAT", 18.0}, {"TRCODE", 5}, {"GUID", "TS-1"},
                                       {"LINEEXP", "ilk"}, {"TEKLIF_NOTU", "not a column"}},
                                  Json{{"CLIENTREF", 7}, {"STOCKREF", 10}, {"UOMREF", 5}, {"USREF", 3}, {"AMOUNT", 1.0},
                                       {"PRICE", 80.0}, {"VAT", 18.0}, {"TRCODE", 5}, {"GUID", "TS-2"}}});
    }

private Q_SLOTS:
    void cleanup() { m.kapat(); }

    // Columns, counts, sums, dates and buttons; the pending column holds the local quotes
    // not yet sent (a refused one included).
    void columnsShowTheStages()
    {
        QVERIFY(m.ac());
        ornekTeklifler();
        LocalDocsMachine::baslikKoy(4, 0, "T1", 0, Json{{"NETTOTAL", 100.0}});
        LocalDocsMachine::baslikKoy(4, 3, "T2", 0, Json{{"NETTOTAL", 50.25}});
        LocalDocsMachine::baslikKoy(4, 1, "T3");
        LocalDocsMachine::baslikKoy(1, 0, "S1");
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        const RestRequest r = m.istekler("/belge/teklifListesi").first();
        QCOMPARE(r.fieldNames(), QStringList{QStringLiteral("statusList")});
        QCOMPARE(r.field(QStringLiteral("statusList")), QStringLiteral("[1,2]"));

        struct Beklenen
        {
            qint64 asama;
            int adet;
            const char *toplam;
        };
        for (const Beklenen &b : {Beklenen{-2, 2, "₺ 150,25"}, Beklenen{-1, 2, "₺ 1.200,00"}, Beklenen{1, 1, "₺ 1.180,50"},
                                  Beklenen{2, 1, "₺ 0,00"}, Beklenen{3, 2, "₺ 2.361,00"}}) {
            QWidget *k = p->kolon(b.asama);
            QVERIFY(k);
            QCOMPARE(QuotesMachine::metin(k, "adet"), QString::number(b.adet) + QStringLiteral(" Adet"));
            QCOMPARE(QuotesMachine::metin(k, "toplam"), QString::fromUtf8(b.toplam));
            QCOMPARE(p->kartlar(b.asama).size(), b.adet);
        }
        const auto verilen = p->kartlar(-1);
        QCOMPARE(QuotesMachine::metin(verilen[0], "cari"), QStringLiteral("Deniz Market"));
        QCOMPARE(QuotesMachine::metin(verilen[0], "tarih"), QStringLiteral("05.03.2024"));
        QCOMPARE(QuotesMachine::metin(verilen[1], "tarih"), QStringLiteral("01.01.1970"));
        QCOMPARE(QuotesMachine::metin(verilen[1], "tutar"), QStringLiteral("₺ 19,50"));
        QVERIFY(m.dugme(verilen[0], "islemlerButonu") && m.dugme(verilen[0], "duzenleButonu"));
        for (QWidget *k : p->kartlar(-2))
            QVERIFY(!m.dugme(k, "islemlerButonu") && !m.dugme(k, "duzenleButonu"));
        QCOMPARE(QuotesMachine::metin(p->kartlar(-2)[0], "tarih"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        // A card: white inside a light outline, the customer's name in bold.
        const QImage kartResmi = verilen[0]->grab().toImage();
        QCOMPARE(kartResmi.pixelColor(0, kartResmi.height() / 2), QColor(0xEE, 0xEE, 0xEE));
        QCOMPARE(kartResmi.pixelColor(kartResmi.width() - 1, kartResmi.height() / 2), QColor(0xEE, 0xEE, 0xEE));
        QCOMPARE(kartResmi.pixelColor(4, kartResmi.height() / 2), QColor(Qt::white));
        QVERIFY(verilen[0]->findChild<QLabel *>(QStringLiteral("cari"))->font().weight() >= QFont::DemiBold);
        QTemporaryDir dizin;
        QVERIFY(ekrangoruntusu::kaydet(m.nav->window(), ekrangoruntusu::yol(dizin.path(), "teklif-panosu.png")));

        // Without the price right the board shows counts only.
        QVERIFY(LocalDocsMachine::haklar(false, true));
        TeklifFisleriAnasayfaPage *kisitli = m.board();
        QVERIFY(kisitli);
        QVERIFY(kisitli->kolon(-1)->findChild<QLabel *>(QStringLiteral("toplam"))->isHidden());
        QCOMPARE(QuotesMachine::metin(kisitli->kartlar(-1)[0], "tutar"), QStringLiteral("<yok>"));
        QCOMPARE(QuotesMachine::metin(kisitli->kolon(-1), "adet"), QStringLiteral("2 Adet"));
    }

    // A list that does not come keeps the server columns as they were (empty on a first
    // load); the local quotes are read afresh all the same.
    void failedListKeepsTheColumns()
    {
        QVERIFY(m.ac());
        m.sunucu->setHandler(QStringLiteral("/api/belge/teklifListesi"), [](const RestRequest &) { return RestReply(500); });
        LocalDocsMachine::baslikKoy(4, 0, "T1");
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QCOMPARE(p->kartlar(-2).size(), 1);
        for (qint64 a : {-1, 1, 2, 3})
            QCOMPARE(QuotesMachine::metin(p->kolon(a), "adet"), QStringLiteral("0 Adet"));
        m.kapat();

        QVERIFY(m.ac());
        ornekTeklifler();
        TeklifFisleriAnasayfaPage *dolu = m.board();
        QVERIFY(dolu);
        QCOMPARE(dolu->kartlar(-1).size(), 2);
        m.sunucu->setHandler(QStringLiteral("/api/belge/teklifListesi"), [](const RestRequest &) { return RestReply(500); });
        LocalDocsMachine::baslikKoy(4, 0, "T9");
        QSignalSpy yuklendi(dolu, &TeklifFisleriAnasayfaPage::yuklendi);
        [[maybe_unused]] auto t = dolu->listeleriOlustur();
        QVERIFY(yuklendi.wait(3000));
        QCOMPARE(dolu->kartlar(-1).size(), 2);
        QCOMPARE(dolu->kartlar(3).size(), 2);
        QCOMPARE(dolu->kartlar(-2).size(), 1);
    }

    // A list with an element that is no map is no list: the server columns stay as they
    // were.
    void aListOfTheWrongShapeKeepsTheColumns()
    {
        QVERIFY(m.ac());
        ornekTeklifler();
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        m.teklifler = Json::array({sunucuTeklifi(21, 1, -1), Json::array({1, 2})});
        QSignalSpy yuklendi(p, &TeklifFisleriAnasayfaPage::yuklendi);
        [[maybe_unused]] auto t = p->listeleriOlustur();
        QVERIFY(yuklendi.wait(3000));
        QCOMPARE(p->kartlar(-1).size(), 2);
        QCOMPARE(p->kartlar(3).size(), 2);
        QCOMPARE(QuotesMachine::metin(p->kartlar(-1)[1], "tutar"), QStringLiteral("₺ 19,50"));
    }

    // A column of many quotes makes the cards in sight, its count and sum over them all;
    // scrolled to its end it shows the last quotes, and their buttons act on them.
    void longColumnMakesTheCardsInSight()
    {
        QVERIFY(m.ac());
        m.teklifler = Json::array();
        for (int i = 0; i < 300; ++i)
            m.teklifler.push_back(
                sunucuTeklifi(1000 + i, 1, -1, {{"CLCARD_DEFINITION", "Müşteri " + std::to_string(i)}, {"NETTOTAL", 10.0}}));
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QCOMPARE(QuotesMachine::metin(p->kolon(-1), "adet"), QStringLiteral("300 Adet"));
        QCOMPARE(QuotesMachine::metin(p->kolon(-1), "toplam"), QStringLiteral("₺ 3.000,00"));
        QCOMPARE(p->kartSayisi(-1), 300);
        const auto ilk = p->kartlar(-1);
        QVERIFY(!ilk.isEmpty() && ilk.size() < 30);
        QCOMPARE(QuotesMachine::metin(ilk[0], "cari"), QStringLiteral("Müşteri 0"));
        QCOMPARE(QuotesMachine::metin(ilk[1], "cari"), QStringLiteral("Müşteri 1"));

        QScrollBar *kaydirma = p->kolon(-1)->findChild<QScrollArea *>()->verticalScrollBar();
        QVERIFY(QuotesMachine::bekle([&] {
            kaydirma->setValue(kaydirma->maximum());
            return QuotesMachine::metin(p->kartlar(-1).last(), "cari") == QStringLiteral("Müşteri 299");
        }));
        QVERIFY(p->kartlar(-1).size() < 60);
        QWidget *son = p->kartlar(-1).last();
        QCOMPARE(QuotesMachine::metin(son, "tutar"), QStringLiteral("₺ 10,00"));
        QCOMPARE(Basma::bas(m.dugme(son, "islemlerButonu")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.dialog("teklifIslemleriDialog") != nullptr; }));
        QCOMPARE(Basma::bas(m.dugme(m.dialog("teklifIslemleriDialog"), "asamaGuncelle")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.dialog("teklifAsamaDialog") != nullptr; }));
        QCOMPARE(Basma::bas(m.dugme(m.dialog("teklifAsamaDialog"), "asama2")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return !m.istekler("/Belge/TeklifDurumGuncelle").isEmpty(); }));
        QCOMPARE(m.istekler("/Belge/TeklifDurumGuncelle")[0].field(QStringLiteral("teklifID")), QStringLiteral("1299"));
    }

    // The send button uploads under the loading overlay, then reloads the board.
    void sendUploadsAndReloads()
    {
        QVERIFY(m.ac());
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QVERIFY(QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty());
        const int once = m.listeIstekleri();
        QCOMPARE(Basma::bas(p->gonderButonu()), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        QVERIFY(!QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty());
        const auto yuklemeler = m.dialogs->cagrilar(QStringLiteral("loading"));
        QVERIFY(!yuklemeler.empty());
        QCOMPARE(yuklemeler.back().context, static_cast<QObject *>(p));
    }

    // The stage dialog offers the three later stages; each is sent with its status and
    // stage, closes the actions dialog and reloads the board.
    void stageChange_data()
    {
        QTest::addColumn<QString>("asama");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("wfStatus");
        QTest::newRow("revised") << "asama1" << "1" << "1";
        QTest::newRow("approved") << "asama2" << "1" << "2";
        QTest::newRow("rejected") << "asama3" << "2" << "3";
    }
    void stageChange()
    {
        QFETCH(QString, asama);
        QFETCH(QString, status);
        QFETCH(QString, wfStatus);
        QVERIFY(m.ac());
        m.teklifler = Json::array({sunucuTeklifi(21, 1, -1)});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QwModalRoute *islemler = m.islemleriAc(p, -1);
        QVERIFY(islemler);
        QStringList girisler;
        for (QPushButton *b : islemler->findChild<QWidget *>(QStringLiteral("teklifIslemleri"))->findChildren<QPushButton *>())
            girisler << b->text();
        QCOMPARE(girisler, (QStringList{QStringLiteral("Aşama güncelle"), QStringLiteral("Siparişe dönüştür"),
                                        QStringLiteral("İrsaliyeye dönüştür"), QStringLiteral("Faturaya dönüştür"),
                                        QStringLiteral("Sil")}));
        QCOMPARE(Basma::bas(m.dugme(islemler, "asamaGuncelle")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.dialog("teklifAsamaDialog") != nullptr; }));
        QwModalRoute *asamalar = m.dialog("teklifAsamaDialog");
        QCOMPARE(asamalar->findChildren<QPushButton *>().size(), 3);
        const int once = m.listeIstekleri();
        QCOMPARE(Basma::bas(m.dugme(asamalar, asama.toLatin1().constData())), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        const auto gonderilen = m.istekler("/Belge/TeklifDurumGuncelle");
        QCOMPARE(gonderilen.size(), 1);
        QCOMPARE(gonderilen[0].fieldNames(),
                 (QStringList{QStringLiteral("teklifID"), QStringLiteral("status"), QStringLiteral("wfStatus")}));
        QCOMPARE(gonderilen[0].field(QStringLiteral("teklifID")), QStringLiteral("21"));
        QCOMPARE(gonderilen[0].field(QStringLiteral("status")), status);
        QCOMPARE(gonderilen[0].field(QStringLiteral("wfStatus")), wfStatus);
        QVERIFY(!m.dialog("teklifIslemleriDialog") && !m.dialog("teklifAsamaDialog"));
    }

    // A stage the server does not take is told to the user; the dialogs close and the
    // board reloads as after a taken one.
    void refusedStageIsTold()
    {
        QVERIFY(m.ac());
        m.teklifler = Json::array({sunucuTeklifi(22, 1, -1)});
        m.sunucu->setDefault(QStringLiteral("/api/Belge/TeklifDurumGuncelle"), zarf(2));
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QwModalRoute *islemler = m.islemleriAc(p, -1);
        QVERIFY(islemler);
        QCOMPARE(Basma::bas(m.dugme(islemler, "asamaGuncelle")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.dialog("teklifAsamaDialog") != nullptr; }));
        const int once = m.listeIstekleri();
        QCOMPARE(Basma::bas(m.dugme(m.dialog("teklifAsamaDialog"), "asama1")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        QCOMPARE(m.istekler("/Belge/TeklifDurumGuncelle").size(), 1);
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QVERIFY(!uyarilar.empty());
        QCOMPARE(uyarilar.back().metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(!m.dialog("teklifIslemleriDialog") && !m.dialog("teklifAsamaDialog"));
    }

    // "Sil" asks first: no keeps the dialog open and sends nothing; yes deletes and
    // closes it. A refused delete warns that the old quote must be removed by hand.
    void deleteAsksFirst()
    {
        QVERIFY(m.ac());
        m.teklifler = Json::array({sunucuTeklifi(31, 2, 3)});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        QwModalRoute *islemler = m.islemleriAc(p, 3);
        QVERIFY(islemler);
        QTemporaryDir dizin;
        QVERIFY(ekrangoruntusu::kaydet(m.nav->window(), ekrangoruntusu::yol(dizin.path(), "teklif-islemleri.png")));
        m.dialogs->cevapla(false);
        QCOMPARE(Basma::bas(m.dugme(islemler, "sil")), QString());
        QTest::qWait(50);
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QStringLiteral("Kayıt silinecektir. Devam etmek istiyor musunuz?"));
        QVERIFY(m.istekler("/Belge/TeklifSil").isEmpty());
        QVERIFY(!islemler->bitti());

        m.sunucu->setDefault(QStringLiteral("/api/Belge/TeklifSil"), zarf(2));
        m.dialogs->cevapla(true);
        // The route deletes itself once it has ended.
        QPointer<QwModalRoute> acik(islemler);
        QCOMPARE(Basma::bas(m.dugme(islemler, "sil")), QString());
        QVERIFY(QuotesMachine::bekle([&] { return !acik || acik->bitti(); }));
        QCOMPARE(m.istekler("/Belge/TeklifSil").size(), 1);
        QCOMPARE(m.istekler("/Belge/TeklifSil")[0].field(QStringLiteral("teklifID")), QStringLiteral("31"));
        QCOMPARE(m.dialogs->cagrilar(QStringLiteral("alert")).back().metin,
                 QStringLiteral("Teklif düzenlendi. Fakat düzenlenen teklifi silerken bir hata oluştu. Lütfen eski "
                                "teklifi manuel olarak sistemden kaldırınız."));
    }

    // A conversion from the actions dialog writes the quote's lines as the customer's
    // working lines for the target document and opens the editor on them; once the
    // document is saved the quote is marked converted, the lines go, the upload runs and
    // the board reloads. A server PK_ID never replaces a stored line.
    void convertOrEdit_data()
    {
        QTest::addColumn<int>("trCode");
        QTest::addColumn<QString>("giris");
        QTest::addColumn<int>("tur");
        QTest::addColumn<int>("satirKodu");
        QTest::addColumn<int>("yon");
        QTest::newRow("purchase quote to order") << 1 << "siparisDonustur" << 1 << 2 << 2;
        QTest::newRow("sales quote to order") << 8 << "siparisDonustur" << 1 << 1 << 1;
        QTest::newRow("sales quote to invoice") << 8 << "faturaDonustur" << 2 << 8 << 1;
        QTest::newRow("purchase quote to dispatch note") << 1 << "irsaliyeDonustur" << 3 << 1 << 2;
        QTest::newRow("edit keeps the codes") << 8 << "duzenleButonu" << 4 << 5 << 1;
    }
    void convertOrEdit()
    {
        QFETCH(int, trCode);
        QFETCH(QString, giris);
        QFETCH(int, tur);
        QFETCH(int, satirKodu);
        QFETCH(int, yon);
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 50.0));
        const qint64 baslik = LocalDocsMachine::baslikKoy(1, 0, "S1");
        const qint64 yerelPk = LocalDocsMachine::satirKoy(Json{{"ORDFICHEREF", baslik}, {"AMOUNT", 9.0}});
        ornekSatirlar(yerelPk);
        m.teklifler = Json::array({sunucuTeklifi(41, 1, -1, {{"TRCODE", trCode}})});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        if (tur == 4) {
            QCOMPARE(Basma::bas(m.dugme(p->kartlar(-1)[0], "duzenleButonu")), QString());
        } else {
            QwModalRoute *islemler = m.islemleriAc(p, -1);
            QVERIFY(islemler);
            QCOMPARE(Basma::bas(m.dugme(islemler, giris.toLatin1().constData())), QString());
            QVERIFY(islemler->bitti());
        }
        QVERIFY(QuotesMachine::bekle([&] { return m.acikEditor() != nullptr; }));
        QCOMPARE(m.istekler("/belge/TeklifDetayListesiTeklifID")[0].field(QStringLiteral("teklifID")), QStringLiteral("41"));
        FaturaFisDurumu *d = m.acikEditor()->durum();
        QCOMPARE(d->belgeTuru, tur);
        QCOMPARE(d->yon, yon);
        QCOMPARE(d->erpRef, std::optional<qint64>(41));

        const Rows satirlar = calismaSatirlari();
        QCOMPARE(satirlar.size(), size_t(2));
        for (const Json &s : satirlar) {
            QVERIFY(QevAlan::tamSayi(s, "PK_ID") != yerelPk);
            QCOMPARE(QevAlan::tamSayi(s, "TRCODE"), std::optional<qint64>(satirKodu));
            QCOMPARE(QevAlan::tamSayi(s, "ARA_SATIS_ID"), std::optional<qint64>(-1));
            QCOMPARE(QevAlan::tamSayi(s, "TUP_SAYIM_DURUM"), std::optional<qint64>(1));
            QCOMPARE(QevAlan::tamSayi(s, "TUP_SAYIM_YAPILAN_ISLEM"), std::optional<qint64>(1));
            QCOMPARE(QevAlan::tamSayi(s, "TUP_SAYIM_YENI_DEPO"), std::optional<qint64>(-1));
            QCOMPARE(QevAlan::tamSayi(s, "TUP_SAYIM_YENI_CARI"), std::optional<qint64>(-1));
        }
        QCOMPARE(QevAlan::duzMetin(satirlar[0], "GUID"), QStringLiteral("TS-1"));
        QCOMPARE(QevAlan::ondalik(satirlar[0], "AMOUNT"), std::optional<double>(3.0));
        // The stored document keeps its own line.
        QCOMPARE(QevAlan::ondalik(LocalDocsMachine::satir(yerelPk), "AMOUNT"), std::optional<double>(9.0));

        // A conversion from the dialog reloads the board at once, as the dialog closes.
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() >= (tur == 4 ? 1 : 2); }));
        const int once = m.listeIstekleri();
        QVERIFY(m.editorKapat(Json{{"islem", 1}}));
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        if (tur == 4) {
            QCOMPARE(m.istekler("/Belge/TeklifSil").size(), 1);
            QCOMPARE(m.istekler("/Belge/TeklifSil")[0].field(QStringLiteral("teklifID")), QStringLiteral("41"));
            QVERIFY(m.istekler("/Belge/TeklifDurumGuncelle").isEmpty());
        } else {
            const auto durum = m.istekler("/Belge/TeklifDurumGuncelle");
            QCOMPARE(durum.size(), 1);
            QCOMPARE(durum[0].field(QStringLiteral("status")), QStringLiteral("4"));
            QCOMPARE(durum[0].field(QStringLiteral("wfStatus")), QString::number(-100 - tur));
            QVERIFY(m.istekler("/Belge/TeklifSil").isEmpty());
        }
        QVERIFY(calismaSatirlari().empty());
        QVERIFY(!QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty());
        QVERIFY(m.dialogs->cagrilar(QStringLiteral("alert")).empty());
    }

    // A customer with an unfinished document is asked first: no leaves his lines and
    // opens nothing; yes puts the quote's lines in their place. Leaving the editor
    // unsaved clears them, records nothing on the quote and still uploads.
    void unfinishedDocumentAsksFirst()
    {
        QVERIFY(m.ac());
        QVERIFY(LocalDocsMachine::urunVeFiyat(10, "K10", 50.0));
        const qint64 eski = LocalDocsMachine::satirKoy(Json{{"AMOUNT", 6.0}});
        ornekSatirlar(-5);
        m.teklifler = Json::array({sunucuTeklifi(51, 1, 2)});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);

        m.dialogs->cevapla(false);
        runTask(p->teklifDuzenle(m.teklifler[0], 2));
        const auto sorular = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(sorular.size(), size_t(1));
        QCOMPARE(sorular[0].metin, Static::getLangData("cariye_ait_tamamlanmamis_belge_silinecek"));
        QVERIFY(sorular[0].metin != QStringLiteral("cariye_ait_tamamlanmamis_belge_silinecek"));
        QCOMPARE(sorular[0].butonlar, (QStringList{QStringLiteral("evet"), QStringLiteral("hayir")}));
        QCOMPARE(calismaSatirlari().size(), size_t(1));
        QCOMPARE(QevAlan::tamSayi(calismaSatirlari()[0], "PK_ID"), std::optional<qint64>(eski));
        QVERIFY(!m.acikEditor());

        m.dialogs->cevapla(true);
        [[maybe_unused]] auto t = p->teklifDuzenle(m.teklifler[0], 2);
        QVERIFY(QuotesMachine::bekle([&] { return m.acikEditor() != nullptr; }));
        QCOMPARE(calismaSatirlari().size(), size_t(2));
        QCOMPARE(QevAlan::duzMetin(calismaSatirlari()[0], "GUID"), QStringLiteral("TS-1"));
        const int once = m.listeIstekleri();
        QVERIFY(m.editorKapat(Json()));
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        QVERIFY(calismaSatirlari().empty());
        QVERIFY(m.istekler("/Belge/TeklifDurumGuncelle").isEmpty() && m.istekler("/Belge/TeklifSil").isEmpty());
        QVERIFY(!QevLocalStorage().getLocalStorage(QStringLiteral("SonSenkronZamani")).isEmpty());
    }

    // A refused conversion record shows the generic failure; the rest still runs.
    void refusedConversionRecordWarns()
    {
        QVERIFY(m.ac());
        ornekSatirlar(-5);
        m.sunucu->setDefault(QStringLiteral("/api/Belge/TeklifDurumGuncelle"), zarf(2));
        m.teklifler = Json::array({sunucuTeklifi(61, 1, -1)});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        [[maybe_unused]] auto t = p->teklifDuzenle(m.teklifler[0], 1);
        QVERIFY(QuotesMachine::bekle([&] { return m.acikEditor() != nullptr; }));
        const int once = m.listeIstekleri();
        QVERIFY(m.editorKapat(Json{{"islem", 1}}));
        QVERIFY(QuotesMachine::bekle([&] { return m.listeIstekleri() > once; }));
        const auto uyarilar = m.dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(uyarilar.size(), size_t(1));
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QVERIFY(calismaSatirlari().empty());
    }

    // No lines from the server, or a customer this computer does not hold: nothing is
    // asked, changed or opened.
    void nothingWithoutLinesOrCustomer()
    {
        QVERIFY(m.ac());
        LocalDocsMachine::satirKoy(Json{{"AMOUNT", 6.0}});
        m.teklifler = Json::array({sunucuTeklifi(71, 1, -1), sunucuTeklifi(72, 1, -1, {{"CLIENTREF", 999}})});
        TeklifFisleriAnasayfaPage *p = m.board();
        QVERIFY(p);
        m.sunucu->enqueue(QStringLiteral("/api/belge/TeklifDetayListesiTeklifID"), zarf(1, Json::object()));
        runTask(p->teklifDuzenle(m.teklifler[0], 1));
        ornekSatirlar(-5);
        runTask(p->teklifDuzenle(m.teklifler[1], 1));
        QCOMPARE(m.istekler("/belge/TeklifDetayListesiTeklifID").size(), 2);
        QVERIFY(m.dialogs->cagrilar(QStringLiteral("alert")).empty());
        QCOMPARE(calismaSatirlari().size(), size_t(1));
        QVERIFY(!m.acikEditor());
        QVERIFY(LocalDocsMachine::satirlarNerede("CLIENTREF = 999").empty());
    }

    // The route of the home menus opens the board.
    void routeOpensTheBoard()
    {
        QVERIFY(m.ac());
        QWidget *w = QwSayfaTablosu::rotaSayfasi(QStringLiteral("/TekliflerPage"));
        QVERIFY(qobject_cast<TeklifFisleriAnasayfaPage *>(w));
        delete w;
    }
};
QEV_TEST_CLASS(TeklifPanosuTest)

#include "teklifpanosutest.moc"
