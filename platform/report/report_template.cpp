/*
 * Turns a template's text into pages of HTML. fillTemplate has Template sort the lines into
 * queries, layout, name and paper, puts the partials in place and checks both Mustache texts
 * before a query runs. gather then runs the queries in one read-only transaction and turns
 * parameters and rows into escaped values. The layout is rendered over these once for each row of
 * the page query, or just once without one.
 */
#include "report_template.h"

#include "platform/values/picture.h"
#include "platform/values/text.h"

#include <cstring>
#include <kainjow/mustache.hpp>
#include <regex>
#include <sstream>

namespace korva {
namespace {

namespace mustache = kainjow::mustache;

/// Files that take each other in would otherwise go on for ever.
constexpr int kDeepestInclusion = 8;

// 42601 is the SQLSTATE for a syntax error, so a caller handles a bad template as it does a
// refused statement. The "|" parts the lines of the message.
[[noreturn]] void faulty(const std::string& why) {
    throw SqlError("The report file is faulty.|" + why, "42601");
}

std::string includedFile(const std::string& name, int depth) {
    // The report itself is at depth 0, so files may nest eight deep; the ninth level is refused
    // even if no file repeats.
    if (depth == kDeepestInclusion)
        faulty(name + " takes itself in.");
    std::optional<std::string> text = readReportFile(name);
    if (!text)
        faulty(name + " is not in the reports folder.");
    return std::move(*text);
}

/// A template taken apart.
struct Template {
    void read(const std::string& text, int depth = 0) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Lines before the first @query or @layout are dropped. Other directives do not close
            // a block, so the lines of an included file run on into the block that was open, and a
            // block opened there stays open after it.
            if (line.starts_with('@'))
                readDirective(line, depth);
            else if (open_ != nullptr)
                open_->append(line).append("\n");
        }
    }

    Printout paper;
    std::string name;
    std::map<std::string, std::string> queries;
    std::string layout;
    std::string pageQuery;

private:
    void readDirective(const std::string& line, int depth) {
        std::istringstream words(line);
        std::string directive;
        std::string name;
        words >> directive;
        // A @page, @query or @include whose operands are missing or unreadable fails its own test
        // and falls through to faulty.
        if (directive == "@page" && words >> paper.pageWidthMm >> paper.pageHeightMm >> paper.marginMm) {
            paper.pageNumbers = false;
        } else if (directive == "@landscape") {
            // Turns whatever size has been read so far: after "@page 100 60 3" the paper is 60 by
            // 100, while a later @page would replace the turned size.
            std::swap(paper.pageWidthMm, paper.pageHeightMm);
        } else if (directive == "@query" && words >> name) {
            // A map keeps its elements in place when others are added, so open_ stays valid. A
            // second @query of the same name adds its lines to the first.
            open_ = &queries[name];
        } else if (directive == "@include" && words >> name) {
            read(includedFile(name, depth), depth + 1);
        } else if (directive == "@name") {
            // Takes the rest of the line, inner blanks included: "@name Roll {{roll}}" gives "Roll
            // {{roll}}".
            std::getline(words >> std::ws, name);
            this->name = name;
        } else if (directive == "@layout") {
            words >> pageQuery;
            open_ = &layout;
        } else if (!directive.starts_with("@#")) {
            faulty("This line is not understood: " + line);
        }
    }

    std::string* open_ = nullptr;
};

/// Puts the files that a layout names in their places, where they can be checked before anything is filled in.
std::string withPartials(const std::string& layout, int depth = 0) {
    static const std::regex partial(R"(\{\{> *(\S+?) *\}\})");
    std::string result;
    auto rest = layout.cbegin();
    for (std::smatch found; std::regex_search(rest, layout.cend(), found, partial); rest = found[0].second)
        result.append(found.prefix()).append(withPartials(includedFile(found[1], depth), depth + 1));
    return result.append(rest, layout.cend());
}

// Binds parameters as values, so their text never becomes part of the SQL. In "Qty::int = :Sys"
// the "::" is matched first and copied, and only ":Sys" becomes a bound value; ':Sys' in quotes
// stays plain text. Comments are left out.
Sql boundQuery(const std::string& query, const ReportParameters& parameters) {
    // Texts, quoted names, comments and casts are matched only so that a colon inside them is passed over.
    static const std::regex token(R"('[^']*'|"[^"]*"|--.*|::|:([A-Za-z]\w*)|\?)");
    Sql statement;
    auto rest = query.cbegin();
    for (std::smatch found; std::regex_search(rest, query.cend(), found, token); rest = found[0].second) {
        statement += found.prefix().str().c_str();
        if (found[1].matched) {
            const auto parameter = parameters.find(lower(found[1].str()));
            statement += Sql("?", parameter != parameters.end() ? parameter->second.value : Value());
        } else if (found[0] == "?") {
            faulty("A parameter is written :Name, not ?.");
        } else if (!found.str().starts_with("--")) {
            statement += found.str().c_str();
        }
    }
    statement += std::string(rest, query.cend()).c_str();
    // In brackets only a select is valid, so a template cannot end the transaction that keeps it from writing.
    return Sql("(?)", statement);
}

// Empty text becomes false, so that {{#user_}} skips its section. Escaping comes before the line
// breaks, or the <br> tags would be escaped too: "a<b", a new line and "c" give "a&lt;b<br>c".
mustache::data escaped(const std::string& text) {
    if (text.empty())
        return false;
    std::string html;
    for (const char letter : mustache::html_escape(text))
        html += letter == '\n' ? "<br>" : std::string(1, letter);
    return html;
}

/// A name is no HTML.
std::string unescaped(std::string text) {
    // "&amp;" must come last: "&amp;lt;" stands for the text "&lt;", and undoing the ampersand
    // first would turn it into "<". Searching on from at + 1 keeps a letter just put in from being
    // read as the start of another entity.
    for (const auto& [entity, letter] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), letter);
    }
    return text;
}

Picture pictureOf(const std::string& notation) {
    try {
        return notation.empty() ? Picture() : Picture(notation);
    } catch (const std::logic_error&) {
        faulty(notation + " is not a picture.");
    }
}

mustache::list listOf(const Rows& rows) {
    mustache::list list(rows.size());
    for (int column = 0; column < rows.columnCount(); ++column) {
        // "quantity n-19.2" gives the name "quantity" and the picture "n-19.2". The picture is
        // read once for each column, even when there are no rows, so a bad one shows up on an
        // empty result too.
        const std::vector<std::string> words = split(rows.columnName(column), " ");
        const Picture picture = pictureOf(words.size() > 1 ? words[1] : "");
        for (int row = 0; row < rows.size(); ++row)
            list[row].set(lower(words[0]), escaped(picture.format(rows.at(row, column))));
    }
    return list;
}

mustache::data gather(Connection& db, const Template& report, const ReportParameters& parameters) {
    mustache::data values;
    for (const auto& [name, parameter] : parameters)
        values.set(name, escaped(parameter.shown));
    // It is left to roll back at the end of the function, which loses nothing, since it only
    // reads.
    const Transaction reading(db, Transaction::Access::ReadOnly);
    for (const auto& [name, query] : report.queries) {
        const Rows rows = db.run(boundQuery(query, parameters));
        values.set(name, listOf(rows));
        values.set("has_" + name, !rows.empty());
    }
    return values;
}

} // namespace

Printout fillTemplate(Connection& db, const std::string& text, const ReportParameters& parameters) {
    Template report;
    report.read(text);
    mustache::mustache layout(withPartials(report.layout));
    if (!layout.is_valid())
        faulty(layout.error_message());
    // The loop below follows the pointer from values.get unchecked, so the page query has to be
    // known to exist.
    if (!report.pageQuery.empty() && !report.queries.contains(report.pageQuery))
        faulty("There is no query " + report.pageQuery + ".");
    // The values went through escaped already; a second pass would turn "&lt;" into "&amp;lt;".
    layout.set_custom_escape([](const std::string& alreadyEscaped) { return alreadyEscaped; });

    mustache::mustache name(report.name);
    if (!name.is_valid())
        faulty(name.error_message());
    name.set_custom_escape([](const std::string& alreadyEscaped) { return alreadyEscaped; });

    const mustache::data values = gather(db, report, parameters);
    // One empty row makes a layout without a page query render once. A page query that finds no
    // rows renders nothing, and the empty sections tell CrystalRpt::show that there is nothing to
    // print.
    const mustache::list once(1);
    Printout printout = report.paper;
    for (const mustache::data& row : report.pageQuery.empty() ? once : values.get(report.pageQuery)->list_value()) {
        mustache::context<std::string> scopes(&values);
        // The row goes on top, so its columns are found before parameters of the same name.
        scopes.push(&row);
        printout.sections.push_back(layout.render(scopes));
        // The first page that yields a name decides it; later pages are asked only while it is
        // empty.
        if (printout.name.empty())
            printout.name = unescaped(name.render(scopes));
    }
    return printout;
}

} // namespace korva
