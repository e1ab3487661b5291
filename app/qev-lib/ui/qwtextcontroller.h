#pragma once
// The text holder of the kit's input fields: the text and its selection. A caller that
// gives one to a field reads and writes the text through it; two fields given the same
// holder show and edit the same text. A field without a holder makes its own from the
// value it is given.
#include <QObject>
#include <QString>

class QwTextController : public QObject
{
    Q_OBJECT
public:
    explicit QwTextController(const QString &text = QString(), QObject *parent = nullptr);

    QString text() const { return m_text; }
    // Replaces the text; the cursor goes to its end.
    void setText(const QString &text);
    void clear() { setText(QString()); }

    // The selection as two positions in the text (equal for a bare cursor); `start` may
    // lie after `end` when it was made backwards.
    int selectionStart() const { return m_start; }
    int selectionEnd() const { return m_end; }
    bool hasSelection() const { return m_start != m_end; }
    QString selectedText() const;
    void setSelection(int start, int end);
    // Selects the whole text, from the first to the last character; an empty text is
    // left as it is.
    void selectAll();

    // The text and the selection in one step (what a field reports after an edit).
    void setValue(const QString &text, int start, int end);

Q_SIGNALS:
    // The text or the selection changed.
    void changed();

private:
    QString m_text;
    int m_start = 0;
    int m_end = 0;
};
