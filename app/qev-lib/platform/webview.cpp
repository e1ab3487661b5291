/*
 * Builds the script text for calling a page's functions. `callFunction` takes the text from
 * `scriptCall`, which quotes each argument through `singleQuoted`, and runs it through the
 * subclass's `runJavascript`.
 */
#include "webview.h"

void WebViewController::callFunction(const QString &name, const QStringList &arguments)
{
    const QString script = scriptCall(name, arguments);
    if (!script.isEmpty())
        runJavascript(script);
}

QString WebViewController::scriptCall(const QString &name, const QStringList &arguments)
{
    if (name.isEmpty())
        return {};
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString &a : arguments)
        quoted << singleQuoted(a);
    // The name is written as it stands, so it must already be valid script text; no arguments give
    // `name()`.
    return name + QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString WebViewController::singleQuoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash needs its own escape, or it would swallow the character after it, even the
        // closing quote.
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

bool WebViewController::isScriptIdentifier(const QString &name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        // ASCII only: `isLetter` would also let "ş" through. The callback names offered to pages
        // are checked here.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('$');
        if (!ok)
            return false;
    }
    return true;
}
