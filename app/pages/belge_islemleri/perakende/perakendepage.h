#pragma once
// The point of sale (route "/PerakendeIslemleriPage"): the search field where typed and
// scanned codes arrive, the lines of the sale on screen (newest first) with its total,
// the scale's weight and the hits of the last look-up. What it holds and does is its
// state's (`PerakendeDurumu`); the page draws it and passes on the keys: F1 to F11 and
// Delete are the point of sale's shortcuts wherever the focus is.
#include <QWidget>

class PerakendeDurumu;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class PerakendePage : public QWidget
{
    Q_OBJECT
public:
    explicit PerakendePage(QWidget *parent = nullptr);
    ~PerakendePage() override;

    PerakendeDurumu *durum() const { return m_durum; }
    QLineEdit *aramaAlani() const { return m_arama; }
    QListWidget *satirListesi() const { return m_satirlar; }
    QListWidget *urunListesi() const { return m_urunler; }
    QLabel *toplamEtiketi() const { return m_toplam; }
    QLabel *agirlikEtiketi() const { return m_agirlik; }

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void keyPressEvent(QKeyEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;

private:
    void satirlariCiz();
    void urunleriCiz();
    void urunSecildi(int i);
    void kapat();

    PerakendeDurumu *m_durum = nullptr;
    QLineEdit *m_arama = nullptr;
    QListWidget *m_satirlar = nullptr;
    QListWidget *m_urunler = nullptr;
    QLabel *m_baslik = nullptr;
    QLabel *m_toplam = nullptr;
    QLabel *m_agirlik = nullptr;
    QPushButton *m_iade = nullptr;
    QPushButton *m_slv = nullptr;
};
