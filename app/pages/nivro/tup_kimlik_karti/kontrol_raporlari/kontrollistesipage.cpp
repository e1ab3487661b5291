/*
 * Shows a list the server computes and leads from each row to the page where its data is entered.
 * The base class does the searching, drawing and reloading; a subclass supplies the path, title
 * field and button text and decides what the button opens. A button starts dugmeBasildi, whose
 * subclass version goes through acVeYenile: it waits for the opened page and then fetches the list
 * again, so the rows follow what was entered there.
 */
#include "kontrollistesipage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// m_tanim copies only the pointers, so a subclass must pass texts that outlive the page, as the
// literals below do.
KontrolListesiPage::KontrolListesiPage(const Tanim &tanim, QWidget *parent) : QWidget(parent), m_tanim(tanim)
{
    setObjectName(QString::fromLatin1(tanim.sinif));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    // The text handed in is ignored because listeGetir reads m_aranan itself; the reload after an
    // edit therefore keeps the search.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(listeGetir()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);
    QScrollArea *alan = TupKartYardimci::kaydirilanListe(m_liste);
    alan->setObjectName(QStringLiteral("kontrolListesi"));
    v->addWidget(alan, 1);
    // Deferred until the subclass is fully constructed and its creator has had the chance to
    // connect to listelendi.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(listeGetir()); });
}

KontrolListesiPage::~KontrolListesiPage() = default;

QCoro::Task<void> KontrolListesiPage::listeGetir()
{
    QPointer<KontrolListesiPage> self(this);
    const auto http = std::make_shared<QevHttp>();
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    auto istek = http->httpPost(QString::fromLatin1(m_tanim.yol), std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    // The page may have been closed during the request; its members are off limits until this
    // check.
    if (!self)
        co_return;
    if (!s.SonucJSON.is_array()) {
        // Sent on failure too, and before the alert, so listeners do not wait for the user to
        // close it.
        Q_EMIT listelendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    // An empty array is a valid reply and clears the list; only a reply that is no array keeps the
    // old rows.
    m_satirlar.assign(s.SonucJSON.begin(), s.SonucJSON.end());
    ciz();
    Q_EMIT listelendi();
}

void KontrolListesiPage::ciz()
{
    TupKartYardimci::satirlariSil(m_liste);
    // Starts again at 0 with each drawing, so satir_0 names the first row shown, not a particular
    // card.
    int sira = 0;
    for (const Json &r : m_satirlar) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("satir_%1").arg(sira));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(12, 6, 12, 6);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QwTema::anaRenk()).pixmap(24, 24));
        h->addWidget(ikon);
        auto *yazi = new QVBoxLayout;
        yazi->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(QevAlan::deger(r, m_tanim.baslikAlani))));
        // The second line reads CODE in all the lists, while the title field differs: NAME for
        // items, DEFINITION_ for customers.
        yazi->addWidget(QwUI::etiket(QStringLiteral("altBaslik"), QevAlan::duzMetin(QevAlan::deger(r, "CODE")),
                                     QStringLiteral("color:#757575;")));
        h->addLayout(yazi, 1);
        auto *b = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("scale"), QwTema::anaRenk()), QString::fromUtf8(m_tanim.dugme));
        b->setObjectName(QStringLiteral("satirDugmesi"));
        b->setFlat(true);
        // The handler owns its row, so it does not depend on m_satirlar, whose elements each
        // successful reload replaces.
        const Json kopya = r;
        connect(b, &QPushButton::clicked, this, [this, kopya] { QevGorev::baslat(dugmeBasildi(kopya)); });
        h->addWidget(b);
        TupKartYardimci::satirEkle(m_liste, satir);
        ++sira;
    }
}

QCoro::Task<void> KontrolListesiPage::acVeYenile(QString sinif, Json argumanlar, bool modal)
{
    QPointer<KontrolListesiPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    if (modal) {
        auto ac = QwSayfaModali::ac(*dialogs, this, sinif, std::move(argumanlar));
        co_await std::move(ac);
    } else {
        auto git = QwSayfaModali::it(*dialogs, this, sinif, std::move(argumanlar));
        co_await std::move(git);
    }
    // This page may have gone while the other one was open, and listeGetir would use its members.
    if (!self)
        co_return;
    auto yenile = listeGetir();
    co_await std::move(yenile);
}

// ---- The three lists --------------------------------------------------------------------

GazTanimiOlmayanTupCinsleriPage::GazTanimiOlmayanTupCinsleriPage(QWidget *parent)
    : KontrolListesiPage({"GazTanimiOlmayanTupCinsleriPage", "/TupKimlikKarti/GazTanimiOlmayanTupCinsleri", "NAME", "Gaz tanımla"},
                         parent)
{
}

QCoro::Task<void> GazTanimiOlmayanTupCinsleriPage::gazTanimlamaModal(Json satir)
{
    Json a = Json::object();
    // Only the card's reference is passed on; the optional unit set argument of the opened page is
    // left out.
    a["TUP_STOK_ID"] = QevAlan::deger(satir, "LOGICALREF");
    auto ac = acVeYenile(QStringLiteral("TupGazKullanimPage"), std::move(a), true);
    co_await std::move(ac);
}

FiyatiOlmayanGazCinsleriPage::FiyatiOlmayanGazCinsleriPage(QWidget *parent)
    : KontrolListesiPage({"FiyatiOlmayanGazCinsleriPage", "/TupKimlikKarti/FiyatiOlmayanGazCinsleri", "NAME", "Düzenle"}, parent)
{
}

QCoro::Task<void> FiyatiOlmayanGazCinsleriPage::urunDetay(Json satir)
{
    // The whole row travels as `stok`, not just its reference.
    auto git = acVeYenile(QStringLiteral("StokEkleGuncellePage"), Json{{"stok", std::move(satir)}}, false);
    co_await std::move(git);
}

KiraFiyatiOlmayanCariListesiPage::KiraFiyatiOlmayanCariListesiPage(QWidget *parent)
    : KontrolListesiPage({"KiraFiyatiOlmayanCariListesiPage", "/TupKimlikKarti/KiraFiyatiOlmayanCariListesi", "DEFINITION_",
                          "Fiyat tanımla"},
                         parent)
{
}

QCoro::Task<void> KiraFiyatiOlmayanCariListesiPage::kiraFiyatTanimalamaModal()
{
    RepositoryGetAllArgs a;
    a.entity = Json{{"SPECODE", "KIRA"}};
    const auto kira = BllViewStokKarti().getAll(a);
    // A failed query and an empty result get the same alert, and the list is not reloaded since
    // nothing was opened.
    if (!kira || kira->empty()) {
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                       QString::fromUtf8("Kira kartı bulunamadı. Lütfen özel kodu KIRA olan bir malzeme kayıdı yapınız."), false);
        co_await std::move(uyar);
        co_return;
    }
    // The tapped customer plays no part: each row opens the same rent item, the first one found if
    // several carry the code.
    auto git = acVeYenile(QStringLiteral("StokEkleGuncellePage"), Json{{"stok", kira->front()}}, false);
    co_await std::move(git);
}
