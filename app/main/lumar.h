#pragma once
// `Lumar`, the root component: the root navigator handed to `navigatorKey`, the main
// colour, the fixed Turkish locale of the widgets, drag scrolling with the mouse, the
// home screen (the first set-up when start-up set its flag, else the login) and the named
// routes of `QwSayfaTablosu`.
#include "classes/qevrotalar.h"

#include <QPointer>
#include <QWidget>

class QwNavigator;

class Lumar : public QWidget, public QevRotaKoku
{
    Q_OBJECT
public:
    explicit Lumar(QWidget *parent = nullptr);
    ~Lumar() override;

    // The home screen's page class: "IlkKurlumPage" or "GirisPage".
    static QString anaSayfaSinifi();
    // The home page shown; a neutral page while the home screen's class is not built.
    QWidget *anaSayfa() const { return m_anaSayfa; }
    QwNavigator *navigator() const { return m_navigator; }

    QCoro::Task<Json> pushNamed(QString ad) override;
    bool pushNamedAndRemoveAll(QString ad) override;
    std::vector<QString> rotaTablosu() const override;
    QCoro::Task<Json> pushSayfa(QString sinif) override;
    // Replaces the whole stack with a page pushed directly (the login does this with the
    // home screen).
    void pushAndRemoveAll(QWidget *page);

    static QString baslik() { return QStringLiteral("Lumar"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void suruklemeyiAc(QWidget *w);

    QwNavigator *m_navigator = nullptr;
    QPointer<QWidget> m_anaSayfa;
};
