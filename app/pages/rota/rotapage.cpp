/*
 * Builds one of two route screens by a system setting and gives it the whole page; a later change
 * of the setting does not swap it.
 */
#include "rotapage.h"

#include "classes/qevalan.h"
#include "logorotapage.h"
#include "lumarrotapage.h"

#include <QVBoxLayout>

RotaPage::RotaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RotaPage"));
    auto *d = new QVBoxLayout(this);
    d->setContentsMargins(0, 0, 0, 0);
    if (QevAlan::sistemAyariAcik("GELISMIS_ROTA_KULLAN"))
        m_icerik = new LumarRotaPage;
    else
        m_icerik = new LogoRotaPage;
    d->addWidget(m_icerik);
}
