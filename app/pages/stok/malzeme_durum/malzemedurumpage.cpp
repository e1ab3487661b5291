/*
 * Fetches one status record for an item and turns it into a column of label and value tiles. The
 * constructor draws once while m_durum is still empty, which gives the waiting text, and then
 * starts the request; a usable reply fills m_durum and ciz runs again to show the tiles. The table
 * in kutucuklar decides which keys of the record are read and in what order, and deger turns each
 * one into text. m_durum alone picks between the two views.
 */
#include "malzemedurumpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstring>
#include "ui/qwtema.h"

namespace {
} // namespace

MalzemeDurumPage::MalzemeDurumPage(Json stok, QWidget *parent) : QWidget(parent), m_stok(std::move(stok))
{
    setObjectName(QStringLiteral("MalzemeDurumPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_stok, "NAME")));
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    // A QCoro task starts at once and dropping its handle does not cancel it, so the request runs
    // on after the constructor returns. It comes last because its end calls ciz, which needs
    // m_liste.
    [[maybe_unused]] auto g = malzemeDurumRaporuMetod();
}

MalzemeDurumPage *MalzemeDurumPage::argumanlardan(const Json &a) { return new MalzemeDurumPage(QevAlan::deger(a, "stok")); }

const std::array<MalzemeDurumPage::Kutucuk, 22> &MalzemeDurumPage::kutucuklar()
{
    // Built once, on the first call. The size is fixed at 22: a further entry does not compile,
    // while removing one without lowering the number leaves a last slot of null pointers, which
    // strcmp in deger cannot take.
    static const std::array<Kutucuk, 22> k{{
        {"Rezerve miktarı", "SATIS_REZERVE_MIKTAR"},
        {"Satınalma sipariş miktarı", "SATINALMA_SIPARIS_MIKTARI"},
        {"Sevk edilen satınalma sipariş miktarı", "SEVKEDILEN_SATINALMA_SIPARIS_MIKTARI"},
        {"Üretimden giriş miktarı", "URETIMDEN_GIRIS_FISI_MIKTARI"},
        {"Satış sipariş miktarı", "SATIS_SIPARIS_MIKTARI"},
        {"Sevkedilen sipariş miktarı", "SEVKEDILEN_SIPARIS_MIKTARI"},
        {"Sarf fire miktarı", "SARF_FIRE_MIKTARI"},
        {"Devir fişi miktarı", "DEVIR_FISI_MIKTARI"},
        {"Ortalama maliyet", "ORTALAMA_MALIYET"},
        {"Avgcurrval", "AVGCURRVAL"},
        {"Satınalma miktarı", "SATINALMA_MIKTARI"},
        {"Satınalma tutarı", "SATINALMA_TUTARI"},
        {"Purcurr", "PURCURR"},
        {"Satış miktarı", "SATIS_MIKTARI"},
        {"Satış tutarı", "SATIS_TUTARI"},
        {"Salcurr", "SALCURR"},
        {"Son hareket tarihi", sonHareketAnahtari},
        {"Kalan stok miktarı", "KALAN_STOK_MIKTARI"},
        {"Ambar giriş miktarı", "AMBAR_GIRIS_MIKTARI"},
        {"Ambar çıkış miktarı", "AMBAR_CIKIS_MIKTARI"},
        {"Sayım fazlası fişi", "SAYIM_FAZLASI_FISI"},
        {"Sayım eksiği fişi", "SAYIM_EKSIGI_FISI"},
    }};
    return k;
}

QString MalzemeDurumPage::deger(const Json &durum, const char *anahtar)
{
    // Compares the characters, since == on two char pointers would compare addresses. The date has
    // to leave here, before the money format below turns it into 0.
    if (std::strcmp(anahtar, sonHareketAnahtari) == 0)
        return QevAlan::duzMetin(durum, anahtar);
    // A value that is neither a number nor the text of one shows as 0, like a missing one.
    return Ortak::formatMoney(QevAlan::deger(durum, anahtar)).value_or(Ortak::formatMoney(0.0));
}

QCoro::Task<void> MalzemeDurumPage::malzemeDurumRaporuMetod()
{
    // The page may be closed while the reply is pending; the pointer then reads null and the
    // coroutine ends before it touches a member.
    QPointer<MalzemeDurumPage> self(this);
    Json form = Json::object();
    form["malzemeID"] = toStd(QevAlan::duzMetin(m_stok, "LOGICALREF"));
    QevHttp http;
    const IslemSonucu sonuc = co_await http.httpPost(QStringLiteral("/Malzeme/MalzemeDurum"), std::move(form));
    if (!self)
        co_return;
    // The order matters: front() may be called only on a non-empty array. A reply of [] leaves
    // m_durum as it was, and of [{A}, {B}] only A is used.
    if (!sonuc.basarili() || !sonuc.SonucJSON.is_array() || sonuc.SonucJSON.empty() ||
        !sonuc.SonucJSON.front().is_object())
        co_return;
    m_durum = sonuc.SonucJSON.front();
    ciz();
}

void MalzemeDurumPage::ciz()
{
    if (!m_durum) {
        auto *l = new QLabel(QStringLiteral("Veri bekleniyor"));
        l->setObjectName(QStringLiteral("bekleniyor"));
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(16, 32, 16, 32);
        qwListeIcerigiKoy(m_liste, m_icerik, l);
        return;
    }
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("durumListesi"));
    auto *satirlar = new QVBoxLayout(liste);
    satirlar->setContentsMargins(0, 0, 0, 0);
    satirlar->setSpacing(0);
    const QColor renk = QwTema::anaRenk();
    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("production_quantity_limits"), renk, 24);
    int i = 0;
    for (const Kutucuk &k : kutucuklar()) {
        auto *satir = new QWidget;
        // Names run from kutucuk0 to kutucuk21 in table order, so moving an entry in the table
        // also moves its name.
        satir->setObjectName(QStringLiteral("kutucuk%1").arg(i++));
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(16, 8, 16, 8);
        auto *resim = new QLabel;
        resim->setPixmap(ikon.pixmap(24, 24));
        yatay->addWidget(resim);
        auto *metin = new QVBoxLayout;
        metin->setSpacing(2);
        auto *etiket = new QLabel(QString::fromUtf8(k.etiket));
        etiket->setObjectName(QStringLiteral("etiket"));
        metin->addWidget(etiket);
        auto *deg = new QLabel(deger(*m_durum, k.anahtar));
        deg->setObjectName(QStringLiteral("deger"));
        deg->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(renk.name()));
        metin->addWidget(deg);
        yatay->addLayout(metin, 1);
        satirlar->addWidget(satir);
        satirlar->addWidget(QwUI::ayrac());
    }
    qwListeIcerigiKoy(m_liste, m_icerik, liste);
}
