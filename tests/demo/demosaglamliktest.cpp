// The demo server never aborts: with a row of nulls in every entity of its own file (as a
// card made in the program leaves its balances, code and city), every route it serves is
// called with no fields, with fields that are not JSON, with JSON rows of nulls and with
// plain numbers, and answers each call; afterwards it still serves the program, and the
// dynamic page and its table read the null customer as empty values.
#include "demooturumu.h"
#include "qevtestregistry.h"

#include <QTest>
#include <QUrl>

namespace {
// Every column name the sample rows use, each null.
Json bosSatir(DemoVeritabani &db)
{
    Json satir = Json::object();
    for (const std::string &varlik : DemoVeritabani::satirliVarlikAdlari())
        for (const Json &r : db.kayitlar(varlik))
            if (r.is_object())
                for (const auto &kv : r.items())
                    satir[kv.key()] = nullptr;
    return satir;
}
} // namespace

class DemoSaglamlikTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    // A call of the route, as GET with the fields as its query or as a form POST.
    DemoYanit cagir(const QByteArray &yol, const QByteArray &yontem, const DemoIstemci::Alanlar &alanlar)
    {
        const QString y = QString::fromLatin1(yol);
        if (yontem == "GET") {
            QString sorgu;
            for (const auto &[ad, deger] : alanlar)
                sorgu += QLatin1Char('&') + ad + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(deger));
            return istemci->apiGet(y + (sorgu.isEmpty() ? QString() : QStringLiteral("?") + sorgu.mid(1)), tok);
        }
        return istemci->apiPost(y, alanlar, tok);
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(demoAc(&hata), qPrintable(hata));
    }
    void cleanup() { demoKapat(); }

    void everyRouteAnswersNullsAndGarbage()
    {
        DemoVeritabani &db = sunucu->veritabani();
        const Json nulller = bosSatir(db);
        for (const std::string &varlik : DemoVeritabani::satirliVarlikAdlari()) {
            Json satir = nulller;
            satir[DemoVeritabani::varlikAnahtari(varlik)] = 900001;
            QVERIFY2(db.kayitYaz(varlik, satir), varlik.c_str());
        }
        db.tekDegerYaz("firma", nulller);

        // The dynamic page's table and the page itself read the null customer as empty values.
        const DemoYanit tablo =
            istemci->apiPost(QStringLiteral("/DinamikSonKullanici/GetBaseTableWithDynamicQuery"), {{"dinamikSayfaId", "1"}}, tok);
        QCOMPARE(tablo.sonuc(), 1);
        bool bos = false;
        for (const Json &r : tablo.veri()["ITEMS"])
            bos = bos || (r["CODE"] == Json("") && r["BORC"] == Json(0.0) && r["CITY"] == Json(""));
        QVERIFY(bos);
        const DemoYanit sayfa = istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=1&z=123456789&client_id=2"));
        QCOMPARE(sayfa.durum, 200);
        QVERIFY(sayfa.ham.contains("<table"));

        const auto rotalar = sunucu->rotalar();
        QVERIFY(rotalar.size() > 100);
        // First with no fields, to learn what each handler reads.
        for (const auto &[yol, yontem] : rotalar)
            QVERIFY2(cagir(yol, yontem, {}).durum != 0, yol.constData());
        const QString satirMetni = toQString(nulller.dump());
        const QStringList degerler{QStringLiteral("{bozuk"), QStringLiteral("null"), satirMetni,
                                   QStringLiteral("[") + satirMetni + QStringLiteral("]"), QStringLiteral("[null,1,\"x\"]"),
                                   QStringLiteral("1"), QStringLiteral("900001"), QStringLiteral("-1")};
        for (const QString &deger : degerler) {
            for (const auto &[yol, yontem] : rotalar) {
                DemoIstemci::Alanlar alanlar;
                for (const QString &ad : sunucu->okunanAlanlar(yol))
                    alanlar.append({ad, deger});
                const DemoYanit y = cagir(yol, yontem, alanlar);
                QVERIFY2(y.durum != 0, qPrintable(QString::fromLatin1(yol) + QStringLiteral(" ← ") + deger.left(20)));
            }
        }

        // The server still serves the program.
        QCOMPARE(istemci->apiGet(QStringLiteral("/Sistem/SistemAyarGetir"), tok).sonuc(), 1);
        QVERIFY(!istemci->token(QStringLiteral("ahmet"), QStringLiteral("ahmet123")).isEmpty());
    }

    // A card saved by the program with its balances, code and city null, then the dynamic page.
    void aCustomerOfNullsKeepsTheDynamicPage()
    {
        const Json kart{{"LOGICALREF", -1}, {"DEFINITION_", "Yeni Müşteri"}, {"CODE", nullptr},
                        {"CITY", nullptr},  {"DEBIT", nullptr},              {"CREDIT", nullptr}};
        QCOMPARE(istemci->apiPost(QStringLiteral("/Musteri/CariEkleGuncelle"), {{"cari_json", toQString(kart.dump())}}, tok).sonuc(),
                 1);
        const DemoYanit sayfa = istemci->get(QStringLiteral("/Orvanta/Dyn?sayfa_id=1&z=123456789&client_id=2"));
        QCOMPARE(sayfa.durum, 200);
        QVERIFY(sayfa.ham.contains("Yeni Müşteri"));
        QCOMPARE(istemci->apiGet(QStringLiteral("/Sistem/SistemAyarGetir"), tok).sonuc(), 1);
    }
};

QEV_TEST_CLASS(DemoSaglamlikTest)
#include "demosaglamliktest.moc"
