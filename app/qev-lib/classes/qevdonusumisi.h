#pragma once
// The cylinder conversion in progress, as the local store keeps it (read whole with
// QevLocalStorage::getLocalStorageJson). Its head (the choices and any keys of its own) is
// the text of "donusumDetayJson"; its cards ("detaylar", in the order added) are one row
// each in the local database's table TUP_DONUSUM_KARTI, so adding or removing a card
// writes that card alone. A head that holds "detaylar" itself (the whole job in one text,
// as older versions kept it) is read as it stands, and the rows are then not its cards;
// nor are rows left behind when the head is gone: the job's next whole write replaces them.
#include "qevjson.h"

#include <qcorotask.h>

namespace QevDonusumIsi {
// Whether the stored job keeps its cards in the rows (so a card can be added or removed
// alone); false with no job, or a job in one text.
bool satirlarda();
// The whole job: the rows replaced by `kartlar` in one transaction, then the head (`bas`
// without "detaylar") stored. A crash between the two leaves the job stored before. When
// the database does not take the rows, the job is stored in one text, as before.
QCoro::Task<bool> yaz(Json bas, const Json &kartlar);
// One card added at the end, or the card at `sira` removed, in one transaction; only for
// a job kept in rows. False when it is not one or the database did not take it.
bool kartEkle(const Json &kart);
bool kartCikar(int sira);
// The job removed: the head first (so the rows are no job's any more), then the rows.
QCoro::Task<bool> sil();
} // namespace QevDonusumIsi
