/*
 * Configures a list page for neighbourhoods and narrows it to a set of references. The base class
 * gets the title and columns up front, listeyiGetir() does the loading, and the overrides here
 * supply the reference filter and forward the add tap to a callback.
 */
#include "adreslistesipage.h"

#include "aractanimipage.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"

namespace {
DagitimListeSayfasi::Secenekler adresSecenekleri(EnmSayfaTip tur, bool ekle)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = QStringLiteral("Adres Listesi");
    s.yol = QStringLiteral("/Tanimlamalar/AdresListesi");
    s.sayfaTuru = tur;
    s.ekle = ekle;
    s.sutunlar = {QwCell::sutun(QStringLiteral("Mahalle kodu"), "MAHALLE_KODU"),
                  QwCell::sutun(QStringLiteral("Mahalle"), "MAHALLE_ADI"),
                  QwCell::sutun(QString::fromUtf8("İlçe"), "ILCE"),
                  QwCell::sutun(QString::fromUtf8("Şehir"), "SEHIR"),
                  QwCell::sutun(QStringLiteral("Plaka kodu"), "SEHIR_PLAKA_KODU"),
                  QwCell::sutun(QString::fromUtf8("Açıklama"), "ACIKLAMA")};
    return s;
}
} // namespace

// bool(ekle) is read before the move, because the base is initialised ahead of the members.
AdresListesiPage::AdresListesiPage(EnmSayfaTip sayfaTuru, std::optional<std::vector<qint64>> mahalleIdleri,
                                   std::function<void()> ekle, QWidget *parent)
    : DagitimListeSayfasi(adresSecenekleri(sayfaTuru, bool(ekle)), parent), m_mahalleIdleri(std::move(mahalleIdleri)),
      m_ekle(std::move(ekle))
{
    setObjectName(QStringLiteral("AdresListesiPage"));
    // Started in this body, once m_mahalleIdleri is set and formAlanlari() resolves to this class.
    QevGorev::baslat(adresListesiGetir());
}

AdresListesiPage *AdresListesiPage::argumanlardan(const Json &a)
{
    std::optional<std::vector<qint64>> idler;
    // Without a list idler holds no value; entries that cannot be read as whole numbers are
    // skipped.
    if (const Json &l = QevAlan::deger(a, "mahalleIdleri"); l.is_array()) {
        idler.emplace();
        for (const Json &v : l)
            if (const auto id = QevAlan::tamSayiMetinDahil(v))
                idler->push_back(*id);
    }
    return new AdresListesiPage(dagitimSayfaTuru(a), std::move(idler));
}

QString AdresListesiPage::mahalleIdleriMetni() const
{
    // Starts as an array so that no references give "[]" and not "null"; 12 and 7 give "[12,7]".
    Json l = Json::array();
    if (m_mahalleIdleri)
        for (qint64 id : *m_mahalleIdleri)
            l.push_back(id);
    return toQString(l.dump());
}

Json AdresListesiPage::formAlanlari() const
{
    Json j = Json::object();
    j["mahalleIdleri"] = toStd(mahalleIdleriMetni());
    return j;
}

void AdresListesiPage::ekleDokun()
{
    // Calling an empty std::function would throw.
    if (m_ekle)
        m_ekle();
}
