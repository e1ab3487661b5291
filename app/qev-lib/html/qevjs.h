#pragma once
// Evaluates the formula texts of campaigns.
//
// The formulas come from the server, so they run in the platform's sealed evaluator: a
// JavaScript engine with no host objects and no extensions, a fresh global context for
// each evaluation (nothing one formula defines is seen by the next), and a watchdog
// that interrupts a formula running past a short limit and answers error text.
#include <QString>

class QevJs
{
public:
    QevJs() = default;

    // The engine's text of the result ("3+4" gives "7"). A script error, an interrupted
    // formula or a missing evaluator gives a text that is not a number, so the caller
    // falls back to its own amount.
    QString evalJS(const QString &code) const;
};
