/*
 * Loads production-entry slips for two dates, narrows them by their net total on the device and
 * sends the references of the remaining ones to be costed in one request. A new date or filter
 * goes through uretimdenGirisFisleriMetod, which asks the server again and replaces m_fisler; the
 * table merely shows a copy of that vector. Costing takes its references from m_fisler too, so the
 * filter decides what is sent. The coroutines hold a QPointer to the page and test it after their
 * waits, because the page can be closed while they are suspended.
 */
#include "uretimmaliyetlendirmepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kMaliyetUyari = QString::fromUtf8("Uyarı");

QPushButton *tarihDugmesi(const QString &ad, const QDateTime &t)
{
    auto *b = new QPushButton(t.toString(QStringLiteral("dd.MM.yyyy")));
    b->setObjectName(ad);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:600;border:none;padding:4px 6px;}")
                         .arg(QwTema::anaRenk().name()));
    return b;
}

} // namespace

std::vector<Json> UretimMaliyetlendirmePage::suz(const std::vector<Json> &fisler, int filtre)
{
    std::vector<Json> l;
    for (const Json &f : fisler) {
        // Rows that are not objects are dropped under every filter, -1 included.
        if (!f.is_object())
            continue;
        // A missing NETTOTAL counts as 0 and so as "without an amount". Of the totals 0, 150 and
        // missing, filter 1 keeps the first and third, filter 2 the second, and -1 all three.
        const double tutar = QevAlan::ondalikMetinDahil(f, "NETTOTAL").value_or(0.0);
        if ((filtre == 1 && tutar > 0.0) || (filtre == 2 && tutar <= 0.0))
            continue;
        l.push_back(f);
    }
    return l;
}

// m_tarih2 is initialised from m_tarih1, which works because the header declares m_tarih1 first;
// members are initialised in the order of declaration. Both dates thus start at the same moment.
UretimMaliyetlendirmePage::UretimMaliyetlendirmePage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<UretimBack>()), m_dialogs(QevDialogService::olustur()),
      m_tarih1(QDateTime::currentDateTime()), m_tarih2(m_tarih1)
{
    setObjectName(QStringLiteral("UretimMaliyetlendirmePage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Üretim maliyetlendirme"));
    const Json secenekler = Json::array({Json{{"ID", -1}, {"ADI", "Tümü"}}, Json{{"ID", 1}, {"ADI", "Fiyatı olmayanlar"}},
                                         Json{{"ID", 2}, {"ADI", "Fiyatı olanlar"}}});
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("ID");
    ds.dataItemText = QStringLiteral("ADI");
    ds.labelText = QString::fromUtf8("Fiyat ataması");
    ds.reverseColors = true;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("money"), Qt::white, 20).pixmap(20, 20));
    ds.prefixIcon = ikon;
    // The field opens on the member's initial value, 1, so the first load lists only slips without
    // an amount. The choice comes back as text and is turned into the number suz expects.
    m_filtreAlani = new QwDropdownButtonFormField(QString::number(m_filtre), secenekler,
                                                  [this](const QString &d) { filtreSec(d.toInt()); }, ds);
    m_filtreAlani->setObjectName(QStringLiteral("filtreAlani"));
    m_filtreAlani->setFixedWidth(200);
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_filtreAlani);
    }
    v->addWidget(baslik);

    auto *tarihler = new QWidget;
    auto *th = new QHBoxLayout(tarihler);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(0);
    m_ilk = tarihDugmesi(QStringLiteral("ilkTarih"), m_tarih1);
    m_son = tarihDugmesi(QStringLiteral("sonTarih"), m_tarih2);
    connect(m_ilk, &QPushButton::clicked, this, [this] { QevGorev::baslat(tarihSec(true)); });
    connect(m_son, &QPushButton::clicked, this, [this] { QevGorev::baslat(tarihSec(false)); });
    th->addWidget(m_ilk);
    th->addWidget(new QLabel(QStringLiteral("-")));
    th->addWidget(m_son);
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.trailing = tarihler;
    // The list request sends no text: submitting only reloads.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(uretimdenGirisFisleriMetod()); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(arama);

    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(
        std::vector<QwCell>{QwCell::sutun(QString::fromUtf8("Fiş Numarası"), "FICHENO"),
                            QwCell::sutun(QStringLiteral("Tarih"), "DATE_", EnmCellType::dateTime),
                            QwCell::sutun(QStringLiteral("Tutar"), "NETTOTAL", EnmCellType::money)});
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("fisTablosu"));
    v->addWidget(m_tablo, 1);

    auto *alt = new QWidget;
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(12, 4, 16, 12);
    ah->addStretch(1);
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), true);
    m_onay->setToolTip(QString::fromUtf8("Maliyetlendir"));
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(uretimMaliyetlendirme()); });
    ah->addWidget(m_onay);
    v->addWidget(alt);
    // Started last because the load ends in ciz, which writes to m_tablo.
    QevGorev::baslat(uretimdenGirisFisleriMetod());
}

UretimMaliyetlendirmePage::~UretimMaliyetlendirmePage() = default;

// m_fisler holds only what the previous filter let through, so going from 1 to "all" cannot be
// done from memory; the slips have to be fetched again.
void UretimMaliyetlendirmePage::filtreSec(int filtre)
{
    m_filtre = filtre;
    QevGorev::baslat(uretimdenGirisFisleriMetod());
}

QCoro::Task<void> UretimMaliyetlendirmePage::tarihSec(bool ilk)
{
    QPointer<UretimMaliyetlendirmePage> self(this);
    auto secim = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    // When the picker returns no date, the range, the button text and the list stay as they are.
    if (!self || !gun)
        co_return;
    (ilk ? m_tarih1 : m_tarih2) = *gun;
    tarihButonu(ilk)->setText(gun->toString(QStringLiteral("dd.MM.yyyy")));
    co_await uretimdenGirisFisleriMetod();
}

QCoro::Task<void> UretimMaliyetlendirmePage::uretimdenGirisFisleriMetod()
{
    QPointer<UretimMaliyetlendirmePage> self(this);
    auto istek = m_back->maliyetlendirmeFisleri(m_tarih1, m_tarih2);
    const UretimBack::Liste liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Failed loads count too, and yuklendi is emitted on both paths, so whoever waits for the
    // signal is released either way. On failure it goes out before the alert, which would
    // otherwise hold it back until the user closes it.
    ++m_yuklemeSayisi;
    if (!liste) {
        // The list stays as it was.
        Q_EMIT yuklendi();
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // Uses the filter as it stands when the answer arrives, not as it was when the request left.
    m_fisler = suz(*liste, m_filtre);
    ciz();
    Q_EMIT yuklendi();
}

// The table gets its own copy of the rows; later changes to m_fisler show only after another call.
void UretimMaliyetlendirmePage::ciz() { m_tablo->setRows(std::make_shared<std::vector<Json>>(m_fisler)); }

QCoro::Task<bool> UretimMaliyetlendirmePage::boslukKontrol()
{
    if (!m_fisler.empty())
        co_return true;
    // Awaited, so the caller learns the result only once the user has closed the alert.
    co_await m_dialogs->showAlert(this, kMaliyetUyari, QString::fromUtf8("Boş liste üzerinde işlem yapılamaz. \r\n"), false);
    co_return false;
}

QCoro::Task<void> UretimMaliyetlendirmePage::uretimMaliyetlendirme()
{
    // Tested and set before the first wait, so a second click cannot open another question or send
    // the slips twice.
    if (m_calisiyor)
        co_return;
    QPointer<UretimMaliyetlendirmePage> self(this);
    m_calisiyor = true;
    // Every exit taken while the page is alive has to call this, or the button stays without
    // effect. It checks the page itself, which matters after the last alert below. The captured
    // reference stays valid because lambda and pointer live in the same coroutine frame.
    const auto bitir = [&self, this] {
        if (self)
            m_calisiyor = false;
    };
    const bool dolu = co_await boslukKontrol();
    if (!self)
        co_return;
    if (!dolu) {
        bitir();
        co_return;
    }
    // Collected before the question is asked. A reload while the dialog is open may replace
    // m_fisler, but the number shown and the list sent still agree.
    std::vector<qint64> idler;
    for (const Json &f : m_fisler)
        idler.push_back(QevAlan::tamSayiMetinDahil(f, "LOGICALREF").value_or(0));
    auto soru = m_dialogs->showAlert(this, kMaliyetUyari,
                                     QString::number(idler.size())
                                         + QString::fromUtf8(" adet fiş için maliyetlendirme çalıştırılacaktır. Devam etmek "
                                                             "istiyor musunuz?"),
                                     true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    if (!evet) {
        bitir();
        co_return;
    }
    auto istek = m_back->fisBazliMaliyetlendirme(std::move(idler));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    if (cevap.basarili()) {
        // The number reported is the length of the returned array, not of the list sent: with 5
        // slips sent and 3 entries returned the message says 3. Anything but an array counts as 0.
        const size_t adet = cevap.SonucJSON.is_array() ? cevap.SonucJSON.size() : 0;
        auto bilgi = m_dialogs->showAlert(this, QStringLiteral("Bilgi"),
                                          QString::number(adet) + QString::fromUtf8(" adet fiş için maliyetlendirme gerçekleşmiştir."),
                                          false);
        co_await std::move(bilgi);
        if (!self)
            co_return;
        bitir();
        qwSayfayiKapat(this);
        co_return;
    }
    // A refusal shows nothing; a failed call (99) the generic alert.
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_await m_dialogs->islemdeHataOlustu();
    bitir();
}
