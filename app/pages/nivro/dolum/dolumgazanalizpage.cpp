/*
 * Shows one filling with its cylinders and lets the user enter analysis values for a single
 * cylinder or for all of them at once. The filling either arrives with the page's arguments or is
 * fetched by id, is kept in m_dolum, and ciz builds the whole content from it. An apply button
 * hands its values to dolumAnalizDegeriEkleGuncelle, which saves them cylinder by cylinder and
 * reads the filling again after each accepted save, and that redraws the page. The coroutines
 * check after each wait that the page still exists before they touch a member.
 */
#include "dolumgazanalizpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString gaMetin(const char *s) { return QString::fromUtf8(s); }
} // namespace

// Accepts a ready filling, a list of ids, or both. When dolumRaporu is an object the constructor
// draws it and does not use the ids.
QWidget *DolumGazAnalizPage::argumanlardan(const Json &a)
{
    const Json &d = QevAlan::deger(a, "dolumRaporu");
    std::vector<qint64> idler;
    // Entries that do not read as whole numbers are dropped without notice.
    if (const Json &l = QevAlan::deger(a, "dolumIslemIdArray"); l.is_array())
        for (const Json &x : l)
            if (const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(x))
                idler.push_back(*id);
    return new DolumGazAnalizPage(d.is_object() ? std::optional<Json>(d) : std::nullopt, std::move(idler));
}

DolumGazAnalizPage::DolumGazAnalizPage(std::optional<Json> dolum, std::vector<qint64> idler, QWidget *parent)
    : QWidget(parent), m_dolum(std::move(dolum)), m_dolumBack(std::make_unique<DolumBack>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DolumGazAnalizPage"));
    setMinimumSize(480, 560);
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Dolum Gaz Analiz")));
    auto *icerik = new QWidget;
    m_icerik = new QVBoxLayout(icerik);
    m_icerik->setContentsMargins(8, 8, 8, 8);
    v->addWidget(icerik, 1);
    // Drawn at once in either case: without a filling this shows the waiting text until
    // dolumIslemGetir has one and draws again.
    ciz();
    if (!m_dolum)
        QevGorev::baslat(dolumIslemGetir(std::move(idler)));
}

DolumGazAnalizPage::~DolumGazAnalizPage() = default;

// Reduces any object to exactly four keys. Only strings survive: {"saflik": "99.5", "sicaklik":
// 20} gives saflik "99.5" and null for the other three.
Json DolumGazAnalizPage::analizDegerleri(const Json &kaynak)
{
    Json a = Json::object();
    for (const char *k : {"guid", "saflik", "dolumBasinci", "sicaklik"}) {
        const Json &d = QevAlan::deger(kaynak, k);
        a[k] = d.is_string() ? d : Json();
    }
    return a;
}

std::vector<Json> DolumGazAnalizPage::kartinAnalizleri(const Json &dolum, const Json &kartId)
{
    std::vector<Json> l;
    const Json &analizler = QevAlan::deger(dolum, "DOLUM_ANALIZ_DEGERLERI");
    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(kartId);
    // The id must be readable before comparing: two empty optionals are equal, so without this
    // test a card without an id would match every analysis without one.
    if (analizler.is_array() && id)
        for (const Json &a : analizler)
            if (QevAlan::tamSayiMetinDahil(a, "TUP_KIMLIK_KART_ID") == id)
                l.push_back(a);
    return l;
}

QCoro::Task<void> DolumGazAnalizPage::dolumIslemGetir(std::vector<qint64> idler)
{
    QPointer<DolumGazAnalizPage> self(this);
    // The dates run from the start of 1980 to the present moment, so in practice the ids are what
    // selects the filling.
    auto istek = m_dolumBack->getDolumRaporlari(QString(), QDateTime(QDate(1980, 1, 1), QTime(0, 0)),
                                               QDateTime::currentDateTime(), QString(), std::move(idler));
    const std::optional<std::vector<Json>> l = co_await std::move(istek);
    // The page may have been closed during the request; m_dolum and the layout would then no
    // longer exist.
    if (!self)
        co_return;
    // Only the first filling is used. A failed or empty reply leaves m_dolum and the drawn content
    // as they were.
    if (l && !l->empty()) {
        m_dolum = l->front();
        ciz();
    }
    // Sent after a failed or empty read too, so it tells that loading has ended, not that a
    // filling is there.
    Q_EMIT yuklendi();
}

QWidget *DolumGazAnalizPage::getListTile(const QString &deger, const QString &etiket, const QString &ikon)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("baslikSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(4, 2, 4, 2);
    auto *ik = new QLabel;
    ik->setPixmap(QwEkranIkonu::ikon(ikon, QwTema::anaRenk(), 24).pixmap(24, 24));
    h->addWidget(ik);
    auto *kv = new QVBoxLayout;
    kv->addWidget(QwUI::etiket(QStringLiteral("deger"), deger, QStringLiteral("font-weight:600;")));
    kv->addWidget(QwUI::etiket(QStringLiteral("etiket"), etiket, QStringLiteral("color:grey;")));
    h->addLayout(kv, 1);
    return w;
}

// Builds the three fields and their apply button around one shared analiz object, which lives as
// long as the widgets' callbacks do. dolumHareket decides the reach of the button: a movement
// means that cylinder alone, no value means all the cylinders of the filling.
QWidget *DolumGazAnalizPage::getFlexAnalizDeger(std::shared_ptr<Json> analiz, std::optional<Json> dolumHareket)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("analizDegerleri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto &[anahtar, baslik] : {std::pair{"saflik", "Saflık"}, std::pair{"dolumBasinci", "Dolum Basıncı"},
                                         std::pair{"sicaklik", "Sıcaklık"}}) {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(*analiz, anahtar);
        s.labeltext = gaMetin(baslik);
        // In a cylinder's cell (one table row high) the fields sit close to their texts.
        s.contentPadding = dolumHareket ? 1 : 8;
        const std::string k = anahtar;
        // Each change is written into the shared object, so the button finds the current texts
        // there without asking the fields.
        s.onChange = [analiz, k](const QString &t) { (*analiz)[k] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(anahtar));
        h->addWidget(f, 1);
    }
    auto *uygula = new QPushButton(QStringLiteral("Uygula"));
    uygula->setObjectName(QStringLiteral("uygulaButonu"));
    QPointer<DolumGazAnalizPage> self(this);
    // Each press gets a new guid, and all the cylinders saved by that press carry the same one.
    // The values are passed as a copy, so typing on during a save does not alter what is being
    // sent.
    connect(uygula, &QPushButton::clicked, this, [self, analiz, dolumHareket] {
        if (!self)
            return;
        (*analiz)["guid"] = toStd(Ortak::createGuid());
        QevGorev::baslat(self->dolumAnalizDegeriEkleGuncelle(*analiz, dolumHareket));
    });
    h->addWidget(uygula);
    return w;
}

void DolumGazAnalizPage::ciz()
{
    // The old content goes first because ciz runs again after each load; otherwise every reload
    // would add a second set of widgets below the first.
    TupKartYardimci::temizle(m_icerik->parentWidget());
    if (!m_dolum) {
        m_icerik->addWidget(QwUI::etiket(QStringLiteral("bekleniyor"), QStringLiteral("Veri bekleniyor")), 0,
                            Qt::AlignCenter);
        m_icerik->addStretch(1);
        return;
    }
    const Json &islem = QevAlan::deger(*m_dolum, "DOLUM_ISLEM");
    const Json &hareketler = QevAlan::deger(*m_dolum, "DOLUM_HAREKETLERI");
    // The current time is shown when ISLEM_TARIHI is missing or does not parse to a valid date.
    QDateTime tarih = QDateTime::currentDateTime();
    if (const std::optional<std::string> t = QevAlan::metin(QevAlan::deger(islem, "ISLEM_TARIHI")))
        if (const std::optional<QevDateTime> d = QevDateTime::fromIso(*t); d && d->isValid())
            tarih = d->toQDateTime();
    m_icerik->addWidget(getListTile(QevAlan::duzMetin(islem, "PARTI_NO"), QStringLiteral("Parti No"),
                                    QStringLiteral("receipt")));
    m_icerik->addWidget(getListTile(QString::number(hareketler.is_array() ? hareketler.size() : 0),
                                    QStringLiteral("Toplam Dolum Adeti"), QStringLiteral("fire_extinguisher")));
    m_icerik->addWidget(getListTile(tarih.toString(QStringLiteral("dd-MM-yyyy HH:mm")), gaMetin("İşlem Tarihi"),
                                    QStringLiteral("calendar_month")));
    // The row at the top starts with blank values and has no movement, so its button applies to
    // every cylinder.
    QWidget *hepsi = getFlexAnalizDeger(std::make_shared<Json>(analizDegerleri(Json::object())), std::nullopt);
    hepsi->setObjectName(QStringLiteral("hepsineUygula"));
    m_icerik->addWidget(hepsi);

    auto satirlar = std::make_shared<std::vector<Json>>();
    if (hareketler.is_array())
        for (const Json &h : hareketler)
            satirlar->push_back(h);
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    QwCell seri = QwCell::sutun(QStringLiteral("Tüp Seri No"), "TUP_SERI_NO_URETICI");
    seri.width = 128;
    QwCell stok = QwCell::sutun(gaMetin("Tüp Stok Adı"), "TUP_STOK_ADI");
    stok.width = 384;
    QwCell deger = QwCell::sutun(QStringLiteral("Gaz Analiz Degerleri"), "TUP_KIMLIK_KART_ID");
    QPointer<DolumGazAnalizPage> self(this);
    // The cells keep their own copy of the filling, because the table may call the builder later,
    // when a reload has already replaced m_dolum.
    const Json dolum = *m_dolum;
    deger.cellBuilder = [self, dolum](const Json &hareket) -> QWidget * {
        // Fields appear only for a card that already has an analysis, and they show the first one
        // found. A card without one gets a text instead and receives its first values through the
        // row at the top.
        const std::vector<Json> analizler = kartinAnalizleri(dolum, QevAlan::deger(hareket, "TUP_KIMLIK_KART_ID"));
        if (!self || analizler.empty())
            return QwUI::etiket(QStringLiteral("degerYok"), gaMetin("Henüz Değer Girilmemiş"));
        Json degerler = Json::object();
        const QString metin = QevAlan::duzMetin(analizler.front(), "TEST_SONUC_JSON");
        if (!metin.isEmpty()) {
            // TEST_SONUC_JSON is JSON stored as text inside the record. It is parsed without
            // exceptions, and a text that is broken or not an object leaves the fields blank.
            const Json j = Json::parse(toStd(metin), nullptr, false);
            if (j.is_object())
                degerler = j;
        }
        return self->getFlexAnalizDeger(std::make_shared<Json>(analizDegerleri(degerler)), hareket);
    };
    sutunlar->push_back(seri);
    sutunlar->push_back(stok);
    sutunlar->push_back(deger);
    QwAdvancedTable::Secenekler ts;
    ts.rows = satirlar;
    ts.columns = sutunlar;
    ts.sade = true;
    auto *tablo = new QwAdvancedTable(ts);
    tablo->setObjectName(QStringLiteral("hareketTablosu"));
    m_icerik->addWidget(tablo, 1);
}

// Saves the same values for each chosen cylinder, one request after the other. A refused cylinder
// does not stop the rest.
QCoro::Task<void> DolumGazAnalizPage::dolumAnalizDegeriEkleGuncelle(Json analiz, std::optional<Json> dolumHareket)
{
    // The flag makes a second press do nothing while a save is under way, so two loops never work
    // on m_dolum at the same time.
    if (!m_dolum || m_kaydediliyor)
        co_return;
    QPointer<DolumGazAnalizPage> self(this);
    m_kaydediliyor = true;
    // The movements are copied out because the reload inside the loop replaces m_dolum; iterating
    // over its own list would leave the loop with dangling references.
    std::vector<Json> hareketler;
    if (dolumHareket) {
        hareketler.push_back(*dolumHareket);
    } else if (const Json &l = QevAlan::deger(*m_dolum, "DOLUM_HAREKETLERI"); l.is_array()) {
        hareketler.assign(l.begin(), l.end());
    }
    const Json degerler = analizDegerleri(analiz);
    bool reddedildi = false, okundu = false;
    for (const Json &h : hareketler) {
        const Json kartId = QevAlan::deger(h, "TUP_KIMLIK_KART_ID");
        // Looked up anew in each round, so that a filling reloaded by an earlier round is the one
        // searched.
        const std::vector<Json> eskiler = kartinAnalizleri(*m_dolum, kartId);
        Json satir;
        // An existing analysis is taken over whole, so it keeps its ID and its other fields and is
        // updated. Otherwise a new record is made with ID -1.
        if (!eskiler.empty()) {
            satir = eskiler.front();
        } else {
            satir = Json::object();
            satir["ID"] = -1;
            satir["GAZ_STOK_ID"] = -1;
            satir["TEST_SONUC_JSON"] = "";
            satir["DOLUM_ISLEM_ID"] = -1;
            satir["TUP_KIMLIK_KART_ID"] = -1;
            satir["ISLEM_TARIHI"] = QevDateTime::now().toSqlText();
            satir["ISLEM_SONUCU"] = 1;
        }
        // Kept as a copy, since it is needed again after the wait, when the reload is about to
        // replace the filling it came from.
        const Json dolumId = QevAlan::deger(QevAlan::deger(*m_dolum, "DOLUM_ISLEM"), "ID");
        satir["DOLUM_ISLEM_ID"] = dolumId;
        // Written as text, the same form that the cell builder in ciz parses back.
        satir["TEST_SONUC_JSON"] = degerler.dump();
        satir["TUP_KIMLIK_KART_ID"] = kartId;
        auto kaydet = m_dolumBack->dolumAnalizDegeriEkleGuncelle(satir);
        const qint64 kod = co_await std::move(kaydet);
        if (!self)
            co_return;
        if (kod == 1) {
            QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), gaMetin("İşlem Başarılı"), 1000, 0xFF4CAF50u));
            std::vector<qint64> id;
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(dolumId))
                id.push_back(*n);
            // The reload also redraws the page, so after an accepted save the fields come from the
            // server's record. Three accepted cylinders mean three reloads.
            auto yenile = dolumIslemGetir(std::move(id));
            co_await std::move(yenile);
            // Checked a second time because the reload was another wait during which the page
            // could have closed.
            if (!self)
                co_return;
            okundu = true;
        } else {
            QevGorev::baslat(m_dialogs->snackBar(gaMetin("Uyarı"), gaMetin("Bir Hata Oluştu"), 1000, 0xFFF44336u));
            reddedildi = true;
        }
    }
    // Cleared only after the last cylinder. The early returns above skip it because the page, and
    // the flag with it, is gone by then.
    m_kaydediliyor = false;
    // Refused and not read again: the fields show the stored values, not the refused ones.
    if (reddedildi && !okundu)
        ciz();
}
