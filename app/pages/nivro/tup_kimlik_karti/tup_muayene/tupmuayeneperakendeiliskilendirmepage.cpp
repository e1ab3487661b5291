/*
 * Shows the given lines as tappable rows and closes with the one that was tapped. The constructor
 * keeps the lines in m_satirlar and builds one row for each, and a row remembers only its index. A
 * tap passes that index to sec(), which looks the line up again, emits it and closes the page with
 * it. The index therefore has to keep matching the array, which is not changed after construction.
 */
#include "tupmuayeneperakendeiliskilendirmepage.h"

#include "classes/qevalan.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using TupKartYardimci::alanMetni;

QWidget *TupMuayenePerakendeIliskilendirmePage::argumanlardan(const Json &a)
{
    return new TupMuayenePerakendeIliskilendirmePage(QevAlan::deger(a, "satirlar"));
}

// Anything but an array is replaced by an empty one, so the page then opens with its title and no
// rows.
TupMuayenePerakendeIliskilendirmePage::TupMuayenePerakendeIliskilendirmePage(Json satirlar, QWidget *parent)
    : QWidget(parent), m_satirlar(satirlar.is_array() ? std::move(satirlar) : Json::array())
{
    setObjectName(QStringLiteral("TupMuayenePerakendeIliskilendirmePage"));
    setMinimumWidth(380);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("İlişkilendirme")));
    auto *icerik = new QWidget;
    auto *iv = new QVBoxLayout(icerik);
    iv->setContentsMargins(0, 0, 0, 0);
    iv->setSpacing(0);
    for (int i = 0; i < int(m_satirlar.size()); ++i) {
        const Json &s = m_satirlar[size_t(i)];
        // The index is captured by value; capturing it by reference would leave the callback with
        // a dead loop variable.
        auto *satir = new QwDokunmaAlani([this, i] { sec(i); });
        satir->setObjectName(QStringLiteral("satir_%1").arg(i));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(16, 8, 16, 8);
        auto *tup = new QLabel(QStringLiteral("TUP"));
        tup->setStyleSheet(QStringLiteral("color:%1;font-weight:700;").arg(TupKartYardimci::turuncu().name()));
        h->addWidget(tup);
        auto *metin = new QVBoxLayout;
        metin->addWidget(new QLabel(alanMetni(s, "STOCK_NAME")));
        auto *alt = new QLabel(QStringLiteral("Seri No : ") + alanMetni(s, "TUP_BARKOD"));
        alt->setStyleSheet(QStringLiteral("color:grey;"));
        metin->addWidget(alt);
        h->addLayout(metin, 1);
        iv->addWidget(satir);
        iv->addWidget(QwUI::ayrac());
    }
    // Takes up the spare height, so a few rows stay at the top instead of spreading out.
    iv->addStretch(1);
    auto *kaydir = new QScrollArea;
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidget(icerik);
    v->addWidget(kaydir, 1);
}

TupMuayenePerakendeIliskilendirmePage::~TupMuayenePerakendeIliskilendirmePage() = default;

void TupMuayenePerakendeIliskilendirmePage::sec(int sira)
{
    // sec() is public and can be called with any number. With three lines it accepts 0 to 2 and
    // ignores the rest, leaving the page open.
    if (sira < 0 || sira >= int(m_satirlar.size()))
        return;
    const Json satir = m_satirlar[size_t(sira)];
    Q_EMIT kapandi(satir);
    qwSayfayiKapat(this, satir);
}
