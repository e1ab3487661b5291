#include "musteritahsilatlarpage.h"

#include "musteriraporparcalari.h"

#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/qwui.h"

// <QFrame> before the table's header, which keeps a QPointer<QFrame>.
#include <QFrame>
#include "ui/qwtable.h"
#include <QVBoxLayout>

MusteriTahsilatlarPage::MusteriTahsilatlarPage(const std::vector<Json> &satirlar, M_CLCARD kart, QWidget *parent)
    : MusteriTahsilatlarPage(QevSatirDeposu::haritalardan(satirlar), std::move(kart), parent)
{
}

MusteriTahsilatlarPage::MusteriTahsilatlarPage(std::shared_ptr<const QevSatirDeposu> satirlar, M_CLCARD kart,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MusteriTahsilatlarPage"));
    // Shown in a modal, which takes the page's smallest size: room for the table's
    // columns and several rows (a smaller window still bounds it).
    setMinimumSize(720, 520);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(MusteriRaporParcalari::baslik(this, Static::getLangData("TahsilatlarPage"),
                                                 QevAlan::duzMetin(kart.toJson(), "DEFINITION_")));
    QwTable::Secenekler s;
    // "alacak" heads DEBIT and "borc" heads CREDIT, in this order.
    for (const char *k : {"tarih", "islem_no", "islem", "aciklama", "alacak", "borc", "bakiye"})
        s.titles << Static::getLangData(QString::fromLatin1(k));
    s.keys = {QStringLiteral("DATE_"),  QStringLiteral("!TRANNO!"), QStringLiteral("!ISLEM_ADI!"),
              QStringLiteral("!LINEEXP!"), QStringLiteral("DEBIT"),  QStringLiteral("CREDIT"),
              QStringLiteral("BAKIYE")};
    // The table holds the rows as a row store, not a map per row.
    s.depo = satirlar ? std::move(satirlar) : std::make_shared<const QevSatirDeposu>();
    m_tablo = new QwTable(s);
    m_tablo->setObjectName(QStringLiteral("tahsilatTablosu"));
    dis->addWidget(m_tablo, 1);
}

MusteriTahsilatlarPage::~MusteriTahsilatlarPage() = default;

MusteriTahsilatlarPage *MusteriTahsilatlarPage::argumanlardan(const Json &a)
{
    const Json &l = QevAlan::deger(a, "satirlar");
    std::vector<Json> satirlar;
    if (l.is_array())
        for (const Json &r : l)
            if (r.is_object())
                satirlar.push_back(r);
    const Json &c = QevAlan::deger(a, "cari");
    const auto kart = M_CLCARD::fromJson(c.is_object() ? c : Json::object());
    return new MusteriTahsilatlarPage(satirlar, kart ? *kart : M_CLCARD());
}
