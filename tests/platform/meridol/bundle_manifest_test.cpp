#include <gtest/gtest.h>
#include <meridol/BundleManifest.h>
#include <meridol/MeridolException.h>

#include <string>
#include <vector>

using meridol::framework::BundleManifest;
using meridol::framework::MeridolException;
using meridol::framework::ParseBundleManifest;

namespace {

std::vector<unsigned char> Utf16Le(std::u16string_view text, bool byteOrderMark = true) {
    std::vector<unsigned char> bytes;
    if (byteOrderMark)
        bytes = {0xFF, 0xFE};
    for (const char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

constexpr char16_t kCanonical[] =
    u"<veskara>\r\n"
    u"  <Manifest>\r\n"
    u"    <Bundle-Name>quelbrook osgi qksystemconfig</Bundle-Name>\r\n"
    u"    <Bundle-SymbolicName>quelbrook.osgi.plugin.qksystemconfig</Bundle-SymbolicName>\r\n"
    u"    <Bundle-Version>1.0.0.1</Bundle-Version>\r\n"
    u"    <Bundle-Activator>quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator"
    u"</Bundle-Activator>\r\n"
    u"  </Manifest>\r\n"
    u"</veskara>\r\n";

TEST(BundleManifestTest, ReadsTheCanonicalManifest) {
    EXPECT_EQ(ParseBundleManifest(Utf16Le(kCanonical), u"KaSystemConfig.so"),
              (BundleManifest{u"quelbrook osgi qksystemconfig",
                              u"quelbrook.osgi.plugin.qksystemconfig", u"1.0.0.1",
                              u"quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator"}));
}

struct ValidCase {
    const char* title;
    const char16_t* document;
    BundleManifest expected;
};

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
        EXPECT_EQ(ParseBundleManifest(Utf16Le(c.document), u"bundle.so"), c.expected);
    }
}

struct InvalidCase {
    const char* title;
    std::vector<unsigned char> bytes;
    const char* expected;  // part of the message after "bundle.so: "
};

std::vector<InvalidCase> InvalidCases() {
    const std::u16string withActivator =
        u"<veskara><Manifest><Bundle-Activator>k</Bundle-Activator></Manifest></veskara>";
    std::vector<unsigned char> odd = Utf16Le(withActivator);
    odd.push_back(0x20);
    std::vector<unsigned char> bigEndian = Utf16Le(withActivator);
    bigEndian[0] = 0xFE;
    bigEndian[1] = 0xFF;
    return {
        {"empty resource", {}, "does not start with the UTF-16LE byte-order mark"},
        {"no byte-order mark", Utf16Le(withActivator, false), "byte-order mark"},
        {"big-endian byte-order mark", bigEndian, "byte-order mark"},
        {"odd number of bytes", odd, "odd number of bytes"},
        {"only white space", Utf16Le(u" \r\n"), "expected the root element"},
        {"XML declaration", Utf16Le(u"<?xml version=\"1.0\"?>" + withActivator), "declarations"},
        {"comment", Utf16Le(u"<veskara><!-- x --></veskara>"), "comments"},
        {"attribute", Utf16Le(u"<veskara lang=\"zh\"></veskara>"), "attributes are not supported"},
        {"mismatched end tag", Utf16Le(u"<veskara><Manifest></veskara>"),
         "end tag </veskara> does not close <Manifest>"},
        {"unclosed element", Utf16Le(u"<veskara><Manifest>"), "element <Manifest> is not closed"},
        {"end tag without start", Utf16Le(u"<veskara></veskara></Manifest>"),
         "without a start tag"},
        {"text outside the root", Utf16Le(withActivator + u"x"), "text outside the root element"},
        {"mixed text and elements", Utf16Le(u"<veskara>a<Manifest/></veskara>"),
         "text and elements mixed in <veskara>"},
        {"text after child elements", Utf16Le(u"<veskara><Manifest/>a</veskara>"),
         "text and elements mixed in <veskara>"},
        {"two roots", Utf16Le(u"<veskara/><veskara/>"), "more than one root element"},
        {"unknown entity", Utf16Le(u"<veskara>&nbsp;</veskara>"), "unknown entity"},
        {"missing element name", Utf16Le(u"<veskara><></veskara>"), "expected an element name"},
        {"wrong root", Utf16Le(u"<Manifest><Bundle-Activator>k</Bundle-Activator></Manifest>"),
         "manifest root element is <Manifest>, expected <veskara>"},
        {"no Bundle-Activator",
         Utf16Le(u"<veskara><Manifest><Bundle-Name>n</Bundle-Name></Manifest></veskara>"),
         "manifest has no Bundle-Activator"},
        {"blank Bundle-Activator",
         Utf16Le(u"<veskara><Manifest><Bundle-Activator> \r\n</Bundle-Activator></Manifest>"
                 u"</veskara>"),
         "manifest has no Bundle-Activator"},
        {"Bundle-Activator outside Manifest",
         Utf16Le(u"<veskara><Bundle-Activator>k</Bundle-Activator></veskara>"),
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

TEST(BundleManifestTest, DeepNestingNeedsNoStack) {
    constexpr int kDepth = 200000;
    std::u16string document = u"<veskara>";
    for (int i = 0; i < kDepth; ++i)
        document += u"<a>";
    for (int i = 0; i < kDepth; ++i)
        document += u"</a>";
    document += u"</veskara>";
    EXPECT_THROW(ParseBundleManifest(Utf16Le(document), u"deep.so"), MeridolException);
}

}  // namespace
