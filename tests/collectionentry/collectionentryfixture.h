#pragma once
// The machine of the collection entry tests: the screen fixture (real database, the REST
// double chosen as the server, translations, a shown navigator), the test dialog
// service, a signed-in user with his rights, the currency list with a dollar at 30, a
// stored customer card and a printer that records what it is asked to print. The entry
// is opened through the page table with the map its openers give.
#include "basma.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "ui/qwsayfatablosu.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwgirdikutusu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtextcontroller.h"

#include <QLineEdit>
#include <QTest>


namespace tahsilat {

using namespace ekran;

constexpr qint64 kCari = 31;
constexpr int kKisaltma = 60;

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    QWidget *kok = nullptr;
    std::vector<Baski> baskilar;
    QPointer<MusteriTahsilatOdemePage> sayfa;
    bool kapandi = false;
    Json sonuc;

    bool ac()
    {
        if (!o.ac())
            return false;
        kok = new QWidget;
        kok->setObjectName(QStringLiteral("kok"));
        o.goster(kok);
        dialogs = std::make_unique<QevTestDialogService>();
        Static::dovizListesi() = Json::array({
            Json{{"DovizTipi", 0}, {"DovizKodu", "TL"}, {"DovizSimge", "₺"}, {"EfektifSatis", 1.0}, {"Aktif", 1}},
            Json{{"DovizTipi", 1}, {"DovizKodu", "USD"}, {"DovizSimge", "$"}, {"EfektifSatis", 30.0}, {"Aktif", 1}},
            Json{{"DovizTipi", 20}, {"DovizKodu", "EUR"}, {"DovizSimge", "€"}, {"EfektifSatis", 35.0}, {"Aktif", 0}},
            Json{{"DovizTipi", -1}, {"DovizKodu", "RAP"}, {"EfektifSatis", 1.0}, {"Aktif", 1}},
        });
        baskilar.clear();
        BllYazici::setYazdirici([this](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            baskilar.push_back({id, std::move(a)});
            co_return;
        });
        return o.servisSec() && kullanici() && kartKoy();
    }
    void kapat()
    {
        BllYazici::setYazdirici({});
        dialogs.reset();
        o.kapat();
        for (const char *k : {"ZORUNLU_FIS_NUMARASI", "OTOMATIK_FIS_NO_GETIR"})
            Static::ayarlarJsonSistem()[k] = false;
    }

    // The signed-in user with his document (BELGE_YETKI) and customer (CARI_YETKI) rights.
    static bool kullanici(const Json &belgeYetki = Json::object(), const Json &cariYetki = Json::object())
    {
        QevLocalStorage depo;
        const Json user{{"ID", 4}, {"AUTH_ID", 1}, {"SPECODE", "SAT-1"}, {"CS_REF", 3}, {"SLSMAN_REF", 9}};
        const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", belgeYetki}, {"CARI_YETKI", cariYetki}}}};
        return calistir(depo.setLocalStorageString("personel", toQString(user.dump())))
               && calistir(depo.setLocalStorageString("yetki", toQString(agac.dump())));
    }

    static Json kartHaritasi()
    {
        return Json{{"LOGICALREF", kCari},
                    {"CODE", "M-31"},
                    {"DEFINITION_", std::string(kKisaltma, 'K') + " Gıda"},
                    {"DEBIT", 1000.0},
                    {"CREDIT", 400.0},
                    {"ACCEPTEINV", 1}};
    }
    static bool kartKoy() { return satirEkle("M_CLCARD", kartHaritasi()); }
    static Json kayitliKart()
    {
        auto r = QevSqlite::query("SELECT DEBIT, CREDIT FROM M_CLCARD WHERE LOGICALREF = ?", {Json(kCari)});
        return r && !r->empty() ? r->front() : Json();
    }
    static Rows tahsilatlar()
    {
        return QevSqlite::query("SELECT * FROM M_COLLECTION_PAYMENT ORDER BY PK_ID").valueOr({});
    }

    // The map the openers give, with `ek` laid over it.
    static Json argumanlar(int tur, const Json &ek = Json::object())
    {
        Json a{{"cari", kartHaritasi()}, {"tur", tur},      {"tutar", 0.0}, {"fisNo", ""},
               {"aciklama", ""},         {"turKodu", 0},    {"mod", 0}};
        for (const auto &[k, v] : ek.items())
            a[k] = v;
        return a;
    }

    QCoro::Task<void> bekle(QWidget *p)
    {
        auto t = Ortak::navPush(kok, p);
        sonuc = co_await std::move(t);
        kapandi = true;
    }

    // Opens the entry as its openers do, and lets it start.
    MusteriTahsilatOdemePage *giris(int tur, const Json &ek = Json::object())
    {
        kapandi = false;
        sonuc = Json();
        QWidget *w = QwSayfaTablosu::sayfa(QStringLiteral("MusteriTahsilatOdemePage"), argumanlar(tur, ek));
        sayfa = qobject_cast<MusteriTahsilatOdemePage *>(w);
        if (!sayfa)
            return nullptr;
        [[maybe_unused]] auto t = bekle(w);
        QTest::qWait(20);
        return sayfa;
    }

    // The tile of the kind id (1, -1, 2, 3, 4, -4) tapped.
    bool turSec(int id)
    {
        if (!sayfa)
            return false;
        for (QwSmallCard *k : sayfa->turKartlari())
            if (k->objectName() == QStringLiteral("tur%1").arg(id)) {
                if (const QString neden = Basma::bas(k); !neden.isEmpty()) {
                    qWarning("%s", qPrintable(neden));
                    return false;
                }
                QTest::qWait(10);
                return true;
            }
        return false;
    }
    QString metin(const char *alan) const { return sayfa->alan(QString::fromLatin1(alan))->controller()->text(); }
    void alanaYaz(const char *alan, const QString &m) { yaz(sayfa->alan(QString::fromLatin1(alan)), m); }
    void kaydet()
    {
        QVERIFY(sayfa);
        QCOMPARE(Basma::bas(sayfa->kaydetButonu()), QString());
        QTest::qWait(20);
    }
    std::vector<QevTestDialogService::Cagri> uyarilar() const { return dialogs->cagrilar(QStringLiteral("alert")); }
};

} // namespace tahsilat
