/*
 * Offers the counting choices as coloured boxes and leads from a box to the count screen. The
 * constructor turns each entry of menu() into a box whose press starts depoSec() or musteriSec(),
 * according to the entry's id. Both wait for a picker, stop if nothing was picked or the page has
 * gone, and then push the same TupKimlikKartiSayimPage. They differ in the argument they pass: a
 * depot under "depo" or a customer under "cari".
 */
#include "tupkimlikkartisayimanasayfa.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsmallcard.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The id ties an entry to its action in the constructor and also forms the box's object name, such
// as sayimKutusu_1. A new entry needs a branch there as well, or its press does nothing.
Json TupKimlikKartiSayimAnasayfa::menu()
{
    return Json::array({Json{{"icon", "local_shipping"}, {"name", "Depo sayımı"}, {"renk", "#2196F3"}, {"id", 1}},
                        Json{{"icon", "person"}, {"name", "Müşterideki tüp sayımı"}, {"renk", "#F44336"}, {"id", 2}},
                        Json{{"icon", "pie_chart"}, {"name", "Sayım raporları"}, {"renk", "#4CAF50"}, {"id", 3}}});
}

TupKimlikKartiSayimAnasayfa::TupKimlikKartiSayimAnasayfa(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TupKimlikKartiSayimAnasayfa"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp kimlik kartı sayım işlemleri")));
    QGridLayout *g = nullptr;
    // The call sets g to the grid inside the scroll area, so it has to come before the loop that
    // adds boxes to g.
    QScrollArea *alan = QwUI::kutuIzgarasi(g, 8, 8, 3);
    for (const Json &m : menu()) {
        // An entry without a readable id becomes 0, which matches no branch of the press handler.
        const qint64 id = QevAlan::tamSayi(m, "id").value_or(0);
        const QColor renk(QevAlan::duzMetin(m, "renk"));
        auto *kart = new QwSmallCard(QevAlan::duzMetin(m, "name"),
                                     QwEkranIkonu::ikon(QevAlan::duzMetin(m, "icon"), renk, QwSmallCard::ikonBoyu), renk,
                                     [this, id](const QString &) {
                                         if (id == 1)
                                             QevGorev::baslat(depoSec());
                                         else if (id == 2)
                                             QevGorev::baslat(musteriSec());
                                         // 3, the count reports: no screen yet.
                                     });
        kart->setObjectName(QStringLiteral("sayimKutusu_%1").arg(id));
        QwUI::kutuEkle(g, kart, 3);
    }
    v->addWidget(alan, 1);
}

QCoro::Task<void> TupKimlikKartiSayimAnasayfa::depoSec()
{
    QPointer<TupKimlikKartiSayimAnasayfa> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto sec = QwSayfaModali::ac(*dialogs, this, QStringLiteral("DepoSecimListesiPage"), Json::object());
    const Json depo = co_await std::move(sec);
    // The picker's result is a map when a depot was chosen; any other value counts as no choice.
    // The page is tested too, since it is the parent handed to the next screen and may have been
    // destroyed while the picker was open.
    if (!self || !depo.is_object())
        co_return;
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiSayimPage"), Json{{"depo", depo}});
    co_await std::move(git);
}

QCoro::Task<void> TupKimlikKartiSayimAnasayfa::musteriSec()
{
    QPointer<TupKimlikKartiSayimAnasayfa> self(this);
    auto sec = TupKartYardimci::cariSec(this);
    const std::optional<Json> cari = co_await std::move(sec);
    // Here a missing choice is an empty optional, so it must be ruled out before the customer is
    // dereferenced below.
    if (!self || !cari)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiSayimPage"), Json{{"cari", *cari}});
    co_await std::move(git);
}
