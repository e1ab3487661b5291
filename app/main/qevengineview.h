#pragma once
// The view that hosts App inside the runner's main window. It is the plug-in registry
// the runner registers its facilities with, and it starts App's entry on the first turn
// of the event loop after it was created, so every plug-in is registered before App
// runs.
#include "platform/pluginregistry.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QStackedLayout;
class QwNavigator;

class QevEngineView : public QWidget, public PluginRegistry
{
    Q_OBJECT
public:
    explicit QevEngineView(QWidget *parent = nullptr);
    ~QevEngineView() override;

    PluginRegistrar *registrarForPlugin(const QString &pluginName) override;

    // The plug-ins that were registered when App's entry began.
    QStringList pluginsAtStart() const { return m_pluginsAtStart; }
    bool started() const { return m_started; }

    // Places App's root component; the view owns it.
    void setRoot(QWidget *root);
    // The root component once start-up has placed it; null before (or when it stopped).
    QWidget *root() const { return m_root; }

    QSize sizeHint() const override { return {480, 360}; }

Q_SIGNALS:
    void appStarted();

private:
    void start();

    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
    QStringList m_pluginsAtStart;
    bool m_started = false;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_placeholder = nullptr;
    QwNavigator *m_navigator = nullptr;
    QWidget *m_root = nullptr;
};
