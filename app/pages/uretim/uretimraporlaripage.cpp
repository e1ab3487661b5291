/*
 * Shows one day's production rows, merged under the produced item's name. The constructor, a
 * search and the day button lead to `uretimRaporlariGetir`, which asks `UretimBack` with the
 * current `m_aranan` and `m_tarih`, turns the rows into `m_gruplar` and lets `ciz` rebuild the
 * list from them. So both fields have to be set before a load starts. The page can be deleted
 * while a coroutine waits, so a `QPointer` to it is checked before its members are touched again.
 */
#include "uretimraporlaripage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"
#include "uretimback.h"

#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <unordered_map>

namespace {

// Tries the ISO form with milliseconds, then plain ISO, then the reader of `QevLocalStorage`. The
// result stays invalid when none of them can read the text, and callers have to test for that.
QDateTime zamanOku(const QString &metin)
{
    QDateTime t = QDateTime::fromString(metin, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(metin, Qt::ISODate);
    if (!t.isValid())
        t = QevLocalStorage::tarihOku(metin);
    return t;
}

} // namespace

// One pass is enough, and rows of one item need not be adjacent: the names A, B, A give group A
// with two details and group B with one.
std::vector<Json> UretimRaporlariPage::grupla(const std::vector<Json> &satirlar)
{
    std::vector<Json> gruplar;
    std::unordered_map<std::string, size_t> sira; // a name's group, by the name's JSON text
    for (const Json &s : satirlar) {
        const Json &ad = QevAlan::deger(s, "NAME");
        // The size is taken before the push, so it is the index the new group will get: the third
        // different name is stored with 2. For a known name nothing is inserted and `it` points to
        // its earlier index.
        auto [it, yeni] = sira.try_emplace(ad.dump(), gruplar.size());
        if (yeni)
            gruplar.push_back(Json{{"NAME", ad}, {"CODE", QevAlan::deger(s, "CODE")}, {"DETAILS", Json::array()}});
        // Reached through the index, which stays right when `gruplar` grows and moves its
        // elements; a kept reference would not.
        gruplar[it->second]["DETAILS"].push_back(
            Json{{"AMOUNT", QevAlan::deger(s, "AMOUNT")}, {"DATE_", QevAlan::deger(s, "DATE_")}});
    }
    return gruplar;
}

QString UretimRaporlariPage::detayMetni(const Json &detay)
{
    // A date that cannot be read leaves the brackets empty, and a missing quantity is shown as 0.
    const QDateTime t = zamanOku(QevAlan::duzMetin(detay, "DATE_"));
    return QStringLiteral("(") + (t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString())
           + QString::fromUtf8(")   Üretim Miktarı : ")
           + Ortak::formatMoney(QevAlan::ondalikMetinDahil(detay, "AMOUNT").value_or(0.0));
}

UretimRaporlariPage::UretimRaporlariPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<UretimBack>()), m_dialogs(QevDialogService::olustur()),
      m_tarih(QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("UretimRaporlariPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("uretim_raporlari")));
    m_gun = new QPushButton(m_tarih.toString(QStringLiteral("dd.MM.yyyy")));
    m_gun->setObjectName(QStringLiteral("gunButonu"));
    m_gun->setFlat(true);
    m_gun->setCursor(Qt::PointingHandCursor);
    m_gun->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:700;border:none;padding:4px 8px;}")
                             .arg(QwTema::anaRenk().name()));
    connect(m_gun, &QPushButton::clicked, this, [this] { QevGorev::baslat(gunSec()); });
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.trailing = m_gun;
    s.onSubmit = [this](const QString &t) { ara(t); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // Draws the list before the first load, which redraws it when its rows arrive. `m_liste` has
    // to exist by now, since `ciz` puts its content there.
    ciz();
    QevGorev::baslat(uretimRaporlariGetir());
}

// Defined here because the header only forward-declares the types behind the two `unique_ptr`
// members, and deleting them needs the full types.
UretimRaporlariPage::~UretimRaporlariPage() = default;

// The text stays in `m_aranan`, so choosing another day later searches with it again.
void UretimRaporlariPage::ara(const QString &metin)
{
    m_aranan = metin;
    QevGorev::baslat(uretimRaporlariGetir());
}

QCoro::Task<void> UretimRaporlariPage::gunSec()
{
    QPointer<UretimRaporlariPage> self(this);
    auto secim = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    // A dismissed picker gives no value; day, button and list then stay as they are.
    if (!self || !gun)
        co_return;
    m_tarih = *gun;
    m_gun->setText(m_tarih.toString(QStringLiteral("dd.MM.yyyy")));
    co_await uretimRaporlariGetir();
}

QCoro::Task<void> UretimRaporlariPage::uretimRaporlariGetir()
{
    QPointer<UretimRaporlariPage> self(this);
    auto istek = m_back->getUretimRaporlari(m_aranan, m_tarih);
    UretimBack::Liste liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts finished loads, failed ones too, as it comes before the result is checked.
    ++m_yuklemeSayisi;
    if (!liste) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    m_gruplar = grupla(*liste);
    ciz();
}

void UretimRaporlariPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_gruplar.size()),
        [this](qsizetype i) -> QWidget * {
            // A copy, which the content builder below captures in turn: it can then build the
            // details even after a reload has replaced `m_gruplar`.
            const Json grup = m_gruplar[size_t(i)];
            auto *baslik = new QWidget;
            auto *v = new QVBoxLayout(baslik);
            v->setContentsMargins(8, 4, 8, 4);
            v->setSpacing(2);
            v->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(grup, "NAME"), QStringLiteral("font-weight:700;")));
            v->addWidget(QwUI::etiket(QStringLiteral("kod"), QevAlan::duzMetin(grup, "CODE"), QStringLiteral("color:#757575;")));
            QwAcilirSatir::Secenekler s;
            s.title = baslik;
            s.content = [grup]() -> QWidget * {
                // `grup` is const here, so `[]` cannot add a missing key; it relies on `grupla`
                // giving each group its DETAILS.
                const Json &detaylar = grup["DETAILS"];
                return qwAyracliSatirlar(qsizetype(detaylar.size()), [&detaylar](qsizetype j) -> QWidget * {
                    auto *satir = new QWidget;
                    auto *h = new QHBoxLayout(satir);
                    h->setContentsMargins(24, 6, 8, 6);
                    h->addWidget(QwUI::etiket(QStringLiteral("ok"), QString::fromUtf8("→"),
                                              QStringLiteral("font-size:18px;font-weight:700;color:%1;").arg(QwTema::anaRenk().name())));
                    h->addWidget(QwUI::etiket(QStringLiteral("detay"), detayMetni(detaylar[size_t(j)])), 1);
                    return satir;
                }, QStringLiteral("detaylar"));
            };
            auto *w = new QwAcilirSatir(std::move(s));
            // The name carries the index in `m_gruplar`; `grup(i)` finds the entry by it.
            w->setObjectName(QStringLiteral("grup%1").arg(i));
            return w;
        },
        QStringLiteral("gruplar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// Null when nothing is drawn or no entry has this index.
QwAcilirSatir *UretimRaporlariPage::grup(int i) const
{
    return m_icerik ? m_icerik->findChild<QwAcilirSatir *>(QStringLiteral("grup%1").arg(i)) : nullptr;
}
