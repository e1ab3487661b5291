#pragma once
// The home of the cylinder control reports (route "/NivroKontrolRaporlari"): a row of four
// buttons, one per report, over the page of the selected report. Each selection makes that
// page anew, so it loads again; the first report is selected on opening.
#include <QList>
#include <QWidget>

class QVBoxLayout;
class QwButton;

class TkkKontrolRaporlariAnasayfaPage : public QWidget
{
    Q_OBJECT
public:
    explicit TkkKontrolRaporlariAnasayfaPage(QWidget *parent = nullptr);

    struct Rapor
    {
        int ID;
        const char *Adi;
    };
    static const QList<Rapor> &raporlar();

    void sec(int id);
    int secili() const { return m_secili; }
    QWidget *sayfa() const { return m_sayfa; }
    QList<QwButton *> dugmeler() const { return m_dugmeler; }

private:
    int m_secili = 1;
    QList<QwButton *> m_dugmeler;
    QWidget *m_sayfa = nullptr;
    QVBoxLayout *m_duzen = nullptr;
};
