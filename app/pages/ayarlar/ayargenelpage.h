#pragma once
// The general tab of the settings screen: seven switches of the device settings, the
// list size, the synchronisation interval, the refresh of the system settings from the
// server and the database backup. Every control writes into the device settings map at
// once; the map is stored only by the settings screen's save.
#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class AyarListesi;
class QFileDialog;
class QLabel;
class QSlider;
class QevDialogService;

class AyarGenelPage : public QWidget
{
    Q_OBJECT
public:
    // `sistemAyarlariSync`: the settings screen's refresh of the system settings, run by
    // the refresh button (started, not awaited: it may redraw this tab).
    explicit AyarGenelPage(std::function<void()> sistemAyarlariSync, QWidget *parent = nullptr);
    ~AyarGenelPage() override;

    // The switches in display order: {key, label as shown}.
    static std::vector<std::pair<const char *, QString>> anahtarlar();

    // The interval's slider: 20 to 300 seconds in 14 steps.
    static constexpr int enAzSaniye = 20;
    static constexpr int adimSaniye = 20;
    static constexpr int adimSayisi = 14;
    // The slider position of a stored interval (0 to 14).
    static int kaydiriciKonumu(double saniye);
    // The interval as the slider's label shows it ("20.0" for the real 20).
    static QString aralikMetni();

    // The list size typed: a whole number above 0 is written under `LIST_AMOUNT`;
    // anything else leaves the value as it was. True when written.
    static bool listeAdediYaz(const QString &metin);

    // Asks, lets the user choose where the copy goes ("Lumar_V5.db" proposed) and writes
    // a consistent copy of the open database there; a copy that cannot be written is
    // reported in an alert.
    QCoro::Task<void> veritabaniYedekle();

    // The save dialog while it is open, else null.
    QFileDialog *kayitYeriPenceresi() const;

public Q_SLOTS:
    // Builds the rows again from the settings maps.
    void yenidenCiz();

private:
    void kur(AyarListesi &liste);
    QCoro::Task<QString> kayitYeriSor();

    std::function<void()> m_sistemAyarlariSync;
    std::unique_ptr<QevDialogService> m_dialogs;
    AyarListesi *m_liste = nullptr;
};
