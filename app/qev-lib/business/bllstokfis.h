#pragma once
// The stock slips and counts, kept among the document headers of `M_ORDER_FICHE`.
//
// A stock slip is a header of module type 98 whose transaction code says what it does:
// 11 waste, 12 consumption, 13 production-in, 50 count surplus (stock in), 51 count
// deficit (stock out). Until a slip is made its lines wait under the working list -98,
// each with the slip's code in TRCODE. Stock slips reach the ERP only through their own
// upload (the document upload leaves module type 98 out); a slip the server refuses stays
// with its lines and goes again with the next upload.
#include "blldepo.h"
#include "bllsiparisbaslik.h"
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "models/islemsonucu.h"
#include "models/line_details.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QObject;

// Named arguments of `BllStokFis::stokFisiOlustur` and `syncStokFisIslemleri`.
struct StokFisiArgs
{
    std::optional<QString> aciklama;
    std::optional<QString> aciklama2;
    std::optional<QString> belgeNo;
    std::optional<QString> fisNo;
    std::optional<QString> ozelKod;
    std::optional<QDateTime> tarih;
    // Only the waiting lines whose SPEC_FIELD3 holds this mark are bound (a screen's own
    // lines among others of the same code); none: every waiting line of the code.
    std::optional<QString> satirIsareti;
};

class BllStokFis : public BaseRepository
{
public:
    BllStokFis();

    using FisArgs = StokFisiArgs;

    // The working list of count lines and other-material slips.
    static constexpr qint64 calismaListesi = -98;

    // Adds one count line of the item row under -98: the quantity, the code, no customer,
    // no price, the user's warehouse. Answers the line add's result (1: stored).
    QCoro::Task<IslemSonucu> sayimDetayEkle(Json stokSatiri, double miktar, int trCode);

    // Writes the slip's header (module type 98, waiting) and binds the -98 lines of its
    // code to it; lines of other codes stay. The new header's PK_ID; with a line mark, 0
    // when no marked line waits, and then no header is written.
    DbResult<qint64> stokFisiOlustur(int trCode, const LINE_DETAILS &toplamlar, const FisArgs &args = {});
    // The same, the header and the binding written by a worker in one transaction of a
    // connection of its own (here, when the caller holds a transaction or the worker
    // could not write).
    QCoro::Task<DbResult<qint64>> stokFisiOlusturArkada(int trCode, LINE_DETAILS toplamlar, FisArgs args = {});

    // Makes the slip and uploads every stock slip with its lines to
    // /Belge/SayimGirisCikisIslemleri (with the waiting indicator). True when the server
    // took them (code 1): the headers sent and their lines are deleted then. A slip kept
    // from a refused upload goes with it, once; with a line mark and no such line waiting
    // no new header is made, and with no slip at all nothing is sent (false). While an upload is under
    // way, another makes and sends nothing and answers false.
    QCoro::Task<bool> syncStokFisIslemleri(qint64 kaynakDepo, qint64 hedefDepo, int trCode, LINE_DETAILS toplamlar,
                                           FisArgs args = {});

    // Books every stock of one warehouse to zero: the user picks the warehouse and
    // confirms, the warehouse's stock is read from the server, a surplus slip (50) takes
    // the negative stocks and a deficit slip (51) the positive ones, both are uploaded, and
    // "İşlem Tamamlandı." is shown.
    QCoro::Task<void> stokSifirlamaIslemleri(QObject *context);

private:
    QevHttp m_http;
    BllDepo m_depo;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllSiparisBaslik m_siparisBaslik;
    BllSiparisDetay m_siparisDetay;
    Ortak m_ortak;
};
