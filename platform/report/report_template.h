#pragma once

#include "platform/sql/connection.h"
#include "platform/thread/display.h"

#include <map>
#include <optional>

// A report is a text file in the reports folder: `reports` beside the folder of the libraries, or the folder that the
// environment variable KORVA_REPORTS names. Lines that begin with "@" divide it:
//
//     @# A comment.
//     @page 100 60 3
//     @query labels
//     select NoRollJadi as roll, QtyResult as "quantity n-19.2" from MF_LabelHdr where Sys = :Sys
//     @layout labels
//     <h1>{{roll}}</h1> {{quantity}} {{#user_}}by {{user_}}{{/user_}}
//
//   @page W H M    Width, height and margin in millimetres, for labels: such pages are not numbered. Without it the
//                  paper is A4.
//   @landscape     A4 on its side.
//   @query NAME    One select. ":Name" binds a parameter, in any letter case; one that was not set is NULL. A column
//                  whose name is followed by a blank and a picture is shown in that picture. Nothing can be written.
//   @include FILE  Stands for the lines of another file of the folder.
//   @name TEXT     Mustache that gives what a saved copy is called, filled like the first page: "@name {{roll}}".
//   @layout NAME   Mustache that gives the HTML which QTextDocument knows. It is filled once for each row of the query
//                  NAME, each time on a new page, with that row's columns at hand. Without NAME it is filled once.
//
// The layout names parameters and columns in lower case, and each query as the list of its rows; {{#has_NAME}} holds
// when that list is not empty. A value that is empty or NULL is false. {{> FILE}} takes in another file of the folder.
// Values are always escaped, however many braces stand around them. The HTML's <title> stands beside each page number.
namespace korva {

/// The text of a file in the reports folder. Nothing when it cannot be read, or when the name leads out of the folder.
std::optional<std::string> readReportFile(const std::string& name);

struct ReportParameter {
    Value value;
    /// How the layout shows it.
    std::string shown;
};
/// By their names in lower case.
using ReportParameters = std::map<std::string, ReportParameter>;

/// Runs a template's queries and fills its layout. A faulty template, like a refused query, throws SqlError.
Printout fillTemplate(Connection& db, const std::string& text, const ReportParameters& parameters);

} // namespace korva
