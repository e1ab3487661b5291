/*
 * ac() finds the zip's central directory from the end of the file, walks its entries and keeps
 * each one unpacked in m_dosyalar under its archive name. The other methods parse XML out of that
 * map on every call, so they need an ac() that returned true. An entry that is absent reads as
 * empty XML, which ends the parse at once and gives an empty or zero result.
 */
#include "xlsxokuyucu.h"

#include <QFile>
#include <QXmlStreamReader>
#include <zlib.h>

namespace {

// Little-endian, built byte by byte so neither host order nor alignment matters. Out of range
// gives 0, which matches no zip signature, so a truncated file fails the checks in ac().
quint32 oku32(const QByteArray &b, qsizetype i)
{
    if (i < 0 || i + 4 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + i);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 oku16(const QByteArray &b, qsizetype i)
{
    if (i < 0 || i + 2 > b.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + i);
    return quint16(p[0] | p[1] << 8);
}

// Unpacks in a single call, with boy, the unpacked size from the directory, as the whole output
// buffer.
std::optional<QByteArray> inflateEt(const QByteArray &veri, quint32 boy)
{
    QByteArray out(qsizetype(boy), '\0');
    z_stream z{};
    // Negative window bits mean a raw deflate stream: zip entries carry no zlib header or
    // checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(veri.constData()));
    z.avail_in = uInt(veri.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // Z_STREAM_END comes only when the full stream fitted; cut-off input or output longer than boy
    // is refused.
    if (r != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QString sayiMetni(const QString &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v;
}

} // namespace

bool XlsxOkuyucu::ac(const QString &yol)
{
    m_dosyalar.clear();
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    // The end of the central directory: its signature within the last 64 KiB.
    qsizetype son = -1;
    // The end record takes 22 bytes plus a comment of up to 65535, hence 65557. In a 1000-byte
    // file without a comment it is found on the first try, at 978. Under 22 bytes the loop never
    // runs.
    for (qsizetype i = b.size() - 22; i >= 0 && i >= b.size() - 65557; --i)
        if (oku32(b, i) == 0x06054b50) {
            son = i;
            break;
        }
    if (son < 0)
        return false;
    const int adet = oku16(b, son + 10);
    qsizetype p = qsizetype(oku32(b, son + 16));
    for (int n = 0; n < adet; ++n) {
        if (oku32(b, p) != 0x02014b50)
            return false;
        const int yontem = oku16(b, p + 10);
        const quint32 sikisik = oku32(b, p + 20);
        const quint32 acik = oku32(b, p + 24);
        const int adBoy = oku16(b, p + 28), ekBoy = oku16(b, p + 30), notBoy = oku16(b, p + 32);
        const qsizetype yerel = qsizetype(oku32(b, p + 42));
        const QString ad = QString::fromUtf8(b.mid(p + 46, adBoy));
        // Steps to the next record before any return or branch below: 46 fixed bytes plus three
        // variable parts. For "xl/workbook.xml" with no extra field or comment that is 46 + 15 =
        // 61.
        p += 46 + adBoy + ekBoy + notBoy;
        if (oku32(b, yerel) != 0x04034b50)
            return false;
        // The local header's own name and extra lengths are used, since its extra field may differ
        // from the directory's. The sizes come from the directory, because a local header may
        // leave them zero.
        const qsizetype veri = yerel + 30 + oku16(b, yerel + 26) + oku16(b, yerel + 28);
        const QByteArray ham = b.mid(veri, qsizetype(sikisik));
        if (yontem == 0) {
            m_dosyalar.insert(ad, ham);
        } else if (yontem == 8) {
            auto d = inflateEt(ham, acik);
            if (!d)
                return false;
            m_dosyalar.insert(ad, *d);
        } else {
            return false;
        }
    }
    return m_dosyalar.contains(QStringLiteral("xl/workbook.xml"));
}

std::optional<QByteArray> XlsxOkuyucu::dosya(const QString &ad) const
{
    const auto it = m_dosyalar.find(ad);
    if (it == m_dosyalar.end())
        return std::nullopt;
    return *it;
}

QStringList XlsxOkuyucu::sayfaAdlari() const
{
    QStringList adlar;
    QXmlStreamReader x(m_dosyalar.value(QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            adlar << x.attributes().value(QLatin1String("name")).toString();
    return adlar;
}

int XlsxOkuyucu::etkinSayfa() const
{
    QXmlStreamReader x(m_dosyalar.value(QStringLiteral("xl/workbook.xml")));
    // A missing view or attribute gives 0, the first sheet.
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("workbookView"))
            return x.attributes().value(QLatin1String("activeTab")).toInt();
    return 0;
}

QStringList XlsxOkuyucu::hucreSatirlari() const
{
    QStringList ortak;
    {
        QXmlStreamReader x(m_dosyalar.value(QStringLiteral("xl/sharedStrings.xml")));
        QString si;
        bool icinde = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("si")) {
                icinde = true;
                si.clear();
            } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("t") && icinde) {
                // Rich text splits a string into several runs; they are joined into one entry.
                si += x.readElementText();
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("si")) {
                // Added even when empty, since cells refer to these strings by position.
                ortak << si;
                icinde = false;
            }
        }
    }
    QStringList out;
    QXmlStreamReader x(m_dosyalar.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, tur, deger;
    bool hucrede = false;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
            hucrede = true;
            ref = x.attributes().value(QLatin1String("r")).toString();
            tur = x.attributes().value(QLatin1String("t")).toString();
            // Cleared per cell, so one without a value gives an empty text rather than its
            // predecessor's.
            deger.clear();
        } else if (t == QXmlStreamReader::StartElement && hucrede
                   && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            // Numbers, shared indexes and formula results sit in v, inline strings in t.
            deger += x.readElementText();
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) {
            hucrede = false;
            // For type s the value is an index: "2" takes the third shared string, and an index
            // outside the list gives empty text. Types not named here, such as booleans and
            // errors, are written as n.
            if (tur == QLatin1String("s"))
                out << ref + QStringLiteral("\ts\t") + ortak.value(deger.toInt());
            else if (tur == QLatin1String("inlineStr") || tur == QLatin1String("str"))
                out << ref + QStringLiteral("\ts\t") + deger;
            else
                out << ref + QStringLiteral("\tn\t") + sayiMetni(deger);
        }
    }
    return out;
}
