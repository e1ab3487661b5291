#include "qwui.h"

#include "qwacilirsatir.h"
#include "qwekranikonu.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"

#include <QToolButton>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

bool ustSayfa(const Json &p)
{
    const auto it = p.find("PARENT_PAGE_ID");
    if (it == p.end() || it->is_null())
        return true;
    return it->is_number() && it->get<double>() == 0;
}

std::string kimlik(const Json &v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

Json sayfaNo(const Json &p)
{
    const auto it = p.find("PAGE_ID");
    return it == p.end() ? Json() : *it;
}

std::vector<Json> cocuklar(const Json &sayfa, const std::vector<Json> &tum)
{
    std::vector<Json> t;
    const Json id = sayfaNo(sayfa);
    if (id.is_null())
        return t;
    for (const Json &p : tum) {
        const auto it = p.find("PARENT_PAGE_ID");
        if (it != p.end() && !it->is_null() && kimlik(*it) == kimlik(id))
            t.push_back(p);
    }
    return t;
}

} // namespace

QWidget *QwUI::treeView(const std::vector<Json> &pages, const QIcon &icon, SonKurucu trailing, int indexPage,
                        const std::vector<Json> *original, bool parentPage)
{
    std::vector<std::string> gorulen;
    return agac(pages, icon, trailing, indexPage, original ? *original : pages, parentPage, gorulen);
}

QWidget *QwUI::agac(const std::vector<Json> &pages, const QIcon &icon, const SonKurucu &trailing, int indexPage,
                    const std::vector<Json> &original, bool parentPage, std::vector<std::string> &gorulen)
{
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("sayfaAgaci"));
    auto *l = new QVBoxLayout(kutu);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const Json &p : pages) {
        if (!p.is_object() || (!parentPage && !ustSayfa(p)))
            continue;
        const std::string id = kimlik(sayfaNo(p));
        if (std::find(gorulen.begin(), gorulen.end(), id) != gorulen.end())
            continue; // parents that loop: each page once
        gorulen.push_back(id);
        const std::vector<Json> alt = cocuklar(p, original);
        auto *baslik = new QWidget;
        baslik->setObjectName(QStringLiteral("sayfaBasligi"));
        auto *bl = new QHBoxLayout(baslik);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(8);
        auto *ikon = new QLabel;
        ikon->setObjectName(alt.empty() ? QStringLiteral("sayfaIkonu") : QStringLiteral("agacIkonu"));
        ikon->setPixmap(alt.empty() ? QwEkranIkonu::ikon(QStringLiteral("pages"), pembe()).pixmap(24, 24)
                                    : icon.pixmap(24, 24));
        bl->addWidget(ikon);
        const auto ad = p.find("PAGE_NAME");
        auto *metin = new QLabel(ad != p.end() && ad->is_string() ? toQString(ad->get<std::string>()) : QString());
        metin->setObjectName(QStringLiteral("sayfaAdi"));
        metin->setWordWrap(true);
        bl->addWidget(metin, 1);
        QwAcilirSatir::Secenekler a;
        a.title = baslik;
        a.trailing = trailing ? trailing(sayfaNo(p), QStringLiteral("PAGE_ID")) : nullptr;
        a.padding = QMargins(girinti * indexPage + 8, 8, 8 + (indexPage > 0 ? 8 : 0), 8);
        // The children are drawn now (the tree is small): a loop is cut where it starts.
        QWidget *icerik = alt.empty() ? nullptr
                                      : agac(alt, icon, trailing, indexPage + 1, original, true, gorulen);
        if (icerik)
            icerik->hide();
        a.content = [icerik]() -> QWidget * { return icerik; };
        auto *satir = new QwAcilirSatir(std::move(a));
        satir->setObjectName(QStringLiteral("sayfaSatiri"));
        satir->setProperty("girinti", girinti * indexPage);
        satir->setProperty("PAGE_ID", QString::fromStdString(id));
        if (icerik) {
            // Made already: the line only shows it.
            satir->setAcik(true);
            satir->setAcik(false);
        }
        l->addWidget(satir);
    }
    return kutu;
}

QWidget *QwUI::bekleyen(const QwBeklenenSonuc &durum)
{
    if (!durum.bekliyor && !durum.hata && durum.sonuc)
        return durum.sonuc;
    auto *kutu = new QWidget;
    auto *l = new QVBoxLayout(kutu);
    auto *metin = new QLabel(durum.bekliyor ? QStringLiteral("Lütfen Bekleyin..") : durum.hata.value_or(QString()));
    metin->setObjectName(durum.bekliyor ? QStringLiteral("bekleyin") : QStringLiteral("hata"));
    metin->setAlignment(Qt::AlignCenter);
    metin->setWordWrap(true);
    if (durum.bekliyor)
        l->setContentsMargins(32, 32, 32, 32);
    l->addWidget(metin, 0, Qt::AlignCenter);
    return kutu;
}

QLabel *QwUI::etiket(const QString &nesneAdi, const QString &metin, const QString &stil)
{
    auto *l = new QLabel(metin);
    l->setObjectName(nesneAdi);
    l->setWordWrap(true);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    return l;
}

QLabel *QwUI::baslikCubugu(const QString &metin)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QLabel(metin);
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setContentsMargins(16, 14, 16, 14);
    bar->setStyleSheet(QStringLiteral("background:%1;color:white;font-size:18px;font-weight:600;").arg(ana.name()));
    return bar;
}

QWidget *QwUI::sayfaBasligi(QWidget *sayfa, const QString &metin, QLabel **baslik, std::function<void()> geri)
{
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("baslikCubugu"));
    bar->setAutoFillBackground(true);
    // A white icon stays seen under the pointer: the hover darkens instead of lightening.
    bar->setStyleSheet(QStringLiteral("#baslikCubugu{background:%1;}"
                                      "#baslikCubugu QToolButton{border:none;border-radius:4px;padding:2px;}"
                                      "#baslikCubugu QToolButton:hover{background:rgba(0,0,0,0.18);}")
                           .arg(ana.name()));
    auto *duzen = new QHBoxLayout(bar);
    duzen->setContentsMargins(4, 8, 8, 8);
    auto *buton = new QToolButton;
    buton->setObjectName(QStringLiteral("geriButonu"));
    buton->setAutoRaise(true);
    buton->setIcon(QwEkranIkonu::ikon(QStringLiteral("arrow_back"), Qt::white, 24));
    buton->setToolTip(Static::getLangData("geri"));
    buton->setAccessibleName(buton->toolTip());
    buton->setIconSize(QSize(24, 24));
    buton->setCursor(Qt::PointingHandCursor);
    QObject::connect(buton, &QToolButton::clicked, sayfa, [sayfa, geri = std::move(geri)] {
        if (geri) {
            geri();
            return;
        }
        if (QevNavigatorState *nav = QevNavigatorState::of(sayfa))
            nav->pop();
    });
    duzen->addWidget(buton);
    auto *etiket = new QLabel(metin);
    etiket->setObjectName(QStringLiteral("baslik"));
    etiket->setStyleSheet(QStringLiteral("color:white;font-size:18px;font-weight:600;"));
    duzen->addWidget(etiket, 1);
    if (baslik)
        *baslik = etiket;
    return bar;
}

QFrame *QwUI::ayrac()
{
    auto *f = new QFrame;
    f->setObjectName(QStringLiteral("ayrac"));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setStyleSheet(QStringLiteral("color:#e0e0e0;"));
    return f;
}

QToolButton *QwUI::ikonDugmesi(const QString &nesneAdi, const QIcon &ikon, const QString &ipucu)
{
    auto *b = new QToolButton;
    b->setObjectName(nesneAdi);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    // Under the pointer the button darkens a little, so a white icon on a coloured bar
    // stays seen.
    b->setStyleSheet(QStringLiteral("QToolButton{border:none;border-radius:4px;padding:2px;}"
                                    "QToolButton:hover{background:rgba(0,0,0,0.14);}"));
    if (QwEkranIkonu::yedekMi(ikon)) {
        // An icon that is not there: the button says what it does in words.
        b->setText(!ipucu.isEmpty() ? ipucu : nesneAdi);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        b->setIcon(ikon);
    }
    if (!ipucu.isEmpty()) {
        b->setToolTip(ipucu);
        b->setAccessibleName(ipucu);
    }
    return b;
}

QVBoxLayout *QwUI::beyazSayfa(QWidget *sayfa)
{
    sayfa->setAutoFillBackground(true);
    QPalette pal = sayfa->palette();
    pal.setColor(QPalette::Window, Qt::white);
    sayfa->setPalette(pal);
    auto *dis = new QVBoxLayout(sayfa);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    return dis;
}
