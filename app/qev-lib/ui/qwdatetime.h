#pragma once
// The date line of filter panels: a calendar button, a title ("Tarih" in semi-bold) and
// under it the day, month and year as three typed fields ("05" "." "03" "." "2024").
//
// Two typed characters in the day (or month) field move on to the next field with its
// text selected; Enter reads the date and moves on. The date is read when Enter is
// pressed in a field and when the focus leaves the three fields: a calendar day reaches
// the callback as a date (local midnight), anything else (a single-digit day, 31.02, a
// letter) as the typed text "d.MM.yyyy". Entering or leaving the three fields selects
// all their texts. The calendar (1 January 1970 to 1 January 2100) opens on the root
// navigator at the shown date and reports the chosen day, or the shown date when
// cancelled. Nothing typed survives a redraw (`setDate`).
#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <variant>

class QLineEdit;
class QToolButton;

using QwTarihGirdisi = std::variant<QDateTime, QString>;

struct QwDateTimeSecenekler
{
    QDate date;                        // shown (required)
    QWidget *title = nullptr;          // none: "Tarih" in semi-bold (the line takes it)
    QIcon icon;                        // none: a blue date-range icon
    std::optional<double> outlineRadius; // none: no outline
    std::function<void(const QwTarihGirdisi &)> onChange;
};

class QwDateTime : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwDateTimeSecenekler;
    explicit QwDateTime(const Secenekler &secenekler, QWidget *parent = nullptr);
    ~QwDateTime() override;

    // A date line under a title of the filter panels: the chosen day (local midnight) goes
    // to `secildi`; a typed text that is no date changes nothing. A style sheet given for
    // the title is set on it.
    static QwDateTime *gunAlani(const QString &baslik, QDate tarih, std::function<void(const QDateTime &)> secildi,
                                const QString &baslikStili = QString());

    static QDate ilkTarih() { return {1970, 1, 1}; }
    static QDate sonTarih() { return {2100, 1, 1}; }

    // A redraw with another date: the fields show it again.
    void setDate(QDate date);
    QDate date() const { return m_secenekler.date; }

    // Reads "day.month.year" and calls the callback (nothing without three parts).
    void setValue(const QString &text);

    QLineEdit *dayEdit() const { return m_alanlar[0]; }
    QLineEdit *monthEdit() const { return m_alanlar[1]; }
    QLineEdit *yearEdit() const { return m_alanlar[2]; }
    QToolButton *calendarButton() const { return m_takvim; }
    QWidget *titleWidget() const { return m_baslik; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void alanlariDoldur();
    void genislikAyarla(QLineEdit *e);
    void odakDegisti(QWidget *eski, QWidget *yeni);
    bool benim(QWidget *w) const;
    void oku();
    QCoro::Task<void> takvimAc();

    Secenekler m_secenekler;
    QLineEdit *m_alanlar[3] = {};
    QToolButton *m_takvim = nullptr;
    QWidget *m_baslik = nullptr;
    // The focus left a box for another window or a popup menu, not for another control.
    bool m_pencereDegisti = false;
};
