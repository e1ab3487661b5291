/*
 * Shows the text of the input field both as a list of byte values and as plain text. The button
 * calls goster(), which reads the field once, fills both boxes from that copy and empties the
 * field for the next input.
 */
#include "renderbarcodepage.h"

#include "classes/qevjson.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPlainTextEdit *kutu(const QString &ad)
{
    // Created without a parent; the layout it is added to gives it one.
    auto *k = new QPlainTextEdit;
    k->setObjectName(ad);
    const int satir = QFontMetrics(k->font()).lineSpacing();
    // Room for 8 to 10 lines plus 12 pixels: a line spacing of 15 gives a height from 132 to 162.
    k->setMinimumHeight(satir * 8 + 12);
    k->setMaximumHeight(satir * 10 + 12);
    return k;
}
} // namespace

QString RenderBarcodePage::baytlar(const QString &metin)
{
    Json liste = Json::array();
    // The cast keeps bytes above 127 positive: "ü" gives [195,188], where a signed char would give
    // [-61,-68]. An empty text gives [].
    for (const char c : metin.toUtf8())
        liste.push_back(int(static_cast<unsigned char>(c)));
    return toQString(liste.dump());
}

RenderBarcodePage::RenderBarcodePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RenderBarcodePage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Title")));
    m_aranan = new QwTextController(QString(), this);
    m_goster = QwUI::ikonDugmesi(QStringLiteral("gosterButonu"), QwEkranIkonu::ikon(QStringLiteral("expand"), QwTema::anaRenk()),
                                 QString::fromUtf8("Göster"));
    connect(m_goster, &QToolButton::clicked, this, [this] { goster(); });
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.trailing = m_goster;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);
    m_kodlar = kutu(QStringLiteral("kodlar"));
    m_metin = kutu(QStringLiteral("metin"));
    auto *icerik = new QVBoxLayout;
    icerik->setContentsMargins(12, 12, 12, 12);
    icerik->setSpacing(12);
    icerik->addWidget(m_kodlar);
    icerik->addWidget(m_metin);
    v->addLayout(icerik);
    v->addStretch(1);
}

void RenderBarcodePage::goster()
{
    const QString t = m_aranan->text();
    m_kodlar->setPlainText(baytlar(t));
    m_metin->setPlainText(t);
    m_aranan->clear();
}
