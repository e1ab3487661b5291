/*
 * Runs a searchable list whose rows come from the server, with the subclass supplying the address,
 * the columns and the reactions to taps. Enter in the search field and the closing of an editor
 * both lead to `listeyiGetir`, which sends the search text and puts the reply's rows in the table.
 * A running number, `m_istek`, tells the newest request from older ones. The constructor only
 * builds the screen and requests nothing: `formAlanlari` is virtual, and a call from there would
 * not reach the subclass's override.
 */
#include "dagitimlistesayfasi.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "dagitimback.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kEkleBoyu = 56;
constexpr int kEkleBosluk = 16;
} // namespace

// `yol` and `okuma` are moved out of `s` here, so later code must use the members. `baslik` is
// copied because the title bar below still reads it.
DagitimListeSayfasi::DagitimListeSayfasi(Secenekler s, QWidget *parent)
    : QWidget(parent), m_back(std::make_shared<DagitimBack>()), m_dialogs(QevDialogService::olustur()),
      m_sayfaTuru(s.sayfaTuru), m_yol(std::move(s.yol)), m_baslikMetni(s.baslik), m_okuma(std::move(s.okuma)),
      m_aranan(new QwTextController(QString(), this))
{
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    if (s.geriDugmesi && m_sayfaTuru == EnmSayfaTip::standart)
        v->addWidget(QwUI::sayfaBasligi(this, s.baslik));
    else
        v->addWidget(QwUI::baslikCubugu(s.baslik));

    QwSearchBar::Secenekler as;
    as.controller = m_aranan;
    as.onSubmit = [this](const QString &) { aramaGonder(); };
    m_arama = new QwSearchBar(as);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(std::move(s.sutunlar));
    ts.depo = std::make_shared<const QevSatirDeposu>();
    // A picker closes with the tapped row as its result and returns, so `satiraDokun` runs only
    // for the other page types.
    ts.onRow = [this](const Json &satir) {
        if (m_sayfaTuru == EnmSayfaTip::tekliSecim) {
            qwSayfayiKapat(this, satir);
            return;
        }
        satiraDokun(satir);
    };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("tablo"));
    v->addWidget(m_tablo, 1);

    if (s.ekle) {
        // The button is a child of the page but in no layout, so it can float over the table;
        // `ekleYerlestir` has to position it by hand.
        m_ekle = new QToolButton(this);
        m_ekle->setObjectName(QStringLiteral("ekleButonu"));
        m_ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
        m_ekle->setIconSize(QSize(28, 28));
        m_ekle->setToolTip(QStringLiteral("Yeni"));
        m_ekle->setAccessibleName(QStringLiteral("Yeni"));
        m_ekle->setCursor(Qt::PointingHandCursor);
        m_ekle->setFixedSize(kEkleBoyu, kEkleBoyu);
        // A radius of half the side, 56 / 2 = 28 px, makes the square button a circle.
        m_ekle->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:%2px;}")
                                  .arg(QwTema::anaRenk().name())
                                  .arg(kEkleBoyu / 2));
        connect(m_ekle, &QToolButton::clicked, this, [this] { ekleDokun(); });
        ekleYerlestir();
    }
}

DagitimListeSayfasi::~DagitimListeSayfasi() = default;

// An empty `sabit` leaves the width unset, and `enAz` is then the lower limit for the column's
// share.
QwCell DagitimListeSayfasi::sutun(const QString &baslik, const char *alan, std::optional<double> sabit, double enAz,
                                  EnmCellType tur)
{
    QwCell c = QwCell::sutun(baslik, alan, tur);
    c.width = sabit;
    c.minWidth = enAz;
    return c;
}

void DagitimListeSayfasi::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ekleYerlestir();
}

// On a page of 1000 x 700 the button goes to x = 1000 - 56 - 16 = 928 and y = 700 - 56 - 16 - 48 =
// 580. `raise` keeps it above the table, which would otherwise cover it if stacked later.
void DagitimListeSayfasi::ekleYerlestir()
{
    if (!m_ekle)
        return;
    // Above the table's footer with its row count.
    m_ekle->move(width() - kEkleBoyu - kEkleBosluk, height() - kEkleBoyu - kEkleBosluk - 48);
    m_ekle->raise();
}

// The modal's result is not looked at, so the list is loaded again even when the editor was closed
// without a change. `editorKapandi` is emitted before that load starts.
QCoro::Task<void> DagitimListeSayfasi::editorAc(QWidget *editor, bool disariDokununcaKapanir)
{
    QPointer<DagitimListeSayfasi> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, editor, disariDokununcaKapanir);
    co_await std::move(modal);
    if (!self)
        co_return;
    Q_EMIT editorKapandi();
    auto yukle = listeyiGetir();
    co_await std::move(yukle);
}

void DagitimListeSayfasi::aramaGonder() { QevGorev::baslat(listeyiGetir()); }

// Each call takes the next number and compares it after the wait. If request 1 is still running
// when request 2 starts, `m_istek` is 2, and reply 1 is dropped without emitting `yuklendi`.
QCoro::Task<void> DagitimListeSayfasi::listeyiGetir()
{
    if (m_yol.isEmpty())
        co_return;
    QPointer<DagitimListeSayfasi> self(this);
    const quint64 no = ++m_istek;
    Json alanlar = Json::object();
    alanlar["aranan"] = toStd(m_aranan->text());
    // `update` overwrites equal keys, so a subclass that returns its own "aranan" replaces the
    // search text.
    alanlar.update(formAlanlari());
    const std::shared_ptr<DagitimBack> back = m_back;
    DagitimBack::Okuma okuma = m_okuma ? m_okuma() : DagitimBack::Okuma::depoya();
    auto istek = back->liste(m_yol, std::move(alanlar), std::move(okuma));
    DagitimBack::Liste l = co_await std::move(istek);
    // `self` has to be tested first, because `m_istek` is a member and cannot be read once the
    // page is gone.
    if (!self || no != m_istek)
        co_return;
    if (l.kod == 1) {
        setSatirlar(std::move(l.satirlar));
    } else {
        DagitimBack::hataGoster();
    }
    // Emitted after a failure too, so it tells that the newest request has ended, not that new
    // rows arrived.
    Q_EMIT yuklendi();
}

// A null store is replaced by an empty one, which clears the table and spares it a null pointer.
void DagitimListeSayfasi::setSatirlar(std::shared_ptr<const QevSatirDeposu> satirlar)
{
    m_tablo->setDepo(satirlar ? std::move(satirlar) : std::make_shared<const QevSatirDeposu>());
}

// Builds a fresh map for each position in the table's data source, in that order; changing the
// result does not change the table.
std::vector<Json> DagitimListeSayfasi::satirlar() const
{
    std::vector<Json> l;
    for (int yer : m_tablo->getDataSource())
        l.push_back(m_tablo->satirHaritasi(yer));
    return l;
}
