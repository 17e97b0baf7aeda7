#pragma once

#include "platform/sql/scratch_cursor.h"

#include <array>

// What the two batch wizards do, step by step.
namespace korva {

/// The documents that one step of either wizard works on.
struct BatchDocuments {
    const char* title;
    /// Ends the names of the step's controls.
    const char* name;
    /// What the database's batch routines call these documents: IN, HA or ORD.
    const char* source;
    /// The transaction types on offer: inventory types or manufacturing types, of this code. An inventory
    /// document's code is also its TransCode, by which the batch tells receipts, issues and transfers apart.
    bool inventoryTypes;
    int typeCode;
};

struct BatchStep {
    /// What a routine takes after the ranges and the batch.
    enum class LastArgument { None, TypeCode, Login };

    const BatchDocuments& documents;
    const char* button;
    const char* routine;
    LastArgument lastArgument = LastArgument::None;
    const char* finishText;

    /// A document that is left behind for want of approval counts among the failures.
    bool reportsUnapproved = false;
};

/// Into the ledger, or back out of it.
struct BatchDirection {
    const char* procedure;
    const char* caption;
    const char* firstTab;
    const char* action;
    const char* waitText;
    const char* summaryCaption;
    /// Takes the number done and the number failed.
    const char* summary;
    bool posts;
    std::array<BatchStep, 5> steps;
};

extern const BatchDirection kPosting;
extern const BatchDirection kUnposting;

/// What the user chose. Every range includes its ends.
struct BatchChoice {
    Date fromDate;
    Date toDate;
    std::string fromEntity;
    std::string toEntity;
    std::string fromType;
    std::string toType;
    std::string batch;
    std::string login;
};

/// The code and description of each transaction type of these documents that the login may use.
Sql typesOnOffer(const BatchDocuments& documents, const std::string& login);

/// Counts the documents that the step has yet to do, among the approved or the unapproved ones.
Sql countWaiting(const BatchDirection& direction, const BatchStep& step, const BatchChoice& choice, bool approved);

Sql callOf(const BatchDirection& direction, const BatchStep& step, const BatchChoice& choice);

} // namespace korva
