#include "bildirimyonetimipage.h"

#include "bildirimislemleripage.h"
#include "bildirimyonetimiback.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

BildirimYonetimiPage::BildirimYonetimiPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<BildirimYonetimiBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("BildirimYonetimiPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("bildirim_sablonlari"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white),
                               Static::getLangData("bildirim_islemleri"));
    connect(m_ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(duzenle(Json())); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(baslik);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    QevGorev::baslat(getBildirimSablonlari());
}

BildirimYonetimiPage::~BildirimYonetimiPage() = default;

QString BildirimYonetimiPage::tarih(const Json &satir, const char *anahtar, const QString &bicim)
{
    const std::optional<std::string> metin = QevAlan::metin(satir, anahtar);
    const std::optional<QevDateTime> t = metin ? QevDateTime::fromIso(*metin) : std::nullopt;
    return t && t->isValid() ? t->toLocal().toQDateTime().toString(bicim) : QString();
}

QCoro::Task<void> BildirimYonetimiPage::getBildirimSablonlari()
{
    QPointer<BildirimYonetimiPage> self(this);
    auto istek = m_back->getBildirimSablonlari();
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    if (!self)
        co_return;
    ++m_yuklemeSayisi;
    if (liste) {
        m_sablonlar = std::move(*liste);
        ciz();
        Q_EMIT yuklendi();
        co_return;
    }
    // The rows shown stay; the failure is said.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

QCoro::Task<void> BildirimYonetimiPage::duzenle(Json satir)
{
    QPointer<BildirimYonetimiPage> self(this);
    std::optional<Json> kayit;
    if (satir.is_object())
        kayit = std::move(satir);
    auto *editor = new BildirimIslemleriPage(std::move(kayit), false);
    co_await m_dialogs->showPageInModal(this, editor);
    if (!self)
        co_return;
    co_await getBildirimSablonlari();
}

void BildirimYonetimiPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(qsizetype(m_sablonlar.size()),
                                     [this](qsizetype i) { return satirCiz(m_sablonlar[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *BildirimYonetimiPage::satirCiz(const Json &satir, int i)
{
    auto *kutu = new QwDokunmaAlani([this, satir] { QevGorev::baslat(duzenle(satir)); });
    kutu->setObjectName(QStringLiteral("satir%1").arg(i));
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(16);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("notifications_active"), QwTema::anaRenk(), 28).pixmap(28, 28));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(satir, "BASLIK"),
                                     QStringLiteral("font-weight:600;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("moduller"), QevAlan::duzMetin(satir, "MODULLER"),
                                     QStringLiteral("color:#757575;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("kullanicilar"), QevAlan::duzMetin(satir, "KULLANICILAR"),
                                     QStringLiteral("color:#757575;")));
    h->addLayout(metinler, 1);
    const QString bicim = QStringLiteral("dd/MM/yy");
    h->addWidget(QwUI::etiket(QStringLiteral("donem"),
                              tarih(satir, "BASLANGIC_TARIHI", bicim) + QStringLiteral(" - ")
                                  + tarih(satir, "BITIS_TARIHI", bicim),
                              QStringLiteral("color:#616161;")));
    for (QLabel *l : kutu->findChildren<QLabel *>())
        l->setTextFormat(Qt::PlainText);
    return kutu;
}

QWidget *BildirimYonetimiPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}
