/*
 * Lists the distribution orders and offers a menu for the tapped one. A row tap starts islemMenu,
 * whose two choices open the order's detail list as a new page or the order itself in the editor.
 * The add button skips the menu and opens the editor without an order. The status wording in
 * durumMetni is static because the detail list uses it as well.
 */
#include "dagitimemripage.h"

#include "aractanimipage.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "dagitimemridetaylarpage.h"
#include "dagitimemriyonetimpage.h"
#include "dagitimform.h"

#include <QPointer>

namespace {
QwCell referansSutunu(const QString &baslik, const char *alan)
{
    QwCell c = QwCell::sutun(baslik, alan);
    // The lambda outlives this call, so it keeps its own copy of the key and does not depend on
    // the caller's pointer.
    const std::string k = alan;
    c.cellText = [k](const Json &satir) { return QevAlan::jsonMetni(satir, k); };
    return c;
}

DagitimListeSayfasi::Secenekler emirSecenekleri(EnmSayfaTip tur)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("DagitimEmriPage");
    s.yol = QStringLiteral("/Belge/DagitimEmriListesi");
    s.sayfaTuru = tur;
    s.ekle = true;
    QwCell durum = QwCell::sutun(QStringLiteral("Durum"), "DURUM");
    durum.cellText = [](const Json &satir) { return DagitimEmriPage::durumMetni(satir); };
    s.sutunlar = {QwCell::sutun(QString::fromUtf8("Fiş No"), "FIS_NO"),
                  QwCell::sutun(QString::fromUtf8("Özel Kod"), "OZEL_KOD"),
                  QwCell::sutun(QStringLiteral("Tarih"), "TARIH", EnmCellType::dateTime),
                  referansSutunu(QString::fromUtf8("Araç"), "ARAC_ID"),
                  referansSutunu(QStringLiteral("Rota"), "ROTA_ID"),
                  referansSutunu(QStringLiteral("Ambar"), "AMBAR"),
                  durum};
    return s;
}
} // namespace

DagitimEmriPage::DagitimEmriPage(EnmSayfaTip sayfaTuru, QWidget *parent) : DagitimListeSayfasi(emirSecenekleri(sayfaTuru), parent)
{
    setObjectName(QStringLiteral("DagitimEmriPage"));
    QevGorev::baslat(dagitimEmirleriGetir());
}

DagitimEmriPage *DagitimEmriPage::argumanlardan(const Json &a) { return new DagitimEmriPage(dagitimSayfaTuru(a)); }

QString DagitimEmriPage::durumMetni(const Json &satir)
{
    // Only 1 gives "Beklemede"; 2, any other number and a missing status all give "Sevkedildi".
    return QevAlan::tamSayiMetinDahil(satir, "DURUM") == 1 ? QStringLiteral("Beklemede") : QStringLiteral("Sevkedildi");
}

void DagitimEmriPage::satiraDokun(const Json &satir) { QevGorev::baslat(islemMenu(satir)); }

void DagitimEmriPage::ekleDokun() { QevGorev::baslat(dagitimEmriYonetimModal(std::nullopt)); }

QCoro::Task<void> DagitimEmriPage::dagitimEmriYonetimModal(std::optional<Json> emir)
{
    return editorAc(new DagitimEmriYonetimPage(std::move(emir)));
}

void DagitimEmriPage::detaylarSayfasi(const Json &emir)
{
    // The new page receives its own copy of the order, so it does not depend on the list's row
    // staying in place.
    QevGorev::baslat(Ortak::navPush(this, new DagitimEmriDetaylarPage(emir)));
}

QCoro::Task<void> DagitimEmriPage::islemMenu(Json emir)
{
    QPointer<DagitimEmriPage> self(this);
    // The menu may still be open when the page is gone, hence the guarded pointer; the order is
    // copied into both actions because the parameter ends with this call.
    auto detay = [self, emir] {
        if (self)
            self->detaylarSayfasi(emir);
    };
    // A plain lambda that returns a task, not a coroutine itself: its captures are read before it
    // returns, so the task does not rely on the lambda still existing.
    auto duzenle = [self, emir]() -> QCoro::Task<void> {
        if (self)
            return self->dagitimEmriYonetimModal(emir);
        // With the page gone there is nothing to edit, but the menu still needs a task to await,
        // so it gets one that has already finished.
        return []() -> QCoro::Task<void> { co_return; }();
    };
    return DagitimForm::detayMenusu(QevAlan::duzMetin(emir, "FIS_NO"), detay, duzenle);
}
