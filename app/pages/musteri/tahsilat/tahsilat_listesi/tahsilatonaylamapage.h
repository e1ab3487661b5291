#pragma once
// The approval of the temporary collections and payments that the server holds
// ("Tahsilat Onaylama"): a pending one is approved (booked to the ERP and kept here as
// a sent record), rejected, its amount changed, or edited in the collection entry.
// Everything listed lives on the server; the filter panel chooses the means, the
// approval state and the days (the last seven at first).
//
// The records stay in the row store the reply was read into: a row's texts are made from
// it as the row is drawn, an amount typed into a row is written into its cell, and a
// record becomes a map only when it is acted on.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <qcorotask.h>

class QevHttp;
class QevSatirDeposu;
class QToolButton;
class QVBoxLayout;
class QwDateTime;
class QwDropdownButtonFormField;
class QwSearchBar;
class QwTextController;

class TahsilatOnaylamaPage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QevDateTime()>;
    explicit TahsilatOnaylamaPage(Saat saat = {}, QWidget *parent = nullptr);
    ~TahsilatOnaylamaPage() override;

    static Json ilkFiltre(const QevDateTime &simdi);
    // The title of a record with its approval state.
    static QString baslik(const Json &kayit);
    // Red for pending and rejected records, blue otherwise.
    static QColor onayRenkGetir(const Json &kayit);
    // The means icon's name and colour.
    static std::pair<QString, QColor> iconGetir(const Json &kayit);

    QCoro::Task<void> tempTahsilatOdemeListesiMetod();
    QCoro::Task<void> tahsilatOdemeOnayla(Json kayit);
    QCoro::Task<void> tahsilatOdemeReddet(Json kayit);
    QCoro::Task<void> tahsilatTutarGuncelle(Json kayit);
    QCoro::Task<void> tahsilatOdemeDuzenle(Json kayit);

    const Json &filtre() const { return m_filtre; }
    Json &filtre() { return m_filtre; }
    // The records shown (an empty store before the first list).
    const QevSatirDeposu &liste() const;
    QwSearchBar *arama() const { return m_arama; }
    QwTextController *aranan() const { return m_aranan; }
    // The drawn rows, in list order.
    QList<QWidget *> satirlar() const;
    QWidget *filtrePaneli() const { return m_panel; }
    QToolButton *filtreButonu() const { return m_filtreButonu; }
    QToolButton *filtreOnayButonu() const { return m_filtreOnay; }
    QwDropdownButtonFormField *turSecimi() const { return m_tur; }
    QwDropdownButtonFormField *durumSecimi() const { return m_durum; }
    bool calisiyor() const { return m_calisiyor; }
    void filtrePaneliAc();

Q_SIGNALS:
    void yuklendi();
    void islemBitti();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz();
    QWidget *satir(size_t i);
    // The record at `i` as a map; none beyond the list.
    std::optional<Json> kayit(size_t i) const;
    // Writes a typed amount into the record's TOTAL.
    void tutarYaz(size_t i, double tutar);
    void panelKur();
    // The full record from the server; none when the reply carries none.
    QCoro::Task<std::optional<Json>> kayitGetir(const Json &kayit);
    // Asks the question, then reads the whole record; nothing when the answer is no or
    // the record cannot be read.
    QCoro::Task<std::optional<Json>> sorupGetir(Json kayit, QString soru);
    void baslat(QCoro::Task<void> &&t);

    Saat m_saat;
    std::shared_ptr<QevHttp> m_http;
    Json m_filtre;
    std::shared_ptr<const QevSatirDeposu> m_liste;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_kolon = nullptr;
    QWidget *m_icerik = nullptr;
    QWidget *m_panel = nullptr;
    QToolButton *m_filtreButonu = nullptr;
    QToolButton *m_filtreOnay = nullptr;
    QwDropdownButtonFormField *m_tur = nullptr;
    QwDropdownButtonFormField *m_durum = nullptr;
    QwDateTime *m_baslangic = nullptr;
    QwDateTime *m_bitis = nullptr;
    bool m_calisiyor = false;
};
