/*
 * Shows one day's route customers and reloads them whenever the day changes or a row asks for it.
 * A load takes a number, waits for the backend, and is applied only if no newer load has begun;
 * its rows then pass through the first ordering, which also draws them. The day and the rows are
 * the shared state: the day label changes at once, while the old rows stay on screen until the new
 * ones arrive. Drawing builds a whole new list widget from the rows and retires the one before it.
 */
#include "logorotapage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "pages/musteri/musterilistepage.h"
#include "rotaback.h"
#include "rotacarilistesi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

LogoRotaPage::LogoRotaPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_shared<RotaBack>(this)), m_gun(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("LogoRotaPage"));
    setMinimumSize(360, 480);
    // -1 stands for no stored choice: setSiralama then neither sorts nor writes anything back.
    m_siralama = m_localStorage.getSiralama(QStringLiteral("musteri")).value_or(-1);

    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Logo Rotası")));

    // The day bar: the day before, the weekday over the date, the day after.
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *gunCubugu = new QWidget;
    gunCubugu->setObjectName(QStringLiteral("gunCubugu"));
    auto *g = new QHBoxLayout(gunCubugu);
    g->setContentsMargins(8, 4, 8, 4);
    const QIcon geriOku = QwEkranIkonu::ikon(QStringLiteral("arrow_back"), ana, 24);
    // The forward arrow is the back arrow's picture mirrored left to right, so both keep the same
    // colour and size.
    const QIcon ileriOku(QPixmap::fromImage(geriOku.pixmap(24, 24).toImage().mirrored(true, false)));
    auto *geri = QwUI::ikonDugmesi(QStringLiteral("oncekiGun"), geriOku, QString::fromUtf8("Önceki gün"));
    auto *ileri = QwUI::ikonDugmesi(QStringLiteral("sonrakiGun"), ileriOku, QString::fromUtf8("Sonraki gün"));
    connect(geri, &QToolButton::clicked, this, [this] { tarihArttirAzalt(-1); });
    connect(ileri, &QToolButton::clicked, this, [this] { tarihArttirAzalt(1); });
    auto *orta = new QVBoxLayout;
    m_gunAdi = new QLabel;
    m_gunAdi->setObjectName(QStringLiteral("gunAdi"));
    m_gunAdi->setAlignment(Qt::AlignCenter);
    m_gunAdi->setStyleSheet(QStringLiteral("font-weight:bold;"));
    m_tarih = new QLabel;
    m_tarih->setObjectName(QStringLiteral("tarih"));
    m_tarih->setAlignment(Qt::AlignCenter);
    orta->addWidget(m_gunAdi);
    orta->addWidget(m_tarih);
    g->addWidget(geri);
    g->addLayout(orta, 1);
    g->addWidget(ileri);
    dis->addWidget(gunCubugu);
    dis->addWidget(QwUI::ayrac());

    // The header line with the sort button.
    auto *baslik = new QWidget;
    auto *b = new QHBoxLayout(baslik);
    b->setContentsMargins(16, 4, 8, 4);
    auto *metin = new QLabel(QStringLiteral("Rota Carileri"));
    metin->setObjectName(QStringLiteral("rotaCarileriBasligi"));
    metin->setStyleSheet(QStringLiteral("font-weight:bold;"));
    b->addWidget(metin, 1);
    auto *sirala = QwUI::ikonDugmesi(QStringLiteral("siralaButonu"), QwEkranIkonu::ikon(QStringLiteral("sort"), ana, 24),
                                     Static::getLangData("siralama"));
    connect(sirala, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = siralamaSor(); });
    b->addWidget(sirala);
    dis->addWidget(baslik);
    dis->addWidget(QwUI::ayrac());

    m_liste = new QVBoxLayout;
    m_liste->setContentsMargins(0, 0, 0, 0);
    dis->addLayout(m_liste, 1);

    // Both draws need the labels and m_liste made above. The rows are still empty here, so liste()
    // already has a widget before the first answer comes.
    gunuCiz();
    satirlariCiz();
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    [[maybe_unused]] auto t = rotaGetir();
}

LogoRotaPage::~LogoRotaPage() = default;

RotaCariListesi *LogoRotaPage::liste() const { return m_icerik.data(); }

QCoro::Task<void> LogoRotaPage::rotaGetir()
{
    QPointer<LogoRotaPage> ben(this);
    // Two quick taps on an arrow start loads 2 and 3; when the answer to 2 arrives, m_istek is 3
    // and the answer is dropped, whichever comes first. The copied shared pointer keeps the
    // backend alive over the wait even if the page goes.
    const int istek = ++m_istek;
    auto back = m_back;
    const QDateTime gun = m_gun;
    Rows rows = co_await back->logoRotaListesi(gun);
    if (!ben || istek != ben->m_istek)
        co_return;
    ben->m_rows = std::move(rows);
    ben->ilkSiralama();
    // Counted after the ordering, so a higher count means the new rows are already drawn.
    ++ben->m_yuklenen;
}

// Either branch draws exactly once: setSiralama draws for itself, the other draws here.
void LogoRotaPage::ilkSiralama()
{
    const QString sutun = RotaBack::siralamaSutunu();
    if (sutun == QLatin1String("CODE")) {
        setSiralama();
        return;
    }
    RotaBack::sutunaGoreSirala(m_rows, sutun);
    satirlariCiz();
}

// Without a value it applies the current choice again, as after a load under "CODE". Under another
// setting, a choice from the dialog orders only the rows now loaded; the next load goes back to
// the setting's column.
void LogoRotaPage::setSiralama(std::optional<int> value)
{
    if (value)
        m_siralama = *value;
    if (m_siralama > 0) {
        m_localStorage.setSiralama(QStringLiteral("musteri"), m_siralama);
        MusteriListePage::sirala(m_rows, m_siralama);
    }
    satirlariCiz();
}

void LogoRotaPage::tarihArttirAzalt(int gun)
{
    m_gun = m_gun.addSecs(qint64(gun) * 86400);
    gunuCiz();
    [[maybe_unused]] auto t = rotaGetir();
}

QCoro::Task<void> LogoRotaPage::siralamaSor()
{
    QPointer<LogoRotaPage> ben(this);
    auto dialogs = QevDialogService::olustur();
    const QString baslik = Static::getLangData("siralama");
    Json secenekler = QevAlan::deger(Static::staticListe(), "MUSTERI_SIRALAMA_TURLERI");
    const std::optional<int> secili = m_siralama;
    const QString alan = QStringLiteral("ADI");
    const QString anahtar = QStringLiteral("ID");
    const int secim = co_await dialogs->showRadioAlert(this, baslik, std::move(secenekler), secili, alan, anahtar);
    // The page may be destroyed while the dialog is open, and an answer of 0 or below leaves the
    // order and the stored choice alone.
    if (!ben || secim <= 0)
        co_return;
    ben->setSiralama(secim);
}

void LogoRotaPage::gunuCiz()
{
    m_gunAdi->setText(Ortak::dayGetStringName(m_gun));
    m_tarih->setText(m_gun.toString(QStringLiteral("dd/MM/yyyy")));
}

void LogoRotaPage::satirlariCiz()
{
    QPointer<LogoRotaPage> ben(this);
    RotaCariListesi *yeni = m_back->getCariContent(m_rows, [ben] {
        if (ben)
            [[maybe_unused]] auto t = ben->rotaGetir();
    });
    // The redraw can be started from the old list's own callback, so the old list is not deleted
    // on the spot. It is hidden at once because deleteLater waits for the event loop, and until
    // then both lists would share the layout.
    if (m_icerik) {
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    m_icerik = yeni;
    m_liste->addWidget(yeni);
}
