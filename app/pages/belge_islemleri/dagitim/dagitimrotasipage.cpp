/*
 * Sets up a list screen of distribution routes by giving its base class a title, an endpoint and
 * two columns, then starts the first load from the constructor body. Taps arrive through the two
 * overrides, and each starts a coroutine and returns at once. The "+" goes straight to the editor
 * with no route, while a row goes through a menu whose entries lead to the detail page or to the
 * same editor with that row.
 */
#include "dagitimrotasipage.h"

#include "aractanimipage.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "dagitimform.h"
#include "dagitimrotayonetimpage.h"
#include "rotadetaylistesipage.h"
#include "ui/qwdialogs.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
DagitimListeSayfasi::Secenekler rotaSecenekleri(EnmSayfaTip tur)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("DagitimRotasiPage");
    s.yol = QStringLiteral("/Tanimlamalar/RotaListesi");
    s.sayfaTuru = tur;
    s.ekle = true;
    QwCell kod = QwCell::sutun(QStringLiteral("Kodu"), "KODU");
    kod.width = 200;
    s.sutunlar = {kod, QwCell::sutun(QString::fromUtf8("Açıklaması"), "ACIKLAMA")};
    return s;
}
} // namespace

DagitimRotasiPage::DagitimRotasiPage(EnmSayfaTip sayfaTuru, QWidget *parent)
    : DagitimListeSayfasi(rotaSecenekleri(sayfaTuru), parent)
{
    setObjectName(QStringLiteral("DagitimRotasiPage"));
    QevGorev::baslat(rotaListesiGetir());
}

DagitimRotasiPage *DagitimRotasiPage::argumanlardan(const Json &a) { return new DagitimRotasiPage(dagitimSayfaTuru(a)); }

void DagitimRotasiPage::satiraDokun(const Json &satir) { QevGorev::baslat(islemMenu(satir)); }

void DagitimRotasiPage::ekleDokun() { QevGorev::baslat(rotaYonetimModal(std::nullopt)); }

QCoro::Task<void> DagitimRotasiPage::rotaYonetimModal(std::optional<Json> rota)
{
    return editorAc(new DagitimRotaYonetimPage(std::move(rota)), false);
}

QCoro::Task<void> DagitimRotasiPage::islemMenu(Json rota)
{
    // The menu's callbacks can run after this page is gone, so they hold a guarded pointer and
    // their own copy of the row.
    QPointer<DagitimRotasiPage> self(this);
    auto detay = [self, rota] {
        if (self)
            QevGorev::baslat(Ortak::navPush(self, new RotaDetayListesiPage(rota)));
    };
    auto duzenle = [self, rota]() -> QCoro::Task<void> {
        if (self)
            return self->rotaYonetimModal(rota);
        // Both paths must return a task the menu can wait for. With the page gone, this one
        // finishes at once and opens nothing.
        return []() -> QCoro::Task<void> { co_return; }();
    };
    return DagitimForm::detayMenusu(QevAlan::duzMetin(rota, "ACIKLAMA"), detay, duzenle);
}
