/*
 * Looks task pictures up by name in one fixed table and paints them on demand. TaskPicture
 * searches the table that Catalogue builds, runs the matching entry's painter and keeps the image
 * under the entry's index. TaskPictureNames walks the same table without painting. The meter
 * scales take their divisions from ScaleDivisionsPerHalf, so picture and function agree.
 */
#include "resources/task_pictures.h"

#include <array>
#include <functional>

#include "resources/picture_painters.h"

namespace {

struct TCatalogueEntry {
    const char16_t* name;
    std::function<QImage()> paint;
};

// Amperes per volt of the conductors I, II and III.
constexpr std::array<double, 3> kSlopesA = {2, 1, 0.5};
constexpr std::array<double, 3> kSlopesB = {1.0 / 3, 2.0 / 3, 4.0 / 3};

const std::array<TCatalogueEntry, 21>& Catalogue() {
    // The count must match `painted` in TaskPicture, which shares its indices; a spare slot would
    // hold a null name and an empty painter.
    static const std::array<TCatalogueEntry, 21> catalogue = {{
        {u"1_1L", [] { return PaintCellSymbol(true); }},
        {u"1_1R", [] { return PaintCellSymbol(false); }},
        {u"1_2L", [] { return PaintThreeResistorCircuit(true); }},
        {u"1_2R", [] { return PaintThreeResistorCircuit(false); }},
        {u"2_1A", PaintResistorSymbol},
        {u"2_1B", PaintLampSymbol},
        {u"2_1C", PaintBellSymbol},
        {u"2_1D", PaintMotorSymbol},
        {u"2_1E", PaintSourceSymbol},
        {u"3_1A", [] { return PaintMeterSymbol(u'A'); }},
        {u"3_1V", [] { return PaintMeterSymbol(u'V'); }},
        {u"3_2A", [] { return PaintMeterScale(ScaleDivisionsPerHalf(u"3_2A")); }},
        {u"3_2B", [] { return PaintMeterScale(ScaleDivisionsPerHalf(u"3_2B")); }},
        {u"3_2C", [] { return PaintMeterScale(ScaleDivisionsPerHalf(u"3_2C")); }},
        {u"3_2D", [] { return PaintMeterScale(ScaleDivisionsPerHalf(u"3_2D")); }},
        // The ammeter's height differs a little between the circuits; the tasks ask only which
        // wire it stands in.
        {u"4_1A", [] { return PaintMeasuringCircuit(true, true, 107); }},
        {u"4_1B", [] { return PaintMeasuringCircuit(true, false, 103); }},
        {u"4_1C", [] { return PaintMeasuringCircuit(false, false, 103); }},
        {u"4_1D", [] { return PaintMeasuringCircuit(false, true, 99); }},
        {u"8_1A", [] { return PaintCurrentVoltageGraphs(kSlopesA); }},
        {u"8_1B", [] { return PaintCurrentVoltageGraphs(kSlopesB); }},
    }};
    return catalogue;
}

}  // namespace

const QImage& TaskPicture(QStringView name) {
    // Each picture is painted the first time it is asked for and kept for the program's life.
    static std::array<QImage, 21> painted;
    static const QImage none;
    const auto& catalogue = Catalogue();
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
        if (name != QStringView(catalogue[k].name)) continue;
        // A null image marks an entry not yet painted. The array never resizes, so returned
        // references stay valid.
        if (painted[k].isNull()) painted[k] = catalogue[k].paint();
        return painted[k];
    }
    return none;
}

const QStringList& TaskPictureNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const TCatalogueEntry& entry : Catalogue())
            list.append(QString::fromUtf16(entry.name));
        return list;
    }();
    return names;
}

TMeterScaleGeometry MeterScaleGeometry() {
    // Mark 3 lies at y = 192 - 138 = 54; the end marks lie about 138 * sin 48.5° = 103 pixels to
    // either side.
    return {QPointF(114, 192), 138, 48.5};
}

// One division is worth 3 / result: 0.75 on "3_2A", 0.5 on "3_2B". Check for 0 before dividing.
int ScaleDivisionsPerHalf(QStringView name) {
    if (name == u"3_2A") return 4;
    if (name == u"3_2B") return 6;
    if (name == u"3_2C") return 2;
    if (name == u"3_2D") return 3;
    return 0;
}
