#pragma once
// The customer risk check; it works on the server's figures and has no table.
#include "classes/qevhttp.h"

class BllCariRiskLimiti
{
public:
    BllCariRiskLimiti();

private:
    QevHttp m_http;
};
