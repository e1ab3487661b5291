/*
 * Passes the formula text unchanged to the platform's evaluator and returns its answer.
 */
#include "qevjs.h"

#include "platform/jsevaluator.h"
#include "platform/platform.h"

QString QevJs::evalJS(const QString &code) const { return Platform::get<JsEvaluator>().evaluate(code); }
