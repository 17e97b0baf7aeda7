// What the library does outside any window: when it is loaded, initialised, shut down and unloaded.

#include "korva/entry.h"
#include "platform/beldu/libraries.h"
#include "platform/rights/rights.h"

#include <utility>

namespace korva {
namespace {

/// Lives from loading to unloading, so that windows work even for a host that never calls KORVA_INIT.
struct Library {
    Library() {
        INIMgr.Init("./MF.INI");
        Services& services = servicesInForce();
        services.ini = &INIMgr;
        if (services.errors == nullptr)
            services.errors = &GlobalErrors;
        services.translator = &Translator;
        ds_SetPath("DBA.SEC");
        AppNameDesc = "grendo";
    }

    ~Library() {
        ds_CloseTables();
        Translator.Kill();
        INIMgr.Kill();
        servicesInForce() = {};
    }

    TranslatorClass Translator;
    ErrorClass GlobalErrors;
    INIClass INIMgr;
    bool initialised = false;
    bool shutDown = false;
} library;

} // namespace

void KORVA_INIT(ErrorClass* errors, INIClass* ini) {
    if (std::exchange(library.initialised, true))
        return;
    Services& services = servicesInForce();
    if (errors != nullptr)
        services.errors = errors;
    if (ini != nullptr)
        services.ini = ini;

    // The table managers of all other threads have no handler of their own, and report to the one in force.
    if (Context* ctx = Context::ofThisThread())
        for (FileManager* table : ctx->all())
            table->SetErrors(services.errors);

    BELDU_INIT(errors, ini);
    VARDOLINEK_INIT(errors, ini);
    TASPO_INIT(errors, ini);
    GRENDO_INIT(errors, ini);
}

void KORVA_KILL() {
    if (std::exchange(library.shutDown, true))
        return;
    BELDU_KILL();
    VARDOLINEK_KILL();
    TASPO_KILL();
    GRENDO_KILL();
}

} // namespace korva
