/*
 * Keeps the last list received in m_tasarimlar and draws all rows anew from it. The constructor
 * draws the still empty list and starts the first load. A row's swipe buttons pass through eylem
 * to duzenle or sil, and both load the list again once the server has accepted the change, so the
 * rows come from the server and are not patched locally. Dialogs and server calls are awaited, and
 * a method that needs the page after such a wait checks a QPointer first.
 */
#include "yazicitasarimlaripage.h"

#include "classes/qevalan.h"
#include "classes/qevdeployment.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "platform/urllauncher.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"
#include "yazicitasarimiekleguncellepage.h"
#include "yazicitasarimlariback.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {
} // namespace

YaziciTasarimlariPage::YaziciTasarimlariPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<YaziciTasarimlariBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("YaziciTasarimlariPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("yazici_tasarimlari"));
    m_yardim = QwUI::ikonDugmesi(QStringLiteral("yardimButonu"), QwEkranIkonu::ikon(QStringLiteral("help"), Qt::white),
                                 QStringLiteral("Tasarım veri alanları"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                               Static::getLangData("tasarim_ekle_guncelle"));
    connect(m_yardim, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = yardim(); });
    connect(m_ekle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = duzenle(std::nullopt); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addWidget(m_yardim);
        h->addWidget(m_ekle);
    }
    dis->addWidget(baslik);
    // m_liste is null until qwKayanListe sets it, so this comes before the stretch and before ciz.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    [[maybe_unused]] auto g = yaziciTasarimlariGetir();
}

YaziciTasarimlariPage::~YaziciTasarimlariPage() = default;

QCoro::Task<void> YaziciTasarimlariPage::yaziciTasarimlariGetir()
{
    QPointer<YaziciTasarimlariPage> self(this);
    // Only the latest load draws: an older answer arriving later changes nothing.
    const int istek = ++m_istek;
    std::optional<std::vector<Json>> liste = co_await m_back->yaziciTasarimlariGetir();
    if (!self)
        co_return;
    // Counted ahead of the signal and for every outcome, failed and outdated loads included, so a
    // listener on yuklendi already reads the new number.
    ++m_yuklemeSayisi;
    // If load 1 answers after load 2 has begun, istek is 1 and m_istek is 2, so its rows are
    // dropped. A failed latest load has no liste and also leaves the rows alone.
    if (istek == m_istek && liste) {
        m_tasarimlar = std::move(*liste);
        ciz();
    }
    Q_EMIT yuklendi();
}

void YaziciTasarimlariPage::ciz()
{
    // The rows are built in a fresh widget and put into the list only when complete; satir then
    // searches for them under m_icerik.
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("satirlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (size_t i = 0; i < m_tasarimlar.size(); ++i) {
        // The separator goes in front of every row but the first, so none trails the last one and
        // an empty list has none.
        if (i > 0)
            v->addWidget(QwUI::ayrac());
        v->addWidget(satirCiz(m_tasarimlar[i], int(i)));
    }
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *YaziciTasarimlariPage::satirCiz(const Json &tasarim, int i)
{
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(16);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("receipt"), QwTema::anaRenk(), 28).pixmap(28, 28));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    auto *ad = new QLabel(QevAlan::duzMetin(tasarim, "NAME"));
    ad->setObjectName(QStringLiteral("ad"));
    ad->setStyleSheet(QStringLiteral("font-weight:600;"));
    auto *kagit = new QLabel(Static::getLangData("kagit_genislik") + QStringLiteral(" :")
                             + QevAlan::duzMetin(tasarim, "PAPER_WITH"));
    kagit->setObjectName(QStringLiteral("kagit"));
    kagit->setStyleSheet(QStringLiteral("color:#757575;"));
    metinler->addWidget(ad);
    metinler->addWidget(kagit);
    h->addLayout(metinler, 1);

    QwSlidableListView::Secenekler s;
    // Each row's view is given its own design as its only entry, which is why the index is 0
    // whatever i is. The position i serves only for the object name, by which satir(3) finds
    // "satir3".
    s.rows = {tasarim};
    s.index = 0;
    s.child = kutu;
    s.startActions = {QwSlidableAction{QStringLiteral("btnDuzenle"), Static::getLangData("duzenle"),
                                       QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::white), QColor(0x19, 0x76, 0xD2)}};
    s.endActions = {QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                     QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(0xD3, 0x2F, 0x2F)}};
    s.onButton = [this](const Json &r, const QString &id) { eylem(r, id); };
    auto *satir = new QwSlidableListView(std::move(s));
    satir->setObjectName(QStringLiteral("satir%1").arg(i));
    return satir;
}

QwSlidableListView *YaziciTasarimlariPage::satir(int i) const
{
    // m_icerik is a QPointer and turns null when the content widget is destroyed. An index without
    // a row finds no child and gives null as well.
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// The design comes as a reference, but duzenle and sil take it by value, so their coroutines own a
// copy across the waits, during which a reload may replace the list. An unknown button id does
// nothing.
void YaziciTasarimlariPage::eylem(const Json &tasarim, const QString &buttonID)
{
    if (buttonID == QLatin1String("btnDuzenle")) {
        [[maybe_unused]] auto g = duzenle(tasarim);
    } else if (buttonID == QLatin1String("btnSil")) {
        [[maybe_unused]] auto g = sil(tasarim);
    }
}

QCoro::Task<void> YaziciTasarimlariPage::duzenle(std::optional<Json> tasarim)
{
    QPointer<YaziciTasarimlariPage> self(this);
    // Without a design the editor starts from its new-design map, so the add button and the edit
    // action share this path.
    auto *sayfa = new YaziciTasarimiEkleGuncellePage(std::move(tasarim));
    const Json sonuc = co_await m_dialogs->showPageInModal(this, sayfa);
    // Compared with exactly true: a modal closed with another value or with none brings neither
    // notice nor reload.
    if (!self || sonuc != Json(true))
        co_return;
    // The notice is not awaited, so the list is already loading while it shows.
    [[maybe_unused]] auto bildirim =
        m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000);
    co_await yaziciTasarimlariGetir();
}

QCoro::Task<void> YaziciTasarimlariPage::sil(Json tasarim)
{
    QPointer<YaziciTasarimlariPage> self(this);
    const bool evet = co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                                    QStringLiteral("Kayıt silinecektir. Devam etmek istiyor musunuz?"), true);
    // Either test ends the deletion before anything is sent: the page is gone, or the question was
    // not answered with yes.
    if (!self || !evet)
        co_return;
    // The id is passed on in the JSON form it came in; yaziciTasarimSil turns it into text.
    const Json id = QevAlan::deger(tasarim, "ID");
    const bool silindi = co_await m_back->yaziciTasarimSil(id);
    if (!self)
        co_return;
    if (!silindi) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // The row is not taken out by hand. It disappears with the new list, so if this reload fails
    // the deleted design stays on screen until a later load succeeds.
    co_await yaziciTasarimlariGetir();
}

QCoro::Task<void> YaziciTasarimlariPage::yardim()
{
    const std::optional<QString> adres = QevDeployment::metin(YaziciTasarimlariBack::VERI_ALANLARI_ADRESI);
    // Without a configured address nothing is opened; the same message goes to the log and to the
    // user.
    if (!adres) {
        const QString mesaj = QevDeployment::eksikMesaji(YaziciTasarimlariBack::VERI_ALANLARI_ADRESI);
        qWarning().noquote() << mesaj;
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
        co_return;
    }
    // The address is opened outside the program. When that fails, the dialog text includes the
    // address, so the user can still read it; the log line leaves it out.
    if (!Platform::get<UrlLauncher>().launch(*adres)) {
        qWarning().noquote() << "Adres açılamadı.";
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                      QString::fromUtf8("Tasarım veri alanlarının sayfası açılamadı: bu bilgisayarda "
                                                        "adresi açacak bir tarayıcı bulunamadı.\n%1")
                                          .arg(*adres),
                                      false);
    }
}
