/*
 * Opens the shared library with dlopen as a host process would, calls its KORVA_INIT and
 * KORVA_KILL entry points, and checks what the services and the list of running libraries hold at
 * each stage. The first test follows one life from absent to unloaded, and the second checks,
 * within a signed-in session, that the host's own INI object outlives the library. Loaded ties the
 * handle to a scope, so it is the end of the inner block that unloads the library.
 */
#include "support/plant.h"

#include "platform/beldu/libraries.h"
#include "platform/rights/rights.h"

#include <dlfcn.h>

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

bool inMemory() {
    // RTLD_NOLOAD only looks, but a hit still adds a reference; without the dlclose the probe
    // itself would keep the library in memory.
    void* handle = dlopen(KORVA_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    return handle != nullptr && dlclose(handle) == 0;
}

/// The library as a host holds it.
class Loaded {
public:
    Loaded() {
        // The member initialiser has already run dlopen here. Throwing from the constructor skips
        // the destructor, so dlclose never gets a null handle.
        if (handle_ == nullptr)
            throw std::runtime_error(dlerror());
    }
    ~Loaded() { dlclose(handle_); }

    void init(ErrorClass* errors, INIClass* ini) {
        reinterpret_cast<void (*)(ErrorClass*, INIClass*)>(dlsym(handle_, "KORVA_INIT"))(errors, ini);
    }
    void kill() { reinterpret_cast<void (*)()>(dlsym(handle_, "KORVA_KILL"))(); }

private:
    void* handle_ = dlopen(KORVA_LIBRARY, RTLD_NOW);
};

TEST(Library, IsLoadedInitialisedShutDownAndUnloaded) {
    const Services& services = servicesInForce();
    ErrorClass hostErrors;
    ErrorClass lateErrors;
    INIClass lateIni;
    ASSERT_FALSE(inMemory());
    {
        Loaded library;
        EXPECT_NE(services.errors, nullptr);
        EXPECT_NE(services.translator, nullptr);
        EXPECT_EQ(AppNameDesc, "grendo");

        library.init(&hostErrors, nullptr);
        // A second init without a kill between must leave the first caller's error object in
        // force.
        library.init(&lateErrors, &lateIni);
        EXPECT_EQ(services.errors, &hostErrors);
        EXPECT_EQ(services.ini->FileName(), "./MF.INI");
        EXPECT_THAT(runningLibraries(),
                    ElementsAre(RunningLibrary{"BELDU", &hostErrors}, RunningLibrary{"VARDOLINEK", &hostErrors},
                                RunningLibrary{"TASPO", &hostErrors}, RunningLibrary{"GRENDO", &hostErrors}));

        library.kill();
        EXPECT_THAT(runningLibraries(), IsEmpty());
        EXPECT_EQ(services.errors, &hostErrors);

        // TASPO is started on its own here, so that a repeated kill has something it could wrongly
        // stop.
        TASPO_INIT(nullptr, nullptr);
        library.kill();
        EXPECT_EQ(runningLibraries().size(), 1) << "A second shutdown stopped a library that another module started";
        TASPO_KILL();
    }
    EXPECT_FALSE(inMemory());
    EXPECT_EQ(services.errors, nullptr);
    EXPECT_EQ(services.ini, nullptr);
    EXPECT_EQ(services.translator, nullptr);
}

using LibraryInPlant = Plant;

TEST_F(LibraryInPlant, ServesTheCallingThreadAndLeavesTheHostsObjectsAlone) {
    INIClass hostIni;
    hostIni.Init("host.ini");
    ScriptedUser& admin = signIn("ADMIN");
    Context& ctx = admin.context();
    {
        Loaded library;
        admin.open([&] { library.init(nullptr, &hostIni); });
        EXPECT_EQ(servicesInForce().ini, &hostIni);
        for (const FileManager* table : ctx.all())
            EXPECT_EQ(table->Errors(), servicesInForce().errors) << table->Prefix();
        EXPECT_NE(ds_Allowed(ctx, "TMaterialIssue"), 0);
        library.kill();
    }
    EXPECT_EQ(hostIni.FileName(), "host.ini");
    // The right is read again only after the kill, and must then be gone.
    ds_Refresh(ctx);
    EXPECT_EQ(ds_Allowed(ctx, "TMaterialIssue"), 0);
}

} // namespace
} // namespace korva::test
