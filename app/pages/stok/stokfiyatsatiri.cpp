/*
 * Reads an item's price-list rows and turns them into the texts and blocks that the price screens
 * show. A screen usually takes the rows from stokFiyatlari, filters them with yetkiliSatirlar,
 * fetches their units with birimSatirlari and passes each row with its symbol and unit name to
 * blok. The functions keep no state of their own, and the plain texts and the block are made from
 * the same small helpers, so a change to one of those shows in both.
 */
#include "stokfiyatsatiri.h"

#include "business/blldovizcins.h"
#include "business/bllmiktarbirimdetay.h"
#include "business/bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/yetki.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace StokFiyatSatiri {

Json stokFiyatlari(qint64 stokRef)
{
    BaseRepository::GetAllArgs kosul;
    kosul.entity = Json{{"CARDREF", stokRef}};
    const DbResult<Rows> okunan = BllStokFiyat().getAll(kosul);
    // A failed read is logged and then treated like an item without prices: the caller gets an
    // empty array and cannot tell the two apart.
    if (!okunan)
        qWarning().noquote() << "Fiyat satırları okunamadı:" << okunan.error();
    Json satirlar = Json::array();
    for (const Json &r : okunan.valueOr(Rows{}))
        satirlar.push_back(r);
    return satirlar;
}

QString tarihMetni(const Json &deger)
{
    // Stays empty both for a value that is no text and for a text that is no date, so the two
    // share the fallback day below.
    std::optional<QevDateTime> t;
    if (const std::optional<std::string> m = QevAlan::metin(deger))
        t = QevDateTime::fromIso(*m);
    const QDateTime gun = t ? t->toQDateTime() : QDateTime(QDate(1010, 1, 1), QTime(0, 0));
    return Ortak::formatDatetime(gun);
}

QString sembol(const Json &satir)
{
    const qint64 tip = QevAlan::tamSayiMetinDahil(satir, "CURRENCY").value_or(0);
    return toQString(BllDovizCins::dovizBilgiGetirDovizCins(tip).getText("DovizSimge").value_or(""));
}

Rows birimSatirlari(const Json &satirlar)
{
    // Each unit is asked for once, in the order it is first met: UOMREF values 5, 7, 5 give {5,
    // 7}. Rows without a UOMREF add nothing.
    std::vector<qint64> refler;
    if (satirlar.is_array())
        for (const Json &s : satirlar)
            if (const auto r = QevAlan::tamSayiMetinDahil(s, "UOMREF");
                r && std::find(refler.begin(), refler.end(), *r) == refler.end())
                refler.push_back(*r);
    const DbResult<Rows> okunan = BllMiktarBirimDetay().getAllIn("LOGICALREF", refler);
    if (!okunan) {
        qWarning().noquote() << "Birim satırları okunamadı:" << okunan.error();
        return {};
    }
    return *okunan;
}

QString birimAdi(const Rows &birimler, const Json &satir)
{
    const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(satir, "UOMREF");
    // The test of ref is needed because two empty optionals compare equal: without it a row
    // lacking UOMREF would take the name of a unit line lacking LOGICALREF.
    for (const Json &b : birimler)
        if (ref && QevAlan::tamSayiMetinDahil(b, "LOGICALREF") == ref)
            return QevAlan::duzMetin(b, "NAME");
    return {};
}

Json yetkiliSatirlar(const Json &satirlar)
{
    const bool satis = Yetki::hakVar("MALZEME_YETKI", "SATIS_FIYATLARI");
    const bool alis = Yetki::hakVar("MALZEME_YETKI", "SATIN_ALMA_FIYATLARI");
    Json kalan = Json::array();
    if (!satirlar.is_array())
        return kalan;
    for (const Json &s : satirlar) {
        const std::optional<qint64> tip = QevAlan::tamSayiMetinDahil(s, "PTYPE");
        // An empty optional equals neither number, so a row without PTYPE is dropped whatever the
        // rights are.
        if ((tip == 2 && satis) || (tip == 1 && alis))
            kalan.push_back(s);
    }
    return kalan;
}

namespace {

// A price that cannot be formatted is shown as zero, so the line keeps its shape.
QString fiyat(const Json &satir) { return Ortak::formatMoney(QevAlan::deger(satir, "PRICE")).value_or(Ortak::formatMoney(0.0)); }

QString ekler(const Json &satir)
{
    // Any PTYPE other than 2, a missing one included, reads as a purchase price; yetkiliSatirlar
    // lets only 1 and 2 through.
    QString t = QevAlan::tamSayiMetinDahil(satir, "PTYPE") == 2 ? QStringLiteral(" (Satış)") : QStringLiteral(" (Alış)");
    // This blank and the one that opens the next note make two, as in " (Satış)  (KDV Dahil)".
    t += QLatin1Char(' ');
    t += QevAlan::tamSayiMetinDahil(satir, "INCVAT") == 1 ? QStringLiteral(" (KDV Dahil)") : QStringLiteral(" (KDV Hariç)");
    return t;
}

QString yetkiKodu(const Json &satir)
{
    const QString kod = QevAlan::duzMetin(satir, "CYPHCODE");
    return kod.isEmpty() ? QString() : QStringLiteral(" (") + kod + QLatin1Char(')');
}

QLabel *satirEtiketi(const QString &ad, const QString &metin, bool zengin)
{
    auto *l = new QLabel(metin);
    l->setObjectName(ad);
    l->setTextFormat(zengin ? Qt::RichText : Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

QString notlar(const Json &satir) { return ekler(satir) + yetkiKodu(satir); }

QString fiyatMetni(const Json &satir, const QString &onEk, const QString &birimAdi)
{
    return onEk + fiyat(satir) + QLatin1Char('/') + birimAdi + notlar(satir);
}

QString gecerlilikMetni(const Json &satir)
{
    return tarihMetni(QevAlan::deger(satir, "BEGDATE")) + QStringLiteral(" - ") +
           tarihMetni(QevAlan::deger(satir, "ENDDATE")) + QStringLiteral("  FDT : ") +
           tarihMetni(QevAlan::deger(satir, "CAPIBLOCK_MODIFIEDDATE"));
}

QString kosulMetni(const Json &satir)
{
    return QStringLiteral("CK : ") + QevAlan::duzMetin(satir, "CLIENTCODE") + QStringLiteral("  ÖK : ") +
           QevAlan::duzMetin(satir, "CLSPECODE") + QStringLiteral("  ÖDP : ") + QevAlan::duzMetin(satir, "ODEME_PLANI") +
           QStringLiteral(" AÇK : ") + QevAlan::duzMetin(satir, "DEFINITION_");
}

QWidget *blok(const Json &satir, const QString &onEk, const QString &birimAdi, std::function<void()> tiklandi)
{
    // Without a handler the block is a plain widget that takes no taps. The cast gives both
    // branches one type, as the conditional operator requires.
    QWidget *kutu = tiklandi ? static_cast<QWidget *>(new QwDokunmaAlani(std::move(tiklandi))) : new QWidget;
    kutu->setObjectName(QStringLiteral("fiyatBlogu"));
    auto *dikey = new QVBoxLayout(kutu);
    dikey->setContentsMargins(12, 6, 12, 0);
    dikey->setSpacing(2);
    // The row's texts are escaped because they go into markup, where a "<" in a unit name or code
    // would otherwise start a tag. Passing both to one arg call fills the places in a single pass,
    // so a "%2" inside the first text stays as it is. The pre style keeps double blanks, which
    // HTML would fold into one.
    const QString ilk = QStringLiteral("<span style=\"color:#1565C0;font-weight:bold;white-space:pre;\">%1</span>"
                                       "<span style=\"color:#757575;white-space:pre;\">%2</span>")
                            .arg((onEk + fiyat(satir) + QLatin1Char('/') + birimAdi).toHtmlEscaped(),
                                 notlar(satir).toHtmlEscaped());
    auto *fiyatSatiri = satirEtiketi(QStringLiteral("fiyat"), ilk, true);
    // A rich-text label handles mouse events itself, so a tap on the price would not reach the
    // block. The plain labels below pass theirs on to the parent.
    fiyatSatiri->setAttribute(Qt::WA_TransparentForMouseEvents);
    dikey->addWidget(fiyatSatiri);
    dikey->addWidget(QwUI::ayrac());
    dikey->addWidget(satirEtiketi(QStringLiteral("gecerlilik"), gecerlilikMetni(satir), false));
    dikey->addWidget(QwUI::ayrac());
    dikey->addWidget(satirEtiketi(QStringLiteral("kosul"), kosulMetni(satir), false));
    // The closing line belongs to the block, whose bottom margin is 0, so blocks can be stacked
    // without a separator between them.
    auto *cizgi = new QFrame;
    cizgi->setFixedHeight(1);
    cizgi->setStyleSheet(QStringLiteral("background:#616161;"));
    dikey->addWidget(cizgi);
    return kutu;
}

} // namespace StokFiyatSatiri
