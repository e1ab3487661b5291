#pragma once
// The visit screens' machine: the customer list's fixture (real database, REST double,
// shown navigator, recorded pages) with a recording dialog service, a signed-in user and
// visit records as the server sends them.
#include "../customerlist/customerlistfixture.h"
#include "classes/ortak.h"
#include "pages/musteri/crm/crmback.h"
#include "pages/musteri/crm/ziyaretlistesi.h"
#include "qevtestdialogservice.h"
#include "ui/qwslidablelistview.h"

#include <QLabel>

namespace ziyaret {

using namespace cari;

const QString kGetir = QStringLiteral("/api/Musteri/ZiyaretGetir");

// A visit record: kind, status, subject; the rest fixed unless given.
inline Json kayit(int id, int tur, const Json &durum, const char *baslik, const Json &diger = Json::object())
{
    Json k{{"ID", id},          {"TUR_ID", tur},        {"SON_DURUM", durum},
           {"BASLIK", baslik},  {"ICERIK", "Görüşüldü"}, {"CARI_ID", 501},
           {"CARI_KODU", "C1"}, {"CARI_UNVAN", "Kaya Market"}, {"TARIH", "2024-03-05T14:07:09.120"},
           {"CLIENT_NAME", "Ayşe"}, {"GORUSULEN_YETKILI", "Mehmet"}, {"GORUSULEN_YETKILI_GSM", "0532"}};
    k.update(diger);
    return k;
}

struct ZiyaretOrtami
{
    CariOrtami c;
    std::unique_ptr<QevTestDialogService> dialog;

    bool ac(const Json &kullanici = Json{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 703}, {"CLIENT_NAME", "Demo"}})
    {
        if (!c.ac() || !Ortam::kullaniciGir(kullanici))
            return false;
        dialog = std::make_unique<QevTestDialogService>();
        return true;
    }
    void kapat()
    {
        dialog.reset();
        c.kapat();
    }
    RestDouble &sv() { return *c.s.o.sv; }
    QwNavigator &nav() { return *c.s.o.nav; }
    QWidget *ilk() { return c.s.ilk; }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const { return dialog->cagrilar(QString::fromLatin1(tur)); }

    // The subjects of the rows a list shows now.
    static QStringList basliklar(const ZiyaretListesi *l)
    {
        QStringList s;
        if (!l || !l->icerik())
            return s;
        for (int i = 0; auto *r = l->icerik()->findChild<QWidget *>(QStringLiteral("ziyaret%1").arg(i)); ++i)
            s << r->findChild<QLabel *>(QStringLiteral("baslik"))->text();
        return s;
    }
    static QString metin(QWidget *w, const char *ad)
    {
        auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
        return l ? l->text() : QStringLiteral("<yok>");
    }
};

} // namespace ziyaret
