/*
 * Shows a list of products for approval and then produces them one after another. The button
 * starts uret(), which asks for confirmation, covers the page with a loading overlay and awaits
 * one production call per product. Products that fail do not stop the run; their names are
 * gathered and shown at the end. The page then closes with a result for its opener.
 */
#include "topluuretimonaypage.h"

#include "business/bllresim.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "ui/qwbutton.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"
#include "uretimback.h"
#include "classes/qevgorev.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

// The page takes over its own copy of the rows, and the row builder below reads them from
// m_urunler by index.
TopluUretimOnayPage::TopluUretimOnayPage(std::vector<Json> urunler, QWidget *parent)
    : QWidget(parent), m_urunler(std::move(urunler)), m_back(std::make_shared<UretimBack>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("TopluUretimOnayPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(QStringLiteral("Onay")));
    m_kutu = new QCheckBox(QString::fromUtf8("Alt reçetelerle birlikte üret"));
    m_kutu->setObjectName(QStringLiteral("altReceteKutusu"));
    m_kutu->setStyleSheet(QStringLiteral("QCheckBox{margin:8px 16px;}"));
    // uret() reads this flag once, after the confirmation, so a later change does not affect a run
    // under way.
    connect(m_kutu, &QCheckBox::toggled, this, [this](bool b) { m_altUretim = b; });
    v->addWidget(m_kutu);

    QVBoxLayout *liste = nullptr;
    QScrollArea *kayan = qwKayanListe(liste, 0);
    liste->addWidget(qwAyracliSatirlar(
        qsizetype(m_urunler.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &u = m_urunler[size_t(i)];
            auto *w = new QWidget;
            auto *h = new QHBoxLayout(w);
            h->setContentsMargins(12, 6, 12, 6);
            // When the result is not a widget, the cast gives null and the row is drawn without a
            // picture.
            if (auto *r = qobject_cast<QWidget *>(BllResim::resimGetirWidget(QevAlan::deger(u, "LOGICALREF"), 1, 40))) {
                r->setFixedWidth(40);
                h->addWidget(r);
            }
            auto *m = new QVBoxLayout;
            m->setSpacing(2);
            m->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(u, "NAME"), QStringLiteral("font-weight:600;")));
            m->addWidget(QwUI::etiket(QStringLiteral("kod"), QevAlan::duzMetin(u, "CODE"), QStringLiteral("color:#757575;")));
            h->addLayout(m, 1);
            h->addWidget(QwUI::etiket(QStringLiteral("miktar"),
                                      Ortak::formatMoney(QevAlan::ondalikMetinDahil(u, "EKLENEN_MIKTAR").value_or(0.0))
                                          + QLatin1Char(' ') + QevAlan::duzMetin(u, "UNITLINE_NAME"),
                                      QStringLiteral("font-weight:600;")));
            return w;
        },
        QStringLiteral("urunler")));
    liste->addStretch(1);
    v->addWidget(kayan, 1);

    // `this->` is needed in the lambda because the local button has the same name as the method
    // and hides it.
    auto *uret = new QwButton(true, QString::fromUtf8("Üret"), [this] { QevGorev::baslat(this->uret()); });
    uret->setObjectName(QStringLiteral("uretButonu"));
    auto *alt = new QWidget;
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(16, 8, 16, 12);
    ah->addWidget(uret, 1);
    v->addWidget(alt);
}

TopluUretimOnayPage::~TopluUretimOnayPage() = default;

QCoro::Task<void> TopluUretimOnayPage::uret()
{
    if (m_calisiyor)
        co_return;
    QPointer<TopluUretimOnayPage> self(this);
    // Set before the question opens, so a second press does nothing while the question or the run
    // is still open. While the page lives, each way out must clear it again, or the button would
    // stay without effect.
    m_calisiyor = true;
    const QString uyari = QString::fromUtf8("Uyarı");
    auto soru = m_dialogs->showAlert(this, uyari,
                                     QString::number(m_urunler.size())
                                         + QString::fromUtf8(" ürün için üretim gerçekleştirilecek. Devam etmek istiyor muusnuz?"),
                                     true);
    const bool evet = co_await std::move(soru);
    if (!self)
        co_return;
    if (!evet) {
        m_calisiyor = false;
        co_return;
    }
    // The overlay is closed on every way out, the page's going included.
    const std::shared_ptr<QevDialogService::Yukleniyor> yukleniyor = m_dialogs->showLoading(this);
    // The destructor also runs on the normal way out, after the explicit close further down, so
    // the overlay's kapat() has to bear a second call.
    struct Kapat
    {
        std::shared_ptr<QevDialogService::Yukleniyor> y;
        ~Kapat()
        {
            if (y)
                y->kapat();
        }
    } kapat{yukleniyor};
    // A run under way keeps its service and rows should the page go meanwhile.
    const std::vector<Json> urunler = m_urunler;
    // Copied like the rows, so the whole run uses one setting.
    const bool alt = m_altUretim;
    const std::shared_ptr<UretimBack> back = m_back;
    QStringList hatalar;
    for (const Json &u : urunler) {
        UretimArgs a;
        a.kaynakDepo = UretimBack::uretimDeposu("HAMMADDE_DEPOSU");
        a.hedefDepo = UretimBack::uretimDeposu("URETIMDEN_GIRIS_DEPOSU");
        a.altUretim = alt;
        const double miktar = QevAlan::ondalikMetinDahil(u, "EKLENEN_MIKTAR").value_or(0.0);
        // A row without a recipe goes in with -1, and a missing amount counts as 0; neither is
        // filtered out here, so the outcome rests with back->uret.
        const qint64 recete = QevAlan::tamSayiMetinDahil(u, "BOMMASTERREF").value_or(-1);
        // Each product gets its own time and a new GUID, so the calls are separate productions and
        // not parts of one.
        auto istek = back->uret(miktar, QDateTime::currentDateTime(), recete, Ortak::createGuid(), std::move(a));
        const bool basarili = co_await std::move(istek);
        // When the page goes, the loop ends after the product under way: with three products and
        // the page closed during the second, the third is never started.
        if (!self)
            co_return;
        if (!basarili)
            hatalar << QevAlan::duzMetin(u, "NAME");
    }
    // Closed here and not left to the destructor, which would run only after the error list had
    // been answered.
    yukleniyor->kapat();
    if (!hatalar.isEmpty()) {
        auto bilgi = m_dialogs->showAlert(this, uyari,
                                          QString::fromUtf8("Aşağıdaki ürünlerin üretiminde hatalar meydana geldi")
                                              + QStringLiteral("\r\n") + hatalar.join(QStringLiteral("\r\n")),
                                          false);
        co_await std::move(bilgi);
        if (!self)
            co_return;
    }
    m_calisiyor = false;
    // The same result is given after a run with failures, so it tells the opener that the run
    // ended and not that every product was made.
    qwSayfayiKapat(this, Json{{"islem", 1}});
}
