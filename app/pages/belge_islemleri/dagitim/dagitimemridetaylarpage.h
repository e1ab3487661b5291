#pragma once
// The dispatch notes of one distribution order ("DagitimEmriDetaylarPage", titled with
// the order's slip number), read from the server with the search text in every state. A
// row opens its detail in the editor, then the list again. "+" opens the ERP's dispatch
// notes of the last 14 days of the order's warehouse and salesman, picking several; each
// chosen note is added in the picker's order as a new waiting detail (the template made
// when the page opened, only `IRSALIYE_ID` changing), each answer awaited before the
// next; a failure shows its alert without stopping the others; one reload after the
// last. Nothing chosen adds nothing and does not reload.
#include "dagitimlistesayfasi.h"

#include <QDateTime>
#include <QSize>

class DagitimEmriDetaylarPage : public DagitimListeSayfasi
{
    Q_OBJECT
public:
    explicit DagitimEmriDetaylarPage(Json emir, QWidget *parent = nullptr);
    static DagitimEmriDetaylarPage *argumanlardan(const Json &a);

    QCoro::Task<void> detaylariGetir() { return listeyiGetir(); }
    // With a row: the editor, then the list again; without: the dispatch-note picker.
    QCoro::Task<void> detayYonetimModal(std::optional<Json> detay);
    QCoro::Task<void> irsaliyeSecModal();
    // Sends the template for one dispatch note; its code.
    QCoro::Task<qint64> ekleGuncelle(qint64 irsaliyeId);

    const Json &sablon() const { return m_sablon; }
    // The arguments the dispatch-note picker is opened with.
    Json seciciArgumanlari() const;
    // The dispatch-note picker's size in a window: most of it, within the usual bounds.
    static QSize seciciBoyutu(const QWidget *pencere);
    static QDateTime &simdiSaati(); // invalid: the real clock

Q_SIGNALS:
    void eklemelerBitti();

protected:
    Json formAlanlari() const override;
    void satiraDokun(const Json &satir) override;
    void ekleDokun() override;

private:
    Json m_emir;
    Json m_sablon;
    QDateTime m_acilis;
};
