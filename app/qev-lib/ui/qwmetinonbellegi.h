#pragma once
// Texts laid out once and drawn again. A list paints the same names, codes and amounts on
// every painting, and laying a text out (shaping its letters) costs more than drawing it.
// A text is drawn exactly as QPainter::drawText(rect, flags, text) draws it with the
// painter's font and pen (cut to the rect's width with "…" first when asked), from a
// layout kept for its text, font and width.
//
// Layouts are kept by content: those a content drew stay for the next one (a new search
// shows many of the amounts and names of the one before), older ones go. A content that
// draws very many texts (a long list scrolled through) starts a new one on its way.
#include <QFont>
#include <QHashFunctions>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QRect;
class QTextLayout;

class QwMetinOnbellegi
{
public:
    QwMetinOnbellegi();
    ~QwMetinOnbellegi();
    QwMetinOnbellegi(const QwMetinOnbellegi &) = delete;
    QwMetinOnbellegi &operator=(const QwMetinOnbellegi &) = delete;

    // Draws `metin` into `alan` as p.drawText(alan, hiza, metin) does; `kisalt`: the text
    // cut first as QFontMetrics::elidedText(metin, Qt::ElideRight, alan.width()) cuts it.
    // Flags other than the alignments, several lines, tabs, blanks at the text's ends and
    // a painter laid out right to left are drawn by drawText itself, never kept.
    void ciz(QPainter &p, const QRect &alan, int hiza, const QString &metin, bool kisalt = false);

    // QFontMetrics(yazi).horizontalAdvance(metin), kept as the layouts are.
    int ilerleme(const QFont &yazi, const QString &metin);

    // A new content: the layouts the one before drew stay, older ones go.
    void yeniIcerik();
    // The same in two steps, for a screen that shows the new content before it frees what
    // is older: the new content begins, and the layouts older than the one before go when
    // `eskileriBirak` is called (those the new content has drawn meanwhile stay).
    void yeniIcerikBaslat();
    void eskileriBirak();
    // The layouts kept.
    int boyut() const { return int(m_girdiler.size()); }

    // Layouts a content keeps before it starts a new one.
    static constexpr int kSinir = 2048;

private:
    struct Anahtar
    {
        QString metin;
        int genislik = -1; // the width it is cut to; -1 not cut, -2 only its advance
        int yazi = 0;      // the place of its font in m_yazilar (and for a layout, its direction)
        bool operator==(const Anahtar &o) const = default;
    };
    struct Ozet
    {
        size_t operator()(const Anahtar &a) const noexcept { return qHashMulti(0, a.metin, a.genislik, a.yazi); }
    };
    struct Girdi;
    int yaziNo(const QFont &f);
    // The entry of the key, made by `yap` when there is none; marked as this content's.
    template <typename Yap>
    Girdi &girdi(Anahtar &&a, Yap &&yap);

    std::vector<QFont> m_yazilar;
    std::unordered_map<Anahtar, std::unique_ptr<Girdi>, Ozet> m_girdiler;
    unsigned m_nesil = 1;
    int m_bunesil = 0; // layouts made or used in this content
};
