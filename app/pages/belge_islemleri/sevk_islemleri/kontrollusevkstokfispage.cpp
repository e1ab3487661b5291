/*
 * Loads one day's slips and draws them as tappable rows. The first load, a search, a picked day
 * and the return from a slip all end in fisleriGetir, which reads m_tarih and the search text,
 * filters the reply with suz, stores it in m_fisler and redraws. The operations are coroutines on
 * a page that can be deleted while they wait, so each holds a QPointer and tests it before
 * touching members again. m_istek numbers the loads so that only the newest may draw.
 */
#include "kontrollusevkstokfispage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "kontrolluonaystokfispage.h"
#include "sevkislemleriback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The delegated constructor runs first, so the title label exists when setBaslik writes to it. The
// key is read from m_sayfaAnahtari because the parameter has been moved from by then.
KontrolluSevkStokFisPage::KontrolluSevkStokFisPage(int mod, QString sayfaAnahtari, QWidget *parent)
    : KontrolluSevkStokFisPage(mod, std::move(sayfaAnahtari), false, parent)
{
    // The slip list's title is its page entry's name.
    m_sayfa = Yetki::menuGetirPageComponent(toStd(m_sayfaAnahtari));
    setBaslik(QevAlan::duzMetin(m_sayfa, "PAGE_NAME"));
    QevGorev::baslat(fisleriGetir());
}

// The value of the unnamed bool is not used; it only tells this overload from the public one.
KontrolluSevkStokFisPage::KontrolluSevkStokFisPage(int mod, QString sayfaAnahtari, bool, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_sayfaAnahtari(std::move(sayfaAnahtari)), m_tarih(QDateTime::currentDateTime()),
      m_back(std::make_shared<SevkIslemleriBack>()), m_dialogs(QevDialogService::olustur()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("KontrolluSevkStokFisPage"));
    m_sayfaKolonu = QwUI::beyazSayfa(this);
    m_baslikCubugu = QwUI::sayfaBasligi(this, QString(), &m_baslik);
    m_sayfaKolonu->addWidget(m_baslikCubugu);

    m_tarihButonu = new QPushButton;
    m_tarihButonu->setObjectName(QStringLiteral("tarihButonu"));
    m_tarihButonu->setFlat(true);
    m_tarihButonu->setCursor(Qt::PointingHandCursor);
    m_tarihButonu->setStyleSheet(
        QStringLiteral("QPushButton{font-weight:bold;color:%1;border:none;padding:4px 8px;}").arg(QwTema::anaRenk().name()));
    connect(m_tarihButonu, &QPushButton::clicked, this, [this] { QevGorev::baslat(tarihSec()); });
    tarihButonunuYaz();

    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(fisleriGetir()); };
    s.trailing = m_tarihButonu;
    s.card = true;
    s.bottomMargin = 4;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    m_sayfaKolonu->addWidget(m_arama);
    m_sayfaKolonu->addWidget(qwKayanListe(m_kolon, 0), 1);
    // qwKayanListe is what sets m_kolon, so the stretch can be added only after it.
    m_kolon->addStretch(1);
}

KontrolluSevkStokFisPage::~KontrolluSevkStokFisPage() = default;

KontrolluSevkStokFisPage *KontrolluSevkStokFisPage::argumanlardan(const Json &a)
{
    return new KontrolluSevkStokFisPage(int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(1)),
                                        QevAlan::duzMetin(a, "sayfaAnahtari"));
}

QString KontrolluSevkStokFisPage::baslik() const { return m_baslik ? m_baslik->text() : QString(); }

void KontrolluSevkStokFisPage::setBaslik(const QString &metin)
{
    if (m_baslik)
        m_baslik->setText(metin);
}

void KontrolluSevkStokFisPage::tarihButonunuYaz() { m_tarihButonu->setText(Ortak::formatDatetime(m_tarih)); }

QCoro::Task<void> KontrolluSevkStokFisPage::fisleriGetir()
{
    QPointer<KontrolluSevkStokFisPage> self(this);
    // Each load takes the next number. If load 4 still waits when Enter starts load 5, reply 4
    // finds m_istek at 5 and ends without drawing or emitting yuklendi.
    const quint64 no = ++m_istek;
    // This copy keeps the back end alive in the coroutine frame even if the page is destroyed
    // during the wait.
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    const int belgeTuru = m_mod == 2 ? 1 : 0;
    auto istek = back->getLogoFisleri(m_tarih, m_aranan->text(), belgeTuru);
    const std::optional<Json> gelen = co_await std::move(istek);
    // A page that went away, or a load that a newer one replaced, shows nothing.
    if (!self || no != m_istek)
        co_return;
    if (gelen) {
        m_fisler = suz(*gelen);
        ciz();
    }
    Q_EMIT yuklendi();
}

QCoro::Task<void> KontrolluSevkStokFisPage::tarihSec()
{
    QPointer<KontrolluSevkStokFisPage> self(this);
    auto secim = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    if (!self || !gun)
        co_return;
    // The date must change before fisleriGetir, which reads m_tarih as it starts. A picker that
    // gave no date has returned above, leaving date and rows alone.
    m_tarih = *gun;
    tarihButonunuYaz();
    auto yukle = fisleriGetir();
    co_await std::move(yukle);
}

QWidget *KontrolluSevkStokFisPage::fisSayfasi(const Json &fis) { return new KontrolluOnayStokFisPage(m_mod, fis); }

// fis is taken by value so the coroutine keeps its own slip while the opened page is up. The error
// branch, taken when fisSayfasi gives null, goes on to fisKapandi and the reload as well.
QCoro::Task<void> KontrolluSevkStokFisPage::fisAc(Json fis)
{
    QPointer<KontrolluSevkStokFisPage> self(this);
    QWidget *sayfa = fisSayfasi(fis);
    if (sayfa) {
        auto ac = Ortak::navPush(this, sayfa);
        co_await std::move(ac);
    } else {
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
    }
    if (!self)
        co_return;
    Q_EMIT fisKapandi();
    auto yukle = fisleriGetir();
    co_await std::move(yukle);
}

void KontrolluSevkStokFisPage::ciz()
{
    QWidget *w = qwAyracliSatirlar(
        qsizetype(m_fisler.size()), [this](qsizetype i) { return satir(m_fisler[size_t(i)]); },
        QStringLiteral("fisListesi"));
    qwListeIcerigiKoy(m_kolon, m_icerik, w);
}

// Only direct children of the content widget are searched, so the rows must stay directly under
// it. m_icerik is a QPointer: before the first drawing, or once the content is deleted, the list
// is empty.
QList<QWidget *> KontrolluSevkStokFisPage::satirlar() const
{
    return m_icerik ? m_icerik->findChildren<QWidget *>(QStringLiteral("fisSatiri"), Qt::FindDirectChildrenOnly)
                    : QList<QWidget *>();
}

QWidget *KontrolluSevkStokFisPage::satir(const Json &fis)
{
    // The lambda copies the slip, so a tap does not depend on m_fisler, which a later load
    // replaces.
    auto *w = new QwDokunmaAlani([this, fis] { QevGorev::baslat(fisAc(fis)); });
    w->setObjectName(QStringLiteral("fisSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("receipt"), QwTema::anaRenk(), 24).pixmap(24, 24));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(fis, "CARIUNVAN"),
                                     QStringLiteral("font-weight:600;")));
    metinler->addWidget(
        QwUI::etiket(QStringLiteral("altBaslik"), QevAlan::duzMetin(fis, "FICHENO"), QStringLiteral("color:#616161;")));
    h->addLayout(metinler, 1);
    return w;
}
