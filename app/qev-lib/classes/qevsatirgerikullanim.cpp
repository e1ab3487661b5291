#include "qevsatirgerikullanim.h"

// `oku` reads with the statement reader of qevsqlite.cpp.

void QevSatirGeriKullanim::birak(std::vector<Json> &rows)
{
    // An emptied map frees with no list of its values: each value is freed by its own kind
    // (a nested list or map still through the library's own safe way).
    for (Json &satir : rows)
        if (satir.is_object())
            satir.get_ref<Json::object_t &>().clear();
    std::vector<Json>().swap(rows);
}
