#pragma once
// What a barcode scanner sends, made visible: the chevron button puts the UTF-8 byte
// values of the field's text ("AB" gives [65,66]) into the first box and the text itself
// into the second, then empties the field. Enter in the field does nothing.
//
// Page table "RenderBarcodePage" (no arguments); the cylinder document screen opens it
// for the code #render#.
#include <QWidget>

class QPlainTextEdit;
class QToolButton;
class QwSearchBar;
class QwTextController;

class RenderBarcodePage : public QWidget
{
    Q_OBJECT
public:
    explicit RenderBarcodePage(QWidget *parent = nullptr);

    // The JSON list of the UTF-8 bytes of the text.
    static QString baytlar(const QString &metin);
    void goster();

    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *gosterButonu() const { return m_goster; }
    QPlainTextEdit *kodlar() const { return m_kodlar; }
    QPlainTextEdit *metin() const { return m_metin; }

private:
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_goster = nullptr;
    QPlainTextEdit *m_kodlar = nullptr;
    QPlainTextEdit *m_metin = nullptr;
};
