/*
 * Edits one customer record held as JSON in m_kayit and returns it when it is complete enough.
 * formuCiz builds the fields from the record, and typing writes straight back into it, so onayla
 * checks and returns m_kayit without reading the widgets. torbaCariSec can replace the whole
 * record with one picked from the list page, after which the form has to be built again.
 */
#include "torbacariyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "torbacarilistesipage.h"
#include "ui/qwmodalroute.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// COUNTRY is filled in here but has no entry in alanlar, so the form neither shows nor edits it;
// it just travels with the record.
Json TorbaCariYonetimPage::yeniKayit()
{
    return Json{{"NAME", ""},    {"SURNAME", ""},  {"TCKNO", ""},    {"TAXNR", ""},     {"ADDR1", ""},
                {"ADDR2", ""},   {"CITY", ""},     {"TOWN", ""},     {"COUNTRY", "TÜRKİYE"}, {"POSTCODE", ""},
                {"TELNRS1", ""}, {"TAXOFFICE", ""}, {"EMAILADDR", ""}};
}

// The order of this table is the order of the fields on screen, and each key names both the JSON
// member and the edit's object name. The static vector is built once, so the returned reference
// stays valid.
const std::vector<std::pair<const char *, const char *>> &TorbaCariYonetimPage::alanlar()
{
    static const std::vector<std::pair<const char *, const char *>> a{
        {"NAME", "Ad"},          {"SURNAME", "Soyad"},       {"TCKNO", "TC"},
        {"TAXNR", "Vergi No"},   {"TAXOFFICE", "Vergi Dairesi"}, {"ADDR1", "Adres 1"},
        {"ADDR2", "Adres 2"},    {"CITY", "İl"},              {"TOWN", "İlçe"},
        {"POSTCODE", "Posta Kodu"}, {"TELNRS1", "Telefon Numarası"}, {"EMAILADDR", "Mail Adresi"}};
    return a;
}

// Gathers every missing item into one message; an empty result means the record may be returned.
// Either TCKNO or TAXNR is enough: a record with only NAME and TAXNR filled yields just the
// surname line.
QString TorbaCariYonetimPage::eksikler(const Json &kayit)
{
    auto bos = [&](const char *k) { return QevAlan::duzMetin(kayit, k).isEmpty(); };
    QString m;
    const QString son = QStringLiteral("\n\r");
    if (bos("NAME"))
        m += QStringLiteral("-Lütfen isim giriniz") + son;
    if (bos("SURNAME"))
        m += QStringLiteral("-Lütfen soyisim giriniz") + son;
    if (bos("TCKNO") && bos("TAXNR"))
        m += QStringLiteral("-Lütfen VKN/TC giriniz") + son;
    return m;
}

TorbaCariYonetimPage::TorbaCariYonetimPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TorbaCariYonetimPage"));
    auto *duzen = new QVBoxLayout(this);
    auto *cubuk = new QHBoxLayout;
    auto *baslik = new QLabel(Static::getLangData("torba_cari"));
    baslik->setObjectName(QStringLiteral("baslik"));
    QFont f = baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslik->setFont(f);
    cubuk->addWidget(baslik, 1);
    duzen->addLayout(cubuk);
    m_eski = new QPushButton(QStringLiteral("Eski Kayıtlardan Çağır"));
    m_eski->setObjectName(QStringLiteral("eskiKayitlar"));
    duzen->addWidget(m_eski);
    m_izgara = new QGridLayout;
    duzen->addLayout(m_izgara);
    m_onay = new QToolButton;
    m_onay->setObjectName(QStringLiteral("onay"));
    m_onay->setText(QStringLiteral("✓"));
    m_onay->setFixedSize(48, 48);
    m_onay->setStyleSheet(QStringLiteral("QToolButton{border-radius:24px;color:white;background:%1;font-size:20px;}")
                              .arg(QStringLiteral("#1976d2")));
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(m_onay);
    duzen->addLayout(alt);
    duzen->addStretch(1);
    setMinimumWidth(560);
    formuCiz();
    connect(m_eski, &QPushButton::clicked, this, [this] { QevGorev::baslat(torbaCariSec()); });
    connect(m_onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(onayla()); });
}

TorbaCariYonetimPage::~TorbaCariYonetimPage() = default;

// Gives null for a key that has no field in the form, such as COUNTRY.
QLineEdit *TorbaCariYonetimPage::alan(const char *anahtar) const
{
    for (const auto &[k, e] : m_alanlar)
        if (k == anahtar)
            return e;
    return nullptr;
}

void TorbaCariYonetimPage::formuCiz()
{
    // Each edit's parent is the box that also holds its label, so deleting the parent removes
    // both. The deletion waits for the event loop, while the list is cleared at once so that alan
    // cannot return an old edit.
    for (auto &[k, e] : m_alanlar)
        e->parentWidget()->deleteLater();
    m_alanlar.clear();
    int i = 0;
    for (const auto &[anahtar, etiket] : alanlar()) {
        auto *kutu = new QWidget;
        auto *v = new QVBoxLayout(kutu);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new QLabel(QString::fromUtf8(etiket)));
        auto *e = new QLineEdit(QevAlan::duzMetin(m_kayit, anahtar));
        e->setObjectName(QString::fromLatin1(anahtar));
        e->setMaxLength(enUzun);
        v->addWidget(e);
        const std::string k = anahtar;
        // textEdited fires for the user's typing only, not for text set by code. The key is
        // captured as its own string, so the handler does not depend on the loop variable.
        connect(e, &QLineEdit::textEdited, this, [this, k](const QString &t) { m_kayit[k] = toStd(t); });
        // Two fields to a row: index 4, TAXOFFICE, lands in row 2, column 0.
        m_izgara->addWidget(kutu, i / 2, i % 2);
        m_alanlar.emplace_back(k, e);
        ++i;
    }
}

QCoro::Task<void> TorbaCariYonetimPage::torbaCariSec()
{
    QPointer<TorbaCariYonetimPage> self(this);
    auto *liste = new TorbaCariListesiPage;
    auto modal = m_dialogs->showPageInModal(this, liste);
    const Json secilen = co_await std::move(modal);
    // A modal closed without a choice gives no object, and the record typed so far is kept.
    if (!self || !secilen.is_object())
        co_return;
    // The chosen row replaces the record entirely instead of being merged, so earlier typing is
    // dropped and members of the row without a field are returned with it later.
    m_kayit = secilen;
    formuCiz();
}

QCoro::Task<void> TorbaCariYonetimPage::onayla()
{
    QPointer<TorbaCariYonetimPage> self(this);
    const QString eksik = eksikler(m_kayit);
    if (!eksik.isEmpty()) {
        const QString baslik = QStringLiteral("Uyarı");
        // After the message is dismissed the form stays open with its contents, ready to be
        // completed.
        co_await m_dialogs->showAlert(this, baslik, eksik, false);
        co_return;
    }
    const Json sonuc = m_kayit;
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(sonuc);
    // Emitted whether or not a modal route was found, so a listener also gets the record when the
    // page is shown outside a modal.
    Q_EMIT kapandi(sonuc);
}
