/*
 * Builds the XML manifest of a SCORM package and zips it together with the page. manifestOf writes
 * the elements in document order, taking the root and metadata from headOf and the pass rule from
 * masteryOf; both branch on the version, as does the spelling of the resource's type attribute.
 * scormPackageOf then stores that manifest and the page under the names a course system looks up.
 * No state is kept between calls, so one exercise gives one manifest.
 */
#include "output/scorm_package.h"

#include "core/input.h"
#include "core/learner.h"
#include "output/zip_archive.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace trace {

namespace {

// The package's identifier: the same for the same exercise link.
std::string identifierOf(const ScormExercise& exercise) {
    // Eight hex digits and the terminating null. The zero padding keeps the length fixed: a hash
    // of 0x2a gives 0000002a.
    char digest[9];
    std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(fnv1a(exercise.fragment)));
    return std::string("quicksort-trace-") + digest;
}

// The manifest's root element's attributes and its metadata, by version.
// It names no schema files: the package holds none, and a course system
// knows each version's own.
std::string headOf(ScormVersion version, const std::string& identifier) {
    // The prefixes bound here are the ones used further down: adlcp by the mastery score and the
    // resource's type, imsss by the 2004 sequencing block.
    if (version == ScormVersion::scorm12) {
        return "<manifest identifier=\"" + identifier +
               "\" version=\"1.0\"\n"
               "  xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
               "  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\">\n"
               "  <metadata>\n"
               "    <schema>ADL SCORM</schema>\n"
               "    <schemaversion>1.2</schemaversion>\n"
               "  </metadata>\n";
    }
    return "<manifest identifier=\"" + identifier +
           "\" version=\"1\"\n"
           "  xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"\n"
           "  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_v1p3\"\n"
           "  xmlns:adlseq=\"http://www.adlnet.org/xsd/adlseq_v1p3\"\n"
           "  xmlns:adlnav=\"http://www.adlnet.org/xsd/adlnav_v1p3\"\n"
           "  xmlns:imsss=\"http://www.imsglobal.org/xsd/imsss\">\n"
           "  <metadata>\n"
           "    <schema>ADL SCORM</schema>\n"
           "    <schemaversion>2004 4th Edition</schemaversion>\n"
           "  </metadata>\n";
}

// What the item says of passing: SCORM 1.2's mastery score, or SCORM
// 2004's primary objective, satisfied by a normalized measure.
std::string masteryOf(const ScormExercise& exercise) {
    // Tests whether a percentage is present, not its value: a mastery of 0 still writes a rule.
    if (!exercise.mastery) {
        return "";
    }
    const int percent = *exercise.mastery;
    if (exercise.version == ScormVersion::scorm12) {
        return "        <adlcp:masteryscore>" + std::to_string(percent) + "</adlcp:masteryscore>\n";
    }
    // SCORM 2004 wants a fraction where 1.2 takes the percentage: 80 becomes 0.80 and 100 becomes
    // 1.00.
    char measure[8];
    std::snprintf(measure, sizeof measure, "%.2f", percent / 100.0);
    return std::string(
               "        <imsss:sequencing>\n"
               "          <imsss:objectives>\n"
               "            <imsss:primaryObjective objectiveID=\"exercise\" "
               "satisfiedByMeasure=\"true\">\n"
               "              <imsss:minNormalizedMeasure>") +
           measure +
           "</imsss:minNormalizedMeasure>\n"
           "            </imsss:primaryObjective>\n"
           "          </imsss:objectives>\n"
           "        </imsss:sequencing>\n";
}

}  // namespace

// Matches the whole name exactly, so "2004 4th Edition" gives nothing.
std::optional<ScormVersion> scormVersionNamed(std::string_view name) {
    if (name == "1.2") {
        return ScormVersion::scorm12;
    }
    if (name == "2004") {
        return ScormVersion::scorm2004;
    }
    return std::nullopt;
}

std::string manifestOf(const ScormExercise& exercise) {
    // Put through xmlText once for both title elements. The identifier needs no such step, being
    // fixed text and hex digits.
    const std::string title =
        xmlText(exercise.title.empty() ? "quicksort-trace exercise" : exercise.title);
    // The two versions differ in the case of one letter, and XML names are case-sensitive.
    const char* const scormType =
        exercise.version == ScormVersion::scorm12 ? "adlcp:scormtype" : "adlcp:scormType";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += headOf(exercise.version, identifierOf(exercise));
    xml += "  <organizations default=\"exercise\">\n";
    xml += "    <organization identifier=\"exercise\">\n";
    xml += "      <title>" + title + "</title>\n";
    // identifierref must equal the resource's identifier below, or the item would lead to no page.
    xml += "      <item identifier=\"item\" identifierref=\"page\">\n";
    xml += "        <title>" + title + "</title>\n";
    xml += masteryOf(exercise);
    xml += "      </item>\n";
    xml += "    </organization>\n";
    xml += "  </organizations>\n";
    xml += "  <resources>\n";
    xml += "    <resource identifier=\"page\" type=\"webcontent\" ";
    xml += scormType;
    xml += "=\"sco\" href=\"index.html\">\n";
    xml += "      <file href=\"index.html\"/>\n";
    xml += "    </resource>\n";
    xml += "  </resources>\n";
    xml += "</manifest>\n";
    return xml;
}

std::optional<std::string> scormPackageOf(const ScormExercise& exercise, std::string page,
                                          std::string& error) {
    // The second name must match the href that manifestOf writes. A failure comes back as
    // zipArchive reports it, through error.
    return zipArchive({{"imsmanifest.xml", manifestOf(exercise)}, {"index.html", std::move(page)}},
                      error);
}

}  // namespace trace
