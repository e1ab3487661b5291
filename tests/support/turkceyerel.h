#pragma once
// The process in tr_TR.UTF-8 (the locale every user runs the program in) while one of
// these lives; the locale it found comes back after it. scripts/setup generates the locale.
#include <clocale>
#include <string>

class TurkceYerel
{
public:
    TurkceYerel() : m_eski(std::setlocale(LC_ALL, nullptr))
    {
        m_tuttu = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    }
    ~TurkceYerel() { std::setlocale(LC_ALL, m_eski.c_str()); }
    TurkceYerel(const TurkceYerel &) = delete;
    TurkceYerel &operator=(const TurkceYerel &) = delete;
    bool tuttu() const { return m_tuttu; }

private:
    std::string m_eski;
    bool m_tuttu = false;
};
