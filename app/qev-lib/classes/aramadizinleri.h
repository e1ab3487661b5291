#pragma once
// The search copy and indexes that the opening of a file found out of step (a file of an
// older version, or one another program changed), made anew on a worker after the first
// screen instead of inside the opening.
//
// With `ertele(true)` (the program's start-up) the opening only notes such a copy or index
// (`ertelendi`): until it is made anew it counts as not ready (`bekliyor`), so its search
// reads the plain statements, which give the same rows. `baslat` then makes each one anew
// in a transaction of a worker's own connection, one after the other, telling its progress
// (`ilerleme`: how many are done of how many); the window's reads see the old state until
// a transaction commits (write-ahead log). One that fails stays out of use, with one
// warning, and the others go on. Without `ertele` (the tests, the reset's reopening) the
// opening makes them anew itself, as before.
#include <QObject>
#include <qcorotask.h>

#include <string>
#include <vector>

class AramaDizinleri : public QObject
{
    Q_OBJECT
public:
    static AramaDizinleri &ortak();

    static void ertele(bool acik);
    static bool ertelemeAcik();
    // The opening found this copy or index (by its table's name) out of step.
    static void ertelendi(const std::string &ad);
    static bool bekliyor(const std::string &ad);
    static bool bekleyenVar();
    // Forgets what was noted (the database closed or opened anew).
    static void unut();

    // Makes every noted one anew on a worker, in the order they were noted: whether all
    // of them were made. A second call while one runs waits for nothing and answers false.
    static QCoro::Task<bool> baslat();

Q_SIGNALS:
    void ilerleme(int biten, int toplam);

private:
    AramaDizinleri() = default;
};
