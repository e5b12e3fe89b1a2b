#include "engine/evaluation.h"

#include <cmath>

double Deviation(long double x, double correct) {
    return static_cast<double>(std::fabs(x - static_cast<long double>(correct)));
}

int BandPoints(int taskPoints, double deviation, double tolerance) {
    const long double d = deviation;
    const long double t = tolerance;
    const long double points = taskPoints;
    if (d <= t) return taskPoints;
    if (d <= 1.5L * t) return static_cast<int>(points * 0.75L);
    if (d <= 2.0L * t) return static_cast<int>(points * 0.5L);
    if (d <= 3.0L * t) return static_cast<int>(points * 0.3L);
    return 0;
}
