/*
 * Builds a form whose fields write accepted edits straight into one JSON map, m_tasarim, so saving
 * needs no collecting step and simply sends a copy of that map. The module box and the height
 * field are rebuilt from the map when the choice or the static switch changes. A chosen template
 * goes the other way, into the map and the text controllers together. The modal and the save are
 * awaited in coroutines, which check a QPointer before they touch the page again.
 */
#include "yazicitasarimiekleguncellepage.h"

#include "business/bllyazicitasarimi.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "tasarimsablonsecpage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "yazicitasarimlariback.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Keeps a one-line field within its limit, as typing at the limit does nothing and a
// longer paste is cut.
QString sinirla(const QString &eski, const QString &yeni)
{
    if (yeni.size() <= YaziciTasarimiEkleGuncellePage::satirSiniri)
        return yeni;
    // With the limit of 123, a 200-character paste into a 50-character text keeps the first 123
    // characters. A text that is already 123 long stays as it was, even when the longer paste
    // would have replaced it as a whole.
    return eski.size() >= YaziciTasarimiEkleGuncellePage::satirSiniri
               ? eski
               : yeni.left(YaziciTasarimiEkleGuncellePage::satirSiniri);
}

// The name and paper width fields share these options. The height field fills in its own, because
// it also needs a keyboard type and an enabled state.
QwInputField::Secenekler tekSatir(const char *etiket, QwTextController *tutucu, QwMetinGeriCagrisi degisti)
{
    QwInputField::Secenekler s;
    s.labeltext = Static::getLangData(etiket);
    s.controller = tutucu;
    s.onChange = std::move(degisti);
    s.inputFormatters << sinirla;
    return s;
}

// The download of the computer's copy of the designs, left to run on its own.
QCoro::Task<void> tasarimlariIndir()
{
    // The object lives in this coroutine's frame, so it lasts until the download ends and does not
    // depend on the page that started it.
    BllYaziciTasarimi depo;
    co_await depo.syncYaziciTasarimi();
}
} // namespace

Json YaziciTasarimiEkleGuncellePage::yeniTasarim()
{
    Json t = Json::object();
    t["NAME"] = "";
    // The width is text and the height below is a number, the same forms in which the two fields
    // write their edits back into the map.
    t["PAPER_WITH"] = "80";
    t["STATIC_CONTENT"] = false;
    t["CONTENT_HEIGHT"] = 32;
    t["SPEC_FIELD1"] = "-1";
    t["CUSTOM_DESIGN"] = "";
    return t;
}

// Only a JSON object is taken as a design to edit; no value, or a value of another kind, starts
// from yeniTasarim.
YaziciTasarimiEkleGuncellePage::YaziciTasarimiEkleGuncellePage(std::optional<Json> tasarim, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<YaziciTasarimlariBack>()), m_dialogs(QevDialogService::olustur()),
      m_tasarim(tasarim && tasarim->is_object() ? std::move(*tasarim) : yeniTasarim())
{
    setObjectName(QStringLiteral("YaziciTasarimiEkleGuncellePage"));
    auto *dis = QwUI::beyazSayfa(this);

    QLabel *baslik = QwUI::baslikCubugu(Static::getLangData("tasarim_ekle_guncelle"));
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    m_sablon = QwUI::ikonDugmesi(QStringLiteral("sablonButonu"), QwEkranIkonu::ikon(QStringLiteral("wysiwyg"), Qt::white),
                                 QStringLiteral("Tasarım Şablonları"));
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"),
                                 QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white), QStringLiteral("Kaydet"));
    cubuk->addWidget(m_sablon);
    cubuk->addWidget(m_kaydet);
    // The returned task can be dropped here: a QCoro coroutine runs on to its end without its task
    // object.
    connect(m_sablon, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = sablonSec(); });
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kaydet(); });
    dis->addWidget(baslik);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    auto *v = new QVBoxLayout(govde);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);

    m_ad = new QwTextController(QevAlan::duzMetin(m_tasarim, "NAME"), this);
    m_adAlani = new QwInputField(tekSatir("tasarim_tanimi", m_ad, [this](const QString &t) { m_tasarim["NAME"] = toStd(t); }));
    m_adAlani->setObjectName(QStringLiteral("NAME"));
    v->addWidget(m_adAlani);

    // Created without choices or a callback; modulCiz supplies both, here and again after each
    // choice.
    m_modul = new QwSelectBox(QString(), Json::array(), Json(), QStringLiteral("ID"), QStringLiteral("NAME"), {});
    m_modul->setObjectName(QStringLiteral("SPEC_FIELD1"));
    modulCiz();
    v->addWidget(m_modul);

    m_kagit = new QwTextController(QevAlan::duzMetin(m_tasarim, "PAPER_WITH"), this);
    m_kagitAlani = new QwInputField(
        tekSatir("kagit_genislik", m_kagit, [this](const QString &t) { m_tasarim["PAPER_WITH"] = toStd(t); }));
    m_kagitAlani->setObjectName(QStringLiteral("PAPER_WITH"));
    v->addWidget(m_kagitAlani);

    m_statik = new QCheckBox(Static::getLangData("statik_icerik"));
    m_statik->setObjectName(QStringLiteral("STATIC_CONTENT"));
    m_statik->setChecked(QevAlan::bayrakSayiDahil(m_tasarim, "STATIC_CONTENT").value_or(false));
    // Connected after setChecked, so showing the stored state writes nothing: the flag keeps the
    // form it came in until the user moves the switch.
    connect(m_statik, &QCheckBox::toggled, this, [this](bool acik) {
        // The map has to change first, because yukseklikCiz reads the flag from it and not from
        // the check box.
        m_tasarim["STATIC_CONTENT"] = acik;
        yukseklikCiz();
    });
    v->addWidget(m_statik);

    // The controller must exist before yukseklikCiz runs, as that method hands it to the field.
    m_yukseklik = new QwTextController(QevAlan::duzMetin(m_tasarim, "CONTENT_HEIGHT"), this);
    m_yukseklikAlani = new QwInputField;
    m_yukseklikAlani->setObjectName(QStringLiteral("CONTENT_HEIGHT"));
    yukseklikCiz();
    v->addWidget(m_yukseklikAlani);

    v->addSpacing(12);
    m_html = new QwTextController(QevAlan::duzMetin(m_tasarim, "CUSTOM_DESIGN"), this);
    QwInputField::Secenekler h;
    h.labeltext = Static::getLangData("tasarim");
    h.controller = m_html;
    h.onChange = [this](const QString &t) { m_tasarim["CUSTOM_DESIGN"] = toStd(t); };
    // The design text is the one field without sinirla, since HTML soon outgrows the 123
    // characters of the one-line fields.
    h.maxLength = QwInputField::sinirsiz;
    h.minLines = 4;
    h.maxLines = 12;
    h.keyboardType = QwKlavyeTuru::CokSatirliMetin;
    m_tasarimAlani = new QwInputField(h);
    m_tasarimAlani->setObjectName(QStringLiteral("CUSTOM_DESIGN"));
    v->addWidget(m_tasarimAlani);
    v->addStretch(1);

    alan->setWidget(govde);
    dis->addWidget(alan, 1);
}

YaziciTasarimiEkleGuncellePage::~YaziciTasarimiEkleGuncellePage() = default;

void YaziciTasarimiEkleGuncellePage::modulCiz()
{
    // If the static list holds no array under this key, the box is built with no choices and the
    // stored value stays in the map.
    const Json &liste = Static::staticListe()["BELGE_MODUL_TURLERI"];
    m_modul->yenidenKur(Static::getLangData("belge_modül"), liste.is_array() ? liste : Json::array(),
                        QevAlan::deger(m_tasarim, "SPEC_FIELD1"), QStringLiteral("ID"), QStringLiteral("NAME"),
                        [this](const Json &deger) {
                            // Stored with the JSON type the box delivered, and before the rebuild,
                            // because modulCiz takes the selected value from the map.
                            m_tasarim["SPEC_FIELD1"] = deger;
                            modulCiz();
                        });
}

void YaziciTasarimiEkleGuncellePage::yukseklikCiz()
{
    QwInputField::Secenekler s;
    s.labeltext = Static::getLangData("icerik_yukseklik");
    s.controller = m_yukseklik;
    s.keyboardType = QwKlavyeTuru::Sayi;
    s.inputFormatters << sinirla;
    // The height can be edited only while static content is on. Switching it off leaves
    // CONTENT_HEIGHT in the map, so the number is still saved and is there when the switch goes on
    // again.
    s.enabled = QevAlan::bayrakSayiDahil(m_tasarim, "STATIC_CONTENT").value_or(false);
    // Only a whole number is stored; anything else keeps the value the design had.
    s.onChange = [this](const QString &t) {
        // For example " 48 " stores 48, while "48,5" or an empty text fails to convert and leaves
        // the earlier number in place.
        bool tamam = false;
        const qint64 n = t.trimmed().toLongLong(&tamam);
        if (tamam)
            m_tasarim["CONTENT_HEIGHT"] = n;
    };
    m_yukseklikAlani->yenidenKur(s);
}

void YaziciTasarimiEkleGuncellePage::sablonUygula(const Json &sablon)
{
    QString ad = QevAlan::duzMetin(sablon, "DOSYA_ADI");
    ad.remove(QStringLiteral(".html"));
    const QString html = toQString(QevAlan::metin(sablon, "HTML_DESIGN").value_or(std::string()));
    // Map and controllers are both set here, so the design is right whether or not a setText call
    // reaches the fields' onChange.
    m_tasarim["NAME"] = toStd(ad);
    m_tasarim["CUSTOM_DESIGN"] = toStd(html);
    m_ad->setText(ad);
    m_html->setText(html);
}

QCoro::Task<void> YaziciTasarimiEkleGuncellePage::sablonSec()
{
    QPointer<YaziciTasarimiEkleGuncellePage> self(this);
    auto *sayfa = new TasarimSablonSecPage;
    const Json sablon = co_await m_dialogs->showPageInModal(this, sayfa);
    // The page may have been destroyed while the modal was open, so self is tested before any
    // member is used. A result that is no object leaves the design unchanged.
    if (!self || !sablon.is_object())
        co_return;
    sablonUygula(sablon);
}

QCoro::Task<void> YaziciTasarimiEkleGuncellePage::kaydet()
{
    // One save at a time: a second press while the first is on its way sends nothing.
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    m_kaydet->setEnabled(false);
    QPointer<YaziciTasarimiEkleGuncellePage> self(this);
    // A snapshot is sent: what is typed during the wait goes into m_tasarim but not into this
    // request.
    const Json tasarim = m_tasarim;
    const bool kaydedildi = co_await m_back->yaziciTasarimiEkleGuncelle(tasarim);
    // The design is on the server: the computer's copy follows, even when the editor
    // has been closed meanwhile.
    if (kaydedildi) {
        // Started without being awaited, so the editor closes without waiting for it and its
        // outcome does not change the result of the save. It uses no member, which is why it may
        // run before the check of self.
        [[maybe_unused]] auto g = tasarimlariIndir();
    }
    if (!self)
        co_return;
    // Released before the failure is shown, so after a refused save the user can correct the
    // design and press the button again.
    m_kaydediliyor = false;
    m_kaydet->setEnabled(true);
    if (!kaydedildi) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // The design list reloads only on a result of exactly true, so this value is given after a
    // successful save and nowhere else.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(true);
}
