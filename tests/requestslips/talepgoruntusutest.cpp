// Renders the request slip list, the editor with lines and its side panel, and the line
// detail to PNG under the offscreen platform, into the folder of QEV_EKRAN_GORUNTUSU_DIZINI
// (else a temporary one); each picture must be a whole window with content.
#include "ekrangoruntusu.h"
#include "qevtestregistry.h"
#include "talepfixture.h"

#include <QTableView>
#include <QTemporaryDir>

using namespace talep;

class TalepGoruntusuTest : public QObject
{
    Q_OBJECT
    TalepMakinesi m;
    QTemporaryDir gecici;

    QString yol(const char *ad) const { return ekrangoruntusu::yol(gecici.path(), ad); }
    static void kaydet(QWidget *w, const QString &dosya) { QVERIFY(ekrangoruntusu::kaydet(w, dosya)); }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void screensToPng()
    {
        m.cevap("/Belge/TalepFisleri", zarf(1, Json::array({fisSatiri(1), fisSatiri(2, {{"STATUS", 1}}),
                                                            fisSatiri(3, {{"STATUS", 3}}), fisSatiri(4, {{"STATUS", 4}})})));
        auto *liste = m.it(new TalepFisListePage);
        QVERIFY(m.bekle([&] { return liste->satirWidgetlari().size() == 4; }));
        kaydet(m.nav.get(), yol("talep-listesi.png"));

        TalepFisYonetimPage *e = m.editor(fisSatiri(1), Json::array({sunucuSatiri(55, 10, {{"STOCK_NAME", "Rize Çayı"}}),
                                                                      sunucuSatiri(56, 11, {{"STATUS", 1}, {"MEETTYPE", 0},
                                                                                            {"STOCK_NAME", "Türk Kahvesi"}})}));
        kaydet(m.nav.get(), yol("talep-fisi.png"));
        // The cells drawn by their builders show only in a picture of the table's body.
        kaydet(e->tablo()->govde(), yol("talep-fisi-satirlari.png"));
        e->panelAc();
        kaydet(m.nav.get(), yol("talep-fisi-paneli.png"));

        auto *d = new TalepFisKalemDetayPage(e->durum().satirlar[0]);
        d->resize(420, 620);
        d->show();
        kaydet(d, yol("talep-satiri.png"));
        delete d;
    }
};

QEV_TEST_CLASS(TalepGoruntusuTest)
#include "talepgoruntusutest.moc"
