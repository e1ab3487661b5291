#pragma once
// The agenda's entries laid out once per load: each row's date and its title and
// description decoded once, and the entries grouped by their date (day, month and year:
// an entry of 15 March 2023 stands under that day only). Marking a month and listing a
// day read the groups, never the rows.
#include "classes/qevjson.h"

#include <QDate>
#include <QTime>
#include <QString>
#include <unordered_map>
#include <optional>
#include <vector>

class AjandaGunDizini
{
public:
    struct Kayit
    {
        qint64 id = -1;
        QString baslik, aciklama, cariUnvan;
        QDate gun;  // invalid when `TARIH` cannot be read
        QTime saat; // the local time of day
        bool tarihVar() const { return gun.isValid(); }
    };

    // Replaces the entries with the rows of a load.
    void kur(const std::vector<Json> &satirlar);

    const std::vector<Kayit> &kayitlar() const { return m_kayitlar; }
    // The positions of the entries of that date, in the rows' order.
    const std::vector<uint32_t> &gun(QDate tarih) const
    {
        static const std::vector<uint32_t> bos;
        const auto it = tarih.isValid() ? m_gunler.find(tarih.toJulianDay()) : m_gunler.end();
        return it == m_gunler.end() ? bos : it->second;
    }
    // Whether the date has entries.
    bool dolu(QDate tarih) const { return tarih.isValid() && m_gunler.count(tarih.toJulianDay()) > 0; }

    // The title and description of an `OZEL_ALAN1` (a JSON text; anything else reads as {}).
    static std::pair<QString, QString> metinler(const Json &satir);

private:
    std::vector<Kayit> m_kayitlar;
    std::unordered_map<qint64, std::vector<uint32_t>> m_gunler; // by the date's Julian day
};
