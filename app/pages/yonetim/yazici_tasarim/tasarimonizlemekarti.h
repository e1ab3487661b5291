#pragma once
// One card of the template picker: the first page of a ready-made template, with an
// action bar of two buttons, choose (check) and full screen. A tap on the card chooses
// it too. The first time the card is shown it fetches its template by file name and
// lays the page out in a worker; meanwhile it reads "Lütfen Bekleyin..", and a template
// that cannot be fetched leaves it in its error state. Nothing is kept between cards:
// each one fetches its own template.
//
// The full-screen form is a second card over the same page, large and without the
// action bar; it fetches nothing.
#include <QFrame>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <qcorotask.h>

class QLabel;
class QToolButton;

class TasarimOnizlemeKarti : public QFrame
{
    Q_OBJECT
public:
    enum class Durum { Bekliyor, Hazir, Hata };
    // Fetches a template's HTML by its file name; nothing when it cannot be had.
    using Getirici = std::function<QCoro::Task<std::optional<QString>>(QString dosyaAdi)>;

    TasarimOnizlemeKarti(QString dosyaAdi, Getirici getir, QWidget *parent = nullptr);
    ~TasarimOnizlemeKarti() override;

    // The full-screen form of the card, in the state the card has now.
    static TasarimOnizlemeKarti *tamEkran(const TasarimOnizlemeKarti &kart);

    const QString &dosyaAdi() const { return m_dosyaAdi; }
    Durum durum() const { return m_durum; }
    const QImage &sayfa() const { return m_sayfa; }
    QLabel *gorunum() const { return m_gorunum; }
    QToolButton *secButonu() const { return m_sec; }
    QToolButton *tamEkranButonu() const { return m_tamEkran; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void secildi(const QString &dosyaAdi);
    void tamEkranIstendi();
    void durumDegisti();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    TasarimOnizlemeKarti(QString dosyaAdi, bool eylemli);
    QCoro::Task<void> yukle();
    void goster();

    QString m_dosyaAdi;
    Getirici m_getir;
    bool m_eylemli = true;
    bool m_basladi = false;
    bool m_basili = false;
    Durum m_durum = Durum::Bekliyor;
    QImage m_sayfa;
    QLabel *m_gorunum = nullptr;
    QToolButton *m_sec = nullptr;
    QToolButton *m_tamEkran = nullptr;
};
