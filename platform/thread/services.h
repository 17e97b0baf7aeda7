#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

// The objects that serve every window of the process. A host may hand over its own error handler and INI manager.
namespace korva {

class Context;
class SqlError;

/// The error handler's memory of one thread.
struct ErrorStatusClass {
    std::vector<std::string> procedures;
};

/// Reports the failures of table managers.
class ErrorClass {
public:
    virtual ~ErrorClass() = default;

    /// Names the procedure that starts on the thread; without a name, the innermost one has ended.
    void SetProcedureName(ErrorStatusClass& status, const std::string& name = {});
    std::string GetProcedureName(const ErrorStatusClass& status) const;

    virtual void Report(Context& ctx, const SqlError& error);
};

/// Keeps settings in an INI file. Any thread may use it.
class INIClass {
public:
    void Init(std::string fileName);
    /// Lets go of the file: nothing is read or written afterwards.
    void Kill();

    std::string FileName() const;
    std::string Fetch(const std::string& section, const std::string& name) const;
    /// Settings are a convenience: where the file cannot be written they are simply not kept.
    void Update(const std::string& section, const std::string& name, const std::string& value);

private:
    mutable std::mutex mutex_;
    std::string fileName_;
};

/// Replaces the captions and prompts of windows. It is filled before any window opens.
class TranslatorClass {
public:
    void AddTranslation(std::string text, std::string translation);
    void Kill() { translations_.clear(); }

    const std::string& Translate(const std::string& text) const;

private:
    std::map<std::string, std::string> translations_;
};

/// Which of them are in force. The library sets them when it is loaded and initialised, before any window opens.
struct Services {
    ErrorClass* errors = nullptr;
    INIClass* ini = nullptr;
    TranslatorClass* translator = nullptr;

    /// The handler in force, or a plain one while there is none.
    ErrorClass& errorHandler() const;
};

Services& servicesInForce();

} // namespace korva
