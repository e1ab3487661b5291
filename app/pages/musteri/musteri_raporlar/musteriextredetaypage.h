#pragma once
// What lies behind one movement of a customer account: the lines of an invoice with its
// totals, the cheques or notes of a roll, the lines of an order or of a stock slip. The
// transaction code chooses the request and the columns; the content is asked for when
// the screen is made. While it loads the screen says "lutfen_bekleyiniz"; a failure shows
// "islem_hata" in its place.
#include "musteriextredetayback.h"

#include "models/m_clcard.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class QevHttp;
class QwTable;

class MusteriExtreDetayPage : public QWidget
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;

    // The ERP reference of the source record, the movement's transaction code and the
    // customer's card (none: the exports carry no customer heading).
    MusteriExtreDetayPage(qint64 ref, qint64 trCode, std::optional<M_CLCARD> kart, Saat saat = {},
                          QWidget *parent = nullptr);
    ~MusteriExtreDetayPage() override;

    // From {"ref", "trCode", "cari": the card's map or null}.
    static MusteriExtreDetayPage *argumanlardan(const Json &argumanlar);

    bool yukleniyor() const { return m_yukleniyor; }
    // The table shown, or null (waiting, failed).
    QwTable *tablo() const;
    QWidget *icerik() const { return m_icerik; }
    // The texts around the table in its exports.
    const QString &ustMetin() const { return m_ust; }
    const QString &altMetin() const { return m_alt; }

private:
    QCoro::Task<void> createTableOrListTile();
    void goster(QWidget *w);
    QWidget *faturaIcerigi(QWidget *tablo, const Json &fatura);
    // One right-aligned totals line: the label in grey, the amount as money and, when
    // given, the extra text after it.
    static QWidget *toplamlar(const QString &etiket, double tutar, const std::optional<QString> &ekWidget = std::nullopt);

    qint64 m_ref;
    qint64 m_trCode;
    std::optional<M_CLCARD> m_kart;
    Saat m_saat;
    std::shared_ptr<QevHttp> m_http;
    bool m_yukleniyor = false;
    QString m_ust;
    QString m_alt;
    QVBoxLayout *m_alan = nullptr;
    QPointer<QWidget> m_icerik;
    QwTable *m_tablo = nullptr;
};
