/*
 * Builds the common frame of a report screen and carries its requests from sending to the reply
 * the screen may show. The constructor lays out the title row, the optional search bar and the
 * optional filter panel, and wires their callbacks to the screen. raporIste numbers each request,
 * waits for the reply, runs the screen's preparation on a worker and drops the result when the
 * frame is gone or a newer number was given out. The static helpers make or redraw the salesman
 * fields, so a screen can refresh a field without replacing it in its layout.
 */
#include "raporcercevesi.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "business/bllslsman.h"
#include "classes/qevalan.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QFuture>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {

// The arguments are taken by value so that they live in the coroutine while the answer is awaited;
// the click handler that started it has returned by then.
QCoro::Task<void> onayiBekle(QPointer<QObject> sayfa, QPointer<QwYanPanel> panel, std::function<QCoro::Task<bool>()> bekle)
{
    auto is = bekle();
    const bool kapat = co_await std::move(is);
    // The screen may be closed during the wait, so both pointers are tested before the panel is
    // touched. An answer of false leaves the panel open with its fields as they are.
    if (sayfa && panel && kapat)
        panel->kapat();
}

} // namespace

RaporCercevesi::RaporCercevesi(const Secenekler &s, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, s.baslik, &m_baslik);
    v->addWidget(bas);
    if (s.altBaslik) {
        // The second line needs a horizontal title row to be put into; with another layout
        // m_altBaslik stays null, so altBaslikEtiketi() can answer null even when it was asked
        // for.
        if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout())) {
            // The title's place is read before the label is taken out, so that the column of two
            // lines goes back to the same index. With the title at index 1, the column is inserted
            // at 1 and what followed it still follows.
            const int yer = h->indexOf(m_baslik);
            auto *iki = new QVBoxLayout;
            iki->setContentsMargins(0, 0, 0, 0);
            iki->setSpacing(0);
            // This only unhooks the label from the row; the label itself lives on and is added to
            // the column next.
            h->removeWidget(m_baslik);
            iki->addWidget(m_baslik);
            m_altBaslik = new QLabel;
            m_altBaslik->setObjectName(QStringLiteral("altBaslik"));
            m_altBaslik->setStyleSheet(QStringLiteral("color:white;font-size:10px;"));
            iki->addWidget(m_altBaslik);
            h->insertLayout(yer, iki, 1);
        }
    }
    m_govde = new QVBoxLayout;
    m_govde->setContentsMargins(0, 0, 0, 0);
    m_govde->setSpacing(0);
    v->addLayout(m_govde, 1);

    if (s.arama) {
        m_aramaMetni = new QwTextController(QString(), this);
        QwSearchBar::Secenekler a;
        a.controller = m_aramaMetni;
        a.onSubmit = s.onArama;
        a.searchButton = s.aramaDugmesi;
        a.card = true;
        a.trailing = s.aramaSonu;
        a.iconItems = s.aramaIkonlari;
        a.onIconItem = s.onAramaIkonu;
        a.bottomMargin = s.aramaAltBoslugu;
        m_arama = new QwSearchBar(a);
        m_arama->setObjectName(QStringLiteral("raporArama"));
        m_govde->addWidget(m_arama);
    }
    if (s.filtre) {
        m_filtreButonu = QwUI::ikonDugmesi(QStringLiteral("filtreButonu"),
                                           QwEkranIkonu::ikon(QStringLiteral("filter"), Qt::white, 24), Static::getLangData("filtre"));
        if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
            h->addWidget(m_filtreButonu);
        m_filtreOnay = QwUI::ikonDugmesi(QStringLiteral("filtreOnayButonu"),
                                         QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 24), Static::getLangData("tamam"));
        auto *bar = new QwDrawerAppBar({m_filtreOnay});
        bar->titleLabel()->setText(s.filtreBasligi);
        m_panel = new QwYanPanel(this, bar);
        m_panel->setObjectName(QStringLiteral("filtrePaneli"));
        connect(m_filtreButonu, &QToolButton::clicked, this, [this] { m_panel->ac(); });
        // The callbacks are copied out because s is a reference that need not outlive the
        // constructor, while the click handler runs much later.
        const auto onay = s.onFiltreOnay;
        const auto bekle = s.onFiltreOnayBekle;
        connect(m_filtreOnay, &QToolButton::clicked, this, [this, onay, bekle] {
            // The awaited form wins when both callbacks are set, and onFiltreOnay is then not
            // called. The panel is left open here, since onayiBekle closes it once the answer is
            // known.
            if (bekle) {
                QevGorev::baslat(onayiBekle(this, m_panel, bekle));
                return;
            }
            // Without an awaited answer the panel closes first and the screen asks afterwards.
            // With no callback at all the check mark just closes the panel.
            m_panel->kapat();
            if (onay)
                onay();
        });
    }
}

RaporCercevesi::~RaporCercevesi() = default;

QVBoxLayout *RaporCercevesi::filtreIcerigi() const { return m_panel ? m_panel->icerik() : nullptr; }

// A given box is redrawn in place and handed back, so pointers and layouts that hold it stay
// valid. A new box has no parent yet: the caller has to put it into a layout.
QwSelectBox *RaporCercevesi::satisElemaniKutusu(QwSelectBox *kutu, const Json &liste, const Json &secili,
                                                std::function<void(const Json &)> secildi)
{
    const QString baslik = Static::getLangData("satis_elemanlari");
    QwSelectBox::Secenekler s;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), Qt::darkGray, 24).pixmap(24, 24));
    s.icon = ikon;
    const QString deger = QStringLiteral("SLSMAN_REF"), metin = QStringLiteral("CLIENT_NAME");
    if (kutu) {
        kutu->yenidenKur(baslik, liste, secili, deger, metin, std::move(secildi), s);
        return kutu;
    }
    kutu = new QwSelectBox(baslik, liste, secili, deger, metin, std::move(secildi), s);
    kutu->setObjectName(QStringLiteral("satisElemaniKutusu"));
    return kutu;
}

Json RaporCercevesi::satisElemaniListesi()
{
    // The -1 of this first row is also what satisElemaniAlani reports for a choice that is no
    // number, so a screen has one value to test for no salesman.
    Json l = Json::array({Json{{"LOGICALREF", -1}, {"DEFINITION_", "Seçiniz"}}});
    for (const Json &r : BllSlsman().satisElemanlarininSifresiniCoz())
        l.push_back(r);
    return l;
}

// The selected number is matched against the list as text, so 12 is looked up as "12". The
// callback secildi must be set, because it is called on a choice without a test.
QwDropdownButtonFormField *RaporCercevesi::satisElemaniAlani(QwDropdownButtonFormField *alan, const Json &liste,
                                                             qint64 secili, std::function<void(qint64)> secildi)
{
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("LOGICALREF");
    ds.dataItemText = QStringLiteral("DEFINITION_");
    ds.labelText = QStringLiteral("Satış elemanı");
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), Qt::darkGray, 24).pixmap(24, 24));
    ds.prefixIcon = ikon;
    // The field hands over the chosen value as text: "12" reaches the callback as 12, and text
    // that is no number as -1.
    auto degisti = [secildi](const QString &v) { secildi(QevAlan::tamSayiMetinDahil(Json(toStd(v))).value_or(-1)); };
    if (alan) {
        alan->yenidenKur(QString::number(secili), liste, degisti, ds);
        return alan;
    }
    alan = new QwDropdownButtonFormField(QString::number(secili), liste, degisti, ds);
    alan->setObjectName(QStringLiteral("satisElemani"));
    return alan;
}

void RaporCercevesi::filtreleriSonraKur(std::function<void()> kur)
{
    // The frame is the timer's context object, so the call is dropped when the frame is destroyed
    // before the event loop turns.
    QTimer::singleShot(0, this, std::move(kur));
}

QCoro::Task<std::optional<RaporCevabi>> RaporCercevesi::raporIste(QCoro::Task<RaporCevabi> gonderim, Hazirlik hazirla,
                                                                  bool hataUyarisi)
{
    QPointer<RaporCercevesi> ben(this);
    // The number is taken before the first wait, so numbers follow the order of the calls and not
    // that of the replies.
    const quint64 no = yeniIstek();
    ++m_bekleyen;
    RaporCevabi c = co_await std::move(gonderim);
    if (!ben)
        co_return std::nullopt;
    // A failed reply skips the preparation, so hazirla may count on a reply whose tamam is true.
    if (c.tamam && hazirla) {
        // The reply goes to the worker whole: its rows are held there alone, so a
        // preparation may add its columns to them in place (`QevSatirGorunumu`).
        auto is = [c = std::move(c), hazirla = std::move(hazirla)]() mutable {
            // This runs on a pool thread: the preparation must not touch widgets or screen state,
            // only the reply and what it captured by value.
            hazirla(c);
            return std::move(c);
        };
        QFuture<RaporCevabi> f = QtConcurrent::run(std::move(is));
        c = co_await f;
        if (!ben)
            co_return std::nullopt;
    }
    // The count goes down before the overtaken test, or a dropped reply would stay counted as
    // waiting. With requests 1 and 2 sent, the reply to 1 lowers the count from 2 to 1 and is then
    // dropped, because m_istek is 2.
    --m_bekleyen;
    if (!guncel(no))
        co_return std::nullopt;
    // Only a request that was still the newest gets this far, so the failure of an overtaken one
    // raises no alert.
    if (!c.tamam && hataUyarisi) {
        auto uyari = hataGoster();
        co_await std::move(uyari);
        if (!ben)
            co_return std::nullopt;
    }
    co_return c;
}

QCoro::Task<void> RaporCercevesi::hataGoster()
{
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->islemdeHataOlustu();
}
