/*
 * Lists the products attached to one category and lets the user detach or attach them through the
 * server. The constructor builds the page and starts the first load, which fills m_urunler and has
 * ciz rebuild the rows from it. Deleting and adding do not edit m_urunler themselves: they post to
 * the server and then run the same load again, so the rows follow the server's answer. The page
 * can be closed during a wait, so the coroutines hold a QPointer to it and test that before
 * touching members again.
 */
#include "urunkategoripage.h"

#include "kategoriback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

UrunKategoriPage::UrunKategoriPage(Json kategori, QWidget *parent)
    : QWidget(parent), m_kategori(std::move(kategori)), m_http(std::make_shared<QevHttp>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("UrunKategoriPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(QevAlan::duzMetin(m_kategori, "ADI")));
    v->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    auto *alt = new QWidget;
    auto *ah = new QHBoxLayout(alt);
    ah->setContentsMargins(12, 4, 16, 12);
    ah->addStretch(1);
    QToolButton *ekle = SatirPenceresi::onayButonu(QStringLiteral("ekleButonu"), true);
    ekle->setIcon(QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 28));
    ekle->setToolTip(QString::fromUtf8("Ürün ekle"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(kategoriUrunSec()); });
    ah->addWidget(ekle);
    v->addWidget(alt);
    QevGorev::baslat(kategoriUrunleriMetod());
}

UrunKategoriPage::~UrunKategoriPage() = default;

QCoro::Task<void> UrunKategoriPage::kategoriUrunleriMetod()
{
    QPointer<UrunKategoriPage> self(this);
    const Json alanlar{{"kategoriID", toStd(QevAlan::duzMetin(m_kategori, "ID"))}};
    auto istek = KategoriBack::liste(m_http, m_dialogs, QStringLiteral("/Malzeme/UrunKategoriGetirKategoriID"), alanlar);
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts finished loads, failed ones included, so it is raised before the result is looked at.
    ++m_yuklemeSayisi;
    // Without a list the old m_urunler and its rows stay on screen; an empty list goes on and
    // clears them.
    if (!liste)
        co_return;
    m_urunler = std::move(*liste);
    ciz();
}

void UrunKategoriPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_urunler.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &u = m_urunler[size_t(i)];
            auto *w = new QWidget;
            auto *h = new QHBoxLayout(w);
            h->setContentsMargins(16, 6, 8, 6);
            h->addWidget(QwUI::metinEtiketi(QStringLiteral("ad"), QevAlan::duzMetin(u, "URUN_ADI")), 1);
            // The row index is part of the object name: the third row's button is "sil2".
            QToolButton *sil = QwUI::ikonDugmesi(QStringLiteral("sil%1").arg(i),
                                                 QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xD3, 0x2F, 0x2F), 22),
                                                 QStringLiteral("Sil"));
            // The ID is copied into the click handler, so a later reload that replaces m_urunler
            // cannot change what this button deletes; -1 stands for a row without a readable ID.
            const qint64 id = QevAlan::tamSayiMetinDahil(u, "ID").value_or(-1);
            connect(sil, &QToolButton::clicked, this, [this, id] { QevGorev::baslat(kategoriUrunSil(id)); });
            h->addWidget(sil);
            return w;
        },
        QStringLiteral("urunler"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QCoro::Task<void> UrunKategoriPage::kategoriUrunSil(qint64 id)
{
    QPointer<UrunKategoriPage> self(this);
    // These copies share ownership with the page's members, so the request and the alerts still
    // have their objects if the page is destroyed during a wait.
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto soru = dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                   QString::fromUtf8("Kayıt silinecektir. Devam etmek istiyor musunuz?"), true);
    // The question is awaited first and self is tested after it, so a refusal or a page closed
    // meanwhile ends here with nothing posted.
    if (!co_await std::move(soru) || !self)
        co_return;
    const Json alanlar{{"id", std::to_string(id)}};
    auto istek = http->httpPost(QStringLiteral("/Malzeme/UrunKategoriSil"), alanlar);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // The reload runs whether or not the delete succeeded; the failure alert waits until it is
    // done.
    co_await kategoriUrunleriMetod();
    if (self && !cevap.basarili())
        co_await dialogs->islemdeHataOlustu();
}

QCoro::Task<void> UrunKategoriPage::kategoriUrunSec()
{
    QPointer<UrunKategoriPage> self(this);
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    Json haric = Json::array();
    // Collects the product IDs already attached, to be passed to the picker as haricUrunler; a row
    // without a readable URUN_ID is left out.
    for (const Json &u : m_urunler)
        if (const auto ref = QevAlan::tamSayiMetinDahil(u, "URUN_ID"))
            haric.push_back(*ref);
    Json a = Json::object();
    a["cokluSecimModu"] = true;
    a["onlineArama"] = false;
    a["sayfaModu"] = 1;
    a["hazirSonuclar"] = Json::array();
    a["belgeTuru"] = 1;
    a["haricUrunler"] = std::move(haric);
    auto modal = QwSayfaModali::ac(*dialogs, this, QStringLiteral("StokListePage"), std::move(a));
    const Json secilen = co_await std::move(modal);
    // A result that is not an array ends here without a request, while an empty array posts
    // nothing but still reaches the reload.
    if (!self || !secilen.is_array())
        co_return;
    // Becomes a JSON number, or JSON null when the category has no readable ID; it is the same for
    // each picked item, so it is worked out once.
    const Json kategoriId = QevAlan::tamSayiMetinDahil(m_kategori, "ID") ? Json(*QevAlan::tamSayiMetinDahil(m_kategori, "ID"))
                                                                          : Json();
    bool hata = false;
    for (const Json &s : secilen) {
        Json yeni = Json::object();
        yeni["URUN_ID"] = QevAlan::tamSayiMetinDahil(s, "LOGICALREF").value_or(0);
        yeni["KATEGORI_ID"] = kategoriId;
        const Json alanlar{{"urunKategoriJson", yeni.dump()}};
        // Each request is awaited before the next is made, which keeps the picked order. Closing
        // the page stops the remaining ones; those already answered are not undone.
        auto istek = http->httpPost(QStringLiteral("/Malzeme/UrunKategoriEkle"), alanlar);
        const IslemSonucu cevap = co_await std::move(istek);
        if (!self)
            co_return;
        // A failure is remembered and the loop goes on: if the second of three items fails, the
        // third is still posted and a single alert follows the reload.
        hata = hata || !cevap.basarili();
    }
    co_await kategoriUrunleriMetod();
    if (self && hata)
        co_await dialogs->islemdeHataOlustu();
}
