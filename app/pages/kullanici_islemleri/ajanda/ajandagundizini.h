#pragma once
// The agenda's entries laid out once per load: each row's date and its title and
// description decoded once, and the entries grouped by month and day of the month (the
// year is not compared: an entry of 15 March stands under every 15 March). Marking a
// month and listing a day read the groups, never the rows.
#include "classes/qevjson.h"

#include <QDate>
#include <QTime>
#include <QString>
#include <array>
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
    // The positions of the entries of that month and day, in the rows' order.
    const std::vector<uint32_t> &gun(QDate tarih) const
    {
        static const std::vector<uint32_t> bos;
        return tarih.isValid() ? m_gunler[size_t(yer(tarih.month(), tarih.day()))] : bos;
    }
    // Whether the day of the month (1–31) of the month (1–12) has entries.
    bool dolu(int ay, int gun) const
    {
        return ay >= 1 && ay <= 12 && gun >= 1 && gun <= 31 && !m_gunler[size_t(yer(ay, gun))].empty();
    }

    // The title and description of an `OZEL_ALAN1` (a JSON text; anything else reads as {}).
    static std::pair<QString, QString> metinler(const Json &satir);

private:
    static int yer(int ay, int gun) { return (ay - 1) * 31 + (gun - 1); }

    std::vector<Kayit> m_kayitlar;
    std::array<std::vector<uint32_t>, 12 * 31> m_gunler;
};
