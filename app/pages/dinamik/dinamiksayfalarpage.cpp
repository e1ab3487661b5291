/*
 * Shows the dynamic pages as a searchable list of sliding rows and opens the editor, the page
 * itself or its query list from them. The constructor, a change of the search text, a deletion and
 * a closed editor all lead to dinamikSayfaListesiGetir, which reads the whole list again, filters
 * it here into m_satirlar and has listeyiCiz rebuild the rows. Reads can overlap, and the counter
 * m_istek decides which reply may draw. Button presses meet in dinamikSayfaClick, which tells them
 * apart by the buttonID texts set in dynPageActionList.
 */
#include "dinamiksayfalarpage.h"

#include "classes/qevaramakatlama.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "dinamiksayfaback.h"
#include "dinamiksayfaekleguncellepage.h"
#include "dinamiksayfapage.h"
#include "dinamiksayfaquerylistesi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

DinamikSayfalarPage::DinamikSayfalarPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<DinamikSayfaBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DinamikSayfalarPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("DinamikSayfalarPage"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24),
                               Static::getLangData("ekle"));
    // Adding shares the edit button's path: without a row the editor starts on a blank record.
    connect(m_ekle, &QToolButton::clicked, this,
            [this] { [[maybe_unused]] auto g = dinamikSayfaClick(std::nullopt, QStringLiteral("btnDuzenle")); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onChanged = [this](const QString &) { [[maybe_unused]] auto g = dinamikSayfaListesiGetir(); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // This comes last because the read draws its waiting text into m_liste at once and looks at
    // m_aranan when the reply arrives; both must exist by now.
    [[maybe_unused]] auto g = dinamikSayfaListesiGetir();
}

DinamikSayfalarPage::~DinamikSayfalarPage() = default;

QCoro::Task<void> DinamikSayfalarPage::dinamikSayfaListesiGetir()
{
    QPointer<DinamikSayfalarPage> ben(this);
    // The number is kept in the coroutine and compared after the wait. With reads 2 and 3 under
    // way, the reply to 2 finds m_istek at 3 and leaves the list alone, whichever arrives first.
    const int istek = ++m_istek;
    listeyiCiz(Static::getLangData("lutfen_bekleyiniz"));
    auto okuma = m_back->dinamikSayfaListesiGetir();
    std::optional<std::vector<Json>> liste = co_await std::move(okuma);
    // A reply overtaken by a newer read (or a screen that is gone) is dropped.
    if (!ben || istek != ben->m_istek)
        co_return;
    m_satirlar.clear();
    if (!liste) {
        listeyiCiz(Static::getLangData("islem_hata"));
        co_return;
    }
    // The search text is taken after the wait, so it is the one now in the field. It and the names
    // are folded the same way before comparing; an empty text keeps all rows.
    const QString aranan = QevAramaKatlama::katla(m_aranan->text());
    for (Json &r : *liste)
        if (aranan.isEmpty() || QevAramaKatlama::katla(QevAlan::duzMetin(r, "PAGE_NAME")).contains(aranan))
            m_satirlar.push_back(std::move(r));
    // nullopt means "draw the rows": when nothing matches, an empty column appears, not a status
    // text.
    listeyiCiz(std::nullopt);
}

void DinamikSayfalarPage::listeyiCiz(const std::optional<QString> &durum)
{
    QVBoxLayout *satirlar = DinamikSayfaBack::listeIcerigi(m_liste, m_icerik, durum, "sayfaListesi");
    if (!satirlar)
        return;
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("pages"), ana, 24);
    const auto bas = DinamikSayfaBack::kaydirmaEylemleri(DinamikSayfaBack::dynPageActionList(1));
    const auto son = DinamikSayfaBack::kaydirmaEylemleri(DinamikSayfaBack::dynPageActionList(2));
    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        QWidget *icerik = DinamikSayfaBack::satirBasligi(ikon, QevAlan::duzMetin(m_satirlar[i], "PAGE_NAME"),
                                                          QMargins(12, 10, 12, 10));
        QwSlidableListView::Secenekler s;
        // The sliding row gets a list holding just its own record, hence index 0 here while the
        // object name uses i.
        s.rows = {m_satirlar[i]};
        s.index = 0;
        s.child = icerik;
        s.startActions = bas;
        s.endActions = son;
        // sayfaAc and dinamikSayfaClick take the record by value. Their coroutines can outlive
        // this row widget, which the next redraw replaces, so a reference to its record could
        // dangle.
        s.onTap = [this](const Json &row) { [[maybe_unused]] auto g = sayfaAc(row); };
        s.onButton = [this](const Json &row, const QString &id) {
            [[maybe_unused]] auto g = dinamikSayfaClick(row, id);
        };
        auto *satir = new QwSlidableListView(std::move(s));
        satir->setObjectName(QStringLiteral("sayfa%1").arg(i));
        satirlar->addWidget(satir);
    }
}

QwSlidableListView *DinamikSayfalarPage::satir(int i) const
{
    // The index counts the rows drawn after filtering, not the server's list. Before the first
    // drawing, or once the content is gone, the answer is null.
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("sayfa%1").arg(i)) : nullptr;
}

QLabel *DinamikSayfalarPage::durumMetni() const
{
    return m_icerik ? m_icerik->findChild<QLabel *>(QStringLiteral("hata")) : nullptr;
}

QCoro::Task<void> DinamikSayfalarPage::sayfaAc(Json satir)
{
    co_await Ortak::navPush(this, new DinamikSayfaPage(std::move(satir), QString()));
}

QCoro::Task<void> DinamikSayfalarPage::dinamikSayfaClick(std::optional<Json> satir, QString buttonID)
{
    QPointer<DinamikSayfalarPage> ben(this);
    if (buttonID == QLatin1String("btnSil")) {
        if (!satir)
            co_return;
        // The order is question, deletion, fresh read; the record stays in this coroutine's own
        // parameter, so a redraw during the question does not affect which ID is deleted.
        auto soru = m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("silme_sor"), true);
        const bool evet = co_await std::move(soru);
        if (!ben || !evet)
            co_return;
        auto silme = m_back->dinamikSayfaSil(QevAlan::tamSayiMetinDahil(*satir, "ID").value_or(-1));
        co_await std::move(silme);
        if (!ben)
            co_return;
        co_await dinamikSayfaListesiGetir();
    } else if (buttonID == QLatin1String("btnDuzenle")) {
        auto *editor = new DinamikSayfaEkleGuncellePage(std::move(satir));
        auto modal = m_dialogs->showPageInModal(this, editor);
        co_await std::move(modal);
        if (!ben)
            co_return;
        // The list is read again however the editor was closed, as its result is not looked at
        // here.
        co_await dinamikSayfaListesiGetir();
    } else if (buttonID == QLatin1String("btnQuery")) {
        if (!satir)
            co_return;
        // The record is required and moved into the new screen, so `satir` must not be used after
        // this.
        co_await Ortak::navPush(this, new DinamikSayfaQueryListesi(std::move(*satir)));
    }
}
