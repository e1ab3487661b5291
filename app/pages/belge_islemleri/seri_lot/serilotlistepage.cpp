/*
 * Lets the user choose how much of each serial or lot row to use and hands the chosen rows back.
 * Rows arrive either as a list given at construction or from a server reply, and `goster` makes
 * them the current table. `m_gosterilen` maps each shown place to a row of that table: taps and
 * painting start from shown places, while quantities are stored by table row, so a filter changes
 * the mapping and loses no quantity. Code that rebuilds the mapping first takes away the open
 * quantity field, which belongs to one place. `onayla` collects the result from the whole table
 * and closes the page.
 */
#include "serilotlistepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsayfatablosu.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "serilotsatirlari.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs a coroutine that nobody waits for. A QCoro task starts at once and goes on after its Task
// object is gone, so dropping it here does not cancel the work; its result is lost, and the
// coroutine itself must cope with the page closing meanwhile.
template <class T>
void seriLotBaslat(QCoro::Task<T> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

const QColor kSeriLotKirmizi(0xD3, 0x2F, 0x2F);
const QColor kSeriLotGri(0x75, 0x75, 0x75);
const QColor kSeriLotCizgi(0xE0, 0xE0, 0xE0);
constexpr int kSeriLotKenar = 16;
// The size of the quantity box. Row height, tap test, painting and the real edit field all derive
// from these two values.
constexpr int kSeriLotMiktarGenisligi = 200;
constexpr int kSeriLotMiktarYuksekligi = 44;

// The signed-in user's warehouse as a form text, `yoksa` when he has none.
QString kullaniciDeposu(const char *yoksa)
{
    // With no stored person the lookup runs on an empty object, so it ends at `yoksa` as well.
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    if (const auto nr = QevAlan::tamKismiMetinDahil(personel, "WAREHOUSE_REF"))
        return QString::number(*nr);
    return QString::fromLatin1(yoksa);
}

// The variant references as the server reads them: a JSON list of numbers ("[12]").
std::string varyantListesi(const Json &idler)
{
    // Elements that do not read as whole numbers are skipped, and anything but an array gives
    // "[]", so the server gets a valid list in every case.
    Json l = Json::array();
    if (idler.is_array())
        for (const Json &v : idler)
            if (const auto n = QevAlan::tamSayiMetinDahil(v))
                l.push_back(*n);
    return l.dump();
}

} // namespace

// `m_satirlar` starts as an empty table, not null, so painting or a tap before the first answer
// simply finds no rows.
SeriLotListePage::SeriLotListePage(int mod, Json stok, Json varyantIdleri, Json hitler, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_stok(std::move(stok)), m_varyantIdleri(std::move(varyantIdleri)),
      m_satirlar(std::make_shared<SeriLotSatirlari>()), m_dialogs(QevDialogService::olustur()),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("SeriLotListePage"));
    setMinimumSize(420, 560);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->setContentsMargins(0, 0, 0, 12);

    m_listeButonu = new QToolButton;
    m_listeButonu->setObjectName(QStringLiteral("listeButonu"));
    m_listeButonu->setToolTip(QString::fromUtf8("Seçilenler"));
    m_listeButonu->setAutoRaise(true);
    m_listeButonu->setIconSize(QSize(24, 24));
    m_listeButonu->setIcon(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), Qt::white, 24));
    m_listeButonu->setCursor(Qt::PointingHandCursor);
    connect(m_listeButonu, &QToolButton::clicked, this, [this] { seriLotBaslat(tanimlariAc()); });
    QWidget *bar = SatirPenceresi::baslikCubugu(this, baslik(), m_listeButonu);
    m_baslik = bar->findChild<QLabel *>(QStringLiteral("baslik"));
    // The definitions need an item: mode 3 callers give none.
    m_listeButonu->setVisible(m_stok.is_object());
    dis->addWidget(bar);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    // The submitted text is ignored here because `ara` and the methods behind it read it from
    // `m_aranan`.
    s.onSubmit = [this](const QString &) { ara(); };
    s.bottomMargin = 0;
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);

    QwModelListesi::Secenekler ls;
    // The index the list passes to these callbacks is a shown place, not a row of the table.
    ls.ciz = [this](QPainter &p, const QRect &alan, int i) { satirCiz(p, alan, i); };
    ls.yukseklik = [this](int, int) { return satirYuksekligi(); };
    ls.onTap = [this](int i, const QPoint &nokta) {
        // The rectangle starts at 0,0 because the tap point is taken relative to its row. It needs
        // the width and height used for painting, or the tappable box would drift from the visible
        // one.
        const QRect alan(0, 0, m_liste->viewport()->width(), satirYuksekligi());
        if (m_mod != 2 && miktarKutusu(alan).contains(nokta))
            miktarDuzenle(i);
        else
            dokunuldu(i);
    };
    m_liste = new QwModelListesi(std::move(ls));
    m_liste->setObjectName(QStringLiteral("seriLotListesi"));
    QPalette lp = m_liste->palette();
    lp.setColor(QPalette::Base, Qt::white);
    m_liste->setPalette(lp);
    dis->addWidget(m_liste, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(12, 8, 12, 0);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(m_onay, &QToolButton::clicked, this, [this] { onayla(); });
    alt->addWidget(m_onay);
    dis->addLayout(alt);

    // This comes last because `goster` needs the list widget. In mode 3 `yuklendi` is emitted
    // inside the constructor, before a caller can connect to it, so such callers should read the
    // rows directly.
    if (m_mod == 3)
        goster(SeriLotSatirlari::listeden(hitler));
    else
        seriLotBaslat(seriLotListesiMetodUrunBazli(true));
}

// Defined here because the header only forward-declares QevDialogService, and deleting it through
// the unique_ptr needs the complete type.
SeriLotListePage::~SeriLotListePage() = default;

SeriLotListePage *SeriLotListePage::argumanlardan(const Json &a)
{
    // Without a readable "mod" the page opens in mode 1. The new page has no parent, so the caller
    // takes charge of it.
    const int mod = int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(1));
    return new SeriLotListePage(mod, QevAlan::deger(a, "stok"), QevAlan::deger(a, "varyantIdleri"),
                                QevAlan::deger(a, "liste"));
}

QString SeriLotListePage::baslik() const
{
    if (!m_stok.is_object())
        return QStringLiteral("Online");
    return QevAlan::duzMetin(m_stok, "NAME");
}

// Writes at most six significant digits, without trailing zeros and with a point whatever the
// locale: 2.50 gives "2.5".
QString SeriLotListePage::miktarMetni(double miktar) { return QString::number(miktar); }

// ---- Loading and searching ---------------------------------------------------------------

QCoro::Task<void> SeriLotListePage::seriLotListesiMetodUrunBazli(bool yukle)
{
    if (!yukle) {
        // A local filter: the code contains the text; an empty text shows every row.
        const QString metin = m_aranan->text();
        // The open field sits at a shown place that is about to mean another row, so it goes
        // before the mapping changes.
        m_liste->usttekiniKaldir();
        m_gosterilen.clear();
        if (metin.isEmpty()) {
            for (int i = 0; i < m_satirlar->sayi(); ++i)
                m_gosterilen.push_back(i);
        } else {
            m_gosterilen = m_satirlar->suz(metin);
        }
        m_liste->setSatirSayisi(int(m_gosterilen.size()));
        co_return;
    }
    Json form = Json::object();
    form["stok_id"] = toStd(QevAlan::duzMetin(m_stok, "LOGICALREF"));
    form["sl_type"] = toStd(QevAlan::duzMetin(m_stok, "TRACKTYPE"));
    // A mode 1 user without a warehouse sends the same "-1" as mode 2 does.
    form["depoNr"] = toStd(m_mod == 1 ? kullaniciDeposu("-1") : QStringLiteral("-1"));
    form["varyant_id_list"] = varyantListesi(m_varyantIdleri);
    auto istek = satirlariIste(QStringLiteral("/Malzeme/GirenSeriLotHareketleri"), std::move(form));
    co_await std::move(istek);
}

QCoro::Task<void> SeriLotListePage::seriLotListesiMetodAramaBazli()
{
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    // Without a warehouse this request sends "0", whereas the item load sends "-1".
    form["depoNr"] = toStd(kullaniciDeposu("0"));
    auto istek = satirlariIste(QStringLiteral("/malzeme/SeriLotAra"), std::move(form));
    co_await std::move(istek);
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<void> SeriLotListePage::satirlariIste(QString yol, Json form)
{
    QPointer<SeriLotListePage> self(this);
    // Each request takes the next number. If request 1 is still running when a search starts
    // request 2, the answer to 1 finds `m_istek` at 2 and is dropped, whichever arrives first.
    const quint64 no = ++m_istek;
    // The rows are read from the reply's bytes while its worker decodes it.
    const SeriLotSatirlari::Dolum dolum = SeriLotSatirlari::dolum();
    QevHttp::PostSecenekleri secenek;
    secenek.showLoading = true;
    secenek.akis = true;
    secenek.listeOkuyucu = dolum.okuyucu;
    // This copy lives in the coroutine, so the HTTP object survives even if the page is destroyed
    // during the wait. After the wait `self` has to be tested before any member is touched.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(yol, std::move(form), secenek);
    IslemSonucu sonuc = co_await std::move(istek);
    // A newer request, or a page that went away: this answer is not shown.
    if (!self || no != m_istek)
        co_return;
    // Without a payload, or when the reader did not run through, `satirlar` gives an empty table,
    // so a failed request clears the list instead of leaving the old rows.
    goster(dolum.satirlar(sonuc.yuk));
}

// In mode 3 the answer replaces the table, and quantities set on the old rows go with it. The
// local filter of the other modes keeps them.
void SeriLotListePage::ara()
{
    if (m_mod == 3)
        seriLotBaslat(seriLotListesiMetodAramaBazli());
    else
        seriLotBaslat(seriLotListesiMetodUrunBazli(false));
}

void SeriLotListePage::goster(std::shared_ptr<SeriLotSatirlari> satirlar)
{
    // The field's callback holds a row number of the old table, so it must not outlive that table.
    m_liste->usttekiniKaldir();
    // A null argument becomes an empty table; `satirlar()` and the painting dereference the
    // pointer without a test.
    m_satirlar = satirlar ? std::move(satirlar) : std::make_shared<SeriLotSatirlari>();
    m_gosterilen.clear();
    m_gosterilen.reserve(size_t(m_satirlar->sayi()));
    for (int i = 0; i < m_satirlar->sayi(); ++i)
        m_gosterilen.push_back(i);
    m_liste->setSatirSayisi(int(m_gosterilen.size()));
    Q_EMIT yuklendi();
}

// ---- Quantities ----------------------------------------------------------------------------

void SeriLotListePage::miktarDegisti(int i, const QString &metin)
{
    // `i` is a row of the full table here, unlike in `dokunuldu` and `miktarDuzenle`, which take a
    // shown place.
    if (i < 0 || i >= m_satirlar->sayi())
        return;
    // A cleared field counts as 0, which takes the row out of the result.
    const double miktar = Ortak::inputFormatMoney(metin.isEmpty() ? QStringLiteral("0") : metin);
    if (miktar > m_satirlar->maksimum(i)) {
        // Refused: the field shows the stored quantity again.
        if (auto *alan = qobject_cast<QwInputField *>(m_liste->ustteki()); alan && alan->property("satir").toInt() == i)
            alan->controller()->setText(miktarMetni(m_satirlar->kullanilacak(i)));
        yenile(i);
        // The alert is not awaited; the old quantity is already back in place when it appears.
        seriLotBaslat(m_dialogs->showAlert(this, Static::getLangData("uyari"),
                                           Static::getLangData("kullanim_miktarinin_uzerine"), false));
        return;
    }
    m_satirlar->setKullanilacak(i, miktar);
    yenile(i);
}

void SeriLotListePage::dokunuldu(int gosterilenSira)
{
    if (gosterilenSira < 0 || size_t(gosterilenSira) >= m_gosterilen.size())
        return;
    const int i = m_gosterilen[size_t(gosterilenSira)];
    if (!m_satirlar->seri(i))
        return;
    // With a maximum of 3, taps give 1, 2, 3, then 2, because 4 would pass it, then 3 again. With
    // a maximum of 1 they switch between 1 and 0. With a maximum of 0 both 1 and -1 are ruled out
    // and nothing changes.
    double yeni = m_satirlar->kullanilacak(i) + 1;
    if (yeni > m_satirlar->maksimum(i))
        yeni = m_satirlar->kullanilacak(i) - 1;
    if (yeni < 0)
        return;
    m_satirlar->setKullanilacak(i, yeni);
    // If this row's field is open, its text has to follow the tap; a field open on another row is
    // left alone.
    if (auto *alan = qobject_cast<QwInputField *>(m_liste->ustteki()); alan && alan->property("satir").toInt() == i)
        alan->controller()->setText(miktarMetni(yeni));
    yenile(i);
}

QwInputField *SeriLotListePage::miktarDuzenle(int gosterilenSira)
{
    if (m_mod == 2 || gosterilenSira < 0 || size_t(gosterilenSira) >= m_gosterilen.size())
        return nullptr;
    // With a filter showing rows 4 and 9, shown place 1 is row 9. The callback and the "satir"
    // property keep 9, while the field is placed over 1.
    const int i = m_gosterilen[size_t(gosterilenSira)];
    auto *suffix = new QLabel(QStringLiteral("Max: ") + miktarMetni(m_satirlar->maksimum(i)));
    suffix->setObjectName(QStringLiteral("maksimum"));
    suffix->setStyleSheet(QStringLiteral("color:%1;").arg(kSeriLotKirmizi.name()));
    QwInputField::Secenekler s;
    s.value = miktarMetni(m_satirlar->kullanilacak(i));
    s.hintText = Static::getLangData("kullanilacak_miktar");
    s.selectAll = true;
    s.suffix = suffix;
    s.contentPadding = 8;
    s.onChange = [this, i](const QString &t) { miktarDegisti(i, t); };
    auto *alan = new QwInputField(s);
    alan->setObjectName(QStringLiteral("miktarAlani"));
    // `miktarDegisti` and `dokunuldu` read this property to tell whether the open field belongs to
    // the row they change.
    alan->setProperty("satir", i);
    const QRect satir(0, 0, m_liste->viewport()->width(), satirYuksekligi());
    m_liste->ustuneKoy(gosterilenSira, alan, miktarKutusu(satir));
    // The painted field of the row goes, the one of the row edited before comes back.
    m_liste->viewport()->update();
    if (QLineEdit *e = alan->lineEdit()) {
        e->setFocus();
        e->selectAll();
    }
    return alan;
}

// Takes a table row and repaints it where it is shown; a row hidden by the filter needs no
// repaint. Comparing the sizes is enough to recognise the full list, since the shown rows are
// distinct and in ascending order.
void SeriLotListePage::yenile(int satir)
{
    // Unfiltered, a row stands at its own place.
    if (m_gosterilen.size() == size_t(m_satirlar->sayi())) {
        m_liste->satirlariYenile(satir, satir);
        return;
    }
    for (size_t k = 0; k < m_gosterilen.size(); ++k)
        if (m_gosterilen[k] == satir) {
            m_liste->satirlariYenile(int(k), int(k));
            return;
        }
}

void SeriLotListePage::onayla()
{
    // The full list again, then the rows to use.
    m_liste->usttekiniKaldir();
    m_gosterilen.clear();
    for (int i = 0; i < m_satirlar->sayi(); ++i)
        m_gosterilen.push_back(i);
    m_liste->setSatirSayisi(int(m_gosterilen.size()));
    // Built from the table, not from the shown rows; an empty array when no quantity is above 0.
    const Json sonuc = m_satirlar->secilenler();
    Q_EMIT kapandi(sonuc);
    SatirPenceresi::kapat(this, sonuc);
}

QCoro::Task<void> SeriLotListePage::tanimlariAc()
{
    if (!m_stok.is_object())
        co_return;
    Json a = Json::object();
    // The definitions open with mode 1 whatever the mode of this page, and what the modal returns
    // is not used.
    a["mod"] = 1;
    a["stok"] = m_stok;
    a["aranan"] = "";
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("SeriLotTanimlamalariPage"), std::move(a));
    co_await std::move(modal);
}

// ---- Painting ------------------------------------------------------------------------------

int SeriLotListePage::satirYuksekligi() const
{
    const int satirlar = m_mod == 3 ? 5 : 4;
    const int metin = satirlar * fontMetrics().height() + 16;
    // The row must hold its text lines and also the box with the hint line above it. At a font
    // height of 14 in mode 1 the text needs 72 and the box 74, so the box decides; at 16 it is 80
    // against 76 and the text does.
    return std::max(metin, m_mod == 2 ? 0 : kSeriLotMiktarYuksekligi + 16 + fontMetrics().height());
}

QRect SeriLotListePage::miktarKutusu(const QRect &alan) const
{
    // Centres the box in the row's height. For a row 600 wide and 80 high at 0,0, `right()` is
    // 599, so the box starts at x 383 and y 18.
    const int y = alan.top() + (alan.height() - kSeriLotMiktarYuksekligi) / 2;
    return QRect(alan.right() - kSeriLotKenar - kSeriLotMiktarGenisligi, y, kSeriLotMiktarGenisligi, kSeriLotMiktarYuksekligi);
}

QStringList SeriLotListePage::satirMetinleri(int k) const
{
    if (k < 0 || size_t(k) >= m_gosterilen.size())
        return {};
    const int i = m_gosterilen[size_t(k)];
    // The order matters to `satirCiz`: it draws the first four texts (five in mode 3) as lines and
    // takes the last two as quantity and maximum. A new text line must go before those two and be
    // counted in both `satirCiz` and `satirYuksekligi`.
    QStringList l{m_satirlar->kod(i)};
    if (m_mod == 3)
        l << m_satirlar->stokAdi(i);
    l << QStringLiteral("SKT: ") + m_satirlar->skt(i) << QStringLiteral("G: ") + m_satirlar->giren(i)
      << QStringLiteral("K: ") + m_satirlar->cikan(i);
    if (m_mod != 2)
        l << miktarMetni(m_satirlar->kullanilacak(i)) << QStringLiteral("Max: ") + miktarMetni(m_satirlar->maksimum(i));
    return l;
}

bool SeriLotListePage::kirmizi(int k) const
{
    return k >= 0 && size_t(k) < m_gosterilen.size() && m_satirlar->kullanilacak(m_gosterilen[size_t(k)]) > 0;
}

void SeriLotListePage::satirCiz(QPainter &p, const QRect &alan, int k) const
{
    const QStringList metinler = satirMetinleri(k);
    if (metinler.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QFont duz = p.font();
    QFont kalin = duz;
    kalin.setBold(true);
    const int h = QFontMetrics(duz).height();
    const int satirSayisi = m_mod == 3 ? 5 : 4;
    const QRect kutu = miktarKutusu(alan);
    const int x = alan.left() + kSeriLotKenar;
    // Outside mode 2 the text stops 12 pixels before the box: with the box at 383 and the text at
    // 16, 355 remain. In mode 2 there is no box and it runs to the right margin.
    const int genislik = (m_mod == 2 ? alan.right() - kSeriLotKenar : kutu.left() - 12) - x;
    int y = alan.top() + (alan.height() - satirSayisi * h) / 2;
    for (int s = 0; s < satirSayisi; ++s) {
        const bool baslikSatiri = s == 0;
        const bool stokAdi = m_mod == 3 && s == 1;
        p.setFont(stokAdi ? kalin : duz);
        p.setPen(baslikSatiri ? (kirmizi(k) ? kSeriLotKirmizi : QColor(Qt::black)) : (stokAdi ? QColor(Qt::black) : kSeriLotGri));
        // Measured with the font just set, since the bold item name is wider than the plain lines.
        const QString m = QFontMetrics(p.font()).elidedText(metinler[s], Qt::ElideRight, genislik);
        p.drawText(QRect(x, y, genislik, h), Qt::AlignVCenter | Qt::AlignLeft, m);
        y += h;
    }
    p.setFont(duz);

    // The real field covers only the box, so for the row being edited the painted box is left out
    // while the hint above it is still drawn.
    const bool duzenleniyor = m_liste->ustteki() && m_liste->usttekiSatir() == k;
    if (m_mod != 2) {
        // The field as it looks when it is not being edited: the hint above, the quantity,
        // the maximum in red at its end.
        QFont kucuk = duz;
        // The floor of 6 also covers a font sized in pixels, whose point size Qt reports as -1.
        kucuk.setPointSizeF(std::max(6.0, duz.pointSizeF() * 0.85));
        p.setFont(kucuk);
        p.setPen(kSeriLotGri);
        p.drawText(QRect(kutu.left(), kutu.top() - h, kutu.width(), h), Qt::AlignLeft | Qt::AlignBottom,
                   Static::getLangData("kullanilacak_miktar"));
        p.setFont(duz);
    }
    if (m_mod != 2 && !duzenleniyor) {
        p.setPen(QPen(kSeriLotGri, 1));
        p.setBrush(Qt::white);
        // One pixel less on the right and bottom keeps the outline inside the box.
        p.drawRoundedRect(kutu.adjusted(0, 0, -1, -1), 8, 8);
        const QRect ic = kutu.adjusted(8, 0, -8, 0);
        p.setPen(kSeriLotKirmizi);
        p.drawText(ic, Qt::AlignVCenter | Qt::AlignRight, metinler.last());
        p.setPen(Qt::black);
        p.drawText(ic, Qt::AlignVCenter | Qt::AlignLeft, metinler[metinler.size() - 2]);
    }

    p.setPen(QPen(kSeriLotCizgi, 1));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}
