/*
 * Turns a measurement into a column table with a legend for a reader, and into a JSON document.
 * Both walk the rows in their given order and share the ratio's formatting, so the two show the
 * same rounded figure. The whole-document JSON is built from the single-row objects. A value that
 * is absent shows as "-" in the table and as null in the JSON.
 */
#include "output/measure_output.h"

#include "core/text.h"

#include <cmath>
#include <cstddef>

namespace trace {

std::string ratioText(double ratio) { return fixedText(ratio, 2); }

// n must be at least 1, as the logarithm of 0 is minus infinity; 1024 gives "10.0".
std::string log2Text(int n) { return fixedText(std::log2(static_cast<double>(n)), 1); }

namespace {

// A count, or "-" where there is none.
std::string countText(const std::optional<long long>& count) {
    // This tests presence, not value, so a count of 0 still prints as "0".
    return count ? std::to_string(*count) : "-";
}

}  // namespace

std::string measureText(const Measurement& measurement) {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(measurement.rows.size());
    for (const Row& row : measurement.rows) {
        const Count& count = row.count;
        // The twelve cells stand in the order of the headings passed to columnsText below; a
        // column added or moved here must change there too.
        lines.push_back({std::string(nameOf(row.shape)), std::to_string(row.n),
                         std::to_string(count.calls), std::to_string(count.comparisons),
                         std::to_string(count.exchanges), std::to_string(count.greatestDepth),
                         log2Text(row.n), std::to_string(count.greatestStack),
                         row.ratio ? ratioText(*row.ratio) : "-", std::to_string(row.peer),
                         countText(row.oneIndex), countText(row.firstValue)});
    }
    return columnsText({"shape", "n", "calls", "comparisons", "exchanges", "depth", "log2 n",
                        "stack", "ratio", "std::sort", "one-index", "first-value"},
                       lines, 1) +
           "\nratio: the comparisons over those at half the size (about 2 where they grow as\n"
           "n log n, 4 where they grow as n squared); depth: the tree's deepest level;\n"
           "std::sort: the comparisons of " +
           peerName() +
           " on the same values;\n"
           "one-index and first-value: those of quicksort with the one-index scan, and with\n"
           "each range's first value as its pivot (- past " +
           std::to_string(otherSortBudget) + " comparisons)\n";
}

std::string rowJson(const Row& row) {
    const Count& count = row.count;
    // Names go in unescaped, so they must hold no quotation mark or backslash. The ratio is
    // unquoted, a number already rounded to two decimals.
    std::string json =
        "{\"shape\":\"" + std::string(nameOf(row.shape)) + "\",\"n\":" + std::to_string(row.n) +
        ",\"calls\":" + std::to_string(count.calls) +
        ",\"comparisons\":" + std::to_string(count.comparisons) +
        ",\"exchanges\":" + std::to_string(count.exchanges) +
        ",\"depth\":" + std::to_string(count.greatestDepth) +
        ",\"stack\":" + std::to_string(count.greatestStack) +
        ",\"ratio\":" + (row.ratio ? ratioText(*row.ratio) : "null") +
        ",\"peer\":" + std::to_string(row.peer) +
        ",\"oneIndex\":" + (row.oneIndex ? std::to_string(*row.oneIndex) : "null") +
        ",\"firstValue\":" + (row.firstValue ? std::to_string(*row.firstValue) : "null") + "}";
    return json;
}

std::string measureJson(const Measurement& measurement) {
    std::string json = "{\"version\":" + std::to_string(measureJsonVersion) +
                       ",\"kind\":\"measure\",\"peer\":\"" + peerName() +
                       "\",\"budget\":" + std::to_string(measureBudget) + ",\n\"rows\":[\n";
    for (std::size_t k = 0; k < measurement.rows.size(); ++k) {
        // JSON allows no trailing comma: of three rows, k = 0 and 1 end in a comma and k = 2 does
        // not. Without rows the array stays empty and valid.
        json += rowJson(measurement.rows[k]) + (k + 1 < measurement.rows.size() ? ",\n" : "\n");
    }
    return json + "]}\n";
}

}  // namespace trace
