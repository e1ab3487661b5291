#pragma once
// What one `BtYazici` holds: the repositories its fillers read (fresh on every call) and
// the client of the PDF request.
#include "btyazici.h"
#include "business/bllbankahesap.h"
#include "business/bllcarikart.h"
#include "business/blldovizcins.h"
#include "business/bllsabit.h"
#include "business/bllsevkadresleri.h"
#include "business/bllsiparisdetay.h"
#include "business/bllyazicitasarimi.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"

struct BtYazici::Private
{
    BllViewTahsilat tahsilatlar;
    BllYaziciTasarimi tasarimlar;
    BllViewSiparisBaslik basliklar;
    BllSiparisDetay detaylar;
    QevLocalStorage localStorage;
    BaseRepository depolar{"M_WAREHOUSE"};
    BllSevkAdresleri sevkAdresleri;
    BllSabit sabitler;
    BllDovizCins dovizler;
    BaseRepository stoklar{"VW_ITEMS"};
    BaseRepository fisler{"M_ORDER_FICHE"};
    BllCariKart cariler;
    BllBankaHesap bankaHesaplari;
    QevHttp http;
};
