/*
 * Shows the fillings matching m_filtre in a table grouped by batch number, with buttons on the
 * group lines for gas analysis and printing. The inputs merely write into m_filtre; init sends it,
 * has the reply turned into a DolumRaporu and swaps that in as m_rapor. The table's row store and
 * the group lines both depend on m_rapor, so they have to change together. The group buttons look
 * their filling up again by batch number at the click, and closing the analysis runs init once
 * more.
 */
#include "dolumraporlaripage.h"

#include "business/bllyazici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString drMetin(const char *s) { return QString::fromUtf8(s); }

// The icons of the batch lines, drawn once for every line.
struct GrupIkonlari
{
    QIcon analizYok = QwEkranIkonu::ikon(QStringLiteral("battery_charging_full"), QColor(0x9E, 0x9E, 0x9E), 22);
    QIcon analizVar = QwEkranIkonu::ikon(QStringLiteral("battery_charging_full"), QColor(0x21, 0x96, 0xF3), 22);
    QIcon yazdir = QwEkranIkonu::ikon(QStringLiteral("print"), QColor(0x4C, 0xAF, 0x50), 22);
    static const GrupIkonlari &al()
    {
        // Built at the first call, not at program start, because drawing icons needs the running
        // GUI application.
        static const GrupIkonlari i;
        return i;
    }
};

QToolButton *grupDugmesi(const char *ad, const QIcon &ikon, const QString &ipucu)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(ad));
    b->setIcon(ikon);
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setToolTip(ipucu);
    return b;
}

} // namespace

// The base is built before this class's members, so its options only store callbacks that use them
// later. m_rapor starts as the report of a null reply and is therefore not null before the first
// load, which grupSatiri and rapor() rely on. An empty saat means the system clock.
DolumRaporlariPage::DolumRaporlariPage(Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this] {
              Secenekler s;
              s.baslik = drMetin("Dolum Raporları");
              s.arama = true;
              s.onArama = [this](const QString &) { QevGorev::baslat(init()); };
              s.filtre = true;
              s.filtreBasligi = QStringLiteral("Filtre");
              s.onFiltreOnay = [this] { QevGorev::baslat(init()); };
              return s;
          }(),
          parent),
      m_back(std::make_unique<DolumBack>()), m_dialogs(QevDialogService::olustur()),
      m_rapor(std::make_shared<const DolumRaporu>(DolumBack::dolumRaporu(nullptr)))
{
    setObjectName(QStringLiteral("DolumRaporlariPage"));
    const std::string simdi = QevDateTime::fromQDateTime(saat ? saat() : QDateTime::currentDateTime()).toSqlText();
    // Both ends of the period start from the same moment, so the first load covers the current
    // date until the user picks others. The date fields below read these texts, so the filter has
    // to be set first.
    m_filtre = Json{{"aranan", ""}, {"dolumNumarasi", ""}, {"tarih1", simdi}, {"tarih2", simdi}};

    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    sutunlar->push_back(QwCell::sutun(drMetin("İşlem Tarihi"), "ISLEM_TARIHI", EnmCellType::dateTime));
    QwCell parti = QwCell::sutun(QStringLiteral("Dolum Parti No"), "DOLUM_PARTI_NO");
    parti.groupedAtStart = true;
    // The group's rows share the batch number, so the first one is enough to name it; a group
    // without rows gets no widget.
    parti.groupTitleBuilder = QwGroupTitleBuilder{
        [this](const GroupItemModel &g) -> QWidget * {
            return g.rows.empty() ? nullptr : grupSatiri(QevAlan::duzMetin(g.rows.front(), "DOLUM_PARTI_NO"));
        },
        true};
    sutunlar->push_back(std::move(parti));
    sutunlar->push_back(QwCell::sutun(drMetin("Tüp Stok Adı"), "TUP_STOK_ADI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Seri No"), "TUP_SERI_NO_URETICI"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tüp Sahibi"), "TUP_SAHIBI_UNVAN"));
    QwAdvancedTable::Secenekler ts;
    // The table begins with the store of the empty report and gets a new one from init.
    ts.depo = m_rapor->satirlar;
    ts.columns = std::move(sutunlar);
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("dolumTablosu"));
    govde()->addWidget(m_tablo, 1);

    // The filter panel: the filling number as typed, the two days; only its check mark loads.
    QVBoxLayout *p = filtreIcerigi();
    QwInputField::Secenekler n;
    n.labeltext = drMetin("Dolum Numarası");
    n.maxLength = 123;
    n.maxLines = 1;
    auto *ara = new QLabel;
    ara->setPixmap(QwSearchBar::aramaIkonu(Qt::darkGray, 20).pixmap(20, 20));
    n.fieldIcon = ara;
    n.onChange = [this](const QString &t) { m_filtre["dolumNumarasi"] = toStd(t); };
    m_numara = new QwInputField(n);
    m_numara->setObjectName(QStringLiteral("dolumNumarasi"));
    p->addWidget(m_numara);
    // Makes a day field for one end of the period. It starts from the text in m_filtre, or from
    // today if that cannot be parsed, and a picked day is written back under the same key in SQL
    // text form. No load is started here.
    auto tarih = [this](const char *baslik, const char *anahtar, const char *ad) {
        const std::string k = anahtar;
        const auto t = QevDateTime::fromIso(QevAlan::metin(m_filtre, anahtar).value_or(std::string()));
        auto *w = QwDateTime::gunAlani(drMetin(baslik), t ? t->toQDateTime().date() : QDate::currentDate(),
                                       [this, k](const QDateTime &gun) { m_filtre[k] = QevDateTime::fromQDateTime(gun).toSqlText(); });
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    p->addWidget(tarih("Başlangıç Tarihi", "tarih1", "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih("Bitiş Tarihi", "tarih2", "bitisTarihi"));
    p->addStretch(1);

    // Runs after the filter and the table exist, since init reads the one and fills the other.
    QevGorev::baslat(init());
}

DolumRaporlariPage::~DolumRaporlariPage() = default;

// Builds the line of one batch from the current m_rapor. The batch number and the analysis state
// are also set as widget properties.
QWidget *DolumRaporlariPage::grupSatiri(const QString &partiNo)
{
    const GrupIkonlari &ik = GrupIkonlari::al();
    const int yer = m_rapor->dolumYeri(toStd(partiNo));
    // The position is negative when no filling has the batch number, so it is tested before it
    // serves as an index; such a batch counts as having no analysis.
    const bool analizli = yer >= 0 && m_rapor->analizli[size_t(yer)];
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("dolumGrubu"));
    w->setProperty("partiNo", partiNo);
    w->setProperty("analizli", analizli);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    QToolButton *analiz = grupDugmesi("analizButonu", analizli ? ik.analizVar : ik.analizYok, QStringLiteral("Gaz Analiz"));
    QToolButton *yazici = grupDugmesi("yazdirButonu", ik.yazdir, drMetin("Yazdır"));
    // A batch that names no filling has nothing to open or print.
    analiz->setEnabled(yer >= 0);
    yazici->setEnabled(yer >= 0);
    auto *baslik = new QLabel(partiNo);
    baslik->setObjectName(QStringLiteral("grupBasligi"));
    baslik->setStyleSheet(QStringLiteral("font-weight:700;"));
    h->addWidget(analiz);
    h->addWidget(baslik, 1);
    h->addWidget(yazici);
    // The handlers keep the batch number rather than the position, because a position is valid
    // only for the report it was found in and init replaces that report.
    QPointer<DolumRaporlariPage> ben(this);
    connect(analiz, &QToolButton::clicked, this, [ben, partiNo] {
        if (!ben)
            return;
        if (std::optional<Json> d = ben->grupluDolumGetir(partiNo))
            QevGorev::baslat(ben->analizAc(std::move(*d)));
    });
    connect(yazici, &QToolButton::clicked, this, [ben, partiNo] {
        if (!ben)
            return;
        if (std::optional<Json> d = ben->grupluDolumGetir(partiNo))
            ben->yazdir(*d);
    });
    return w;
}

std::optional<Json> DolumRaporlariPage::grupluDolumGetir(const QString &partiNo) const
{
    const int yer = m_rapor->dolumYeri(toStd(partiNo));
    if (yer < 0)
        return std::nullopt;
    return m_rapor->dolum(yer);
}

// Loads with the filter as it is at the call; the search text is copied in here, while the number
// and dates were written by their fields.
QCoro::Task<void> DolumRaporlariPage::init()
{
    QPointer<DolumRaporlariPage> ben(this);
    m_filtre["aranan"] = toStd(aramaMetni()->text());
    auto gonderim = m_back->dolumRaporlariDeposu(QevAlan::duzMetin(m_filtre, "aranan"),
                                                 QevAlan::metin(m_filtre, "tarih1").value_or(std::string()),
                                                 QevAlan::metin(m_filtre, "tarih2").value_or(std::string()),
                                                 QevAlan::duzMetin(m_filtre, "dolumNumarasi"));
    // The table's rows are made on the worker that read the reply.
    auto rapor = std::make_shared<DolumRaporu>();
    // The report is shared with the lambda, so the worker can fill it even if this coroutine has
    // ended. It is read here only after the await.
    const Hazirlik hazirla = [rapor](RaporCevabi &c) { *rapor = DolumBack::dolumRaporu(c.satirlar); };
    // A reply of the server without a list is not a failure to be said: it changes nothing.
    auto yukle = raporIste(std::move(gonderim), hazirla, false);
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // Without a result nothing is touched and no signal is sent.
    if (!ben || !c)
        co_return;
    if (!c->tamam) {
        // A reply that is not complete but carries result 1 passes without a message; other
        // results show the error. In both cases m_rapor and the table keep their former rows.
        if (c->sonuc != 1) {
            auto uyari = hataGoster();
            co_await std::move(uyari);
        }
        // Tested again because the page can be closed while the error message is awaited.
        if (ben)
            Q_EMIT ben->yuklendi();
        co_return;
    }
    // Assigned before setDepo, because the group lines the table builds look up their fillings and
    // analysis state in m_rapor.
    m_rapor = rapor;
    m_tablo->setDepo(m_rapor->satirlar);
    Q_EMIT yuklendi();
}

void DolumRaporlariPage::yazdir(const Json &dolum)
{
    BllYazici yazici;
    yazici.dolumYazdir(dolum);
    // Started as a task of its own, so the caller goes on without waiting for the message to
    // disappear.
    QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), drMetin("Belge yazdırılıyor.."), 1000, 0xFF4CAF50u));
}

// The filling is taken by value and moved into the modal's arguments, so it does not depend on
// m_rapor while the analysis is open. The modal's result is ignored; the reload picks up whatever
// was saved and with it the icon colour of the batch.
QCoro::Task<void> DolumRaporlariPage::analizAc(Json dolum)
{
    QPointer<DolumRaporlariPage> ben(this);
    Json argumanlar{{"dolumRaporu", std::move(dolum)}};
    auto ac = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("DolumGazAnalizPage"), std::move(argumanlar));
    co_await std::move(ac);
    if (!ben)
        co_return;
    auto yenile = init();
    co_await std::move(yenile);
}
