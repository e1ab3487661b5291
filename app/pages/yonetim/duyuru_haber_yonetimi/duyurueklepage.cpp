#include "duyurueklepage.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "duyuruback.h"
#include "classes/static.h"
#include "ui/qwdatetime.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DuyuruEklePage::DuyuruEklePage(qint64 duyuruId, QWidget *parent)
    : QWidget(parent), m_id(duyuruId), m_back(std::make_unique<DuyuruBack>()), m_dialogs(QevDialogService::olustur()),
      m_kayit(DuyuruBack::yeniDuyuru())
{
    setObjectName(QStringLiteral("DuyuruEklePage"));
    setMinimumSize(460, 600);
    auto *dis = QwUI::beyazSayfa(this);
    m_baslik = QwUI::baslikCubugu(baslik());
    m_baslik->setTextFormat(Qt::PlainText);
    dis->addWidget(m_baslik);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_liste = new QVBoxLayout(govde);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
    m_kaydet = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white), QString());
    m_kaydet->setObjectName(QStringLiteral("kaydetButonu"));
    m_kaydet->setToolTip(QStringLiteral("Kaydet"));
    m_kaydet->setFixedSize(56, 56);
    m_kaydet->setIconSize(QSize(28, 28));
    m_kaydet->setCursor(Qt::PointingHandCursor);
    m_kaydet->setStyleSheet(QStringLiteral("QPushButton { background:%1; border:none; border-radius:28px; }")
                                .arg(QwTema::anaRenk().name()));
    connect(m_kaydet, &QPushButton::clicked, this, [this] { QevGorev::baslat(icerikEkleGuncelleMetod()); });
    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(16, 8, 16, 16);
    alt->addStretch(1);
    alt->addWidget(m_kaydet);
    dis->addLayout(alt);
    kullanicilariGetir();
    if (m_id > 0) {
        QevGorev::baslat(duyuruBilgisiGetir());
    } else {
        m_hazir = true;
    }
}

DuyuruEklePage::~DuyuruEklePage() = default;

QString DuyuruEklePage::baslik() const
{
    return QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(-1) > 0 ? QevAlan::duzMetin(m_kayit, "BASLIK")
                                                                       : QStringLiteral("Yeni İçerik");
}

QCoro::Task<void> DuyuruEklePage::duyuruBilgisiGetir()
{
    QPointer<DuyuruEklePage> self(this);
    auto istek = m_back->duyuruGetir(m_id);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    if (!cevap.basarili() || !cevap.SonucJSON.is_object()) {
        // Editing a record that was never read would add a copy on confirming.
        m_kaydet->setEnabled(false);
        auto uyari = m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu!"), 2000);
        QevGorev::baslat(std::move(uyari));
        QMetaObject::invokeMethod(this, [this] { qwSayfayiKapat(this); }, Qt::QueuedConnection);
        co_return;
    }
    m_kayit = cevap.SonucJSON;
    const Json &grup = QevAlan::deger(m_kayit, "GRUPKODU");
    const std::string metin = grup.is_string() ? grup.get<std::string>() : std::string("[]");
    if (metin.find('[') == std::string::npos)
        m_kayit["GRUPKODU"] = "[]";
    m_hazir = true;
    m_baslik->setText(baslik());
    ciz();
    Q_EMIT hazirlandi();
}

void DuyuruEklePage::kullanicilariGetir()
{
    BllKullanici kullanici;
    const DbResult<Rows> rows = kullanici.getAll();
    m_kullanicilar = rows ? Json(*rows) : Json::array();
    ciz();
}

void DuyuruEklePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(8);
    auto metin = [this](const char *anahtar, const QString &etiket, int enAz, int enCok) {
        QwInputField::Secenekler s;
        s.labeltext = etiket;
        s.controller = new QwTextController(QevAlan::duzMetin(m_kayit, anahtar), this);
        s.minLines = enAz;
        s.maxLines = enCok;
        const std::string k = anahtar;
        s.onChange = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        return alan;
    };
    v->addWidget(metin("BASLIK", QStringLiteral("Başlık"), 1, 1));
    v->addWidget(metin("DETAY", QStringLiteral("Detay"), 2, 7));

    // The audience: the chosen users' ids as a JSON text; none chosen is every user.
    const Json &grup = QevAlan::deger(m_kayit, "GRUPKODU");
    Json secili = Json::parse(grup.is_string() ? grup.get<std::string>() : std::string("[]"), nullptr, false);
    auto secim = std::make_shared<Json>(secili.is_array() ? secili : Json::array());
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 24).pixmap(24, 24));
    auto *kitle = new QwMultipleSelectBox(QStringLiteral("Bildirim Kullanıcıları"), QStringLiteral("ID"),
                                          QStringLiteral("CLIENT_NAME"), ikon, m_kullanicilar, secim, [this](const Json &l) {
                                              m_kayit["GRUPKODU"] = l.dump();
                                              QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
                                          });
    kitle->setObjectName(QStringLiteral("GRUPKODU"));
    v->addWidget(kitle);

    auto cift = [&](const char *a, const char *aEtiket, const char *b, const char *bEtiket) {
        auto *h = new QHBoxLayout;
        h->setSpacing(8);
        h->addWidget(metin(a, QString::fromUtf8(aEtiket), 1, 1), 1);
        h->addWidget(metin(b, QString::fromUtf8(bEtiket), 1, 1), 1);
        v->addLayout(h);
    };
    cift("CLSPECODE1", "Cari Özel Kodu 1", "CLSPECODE2", "Cari Özel Kodu 2");
    cift("CLSPECODE3", "Cari Özel Kodu 3", "CLSPECODE4", "Cari Özel Kodu 4");
    cift("CLSPECODE5", "Cari Özel Kodu 5", "CLCYPHCODE", "Cari Yetki Kodu");

    auto tarih = [this, v](const char *anahtar, const QString &etiket, qint64 eksikse) {
        const std::optional<std::string> m = QevAlan::metin(m_kayit, anahtar);
        const std::optional<QevDateTime> t = m ? QevDateTime::fromIso(*m) : std::nullopt;
        QwDateTime::Secenekler s;
        s.date = t && t->isValid() ? t->date() : QDateTime::currentDateTime().addSecs(eksikse).date();
        s.title = QwUI::etiket(QStringLiteral("baslik"), etiket, QStringLiteral("font-weight:600;"));
        const std::string k = anahtar;
        s.onChange = [this, k, etiket](const QwTarihGirdisi &g) {
            m_tarihHatalari.erase(k);
            if (const QDateTime *gun = std::get_if<QDateTime>(&g)) {
                m_kayit[k] = QevDateTime::fromQDateTime(*gun).toSqlText();
            } else {
                // A typed text is a date only when it reads as one (gg.aa.yyyy); anything
                // else is kept out of the record and stops the save.
                const QString metin = std::get<QString>(g).trimmed();
                const QDate okunan = QDate::fromString(metin, QStringLiteral("dd.MM.yyyy"));
                if (okunan.isValid())
                    m_kayit[k] = QevDateTime::fromQDateTime(okunan.startOfDay()).toSqlText();
                else
                    m_tarihHatalari[k] = etiket + QString::fromUtf8(" geçerli bir tarih değil: \"") + metin
                                         + QString::fromUtf8("\" (örnek: 31.12.2026).");
            }
            QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
        };
        auto *alan = new QwDateTime(s);
        alan->setObjectName(QString::fromLatin1(anahtar));
        v->addWidget(alan);
    };
    tarih("BASLANGIC_TARIHI", QStringLiteral("Başlangıç Tarihi"), 0);
    v->addWidget(QwUI::ayrac());
    tarih("BITIS_TARIHI", QStringLiteral("Bitiş Tarihi"), 864000);

    auto *aktif = new QWidget;
    auto *ah = new QHBoxLayout(aktif);
    ah->setContentsMargins(0, 4, 0, 4);
    auto *ai = new QLabel;
    ai->setPixmap(QwEkranIkonu::ikon(QStringLiteral("check"), QwTema::anaRenk(), 24).pixmap(24, 24));
    ah->addWidget(ai);
    ah->addWidget(QwUI::etiket(QStringLiteral("aktiflikBasligi"), Static::getLangData("aktiflik")), 1);
    auto *anahtar = new QCheckBox;
    anahtar->setObjectName(QStringLiteral("AKTIF"));
    anahtar->setToolTip(Static::getLangData("aktiflik"));
    anahtar->setChecked(QevAlan::tamSayiMetinDahil(m_kayit, "AKTIF") == 1);
    connect(anahtar, &QCheckBox::toggled, this, [this](bool acik) {
        m_kayit["AKTIF"] = acik ? 1 : 0;
        QMetaObject::invokeMethod(this, [this] { ciz(); }, Qt::QueuedConnection);
    });
    ah->addWidget(anahtar);
    v->addWidget(aktif);
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

QCoro::Task<void> DuyuruEklePage::icerikEkleGuncelleMetod()
{
    if (m_kaydediliyor || !m_hazir)
        co_return;
    QPointer<DuyuruEklePage> self(this);
    if (!m_tarihHatalari.empty()) {
        const QString neden = m_tarihHatalari.begin()->second;
        m_kaydediliyor = true;
        auto uyar = m_dialogs->showAlert(this, QString::fromUtf8("Uyarı"), neden, false);
        co_await std::move(uyar);
        if (self)
            m_kaydediliyor = false;
        co_return;
    }
    m_kaydediliyor = true;
    Json duyuru = m_kayit;
    auto istek = m_back->duyuruEkleGuncelle(std::move(duyuru));
    const bool tamam = co_await std::move(istek);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    if (!tamam) {
        QevGorev::baslat(
            m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem Sırasında Bir Hata Oluştu!"), 2000));
        co_return;
    }
    QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"),
                                         QStringLiteral("Kayıt Başarılı Bir Şekilde Eklendi/Güncellendi"), 2000));
    qwSayfayiKapat(this);
}
