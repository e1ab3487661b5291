#include "dagitimrotasipage.h"

#include "aractanimipage.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "dagitimrotayonetimpage.h"
#include "rotadetaylistesipage.h"
#include "ui/qwdialogs.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwui.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
DagitimListeSayfasi::Secenekler secenekler(EnmSayfaTip tur)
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
    : DagitimListeSayfasi(secenekler(sayfaTuru), parent)
{
    setObjectName(QStringLiteral("DagitimRotasiPage"));
    QevGorev::baslat(rotaListesiGetir());
}

DagitimRotasiPage *DagitimRotasiPage::argumanlardan(const Json &a) { return new DagitimRotasiPage(dagitimSayfaTuru(a)); }

void DagitimRotasiPage::satiraDokun(const Json &satir) { QevGorev::baslat(islemMenu(satir)); }

void DagitimRotasiPage::ekleDokun() { QevGorev::baslat(rotaYonetimModal(std::nullopt)); }

QCoro::Task<void> DagitimRotasiPage::rotaYonetimModal(std::optional<Json> rota)
{
    QPointer<DagitimRotasiPage> self(this);
    auto *editor = new DagitimRotaYonetimPage(std::move(rota));
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, editor, false);
    co_await std::move(modal);
    if (!self)
        co_return;
    Q_EMIT editorKapandi();
    auto yukle = rotaListesiGetir();
    co_await std::move(yukle);
}

QCoro::Task<void> DagitimRotasiPage::islemMenu(Json rota)
{
    QPointer<DagitimRotasiPage> self(this);
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("rotaIslemleri"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(QwUI::ayrac());
    auto *detay = new QToolButton;
    detay->setObjectName(QStringLiteral("detaylar"));
    detay->setText(QStringLiteral("☰ Detaylar"));
    detay->setAutoRaise(true);
    detay->setCursor(Qt::PointingHandCursor);
    detay->setStyleSheet(QStringLiteral("QToolButton{color:#2196f3;}"));
    v->addWidget(detay);
    m_menu = icerik;
    QPointer<QWidget> menu(icerik);
    // The route's neighbourhoods are a full page: the menu goes first, as a page cannot
    // stand over a dialog.
    connect(detay, &QToolButton::clicked, this, [self, menu, rota] {
        if (menu)
            qwSayfayiKapat(menu);
        if (self)
            QevGorev::baslat(Ortak::navPush(self, new RotaDetayListesiPage(rota)));
    });
    auto islem = [self, menu, rota](enmIslemMenu e) {
        if (e != enmIslemMenu::duzenle || !self)
            return;
        QevGorev::baslat([](QPointer<DagitimRotasiPage> sayfa, QPointer<QWidget> m, Json r) -> QCoro::Task<void> {
            auto duzenle = sayfa->rotaYonetimModal(r);
            co_await std::move(duzenle);
            if (m)
                qwSayfayiKapat(m);
        }(self, menu, rota));
    };
    QwDialogs dialogs;
    const QString baslik = QevAlan::duzMetin(rota, "ACIKLAMA");
    auto ac = dialogs.islemMenu(baslik, icerik, false, islem);
    co_await std::move(ac);
}
