/*
 * A drawer over the right side of a document page, where the header of the document is edited:
 * numbers, dates, notes, shipping, payment plan, currency and the like. Edits go straight into the
 * shared FaturaFisDurumu. Pickers, dates and ticks then call its ciz(), and its degisti signal
 * makes an open drawer rebuild its fields from that state, while text fields only store what is
 * typed. The footer button starts the confirmation in FaturaFisOnay, whose bitti signal closes the
 * drawer. Actions that touch the state after waiting for a dialog check a guarded pointer first.
 */
#include "faturafisbaslik.h"

#include "business/bllcarikart.h"
#include "business/blldovizcins.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "faturafisdurumu.h"
#include "faturafisonay.h"
#include "ui/qwsayfatablosu.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// These keys are looked up in the page table both to open the screens and to decide whether their
// button or tile is drawn, so a key that does not match a registered page hides the entry
// silently.
const QString kMusteriDetay = QStringLiteral("MusteriDetayPage");
const QString kSevkAdresleri = QStringLiteral("MusteriSevkAdresleriPage");

QIcon ikon(const QString &ad) { return QwEkranIkonu::ikon(ad, QwTema::anaRenk()); }

QLabel *ikonEtiketi(const QString &ad)
{
    auto *l = new QLabel;
    l->setPixmap(ikon(ad).pixmap(22, 22));
    return l;
}

// The kit's icon button: under the pointer it darkens a little, so the white icons of the
// coloured header stay seen (the style's own hover panel is near white).
QToolButton *ikonButonu(const QString &ad, const QString &nesneAdi, const QColor &renk, const QString &ipucu)
{
    QToolButton *b = QwUI::ikonDugmesi(nesneAdi, QwEkranIkonu::ikon(ad, renk), ipucu);
    b->setIconSize(QSize(22, 22));
    return b;
}

// The rows of a lookup list of Static::staticListe whose ID is above 0.
Json pozitifler(const char *liste)
{
    // A missing list or one that is not an array gives an empty array. A row without a readable ID
    // counts as 0 and drops out, so IDs -1, 0, 1 and 2 leave the rows 1 and 2.
    Json sonuc = Json::array();
    const Json &l = QevAlan::deger(Static::staticListe(), liste);
    if (l.is_array())
        for (const Json &r : l)
            if (QevAlan::tamSayi(r, "ID").value_or(0) > 0)
                sonuc.push_back(r);
    return sonuc;
}

// A list that is absent or not an array becomes an empty one, so the pickers can be built without
// a check of their own.
Json listeVeyaBos(const std::optional<Json> &l) { return l && l->is_array() ? *l : Json::array(); }

// A tile of two lines (title, then the value) that reacts to a click.
class DokunmaSatiri : public QWidget
{
public:
    DokunmaSatiri(const QString &baslik, const QString &deger, const QString &ikonAdi, std::function<void()> tik)
        : m_tik(std::move(tik))
    {
        setCursor(Qt::PointingHandCursor);
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(12, 6, 12, 6);
        h->addWidget(ikonEtiketi(ikonAdi));
        auto *v = new QVBoxLayout;
        v->setSpacing(0);
        auto *b = new QLabel(baslik);
        b->setObjectName(QStringLiteral("baslik"));
        auto *d = new QLabel(deger);
        d->setObjectName(QStringLiteral("deger"));
        d->setStyleSheet(QStringLiteral("color:#616161;"));
        v->addWidget(b);
        v->addWidget(d);
        h->addLayout(v, 1);
        // The outer layout is kept so that a caller can append a button after the text, as
        // sevkAlanlari() does with its clear button.
        m_sag = h;
    }
    QHBoxLayout *sag() const { return m_sag; }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The tile acts on release, and only while the pointer is still inside it, so dragging off
        // before letting go cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && m_tik)
            m_tik();
    }

private:
    std::function<void()> m_tik;
    QHBoxLayout *m_sag = nullptr;
};

QWidget *tarihAlani(const QString &baslikAnahtari, const QDateTime &tarih,
                    std::function<void(const QDateTime &)> secildi)
{
    // The picker receives only the day of the given date and time; its answer reaches the caller
    // through secildi.
    QwDateTime::Secenekler s;
    s.date = tarih.date();
    auto *b = new QLabel(Static::getLangData(baslikAnahtari));
    b->setObjectName(QStringLiteral("tarihBasligi"));
    s.title = b;
    s.icon = ikon(QStringLiteral("calendar_month"));
    // Only a date replaces the value; a text that does not read as one changes nothing.
    s.onChange = [secildi = std::move(secildi)](const QwTarihGirdisi &g) {
        if (const QDateTime *t = std::get_if<QDateTime>(&g); t && t->isValid())
            secildi(*t);
    };
    auto *w = new QwDateTime(s);
    w->setContentsMargins(12, 0, 12, 0);
    return w;
}

// Dates kept inside the JSON maps are stored as ISO text by this helper and read back with
// FaturaFisOnay::isoTarih when the fields are drawn.
std::string isoMetni(const QDateTime &t) { return QevDateTime::fromQDateTime(t).toIso(); }

} // namespace

FaturaFisBaslik::FaturaFisBaslik(FaturaFisDurumu *durum, FaturaFisOnay *onay, QWidget *sayfa)
    : QWidget(sayfa), m_durum(durum), m_onay(onay), m_sayfa(sayfa)
{
    setObjectName(QStringLiteral("faturaFisBaslik"));
    // The widget paints no background of its own, so the page stays visible under the translucent
    // shade of paintEvent().
    setAttribute(Qt::WA_NoSystemBackground);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("cekmecePaneli"));
    m_panel->setAutoFillBackground(true);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    m_panel->setPalette(p);
    auto *v = new QVBoxLayout(m_panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_kaydirma = new QScrollArea;
    m_kaydirma->setWidgetResizable(true);
    m_kaydirma->setFrameShape(QFrame::NoFrame);
    v->addWidget(m_kaydirma, 1);
    // "Onayla" stays under the fields, never scrolled out of a short window.
    m_ayakYeri = new QWidget;
    m_ayakYeri->setObjectName(QStringLiteral("cekmeceAyagi"));
    auto *ay = new QVBoxLayout(m_ayakYeri);
    ay->setContentsMargins(0, 0, 0, 12);
    v->addWidget(m_ayakYeri);
    // The drawer starts hidden and without fields; ac() builds them when it is first opened.
    hide();
    // The drawer is an overlay that no layout sizes, so it has to watch the page's resize events
    // and follow them itself in konumla().
    if (sayfa)
        sayfa->installEventFilter(this);
    // The swipe is seen wherever on the page it starts, without taking any event.
    qApp->installEventFilter(this);
    if (durum)
        connect(durum, &FaturaFisDurumu::degisti, this, [this] {
            // A hidden drawer skips the rebuild. Nothing is lost by that, because ac() draws from
            // the current state each time it opens.
            if (isVisible())
                ciz();
        });
    // The signal's flag is ignored: the drawer closes whether it carries true or false.
    if (onay)
        connect(onay, &FaturaFisOnay::bitti, this, [this](bool) { kapat(); });
}

FaturaFisBaslik::~FaturaFisBaslik() = default;

void FaturaFisBaslik::ac()
{
    if (!m_durum)
        return;
    // Geometry and fields are ready before the drawer becomes visible, so it does not appear with
    // the contents of an earlier opening. raise() then lifts it above sibling widgets that the
    // page may have added since.
    konumla();
    ciz();
    show();
    raise();
}

// Closing only hides the widget. Edits are already in the state, so there is nothing to store or
// undo here, and the old fields stay until the next ciz() replaces them.
void FaturaFisBaslik::kapat() { hide(); }

void FaturaFisBaslik::konumla()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    // The panel takes 85 percent of the page width but at most 420: a page 400 wide gets a panel
    // of 340 starting at x 60, a page 1000 wide gets 420 starting at x 580.
    const int g = std::min(420, int(width() * 0.85));
    m_panel->setGeometry(width() - g, 0, g, height());
}

// Handles two jobs: following the page's size and recognising a leftward swipe that starts at its
// right edge. Since the filter also sits on the application, it sees events for widgets of every
// kind, and each path ends in the base class's answer so that none of them is swallowed.
bool FaturaFisBaslik::eventFilter(QObject *o, QEvent *e)
{
    QWidget *sayfa = parentWidget();
    if (o == sayfa && e->type() == QEvent::Resize)
        konumla();
    // The resize is handled above this test because an open drawer must follow the page as well.
    // Swipes matter only while the drawer is closed.
    if (!sayfa || isVisible())
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *w = qobject_cast<QWidget *>(o);
        auto *me = static_cast<QMouseEvent *>(e);
        // The press travels on to the page's ancestors when nobody takes it.
        if (!w || (w != sayfa && w->isAncestorOf(sayfa)))
            break;
        // Each press begins afresh, so a press elsewhere or with another button drops an older
        // start. A press that passes up from a child to the page is seen again, but its global
        // point is the same and yields the same start.
        m_kaydirmaBasi.reset();
        if (me->button() == Qt::LeftButton && sayfa->isAncestorOf(w) && sayfa->isVisible()) {
            const QPoint p = sayfa->mapFromGlobal(me->globalPosition().toPoint());
            // Only a strip at the right edge counts. If kenarGenisligi were 20, a page 400 wide
            // would accept presses from x 380 to 400.
            if (p.x() >= sayfa->width() - kenarGenisligi && p.x() <= sayfa->width())
                m_kaydirmaBasi = p;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_kaydirmaBasi) {
            auto *me = static_cast<QMouseEvent *>(e);
            const QPoint p = sayfa->mapFromGlobal(me->globalPosition().toPoint());
            // Only movement to the left adds up; moving right makes the difference negative. The
            // start is cleared before ac(), so one swipe opens the drawer once.
            if (m_kaydirmaBasi->x() - p.x() >= kaydirmaMesafesi) {
                m_kaydirmaBasi.reset();
                ac();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        m_kaydirmaBasi.reset();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

// A press that no child takes also travels up to this widget, with its position mapped along the
// way. Without the geometry test, a tap on an empty spot inside the panel would close the drawer.
void FaturaFisBaslik::mousePressEvent(QMouseEvent *e)
{
    // A tap on the shade beside the panel closes the drawer.
    if (!m_panel->geometry().contains(e->pos()))
        kapat();
}

void FaturaFisBaslik::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The shade fills the whole rectangle, the panel's part included; the panel is a child with
    // its own white background and paints over it.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

// Finds a field of the current drawing by its name. Names not recorded by ekle() give null even if
// a nested widget carries them. The scrolled content is searched first and then the footer,
// because the confirm row lives outside the content.
QWidget *FaturaFisBaslik::alan(const QString &ad) const
{
    if (!m_icerik || !m_alanlar.contains(ad))
        return nullptr;
    if (QWidget *w = m_icerik->findChild<QWidget *>(ad))
        return w;
    return m_ayakYeri->findChild<QWidget *>(ad);
}

QStringList FaturaFisBaslik::alanlar() const { return m_alanlar; }

// The name given here replaces any name the widget had. It is the key for alan() and also the one
// ciz() uses to find the focused field again, so it must be unique within one drawing and stay the
// same between drawings.
void FaturaFisBaslik::ekle(QVBoxLayout *l, QWidget *w, const QString &ad)
{
    w->setObjectName(ad);
    l->addWidget(w);
    m_alanlar << ad;
}

// ---- Field builders ----------------------------------------------------------------------

QwSelectBox *FaturaFisBaslik::drawerSelectItem(const QString &title, const QString &valueKey, const QString &labelKey,
                                               const Json &current, const QString &icon, const Json &list,
                                               std::function<void(const Json &)> onChange)
{
    QwSelectBox::Secenekler s;
    s.icon = ikonEtiketi(icon);
    s.titleColor = QwTema::anaRenk();
    auto *b = new QwSelectBox(title, list.is_array() ? list : Json::array(), current, valueKey, labelKey,
                              std::move(onChange), s);
    b->setContentsMargins(4, 0, 4, 0);
    return b;
}

QwInputField *FaturaFisBaslik::drawerTextFormField(const QString &text, const QString &hint,
                                                   std::function<void(const QString &)> onChange, const QString &icon,
                                                   int maxLength, QWidget *suffix)
{
    QwInputField::Secenekler s;
    s.value = text;
    s.hintText = hint;
    s.onChange = std::move(onChange);
    s.maxLength = maxLength;
    s.fieldIcon = ikonEtiketi(icon);
    s.suffix = suffix;
    s.border = QwInputBorder::yok();
    s.enabledBorder = QwInputBorder::yok();
    s.focusedBorder = QwInputBorder::yok();
    s.contentPadding = 8.0;
    return new QwInputField(s);
}

// Tells whether the return tick may be offered. Only user type 3 is checked against the rights,
// every other type passes. Direction 1 asks for the sales return right, any other direction for
// the purchase return right.
bool FaturaFisBaslik::iadeYetkiKontrol(int yon)
{
    if (Yetki::yetkiTuru() != 3)
        return true;
    return Yetki::hakVar("BELGE_YETKI", yon == 1 ? "SATIS_IADE" : "SATIN_ALMA_IADE");
}

// ---- Drawing -----------------------------------------------------------------------------

void FaturaFisBaslik::ciz()
{
    // Rebuilds the whole drawer from the state rather than updating single fields. Focus, cursor
    // and scroll position have to be noted first, because taking the old content out loses them;
    // then the fields are built in their order on screen, the footer is swapped, the new content
    // is installed and the noted values are put back.
    FaturaFisDurumu *d = m_durum;
    if (!d)
        return;
    // The typed text survives a redraw: the field that had the focus takes it again.
    QString odakAlani;
    int imlec = -1;
    // The focus usually sits on a line edit deep inside a field, so the walk goes up until it
    // meets a name in m_alanlar. That list still describes the old drawing here, which is why it
    // is cleared only later. Other kinds of field may match too, but only a QwInputField gets its
    // focus back at the end.
    if (m_icerik)
        for (QWidget *w = QApplication::focusWidget(); w && w != m_icerik; w = w->parentWidget())
            if (m_alanlar.contains(w->objectName())) {
                odakAlani = w->objectName();
                if (auto *f = qobject_cast<QwInputField *>(w); f && f->lineEdit())
                    imlec = f->lineEdit()->cursorPosition();
                break;
            }
    const int kaydirma = m_kaydirma->verticalScrollBar()->value();

    if (m_icerik) {
        // Later: a picker that called this redraw is still on the stack.
        QWidget *eski = m_kaydirma->takeWidget();
        eski->hide();
        eski->deleteLater();
    }
    m_alanlar.clear();
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 12);
    l->setSpacing(2);
    const int tur = d->belgeTuru;

    ekle(l, uygulamaCubugu(), QStringLiteral("uygulamaCubugu"));

    // Print without saving.
    if (QevAlan::bayrak(QevAlan::sistemAyari("BELGE_KAYDETMEDEN_YAZDIRMA")).value_or(true) && BllYazici::yazdirabilir()) {
        // A missing BELGE_KAYDETMEDEN_YAZDIRMA setting counts as allowed, but yazdirabilir() must
        // agree as well before the button appears.
        auto *b = new QwButton(false, QStringLiteral("Yazdır"), [this] { yazdir(); }, ikon(QStringLiteral("receipt")));
        ekle(l, b, QStringLiteral("yazdir"));
    }

    siparisAlanlari(l);

    // The text fields write each change into the state and do not ask for a redraw, which would
    // replace the field under the typing hand. Their callbacks hold a QPointer, so a field that
    // outlives the state object does nothing.
    ekle(l,
         drawerTextFormField(QevAlan::duzMetin(d->parametreler, "BELGE_NO"), Static::getLangData("belge_numarasi"),
                             [d = QPointer<FaturaFisDurumu>(d)](const QString &t) {
                                 if (d)
                                     d->parametreler["BELGE_NO"] = toStd(t);
                             },
                             QStringLiteral("description"), 33),
         QStringLiteral("belgeNo"));

    QToolButton *fisNoGetir = ikonButonu(QStringLiteral("troubleshoot"), QStringLiteral("fisNoGetir"), QwTema::anaRenk(),
                                         QString::fromUtf8("Fiş numarası getir"));
    connect(fisNoGetir, &QToolButton::clicked, this, [o = m_onay] {
        if (o)
            o->fisNumarasiGetir(true);
    });
    ekle(l,
         drawerTextFormField(QevAlan::duzMetin(d->parametreler, "FIS_NO"), Static::getLangData("fis_numarasi"),
                             [d = QPointer<FaturaFisDurumu>(d)](const QString &t) {
                                 if (d)
                                     d->parametreler["FIS_NO"] = toStd(t);
                             },
                             QStringLiteral("format_list_numbered"), 16, fisNoGetir),
         QStringLiteral("fisNo"));

    // Optional groups are drawn only when parametreListede accepts their number: 12 for these two
    // pickers, and further down 3 for shipping, 4 for the currency and 2 for the warehouse.
    if (FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 12)) {
        const Json kurTurleri = QevAlan::deger(Static::staticListe(), "KUR_GUNCELLEME_TURLERI");
        for (const char *anahtar : {"UPDCURR", "UPDTRCURR"}) {
            // The key is copied into a string of its own, because the callback below captures it
            // and runs long after the loop has ended.
            const std::string k = anahtar;
            const QString baslik = k == "UPDCURR" ? QStringLiteral("Aktarıldığında Fiyatlandırma Dövizi")
                                                  : QStringLiteral("Aktarıldığında İşlem Dövizi");
            ekle(l,
                 drawerSelectItem(baslik, QStringLiteral("ID"), QStringLiteral("ADI"), QevAlan::deger(d->parametreler, k),
                                  QStringLiteral("money"), kurTurleri,
                                  [d = QPointer<FaturaFisDurumu>(d), k](const Json &v) {
                                      if (!d)
                                          return;
                                      // A choice that does not read as a whole number is stored as
                                      // 0.
                                      d->parametreler[k] = QevAlan::tamSayiMetinDahil(v).value_or(0);
                                      d->ciz();
                                  }),
                 k == "UPDCURR" ? QStringLiteral("updCurr") : QStringLiteral("updTrCurr"));
        }
    }

    // Kind 4 gets neither these fields nor the fixed lookups below. Kind 1 is turned away inside
    // faturaIrsaliyeAlanlari() itself, just as siparisAlanlari() draws for kind 1 alone.
    if (tur != 4)
        faturaIrsaliyeAlanlari(l);

    if (FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 3))
        sevkAlanlari(l);

    if (tur != 4)
        drawerSabitItems(l);

    if (FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 4))
        dovizAlani(l);

    for (int i = 1; i <= 3; ++i) {
        // The number builds three names at once: for 1 the state key is ACIKLAMA1, the hint ends
        // in 1 and the field is called aciklama1.
        const std::string k = "ACIKLAMA" + std::to_string(i);
        ekle(l,
             drawerTextFormField(QevAlan::duzMetin(d->parametreler, k),
                                 Static::getLangData("aciklama") + QStringLiteral(" %1").arg(i),
                                 [d = QPointer<FaturaFisDurumu>(d), k](const QString &t) {
                                     if (d)
                                         d->parametreler[k] = toStd(t);
                                 },
                                 QStringLiteral("chat"), 51),
             QStringLiteral("aciklama%1").arg(i));
    }

    if (FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 2)) {
        Json depolar = Json::array();
        for (const Json &dp : d->depolar)
            depolar.push_back(dp);
        ekle(l,
             drawerSelectItem(QStringLiteral("Depo"), QStringLiteral("NR"), QStringLiteral("NAME"), Json(d->depo),
                              QStringLiteral("shopping_basket"), depolar,
                              [d = QPointer<FaturaFisDurumu>(d)](const Json &v) {
                                  if (!d)
                                      return;
                                  // An unreadable choice keeps the warehouse chosen before, unlike
                                  // the project picker below, which falls back to 0.
                                  if (const std::optional<qint64> nr = QevAlan::tamSayiMetinDahil(v))
                                      d->depo = *nr;
                                  d->ciz();
                              }),
             QStringLiteral("depo"));
    }

    QToolButton *ozelKodButonu = ikonButonu(QStringLiteral("read_more"), QStringLiteral("ozelKodSec"), QwTema::anaRenk(),
                                            QString::fromUtf8("Özel kod seç"));
    connect(ozelKodButonu, &QToolButton::clicked, this, [this] { ozelKodSec(); });
    ekle(l,
         drawerTextFormField(QevAlan::duzMetin(d->parametreler, "OZEL_KOD"), Static::getLangData("ozel_kod"),
                             [d = QPointer<FaturaFisDurumu>(d)](const QString &t) {
                                 if (d)
                                     d->parametreler["OZEL_KOD"] = toStd(t);
                             },
                             QStringLiteral("category"), QwInputField::sinirsiz, ozelKodButonu),
         QStringLiteral("ozelKod"));

    // The chosen project shows by its name: the current value goes in as the number the
    // list holds.
    ekle(l,
         drawerSelectItem(QStringLiteral("Proje Kodu"), QStringLiteral("LOGICALREF"), QStringLiteral("NAME"),
                          Json(d->projeId), QStringLiteral("folder_special"), d->projeler,
                          [d = QPointer<FaturaFisDurumu>(d)](const Json &v) {
                              if (!d)
                                  return;
                              // A cleared or unreadable choice becomes 0, so the document then
                              // carries no earlier project on.
                              d->projeId = QevAlan::tamSayiMetinDahil(v).value_or(0);
                              d->ciz();
                          }),
         QStringLiteral("projeKodu"));

    if (FaturaFisDurumu::fiyatGorebilir())
        toplamAlanlari(l);

    l->addStretch(1);
    // The old footer leaves the tree at once (a search finds only the new one) and is
    // freed later: its button may be the one whose press is redrawing.
    for (QWidget *eskiAyak : m_ayakYeri->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        eskiAyak->hide();
        eskiAyak->setParent(nullptr);
        eskiAyak->deleteLater();
    }
    auto *onayla = new QwButton(true, Static::getLangData("onayla"), [o = m_onay] {
        if (o)
            o->siparisOnayla();
    });
    onayla->setActive(d->kaydetKilidi);
    auto *ayak = new QWidget;
    auto *ah = new QHBoxLayout(ayak);
    ah->setContentsMargins(12, 8, 12, 0);
    ah->addWidget(onayla);
    onayla->setObjectName(QStringLiteral("onaylaButonu"));
    // The row goes into the footer's layout but is recorded in m_alanlar like the other fields,
    // which lets alan() find it there. The cast relies on the constructor giving m_ayakYeri a
    // QVBoxLayout.
    ekle(static_cast<QVBoxLayout *>(m_ayakYeri->layout()), ayak, QStringLiteral("onayla"));

    // m_icerik must point to the new content before the focus is restored, since alan() searches
    // in it.
    m_icerik = icerik;
    // setWidget deletes a widget the scroll area still holds, so the old content has to be taken
    // out first, as is done above; otherwise it would be destroyed while one of its own callbacks
    // may be running.
    m_kaydirma->setWidget(icerik);
    m_kaydirma->verticalScrollBar()->setValue(kaydirma);
    if (!odakAlani.isEmpty())
        if (auto *f = qobject_cast<QwInputField *>(alan(odakAlani)); f && f->lineEdit()) {
            // The new field already shows the typed text, because every text field stored it in
            // the state. Only the focus and the cursor position need to be put back; setting the
            // text anew would otherwise leave the cursor wherever the new field places it.
            f->lineEdit()->setFocus();
            if (imlec >= 0)
                f->lineEdit()->setCursorPosition(imlec);
        }
}

QWidget *FaturaFisBaslik::uygulamaCubugu()
{
    auto *bar = new QWidget;
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QwTema::anaRenk());
    bar->setPalette(p);
    bar->setMinimumHeight(56);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 0, 4, 0);
    if (QwSayfaTablosu::kurucular().count(kMusteriDetay)) {
        QToolButton *bilgi = ikonButonu(QStringLiteral("info"), QStringLiteral("musteriBilgisi"), Qt::white,
                                           QString::fromUtf8("Müşteri bilgisi"));
        connect(bilgi, &QToolButton::clicked, this, [this] { musteriDetayAc(); });
        h->addWidget(bilgi);
    }
    // m_durum is used without a check here and in the field groups below; they depend on being
    // called from ciz(), which has already returned if it is null.
    auto *baslik = new QLabel(QevAlan::duzMetin(m_durum->cari.get("DEFINITION_")));
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    baslik->setWordWrap(true);
    h->addWidget(baslik, 1);
    QToolButton *kapat = ikonButonu(QStringLiteral("close"), QStringLiteral("kapatButonu"), Qt::white, QStringLiteral("Kapat"));
    connect(kapat, &QToolButton::clicked, this, &FaturaFisBaslik::kapat);
    h->addWidget(kapat);
    return bar;
}

void FaturaFisBaslik::siparisAlanlari(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    if (d->belgeTuru != 1)
        return;
    if (QevAlan::bayrak(d->onayAyarlari, "ACTIVE").value_or(false))
        ekle(l,
             drawerSelectItem(QStringLiteral("Sipariş Durumu"), QStringLiteral("ID"), QStringLiteral("NAME"),
                              QevAlan::deger(d->onayAyarlari, "DURUM"), QStringLiteral("approval"),
                              pozitifler("SIPARIS_TURLERI"),
                              [d = QPointer<FaturaFisDurumu>(d)](const Json &v) {
                                  if (!d)
                                      return;
                                  // An unreadable choice leaves the status as it was, and the
                                  // redraw then shows the stored value again.
                                  if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(v))
                                      d->onayAyarlari["DURUM"] = *n;
                                  d->ciz();
                              }),
             QStringLiteral("siparisDurumu"));
    ekle(l,
         tarihAlani(QStringLiteral("tarih_seciniz"), d->belgeTarihi,
                    [d = QPointer<FaturaFisDurumu>(d)](const QDateTime &t) {
                        if (!d)
                            return;
                        d->belgeTarihi = t;
                        d->ciz();
                    }),
         QStringLiteral("belgeTarihi"));
    if (FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", 10))
        ekle(l,
             tarihAlani(QStringLiteral("teslim_tarih_seciniz"), d->teslimTarihi,
                        [d = QPointer<FaturaFisDurumu>(d)](const QDateTime &t) {
                            if (!d)
                                return;
                            d->teslimTarihi = t;
                            d->ciz();
                        }),
             QStringLiteral("teslimTarihi"));
    if (QevAlan::bayrak(d->rezerveAyarlari, "ACTIVE").value_or(false))
        ekle(l,
             drawerSelectItem(QStringLiteral("Rezerve Durumu"), QStringLiteral("ID"), QStringLiteral("NAME"),
                              QevAlan::deger(d->rezerveAyarlari, "DURUM"), QStringLiteral("lock"),
                              pozitifler("SIPARIS_REZERVE_TURLERI"),
                              [d = QPointer<FaturaFisDurumu>(d)](const Json &v) {
                                  if (!d)
                                      return;
                                  if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(v))
                                      d->rezerveAyarlari["DURUM"] = *n;
                                  d->ciz();
                              }),
             QStringLiteral("rezerveDurumu"));
    // The reserve date depends on the status alone: DURUM 1, as a number or as text, shows the
    // field and any other value leaves it out. The status picker above asks for a redraw after
    // storing its choice, so the date can come and go with it.
    if (QevAlan::tamKismiMetinDahil(d->rezerveAyarlari, "DURUM").value_or(0) == 1)
        ekle(l,
             tarihAlani(QStringLiteral("tarih_seciniz"), FaturaFisOnay::isoTarih(QevAlan::deger(d->rezerveAyarlari, "TARIH")),
                        [d = QPointer<FaturaFisDurumu>(d)](const QDateTime &t) {
                            if (!d)
                                return;
                            // The date goes into a JSON map, so it is stored as ISO text, while
                            // the order and delivery dates above are kept as QDateTime members.
                            d->rezerveAyarlari["TARIH"] = isoMetni(t);
                            d->ciz();
                        }),
             QStringLiteral("rezerveTarihi"));
}

void FaturaFisBaslik::faturaIrsaliyeAlanlari(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    if (d->belgeTuru == 1)
        return;
    // Builds a tick box for one flag of d->secenekler; a missing flag shows as not ticked. The
    // option name is copied into the callback, so the pointer passed in need not outlive this
    // call.
    auto kutu = [d](const QString &metin, const char *secenek) {
        auto *c = new QCheckBox(metin);
        // The initial value is set before toggled is connected. The other way round, drawing a
        // ticked box would count as a change by the user and ask for another redraw in the middle
        // of this one.
        c->setChecked(QevAlan::bayrak(d->secenekler, secenek).value_or(false));
        c->setContentsMargins(12, 4, 12, 4);
        QObject::connect(c, &QCheckBox::toggled, c, [d = QPointer<FaturaFisDurumu>(d), k = std::string(secenek)](bool b) {
            if (!d)
                return;
            d->secenekler[k] = b;
            d->ciz();
        });
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(12, 4, 12, 4);
        h->addWidget(c);
        return w;
    };
    // The return tick needs the right for the document's direction; the due date and the cash tick
    // below belong to kind 2 only.
    if (iadeYetkiKontrol(d->yon))
        ekle(l, kutu(QStringLiteral("İade"), "IADE"), QStringLiteral("iade"));
    if (d->belgeTuru == 2) {
        ekle(l,
             tarihAlani(QStringLiteral("tarih_seciniz"), FaturaFisOnay::isoTarih(QevAlan::deger(d->parametreler, "VADE_TARIHI")),
                        [d = QPointer<FaturaFisDurumu>(d)](const QDateTime &t) {
                            if (!d)
                                return;
                            d->parametreler["VADE_TARIHI"] = isoMetni(t);
                            d->ciz();
                        }),
             QStringLiteral("vadeTarihi"));
        ekle(l, kutu(Static::getLangData("pesin"), "PESIN"), QStringLiteral("pesin"));
    }
}

void FaturaFisBaslik::sevkAlanlari(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    // The customer's ship addresses come with their own screen; without it no tile.
    if (QwSayfaTablosu::kurucular().count(kSevkAdresleri)) {
        // SEVK_ADRESI holds the whole address record, of which only the name is shown; with no
        // address chosen, or one without a name, a row of dashes stands in.
        QString ad = QevAlan::duzMetin(QevAlan::deger(d->parametreler, "SEVK_ADRESI"), "NAME");
        if (ad.isEmpty())
            ad = QStringLiteral("- - - - - - - -");
        ekle(l, new DokunmaSatiri(Static::getLangData("sevk_adresi"), ad, QStringLiteral("home_work"),
                                  [this] { sevkAdresiSec(); }),
             QStringLiteral("sevkAdresi"));
    }
    const QString cari = d->sevkHesapCarisi ? QevAlan::duzMetin(d->sevkHesapCarisi->get("DEFINITION_"))
                                            : QStringLiteral("Sevk hesap carisi");
    auto *satir = new DokunmaSatiri(QStringLiteral("Sevk hesap carisi"), cari, QStringLiteral("person"),
                                    [this] { musteriSecModal(); });
    // The clear button exists only while an account is chosen. It sits inside the tile but takes
    // its own mouse events, so clearing does not open the customer picker as well.
    if (d->sevkHesapCarisi) {
        QToolButton *sil = ikonButonu(QStringLiteral("delete_sweep"), QStringLiteral("sevkHesapCarisiSil"), Qt::red,
                                     QStringLiteral("Temizle"));
        connect(sil, &QToolButton::clicked, this, [d = QPointer<FaturaFisDurumu>(d)] {
            if (!d)
                return;
            d->sevkHesapCarisi.reset();
            d->ciz();
        });
        satir->sag()->addWidget(sil);
    }
    ekle(l, satir, QStringLiteral("sevkHesapCarisi"));
}

void FaturaFisBaslik::drawerSabitItems(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    auto secili = [](int n) { return FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", n); };
    if (secili(7)) {
        // Only the plans the user may use, when the rights name them.
        const Json yetkili = QevAlan::deger(QevAlan::deger(QevAlan::deger(Yetki::kayitliAgac(), "YETKI_ROOT"),
                                                           "BELGE_YETKI"),
                                            "YETKILI_ODEME_PLANLARI");
        Json planlar = listeVeyaBos(d->sabitler.odemePlanlari);
        if (yetkili.is_array() && !yetkili.empty()) {
            // Keeps the order of the plans. With plans 5, 8 and 9 and the rights "8", 9 and 9, the
            // result is 8 and 9: rights may be texts or numbers, and the break stops a repeated
            // right from adding a plan twice. A plan without a readable LOGICALREF drops out. An
            // empty or missing rights list skips the filter, so all plans stay.
            Json kalan = Json::array();
            for (const Json &p : planlar)
                for (const Json &y : yetkili)
                    if (QevAlan::tamSayi(p, "LOGICALREF") && QevAlan::tamSayi(p, "LOGICALREF") == QevAlan::tamSayiMetinDahil(y)) {
                        kalan.push_back(p);
                        break;
                    }
            planlar = std::move(kalan);
            // The narrowed list replaces the one in the state, so other readers of it see only the
            // permitted plans too. Filtering it again on the next redraw with the same rights
            // changes nothing.
            d->sabitler.odemePlanlari = planlar;
        }
        ekle(l,
             drawerSelectItem(Static::getLangData("odeme_plani"), QStringLiteral("LOGICALREF"),
                              QStringLiteral("DEFINITION_"), d->cari.get("PAYMENTREF"), QStringLiteral("payment"),
                              planlar,
                              [self = QPointer<FaturaFisBaslik>(this)](const Json &v) {
                                  // This choice does not just store a value: it goes through a
                                  // question and possibly a price update, so it is passed on to a
                                  // coroutine that does its own redrawing.
                                  if (self)
                                      self->odemePlaniDegisti(v);
                              }),
             QStringLiteral("odemePlani"));
    }
    // One row describes one lookup: the number that switches it on, its title key, the list, the
    // list's value and label columns, the customer card column that holds the choice, and the
    // field name. The list pointers lead into the state and are used only during this call; the
    // callback copies the card column.
    struct Sabit
    {
        int no;
        const char *baslik;
        const std::optional<Json> *liste;
        const char *deger;
        const char *etiket;
        const char *kart;
        const char *ad;
    };
    const Sabit sabitler[] = {
        {8, "tasiyici_kodu", &d->sabitler.tasiyicilar, "CODE", "TITLE", "DELIVERYFIRM", "tasiyiciKodu"},
        {6, "teslim_sekli", &d->sabitler.teslimSekilleri, "SCODE", "SDEF", "DELIVERYMETHOD", "teslimSekli"},
        {5, "ticari_islem_grubu", &d->sabitler.ticariIslemGruplari, "GCODE", "GDEF", "TRADINGGRP", "ticariIslemGrubu"},
    };
    for (const Sabit &s : sabitler) {
        if (!secili(s.no))
            continue;
        ekle(l,
             drawerSelectItem(Static::getLangData(s.baslik), QString::fromUtf8(s.deger), QString::fromUtf8(s.etiket),
                              d->cari.get(s.kart), QStringLiteral("category"), listeVeyaBos(*s.liste),
                              [d = QPointer<FaturaFisDurumu>(d), kart = std::string(s.kart)](const Json &v) {
                                  if (!d)
                                      return;
                                  // The card's column is a text; a code given as a number is
                                  // kept as its text.
                                  if (!v.is_null())
                                      d->cari.set(kart, v.is_string() ? v : Json(toStd(QevAlan::duzMetin(v))));
                                  d->ciz();
                              }),
             QString::fromUtf8(s.ad));
    }
}

void FaturaFisBaslik::dovizAlani(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    const Json &doviz = d->belgeDovizi;
    const double kur = QevAlan::ondalikMetinDahil(doviz, "EfektifSatis").value_or(0.0);
    QString baslik = QStringLiteral("Döviz cinsi ");
    // A rate of 1 leaves the plain title. Otherwise symbol and rate are added, so "$" with 32.5
    // gives "Döviz cinsi ($ 32.5)". QString::number keeps six significant digits here, so 34.56789
    // shows as 34.5679.
    if (kur != 1.0)
        baslik += QStringLiteral("(") + QevAlan::duzMetin(doviz, "DovizSimge") + QStringLiteral(" ")
                  + QString::number(kur) + QStringLiteral(")");
    ekle(l,
         drawerSelectItem(baslik, QStringLiteral("DovizTipi"), QStringLiteral("DovizAdi"),
                          QevAlan::deger(doviz, "DovizTipi"), QStringLiteral("money"), d->aktifDovizler,
                          [d = QPointer<FaturaFisDurumu>(d)](const Json &v) {
                              if (!d)
                                  return;
                              // The picker returns only the type, but title and totals need the
                              // rate and symbol too, so the whole matching row becomes the
                              // document's currency. Null or a type not in the list keeps the
                              // current one.
                              if (d->aktifDovizler.is_array())
                                  for (const Json &c : d->aktifDovizler)
                                      if (QevAlan::deger(c, "DovizTipi") == v && !v.is_null()) {
                                          d->belgeDovizi = c;
                                          break;
                                      }
                              d->ciz();
                          }),
         QStringLiteral("doviz"));
}

void FaturaFisBaslik::toplamAlanlari(QVBoxLayout *l)
{
    FaturaFisDurumu *d = m_durum;
    auto *kutu = new QWidget;
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(4);
    // Each pair holds a language key and the name of a total. The language key also names the
    // amount label, for example toplam_kdv_toplam for TOPLAM_KDV.
    const std::pair<const char *, const char *> satirlar[] = {
        {"toplam", "TOPLAM"},         {"indirim_toplam", "TOPLAM_ISKONTO"}, {"ara_toplam", "ARA_TOPLAM"},
        {"ek_vergiler", "TOPLAM_EK_VERGI"}, {"kdv_toplam", "TOPLAM_KDV"},   {"genel_toplam", "GENEL_TOPLAM"},
    };
    for (const auto &[anahtar, alan] : satirlar) {
        const double tutar = d->toplamlar.tutar(alan);
        auto *h = new QHBoxLayout;
        auto *b = new QLabel(Static::getLangData(anahtar));
        b->setStyleSheet(QStringLiteral("font-weight:600;"));
        // The amount is followed directly by the text dovizFiyatHesaplaStr builds for the
        // document's currency.
        auto *t = new QLabel(Ortak::formatMoney(tutar) + BllDovizCins::dovizFiyatHesaplaStr(d->belgeDovizi, tutar));
        t->setObjectName(QStringLiteral("toplam_") + QString::fromUtf8(anahtar));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(b);
        h->addWidget(t, 1);
        v->addLayout(h);
    }
    ekle(l, kutu, QStringLiteral("toplamlar"));
}

// ---- Actions -----------------------------------------------------------------------------

QCoro::Task<void> FaturaFisBaslik::odemePlaniDegisti(Json deger)
{
    // Stores the new plan on the customer card, asks whether unit prices may be updated and, if
    // so, updates them and lists the lines again. The plan is set before the question, so refusing
    // skips only the price update and the plan stays chosen.
    QPointer<FaturaFisBaslik> self(this);
    QPointer<FaturaFisDurumu> d(m_durum);
    if (!d)
        co_return;
    if (const std::optional<qint64> plan = QevAlan::tamSayiMetinDahil(deger))
        d->cari.set("PAYMENTREF", *plan);
    auto soru = d->dialogs->showAlert(m_sayfa, Static::getLangData("uyari"),
                                      Static::getLangData("birim_fiyat_guncellenecektir"), true);
    const bool evet = co_await std::move(soru);
    // Both objects may be gone once the dialog closes. The drawer itself is needed too, because
    // m_sayfa is read again below; after the next wait only the state is used, so only it is
    // checked there.
    if (!self || !d)
        co_return;
    if (!evet) {
        d->ciz();
        co_return;
    }
    // The plan is read back from the card rather than from the choice, so an unreadable choice
    // continues with the plan the card already had.
    const std::optional<qint64> plan = d->cari.getInt("PAYMENTREF");
    auto fiyat = d->back->fiyatGuncelleMethod(m_sayfa, d->trCodeGetir(), d->toplamlar.DETAYLAR, d->cari, plan, d->cari,
                                              d->belgeTuru);
    co_await std::move(fiyat);
    if (!d)
        co_return;
    // The lines are listed only after the price update has finished, since a listing started
    // earlier could show the old prices.
    auto liste = d->detayListele();
    co_await std::move(liste);
}

QCoro::Task<void> FaturaFisBaslik::musteriDetayAc()
{
    if (!m_durum)
        co_return;
    const Json argumanlar{{"cari", m_durum->cari.toJson()}, {"tab", 0}};
    // The page table may still give no page although the button was drawn, and then nothing opens.
    // No member is touched after the wait below, so this action needs no guarded pointer.
    QWidget *sayfa = QwSayfaTablosu::sayfa(kMusteriDetay, argumanlar);
    if (!sayfa)
        co_return;
    auto acilis = Ortak::navPush(m_sayfa, sayfa);
    co_await std::move(acilis);
}

QCoro::Task<void> FaturaFisBaslik::yazdir()
{
    FaturaFisDurumu *d = m_durum;
    if (!d)
        co_return;
    YazdirArgs y;
    y.iade = d->iade();
    y.islemTuru = d->belgeTuru;
    y.belgeTur = 1;
    // The lines are copied into JSON before the wait, and the slip is built from the customer
    // card. Nothing of the state is read afterwards, so the plain pointer is enough here.
    Json satirlar = Json::array();
    for (const M_ORDER_LINE &s : d->toplamlar.DETAYLAR)
        satirlar.push_back(s.toJson());
    y.fisDetaylari = std::move(satirlar);
    y.fis = BllYazici::tanimsizFisOlustur(d->cari);
    // The printer object lives in the coroutine's frame and so lasts until the awaited print has
    // ended; a temporary would be gone before that.
    BllYazici yazici;
    auto is = yazici.yazdir(m_sayfa, -1, std::move(y));
    co_await std::move(is);
}

QCoro::Task<void> FaturaFisBaslik::sevkAdresiSec()
{
    QPointer<FaturaFisDurumu> d(m_durum);
    if (!d)
        co_return;
    const Json argumanlar{{"cari", d->cari.toJson()}, {"mod", 2}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(kSevkAdresleri, argumanlar);
    if (!sayfa)
        co_return;
    auto modal = d->dialogs->showPageInModal(m_sayfa, sayfa);
    const Json adres = co_await std::move(modal);
    // Closing the modal without choosing an address yields something other than an object, and the
    // earlier address then stays.
    if (!d || !adres.is_object())
        co_return;
    d->parametreler["SEVK_ADRESI"] = adres;
    d->ciz();
}

QCoro::Task<void> FaturaFisBaslik::musteriSecModal()
{
    QPointer<FaturaFisDurumu> d(m_durum);
    if (!d)
        co_return;
    // Like the printer above, this object has to last across the wait and therefore is a local of
    // the coroutine.
    BllCariKart cariler;
    auto secim = cariler.cariSecModal(m_sayfa);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!d)
        co_return;
    // Closing the picker without a choice keeps the current account. A card that cannot be read is
    // logged and keeps it as well, so the state never holds a half-read customer.
    if (secilen) {
        auto kart = M_CLCARD::fromJson(*secilen);
        if (kart)
            d->sevkHesapCarisi = std::move(*kart);
        else
            qWarning().noquote() << "Seçilen cari okunamadı:" << kart.error();
    }
    d->ciz();
}

QCoro::Task<void> FaturaFisBaslik::ozelKodSec()
{
    QPointer<FaturaFisDurumu> d(m_durum);
    if (!d)
        co_return;
    // The codes offered depend on the document's kind and direction. The result goes under the
    // same OZEL_KOD key that the text field writes, so the picker and typing share one value, and
    // the redraw shows it in the field.
    auto secim = BelgeKodTanimlariPage::sec(m_sayfa, BelgeKodFiltresi::belgeBasligi(d->belgeTuru, d->yon));
    const std::optional<QString> kod = co_await std::move(secim);
    if (!d)
        co_return;
    d->parametreler["OZEL_KOD"] = toStd(kod.value_or(QString()));
    d->ciz();
}
