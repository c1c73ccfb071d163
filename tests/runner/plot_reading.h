/*
 * Turns a plot's SVG text into plain structs in one forward pass over the XML. ReadPlot drives the
 * pass and holds two pieces of state, the current panel index and whether a legend is open; a
 * group's start tag sets them through ReadGroup, and ReadElement uses them to place shapes and
 * text. Bad numbers and points become test failures on the spot, while broken XML only fills the
 * error field, so callers have to look at it.
 */
#pragma once

// A plot written by the runner, read back as XML: its curves and bands with
// the panel each lies in and that panel's data-to-page matrix, and the
// legend's lines.

#include <gtest/gtest.h>
#include <QString>
#include <QXmlStreamReader>

#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner::testing {

struct PlotPoint {
    double x = 0;
    double y = 0;
};

struct PlotPanel {
    std::string kind;  // fish, sharks or phase
    int row = 0;
    std::array<double, 6> matrix{};  // data to page: matrix(a b c d e f)

    // Undoes scale and shift only: b and c are ignored, so the matrix must have no rotation or
    // skew, and a and d must not be zero. With matrix(2 0 0 -4 50 200), page point (70, 120) gives
    // ((70 - 50) / 2, (120 - 200) / -4) = (10, 20).
    PlotPoint ToData(PlotPoint page) const
    {
        return {(page.x - matrix[4]) / matrix[0], (page.y - matrix[5]) / matrix[3]};
    }
};

// A polyline, polygon or circle.
struct PlotShape {
    std::string element;
    std::map<std::string, std::string> attributes;
    std::vector<PlotPoint> points;  // on the page
    int panel = -1;                 // in panels, or -1 outside them

    std::string Attribute(const std::string& name) const
    {
        const auto found = attributes.find(name);
        return found == attributes.end() ? "" : found->second;
    }
};

struct ReadPlotFile {
    std::string error;  // empty when the file is well-formed XML
    double width = 0;
    double height = 0;
    std::string title;
    std::vector<PlotPanel> panels;
    std::vector<PlotShape> shapes;
    std::vector<std::string> legend;  // the text of each legend line

    // The shapes of an element whose class is `classes`, in the order written.
    std::vector<const PlotShape*> Shapes(const std::string& classes) const
    {
        // The pointers lead into this object's shapes, so it must outlive them and its vector must
        // not grow meanwhile.
        std::vector<const PlotShape*> found;
        for (const PlotShape& shape : shapes) {
            if (shape.Attribute("class") == classes) found.push_back(&shape);
        }
        return found;
    }
};

// The whole text must be a number: "12px" records a failure yet still returns 12, and empty text
// fails and returns 0.
inline double ReadNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) ADD_FAILURE() << "not a number: " << text;
    return value;
}

// Points are split at whitespace and then at the comma, so "1,2 3,4" gives two; a word without a
// comma is reported and skipped.
inline std::vector<PlotPoint> ReadPoints(const std::string& text)
{
    std::vector<PlotPoint> points;
    std::istringstream words(text);
    for (std::string pair; words >> pair;) {
        const auto comma = pair.find(',');
        if (comma == std::string::npos) {
            ADD_FAILURE() << "not a point: " << pair;
            continue;
        }
        points.push_back({ReadNumber(std::string_view(pair).substr(0, comma)),
                          ReadNumber(std::string_view(pair).substr(comma + 1))});
    }
    return points;
}

inline std::map<std::string, std::string> AttributesOf(const QXmlStreamReader& xml)
{
    std::map<std::string, std::string> attributes;
    for (const auto& attribute : xml.attributes())
        attributes[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
    return attributes;
}

inline void ReadGroup(const std::map<std::string, std::string>& attributes, ReadPlotFile& plot, int& panel,
                      bool& legend)
{
    if (attributes.contains("data-scale")) {
        PlotPanel read{attributes.at("data-kind"), std::stoi(attributes.at("data-row")), {}};
        // Skips the seven characters of "matrix("; the closing bracket merely ends the sixth
        // number. The values must be separated by spaces, since a comma would stop the stream.
        std::istringstream numbers(attributes.at("data-scale").substr(7));
        for (double& value : read.matrix) numbers >> value;
        plot.panels.push_back(read);
        panel = int(plot.panels.size()) - 1;
    }
    legend = attributes.contains("class") && attributes.at("class") == "legend";
}

inline void ReadElement(QXmlStreamReader& xml, ReadPlotFile& plot, int& panel, bool& legend)
{
    const std::string name = xml.name().toString().toStdString();
    // Not const, because [] adds an empty string for a missing attribute, which ReadNumber then
    // reports.
    auto attributes = AttributesOf(xml);
    if (name == "svg") {
        plot.width = ReadNumber(attributes["width"]);
        plot.height = ReadNumber(attributes["height"]);
    } else if (name == "title") {
        plot.title = xml.readElementText().toStdString();
    } else if (name == "g") {
        ReadGroup(attributes, plot, panel, legend);
    } else if (name == "polyline" || name == "polygon" || name == "circle") {
        // Must be built before the attributes are moved into the shape below.
        const auto points =
            name == "circle"
                ? std::vector<PlotPoint>{{ReadNumber(attributes["cx"]), ReadNumber(attributes["cy"])}}
                : ReadPoints(attributes["points"]);
        plot.shapes.push_back({name, std::move(attributes), points, panel});
    } else if (name == "text" && legend) {
        plot.legend.push_back(xml.readElementText().toStdString());
    }
}

inline ReadPlotFile ReadPlot(const std::string& text)
{
    ReadPlotFile plot;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    int panel = -1;
    bool legend = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) ReadElement(xml, plot, panel, legend);
        // No nesting depth is kept: the end of any group closes both panel and legend.
        if (token == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("g")) {
            panel = -1;
            legend = false;
        }
    }
    // An XML error also ends the loop, so whatever was read before it stays in the plot.
    if (xml.hasError()) plot.error = xml.errorString().toStdString();
    return plot;
}

}  // namespace pelik::runner::testing
