#pragma once
// Adds, edits or deletes one item category, in a modal over the category tree: the name,
// the parent category (picked from the tree; the category itself and the ones below it are
// refused), the ERP property set, the access and customer codes, two descriptions and,
// for a stored category, its picture. A stored category is read from the server first
// (with its parent and property set); one that cannot be read says so and the editor
// closes. The parent and the set are written into the record only at saving; when one of
// them could not be read, the stored value is sent back unless the user picks or clears.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QLabel;
class QToolButton;
class QVBoxLayout;

class KategoriEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    // `kategori`: the tree's row to edit (null: a new category); `ust`: the row under which
    // a new category is made (null: top level).
    explicit KategoriEkleGuncellePage(Json kategori = Json(), Json ust = Json(), QWidget *parent = nullptr);
    ~KategoriEkleGuncellePage() override;

    // A new category's record: its ten keys in order.
    static Json yeniKayit();
    // The text of a delete the server refused: n below 0 sub-categories, above 0 products.
    static QString silmeMesaji(qint64 n);
    // Whether the category `aday` lies below the category `kendisi` in the list (following
    // the parents up; a cycle ends the walk).
    static bool altinda(const std::vector<Json> &kategoriler, qint64 aday, qint64 kendisi);

    QCoro::Task<void> kategoriGetirID();
    // The parent line: the tree in picking mode, then the checks.
    QCoro::Task<void> ustKategoriSec();
    void ustKategoriTemizle();
    QCoro::Task<void> ozellikSetiSecModal();
    void ozellikSetiTemizle();
    QCoro::Task<void> kategoriEkleGuncelleMethod();
    QCoro::Task<void> kategoriSil();
    // The picture: the file chooser, then the upload (kind 3).
    QCoro::Task<void> resimSec();

    const Json &kayit() const { return m_kayit; }
    const Json &ust() const { return m_ust; }
    const Json &ozellikSeti() const { return m_ozellikSeti; }
    QString baslik() const { return m_baslikMetni; }
    // The stored category has been read (or there was none to read).
    bool hazir() const { return m_hazir; }
    QToolButton *silButonu() const { return m_sil; }

Q_SIGNALS:
    void hazirlandi();

private:
    void ciz();
    qint64 kendiId() const;

    Json m_verilen; // the row the editor was opened for (null: a new category)
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    Json m_kayit;
    Json m_ust;         // the chosen parent (null: none)
    Json m_ozellikSeti; // the chosen property set (null: none)
    bool m_ustAlinamadi = false, m_ustDegisti = false;
    bool m_setAlinamadi = false, m_setDegisti = false;
    bool m_hazir = false;
    bool m_mesgul = false;
    QString m_baslikMetni;
    QToolButton *m_sil = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
