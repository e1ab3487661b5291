/*
 * Builds a read-only table page in its constructor and fills it once, as the constructor's last
 * step, with the summary that `MusteriExtreBack` computes from the statement. The statement is
 * held through a pointer to const, so the page shares it with its supplier, keeps it alive and
 * does not change its rows. Route arguments are parsed by `argumanlardan` into the same two
 * constructor inputs.
 */
#include "musterihesapozeti.h"

#include "musteriextreback.h"
#include "musteriraporparcalari.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// A null statement is replaced by an empty one, so `ekstreListesiGetir` can dereference `m_extre`
// without a test.
MusteriHesapOzeti::MusteriHesapOzeti(std::shared_ptr<const CariExtre> extre, M_CLCARD kart, QWidget *parent)
    : QWidget(parent), m_extre(extre ? std::move(extre) : std::make_shared<const CariExtre>()),
      m_kart(std::move(kart))
{
    setObjectName(QStringLiteral("MusteriHesapOzeti"));
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(MusteriRaporParcalari::baslik(this, Static::getLangData("cari_hareket_ozeti"),
                                                 QevAlan::duzMetin(m_kart.toJson(), "DEFINITION_")));
    auto *cerceve = new QFrame;
    cerceve->setObjectName(QStringLiteral("ozetKarti"));
    cerceve->setStyleSheet(QStringLiteral("#ozetKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
    auto *kv = new QVBoxLayout(cerceve);
    kv->setContentsMargins(4, 4, 4, 4);
    m_tablo = new QTableWidget(0, 3);
    m_tablo->setObjectName(QStringLiteral("ozetTablosu"));
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->setSelectionMode(QAbstractItemView::NoSelection);
    m_tablo->setFocusPolicy(Qt::NoFocus);
    m_tablo->verticalHeader()->hide();
    m_tablo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The three columns share the width equally but do not shrink below 110 pixels; in a narrower
    // window the horizontal scroll bar takes over.
    m_tablo->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tablo->horizontalHeader()->setMinimumSectionSize(110);
    QFont kalin = m_tablo->horizontalHeader()->font();
    kalin.setBold(true);
    m_tablo->horizontalHeader()->setFont(kalin);
    m_tablo->setHorizontalHeaderLabels({Static::getLangData("islem"), Static::getLangData("borc_toplami"),
                                        Static::getLangData("alacak_toplami")});
    kv->addWidget(m_tablo);
    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(8, 8, 8, 8);
    govde->addWidget(cerceve);
    dis->addLayout(govde, 1);
    ekstreListesiGetir();
}

MusteriHesapOzeti::~MusteriHesapOzeti() = default;

MusteriHesapOzeti *MusteriHesapOzeti::argumanlardan(const Json &a)
{
    const Json &e = QevAlan::deger(a, "extre");
    const Json &c = QevAlan::deger(a, "cari");
    const auto kart = M_CLCARD::fromJson(c.is_object() ? c : Json::object());
    // A card that cannot be parsed falls back to a default `M_CLCARD`, so bad arguments still give
    // a page.
    return new MusteriHesapOzeti(std::make_shared<const CariExtre>(CariExtre::haritadan(e)), kart ? *kart : M_CLCARD());
}

void MusteriHesapOzeti::ekstreListesiGetir()
{
    const MusteriExtreBack::Ozet ozet = MusteriExtreBack::hesapOzeti(*m_extre);
    // The rows must exist before `setItem` fills them. The extra one is for the grand total, so an
    // empty statement shows that row alone.
    m_tablo->setRowCount(int(ozet.satirlar.size()) + 1);
    auto yaz = [this](int satir, const QString &islem, double borc, double alacak) {
        m_tablo->setItem(satir, 0, new QTableWidgetItem(islem));
        auto *b = new QTableWidgetItem(Ortak::formatMoney(borc));
        auto *a = new QTableWidgetItem(Ortak::formatMoney(alacak));
        b->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tablo->setItem(satir, 1, b);
        m_tablo->setItem(satir, 2, a);
    };
    int i = 0;
    for (const Json &s : ozet.satirlar)
        yaz(i++, QevAlan::duzMetin(s, "ISLEM_ADI"), QevAlan::ondalik(s, "BORC_TOPLAM").value_or(0.0),
            QevAlan::ondalik(s, "ALACAK_TOPLAM").value_or(0.0));
    // After the loop `i` equals the number of summary lines: with three kinds they fill rows 0 to
    // 2 and the total goes to row 3.
    yaz(i, Static::getLangData("genel_toplam"), ozet.borc, ozet.alacak);
    for (int c = 0; c < 3; ++c)
        m_tablo->item(i, c)->setBackground(QColor(0xEE, 0xEE, 0xEE));
}
