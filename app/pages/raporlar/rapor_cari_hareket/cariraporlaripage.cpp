/*
 * Shows customer movements for a period, with cards for debit, credit and balance above the table.
 * All filter values live in m_filtre: the constructor sets the defaults and then the caller's
 * arguments, the search field and the panel write into it, and raporGetir sends a copy. A
 * successful reply replaces the rows and the totals together. The module and the transaction type
 * depend on each other, so a new module goes through modulSec, which may reset the type and has
 * its box rebuilt. A tapped row either becomes a notice or opens the detail dialog, depending on
 * the page's mode.
 */
#include "cariraporlaripage.h"

#include "pages/raporlar/raporlar.back/raporbildirimi.h"

#include "business/bllslsman.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString dilMetni(const char *k) { return Static::getLangData(QString::fromLatin1(k)); }

// A bold value above its caption.
QWidget *toplamKarti(const QString &ad, const QString &baslik, QLabel **deger)
{
    auto *kart = new QFrame;
    kart->setObjectName(ad);
    // The rule names the card itself because QLabel is a QFrame too: a plain QFrame rule would
    // draw the border around both labels inside as well.
    kart->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid #E0E0E0;border-radius:8px;}").arg(ad));
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(8, 8, 8, 8);
    *deger = new QLabel;
    (*deger)->setObjectName(ad + QStringLiteral("Degeri"));
    (*deger)->setAlignment(Qt::AlignCenter);
    (*deger)->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
    auto *b = new QLabel(baslik);
    b->setAlignment(Qt::AlignCenter);
    // The layout gives both labels to the card, so the pointer handed out through `deger` is valid
    // only as long as the card lives.
    v->addWidget(*deger);
    v->addWidget(b);
    return kart;
}

Json gunMetni(const QDate &d) { return RaporlarBack::gun(d); }

// A day of the arguments ("yyyy-MM-dd" or a date-time text); none for null or no date.
std::optional<QDate> gunOku(const Json &a, const char *k)
{
    // A time of day in the text is dropped, since the filter works in whole days.
    const auto t = QevDateTime::fromIso(QevAlan::metin(a, k).value_or(std::string()));
    return t ? std::optional<QDate>(t->date()) : std::nullopt;
}

} // namespace

// The lambda runs before the members exist, so it only stores `this` in callbacks that are called
// later.
CariRaporlariPage::CariRaporlariPage(Argumanlar a, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = dilMetni("cari_hareket_ozeti");
              s.arama = true;
              s.filtre = true;
              // The search text must be written to the filter before the request is made. The
              // check mark's callback below only sends, because the panel's fields have already
              // written their values.
              s.onArama = [this](const QString &metin) {
                  m_filtre["ARANAN"] = toStd(metin);
                  [[maybe_unused]] auto g = raporGetir();
              };
              s.onFiltreOnay = [this] { [[maybe_unused]] auto g = raporGetir(); };
              return s;
          }(),
          parent),
      m_arg(std::move(a)), m_saat(std::move(saat)), m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("CariRaporlariPage"));
    // The clock is read once, so both ends of the default period fall on the same day even around
    // midnight.
    const QDate bugun = (m_saat ? m_saat() : QDateTime::currentDateTime()).date();
    m_filtre = Json{{"ARANAN", ""},      {"TARIH1", gunMetni(bugun)}, {"TARIH2", gunMetni(bugun)},
                    {"SATIS_PERSONELI", -1}, {"SPECODE1", ""},        {"SPECODE2", ""},
                    {"HAREKET_KODU", ""}, {"MODUL", -1},              {"IPTAL", -1},
                    {"AKTIFLIK", -1},     {"TRCODE", -1}};
    // Only a positive reference presets the salesman; otherwise the filter keeps -1 and the panel
    // offers the choice. Each date argument likewise replaces today only when it is present, so
    // one end can be given alone.
    if (m_arg.satisElemani > 0)
        m_filtre["SATIS_PERSONELI"] = m_arg.satisElemani;
    if (m_arg.tarih1)
        m_filtre["TARIH1"] = gunMetni(*m_arg.tarih1);
    if (m_arg.tarih2)
        m_filtre["TARIH2"] = gunMetni(*m_arg.tarih2);

    // The salesmen are local (and deciphered when the names are kept enciphered).
    for (const Json &r : BllSlsman().satisElemanlarininSifresiniCoz())
        m_satisElemanlari.push_back(r);

    auto *kartlar = new QHBoxLayout;
    kartlar->setContentsMargins(8, 0, 8, 8);
    kartlar->setSpacing(8);
    kartlar->addWidget(toplamKarti(QStringLiteral("borcKarti"), QStringLiteral("Borç"), &m_borcEtiketi));
    kartlar->addWidget(toplamKarti(QStringLiteral("alacakKarti"), QStringLiteral("Alacak"), &m_alacakEtiketi));
    kartlar->addWidget(toplamKarti(QStringLiteral("bakiyeKarti"), QStringLiteral("Bakiye"), &m_bakiyeEtiketi));
    govde()->addLayout(kartlar);
    govde()->addWidget(QwUI::ayrac());
    // The table and the card labels must stand before the request at the end of the constructor,
    // because its reply writes to both. Writing the totals here fills the cards until then.
    tabloyuKur();
    toplamlariYaz();
    // The panel is handed over as a function. Its fields take their values from m_filtre when that
    // function runs, so they show the filter as it is then.
    filtreleriSonraKur([this] { filtreleriKur(); });

    [[maybe_unused]] auto g = raporGetir();
}

CariRaporlariPage::~CariRaporlariPage() = default;

// Each argument may be missing: the salesman falls back to -1, the dates to none and the notice
// mode to off, which gives the plain report of today.
CariRaporlariPage *CariRaporlariPage::argumanlardan(const Json &a)
{
    Argumanlar g;
    g.satisElemani = QevAlan::tamSayiMetinDahil(a, "satisElemani").value_or(-1);
    g.tarih1 = gunOku(a, "tarih1");
    g.tarih2 = gunOku(a, "tarih2");
    g.bildirimModu = QevAlan::bayrakSayiDahil(a, "bildirimModu").value_or(false);
    return new CariRaporlariPage(std::move(g));
}

// ---- cells --------------------------------------------------------------------------------

QString CariRaporlariPage::tutarMetni(const Json &r)
{
    // The foreign amount is added only when the rate is above 1. With TUTAR 3200, rate 32,
    // currency USD and DOVIZLI_TOPLAM 100 the cell reads 3200 - USD 100, each amount in the money
    // format. A missing rate counts as 0 and leaves the first amount alone.
    QString t = Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, "TUTAR").value_or(0));
    if (QevAlan::ondalikMetinDahil(r, "DOVIZ_KURU").value_or(0) > 1)
        t += QStringLiteral(" - ") + QevAlan::duzMetin(QevAlan::deger(r, "DOVIZ_ADI")) + QLatin1Char(' ')
             + Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, "DOVIZLI_TOPLAM").value_or(0));
    return t;
}

// The slash is written even when the city or the country is missing.
QString CariRaporlariPage::bolgeMetni(const Json &r)
{
    return QevAlan::duzMetin(QevAlan::deger(r, "SEHIR")) + QLatin1Char('/') + QevAlan::duzMetin(QevAlan::deger(r, "ULKE"));
}

// Codes 30 to 40 are orange, 61 to 64 the theme colour at 60 percent, negative codes and 81 and 82
// red; the rest get a faint theme colour. So 35 is orange, -5 red and 50 faint. A missing code
// counts as 0 and is faint. The strong colours cover exactly the codes detayHedefi accepts, so a
// change to one set should be made in both.
QColor CariRaporlariPage::satirRengi(const Json &r)
{
    const qint64 kod = QevAlan::tamSayiMetinDahil(r, "TR_CODE").value_or(0);
    QColor c;
    if (kod >= 30 && kod <= 40) {
        c = QColor(0xFF, 0xD1, 0x80);
    } else if (kod >= 61 && kod <= 64) {
        c = QwTema::anaRenk();
        c.setAlphaF(0.6f);
    } else if (kod < 0 || kod == 81 || kod == 82) {
        c = QColor(Qt::red);
        c.setAlphaF(0.6f);
    } else {
        c = QwTema::anaRenk();
        c.setAlphaF(0.08f);
    }
    return c;
}

// Gives the reference and code for the detail dialog, or none when the row has nothing to open.
// Reference 120 with code 35 gives (120, 35); reference 0 gives none whatever the code, and so
// does code 50 with a valid reference.
std::optional<std::pair<qint64, qint64>> CariRaporlariPage::detayHedefi(const Json &r)
{
    const auto ref = QevAlan::tamSayiMetinDahil(r, "KAYNAK_REF");
    const auto kod = QevAlan::tamSayiMetinDahil(r, "TR_CODE");
    if (!ref || !kod || *ref <= 0)
        return std::nullopt;
    const qint64 k = *kod;
    if ((k >= 30 && k <= 40) || (k >= 61 && k <= 64) || k < 0 || k == 81 || k == 82)
        return std::make_pair(*ref, k);
    return std::nullopt;
}

// The balance is rounded to the digits in use before its sign is judged, so the mark fits the
// amount as displayed. With two digits 0.004 becomes 0 and gets (B), while 0.006 becomes 0.01 and
// gets (A). An exact zero also gets (B).
QString CariRaporlariPage::bakiyeIsareti(double bakiye)
{
    const double olcek = std::pow(10.0, Ortak::ondalikHaneSayisi());
    return std::round(bakiye * olcek) / olcek > 0 ? QStringLiteral("(A)") : QStringLiteral("(B)");
}

Json CariRaporlariPage::islemTurleri(qint64 modul)
{
    Json l = Json::array();
    // Entries without a readable MODUL_NR count as -1 and, like those marked -1, are offered for
    // every module.
    for (const Json &e : QevAlan::deger(Static::staticListe(), "CARI_FIS_TRCODE_LIST")) {
        const qint64 m = QevAlan::tamSayiMetinDahil(e, "MODUL_NR").value_or(-1);
        if (m == modul || m == -1)
            l.push_back(e);
    }
    return l;
}

// ---- screen --------------------------------------------------------------------------------

void CariRaporlariPage::toplamlariYaz()
{
    // The mark is taken from the same balance that is printed before it, so the two cannot come
    // from different states.
    m_borcEtiketi->setText(Ortak::formatMoney(m_borc));
    m_alacakEtiketi->setText(Ortak::formatMoney(m_alacak));
    m_bakiyeEtiketi->setText(Ortak::formatMoney(toplamBakiye()) + QLatin1Char(' ') + bakiyeIsareti(toplamBakiye()));
}

void CariRaporlariPage::tabloyuKur()
{
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(dilMetni("cari"), "MUSTERI_ADI"));
    QwCell tarih = QwCell::sutun(dilMetni("tarih"), "HAREKET_TARIHI", EnmCellType::dateTime);
    tarih.format = QStringLiteral("dd.MM.yyyy");
    sutunlar->push_back(std::move(tarih));
    sutunlar->push_back(QwCell::sutun(dilMetni("islem"), "ISLEM_TIPI"));
    sutunlar->push_back(QwCell::sutun(dilMetni("islem_no"), "BELGE_NO"));
    // The column stays bound to TUTAR as money; tutarMetni only supplies the text shown. The
    // minimum width leaves room for the longer text with two amounts.
    QwCell tutar = QwCell::sutun(dilMetni("tutar"), "TUTAR", EnmCellType::money);
    tutar.cellText = &CariRaporlariPage::tutarMetni;
    tutar.minWidth = 230;
    sutunlar->push_back(std::move(tutar));
    sutunlar->push_back(QwCell::sutun(dilMetni("satis_elemani"), "SATIS_ELEMAN_ADI"));
    // Bound to SEHIR alone, although the cell text joins the city and the country.
    QwCell bolge = QwCell::sutun(dilMetni("bolge"), "SEHIR");
    bolge.cellText = &CariRaporlariPage::bolgeMetni;
    sutunlar->push_back(std::move(bolge));
    QwCell konum = QwCell::sutun(dilMetni("konum"), "KONUM");
    // The star is shown on every row, whatever KONUM holds.
    konum.cellText = [](const Json &) { return QStringLiteral("*"); };
    konum.width = 80;
    sutunlar->push_back(std::move(konum));

    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.sade = true;
    s.rowColor = [](const Json &r) -> std::optional<QColor> { return satirRengi(r); };
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = satiraDokun(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("hareketTablosu"));
    govde()->addWidget(m_tablo, 1);
}

void CariRaporlariPage::filtreleriKur()
{
    QVBoxLayout *g = filtreIcerigi();
    auto tarihAlani = [this](const QString &baslik, const char *anahtar) {
        // The key is copied because the callback outlives this lambda. It stores the day alone,
        // the same form the constructor gave the two dates.
        const std::string alan = anahtar;
        return QwDateTime::gunAlani(baslik, RaporlarBack::filtreGunu(m_filtre, anahtar), [this, alan](const QDateTime &t) {
            m_filtre[alan] = RaporlarBack::gun(t.date());
        });
    };
    QwDateTime *t1 = tarihAlani(QStringLiteral("Başlangıç Tarihi"), "TARIH1");
    t1->setObjectName(QStringLiteral("baslangicTarihi"));
    g->addWidget(t1);
    QwDateTime *t2 = tarihAlani(QStringLiteral("Bitiş Tarihi"), "TARIH2");
    t2->setObjectName(QStringLiteral("bitisTarihi"));
    g->addWidget(t2);

    // Builds a box whose choice goes straight into the filter as a number. The box works with
    // text, so the present value is passed in as text and the chosen one converted back; text that
    // is no number becomes 0.
    auto secim = [this](const char *baslik, const Json &liste, const char *anahtar, const char *deger,
                        const char *metin) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QString::fromLatin1(deger);
        s.dataItemText = QString::fromLatin1(metin);
        s.labelText = QString::fromUtf8(baslik);
        const std::string alan = anahtar;
        auto *d = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre[alan]), liste,
                                                [this, alan](const QString &v) {
                                                    m_filtre[alan] = v.toLongLong();
                                                },
                                                s);
        return d;
    };
    // With a salesman fixed by the caller the box is left out, so the panel cannot change
    // SATIS_PERSONELI.
    if (m_arg.satisElemani < 1) {
        m_satisElemani = secim("Satış elemanı", m_satisElemanlari, "SATIS_PERSONELI", "LOGICALREF", "DEFINITION_");
        m_satisElemani->setObjectName(QStringLiteral("satisElemani"));
        g->addWidget(m_satisElemani);
    }
    const Json &listeler = Static::staticListe();
    {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("ADI");
        s.labelText = QStringLiteral("Modül");
        // Not made by `secim`, because a new module has to do more than store its number: modulSec
        // also checks the transaction type.
        m_modul = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre["MODUL"]),
                                                QevAlan::deger(listeler, "CARI_FIS_MODUL_LIST"),
                                                [this](const QString &v) { modulSec(v.toLongLong()); }, s);
        m_modul->setObjectName(QStringLiteral("modul"));
        g->addWidget(m_modul);
    }
    // An empty holder keeps the place of the transaction type box in the panel. The box comes and
    // goes with the module, and without the holder a rebuilt one would land at the end.
    m_islemTuruKutusu = new QWidget;
    auto *ik = new QVBoxLayout(m_islemTuruKutusu);
    ik->setContentsMargins(0, 0, 0, 0);
    g->addWidget(m_islemTuruKutusu);
    islemTuruKur();
    auto *statu = secim("Statü", QevAlan::deger(listeler, "MUSTERI_AKTIFLIK"), "AKTIFLIK", "ID", "ADI");
    statu->setObjectName(QStringLiteral("statu"));
    g->addWidget(statu);
    auto *iptal = secim("İptal durumu", QevAlan::deger(listeler, "IPTAL_DURUMU"), "IPTAL", "ID", "ADI");
    iptal->setObjectName(QStringLiteral("iptal"));
    g->addWidget(iptal);

    auto metinAlani = [this](const QString &ipucu, const char *anahtar, const char *ad) {
        QwInputField::Secenekler s;
        s.hintText = ipucu;
        s.value = QevAlan::duzMetin(m_filtre[anahtar]);
        const std::string alan = anahtar;
        s.onChange = [this, alan](const QString &m) { m_filtre[alan] = toStd(m); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(ad));
        return f;
    };
    g->addWidget(metinAlani(dilMetni("ozel_kod"), "SPECODE1", "ozelKod"));
    g->addWidget(metinAlani(dilMetni("ozel_kod") + QStringLiteral(" 2"), "SPECODE2", "ozelKod2"));
    g->addWidget(metinAlani(dilMetni("ozel_hareket_kodu"), "HAREKET_KODU", "hareketKodu"));
    g->addStretch(1);
}

// Stores the module and keeps the chosen transaction type only if it still fits. A type of 31, for
// example, survives only when islemTurleri lists an entry with ID 31 for the new module.
void CariRaporlariPage::modulSec(qint64 modul)
{
    m_filtre["MODUL"] = modul;
    // A transaction type of another module does not stay chosen.
    const qint64 tur = QevAlan::tamSayiMetinDahil(m_filtre, "TRCODE").value_or(-1);
    // -1 means that no type is chosen, which fits any module.
    bool kalir = tur == -1;
    for (const Json &e : islemTurleri(modul))
        kalir = kalir || QevAlan::tamSayiMetinDahil(e, "ID") == tur;
    // Without a module the type box disappears, so its choice is cleared too; otherwise an
    // invisible value would go on filtering the report.
    if (!kalir || modul <= 0)
        m_filtre["TRCODE"] = -1;
    // The field's own change is running: the panel is redrawn after it.
    QPointer<CariRaporlariPage> ben(this);
    QMetaObject::invokeMethod(this, [ben] { if (ben) ben->islemTuruKur(); }, Qt::QueuedConnection);
}

void CariRaporlariPage::islemTuruKur()
{
    // deleteLater removes the box only when control is back in the event loop, so it is hidden
    // first to keep the old and the new one from showing together. The pointer is cleared because
    // the function may return below without making a new box.
    if (m_islemTuru) {
        m_islemTuru->hide();
        m_islemTuru->deleteLater();
        m_islemTuru = nullptr;
    }
    const qint64 modul = QevAlan::tamSayiMetinDahil(m_filtre, "MODUL").value_or(-1);
    if (modul <= 0)
        return;
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = QStringLiteral("ID");
    s.dataItemText = QStringLiteral("ADI");
    s.labelText = QStringLiteral("İşlem türü");
    // The box starts from the TRCODE in the filter, so modulSec must have settled that value
    // before this runs.
    m_islemTuru = new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre["TRCODE"]), islemTurleri(modul),
                                                [this](const QString &v) { m_filtre["TRCODE"] = v.toLongLong(); }, s);
    m_islemTuru->setObjectName(QStringLiteral("islemTuru"));
    m_islemTuruKutusu->layout()->addWidget(m_islemTuru);
}

QCoro::Task<void> CariRaporlariPage::raporGetir()
{
    QPointer<CariRaporlariPage> ben(this);
    // The request gets its own copy, so edits in the panel during the wait do not reach it.
    Json filtre = m_filtre;
    auto gonderim = m_back->cariHareketRaporlariGetir(std::move(filtre));
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page is tested before its members are touched, as it may be gone after the wait. A
    // failed request leaves the rows and the cards as they were.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    // The totals come from the reply's extra fields and are not summed from the rows; a missing
    // one counts as 0.
    m_alacak = QevAlan::ondalikMetinDahil(c->ekler, "ToplamAlacak").value_or(0);
    m_borc = QevAlan::ondalikMetinDahil(c->ekler, "ToplamBorc").value_or(0);
    m_tablo->setDepo(m_satirlar);
    toplamlariYaz();
}

// The row is taken by value, since the coroutine goes on after the table's callback, and the
// reference it received, has ended.
QCoro::Task<void> CariRaporlariPage::satiraDokun(Json satir)
{
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    // Notice mode comes first and ends the tap here, so the detail dialog is not opened in that
    // mode.
    if (m_arg.bildirimModu) {
        RaporBildirimTuru tur = RaporBildirimi::cariHareket();
        co_await RaporBildirimi::bildirimGonder(this, std::move(satir), std::move(tur), simdi);
        co_return;
    }
    const auto hedef = detayHedefi(satir);
    if (!hedef)
        co_return;
    Json a = Json::object();
    a["ref"] = hedef->first;
    a["trCode"] = hedef->second;
    a["cari"] = nullptr;
    // The dialog service is owned by this coroutine and lent to the modal by reference. Waiting
    // for the modal below keeps the service alive until the dialog has closed.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString sinif = QStringLiteral("MusteriExtreDetayPage");
    auto modal = QwSayfaModali::ac(*dialogs, this, sinif, std::move(a));
    co_await std::move(modal);
}
