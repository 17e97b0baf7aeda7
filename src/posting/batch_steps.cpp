/*
 * Holds the tables that drive the batch posting and unposting wizards, and turns one step of a
 * table into SQL. Five kinds of documents are defined once and shared by both directions, which go
 * through them in opposite orders. For a step, typesOnOffer supplies the types to choose from,
 * countWaiting counts before and after the run, and callOf builds the call between them. The
 * user's choices are passed as arguments, while routine names and query pieces are wrapped in Sql
 * and so become part of the statement.
 */
#include "batch_steps.h"

#include "common/codes.h"

namespace korva {
namespace {

using enum BatchStep::LastArgument;

// The steps refer to these five objects and do not copy them, so they have to live as long as
// kPosting and kUnposting. Where inventoryTypes is true the typeCode is a TransCode, otherwise a
// MfTransCode.
const BatchDocuments kReceipts{.title = "Receive FG/Product",
                               .name = "RECEIVEFG",
                               .source = "IN",
                               .inventoryTypes = true,
                               .typeCode = TransCode::Receipt};

const BatchDocuments kIssues{.title = "Inspection Receive FG / Product && Issue Material",
                             .name = "ISSUE",
                             .source = "IN",
                             .inventoryTypes = true,
                             .typeCode = TransCode::Issue};

const BatchDocuments kHours{.title = "Hours Accounting",
                            .name = "HOURSACC",
                            .source = "HA",
                            .inventoryTypes = false,
                            .typeCode = MfTransCode::Hours};

const BatchDocuments kOrders{.title = "Production Order",
                             .name = "PRODORDER",
                             .source = "ORD",
                             .inventoryTypes = false,
                             .typeCode = MfTransCode::ProductionOrder};

const BatchDocuments kTransfers{.title = "Transfer / Return Material",
                                .name = "TRANSFER",
                                .source = "IN",
                                .inventoryTypes = true,
                                .typeCode = TransCode::Transfer};

} // namespace

// An order is posted after the documents that feed its work in process, and taken back out before them.
const BatchDirection kPosting{
    .procedure = "MF_BatchPost",
    .caption = "MF Post to GL",
    .firstTab = "Posting Journals",
    .action = "&Post",
    .waitText = "Please wait, process posting is running ......",
    .summaryCaption = "Posting Journal",
    .summary = "{} Journal(s) posted successfully.|{} Journal(s) failed to be posted.",
    .posts = true,
    .steps = {{{.documents = kReceipts,
                .button = "POSTRECEIVEFG",
                .routine = "MF_BatchPostDC",
                .lastArgument = TypeCode,
                .finishText = "Process posting Receive FG / Product finish",
                .reportsUnapproved = true},
               {.documents = kIssues,
                .button = "POSTISSUE",
                .routine = "MF_BatchPostDC",
                .lastArgument = TypeCode,
                .finishText = "Process posting Inspection Receive FG / Product & Issue Material finish",
                .reportsUnapproved = true},
               {.documents = kHours,
                .button = "POSTHOURSACC",
                .routine = "MF_BatchPostHoursAcc",
                .finishText = "Process posting Hours Accounting finish",
                .reportsUnapproved = true},
               {.documents = kOrders,
                .button = "POSTPRODORDER",
                .routine = "MF_BatchPostProdOrder",
                .finishText = "Process posting Production Order finish"},
               {.documents = kTransfers,
                .button = "POSTTRANSFER",
                .routine = "MF_BatchPostTransfer",
                .lastArgument = Login,
                .finishText = "Process posting Transfer / Return Material finish",
                .reportsUnapproved = true}}}};

// The steps of kPosting in exact reverse: the transfers go in last and come out first. A kind of
// document added to one table needs its mirrored place in the other. No step sets
// reportsUnapproved here, so the failures shown are just the approved documents still waiting
// after the run.
const BatchDirection kUnposting{
    .procedure = "MF_BatchUnpost",
    .caption = "MF Unpost from GL",
    .firstTab = "Unposting Journals",
    .action = "&Unpost",
    .waitText = "Please wait, process unposting is running ......",
    .summaryCaption = "Unposting Journal",
    .summary = "{} Journal(s) unposted successfully.|{} Journal(s) failed to be unposted.",
    .posts = false,
    .steps = {{{.documents = kTransfers,
                .button = "UNPOSTTRANSFER",
                .routine = "MF_BatchUnpostTransfer",
                .lastArgument = Login,
                .finishText = "Process unposting Transfer / Return Material finish"},
               {.documents = kOrders,
                .button = "POSTPRODORDER",
                .routine = "MF_BatchUnPostProdOrder",
                .finishText = "Process unposting Production Order finish"},
               {.documents = kHours,
                .button = "POSTHOURSACC",
                .routine = "MF_BatchUnPostHoursAcc",
                .finishText = "Process unposting Hours Accounting finish"},
               {.documents = kIssues,
                .button = "POSTISSUE",
                .routine = "MF_BatchUnPostDC",
                .lastArgument = TypeCode,
                .finishText = "Process unposting Inspection Receive FG / Product & Issue Material finish"},
               {.documents = kReceipts,
                .button = "POSTRECEIVEFG",
                .routine = "MF_BatchUnPostDC",
                .lastArgument = TypeCode,
                .finishText = "Process unposting Receive FG / Product finish"}}}};

// The two kinds of types sit in differently named tables, so the front of the query is chosen and
// the common condition is added behind it. The hours, with inventoryTypes false, are looked up in
// MF_TrType under their own code.
Sql typesOnOffer(const BatchDocuments& documents, const std::string& login) {
    const Sql types = documents.inventoryTypes
                          ? "select TrType, Description from DBA.QZTrTypeUsers join DBA.QZTRTYPE using (TrType)"
                          : "select TrType, TRNAME from DBA.MF_TrTypeUsers join DBA.MF_TrType using (TrType)";
    // The range runs by code, so "from the first to the last" takes in all of them.
    return Sql("? where LoginID = ? and TransCode = ? order by TrType", types, login, documents.typeCode);
}

Sql countWaiting(const BatchDirection& direction, const BatchStep& step, const BatchChoice& choice, bool approved) {
    // Posting passes false for !direction.posts and unposting true, so one routine counts what is
    // left to do either way. The batch is not an argument: the count goes by the ranges, which
    // lets the figures from before and after a run be compared.
    return Sql("select DBA.BatchWaiting(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", step.documents.source, choice.fromDate,
               choice.toDate, choice.fromEntity, choice.toEntity, choice.fromType, choice.toType,
               step.documents.typeCode, !direction.posts, approved);
}

// The arguments are in the order the routines take them: six range ends, the batch, then the one
// that is special to the routine. Posting receipts passes eight, unposting hours just the six.
Sql callOf(const BatchDirection& direction, const BatchStep& step, const BatchChoice& choice) {
    Sql arguments("?, ?, ?, ?, ?, ?", choice.fromDate, choice.toDate, choice.fromEntity, choice.toEntity,
                  choice.fromType, choice.toType);
    if (direction.posts)
        arguments += Sql(", ?", choice.batch);
    // A step that leaves lastArgument out has None and adds nothing here, as with the hours and
    // the orders.
    if (step.lastArgument == TypeCode)
        arguments += Sql(", ?", step.documents.typeCode);
    else if (step.lastArgument == Login)
        arguments += Sql(", ?", choice.login);
    // Without the Sql around it the routine name would be passed as a value, which cannot be
    // called. The name comes from the tables above, not from the user.
    return Sql("select DBA.?(?)", Sql(step.routine), arguments);
}

} // namespace korva
