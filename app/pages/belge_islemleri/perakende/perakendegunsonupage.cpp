/*
 * Shows the rows of a day-end report in a table and sends the report to the printer service when
 * the button is pressed. The constructor takes over the report and the stock movements and copies
 * the report's rows for the table. A click runs gunSonuYazdir, which asks yazdirmaMesaji for the
 * message and passes it to BllYazici; the page's own data is only read after construction.
 */
#include "perakendegunsonupage.h"

#include "business/bllyazici.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "perakendeback.h"
#include "ui/qwtable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

PerakendeGunsonuPage::PerakendeGunsonuPage(Json rapor, Json stokHareketleri, QDateTime gunSonu, QWidget *parent)
    : QWidget(parent), m_rapor(std::move(rapor)), m_stokHareketleri(std::move(stokHareketleri)),
      m_gunSonu(std::move(gunSonu))
{
    setObjectName(QStringLiteral("PerakendeGunsonuPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *cubuk = new QHBoxLayout;
    auto *baslik = new QLabel(Static::getLangData("GunSonuPage"));
    QFont f = baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslik->setFont(f);
    m_yazdir = new QPushButton(QStringLiteral("Yazdır"));
    m_yazdir->setObjectName(QStringLiteral("yazdir"));
    cubuk->addWidget(baslik, 1);
    cubuk->addWidget(m_yazdir);
    duzen->addLayout(cubuk);

    QwTable::Secenekler s;
    s.titles = {Static::getLangData("islem_tipi"), Static::getLangData("perakende_satis_elemani"), Static::getLangData("tutar")};
    s.keys = {QStringLiteral("ISLEM_TIPI"), QStringLiteral("SATIS_ELEMAN_ADI"), QStringLiteral("ISLEM_TUTARI")};
    auto satirlar = std::make_shared<std::vector<Json>>();
    // A report that is no array leaves the table with its titles and no rows; yazdirmaMesaji tests
    // the same condition and then gives no message.
    if (m_rapor.is_array())
        for (const Json &r : m_rapor)
            satirlar->push_back(r);
    s.rows = satirlar;
    m_tablo = new QwTable(s);
    duzen->addWidget(m_tablo, 1);
    setMinimumSize(640, 480);
    connect(m_yazdir, &QPushButton::clicked, this, &PerakendeGunsonuPage::gunSonuYazdir);
}

std::optional<Json> PerakendeGunsonuPage::yazdirmaMesaji() const
{
    // The emptiness test must stay ahead of the front() call below, which needs at least one row.
    if (!m_rapor.is_array() || m_rapor.empty())
        return std::nullopt;
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // The salesman is read from the first report row. A missing number becomes -1, and both
    // reports travel as JSON text inside the message, not as nested arrays.
    return Json{{"ISLEM", 400},
                {"YETKI_ID", QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID").value_or(-1)},
                {"SATIS_ELEMANI_ID", QevAlan::tamSayiMetinDahil(m_rapor.front(), "SATIS_ELEMAN_ID").value_or(-1)},
                {"GUNSONU_TARIHI", toStd(PerakendeBack::tarihMetni(m_gunSonu))},
                {"STOK_HAREKETLERI", m_stokHareketleri.dump()},
                {"GUNSONU_RAPORU", m_rapor.dump()}};
}

void PerakendeGunsonuPage::gunSonuYazdir()
{
    const std::optional<Json> mesaj = yazdirmaMesaji();
    if (!mesaj) {
        qWarning() << "Gün sonu raporu yazdırılamadı: özet boş.";
        return;
    }
    BllYazici yazici;
    if (!yazici.wsSend(2, *mesaj, false))
        qWarning() << "Gün sonu raporu yazıcı servisine gönderilemedi.";
}
