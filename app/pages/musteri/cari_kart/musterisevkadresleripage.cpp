/*
 * Shows the shipping addresses of one customer as a tappable list and hands a tapped row either
 * back to the caller or to the address form. getSevkAdresleri reads the rows into m_adresler and
 * listeyiCiz then builds one line per row, so a line's number is also its index in that array.
 * Taps and map buttons carry only this index and look the row up when pressed. Opening the form is
 * a coroutine that waits for the modal and then reads the list again, which makes a saved change
 * visible. m_icerik holds whatever fills the list area, and the lookup methods start from it.
 */
#include "musterisevkadresleripage.h"

#include "business/bllsevkadresleri.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "musterisevkadresiekleguncellepage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/musteri/musteri_detay/musteridetayback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// The customer row as a card; a row that is no card still gives its reference.
M_CLCARD cariKarti(const Json &cari)
{
    // The form needs a card in any case, so a row that can't be read as one becomes a card with
    // nothing but LOGICALREF. If that can't be read either it is -1, the value getSevkAdresleri
    // also falls back to.
    if (auto k = SatirPenceresi::cari(cari))
        return *k;
    M_CLCARD kart;
    kart.set("LOGICALREF", QevAlan::tamSayiMetinDahil(cari, "LOGICALREF").value_or(-1));
    return kart;
}

} // namespace

// Anything but a JSON object is replaced by an empty one, so later column lookups have an object
// to work on. The read comes last because it needs the search text and the list layout.
MusteriSevkAdresleriPage::MusteriSevkAdresleriPage(Json cari, int mod, QWidget *parent)
    : QWidget(parent), m_cari(cari.is_object() ? std::move(cari) : Json::object()), m_mod(mod),
      m_bll(std::make_shared<BllSevkAdresleri>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("MusteriSevkAdresleriPage"));
    setMinimumSize(380, 520);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("sevk_adresleri")));

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { getSevkAdresleri(); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    // qwKayanListe sets m_liste, so the stretch can only be added after this call. The factor 1
    // gives the list the height left over by the title, the search bar and the button row.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 16);
    alt->addStretch(1);
    m_ekle = new QToolButton;
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setToolTip(Static::getLangData("ekle"));
    m_ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
    m_ekle->setIconSize(QSize(28, 28));
    m_ekle->setFixedSize(56, 56);
    m_ekle->setCursor(Qt::PointingHandCursor);
    m_ekle->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}").arg(QwTema::anaRenk().name()));
    // A QCoro task starts at once and runs on after its handle is gone, so the result can be
    // dropped here; the variable only avoids an unused-result warning.
    connect(m_ekle, &QToolButton::clicked, this,
            [this] { [[maybe_unused]] auto g = sevkAdresiEkleGuncelle(std::nullopt); });
    alt->addWidget(m_ekle);
    dis->addLayout(alt);

    getSevkAdresleri();
}

MusteriSevkAdresleriPage::~MusteriSevkAdresleriPage() = default;

MusteriSevkAdresleriPage *MusteriSevkAdresleriPage::argumanlardan(const Json &a)
{
    // Without a customer object the caller gets null and has to check for it before showing the
    // page.
    const Json &cari = QevAlan::deger(a, "cari");
    if (!cari.is_object()) {
        qWarning().noquote() << "Sevk adresleri açılamadı: müşteri yok.";
        return nullptr;
    }
    return new MusteriSevkAdresleriPage(cari, int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(1)));
}

void MusteriSevkAdresleriPage::getSevkAdresleri()
{
    listeyiCiz(Static::getLangData("lutfen_bekleyiniz"));
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_cari, "LOGICALREF").value_or(-1);
    const DbResult<Rows> okunan = m_bll->sevkAdresleriOku(ref, m_aranan->text());
    if (!okunan) {
        qWarning().noquote() << "Sevk adresleri okunamadı:" << okunan.error();
        // Emptied before the message is drawn, so no row of an earlier read can still be picked by
        // its index.
        m_adresler = Json::array();
        listeyiCiz(Static::getLangData("servise_baglanilamadi"));
        return;
    }
    m_adresler = Json::array();
    for (const Json &r : *okunan)
        m_adresler.push_back(r);
    listeyiCiz(std::nullopt);
}

// A status text and the list take each other's place in the same slot. The status is a bare QLabel
// while the list is a plain QWidget, and durumMetni tells them apart by that type.
void MusteriSevkAdresleriPage::listeyiCiz(const std::optional<QString> &durum)
{
    if (durum) {
        auto *l = new QLabel(*durum);
        l->setObjectName(QStringLiteral("durumMetni"));
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(16, 32, 16, 32);
        l->setWordWrap(true);
        qwListeIcerigiKoy(m_liste, m_icerik, l);
        return;
    }
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("adresListesi"));
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 0, 0, 0);
    satirlar->setSpacing(0);
    const QIcon sehir = QwEkranIkonu::ikon(QStringLiteral("home_work"), QwTema::anaRenk(), 24);
    const QIcon harita = QwEkranIkonu::ikon(QStringLiteral("map"), QwTema::anaRenk(), 24);
    for (size_t i = 0; i < m_adresler.size(); ++i) {
        // Separators stand between lines only: three addresses get two.
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        const Json &a = m_adresler[i];
        // The lambdas below keep this number rather than the row, so they act on whatever
        // m_adresler holds at the moment of the tap.
        const int sira = int(i);
        auto *satir = new QwDokunmaAlani([this, sira] { sec(sira); });
        // satir(i) finds the line again by this name, so both places must build it the same way.
        satir->setObjectName(QStringLiteral("adres%1").arg(i));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(12, 8, 4, 8);
        auto *ikon = new QLabel;
        ikon->setPixmap(sehir.pixmap(24, 24));
        yatay->addWidget(ikon);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *ad = new QLabel(QevAlan::duzMetin(a, "NAME"));
        ad->setObjectName(QStringLiteral("ad"));
        QFont kalin = ad->font();
        kalin.setBold(true);
        ad->setFont(kalin);
        metin->addWidget(ad);
        auto *adres = new QLabel(QevAlan::duzMetin(a, "ADDR1"));
        adres->setObjectName(QStringLiteral("adres1"));
        adres->setWordWrap(true);
        adres->setStyleSheet(QStringLiteral("color:#616161;"));
        metin->addWidget(adres);
        yatay->addLayout(metin, 1);
        auto *git = new QToolButton;
        git->setObjectName(QStringLiteral("haritaButonu"));
        git->setToolTip(QString::fromUtf8("Konuma git"));
        git->setAutoRaise(true);
        git->setIcon(harita);
        git->setIconSize(QSize(24, 24));
        git->setCursor(Qt::PointingHandCursor);
        connect(git, &QToolButton::clicked, this, [this, sira] {
            if (sira < int(m_adresler.size()))
                konumaGit(m_adresler[size_t(sira)]);
        });
        yatay->addWidget(git);
        satirlar->addWidget(satir);
    }
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}

QWidget *MusteriSevkAdresleriPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("adres%1").arg(i)) : nullptr;
}

QToolButton *MusteriSevkAdresleriPage::haritaButonu(int i) const
{
    QWidget *s = satir(i);
    return s ? s->findChild<QToolButton *>(QStringLiteral("haritaButonu")) : nullptr;
}

QLabel *MusteriSevkAdresleriPage::durumMetni() const { return qobject_cast<QLabel *>(m_icerik.data()); }

void MusteriSevkAdresleriPage::sec(int i)
{
    if (i < 0 || i >= int(m_adresler.size()))
        return;
    // A copy, because m_adresler is replaced when the list is read again.
    const Json adres = m_adresler[size_t(i)];
    if (m_mod == 2) {
        SatirPenceresi::kapat(this, adres);
        return;
    }
    [[maybe_unused]] auto g = sevkAdresiEkleGuncelle(adres);
}

QCoro::Task<void> MusteriSevkAdresleriPage::sevkAdresiEkleGuncelle(std::optional<Json> adres)
{
    // The page may be destroyed while the modal is open. The guard is checked after the wait,
    // before a member is touched.
    QPointer<MusteriSevkAdresleriPage> ben(this);
    std::shared_ptr<M_SHIPINFO> kayit;
    if (adres) {
        // A row that can't be read as an address opens no form; going on with an empty pointer
        // would open the form for a new address instead.
        auto okunan = M_SHIPINFO::fromJson(*adres);
        if (!okunan) {
            qWarning().noquote() << "Sevk adresi okunamadı:" << okunan.error();
            co_return;
        }
        kayit = std::make_shared<M_SHIPINFO>(*okunan);
    }
    auto *form = new MusteriSevkAdresiEkleGuncellePage(std::move(kayit), cariKarti(m_cari));
    auto modal = m_dialogs->showPageInModal(this, form);
    co_await std::move(modal);
    if (!ben)
        co_return;
    getSevkAdresleri();
}

void MusteriSevkAdresleriPage::konumaGit(const Json &adres) const
{
    // The customer row keeps its own address: the map gets a copy with the address's.
    Json kopya = m_cari;
    // All four columns are overwritten, so the search never mixes the customer's own town or city
    // with the street of the shipping address.
    for (const char *k : {"ADDR1", "ADDR2", "TOWN", "CITY"})
        kopya[k] = QevAlan::deger(adres, k);
    MusteriDetayBack::konumaGit({}, kopya);
}
