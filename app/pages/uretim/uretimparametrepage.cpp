/*
 * Collects the settings of one production run, sends the run to the server and, when dispatch is
 * ticked, hands the main-product lines on to the transfer page. The form's state lives in m_param
 * and a few members, not in the widgets: ciz builds the fields anew from it, and the choices that
 * alter the form change the state and call ciz again. The two text controllers belong to the page,
 * so typed text outlasts a rebuild. uret reads the same state once kontrol has passed, and goes
 * through the recipe editor first for the manual kinds.
 */
#include "uretimparametrepage.h"

#include "business/blldepo.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"
#include "uretimreceteyonetimpage.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A free coroutine with a dialog service of its own, because depoTransferi has already closed the
// page when it is needed and m_dialogs goes with the page. The service lives in the coroutine
// frame until the alert is done.
QCoro::Task<void> transferAcilamadi()
{
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    co_await d->islemdeHataOlustu();
}

QLabel *alanBasligi(const QString &metin)
{
    auto *l = new QLabel(metin);
    l->setStyleSheet(QStringLiteral("font-weight:600;"));
    return l;
}

} // namespace

UretimParametrePage::UretimParametrePage(Json recete, QWidget *parent)
    : QWidget(parent), m_depo(std::make_unique<BllDepo>()), m_dialogs(QevDialogService::olustur()),
      m_back(std::make_unique<UretimBack>()), m_recete(recete.is_object() ? std::move(recete) : Json::object()),
      m_tarih(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("UretimParametrePage"));
    // MIKTAR starts at 0, like the text of its field, so kontrol refuses the run until a quantity
    // has been entered.
    m_param["MIKTAR"] = 0.0;
    m_param["TARIH"] = toStd(UretimBack::tarihMetni(m_tarih));
    m_param["BELGE_NO"] = "";
    m_param["URET_SEVKET"] = false;
    m_param["DEPO"] = -1;
    m_param["URETIM_TURU"] = 1;
    m_param["HAMMADDE_DEPOSU"] = UretimBack::uretimDeposu("HAMMADDE_DEPOSU");
    m_param["URETIMDEN_GIRIS_DEPOSU"] = UretimBack::uretimDeposu("URETIMDEN_GIRIS_DEPOSU");
    const bool receteGorebilir = Yetki::hakVar("URETIM_YETKI", "RECETE_GOREBILSIN");
    const std::pair<int, const char *> turler[] = {{1, "normal_uretim"}, {2, "manuel_uretim"}, {3, "takim_boz"},
                                                   {4, "manuel_takim_boz"}};
    // Kinds 2 and 4 open the recipe editor in uret, so they are offered only to users who may see
    // recipes. Kind 1, the preset, is in the list either way.
    for (const auto &[id, anahtar] : turler)
        if (receteGorebilir || id == 1 || id == 3)
            m_turler.push_back(Json{{"ID", id}, {"NAME", toStd(Static::getLangData(anahtar))}});
    // The first main-product line is copied; its AMOUNT is the divisor of the product-based
    // quantity. Without such a line m_anaSatir stays null and anaMiktar answers nothing.
    const Json &satirlar = QevAlan::deger(m_recete, "LINES");
    if (satirlar.is_array())
        for (const Json &l : satirlar)
            if (UretimBack::anaUrunSatiri(l)) {
                m_anaSatir = l;
                break;
            }
    for (const Json &d : m_depo->yetkiliDepolariGetir())
        m_depolar.push_back(d);

    m_belgeNo = new QwTextController(QString(), this);
    m_miktar = new QwTextController(QStringLiteral("0.0"), this);
    setMinimumSize(420, 560);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::baslikCubugu(Static::getLangData("uret")));
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("uretButonu"), true);
    // The button belongs to no layout and floats over the form: resizeEvent positions it, and the
    // bottom margin of 88 in ciz lets the last field scroll clear of it.
    m_onay->setParent(this);
    m_onay->setToolTip(Static::getLangData("uret"));
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(uret()); });
    ciz();
}

UretimParametrePage::~UretimParametrePage() = default;

// Keeps the button 20 pixels from the right and bottom edges: in a page 420 wide, a button 48 wide
// starts at x = 352.
void UretimParametrePage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_onay->move(width() - m_onay->width() - 20, height() - m_onay->height() - 20);
    m_onay->raise();
}

// Tells two cases apart: nothing when the recipe has no main-product line, 0 when it has one
// without a readable AMOUNT.
std::optional<double> UretimParametrePage::anaMiktar() const
{
    if (!m_anaSatir.is_object())
        return std::nullopt;
    return QevAlan::ondalikMetinDahil(m_anaSatir, "AMOUNT").value_or(0.0);
}

// Decides whether the choice between recipe and product basis makes sense. An amount of 0 cannot
// be divided by, and with 1 both bases give the same result.
bool UretimParametrePage::bazSecilebilir() const
{
    const std::optional<double> a = anaMiktar();
    return a && *a != 0.0 && *a != 1.0;
}

// Turns the typed quantity into a number of recipe runs. If the main product's AMOUNT is 5 and 20
// is typed, the recipe basis gives 20 runs and the product basis 20 / 5 = 4. The bazSecilebilir
// test also guarantees that anaMiktar holds a value to dereference.
double UretimParametrePage::uretimMiktari() const
{
    const double miktar = QevAlan::ondalikMetinDahil(m_param, "MIKTAR").value_or(0.0);
    if (m_baz == Baz::Urun && bazSecilebilir())
        return miktar / *anaMiktar();
    return miktar;
}

void UretimParametrePage::setAltUretim(bool a)
{
    m_altUretim = a;
    ciz();
}

void UretimParametrePage::setBaz(Baz b)
{
    m_baz = b;
    ciz();
}

// Searches the form now on show and gives null before the first ciz. Do not keep the result: the
// next ciz puts other widgets in its place.
QWidget *UretimParametrePage::alan(const char *ad) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QString::fromLatin1(ad)) : nullptr;
}

void UretimParametrePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(12, 8, 12, 88);
    kolon->setSpacing(8);

    auto secim = [&](const char *ad, const QString &baslik, const Json &satirlar, const char *anahtar, const char *deger) {
        // The key is copied into the callback, which runs long after this helper and ciz have
        // returned.
        const std::string k = anahtar;
        auto *kutu = new QwSelectBox(baslik, satirlar, QevAlan::deger(m_param, anahtar), QString::fromLatin1(deger),
                                     QStringLiteral("NAME"), [this, k](const Json &v) {
                                         m_param[k] = v;
                                         ciz();
                                     });
        kutu->setObjectName(QString::fromLatin1(ad));
        kolon->addWidget(kutu);
    };
    secim("uretimTuru", Static::getLangData("uretim_turu"), m_turler, "URETIM_TURU", "ID");

    QwInputField::Secenekler f;
    f.controller = m_belgeNo;
    f.hintText = Static::getLangData("fis_no");
    f.maxLength = 16;
    f.fieldIcon = new QLabel;
    static_cast<QLabel *>(f.fieldIcon)->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QColor(0x75, 0x75, 0x75), 20).pixmap(20, 20));
    // Typing only records the text. Calling ciz here would replace the field under the user's
    // cursor at every key.
    f.onChange = [this](const QString &t) { m_param["BELGE_NO"] = toStd(t); };
    auto *belge = new QwInputField(f);
    belge->setObjectName(QStringLiteral("belgeNo"));
    kolon->addWidget(belge);

    QwDateTime::Secenekler t;
    t.date = m_tarih.date();
    t.title = alanBasligi(Static::getLangData("tarih"));
    t.onChange = [this](const QwTarihGirdisi &g) {
        // Other kinds of input and invalid dates are ignored and the old date stays. m_tarih is
        // what uret sends, so it has to change together with the text in m_param.
        if (const QDateTime *gun = std::get_if<QDateTime>(&g); gun && gun->isValid()) {
            m_tarih = *gun;
            m_param["TARIH"] = toStd(UretimBack::tarihMetni(m_tarih));
            ciz();
        }
    };
    auto *tarih = new QwDateTime(t);
    tarih->setObjectName(QStringLiteral("tarih"));
    kolon->addWidget(tarih);

    QwInputFieldV2::Secenekler m;
    m.controller = m_miktar;
    m.formDesign = true;
    m.selectAll = true;
    m.keyboardType = QwKlavyeTuru::OndalikSayi;
    m.label = alanBasligi(Static::getLangData("miktar"));
    m.onChanged = [this](const QString &metin) {
        if (!metin.isEmpty())
            m_param["MIKTAR"] = Ortak::inputFormatMoney(metin);
    };
    if (bazSecilebilir()) {
        auto *bazlar = new QWidget;
        auto *h = new QHBoxLayout(bazlar);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        auto *recete = new QwButton(m_baz == Baz::Recete, QString::fromUtf8("Reçete bazlı"), [this] { setBaz(Baz::Recete); });
        recete->setObjectName(QStringLiteral("receteBazli"));
        auto *urun = new QwButton(m_baz == Baz::Urun, QString::fromUtf8("Ürün bazlı"), [this] { setBaz(Baz::Urun); });
        urun->setObjectName(QStringLiteral("urunBazli"));
        h->addWidget(recete);
        h->addWidget(urun);
        m.suffixIcon = bazlar;
    }
    auto *miktar = new QwInputFieldV2(m);
    miktar->setObjectName(QStringLiteral("miktar"));
    kolon->addWidget(miktar);

    secim("uretimdenGirisDeposu", Static::getLangData("uretimden_giris_deposu"), m_depolar, "URETIMDEN_GIRIS_DEPOSU", "NR");
    secim("hammaddeDeposu", Static::getLangData("hammadde_deposu"), m_depolar, "HAMMADDE_DEPOSU", "NR");

    // URET_SEVKET starts false and is set only by this box, so without the transfer right the
    // dispatch branch of uret is never reached.
    if (Yetki::hakVar("AMBAR_YETKI", "DEPO_TRANSFERI")) {
        auto *sevk = new QCheckBox(Static::getLangData("uret_ve_sevket"));
        sevk->setObjectName(QStringLiteral("uretVeSevket"));
        sevk->setChecked(QevAlan::bayrak(m_param, "URET_SEVKET").value_or(false));
        connect(sevk, &QCheckBox::toggled, this, [this](bool b) {
            m_param["URET_SEVKET"] = b;
            // Queued because ciz replaces the form holding this very check box, which is still
            // emitting its signal. With the page as context object, the call is dropped if the
            // page is destroyed first.
            QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
        });
        kolon->addWidget(sevk);
    }
    // The dispatch warehouse appears only while the box is ticked, which is why the tick has to
    // rebuild the form.
    if (QevAlan::bayrak(m_param, "URET_SEVKET").value_or(false))
        secim("sevkAmbari", Static::getLangData("sevk_ambari") + QStringLiteral("(*)"), m_depolar, "DEPO", "NR");

    auto *alt = new QCheckBox(QString::fromUtf8("Alt reçeteler üretilsin"));
    alt->setObjectName(QStringLiteral("altReceteler"));
    alt->setChecked(m_altUretim);
    connect(alt, &QCheckBox::toggled, this, [this](bool b) {
        m_altUretim = b;
        // Queued for the same reason as for the dispatch box.
        QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
    });
    kolon->addWidget(alt);
    kolon->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
    m_onay->raise();
}

// The alerts are started and not awaited, so the answer is immediate and the messages appear while
// the caller has already stopped.
bool UretimParametrePage::kontrol()
{
    bool sonuc = true;
    // Does not return yet: the slip number is checked as well, so the user can see both messages
    // at once. Negative quantities are refused too.
    if (QevAlan::ondalikMetinDahil(m_param, "MIKTAR").value_or(0.0) <= 0.0) {
        QevGorev::baslat(m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("miktar_hata"), false));
        sonuc = false;
    }
    if (QevAlan::sistemAyariAcik("ZORUNLU_FIS_NUMARASI") && QevAlan::duzMetin(m_param, "BELGE_NO").isEmpty()) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"),
                                             QString::fromUtf8("Fiş / Belge Numarası girilmeniz zorunlu kılınmıştır."), 1000));
        return false;
    }
    // Produce and dispatch moves the main product: without a main line, or with one of no
    // quantity, there is nothing to move by.
    const std::optional<double> ana = anaMiktar();
    if (sonuc && QevAlan::bayrak(m_param, "URET_SEVKET").value_or(false) && (!ana || *ana == 0.0)) {
        QevGorev::baslat(m_dialogs->showAlert(
            this, Static::getLangData("uyari"),
            QString::fromUtf8("Reçetede miktarı olan bir ana ürün satırı bulunmadığından üret ve sevket yapılamaz."), false));
        return false;
    }
    return sonuc;
}

// Prefers the navigator this page sits in, then the current one of the global key, and gives null
// when there is neither. The first lookup starts from the page, so it belongs before the page is
// closed.
QObject *UretimParametrePage::navigatorBaglami()
{
    if (QevNavigatorState *n = QevNavigatorState::of(this))
        return n->navigatorObject();
    if (QevNavigatorState *n = navigatorKey().currentState())
        return n->navigatorObject();
    return nullptr;
}

QCoro::Task<void> UretimParametrePage::uret()
{
    // The running flag is tested first, so a click during a run does not bring up the alerts of
    // kontrol again.
    if (m_calisiyor || !kontrol())
        co_return;
    m_calisiyor = true;
    QPointer<UretimParametrePage> self(this);
    const int tur = int(QevAlan::tamSayiMetinDahil(m_param, "URETIM_TURU").value_or(1));
    UretimArgs args;
    // Kinds 3 and 4 dismantle, kinds 2 and 4 go through the editor; kind 4 is therefore both.
    args.takimBoz = tur == 3 || tur == 4;
    double miktar = uretimMiktari();
    Json satirlar = Json::array();
    if (tur == 2 || tur == 4) {
        // The editor gets a copy: it multiplies the lines it is given.
        UretimReceteYonetimArgs e;
        e.recete = m_recete;
        e.manuel = true;
        e.carpan = miktar;
        auto git = Ortak::navPush(navigatorBaglami(), new UretimReceteYonetimPage(std::move(e)));
        const Json sonuc = co_await std::move(git);
        if (!self)
            co_return;
        const Json &detaylar = QevAlan::deger(sonuc, "detaylar_json");
        // An editor left without a list of lines ends the run: nothing is sent and this page
        // closes as well.
        if (!detaylar.is_array()) {
            m_calisiyor = false;
            qwSayfayiKapat(this);
            co_return;
        }
        satirlar = detaylar;
        // The editor has already multiplied the lines, so the quantity must drop to 1. For 4 runs
        // a line of 2.5 comes back as 10; sending 4 along with it would make it 40.
        miktar = 1.0;
    }
    // Copied, not moved, because the dispatch step below still needs the lines. The list stays
    // empty for kinds 1 and 3.
    args.detaylar = satirlar;
    // The raw-material warehouse is the source and the entry warehouse the target for dismantling
    // too; only takimBoz tells the server the direction.
    args.kaynakDepo = QevAlan::tamSayiMetinDahil(m_param, "HAMMADDE_DEPOSU").value_or(0);
    args.hedefDepo = QevAlan::tamSayiMetinDahil(m_param, "URETIMDEN_GIRIS_DEPOSU").value_or(0);
    args.altUretim = m_altUretim;
    const qint64 receteId = QevAlan::tamSayiMetinDahil(QevAlan::deger(m_recete, "BOMASTER"), "LOGICALREF").value_or(-1);
    const QString belgeNo = QevAlan::duzMetin(m_param, "BELGE_NO");
    auto istek = m_back->uret(miktar, m_tarih, receteId, belgeNo, args);
    const bool basarili = co_await std::move(istek);
    if (!self)
        co_return;
    if (!basarili) {
        auto uyari = m_dialogs->showAlert(
            this, Static::getLangData("uyari"),
            Static::getLangData("İşlem sırasında hata oluştu. Lütfen Erp sisteminizdeki malzeme yönetim fişlerini kontrol ediniz."),
            false);
        co_await std::move(uyari);
        // The page stays open with its entries after a failure, and clearing the flag lets the
        // user start again.
        if (self)
            m_calisiyor = false;
        co_return;
    }
    auto bilgi = m_dialogs->showAlert(this, Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), false);
    co_await std::move(bilgi);
    if (!self)
        co_return;
    m_calisiyor = false;
    if (QevAlan::bayrak(m_param, "URET_SEVKET").value_or(false)) {
        // Lines and factor belong together. With a main line of 5 and 4 runs, the recipe's own
        // line is multiplied to 20; an edited line already says 20 and meets the factor 1.
        const Json &kaynak = satirlar.empty() ? QevAlan::deger(m_recete, "LINES") : satirlar;
        Json anaSatirlar = Json::array();
        if (kaynak.is_array())
            for (const Json &l : kaynak)
                if (UretimBack::anaUrunSatiri(l))
                    anaSatirlar.push_back(l);
        // depoTransferi closes this page itself, so the close at the end of this method must not
        // run as well.
        depoTransferi(std::move(anaSatirlar), miktar);
        co_return;
    }
    qwSayfayiKapat(this);
}

void UretimParametrePage::depoTransferi(Json satirlar, double carpan)
{
    // Fetched before the page closes, since the lookup starts from the page's own place. The
    // transfer page is then pushed onto the same navigator.
    QObject *baglam = navigatorBaglami();
    qwSayfayiKapat(this);
    for (Json &l : satirlar)
        l["AMOUNT"] = QevAlan::ondalikMetinDahil(l, "AMOUNT").value_or(0.0) * carpan;
    // m_param is still read here, after the close call, so this step relies on the page object
    // outliving that call.
    const Json a{{"uretimSatirlari", std::move(satirlar)},
                 {"hedefDepo", QevAlan::deger(m_param, "DEPO")},
                 {"uretimGirisDepo", QevAlan::deger(m_param, "URETIMDEN_GIRIS_DEPOSU")},
                 {"uretimBelgeNo", QevAlan::deger(m_param, "BELGE_NO")}};
    QWidget *sayfa = QwSayfaTablosu::sayfa(QStringLiteral("DepoTransferiPage"), a);
    if (!sayfa) {
        QevGorev::baslat(transferAcilamadi());
        return;
    }
    QevGorev::baslat(Ortak::navPush(baglam, sayfa));
}
