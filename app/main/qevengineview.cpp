/*
 * Shows a start-up label inside the root navigator while App starts, then puts App's root
 * component over it. The constructor builds the stack and queues `start`, which notes the
 * registered plug-ins, awaits `App::init` and either passes the result to `setRoot` or writes the
 * error into the label. `appStarted` follows in both cases, so a listener has to look at `root()`
 * to tell them apart.
 */
#include "qevengineview.h"

#include "appentry.h"
#include "lumar.h"
#include "classes/qevnavigatorkey.h"
#include "ui/qwnavigator.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QPointer>
#include <qcorotask.h>

QevEngineView::QevEngineView(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_placeholder = new QLabel(QStringLiteral("Lumar başlatılıyor…"), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setObjectName(QStringLiteral("baslangicEtiketi"));
    // The root navigator: its first page is App's own; `navigatorKey` hands it to the
    // code outside the screens (loading overlays, dialogs without a context).
    m_navigator = new QwNavigator(this);
    m_navigator->setObjectName(QStringLiteral("kokNavigator"));
    m_navigator->setRootPage(m_placeholder);
    m_stack->addWidget(m_navigator);
    navigatorKey().attach(m_navigator);
    QTimer::singleShot(0, this, &QevEngineView::start);
}

QevEngineView::~QevEngineView()
{
    navigatorKey().detach(m_navigator);
}

PluginRegistrar *QevEngineView::registrarForPlugin(const QString &pluginName)
{
    Platform::recordRegistration(pluginName);
    // Held through unique_ptr so that the returned pointer stays valid when the vector grows and
    // moves its elements.
    m_registrars.push_back(std::make_unique<PluginRegistrar>(pluginName));
    return m_registrars.back().get();
}

void QevEngineView::setRoot(QWidget *root)
{
    m_stack->addWidget(root);
    m_stack->setCurrentWidget(root);
    m_root = root;
}

void QevEngineView::start()
{
    m_pluginsAtStart = Platform::registeredPlugins();
    m_started = true;
    QPointer<QevEngineView> self(this);
    // The guard is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while the temporary lambda and its captures are gone after the first suspension.
    [](QPointer<QevEngineView> self) -> QCoro::Task<void> {
        QString hata;
        std::unique_ptr<Lumar> kok = co_await App::init(&hata);
        if (!self)
            co_return;
        if (kok) {
            self->setRoot(kok.release());
        } else {
            // Start-up stopped before a screen could be chosen: say so plainly.
            self->m_placeholder->setText(QStringLiteral("Lumar başlatılamadı.\n") + hata);
        }
        Q_EMIT self->appStarted();
    }(self);
}
