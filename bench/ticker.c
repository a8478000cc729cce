/* The floor of the lift's pace: a program that sleeps to each tick of the PC's timer
 * (65536 / 1193180 s) for the number of seconds given, as the lift does, and prints its wakes
 * a second times two (the lift's steps a tick). Each sleep is to the next tick's moment, so a
 * late wake costs nothing but a wake past a whole tick; under busy loops it shows what the
 * machine allows a program that does nothing else. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long nanoseconds(const struct timespec *t) {
    return (long long)t->tv_sec * 1000000000LL + t->tv_nsec;
}

int main(int argc, char **argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 10.0;
    const double tick = 65536.0 / 1193180.0 * 1e9;
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const long long begin = nanoseconds(&start);
    long long ticks = 0;
    long long wakes = 0;
    for (;;) {
        const long long next = begin + (long long)((double)(ticks + 1) * tick);
        struct timespec due = {(time_t)(next / 1000000000LL), (long)(next % 1000000000LL)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) != 0) {
        }
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        ++wakes;
        /* The ticks passed by now, as a PC's counter would show them. */
        ticks = (long long)((double)(nanoseconds(&now) - begin) / tick);
        if ((double)(nanoseconds(&now) - begin) >= seconds * 1e9) {
            printf("%.3f\n", 2.0 * (double)wakes / ((double)(nanoseconds(&now) - begin) / 1e9));
            return 0;
        }
    }
}
