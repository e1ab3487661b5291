/*
 * Loads the count records of one item and lays them out as a grid of labels. The constructor and
 * setUrunId both start sayimListesiMetod, which numbers its request in m_istek and stores the rows
 * only if no newer request was made since. ciz then rebuilds the whole grid from hucreMetinleri,
 * so the table has no state apart from m_satirlar.
 */
#include "gecmissayimlistesiwidget.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "sayimback.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

// Language keys of the headers, in the column order of satirMetinleri; a column must be added or
// moved in both.
const char *const kBasliklar[] = {"durum", "kodu", "malzeme", "birim", "miktar", "tarih"};

QStringList satirMetinleri(const Json &r)
{
    return {SayimBack::durumMetni(r),         QevAlan::duzMetin(r, "CODE"),
            QevAlan::duzMetin(r, "NAME"),     QevAlan::duzMetin(r, "BIRIM"),
            SayimBack::sayiMetni(QevAlan::deger(r, "AMOUNT"), QString()),
            SayimBack::tarihMetni(QevAlan::deger(r, "DATE"))};
}

} // namespace

GecmisSayimListesiWidget::GecmisSayimListesiWidget(qint64 urunId, QWidget *parent)
    : QWidget(parent), m_urunId(urunId), m_http(std::make_unique<QevHttp>())
{
    setObjectName(QStringLiteral("gecmisSayimListesi"));
    m_tablo = new QGridLayout(this);
    m_tablo->setContentsMargins(8, 8, 8, 8);
    m_tablo->setHorizontalSpacing(16);
    m_tablo->setVerticalSpacing(6);
    // Draws the header line alone, as m_satirlar is still empty until the reply comes.
    ciz();
    [[maybe_unused]] auto g = sayimListesiMetod();
}

GecmisSayimListesiWidget::~GecmisSayimListesiWidget() = default;

void GecmisSayimListesiWidget::setUrunId(qint64 urunId)
{
    if (urunId == m_urunId)
        return;
    m_urunId = urunId;
    [[maybe_unused]] auto g = sayimListesiMetod();
}

QCoro::Task<void> GecmisSayimListesiWidget::sayimListesiMetod()
{
    QPointer<GecmisSayimListesiWidget> self(this);
    const int istek = ++m_istek;
    Json form = Json::object();
    form["urunID"] = toStd(QString::number(m_urunId));
    const IslemSonucu sonuc = co_await m_http->httpPost(QStringLiteral("/Malzeme/SayimListesiUrunBazli"), form);
    // The widget is checked first, as m_istek may be read only while it lives. If item A was
    // request 1 and item B request 2, the reply to 1 finds m_istek at 2 and ends without a signal.
    if (!self || istek != m_istek)
        co_return;
    // A reply that is not an array keeps the old rows, yet yuklendi is still sent.
    if (sonuc.SonucJSON.is_array()) {
        m_satirlar = sonuc.SonucJSON;
        ciz();
    }
    Q_EMIT yuklendi();
}

QList<QStringList> GecmisSayimListesiWidget::hucreMetinleri() const
{
    QList<QStringList> t;
    QStringList basliklar;
    for (const char *b : kBasliklar)
        basliklar << Static::getLangData(b);
    t << basliklar;
    for (const Json &r : m_satirlar)
        t << satirMetinleri(r);
    return t;
}

void GecmisSayimListesiWidget::ciz()
{
    while (QLayoutItem *it = m_tablo->takeAt(0)) {
        // takeAt hands over only the layout item, so the label has to be deleted separately.
        delete it->widget();
        delete it;
    }
    const QList<QStringList> metinler = hucreMetinleri();
    for (int satir = 0; satir < metinler.size(); ++satir) {
        for (int sutun = 0; sutun < metinler[satir].size(); ++sutun) {
            auto *l = new QLabel(metinler[satir][sutun]);
            if (satir == 0) {
                QFont f = l->font();
                f.setBold(true);
                f.setPointSize(12);
                l->setFont(f);
            }
            m_tablo->addWidget(l, satir, sutun);
        }
    }
    m_tablo->setRowStretch(metinler.size(), 1);
    // Column 6, past the six used ones, takes the spare width and keeps the table to the left.
    m_tablo->setColumnStretch(int(std::size(kBasliklar)), 1);
}
