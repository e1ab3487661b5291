/*
 * Shows a filtered list of special codes in a modal and hands the chosen SPECODE back to the
 * awaiting caller. The static sec opens the page; sabitleriGetir then reads the constants,
 * filtrele narrows them into m_kodlar and listeyiCiz draws them. A tapped line goes by its index
 * to the member sec, which closes the modal with the code and so resumes the static one. Reads can
 * overlap, and the counter m_okuma lets only the newest one change the list.
 */
#include "belgekodtanimlaripage.h"

#include "business/bllsabit.h"
#include "classes/qevalan.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Builds the filter for the named sets below. spetypSira counts the SPETYP columns from 1, while
// the array counts from 0: 3 with value 1 sets spetyp[2] to 1. A position outside 1 to 5 leaves
// the five at -1, so no sub-type is asked for.
BelgeKodFiltresi filtre(int modulNo, int yon, int spetypSira, int spetypDeger, int kodTuru)
{
    BelgeKodFiltresi f;
    f.modulNo = modulNo;
    f.yon = yon;
    if (spetypSira >= 1 && spetypSira <= 5)
        f.spetyp[size_t(spetypSira - 1)] = spetypDeger;
    f.kodTuru = kodTuru;
    return f;
}

} // namespace

// For example belgeBasligi(2, 2) asks for special-code type 22 with SPETYP1 0 and takes codes of
// whatever CODETYPE.
BelgeKodFiltresi BelgeKodFiltresi::belgeBasligi(int belgeTuru, int yon) { return filtre(belgeTuru, yon, 1, 0, -1); }
BelgeKodFiltresi BelgeKodFiltresi::topluGrupKodu() { return filtre(7, -1, 1, 0, 10); }
BelgeKodFiltresi BelgeKodFiltresi::cariFiltreOzelKodu(int n) { return filtre(6, -1, n, 1, -1); }
BelgeKodFiltresi BelgeKodFiltresi::cariFiltreYetkiKodu() { return filtre(6, -1, 1, 0, 2); }
// Position 0 means no sub-type column, so the -1 after it is never stored.
BelgeKodFiltresi BelgeKodFiltresi::cariKarti(int kodTuru) { return filtre(26, -1, 0, -1, kodTuru); }
BelgeKodFiltresi BelgeKodFiltresi::tahsilat(int kodTuru) { return filtre(44, -1, 0, -1, kodTuru); }
BelgeKodFiltresi BelgeKodFiltresi::stokOzelKodu(int n) { return filtre(5, 2, n, 1, -1); }
BelgeKodFiltresi BelgeKodFiltresi::stokFiltreYetkiKodu() { return filtre(5, 2, 1, 0, 2); }
BelgeKodFiltresi BelgeKodFiltresi::stokRaporu() { return filtre(5, 2, 0, -1, -1); }
BelgeKodFiltresi BelgeKodFiltresi::malzemeFisi() { return filtre(5, -1, 0, -1, -1); }

int BelgeKodTanimlariPage::getSpecodeType(int modulNo, int yon)
{
    // Must stand before the direction is looked at: otherwise the default case would turn 0 with
    // direction 2 into -1.
    if (modulNo <= 0)
        return modulNo;
    const bool alis = yon == 2;
    switch (modulNo) {
    case 1:
        return alis ? 14 : 15;
    case 2:
        return alis ? 22 : 23;
    case 3:
        return alis ? 18 : 19;
    case 4:
        return alis ? 3 : 4;
    case 5:
    case 7:
        return alis ? 1 : 2;
    // Kind 6 without the purchase direction gives 26, the same type that kind 26 reaches through
    // the default case.
    case 6:
        return alis ? 25 : 26;
    default:
        return alis ? modulNo - 1 : modulNo;
    }
}

// The type, search text, sub-type and code-type tests must all pass, while within the sub-types
// one matching column is enough. A list that is no array gives an empty array, so callers can loop
// over the result without a check.
Json BelgeKodTanimlariPage::filtrele(const Json &kodlar, const BelgeKodFiltresi &f, const QString &aranan)
{
    Json sonuc = Json::array();
    if (!kodlar.is_array())
        return sonuc;
    const qint64 tur = getSpecodeType(f.modulNo, f.yon);
    bool altTurFiltresi = false;
    for (int s : f.spetyp)
        altTurFiltresi = altTurFiltresi || s >= 0;
    static const char *const kolonlar[5] = {"SPETYP1", "SPETYP2", "SPETYP3", "SPETYP4", "SPETYP5"};
    for (const Json &kod : kodlar) {
        if (QevAlan::tamSayiMetinDahil(kod, "SPECODETYPE") != tur)
            continue;
        if (!aranan.isEmpty() && !QevAlan::duzMetin(kod, "SPECODE").contains(aranan, Qt::CaseSensitive))
            continue;
        if (altTurFiltresi) {
            bool uyan = false;
            // Stops at the first match. With spetyp {-1, -1, 1, -1, -1} only SPETYP3 is compared,
            // and the code passes when that column is 1.
            for (size_t i = 0; i < 5 && !uyan; ++i)
                uyan = f.spetyp[i] >= 0 && QevAlan::tamSayiMetinDahil(kod, kolonlar[i]) == f.spetyp[i];
            if (!uyan)
                continue;
        }
        if (f.kodTuru >= 0 && QevAlan::tamSayiMetinDahil(kod, "CODETYPE") != f.kodTuru)
            continue;
        sonuc.push_back(kod);
    }
    return sonuc;
}

BelgeKodTanimlariPage::BelgeKodTanimlariPage(const BelgeKodFiltresi &filtre, QWidget *parent)
    : QWidget(parent), m_filtre(filtre)
{
    setObjectName(QStringLiteral("BelgeKodTanimlariPage"));
    m_aranan = new QwTextController(QString(), this);
    // The first read starts once the picker stands in its modal, and again at each Enter.
    m_arama = qwAramaliSecici(this, QStringLiteral("Belge Kod Tanımları"), m_aranan, m_liste,
                              [this] { [[maybe_unused]] auto g = sabitleriGetir(); });
    // m_yukleniyor starts as true, so this first drawing shows the waiting state and no empty
    // list.
    listeyiCiz();
}

BelgeKodTanimlariPage::~BelgeKodTanimlariPage() = default;

QCoro::Task<void> BelgeKodTanimlariPage::sabitleriGetir()
{
    QPointer<BelgeKodTanimlariPage> ben(this);
    // Each read takes a number. If Enter starts read 2 while read 1 still waits, read 1 comes
    // back, finds m_okuma at 2 and leaves; the waiting state then stays until read 2 ends.
    const int okuma = ++m_okuma;
    m_yukleniyor = true;
    listeyiCiz();
    auto sabit = std::make_shared<BllSabit>();
    const M_SABIT_MODEL model = co_await sabit->sabitleriGetir();
    // The page may have been deleted during the wait, so ben is tested before any member is
    // touched.
    if (!ben || okuma != ben->m_okuma)
        co_return;
    // The search text is taken after the wait, so what the field holds at this moment decides.
    m_kodlar = filtrele(model.ozelKodlar.value_or(Json::array()), m_filtre, m_aranan->text());
    m_yukleniyor = false;
    listeyiCiz();
}

void BelgeKodTanimlariPage::listeyiCiz()
{
    QwBeklenenSonuc durum;
    durum.bekliyor = m_yukleniyor;
    if (!m_yukleniyor) {
        auto *liste = new QWidget;
        liste->setObjectName(QStringLiteral("kodListesi"));
        auto *satirlar = new QVBoxLayout(liste);
        satirlar->setContentsMargins(0, 0, 0, 0);
        satirlar->setSpacing(0);
        for (size_t i = 0; i < m_kodlar.size(); ++i) {
            if (i > 0)
                satirlar->addWidget(QwUI::ayrac());
            const Json &kod = m_kodlar[i];
            // The line keeps its index and not the code. That holds because m_kodlar is replaced
            // and redrawn without a suspension in between.
            const int sira = int(i);
            auto *satir = new QwDokunmaAlani([this, sira] { sec(sira); });
            satir->setObjectName(QStringLiteral("kod%1").arg(i));
            auto *yatay = new QHBoxLayout(satir);
            yatay->setContentsMargins(12, 8, 12, 8);
            auto *no = new QLabel(QString::number(i + 1) + QStringLiteral(" -) "));
            no->setObjectName(QStringLiteral("sira"));
            yatay->addWidget(no, 0, Qt::AlignTop);
            auto *metin = new QVBoxLayout;
            metin->setSpacing(2);
            auto *kodu = new QLabel(QevAlan::duzMetin(kod, "SPECODE"));
            kodu->setObjectName(QStringLiteral("kod"));
            QFont kalin = kodu->font();
            kalin.setBold(true);
            kodu->setFont(kalin);
            metin->addWidget(kodu);
            auto *aciklama = new QLabel(QStringLiteral("Açıklama : ") + QevAlan::duzMetin(kod, "DEFINITION_"));
            aciklama->setObjectName(QStringLiteral("aciklama"));
            aciklama->setWordWrap(true);
            aciklama->setStyleSheet(QStringLiteral("color:#616161;"));
            metin->addWidget(aciklama);
            yatay->addLayout(metin, 1);
            satirlar->addWidget(satir);
        }
        durum.sonuc = liste;
    }
    qwListeIcerigiKoy(m_liste, m_icerik, QwUI::bekleyen(durum));
}

QWidget *BelgeKodTanimlariPage::satir(int i) const
{
    // Gives null while the constants are being read, since the waiting content has no such child.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("kod%1").arg(i)) : nullptr;
}

void BelgeKodTanimlariPage::sec(int i)
{
    if (i < 0 || i >= int(m_kodlar.size()))
        return;
    // Wrapped as a JSON string, so a code with an empty SPECODE still differs from a modal closed
    // without a choice.
    const Json kod = Json(toStd(QevAlan::duzMetin(m_kodlar[size_t(i)], "SPECODE")));
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(kod);
}

QCoro::Task<std::optional<QString>> BelgeKodTanimlariPage::sec(QObject *context, BelgeKodFiltresi filtre)
{
    QwDialogs dialogs;
    auto *sayfa = new BelgeKodTanimlariPage(filtre);
    const Json secilen = co_await dialogs.showPageInModal(context, sayfa);
    // Anything but a string means that no code was tapped.
    if (!secilen.is_string())
        co_return std::nullopt;
    co_return toQString(secilen.get<std::string>());
}
