/*
 * Hands the command line to runnerMain and exits with 0 afterwards.
 */
#include "runnermain.h"

int main(int argc, char **argv)
{
    runnerMain(argc, argv);
    return 0;
}
