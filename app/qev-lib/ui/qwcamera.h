#pragma once
// The camera page: the live picture of a camera with the choice of camera, flash,
// exposure and focus, pinch zoom, the capture-orientation lock and several pictures in
// a row, handed back to the screen that pushed the page.
//
// Result (what the page is popped with): the list of the pictures taken, each
// {"path": the file, "name": its last part}, in the order taken (possibly empty) from the
// check button, or from "evet" to the question on going back; null when going back with
// no pictures or answering "hayir". Pictures not removed stay where the camera wrote
// them, also when the page leaves with nothing.
//
// The camera is the platform's (platform/cameracapture.h). Its errors are never shown:
// a camera that cannot be opened leaves "Kamera seçimi yapınız" on the preview, a control
// it refuses leaves the page as it was, a picture it fails gives no picture.
#include "classes/qevsirakilidi.h"
#include "platform/cameracontroller.h"
#include "qwdialogs.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QSlider;
class QToolButton;
class QPushButton;
class QHBoxLayout;
class QVariantAnimation;
class QStackedLayout;
class QwKameraVizoru;

class QwCamera : public QWidget
{
    Q_OBJECT
public:
    explicit QwCamera(QWidget *parent = nullptr);
    ~QwCamera() override;

    enum class Satir { flash = 0, pozlama = 1, odak = 2 };
    static constexpr int satirSuresiMs = 300;

    // ---- Steps ------------------------------------------------------------------------

    // Lists the cameras and opens the first (run once when the page is made).
    QCoro::Task<void> init();
    // Releases the camera in use (and waits for that), opens the camera of the
    // description and reads its exposure-offset and zoom ranges. Openings take turns.
    QCoro::Task<void> onNewCameraSelected(CameraDescription tanim);
    // The first camera of the list whose name differs from the one last chosen.
    void kameraDegistir();
    QCoro::Task<void> setFlashMode(FlashMode mod);
    QCoro::Task<void> setExposureMode(ExposureMode mod);
    QCoro::Task<void> setFocusMode(FocusMode mod);
    // Shows the value as the current offset, then sets it on the camera.
    QCoro::Task<void> setExposureOffset(double ofset);
    QCoro::Task<void> onViewFinderTap(QPointF konum, QSizeF boyut);
    void handleScaleStart();
    void handleScaleUpdate(double olcek);
    // A pointer (finger) went down on the preview / came up again.
    void isaretciBasildi() { ++m_parmak; }
    void isaretciKalkti() { m_parmak = std::max(0, m_parmak - 1); }
    void isaretcileriSifirla() { m_parmak = 0; }
    QCoro::Task<void> onTakePictureButtonPressed();
    // One picture; none when there is no ready camera, one is being taken, or the
    // camera fails.
    QCoro::Task<std::optional<CapturedPicture>> takePicture();
    QCoro::Task<void> onCaptureOrientationLockButtonPressed();
    // Deletes the picture's file and drops every picture of that name from the list;
    // a file that cannot be deleted stays.
    void resimSil(const QString &yol);
    // The check button and the back action.
    void onayla();
    QCoro::Task<void> geriDon();
    void didChangeAppLifecycleState(Qt::ApplicationState durum);
    // The flash, exposure and focus buttons: opens the row and closes the others, or
    // closes the row when it is fully open.
    void satirDugmesi(Satir satir);

    // ---- State ------------------------------------------------------------------------

    CameraController *kamera() const { return m_kamera.get(); }
    const std::vector<CameraDescription> &kameralar() const { return m_kameralar; }
    const std::vector<CapturedPicture> &resimler() const { return m_resimler; }
    double minOfset() const { return m_minOfset; }
    double maxOfset() const { return m_maxOfset; }
    double mevcutOfset() const { return m_ofset; }
    double minZoom() const { return m_minZoom; }
    double maxZoom() const { return m_maxZoom; }
    double mevcutZoom() const { return m_zoom; }
    int parmakSayisi() const { return m_parmak; }
    // The row's opening, 0 closed to 1 fully open, and where it is heading.
    double satirDegeri(Satir satir) const { return m_satirDegeri[size_t(satir)]; }
    bool satirAciliyor(Satir satir) const { return m_satirHedef[size_t(satir)]; }
    // True while openings wait or run.
    bool aciliyor() const { return m_acilis > 0; }

    QWidget *onizlemeAlani() const;
    QwKameraVizoru *vizor() const { return m_vizor; }
    QLabel *kameraYokYazisi() const { return m_kameraYok; }
    QWidget *kucukResimler() const { return m_kucukResimler; }
    QToolButton *dugme(const QString &ad) const;
    QSlider *ofsetKaydirici() const { return m_ofsetKaydirici; }

Q_SIGNALS:
    // The page left with this result (also when it stands in no navigator).
    void bitti(const Json &sonuc);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void arayuzKur();
    QCoro::Task<void> kameraAc(CameraDescription tanim);
    // Sets a mode on the camera in use and redraws when the camera took it.
    QCoro::Task<void> modAyarla(std::function<QCoro::Task<CameraStatus>(CameraController &)> cagri);
    QWidget *kontrolSatiri(Satir satir);
    void satirCanlandir(Satir satir, bool ac);
    void ciz();
    void kucukResimleriCiz();
    void onizlemeyiKaldir();
    void kameraBirak();
    void ayril(const Json &sonuc);
    Json sonucListesi() const;

    QwDialogs m_dialogs;
    std::shared_ptr<CameraController> m_kamera;
    std::optional<CameraDescription> m_sonSecilen;
    std::optional<CameraDescription> m_uyurken;
    std::vector<CameraDescription> m_kameralar;
    std::vector<CapturedPicture> m_resimler;
    double m_minOfset = 0, m_maxOfset = 0, m_ofset = 0;
    double m_minZoom = 1, m_maxZoom = 1, m_zoom = 1, m_baslangicZoom = 1;
    int m_parmak = 0;
    int m_acilis = 0;
    bool m_cekiliyor = false;
    bool m_ayrildi = false;
    bool m_soruluyor = false;
    QevSiraKilidi m_sira;

    std::array<double, 3> m_satirDegeri{0, 0, 0};
    std::array<bool, 3> m_satirHedef{false, false, false};
    std::array<QWidget *, 3> m_satirlar{};
    std::array<QVariantAnimation *, 3> m_animasyonlar{};

    QStackedLayout *m_onizlemeYigini = nullptr;
    QwKameraVizoru *m_vizor = nullptr;
    QWidget *m_onizleme = nullptr;
    QLabel *m_kameraYok = nullptr;
    QWidget *m_kucukResimler = nullptr;
    QHBoxLayout *m_kucukResimDuzeni = nullptr;
    QSlider *m_ofsetKaydirici = nullptr;
    QLabel *m_minOfsetYazisi = nullptr;
    QLabel *m_maxOfsetYazisi = nullptr;
};

// The preview's area: it holds the live picture and turns taps, pointer presses and
// pinches into the page's steps.
class QwKameraVizoru : public QWidget
{
    Q_OBJECT
public:
    explicit QwKameraVizoru(QwCamera *sayfa, QWidget *parent = nullptr);
    void setOnizleme(QWidget *onizleme);

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    double yayilma() const;

    QwCamera *m_sayfa;
    QList<QPointF> m_noktalar;
    double m_baslangicYayilma = 0;
    int m_enCokParmak = 0;
    bool m_kaydi = false;
};
