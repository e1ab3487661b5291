// Texts drawn from kept layouts must look exactly as QPainter::drawText draws them, pixel
// for pixel, and the layouts of a content stay for the next one only.
#include "qevtestregistry.h"
#include "ui/qwmetinonbellegi.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Builds on the application's default font. A name that is not listed, such as "normal", leaves
// that font as it is, so a misspelt name in a data row tests the default font without failing.
QFont yaziTuru(const QString &tur)
{
    QFont f;
    if (tur == QLatin1String("kalin"))
        f.setWeight(QFont::DemiBold);
    else if (tur == QLatin1String("kucuk"))
        f.setPointSizeF(f.pointSizeF() * 0.8);
    else if (tur == QLatin1String("piksel"))
        f.setPixelSize(11);
    return f;
}

// The text drawn three times into one picture (twice from what is kept) or by drawText.
QImage ciz(const QFont &f, const QRect &alan, int hiza, const QString &metin, bool kisalt, Qt::LayoutDirection yon,
           QwMetinOnbellegi *o)
{
    QImage img(QSize(320, 60), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(yon);
    p.setFont(f);
    p.setPen(QColor(0x61, 0x61, 0x61));
    // The rectangle moves down by 0, 19 and 38 pixels and keeps its size, so one kept layout has
    // to serve all three places. That is why the caller expects a count of 1 after three draws.
    for (int k = 0; k < 3; ++k) {
        const QRect r = alan.translated(0, k * 19);
        if (o)
            o->ciz(p, r, hiza, metin, kisalt);
        else
            p.drawText(r, hiza, kisalt ? p.fontMetrics().elidedText(metin, Qt::ElideRight, r.width()) : metin);
    }
    return img;
}

} // namespace

class MetinOnbellegiTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the font, rectangle, flags and text for one comparison, and whether a layout
    // should remain. The last column is false for outer blanks, a line break and word wrap.
    void ayniCizim_data()
    {
        QTest::addColumn<QString>("yazi");
        QTest::addColumn<QRect>("alan");
        QTest::addColumn<int>("hiza");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("kisalt");
        QTest::addColumn<bool>("tutulur"); // drawn from a kept layout, not by drawText
        const int sol = Qt::AlignLeft | Qt::AlignVCenter;
        const QRect satir(10, 2, 200, 17);
        QTest::newRow("name") << "kalin" << satir << sol << QStringLiteral("KIRMIZI ÇAY BARDAĞI 250 ML") << true << true;
        QTest::newRow("name cut") << "kalin" << QRect(10, 2, 90, 17) << sol << QStringLiteral("İncir Reçeli Öğrenci Defteri")
                                  << true << true;
        QTest::newRow("code") << "normal" << satir << sol << QStringLiteral("STK.000123") << true << true;
        QTest::newRow("amount") << "normal" << QRect(13, 1, 41, 17) << sol << QStringLiteral("1.234,50") << true << true;
        QTest::newRow("taller than the rect") << "normal" << QRect(10, 4, 200, 9) << sol << QStringLiteral("Şğüİıç yg") << false << true;
        QTest::newRow("wider than the rect") << "normal" << QRect(10, 4, 30, 17) << sol << QStringLiteral("Kağıt Havlu") << false << true;
        QTest::newRow("centred") << "kucuk" << QRect(7, 3, 77, 26) << int(Qt::AlignCenter) << QStringLiteral("0.0") << false << true;
        QTest::newRow("right, bottom") << "normal" << QRect(0, 0, 150, 30) << int(Qt::AlignRight | Qt::AlignBottom)
                                       << QStringLiteral("Özel Kod") << false << true;
        QTest::newRow("badge") << "piksel" << QRect(38, 6, 24, 20) << int(Qt::AlignCenter) << QStringLiteral("12") << false << true;
        QTest::newRow("blanks at the ends") << "normal" << satir << sol << QStringLiteral(" Süt  ") << true << false;
        QTest::newRow("two lines") << "normal" << QRect(0, 0, 200, 40) << sol << QStringLiteral("Un\nPirinç") << false << false;
        QTest::newRow("word wrap") << "normal" << QRect(0, 0, 60, 40) << int(Qt::AlignLeft | Qt::TextWordWrap)
                                   << QStringLiteral("Ayçiçek Yağı 2 LT") << false << false;
        // With only 4 pixels of width the picture may stay blank, yet a layout is still expected
        // to be kept.
        QTest::newRow("nothing fits") << "normal" << QRect(10, 2, 4, 17) << sol << QStringLiteral("Zeytin") << true << true;
    }
    void ayniCizim()
    {
        QFETCH(QString, yazi);
        QFETCH(QRect, alan);
        QFETCH(int, hiza);
        QFETCH(QString, metin);
        QFETCH(bool, kisalt);
        QFETCH(bool, tutulur);
        const QFont f = yaziTuru(yazi);
        // Each direction gets a cache of its own, so the count checked below comes from these
        // three draws alone.
        for (const auto yon : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
            QwMetinOnbellegi o;
            const QImage beklenen = ciz(f, alan, hiza, metin, kisalt, yon, nullptr);
            const QImage kendi = ciz(f, alan, hiza, metin, kisalt, yon, &o);
            QCOMPARE(o.boyut(), tutulur ? 1 : 0);
            QCOMPARE(kendi, beklenen);
            // Two blank pictures would also be equal, so the reference must show some ink. The row
            // 4 pixels wide is left out, since nothing may fit there.
            if (alan.width() > 10) {
                QImage bos(beklenen.size(), beklenen.format());
                bos.fill(Qt::white);
                QVERIFY(beklenen != bos);
            }
        }
    }

    // A text is kept per font and width; what one content drew stays for the next one,
    // what the one before it drew goes.
    void icerikler()
    {
        QImage img(QSize(200, 40), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        QwMetinOnbellegi o;
        const QRect r(0, 0, 150, 20);
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Süt"));
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Süt"));
        // The same text with shortening asked for counts as another layout, even where the text
        // fits.
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Süt"), true);
        p.setFont(yaziTuru(QStringLiteral("kalin")));
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Süt"));
        // Four draws leave three layouts: the plain one used twice, the shortened one and the bold
        // one.
        QCOMPARE(o.boyut(), 3);
        o.yeniIcerik();
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Un"));
        // The three layouts of the content before are still held beside the new one, 3 + 1.
        QCOMPARE(o.boyut(), 4);
        o.yeniIcerik();
        // The second change lets the three "Süt" layouts go, as nothing drew them since the first.
        // Only "Un" remains.
        QCOMPARE(o.boyut(), 1);
        // Texts drawText draws itself are not kept.
        o.ciz(p, r, Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Peynir"));
        QCOMPARE(o.boyut(), 1);
        // In two steps: the older layouts stay until they are let go, and those the new
        // content drew meanwhile stay with it.
        o.yeniIcerik();
        o.yeniIcerik();
        // Nothing was kept since "Un", so it has gone too and the cache is empty.
        QCOMPARE(o.boyut(), 0);
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Ayran"));
        o.yeniIcerik();
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Un"));
        o.yeniIcerikBaslat();
        // Starting a new content frees nothing yet: "Ayran" from the content before and "Un" from
        // the last one are both still counted.
        QCOMPARE(o.boyut(), 2);
        o.eskileriBirak();
        // "Ayran" goes, being one content older than "Un".
        QCOMPARE(o.boyut(), 1);
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Ayran"));
        o.yeniIcerikBaslat();
        o.ciz(p, r, Qt::AlignLeft, QStringLiteral("Un"));
        o.eskileriBirak();
        // "Un" was due to go but was drawn again after the start, so it stays, together with
        // "Ayran" from the content just ended.
        QCOMPARE(o.boyut(), 2);
    }

    // A content that draws very many texts keeps a bounded number of them.
    void sinir()
    {
        QImage img(QSize(100, 20), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        QwMetinOnbellegi o;
        // Each number is a new text and no new content is announced, so the cache has to limit
        // itself while drawing.
        for (int i = 0; i < 3 * QwMetinOnbellegi::kSinir; ++i)
            o.ciz(p, QRect(0, 0, 100, 20), Qt::AlignLeft, QString::number(i));
        // This is an upper bound, not an exact count: a change in how layouts are dropped passes
        // as long as no more than twice kSinir remain.
        QVERIFY(o.boyut() <= 2 * QwMetinOnbellegi::kSinir);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file, so
// its generated code must be compiled here.
QEV_TEST_CLASS(MetinOnbellegiTest)
#include "metinonbellegitest.moc"
