#include "lumar.h"

#include "classes/aramadizinleri.h"
#include "classes/baslangic.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwnavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The toolkit's own texts (standard buttons, dialogs) in Turkish, loaded once.
void kitCevirisiniYukle()
{
    static bool yuklendi = false;
    if (yuklendi || !QCoreApplication::instance())
        return;
    yuklendi = true;
    auto *ceviri = new QTranslator(QCoreApplication::instance());
    if (ceviri->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(ceviri);
    else
        delete ceviri;
}

const char *const suruklemeOzelligi = "lumarSurukleme";

// The generic failure alert over the root navigator; the dialog service lives as long as
// the alert, whatever becomes of the component that asked for it.
QCoro::Task<void> genelHata()
{
    const auto dialogs = QevDialogService::olustur();
    co_await dialogs->islemdeHataOlustu();
}

} // namespace

QString Lumar::anaSayfaSinifi()
{
    return Baslangic::ilkKurulum() ? QStringLiteral("IlkKurlumPage") : QStringLiteral("GirisPage");
}

Lumar::Lumar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Lumar"));
    setWindowTitle(baslik());
    // The widgets speak Turkish whatever the user's culture: the culture chooses only
    // the texts of the translation map.
    setLocale(QLocale(QLocale::Turkish));
    kitCevirisiniYukle();

    // The main colour and its shades.
    const QevMaterialColor renk = Static::renkGetir();
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor::fromRgba(renk.value));
    p.setColor(QPalette::Link, QColor::fromRgba(renk.shade(700)));
    setPalette(p);

    auto *kutu = new QVBoxLayout(this);
    kutu->setContentsMargins(0, 0, 0, 0);
    m_navigator = new QwNavigator(this);
    m_navigator->setObjectName(QStringLiteral("lumarNavigator"));
    kutu->addWidget(m_navigator);

    const QString sinif = anaSayfaSinifi();
    m_anaSayfa = QwSayfaTablosu::sayfa(sinif);
    if (!m_anaSayfa) {
        // The home screen's page is not part of this build yet: a plain page with the
        // program's name stands in its place.
        qWarning().noquote() << "Ana ekran henüz yok:" << sinif;
        auto *bos = new QLabel(baslik());
        bos->setObjectName(QStringLiteral("anaSayfaYok"));
        bos->setAlignment(Qt::AlignCenter);
        bos->setProperty("anaSayfaSinifi", sinif);
        m_anaSayfa = bos;
    }
    // The search copy and indexes an older file needs made anew, made after the first
    // screen: their progress in a line under the pages.
    auto *dizinDurumu = new QLabel(this);
    dizinDurumu->setObjectName(QStringLiteral("aramaDizinleriDurumu"));
    dizinDurumu->setStyleSheet(QStringLiteral("background:#eeeeee;color:#616161;padding:2px 8px;font-size:12px;"));
    dizinDurumu->hide();
    kutu->addWidget(dizinDurumu);
    connect(&AramaDizinleri::ortak(), &AramaDizinleri::ilerleme, dizinDurumu, [dizinDurumu](int biten, int toplam) {
        dizinDurumu->setText(QStringLiteral("%1 (%2/%3)").arg(Static::getLangData("arama_dizinleri_hazirlaniyor")).arg(biten).arg(toplam));
        dizinDurumu->setVisible(biten < toplam);
    });
    m_navigator->setRootPage(m_anaSayfa);
    m_navigator->setSayfaGecisi(true);
    navigatorKey().attach(m_navigator);
    QevRotalar::setKok(this);
    if (QCoreApplication::instance())
        qApp->installEventFilter(this);
}

Lumar::~Lumar()
{
    if (QCoreApplication::instance())
        qApp->removeEventFilter(this);
    QevRotalar::kokuBirak(this);
    navigatorKey().detach(m_navigator);
}

void Lumar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the first screen is up, on a worker (nothing to do for a file in step).
    if (AramaDizinleri::bekleyenVar())
        QTimer::singleShot(0, [] { QevGorev::baslat(AramaDizinleri::baslat()); });
    if (QWidget *w = window(); w && w != this)
        w->setWindowTitle(baslik());
}

std::vector<QString> Lumar::rotaTablosu() const { return QwSayfaTablosu::rotaTablosu(); }

QCoro::Task<Json> Lumar::pushNamed(QString ad)
{
    QWidget *sayfa = QwSayfaTablosu::rotaSayfasi(ad);
    if (!sayfa) {
        qWarning().noquote() << "Rota tabloda yok:" << ad;
        co_await genelHata();
        co_return Json();
    }
    // Nothing of this component is touched after the wait: it may be gone by then.
    QPointer<QwNavigator> nav(m_navigator);
    co_return co_await nav->push(sayfa);
}

QCoro::Task<Json> Lumar::pushSayfa(QString sinif)
{
    QWidget *sayfa = QwSayfaTablosu::sayfa(sinif);
    if (!sayfa) {
        qWarning().noquote() << "Sayfa yapılmamış:" << sinif;
        co_await genelHata();
        co_return Json();
    }
    QPointer<QwNavigator> nav(m_navigator);
    co_return co_await nav->push(sayfa);
}

bool Lumar::pushNamedAndRemoveAll(QString ad)
{
    QWidget *sayfa = QwSayfaTablosu::rotaSayfasi(ad);
    if (!sayfa) {
        qWarning().noquote() << "Rota tabloda yok:" << ad;
        genelHata();
        return false;
    }
    pushAndRemoveAll(sayfa);
    return true;
}

void Lumar::pushAndRemoveAll(QWidget *page)
{
    if (!page)
        return;
    m_anaSayfa = page;
    m_navigator->tumunuDegistir(page);
}

void Lumar::suruklemeyiAc(QWidget *w)
{
    if (w->property(suruklemeOzelligi).toBool())
        return;
    w->setProperty(suruklemeOzelligi, true);
    QScroller::grabGesture(w, QScroller::LeftMouseButtonGesture);
}

bool Lumar::eventFilter(QObject *watched, QEvent *event)
{
    // Lists and scroll areas of the screens scroll by dragging with the mouse, as with
    // touch; text fields keep their mouse selection.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if ((qobject_cast<QAbstractItemView *>(w) || qobject_cast<QScrollArea *>(w)) && isAncestorOf(w))
            suruklemeyiAc(static_cast<QAbstractScrollArea *>(w)->viewport());
    }
    return QWidget::eventFilter(watched, event);
}
