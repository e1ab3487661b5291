#pragma once
// The settings screen's machine: the screen fixture (real database, REST double,
// translations, a shown navigator), the test dialog service, a signed-in user and the
// server's answers to the calls of the save and the refresh.
#include "../screens/screensfixture.h"
#include "ui/qwsayfatablosu.h"
#include "qevtestdialogservice.h"
#include "ui/qwgirdikutusu.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <QWidget>
#include <map>
#include <optional>

namespace ayar {

using namespace ekran;

// The administrators' system tab as the later page will offer itself to the screen.
class SahteSistemSayfasi : public QWidget
{
    Q_OBJECT
public:
    SahteSistemSayfasi() { setObjectName(QStringLiteral("AyarSistemPage")); }
    int cizim = 0;
public Q_SLOTS:
    void yenidenCiz() { ++cizim; }
Q_SIGNALS:
    void sistemAyarlariSyncIstendi();
};

// A text of a test table: "<key>" stands for the translation of the key (the tables are
// made before the machine loads the translations).
inline QString gosterilecek(const QString &metin)
{
    if (metin.startsWith(QLatin1Char('<')) && metin.endsWith(QLatin1Char('>')))
        return Static::getLangData(metin.mid(1, metin.size() - 2));
    return metin;
}

inline QStringList snackler(const QevTestDialogService &d)
{
    QStringList l;
    for (const auto &c : d.cagrilar(QStringLiteral("snackBar")))
        l << c.baslik + QLatin1Char('|') + c.metin + QLatin1Char('|') + QString::number(c.sure);
    return l;
}

inline QString snack(const char *baslik, const char *metin, int sure)
{
    return Static::getLangData(baslik) + QLatin1Char('|') + Static::getLangData(metin) + QLatin1Char('|')
           + QString::number(sure);
}

// Types the text into the field as a person does: the old text selected and deleted first.
inline void alanaYaz(QwGirdiKutusu *alan, const QString &metin)
{
    if (QLineEdit *e = alan->lineEdit()) {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, metin);
    } else {
        QPlainTextEdit *c = alan->plainTextEdit();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, metin);
    }
}

struct AyarOrtami
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    // The page-table entries a test replaced, with what they held (none: absent).
    std::map<QString, std::optional<QwSayfaTablosu::SayfaKurucu>> degisenKurucular;

    bool ac(int authId = 3)
    {
        if (!o.ac())
            return false;
        dialogs = std::make_unique<QevTestDialogService>();
        const Json kullanici{{"ID", 7},
                             {"AUTH_ID", authId},
                             {"CLIENT_NAME", "Ayşe Yılmaz"},
                             {"SLSMAN_USERNAME", "ayse"},
                             {"SLSMAN_PASSWORD", "Gizli-1"},
                             {"OZELLIK_JSON", ""}};
        return Ortam::kullaniciGir(kullanici) && o.servisSec();
    }
    // Puts a maker into the page table for this test; `kapat` puts back what was there.
    void kurucuDegistir(const QString &sinif, QwSayfaTablosu::SayfaKurucu kurucu)
    {
        auto &tablo = QwSayfaTablosu::kurucular();
        if (!degisenKurucular.count(sinif)) {
            auto it = tablo.find(sinif);
            degisenKurucular[sinif] = it == tablo.end() ? std::nullopt : std::optional(it->second);
        }
        tablo[sinif] = std::move(kurucu);
    }
    void sistemSayfasiEkle()
    {
        kurucuDegistir(QStringLiteral("AyarSistemPage"), [](const Json &) -> QWidget * { return new SahteSistemSayfasi; });
    }
    // The server's record of the user, the properties as the server writes them.
    void personelYanitlari(const RestReply &getir, const RestReply &kaydet)
    {
        o.sv->setDefault("/api/Kullanici/PersonelGetirByID", getir);
        o.sv->setDefault("/api/Kullanici/PersonelEkleGuncelle", kaydet);
        o.sv->setDefault("/api/NoAuth/Personeller",
                         zarf(1, Json::array({Json{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_NAME", "Ayşe Yılmaz"}}})));
    }
    static Json sunucuKaydi()
    {
        return Json{{"ID", 7}, {"CLIENT_NAME", "Ayşe Yılmaz"}, {"OZELLIK_JSON", "{ \"KULLANICI_OZELLIK\" : { \"MAIL\" : \"a@b.example\" } }"}};
    }
    void kapat()
    {
        auto &tablo = QwSayfaTablosu::kurucular();
        for (auto &[sinif, onceki] : degisenKurucular) {
            if (onceki)
                tablo[sinif] = std::move(*onceki);
            else
                tablo.erase(sinif);
        }
        degisenKurucular.clear();
        o.kapat();
        dialogs.reset();
    }
};

} // namespace ayar
