/*
 * Draws the collection and payment entry form and carries an entry from the typed amount to the
 * stored row. Tapping a payment kind selects it, redraws the screen and fetches a slip number; the
 * save button then runs the path of that kind: cash directly, cheque and note through their form,
 * credit card through the extra details and a bank account choice. These paths meet in one save
 * step that checks the input and either hands the entry back to the caller as a map or stores it,
 * offers a print and closes. The extra-information and cheque maps are shared with the sub-forms,
 * and redraws rebuild widgets from the members.
 */
#include "musteritahsilatodemepage.h"

#include "business/bllbankahesap.h"
#include "business/bllbelgenumarasi.h"
#include "business/blldovizcins.h"
#include "business/bllsabit.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "models/m_currency_type.h"
#include "models/m_firma.h"
#include "musteritahsilatodemeback.h"
#include "musteritahsilatodemeekbilgipage.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/musteri/musteri360/mustericeksenetpage.h"
#include "ui/qwsekmesirasi.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwsmallcard.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// An ARGB value with full opacity (the leading FF), in the form the snack bar call takes.
constexpr quint32 kKirmizi = 0xFFF44336u;
const QColor kPembe100(0xF8, 0xBB, 0xD0);

// Falls back to currency type 160 when the firm record has no LOCALCTYP. Both the conversion and
// the currency labels compare against this value, so they must take it from here.
qint64 yerelDovizTipi() { return Static::firma().getInt("LOCALCTYP").value_or(160); }

QToolButton *aramaButonu(const QString &ad, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwSearchBar::aramaIkonu(QColor::fromRgba(Static::renkGetir().value), 24), ipucu);
}

// The cheque map the entry starts from: due now, not endorsed, the rest empty.
Json yeniCekSenet(const QDateTime &simdi)
{
    // The due date is stored as SQL text, not as the ISO text used for the result map's
    // transaction date.
    Json m{{"vadeTarihi", QevDateTime::fromQDateTime(simdi).toSqlText()}, {"ciro", 0}};
    for (const char *k : {"seriNo", "borclu", "cekBankaAdi", "cekBankaSube", "cekHesapNO", "cekIBAN", "muhabirSube"})
        m[k] = "";
    return m;
}

// Every text key is present from the start with an empty value. PROJE_ID is not among them; the
// save step adds it.
Json yeniEkBilgi()
{
    Json m = Json::object();
    for (const char *k : {"BATCHNUM", "CREDITCNO", "APPROVENUM", "DOCODE", "POSTERMINALNUM", "PAYMENTCODE", "SPECODE",
                          "CYPHCODE"})
        m[k] = "";
    return m;
}

// Returns a fresh copy of the map, or a null pointer when the key holds no object. The constructor
// relies on that null to tell "nothing given" from "given but empty" and then builds its own
// starting map.
std::shared_ptr<Json> harita(const Json &a, std::string_view anahtar)
{
    const Json &m = QevAlan::deger(a, anahtar);
    return m.is_object() ? std::make_shared<Json>(m) : nullptr;
}

} // namespace

// ---- Arguments -----------------------------------------------------------------------------

std::optional<MusteriTahsilatOdemeArgs> MusteriTahsilatOdemeArgs::argumanlardan(const Json &a)
{
    // The customer card is the one required argument; without it there is no result at all, while
    // the other values below fall back to defaults.
    std::optional<M_CLCARD> cari = SatirPenceresi::cari(QevAlan::deger(a, "cari"));
    if (!cari)
        return std::nullopt;
    MusteriTahsilatOdemeArgs m;
    m.cari = std::move(*cari);
    // Numbers may also arrive as text, so "2" and 2 both read as 2. A missing kind of entry counts
    // as 1, a collection.
    m.tur = int(QevAlan::tamSayiMetinDahil(a, "tur").value_or(1));
    m.tutar = QevAlan::ondalikMetinDahil(a, "tutar").value_or(0.0);
    m.fisNo = QevAlan::duzMetin(a, "fisNo");
    m.aciklama = QevAlan::duzMetin(a, "aciklama");
    m.ekBilgi = harita(a, "ekBilgi");
    m.cekSenetBilgi = harita(a, "cekSenetBilgi");
    // A missing or unreadable date leaves the field unset, and the constructor then takes the
    // current moment.
    if (const auto t = QevAlan::metin(a, "tarih"))
        if (const auto d = QevDateTime::fromIso(*t))
            m.tarih = d->toQDateTime();
    m.bankaHesapRef = QevAlan::tamSayiMetinDahil(a, "bankaHesap");
    // 0 stands for no payment kind chosen yet; the screen then opens with the save button hidden
    // until a kind is tapped.
    m.odemeTuru = int(QevAlan::tamSayiMetinDahil(a, "turKodu").value_or(0));
    m.mod = int(QevAlan::tamSayiMetinDahil(a, "mod").value_or(0));
    return m;
}

MusteriTahsilatOdemePage *MusteriTahsilatOdemePage::argumanlardan(const Json &a)
{
    // Callers must be ready for a null pointer: arguments without a usable customer card produce a
    // log line and no page.
    std::optional<MusteriTahsilatOdemeArgs> m = MusteriTahsilatOdemeArgs::argumanlardan(a);
    if (!m) {
        qWarning().noquote() << "Tahsilat ekranı açılamadı: müşteri kartı yok";
        return nullptr;
    }
    return new MusteriTahsilatOdemePage(std::move(*m));
}

// Gives the transaction code used for slip numbers. Direction matters for cash alone: a cash
// collection is 1 and a cash payment 2, whereas a cheque is 61 in both directions. An unknown
// kind, including 0 for none chosen, falls back to 1.
int MusteriTahsilatOdemePage::trCodeGetir(int odemeTuru, int tur)
{
    switch (odemeTuru) {
    case 1:
        return tur == 1 ? 1 : 2;
    case 2:
        return 61;
    case 3:
        return 62;
    case 4:
        return 70;
    default:
        return 1;
    }
}

// Reads back the ISO date that sonucHaritasi writes, for a caller that received the result map. No
// value comes back when the key is missing or does not parse.
std::optional<QDateTime> MusteriTahsilatOdemePage::islemTarihi(const Json &sonuc)
{
    if (const auto t = QevAlan::metin(sonuc, "islemTarihi"))
        if (const auto d = QevDateTime::fromIso(*t))
            return d->toQDateTime();
    return std::nullopt;
}

// ---- Start -----------------------------------------------------------------------------------

MusteriTahsilatOdemePage::MusteriTahsilatOdemePage(MusteriTahsilatOdemeArgs args, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_dialogs(QevDialogService::olustur()),
      m_back(std::make_unique<MusteriTahsilatOdemeBack>()), m_bankaHesap(std::make_unique<BllBankaHesap>()),
      m_yazici(std::make_unique<BllYazici>()), m_belgeNumarasi(std::make_unique<BllBelgeNumarasi>())
{
    // A working copy of the card: the balance label reads it, and a successful save replaces it
    // with the updated card.
    m_cari = m_args.cari;
    // Any value other than 1 becomes 2, so later code can test for 1 and treat the rest as a
    // payment.
    m_tur = m_args.tur == 1 ? 1 : 2;
    const QDateTime simdi = QDateTime::currentDateTime();
    m_islemTarihi = m_args.tarih.value_or(simdi);
    m_odemeTuru = m_args.odemeTuru;
    // The placeholder row has the key 0, the same value secimleriCiz falls back to when the choice
    // is not a number. Loaded projects are appended after it.
    m_projeler = Json::array({Json{{"LOGICALREF", 0}, {"NAME", "Seçiniz"}}});
    m_dovizTipi = QevAlan::sistemAyariTamSayi("ISLEM_DOVIZ_TURU", 0);
    for (const Json &d : Static::dovizListesi())
        if (QevAlan::tamSayiMetinDahil(d, "Aktif") == 1)
            m_dovizler.push_back(d);
    // A given map is shared, not copied, so edits made here and in the extra-details form land in
    // the map the arguments hold.
    m_ekBilgi = m_args.ekBilgi ? m_args.ekBilgi : std::make_shared<Json>(yeniEkBilgi());
    m_cekSenet = m_args.cekSenetBilgi ? m_args.cekSenetBilgi : std::make_shared<Json>(yeniCekSenet(simdi));
    // The employee's own special code is a default for a new entry. An entry opened with an
    // existing map keeps the code it came with, even an empty one.
    if (!m_args.ekBilgi) {
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        (*m_ekBilgi)["SPECODE"] = toStd(QevAlan::duzMetin(personel, "SPECODE"));
    }

    setObjectName(QStringLiteral("MusteriTahsilatOdemePage"));
    // Tab walks the fields in the order they are read.
    QwSekmeSirasi::uygula(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The text holders are children of the page and outlive rebuilds of the fields that show them.
    // Those for receipt, special and authorisation code read the extra-information map, so they
    // must come after the default code was put into it.
    m_tutar = new QwTextController(QString(), this);
    m_ypbTutar = new QwTextController(QString(), this);
    m_fisNo = new QwTextController(m_args.fisNo, this);
    m_aciklama = new QwTextController(m_args.aciklama, this);
    m_kur = new QwTextController(QString(), this);
    m_makbuz = new QwTextController(QevAlan::duzMetin(*m_ekBilgi, "DOCODE"), this);
    m_ozelKod = new QwTextController(QevAlan::duzMetin(*m_ekBilgi, "SPECODE"), this);
    m_yetkiKodu = new QwTextController(QevAlan::duzMetin(*m_ekBilgi, "CYPHCODE"), this);
    // A zero or negative amount leaves the field empty instead of showing a 0 the user would have
    // to delete.
    if (m_args.tutar > 0)
        m_tutar->setText(sayiMetni(Ortak::inputFormatMoney(Json(m_args.tutar))));

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData(m_tur == 1 ? "tahsilat" : "odeme")));

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *liste = new QVBoxLayout(icerik);
    liste->setContentsMargins(12, 8, 12, 12);
    liste->setSpacing(6);

    // The customer and his balance.
    auto *cariSatiri = new QHBoxLayout;
    auto *kisi = new QLabel;
    kisi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QColor(0x75, 0x75, 0x75), 24).pixmap(24, 24));
    cariSatiri->addWidget(kisi);
    auto *unvan = new QLabel(m_cari.getQString("DEFINITION_"));
    unvan->setObjectName(QStringLiteral("cariUnvan"));
    unvan->setWordWrap(true);
    // A long title wraps or is cut; it never widens the form.
    unvan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cariSatiri->addWidget(unvan, 1);
    m_bakiye = new QLabel;
    m_bakiye->setObjectName(QStringLiteral("cariBakiye"));
    QFont kalin = m_bakiye->font();
    kalin.setBold(true);
    m_bakiye->setFont(kalin);
    cariSatiri->addWidget(m_bakiye);
    liste->addLayout(cariSatiri);

    // The amount and its currency.
    auto *tutarSatiri = new QHBoxLayout;
    {
        QwInputField::Secenekler s;
        s.controller = m_tutar;
        s.labeltext = Static::getLangData("tutar");
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        // Typing here recalculates the local-currency amount; the local field below passes true
        // and recalculates this one. Each field writes to the other and not to itself, so the text
        // under the cursor is left alone.
        s.onChange = [this](const QString &t) { dovizCinsHesapla(Ortak::inputFormatMoney(t), m_dovizTipi, false); };
        m_tutarAlani = new QwInputField(s);
        m_tutarAlani->setObjectName(QStringLiteral("tutar"));
        tutarSatiri->addWidget(m_tutarAlani, 1);
    }
    // Created empty; dovizCiz gives it its rows, its selection and its callback at the first ciz
    // call below.
    m_dovizSecimi = new QwDropdownButtonFormField(std::nullopt, Json::array(), {});
    m_dovizSecimi->setObjectName(QStringLiteral("doviz"));
    tutarSatiri->addWidget(m_dovizSecimi);
    liste->addLayout(tutarSatiri);

    {
        QwInputField::Secenekler s;
        s.controller = m_ypbTutar;
        s.labeltext = Static::getLangData("YPB Tutar");
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        s.onChange = [this](const QString &t) { dovizCinsHesapla(Ortak::inputFormatMoney(t), m_dovizTipi, true); };
        m_ypbAlani = new QwInputField(s);
        m_ypbAlani->setObjectName(QStringLiteral("ypbTutar"));
        liste->addWidget(m_ypbAlani);
    }
    {
        QwInputField::Secenekler s;
        s.controller = m_kur;
        s.labeltext = Static::getLangData("doviz_kuru");
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        // The rate takes effect on submit, not on each keystroke, so a half-typed rate such as the
        // 3 of 32.5 does not recalculate the amounts.
        s.onSubmit = [this](const QString &) {
            dovizCinsHesapla(Ortak::inputFormatMoney(m_tutar->text()), m_dovizTipi, false);
        };
        m_kurAlani = new QwInputField(s);
        m_kurAlani->setObjectName(QStringLiteral("dovizKuru"));
        liste->addWidget(m_kurAlani);
    }

    // The slip number with its look-up.
    {
        QwInputField::Secenekler s;
        s.controller = m_fisNo;
        s.labeltext = QStringLiteral("İşlem No");
        s.maxLength = 16;
        QToolButton *ara = aramaButonu(QStringLiteral("fisNoGetir"), QString::fromUtf8("Yeni numara al"));
        // The kind is read at the moment of the tap, so the number belongs to whichever payment
        // kind is selected then.
        connect(ara, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto t = fisNumarasiGetir(m_odemeTuru); });
        s.suffix = ara;
        m_fisNoAlani = new QwInputField(s);
        m_fisNoAlani->setObjectName(QStringLiteral("fisNo"));
        liste->addWidget(m_fisNoAlani);
    }
    {
        QwInputField::Secenekler s;
        s.controller = m_makbuz;
        s.labeltext = QStringLiteral("Makbuz No");
        // Writes the same DOCODE key that the extra-details form edits, which is why kayit copies
        // the value back into this field after that form closes.
        s.onChange = [this](const QString &t) { (*m_ekBilgi)["DOCODE"] = toStd(t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("makbuzNo"));
        liste->addWidget(f);
    }
    {
        QwInputField::Secenekler s;
        s.controller = m_aciklama;
        s.labeltext = Static::getLangData("aciklama");
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("aciklama"));
        liste->addWidget(f);
    }
    // The special and authorisation codes, typed or picked.
    struct Kod
    {
        const char *ad;
        const char *etiket;
        const char *anahtar;
        QwTextController *tutucu;
        int kodTuru;
    };
    // Both code fields are built the same way and differ in their map key, text holder and code
    // kind. Kind 1 goes to SPECODE and 2 to CYPHCODE, and ozelKodSec relies on the same pairing.
    for (const Kod &k : {Kod{"ozelKod", "ozel_kod", "SPECODE", m_ozelKod, 1},
                         Kod{"yetkiKodu", "yetki_kodu", "CYPHCODE", m_yetkiKodu, 2}}) {
        QwInputField::Secenekler s;
        s.controller = k.tutucu;
        s.labeltext = Static::getLangData(k.etiket);
        s.maxLength = 11;
        // The key and the code kind are copied into locals for the lambdas, because the array
        // behind k lives no longer than the loop.
        const std::string anahtar = k.anahtar;
        s.onChange = [this, anahtar](const QString &t) { (*m_ekBilgi)[anahtar] = toStd(t); };
        QToolButton *sec = aramaButonu(QString::fromLatin1(k.ad) + QStringLiteral("Sec"), s.labeltext);
        const int kodTuru = k.kodTuru;
        connect(sec, &QToolButton::clicked, this, [this, kodTuru] { [[maybe_unused]] auto t = ozelKodSec(kodTuru); });
        s.suffix = sec;
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(k.ad));
        liste->addWidget(f);
    }

    // Both select boxes start without rows or callback; secimleriCiz fills them in.
    m_proje = new QwSelectBox(QStringLiteral("Proje Kodu"), Json::array(), Json(), QStringLiteral("LOGICALREF"),
                              QStringLiteral("NAME"), {});
    m_proje->setObjectName(QStringLiteral("proje"));
    liste->addWidget(m_proje);
    m_kasa = new QwSelectBox(QStringLiteral("Kasa"), Json::array(), Json(), QStringLiteral("LOGICALREF"),
                             QStringLiteral("NAME"), {});
    m_kasa->setObjectName(QStringLiteral("kasa"));
    liste->addWidget(m_kasa);

    auto *turYeri = new QWidget;
    turYeri->setObjectName(QStringLiteral("turlar"));
    // The fixed height keeps the footer from jumping when the kind cards arrive or are rebuilt.
    turYeri->setFixedHeight(100);
    m_turSatiri = new QHBoxLayout(turYeri);
    m_turSatiri->setContentsMargins(0, 0, 0, 0);

    QwDateTime::Secenekler ts;
    ts.date = m_islemTarihi.date();
    auto *tarihBasligi = new QLabel(QStringLiteral("İşlem Tarihi"));
    ts.title = tarihBasligi;
    ts.onChange = [this](const QwTarihGirdisi &g) {
        // Deferred: the field is drawn again while it reports.
        if (const QDateTime *t = std::get_if<QDateTime>(&g))
            QTimer::singleShot(0, this, [this, secilen = *t] { tarihSecildi(secilen); });
    };
    m_tarih = new QwDateTime(ts);
    m_tarih->setObjectName(QStringLiteral("islemTarihi"));
    liste->addWidget(m_tarih);

    QwButton::Stil st;
    st.arkaPlan = QColor::fromRgba(Static::renkGetir().value);
    st.onPlan = Qt::white;
    // The selected kind is read when the button is tapped, not when it is built, since the
    // selection changes after construction.
    m_kaydet = new QwButton(true, Static::getLangData("kaydet"), [this] { [[maybe_unused]] auto t = kayit(m_odemeTuru); },
                            QIcon(), st);
    m_kaydet->setObjectName(QStringLiteral("kaydet"));
    m_kaydet->setFixedHeight(60);
    liste->addStretch(1);

    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);
    // The payment kinds and "Kaydet" stay at the bottom, whatever the window's height:
    // the fields above scroll, the action never does.
    auto *ayak = new QWidget;
    ayak->setObjectName(QStringLiteral("tahsilatAyagi"));
    auto *ayakDuzeni = new QVBoxLayout(ayak);
    ayakDuzeni->setContentsMargins(12, 4, 12, 8);
    ayakDuzeni->setSpacing(6);
    ayakDuzeni->addWidget(turYeri);
    ayakDuzeni->addWidget(m_kaydet);
    dis->addWidget(ayak);

    m_tutarAlani->setFocus();
    // ciz touches the balance, currency, number, date, save and kind widgets, so it has to run
    // after all of them exist.
    ciz();

    // Started after the select boxes were created, because its answer redraws them. Until then the
    // project box holds the placeholder row.
    [[maybe_unused]] auto p = projeKodlariGetir();
    // The kinds once the screen stands on its navigator: with none it closes itself.
    QTimer::singleShot(0, this, [this] { [[maybe_unused]] auto t = tahsilatOdemeTurleriDoldur(); });
    // The cash desks come from the user's document rights. A missing or malformed list becomes an
    // empty array, so the size test in secimleriCiz holds.
    m_kasalar = QevAlan::deger(Yetki::kayitliBolum("BELGE_YETKI"), "YETKILI_KASA_LISTESI");
    if (!m_kasalar.is_array())
        m_kasalar = Json::array();
    secimleriCiz();
}

MusteriTahsilatOdemePage::~MusteriTahsilatOdemePage() = default;

// Appends the projects of the constants behind the placeholder. It is meant to run once per page,
// as a second run would append the same rows again.
QCoro::Task<void> MusteriTahsilatOdemePage::projeKodlariGetir()
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    BllSabit sabit;
    const M_SABIT_MODEL sabitler = co_await sabit.sabitleriGetir();
    // The page may have been closed during the wait, in which case its members must not be
    // touched.
    if (!ben)
        co_return;
    if (sabitler.projeler && sabitler.projeler->is_array() && !sabitler.projeler->empty()) {
        for (const Json &p : *sabitler.projeler)
            m_projeler.push_back(p);
        secimleriCiz();
    }
}

QCoro::Task<void> MusteriTahsilatOdemePage::tahsilatOdemeTurleriDoldur()
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    const Json yetki = Yetki::tahsilatOdemeYetkiGetir();
    // This reference may point into yetki, which therefore has to stay a named local until the
    // list has been copied into m_turler.
    const Json &liste = QevAlan::deger(yetki, m_tur == 1 ? "tahsilatListe" : "odemeListe");
    // A user without a single permitted kind cannot do anything here, so the page tells him and
    // closes with a null result. The guard covers a page that went away while the message was up.
    if (!liste.is_array() || liste.empty()) {
        auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                          QStringLiteral("Bu işlemi yapmaya yetkiniz yoktur. Ekran kapatılacaktır."),
                                          false);
        co_await std::move(uyari);
        if (ben)
            SatirPenceresi::kapat(this, Json());
        co_return;
    }
    m_turler = liste;
    turleriCiz();
}

// ---- Drawing ---------------------------------------------------------------------------------

QString MusteriTahsilatOdemePage::sayiMetni(double deger) const { return SatirPenceresi::sayiMetni(deger); }

// Brings the widgets in line with the members: balance, currency, visible fields, number limit,
// date, save button and kind cards. It is called after each change of state and also while the
// user types an amount in a foreign currency, so fields being edited must not be rebuilt without
// need.
void MusteriTahsilatOdemePage::ciz()
{
    QString simge = Static::yerelParaBirimiDovizObje().getQString("DovizSimge");
    if (simge.isEmpty())
        simge = QStringLiteral("₺");
    // Debit minus credit: 1500 debit and 400 credit show 1100, an amount the customer owes. A
    // missing figure counts as 0.
    const double bakiye = m_cari.getReal("DEBIT").value_or(0.0) - m_cari.getReal("CREDIT").value_or(0.0);
    m_bakiye->setText(simge + QStringLiteral(" ") + Ortak::formatMoney(bakiye));

    dovizCiz();
    // Before any conversion there is no rate, and 1.0 stands in for it. A rate other than 1 is
    // what marks the entry as foreign and brings up the local amount; the rate field also needs
    // the matching right.
    const double kur = m_donusum.doviz.getReal("EfektifSatis").value_or(1.0);
    const bool yabanci = kur != 1.0;
    m_ypbAlani->setVisible(yabanci);
    m_kurAlani->setVisible(yabanci && SatirPenceresi::izinVar("BELGE_YETKI", "BELGE_KURU_GUNCELLEYEBILSIN"));

    // The cheque and note numbers of the ERP are 8 characters long.
    QwInputField::Secenekler fs = m_fisNoAlani->secenekler();
    const int sinir = (m_odemeTuru == 2 || m_odemeTuru == 3) ? 8 : 16;
    // Rebuilt when the limit really changes, for instance from 16 to 8 on going from cash to
    // cheque. An unconditional rebuild would disturb the field at every redraw.
    if (fs.maxLength != sinir) {
        fs.maxLength = sinir;
        m_fisNoAlani->yenidenKur(fs);
    }

    const bool secili = m_odemeTuru > 0;
    // The date can be changed for cash and credit card, each under its own right. For cheques and
    // notes the field stays hidden and the date set at the start is used.
    const bool tarihSecilir =
        (m_odemeTuru == 1 && SatirPenceresi::izinVar("CARI_YETKI", "NAKIT_TAHSILAT_TARIH_SECEBILSIN"))
        || (m_odemeTuru == 4 && SatirPenceresi::izinVar("CARI_YETKI", "KREDI_TAHSILAT_TARIH_SECEBILSIN"));
    m_tarih->setVisible(secili && tarihSecilir);
    // The field is written when its day differs from the stored one, which avoids a needless
    // update at each redraw.
    if (m_tarih->date() != m_islemTarihi.date())
        m_tarih->setDate(m_islemTarihi.date());
    m_kaydet->setVisible(secili);
    // While a save runs the button is both drawn inactive and disabled, matching the check at the
    // start of kayit.
    m_kaydet->setActive(!m_kaydediliyor);
    m_kaydet->setEnabled(!m_kaydediliyor);
    turleriCiz();
}

// Rebuilds the currency list from the active currencies. The selected one also shows its rate in
// brackets when it is a foreign one; the others show their bare code.
void MusteriTahsilatOdemePage::dovizCiz()
{
    const qint64 yerel = yerelDovizTipi();
    Json satirlar = Json::array();
    for (const Json &d : m_dovizler) {
        const qint64 tip = QevAlan::tamSayiMetinDahil(d, "DovizTipi").value_or(0);
        QString metin = QevAlan::duzMetin(d, "DovizKodu");
        if (m_dovizTipi >= 1 && m_dovizTipi != yerel && m_dovizTipi == tip)
            metin += QStringLiteral(" (") + Ortak::formatMoney(m_donusum.doviz.getReal("EfektifSatis").value_or(0.0))
                     + QStringLiteral(" TL)");
        satirlar.push_back(Json{{"DEGER", tip}, {"METIN", toStd(metin)}});
    }
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = QStringLiteral("DEGER");
    s.dataItemText = QStringLiteral("METIN");
    // The drop-down works with text, so the type number goes in as a string and is parsed again in
    // the callback. An unreadable value or the type already selected is ignored, which also stops
    // a rebuild from setting off another round.
    m_dovizSecimi->yenidenKur(QString::number(m_dovizTipi), satirlar,
                              [this](const QString &deger) {
                                  bool ok = false;
                                  const qint64 tip = deger.toLongLong(&ok);
                                  if (!ok || tip == m_dovizTipi)
                                      return;
                                  // The new type is stored before the conversion, because the
                                  // redraw inside dovizCinsHesapla takes the selection from this
                                  // member.
                                  m_dovizTipi = tip;
                                  dovizCinsHesapla(Ortak::inputFormatMoney(m_tutar->text()), tip, false);
                                  // Deferred: the drop-down is rebuilt while it reports.
                                  QTimer::singleShot(0, this, [this] {
                                      m_kur->setText(sayiMetni(m_donusum.doviz.getReal("EfektifSatis").value_or(1.0)));
                                      dovizCiz();
                                  });
                              },
                              s);
}

// Redraws both boxes from the members, and each callback stores its choice and calls this again so
// the selection shows. The choice is kept as a number: no project is 0 and no cash desk is -1.
void MusteriTahsilatOdemePage::secimleriCiz()
{
    m_proje->yenidenKur(QStringLiteral("Proje Kodu"), m_projeler, Json(m_projeRef), QStringLiteral("LOGICALREF"),
                        QStringLiteral("NAME"), [this](const Json &deger) {
                            m_projeRef = QevAlan::tamSayi(deger).value_or(0);
                            secimleriCiz();
                        });
    m_kasa->yenidenKur(QStringLiteral("Kasa"), m_kasalar, Json(m_kasaRef), QStringLiteral("LOGICALREF"),
                       QStringLiteral("NAME"), [this](const Json &deger) {
                           m_kasaRef = QevAlan::tamSayi(deger).value_or(-1);
                           secimleriCiz();
                       });
    // With one cash desk or none there is nothing to choose, so the box is hidden.
    m_kasa->setVisible(m_kasalar.size() > 1);
}

// Replaces all kind cards with new ones, so that the highlight follows the selected kind.
void MusteriTahsilatOdemePage::turleriCiz()
{
    while (QLayoutItem *i = m_turSatiri->takeAt(0)) {
        // A tap on a card leads through tahsilatOdemeKaydet and ciz back to this loop while that
        // card's own callback is still running. Deleting the card at once would destroy it under
        // that call, so its deletion waits for the event loop; the layout item is ours after
        // takeAt and goes now.
        if (QWidget *w = i->widget())
            w->deleteLater();
        delete i;
    }
    for (const Json &t : m_turler) {
        const int id = int(QevAlan::tamSayi(t, "ID").value_or(0));
        // The list may carry signed IDs, and the payment kind is the absolute value: -2 and 2 both
        // select kind 2. The object name keeps the signed ID.
        const int tur = std::abs(id);
        // The colour is an ARGB number; without one the card is drawn in opaque black.
        const QColor renk = QColor::fromRgba(quint32(QevAlan::tamSayi(t, "RENK").value_or(0xFF000000)));
        const Json &ikon = QevAlan::deger(t, "ICON");
        const QIcon simge = QwEkranIkonu::ikon(QevAlan::duzMetin(ikon, "GLYPH"), renk, QwSmallCard::ikonBoyu);
        std::optional<QColor> zemin;
        if (tur == m_odemeTuru)
            zemin = kPembe100;
        // The card's callback holds the kind by value, so it does not depend on m_turler staying
        // the same.
        auto *kart = new QwSmallCard(QevAlan::duzMetin(t, "KISALTMA"), simge, renk,
                                     [this, tur](const QString &) { [[maybe_unused]] auto k = tahsilatOdemeKaydet(tur); },
                                     std::nullopt, zemin);
        kart->setObjectName(QStringLiteral("tur%1").arg(id));
        m_turSatiri->addWidget(kart, 1);
    }
}

// Goes through the layout and not the widget tree, because replaced cards awaiting deletion may
// still be children of the page while the layout no longer holds them.
QList<QwSmallCard *> MusteriTahsilatOdemePage::turKartlari() const
{
    QList<QwSmallCard *> l;
    for (int i = 0; i < m_turSatiri->count(); ++i)
        if (auto *k = qobject_cast<QwSmallCard *>(m_turSatiri->itemAt(i)->widget()))
            l << k;
    return l;
}

// Looks a field up by the object name set in the constructor, such as "tutar" or "fisNo"; an
// unknown name gives null.
QwInputField *MusteriTahsilatOdemePage::alan(const QString &ad) const { return findChild<QwInputField *>(ad); }

// ---- Kind, number, currency, date --------------------------------------------------------------

QCoro::Task<void> MusteriTahsilatOdemePage::tahsilatOdemeKaydet(int odemeTuru)
{
    // Despite its name this stores nothing: it selects the kind, redraws so that the save button
    // and the number limit match it, and then fetches a slip number for that kind.
    m_odemeTuru = odemeTuru;
    ciz();
    auto numara = fisNumarasiGetir(odemeTuru);
    co_await std::move(numara);
}

QCoro::Task<void> MusteriTahsilatOdemePage::fisNumarasiGetir(int odemeTuru)
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    // Each request takes the next number and remembers it. If cash is request 1 and cheque request
    // 2, a late answer to 1 no longer equals the counter and is dropped, so the cheque keeps its
    // own number.
    const int istek = ++m_numaraIstegi;
    const int accepteInv = int(m_cari.getInt("ACCEPTEINV").value_or(0));
    // The same 4 and transaction code are used after a save to record the number as used; the two
    // calls have to stay in step.
    auto numara = m_belgeNumarasi->belgeNumarasiGetir(4, trCodeGetir(odemeTuru, m_tur), accepteInv);
    const QString no = co_await std::move(numara);
    // A later tap's number wins over an earlier one that answers late.
    if (!ben || istek != m_numaraIstegi)
        co_return;
    // An empty answer or "~" means there is no number to offer. The field is cleared so that a
    // number of the previously selected kind does not remain.
    if (no.isEmpty() || no == QStringLiteral("~"))
        m_fisNo->clear();
    else
        m_fisNo->setText(no);
}

// Converts between the entered amount and its local-currency counterpart. With yerelden true,
// tutar is the local amount and the result goes into the main field; with false it is the other
// way round.
void MusteriTahsilatOdemePage::dovizCinsHesapla(double tutar, qint64 dovizTipi, bool yerelden)
{
    // An amount in the local currency needs no conversion, so the method ends here without a
    // redraw.
    if (dovizTipi == yerelDovizTipi())
        return;
    std::optional<double> kur;
    // The typed rate counts as long as the last conversion was for this same currency. Right after
    // a switch the rate field still shows the previous currency's rate, so none is passed on.
    if (m_donusum.doviz.getInt("DovizTipi") == dovizTipi)
        kur = Ortak::inputFormatMoney(m_kur->text());
    m_donusum = BllDovizCins::dovizHesapla(dovizTipi, tutar, yerelden, kur);
    // The result goes through the same money reading and text form as typed amounts, so both
    // fields look alike.
    const QString metin = sayiMetni(Ortak::inputFormatMoney(Json(m_donusum.tutar)));
    if (yerelden)
        m_tutar->setText(metin);
    else
        m_ypbTutar->setText(metin);
    ciz();
}

// Accepts today or an earlier day. If today is the 10th, the 10th passes and the 11th is refused
// with a message.
void MusteriTahsilatOdemePage::tarihSecildi(const QDateTime &secilen)
{
    const QDateTime bugun = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (secilen.date() >= bugun.date().addDays(1)) {
        [[maybe_unused]] auto n = m_dialogs->snackBar(QStringLiteral("Uyarı"),
                                                      QStringLiteral("Tahsilat tarihi bugünden büyük seçilemez"), 1000,
                                                      kKirmizi);
        // The picker already shows the refused day, so it is set back to the stored one.
        m_tarih->setDate(m_islemTarihi.date());
        return;
    }
    // The picker gives a day, and the current time of day is added: choosing yesterday at 14:30
    // stores yesterday 14:30.
    m_islemTarihi = QDateTime(secilen.date(), QTime::currentTime());
    ciz();
}

// Lets the user pick a code from the list of the given kind. Leaving the list without a choice
// changes nothing; otherwise the map and the visible field are both written, so they agree without
// relying on the field's change callback.
QCoro::Task<void> MusteriTahsilatOdemePage::ozelKodSec(int kodTuru)
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    auto secim = BelgeKodTanimlariPage::sec(this, BelgeKodFiltresi::tahsilat(kodTuru));
    const std::optional<QString> kod = co_await std::move(secim);
    if (!ben || !kod)
        co_return;
    (*m_ekBilgi)[kodTuru == 2 ? "CYPHCODE" : "SPECODE"] = toStd(*kod);
    (kodTuru == 2 ? m_yetkiKodu : m_ozelKod)->setText(*kod);
}

// ---- Save --------------------------------------------------------------------------------------

QCoro::Task<void> MusteriTahsilatOdemePage::kayit(int odemeTuru)
{
    // A second tap while a save runs would store a second collection.
    if (m_kaydediliyor)
        co_return;
    // The save step can close the page before control returns here, so the members are touched
    // after each wait only if the page still exists.
    QPointer<MusteriTahsilatOdemePage> ben(this);
    // Set before the first wait, so a second tap that arrives while a form or question is open
    // already finds it.
    m_kaydediliyor = true;
    ciz();
    // Cash needs no further details and goes straight to the save step.
    if (odemeTuru == 1) {
        auto islem = tahsilatOdemeKayitIslemi(1);
        co_await std::move(islem);
    } else if (odemeTuru == 2 || odemeTuru == 3) {
        // The cheque form starts from the entry's current cheque map. When it is left without a
        // result, nothing is saved and the entry stays open.
        auto form = MusteriCekSenetPage::ac(this, m_cekSenet, m_cari);
        const std::optional<Json> cek = co_await std::move(form);
        if (ben && cek) {
            *m_cekSenet = *cek;
            auto islem = tahsilatOdemeKayitIslemi(odemeTuru);
            co_await std::move(islem);
        }
    } else if (odemeTuru == 4) {
        // The form edits the shared extra-information map directly, so the values typed there are
        // present even without a confirmed result. The bank account question follows in either
        // case, and leaving that question unanswered is what ends the attempt.
        auto form = MusteriTahsilatOdemeEkBilgiPage::ac(this, m_ekBilgi);
        const std::optional<Json> ek = co_await std::move(form);
        if (ben) {
            if (ek)
                *m_ekBilgi = *ek;
            // The receipt number can be changed in that form too; this puts the map's value back
            // into the main form's field.
            m_makbuz->setText(QevAlan::duzMetin(*m_ekBilgi, "DOCODE"));
            auto hesap = krediTahsilatIslemi();
            co_await std::move(hesap);
        }
    }
    if (!ben)
        co_return;
    // Reached on cancelled forms, refused input and failed saves as well, so the user can correct
    // the entry and try again. A page that is already gone has left above.
    m_kaydediliyor = false;
    ciz();
}

// Asks which of the user's permitted bank accounts receives the amount, then saves with the whole
// row of that account.
QCoro::Task<void> MusteriTahsilatOdemePage::krediTahsilatIslemi()
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    // Kept as a local copy across the question, so the answer is looked up in the same rows that
    // were offered.
    const Rows hesaplar = m_bankaHesap->yetkiliBankaHesaplari();
    Json satirlar = Json::array();
    for (const Json &h : hesaplar)
        satirlar.push_back(Json{{"ID", QevAlan::deger(h, "LOGICALREF")}, {"NAME", QevAlan::deger(h, "DEFINITION_")}});
    std::optional<int> secili;
    // An account given with the arguments is preselected, but the question is still asked.
    if (m_args.bankaHesapRef)
        secili = int(*m_args.bankaHesapRef);
    auto soru = m_dialogs->showRadioAlert(this, Static::getLangData("lutfen_hesap_seciniz"), satirlar, secili);
    const int secim = co_await std::move(soru);
    // A result of 0 or below counts as no choice, and the entry stays open unsaved.
    if (!ben || secim <= 0)
        co_return;
    for (const Json &h : hesaplar)
        if (QevAlan::tamSayi(h, "LOGICALREF") == secim) {
            // The search ends after the first matching account, so one answer leads to one save.
            auto islem = tahsilatOdemeKayitIslemi(4, h);
            co_await std::move(islem);
            co_return;
        }
}

// Packs the entry for a caller that stores it itself. The extra-information and cheque maps are
// copied by value, so later edits on the page do not reach the result; an entry without a bank
// account carries null under that key.
Json MusteriTahsilatOdemePage::sonucHaritasi(const QString &aciklama, double tutar,
                                             const std::optional<Json> &bankaHesap, int odemeTuru) const
{
    Json m = Json::object();
    m["aciklama"] = toStd(aciklama);
    m["tutar"] = tutar;
    m["ekBilgi"] = *m_ekBilgi;
    m["cekSenetBilgi"] = *m_cekSenet;
    m["fisNo"] = toStd(m_fisNo->text());
    m["bankaHesap"] = bankaHesap ? *bankaHesap : Json();
    m["islemTuru"] = odemeTuru;
    // Written as ISO text, the form that islemTarihi reads back.
    m["islemTarihi"] = QevDateTime::fromQDateTime(m_islemTarihi).toIso();
    return m;
}

// The one save step shared by all kinds. Its order matters: the checks come first, then the
// hand-back for callers that store the entry themselves, then the save, and last the steps that
// need a stored row: number, signal and print.
QCoro::Task<void> MusteriTahsilatOdemePage::tahsilatOdemeKayitIslemi(int odemeTuru, std::optional<Json> bankaHesap)
{
    QPointer<MusteriTahsilatOdemePage> ben(this);
    // The slip number is demanded when the system setting asks for it; otherwise an empty one is
    // passed on as it is.
    if (QevAlan::sistemAyariAcik("ZORUNLU_FIS_NUMARASI") && m_fisNo->text().isEmpty()) {
        auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"),
                                          QStringLiteral("Fiş Numarası girilmeniz zorunlu kılınmıştır."), false);
        co_await std::move(uyari);
        co_return;
    }
    (*m_ekBilgi)["PROJE_ID"] = m_projeRef;
    // Taken before the save, because m_cari is replaced afterwards and the printout needs the
    // earlier balance.
    const double eskiBakiye = m_cari.getReal("DEBIT").value_or(0.0) - m_cari.getReal("CREDIT").value_or(0.0);
    // The typed amounts are checked: letters, an out-of-range value or no amount at all
    // are said, never saved as nothing without a word.
    Ortak::GirilenSayiKurali tutarKurali;
    tutarKurali.alanAdi = QStringLiteral("Tutar");
    // Zero is refused for the main amount. The local-amount rule below does not set this, since
    // that field may be empty for an entry in the local currency.
    tutarKurali.sifirOlabilir = false;
    const Ortak::GirilenSayi girilen = Ortak::girilenSayi(m_tutar->text(), tutarKurali);
    // The local-currency amount is worked out from the typed one (or typed over it); it
    // counts when it reads as an amount above 0.
    Ortak::GirilenSayiKurali yerelKurali;
    yerelKurali.alanAdi = QStringLiteral("Yerel para birimi tutarı");
    const Ortak::GirilenSayi yerel = Ortak::girilenSayi(m_ypbTutar->text(), yerelKurali);
    // The local amount is considered when both texts read as numbers. An unreadable local amount
    // counts as 0 and raises no message.
    const double yerelTutar = girilen.deger && yerel.deger ? *yerel.deger : 0.0;
    if (!girilen.deger) {
        auto uyari = m_dialogs->showAlert(this, Static::getLangData("uyari"), girilen.hata, false);
        co_await std::move(uyari);
        co_return;
    }
    // A positive local amount takes precedence: with 100 in the main field and 3250 in the local
    // one, 3250 is saved. With no local amount the typed 100 itself is used.
    const double tutar = yerelTutar > 0 ? yerelTutar : *girilen.deger;
    QString aciklama = m_aciklama->text();
    // An empty description is replaced by the customer's title, cut to its first 50 characters.
    if (aciklama.isEmpty())
        aciklama = m_cari.getQString("DEFINITION_").left(50);

    // In this mode the page acts as an input form: it closes with the map, and no row is stored,
    // no number recorded and no signal sent.
    if (m_args.mod == 1) {
        const Json sonuc = sonucHaritasi(aciklama, tutar, bankaHesap, odemeTuru);
        SatirPenceresi::kapat(this, sonuc);
        co_return;
    }

    // A positive typed rate wins over the one from the last conversion. If neither exists the rate
    // stays empty and is passed on as no value.
    std::optional<double> kur;
    const double yazilan = Ortak::inputFormatMoney(m_kur->text());
    if (yazilan > 0)
        kur = yazilan;
    else
        kur = m_donusum.doviz.getReal("EfektifSatis");

    // The card moves only once the row is stored.
    M_CLCARD kart = m_cari;
    // The copy goes in by reference and may be changed by the save, while m_cari keeps the old
    // balance until success is known.
    const DbResult<qint64> kayit =
        m_back->tahsilatOdemeKaydet(m_tur, odemeTuru, tutar, kart, aciklama, int(m_dovizTipi), bankaHesap, *m_cekSenet,
                                    kur, *m_ekBilgi, m_fisNo->text(), m_islemTarihi, m_kasaRef);
    // On failure the page stays open with its fields and the unchanged card, so the entry can be
    // tried again.
    if (!kayit.ok()) {
        qWarning().noquote() << "Tahsilat kaydedilemedi:" << kayit.error();
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        co_return;
    }
    const qint64 pkId = *kayit;
    m_cari = kart;
    // A collection lowers the customer's balance and a payment raises it: from 1100, a collection
    // of 100 gives 1000 and a payment of 100 gives 1200.
    const double yeniBakiye = m_tur == 1 ? eskiBakiye - tutar : eskiBakiye + tutar;
    // Done after a successful save, so a failed attempt does not use up a number.
    m_belgeNumarasi->setLocalBelgeNumarasiIT(4, trCodeGetir(odemeTuru, m_tur));
    // Sent before the print question, so listeners learn of the stored row without waiting for the
    // user's answer.
    Q_EMIT kaydedildi(pkId);

    // The question appears when printing is possible and the setting does not switch it off; a
    // missing setting counts as on.
    if (BllYazici::yazdirabilir()
        && QevAlan::bayrak(Static::ayarlarJson(), "BELGE_ISLEM_SONRASI_YAZDIRMA_SOR").value_or(true)) {
        auto soru = m_dialogs->showAlert(this, Static::getLangData("yazdirma_islemi"),
                                         Static::getLangData("tahsilat_basarili_text"), true);
        const bool yazdir = co_await std::move(soru);
        if (!ben)
            co_return;
        if (yazdir) {
            // Both balances and the rate are handed over by value, so the print does not need the
            // page for them.
            YazdirArgs y;
            y.belgeTur = 2;
            y.eskiBakiye = eskiBakiye;
            y.yeniBakiye = yeniBakiye;
            y.dovizKuru = kur;
            // Not awaited: the print runs on after the screen has closed.
            [[maybe_unused]] auto baski = m_yazici->yazdir(nullptr, pkId, std::move(y));
        }
    }
    // Closes with a null result, in contrast to the map of the hand-back mode; the key of the
    // stored row went out with the signal.
    SatirPenceresi::kapat(this, Json());
}
