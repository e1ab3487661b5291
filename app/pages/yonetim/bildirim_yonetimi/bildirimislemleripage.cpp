/*
 * Edits one notification record and either stores it as a template or sends it at once, depending
 * on m_hemenGonder. m_kayit is the state behind the form: ciz() builds the fields from it and the
 * fields write accepted changes straight back, so the form can be rebuilt without losing them. The
 * constructor draws the form first; getTemeller() then loads the kinds, modules and users to
 * choose from and draws it again. kaydet() and sil() work from m_kayit and share m_calisiyor as
 * the mark of a running request. A successful save or deletion closes the page, while a sending
 * leaves it open.
 */
#include "bildirimislemleripage.h"

#include "bildirimyonetimiback.h"
#include "business/bllbildirim.h"
#include "business/bllkullanici.h"
#include "business/bllsabit.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "models/m_sabit_model.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A JSON array stored as text ("[1,2]"); an empty list for anything else.
Json diziMetni(const Json &kayit, const char *anahtar)
{
    // A real array is accepted too, so it does not matter whether the record holds the list or its
    // text.
    const Json &v = QevAlan::deger(kayit, anahtar);
    if (v.is_array())
        return v;
    if (v.is_string()) {
        // With exceptions turned off, broken text gives a discarded value instead of a throw.
        // is_array() is false for it, so it ends as the empty list, just like valid JSON of
        // another kind such as {} or 5.
        Json d = Json::parse(v.get<std::string>(), nullptr, false);
        if (d.is_array())
            return d;
    }
    return Json::array();
}

// Supplies the day shown in a date field. A missing or unreadable value shows today, but the
// record itself stays unchanged until a date is entered.
QDate gun(const Json &kayit, const char *anahtar)
{
    const std::optional<std::string> m = QevAlan::metin(kayit, anahtar);
    const std::optional<QevDateTime> t = m ? QevDateTime::fromIso(*m) : std::nullopt;
    return t && t->isValid() ? t->date() : QDate::currentDate();
}

} // namespace

// Starting values for a notification that is not stored yet. Title and text are empty, so
// kontrol() stops a save until both are filled in.
Json BildirimIslemleriPage::yeniKayit()
{
    const std::string simdi = QevDateTime::now().toSqlText();
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json k = Json::object();
    // An ID of 0 or less means not stored: the constructor then offers no delete button and sil()
    // returns without asking.
    k["ID"] = -1;
    k["BASLIK"] = "";
    k["ICERIK"] = "";
    k["TUR"] = 1;
    k["BASLANGIC_TARIHI"] = simdi;
    k["BITIS_TARIHI"] = simdi;
    // Both lists are kept as JSON text, the form that diziMetni() reads and ciz() writes back.
    k["MODUL_JSON_ARRAY"] = "[]";
    k["JVR_CLIENT_JSON_ARRAY"] = "[]";
    // Falls back to -1 when local storage gives no record or the record has no usable ID.
    k["ISLEMI_YAPAN_JVR_CLIENT_ID"] = QevAlan::tamSayi(personel, "ID").value_or(-1);
    return k;
}

// Works on its own copy, so the caller's record is untouched; no record, or one that is not an
// object, starts a new one.
BildirimIslemleriPage::BildirimIslemleriPage(std::optional<Json> kayit, bool hemenGonder, QWidget *parent)
    : QWidget(parent), m_hemenGonder(hemenGonder), m_back(std::make_unique<BildirimYonetimiBack>()),
      m_dialogs(QevDialogService::olustur()),
      m_kayit(kayit && kayit->is_object() ? *kayit : yeniKayit())
{
    setObjectName(QStringLiteral("BildirimIslemleriPage"));
    setMinimumSize(440, 560);
    auto *dis = QwUI::beyazSayfa(this);
    QLabel *baslik = QwUI::baslikCubugu(Static::getLangData("bildirim_islemleri"));
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    // Deleting needs a stored record, with an ID of 1 or higher, and is not offered when the page
    // is there to send.
    if (QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(-1) > 0 && !m_hemenGonder) {
        m_sil = QwUI::ikonDugmesi(QStringLiteral("silButonu"), QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white),
                                  Static::getLangData("sil"));
        connect(m_sil, &QToolButton::clicked, this, [this] { QevGorev::baslat(sil()); });
        cubuk->addWidget(m_sil);
    }
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 m_hemenGonder ? Static::getLangData("gonder") : QStringLiteral("Kaydet"));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    cubuk->addWidget(m_kaydet);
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
    // ciz() puts its content into m_liste, so the scroll area has to be built before this.
    ciz();
    QevGorev::baslat(getTemeller());
}

BildirimIslemleriPage::~BildirimIslemleriPage() = default;

// Builds the page from loosely typed arguments: a kayit that is not an object means a new record,
// and a missing hemenGonder means editing a template. The page comes back without a parent, so the
// caller has to take ownership.
BildirimIslemleriPage *BildirimIslemleriPage::argumanlardan(const Json &a)
{
    const Json &k = QevAlan::deger(a, "kayit");
    return new BildirimIslemleriPage(k.is_object() ? std::optional<Json>(k) : std::nullopt,
                                     QevAlan::bayrakSayiDahil(a, "hemenGonder").value_or(false));
}

// Fetches the three choice lists and redraws. What was typed in the meantime survives, because the
// fields have already put it into m_kayit.
QCoro::Task<void> BildirimIslemleriPage::getTemeller()
{
    QPointer<BildirimIslemleriPage> self(this);
    BllSabit sabitler;
    // A failed download leaves the stored lists in use.
    co_await sabitler.syncSabitler();
    if (!self)
        co_return;
    const M_SABIT_MODEL model = co_await sabitler.sabitleriGetir();
    if (!self)
        co_return;
    // A list the model lacks becomes an empty array, so its box has no choices but the form can
    // still be drawn.
    m_turler = model.bildirimTurleri.value_or(Json::array());
    m_moduller = model.moduller.value_or(Json::array());
    BllKullanici kullanici;
    const DbResult<Rows> kullanicilar = kullanici.getAll();
    m_kullanicilar = kullanicilar ? Json(*kullanicilar) : Json::array();
    // The flag and the redraw come before the signal, so whoever listens to hazirlandi finds the
    // lists loaded and the fields in place.
    m_hazir = true;
    ciz();
    Q_EMIT hazirlandi();
}

// Builds the whole form anew from m_kayit. Each input is named after the record key it edits, and
// its callback keeps its own copy of that key where it needs one after this method has returned.
void BildirimIslemleriPage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(6);
    // Equal minimum and maximum line counts give the field a fixed height. Each change goes into
    // m_kayit with no redraw, which would replace the field in the middle of typing.
    auto metin = [this, v](const char *anahtar, const char *ipucu, int satir) {
        QwInputField::Secenekler s;
        s.hintText = Static::getLangData(ipucu);
        s.controller = new QwTextController(QevAlan::duzMetin(m_kayit, anahtar), this);
        s.maxLines = satir;
        s.minLines = satir;
        const std::string k = anahtar;
        s.onChange = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(alan);
    };
    metin("BASLIK", "baslik", 1);
    v->addWidget(QwUI::ayrac());
    metin("ICERIK", "icerik", 5);
    // A sending uses neither dates nor modules, so those fields appear only for a template.
    if (!m_hemenGonder) {
        auto *tarihler = new QHBoxLayout;
        for (const auto &[anahtar, etiket] : {std::pair{"BASLANGIC_TARIHI", "baslangic_tarihi"},
                                              std::pair{"BITIS_TARIHI", "bitis_tarihi"}}) {
            const std::string k = anahtar;
            QwDateTime::Secenekler s;
            s.date = gun(m_kayit, anahtar);
            s.title = QwUI::etiket(QStringLiteral("baslik"), Static::getLangData(etiket), QStringLiteral("font-weight:600;"));
            s.onChange = [this, k](const QwTarihGirdisi &g) {
                // A typed text that is no date is ignored.
                if (const QDateTime *t = std::get_if<QDateTime>(&g)) {
                    // Stored in the same SQL text form that yeniKayit() uses.
                    m_kayit[k] = QevDateTime::fromQDateTime(*t).toSqlText();
                    // Queued, because ciz() replaces the very field whose callback is running; the
                    // redraw waits until that callback has returned. With the page as context, the
                    // call is dropped if the page is destroyed first.
                    QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
                }
            };
            auto *alan = new QwDateTime(s);
            alan->setObjectName(QString::fromLatin1(anahtar));
            tarihler->addWidget(alan, 1);
        }
        v->addLayout(tarihler);
    }
    v->addWidget(QwUI::ayrac());
    // The box hands back the chosen ID, not the whole entry, so secilen is read as a plain number.
    auto *tur = new QwSelectBox(Static::getLangData("tur"), m_turler, QevAlan::deger(m_kayit, "TUR"), QStringLiteral("ID"),
                                QStringLiteral("ADI"), [this](const Json &secilen) {
                                    // A dismissed choice, or a kind of 0 or less, keeps the kind.
                                    const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(secilen);
                                    if (!id || *id <= 0)
                                        return;
                                    m_kayit["TUR"] = *id;
                                    ciz();
                                });
    tur->setObjectName(QStringLiteral("TUR"));
    v->addWidget(tur);
    v->addWidget(QwUI::ayrac());
    // Multiple choice stored under one key. The record's text becomes a list for the box, and each
    // change is written back as compact text: choosing the IDs 4 and 9 stores [4,9]. The list is
    // shared with the box, but the record changes only through the callback.
    auto coklu = [this, v](const char *anahtar, const QString &baslik, const Json &satirlar, const char *deger,
                           const char *metin) {
        auto secim = std::make_shared<Json>(diziMetni(m_kayit, anahtar));
        const std::string k = anahtar;
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 24).pixmap(24, 24));
        auto *kutu = new QwMultipleSelectBox(baslik, QString::fromLatin1(deger), QString::fromLatin1(metin), ikon, satirlar,
                                             secim, [this, k](const Json &l) {
                                                 m_kayit[k] = l.dump();
                                                 QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
                                             });
        kutu->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(kutu);
    };
    if (!m_hemenGonder)
        coklu("MODUL_JSON_ARRAY", Static::getLangData("moduller"), m_moduller, "ID", "ADI");
    // Recipients can be chosen in both modes; kaydet() reads this key when sending.
    coklu("JVR_CLIENT_JSON_ARRAY", Static::getLangData("bildirim_kullanicilari"), m_kullanicilar, "ID", "CLIENT_NAME");
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

// Only the title and the text are required. The warning is started without waiting for it, so the
// check can answer as a plain bool.
bool BildirimIslemleriPage::kontrol()
{
    if (!QevAlan::duzMetin(m_kayit, "BASLIK").isEmpty() && !QevAlan::duzMetin(m_kayit, "ICERIK").isEmpty())
        return true;
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"),
                                         Static::getLangData("bos_birakilan_alanlari_doldurunuz"), 1000));
    return false;
}

QCoro::Task<void> BildirimIslemleriPage::kaydet()
{
    // The running flag is tested first, so a click during a request does not bring up the warning
    // about empty fields.
    if (m_calisiyor || !kontrol())
        co_return;
    // Set before the first wait and cleared after the answer, good or bad, so that another try is
    // possible.
    m_calisiyor = true;
    QPointer<BildirimIslemleriPage> self(this);
    if (m_hemenGonder) {
        std::vector<qint64> kullanicilar;
        // Entries that give no whole number are skipped: from [3,null,7] the users 3 and 7 remain.
        for (const Json &id : diziMetni(m_kayit, "JVR_CLIENT_JSON_ARRAY"))
            if (const std::optional<qint64> n = QevAlan::tamSayiMetinDahil(id))
                kullanicilar.push_back(*n);
        BllBildirim::GonderArgs a;
        a.baslik = QevAlan::duzMetin(m_kayit, "BASLIK");
        a.icerik = QevAlan::duzMetin(m_kayit, "ICERIK");
        // A record without a readable kind is sent as kind 1, the one yeniKayit() starts with.
        a.turID = QevAlan::tamSayiMetinDahil(m_kayit, "TUR").value_or(1);
        // A service of its own for each sending, alive until the sending has ended.
        auto bildirim = std::make_shared<BllBildirim>();
        auto gonderim = bildirim->bildirimGonder(5, std::move(kullanicilar), std::move(a));
        const bool gitti = co_await std::move(gonderim);
        if (!self)
            co_return;
        // The page stays open after a sending, so with the flag cleared the same text can go out
        // again, for example to other users.
        m_calisiyor = false;
        if (gitti)
            QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("bildirim_gonerildi"), 1000));
        else
            QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
        co_return;
    }
    // A copy is handed over, so m_kayit still feeds the form if the request fails and the user
    // tries again.
    Json kayit = m_kayit;
    auto istek = m_back->bildirimSablonEkleGuncelle(std::move(kayit));
    const bool tamam = co_await std::move(istek);
    if (!self)
        co_return;
    m_calisiyor = false;
    // After a failure the page stays open with the input intact.
    if (!tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000));
    // Closing is the last step; nothing after it touches the page.
    qwSayfayiKapat(this);
}

// The deletion goes by the ID alone; unsaved changes in the form play no part in it.
QCoro::Task<void> BildirimIslemleriPage::sil()
{
    const qint64 id = QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(-1);
    // Repeats the ID test behind the delete button, so a call that does not come from the button
    // is covered too.
    if (m_calisiyor || id <= 0)
        co_return;
    QPointer<BildirimIslemleriPage> self(this);
    const bool evet =
        co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("kayit_silinecek"), true);
    // The page may have been closed while the question was open. The flag is not set yet, so a
    // refusal has nothing to reset.
    if (!self || !evet)
        co_return;
    m_calisiyor = true;
    const bool tamam = co_await m_back->bildirimSablonSil(id);
    if (!self)
        co_return;
    m_calisiyor = false;
    // The page closes only on success, so a failed deletion can be tried again from here.
    if (!tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 1000));
    qwSayfayiKapat(this);
}
