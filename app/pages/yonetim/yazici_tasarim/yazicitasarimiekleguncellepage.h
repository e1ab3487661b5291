#pragma once
// The print-design editor, shown in a modal over the design list: the design's name,
// the document module it serves, the paper width, the static-content switch with the
// content height and the design's HTML, every change written into the design map at
// once. It works on a copy of the given design (every key the server sent is saved
// back) or on the new-design map. The template button starts the design from a
// ready-made template (its name and HTML); the save button sends the design, starts the
// download of the computer's copy of the designs and closes with true. A save the
// server refuses shows the failure and keeps the editor open with what was typed.
// Closed by its barrier it saves nothing and yields nothing.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QCheckBox;
class QToolButton;
class QevDialogService;
class QwInputField;
class QwSelectBox;
class QwTextController;
class YaziciTasarimlariBack;

class YaziciTasarimiEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    explicit YaziciTasarimiEkleGuncellePage(std::optional<Json> tasarim = std::nullopt, QWidget *parent = nullptr);
    ~YaziciTasarimiEkleGuncellePage() override;

    // {NAME "", PAPER_WITH "80", STATIC_CONTENT false, CONTENT_HEIGHT 32, SPEC_FIELD1 "-1",
    // CUSTOM_DESIGN ""}, in this order.
    static Json yeniTasarim();
    // The longest text of the one-line fields.
    static constexpr int satirSiniri = 123;

    const Json &tasarim() const { return m_tasarim; }
    // A chosen template {DOSYA_ADI, HTML_DESIGN}: the name becomes the file name with
    // every ".html" removed, the design text the HTML (empty when it has none).
    void sablonUygula(const Json &sablon);

    QwInputField *adAlani() const { return m_adAlani; }
    QwSelectBox *modulSecimi() const { return m_modul; }
    QwInputField *kagitAlani() const { return m_kagitAlani; }
    QCheckBox *statikAnahtari() const { return m_statik; }
    QwInputField *yukseklikAlani() const { return m_yukseklikAlani; }
    QwInputField *tasarimAlani() const { return m_tasarimAlani; }
    QToolButton *sablonButonu() const { return m_sablon; }
    QToolButton *kaydetButonu() const { return m_kaydet; }

    QSize sizeHint() const override { return QSize(560, 720); }

private:
    QCoro::Task<void> sablonSec();
    QCoro::Task<void> kaydet();
    void modulCiz();
    void yukseklikCiz();

    std::unique_ptr<YaziciTasarimlariBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    Json m_tasarim;
    bool m_kaydediliyor = false;
    QwTextController *m_ad = nullptr;
    QwTextController *m_kagit = nullptr;
    QwTextController *m_yukseklik = nullptr;
    QwTextController *m_html = nullptr;
    QwInputField *m_adAlani = nullptr;
    QwSelectBox *m_modul = nullptr;
    QwInputField *m_kagitAlani = nullptr;
    QCheckBox *m_statik = nullptr;
    QwInputField *m_yukseklikAlani = nullptr;
    QwInputField *m_tasarimAlani = nullptr;
    QToolButton *m_sablon = nullptr;
    QToolButton *m_kaydet = nullptr;
};
