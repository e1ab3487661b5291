#pragma once
// Keeps an upload from running twice at once: while one holds the key (a working list, or
// one key for a whole kind of upload), a second asking for the same key is refused, so a
// double tap cannot book the same lines twice. Held for the life of the object.
#include <QtGlobal>
#include <set>

class TekSeferKilidi
{
public:
    TekSeferKilidi(std::set<qint64> &suranlar, qint64 anahtar)
        : m_suranlar(suranlar), m_anahtar(anahtar), m_alindi(suranlar.insert(anahtar).second)
    {
    }
    ~TekSeferKilidi()
    {
        if (m_alindi)
            m_suranlar.erase(m_anahtar);
    }
    TekSeferKilidi(const TekSeferKilidi &) = delete;
    TekSeferKilidi &operator=(const TekSeferKilidi &) = delete;

    bool alindi() const { return m_alindi; }

private:
    std::set<qint64> &m_suranlar;
    qint64 m_anahtar;
    bool m_alindi;
};
