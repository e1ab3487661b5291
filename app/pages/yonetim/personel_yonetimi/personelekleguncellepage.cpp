/*
 * Edits one user as a JSON record, m_kayit, which is the single source for both the form and the
 * save. init loads the choice lists, then the record of an existing user, and only then lets ciz
 * build the fields. Each field writes its change straight back into m_kayit, so the form can be
 * thrown away and rebuilt after a choice without losing typed text. Saving checks the record with
 * boslukKontrol, sends a copy and closes the page with true or false as its result.
 */
#include "personelekleguncellepage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "personelback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwgirdifiltreleri.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Empty: null or the empty text (a text of blanks is not empty).
bool bos(const Json &kayit, const char *anahtar)
{
    const Json &v = QevAlan::deger(kayit, anahtar);
    // The type is tested before get_ref, which throws on a value that is not a string. A number, 0
    // included, counts as filled.
    return v.is_null() || (v.is_string() && v.get_ref<const std::string &>().empty());
}

} // namespace

// In the reference fields -1 means nothing chosen, and boslukMesaji rejects it for the cash box,
// department and depot. An untouched new record therefore yields all five messages: user name,
// password, cash box, department and depot.
Json PersonelEkleGuncellePage::yeniKayit()
{
    Json k = Json::object();
    k["ID"] = -1;
    k["AUTH_ID"] = 1;
    k["DEPARTMENT_ID"] = -1;
    k["CLIENT_NAME"] = "";
    k["CLIENT_SLSMAN_REF"] = -1;
    k["PARENT_ID"] = -1;
    k["SLSMAN_PASSWORD"] = "";
    k["SLSMAN_USERNAME"] = "";
    k["SLS_PASSWORD"] = "";
    k["SLS_USER_NAME"] = "";
    k["OZELLIK_JSON"] = "";
    k["TELNUMBER"] = "";
    k["WAREHOUSE_REF"] = -1;
    k["CYPHCODE"] = "";
    k["SPECODE"] = "";
    k["CS_REF"] = -1;
    k["USER_TYPE"] = 1;
    k["CLIENT_APP_CODE"] = "";
    k["CARI_YETKI_KODLARI"] = "";
    k["MALZEME_YETKI_KODLARI"] = "";
    return k;
}

// The record starts as the empty one even when a row is given; init replaces it once the server's
// record has arrived.
PersonelEkleGuncellePage::PersonelEkleGuncellePage(std::optional<Json> satir, QWidget *parent)
    : QWidget(parent), m_satir(std::move(satir)), m_back(std::make_unique<PersonelBack>()),
      m_dialogs(QevDialogService::olustur()), m_kayit(yeniKayit())
{
    setObjectName(QStringLiteral("PersonelEkleGuncellePage"));
    setMinimumSize(420, 560);
    auto *dis = QwUI::beyazSayfa(this);
    QLabel *baslik = QwUI::baslikCubugu(Static::getLangData("PersonelYonetimiPage"));
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 QStringLiteral("Kaydet"));
    // Stays disabled until init has finished, so a half-loaded record cannot be saved from the
    // button.
    m_kaydet->setEnabled(false);
    cubuk->addWidget(m_kaydet);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = personelEkleGuncelle(); });
    dis->addWidget(baslik);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_liste = new QVBoxLayout(govde);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
    [[maybe_unused]] auto g = init();
}

// Needs the complete PersonelBack and QevDialogService types, which the header only declares.
PersonelEkleGuncellePage::~PersonelEkleGuncellePage() = default;

// The choice lists come first because ciz reads them while building the select boxes. For an
// existing user the list row supplies only the ID; the values shown come from a fresh read of the
// server's record.
QCoro::Task<void> PersonelEkleGuncellePage::init()
{
    QPointer<PersonelEkleGuncellePage> self(this);
    co_await dinamikleriGetir();
    if (!self)
        co_return;
    if (m_satir) {
        // A row without a readable ID asks for -1; a reply that is not an object then ends in the
        // alert and the closing of the form.
        const qint64 id = QevAlan::tamSayiMetinDahil(*m_satir, "ID").value_or(-1);
        Json kayit = co_await m_back->personelGetirByID(id);
        if (!self)
            co_return;
        if (!kayit.is_object()) {
            // No record to edit: an empty one must never be sent over the user.
            co_await m_dialogs->islemdeHataOlustu();
            if (self)
                qwSayfayiKapat(this);
            co_return;
        }
        // Known to be an object at this point, which the keyed writes of the form's fields rely
        // on.
        m_kayit = std::move(kayit);
    }
    // The signal comes after the flag, the button and the fields, so a listener finds a form that
    // can be used at once.
    m_hazir = true;
    m_kaydet->setEnabled(true);
    ciz();
    Q_EMIT hazirlandi();
}

// Loads one list after the other, and tests the page after each wait because the next step writes
// to a member.
QCoro::Task<void> PersonelEkleGuncellePage::dinamikleriGetir()
{
    QPointer<PersonelEkleGuncellePage> self(this);
    // A list that cannot be loaded offers nothing to choose.
    PersonelBack::Liste kasalar = co_await m_back->kasalariGetir();
    if (!self)
        co_return;
    m_kasalar = kasalar.value_or(std::vector<Json>{});
    // The depots are returned directly, without a wait, so no test of the page is needed after
    // this line.
    m_depolar = m_back->depolariGetir();
    PersonelBack::Liste kullanicilar = co_await m_back->personelListesiGetir();
    if (!self)
        co_return;
    m_kullanicilar = kullanicilar.value_or(std::vector<Json>{});
    PersonelBack::Liste departmanlar = co_await m_back->departmanlariGetir();
    if (!self)
        co_return;
    m_departmanlar = departmanlar.value_or(std::vector<Json>{});
    PersonelBack::Liste saticilar = co_await m_back->satisPersonelleriGetir();
    if (!self)
        co_return;
    m_saticilar = saticilar.value_or(std::vector<Json>{});
    // A row for no attached user. ciz shows a null PARENT_ID as -1, which matches this row, and
    // choosing it writes null back into the record.
    m_kullanicilar.insert(m_kullanicilar.begin(), Json{{"ID", -1}, {"CLIENT_NAME", "Seçiniz"}});
}

// Builds the form anew from m_kayit and the loaded lists, then swaps it for the former content. It
// runs after loading and again after each choice.
void PersonelEkleGuncellePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(6);

    // Adds one select box: degerAnahtari names the column compared with the value and
    // metinAnahtari the column shown. degisti receives the chosen value and must store it in
    // m_kayit.
    auto secim = [this, v](const char *anahtar, const QString &etiket, const Json &satirlar, const Json &deger,
                           const char *degerAnahtari, const char *metinAnahtari,
                           std::function<void(const Json &)> degisti, bool ayrac) {
        // A choice writes the record and redraws the form; a dismissal changes nothing.
        auto yaz = [this, degisti](const Json &secilen) {
            if (secilen.is_null())
                return;
            // The record is written before the redraw, because ciz reads the selected value back
            // from m_kayit.
            degisti(secilen);
            ciz();
        };
        auto *kutu = new QwSelectBox(etiket, satirlar, deger, QString::fromLatin1(degerAnahtari),
                                     QString::fromLatin1(metinAnahtari), yaz);
        kutu->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(kutu);
        if (ayrac)
            v->addWidget(QwUI::ayrac());
    };
    // Adds one text field that starts with the record's text and writes each change back under the
    // same key. Unlike a choice it does not redraw, so the field being typed in is not replaced.
    auto metin = [this, v](const char *anahtar, const QString &etiket, bool aktif, bool gizli, bool telefon, bool ayrac) {
        QwInputField::Secenekler s;
        s.labeltext = etiket;
        s.controller = new QwTextController(QevAlan::duzMetin(m_kayit, anahtar), this);
        s.enabled = aktif;
        s.password = gizli;
        const std::string k = anahtar;
        // Writing through operator[] adds a key that is missing. DEVICE_ID, which yeniKayit does
        // not have, enters a new record only this way.
        s.onChange = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
        if (telefon) {
            s.keyboardType = QwKlavyeTuru::Telefon;
            s.inputFormatters = {&qwTelefonFiltresi};
        }
        auto *alan = new QwInputField(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(alan);
        if (ayrac)
            v->addWidget(QwUI::ayrac());
    };

    secim("CLIENT_SLSMAN_REF", Static::getLangData("satis_elemani"), Json(m_saticilar),
          QevAlan::deger(m_kayit, "CLIENT_SLSMAN_REF"), "LOGICALREF", "DEFINITION_",
          [this](const Json &d) { m_kayit["CLIENT_SLSMAN_REF"] = d; }, true);
    // The user's own row is left out so that nobody can be attached to himself: when editing ID 7,
    // row 7 is not offered.
    Json bagli = Json::array();
    const Json &kendi = QevAlan::deger(m_kayit, "ID");
    for (const Json &k : m_kullanicilar)
        if (QevAlan::deger(k, "ID") != kendi)
            bagli.push_back(k);
    const Json &parent = QevAlan::deger(m_kayit, "PARENT_ID");
    secim("PARENT_ID", Static::getLangData("bagli_personel"), bagli, parent.is_null() ? Json(-1) : parent, "ID",
          "CLIENT_NAME",
          [this](const Json &d) { m_kayit["PARENT_ID"] = QevAlan::tamSayi(d) == -1 ? Json() : d; }, true);
    secim("AUTH_ID", Static::getLangData("yetki"), Static::staticListe()["YETKI_TURLERI"],
          QevAlan::deger(m_kayit, "AUTH_ID"), "ID", "NAME", [this](const Json &d) { m_kayit["AUTH_ID"] = d; }, true);
    metin("SLS_USER_NAME", Static::getLangData("kullanici_adi"), true, false, false, false);
    metin("SLS_PASSWORD", Static::getLangData("sifre"), true, true, false, false);
    metin("CLIENT_NAME", Static::getLangData("satis_eleman_adi_soyadi"), true, false, false, false);
    metin("TELNUMBER", Static::getLangData("telefon"), true, false, true, false);
    // Shown but not editable here. The value stays in the record and is sent back unchanged;
    // PersonelCarileriPage uses it to find the user's customers.
    metin("SPECODE", Static::getLangData("ozel_kod"), false, false, false, false);
    metin("DEVICE_ID", QStringLiteral("Cihaz"), true, false, false, false);
    metin("CYPHCODE", Static::getLangData("yetki_kodu"), false, false, false, false);
    metin("CARI_YETKI_KODLARI", QStringLiteral("Cari yetki kodları"), true, false, false, false);
    metin("MALZEME_YETKI_KODLARI", QStringLiteral("Malzeme yetki kodları"), true, false, false, true);
    // The cash box is stored by its LOGICALREF, the department and the depot by their NR.
    // PersonellerPage looks up cash box and depot names by the same columns, so the two must
    // change together.
    secim("CS_REF", Static::getLangData("yetkili_kasa"), Json(m_kasalar), QevAlan::deger(m_kayit, "CS_REF"),
          "LOGICALREF", "NAME", [this](const Json &d) { m_kayit["CS_REF"] = d; }, true);
    secim("DEPARTMENT_ID", Static::getLangData("bolum"), Json(m_departmanlar), QevAlan::deger(m_kayit, "DEPARTMENT_ID"),
          "NR", "NAME", [this](const Json &d) { m_kayit["DEPARTMENT_ID"] = d; }, true);
    secim("WAREHOUSE_REF", Static::getLangData("depo"), Json(m_depolar), QevAlan::deger(m_kayit, "WAREHOUSE_REF"), "NR",
          "NAME", [this](const Json &d) { m_kayit["WAREHOUSE_REF"] = d; }, false);
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

// Adds one line per missing field, so the user sees all gaps at once. Reads only m_kayit, never
// the widgets.
QString PersonelEkleGuncellePage::boslukMesaji() const
{
    QString mesaj;
    const QString son = QStringLiteral("\n\r");
    if (bos(m_kayit, "SLS_USER_NAME"))
        mesaj += QStringLiteral("- Lütfen kullanıcı adı giriniz ") + son;
    if (bos(m_kayit, "SLS_PASSWORD"))
        mesaj += QStringLiteral("- Lütfen şifre giriniz ") + son;
    const auto kasa = QevAlan::tamSayiMetinDahil(m_kayit, "CS_REF");
    // A cash box must be above 0, whereas the department and the depot below may be 0: CS_REF 0 is
    // reported, WAREHOUSE_REF 0 passes.
    if (!kasa || *kasa <= 0)
        mesaj += QStringLiteral("- Lütfen kasa seçiniz ") + son;
    const auto bolum = QevAlan::tamSayiMetinDahil(m_kayit, "DEPARTMENT_ID");
    if (!bolum || *bolum < 0)
        mesaj += QStringLiteral("- Lütfen bölüm seçiniz ") + son;
    const auto depo = QevAlan::tamSayiMetinDahil(m_kayit, "WAREHOUSE_REF");
    if (!depo || *depo < 0)
        mesaj += QStringLiteral("- Lütfen depo seçiniz ") + son;
    return mesaj;
}

QCoro::Task<bool> PersonelEkleGuncellePage::boslukKontrol()
{
    const QString mesaj = boslukMesaji();
    if (mesaj.isEmpty())
        co_return true;
    co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
    co_return false;
}

// Can be called without the button, so it checks for itself that the form is ready and that no
// save is running.
QCoro::Task<void> PersonelEkleGuncellePage::personelEkleGuncelle()
{
    if (!m_hazir || m_kaydediliyor)
        co_return;
    QPointer<PersonelEkleGuncellePage> self(this);
    // Set before the first wait, so a second click during the alert or the request does nothing.
    // It is released when the check fails, so the user can correct the fields and try again.
    m_kaydediliyor = true;
    const bool gecti = co_await boslukKontrol();
    if (!self)
        co_return;
    if (!gecti) {
        m_kaydediliyor = false;
        co_return;
    }
    // A copy, because the fields can still change m_kayit while the reply is awaited; the request
    // keeps the values that passed the check.
    const Json kayit = m_kayit;
    const IslemSonucu cevap = co_await m_back->personelEkleGuncelle(kayit);
    if (cevap.Sonuc == 1) {
        // The notice is not awaited, so the form closes without waiting for it to disappear.
        [[maybe_unused]] auto bildirim =
            m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000);
    } else {
        [[maybe_unused]] auto bildirim =
            m_dialogs->snackBar(Static::getLangData("uyari"), cevap.SonucMesaji.value_or(QString()), 2500);
    }
    if (!self)
        co_return;
    m_kaydediliyor = false;
    qwSayfayiKapat(this, Json(cevap.Sonuc == 1));
}
