#pragma once
// The machine of the print tests: a real database with the views, the REST double as
// the server, the test dialog service, a printing facility that records what it is
// handed, a fixed clock, the company and a signed-in user; rows go into the real tables.
#include "classes/qevalan.h"
#include "classes/static.h"
#include "models/m_firma.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "printing/btyazici.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"

#include <QFile>
#include <QTest>
#include <vector>

namespace baski {

using namespace ekran;

struct Cikti
{
    QString tur; // "share" or "print"
    QByteArray pdf;
    QString ad;
};

struct KayitliYazici final : PrintingService
{
    std::vector<Cikti> ciktilar;
    QCoro::Task<bool> printPdf(QByteArray pdf, QString documentName) override
    {
        ciktilar.push_back({QStringLiteral("print"), std::move(pdf), std::move(documentName)});
        co_return true;
    }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString fileName) override
    {
        ciktilar.push_back({QStringLiteral("share"), std::move(pdf), std::move(fileName)});
        co_return true;
    }
};

inline QString golden(const QString &ad)
{
    QFile f(QStringLiteral(":/golden/") + ad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<golden %1 yok>").arg(ad);
}

// Compares a page with its golden file; on a difference the page is written beside the
// build so it can be looked at.
inline bool goldenIle(const QString &sayfa, const QString &ad)
{
    if (sayfa == golden(ad))
        return true;
    QFile f(QStringLiteral("printing-") + ad);
    if (f.open(QIODevice::WriteOnly))
        f.write(sayfa.toUtf8());
    qWarning().noquote() << "Sayfa altın dosyadan farklı:" << ad << "(yazıldı:" << f.fileName() << ")";
    return false;
}

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    std::shared_ptr<KayitliYazici> yazici = std::make_shared<KayitliYazici>();

    bool ac()
    {
        if (!o.ac())
            return false;
        dialogs = std::make_unique<QevTestDialogService>();
        yazici = std::make_shared<KayitliYazici>();
        Platform::install<PrintingService>(yazici);
        BtYazici::setSaat([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7)); });
        Static::ayarlarJson()["PRINTER_TYPE"] = 1;
        Static::firma().set("NAME", "Lumar Gıda A.Ş.");
        Static::firma().set("ADDRESS", "Atatürk Cad. 1 İzmir");
        Static::firma().set("TAXOFF", "Karşıyaka");
        Static::firma().set("TAXNR", "1234567890");
        Static::ayarlarJsonSistem()["FIRMA_BILGILERI"] =
            Json{{"FIRMA_EPOSTA", "info@lumar.test"}, {"FIRMA_TEL", "0232 000 00 00"}, {"FIRMA_LOGO", "<img src=\"logo.png\"/>"}};
        Static::dovizListesi() = Json::array({
            Json{{"DovizTipi", 0}, {"DovizKodu", "TL"}, {"EfektifSatis", 1.0}},
            Json{{"DovizTipi", 1}, {"DovizKodu", "USD"}, {"EfektifSatis", 30.0}},
        });
        const Json user{{"ID", 4}, {"DEFINITION_", "Şule Işık"}, {"TELNUMBER", "0555 111 22 33"}};
        return o.servisSec() && Ortam::kullaniciGir(user);
    }
    void kapat()
    {
        BtYazici::setSaat({});
        for (const char *k : {"PRINTER_TYPE", "PDF_SAYFA_TIPI", "PDF_SAYFA_YONU", "PRINT_DESIGN_FT", "PRINT_DESIGN_IT",
                              "PRINT_DESIGN_TMT"})
            Static::ayarlarJson().erase(k);
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        Static::ayarlarJsonSistem().erase("FIRMA_BILGILERI");
        Static::ayarlarJsonSistem().erase("TAHSILAT_UST_BILGI");
        Static::firma() = M_FIRMA();
        Platform::install<PrintingService>(PrintingService::desktopDefault());
        dialogs.reset();
        o.kapat();
    }

    // The design store's one row with these designs.
    static bool tasarimlarKoy(const Json &liste)
    {
        return satirEkle("M_PRINT_DESIGN", Json{{"DESIGN_JSON", liste.dump()}});
    }

    // An item with its units (each {LOGICALREF of the unit line, name, CONVFACT1,
    // CONVFACT2, barcode}).
    static bool stokKoy(qint64 ref, const char *kod, const char *ad,
                        const std::vector<std::tuple<qint64, const char *, double, double, const char *>> &birimler)
    {
        if (!satirEkle("M_ITEMS", Json{{"LOGICALREF", ref}, {"CODE", kod}, {"NAME", ad}, {"NAME2", "İkinci ad"}}))
            return false;
        for (const auto &[satirRef, birimAdi, c1, c2, barkod] : birimler) {
            if (!satirEkle("M_UNITSETL", Json{{"LOGICALREF", satirRef}, {"CODE", birimAdi}, {"NAME", birimAdi}}))
                return false;
            if (!satirEkle("M_ITEM_UNIT", Json{{"LOGICALREF", ref * 100 + satirRef},
                                               {"ITEMREF", ref},
                                               {"UNITLINEREF", satirRef},
                                               {"CONVFACT1", c1},
                                               {"CONVFACT2", c2},
                                               {"UNIT_BARCODE", barkod}}))
                return false;
        }
        return true;
    }

    // Prints through the output step and waits for it.
    void yazdir(qint64 id, qint64 islemTuru, qint64 belgeTur, BtYazici::FisArgs args = {})
    {
        BtYazici y;
        calistir(y.fisYazdir(id, islemTuru, belgeTur, std::move(args)));
    }
};

} // namespace baski
