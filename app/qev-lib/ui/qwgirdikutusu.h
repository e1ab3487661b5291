#pragma once
// The body shared by the kit's text fields (QwInputField, QwInputFieldV2,
// QwTextFormField): the editor, its text holder, the character limit, the callbacks and
// the decoration drawn around it. The fields translate their own arguments into one
// `Ayar` and hand it over at every rebuild.
//
// One line (QLineEdit) when the field has one line or hides its text, otherwise several
// (QPlainTextEdit). The text runs left to right; selection and the usual copy and paste
// menu are the editor's own.
#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QwTextController;

// Font and colour of a text; what is not given is the platform's.
struct QwTextStyle
{
    std::optional<QFont> font;
    std::optional<QColor> color;
};

// An outline drawn round the field (`Cerceve`), a line under it (`AltCizgi`) or nothing.
// A colour or width left empty takes that of the field's state: grey and 1 when idle,
// the application colour and 2 when focused, light grey and 1 when disabled.
struct QwInputBorder
{
    enum class Tur { Cerceve, AltCizgi, Yok };
    Tur tur = Tur::AltCizgi;
    std::optional<QColor> renk{};
    std::optional<qreal> kalinlik{};
    // Corners of the outline; for the line under the field, the upper corners of its fill.
    qreal koseYaricapi = 4.0;

    static QwInputBorder cerceve(const QColor &renk, qreal kalinlik, qreal koseYaricapi)
    {
        return {Tur::Cerceve, renk, kalinlik, koseYaricapi};
    }
    static QwInputBorder altCizgi(const QColor &renk, qreal kalinlik = 1.0, qreal koseYaricapi = 4.0)
    {
        return {Tur::AltCizgi, renk, kalinlik, koseYaricapi};
    }
    static QwInputBorder yok() { return {Tur::Yok, std::nullopt, std::nullopt, 0.0}; }
};

// Everything drawn round the text. The field takes the components given here.
struct QwInputDecoration
{
    QWidget *label = nullptr;           // label component above the text
    QString labelText;                  // label text; the empty text means none
    QString hintText;                   // shown while the text is empty
    QwTextStyle hintStyle;              // only its colour is used
    QWidget *prefixIcon = nullptr;      // at the start of the field
    QWidget *suffixIcon = nullptr;      // at the end of the field
    std::optional<QMargins> contentPadding; // none: 12 round an outline, 8 above and below a line
    bool filled = false;
    std::optional<QColor> fillColor;    // none: white at 70 per cent
    // The border of each state; a state without its own takes the shape of `border`
    // (a line under the field when none) in the colour and width of the state.
    std::optional<QwInputBorder> border;
    std::optional<QwInputBorder> enabledBorder;
    std::optional<QwInputBorder> focusedBorder;
    std::optional<QwInputBorder> disabledBorder;
};

// Kind of keyboard. On the desktop it tells the input method what is typed (nothing is
// filtered: that is what input filters are for) and whether Enter confirms the entry
// (every kind but `CokSatirliMetin`) or starts a new line.
enum class QwKlavyeTuru { Metin, CokSatirliMetin, Sayi, OndalikSayi, Telefon, Eposta };

// An input filter: given the text before an edit and the text the edit made, answers
// the text to keep (the text before, to refuse the edit).
using QwGirdiFiltresi = std::function<QString(const QString &eski, const QString &yeni)>;

// A callback given the whole text.
using QwMetinGeriCagrisi = std::function<void(const QString &)>;

class QwGirdiKutusu : public QWidget
{
    Q_OBJECT
public:
    using MetinGeriCagrisi = QwMetinGeriCagrisi;

    struct Ayar
    {
        QString value;                          // text of the own holder
        QwTextController *controller = nullptr; // the caller's holder; `value` is then ignored
        MetinGeriCagrisi onChange;
        MetinGeriCagrisi onSubmit;
        MetinGeriCagrisi onFocusChange;
        bool selectAll = false;
        bool password = false;
        bool enabled = true;
        std::optional<QwKlavyeTuru> keyboardType;
        QList<QwGirdiFiltresi> inputFormatters;
        std::optional<int> maxLength;           // none: no limit and no counter
        std::optional<int> maxLines = 1;        // none: grows without limit
        int minLines = 1;
        Qt::Alignment textAlign = Qt::AlignLeft;
        QwTextStyle style;
        QwInputDecoration decoration;
    };

    ~QwGirdiKutusu() override;

    // The holder the field edits now: the caller's, or the one made from the value.
    QwTextController *controller() const;
    QString text() const;

    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_satir; }
    QPlainTextEdit *plainTextEdit() const { return m_cok; }
    // The kind of keyboard in use (the given one, else by `maxLines`).
    QwKlavyeTuru klavyeTuru() const;
    // The character count under the field ("5/20"); hidden without a limit.
    QLabel *counterLabel() const { return m_sayac; }
    // The label text above the text (hidden when there is none).
    QLabel *labelTextLabel() const { return m_etiketMetni; }
    // The border drawn in the present state, its colour and width resolved.
    QwInputBorder gecerliKenar() const;
    // The background fill, none when the field is not filled.
    std::optional<QColor> dolgu() const;
    QMargins icBosluk() const;

    // Wide enough for a short entry.
    QSize sizeHint() const override;

protected:
    explicit QwGirdiKutusu(QWidget *parent = nullptr);
    void kur(const Ayar &ayar);
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void editorKur(bool cokSatir);
    void tutucuBagla(QwTextController *tutucu);
    void tutucudanAl();
    void duzenlendi();
    void secimDegisti();
    void enterBasildi();
    void odakKaybedildi(Qt::FocusReason neden);
    void tiklandi();
    void yuvaKur(QPointer<QWidget> &yuva, QWidget *yeni, QBoxLayout *yer, int sira);
    void sayaciGuncelle();
    void yukseklikAyarla();
    void ciz(QWidget *kutu);
    QString editorMetni() const;
    void editorSecimi(int &capa, int &imlec) const;
    void editoreYaz(const QString &metin, int imlec);
    bool enterOnaylar() const;

    Ayar m_ayar;
    QPointer<QwTextController> m_tutucu;
    QwTextController *m_kendi = nullptr;    // the holder made from the value
    bool m_uyguluyor = false;

    QWidget *m_kutu = nullptr;              // the painted frame
    QHBoxLayout *m_satirDuzeni = nullptr;   // start component | text column | end component
    QBoxLayout *m_metinSutunu = nullptr;    // label row above the editor
    QHBoxLayout *m_etiketSatiri = nullptr;
    QLabel *m_etiketMetni = nullptr;
    QLabel *m_sayac = nullptr;
    QLineEdit *m_satir = nullptr;
    QPlainTextEdit *m_cok = nullptr;
    QPointer<QWidget> m_etiket;
    QPointer<QWidget> m_onEk;
    QPointer<QWidget> m_sonEk;
};
