/*
 * Shows a month calendar with the days that have notes marked, and under it the notes of one
 * chosen day. A load fills the day index, from which both the marks and the list are drawn; the
 * list holds positions into that index, so it must be looked up again after each successful load.
 * Clicking a day changes the selected moment and the list, while turning the month changes the
 * selected moment and the marks. Opening a note or adding one waits for the editor to close and
 * then loads again, whatever the editor did.
 */
#include "ajandapage.h"

#include "ajandayonetimpage.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

AjandaPage::AjandaPage(QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_dialogs(QevDialogService::olustur()),
      m_secili(QDateTime::currentDateTime())
{
    // The selected moment starts as the current date and time, so a note added before a day is
    // clicked or the month is turned gets the present hour. After either of those it gets
    // midnight.
    setObjectName(QStringLiteral("AjandaPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("AjandaPage"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                               QStringLiteral("Ajanda Yönetim"));
    connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(ajandaKayitEkleGuncelle()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);
    m_takvim = new QCalendarWidget;
    m_takvim->setObjectName(QStringLiteral("takvim"));
    m_takvim->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_takvim->setFirstDayOfWeek(Qt::Monday);
    m_takvim->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate bugun = QDate::currentDate();
    m_takvim->setDateRange(bugun.addDays(-999), bugun.addDays(999));
    m_takvim->setSelectedDate(m_secili.date());
    // The month arrows say what they do.
    if (auto *b = m_takvim->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        b->setToolTip(QStringLiteral("Önceki ay"));
    if (auto *b = m_takvim->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        b->setToolTip(QStringLiteral("Sonraki ay"));
    connect(m_takvim, &QCalendarWidget::clicked, this, [this](QDate gun) { tarihSec(gun, gun); });
    // Turning the month keeps its focused day as the selected date; nothing is listed again.
    connect(m_takvim, &QCalendarWidget::currentPageChanged, this, [this](int yil, int ay) {
        // The day is clamped to the length of the new month: from 31 January, turning to February
        // 2023 gives min(31, 28), so 28 February. Without the clamp the date would be invalid.
        const QDate ilk(yil, ay, 1);
        const QDate odak(yil, ay, std::min(m_secili.date().day(), ilk.daysInMonth()));
        m_secili = odak.startOfDay();
        gunleriIsaretle();
    });
    dis->addWidget(m_takvim);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // Nothing is loaded yet, so this draws an empty list. The load starts last because its reply
    // uses the calendar and the list layout built above.
    listeyiCiz();
    QevGorev::baslat(verileriGetir());
}

AjandaPage::~AjandaPage() = default;

QCoro::Task<void> AjandaPage::verileriGetir()
{
    // The page can be destroyed while the request is pending, so self is tested after the wait,
    // before a member is touched.
    QPointer<AjandaPage> self(this);
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    Json alanlar = Json::object();
    alanlar["kullaniciID"] = std::to_string(QevAlan::tamSayi(personel, "ID").value_or(-1));
    auto istek = m_http->httpPost(QStringLiteral("/DigerIslemler/AjandaKayitlariGetir"), std::move(alanlar));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    ++m_yuklemeSayisi;
    // A null result counts as an empty agenda and clears the index. A failed call or another kind
    // of result keeps the earlier notes, so the marks and the list stay usable.
    if (cevap.basarili() && (cevap.SonucJSON.is_array() || cevap.SonucJSON.is_null())) {
        std::vector<Json> satirlar;
        if (cevap.SonucJSON.is_array())
            satirlar.assign(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
        m_dizin.kur(satirlar);
    } else {
        QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu"), 2000));
    }
    gunleriIsaretle();
    const QDate gun = m_secili.date();
    // Positions from before the load may point at other notes or past the end of the new index.
    // There is no wait between rebuilding the index and this lookup, so the old positions are not
    // drawn against the new notes.
    m_listelenen = getVeriler(gun);
    listeyiCiz();
    Q_EMIT yuklendi();
}

void AjandaPage::tarihSec(QDate secilen, QDate odak)
{
    Q_UNUSED(secilen);
    // Set before the calendar is touched: selecting a date in another month turns the page, and
    // that handler derives its date from this one. With the new day already here it arrives at the
    // same date.
    m_secili = odak.startOfDay();
    if (m_takvim->selectedDate() != odak)
        m_takvim->setSelectedDate(odak);
    m_listelenen = getVeriler(odak);
    listeyiCiz();
}

void AjandaPage::gunleriIsaretle()
{
    // Only the days on show (the month and the edges of its neighbours) are marked.
    for (const QDate &d : m_isaretli)
        m_takvim->setDateTextFormat(d, QTextCharFormat());
    // The list remembers what was marked, so the next call can clear days that have lost their
    // notes or are no longer on show.
    m_isaretli.clear();
    const QDate ilk(m_takvim->yearShown(), m_takvim->monthShown(), 1);
    QTextCharFormat bicim;
    bicim.setFontWeight(QFont::Bold);
    bicim.setForeground(QwTema::anaRenk());
    bicim.setBackground(QColor(0xE3, 0xF2, 0xFD));
    // For March 2023 the walk runs from 22 February through 15 April, both included, which covers
    // the neighbouring days the month grid shows.
    for (QDate d = ilk.addDays(-7); d <= ilk.addMonths(1).addDays(14); d = d.addDays(1))
        if (m_dizin.dolu(d)) {
            m_takvim->setDateTextFormat(d, bicim);
            m_isaretli.push_back(d);
        }
}

void AjandaPage::listeyiCiz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("kayitlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(8);
    int i = 0;
    for (uint32_t n : m_listelenen) {
        const AjandaGunDizini::Kayit &k = m_dizin.kayitlar()[n];
        // The id is copied for the tap handler, because the entry behind k is replaced by the next
        // load.
        const qint64 id = k.id;
        auto *kutu = new QwDokunmaAlani([this, id] { QevGorev::baslat(ajandaKayitEkleGuncelle(id)); });
        kutu->setObjectName(QStringLiteral("satir%1").arg(i++));
        kutu->setStyleSheet(QStringLiteral("QwDokunmaAlani { border:1px solid #BDBDBD; border-radius:8px; }"));
        auto *kv = new QVBoxLayout(kutu);
        kv->setContentsMargins(12, 8, 12, 8);
        kv->setSpacing(2);
        auto etiket = [&](const char *ad, const QString &metin, const QString &stil) {
            QLabel *l = QwUI::etiket(QString::fromLatin1(ad), metin, stil);
            l->setTextFormat(Qt::PlainText);
            l->setStyleSheet(stil + QStringLiteral(" border:none;"));
            kv->addWidget(l);
            return l;
        };
        etiket("baslik", k.baslik, QStringLiteral("font-weight:600;"));
        QLabel *a = etiket("aciklama", k.aciklama, QStringLiteral("color:#424242;"));
        // The description is held to two line heights plus 2 pixels: 34 pixels at a line spacing
        // of 16.
        a->setMaximumHeight(a->fontMetrics().lineSpacing() * 2 + 2);
        etiket("alt", k.cariUnvan + QStringLiteral(" - ") + (k.tarihVar() ? k.gun.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') + k.saat.toString(QStringLiteral("HH:mm"))
                                    : QString()),
               QStringLiteral("color:#757575;"));
        v->addWidget(kutu);
    }
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

QWidget *AjandaPage::satir(int i) const
{
    // Rows are found by the names given while drawing, counted from 0 in list order. The result is
    // null when there is no content or no such row.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

QCoro::Task<void> AjandaPage::ajandaKayitEkleGuncelle(qint64 dataId)
{
    QPointer<AjandaPage> self(this);
    // An id of -1, the default, opens the editor for a new note. The selected moment matters for
    // that case; an existing note takes its date from its own record.
    auto *editor = new AjandaYonetimPage(dataId, m_secili);
    co_await m_dialogs->showPageInModal(this, editor);
    if (!self)
        co_return;
    // The load lists the selected day again; the selected moment stays as it was (the
    // next new entry gets it, not that day's midnight).
    co_await verileriGetir();
    if (!self)
        co_return;
    // Turning the month moves the selected moment but not the calendar's own selection, so the two
    // can differ here. This brings the highlighted day in line with the day just listed.
    if (m_takvim->selectedDate() != m_secili.date())
        m_takvim->setSelectedDate(m_secili.date());
}
