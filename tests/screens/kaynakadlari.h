#pragma once
// The names the application's sources hand as literals to a call that looks them up: a
// translation key to Static::getLangData, an icon name to QwEkranIkonu::ikon. Besides the
// direct calls, a helper passes one of its parameters on to such a call (or to another
// such helper); the literals its callers give at that place are collected too. The
// reading is textual, on the sources with their comments removed:
//   - a helper is a function or a named lambda whose body passes a parameter by its name
//     (bare, or through QString::fromUtf8 / fromLatin1 / QLatin1String, or as .c_str()) to
//     a looking-up call;
//   - a helper is known by its name in the file that defines it, and as Class::name in
//     every file;
//   - only a parameter of a text type (char, QString, QLatin1String, std::string, views)
//     is followed;
//   - the element of a range-for loop handed on stands for the literals of the lists the
//     file gives the range's name;
//   - a literal is "...", QStringLiteral("..."), QLatin1String("..."), QString::fromUtf8("...")
//     or QString::fromLatin1("..."), and each side of a ?: made of them.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kaynak {

struct Dosya
{
    QString ad;
    QString metin; // comments blanked, strings kept
};

// The text with its comments turned to blanks (line breaks kept), strings and characters
// left as they are.
inline QString yorumsuz(const QString &s)
{
    QString o = s;
    enum { Kod, Satir, Blok, Metin, Karakter } d = Kod;
    for (qsizetype i = 0; i < o.size(); ++i) {
        const QChar c = o[i], n = i + 1 < o.size() ? o[i + 1] : QChar();
        switch (d) {
        case Kod:
            if (c == u'/' && n == u'/') {
                d = Satir;
                o[i] = u' ';
            } else if (c == u'/' && n == u'*') {
                d = Blok;
                o[i] = u' ';
            } else if (c == u'"') {
                // A raw string is kept whole: R"(...)".
                if (i > 0 && o[i - 1] == u'R' && n == u'(') {
                    const qsizetype son = o.indexOf(QStringLiteral(")\""), i);
                    i = son < 0 ? o.size() : son + 1;
                } else {
                    d = Metin;
                }
            } else if (c == u'\'') {
                d = Karakter;
            }
            break;
        case Satir:
            if (c == u'\n')
                d = Kod;
            else
                o[i] = u' ';
            break;
        case Blok:
            if (c == u'*' && n == u'/') {
                o[i] = o[i + 1] = u' ';
                ++i;
                d = Kod;
            } else if (c != u'\n') {
                o[i] = u' ';
            }
            break;
        case Metin:
        case Karakter:
            if (c == u'\\')
                ++i;
            else if ((d == Metin && c == u'"') || (d == Karakter && c == u'\''))
                d = Kod;
            break;
        }
    }
    return o;
}

inline std::vector<Dosya> uygulamaKaynaklari(const QString &kok)
{
    std::vector<Dosya> out;
    QDirIterator it(kok + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out.push_back({QFileInfo(f.fileName()).fileName(), yorumsuz(QString::fromUtf8(f.readAll()))});
    }
    return out;
}

// The position after the bracket that closes the one at `ac` (strings skipped); -1 when
// it is not closed.
inline qsizetype kapanis(const QString &s, qsizetype ac)
{
    const QChar acan = s[ac], kapatan = acan == u'(' ? u')' : acan == u'{' ? u'}' : u']';
    int derinlik = 0;
    for (qsizetype i = ac; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == u'\\')
                    ++i;
            continue;
        }
        if (c == acan)
            ++derinlik;
        else if (c == kapatan && --derinlik == 0)
            return i + 1;
    }
    return -1;
}

// The arguments between the brackets at `ac`, split at their own commas.
inline QStringList argumanlar(const QString &s, qsizetype ac, qsizetype *son = nullptr)
{
    const qsizetype k = kapanis(s, ac);
    if (son)
        *son = k;
    QStringList out;
    if (k < 0)
        return out;
    int derinlik = 0;
    qsizetype bas = ac + 1;
    for (qsizetype i = ac + 1; i < k - 1; ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < k - 1 && s[i] != c; ++i)
                if (s[i] == u'\\')
                    ++i;
            continue;
        }
        if (c == u'(' || c == u'{' || c == u'[' || c == u'<')
            ++derinlik;
        else if (c == u')' || c == u'}' || c == u']' || (c == u'>' && s[i - 1] != u'-'))
            --derinlik;
        else if (c == u',' && derinlik <= 0) {
            out << s.mid(bas, i - bas).trimmed();
            bas = i + 1;
        }
    }
    const QString last = s.mid(bas, k - 1 - bas).trimmed();
    if (!last.isEmpty() || !out.isEmpty())
        out << last;
    return out;
}

// The literal texts an argument stands for: one, two for a ?: of literals, none else.
inline QStringList literaller(const QString &arguman)
{
    static const QRegularExpression tek(QStringLiteral(
        "^(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromUtf8|QString::fromLatin1|QString)\\(\\s*)?"
        "u?\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)?$"));
    static const QRegularExpression secim(QStringLiteral("^[^?]+\\?([^:]+):(.+)$"));
    QStringList out;
    if (const auto m = tek.match(arguman.trimmed()); m.hasMatch()) {
        const QString t = m.captured(1);
        if (!t.contains(u'\\'))
            out << t;
        return out;
    }
    if (const auto m = secim.match(arguman.trimmed()); m.hasMatch()) {
        const QStringList a = literaller(m.captured(1)), b = literaller(m.captured(2));
        if (!a.isEmpty() && !b.isEmpty())
            out << a << b;
    }
    return out;
}

// A parameter's name: the last identifier before its default.
inline QString parametreAdi(QString p)
{
    if (const qsizetype e = p.indexOf(u'='); e >= 0)
        p.truncate(e);
    static const QRegularExpression ad(QStringLiteral("([A-Za-z_]\\w*)\\s*(?:\\[\\s*\\])?\\s*$"));
    const auto m = ad.match(p);
    return m.hasMatch() ? m.captured(1) : QString();
}

class Izleyici
{
public:
    // `hedef`: the looking-up call, as its text before the bracket ("Static::getLangData").
    Izleyici(const std::vector<Dosya> &dosyalar, QStringList hedefler) : m_dosyalar(dosyalar), m_hedefler(std::move(hedefler))
    {
        for (int tur = 0; tur < 4; ++tur) // helpers of helpers
            yardimcilariBul();
    }

    // Every literal handed to a looking-up call or a helper's place, with the file it is in.
    std::map<QString, QSet<QString>> adlar() const
    {
        std::map<QString, QSet<QString>> out;
        for (size_t d = 0; d < m_dosyalar.size(); ++d) {
            const QString &s = m_dosyalar[d].metin;
            for (const auto &[ad, yerler] : gorunen(d)) {
                const QRegularExpression cagri(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(ad)
                                               + QStringLiteral("\\s*\\("));
                for (auto it = cagri.globalMatch(s); it.hasNext();) {
                    const auto m = it.next();
                    const qsizetype ac = m.capturedEnd() - 1;
                    qsizetype son = -1;
                    const QStringList a = argumanlar(s, ac, &son);
                    if (tanim(s, son))
                        continue; // the helper's own definition
                    for (const int yer : yerler)
                        if (yer < a.size())
                            for (const QString &l : literaller(a[yer]))
                                out[l].insert(m_dosyalar[d].ad);
                }
            }
            for (const QString &l : listeLiteralleri(d))
                out[l].insert(m_dosyalar[d].ad);
        }
        return out;
    }

    // The helpers found: "file: name#place" (global ones without the file).
    QStringList yardimcilar() const
    {
        QStringList out;
        for (const auto &[ad, yerler] : m_genel)
            for (int y : yerler)
                out << QStringLiteral("%1#%2").arg(ad).arg(y);
        for (const auto &[d, harita] : m_yerel)
            for (const auto &[ad, yerler] : harita)
                for (int y : yerler)
                    out << QStringLiteral("%1: %2#%3").arg(m_dosyalar[d].ad, ad).arg(y);
        return out;
    }

private:
    using Harita = std::map<QString, std::set<int>>;

    // A definition follows: after the closing bracket come only qualifiers and a body.
    static bool tanim(const QString &s, qsizetype son)
    {
        if (son < 0)
            return false;
        static const QRegularExpression govde(QStringLiteral(
            "^\\s*(?:const\\s*)?(?:noexcept\\s*)?(?:override\\s*)?(?:mutable\\s*)?(?:->\\s*[\\w:<>,\\s*&]+?)?\\s*\\{"));
        return govde.match(s.mid(son, 200)).hasMatch();
    }

    // The helpers a call in file `d` may be: the file's own and the global ones, the
    // looking-up calls at place 0.
    Harita gorunen(size_t d) const
    {
        Harita h = m_genel;
        if (const auto it = m_yerel.find(d); it != m_yerel.end())
            for (const auto &[ad, yerler] : it->second)
                h[ad].insert(yerler.begin(), yerler.end());
        for (const QString &hd : m_hedefler)
            h[hd].insert(0);
        return h;
    }

    // Whether `govde` hands `parametre` to a call of `h` at one of its places.
    static bool aktarir(const QString &govde, const QString &parametre, const Harita &h)
    {
        static const QRegularExpression sarici(QStringLiteral(
            "^(?:(?:QString::fromUtf8|QString::fromLatin1|QString::fromStdString|QLatin1String|toQString|QString)\\(\\s*)?"
            "([A-Za-z_]\\w*)(?:\\.c_str\\(\\))?\\s*\\)?$"));
        for (const auto &[ad, yerler] : h) {
            if (!govde.contains(ad))
                continue;
            const QRegularExpression cagri(QStringLiteral("(?<![\\w])") + QRegularExpression::escape(ad)
                                           + QStringLiteral("\\s*\\("));
            for (auto it = cagri.globalMatch(govde); it.hasNext();) {
                const auto m = it.next();
                const QStringList a = argumanlar(govde, m.capturedEnd() - 1);
                for (const int yer : yerler) {
                    if (yer >= a.size())
                        continue;
                    const auto e = sarici.match(a[yer]);
                    if (e.hasMatch() && e.captured(1) == parametre)
                        return true;
                }
            }
        }
        return false;
    }

    // A loop whose element is handed on (for (const QString &a : anahtar) ...getLangData(a)):
    // the literals of the lists given that name in the file (anahtar = {"x", "y"}).
    QStringList listeLiteralleri(size_t d) const
    {
        static const QRegularExpression dongu(
            QStringLiteral("\\bfor\\s*\\(\\s*(?:const\\s+)?[\\w:<>]+\\s*&?\\s*([A-Za-z_]\\w*)\\s*:\\s*([A-Za-z_]\\w*)\\s*\\)"));
        const QString &s = m_dosyalar[d].metin;
        const Harita h = gorunen(d);
        QStringList out;
        for (auto it = dongu.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            qsizetype bas = m.capturedEnd();
            while (bas < s.size() && s[bas].isSpace())
                ++bas;
            const qsizetype son = bas < s.size() && s[bas] == u'{' ? kapanis(s, bas) : s.indexOf(u';', bas) + 1;
            if (son <= bas || !aktarir(s.mid(bas, son - bas), m.captured(1), h))
                continue;
            const QRegularExpression liste(QStringLiteral("(?<![\\w.>])") + m.captured(2)
                                           + QStringLiteral("\\s*(?:=\\s*)?(?:[\\w:<>]+\\s*)?\\{"));
            for (auto l = liste.globalMatch(s); l.hasNext();) {
                const auto e = l.next();
                for (const QString &a : argumanlar(s, e.capturedEnd() - 1))
                    out << literaller(a);
            }
        }
        return out;
    }

    void yardimcilariBul()
    {
        static const QRegularExpression fonksiyon(QStringLiteral("(?<![\\w:.>])((?:[A-Za-z_]\\w*::)*)([A-Za-z_]\\w*)\\s*\\("));
        static const QRegularExpression lambda(QStringLiteral("\\b(?:auto|const auto)\\s+([A-Za-z_]\\w*)\\s*=\\s*\\[[^\\]]*\\]\\s*\\("));
        static const QRegularExpression metinTuru(QStringLiteral("\\b(?:char|QString|QLatin1String|QStringView|string|string_view)\\b"));
        static const QSet<QString> anahtar = {"if", "for", "while", "switch", "catch", "return", "sizeof", "defined",
                                              "Q_FOREACH", "foreach", "decltype", "static_assert", "alignof"};
        for (size_t d = 0; d < m_dosyalar.size(); ++d) {
            const QString &s = m_dosyalar[d].metin;
            const auto bak = [&](const QString &sinif, const QString &ad, qsizetype ac) {
                qsizetype son = -1;
                const QStringList p = argumanlar(s, ac, &son);
                if (!tanim(s, son))
                    return;
                const qsizetype govdeAc = s.indexOf(u'{', son);
                const qsizetype govdeSon = kapanis(s, govdeAc);
                if (govdeSon < 0)
                    return;
                const QString govde = s.mid(govdeAc, govdeSon - govdeAc);
                const Harita h = gorunen(d);
                for (int i = 0; i < p.size(); ++i) {
                    const QString pa = parametreAdi(p[i]);
                    if (pa.isEmpty() || p[i] == pa || !metinTuru.match(p[i]).hasMatch())
                        continue; // no type (a call, not a parameter), or no text
                    if (!aktarir(govde, pa, h))
                        continue;
                    m_yerel[d][ad].insert(i);
                    if (!sinif.isEmpty())
                        m_genel[sinif + ad].insert(i);
                }
            };
            for (auto it = fonksiyon.globalMatch(s); it.hasNext();) {
                const auto m = it.next();
                if (!anahtar.contains(m.captured(2)))
                    bak(m.captured(1), m.captured(2), m.capturedEnd() - 1);
            }
            for (auto it = lambda.globalMatch(s); it.hasNext();) {
                const auto m = it.next();
                bak(QString(), m.captured(1), m.capturedEnd() - 1);
            }
        }
    }

    const std::vector<Dosya> &m_dosyalar;
    QStringList m_hedefler;
    Harita m_genel;
    std::map<size_t, Harita> m_yerel;
};

} // namespace kaynak
