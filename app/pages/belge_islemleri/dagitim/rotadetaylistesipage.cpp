/*
 * Shows the neighbourhoods of one route by loading their references and then embedding an address
 * list built from them. A single drawing method swaps the page's content between a spinner and
 * that list, depending on the loading flag. Adding a neighbourhood runs the picker, sends the new
 * link and ends in the same load, so the list on screen is rebuilt from what the server returns.
 */
#include "rotadetaylistesipage.h"

#include "adreslistesipage.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "dagitimback.h"
#include "ui/qwspinner.h"
#include "ui/qwui.h"

#include <QVBoxLayout>

RotaDetayListesiPage::RotaDetayListesiPage(Json rota, QWidget *parent)
    : QWidget(parent), m_rota(std::move(rota)), m_back(std::make_shared<DagitimBack>())
{
    setObjectName(QStringLiteral("RotaDetayListesiPage"));
    // The layout must exist before the load starts, because the load draws the spinner into it
    // before its first wait.
    m_duzen = QwUI::beyazSayfa(this);
    QevGorev::baslat(rotaDetaylariGetir());
}

RotaDetayListesiPage::~RotaDetayListesiPage() = default;

AdresListesiPage *RotaDetayListesiPage::adresListesi() const { return m_liste; }

RotaDetayListesiPage *RotaDetayListesiPage::argumanlardan(const Json &a)
{
    const Json &rota = QevAlan::deger(a, "rota");
    return new RotaDetayListesiPage(rota.is_object() ? rota : Json::object());
}

// Replaces the whole content, so the loading flag and the references must be up to date before
// each call.
void RotaDetayListesiPage::ciz()
{
    // Deletion is deferred because the old list may still be running the callback that led here.
    if (m_icerik)
        m_icerik->deleteLater();
    // Reset before either branch, so callers get null during a load and not the list about to be
    // deleted.
    m_liste = nullptr;
    if (m_yukleniyor) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("rotaDetayiYukleniyor"));
        auto *v = QwUI::beyazSayfa(w);
        v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Rota detayı")));
        v->addStretch(1);
        auto *s = new QwSpinner;
        v->addWidget(s, 0, Qt::AlignCenter);
        v->addStretch(1);
        m_icerik = w;
    } else {
        QPointer<RotaDetayListesiPage> self(this);
        m_liste = new AdresListesiPage(EnmSayfaTip::standart, m_idler, [self] {
            if (self)
                QevGorev::baslat(self->rotaDetayEkle());
        });
        m_icerik = m_liste;
    }
    m_duzen->addWidget(m_icerik, 1);
}

QCoro::Task<void> RotaDetayListesiPage::rotaDetaylariGetir()
{
    QPointer<RotaDetayListesiPage> self(this);
    m_yukleniyor = true;
    ciz();
    Json alanlar = Json::object();
    alanlar["aranan"] = "";
    alanlar["rotaID"] = DagitimBack::kimlikMetni(m_rota, "ID");
    const std::shared_ptr<DagitimBack> back = m_back;
    auto istek = back->liste(QStringLiteral("/Tanimlamalar/RotaDetayListesi"), std::move(alanlar));
    const DagitimBack::Liste l = co_await std::move(istek);
    if (!self)
        co_return;
    // Only a result code of 1 replaces the references. A successful answer without rows therefore
    // empties the list, while a failure leaves it untouched.
    if (l.kod == 1) {
        m_idler.clear();
        const int sutun = l.satirlar->sutun("DAGITIM_KODU");
        // A missing column gives a negative index and the loop never runs. Values that cannot be
        // read as whole numbers are skipped, so "12", "x", "15" leaves 12 and 15.
        for (size_t i = 0; sutun >= 0 && i < l.satirlar->satirSayisi(); ++i)
            if (const auto id = QevAlan::tamSayiMetinDahil(l.satirlar->deger(i, sutun)))
                m_idler.push_back(*id);
    } else {
        DagitimBack::hataGoster();
    }
    m_yukleniyor = false;
    ciz();
    Q_EMIT yuklendi();
}

QCoro::Task<void> RotaDetayListesiPage::rotaDetayEkle()
{
    QPointer<RotaDetayListesiPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto *secici = new AdresListesiPage(EnmSayfaTip::tekliSecim);
    auto modal = dialogs->showPageInModal(this, secici);
    const Json secilen = co_await std::move(modal);
    if (!self)
        co_return;
    // Closing the picker without a choice brings up a warning, then continues to the reload below
    // like the other paths.
    if (!secilen.is_object()) {
        const QString baslik = QString::fromUtf8("Uyarı");
        const QString metin = QString::fromUtf8("Lütfen adres seçiniz!");
        auto uyari = dialogs->showAlert(this, baslik, metin, false);
        co_await std::move(uyari);
        if (!self)
            co_return;
    } else {
        Json detay = Json::object();
        // The zero ID marks a new link between route and neighbourhood. The neighbourhood's
        // MAHALLE_ID is stored as DAGITIM_KODU, the same column the load reads its references
        // from.
        detay["ID"] = 0;
        detay["ROTA_ID"] = DagitimBack::kimlikMetni(m_rota, "ID");
        detay["DAGITIM_KODU"] = DagitimBack::kimlikMetni(secilen, "MAHALLE_ID");
        Json alanlar = Json::object();
        alanlar["rotaDetayJSON"] = detay.dump();
        const std::shared_ptr<DagitimBack> back = m_back;
        auto istek = back->gonder(QStringLiteral("/Tanimlamalar/RotaDetayEkleGuncelle"), std::move(alanlar));
        const qint64 kod = co_await std::move(istek);
        if (!self)
            co_return;
        if (kod == 1)
            DagitimBack::basariliNotu();
        else
            DagitimBack::hataGoster();
    }
    // Reached after a success, a failed send and a cancelled choice alike, so the signal marks the
    // end of an attempt and not that something was added. It fires before the reload begins.
    Q_EMIT eklendi();
    auto yukle = rotaDetaylariGetir();
    co_await std::move(yukle);
}
