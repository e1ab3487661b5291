/*
 * Lists drivers from the constants read through the business layer, so no endpoint is set in the
 * options. The constructor starts the read, which turns the carrier array into a row store and
 * hands it to the base table.
 */
#include "soforbilgileripage.h"

#include "business/bllsabit.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "models/m_sabit_model.h"

#include <QPointer>

namespace {
DagitimListeSayfasi::Secenekler soforSecenekleri()
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("SoforBilgileriPage");
    s.sutunlar = {QwCell::sutun(QStringLiteral("Kodu"), "CODE"),
                  QwCell::sutun(QString::fromUtf8("Açıklama"), "TITLE"),
                  QwCell::sutun(QString::fromUtf8("Ünvan"), "DEFINITION_"),
                  QwCell::sutun(QStringLiteral("Adı"), "NAME"),
                  QwCell::sutun(QStringLiteral("Soyadı"), "SURNAME"),
                  QwCell::sutun(QStringLiteral("Adres"), "ADDR1"),
                  QwCell::sutun(QString::fromUtf8("Ülke"), "COUNTRY"),
                  QwCell::sutun(QString::fromUtf8("İl"), "CITY"),
                  QwCell::sutun(QString::fromUtf8("İlçe"), "TOWN"),
                  QwCell::sutun(QStringLiteral("TC"), "TCNO"),
                  QwCell::sutun(QStringLiteral("Vkn"), "TAXNR")};
    return s;
}
} // namespace

SoforBilgileriPage::SoforBilgileriPage(QWidget *parent) : DagitimListeSayfasi(soforSecenekleri(), parent)
{
    setObjectName(QStringLiteral("SoforBilgileriPage"));
    QevGorev::baslat(soforleriGetir());
}

QCoro::Task<void> SoforBilgileriPage::soforleriGetir()
{
    QPointer<SoforBilgileriPage> self(this);
    // A local of the coroutine, so it stays alive across the wait below, which may depend on it.
    BllSabit bll;
    auto oku = bll.sabitleriGetir();
    const M_SABIT_MODEL sabitler = co_await std::move(oku);
    if (!self)
        co_return;
    std::vector<Json> soforler;
    // Missing data or a value that is no array leaves the vector empty, and entries that are no
    // objects are dropped. The table is then still set and the signal still sent, so an empty
    // result also counts as loaded.
    if (sabitler.tasiyicilar && sabitler.tasiyicilar->is_array())
        for (const Json &s : *sabitler.tasiyicilar)
            if (s.is_object())
                soforler.push_back(s);
    setSatirlar(QevSatirDeposu::haritalardan(soforler));
    Q_EMIT yuklendi();
}
