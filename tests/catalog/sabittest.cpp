#include "business/bllsabit.h"
#include "catalogfixture.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

namespace {

bool sabit(int type, const Json &liste)
{
    Json row{{"TYPE", type}, {"CODE", "K" + std::to_string(type)}};
    row["JSON_OBJECT"] = liste.is_null() ? Json() : (liste.is_string() ? liste : Json(liste.dump()));
    return bool(BllSabit().insertOrUpdate(row));
}

// The values under `key` of a list, "absent" when the list is.
QString degerler(const std::optional<Json> &liste, const char *key)
{
    if (!liste)
        return QStringLiteral("absent");
    QStringList v;
    for (const Json &e : *liste)
        v << (!e.contains(key) ? QStringLiteral("-") : e[key].is_string() ? text(e[key]) : toQString(e[key].dump()));
    return v.join(QLatin1Char(','));
}

} // namespace

// The ERP constant lists read back from the stored rows.
class SabitTest : public QObject
{
    Q_OBJECT
    CatalogMachine m;
    std::unique_ptr<QevTestDialogService> dialogs;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.open(false));
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        dialogs.reset();
        m.close();
    }

    void listsSortedByCharacterCodes()
    {
        QVERIFY(sabit(1, Json::array({Json{{"LOGICALREF", 1}, {"DEFINITION_", "b"}}, Json{{"LOGICALREF", 2}, {"DEFINITION_", "A"}},
                                      Json{{"LOGICALREF", 3}, {"DEFINITION_", "a"}}, Json{{"LOGICALREF", 4}, {"DEFINITION_", "Ç"}},
                                      Json{{"LOGICALREF", 5}}})));
        QVERIFY(sabit(1, Json::array({Json{{"DEFINITION_", "ikinci satır"}}}))); // a second row of the type
        QVERIFY(sabit(2, Json::array({Json{{"CODE", "2"}, {"TITLE", "yurtiçi"}}, Json{{"CODE", "1"}, {"TITLE", "Aras"}}})));
        QVERIFY(sabit(3, Json::array({Json{{"GDEF", "b"}}, Json{{"GDEF", "B"}}})));
        QVERIFY(sabit(4, Json::array({Json{{"SDEF", "Kargo"}}, Json{{"SDEF", "Elden"}}})));
        QVERIFY(sabit(5, Json::array({Json{{"ID", 2}, {"ADI", "Sms"}}, Json{{"ID", 1}, {"ADI", "Mail"}}})));
        QVERIFY(sabit(6, Json::array({Json{{"ID", 9}, {"ADI", "Sipariş"}}, Json{{"ID", 3}, {"ADI", "Fatura"}}})));
        QVERIFY(sabit(7, Json::array({Json{{"SPECODE", "X"}, {"DEFINITION_", "z"}}, Json{{"SPECODE", "Y"}, {"DEFINITION_", "Z"}}})));
        QVERIFY(sabit(8, Json::array({Json{{"KOD", "P2"}}, Json{{"KOD", "P1"}}})));

        const M_SABIT_MODEL s = runTask(BllSabit().sabitleriGetir());
        QVERIFY(dialogs->cagrilar().empty());
        QCOMPARE(degerler(s.odemePlanlari, "LOGICALREF"), QStringLiteral("2,3,1,5,4")); // A a b null Ç
        QCOMPARE(degerler(s.tasiyicilar, "TITLE"), QStringLiteral("Aras,yurtiçi"));
        QCOMPARE(degerler(s.ticariIslemGruplari, "GDEF"), QStringLiteral("B,b"));
        QCOMPARE(degerler(s.teslimSekilleri, "SDEF"), QStringLiteral("Elden,Kargo"));
        QCOMPARE(degerler(s.bildirimTurleri, "ADI"), QStringLiteral("Sms,Mail")); // as stored
        QCOMPARE(degerler(s.moduller, "ID"), QStringLiteral("9,3"));
        QCOMPARE(degerler(s.ozelKodlar, "SPECODE"), QStringLiteral("Y,X"));
        QCOMPARE(degerler(s.projeler, "KOD"), QStringLiteral("P2,P1"));
    }

    void nullAndMissingLists()
    {
        const M_SABIT_MODEL bos = runTask(BllSabit().sabitleriGetir());
        QVERIFY(!bos.odemePlanlari && !bos.tasiyicilar && !bos.ticariIslemGruplari && !bos.teslimSekilleri
                && !bos.bildirimTurleri && !bos.moduller && !bos.ozelKodlar && !bos.projeler);
        QVERIFY(dialogs->cagrilar().empty());

        QVERIFY(sabit(1, Json()));
        QVERIFY(sabit(5, Json()));
        QVERIFY(sabit(8, Json()));
        const M_SABIT_MODEL s = runTask(BllSabit().sabitleriGetir());
        QCOMPARE(degerler(s.odemePlanlari, "LOGICALREF"), QString()); // empty, not absent
        QVERIFY(s.odemePlanlari && s.odemePlanlari->empty());
        QVERIFY(s.bildirimTurleri && s.bildirimTurleri->empty());
        QVERIFY(!s.projeler); // project codes with a null text stay absent
        QVERIFY(!s.tasiyicilar);
        QVERIFY(dialogs->cagrilar().empty());
    }

    void unreadableListStopsTheFilling_data()
    {
        QTest::addColumn<int>("bozukTip");
        QTest::addColumn<Json>("bozuk");
        QTest::addColumn<QString>("dolu");   // the types filled before it, in filling order
        QTest::addColumn<QString>("hata");   // a part of the alert's text
        QTest::newRow("not JSON") << 3 << Json("[{bozuk") << "1,2" << "TYPE 3";
        QTest::newRow("not a list") << 4 << Json("{\"SCODE\":\"1\"}") << "1,2,3" << "TYPE 4";
        QTest::newRow("sort key a number") << 7 << Json(Json::array({Json{{"DEFINITION_", 5}}, Json{{"DEFINITION_", "a"}}}).dump())
                                           << "1,2,3,4" << "DEFINITION_";
        QTest::newRow("unsorted list unreadable") << 6 << Json("nope") << "1,2,3,4,7,5" << "TYPE 6";
        QTest::newRow("project codes unreadable") << 8 << Json("{") << "1,2,3,4,7,5,6" << "TYPE 8";
    }
    void unreadableListStopsTheFilling()
    {
        QFETCH(int, bozukTip);
        QFETCH(Json, bozuk);
        QFETCH(QString, dolu);
        QFETCH(QString, hata);
        for (int t = 1; t <= 8; ++t) {
            if (t == bozukTip)
                QVERIFY(sabit(t, bozuk));
            else
                QVERIFY(sabit(t, Json::array({Json{{"DEFINITION_", "x"}, {"TITLE", "x"}, {"GDEF", "x"}, {"SDEF", "x"}}})));
        }
        const M_SABIT_MODEL s = runTask(BllSabit().sabitleriGetir());
        const std::vector<std::pair<int, const std::optional<Json> *>> listeler = {
            {1, &s.odemePlanlari}, {2, &s.tasiyicilar}, {3, &s.ticariIslemGruplari}, {4, &s.teslimSekilleri},
            {7, &s.ozelKodlar},    {5, &s.bildirimTurleri}, {6, &s.moduller},       {8, &s.projeler}};
        QStringList doldurulan;
        for (const auto &[tip, liste] : listeler)
            if (liste->has_value())
                doldurulan << QString::number(tip);
        QCOMPARE(doldurulan.join(QLatin1Char(',')), dolu);

        const auto uyarilar = dialogs->cagrilar("alert");
        QCOMPARE(int(uyarilar.size()), 1);
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QVERIFY2(uyarilar[0].metin.contains(hata), qPrintable(uyarilar[0].metin));
        QCOMPARE(uyarilar[0].butonlar, QStringList{QStringLiteral("tamam")});
    }
};

QEV_TEST_CLASS(SabitTest)
#include "sabittest.moc"
