/*
 * Builds the tabbed settings screen, swaps the content widget as tabs change, and runs the
 * coroutines behind the back button, the save button and the refresh. Edits land in two
 * process-wide maps, and a copy of both from the last load or save is what tells unsaved edits
 * apart. That copy, the business objects and the dialogs sit in one shared state. A coroutine
 * takes its own reference to it before the first co_await, so it can go on without the widget, and
 * those that use the widget afterwards check a QPointer first.
 */
#include "ayarlarpage.h"

#include "ayargenelpage.h"
#include "ayaryazicipage.h"
#include "business/bllayarlar.h"
#include "business/bllkullanici.h"
#include "business/bllsistemayarlari.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"
#include "ui/qwikon.h"
#include "ui/qwservisayar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// What the save and the refresh work with; shared with a running save, so it outlives
// the screen until that save is done.
struct AyarlarPage::Durum
{
    BllSistemAyarlari sistemAyarlari;
    BllAyarlar ayarlar;
    BllKullanici kullanici;
    QevLocalStorage localStorage;
    PersonelBack personelBack;
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();

    // The signed-in user as the store holds it (a map with ID -1 when nobody is).
    Json personel() const { return localStorage.storagePersonelGetirMapped().value_or(Json{{"ID", -1}}); }

    // The two settings maps as they were last stored (or read): what the tabs changed
    // since is not saved yet.
    Json kayitliCihaz, kayitliSistem;
    // Call this when the maps match what is stored. Called with edits pending, it would make them
    // count as saved, and the back button would close without asking.
    void kayitliSay()
    {
        kayitliCihaz = Static::ayarlarJson();
        kayitliSistem = Static::ayarlarJsonSistem();
    }
    // Compares whole maps by value: a key switched from true to false and back counts as no edit,
    // but a key that was missing and now holds false counts as one.
    bool kaydedilmemisVar() const { return kayitliCihaz != Static::ayarlarJson() || kayitliSistem != Static::ayarlarJsonSistem(); }
};

namespace {

QToolButton *cubukDugmesi(const QString &ad, const QIcon &ikon, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, ikon, ipucu);
}

} // namespace

AyarlarPage::AyarlarPage(QWidget *parent) : QWidget(parent), d(std::make_shared<Durum>())
{
    setObjectName(QStringLiteral("AyarlarPage"));
    auto *dis = QwUI::beyazSayfa(this);

    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}").arg(ana.name()));
    auto *barDuzen = new QHBoxLayout(bar);
    barDuzen->setContentsMargins(4, 8, 8, 8);
    auto *geri = cubukDugmesi(QStringLiteral("geriButonu"),
                              QwEkranIkonu::ikon(QStringLiteral("arrow_back"), Qt::white, 24),
                              Static::getLangData("geri"));
    // Taken before the first tab is built below, so whatever a tab writes from then on counts as
    // an edit.
    d->kayitliSay();
    // A QCoro task starts at the call and runs on when its handle is dropped, so the end of the
    // lambda does not cancel the question or the closing.
    connect(geri, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = geriDon(); });
    barDuzen->addWidget(geri);
    m_baslik = new QLabel(Static::getLangData("ayarlar"));
    m_baslik->setObjectName(QStringLiteral("baslik"));
    m_baslik->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    barDuzen->addWidget(m_baslik, 1);
    // Stays enabled while a save runs, as the save itself allows.
    m_kaydet = cubukDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 24),
                            Static::getLangData("kaydet"));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = ayarlariKaydet(); });
    barDuzen->addWidget(m_kaydet);
    dis->addWidget(bar);

    // The tab bar is filled from this list in the same order and the list stays unchanged
    // afterwards, so a tab's index is also its index here. sekmeSec and the save rely on that.
    m_sekmeler = getTabbar();
    m_sekmeCubugu = new QTabBar;
    m_sekmeCubugu->setObjectName(QStringLiteral("sekmeCubugu"));
    m_sekmeCubugu->setDocumentMode(true);
    m_sekmeCubugu->setExpanding(true);
    m_sekmeCubugu->setUsesScrollButtons(true);
    for (const SekmeTanimi &s : m_sekmeler)
        m_sekmeCubugu->addTab(QwEkranIkonu::ikon(s.ikon, ana), Static::getLangData(s.etiket));
    dis->addWidget(m_sekmeCubugu);

    auto *govde = new QWidget;
    govde->setObjectName(QStringLiteral("sekmeGovdesi"));
    m_govde = new QVBoxLayout(govde);
    m_govde->setContentsMargins(0, 0, 0, 0);
    dis->addWidget(govde, 1);

    // QTabBar made its first tab current while the tabs were added, so this emits no change and
    // tab 0 is built by the direct call below. Connecting the signal before the tabs are added
    // would reach sekmeSec while m_govde is still null.
    m_sekmeCubugu->setCurrentIndex(0);
    sekmeSec(0);
    connect(m_sekmeCubugu, &QTabBar::currentChanged, this, [this](int i) { sekmeSec(i); });
}

AyarlarPage::~AyarlarPage() = default;

std::vector<AyarlarPage::SekmeTanimi> AyarlarPage::getTabbar() const
{
    std::vector<SekmeTanimi> s = {
        {Sekme::Genel, QStringLiteral("genel_ayarlar"), QStringLiteral("settings")},
        {Sekme::Yazici, QStringLiteral("yazici_ayarlari"), QStringLiteral("receipt")},
        {Sekme::Servis, QStringLiteral("servis_ayarlari"), QStringLiteral("wifi")},
    };
    const bool yonetici = QevAlan::tamSayi(d->personel(), "AUTH_ID") == 1;
    // Position 2 lies between printer and server: with the system tab the server tab has index 3,
    // without it index 2. Code that needs to know which tab is shown must therefore test its kind,
    // not its index.
    if (yonetici && QwSayfaTablosu::kurucular().count(sistemSayfasiSinifi()))
        s.insert(s.begin() + 2, {Sekme::Sistem, QStringLiteral("sistem_ayarlari"), QStringLiteral("security")});
    return s;
}

void AyarlarPage::sekmeSec(int index)
{
    // QTabBar reports -1 when it has no current tab; such an index leaves the shown content alone.
    if (index < 0 || index >= int(m_sekmeler.size()))
        return;
    m_secili = index;
    // The tab shown before is dropped; its own running work guards itself.
    if (m_icerik) {
        // deleteLater leaves the old widget alive until the event loop runs, so it is taken out of
        // the layout and hidden first; otherwise it could show beside its successor.
        m_govde->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
        m_icerik = nullptr;
    }
    QWidget *yeni = nullptr;
    switch (m_sekmeler[size_t(index)].tur) {
    case Sekme::Genel:
        yeni = new AyarGenelPage([this] { sistemAyarlariSyncBaslat(); });
        break;
    case Sekme::Yazici:
        yeni = new AyarYaziciPage;
        break;
    case Sekme::Sistem:
        yeni = QwSayfaTablosu::sayfa(sistemSayfasiSinifi());
        // The table can give null here. The empty widget keeps m_icerik valid for the addWidget
        // after the switch.
        if (!yeni) {
            [[maybe_unused]] auto g = d->dialogs->islemdeHataOlustu();
            yeni = new QWidget;
        } else if (yeni->metaObject()->indexOfSignal("sistemAyarlariSyncIstendi()") >= 0) {
            // The page arrives as a plain QWidget, so the signal is looked up in its meta-object
            // and connected by name; a page without it is shown unconnected.
            connect(yeni, SIGNAL(sistemAyarlariSyncIstendi()), this, SLOT(sistemAyarlariSyncBaslat()));
        }
        break;
    case Sekme::Servis:
        yeni = new QwServisAyar;
        break;
    }
    m_icerik = yeni;
    m_govde->addWidget(m_icerik);
}

// The redraw goes by slot name because the content has no common base class but QWidget; a tab
// without such a slot keeps its present look.
void AyarlarPage::yenidenCiz()
{
    if (m_icerik && m_icerik->metaObject()->indexOfSlot("yenidenCiz()") >= 0)
        QMetaObject::invokeMethod(m_icerik, "yenidenCiz");
}

QCoro::Task<void> AyarlarPage::geriDon()
{
    QPointer<AyarlarPage> ben(this);
    std::shared_ptr<Durum> s = d;
    if (s->kaydedilmemisVar()) {
        // Edits made in the tabs and not saved are not dropped without a word.
        const QString baslik = Static::getLangData("uyari");
        const QString soru = QString::fromUtf8("Kaydedilmemiş değişiklikleriniz var. Kaydetmeden çıkmak istiyor musunuz?");
        auto sor = s->dialogs->showAlert(this, baslik, soru, true);
        const bool cik = co_await std::move(sor);
        // The screen may be destroyed while the question is open, so ben is tested before `this`
        // is used again below.
        if (!ben || !cik)
            co_return;
    }
    if (QevNavigatorState *nav = QevNavigatorState::of(this))
        nav->pop();
}

void AyarlarPage::sistemAyarlariSyncBaslat() { [[maybe_unused]] auto g = sistemAyarlariSync(); }

QCoro::Task<void> AyarlarPage::sistemAyarlariSync()
{
    QPointer<AyarlarPage> ben(this);
    std::shared_ptr<Durum> s = d;
    // The result just picks the message at the end: the reload, the new copy and the redraw happen
    // after a failed download too.
    const int sonuc = co_await s->sistemAyarlari.syncSistemAyarlari();
    co_await s->ayarlar.ayarlariHazirla();
    // Follows the reload, so that fresh values do not pass for edits; in the other order the back
    // button could ask about changes the user did not make.
    s->kayitliSay();
    if (ben)
        ben->yenidenCiz();
    if (sonuc == 1)
        co_await s->dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("sistem_ayarlari_senkronize_edildi"), 2000);
    else
        co_await s->dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
}

// The copy moves on after the device store and, from the system tab, the upload have succeeded; an
// earlier exit leaves the edits counted as unsaved. After the first co_await it works on `s`
// alone, because the screen may be gone.
QCoro::Task<void> AyarlarPage::ayarlariKaydet()
{
    std::shared_ptr<Durum> s = d;
    // The tab counts as it was when the button was pressed.
    const bool sistemSekmesi = m_secili >= 0 && m_secili < int(m_sekmeler.size())
                               && m_sekmeler[size_t(m_secili)].tur == Sekme::Sistem;

    const DbStatus kayit = co_await s->ayarlar.ayarKaydet();
    if (!kayit) {
        qWarning().noquote() << "Cihaz ayarları kaydedilemedi:" << kayit.error();
        // No parent is passed, since the screen may have closed while the store was written.
        co_await s->dialogs->showAlert(nullptr, Static::getLangData("uyari"), Static::getLangData("islem_hata"), false);
        co_return;
    }
    {
        // Not awaited, so the upload and the reload go on while the message is on show.
        [[maybe_unused]] auto g =
            s->dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("ayarlar_kaydet_bilgi_text"), 1000);
    }

    if (sistemSekmesi) {
        const IslemSonucu yukleme = co_await s->sistemAyarlari.sistemAyarlariKaydet();
        if (yukleme.Sonuc != 1) {
            // The edits stay in the map for another try; downloading now would put the
            // server's old values over them.
            co_await s->dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
            co_return;
        }
        co_await s->sistemAyarlari.syncSistemAyarlari();
        co_await s->kullanici.personelSunucudanGetir(false);
        [[maybe_unused]] auto g =
            s->dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("sistem_ayarlari_guncellendi"), 1000);
    }

    co_await s->ayarlar.ayarlariHazirla();
    s->kayitliSay();

    // The user's record goes back to the server with its properties as they stand.
    const std::optional<qint64> id = QevAlan::tamSayi(s->personel(), "ID");
    // With nobody signed in, personel() gives ID -1 and the save ends here; the settings are
    // stored by then, and just the sending of the user's record is skipped.
    if (!id || *id <= 0)
        co_return;
    Json kayitHaritasi = co_await s->personelBack.personelGetirByID(*id);
    if (!kayitHaritasi.is_object())
        co_return;
    const std::optional<std::string> ozellikMetni = QevAlan::metin(kayitHaritasi, "OZELLIK_JSON");
    if (!ozellikMetni)
        co_return;
    // Parsing without exceptions turns broken text into a discarded value, which ends the save
    // before a damaged OZELLIK_JSON is sent.
    const Json ozellik = Json::parse(*ozellikMetni, nullptr, false);
    if (ozellik.is_discarded())
        co_return;
    // The field stays a string holding JSON, not a nested object, and comes out compact: { "A": 1
    // } is sent as {"A":1}.
    kayitHaritasi["OZELLIK_JSON"] = ozellik.dump();
    const IslemSonucu gonderim = co_await s->personelBack.personelEkleGuncelle(std::move(kayitHaritasi));
    if (gonderim.Sonuc != 1)
        co_return;
    {
        [[maybe_unused]] auto g = s->dialogs->snackBar(Static::getLangData("bilgi"),
                                                       Static::getLangData("kisisel_ayarlariniz_sisteme_gonderildi"), 1500);
    }
    co_await s->kullanici.personelSunucudanGetir(false);
}
