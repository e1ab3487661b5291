#pragma once
// Business helpers without a table; it holds nothing and offers no operation of its own.

class BllOrtak
{
public:
    BllOrtak();
};
