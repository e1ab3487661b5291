/*
 * Paints the customer rows and turns a tap on a row into a call of `dokunuldu`. The base list gets
 * three callbacks, for painting, row height and taps, while the rows stay in the shared m_rows and
 * nothing is copied out beforehand. ciz asks satir for the texts of a row each time it paints it,
 * so the right to see amounts is decided in satir alone and ciz only looks for empty strings.
 */
#include "rotacarilistesi.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"

#include <QPainter>

RotaCariListesi::RotaCariListesi(std::shared_ptr<const Rows> rows, bool bakiyeGoster, bool vadeGoster,
                                 std::function<void(int, bool)> dokunuldu, QWidget *parent)
    : QwModelListesi(
          [this, dokunuldu] {
              Secenekler s;
              s.ciz = [this](QPainter &p, const QRect &alan, int i) { ciz(p, alan, i); };
              s.yukseklik = [](int, int) { return kSatirYuksekligi; };
              s.onTap = [dokunuldu](int i, const QPoint &nokta) {
                  if (dokunuldu)
                      dokunuldu(i, nokta.x() < kTamamlaGenisligi);
              };
              return s;
          }(),
          parent),
      m_rows(std::move(rows)), m_bakiyeGoster(bakiyeGoster), m_vadeGoster(vadeGoster)
{
    setObjectName(QStringLiteral("rotaCarileri"));
    QPalette lp = palette();
    lp.setColor(QPalette::Base, Qt::white);
    setPalette(lp);
    // The count can only be given here: the base is built before m_rows, so sayi() would read an
    // unset pointer any earlier.
    setSatirSayisi(sayi());
}

RotaCariListesi::Satir RotaCariListesi::satir(int i) const
{
    Satir s;
    // An index out of range gives a row of empty texts.
    if (i < 0 || i >= sayi())
        return s;
    const Json &cari = (*m_rows)[size_t(i)];
    s.unvan = QevAlan::duzMetin(cari, "DEFINITION_");
    if (m_bakiyeGoster) {
        const QString simge = QStringLiteral("₺ ");
        // Debit less credit, a missing side counting as 0: 1500 against 400 gives 1100. The
        // currency sign is put before the amount even at zero, so an empty bakiye means only that
        // amounts are hidden.
        const double bakiye = QevAlan::ondalik(cari, "DEBIT").value_or(0.0) - QevAlan::ondalik(cari, "CREDIT").value_or(0.0);
        s.bakiye = simge + Ortak::formatMoney(bakiye);
        if (m_vadeGoster)
            s.vadeGecen = simge + Ortak::formatMoney(QevAlan::ondalik(cari, "PAYTOTAL").value_or(0.0));
    }
    return s;
}

QPoint RotaCariListesi::tamamlaNoktasi(int satir)
{
    const QRect a = satirAlani(satir, true);
    return QPoint(a.left() + kTamamlaGenisligi / 2, a.center().y());
}

QPoint RotaCariListesi::unvanNoktasi(int satir)
{
    const QRect a = satirAlani(satir, true);
    // 68 pixels in, past the 48 that count as the check mark; tamamlaNoktasi lies at 24, inside
    // them.
    return QPoint(a.left() + kTamamlaGenisligi + 20, a.center().y());
}

void RotaCariListesi::ciz(QPainter &p, const QRect &alan, int i) const
{
    if (i < 0 || i >= sayi())
        return;
    const Satir s = satir(i);
    p.save();
    p.fillRect(alan, Qt::white);
    // Static, so the icon is drawn once and shared by all rows.
    static const QPixmap isaret =
        QwEkranIkonu::ikon(QStringLiteral("check_circle_outline"), QColor(0x60, 0x7D, 0x8B), 24).pixmap(24, 24);
    p.drawPixmap(alan.left() + (kTamamlaGenisligi - 24) / 2, alan.center().y() - 12, isaret);

    QFont kalin = p.font();
    kalin.setBold(true);
    const int sag = alan.right() - 16;
    int tutarGenisligi = 0;
    if (!s.bakiye.isEmpty()) {
        const QFontMetrics fm(kalin);
        tutarGenisligi = fm.horizontalAdvance(s.bakiye);
        p.setFont(kalin);
        p.setPen(Qt::black);
        // With an overdue amount the balance takes pixels 8 to 28 of the 56 and the overdue one 28
        // to 48; alone it is centred in the row.
        const QRect ust(alan.left(), alan.top() + 8, sag - alan.left(), s.vadeGecen.isEmpty() ? alan.height() - 16 : 20);
        p.drawText(ust, Qt::AlignRight | Qt::AlignVCenter, s.bakiye);
        if (!s.vadeGecen.isEmpty()) {
            QFont kucuk = p.font();
            kucuk.setBold(false);
            kucuk.setPixelSize(13);
            p.setFont(kucuk);
            p.setPen(QColor(0xF4, 0x43, 0x36));
            // The wider of the two amounts sets how much room the title loses.
            tutarGenisligi = std::max(tutarGenisligi, QFontMetrics(kucuk).horizontalAdvance(s.vadeGecen));
            p.drawText(QRect(alan.left(), alan.top() + 28, sag - alan.left(), 20), Qt::AlignRight | Qt::AlignVCenter,
                       s.vadeGecen);
        }
    }
    p.setFont(kalin);
    p.setPen(QColor::fromRgba(Static::renkGetir().value));
    // In a row 400 wide starting at 0, sag is 383; an amount 80 wide leaves 383 - 80 - 12 - 48 =
    // 243 for the title, which is elided to that.
    const QRect unvan(alan.left() + kTamamlaGenisligi, alan.top(), sag - tutarGenisligi - 12 - alan.left() - kTamamlaGenisligi,
                      alan.height());
    p.drawText(unvan, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(kalin).elidedText(s.unvan, Qt::ElideRight, unvan.width()));
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
    p.restore();
}
