/*
 * Shows one salesman's customer links as rows and keeps them in step with the server. Every change
 * takes the same path: links are posted as added or deleted, then tanimliMusterilerMetod() fetches
 * the whole list, replaces m_baglantilar and has ciz() build the rows from it, so nothing is
 * patched locally. The requests are coroutines that the constructor and the buttons start without
 * awaiting; each holds a QPointer to the page and stops when the page has gone during a wait.
 */
#include "plasiyerbazlimusterilerpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "personelback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

PlasiyerBazliMusterilerPage::PlasiyerBazliMusterilerPage(Json personel, QWidget *parent)
    : QWidget(parent), m_personel(std::move(personel)), m_http(std::make_unique<QevHttp>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("PlasiyerBazliMusterilerPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_personel, "CLIENT_NAME")));
    // m_liste is null until this call sets it; the stretch below and ciz() both need it.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    m_ekle = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("person_add"), Qt::white), QString(), this);
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setToolTip(QStringLiteral("Müşteri ekle"));
    m_ekle->setIconSize(QSize(26, 26));
    m_ekle->setFixedSize(56, 56);
    m_ekle->setCursor(Qt::PointingHandCursor);
    m_ekle->setStyleSheet(QStringLiteral("QPushButton{border-radius:28px;background:%1;}").arg(QwTema::anaRenk().name()));
    connect(m_ekle, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto g = tanimliMusteriSecModal(); });
    // Draws the still empty list at once, so the page has its content before the first reply
    // arrives.
    ciz();
    [[maybe_unused]] auto g = tanimliMusterilerMetod();
}

PlasiyerBazliMusterilerPage::~PlasiyerBazliMusterilerPage() = default;

PlasiyerBazliMusterilerPage *PlasiyerBazliMusterilerPage::argumanlardan(const Json &a)
{
    return new PlasiyerBazliMusterilerPage(QevAlan::deger(a, "personel"));
}

void PlasiyerBazliMusterilerPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The button is in no layout, so it is placed by hand 20 pixels from the right and bottom
    // edges: on a page of 800 by 600 the 56 pixel button goes to 724, 524. Raising it keeps it
    // above the list.
    m_ekle->move(width() - m_ekle->width() - 20, height() - m_ekle->height() - 20);
    m_ekle->raise();
}

QString PlasiyerBazliMusterilerPage::salesmanRef() const
{
    const auto ref = QevAlan::tamSayiMetinDahil(m_personel, "CLIENT_SLSMAN_REF");
    // A reference readable as a whole number is sent as its plain digits; otherwise the field's
    // text is sent as it stands.
    return ref ? QString::number(*ref) : QevAlan::duzMetin(m_personel, "CLIENT_SLSMAN_REF");
}

QCoro::Task<void> PlasiyerBazliMusterilerPage::tanimliMusterilerMetod()
{
    QPointer<PlasiyerBazliMusterilerPage> self(this);
    Json alanlar = Json::object();
    alanlar["salesmanRef"] = toStd(salesmanRef());
    const IslemSonucu cevap =
        co_await m_http->httpPost(QStringLiteral("/Kullanici/PlasiyerCariHesapBaglantilari"), std::move(alanlar));
    if (!self)
        co_return;
    // Counts failed loads too, and goes up before the signal, so a listener of yuklendi() already
    // sees the new number.
    ++m_yuklemeSayisi;
    PersonelBack::Liste liste = PersonelBack::listeVerisi(cevap);
    // A reply without a list leaves the old links and rows on screen.
    if (liste) {
        m_baglantilar = std::move(*liste);
        ciz();
    }
    // Emitted before the error dialog is awaited, so listeners need not wait for it.
    Q_EMIT yuklendi();
    if (!liste)
        co_await m_dialogs->islemdeHataOlustu();
}

QCoro::Task<void> PlasiyerBazliMusterilerPage::tanimliMusteriSecModal()
{
    QPointer<PlasiyerBazliMusterilerPage> self(this);
    const Json arguman{{"mod", 4}};
    const QString sinif = QStringLiteral("MusteriListePage");
    const Json secilenler = co_await QwSayfaModali::ac(*m_dialogs, this, sinif, arguman);
    if (!self || !secilenler.is_array() || secilenler.empty())
        co_return;
    // One link after the other; a failed one does not stop the others.
    for (const Json &cari : secilenler) {
        Json alanlar = Json::object();
        alanlar["salesmanRef"] = toStd(salesmanRef());
        const auto ref = QevAlan::tamSayiMetinDahil(cari, "LOGICALREF");
        alanlar["cariID"] = toStd(ref ? QString::number(*ref) : QevAlan::duzMetin(cari, "LOGICALREF"));
        co_await m_http->httpPost(QStringLiteral("/Kullanici/PlasiyerCariHesapBaglantisiEkle"), std::move(alanlar));
        // The page may be closed during any of the posts, so it is checked after each one, before
        // salesmanRef() and m_http are used again.
        if (!self)
            co_return;
    }
    // One reload after the loop shows what the server took; the replies of the single posts are
    // not looked at.
    co_await tanimliMusterilerMetod();
}

QCoro::Task<void> PlasiyerBazliMusterilerPage::tanimliMusteriSil(Json baglanti)
{
    QPointer<PlasiyerBazliMusterilerPage> self(this);
    Json alanlar = Json::object();
    const auto ref = QevAlan::tamSayiMetinDahil(baglanti, "LOGICALREF");
    alanlar["id"] = toStd(ref ? QString::number(*ref) : QevAlan::duzMetin(baglanti, "LOGICALREF"));
    co_await m_http->httpPost(QStringLiteral("/Kullanici/PlasiyerCariHesapBaglantisiSil"), std::move(alanlar));
    if (!self)
        co_return;
    co_await tanimliMusterilerMetod();
}

void PlasiyerBazliMusterilerPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_baglantilar.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &b = m_baglantilar[size_t(i)];
            auto *kutu = new QWidget;
            // satir() finds the row again by this name.
            kutu->setObjectName(QStringLiteral("satir%1").arg(i));
            auto *h = new QHBoxLayout(kutu);
            h->setContentsMargins(16, 8, 8, 8);
            h->setSpacing(16);
            auto *ikon = new QLabel;
            ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 24).pixmap(24, 24));
            h->addWidget(ikon);
            h->addWidget(QwUI::etiket(QStringLiteral("unvan"), QevAlan::duzMetin(b, "CARI_UNVAN")), 1);
            auto *sil = QwUI::ikonDugmesi(QStringLiteral("silButonu"),
                                          QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), QColor(0xEF, 0x53, 0x50)),
                                          Static::getLangData("sil"));
            // The handler gets its own copy of the row: b refers into m_baglantilar, which a
            // reload replaces.
            const Json satir = b;
            connect(sil, &QToolButton::clicked, this, [this, satir] { [[maybe_unused]] auto g = tanimliMusteriSil(satir); });
            h->addWidget(sil);
            return kutu;
        },
        QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *PlasiyerBazliMusterilerPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}
