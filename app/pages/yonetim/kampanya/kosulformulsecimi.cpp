/*
 * Shows four fixed condition and formula templates and closes the dialog with the tapped one as
 * its result. The constructor builds one row per entry of sablonlar() and names it by its
 * position, sablon0 to sablon3; satir() finds rows by that name, so reordering the templates also
 * renumbers the rows.
 */
#include "kosulformulsecimi.h"

#include "classes/qevalan.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QVBoxLayout>

namespace {

// TUR and TIPI are not shown in the row but travel with the template in the dialog's result.
Json sablon(const char *kosul, const char *formul, const char *ozellik, int tur, int tipi)
{
    Json s = Json::object();
    s["KOSUL"] = kosul;
    s["FORMUL"] = formul;
    s["OZELLIK"] = ozellik;
    s["TUR"] = tur;
    s["TIPI"] = tipi;
    return s;
}

} // namespace

// With P4 = 12 the first template gives parseInt(12/5) = 2, and with P20 = 200 the second gives
// 20. The bounds of the last one are exclusive: the whole numbers 11 to 19 pass, 10 and 20 do not.
Json KosulFormulSecimi::sablonlar()
{
    return Json::array(
        {sablon("P4 > 0", "parseInt(P4/5)", "Satır Miktarının 5 e tam bölümü kadar ürünü promosyon olarak verir. ", 3, 0),
         sablon("P20 > 0", "P20 * 0.10", "Genel Toplamın %10 u Kadar İndirim Verir. ", 1, 1),
         sablon("P1 > 0", "P1 * 0.10", "Satır Bazında %10 u Kadar İndirim Verir. ", 1, 0),
         sablon("(P4>10)&(P4<20)", "parseInt(P4/5)",
                "Ürün miktarı 10'dan büyükse ve 20'den küçükse miktarın 5'e tam bölümü kadar promosyon verir. ", 3, 0)});
}

KosulFormulSecimi::KosulFormulSecimi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KosulFormulSecimi"));
    setFixedSize(500, 500);
    auto *v = QwUI::beyazSayfa(this);
    auto *aciklama = QwUI::etiket(QStringLiteral("aciklama"), QStringLiteral("P1 = Satır Genel Toplamı, P4 = Satır Toplam Miktarı"),
                                  QStringLiteral("font-weight:600;"));
    aciklama->setContentsMargins(16, 12, 16, 12);
    v->addWidget(aciklama);
    v->addWidget(QwUI::ayrac());
    int i = 0;
    for (const Json &s : sablonlar()) {
        // Closed on the next turn of the event loop, not inside the row's own tap.
        auto *satir = new QwDokunmaAlani([this, s] {
            // s is captured by value because the array is gone once the constructor's loop ends.
            // With this as the context, the queued call is dropped if the box is destroyed first.
            QMetaObject::invokeMethod(this, [this, s] { qwSayfayiKapat(this, s); }, Qt::QueuedConnection);
        });
        satir->setObjectName(QStringLiteral("sablon%1").arg(i++));
        auto *sv = new QVBoxLayout(satir);
        sv->setContentsMargins(16, 10, 16, 10);
        sv->setSpacing(2);
        sv->addWidget(QwUI::etiket(QStringLiteral("baslik"),
                                   QStringLiteral("Koşul : ") + QevAlan::duzMetin(s, "KOSUL") + QStringLiteral(", Formül : ")
                                       + QevAlan::duzMetin(s, "FORMUL"),
                                   QStringLiteral("font-weight:600;")));
        sv->addWidget(QwUI::etiket(QStringLiteral("alt"), QevAlan::duzMetin(s, "OZELLIK"), QStringLiteral("color:#757575;")));
        v->addWidget(satir);
        v->addWidget(QwUI::ayrac());
    }
    v->addStretch(1);
}

QWidget *KosulFormulSecimi::satir(int i) const
{
    return findChild<QWidget *>(QStringLiteral("sablon%1").arg(i));
}
