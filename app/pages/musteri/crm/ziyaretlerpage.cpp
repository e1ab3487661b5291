/*
 * Puts one search text and one filter over three lists and loads only the one being shown.
 * Searches, tab changes, closed sheets and forms and changed rows all end in yenile, which reads
 * the tab, the text and the filter afresh and hands them to that tab's ZiyaretListesi. The other
 * tabs keep their old rows until they are shown. The user choices are worked out once, in the
 * constructor, before the first request. The export takes the records the shown list already holds
 * and asks for nothing new.
 */
#include "ziyaretlerpage.h"

#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvtableback.h"
#include "ui/advancedtable/qwcell.h"
#include "ui/qevtabbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ziyaretlistesi.h"
#include "ziyaretyonetimpage.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

} // namespace

ZiyaretlerPage::ZiyaretlerPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZiyaretlerPage"));
    m_kullanicilar = kullaniciSecenekleri();
    // A user who may not see the others' records starts on his own.
    if (m_kullanicilar.size() == 1)
        m_filtre.kullanici = QevAlan::deger(m_kullanicilar[0], "LOGICALREF");

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QWidget *bar = QwUI::sayfaBasligi(this, QStringLiteral("Crm"));
    // The two buttons exist only when the bar has a horizontal layout; otherwise their accessors
    // return null.
    if (auto *yatay = qobject_cast<QHBoxLayout *>(bar->layout())) {
        m_disaAktar = QwUI::ikonDugmesi(QStringLiteral("disaAktarButonu"),
                                        QwEkranIkonu::ikon(QStringLiteral("excel"), Qt::white, 24), QStringLiteral("Excel"));
        connect(m_disaAktar, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = disaAktar(); });
        yatay->addWidget(m_disaAktar);
        m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24),
                                   Static::getLangData("ekle"));
        connect(m_ekle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = yeniKayit(); });
        yatay->addWidget(m_ekle);
    }
    dis->addWidget(bar);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.onSubmit = [this](const QString &) { yenile(); };
    s.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QwTema::anaRenk(), 24), QwTema::anaRenk(),
                                    QStringLiteral("filtre"), Static::getLangData("filtre")}};
    s.onIconItem = [this](const QString &id) {
        // The text must match the id given to the icon item above. The sheet's task runs on after
        // its handle is dropped.
        if (id == QLatin1String("filtre"))
            [[maybe_unused]] auto g = filtreAc();
    };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    QList<QevTabItem> sekmeler;
    // The order matters: yenile derives the record kind from the tab's position. The lists and the
    // tabs are filled in the same loop, so one index fits both.
    for (const char *anahtar : {"ziyaret", "firsat", "destek"}) {
        auto *l = new ZiyaretListesi(this);
        l->setObjectName(QStringLiteral("liste_%1").arg(QString::fromLatin1(anahtar)));
        m_listeler << l;
        sekmeler << QevTabItem{Static::getLangData(anahtar), l};
    }
    m_sekmeler = new QevTabBar(sekmeler);
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    dis->addWidget(m_sekmeler, 1);
    // Connected after the tabs are in place, so filling them starts no request; the first one is
    // the explicit call below.
    connect(m_sekmeler->pages(), &QStackedWidget::currentChanged, this, [this] { yenile(); });
    yenile();
}

ZiyaretlerPage::~ZiyaretlerPage() = default;

Json ZiyaretlerPage::kullaniciSecenekleri()
{
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // A failed read is logged and not fatal: a manager is then left with "Tümü" alone, another
    // user with the row built from his own session data.
    const auto satirlar = BaseRepository("M_SLSMAN").getAll();
    if (!satirlar)
        qWarning().noquote() << "Satış elemanları okunamadı:" << satirlar.error();
    // A missing or unreadable AUTH_ID is not equal to 1 either, so such a user gets only the
    // narrow choice.
    if (QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID") != 1) {
        // Only his own records: the server would otherwise be asked for everyone's.
        const Json ref = QevAlan::deger(kullanici, "CLIENT_SLSMAN_REF");
        if (satirlar)
            for (const Json &s : *satirlar)
                if (QevAlan::tamSayi(s, "LOGICALREF") == QevAlan::tamSayiMetinDahil(ref))
                    return Json::array({Json{{"LOGICALREF", QevAlan::deger(s, "LOGICALREF")}, {"DEFINITION_", QevAlan::deger(s, "DEFINITION_")}}});
        // No salesman row matched, so his name comes from the session and the list still has
        // exactly one choice.
        return Json::array({Json{{"LOGICALREF", QevAlan::tamSayiMetinDahil(ref).value_or(-1)},
                                 {"DEFINITION_", QevAlan::deger(kullanici, "CLIENT_NAME")}}});
    }
    // "Tümü" comes first and carries -1, the value a fresh filter holds, so the box starts on it.
    Json liste = Json::array({Json{{"LOGICALREF", -1}, {"DEFINITION_", "Tümü"}}});
    if (satirlar)
        for (const Json &s : *satirlar)
            liste.push_back(s);
    return liste;
}

void ZiyaretlerPage::yenile()
{
    const int sekme = m_sekmeler->currentIndex();
    // An index outside the list, such as -1 when no tab is current, gives null and no request.
    ZiyaretListesi *l = m_listeler.value(sekme);
    if (!l)
        return;
    CrmListeArgs a;
    // The third tab, "destek", has index 2 and asks for kind 3. The filter's own turler is not
    // used on this page.
    a.turler = {qint64(sekme + 1)};
    a.cariId = -1;
    a.aranan = m_aranan->text();
    a.tarih1 = m_filtre.tarih1;
    a.tarih2 = m_filtre.tarih2;
    a.durumlar = ZiyaretFiltresi::liste(*m_filtre.durumlar);
    a.kullaniciID = QevAlan::tamSayiMetinDahil(m_filtre.kullanici).value_or(-1);
    a.unvan = true;
    // The callback travels with the request and may be called after the page is gone, hence the
    // guarded pointer. It reloads the tab shown at that moment, not the one the request was made
    // for.
    QPointer<ZiyaretlerPage> self(this);
    a.degisti = [self] {
        if (self)
            self->yenile();
    };
    [[maybe_unused]] auto g = l->yukle(std::move(a));
}

QCoro::Task<void> ZiyaretlerPage::filtreAc()
{
    QPointer<ZiyaretlerPage> self(this);
    const QString baslik = QStringLiteral("Durum");
    auto sayfa = m_filtre.ac(this, baslik, m_kullanicilar);
    co_await std::move(sayfa);
    // One reload after the sheet closes covers all its changes, and it runs even if nothing was
    // changed.
    if (self)
        yenile();
}

QCoro::Task<void> ZiyaretlerPage::yeniKayit()
{
    QPointer<ZiyaretlerPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // No record and no customer: the form makes a new visit and the user picks the customer there.
    auto *form = new ZiyaretYonetimPage(nullptr, std::nullopt);
    co_await dialogs->showPageInModal(this, form);
    if (self)
        yenile();
}

std::vector<QwCell> ZiyaretlerPage::disaAktarimSutunlari()
{
    return {QwCell::sutun(QStringLiteral("Başlık"), "BASLIK", EnmCellType::string),
            QwCell::sutun(QStringLiteral("İçerik"), "ICERIK", EnmCellType::string),
            QwCell::sutun(QStringLiteral("Yetkili"), "GORUSULEN_YETKILI", EnmCellType::string),
            QwCell::sutun(QStringLiteral("Tarih"), "TARIH", EnmCellType::dateTime),
            QwCell::sutun(QStringLiteral("Cari"), "CARI_UNVAN", EnmCellType::string)};
}

QCoro::Task<bool> ZiyaretlerPage::disaAktar()
{
    ZiyaretListesi *l = m_listeler.value(m_sekmeler->currentIndex());
    // The records are copied, because an answer arriving during the export replaces those in the
    // list. Without a list the export gets no rows.
    std::vector<Json> satirlar = l ? l->kayitlar() : std::vector<Json>{};
    std::vector<QwCell> sutunlar = disaAktarimSutunlari();
    QwAdvTableBack back;
    auto yazim = back.setExcel(std::move(satirlar), std::move(sutunlar));
    co_return co_await std::move(yazim);
}
