#pragma once
// The demo server's item categories: one category read, added or updated (a parent must
// exist and lie neither at nor below the category) and deleted (refused while it has
// sub-categories or products, with their count); two sample pictures; the products
// attached to a category (seeded from the sample categories' URUNLER the first time),
// attaching and detaching one, each change written back into the category's URUNLER so
// the tree's count follows.
#include "classes/qevjson.h"

class DemoSunucu;

class DemoKategori
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);

private:
    // The attachments, seeded from the categories' URUNLER when there are none yet.
    static Json baglantilar(DemoSunucu &s);
    // The category's URUNLER made again from its attachments.
    static void urunleriYaz(DemoSunucu &s, qint64 kategori);
    // Whether `aday` is `kendisi` or lies below it.
    static bool altinda(DemoSunucu &s, qint64 aday, qint64 kendisi);
};
