#pragma once

#include <string>

namespace korva {

class Connection;

/// What the host knows about the signed-in user. Every thread has its own copy.
struct HostGlobals {
    std::string CurrentLogin;
    std::string CurrentUserGroup;
    std::string CurrentSiteID;
    std::string CurrentEntityID;
    int CurrentPeriod = 0;

    // The ranges that lists are limited to, ends included.
    std::string SiteID1;
    std::string SiteID2;
    std::string Entity1;
    std::string Entity2;
    int Period1 = 0;
    int Period2 = 0;

    int ImmediateApprove = 0;
    std::string INTrType;  ///< The default inventory transaction type.
    int UseEntityType = 0; ///< 1: a document takes the entity of its transaction type.
    std::string DefaultProjectID;
    std::string Ccy1;
    std::string Ccy2;

    // How to reach the database.
    std::string DSN;
    std::string UID;
    std::string PWD;

    // The document that a form is working on, for the windows that it opens.
    std::string SiteID;
    int Sys = 0;
    int LineNo = 0;
    std::string App;
    int TransCode = 0;
};

/// The values with which a login starts, from its row in QZUsers. DSN, UID and PWD are left to the caller.
/// Throws SqlError when the login has no such row.
HostGlobals loadHostGlobals(Connection& db, const std::string& login);

/// What one window hands to the windows that it opens.
struct ModuleVariables {
    std::string OrderNo;
    int OperNo = 0;
    int OperSys2 = 0;    ///< The key of the current operation.
    int BOMLinePK = 0;   ///< The key of the current issue line's planned material.
    int UseBOMIssue = 0; ///< 1: an issue line takes its item from the plan.
    std::string WCID;
    std::string MFTrType; ///< The default shop-floor transaction type.
    int Process = 0;      ///< The process step of the roll label being entered.
    int FilterOrder = 0;  ///< 1: its source roll is looked for in its own order, not in the whole request.
};

} // namespace korva
