#include "serilotsatirlari.h"

#include "classes/qevalan.h"
#include "classes/qevhttpyuku.h"

#include <charconv>
#include <optional>

namespace {

using SeriLotDeger = QevHttpYuku::Deger;

// A value as the screen shows it (the form of QevAlan::duzMetin), appended to `out`.
void seriLotDegerMetni(const SeriLotDeger &d, std::string &out)
{
    char tampon[32];
    switch (d.tur) {
    case SeriLotDeger::Tur::Null:
        return;
    case SeriLotDeger::Tur::Mantiksal:
        out.append(d.mantiksal ? "true" : "false");
        return;
    case SeriLotDeger::Tur::Tamsayi: {
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, d.tamsayi);
        out.append(tampon, r.ptr);
        return;
    }
    case SeriLotDeger::Tur::Gercek: {
        // As QString::number writes a real: six significant digits.
        const auto r = std::to_chars(tampon, tampon + sizeof tampon, d.gercek, std::chars_format::general, 6);
        out.append(tampon, r.ptr);
        return;
    }
    case SeriLotDeger::Tur::Metin:
    case SeriLotDeger::Tur::Liste:
    case SeriLotDeger::Tur::Harita:
        out.append(d.metin);
        return;
    }
}

// A number, or the text of one.
std::optional<double> seriLotDegerSayisi(const SeriLotDeger &d)
{
    switch (d.tur) {
    case SeriLotDeger::Tur::Tamsayi:
        return double(d.tamsayi);
    case SeriLotDeger::Tur::Gercek:
        return d.gercek;
    case SeriLotDeger::Tur::Metin:
        return QevAlan::ondalikMetinDahil(Json(std::string(d.metin)));
    default:
        return std::nullopt;
    }
}

} // namespace

bool SeriLotSatirlari::ogeOku(QevHttpYuku::Satir &satir)
{
    if (satir.tur() != SeriLotDeger::Tur::Harita)
        return true; // no row (left to the decoder's checking)
    Satir r;
    auto ekle = [this](const SeriLotDeger &d) {
        const size_t bas = m_metinler.size();
        seriLotDegerMetni(d, m_metinler);
        return aralik(bas);
    };
    const QString hata = satir.alanlar([&](std::string_view ad, const SeriLotDeger &d) {
        if (ad == "SERI_LOT_CODE") {
            r.kod = ekle(d);
        } else if (ad == "STOCK_NAME") {
            r.stokAdi = ekle(d);
        } else if (ad == "EXPDATE") {
            r.skt = ekle(d);
        } else if (ad == "AMOUNT") {
            r.giren = ekle(d);
            r.girenMiktar = seriLotDegerSayisi(d).value_or(0);
        } else if (ad == "CIKAN_MIKTAR") {
            r.cikan = ekle(d);
            r.cikanMiktar = seriLotDegerSayisi(d).value_or(0);
        } else if (ad == "SLTYPE") {
            r.seri = seriLotDegerSayisi(d) == 2.0;
        } else if (ad == "KULLANILACAK_MIKTAR") {
            r.kullanilacak = seriLotDegerSayisi(d).value_or(0);
        }
        return true;
    });
    if (!hata.isEmpty())
        return false;
    r.ham = satir.ham();
    m_satirlar.push_back(r);
    return true;
}

std::shared_ptr<SeriLotSatirlari> SeriLotSatirlari::yanittan(std::shared_ptr<const QevHttpYuku> yuk)
{
    auto s = std::make_shared<SeriLotSatirlari>();
    if (!yuk || !yuk->var(QevHttpYuku::Alan::SonucJSON))
        return s;
    // A serial row of the server is about 250 bytes, a fifth of it shown.
    const size_t boyut = yuk->ham(QevHttpYuku::Alan::SonucJSON).size();
    s->m_satirlar.reserve(boyut / 200);
    s->m_metinler.reserve(boyut / 5);
    // A broken element (a reply is checked when decoded, so not one from the server): the
    // rows read before it stand.
    const QString hata = yuk->akit(QevHttpYuku::Alan::SonucJSON, {},
                                   [&](QevHttpYuku::Satir &satir) { return s->ogeOku(satir); });
    Q_UNUSED(hata); // a payload that is no list gives no rows, as a failed reply does
    s->m_yuk = std::move(yuk);
    return s;
}

SeriLotSatirlari::Dolum SeriLotSatirlari::dolum()
{
    Dolum d;
    d.hedef = std::make_shared<SeriLotSatirlari>();
    d.okuyucu = std::make_shared<QevHttpYuku::ListeOkuyucu>();
    d.okuyucu->alan = QevHttpYuku::Alan::SonucJSON;
    // The reader holds the rows too: it runs on the decoding worker, which may outlive
    // the page that asked.
    std::shared_ptr<SeriLotSatirlari> s = d.hedef;
    d.okuyucu->basla = [s] {
        s->m_satirlar.clear();
        s->m_metinler.clear();
    };
    // An element whose fields do not read refuses the reply.
    d.okuyucu->oge = [s](QevHttpYuku::Satir &satir) {
        return s->ogeOku(satir) ? QString() : QStringLiteral("seri/lot satırı okunamadı");
    };
    return d;
}

std::shared_ptr<SeriLotSatirlari> SeriLotSatirlari::Dolum::satirlar(std::shared_ptr<const QevHttpYuku> yuk) const
{
    if (!yuk || !okuyucu || !okuyucu->okundu)
        return std::make_shared<SeriLotSatirlari>();
    hedef->m_yuk = std::move(yuk);
    return hedef;
}

std::shared_ptr<SeriLotSatirlari> SeriLotSatirlari::listeden(const Json &liste)
{
    // The hits become a reply's bytes, so both kinds of rows are read and handed back alike.
    Json zarf = Json::object();
    zarf["Sonuc"] = 1;
    zarf["SonucMesaji"] = "";
    zarf["SonucJSON"] = liste.is_array() ? liste : Json::array();
    const Dolum d = dolum();
    QevHttpYuku::Cozum c = QevHttpYuku::zarfCoz(QByteArray::fromStdString(zarf.dump()), true, false, d.okuyucu.get());
    return d.satirlar(c.zarf ? c.zarf->yuk : nullptr);
}

QString SeriLotSatirlari::kod(int i) const { return QString::fromUtf8(metin(m_satirlar[size_t(i)].kod)); }
QString SeriLotSatirlari::stokAdi(int i) const { return QString::fromUtf8(metin(m_satirlar[size_t(i)].stokAdi)); }
QString SeriLotSatirlari::skt(int i) const { return QString::fromUtf8(metin(m_satirlar[size_t(i)].skt)); }
QString SeriLotSatirlari::giren(int i) const { return QString::fromUtf8(metin(m_satirlar[size_t(i)].giren)); }
QString SeriLotSatirlari::cikan(int i) const { return QString::fromUtf8(metin(m_satirlar[size_t(i)].cikan)); }

double SeriLotSatirlari::maksimum(int i) const
{
    const Satir &r = m_satirlar[size_t(i)];
    return r.girenMiktar - r.cikanMiktar;
}

std::vector<int> SeriLotSatirlari::suz(const QString &aranan) const
{
    std::vector<int> kalan;
    // On valid UTF-8 a byte-wise substring is a character-wise one.
    const std::string a = aranan.toStdString();
    for (size_t i = 0; i < m_satirlar.size(); ++i)
        if (metin(m_satirlar[i].kod).find(a) != std::string_view::npos)
            kalan.push_back(int(i));
    return kalan;
}

Json SeriLotSatirlari::secilenler() const
{
    // Only the chosen rows are read again, each from its own text in the reply.
    Json sonuc = Json::array();
    if (!m_yuk)
        return sonuc;
    for (const Satir &r : m_satirlar) {
        if (!(r.kullanilacak > 0))
            continue;
        Json harita = Json::parse(r.ham.begin(), r.ham.end(), nullptr, false);
        if (!harita.is_object())
            continue;
        harita["KULLANILACAK_MIKTAR"] = r.kullanilacak;
        sonuc.push_back(std::move(harita));
    }
    return sonuc;
}
