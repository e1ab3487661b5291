#pragma once
// Evaluates a JavaScript expression (campaign formulas) and answers its result as text.
#include <QString>
#include <memory>

class JsEvaluator
{
public:
    virtual ~JsEvaluator() = default;
    // The result as text; on any error a text that is not a number.
    virtual QString evaluate(const QString &script) = 0;
    static std::shared_ptr<JsEvaluator> desktopDefault();
};
