/*
 * Sets up the shared list page for vehicles and leads its taps into the vehicle editor. The
 * options (title, endpoint, page type, columns) are built before the base class is constructed,
 * and the first load starts from the constructor. Row taps and the add button both end in
 * aracYonetimModal, which tells them apart only by whether a row was passed.
 */
#include "aractanimipage.h"

#include "aracyonetimpage.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"

#include <QPointer>

EnmSayfaTip dagitimSayfaTuru(const Json &a)
{
    const QString t = QevAlan::duzMetin(a, "sayfaTuru");
    if (t == QLatin1String("tekliSecim"))
        return EnmSayfaTip::tekliSecim;
    if (t == QLatin1String("cokluSecim"))
        return EnmSayfaTip::cokluSecim;
    // Text that matches neither name ends here; the comparison is case-sensitive, so "TekliSecim"
    // also gives the plain list.
    return EnmSayfaTip::standart;
}

namespace {
DagitimListeSayfasi::Secenekler aracSecenekleri(EnmSayfaTip tur)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("AracTanimiPage");
    s.yol = QStringLiteral("/Tanimlamalar/AracListesi");
    s.sayfaTuru = tur;
    s.ekle = true;
    s.sutunlar = {QwCell::sutun(QStringLiteral("Kodu"), "CODE"), QwCell::sutun(QStringLiteral("Plaka"), "PLAQUE"),
                  QwCell::sutun(QString::fromUtf8("Açıklama"), "DEFINITION"),
                  QwCell::sutun(QString::fromUtf8("Sürücü 1"), "USER1"),
                  QwCell::sutun(QString::fromUtf8("Sürücü 2"), "USER2")};
    return s;
}
} // namespace

AracTanimiPage::AracTanimiPage(EnmSayfaTip sayfaTuru, QWidget *parent) : DagitimListeSayfasi(aracSecenekleri(sayfaTuru), parent)
{
    setObjectName(QStringLiteral("AracTanimiPage"));
    // A constructor cannot co_await, so the load runs as a task of its own and the page may be
    // shown before its rows arrive.
    QevGorev::baslat(araclariGetir());
}

AracTanimiPage *AracTanimiPage::argumanlardan(const Json &a) { return new AracTanimiPage(dagitimSayfaTuru(a)); }

void AracTanimiPage::satiraDokun(const Json &satir) { QevGorev::baslat(aracYonetimModal(satir)); }

void AracTanimiPage::ekleDokun() { QevGorev::baslat(aracYonetimModal(std::nullopt)); }

QCoro::Task<void> AracTanimiPage::aracYonetimModal(std::optional<Json> arac)
{
    return editorAc(new AracYonetimPage(std::move(arac)), false);
}
