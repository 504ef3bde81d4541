/*
 * Builds a two-level table, resource type text to specialty text to library name, and answers
 * lookups in it for a given project. Load fills types_ and keeps the texts in texts_, so a query
 * made before it finds nothing. Loading and querying share IsAskedFor and SpecialtyKey, so the
 * load can report groups and rows by the very rules that decide what a query can reach.
 */
#include "config/CDefaultResLibConfig.h"

#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>

#include "host/ProjectObjects.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

void CDefaultResLibConfig::Load() {
    // The path names the file itself and is used as given.
    const std::optional<CString> path = context_.paths.Path(kDefaultResLibKey);
    if (!path)
        return;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, context_.MakeReporter(), shapes::kDefaultLibRoot);
    // A repeated specialty within a group takes the later library.
    const loom::access::CXmlAttrName specialty(shapes::kDefaultLibSpecialty.name);
    const loom::access::CXmlAttrName library(shapes::kDefaultLibLibrary.name);
    ReadKeyedGroups(root,
                    {shapes::kDefaultLibType.name, RepeatedGroup::kReplace, EmptyGroupKey::kKeep,
                     UnreachableType},
                    types_, texts_, context_.MakeReporter(),
                    [&](SpecialtyTable& specialties, const loom::access::CXmlElementView& row,
                        const GroupRows& rows) {
                        ReadRow(specialties, texts_, row, specialty, library, rows);
                    });
}

void CDefaultResLibConfig::ReadRow(SpecialtyTable& specialties, TextArena& texts,
                                   const loom::access::CXmlElementView& row,
                                   const loom::access::CXmlAttrName& specialty,
                                   const loom::access::CXmlAttrName& library,
                                   const GroupRows& rows) {
    // The check below serves reporting alone, so it is skipped when the reporter is off and wants
    // no entries. The pair is handed to the table on either path.
    if (rows.reporter || rows.reporter.WantsEntries()) {
        const CString specialtyText = Attr(row, specialty);
        // A query's key is the text of an enum value, so a row can be found only if its specialty
        // comes back unchanged from text to enum to text. A text that converts to a value spelled
        // differently fails here too.
        if (SpecialtyKey(TextToESpecType(specialtyText, 0)) != specialtyText) {
            rows.reporter.Warn(row, [&] {
                return RuledMessage(ReportRule::kUnknownValue,
                                    UnknownMessage("specialty", specialtyText));
            });
            // The row is still stored, but with an empty GroupRows, so the group's reporter and
            // key history are not passed on for a row already warned about.
            StoreAttrPair(specialties, texts, row, specialty, library, GroupRows{});
            return;
        }
    }
    StoreAttrPair(specialties, texts, row, specialty, library, rows);
}

bool CDefaultResLibConfig::IsAskedFor(const CString& resourceType) {
    return TextToEResourceType(resourceType, 0) != ERESOURCE_UNKNOWN;
}

CString CDefaultResLibConfig::SpecialtyKey(ESpecType specialty) {
    return ESpecTypeToText(specialty);
}

std::vector<std::string> CDefaultResLibConfig::UnreachableType(
    const loom::access::CXmlElement& group, const char16_t* attribute, const CString& type,
    bool explain) {
    // The empty type is tested first to give it its own message; the next test would otherwise
    // describe it as an unknown resource type.
    if (type.IsEmpty())
        return {Explained(explain, [&] { return GroupIgnoredMessage(group, attribute); })};
    if (!IsAskedFor(type))
        return {Explained(explain, [&] {
            return UnknownMessage("resource type", type) + ": its rows are ignored";
        })};
    return {};
}

CString CDefaultResLibConfig::GetDefaultResLib(CString resourceType, IProjectInfo* project) {
    if (!project || !IsAskedFor(resourceType))
        return CString();
    const SpecialtyTable* specialties = types_.Find(resourceType.view());
    if (!specialties)
        return CString();
    // The specialty goes through the same SpecialtyKey that ReadRow checks against; changing one
    // side alone would make the load's warnings disagree with the lookups.
    const std::u16string_view* library =
        specialties->Find(SpecialtyKey(project->GetSpecType()).view());
    return library ? CString(*library) : CString();
}
