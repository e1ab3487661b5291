#pragma once
// The server-side companion of the personnel screens: every "/Kullanici" and
// "/Tanimlamalar" call of the user list, the user form, the rights editor and the customer
// assignment, the local depot list, and the personnel action menu. Each screen that needs
// it makes its own; it keeps nothing between calls.
//
// Form fields are texts: whole numbers go as their decimal text, structured values as
// their JSON text. A list call answers nothing (std::nullopt) when the call failed, timed
// out or its data is no list, so a screen can keep what it shows; a null data is the empty
// list.
#include "business/blldepo.h"
#include "business/bllkullanici.h"
#include "classes/qevjson.h"
#include "models/islemsonucu.h"
#include "ui/qwslidablelistview.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QevSatirDeposu;
class QObject;
class QWidget;

class PersonelBack
{
public:
    using Liste = std::optional<std::vector<Json>>;

    PersonelBack();
    ~PersonelBack();
    PersonelBack(const PersonelBack &) = delete;
    PersonelBack &operator=(const PersonelBack &) = delete;

    // GET /Kullanici/PersonelListesi.
    QCoro::Task<Liste> personelListesiGetir();
    // The user's server record (POST /Kullanici/PersonelGetirByID, `kullanici_id`): null
    // when it cannot be read.
    QCoro::Task<Json> personelGetirByID(qint64 kullaniciId);
    // POST /Kullanici/PersonelEkleGuncelle with the whole record, under the loading
    // overlay; the local user table is refreshed whatever the answer (1 stored, 2 the
    // login name is used by another user).
    QCoro::Task<IslemSonucu> personelEkleGuncelle(Json kayit);
    // POST /Kullanici/SayfaYetkiKaydet {`sayfaJson`, `clientID`} under the overlay.
    QCoro::Task<IslemSonucu> personelSayfaKaydet(Json sayfalar, qint64 kullaniciId);
    // POST /Kullanici/YetkiKopyala {`kopyalanacakPersonelID`, `personelID`,
    // `kopyalamaTuru`}: the answer's code, 99 when it has none.
    QCoro::Task<int> personelYetkiKopyala(qint64 kullaniciId, qint64 kaynakId, int kopyalamaTuru);
    // POST /Kullanici/PersonelCarileri {`atanmayanCarilerAranan`, `personelCarileriAranan`,
    // `aramaTuru`, `personelSpecode`}: the customers as a row store read on a worker (a
    // list can hold tens of thousands); null when the call failed or its data is no list.
    QCoro::Task<std::shared_ptr<const QevSatirDeposu>> personelCarileriGetir(QString atanmayanAranan,
                                                                              QString personelAranan, int aramaTuru,
                                                                              QString specode);
    // POST /Kullanici/PersonelCariAta {`cariID`, `specode`, `guncelle` "1"/"0"}: the
    // answer's data (2: the customer belongs to another salesman); nothing when the call
    // failed.
    QCoro::Task<std::optional<Json>> personelCariAta(qint64 cariId, QString specode, bool guncelle = false);
    // POST /Kullanici/CariAtamaSil {`cariID`}: false when the call failed.
    QCoro::Task<bool> cariAtamaSil(qint64 cariId);
    // GET /Kullanici/SatisPersonelleriTablo, /Tanimlamalar/Departmanlar, /Tanimlamalar/Kasalar.
    QCoro::Task<Liste> satisPersonelleriGetir();
    QCoro::Task<Liste> departmanlariGetir();
    QCoro::Task<Liste> kasalariGetir();
    // The local depots (`M_WAREHOUSE`, at most `LIST_AMOUNT` rows); no server call.
    std::vector<Json> depolariGetir() const;
    // POST /Kullanici/YetkilerYonetim {`clientID`, `yetkiID`}: the pages of the data's
    // `YetkiliSayfalar` whose `CULTURE` is exactly "tr-TR", in the server's order.
    QCoro::Task<Liste> sayfalariGetir(qint64 kullaniciId, qint64 yetkiId);

    // Kind 1: the five start actions of a user row; any other kind: the delete action.
    static QList<QwSlidableAction> startEndActionList(int tur);
    // The action menu of a user: its name, "hangi_islemi_yapmak_istersiniz" and the six
    // actions. The chosen action's `buttonID` ("btnDuzenle" also from the title row and
    // its button); null when dismissed.
    QCoro::Task<Json> personelClick(QObject *context, Json satir);
    // One option of that menu: a flat row with the icon and the label that closes the
    // menu with `buttonID`.
    static QWidget *simpleDialogOptions(const QString &label, const QString &buttonID, const QIcon &icon);

    BllKullanici &kullanici() { return m_kullanici; }

    // The data of a list reply: the list, [] for null, nothing for a failure or no list.
    static Liste listeVerisi(const IslemSonucu &cevap);

private:
    QCoro::Task<Liste> listeGetir(QString yol);

    std::unique_ptr<QevHttp> m_http;
    BllDepo m_depo;
    BllKullanici m_kullanici;
};
