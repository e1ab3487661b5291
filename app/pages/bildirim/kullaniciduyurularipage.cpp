/*
 * Loads the announcements, keeps those addressed to the stored user and draws one tappable row for
 * each. duyurulariGetir fetches the list, suz filters it through kitlede and sorts it, and ciz
 * rebuilds the rows from m_duyurular. A tap starts duyuruDetay, which fetches that announcement
 * again by its number and opens it in a modal. Both loads are coroutines that can outlive the
 * page, so they check a QPointer to it after waiting.
 */
#include "kullaniciduyurularipage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "duyurudetaypage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyuruback.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

KullaniciDuyurulariPage::KullaniciDuyurulariPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<DuyuruBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KullaniciDuyurulariPage"));
    setMinimumSize(420, 480);
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("duyurular")));
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // Draws the still empty list, so the content widget exists before the first answer arrives.
    ciz();
    QevGorev::baslat(duyurulariGetir());
}

KullaniciDuyurulariPage::~KullaniciDuyurulariPage() = default;

bool KullaniciDuyurulariPage::kitlede(const Json &satir, qint64 kullaniciId)
{
    const QString grup = QevAlan::duzMetin(satir, "GRUPKODU");
    if (grup.isEmpty() || grup == QLatin1String("[]"))
        return true;
    const QString aranan = QString::number(kullaniciId);
    QString parca;
    // The comma added at the end closes a last piece that has no bracket after it. Whole pieces
    // are compared: with "[3, 12]" the pieces are "", "3" and "12", so user 12 matches and user 1
    // does not.
    for (const QChar c : grup + QLatin1Char(',')) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char(',')) {
            if (parca.trimmed() == aranan)
                return true;
            parca.clear();
        } else {
            parca += c;
        }
    }
    return false;
}

std::vector<Json> KullaniciDuyurulariPage::suz(const std::vector<Json> &satirlar, qint64 kullaniciId)
{
    std::vector<Json> kalan;
    for (const Json &s : satirlar)
        if (kitlede(s, kullaniciId))
            kalan.push_back(s);
    // Compared as numbers, so 10 comes before 9, which a text comparison would reverse. A row
    // without a readable ID counts as 0, and rows with equal numbers keep the order of the answer.
    std::stable_sort(kalan.begin(), kalan.end(), [](const Json &a, const Json &b) {
        return QevAlan::tamSayiMetinDahil(a, "ID").value_or(0) > QevAlan::tamSayiMetinDahil(b, "ID").value_or(0);
    });
    return kalan;
}

QCoro::Task<void> KullaniciDuyurulariPage::duyurulariGetir()
{
    QPointer<KullaniciDuyurulariPage> self(this);
    auto istek = m_back->duyurulariGetir();
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    if (!self)
        co_return;
    ++m_yuklemeSayisi;
    if (liste) {
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        // Without a stored user the id is -1, which still lets through the rows meant for
        // everyone.
        m_duyurular = suz(*liste, QevAlan::tamSayiMetinDahil(personel, "ID").value_or(-1));
        ciz();
        Q_EMIT yuklendi();
        co_return;
    }
    // On failure the rows already drawn stay. The signal goes out before the error dialog, so
    // listeners don't wait for the user to close it.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

QCoro::Task<void> KullaniciDuyurulariPage::duyuruDetay(qint64 id)
{
    QPointer<KullaniciDuyurulariPage> self(this);
    auto istek = m_back->duyuruGetir(id);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    if (!cevap.basarili()) {
        // Started without waiting, so the coroutine ends at once while the message is still on
        // screen.
        QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu!"), 2000));
        co_return;
    }
    auto *detay = new DuyuruDetayPage(cevap.SonucJSON);
    co_await m_dialogs->showPageInModal(this, detay);
}

void KullaniciDuyurulariPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_duyurular.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &d = m_duyurular[size_t(i)];
            const qint64 id = QevAlan::tamSayiMetinDahil(d, "ID").value_or(-1);
            // The row keeps the announcement's number, not its index, so a reload that reorders
            // m_duyurular can't make the tap open another one.
            auto *satir = new QwDokunmaAlani([this, id] { QevGorev::baslat(duyuruDetay(id)); });
            satir->setObjectName(QStringLiteral("satir%1").arg(i));
            auto *h = new QHBoxLayout(satir);
            h->setContentsMargins(16, 10, 16, 10);
            h->setSpacing(16);
            auto *ikon = new QLabel;
            ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("notifications_active"), QwTema::anaRenk(), 28).pixmap(28, 28));
            h->addWidget(ikon);
            auto *v = new QVBoxLayout;
            v->setSpacing(2);
            auto *b = QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(d, "BASLIK"), QStringLiteral("font-weight:600;"));
            b->setTextFormat(Qt::PlainText);
            v->addWidget(b);
            v->addWidget(QwUI::etiket(QStringLiteral("tarih"), DuyuruBack::tarihMetni(d, "ISLEM_TARIHI"),
                                      QStringLiteral("color:#757575;")));
            h->addLayout(v, 1);
            auto *bilgi = new QLabel;
            bilgi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("info"), QColor(0x19, 0x76, 0xD2), 24).pixmap(24, 24));
            h->addWidget(bilgi);
            return satir;
        },
        QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *KullaniciDuyurulariPage::satir(int i) const
{
    // Gives null for an index that has no row, and when the content widget is gone, since the
    // QPointer then reads null.
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}
