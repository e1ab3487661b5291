#pragma once
// The pictures of items, customers and categories (`M_IMAGE`). They live on the server:
// their addresses are built from the selected server's `Adres`, and they are listed,
// uploaded and deleted through server calls.
//
// Picture address: Adres + "/assets/images/" + folder + "/" + reference + "/" + name, the
// folder "kategori" for kind 3, "cari" for kind 2 and "stok" for any other kind (1 items);
// the name is percent-encoded as one path segment, so a name from the server can never
// reach another folder or carry a query. A record's default picture is "v.jpg".
//
// The picture components themselves belong to the component kit, which registers a
// maker for them (`setFabrika`); without one (a process without widgets) no component
// is made.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QObject;

class BllResim : public BaseRepository
{
public:
    // Makes picture components and keeps their decoded pictures.
    class ResimFabrikasi
    {
    public:
        virtual ~ResimFabrikasi() = default;
        // A component showing the picture at `adres` decoded at `genislik` pixels wide,
        // or the fallback picture "assets/img/stok-yok.png" at that width when it cannot
        // be loaded or there is no address. The caller owns it.
        virtual QObject *bilesen(std::optional<QString> adres, int genislik) = 0;
        // The same with another address tried first when that one cannot be loaded
        // (the server's own fallback picture); then the local fallback.
        virtual QObject *bilesen(std::optional<QString> adres, std::optional<QString> yedekAdres, int genislik)
        {
            Q_UNUSED(yedekAdres);
            return bilesen(std::move(adres), genislik);
        }
        // Forgets every decoded picture, those on screen included.
        virtual void onbellegiBosalt() = 0;
    };
    static void setFabrika(std::shared_ptr<ResimFabrikasi> fabrika);
    static std::shared_ptr<ResimFabrikasi> fabrika();

    BllResim();

    static constexpr const char *varsayilanResimAdi = "v.jpg";
    // The folder of a picture kind in the address.
    static QString klasorAdi(int tur);
    // The record reference of any value whose text is an integer; -1 for any other.
    static qint64 referans(const Json &kaynak);
    // The address of a picture (the default picture without a name); nullopt when no
    // server is selected.
    static std::optional<QString> resimAdresi(const Json &kaynakRef, int tur,
                                              std::optional<QString> resimAdi = std::nullopt);

    // The picture component of a record (the default picture without `resimAdi`), decoded
    // at `genislik` pixels; the fallback picture when it cannot be loaded. Null when no
    // component maker is registered.
    static QObject *resimGetirWidget(const Json &kaynakRef, int tur, int genislik,
                                     std::optional<QString> resimAdi = std::nullopt);
    // The address of the server's own fallback picture (service address +
    // "/assets/img/stok-yok.png"); nullopt when no server is selected.
    static std::optional<QString> sunucuYedekResimAdresi();
    // The record's picture as above, with the server's fallback picture in its place when
    // it cannot be loaded (the local one only when neither can).
    static QObject *resimGetirWidgetSunucuYedekli(const Json &kaynakRef, int tur, int genislik);

    // The names of a record's pictures on the server (POST /DigerIslemler/ResimListele);
    // an empty list unless the reply's code is 1.
    QCoro::Task<QStringList> stokCariResimleriGetir(qint64 kaynakRef, int tur);
    // Uploads one picture file (POST /DigerIslemler/ResimKaydet with the waiting overlay):
    // image_type, default_image "false", source_ref, title "title", descr "desc", the
    // file's bytes in base64 and a new document GUID as image_name; then the server's
    // picture synchronisation (`resimSync`, without overlay). A file that cannot be read
    // is not uploaded. The reply is not examined.
    QCoro::Task<void> resimEkleGuncelle(QString dosyaYolu, qint64 kaynakRef, int tur);
    // Deletes a picture on the server (POST /DigerIslemler/ResimSil: resim_adi, image_type,
    // source_ref, with the waiting overlay); items unless another kind is given. The reply
    // is not examined.
    QCoro::Task<void> resimSil(QString resimAdi, qint64 kaynakRef, int tur = 1);
    // Empties the cache of decoded pictures: the next display loads each picture again.
    void deleteCacheDir();

    // POST /DigerIslemler/ResimSync with `image_type` "255" and `source_ref` "-1"; with
    // `showLoading` the loading overlay stands over the page of `context` until the
    // reply has come. The reply is not examined and nothing is stored.
    // A failure when the server did not take the request (the synchronisation run stops there).
    QCoro::Task<DbStatus> resimSync(QObject *context = nullptr, bool showLoading = false);

private:
    Ortak m_ortak;
    QevHttp m_http;
    QevLocalStorage m_localStorage;
    std::unique_ptr<QevDialogService> m_dialogs;
};
