/*
 * Posts the filter and the search text to the server, keeps the reply in m_liste and draws one
 * widget for a record. A row's handlers hold just its index; a press turns the index into a map of
 * its own through kayit and starts a coroutine with it. Approving and rejecting share m_calisiyor
 * and read the full record from the server again, while the amount and the editing work on the
 * row's own map. A successful action ends with the list requested anew, which replaces the store
 * and the widgets together. The page can be destroyed during a wait, so a coroutine that still
 * needs it checks a QPointer first.
 */
#include "tahsilatonaylamapage.h"

#include "business/bllcarikart.h"
#include "business/blltahsilatodeme.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {


QToolButton *onaylamaIkonButonu(const char *ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24), ipucu);
}

// A date that shortDate cannot read is shown as the raw text of the field, so a row does not lose
// it.
QString kayitGunu(const Json &kayit, const char *alan)
{
    const QString metin = QevAlan::duzMetin(kayit, alan);
    const auto t = Ortak::shortDate(metin);
    return t ? Ortak::formatDatetime(*t) : metin;
}

// Unpacks a map that the record carries as JSON text. Empty text, and text holding something other
// than an object, such as "[1,2]" or "null", give a null Json.
Json jsonHaritasi(const Json &kayit, const char *alan)
{
    const QString metin = QevAlan::duzMetin(kayit, alan);
    if (metin.isEmpty())
        return Json();
    const Json j = Ortak::qevJsonDecode(metin);
    return j.is_object() ? j : Json();
}

} // namespace

// The order matters: the filter is set before panelKur, whose fields take their first values from
// it, and before the first request, which sends it. The column must exist by then too, because ciz
// puts the rows into it.
TahsilatOnaylamaPage::TahsilatOnaylamaPage(Saat saat, QWidget *parent)
    : QWidget(parent), m_saat(std::move(saat)), m_http(std::make_shared<QevHttp>()),
      m_aranan(new QwTextController(QString(), this))
{
    setObjectName(QStringLiteral("TahsilatOnaylamaPage"));
    // A clock handed in by the caller replaces the system time; here it decides the seven days of
    // the first filter.
    m_filtre = ilkFiltre(m_saat ? m_saat() : QevDateTime::now());
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, QStringLiteral("Tahsilat Onaylama"));
    m_filtreButonu = onaylamaIkonButonu("filtreButonu", "filter", Qt::white, Static::getLangData("filtre"));
    connect(m_filtreButonu, &QToolButton::clicked, this, [this] { filtrePaneliAc(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout())) {
        h->addStretch(1);
        h->addWidget(m_filtreButonu);
    }
    v->addWidget(bas);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    // The submitted text is ignored because the request reads the controller itself, so every
    // reload uses what the search field holds at that moment.
    s.onSubmit = [this](const QString &) { baslat(tempTahsilatOdemeListesiMetod()); };
    s.card = true;
    s.bottomMargin = 0;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("arama"));
    v->addWidget(m_arama);
    v->addWidget(qwKayanListe(m_kolon, 0), 1);
    m_kolon->addStretch(1);
    panelKur();
    baslat(tempTahsilatOdemeListesiMetod());
}

TahsilatOnaylamaPage::~TahsilatOnaylamaPage() = default;

// A QCoro task starts running when it is called and goes on after its handle is dropped, so
// letting `g` die here detaches it. Nobody waits for the result: the end is seen through yuklendi
// or islemBitti.
void TahsilatOnaylamaPage::baslat(QCoro::Task<void> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

// The first filter: from 604800 seconds (7 x 24 x 3600) before `simdi` up to `simdi`, pending
// records. For 15 May 10:00 tarih1 is 8 May 10:00, if no clock change lies between. The
// microseconds are passed on separately because QDateTime keeps just milliseconds. The panel has
// no field for cpType, so it stays -1 unless changed through filtre().
Json TahsilatOnaylamaPage::ilkFiltre(const QevDateTime &simdi)
{
    const QevDateTime once = QevDateTime::fromQDateTime(simdi.toQDateTime().addSecs(-604800), simdi.microsecond());
    Json f = Json::object();
    f["tarih1"] = once.toSqlText();
    f["tarih2"] = simdi.toSqlText();
    f["mType"] = -1;
    f["cpType"] = -1;
    f["status"] = 0;
    return f;
}

// A record without a customer name is titled "Cari bağımsız", and a missing STATUS counts as 0,
// pending. With the name "ABC", STATUS 1 and no MODIFIED_USER_DEF the title is "ABC - (Yönetici
// Onayladı)".
QString TahsilatOnaylamaPage::baslik(const Json &k)
{
    QString cari = QevAlan::duzMetin(k, "CARI_DEFINITION");
    if (cari.isEmpty())
        cari = QStringLiteral("Cari bağımsız");
    QString durum;
    switch (QevAlan::tamSayiMetinDahil(k, "STATUS").value_or(0)) {
    case 1: {
        const QString onaylayan = QevAlan::duzMetin(k, "MODIFIED_USER_DEF");
        durum = (onaylayan.isEmpty() ? QStringLiteral("Yönetici") : onaylayan) + QStringLiteral(" Onayladı");
        break;
    }
    case 2:
        durum = QStringLiteral("Reddedildi");
        break;
    default:
        durum = QStringLiteral("Onay bekliyor");
    }
    return cari + QStringLiteral(" - (") + durum + QLatin1Char(')');
}

QColor TahsilatOnaylamaPage::onayRenkGetir(const Json &k)
{
    const qint64 d = QevAlan::tamSayiMetinDahil(k, "STATUS").value_or(0);
    return d == 0 || d == 2 ? QwTema::kKirmizi : QwTema::kMavi;
}

// M_TYPE 4 gives the card, 2 and 3 the document, and the rest, a missing value included, the money
// icon. A missing CP_TYPE compares unequal to 2 and so gives blue.
std::pair<QString, QColor> TahsilatOnaylamaPage::iconGetir(const Json &k)
{
    const qint64 m = QevAlan::tamSayiMetinDahil(k, "M_TYPE").value_or(0);
    const QString ad = m == 4 ? QStringLiteral("credit_card")
                       : (m == 2 || m == 3) ? QStringLiteral("description")
                                            : QStringLiteral("money");
    return {ad, QevAlan::tamSayiMetinDahil(k, "CP_TYPE") == 2 ? QwTema::kKirmizi : QwTema::kMavi};
}

// Requests the list with the filter as it stands at the call; the form is complete before the
// first wait, so later changes in the panel do not reach a request under way. The page's QevHttp
// is held by a shared pointer of its own, which keeps it alive if the page goes meanwhile.
QCoro::Task<void> TahsilatOnaylamaPage::tempTahsilatOdemeListesiMetod()
{
    QPointer<TahsilatOnaylamaPage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    // The choices are kept as numbers in the filter and go out as text: -1 becomes "-1".
    form["mType"] = QevAlan::duzMetin(m_filtre, "mType").toStdString();
    form["cpType"] = QevAlan::duzMetin(m_filtre, "cpType").toStdString();
    form["aranan"] = toStd(m_aranan->text());
    form["status"] = QevAlan::duzMetin(m_filtre, "status").toStdString();
    form["tarih1"] = QevAlan::deger(m_filtre, "tarih1");
    form["tarih2"] = QevAlan::deger(m_filtre, "tarih2");
    auto istek = QevListeIstegi::iste(http, QStringLiteral("/Belge/TempTahsilatOdemeListesi"), std::move(form));
    QevListeIstegi::Cevap sonuc = co_await std::move(istek);
    if (!self)
        co_return;
    // A reply without a list of maps leaves the shown one.
    if (sonuc.satirlar) {
        m_liste = std::move(sonuc.satirlar);
        ciz();
    }
    // Sent after a reply without a list as well, so whoever waits for the signal is released
    // either way.
    Q_EMIT yuklendi();
}

// The widgets made here hold indexes into m_liste, so this must follow whenever the store is
// replaced by one with other rows; otherwise a press would act on a different record.
void TahsilatOnaylamaPage::ciz()
{
    QWidget *w = qwAyracliSatirlar(
        qsizetype(liste().satirSayisi()), [this](qsizetype i) { return satir(size_t(i)); }, QStringLiteral("onayListesi"));
    QPointer<QWidget> eski(m_icerik);
    qwListeIcerigiKoy(m_kolon, eski, w);
    m_icerik = w;
}

// Finds the rows by object name among the direct children of the content widget, so a row must
// keep the name "onaySatiri" and must not be wrapped in another widget.
QList<QWidget *> TahsilatOnaylamaPage::satirlar() const
{
    return m_icerik ? m_icerik->findChildren<QWidget *>(QStringLiteral("onaySatiri"), Qt::FindDirectChildrenOnly)
                    : QList<QWidget *>();
}

// Before the first list a shared empty store is returned, so callers get a valid reference and a
// row count of 0.
const QevSatirDeposu &TahsilatOnaylamaPage::liste() const
{
    static const QevSatirDeposu bos;
    return m_liste ? *m_liste : bos;
}

// The bound is taken from liste(), which counts 0 rows while m_liste is null, so the pointer is
// not followed before a list exists.
std::optional<Json> TahsilatOnaylamaPage::kayit(size_t i) const
{
    if (i >= liste().satirSayisi())
        return std::nullopt;
    return m_liste->satir(i);
}

// Changes one cell without redrawing, so the field being typed in keeps its focus and the row
// indexes stay valid. m_liste is empty from the move until the last line puts the store back:
// nothing in between may call liste() or kayit().
void TahsilatOnaylamaPage::tutarYaz(size_t i, double tutar)
{
    if (i >= liste().satirSayisi())
        return;
    // The page alone holds its records once they are shown: the cell is written in place.
    std::shared_ptr<QevSatirDeposu> d = QevSatirGorunumu::genisletilebilir(std::move(m_liste));
    d->hucreYaz(i, d->sutunEkle("TOTAL"), Json(tutar));
    m_liste = std::move(d);
}

// Draws one record. The handlers capture the index and read the record again when pressed, so they
// see an amount typed after the drawing, which `k` does not hold. A pending row gets the amount
// field, the tap and the two buttons; a decided one shows the day of its last change instead.
QWidget *TahsilatOnaylamaPage::satir(size_t i)
{
    // The record as a map while its texts are made; none is kept.
    const Json k = m_liste->satir(i);
    const bool bekliyor = QevAlan::tamSayiMetinDahil(k, "STATUS").value_or(0) == 0;
    auto *w = new QwDokunmaAlani;
    w->setObjectName(QStringLiteral("onaySatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(8, 6, 8, 6);
    if (bekliyor) {
        const auto [ikonAdi, ikonRengi] = iconGetir(k);
        auto *ikon = new QLabel;
        ikon->setObjectName(QStringLiteral("turIkonu"));
        ikon->setPixmap(QwEkranIkonu::ikon(ikonAdi, ikonRengi, 24).pixmap(24, 24));
        QwInputFieldV2::Secenekler s;
        // Up to 15 significant digits without trailing zeros: 1250.50 appears as "1250.5", and a
        // sum stored as 0.30000000000000004 as "0.3".
        s.initialValue = QString::number(QevAlan::ondalikMetinDahil(k, "TOTAL").value_or(0), 'g', 15);
        s.labeltext = QStringLiteral("Tutar");
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        s.prefixIcon = ikon;
        // The typed amount lives in the row; only Enter sends it.
        s.onChanged = [this, i](const QString &m) { tutarYaz(i, Ortak::inputFormatMoney(m)); };
        // The cell is written before the record is read, so the map that is sent carries the
        // submitted amount even if no change was reported before Enter.
        s.onSubmit = [this, i](const QString &m) {
            tutarYaz(i, Ortak::inputFormatMoney(m));
            if (std::optional<Json> r = kayit(i))
                baslat(tahsilatTutarGuncelle(std::move(*r)));
        };
        auto *tutar = new QwInputFieldV2(s);
        tutar->setObjectName(QStringLiteral("tutarAlani"));
        tutar->setFixedWidth(128);
        h->addWidget(tutar);
        // Opens the record for editing with the amount as it now stands in the cell, sent or not.
        w->setOnTap([this, i] {
            if (std::optional<Json> r = kayit(i))
                baslat(tahsilatOdemeDuzenle(std::move(*r)));
        });
    }
    auto *orta = new QVBoxLayout;
    auto *b = new QLabel(baslik(k));
    b->setObjectName(QStringLiteral("baslik"));
    b->setStyleSheet(QStringLiteral("color:%1;").arg(onayRenkGetir(k).name()));
    orta->addWidget(b);
    auto *a1 = new QLabel(Ortak::formatMoney(QevAlan::ondalikMetinDahil(k, "TOTAL").value_or(0)) + QStringLiteral(" | ")
                          + QevAlan::duzMetin(k, "M_TYPE_NAME") + QLatin1Char(' ') + QevAlan::duzMetin(k, "CP_TYPENAME"));
    a1->setObjectName(QStringLiteral("altSatir1"));
    a1->setStyleSheet(QStringLiteral("font-weight:bold;"));
    orta->addWidget(a1);
    QString kaydeden = QevAlan::duzMetin(k, "CREATED_USER_DEF");
    if (kaydeden.isEmpty())
        kaydeden = QStringLiteral("Belirtilmemiş");
    auto *a2 = new QLabel(QStringLiteral("+ ") + kaydeden + QStringLiteral(" - ") + kayitGunu(k, "CREATED_DATE"));
    a2->setObjectName(QStringLiteral("altSatir2"));
    orta->addWidget(a2);
    h->addLayout(orta, 1);
    if (bekliyor) {
        QToolButton *onay = onaylamaIkonButonu("onaylaButonu", "check_circle", QwTema::kMavi, QString::fromUtf8("Onayla"));
        connect(onay, &QToolButton::clicked, this, [this, i] {
            if (std::optional<Json> r = kayit(i))
                baslat(tahsilatOdemeOnayla(std::move(*r)));
        });
        h->addWidget(onay);
        QToolButton *red = onaylamaIkonButonu("reddetButonu", "close", QwTema::kKirmizi, QString::fromUtf8("Reddet"));
        connect(red, &QToolButton::clicked, this, [this, i] {
            if (std::optional<Json> r = kayit(i))
                baslat(tahsilatOdemeReddet(std::move(*r)));
        });
        h->addWidget(red);
    } else {
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("edit"), Qt::gray, 20).pixmap(20, 20));
        h->addWidget(ikon);
        auto *tarih = new QLabel(kayitGunu(k, "LAST_MODIFIED_DATE"));
        tarih->setObjectName(QStringLiteral("degisimTarihi"));
        h->addWidget(tarih);
    }
    return w;
}

// `kayit` is a reference, so it is used just before the first wait; after it neither the caller's
// map nor the page is touched. A successful reply whose result is not an object counts as no
// record.
QCoro::Task<std::optional<Json>> TahsilatOnaylamaPage::kayitGetir(const Json &kayit)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["tahsilatOdemeID"] = QevAlan::duzMetin(kayit, "ID").toStdString();
    auto istek = http->httpPost(QStringLiteral("/Belge/TempTahsilatOdemeGetirID"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_object())
        co_return std::nullopt;
    co_return sonuc.SonucJSON;
}

// The map and the question are taken by value because they must outlast the dialog. The record is
// looked up by its ID after the answer, so approving and rejecting work on what the server holds
// then: an amount typed into the row but not sent is not part of it.
QCoro::Task<std::optional<Json>> TahsilatOnaylamaPage::sorupGetir(Json kayit, QString soru)
{
    QPointer<TahsilatOnaylamaPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto sor = dialogs->showAlert(this, QStringLiteral("Uyarı"), soru, true);
    const bool evet = co_await std::move(sor);
    if (!self || !evet)
        co_return std::nullopt;
    auto getir = kayitGetir(kayit);
    std::optional<Json> tam = co_await std::move(getir);
    // The page may have gone during the reading too; the caller gets nothing and has to check its
    // own pointer before touching the page.
    co_return self ? tam : std::nullopt;
}

// Works in a fixed order: question and full record, ERP, local record, approval on the server, new
// list. Each step starts after the reply to the one before, and a refused ERP booking ends the run
// before anything is written here.
QCoro::Task<void> TahsilatOnaylamaPage::tahsilatOdemeOnayla(Json kayit)
{
    // A second press while one runs does nothing.
    if (m_calisiyor)
        co_return;
    // Set before the question is shown, so a second dialog cannot open over the first.
    // tahsilatOdemeReddet tests the same flag, hence an approval and a rejection cannot overlap.
    m_calisiyor = true;
    QPointer<TahsilatOnaylamaPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const std::shared_ptr<QevHttp> http = m_http;
    // Every exit with a living page must pass through here, or the flag stays set and both buttons
    // do nothing from then on. Capturing `self` by reference holds across the waits because both
    // live in the same coroutine frame.
    auto bitir = [&self] {
        if (self) {
            self->m_calisiyor = false;
            Q_EMIT self->islemBitti();
        }
    };
    auto karar = sorupGetir(kayit, QStringLiteral("Onay işlemi yapılacaktır. Devam etmek istiyor musunuz?"));
    std::optional<Json> tam = co_await std::move(karar);
    if (!self || !tam) {
        bitir();
        co_return;
    }
    // Without a stored staff record an empty map is used and the approval goes on.
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    (*tam)["IS_SYNC"] = 1;
    (*tam)["STATUS"] = 1;
    (*tam)["MODIFIED_USER"] = QevAlan::deger(kullanici, "ID");
    (*tam)["LAST_MODIFIED_DATE"] = toStd(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    QevHttp::PostSecenekleri yukle;
    yukle.showLoading = true;
    Json gonder = Json::object();
    // The field holds a list as JSON text, so a single record is wrapped too: "[{...}]". The named
    // Json::array keeps the braces from being read as a plain copy of the record.
    gonder["eklenecek_tahsilatlar_odemeler"] = Json::array({*tam}).dump();
    auto g = http->httpPost(QStringLiteral("/Belge/TahsilatKaydetOfflineKayitlar"), gonder, yukle);
    const IslemSonucu gonderildi = co_await std::move(g);
    if (!self) {
        co_return;
    }
    // The local record says "sent": it is written only once the ERP has it.
    if (!gonderildi.basarili()) {
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
        bitir();
        co_return;
    }
    // A failed local write is logged and does not stop the run: the ERP already has the record,
    // and the approval still has to reach the server.
    if (auto y = BllTahsilatOdeme().insertOrUpdate(*tam); !y)
        qWarning().noquote() << "Onaylanan tahsilat yazılamadı:" << y.error();
    Json onayForm = Json::object();
    onayForm["tahsilatOdemeJson"] = tam->dump();
    auto o = http->httpPost(QStringLiteral("/Belge/TahsilatOdemeOnayla"), onayForm, yukle);
    const IslemSonucu onaylandi = co_await std::move(o);
    if (!self)
        co_return;
    if (onaylandi.basarili()) {
        auto l = tempTahsilatOdemeListesiMetod();
        co_await std::move(l);
    } else {
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
    }
    // Comes after the new list is drawn, so until then a press on an approve or reject button of
    // an old row is ignored.
    bitir();
}

// Same guard and question as the approval, but the full record is just saved back with STATUS 2:
// neither the ERP booking nor the local record is touched.
QCoro::Task<void> TahsilatOnaylamaPage::tahsilatOdemeReddet(Json kayit)
{
    if (m_calisiyor)
        co_return;
    m_calisiyor = true;
    QPointer<TahsilatOnaylamaPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const std::shared_ptr<QevHttp> http = m_http;
    auto bitir = [&self] {
        if (self) {
            self->m_calisiyor = false;
            Q_EMIT self->islemBitti();
        }
    };
    auto karar = sorupGetir(kayit, QStringLiteral("Tahsilat reddedilecektir. Devam etmek istiyor musunuz?"));
    std::optional<Json> tam = co_await std::move(karar);
    if (!self || !tam) {
        bitir();
        co_return;
    }
    (*tam)["STATUS"] = 2;
    QevHttp::PostSecenekleri yukle;
    yukle.showLoading = true;
    Json form = Json::object();
    form["tahsilatOdeme"] = tam->dump();
    auto r = http->httpPost(QStringLiteral("/Belge/TempTahsilatOdemeEkleGuncelle"), form, yukle);
    const IslemSonucu sonuc = co_await std::move(r);
    if (!self)
        co_return;
    if (sonuc.basarili()) {
        auto n = dialogs->snackBar(QStringLiteral("Bilgi"), QStringLiteral("İşlem başarıyla tamamlandı."), 2000);
        co_await std::move(n);
        // The notice is waited for, and the page can be closed while it shows.
        if (!self)
            co_return;
        auto l = tempTahsilatOdemeListesiMetod();
        co_await std::move(l);
    } else {
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
    }
    bitir();
}

// The map comes with the typed TOTAL already in it, since the row writes the cell before reading
// the record. On success the new list replaces the typed text with the server's amount.
QCoro::Task<void> TahsilatOnaylamaPage::tahsilatTutarGuncelle(Json kayit)
{
    QPointer<TahsilatOnaylamaPage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri yukle;
    yukle.showLoading = true;
    Json form = Json::object();
    form["tahsilatOdemeJson"] = kayit.dump();
    auto r = http->httpPost(QStringLiteral("/Belge/TahsilatOdemeOnayla"), form, yukle);
    const IslemSonucu sonuc = co_await std::move(r);
    if (!self)
        co_return;
    if (sonuc.basarili()) {
        auto l = tempTahsilatOdemeListesiMetod();
        co_await std::move(l);
    } else {
        // The typed amount stays in the row.
        const auto dialogs = QevDialogService::olustur();
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
    }
    if (self)
        Q_EMIT islemBitti();
}

// Opens the collection entry filled from the record and sends back what it returns. `kayit` is
// this coroutine's own map: the edits reach the list through the reload at the end, not through
// m_liste.
QCoro::Task<void> TahsilatOnaylamaPage::tahsilatOdemeDuzenle(Json kayit)
{
    QPointer<TahsilatOnaylamaPage> self(this);
    const auto kartlar = BllCariKart().getAll({.entity = Json{{"LOGICALREF", QevAlan::deger(kayit, "CLCARD_ID")}}});
    // The entry needs the customer's card, so a record whose CLCARD_ID finds none does not open.
    if (!kartlar || kartlar->empty())
        co_return;
    Json a = Json::object();
    a["cari"] = kartlar->front();
    a["tur"] = QevAlan::deger(kayit, "CP_TYPE");
    a["tutar"] = QevAlan::deger(kayit, "TOTAL");
    a["fisNo"] = QevAlan::deger(kayit, "FICHE_NO");
    a["aciklama"] = QevAlan::deger(kayit, "DESCR");
    a["turKodu"] = QevAlan::deger(kayit, "M_TYPE");
    a["mod"] = 1;
    a["ekBilgi"] = jsonHaritasi(kayit, "EK_BILGI_JSON");
    a["cekSenetBilgi"] = jsonHaritasi(kayit, "CEK_SENET_BILGISI_JSON");
    a["tarih"] = QevAlan::deger(kayit, "CREATED_DATE");
    a["bankaHesap"] = QevAlan::deger(kayit, "BANKACC_REF");
    QWidget *sayfa = MusteriTahsilatOdemePage::argumanlardan(a);
    if (!sayfa)
        co_return;
    auto ac = Ortak::navPush(this, sayfa);
    const Json sonuc = co_await std::move(ac);
    // A result that is not a map means there is nothing to save; the record and the list stay as
    // they are.
    if (!self || !sonuc.is_object())
        co_return;
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    kayit["MODIFIED_USER"] = QevAlan::deger(kullanici, "SLSMAN_REF");
    kayit["LAST_MODIFIED_DATE"] = QevDateTime::now().toSqlText();
    kayit["FICHE_NO"] = QevAlan::deger(sonuc, "fisNo");
    kayit["DESCR"] = QevAlan::deger(sonuc, "aciklama");
    kayit["TOTAL"] = QevAlan::deger(sonuc, "tutar");
    kayit["M_TYPE"] = QevAlan::deger(sonuc, "islemTuru");
    // The record keeps its old CREATED_DATE when the entry returns no date.
    if (const auto t = MusteriTahsilatOdemePage::islemTarihi(sonuc))
        kayit["CREATED_DATE"] = QevDateTime::fromQDateTime(*t).toSqlText();
    const Json &banka = QevAlan::deger(sonuc, "bankaHesap");
    // Without a bank account in the result the record keeps its earlier BANK_REF and BANKACC_REF;
    // the two are replaced together so that they name the same account.
    if (banka.is_object() && !banka.empty()) {
        kayit["BANK_REF"] = QevAlan::deger(banka, "BANKREF");
        kayit["BANKACC_REF"] = QevAlan::deger(banka, "LOGICALREF");
    }
    // Both maps go back as JSON text, the form jsonHaritasi reads when the record is opened again.
    // A null is stored as "null", which it reads as no map.
    kayit["CEK_SENET_BILGISI_JSON"] = QevAlan::deger(sonuc, "cekSenetBilgi").dump();
    kayit["EK_BILGI_JSON"] = QevAlan::deger(sonuc, "ekBilgi").dump();

    const std::shared_ptr<QevHttp> http = m_http;
    QevHttp::PostSecenekleri yukle;
    yukle.showLoading = true;
    Json form = Json::object();
    form["tahsilatOdeme"] = kayit.dump();
    auto r = http->httpPost(QStringLiteral("/Belge/TempTahsilatOdemeEkleGuncelle"), form, yukle);
    const IslemSonucu cevap = co_await std::move(r);
    if (!self)
        co_return;
    const auto dialogs = QevDialogService::olustur();
    if (cevap.basarili()) {
        auto n = dialogs->snackBar(QStringLiteral("Bilgi"), QStringLiteral("İşlem Başarılı"), 1000);
        co_await std::move(n);
    } else {
        auto n = dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("Bir Hata Oluştu"), 1000, 0xFFF44336);
        co_await std::move(n);
    }
    if (!self)
        co_return;
    // Reloaded after a failure as well, so the rows show what the server holds.
    auto l = tempTahsilatOdemeListesiMetod();
    co_await std::move(l);
    if (self)
        Q_EMIT islemBitti();
}

// The panel is a child of the page outside its layout, so it lies over the list and resizeEvent
// has to place it. Its fields write into m_filtre at once; the confirm button merely closes the
// panel and requests the list, and a search submitted before that already uses the new choices.
void TahsilatOnaylamaPage::panelKur()
{
    auto *panel = new QFrame(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("filtrePaneli"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#filtrePaneli{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_filtreOnay = onaylamaIkonButonu("filtreOnayButonu", "check_circle", Qt::white, QString::fromUtf8("Uygula"));
    connect(m_filtreOnay, &QToolButton::clicked, this, [this] {
        m_panel->hide();
        baslat(tempTahsilatOdemeListesiMetod());
    });
    v->addWidget(new QwDrawerAppBar({m_filtreOnay}));
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(12, 12, 12, 12);
    g->setSpacing(10);
    // Builds a choice bound to one filter key. The chosen ID arrives as text and is stored as a
    // number, as in ilkFiltre: "2" becomes 2, and text that is no number becomes 0.
    auto secim = [this](const char *liste, const char *anahtar, const QString &etiket) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("NAME");
        s.labelText = etiket;
        const std::string alan = anahtar;
        return new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, anahtar), Static::staticListe()[liste],
                                             [this, alan](const QString &d) { m_filtre[alan] = d.toLongLong(); }, s);
    };
    m_tur = secim("TAHSILAT_TURLERI", "mType", QStringLiteral("Tahsilat Türü"));
    m_tur->setObjectName(QStringLiteral("turSecimi"));
    g->addWidget(m_tur);
    m_durum = secim("ONAY_DURUM_TURLERI", "status", QStringLiteral("Onay Durumu"));
    m_durum->setObjectName(QStringLiteral("durumSecimi"));
    g->addWidget(m_durum);
    // A chosen day is stored as SQL text, the form ilkFiltre gives the dates, so the request can
    // pass either on unchanged.
    auto tarihAlani = [this](const char *baslik, const char *anahtar) {
        const std::string alan = anahtar;
        return QwDateTime::gunAlani(
            QString::fromUtf8(baslik), QevAlan::gunYoksaBugun(m_filtre, anahtar),
            [this, alan](const QDateTime &t) { m_filtre[alan] = QevDateTime::fromQDateTime(t).toSqlText(); });
    };
    m_baslangic = tarihAlani("Başlangıç Tarihi", "tarih1");
    g->addWidget(m_baslangic);
    m_bitis = tarihAlani("Bitiş Tarihi", "tarih2");
    g->addWidget(m_bitis);
    g->addStretch(1);
    v->addWidget(govde, 1);
    // Hidden from the start, since a child widget would otherwise appear together with the page.
    panel->hide();
}

// The null event makes resizeEvent just place the panel for the present page size; raising it then
// puts it above the list.
void TahsilatOnaylamaPage::filtrePaneliAc()
{
    resizeEvent(nullptr);
    m_panel->show();
    m_panel->raise();
}

// The panel takes four fifths of the width, at least 300 but no more than the page, along the
// right edge. A page of 400 gives 320 at x = 80; one of 350 gives 280, raised to 300, at x = 50;
// one of 280 is covered whole. Before panelKur has run there is no panel to place.
void TahsilatOnaylamaPage::resizeEvent(QResizeEvent *e)
{
    if (e)
        QWidget::resizeEvent(e);
    if (m_panel) {
        const int w = qMin(width(), qMax(300, width() * 4 / 5));
        m_panel->setGeometry(width() - w, 0, w, height());
    }
}
