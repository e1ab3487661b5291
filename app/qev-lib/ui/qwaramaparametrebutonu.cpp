/*
 * Gives a tool button whose popup menu ticks search options on and off directly in a JSON map of
 * the caller. The rows come from the built-in list of urunSatirlari() or from the caller, and
 * menuAc() builds the menu from them at each press, so the boxes start from the map's present
 * state. A toggle writes the map first and calls the change callback after it. At load time
 * kaydet() hands two business classes a function that makes such a button.
 */
#include "qwaramaparametrebutonu.h"

#include "business/blltupkimlikkarti.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "qwikon.h"
#include "qwsearchbar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr const char *kTemizle = "URUN_SECILINCE_ARAMA_TEMIZLENSIN";

// Whether the row's box is ticked: the option's value, or the row's own choice while the
// map does not have it.
bool isaretli(const Json &map, const QwAramaParametreButonu::Satir &satir)
{
    // Anything but an object counts as unticked, even for a row with eksikseIsaretli; that default
    // applies only when an object lacks the key. A value from which bayrak() gets no flag is
    // unticked too.
    if (!map.is_object())
        return false;
    const Json *v = QevAlan::bul(map, satir.anahtar);
    return v ? QevAlan::bayrak(*v).value_or(false) : satir.eksikseIsaretli;
}

QFrame *ayrac(QWidget *parent)
{
    auto *cizgi = new QFrame(parent);
    cizgi->setObjectName(QStringLiteral("ayrac"));
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFixedHeight(1);
    cizgi->setStyleSheet(QStringLiteral("background:#e0e0e0;border:none;"));
    return cizgi;
}
} // namespace

QwAramaParametreButonu::QwAramaParametreButonu(Json &aramaParametreleri, std::function<void()> onChanged,
                                               QWidget *parent)
    : QwAramaParametreButonu(aramaParametreleri, urunSatirlari(),
                             QwIkon::renkliIkon(QIcon(QStringLiteral(":/assets/icons/settings.png")), 24,
                                                QColor::fromRgba(Static::renkGetir().value)),
                             std::move(onChanged), parent)
{
}

// Only the address of the map is kept, so the map must outlive the button and stay in its place;
// the menu reads and writes it long after this constructor.
QwAramaParametreButonu::QwAramaParametreButonu(Json &aramaParametreleri, std::vector<Satir> satirlar,
                                               const QIcon &ikon, std::function<void()> onChanged, QWidget *parent)
    : QToolButton(parent), m_satirlar(std::move(satirlar)), m_parametreler(&aramaParametreleri),
      m_onChanged(std::move(onChanged))
{
    setIcon(ikon);
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(Static::getLangData("_DigerIslemlerPage"));
    connect(this, &QToolButton::clicked, this, &QwAramaParametreButonu::menuAc);
}

// Each pair is an option key and a language key; a null language key makes urunSatirlari() use its
// fixed text. The order here is the order of the menu.
const std::vector<std::pair<const char *, const char *>> &QwAramaParametreButonu::satirlar()
{
    static const std::vector<std::pair<const char *, const char *>> s = {
        {"ADI", "urun_adi"},
        {"KODU", "urun_kodu"},
        {"BARKOD", "urun_barkodu"},
        {"MIKTAR_KATSAYI", "miktar_katsayi"},
        {"SERI_VARYANT_ARAMA", "seri_lot_varyant_arama"},
        {kTemizle, nullptr},
    };
    return s;
}

std::vector<QwAramaParametreButonu::Satir> QwAramaParametreButonu::urunSatirlari()
{
    std::vector<Satir> sonuc;
    const auto &liste = satirlar();
    for (size_t i = 0; i < liste.size(); ++i) {
        const char *key = liste[i].first;
        // The third value is true for rows 0 to 3, ADI to MIKTAR_KATSAYI, so moving a table row
        // can change it. The last is true only for kTemizle, compared as text and not by pointer.
        sonuc.push_back({key, liste[i].second ? Static::getLangData(liste[i].second) : QStringLiteral("Arama temizle"),
                         i < 4, std::string(key) == kTemizle});
    }
    return sonuc;
}

void QwAramaParametreButonu::menuAc()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("aramaParametreMenusu"));
    menu->setStyleSheet(QStringLiteral("QFrame#aramaParametreMenusu{background:white;border-radius:6px;}"));
    auto *dikey = new QVBoxLayout(menu);
    dikey->setContentsMargins(0, 4, 0, 4);
    dikey->setSpacing(0);

    for (size_t i = 0; i < m_satirlar.size(); ++i) {
        const Satir &tanim = m_satirlar[i];
        auto *satir = new QWidget(menu);
        satir->setObjectName(QString::fromStdString(tanim.anahtar));
        if (i == 0)
            satir->setFixedWidth(300); // sets the width of the whole menu
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(16, 6, 8, 6);
        auto *baslik = new QLabel(tanim.baslik, satir);
        auto *kutu = new QCheckBox(satir);
        // Set before the signal is connected, so filling the menu neither writes the map nor calls
        // m_onChanged.
        kutu->setChecked(isaretli(*m_parametreler, tanim));
        yatay->addWidget(baslik, 1);
        yatay->addWidget(kutu);
        connect(kutu, &QCheckBox::toggled, this, [this, i, kutu](bool deger) {
            const Satir &t = m_satirlar[i];
            (*m_parametreler)[t.anahtar] = deger;
            // The row shows the value the map now holds.
            const QSignalBlocker blok(kutu);
            // Without the blocker a changed tick would emit toggled again and run this handler
            // inside itself.
            kutu->setChecked(isaretli(*m_parametreler, t));
            kutu->update();
            if (m_onChanged)
                m_onChanged();
        });
        dikey->addWidget(satir);
        if (tanim.ayrac)
            dikey->addWidget(ayrac(menu));
    }
    menu->adjustSize();
    // A popup is a window of its own, so it is placed in screen coordinates, 50 below the button's
    // top edge.
    menu->move(mapToGlobal(QPoint(0, 50)));
    m_menu = menu;
    menu->show();
}

namespace {
// Loading the component kit makes this the search-option button of the item searches.
void kaydet()
{
    BllViewStokKarti::setAramaParametreKurucu([](Json &parametreler, std::function<void()> onChanged) -> QObject * {
        return new QwAramaParametreButonu(parametreler, std::move(onChanged));
    });
    BllTupKimlikKarti::setAramaParametreKurucu(
        [](Json &parametreler, std::vector<TupAramaMenuSatiri> satirlar, std::function<void()> onChanged) -> QObject * {
            std::vector<QwAramaParametreButonu::Satir> menu;
            // The rows came by value, so their texts can be moved out; each one gets the same two
            // flags.
            for (TupAramaMenuSatiri &s : satirlar)
                menu.push_back({std::move(s.anahtar), std::move(s.baslik), true, false});
            const QIcon ikon = QwSearchBar::aramaIkonu(QColor::fromRgba(Static::renkGetir().value), 24);
            return new QwAramaParametreButonu(parametreler, std::move(menu), ikon, std::move(onChanged));
        });
}
} // namespace
// Runs kaydet() while the library loads, which may be before the application object exists; so it
// only stores the functions, and icons and widgets are made when these are called.
Q_CONSTRUCTOR_FUNCTION(kaydet)
