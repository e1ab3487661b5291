#pragma once
// A server picture: loaded from its address, decoded at the width the caller gives (so
// long lists of items keep little memory) and kept in the process's cache of decoded
// pictures until that is emptied. A picture that cannot be loaded, or one without an
// address, shows the built-in "assets/img/stok-yok.png" at the same width instead; no
// error is ever shown.
//
// This is the component kit's maker of the pictures that `BllResim` hands out (it
// registers itself when the library loads) and of the pictures of the image viewer.
#include <QLabel>
#include <QPixmap>
#include <functional>
#include <optional>

class QwResim : public QLabel
{
    Q_OBJECT
public:
    QwResim(std::optional<QString> adres, int genislik, QWidget *parent = nullptr);
    // With `sunucuYedegi`: that address is tried when the picture cannot be loaded, before
    // the local fallback.
    QwResim(std::optional<QString> adres, std::optional<QString> sunucuYedegi, int genislik, QWidget *parent = nullptr);

    const std::optional<QString> &adres() const { return m_adres; }
    int genislik() const { return m_genislik; }
    // True once the picture (or the fallback) is shown.
    bool hazir() const { return m_hazir; }
    // True when the fallback picture stands in for the server's.
    bool yedekGosteriliyor() const { return m_yedek; }

    static QString yedekResimYolu() { return QStringLiteral(":/assets/img/stok-yok.png"); }
    // The fallback picture at a width (0 or below: its own size).
    static QPixmap yedekResim(int genislik);
    // Decodes picture bytes at a width (0 or below: their own size); null when they are
    // no picture.
    static QPixmap coz(const QByteArray &bytes, int genislik);

    // The picture of a painted row: the decoded one when the cache has it, else the
    // fallback at once while it loads; `yuklendi` is called once the load has ended (while
    // `baglam` lives), so the row can be painted again. An address that gave no picture
    // is not asked for again until the cache is emptied.
    static QPixmap cizimIcin(const std::optional<QString> &adres, int genislik, QObject *baglam,
                             std::function<void()> yuklendi);

    // The process's cache of decoded pictures, by address and width.
    static void onbellegiBosalt();
    static int onbellekteki();

Q_SIGNALS:
    void hazirOldu();

private:
    void goster(const QPixmap &resim, bool yedek);
    void baslat();
    // The address gave no picture: the server's fallback next, else the local one.
    void yuklenemedi();
    friend struct QwResimYukleyici;

    std::optional<QString> m_adres;
    std::optional<QString> m_sunucuYedegi;
    int m_genislik;
    bool m_hazir = false;
    bool m_yedek = false;
};
