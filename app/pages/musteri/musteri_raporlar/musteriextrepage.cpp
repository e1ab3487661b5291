/*
 * Shows a customer's account statement with a start date, two toggles, total cards and a table,
 * and starts its PDF export. Each change of the selection goes into `m_secim` and ends in
 * `ekstreListesiGetir`, which computes the visible rows again and replaces the table or the text
 * shown for no rows. When the statement has several totals, the user is also asked for a currency
 * once, after the first drawing. A tapped row opens the detail page in a modal. An export works on
 * a snapshot from `pdfDurumu`, and detailed rows it loaded are stored back in the page if that
 * still exists.
 */
#include "musteriextrepage.h"

#include "musteriextredetaypage.h"
#include "musteriraporparcalari.h"
#include "pages/musteri/extre_pdf/musteriextrepdf.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One function shared by all pages of the program, empty until `setPdfCikarici` is called. Being a
// local static, it is created at first use.
MusteriExtrePage::PdfCikarici &pdfCikarici()
{
    static MusteriExtrePage::PdfCikarici c;
    return c;
}

// The statement PDF from the screen's state at the moment the user asks; the detailed rows
// the export loaded are handed back to the screen.
MusteriExtrePdfGirdisi girdi(const MusteriExtrePage::PdfDurumu &d)
{
    MusteriExtrePdfGirdisi g;
    g.secilenDoviz = d.dovizTipi;
    g.tumSatirlar = d.tumSatirlar;
    g.dovizSutunlari = d.dovizSutunlari;
    g.baslangic = d.baslangic;
    g.cari = d.kart.is_object() ? d.kart : Json::object();
    if (d.extre) {
        // The source rows as maps only now, for the export the user asked for.
        const QevSatirDeposu &liste = MusteriExtreBack::satirlar(*d.extre);
        // The indexes point into the full statement, not into the visible table; one beyond the
        // end is skipped.
        for (size_t i : d.kaynakSatirlar)
            if (i < liste.satirSayisi())
                g.kaynakSatirlar.push_back(liste.satir(i));
        if (d.extre->Toplamlar.is_array())
            g.toplamlar = d.extre->Toplamlar;
    }
    return g;
}

QCoro::Task<void> disaAktar(MusteriExtrePage &sayfa, bool detayli)
{
    // After the suspension only this guarded pointer may be used, since the page behind `sayfa`
    // can be gone by then. The input is taken before the wait, so toggling the page during an
    // export does not change that export.
    QPointer<MusteriExtrePage> ekran(&sayfa);
    auto pdf = std::make_shared<MusteriExtrePdf>();
    MusteriExtrePdfGirdisi g = girdi(sayfa.pdfDurumu());
    auto adim = pdf->pdfCikart(std::move(g), detayli);
    co_await std::move(adim);
    // The detailed rows the export loaded become the screen's (a failed load leaves them).
    if (ekran && pdf->detayliYuklendi()) {
        std::vector<Json> &satirlar = ekran->detayliSatirlar();
        satirlar.assign(pdf->detayliSatirlar().begin(), pdf->detayliSatirlar().end());
    }
}

// The statement columns of the system setting, as whole numbers.
bool sutunAcik(qint64 kod)
{
    const Json &ayar = QevAlan::sistemAyari("EXTRE_GOSTERILECEK_SUTUNLAR");
    // Without a list in the setting every optional column that asks here stays hidden. An entry
    // that is no whole number matches no code.
    if (!ayar.is_array())
        return false;
    for (const Json &v : ayar)
        if (QevAlan::tamSayiMetinDahil(v) == kod)
            return true;
    return false;
}

// The kind of transaction with its line explanation under it in small grey text (one
// label: the table draws a cell's component as it would stand in the cell).
QWidget *islemHucresi(const Json &satir)
{
    // The label is set to rich text, so both values are escaped before the markup is added. A row
    // without an explanation gets no second line.
    QString metin = QevAlan::duzMetin(satir, "ISLEM_ADI").toHtmlEscaped();
    const QString aciklama = QevAlan::duzMetin(satir, "LINEEXP");
    if (!aciklama.isEmpty())
        metin += QStringLiteral("<br><span style='color:grey;font-size:10px;'>") + aciklama.toHtmlEscaped()
                 + QStringLiteral("</span>");
    auto *l = new QLabel(metin);
    l->setObjectName(QStringLiteral("islemHucresi"));
    l->setTextFormat(Qt::RichText);
    return l;
}

QString kartAdi(const M_CLCARD &kart) { return QevAlan::duzMetin(kart.toJson(), "DEFINITION_"); }

} // namespace

// A null statement is replaced by an empty one, so the other methods use `m_extre` without a
// check.
MusteriExtrePage::MusteriExtrePage(std::shared_ptr<CariExtre> extre, M_CLCARD kart, Saat saat, QWidget *parent)
    : QWidget(parent), m_extre(extre ? std::move(extre) : std::make_shared<CariExtre>()), m_kart(std::move(kart)),
      m_saat(std::move(saat))
{
    setObjectName(QStringLiteral("MusteriExtrePage"));
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    QHBoxLayout *bar = nullptr;
    dis->addWidget(MusteriRaporParcalari::baslik(this, Static::getLangData("extre"), kartAdi(m_kart), &bar));
    m_detayliButon = new QToolButton;
    m_detayliButon->setObjectName(QStringLiteral("detayliExtreButonu"));
    m_detayliButon->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_detayliButon->setAutoRaise(true);
    m_detayliButon->setCursor(Qt::PointingHandCursor);
    m_detayliButon->setIcon(QwEkranIkonu::ikon(QStringLiteral("read_more"), Qt::white));
    m_detayliButon->setText(QStringLiteral("Detaylı extre"));
    m_detayliButon->setStyleSheet(QStringLiteral("color:white;"));
    connect(m_detayliButon, &QToolButton::clicked, this, [this] { pdfIste(true); });
    // `bar` is filled by the heading call above. Without a bar the button is not placed in a
    // layout.
    if (bar)
        bar->addWidget(m_detayliButon);

    auto *kaydir = new QScrollArea;
    kaydir->setObjectName(QStringLiteral("extreAlani"));
    kaydir->setWidgetResizable(true);
    kaydir->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);

    m_tarih = QwDateTime::gunAlani(Static::getLangData("baslangic_tarihi"), m_secim.baslangic,
                                   [this](const QDateTime &gun) { setBaslangic(gun.date()); });
    m_tarih->setObjectName(QStringLiteral("baslangicTarihi"));
    v->addWidget(m_tarih);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(4);
    m_tumButon = QwUI::ikonDugmesi(QStringLiteral("tumSatirlarButonu"), QIcon(), QStringLiteral("Tüm hareketler"));
    connect(m_tumButon, &QToolButton::clicked, this, &MusteriExtrePage::tumSatirlarDegistir);
    m_dovizButon = QwUI::ikonDugmesi(QStringLiteral("dovizSutunlariButonu"), QIcon(), QStringLiteral("Döviz sütunları"));
    m_dovizButon->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_dovizButon->setText(QStringLiteral("$"));
    connect(m_dovizButon, &QToolButton::clicked, this, &MusteriExtrePage::dovizSutunlariDegistir);
    dugmeler->addWidget(m_tumButon);
    dugmeler->addWidget(m_dovizButon);
    dugmeler->addStretch(1);
    v->addLayout(dugmeler);

    m_alan = new QVBoxLayout;
    m_alan->setContentsMargins(0, 0, 0, 0);
    v->addLayout(m_alan);
    // Built once from the statement's totals. The date and the toggles do not rebuild these cards.
    m_kartlar = MusteriRaporParcalari::toplamKartlari(m_extre->Toplamlar);
    v->addWidget(m_kartlar);
    v->addStretch(1);
    kaydir->setWidget(icerik);
    dis->addWidget(kaydir, 1);

    // Needs both toggle buttons and `m_alan`, so it comes after they are made. It also runs before
    // the currency question, so the statement already stands behind the dialog.
    ekstreListesiGetir();
    [[maybe_unused]] auto g = dovizKontrolu();
}

MusteriExtrePage::~MusteriExtrePage() = default;

MusteriExtrePage *MusteriExtrePage::argumanlardan(const Json &a)
{
    auto extre = std::make_shared<CariExtre>(CariExtre::haritadan(QevAlan::deger(a, "extre")));
    // A card that is no map is read as an empty map, and one that cannot be read becomes a default
    // card, so the page opens in either case.
    const auto kart = M_CLCARD::fromJson(QevAlan::deger(a, "cari").is_object() ? QevAlan::deger(a, "cari") : Json::object());
    return new MusteriExtrePage(std::move(extre), kart ? *kart : M_CLCARD());
}

QCoro::Task<void> MusteriExtrePage::dovizKontrolu()
{
    const Json &toplamlar = m_extre->Toplamlar;
    // With one total or none there is nothing to choose, so the first drawing stands and no dialog
    // opens.
    if (!toplamlar.is_array() || toplamlar.size() <= 1) {
        m_dovizSecildi = true;
        co_return;
    }
    QPointer<MusteriExtrePage> ben(this);
    Json liste = MusteriExtreBack::dovizCinsleriniGetir(*m_extre);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // These named values live in the coroutine frame, so they stay valid for the whole time the
    // dialog is open, even if it refers to them.
    const QString baslik = QStringLiteral("Dövizler");
    const QString alan = QStringLiteral("DovizAdi");
    const QString anahtar = QStringLiteral("DovizTipi");
    const std::optional<int> ilk = 0;
    const int secilen = co_await dialogs->showRadioAlert(this, baslik, std::move(liste), ilk, alan, anahtar);
    // The page can be closed while the dialog is open; its members are used only after this check.
    if (!ben)
        co_return;
    m_secim.dovizTipi = secilen;
    // A type above 0 also switches the currency columns on, and the user can switch them off again
    // with the button. With 0 or less the toggle stays as it was.
    if (secilen > 0)
        m_secim.dovizSutunlari = true;
    m_dovizSecildi = true;
    ekstreListesiGetir();
}

void MusteriExtrePage::setBaslangic(QDate gun)
{
    // An invalid date is ignored and the earlier start stays in force. The field is set as well,
    // so a call from code keeps it in step with `m_secim`.
    if (!gun.isValid())
        return;
    m_secim.baslangic = gun;
    m_tarih->setDate(gun);
    ekstreListesiGetir();
}

void MusteriExtrePage::tumSatirlarDegistir()
{
    m_secim.tumSatirlar = !m_secim.tumSatirlar;
    ekstreListesiGetir();
}

void MusteriExtrePage::dovizSutunlariDegistir()
{
    m_secim.dovizSutunlari = !m_secim.dovizSutunlari;
    ekstreListesiGetir();
}

// Everything shown is derived again from `m_extre` and `m_secim`, so a method that changes the
// selection has to call this afterwards.
void MusteriExtrePage::ekstreListesiGetir()
{
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    m_satirlar = MusteriExtreBack::hesapla(*m_extre, m_secim, simdi);

    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    const QColor gri(0x9E, 0x9E, 0x9E);
    const QColor tumRenk = m_secim.tumSatirlar ? ana : gri;
    m_tumButon->setIcon(QwEkranIkonu::ikon(QStringLiteral("money"), tumRenk));
    m_tumButon->setProperty("acik", m_secim.tumSatirlar);
    const QColor dovizRenk = m_secim.dovizSutunlari ? ana : gri;
    m_dovizButon->setStyleSheet(QStringLiteral("QToolButton{color:%1;font-size:20px;font-weight:700;}").arg(dovizRenk.name()));
    m_dovizButon->setProperty("acik", m_secim.dovizSutunlari);

    if (m_icerik) {
        // `deleteLater` waits for the event loop, and until then the old widget is still a child
        // of the page. Hiding it keeps it from being seen beside the new one. The deferred
        // deletion also allows a rebuild while one of its events is still running.
        m_alan->removeWidget(m_icerik);
        m_icerik->hide();
        m_icerik->deleteLater();
        m_icerik = nullptr;
    }
    // Returns before any column or store is prepared, so `tablo()` is null while this text stands.
    if (m_satirlar.gorunen.empty()) {
        m_icerik = QwUI::etiket(QStringLiteral("bosMetin"), bosMetni(), QStringLiteral("padding:24px;"));
        static_cast<QLabel *>(m_icerik)->setAlignment(Qt::AlignCenter);
        m_alan->addWidget(m_icerik);
        return;
    }

    const bool vade = sutunAcik(7), aciklama = sutunAcik(9), doviz = m_secim.dovizSutunlari;
    // The store covers the whole statement and is kept between rebuilds; a new date or toggle only
    // picks other rows from it below. Only a change of the due date setting makes it stale. It
    // relies on the content of `m_extre` staying the same after construction.
    if (!m_tabloDeposu || m_tabloVadeli != vade) {
        m_tabloDeposu = MusteriExtreBack::tabloDeposu(*m_extre, vade);
        m_tabloVadeli = vade;
    }

    // The order of the `push_back` calls is the order of the columns. Due date and line
    // explanation depend on the system setting, the currency group on the page's toggle.
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    auto dil = [](const char *k) { return Static::getLangData(QString::fromLatin1(k)); };
    sutunlar->push_back(QwCell::sutun(dil("tarih"), "DATE_", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(dil("fis_no"), "TRANNO"));
    QwCell islem = QwCell::sutun(dil("islem_tipi"), "ISLEM_ADI");
    islem.cellBuilder = islemHucresi;
    sutunlar->push_back(std::move(islem));
    if (vade)
        sutunlar->push_back(QwCell::sutun(QStringLiteral("Vade tarihi"), "VT"));
    sutunlar->push_back(QwCell::sutun(dil("borc"), "DEBIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(dil("alacak"), "CREDIT", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(dil("bakiye"), "BAKIYE", EnmCellType::money));
    if (aciklama)
        sutunlar->push_back(QwCell::sutun(QStringLiteral("Satır Açıklaması"), "LINEEXP"));
    if (doviz) {
        sutunlar->push_back(QwCell::sutun(dil("aciklama"), "LINEEXP"));
        sutunlar->push_back(QwCell::sutun(dil("doviz_borc"), "DEBIT_CURSTR"));
        sutunlar->push_back(QwCell::sutun(dil("doviz_alacak"), "CREDIT_CURSTR"));
        sutunlar->push_back(QwCell::sutun(dil("doviz_bakiye"), "DOVIZLI_BAKIYE", EnmCellType::money));
    }

    QwAdvancedTable::Secenekler s;
    // The rebuild's visible rows, read from the store when painted (no map per row).
    s.rows = std::make_shared<std::vector<Json>>();
    s.depo = MusteriExtreBack::tabloSatirlari(*m_tabloDeposu, *m_extre, m_satirlar);
    s.columns = std::move(sutunlar);
    s.rememberHiddenColumns = false;
    // The handler captures the page, which is safe in lifetime because the table is its child and
    // is destroyed with it.
    s.onRow = [this](const Json &satir) { [[maybe_unused]] auto g = musteriExtreDetay(satir); };
    s.onPdf = [this] { pdfIste(false); };
    auto *t = new QwAdvancedTable(s);
    t->setObjectName(QStringLiteral("extreTablosu"));
    m_icerik = t;
    m_alan->addWidget(t);
    // Comes after `m_icerik` is set, because the height is applied to whatever `tablo()` finds
    // there.
    tabloYuksekligi();
}

// The table stands in a scroll area, so it gets a fixed share of the window instead of the free
// space: a window 1000 high gives 590, one of 400 would give 236 and is raised to 240. A page that
// is its own window uses its own height.
void MusteriExtrePage::tabloYuksekligi()
{
    if (auto *t = tablo()) {
        const int pencere = window() && window() != this ? window()->height() : height();
        t->setFixedHeight(std::max(240, int(pencere * 0.59)));
    }
}

void MusteriExtrePage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Follows the new size; while the text for no rows is shown there is no table and nothing
    // happens.
    tabloYuksekligi();
}

// `m_icerik` holds either the table or the label, and the cast tells which: this gives null while
// the label is shown.
QwAdvancedTable *MusteriExtrePage::tablo() const { return qobject_cast<QwAdvancedTable *>(m_icerik); }

QLabel *MusteriExtrePage::bosMetin() const { return qobject_cast<QLabel *>(m_icerik); }

// The row is taken by value, so the coroutine owns its copy while the modal is open and the table
// is free to change.
QCoro::Task<void> MusteriExtrePage::musteriExtreDetay(Json satir)
{
    const auto hedef = MusteriExtreBack::detayHedefi(satir);
    if (!hedef)
        co_return;
    // The pair is the record reference and then the transaction code. The detail page starts its
    // request in its constructor, before the modal is shown.
    auto *sayfa = new MusteriExtreDetayPage(hedef->first, hedef->second, m_kart);
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(this, sayfa);
}

// A copy of the selection and the row indexes, while the statement itself is shared, so it
// outlives the page if an export still needs it.
MusteriExtrePage::PdfDurumu MusteriExtrePage::pdfDurumu() const
{
    PdfDurumu d;
    d.dovizTipi = m_secim.dovizTipi;
    d.tumSatirlar = m_secim.tumSatirlar;
    d.dovizSutunlari = m_secim.dovizSutunlari;
    d.baslangic = m_secim.baslangic;
    d.kart = m_kart.toJson();
    d.extre = m_extre;
    d.kaynakSatirlar = m_satirlar.kaynak;
    return d;
}

// Applies to every page, open ones included, since the function is looked up at each request. An
// empty function brings back the built-in export.
void MusteriExtrePage::setPdfCikarici(PdfCikarici cikarici) { pdfCikarici() = std::move(cikarici); }

// Both PDF buttons end here: the one in the heading with `detayli` true, the table's own with
// false. The task is not awaited, so the page stays usable during the export.
void MusteriExtrePage::pdfIste(bool detayli)
{
    const PdfCikarici &c = pdfCikarici();
    [[maybe_unused]] auto g = c ? c(*this, detayli) : disaAktar(*this, detayli);
}
