#pragma once

#include "control.h"
#include "platform/sql/statement.h"

namespace korva {

/// A drop list filled by a select of two columns: the code that choosing a row stores, and the text that it shows.
///
///     make<FileDropClass>("LOC:ENTITY1", entity, [this] { return Sql("select EntityID, Description from ..."); })
class FileDropClass : public Control {
public:
    FileDropClass(Window& window, std::string name, Binding code, std::function<Sql()> rows);

    /// Takes the first row whenever the code is none of those listed.
    FileDropClass& DefaultFill();
    /// Reads the rows. The window does so when it opens; call it again when what they depend on has changed.
    void ResetQueue();

    /// The text of the chosen row; empty while the code is none of those listed.
    std::string Shown() const;

private:
    void load() override;

    std::function<Sql()> rows_;
    bool defaultFill_ = false;
    bool loaded_ = false;
};

} // namespace korva
