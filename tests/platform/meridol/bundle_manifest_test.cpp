#include <gtest/gtest.h>
#include <meridol/BundleManifest.h>
#include <meridol/MeridolException.h>

#include <string>
#include <vector>

#include "tests/support/PluginManifest.h"

using meridol::framework::BundleManifest;
using meridol::framework::MeridolException;
using meridol::framework::ParseBundleManifest;

namespace {

using kasys::test::kPluginManifestText;
using kasys::test::Utf16LeBytes;

TEST(BundleManifestTest, ReadsTheCanonicalManifest) {
    // The fields are name, symbolic name, version and activator, in this order; the table of valid
    // cases relies on it too.
    EXPECT_EQ(ParseBundleManifest(Utf16LeBytes(kPluginManifestText), u"KaSystemConfig.so"),
              (BundleManifest{u"quelbrook osgi qksystemconfig",
                              u"quelbrook.osgi.plugin.qksystemconfig", u"1.0.0.1",
                              u"quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator"}));
}

struct ValidCase {
    const char* title;
    const char16_t* document;
    // An entry that the document leaves out or leaves empty is expected as an empty string; only
    // the activator is required.
    BundleManifest expected;
};

// Blanks are trimmed at the ends of a text but kept inside it, so "\n  造价 插件\n" becomes "造价 插件".
// Bundle-Vendor and Other are skipped without an error, and of two activators the first counts.
const ValidCase kValid[] = {
    {"LF line ends, tabs and blanks around texts",
     u"\n<veskara>\n\t<Manifest>\n\t\t<Bundle-Name>\n  造价 插件\n</Bundle-Name>\n"
     u"\t\t<Bundle-Activator>  a.b.c\t</Bundle-Activator>\n\t</Manifest>\n</veskara>",
     {u"造价 插件", u"", u"", u"a.b.c"}},
    {"blanks inside tags",
     u"<veskara ><Manifest\r\n><Bundle-Activator >k</Bundle-Activator ></Manifest></veskara >",
     {u"", u"", u"", u"k"}},
    {"predefined entities",
     u"<veskara><Manifest><Bundle-Name>&lt;材料 &amp; 机械&gt; &quot;&apos;</Bundle-Name>"
     u"<Bundle-Activator>k</Bundle-Activator></Manifest></veskara>",
     {u"<材料 & 机械> \"'", u"", u"", u"k"}},
    {"empty and unknown elements",
     u"<veskara><Manifest><Bundle-Version/><Bundle-Vendor>quelbrook</Bundle-Vendor>"
     u"<Bundle-Activator>k</Bundle-Activator></Manifest><Other><x/></Other></veskara>",
     {u"", u"", u"", u"k"}},
    {"first of repeated elements",
     u"<veskara><Manifest><Bundle-Activator>first</Bundle-Activator>"
     u"<Bundle-Activator>second</Bundle-Activator></Manifest></veskara>",
     {u"", u"", u"", u"first"}},
};

TEST(BundleManifestTest, ToleratesWhiteSpaceAndReadsTexts) {
    for (const ValidCase& c : kValid) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ParseBundleManifest(Utf16LeBytes(c.document), u"bundle.so"), c.expected);
    }
}

struct InvalidCase {
    const char* title;
    // Bytes rather than text, because some cases break the encoding itself: a missing or reversed
    // mark, or half a code unit.
    std::vector<unsigned char> bytes;
    const char* expected;  // part of the message after "bundle.so: "
};

std::vector<InvalidCase> InvalidCases() {
    // Valid on its own, so a case built from it fails only through what was added or altered.
    const std::u16string withActivator =
        u"<veskara><Manifest><Bundle-Activator>k</Bundle-Activator></Manifest></veskara>";
    std::vector<unsigned char> odd = Utf16LeBytes(withActivator);
    // The mark and the code units take two bytes each; one more byte leaves half a unit at the
    // end.
    odd.push_back(0x20);
    std::vector<unsigned char> bigEndian = Utf16LeBytes(withActivator);
    // Turns the mark FF FE into FE FF and leaves the text little-endian; the mark alone must be
    // enough for the refusal.
    bigEndian[0] = 0xFE;
    bigEndian[1] = 0xFF;
    // Well-formed documents can fail too: the last cases have the wrong root, or no
    // Bundle-Activator with a non-blank text inside Manifest.
    return {
        {"empty resource", {}, "does not start with the UTF-16LE byte-order mark"},
        {"no byte-order mark", Utf16LeBytes(withActivator, false), "byte-order mark"},
        {"big-endian byte-order mark", bigEndian, "byte-order mark"},
        {"odd number of bytes", odd, "odd number of bytes"},
        {"only white space", Utf16LeBytes(u" \r\n"), "expected the root element"},
        {"XML declaration", Utf16LeBytes(u"<?xml version=\"1.0\"?>" + withActivator),
         "declarations"},
        {"comment", Utf16LeBytes(u"<veskara><!-- x --></veskara>"), "comments"},
        {"attribute", Utf16LeBytes(u"<veskara lang=\"zh\"></veskara>"),
         "attributes are not supported"},
        {"mismatched end tag", Utf16LeBytes(u"<veskara><Manifest></veskara>"),
         "end tag </veskara> does not close <Manifest>"},
        {"unclosed element", Utf16LeBytes(u"<veskara><Manifest>"),
         "element <Manifest> is not closed"},
        {"end tag without start", Utf16LeBytes(u"<veskara></veskara></Manifest>"),
         "without a start tag"},
        {"text outside the root", Utf16LeBytes(withActivator + u"x"),
         "text outside the root element"},
        {"mixed text and elements", Utf16LeBytes(u"<veskara>a<Manifest/></veskara>"),
         "text and elements mixed in <veskara>"},
        {"text after child elements", Utf16LeBytes(u"<veskara><Manifest/>a</veskara>"),
         "text and elements mixed in <veskara>"},
        {"two roots", Utf16LeBytes(u"<veskara/><veskara/>"), "more than one root element"},
        {"unknown entity", Utf16LeBytes(u"<veskara>&nbsp;</veskara>"), "unknown entity"},
        {"missing element name", Utf16LeBytes(u"<veskara><></veskara>"),
         "expected an element name"},
        {"wrong root", Utf16LeBytes(u"<Manifest><Bundle-Activator>k</Bundle-Activator></Manifest>"),
         "manifest root element is <Manifest>, expected <veskara>"},
        {"no Bundle-Activator",
         Utf16LeBytes(u"<veskara><Manifest><Bundle-Name>n</Bundle-Name></Manifest></veskara>"),
         "manifest has no Bundle-Activator"},
        {"blank Bundle-Activator",
         Utf16LeBytes(u"<veskara><Manifest><Bundle-Activator> \r\n</Bundle-Activator></Manifest>"
                      u"</veskara>"),
         "manifest has no Bundle-Activator"},
        {"Bundle-Activator outside Manifest",
         Utf16LeBytes(u"<veskara><Bundle-Activator>k</Bundle-Activator></veskara>"),
         "manifest has no Bundle-Activator"},
    };
}

TEST(BundleManifestTest, RejectsMalformedManifestsNamingTheSource) {
    for (const InvalidCase& c : InvalidCases()) {
        SCOPED_TRACE(c.title);
        try {
            ParseBundleManifest(c.bytes, u"bundle.so");
            ADD_FAILURE() << "accepted";
        } catch (const MeridolException& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("bundle.so: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

struct RefusedCase {
    const char* title;
    // An owning string: the documents are joined from pieces, and one contains U+0000, at which a
    // null-terminated pointer would end.
    std::u16string document;
    std::string message;  // after "bundle.so: malformed manifest: "
};

// What an XML library reads but a manifest must not hold: a DTD, whose
// entities would be expanded or whose file fetched, entity and character
// references, CDATA, and characters that XML text cannot carry. The texts
// before the faults hold characters beyond ASCII (U+1D11E takes two UTF-16
// code units), so the positions show that they count UTF-16 characters.
std::vector<RefusedCase> RefusedCases() {
    const std::u16string activator = u"<Bundle-Activator>k</Bundle-Activator>";
    const std::u16string named = u"<veskara><Manifest><Bundle-Name>造价𝄞</Bundle-Name>";
    const std::u16string end = u"</Manifest></veskara>";
    const std::string markup =
        "declarations, comments and processing instructions are not supported";
    return {
        {"DTD with nested entities",
         u"<!DOCTYPE veskara [<!ENTITY a \"k\"><!ENTITY b \"&a;&a;&a;\">]>"
         u"<veskara><Manifest><Bundle-Activator>&b;</Bundle-Activator>" +
             end,
         markup + " at character 0"},
        {"DTD naming an external file",
         u"<!DOCTYPE veskara SYSTEM \"http://localhost/veskara.dtd\"><veskara><Manifest>" +
             activator + end,
         markup + " at character 0"},
        {"DTD inside the root",
         u"<veskara><Manifest>" + activator + u"</Manifest><!DOCTYPE x></veskara>",
         markup + " at character 68"},
        {"undeclared entity", named + u"<Bundle-Activator>&b;</Bundle-Activator>" + end,
         "unknown entity at character 68"},
        {"character reference", named + u"<Bundle-Activator>&#107;</Bundle-Activator>" + end,
         "unknown entity at character 68"},
        {"CDATA section", named + u"<Bundle-Activator><![CDATA[k]]></Bundle-Activator>" + end,
         "CDATA sections are not supported at character 68"},
        {"unterminated CDATA section", named + u"<Bundle-Activator><![CDATA[k" + end,
         "CDATA sections are not supported at character 68"},
        {"unterminated comment", named + u"<!-- " + activator + end, markup + " at character 50"},
        {"end tag after wide characters", named + u"</Manifest></veskar>",
         "end tag </veskar> does not close <veskara> at character 70"},
        {"U+0000 in a text",
         u"<veskara><Manifest><Bundle-Activator>k" + std::u16string(1, u'\0') +
             u"x</Bundle-Activator>" + end,
         "character U+0000 is not allowed at character 38"},
        {"unpaired surrogate after a pair",
         u"<veskara><Manifest><Bundle-Name>𝄞\xDC00</Bundle-Name>" + activator + end,
         "unpaired UTF-16 surrogate at character 34"},
        {"element name that XML does not allow",
         u"<veskara><Manifest>" + activator + u"<x;y/>" + end,
         "attributes are not supported, expected '>' after <x at character 59"},
    };
}

TEST(BundleManifestTest, RefusesWhatOnlyAnXmlLibraryWouldRead) {
    for (const RefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.title);
        try {
            ParseBundleManifest(Utf16LeBytes(c.document), u"bundle.so");
            ADD_FAILURE() << "accepted";
        } catch (const MeridolException& error) {
            // The whole message is compared, not just a part as for the malformed cases, so a
            // shifted position fails the test.
            EXPECT_EQ(error.what(), "bundle.so: malformed manifest: " + c.message);
        }
    }
}

TEST(BundleManifestTest, DeepNestingNeedsNoStack) {
    // A parser that called itself for each element would need 200000 nested calls and could
    // overflow the stack, which ends the process instead of failing one test.
    constexpr int kDepth = 200000;
    std::u16string document = u"<veskara>";
    for (int i = 0; i < kDepth; ++i)
        document += u"<a>";
    for (int i = 0; i < kDepth; ++i)
        document += u"</a>";
    document += u"</veskara>";
    // The tags balance, but there is no Bundle-Activator, so the expected outcome is an ordinary
    // exception.
    EXPECT_THROW(ParseBundleManifest(Utf16LeBytes(document), u"deep.so"), MeridolException);
}

// A deep subtree is walked to its end: the entry after it is read, and an
// element left open at its bottom is named.
TEST(BundleManifestTest, DeepSubtreeIsReadToItsEnd) {
    constexpr int kDepth = 200000;
    std::u16string open = u"<veskara><Manifest>";
    for (int i = 0; i < kDepth; ++i)
        open += u"<a>";
    // Copied before the end tags are added; `open` stays unclosed for the second half of the test.
    std::u16string closed = open;
    for (int i = 0; i < kDepth; ++i)
        closed += u"</a>";
    closed += u"<Bundle-Activator>k</Bundle-Activator></Manifest></veskara>";
    EXPECT_EQ(ParseBundleManifest(Utf16LeBytes(closed), u"deep.so").activator, u"k");
    try {
        ParseBundleManifest(Utf16LeBytes(open), u"deep.so");
        ADD_FAILURE() << "accepted";
    } catch (const MeridolException& error) {
        // The position is the end of the input, 19 + 3 * 200000 = 600019, and the element named is
        // the innermost open one, not Manifest or veskara.
        EXPECT_EQ(error.what(),
                  "deep.so: malformed manifest: element <a> is not closed at character " +
                      std::to_string(open.size()));
    }
}

}  // namespace
