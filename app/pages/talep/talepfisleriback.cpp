/*
 * Holds the status and fulfilment-type tables, draws buttons from them and posts the request slip
 * calls. Both button makers look an entry up by its ID and take label and colour from it. The
 * server methods only shape their form fields and pass them to gonder(), which does the sending.
 * Results and failures go back to the caller as they arrive.
 */
#include "talepfisleriback.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "ui/qwbutton.h"

#include <string>

namespace {

Json tabloGirdisi(qint64 id, const char *ad, quint32 renk) { return Json{{"ID", id}, {"ADI", ad}, {"RENK", renk}}; }

// Form fields carry ids as text: 42 is sent as "42".
Json fisAlani(qint64 id) { return Json(std::to_string(id)); }

} // namespace

TalepFisleriBack::TalepFisleriBack()
    : m_http(std::make_shared<QevHttp>()),
      m_durumlar(Json::array({tabloGirdisi(0, "Öneri", 0xFFFF9800), tabloGirdisi(1, "Onaylandı", 0xFF2196F3),
                              tabloGirdisi(2, "Karşılanıyor", 0xFFFF9800), tabloGirdisi(3, "Karşılandı", 0xFF4CAF50),
                              tabloGirdisi(4, "İptal", 0xFFF44336)})),
      m_karsilamaTurleri(Json::array({tabloGirdisi(0, "Satınalma", 0xFFF44336), tabloGirdisi(2, "Ambar transferi", 0xA32195F3)}))
{
}

TalepFisleriBack::~TalepFisleriBack() = default;

const Json *TalepFisleriBack::girdi(const Json &tablo, std::optional<qint64> id)
{
    // An empty id has to be turned away here: an entry whose ID cannot be read would also give an
    // empty optional, and two empty optionals compare equal.
    if (!id || !tablo.is_array())
        return nullptr;
    // The pointer returned leads into the table passed in, so it is valid only as long as that
    // table lives unchanged.
    for (const Json &g : tablo)
        if (QevAlan::tamSayi(g, "ID") == id)
            return &g;
    return nullptr;
}

QColor TalepFisleriBack::renk(const Json &girdi)
{
    // fromRgba keeps the alpha byte, which QColor's plain QRgb constructor drops: 0xA32195F3 stays
    // translucent at alpha 0xA3 = 163. An entry without a colour gets an opaque grey.
    return QColor::fromRgba(QRgb(QevAlan::tamSayi(girdi, "RENK").value_or(0xFF9E9E9E)));
}

QwButton *TalepFisleriBack::durumWidgetGetir(std::optional<qint64> durum, std::function<void()> onPress) const
{
    const Json *g = girdi(m_durumlar, durum);
    if (!g)
        return nullptr;
    QwButton::Stil s;
    s.arkaPlan = renk(*g);
    s.onPlan = QColor(Qt::white);
    auto *b = new QwButton(true, QevAlan::duzMetin(*g, "ADI"), std::move(onPress), QIcon(), s);
    b->setObjectName(QStringLiteral("durumRozeti"));
    return b;
}

QwButton *TalepFisleriBack::karsilamaTuruWidgetGetir(std::optional<qint64> tur, std::function<void()> onPress) const
{
    // Unlike the status badge, this one is made even without an entry: type 1 gives a grey button
    // reading "1".
    const Json *g = girdi(m_karsilamaTurleri, tur);
    const QColor c = g ? renk(*g) : QColor(Qt::gray);
    QwButton::Stil s;
    s.onPlan = c;
    s.kenar = c;
    const QString metin = g ? QevAlan::duzMetin(*g, "ADI") : (tur ? QString::number(*tur) : QString());
    auto *b = new QwButton(false, metin, std::move(onPress), QIcon(), s);
    b->setObjectName(QStringLiteral("karsilamaTuruButonu"));
    return b;
}

QString TalepFisleriBack::tarihMetni(const QevDateTime &an) { return toQString(an.toSqlText()); }

// The client is held by the call, so the screen (and this object) may go while it waits.
QCoro::Task<IslemSonucu> TalepFisleriBack::gonder(QString yol, Json form)
{
    // Copied before the first suspension; nothing after the co_await reads this object.
    const std::shared_ptr<QevHttp> http = m_http;
    co_return co_await http->httpPost(std::move(yol), std::move(form));
}

QCoro::Task<IslemSonucu> TalepFisleriBack::talepFisleri(QString tarih1, QString tarih2)
{
    return gonder(QStringLiteral("/Belge/TalepFisleri"), Json{{"tarih1", toStd(tarih1)}, {"tarih2", toStd(tarih2)}});
}

QCoro::Task<IslemSonucu> TalepFisleriBack::durumDegistir(qint64 fisID)
{
    return gonder(QStringLiteral("/Belge/TalepFisDurumDegistir"), Json{{"fisID", fisAlani(fisID)}});
}

QCoro::Task<IslemSonucu> TalepFisleriBack::hareketleriGetir(qint64 fisID)
{
    return gonder(QStringLiteral("/Belge/FisbazliTalepHareketleri"), Json{{"fisID", fisAlani(fisID)}});
}

QCoro::Task<IslemSonucu> TalepFisleriBack::fisOlustur(Json talepFisi, Json talepFisHareketleri)
{
    // Header and lines are each dumped to text first, so the form stays flat: two string fields
    // rather than nested objects.
    return gonder(QStringLiteral("/Belge/TalepFisiOlustur"),
                  Json{{"talepFisi", talepFisi.dump()}, {"talepFisHareketleri", talepFisHareketleri.dump()}});
}

QCoro::Task<IslemSonucu> TalepFisleriBack::hareketGuncelle(Json talepHareket)
{
    return gonder(QStringLiteral("/Belge/TalepHareketGuncelle"), Json{{"talepHareket", talepHareket.dump()}});
}

QCoro::Task<IslemSonucu> TalepFisleriBack::hareketSil(qint64 fisID, qint64 hareketID)
{
    return gonder(QStringLiteral("/Belge/TalepFisHareketSil"),
                  Json{{"fisID", fisAlani(fisID)}, {"hareketID", fisAlani(hareketID)}});
}
