/*
 * Lists customer records fetched from the server and hands the tapped one back to whoever opened
 * the page. The constructor, the search button and Enter all start the same coroutine, which
 * stores the reply in m_satirlar and has ciz rebuild the list from it. List rows and m_satirlar
 * share one order, and sec relies on that to turn a row number back into a record.
 */
#include "torbacarilistesipage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "ui/qwmodalroute.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

TorbaCariListesiPage::TorbaCariListesiPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TorbaCariListesiPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *baslikEtiketi = new QLabel(QStringLiteral("Torba Cariler"));
    QFont f = baslikEtiketi->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslikEtiketi->setFont(f);
    duzen->addWidget(baslikEtiketi);
    auto *arama = new QHBoxLayout;
    m_arama = new QLineEdit;
    m_arama->setObjectName(QStringLiteral("arama"));
    m_arama->setPlaceholderText(Static::getLangData("aranacak_kelimeyi_giriniz"));
    auto *ara = new QToolButton;
    ara->setObjectName(QStringLiteral("ara"));
    ara->setText(QStringLiteral("Ara"));
    arama->addWidget(m_arama, 1);
    arama->addWidget(ara);
    duzen->addLayout(arama);
    m_liste = new QListWidget;
    m_liste->setObjectName(QStringLiteral("liste"));
    duzen->addWidget(m_liste, 1);
    setMinimumSize(480, 480);
    connect(m_arama, &QLineEdit::returnPressed, this, [this] { QevGorev::baslat(torbaCariListesiGetir()); });
    connect(ara, &QToolButton::clicked, this, [this] { QevGorev::baslat(torbaCariListesiGetir()); });
    connect(m_liste, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { sec(m_liste->row(it)); });
    // The first load reads m_arama and may fill m_liste, so it has to come after both widgets
    // exist.
    QevGorev::baslat(torbaCariListesiGetir());
}

TorbaCariListesiPage::~TorbaCariListesiPage() = default;

QString TorbaCariListesiPage::baslik(const Json &satir)
{
    return QevAlan::duzMetin(satir, "NAME") + QStringLiteral(" ") + QevAlan::duzMetin(satir, "SURNAME");
}

QString TorbaCariListesiPage::altBaslik(const Json &satir)
{
    // TAXNR and TCKNO are joined with nothing between them. With TAXNR "123", no TCKNO and
    // TAXOFFICE "Merkez" the first line is "123  - Merkez", with two spaces before the dash.
    QString s = QevAlan::duzMetin(satir, "TAXNR") + QevAlan::duzMetin(satir, "TCKNO") + QStringLiteral(" ");
    const QString daire = QevAlan::duzMetin(satir, "TAXOFFICE");
    if (!daire.isEmpty())
        s += QStringLiteral(" - ") + daire;
    return s + QStringLiteral("\n") + QevAlan::duzMetin(satir, "TELNRS1");
}

QCoro::Task<void> TorbaCariListesiPage::torbaCariListesiGetir()
{
    // The page can be destroyed while the request is pending; the guarded pointer is checked after
    // the wait, before any member is touched.
    QPointer<TorbaCariListesiPage> self(this);
    const Json alanlar{{"aranan", toStd(m_arama->text())}};
    auto istek = m_http.httpPost(QStringLiteral("/Musteri/TorbaCariler"), alanlar);
    const IslemSonucu s = co_await std::move(istek);
    if (!self)
        co_return;
    // Rows are replaced only by a reply that reports success and carries an array, since ciz and
    // sec treat m_satirlar as a list.
    if (s.Sonuc == 1 && s.SonucJSON.is_array()) {
        m_satirlar = s.SonucJSON;
        ciz();
    } else {
        const QString baslikMetni = QStringLiteral("Uyarı");
        const QString metin = QStringLiteral("İşlem Sırasında Bir Hata Oluştu!");
        QevGorev::baslat(m_dialogs->showAlert(this, baslikMetni, metin, false));
    }
    // Emitted after a failed load as well as a good one, so it marks the end of a request, not new
    // rows.
    Q_EMIT listelendi();
}

void TorbaCariListesiPage::ciz()
{
    m_liste->clear();
    for (const Json &s : m_satirlar)
        m_liste->addItem(baslik(s) + QStringLiteral("\n") + altBaslik(s));
}

void TorbaCariListesiPage::sec(int i)
{
    // The sign is tested first because a negative i would turn into a huge value when cast to
    // size_t.
    if (i < 0 || size_t(i) >= m_satirlar.size())
        return;
    // A copy, so the result does not hang on m_satirlar while the modal closes.
    const Json satir = m_satirlar[size_t(i)];
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(satir);
    Q_EMIT kapandi(satir);
}
