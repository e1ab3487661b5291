/*
 * Lists the delivery slips of one day and lets the user open or print each. The date, the search
 * text and m_bayrak make up the request; malTeslimFisleriMetod() stores the reply in m_fisler and
 * ciz() rebuilds the rows from it. The server reads all pass through liste(), which shows a
 * failure itself and gives nullopt, so its callers simply stop or go on with an empty list. The
 * depots are read from the local table in the constructor, before the first load, because captions
 * need their names.
 */
#include "malteslimfisleripage.h"

#include "business/blldepo.h"
#include "business/bllyazici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "models/m_order_line.h"
#include "models/malteslimfisiekbilgiler.h"
#include "pages/nivro/mal_teslim/malteslimfisdetaypage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The print choice: "Mal teslim fişi" closes with 102, "Adr" with 103, "Kapat" with nothing.
QWidget *yazdirmaSecimi()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("yazdirmaSecimi"));
    QVBoxLayout *v = QwUI::beyazSayfa(w);
    v->addWidget(QwUI::baslikCubugu(QString::fromUtf8("Yazdırılacak belge türünü seçiniz.")));
    auto dugme = [w, v](const char *ad, const QString &metin, Json sonuc) {
        auto *b = new QPushButton(metin);
        b->setObjectName(QString::fromLatin1(ad));
        // The route is looked up at the click, not when the widget is built, because the widget is
        // put into its modal only later.
        QObject::connect(b, &QPushButton::clicked, w, [w, sonuc] {
            if (QwModalRoute *r = QwModalRoute::of(w))
                r->kapat(sonuc);
        });
        v->addWidget(b);
    };
    dugme("malTeslimFisi", QString::fromUtf8("Mal teslim fişi"), 102);
    dugme("adr", QStringLiteral("Adr"), 103);
    // The null result fails the integer test in yazdirmaIslemleri(), so nothing is printed.
    dugme("kapat", QStringLiteral("Kapat"), Json());
    return w;
}

} // namespace

// Creates the page from JSON arguments; a missing or unreadable "bayrak" counts as false. The page
// has no parent, so the caller has to take ownership.
QWidget *MalTeslimFisleriPage::argumanlardan(const Json &a)
{
    return new MalTeslimFisleriPage(QevAlan::bayrakMetinDahil(a, "bayrak").value_or(false));
}

MalTeslimFisleriPage::MalTeslimFisleriPage(bool bayrak, QWidget *parent)
    : QWidget(parent), m_bayrak(bayrak), m_tarih(QDate::currentDate()), m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("MalTeslimFisleriPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QString::fromUtf8("Mal teslim fişleri")));

    m_aranan = new QwTextController(QString(), this);
    m_tarihButonu = new QPushButton;
    m_tarihButonu->setObjectName(QStringLiteral("tarihButonu"));
    m_tarihButonu->setFlat(true);
    m_tarihButonu->setStyleSheet(QStringLiteral("font-weight:bold;color:%1;").arg(QwTema::anaRenk().name()));
    connect(m_tarihButonu, &QPushButton::clicked, this, [this] { QevGorev::baslat(tarihSec()); });
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.trailing = m_tarihButonu;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(malTeslimFisleriMetod()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_satirlar = new QVBoxLayout(icerik);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    // setTarih() writes on the date button, so the button must exist by now. getDepolar() comes
    // before the load because ciz() needs the depot names for the captions.
    setTarih(m_tarih);
    getDepolar();
    QevGorev::baslat(malTeslimFisleriMetod());
}

MalTeslimFisleriPage::~MalTeslimFisleriPage() = default;

// Changes only the date and the button's text; whoever calls it must start a new load for the list
// to follow.
void MalTeslimFisleriPage::setTarih(const QDate &gun)
{
    m_tarih = gun;
    m_tarihButonu->setText(gun.toString(QStringLiteral("dd.MM.yyyy")));
}

// If the read fails, m_depolar stays empty and the page still works, but getDepoAdi() then finds
// no names.
void MalTeslimFisleriPage::getDepolar()
{
    const DbResult<Rows> r = BllDepo().getAll();
    if (r)
        m_depolar = *r;
    else
        qWarning().noquote() << "Depolar okunamadı:" << r.error();
}

// Reads both numbers the same way before comparing them and returns the first depot that matches,
// or an empty text if there is none.
QString MalTeslimFisleriPage::getDepoAdi(const Json &nr) const
{
    const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(nr);
    // Without this return, an unreadable number would equal any depot whose own NR is unreadable,
    // as two empty optionals compare equal.
    if (!n)
        return QString();
    for (const Json &d : m_depolar)
        if (QevAlan::tamSayiMetinDahil(d, "NR") == n)
            return QevAlan::duzMetin(d, "NAME");
    return QString();
}

// Gives an empty object when there is no usable first row, so callers can look up fields without
// testing for that.
Json MalTeslimFisleriPage::ilkSatir(const Json &fis)
{
    const Json &d = QevAlan::deger(fis, "DETAYLAR");
    return d.is_array() && !d.empty() && d.front().is_object() ? d.front() : Json::object();
}

// Gives an empty text for a missing, unreadable or invalid date, so callers can put the result
// straight into a label.
QString MalTeslimFisleriPage::tarihMetni(const Json &v, const QString &bicim)
{
    const std::optional<std::string> t = QevAlan::metin(v);
    if (!t)
        return QString();
    const std::optional<QevDateTime> d = QevDateTime::fromIso(*t);
    return d && d->isValid() ? d->toQDateTime().toString(bicim) : QString();
}

// For TRCODE 25 the caption names two depots: if SOURCEINDEX is 1 for "Merkez" and DESTINDEX is 2
// for "Depo", it reads "Merkez -> Depo". An unknown depot leaves its side empty. Other slips, and
// those without a readable TRCODE, show CARIUNVAN.
QString MalTeslimFisleriPage::aciklama(const Json &fis) const
{
    if (QevAlan::tamSayiMetinDahil(fis, "TRCODE") == 25) {
        const Json ilk = ilkSatir(fis);
        return getDepoAdi(QevAlan::deger(ilk, "SOURCEINDEX")) + QStringLiteral(" -> ")
               + getDepoAdi(QevAlan::deger(ilk, "DESTINDEX"));
    }
    return QevAlan::duzMetin(fis, "CARIUNVAN");
}

// Posts a form and gives the array from the reply. The path and form are taken by value because
// they must last as long as the coroutine.
QCoro::Task<std::optional<Json>> MalTeslimFisleriPage::liste(QString yol, Json form)
{
    QPointer<MalTeslimFisleriPage> self(this);
    // Keeps the client alive until the reply, even if the page is destroyed while waiting.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(yol, std::move(form));
    const IslemSonucu s = co_await std::move(istek);
    // A destroyed page gives nullopt without a message. Callers therefore test their own pointer
    // too before they touch a member.
    if (!self)
        co_return std::nullopt;
    if (s.Sonuc.value_or(99) == 1 && s.SonucJSON.is_array())
        co_return s.SonucJSON;
    // A failed or unreadable reply: said once, nothing is kept from it.
    const auto dialogs = QevDialogService::olustur();
    auto uyari = dialogs->islemdeHataOlustu();
    co_await std::move(uyari);
    // Reached only after the message has ended, so a caller that gets nullopt need not report the
    // failure again.
    co_return std::nullopt;
}

QCoro::Task<void> MalTeslimFisleriPage::malTeslimFisleriMetod()
{
    QPointer<MalTeslimFisleriPage> self(this);
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    form["islemTuru"] = m_bayrak ? "2" : "-1";
    const std::string gun = toStd(m_tarih.toString(QStringLiteral("yyyy-MM-dd")));
    // Both ends of the range are the chosen day, so the request covers that day alone.
    form["tarih1"] = gun;
    form["tarih2"] = gun;
    auto istek = liste(QStringLiteral("/NivroBelge/MalTeslimFisleriFisBazli"), std::move(form));
    const std::optional<Json> l = co_await std::move(istek);
    if (!self)
        co_return;
    // Cleared after a failed load as well, so slips of an earlier date or search do not stay under
    // the new one.
    m_fisler.clear();
    if (l)
        for (const Json &f : *l)
            if (f.is_object() && !QevAlan::duzMetin(f, "DOCODE").isEmpty())
                m_fisler.push_back(f);
    ciz();
    Q_EMIT yuklendi();
}

// Rebuilds all the rows from m_fisler and also stores each caption in its slip.
void MalTeslimFisleriPage::ciz()
{
    // Removes widgets and layout items alike. The stretch at the end has no widget, and deleting
    // the null pointer it returns does nothing.
    while (QLayoutItem *it = m_satirlar->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    for (Json &f : m_fisler) {
        // Written into the slip before the copy for the click handlers is made, because the detail
        // page takes its title from this field.
        f["ACIKLAMA"] = toStd(aciklama(f));
        auto *satir = new QPushButton;
        satir->setObjectName(QStringLiteral("fisSatiri"));
        satir->setFlat(true);
        satir->setCursor(Qt::PointingHandCursor);
        satir->setMinimumHeight(56);
        auto *h = new QHBoxLayout(satir);
        auto *ik = new QLabel;
        ik->setPixmap(QwEkranIkonu::ikon(QStringLiteral("receipt"), QColor(0x21, 0x96, 0xF3), 24).pixmap(24, 24));
        h->addWidget(ik);
        auto *v = new QVBoxLayout;
        v->addWidget(QwUI::etiket(QStringLiteral("fisBasligi"), QevAlan::duzMetin(f, "ACIKLAMA"),
                                  QStringLiteral("font-weight:600;")));
        v->addWidget(QwUI::etiket(QStringLiteral("fisTarihi"),
                                  tarihMetni(QevAlan::deger(ilkSatir(f), "CAPIBLOCK_CREADEDDATE"),
                                             QStringLiteral("dd.MM.yyyy HH:mm"))
                                      + QLatin1Char(' ') + QevAlan::duzMetin(f, "DOCODE")));
        h->addLayout(v, 1);
        // Lets clicks on the labels go through to the row button beneath them.
        for (QLabel *l : satir->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *yaz = QwUI::ikonDugmesi(QStringLiteral("yazdirButonu"), QwEkranIkonu::ikon(QStringLiteral("print"), Qt::black),
                                      QStringLiteral("Yazdır"));
        // The handlers hold a copy, since m_fisler is cleared by the next load while a started
        // action may still be using its slip.
        const Json fis = f;
        connect(yaz, &QToolButton::clicked, this, [this, fis] { QevGorev::baslat(yazdirmaIslemleri(fis)); });
        // The print button sits inside the row button but handles its own clicks, so printing does
        // not open the details as well.
        h->addWidget(yaz);
        connect(satir, &QPushButton::clicked, this, [this, fis] { QevGorev::baslat(detaylarPage(fis)); });
        m_satirlar->addWidget(satir);
        m_satirlar->addWidget(QwUI::ayrac());
    }
    // Keeps a short list at the top; it is removed with the rows on the next redraw, so it has to
    // be added again each time.
    m_satirlar->addStretch(1);
}

QCoro::Task<void> MalTeslimFisleriPage::tarihSec()
{
    QPointer<MalTeslimFisleriPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto secim = dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    // A cancelled choice leaves both the date and the list as they were.
    if (!self || !gun)
        co_return;
    // Only the day is used; the time the picker returns is dropped.
    setTarih(gun->date());
    auto yukle = malTeslimFisleriMetod();
    co_await std::move(yukle);
}

QCoro::Task<std::optional<Json>> MalTeslimFisleriPage::getDetaylar(QString docode)
{
    Json form{{"docode", toStd(docode)}};
    auto l = liste(QStringLiteral("/NivroBelge/MalTeslimFisDetaylariFisBazliMusteriGirisCikis"), std::move(form));
    co_return co_await std::move(l);
}

// Takes the same DOCODE as getDetaylar() but asks another address; yazdirmaIslemleri() needs both
// replies.
QCoro::Task<std::optional<Json>> MalTeslimFisleriPage::getYazdirilacakDetaylar(QString docode)
{
    Json form{{"docode", toStd(docode)}};
    auto l = liste(QStringLiteral("/NivroBelge/MalTeslimFisiWithFisDetay"), std::move(form));
    co_return co_await std::move(l);
}

QCoro::Task<void> MalTeslimFisleriPage::detaylarPage(Json fis)
{
    QPointer<MalTeslimFisleriPage> self(this);
    auto d = getDetaylar(QevAlan::duzMetin(fis, "DOCODE"));
    const std::optional<Json> detaylar = co_await std::move(d);
    // No message here: liste() has already shown the failure.
    if (!self || !detaylar)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new MalTeslimFisDetayPage(fis, *detaylar));
    co_await std::move(modal);
}

// Collects everything for printing first and asks for the document type last, so a failed read
// ends the action before the user has to choose. The second request is sent only after the first
// has succeeded.
QCoro::Task<void> MalTeslimFisleriPage::yazdirmaIslemleri(Json fis)
{
    QPointer<MalTeslimFisleriPage> self(this);
    MalTeslimFisiEkBilgiler ek;
    ek.cariRef = -1;
    const QString docode = QevAlan::duzMetin(fis, "DOCODE");
    auto d = getDetaylar(docode);
    const std::optional<Json> detaylar = co_await std::move(d);
    if (!self || !detaylar)
        co_return;
    auto y = getYazdirilacakDetaylar(docode);
    const std::optional<Json> yazilacak = co_await std::move(y);
    if (!self || !yazilacak)
        co_return;
    const Json &fisSatirlari = QevAlan::deger(fis, "DETAYLAR");
    if (fisSatirlari.is_array() && !fisSatirlari.empty()) {
        const Json ilk = ilkSatir(fis);
        ek.fisNo = QevAlan::duzMetin(ilk, "FICHENO");
        // The depot names are filled in only for TRCODE 25, the same case in which aciklama()
        // shows two depots. An unreadable index is looked up as -1.
        if (QevAlan::tamSayiMetinDahil(fis, "TRCODE") == 25) {
            ek.cikisAmbari = getDepoAdi(QevAlan::tamSayiMetinDahil(ilk, "SOURCEINDEX").value_or(-1));
            ek.girisAmbari = getDepoAdi(QevAlan::tamSayiMetinDahil(ilk, "DESTINDEX").value_or(-1));
        }
    }
    // The print rows become typed lines; one that cannot be converted is logged and skipped, and
    // the rest are still printed.
    std::vector<M_ORDER_LINE> satirlar;
    for (const Json &r : *yazilacak) {
        auto s = M_ORDER_LINE::fromJson(r);
        if (s)
            satirlar.push_back(std::move(*s));
        else
            qWarning().noquote() << "Yazdırılacak satır okunamadı:" << s.error();
    }
    const auto dialogs = QevDialogService::olustur();
    auto secim = dialogs->showPageInModal(this, yazdirmaSecimi(), false);
    const Json islem = co_await std::move(secim);
    // Goes on only with a number, here 102 or 103 from the choice buttons; closing with "Kapat"
    // stops here.
    if (!self || !islem.is_number_integer())
        co_return;
    MtmYazdirArgs a;
    a.detaylar = std::move(satirlar);
    // The details of the first request are passed on as raw JSON next to the typed lines of the
    // second.
    a.detaylarDynamic = *detaylar;
    a.islem = islem.get<qint64>();
    // The printer object is a local of this coroutine, so it has to be awaited here: it then lives
    // until mtmYazdir() has finished.
    BllYazici yazici;
    auto yaz = yazici.mtmYazdir(ek, std::move(a));
    co_await std::move(yaz);
}
