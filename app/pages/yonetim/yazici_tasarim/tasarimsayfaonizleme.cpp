/*
 * Lays HTML out with a QTextDocument and paints its first page onto a white image of the whole
 * sheet. The asynchronous entry reads the paper type and orientation from the settings on the
 * calling thread and passes them on as plain numbers, so the pool worker that does the drawing
 * never reads the shared settings.
 */
#include "tasarimsayfaonizleme.h"

#include "classes/qevalan.h"
#include "classes/static.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {
constexpr int kNokta = 96;
constexpr qreal kKenarMm = 10.0;

int ayar(const char *ad) { return int(QevAlan::tamSayiMetinDahil(Static::ayarlarJson(), ad).value_or(0)); }
} // namespace

QImage TasarimSayfaOnizleme::ciz(const QString &html, int boyut, int yon)
{
    const QPageSize sayfa(boyut == 2 ? QPageSize::A3 : boyut == 3 ? QPageSize::Letter : QPageSize::A4);
    const QPageLayout yerlesim(sayfa, yon == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(kKenarMm, kKenarMm, kKenarMm, kKenarMm), QPageLayout::Millimeter);
    // At 96 dots per inch a 10 mm margin is about 38 pixels (10 / 25.4 * 96), so the inner
    // rectangle is about 76 pixels narrower and lower than the sheet.
    const QRect tam = yerlesim.fullRectPixels(kNokta);
    const QRect ic = yerlesim.paintRectPixels(kNokta);
    QImage resim(tam.size(), QImage::Format_RGB32);
    resim.fill(Qt::white);

    QTextDocument belge;
    belge.setHtml(html);
    belge.setPageSize(QSizeF(ic.size()));
    QPainter p(&resim);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The document's own coordinates begin at 0,0; without this shift the text would start at the
    // sheet's edge instead of at the margin.
    p.translate(ic.topLeft());
    // The first page only: what the layout puts past its lower edge goes to the next.
    belge.drawContents(&p, QRectF(QPointF(0, 0), QSizeF(ic.size())));
    return resim;
}

QCoro::Task<QImage> TasarimSayfaOnizleme::arkaPlandaCiz(QString html)
{
    const int boyut = ayar("PDF_SAYFA_TIPI");
    const int yon = ayar("PDF_SAYFA_YONU");
    // Built before the wait: the compiler mishandles temporaries inside an awaited call.
    auto is = [html = std::move(html), boyut, yon] { return ciz(html, boyut, yon); };
    QFuture<QImage> sonuc = QtConcurrent::run(std::move(is));
    co_return co_await sonuc;
}
