#include "output/measure_plot.h"

#include "core/text.h"
#include "output/measure_output.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace trace {

namespace {

// Sizes, in the plot's pixels.
constexpr int width = 760;
constexpr int height = 480;
constexpr int left = 64;
constexpr int right = 600;  // the plot area's right edge; the guides' names go after it
constexpr int top = 24;
constexpr int bottom = 420;

// A colour for each shape, in the order of shapeNames(), told apart without
// colour by the legend's order and each point's title.
constexpr const char* colours[] = {"#1f5fa8", "#c0392b", "#8e44ad", "#7f6000",
                                   "#117a65", "#a04000", "#2e4053", "#000000"};

std::string number(double value) { return fixedText(value, 1); }

const char* colourOf(Shape shape) { return colours[static_cast<int>(shape)]; }

// "1k", "10M": a power of ten as an axis shows it.
std::string powerName(int power) {
    static const char* const units[] = {"", "k", "M", "G", "T"};
    static const char* const ones[] = {"1", "10", "100"};
    return std::string(ones[power % 3]) + units[power / 3];
}

// The fewest comparisons any comparison sort needs on average: log2(n!).
double leastComparisons(double n) { return std::lgamma(n + 1) / std::log(2.0); }

double mostComparisons(double n) { return n * (n - 1) / 2; }

// Where n and a count of comparisons go on the plot, on log-log axes that
// span the rows and the guides.
class Axes {
public:
    Axes(double leastN, double greatestN, double leastY, double greatestY)
        : fewest_(leastN),
          most_(greatestN),
          leastN_(std::log10(leastN)),
          spanN_(std::max(1e-9, std::log10(greatestN) - leastN_)),
          leastY_(std::floor(std::log10(std::max(1.0, leastY)))),
          spanY_(std::max(1.0, std::ceil(std::log10(greatestY)) - leastY_)) {}

    double x(double n) const { return left + (std::log10(n) - leastN_) / spanN_ * (right - left); }
    double y(double count) const {
        return bottom - (std::log10(std::max(1.0, count)) - leastY_) / spanY_ * (bottom - top);
    }
    int firstPower() const { return static_cast<int>(leastY_); }
    int lastPower() const { return static_cast<int>(leastY_ + spanY_); }
    double fewest() const { return fewest_; }  // the least n on the axis
    double most() const { return most_; }      // the greatest

private:
    double fewest_;
    double most_;
    double leastN_;
    double spanN_;
    double leastY_;
    double spanY_;
};

std::string polyline(const std::vector<std::pair<double, double>>& points, const char* colour,
                     const std::string& dash) {
    std::string svg = "<polyline fill=\"none\" stroke=\"";
    svg.append(colour).append("\" stroke-width=\"2\"");
    if (!dash.empty()) {
        svg.append(" stroke-dasharray=\"").append(dash).append("\"");
    }
    svg += " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
        svg.append(k == 0 ? "" : " ").append(number(points[k].first)).append(",");
        svg += number(points[k].second);
    }
    return svg + "\"/>\n";
}

std::string text(double x, double y, const std::string& words, const char* anchor = "start") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" text-anchor=\"" + anchor + "\">" +
           words + "</text>\n";
}

// A row's point, with its figures as its title.
std::string point(const Axes& axes, const Row& row) {
    const Count& count = row.count;
    return "<circle cx=\"" + number(axes.x(row.n)) + "\" cy=\"" +
           number(axes.y(static_cast<double>(count.comparisons))) + "\" r=\"3.5\" fill=\"" +
           colourOf(row.shape) + "\"><title>" + std::string(nameOf(row.shape)) + ", n " +
           std::to_string(row.n) + ": " + std::to_string(count.comparisons) + " comparisons, " +
           std::to_string(count.exchanges) + " exchanges, " + std::to_string(count.calls) +
           " calls, depth " + std::to_string(count.greatestDepth) +
           (row.ratio ? ", ratio " + ratioText(*row.ratio) : "") + "; std::sort " +
           std::to_string(row.peer) + "</title></circle>\n";
}

// Axes that span the rows plotted and the guides over them.
Axes axesOf(const std::vector<const Row*>& plotted) {
    double leastN = 2;
    double greatestN = 4;
    if (!plotted.empty()) {
        const auto [fewest, most] = std::minmax_element(
            plotted.begin(), plotted.end(), [](const Row* a, const Row* b) { return a->n < b->n; });
        leastN = (*fewest)->n;
        greatestN = std::max(leastN * 2, static_cast<double>((*most)->n));
    }
    double leastY = leastComparisons(leastN);
    double greatestY = mostComparisons(greatestN);
    for (const Row* row : plotted) {
        leastY = std::min(
            {leastY, static_cast<double>(row->count.comparisons), static_cast<double>(row->peer)});
        greatestY = std::max(greatestY, static_cast<double>(row->count.comparisons));
    }
    return {leastN, greatestN, leastY, greatestY};
}

// What of each row plotted its member gives, each once, in the order first
// seen.
template <typename Member>
auto firstSeen(const std::vector<const Row*>& plotted, Member member) {
    std::vector<std::decay_t<decltype(plotted.front()->*member)>> seen;
    for (const Row* row : plotted) {
        if (std::find(seen.begin(), seen.end(), row->*member) == seen.end()) {
            seen.push_back(row->*member);
        }
    }
    return seen;
}

// The axes, the powers of ten of comparisons and each size measured, and
// the axes' names.
std::string axisLines(const Axes& axes, const std::vector<const Row*>& plotted) {
    std::string svg = "<path fill=\"none\" stroke=\"#4f5866\" d=\"M" + std::to_string(left) + " " +
                      std::to_string(top) + "V" + std::to_string(bottom) + "H" +
                      std::to_string(right) + "\"/>\n";
    for (int power = axes.firstPower(); power <= axes.lastPower(); ++power) {
        const double y = axes.y(std::pow(10.0, power));
        svg += "<path stroke=\"#e3e0d8\" d=\"M" + std::to_string(left) + " " + number(y) + "H" +
               std::to_string(right) + "\"/>\n";
        svg += text(left - 6, y + 4, powerName(power), "end");
    }
    std::vector<int> sizes = firstSeen(plotted, &Row::n);
    std::sort(sizes.begin(), sizes.end());
    double lastLabel = -1e9;
    for (const int n : sizes) {
        const double x = axes.x(n);
        // Labels that would touch the one before are left out; the tick stays.
        svg += "<path stroke=\"#4f5866\" d=\"M" + number(x) + " " + std::to_string(bottom) +
               "v5\"/>\n";
        if (x - lastLabel >= 40) {
            svg += text(x, bottom + 18, std::to_string(n), "middle");
            lastLabel = x;
        }
    }
    svg += text((left + right) / 2.0, bottom + 40, "n, the number of values", "middle");
    return svg + "<text x=\"16\" y=\"" + std::to_string((top + bottom) / 2) +
           "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
           std::to_string((top + bottom) / 2) + ")\">comparisons</text>\n";
}

// The guides, drawn over the whole span of n, each named at its end.
std::string guideLines(const Axes& axes) {
    using Guide = double (*)(double n);
    std::string svg;
    for (const auto& [name, guide] :
         {std::pair<const char*, Guide>{"n(n-1)/2", mostComparisons},
          std::pair<const char*, Guide>{"log2(n!)", leastComparisons}}) {
        std::vector<std::pair<double, double>> points;
        constexpr int pieces = 32;
        for (int k = 0; k <= pieces; ++k) {
            const double n = axes.fewest() *
                             std::pow(axes.most() / axes.fewest(), static_cast<double>(k) / pieces);
            points.emplace_back(axes.x(n), axes.y(guide(n)));
        }
        svg += polyline(points, "#9a958a", "2 3");
        svg += text(right + 6, points.back().second + 4, name);
    }
    return svg;
}

// Each shape's line and std::sort's beside it, then every row's point.
std::string shapeLines(const Axes& axes, const std::vector<const Row*>& plotted,
                       const std::vector<Shape>& shapes) {
    std::string svg;
    for (const Shape shape : shapes) {
        std::vector<std::pair<double, double>> own;
        std::vector<std::pair<double, double>> peer;
        for (const Row* row : plotted) {
            if (row->shape == shape) {
                own.emplace_back(axes.x(row->n),
                                 axes.y(static_cast<double>(row->count.comparisons)));
                peer.emplace_back(axes.x(row->n), axes.y(static_cast<double>(row->peer)));
            }
        }
        svg += polyline(peer, colourOf(shape), "6 4");
        svg += polyline(own, colourOf(shape), "");
    }
    for (const Row* row : plotted) {
        svg += point(axes, *row);
    }
    return svg;
}

// Each shape's colour, solid for quickSort, then the dash of std::sort.
std::string legendOf(const std::vector<Shape>& shapes) {
    std::string svg;
    double y = top + 14;
    for (const Shape shape : shapes) {
        svg += polyline({{left + 12, y - 4}, {left + 36, y - 4}}, colourOf(shape), "");
        svg += text(left + 42, y, std::string(nameOf(shape)) + ": quickSort");
        y += 16;
    }
    svg += polyline({{left + 12, y - 4}, {left + 36, y - 4}}, "#4f5866", "6 4");
    return svg + text(left + 42, y, "dashed: " + peerName() + ", the same inputs");
}

}  // namespace

std::string plotOf(const Measurement& measurement) {
    std::vector<const Row*> plotted;
    for (const Row& row : measurement.rows) {
        if (row.n >= 2) {
            plotted.push_back(&row);
        }
    }
    const Axes axes = axesOf(plotted);
    const std::vector<Shape> shapes = firstSeen(plotted, &Row::shape);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) +
                      "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<title>quickSort's comparisons against n</title>\n";
    svg +=
        "<desc>The comparisons the library's quickSort makes on each shape of input as n "
        "doubles, on log-log axes, beside those of " +
        peerName() + " (dashed) and the curves n(n-1)/2 and log2(n!).</desc>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf7\"/>\n";
    svg += axisLines(axes, plotted);
    svg += guideLines(axes);
    svg += shapeLines(axes, plotted, shapes);
    svg += legendOf(shapes);
    return svg + "</svg>\n";
}

}  // namespace trace
