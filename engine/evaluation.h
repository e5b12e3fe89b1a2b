#pragma once

// Scoring of a typed number by the deviation bands: full points within the tolerance T, then
// 75 %, 50 % and 30 % of them (truncated) up to 1.5 T, 2 T and 3 T, nothing beyond.

// |x - correct| formed in extended precision, then rounded to a double.
double Deviation(long double x, double correct);

// The points of the band into which `deviation` falls. The band limits are formed in extended
// precision without rounding, and so are the products: the extended value nearest 0.3 lies above
// 0.3, so 10 * 0.3 truncates to 3, not 2.
int BandPoints(int taskPoints, double deviation, double tolerance);
