#pragma once

#include <QChar>
#include <QImage>
#include <QPointF>
#include <array>

class TPixelCanvas;

// The painters behind the named task pictures; each returns a finished picture.

// "1_1L", "1_1R": the cell symbol with its leads.
QImage PaintCellSymbol(bool positiveLeft);
// "1_2L", "1_2R": a cell driving three resistors round a rectangle.
QImage PaintThreeResistorCircuit(bool positiveLeft);
// "2_1A" to "2_1E": the symbols of a resistor, lamp, electric bell, motor and current source.
QImage PaintResistorSymbol();
QImage PaintLampSymbol();
QImage PaintBellSymbol();
QImage PaintMotorSymbol();
QImage PaintSourceSymbol();
// "3_1A", "3_1V": a meter symbol with the letter `letter`.
QImage PaintMeterSymbol(QChar letter);
// "4_1A" to "4_1D": cell, ammeter and resistor in series, a voltmeter across the resistor.
QImage PaintMeasuringCircuit(bool positiveLeft, bool ammeterLeft, int ammeterCentreY);
// "3_2A" to "3_2D": the meter scale 0-3-6 with `divisionsPerHalf` divisions either side of 3.
QImage PaintMeterScale(int divisionsPerHalf);
// "8_1A", "8_1B": current against voltage for three conductors of the given amperes per volt,
// labelled I, II and III in that order.
QImage PaintCurrentVoltageGraphs(const std::array<double, 3>& amperesPerVolt);

// The cell symbol across a horizontal wire on row `wireRow`, from column `firstColumn`: a long
// thin plate (2 x 72) and a short thick one (4 x 45), 10 columns apart, 16 columns in all. The wire
// between the plates is cleared.
void DrawCell(TPixelCanvas& canvas, int firstColumn, int wireRow, bool positiveLeft);
// A round meter symbol of radius `radius` with `letter` inside; clears the wire under it.
void DrawMeter(TPixelCanvas& canvas, QPointF centre, double radius, QChar letter);
