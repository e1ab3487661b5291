/*
 * Splits the text of a field into lines and posts a serial or lot record for each non-empty one,
 * awaiting every answer before the next post. The confirm button starts topluSeriLotEkle, which
 * asks first, collects the messages in m_mesajlar and has mesajlariCiz rebuild the labels from
 * that list after each post. m_calisiyor spans the whole run, from the question to the closing
 * notice, and keeps a second run from starting. After each await the page pointer is tested before
 * a member is touched.
 */
#include "topluseriloteklepage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

TopluSeriLotEklePage::TopluSeriLotEklePage(Json stok, QWidget *parent)
    : QWidget(parent), m_stok(std::move(stok)), m_dialogs(QevDialogService::olustur()),
      m_http(std::make_shared<QevHttp>())
{
    setObjectName(QStringLiteral("TopluSeriLotEklePage"));
    setMinimumSize(380, 480);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->setContentsMargins(0, 0, 0, 12);
    dis->setSpacing(8);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("toplu_seri_lot_ekleme")));

    QwInputField::Secenekler s;
    s.maxLines = 20;
    s.minLines = 1;
    s.keyboardType = QwKlavyeTuru::CokSatirliMetin;
    m_girdi = new QwInputField(s);
    m_girdi->setObjectName(QStringLiteral("kodlar"));
    auto *girdiKutusu = new QHBoxLayout;
    girdiKutusu->setContentsMargins(12, 0, 12, 0);
    girdiKutusu->addWidget(m_girdi);
    dis->addLayout(girdiKutusu);
    dis->addWidget(QwUI::ayrac());

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    m_mesajKutusu = new QWidget;
    m_mesajKutusu->setObjectName(QStringLiteral("mesajlar"));
    m_mesajDuzeni = new QVBoxLayout(m_mesajKutusu);
    m_mesajDuzeni->setContentsMargins(12, 0, 12, 0);
    // The stretch stays the last item of this layout: mesajlariCiz counts on it when it removes
    // all items but one and inserts the labels in front of it.
    m_mesajDuzeni->addStretch(1);
    kaydirma->setWidget(m_mesajKutusu);
    dis->addWidget(kaydirma, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(12, 0, 12, 0);
    alt->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    connect(m_onay, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = topluSeriLotEkle(); });
    alt->addWidget(m_onay);
    dis->addLayout(alt);
}

TopluSeriLotEklePage::~TopluSeriLotEklePage() = default;

TopluSeriLotEklePage *TopluSeriLotEklePage::argumanlardan(const Json &a)
{
    return new TopluSeriLotEklePage(QevAlan::deger(a, "stok"));
}

// Renames two fields of the item row on the way: LOGICALREF goes out as ITEMREF and TRACKTYPE as
// SLTYPE, with the values as the row holds them.
std::string TopluSeriLotEklePage::seriLotJson(const Json &stok, const QString &kod)
{
    // The JSON writer escapes the code: a quote or backslash stays inside CODE.
    Json r = Json::object();
    r["ITEMREF"] = QevAlan::deger(stok, "LOGICALREF");
    r["SLTYPE"] = QevAlan::deger(stok, "TRACKTYPE");
    r["CODE"] = toStd(kod);
    r["NAME"] = QevAlan::deger(stok, "NAME");
    return r.dump();
}

QCoro::Task<void> TopluSeriLotEklePage::topluSeriLotEkle()
{
    if (m_calisiyor)
        co_return;
    QPointer<TopluSeriLotEklePage> self(this);
    // Set before the question opens, so a second click while the dialog is still waiting starts
    // nothing.
    m_calisiyor = true;
    auto soru = m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("islem_devam_text"), true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    if (!evet) {
        // A declined question leaves the typed lines in the field, and the button can start a new
        // run.
        m_calisiyor = false;
        Q_EMIT bitti();
        co_return;
    }
    // A text of "A", an empty line and "B" gives three parts, of which the loop posts two.
    const QStringList parcalar = m_girdi->text().split(QLatin1Char('\n'));
    m_mesajlar.clear();
    mesajlariCiz();
    const std::shared_ptr<QevHttp> http = m_http;
    for (const QString &kod : parcalar) {
        if (kod.isEmpty())
            continue;
        Json form = Json::object();
        form["seriLotJson"] = seriLotJson(m_stok, kod);
        auto istek = http->httpPost(QStringLiteral("/Malzeme/SeriLotEkleGuncelle"), form);
        const IslemSonucu sonuc = co_await std::move(istek);
        // The page went away: the run stops after the request under way.
        if (!self)
            co_return;
        if (!sonuc.yuk) {
            // No answer of the server (refused, timed out, not JSON): the line failed.
            m_mesajlar << kod + QStringLiteral(": ") + QStringLiteral("İşlem sırasında bir hata oluştu!");
        } else if (const QString mesaj = QevAlan::duzMetin(sonuc.SonucJSON); !mesaj.isEmpty()) {
            // An empty answer adds no message, so such a line leaves no trace in the list.
            m_mesajlar << mesaj;
        }
        mesajlariCiz();
    }
    auto bilgi = m_dialogs->showAlert(this, Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), false);
    co_await std::move(bilgi);
    if (!self)
        co_return;
    m_girdi->controller()->clear();
    mesajlariCiz();
    m_calisiyor = false;
    Q_EMIT bitti();
}

void TopluSeriLotEklePage::mesajlariCiz()
{
    while (m_mesajDuzeni->count() > 1) {
        QLayoutItem *o = m_mesajDuzeni->takeAt(0);
        if (QWidget *w = o->widget()) {
            // takeAt gives up the layout item but not the label, which is still a child of the
            // box: it is hidden and detached at once and deleted later by the event loop.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete o;
    }
    int sira = 0;
    for (const QString &m : m_mesajlar) {
        QLabel *l = QwUI::etiket(QStringLiteral("mesaj%1").arg(sira), m, QStringLiteral("color:#D32F2F;"));
        m_mesajDuzeni->insertWidget(sira++, l);
    }
}
