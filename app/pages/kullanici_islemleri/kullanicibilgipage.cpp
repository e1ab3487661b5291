/*
 * Shows the account data in two stages: satirlar() turns the user map into plain row records, and
 * kur() turns those records into labels. Both constructors end in kur(), which runs once, so a
 * later change to the user needs a new page. Which rows exist, their order and what stands in for
 * a missing value are settled in satirlar(); the layout code knows none of the field names.
 */
#include "kullanicibilgipage.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "models/m_user.h"
#include "ui/qwekranikonu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The field as text; none when it is missing, null or an empty text.
std::optional<QString> alan(const Json &m, const char *ad)
{
    const QString s = QevAlan::duzMetin(m, ad);
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}
} // namespace

KullaniciBilgiPage::KullaniciBilgiPage(const M_USER &kullanici, QWidget *parent)
    : KullaniciBilgiPage(kullanici.toJson(), parent)
{
}

KullaniciBilgiPage::KullaniciBilgiPage(const Json &kullanici, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KullaniciBilgiPage"));
    kur(kullanici);
}

// Static and free of widgets, so the rows can be had without opening the page. A missing value
// stays in the list as nullopt; the row itself is not dropped, so the positions are the same for
// every user.
std::vector<KullaniciBilgiPage::Satir> KullaniciBilgiPage::satirlar(const Json &k)
{
    std::vector<Satir> s;
    s.push_back({QStringLiteral("person"), QStringLiteral("Kullanıcı Adı"), alan(k, "SLSMAN_USERNAME")});
    // The password's text never reaches the screen: only whether there is one.
    const auto sifre = alan(k, "SLSMAN_PASSWORD");
    // Passwords of 3 and of 30 characters give the same mask. Without one the value is nullopt and
    // the title stands alone.
    s.push_back({QStringLiteral("password"), QStringLiteral("Şifre"),
                 sifre ? std::optional<QString>(sifreMaskesi()) : std::nullopt});
    // Unlike its neighbours this row has a value even when both fields are missing: FIRMNR 5 with
    // CLIENT_NAME "Ada" reads "5 - Ada", and neither of them reads "0 - ".
    s.push_back({QStringLiteral("person_outline"), QStringLiteral("Açıklama"),
                 alan(k, "FIRMNR").value_or(QStringLiteral("0")) + QStringLiteral(" - ")
                     + alan(k, "CLIENT_NAME").value_or(QString())});
    s.push_back({QStringLiteral("folder_special"), QStringLiteral("Özel Kod"), alan(k, "SPECODE")});
    s.push_back({QStringLiteral("security"), QStringLiteral("Yetki Kodu"), alan(k, "CYPHCODE")});
    s.push_back({QStringLiteral("phone"), QStringLiteral("Telefon"), alan(k, "TELNUMBER")});
    return s;
}

void KullaniciBilgiPage::kur(const Json &kullanici)
{
    // A child widget does not paint its palette's Window colour by itself; without the auto-fill
    // the white set below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumWidth(320);

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);

    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QLabel(QStringLiteral("Bilgi"));
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setContentsMargins(16, 14, 16, 14);
    bar->setStyleSheet(QStringLiteral("background:%1;color:white;font-size:18px;font-weight:600;").arg(ana.name()));
    dis->addWidget(bar);

    int i = 0;
    for (const Satir &s : satirlar(kullanici)) {
        // The line goes above each row but the first, so six rows get five lines and none hangs at
        // the end.
        if (i > 0) {
            auto *cizgi = new QFrame;
            cizgi->setFrameShape(QFrame::HLine);
            cizgi->setStyleSheet(QStringLiteral("color:#e0e0e0;"));
            dis->addWidget(cizgi);
        }
        auto *satir = new QWidget;
        // The names follow the display order, satir0 to satir5; a row inserted in satirlar()
        // shifts the names after it.
        satir->setObjectName(QStringLiteral("satir%1").arg(i));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(16, 8, 16, 8);
        h->setSpacing(24);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(s.ikon, QColor(0x75, 0x75, 0x75)).pixmap(24, 24));
        h->addWidget(ikon, 0, Qt::AlignVCenter);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *baslik = new QLabel(s.baslik);
        baslik->setObjectName(QStringLiteral("baslik"));
        baslik->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
        metin->addWidget(baslik);
        if (s.deger) {
            auto *alt = new QLabel(*s.deger);
            alt->setObjectName(QStringLiteral("altBaslik"));
            alt->setStyleSheet(QStringLiteral("color:#757575;"));
            // Keeps the value from being selected or copied with the mouse.
            alt->setTextInteractionFlags(Qt::NoTextInteraction);
            metin->addWidget(alt);
        }
        h->addLayout(metin, 1);
        dis->addWidget(satir);
        ++i;
    }
    // Takes the spare height, so the rows stay together at the top of a tall modal.
    dis->addStretch(1);
}
