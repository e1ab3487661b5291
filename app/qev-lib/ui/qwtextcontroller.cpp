/*
 * Once constructed, the holder changes only through setValue, which brings the positions within
 * the text and signals once for text and selection together.
 */
#include "qwtextcontroller.h"

#include <algorithm>

QwTextController::QwTextController(const QString &text, QObject *parent)
    : QObject(parent), m_text(text), m_start(int(text.size())), m_end(int(text.size()))
{
}

void QwTextController::setText(const QString &text)
{
    setValue(text, int(text.size()), int(text.size()));
}

QString QwTextController::selectedText() const
{
    // A selection made backwards, from 5 to 2, gives start 2 and length 3.
    const int a = std::min(m_start, m_end);
    return m_text.mid(a, std::abs(m_end - m_start));
}

void QwTextController::setSelection(int start, int end)
{
    setValue(m_text, start, end);
}

void QwTextController::selectAll()
{
    if (m_text.isEmpty())
        return;
    setSelection(0, int(m_text.size()));
}

void QwTextController::setValue(const QString &text, int start, int end)
{
    const int n = int(text.size());
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    // Nothing new, no signal: a listener that writes the same values back starts no loop.
    if (text == m_text && start == m_start && end == m_end)
        return;
    m_text = text;
    m_start = start;
    m_end = end;
    Q_EMIT changed();
}
