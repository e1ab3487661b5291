#pragma once
// The customer risk check; it works on the server's figures and has no table.

class BllCariRiskLimiti
{
public:
    BllCariRiskLimiti();
};
