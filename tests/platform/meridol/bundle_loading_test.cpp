/*
 * Loads real test bundles through Framework and checks what each stage leaves behind: the services
 * the context can see, the exception text, and the order of the messages the bundles log. The
 * fixture pairs a log capture with a framework, and the bundles write to the logger that
 * BundleMessages reads, so its list is a trace of activator, service and library lifetimes. Tests
 * that need the messages of the framework's own destruction end it early with reset() and read the
 * list afterwards.
 */
#include <gtest/gtest.h>
#include <meridol/Framework.h>
#include <meridol/ISystemServiceManager.h>
#include <meridol/MeridolException.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "tests/support/TempDir.h"

using meridol::framework::Bundle;
using meridol::framework::Framework;
using meridol::framework::ISystemServiceManager;
using meridol::framework::MeridolException;

namespace {

using Messages = std::vector<std::u16string>;

// Must equal the logger name used in TestBundle.h; with another name the lists would come back
// empty.
constexpr const char16_t* kBundleLog = u"MeridolTestBundle";

class BundleLoadingTest : public ::testing::Test {
protected:
    Messages BundleMessages() const { return capture.Messages(kBundleLog); }

    // The message of the MeridolException that loading `path` raises.
    std::string LoadFailure(const CString& path) {
        // Only MeridolException is turned into text; another exception type escapes and fails the
        // test. A load that succeeds gives "no failure", which lacks the path prefix the caller
        // checks.
        try {
            framework->LoadBundle(path);
        } catch (const MeridolException& error) {
            return error.what();
        }
        return "no failure";
    }

    // Declared before the framework so that it is destroyed after it: messages logged while the
    // framework unloads its bundles still reach the sink.
    meridol_test::LogCapture capture;
    // std::in_place constructs the framework at once; a plain optional would start empty.
    std::optional<Framework> framework{std::in_place};
};

// The order matters: the activator goes before the service it published, and both go before the
// library, which holds the code of their destructors.
const Messages kGoodLifeCycle = {u"activator created", u"started as meridol.test.good",
                                 u"stopped",           u"activator destroyed",
                                 u"service destroyed", u"library unloaded"};

TEST_F(BundleLoadingTest, LoadsAndStartsAGoodBundle) {
    Bundle& bundle = framework->LoadBundle(MERIDOL_TEST_GOOD_BUNDLE);
    EXPECT_EQ(bundle.GetPath(), CString(MERIDOL_TEST_GOOD_BUNDLE));
    EXPECT_EQ(bundle.GetManifest().symbolicName, u"meridol.test.good");
    EXPECT_EQ(bundle.GetContext().getSymbolicName(), u"meridol.test.good");
    EXPECT_EQ(BundleMessages(), (Messages{u"activator created", u"started as meridol.test.good"}));

    // Its service is visible to the host and to the other bundles.
    EXPECT_TRUE(framework->GetContext().hasService(u"test_greeting_service"));
    const auto manager = framework->GetContext()
                             .getService(u"SystemServiceManager")
                             .dynamicCast<ISystemServiceManager>();
    ASSERT_TRUE(manager);
    // Compares addresses: both lookups must hand out the same object, not two equal ones.
    EXPECT_EQ(manager->getService(u"test_greeting_service"),
              framework->GetContext().getService(u"test_greeting_service").get());
}

TEST_F(BundleLoadingTest, UnloadStopsDestroysWithdrawsAndCloses) {
    Bundle& bundle = framework->LoadBundle(MERIDOL_TEST_GOOD_BUNDLE);
    framework->UnloadBundle(bundle);
    EXPECT_EQ(BundleMessages(), kGoodLifeCycle);
    EXPECT_FALSE(framework->GetContext().hasService(u"test_greeting_service"));
    EXPECT_TRUE(framework->GetContext().hasService(u"SystemServiceManager"));
}

TEST_F(BundleLoadingTest, FrameworkEndUnloadsItsBundles) {
    framework->LoadBundle(MERIDOL_TEST_GOOD_BUNDLE);
    framework.reset();
    EXPECT_EQ(BundleMessages(), kGoodLifeCycle);
}

TEST_F(BundleLoadingTest, BundleCanBeLoadedAgainAfterUnloading) {
    framework->UnloadBundle(framework->LoadBundle(MERIDOL_TEST_GOOD_BUNDLE));
    // Without the clear, the messages of the first life cycle would stay in front and the
    // comparison with a single cycle would fail.
    capture.sink().clear();
    framework->LoadBundle(MERIDOL_TEST_GOOD_BUNDLE);
    EXPECT_TRUE(framework->GetContext().hasService(u"test_greeting_service"));
    framework.reset();
    EXPECT_EQ(BundleMessages(), kGoodLifeCycle);
}

TEST_F(BundleLoadingTest, UnloadingAForeignBundleIsRefused) {
    Framework other;
    Bundle& foreign = other.LoadBundle(MERIDOL_TEST_GOOD_BUNDLE);
    EXPECT_THROW(framework->UnloadBundle(foreign), MeridolException);
    // The refused bundle must stay running, so no stop or destruction message may follow. `other`
    // unloads it at the end of the scope, after this check.
    EXPECT_EQ(BundleMessages(), (Messages{u"activator created", u"started as meridol.test.good"}));
}

TEST_F(BundleLoadingTest, BrokenBundlesAreReportedAndLeaveNothingLoaded) {
    const kasys::test::TempDir dir;
    const CString textFile = CString::FromUtf8(dir.Write("KaNotes.so", "工程量清单\n").string());
    const CString missing = CString::FromUtf8((dir.path() / "KaMissing.so").string());
    // A named pipe without a writer: an open that waited for one would not return.
    const std::filesystem::path pipePath = dir.path() / "KaPipe.so";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0644), 0);
    const CString pipe = CString::FromUtf8(pipePath.string());
    // `logged` shows what had to be undone. When start fails, the service is already published, so
    // activator, service and library all have to go. The bundle without an activator has no unload
    // hook, so only its object reports.
    const struct {
        const char* title;
        CString path;
        const char* expected;
        Messages logged;
    } cases[] = {
        {"no manifest", MERIDOL_TEST_NO_MANIFEST_BUNDLE, "no bundle manifest", {}},
        {"activator not registered",
         MERIDOL_TEST_UNKNOWN_ACTIVATOR_BUNDLE,
         "createObject returned no activator for 'meridol.test.unregistered'",
         {u"library unloaded"}},
        {"object that is no activator",
         MERIDOL_TEST_NOT_ACTIVATOR_BUNDLE,
         "createObject returned an object that is not an activator for 'meridol.test.service'",
         {u"object destroyed"}},
        {"activator failing to start",
         MERIDOL_TEST_FAILING_START_BUNDLE,
         "the activator failed to start: ledger database offline",
         {u"activator destroyed", u"service destroyed", u"library unloaded"}},
        {"not an ELF file", textFile, "not an ELF shared library", {}},
        {"missing file", missing, "cannot open", {}},
        {"named pipe", pipe, "not a regular file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        capture.sink().clear();
        const std::string message = LoadFailure(c.path);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(message.rfind(c.path.ToUtf8() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(BundleMessages(), c.logged);
        EXPECT_FALSE(framework->GetContext().hasService(u"test_ledger_service"));
    }
}

TEST_F(BundleLoadingTest, FailingStopIsReportedAfterUnloadingAllTheSame) {
    Bundle& bundle = framework->LoadBundle(MERIDOL_TEST_FAILING_STOP_BUNDLE);
    ASSERT_TRUE(framework->GetContext().hasService(u"test_ledger_service"));
    try {
        framework->UnloadBundle(bundle);
        FAIL() << "stop failure not reported";
    } catch (const MeridolException& error) {
        EXPECT_NE(std::string(error.what()).find("the activator failed to stop: ledger still busy"),
                  std::string::npos)
            << error.what();
    }
    // The failing bundle logs neither the creation of its activator nor its stop, so the list
    // begins with the destruction.
    EXPECT_EQ(BundleMessages(),
              (Messages{u"activator destroyed", u"service destroyed", u"library unloaded"}));
    EXPECT_FALSE(framework->GetContext().hasService(u"test_ledger_service"));
}

TEST_F(BundleLoadingTest, FailingStopAtFrameworkEndIsLogged) {
    framework->LoadBundle(MERIDOL_TEST_FAILING_STOP_BUNDLE);
    framework.reset();
    EXPECT_EQ(BundleMessages(),
              (Messages{u"activator destroyed", u"service destroyed", u"library unloaded"}));
    // The framework's end offers no caller an exception to catch, so the stop failure is expected
    // as a single message of the framework's own logger.
    const Messages logged = capture.Messages(u"Meridol");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(u"ledger still busy"), std::u16string::npos);
}

}  // namespace
