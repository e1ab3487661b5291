#pragma once
// Reads back a written .xlsx for the export tests: a small zip reader (stored and
// deflated entries, over zlib) and the cells of the first sheet.
//
// `hucreSatirlari` gives one line per cell in sheet order: "<ref>\t<s|n>\t<value>", a
// number written in its shortest form, so a test compares it with a golden file.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class XlsxOkuyucu
{
public:
    // False when the file is no zip archive that holds a workbook.
    bool ac(const QString &yol);

    // The bytes of an entry of the archive (none when it has none).
    std::optional<QByteArray> dosya(const QString &ad) const;
    QStringList dosyalar() const { return m_dosyalar.keys(); }

    // Names of the sheets in workbook order, and the index of the active one.
    QStringList sayfaAdlari() const;
    int etkinSayfa() const;

    QStringList hucreSatirlari() const;

private:
    QMap<QString, QByteArray> m_dosyalar;
};
