#pragma once
// The action log of `M_LOG`.
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"

class BllLog : public BaseRepository
{
public:
    BllLog();

private:
    QevLocalStorage m_localStorage;
};
