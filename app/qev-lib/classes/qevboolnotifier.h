#pragma once
// A boolean value that tells its listeners when it changes (and only then).
#include <QObject>

class QevBoolNotifier : public QObject
{
    Q_OBJECT
public:
    explicit QevBoolNotifier(bool initial = true, QObject *parent = nullptr) : QObject(parent), m_value(initial) {}

    bool value() const { return m_value; }
    void setValue(bool v)
    {
        if (v == m_value)
            return;
        m_value = v;
        Q_EMIT valueChanged(v);
    }

Q_SIGNALS:
    void valueChanged(bool value);

private:
    bool m_value;
};
