/*
 * Tracks the procedures running on a thread, turns SQL errors into messages, and keeps settings
 * and translated captions. servicesInForce() hands out one shared Services, whose unset error
 * handler falls back to a plain one. INIClass locks around each file access, while TranslatorClass
 * has no lock and so must be filled before other threads read it.
 */
#include "services.h"

#include "context.h"

// The file is kept in UTF-8, like every text here.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace korva {

void ErrorClass::SetProcedureName(ErrorStatusClass& status, const std::string& name) {
    // Works as a stack: "A", then "B", then no name leaves "A" as the innermost.
    if (!name.empty())
        status.procedures.push_back(name);
    else if (!status.procedures.empty())
        status.procedures.pop_back();
}

std::string ErrorClass::GetProcedureName(const ErrorStatusClass& status) const {
    return status.procedures.empty() ? "" : status.procedures.back();
}

void ErrorClass::Report(Context& ctx, const SqlError& error) {
    ctx.tell(error.lockMet() ? warning(error.what()) : Message{error.what(), "File Error", MessageIcon::Stop});
}

void INIClass::Init(std::string fileName) {
    const std::lock_guard lock(mutex_);
    fileName_ = std::move(fileName);
}

void INIClass::Kill() {
    // Takes no lock itself, since Init() does and the mutex is not recursive.
    Init({});
}

std::string INIClass::FileName() const {
    const std::lock_guard lock(mutex_);
    return fileName_;
}

std::string INIClass::Fetch(const std::string& section, const std::string& name) const {
    const std::lock_guard lock(mutex_);
    CSimpleIniA file;
    file.LoadFile(fileName_.c_str());
    return file.GetValue(section.c_str(), name.c_str(), "");
}

void INIClass::Update(const std::string& section, const std::string& name, const std::string& value) {
    const std::lock_guard lock(mutex_);
    CSimpleIniA file;
    // Loading first keeps the other settings, because SaveFile writes out all that `file` holds.
    file.LoadFile(fileName_.c_str());
    file.SetValue(section.c_str(), name.c_str(), value.c_str());
    file.SaveFile(fileName_.c_str());
}

void TranslatorClass::AddTranslation(std::string text, std::string translation) {
    translations_[std::move(text)] = std::move(translation);
}

const std::string& TranslatorClass::Translate(const std::string& text) const {
    const auto found = translations_.find(text);
    // An unknown text comes back as the caller's own reference, so the argument must outlive the
    // result.
    return found == translations_.end() ? text : found->second;
}

ErrorClass& Services::errorHandler() const {
    static ErrorClass plain;
    return errors != nullptr ? *errors : plain;
}

Services& servicesInForce() {
    static Services services;
    return services;
}

} // namespace korva
