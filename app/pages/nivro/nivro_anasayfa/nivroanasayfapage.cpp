/*
 * Builds the tile list for the signed-in user once, while the page is constructed, and shows it as
 * a grid of cards. Each card keeps its index in `m_kutular`, and a tap starts `ac` with that index
 * to open the page behind it. The component text of a tile serves as language key, as part of the
 * card's object name and as route name. The list is not changed after construction, so an index
 * stays valid.
 */
#include "nivroanasayfapage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "classes/qevgorev.h"
#include "models/m_clcard.h"
#include "ui/qwmenuikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const char *const kTupBelgeSayfasi = "FaturaFisIslemleriTupPage";

// Gives a tile made here the same two keys as a page-list row, so the constructor and `ac` can
// treat both kinds alike.
Json kutu(const char *component, const char *ikon)
{
    return Json{{"PAGE_ION_ICON", ikon}, {"PAGE_COMPONENT", component}};
}
} // namespace

Json NivroAnasayfaPage::kutulariKur()
{
    Json kutular = Json::array();
    for (const Json &m : Yetki::menuGetirParentID(menuSayfaId))
        if (Static::menudeGosterilir(m))
            kutular.push_back(m);
    const bool muayene = Yetki::hakVar("NIVRO", "TUP_MUAYENE_YAPABILSIN");
    const bool sahip = Yetki::hakVar("NIVRO", "TUP_SAHIBI_DEGISTIREBILSIN");
    // Rights type 1 unlocks the count and report tiles; no separate right is looked up for them.
    const bool yonetici = Yetki::yetkiTuru() == 1;
    if (muayene) {
        kutular.push_back(kutu("TupMuayene", ""));
        kutular.push_back(kutu("TupTest", ""));
    }
    if (sahip)
        kutular.push_back(kutu("TupDegisimPage", "fa fa-add-user"));
    if (yonetici)
        kutular.push_back(kutu("TupSayimPage", "fa fa-add-user"));
    kutular.push_back(kutu("TestTarihiYaklasanTupler", "fa fa-tube-test"));
    kutular.push_back(kutu("NivroSiparisler", ""));
    kutular.push_back(kutu("EntegrasyonFirmaEslestirme", ""));
    if (yonetici)
        kutular.push_back(kutu("NivroKontrolRaporlari", "fa fa-tube-test"));
    return kutular;
}

void NivroAnasayfaPage::aramaParametreleriniYayinla()
{
    const std::optional<Json> alanlar = QevLocalStorage().getNivroAramaParametreleri();
    // Without a usable map the shared list keeps what it held before.
    if (!alanlar || !alanlar->is_object())
        return;
    Json &liste = Static::staticListe()["NIVRO_STOK_ARAMA_KRITERLERI"];
    // Element 0 is overwritten below, so a list that is absent, of another type or empty is first
    // replaced by one holding a single empty map.
    if (!liste.is_array() || liste.empty())
        liste = Json::array({Json::object()});
    liste[0] = *alanlar;
}

NivroAnasayfaPage::NivroAnasayfaPage(QWidget *parent) : QWidget(parent), m_kutular(kutulariKur())
{
    setObjectName(QStringLiteral("NivroAnasayfaPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Gaz İşlem")));
    QGridLayout *g = nullptr;
    QScrollArea *alan = QwUI::kutuIzgarasi(g);
    for (int i = 0; i < int(m_kutular.size()); ++i) {
        Json &m = m_kutular[size_t(i)];
        const QString component = QevAlan::jsonMetni(m, "PAGE_COMPONENT");
        const QIcon ikon = QwMenuIkonu::ikon(m, QwSmallCard::ikonBoyu);
        const QColor renk = component == QLatin1String("girisPage") ? QColor(Qt::red) : QwTema::anaRenk();
        // The handler captures the index by value, and `ac` looks the tile up again at tap time.
        auto *kart = new QwSmallCard(Static::getLangData(component), ikon, renk,
                                     [this, i](const QString &) { QevGorev::baslat(ac(i)); });
        kart->setObjectName(QStringLiteral("kart_") + component);
        kart->setFixedHeight(kutuYuksekligi);
        QwUI::kutuEkle(g, kart);
        m_kartlar << kart;
    }
    v->addWidget(alan, 1);

    aramaParametreleriniYayinla();
}

QCoro::Task<void> NivroAnasayfaPage::ac(int sira)
{
    // The range test comes before the cast to size_t, which would turn -1 into a huge position.
    if (sira < 0 || sira >= int(m_kutular.size()))
        co_return;
    const QString component = QevAlan::jsonMetni(m_kutular[size_t(sira)], "PAGE_COMPONENT");
    if (component == QLatin1String(kTupBelgeSayfasi)) {
        Json cari = M_CLCARD().toJson();
        // A transfer has no customer: a blank card goes along with reference -1 and the transfer
        // caption as its name.
        cari["LOGICALREF"] = -1;
        cari["DEFINITION_"] = "Tüp Depo Transferi";
        const Json a{{"cari", cari}, {"modul", "DT"}, {"vadeKontrol", true}};
        // Held in the coroutine frame so that it lives until the modal page closes.
        const auto dialogs = QevDialogService::olustur();
        auto git = QwSayfaModali::it(*dialogs, this, QLatin1String(kTupBelgeSayfasi), a);
        co_await std::move(git);
        co_return;
    }
    auto git = QevRotalar::pushNamed(QStringLiteral("/") + component);
    co_await std::move(git);
}
