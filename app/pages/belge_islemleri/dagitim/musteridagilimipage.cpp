/*
 * Shows the distribution lines per customer by handing the base list its title, endpoint and
 * columns, and by overriding the request fields to ask for all orders at once. It has no row or
 * add handling of its own.
 */
#include "musteridagilimipage.h"

#include "classes/qevgorev.h"
#include "classes/static.h"

namespace {
DagitimListeSayfasi::Secenekler dagilimSecenekleri()
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("MusteriDagilimiPage");
    s.yol = QStringLiteral("/Belge/MusteriDagilimiListesi");
    QwCell cari = DagitimListeSayfasi::sutun(QStringLiteral("Cari"), "CARI_ADI", std::nullopt);
    // The flag has to be set before the column is copied into the list below; from then on a
    // change to this local has no effect.
    cari.groupedAtStart = true;
    s.sutunlar = {DagitimListeSayfasi::sutun(QString::fromUtf8("Ürün Adı"), "URUN_ADI", std::nullopt, 400),
                  DagitimListeSayfasi::sutun(QStringLiteral("Miktar"), "URUN_MIKTAR", 120, 100, EnmCellType::money),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Ürün Birim"), "BIRIM_ADI", 150),
                  cari,
                  DagitimListeSayfasi::sutun(QString::fromUtf8("İrsaliye Tarihi"), "IRSALIYE_TARIHI", std::nullopt, 100,
                                EnmCellType::dateTime),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("İrsaliye Numarası"), "IRSALIYE_NO", std::nullopt),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Satıcı"), "SATIS_ELEMANI", std::nullopt),
                  DagitimListeSayfasi::sutun(QStringLiteral("Ambar"), "DEPO_ADI", std::nullopt)};
    return s;
}
} // namespace

MusteriDagilimiPage::MusteriDagilimiPage(QWidget *parent) : DagitimListeSayfasi(dagilimSecenekleri(), parent)
{
    setObjectName(QStringLiteral("MusteriDagilimiPage"));
    // Started here and not in the base constructor, because only from this point does the virtual
    // call reach the override of the request fields below.
    QevGorev::baslat(musteriDagilimiGetir());
}

Json MusteriDagilimiPage::formAlanlari() const
{
    Json j = Json::object();
    j["dagitimEmriID"] = "-1";
    return j;
}
