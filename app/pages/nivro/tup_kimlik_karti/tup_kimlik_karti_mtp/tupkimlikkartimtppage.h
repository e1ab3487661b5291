#pragma once
// Manifold bundles: cylinders tied together, each member's card holding its bundle card's
// ID in PARENT_ID. The list screen shows the members from the server grouped by bundle, adds
// a member to a bundle, unties one or opens its card; the creation screen ties a cylinder
// to a bundle card the user picks. A cylinder joins only when its item has every gas and
// gas unit of the bundle's item in the local gas-usage table. Each change is one save of
// the whole card to the server.
//
// Page table "TupKimlikKartiMtpPage" (route "/MtpListePage") and "TupKimlikKartiMtpOlusturPage".
#include "business/blltupgazkullanim.h"
#include "classes/qevjson.h"
#include "pages/nivro/tup_kimlik_karti/tupkimlikkartiback.h"

#include <QWidget>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QwTable;

namespace TupMtp {
// Passes when every gas-usage row of the bundle's item finds, in the candidate's rows, one
// of the same GAZ_STOK_ID and one (maybe another) of the same GAZ_BIRIM_DETAY_ID.
bool gazUyumlu(const std::vector<Json> &demet, const std::vector<Json> &aday);
// The same read from the local table for two items.
bool gazKontrol(const BllTupGazKullanim &bll, qint64 demetStokId, qint64 adayStokId);
// The list's rows: TUP_STOK_ADI_MTP followed by two blanks and "(SERI_NO)".
std::vector<Json> gruplanmis(const Json &liste);
} // namespace TupMtp

// The action dialog of a bundle member: a title row (the cylinder's stock name, the
// question and an "İncele" button) over two options between dividers. It closes with the
// chosen action: "detay" (the button or "Detay"), "sil" ("Manifold Bağ Çöz") or "btnDetay"
// (the title row itself).
class MtpIslemPenceresi : public QWidget
{
    Q_OBJECT
public:
    explicit MtpIslemPenceresi(const QString &stokAdi, QWidget *parent = nullptr);
    // One option of the dialog: its icon, its text and the action it closes with.
    QWidget *simpleDialogOptions(const QIcon &ikon, const QString &metin, const QString &eylem);

private:
    void sec(const QString &eylem);
};

class TupKimlikKartiMtpPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiMtpPage(QWidget *parent = nullptr);
    ~TupKimlikKartiMtpPage() override;

    QCoro::Task<void> mtpListesiGetir();
    QCoro::Task<void> mtpClick(Json satir);
    // The action dialog's choice: "detay", "sil", "btnDetay", or empty when closed.
    QCoro::Task<QString> tupClick(Json satir);
    QCoro::Task<void> mtpGrupOnTap();
    QCoro::Task<void> mtpYeniTupEkle(Json grupSatiri);

    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QwTable *tablo() const { return m_tablo; }

Q_SIGNALS:
    void listelendi();

private:
    std::vector<Json> m_satirlar;
    TupKimlikKartiBack m_back;
    BllTupGazKullanim m_gaz;
    QwTable *m_tablo = nullptr;
};

class TupKimlikKartiMtpOlusturPage : public QWidget
{
    Q_OBJECT
public:
    explicit TupKimlikKartiMtpOlusturPage(QWidget *parent = nullptr);
    ~TupKimlikKartiMtpOlusturPage() override;

    QCoro::Task<void> mtpSecModal();
    QCoro::Task<void> mtpYeniTupEkle();
    const Json &demet() const { return m_demet; }

private:
    Json m_demet;
    TupKimlikKartiBack m_back;
    BllTupGazKullanim m_gaz;
    QLabel *m_demetAdi = nullptr;
};
