/*
 * Shows the filling ramps that DolumBack returns for the search text and starts the editor for one
 * of them or for a new one. Rows arrive through rampalariGetir, which awaits the reply, stores it
 * in m_rampalar and has ciz rebuild the buttons from that vector; the constructor, the search bar
 * and rampaYonetim start it. Both coroutines keep a QPointer to the page, which may be destroyed
 * while they are suspended, and check it before touching members again.
 */
#include "dolumrampalaripage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/dolum/dolumrampalariyonetimpage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

DolumRampalariPage::DolumRampalariPage(QWidget *parent) : QWidget(parent), m_dolum(std::make_unique<DolumBack>())
{
    setObjectName(QStringLiteral("DolumRampalariPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, QString::fromUtf8("Dolum Rampaları"));
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24),
                                   QStringLiteral("Yeni rampa"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(rampaYonetim(std::nullopt)); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(ekle);
    }
    v->addWidget(baslik);

    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.searchButton = true;
    // The submitted text is ignored because rampalariGetir reads m_aranan, the controller given to
    // the bar, so a reload after an editor closes uses the same source.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(rampalariGetir()); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(arama);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_satirlar = new QVBoxLayout(icerik);
    m_satirlar->setContentsMargins(0, 0, 0, 0);
    m_satirlar->setSpacing(0);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    // Comes last: the load reads m_aranan, and its ciz fills m_satirlar, so both have to exist.
    QevGorev::baslat(rampalariGetir());
}

DolumRampalariPage::~DolumRampalariPage() = default;

QString DolumRampalariPage::altBaslik(const Json &rampa)
{
    return QStringLiteral("(") + QevAlan::duzMetin(rampa, "SERI_NO") + QStringLiteral(")  ")
           + QevAlan::duzMetin(rampa, "DEPO_ADI");
}

// A reply without a value leaves the shown rows as they are, whereas an empty vector is a valid
// answer and clears the list. The signal is emitted in both cases.
QCoro::Task<void> DolumRampalariPage::rampalariGetir()
{
    QPointer<DolumRampalariPage> self(this);
    auto istek = m_dolum->getDolumRampalari(m_aranan->text());
    std::optional<std::vector<Json>> l = co_await std::move(istek);
    if (!self)
        co_return;
    if (l) {
        m_rampalar = std::move(*l);
        ciz();
    }
    Q_EMIT yuklendi();
}

void DolumRampalariPage::ciz()
{
    TupKartYardimci::temizle(m_satirlar->parentWidget());
    for (const Json &r : m_rampalar) {
        auto *satir = new QPushButton;
        satir->setObjectName(QStringLiteral("rampaSatiri"));
        satir->setFlat(true);
        satir->setCursor(Qt::PointingHandCursor);
        satir->setMinimumHeight(56);
        auto *h = new QHBoxLayout(satir);
        auto *ik = new QLabel;
        ik->setPixmap(QwEkranIkonu::ikon(QStringLiteral("construction"), QwTema::anaRenk(), 24).pixmap(24, 24));
        h->addWidget(ik);
        auto *v = new QVBoxLayout;
        v->addWidget(QwUI::etiket(QStringLiteral("rampaAdi"), QevAlan::duzMetin(r, "RAMPA_ADI"),
                                  QStringLiteral("font-weight:600;")));
        v->addWidget(QwUI::etiket(QStringLiteral("rampaAltBaslik"), altBaslik(r)));
        h->addLayout(v, 1);
        h->addWidget(QwUI::etiket(QStringLiteral("rampaTupAdeti"),
                                  QString::number(QevAlan::tamSayiMetinDahil(r, "RAMPA_TUP_ADETI").value_or(0))));
        // Lets the mouse reach the button beneath the texts. It runs after the layouts are filled
        // because findChildren sees just the labels already parented to the row.
        for (QLabel *l : satir->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A copy, because r refers into m_rampalar, which the next load replaces.
        const Json rampa = r;
        connect(satir, &QPushButton::clicked, this, [this, rampa] { QevGorev::baslat(rampaYonetim(rampa)); });
        m_satirlar->addWidget(satir);
        m_satirlar->addWidget(QwUI::ayrac());
    }
    m_satirlar->addStretch(1);
}

// The dialog service is a local of the coroutine, so it lives until the modal has closed. The
// modal's result is not used: the reload follows whatever happened in the editor.
QCoro::Task<void> DolumRampalariPage::rampaYonetim(std::optional<Json> rampa)
{
    QPointer<DolumRampalariPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new DolumRampalariYonetimPage(std::move(rampa)));
    co_await std::move(modal);
    if (!self)
        co_return;
    auto yukle = rampalariGetir();
    co_await std::move(yukle);
}
